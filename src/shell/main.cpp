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
    // The library is read on worker threads from here on, while the fonts and the window are made.
    std::unique_ptr<lumicord::LibraryReading> libraryReading = lumicord::App::readLibraryAhead();
    lumicord::loadProgramFonts();
    QApplication::setFont(lumicord::systemFont(lumicord::DefaultFontPixelSize));

    lumicord::App app(lumicord::makeQtPorts());
    return app.run(std::move(libraryReading));
}
