// SPDX-License-Identifier: GPL-3.0-or-later
// Measures filling the result grid from a finished search (its block checksums and
// groups are the search's), then expanding every group. Runs on the offscreen platform.
#include "views/ResultGrid.h"

#include "engine/Search.h"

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
    // ru_maxrss is the peak resident size so far, in kilobytes on Linux, so dividing by 1024 gives
    // megabytes; it never falls.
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
    tw::TSearchOptions options;
    options.Path = argv[1];
    options.UseFileList = true;
    tw::TSearchObserver quiet;
    const tw::TSearchResult result = tw::RunSearch(options, quiet);
    // Read before the grid exists, so the later peak shows what filling and expanding add over the
    // search.
    const double afterSearch = PeakMegabytes();

    TResultGrid grid;
    grid.resize(1000, 700);
    grid.show();
    QElapsedTimer timer;
    timer.start();
    // The progress callback ignores its argument; processEvents then runs what the fill left in
    // the event queue before the time is read.
    grid.FillGrid(result, [](int) {});
    QCoreApplication::processEvents();
    const qint64 fillMs = timer.elapsed();
    timer.restart();
    grid.ShowHierarchy();
    grid.meTreeExpandClick();
    QCoreApplication::processEvents();
    const qint64 expandMs = timer.elapsed();

    // The list view's rows are printed as pairs and the master view's rows as groups.
    std::printf("grid fill (%d pairs, %d groups)   fill %lld ms  expand all %lld ms  peak %.1f MB (%.1f MB after the search)\n",
                grid.ListView()->model()->rowCount(), grid.MasterView()->model()->rowCount(),
                static_cast<long long>(fillMs), static_cast<long long>(expandMs), PeakMegabytes(), afterSearch);
    return 0;
}
