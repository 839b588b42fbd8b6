// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the README's screenshots: the main window after a search, its hierarchy, its
// overview and one comparison window, each at the size it opens with, in German, or in English with /EN
// (files named ...-en.png). Run it on a real display or under Xvfb: tools/screenshots.sh.
#include "app/MainWindow.h"
#include "app/PathBox.h"
#include "settings/SettingsFile.h"
#include "app/TwinwatchApplication.h"
#include "views/Edit.h"
#include "views/OverviewView.h"
#include "views/ResultGrid.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTabWidget>
#include <QTreeView>

#include <cstdio>

// Arguments: the folder to search, the output folder and an optional "/EN". Exit code 2 means bad
// usage, 1 means any later step failed.
int main(int argc, char** argv)
{
    TTwinwatchApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: twinwatch-screenshots FOLDER OUTPUT-FOLDER [/EN]\n");
        return 2;
    }
    QTemporaryDir settings;
    // Points the settings at a file in a temporary folder, which is removed when the program ends,
    // so the pictures never use or change the user's own settings.
    SetSettingsFileNameForTesting(settings.filePath(QStringLiteral("twinwatch.ini")));

    // Builds the window with a two-item command line, the program name then args[3], which is
    // empty when no language was given.
    TfrmAnalyse window({args[0], args.value(3)});
    // The same substring test as TLocalizer::WantsEnglish, so the file names match the language
    // the window chose.
    const QString suffix = args.value(3).contains(QStringLiteral("/EN")) ? QStringLiteral("-en") : QString();
    window.move(20, 20);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.PathBox()->SetValue(args[1]);
    window.RecurseBox()->setChecked(true);
    // The spy exists before the search starts so an early SearchFinished is not missed. The wait
    // gives up after 120 s.
    QSignalSpy finished(&window, &TfrmAnalyse::SearchFinished);
    window.btnStartClick();
    if (!finished.wait(120000))
        return 1;

    QTreeView* list = window.Grid()->ListView();
    list->setFocus();
    // Selects the first pair, column 2, so the picture shows a highlighted row.
    list->setCurrentIndex(list->model()->index(0, 2));
    // Lets the window repaint before grab() copies it.
    QTest::qWait(300);
    const QString output = args[2];
    QDir().mkpath(output);
    if (!window.grab().save(output + QStringLiteral("/main-window") + suffix + QStringLiteral(".png")))
        return 1;

    window.Grid()->ShowHierarchy();
    QTreeView* groups = window.Grid()->MasterView();
    groups->setFocus();
    groups->expand(groups->model()->index(0, 0));
    groups->expand(groups->model()->index(1, 0));
    QTest::qWait(300);
    if (!window.grab().save(output + QStringLiteral("/hierarchy") + suffix + QStringLiteral(".png")))
        return 1;

    // The overview with the folder searched open and its first folder below it.
    TOverviewView* overview = window.Overview();
    window.Grid()->Levels()->setCurrentWidget(overview);
    const QModelIndex top = overview->model()->index(0, 0);
    // Expands only the first folder under the searched one that has children.
    for (int row = 0; row < overview->model()->rowCount(top); ++row) {
        const QModelIndex folder = overview->model()->index(row, 0, top);
        if (overview->model()->hasChildren(folder)) {
            overview->expand(folder);
            break;
        }
    }
    overview->setFocus();
    QTest::qWait(300);
    if (!window.grab().save(output + QStringLiteral("/overview") + suffix + QStringLiteral(".png")))
        return 1;
    // Back to the list, whose first row gives the pair for the comparison window.
    window.Grid()->ShowList();

    const TDupeRow* pair = window.Grid()->PairAt(list, list->model()->index(0, 0));
    if (!pair)
        return 1;
    window.ShowComparison(pair->QuelleFile, pair->ZielFile, pair->QuelleVon, pair->ZielVon, pair->QuelleBis,
                          pair->ZielBis);
    const auto editors = window.findChildren<TfrmEdit*>();
    if (editors.isEmpty())
        return 1;
    TfrmEdit* edit = editors.first();
    // A window that is not reported as shown only gets a warning; the grab is still tried.
    if (!QTest::qWaitForWindowExposed(edit))
        std::fprintf(stderr, "the comparison window was not reported as shown\n");
    QTest::qWait(300);
    if (!edit->grab().save(output + QStringLiteral("/comparison-window") + suffix + QStringLiteral(".png")))
        return 1;
    return 0;
}
