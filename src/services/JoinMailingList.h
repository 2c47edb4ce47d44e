#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace lumicord {

class AddressBookPort;
class Canvas;
class PictureStore;

/// The eList sign-up window. Join sends the address typed (or taken from the user's own card)
/// and hides the window, which closes itself three seconds later; Cancel sends nothing. Both
/// remember that the user has answered; closing the window otherwise remembers nothing.
class JoinMailingList : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize Size{432, 229};
    /// Sends the address to the mailing list.
    using Sender = std::function<void(const QString &address)>;

    JoinMailingList(const PictureStore &pictures, AddressBookPort &addressBook, Sender send, QWidget *parent = nullptr);

    /// Fills the field with the first e-mail address of the user's own card, selected.
    void EmailAddress_Open(AddressBookPort &addressBook);
    /// Sends a non-empty address and hides the window; an empty field just closes it.
    void JoinButton_Action();
    /// Remembers the answer and closes the window without sending.
    void CancelButton_Action();
    /// Closes the window once its sign-up had time to go.
    void ExitTimer_Action();

    Canvas *Canvas1 = nullptr;
    QLineEdit *EmailAddress = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *JoinButton = nullptr;
    QTimer *ExitTimer = nullptr;

protected:
    /// Escape answers as the Cancel button does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    Sender mSend;
};

} // namespace lumicord
