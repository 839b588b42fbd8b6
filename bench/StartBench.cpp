// Measures the desktop program as a user meets it: the main window, a list file in the
// path box with "file list" ticked, and the time from pressing Start until the grid is
// filled, with the peak memory of the whole program. Runs on the offscreen platform.
#include "app/MainWindow.h"
#include "app/PathBox.h"
#include "views/ResultGrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTreeView>

#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: twinwatch-start-bench LISTFILE\n");
        return 2;
    }
    TfrmAnalyse window({QStringLiteral("twinwatch")});
    window.resize(1100, 750);
    window.show();
    QCoreApplication::processEvents();
    window.PathBox()->SetValue(QString::fromLocal8Bit(argv[1]));
    window.FileListBox()->setChecked(true);

    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QObject::connect(&window, &TfrmAnalyse::SearchFinished, &loop, &QEventLoop::quit);
    window.btnStartClick();
    loop.exec();
    QCoreApplication::processEvents();
    const qint64 startToGrid = timer.elapsed();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("desktop, Start to filled grid (%d pairs, %d groups)  wall %5.2f s  peak %6.1f MB\n",
                window.Grid()->ListView()->model()->rowCount(), window.Grid()->MasterView()->model()->rowCount(),
                static_cast<double>(startToGrid) / 1000.0, static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
