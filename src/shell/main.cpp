#include "platform/GuardedApplication.h"
#include "shell/Window1.h"

int main(int argc, char **argv)
{
    lumicord::GuardedApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Lumicord"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMICORD_VERSION_STRING));

    lumicord::Window1 window;
    window.show();
    return app.exec();
}
