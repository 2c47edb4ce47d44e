#pragma once

#include <QString>

namespace lumicord {

/// The picture beside the text of a message dialog, numbered as the old alerts numbered them.
enum class MessageIcon { Note = 0, Caution = 1, Stop = 2 };

/// The button that closed a message dialog.
enum class MessageButton { Action, Cancel, Alternate };

/// What a message dialog shows. The action button is always shown and is the default one
/// (Return); the cancel button, when shown, is the one Escape chooses. Every member has an
/// initializer, so a caller names only what it needs: {.message = ..., .cancelVisible = true}.
struct MessageDialogRequest {
    MessageIcon icon = MessageIcon::Note;
    QString title{};
    QString message{}; ///< the main text, shown bold
    QString explanation{}; ///< smaller text below the message; nothing when empty
    QString actionCaption = QStringLiteral("OK");
    bool cancelVisible = false;
    QString cancelCaption = QStringLiteral("Cancel");
    bool alternateVisible = false;
    QString alternateCaption{};
};

/// Modal message dialogs with up to three buttons.
class MessageDialogPort {
public:
    virtual ~MessageDialogPort() = default;

    /// Shows the dialog modally and returns the button pressed. Escape chooses the cancel button
    /// when it is shown and the action button when that is the only one; a dialog dismissed
    /// without a button counts as Cancel.
    virtual MessageButton showModal(const MessageDialogRequest &request) = 0;

    /// Shows `message` (and `explanation`) with a single "OK" button; returns once it is dismissed.
    void showMessage(const QString &message, const QString &explanation = QString())
    {
        MessageDialogRequest request;
        request.message = message;
        // A caller passing on a failure whose reason is the message itself shows it once.
        request.explanation = explanation.trimmed() == message.trimmed() ? QString() : explanation;
        showModal(request);
    }
};

} // namespace lumicord
