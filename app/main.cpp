#include "app/MainWindow.h"
#include "app/TwinwatchApplication.h"

#include "texts/Localizer.h"

int main(int argc, char** argv)
{
    TTwinwatchApplication application(argc, argv);
    TTwinwatchApplication::setApplicationName(QStringLiteral("twinwatch"));
    Localizer().Initialise();
    TfrmAnalyse window(TTwinwatchApplication::arguments());
    window.show();
    return TTwinwatchApplication::exec();
}
