#pragma once

#include "shell/FittingLabel.h"

#include <QDialog>
#include <QUrl>

class QNetworkAccessManager;
class QPushButton;

namespace lumicord {

class Canvas;
class DesktopPort;
class PictureStore;
class ServiceRequest;

/// The small window of one update check: it posts its request when told, shows the server's
/// answer beside the program's own version, and offers the download page when a newer version
/// exists. It shows at once, blocks nothing, and closes with OK, Return or Escape; the request
/// goes with it.
class UpdateCheckWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize Size{451, 143};

    /// A window over `parent` that opens `downloadPage` from its link.
    UpdateCheckWindow(const PictureStore &pictures, DesktopPort &desktop, const QUrl &downloadPage,
                      QWidget *parent = nullptr);

    /// Posts the form "UpdateCheck=Checking" to `address`.
    void post(QNetworkAccessManager &network, const QUrl &address, int timeoutMs);

    /// Closes the window, at any stage.
    void CancelButton_Action();
    /// No answer came: tells the user to check the connection.
    void TCPSocket1_Error(int code);
    /// Shows the server's answer and whether it names a newer version than this program's.
    void TCPSocket1_PageReceived(int status, const QString &content);
    /// Opens the download page while the small text is the link; returns false (not claimed).
    bool SmallText_MouseDown(int x, int y);

    /// True while the small text is the link to the download page.
    bool isLink() const;

    Canvas *Canvas1 = nullptr;
    FittingLabel *BigText = nullptr;
    FittingLabel *SmallText = nullptr;
    QPushButton *CancelButton = nullptr;
    ServiceRequest *TCPSocket1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void styleSmallText(bool link);

    DesktopPort &mDesktop;
    QUrl mDownloadPage;
};

} // namespace lumicord
