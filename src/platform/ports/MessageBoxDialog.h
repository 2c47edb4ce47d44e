#pragma once

#include "platform/ports/MessageDialogPort.h"

#include <QDialog>
#include <QDialogButtonBox>

#include <optional>

class QPushButton;

namespace lumicord {

/// The program's modal alert: an icon, a bold message, a smaller explanation and a row of
/// buttons. Texts are shown as plain text, never as markup.
class MessageBoxDialog : public QDialog {
    Q_OBJECT
public:
    MessageBoxDialog(MessageIcon icon, const QString &title, const QString &message, const QString &explanation,
                     QWidget *parent = nullptr);

    /// Adds a button captioned `caption` (shown as written) and returns its index.
    int addButton(const QString &caption, QDialogButtonBox::ButtonRole role);
    /// Makes the button Return presses.
    void setDefaultButton(int index);
    /// Makes the button Escape and the close box press; without one they dismiss the dialog.
    void setEscapeButton(std::optional<int> index);

    /// Shows the dialog modally and returns the index of the button pressed; none when it was
    /// dismissed without one.
    std::optional<int> run();

    /// Returns the window a new modal dialog belongs to: the active modal dialog, else the
    /// active window, else none.
    static QWidget *currentParent();

public slots:
    void reject() override;

private:
    QDialogButtonBox *mButtonBox = nullptr;
    QList<QPushButton *> mButtons;
    std::optional<int> mEscapeButton;
    std::optional<int> mPressed;
};

/// Returns `text` with every "&" doubled, so that a button or menu shows it as written.
QString withoutMnemonics(QString text);

} // namespace lumicord
