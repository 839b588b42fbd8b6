// Measures filling the result grid from a real search: block checksums and groups
// included, then expanding every group. Runs on the offscreen platform.
#include "views/ResultGrid.h"

#include "engine/Dupelist.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeView>

#include <cstdio>
#include <fstream>
#include <sys/resource.h>

namespace {

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: twinwatch-fill-bench LISTFILE\n");
        return 2;
    }
    tw::TDupeList list;
    list.Path = argv[1];
    list.UseFileList = true;
    list.StartLine = "IMPLEMENTATION";
    list.Indexed = true;
    list.Execute();
    const double afterSearch = PeakMegabytes();

    TResultGrid grid;
    grid.resize(1000, 700);
    grid.show();
    QElapsedTimer timer;
    timer.start();
    grid.FillGrid(list, [](int) {});
    QCoreApplication::processEvents();
    const qint64 fillMs = timer.elapsed();
    timer.restart();
    grid.ShowHierarchy();
    grid.meTreeExpandClick();
    QCoreApplication::processEvents();
    const qint64 expandMs = timer.elapsed();

    std::printf("grid fill (%d pairs, %d groups)   fill %lld ms  expand all %lld ms  peak %.1f MB (%.1f MB after the search)\n",
                grid.ListView()->model()->rowCount(), grid.MasterView()->model()->rowCount(),
                static_cast<long long>(fillMs), static_cast<long long>(expandMs), PeakMegabytes(), afterSearch);
    return 0;
}
