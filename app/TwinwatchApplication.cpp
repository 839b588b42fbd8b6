// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TwinwatchApplication.h"

#include "app/ErrorDisplay.h"

bool TTwinwatchApplication::notify(QObject* receiver, QEvent* event)
{
    // An exception from any handler is shown over the active window, and the event counts as not
    // handled (false); the event loop goes on.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorMessage(activeWindow(), error);
    }
    return false;
}

QIcon TTwinwatchApplication::ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/twinwatch-%1.png").arg(size), QSize(size, size));
    return icon;
}
