#pragma once

#include <QApplication>

namespace lumicord {

/// QApplication that catches every exception escaping an event handler, hands it to the
/// installed unhandled-exception handler, and lets the program go on.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace lumicord
