// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object: an error that escapes an event handler is shown in an error
// box instead of ending the program.

#include <QApplication>
#include <QIcon>

class TTwinwatchApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;

    // The program's icon in every size the desktop installs (16 to 256 pixels).
    static QIcon ProgramIcon();
};
