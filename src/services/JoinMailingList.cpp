/*
 * Shows a small sign-up dialog and hands the address entered to a sender function supplied by the
 * caller. The constructor builds the controls, wires them to the action methods and finally
 * prefills the address from the user's address book. Joining sends, stores the answer in the
 * preferences and hides the dialog, leaving a timer to close it; cancelling stores the same answer
 * and closes at once. Closing also deletes the dialog, so it has to be created with new and not be
 * used afterwards.
 */
#include "services/JoinMailingList.h"

#include "library/Preferences.h"
#include "platform/ports/AddressBookPort.h"
#include "shell/Canvas.h"
#include "shell/Fonts.h"
#include "shell/PictureStore.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace lumicord {

namespace {

// The parent given here owns the label and deletes it. Plain text format keeps Qt from reading the
// shown text as markup.
QLabel *text(QWidget *parent, const char *name, const QRect &place, const QString &shown, const QFont &font)
{
    auto *label = new QLabel(shown, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    label->setFont(font);
    return label;
}

} // namespace

JoinMailingList::JoinMailingList(const PictureStore &pictures, AddressBookPort &addressBook, Sender send,
                                 QWidget *parent)
    : QDialog(parent)
    , mSend(std::move(send))
{
    setObjectName(QStringLiteral("JoinMailingList"));
    setWindowTitle(QStringLiteral("eList Signup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Size);

    Canvas1 = new Canvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(20, 25, 65, 65);
    Canvas1->setBackdrop(pictures.picture(QStringLiteral("AppIcon160Image"))
                             .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QFont bold = systemFont(DefaultFontPixelSize);
    bold.setBold(true);
    const QFont small = systemFont(12);
    text(this, "StaticText1", {115, 30, 297, 40}, QStringLiteral("Would you like to join the Lumicord eList?"), bold);
    text(this, "StaticText2", {114, 68, 298, 79},
         QStringLiteral("Stay on top of the latest Lumicord news.  Receive news of new version releases and special "
                        "offers.  If you're interested, just enter your e-mail address below, or click Cancel to "
                        "send nothing."),
         small);
    text(this, "StaticText3", {115, 164, 99, 20}, QStringLiteral("email address:"), small);
    EmailAddress = new QLineEdit(this);
    EmailAddress->setObjectName(QStringLiteral("EmailAddress"));
    EmailAddress->setGeometry(206, 162, 206, 22);
    EmailAddress->setFont(small);

    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(220, 200, 80, 20);
    // Push buttons in a dialog are auto-default unless told otherwise, and would take over the
    // Enter key when focused. Switching that off keeps Enter on Join.
    CancelButton->setAutoDefault(false);
    JoinButton = new QPushButton(QStringLiteral("Join"), this);
    JoinButton->setObjectName(QStringLiteral("JoinButton"));
    JoinButton->setGeometry(332, 200, 80, 20);
    JoinButton->setDefault(true);
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
    connect(JoinButton, &QPushButton::clicked, this, [this] { JoinButton_Action(); });

    ExitTimer = new QTimer(this);
    ExitTimer->setObjectName(QStringLiteral("ExitTimer"));
    ExitTimer->setInterval(3000);
    ExitTimer->setSingleShot(true);
    connect(ExitTimer, &QTimer::timeout, this, [this] { ExitTimer_Action(); });

    // Comes last because it writes into EmailAddress, which must exist by then.
    EmailAddress_Open(addressBook);
}

void JoinMailingList::EmailAddress_Open(AddressBookPort &addressBook)
{
    const QStringList addresses = addressBook.ownEmailAddresses();
    // Without an address of the user's own, the field stays empty for typing.
    if (addresses.isEmpty())
        return;
    EmailAddress->setText(addresses.first());
    EmailAddress->setFocus();
    EmailAddress->selectAll();
}

void JoinMailingList::JoinButton_Action()
{
    const QString address = EmailAddress->text();
    // An empty field counts as no answer: nothing is sent or stored.
    if (address.isEmpty()) {
        close();
        return;
    }
    // The sender returns nothing, so the answer is stored without knowing whether the sending
    // succeeded.
    mSend(address);
    Preferences::Prefs().Set(QStringLiteral("JoinedeList"), true);
    // Closing right away would delete the dialog and mSend with it. Hiding takes it off the screen
    // while it lives on for the timer's 3000 ms.
    ExitTimer->start();
    hide();
}

void JoinMailingList::CancelButton_Action()
{
    // The same value as after joining: the key records that the user has answered, not which
    // answer was given.
    Preferences::Prefs().Set(QStringLiteral("JoinedeList"), true);
    close();
}

void JoinMailingList::keyPressEvent(QKeyEvent *event)
{
    // QDialog's own handling of Escape would dismiss the window without storing the answer. Other
    // keys go on to the base class, which also makes Enter press the default button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelButton_Action();
        return;
    }
    QDialog::keyPressEvent(event);
}

void JoinMailingList::ExitTimer_Action()
{
    close();
}

} // namespace lumicord
