#pragma once

class QDialog;

namespace lumicord {

/// Shows the program's own dialogs modally.
class ModalWindowPort {
public:
    virtual ~ModalWindowPort() = default;

    /// Shows `dialog` modally and returns once it is closed or hidden.
    virtual void showModal(QDialog &dialog) = 0;
};

} // namespace lumicord
