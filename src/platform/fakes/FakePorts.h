#pragma once

#include "platform/fakes/FakeAddressBook.h"
#include "platform/fakes/FakeCapture.h"
#include "platform/fakes/FakeChoiceDialog.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeDesktop.h"
#include "platform/fakes/FakeFileDialogs.h"
#include "platform/fakes/FakeMessageDialog.h"
#include "platform/fakes/FakeModalWindows.h"
#include "platform/fakes/FakePageSetup.h"
#include "platform/fakes/FakePointer.h"
#include "platform/fakes/FakePopupMenu.h"
#include "platform/fakes/FakePrintDialog.h"
#include "platform/fakes/FakeProgress.h"
#include "platform/fakes/FakeScreens.h"
#include "platform/fakes/FakeSound.h"
#include "platform/ports/Ports.h"

namespace lumicord {

/// A full set of fakes: `ports` to hand to the code under test (it may be moved into the
/// application), and typed references to script and read each fake. The references stay valid
/// as long as whoever holds `ports` keeps it.
struct FakePorts {
    Ports ports;
    std::shared_ptr<FakeJournal> journal; ///< every scripted or logging fake writes here
    FakeMessageDialog &messageDialog;
    FakeChoiceDialog &choiceDialog;
    FakeFileDialogs &fileDialogs;
    FakePopupMenu &popupMenu;
    FakeSound &sound;
    FakeClock &clock;
    FakePointer &pointer;
    FakeScreens &screens;
    FakeDesktop &desktop;
    FakePageSetup &pageSetup;
    FakePrintDialog &printDialog;
    FakeModalWindows &modalWindows;
    FakeAddressBook &addressBook;
    FakeCapture &capture;
    FakeProgress &progress;
};

/// Returns a full set of fresh fakes sharing one journal.
FakePorts makeFakePorts();

} // namespace lumicord
