/*
 * Shows the progress and result of one update check in a small window that does not block the
 * program. The constructor lays out the controls with a connecting message and shows the window;
 * post() then starts the request, whose two signals end in the handlers that rewrite the texts.
 * The wording and the verdict come from updateCheckOutcome and updateCheckFailure and are only
 * displayed here. Whether the small text acts as a link is kept solely in its font's underline,
 * which styleSmallText sets and a mouse press reads back.
 */
#include "services/UpdateCheckWindow.h"

#include "platform/ports/DesktopPort.h"
#include "services/ServiceRequest.h"
#include "services/UpdateCheckReply.h"
#include "shell/Canvas.h"
#include "shell/FittingLabel.h"
#include "shell/Fonts.h"
#include "shell/PictureStore.h"

#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>

namespace lumicord {

namespace {

// The parent owns the returned label, so callers keep the pointer without deleting it.
FittingLabel *text(QWidget *parent, const char *name, const QRect &place, const QString &shown, int pixels, bool bold)
{
    // The server's words are shown as they are, never as markup, and only as much of them as
    // the label's space holds: a long reply ends in an ellipsis instead of running over the
    // line below or off the window.
    auto *label = new FittingLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    QFont font = systemFont(pixels);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(shown);
    return label;
}

} // namespace

UpdateCheckWindow::UpdateCheckWindow(const PictureStore &pictures, DesktopPort &desktop, const QUrl &downloadPage,
                                     QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint)
    , mDesktop(desktop)
    , mDownloadPage(downloadPage)
{
    setObjectName(QStringLiteral("UpdateCheckWindow"));
    // Closing also deletes the window and its child controls, so a plain pointer to it must not be
    // used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Size);
    setModal(false);

    Canvas1 = new Canvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(19, 17, 65, 65);
    Canvas1->setBackdrop(pictures.picture(QStringLiteral("AppIcon160Image"))
                             .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    BigText = text(this, "BigText", {114, 19, 309, 42}, QStringLiteral("Connecting to Quorvane Widgetry's server..."),
                   13, true);
    SmallText = text(this, "SmallText", {114, 63, 321, 39}, QString(), 12, false);
    // The label has no click signal of its own, so its presses are caught in eventFilter.
    SmallText->installEventFilter(this);
    styleSmallText(false);
    CancelButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(355, 114, 80, 20);
    CancelButton->setDefault(true);
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });

    if (parent) {
        // Over the top of the main window, as a sheet hangs from it, but below its menu bar: the
        // menus stay in reach while the sheet is up.
        const QRect over = parent->geometry();
        int top = over.top();
        const auto *menus = parent->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
        // A native menu bar takes no room inside the window and is skipped. bottom() is the bar's
        // last pixel row, hence the + 1: a bar 24 pixels high at the top has bottom() 23, and the
        // sheet starts at row 24.
        if (menus && menus->isVisibleTo(parent) && !menus->isNativeMenuBar())
            top = parent->mapToGlobal(QPoint(0, menus->geometry().bottom() + 1)).y();
        // Centred across the parent: one 1000 wide at left 100 gives 100 + (1000 - 451) / 2 = 374.
        // This relies on a top-level parent, whose geometry() is in screen coordinates.
        move(over.left() + (over.width() - Size.width()) / 2, top);
    }
    show();
}

void UpdateCheckWindow::post(QNetworkAccessManager &network, const QUrl &address, int timeoutMs)
{
    TCPSocket1 = new ServiceRequest(network, address, {{QStringLiteral("UpdateCheck"), QStringLiteral("Checking")}},
                                    timeoutMs, this);
    // With the window as context object, Qt drops the connection when the window is destroyed, so
    // a late answer cannot reach deleted labels.
    connect(TCPSocket1, &ServiceRequest::PageReceived, this,
            [this](int status, const QString &content) { TCPSocket1_PageReceived(status, content); });
    connect(TCPSocket1, &ServiceRequest::Error, this, [this](int code) { TCPSocket1_Error(code); });
}

void UpdateCheckWindow::CancelButton_Action()
{
    close();
}

void UpdateCheckWindow::TCPSocket1_Error(int)
{
    // The error code is ignored: every failure gets the same words.
    const UpdateCheckOutcome outcome = updateCheckFailure();
    BigText->setText(outcome.bigText);
    SmallText->setText(outcome.smallText);
}

void UpdateCheckWindow::TCPSocket1_PageReceived(int status, const QString &content)
{
    const UpdateCheckOutcome outcome = updateCheckOutcome(status, content, ownVersionNumber());
    BigText->setText(outcome.bigText);
    SmallText->setText(outcome.smallText);
    // This is what turns the click on: only a newer version gets the underline that isLink() looks
    // for.
    styleSmallText(outcome.newer);
}

bool UpdateCheckWindow::SmallText_MouseDown(int, int)
{
    if (isLink() && mDownloadPage.isValid())
        mDesktop.openUrl(mDownloadPage);
    return false;
}

bool UpdateCheckWindow::isLink() const
{
    // Any other code that underlines this label would make it clickable too.
    return SmallText->font().underline();
}

bool UpdateCheckWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SmallText && event->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        return SmallText_MouseDown(at.x(), at.y());
    }
    return QDialog::eventFilter(watched, event);
}

void UpdateCheckWindow::styleSmallText(bool link)
{
    // Starting from the label's current font keeps its family and size. Each property is set for
    // both cases, so a later call with false fully undoes the link look.
    QFont font = SmallText->font();
    font.setBold(link);
    font.setUnderline(link);
    SmallText->setFont(font);
    QPalette palette = SmallText->palette();
    palette.setColor(QPalette::WindowText, link ? QColor(0x00, 0x00, 0xFF) : QColor(0x00, 0x00, 0x00));
    SmallText->setPalette(palette);
    SmallText->setAlignment((link ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    SmallText->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace lumicord
