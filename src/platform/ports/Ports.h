#pragma once

#include "platform/ports/AddressBookPort.h"
#include "platform/ports/CapturePort.h"
#include "platform/ports/ChoiceDialogPort.h"
#include "platform/ports/ClockPort.h"
#include "platform/ports/DesktopPort.h"
#include "platform/ports/FileDialogPort.h"
#include "platform/ports/MessageDialogPort.h"
#include "platform/ports/ModalWindowPort.h"
#include "platform/ports/PageSetupPort.h"
#include "platform/ports/PointerPort.h"
#include "platform/ports/PopupMenuPort.h"
#include "platform/ports/PrintDialogPort.h"
#include "platform/ports/ProgressPort.h"
#include "platform/ports/ScreenPort.h"
#include "platform/ports/SoundPort.h"

#include <memory>

namespace lumicord {

/// Everything the program asks of the user and the desktop, one object per program run.
/// The application owns it and lends it to the window and the controllers; a test fills it
/// with fakes (makeFakePorts), the program with the Qt implementations (makeQtPorts).
struct Ports {
    std::unique_ptr<MessageDialogPort> messageDialog;
    std::unique_ptr<ChoiceDialogPort> choiceDialog;
    std::unique_ptr<FileDialogPort> fileDialogs;
    std::unique_ptr<PopupMenuPort> popupMenu;
    std::unique_ptr<SoundPort> sound;
    std::unique_ptr<ClockPort> clock;
    std::unique_ptr<PointerPort> pointer;
    std::unique_ptr<ScreenPort> screens;
    std::unique_ptr<DesktopPort> desktop;
    std::unique_ptr<PageSetupPort> pageSetup;
    std::unique_ptr<PrintDialogPort> printDialog;
    std::unique_ptr<ModalWindowPort> modalWindows;
    std::unique_ptr<AddressBookPort> addressBook;
    std::unique_ptr<CapturePort> capture;
    std::unique_ptr<ProgressPort> progress;

    /// Returns true when every port is set.
    bool isComplete() const
    {
        return messageDialog && choiceDialog && fileDialogs && popupMenu && sound && clock && pointer && screens
            && desktop && pageSetup && printDialog && modalWindows && addressBook
            && capture && progress;
    }
};

} // namespace lumicord
