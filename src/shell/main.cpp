#include "platform/GuardedApplication.h"
#include "platform/ports/QtPorts.h"
#include "shell/App.h"
#include "shell/Fonts.h"

int main(int argc, char **argv)
{
    lumicord::GuardedApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Lumicord"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMICORD_VERSION_STRING));
    // The main window quits the program itself, once it has closed in its two steps.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    lumicord::loadProgramFonts();
    QApplication::setFont(lumicord::systemFont(lumicord::DefaultFontPixelSize));

    lumicord::App app(lumicord::makeQtPorts());
    return app.run();
}
