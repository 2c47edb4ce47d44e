/*
 * Builds a complete set of fake ports and wires those that write a journal to a single shared one.
 * Each fake is created straight into its slot in Ports, which owns it, while a reference of its
 * concrete type is kept so that tests can script it.
 */
#include "platform/fakes/FakePorts.h"

namespace lumicord {

namespace {

// Makes a fake, hands its ownership to `slot` and returns it for scripting.
template <typename Fake, typename Port>
Fake &install(std::unique_ptr<Port> &slot)
{
    auto fake = std::make_unique<Fake>();
    // The reference is taken before the move empties `fake`; the object itself stays where it is
    // on the heap.
    Fake &result = *fake;
    slot = std::move(fake);
    return result;
}

template <typename Fake>
Fake &journaled(Fake &fake, const std::shared_ptr<FakeJournal> &journal)
{
    fake.setJournal(journal);
    return fake;
}

} // namespace

FakePorts makeFakePorts()
{
    Ports ports;
    auto journal = std::make_shared<FakeJournal>();
    FakeMessageDialog &messageDialog = journaled(install<FakeMessageDialog>(ports.messageDialog), journal);
    FakeChoiceDialog &choiceDialog = journaled(install<FakeChoiceDialog>(ports.choiceDialog), journal);
    FakeFileDialogs &fileDialogs = journaled(install<FakeFileDialogs>(ports.fileDialogs), journal);
    FakePopupMenu &popupMenu = journaled(install<FakePopupMenu>(ports.popupMenu), journal);
    FakeSound &sound = journaled(install<FakeSound>(ports.sound), journal);
    // Clock, pointer, screens and address book get no journal here.
    FakeClock &clock = install<FakeClock>(ports.clock);
    FakePointer &pointer = install<FakePointer>(ports.pointer);
    FakeScreens &screens = install<FakeScreens>(ports.screens);
    FakeDesktop &desktop = journaled(install<FakeDesktop>(ports.desktop), journal);
    FakePageSetup &pageSetup = journaled(install<FakePageSetup>(ports.pageSetup), journal);
    FakePrintDialog &printDialog = journaled(install<FakePrintDialog>(ports.printDialog), journal);
    FakeModalWindows &modalWindows = journaled(install<FakeModalWindows>(ports.modalWindows), journal);
    FakeAddressBook &addressBook = install<FakeAddressBook>(ports.addressBook);
    FakeCapture &capture = journaled(install<FakeCapture>(ports.capture), journal);
    FakeProgress &progress = journaled(install<FakeProgress>(ports.progress), journal);
    // Moving `ports` moves the owning pointers and not the fakes, so the references stay good. The
    // values must follow the member order of FakePorts, since they are matched by position.
    return FakePorts{std::move(ports), journal, messageDialog, choiceDialog, fileDialogs, popupMenu,
                     sound,            clock,   pointer,       screens,      desktop,     pageSetup,
                     printDialog,      modalWindows, addressBook, capture, progress};
}

} // namespace lumicord
