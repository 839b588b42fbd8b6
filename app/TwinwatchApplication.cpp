#include "app/TwinwatchApplication.h"

#include "app/ErrorDisplay.h"

bool TTwinwatchApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorMessage(activeWindow(), error);
    }
    return false;
}
