/*
 * Assembles the program's ports by creating one object for each member of Ports and handing the
 * whole set to the caller. Ownership moves out with the returned struct, so nothing is kept here
 * and a second call builds an independent set.
 */
#include "platform/ports/QtPorts.h"

#include "platform/ports/GstCapture.h"
#include "platform/ports/QtChoiceDialog.h"
#include "platform/ports/QtClock.h"
#include "platform/ports/QtDesktop.h"
#include "platform/ports/QtFileDialogs.h"
#include "platform/ports/QtMessageDialog.h"
#include "platform/ports/QtModalWindows.h"
#include "platform/ports/QtPageSetup.h"
#include "platform/ports/QtPrintDialog.h"
#include "platform/ports/QtProgressDialog.h"
#include "platform/ports/QtPointer.h"
#include "platform/ports/QtPopupMenu.h"
#include "platform/ports/QtScreens.h"
#include "platform/ports/QtSound.h"

namespace lumicord {

Ports makeQtPorts()
{
    // Members start out null, so a port added to Ports also needs a line here; otherwise
    // isComplete() returns false for this set.
    Ports ports;
    ports.messageDialog = std::make_unique<QtMessageDialog>();
    ports.choiceDialog = std::make_unique<QtChoiceDialog>();
    ports.fileDialogs = std::make_unique<QtFileDialogs>();
    ports.popupMenu = std::make_unique<QtPopupMenu>();
    ports.sound = std::make_unique<QtSound>();
    ports.clock = std::make_unique<QtClock>();
    ports.pointer = std::make_unique<QtPointer>();
    ports.screens = std::make_unique<QtScreens>();
    ports.desktop = std::make_unique<QtDesktop>();
    ports.pageSetup = std::make_unique<QtPageSetup>();
    ports.printDialog = std::make_unique<QtPrintDialog>();
    ports.modalWindows = std::make_unique<QtModalWindows>();
    ports.addressBook = std::make_unique<NoAddressBook>();
    // The only port built here with an argument: the capture sources are looked up once, during
    // this call.
    ports.capture = std::make_unique<GstCapture>(captureSourcesFromEnvironment());
    ports.progress = std::make_unique<QtProgressDialog>();
    return ports;
}

} // namespace lumicord
