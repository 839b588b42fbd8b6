#include "app/MainWindow.h"
#include "app/TwinwatchApplication.h"

#include "texts/Localizer.h"

#include <QTimer>

int main(int argc, char** argv)
{
    TTwinwatchApplication application(argc, argv);
    TTwinwatchApplication::setApplicationName(QStringLiteral("twinwatch"));
    TTwinwatchApplication::setDesktopFileName(QStringLiteral("twinwatch"));
    TTwinwatchApplication::setWindowIcon(TTwinwatchApplication::ProgramIcon());
    Localizer().Initialise();
    TfrmAnalyse window(TTwinwatchApplication::arguments());
    window.show();
    // Lets the smoke test of an installed copy (scripts/package-test.sh) start the real
    // program and have it close its window as a user would, settings saved.
    bool quitAfterSet = false;
    const int quitAfterMs = qEnvironmentVariableIntValue("TWINWATCH_QUIT_AFTER_MS", &quitAfterSet);
    if (quitAfterSet)
        QTimer::singleShot(quitAfterMs, &window, &QWidget::close);
    return TTwinwatchApplication::exec();
}
