// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the desktop program as a user meets it: the main window, a list file in the
// path box with "file list" ticked, and the time from pressing Start until the grid is
// filled, with the peak memory of the whole program. Runs on the offscreen platform.
//
// With --cancel-after MS it measures cancelling instead: a search without the index over
// the first 50 files of the list fills the grid, one over the whole list (which takes
// many minutes) is cancelled MS milliseconds after it started, as Esc does, and the time
// until the window is idle again is printed, with the rows the grid kept.
#include "app/MainWindow.h"
#include "app/PathBox.h"
#include "settings/MessageBoxes.h"
#include "settings/SettingsFile.h"
#include "views/ResultGrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

// The boxes a search may show (a file with NUL bytes in the corpus gives a warning) go to
// stderr: a modal box would stop the bench where nobody answers it.
class TBenchBoxes : public IMessageBoxes {
public:
    void Warning(QWidget*, const QString& text) override { Print(text); }
    bool Confirm(QWidget*, const QString& text) override
    {
        Print(text);
        return true;
    }
    void Error(QWidget*, const QString&, const QString& text) override { Print(text); }

private:
    static void Print(const QString& text) { std::fprintf(stderr, "box: %s\n", text.toLocal8Bit().constData()); }
};

// Presses Start and returns once the window has shown the search's end.
void SearchAndWait(TfrmAnalyse& window, const std::function<void()>& meanwhile = {})
{
    QEventLoop loop;
    QObject::connect(&window, &TfrmAnalyse::SearchFinished, &loop, &QEventLoop::quit);
    window.btnStartClick();
    if (meanwhile)
        meanwhile();
    loop.exec();
    QCoreApplication::processEvents();
}

int Rows(const TfrmAnalyse& window)
{
    return window.Grid()->ListView()->model()->rowCount();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TBenchBoxes boxes;
    SetMessageBoxes(&boxes);
    const bool cancel = argc == 4 && std::strcmp(argv[2], "--cancel-after") == 0;
    if (argc != 2 && !cancel) {
        std::fprintf(stderr, "usage: twinwatch-start-bench LISTFILE [--cancel-after MS]\n");
        return 2;
    }
    // A settings file of its own, so that the bench neither reads nor changes the user's.
    QTemporaryDir settings;
    SetSettingsFileNameForTesting(settings.filePath(QStringLiteral("twinwatch.ini")));
    TfrmAnalyse window({QStringLiteral("twinwatch")});
    window.resize(1100, 750);
    window.show();
    QCoreApplication::processEvents();
    window.PathBox()->SetValue(QString::fromLocal8Bit(argv[1]));
    window.FileListBox()->setChecked(true);

    QElapsedTimer timer;
    timer.start();
    SearchAndWait(window);
    const qint64 startToGrid = timer.elapsed();

    if (cancel) {
        const int after = std::atoi(argv[3]);
        // The window reads its settings once, when it is made: the next one compares
        // without the index.
        window.close();
        QFile ini(settings.filePath(QStringLiteral("twinwatch.ini")));
        if (!ini.open(QIODevice::ReadOnly))
            return 1;
        QByteArray text = ini.readAll();
        ini.close();
        if (!text.contains("Indexed=1") || !ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        ini.write(text.replace("Indexed=1", "Indexed=0"));
        ini.close();
        // The results to keep: the first 50 files of the list, compared in a moment.
        QFile all(QString::fromLocal8Bit(argv[1]));
        QFile few(settings.filePath(QStringLiteral("few.lst")));
        if (!all.open(QIODevice::ReadOnly) || !few.open(QIODevice::WriteOnly))
            return 1;
        for (int k = 0; k < 50 && !all.atEnd(); ++k)
            few.write(all.readLine());
        few.close();
        TfrmAnalyse slow({QStringLiteral("twinwatch")});
        slow.show();
        slow.FileListBox()->setChecked(true);
        slow.PathBox()->SetValue(few.fileName());
        SearchAndWait(slow);
        const int before = Rows(slow);
        slow.PathBox()->SetValue(QString::fromLocal8Bit(argv[1]));
        QElapsedTimer sinceCancel;
        SearchAndWait(slow, [&] {
            QTimer::singleShot(after, &slow, [&] {
                sinceCancel.start();
                slow.CancelSearch();
            });
        });
        std::printf("desktop, cancel without the index after %d ms: idle %lld ms later, grid keeps %d of %d pairs\n",
                    after, static_cast<long long>(sinceCancel.elapsed()), Rows(slow), before);
        return 0;
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("desktop, Start to filled grid (%d pairs, %d groups)  wall %5.2f s  peak %6.1f MB\n", Rows(window),
                window.Grid()->MasterView()->model()->rowCount(), static_cast<double>(startToGrid) / 1000.0,
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
