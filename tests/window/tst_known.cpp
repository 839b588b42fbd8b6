// SPDX-License-Identifier: GPL-3.0-or-later
// The main window in a project, on the offscreen platform: "Als bekannt markieren" enters
// blocks into the project's baseline file, which later searches apply; "Bekannte anzeigen"
// brings their pairs back greyed; a baseline of the other kind of search is refused in the
// window's language; the options dialog's switch and the project file leave out what git
// ignores, in repositories made here with the git program.
#include "app/MainWindow.h"
#include "app/OptionsDialog.h"
#include "app/PathBox.h"
#include "app/PathCombo.h"
#include "app/ProjectBaseline.h"
#include "app/StatusLabel.h"
#include "engine/BlockGroups.h"
#include "views/ResultGrid.h"
#include "views/models/DupeRow.h"
#include "views/models/HierarchyModel.h"

#include "texts/Localizer.h"

#include "tests/settings/FakeMessageBoxes.h"
#include "tests/settings/TestFiles.h"
#include "tests/window/WindowTestSupport.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <optional>
#include <unistd.h>

namespace {

// Five assignments of the form <tag>k := 7k, so tag a gives a1 := 7 up to a5 := 35; files built
// from the same tag share the block, and files of different tags do not.
QList<QByteArray> Statements(const QByteArray& tag)
{
    QList<QByteArray> statements;
    for (int k = 1; k <= 5; ++k)
        statements.append(tag + QByteArray::number(k) + " := " + QByteArray::number(k * 7));
    return statements;
}

// A project root (the top of a work tree, by its .git folder) whose src/a.pas, b.pas and
// c.pas share one block (three copies), d.pas and e.pas another.
void WriteProject(const QString& root)
{
    // The empty .git folder is all that marks the root; nothing in this function runs git.
    QDir().mkpath(root + QStringLiteral("/.git"));
    QDir().mkpath(root + QStringLiteral("/src"));
    // a, b and c get identical text, as do d and e, so the search finds two blocks: A with three
    // copies and D with two.
    for (const char* name : {"a", "b", "c"})
        WriteBytes(root + QStringLiteral("/src/%1.pas").arg(QLatin1String(name)), MarkedUnit("implementation", Statements("a")));
    for (const char* name : {"d", "e"})
        WriteBytes(root + QStringLiteral("/src/%1.pas").arg(QLatin1String(name)), MarkedUnit("implementation", Statements("d")));
}

// Finds a grid action by its object name among all of the grid's descendants; nullptr if there is
// none.
QAction* GridAction(TfrmAnalyse& window, const char* name)
{
    return window.Grid()->findChild<QAction*>(QLatin1String(name));
}

// Looks only at the actions placed directly in the window menu; nullptr when no object name
// matches.
QAction* WindowMenuAction(TfrmAnalyse& window, const QString& name)
{
    for (QAction* action : window.WindowMenu()->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// The list rows shown, by their "#".
QStringList ShownCheckSums(TfrmAnalyse& window)
{
    // Reads the view's own model, so rows it leaves out, such as hidden known pairs, are not
    // listed.
    QStringList checkSums;
    const QAbstractItemModel* list = window.Grid()->ListView()->model();
    for (int row = 0; row < list->rowCount(); ++row)
        checkSums.append(list->index(row, colCheckSum).data().toString());
    return checkSums;
}

// The "#" of the pair whose source is in this file.
QString CheckSumOfFile(TfrmAnalyse& window, const QString& fileName)
{
    // Returns the first entry whose source file ends with the given suffix; the name is stored as
    // bytes and decoded as a file name. Gives an empty string when none matches, which callers
    // check before using the result.
    for (const tw::TDupeListEntry& entry : window.LastResult()->Entries)
        if (QFile::decodeName(QByteArray::fromStdString(entry.Source.FileName)).endsWith(fileName))
            return QString::fromLatin1(tw::CheckSumText(entry.CheckSum));
    return {};
}

// The hierarchy's group row of a "#", as shown.
QModelIndex GroupRow(TfrmAnalyse& window, const QString& checkSum)
{
    // Searches only the top-level rows; an invalid index when no group has the checksum is how the
    // tests see that a group is gone.
    const QAbstractItemModel* groups = window.Grid()->MasterView()->model();
    for (int row = 0; row < groups->rowCount(); ++row)
        if (groups->index(row, colCheckSum).data().toString() == checkSum)
            return groups->index(row, colCheckSum);
    return {};
}

// A baseline file as Python's json module reads it: the kind, then each block as
// "CHECKSUM copies file,file".
QString BaselineAsPython(const QString& fileName)
{
    // This is a second reader outside the program. If the file is not valid JSON or lacks a key,
    // Python fails and the returned text starts with python3 failed, so the comparison shows the
    // error. For a line-comparing baseline of version 1, the first line reads 1 lines.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import json, sys\n"
                                                       "d = json.load(open(sys.argv[1]))\n"
                                                       "print(d['twinwatch_baseline'], d['comparison'])\n"
                                                       "for b in d['blocks']:\n"
                                                       "    print(b['checksum'], b['copies'], ','.join(b['files']))\n"),
                  fileName});
    // Waits at most 30 seconds; a timeout counts as a failure, like a non-zero exit.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return QStringLiteral("python3 failed: ") + QString::fromUtf8(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput());
}

// Grey means a foreground brush is set and equals the palette's disabled text colour; a row with
// no foreground set is not grey.
bool Grey(const QModelIndex& index)
{
    const QVariant foreground = index.data(Qt::ForegroundRole);
    return foreground.isValid()
        && foreground.value<QBrush>().color() == QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

// Runs git on a folder of the test, with no settings but its own.
bool Git(const QString& folder, const QStringList& arguments)
{
    QProcess git;
    // -C runs git in the folder, and -c init.defaultBranch=main gives each new repository the same
    // branch name whatever else is configured.
    git.start(QStringLiteral("git"),
              QStringList{QStringLiteral("-C"), folder, QStringLiteral("-c"), QStringLiteral("init.defaultBranch=main")}
                  + arguments);
    // True only for a normal exit with code 0 within 30 seconds.
    return git.waitForFinished(30000) && git.exitStatus() == QProcess::NormalExit && git.exitCode() == 0;
}

} // namespace

// Every test opens its own windows and folders; init and cleanup give each test a fresh scratch
// settings file, and the HOME set in initTestCase lasts for the whole run.
class TKnownWindowTest : public QObject {
    Q_OBJECT

private slots:
    // libgit2 reads the user's settings once, from HOME: the test's own, empty.
    void initTestCase()
    {
        QVERIFY(home.isValid());
        // HOME points at an empty temporary folder, so no user git settings reach the repositories
        // made here.
        qputenv("HOME", QFile::encodeName(home.path()));
        // Keeps the system-wide git configuration out as well.
        qputenv("GIT_CONFIG_NOSYSTEM", "1");
    }
    // Before each test, a new scratch settings file, which the windows of that test read and
    // write.
    void init() { settings.emplace(); }
    void cleanup()
    {
        // Drops the test's settings file, then sets up the localizer again: some tests open
        // English windows, and the tests after them compare German texts.
        settings.reset();
        Localizer().Initialise();
    }

    // Each row: the project file before (none when empty), the baseline file it leads to
    // (relative to the root), where the block is marked, and the project file after.
    void markAsKnownEntersTheBlockInTheProjectsBaseline_data()
    {
        QTest::addColumn<QByteArray>("projectFile");
        QTest::addColumn<QString>("baseline");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QByteArray>("projectFileAfter");
        // With no project file, the baseline is made under the default name in the root, and no
        // project file appears.
        QTest::newRow("no project file: the default file in the root, made; both rows of the block in the list")
            << QByteArray() << QStringLiteral("twinwatch-baseline.json") << QStringLiteral("list") << QByteArray();
        // The project file keeps its CR LF breaks, gets one where its last break is missing, and
        // then gets the new line with the same break.
        QTest::newRow("a project file without baseline gets the line, its own bytes kept; the hierarchy's group")
            << QByteArray("; Twinwatch\r\n[Search]\r\nmin-lines = 4") << QStringLiteral("twinwatch-baseline.json")
            << QStringLiteral("group")
            << QByteArray("; Twinwatch\r\n[Search]\r\nmin-lines = 4\r\nbaseline = twinwatch-baseline.json\r\n");
        // A baseline that is already named is written in place, and the project file stays byte
        // for byte.
        QTest::newRow("the baseline the project file names, merged; a pair of the hierarchy")
            << QByteArray("[Search]\nbaseline = ci/known.json\n") << QStringLiteral("ci/known.json")
            << QStringLiteral("detail") << QByteArray("[Search]\nbaseline = ci/known.json\n");
    }

    // Searches, marks block A known from the list, a group or a pair, then checks the baseline
    // file, the project file, the next searches, the grey display and a new fourth copy, in that
    // order, on the same window.
    void markAsKnownEntersTheBlockInTheProjectsBaseline()
    {
        QFETCH(QByteArray, projectFile);
        QFETCH(QString, baseline);
        QFETCH(QString, where);
        QFETCH(QByteArray, projectFileAfter);
        QTemporaryDir root;
        WriteProject(root.path());
        // .twinwatch.ini in the root is the project file that the rows write and read.
        const QString projectName = root.filePath(QStringLiteral(".twinwatch.ini"));
        if (!projectFile.isEmpty())
            WriteBytes(projectName, projectFile);
        const QString baselineName = root.filePath(baseline);

        // Message boxes land in Calls, where the test reads them back.
        TFakeMessageBoxes boxes;
        TfrmAnalyse window(WindowArguments(false));
        // The window is made active so that Ctrl+K on the pair row reaches the window's shortcut.
        QVERIFY(ShowActive(window));
        window.PathBox()->SetValue(root.filePath(QStringLiteral("src")));
        QVERIFY(SearchAndWait(window));
        QVERIFY(boxes.Calls.isEmpty());
        const QString blockA = CheckSumOfFile(window, QStringLiteral("/a.pas"));
        const QString blockD = CheckSumOfFile(window, QStringLiteral("/d.pas"));
        QVERIFY(!blockA.isEmpty() && !blockD.isEmpty());
        // The three copies of A show as two list rows here.
        const qsizetype pairsOfA = ShownCheckSums(window).count(blockA);
        QCOMPARE(pairsOfA, 2);
        // The group's detail is filled before its copy count is read; the count is 3, one for each
        // of a, b and c.
        window.Grid()->HierarchyModel()->FillDetail(window.Grid()->HierarchyModel()->FindGroup(blockA));
        const int copiesOfA = window.Grid()->HierarchyModel()->Group(window.Grid()->HierarchyModel()->FindGroup(blockA)).Anzahl;
        QCOMPARE(copiesOfA, 3);
        // An older entry of the same block, and one of another, in the named file.
        if (baseline == QStringLiteral("ci/known.json")) {
            QDir().mkpath(root.filePath(QStringLiteral("ci")));
            // An older entry for block A with other files and two copies, and one for a block not
            // found here; the expected reading below keeps the latter and replaces the former.
            WriteBytes(baselineName, "{\"twinwatch_baseline\": 1, \"comparison\": \"lines\", \"blocks\": ["
                                     "{\"checksum\": \"00000001\", \"copies\": 2, \"files\": [\"x.pas\", \"y.pas\"]},"
                                     "{\"checksum\": \"" + blockA.toLatin1() + "\", \"copies\": 2, \"files\": [\"old.pas\"]}]}");
        }

        QTreeView* list = window.Grid()->ListView();
        QTreeView* tree = window.Grid()->MasterView();
        // Every list row of block A is selected, then the list's mark-known action runs on that
        // selection.
        if (where == QStringLiteral("list")) {
            for (int row = 0; row < list->model()->rowCount(); ++row)
                if (list->model()->index(row, colCheckSum).data().toString() == blockA)
                    list->selectionModel()->select(list->model()->index(row, colCheckSum),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
            QCOMPARE(list->selectionModel()->selectedRows().size(), pairsOfA);
            GridAction(window, "meMarkKnown")->trigger();
        } else {
            // The hierarchy is shown so that its group and pair rows are there in the master view.
            window.Grid()->ShowHierarchy();
            const QModelIndex group = GroupRow(window, blockA);
            QVERIFY(group.isValid());
            if (where == QStringLiteral("group")) {
                // With the group current, the context menu at its centre must be the tree's main
                // menu before its action runs.
                tree->setCurrentIndex(group);
                QCOMPARE(window.Grid()->MenuAt(tree, tree->visualRect(group).center())->objectName(),
                         QStringLiteral("pmuTreeMain"));
                GridAction(window, "meMarkKnownTree")->trigger();
            } else {
                // The first pair of the expanded group is made current, and Ctrl+K is sent to the
                // focused tree, taking the shortcut path.
                tree->expand(group);
                const QModelIndex pair = tree->model()->index(0, colQuelle, group);
                QVERIFY(window.Grid()->PairAt(tree, pair));
                tree->setCurrentIndex(pair);
                tree->setFocus();
                QTest::keyClick(tree, Qt::Key_K, Qt::ControlModifier);
            }
        }
        // value(0) gives an empty call when no box came, so the failure message is the first box's
        // text when there is one.
        QVERIFY2(boxes.Calls.isEmpty(), qPrintable(boxes.Calls.value(0).Text));
        // One block was entered, whatever the number of its pairs.
        QCOMPARE(window.StatusLabel()->text(), QStringLiteral("1 Blöcke als bekannt eingetragen in %1").arg(baselineName));

        // The block with its copies in this search and their files from the root, kept in
        // checksum order with what the file held.
        QString expected = QStringLiteral("1 lines\n");
        // The foreign entry survives as it was, while A's old entry gives way to its copies and
        // files from this search.
        if (baseline == QStringLiteral("ci/known.json"))
            expected += QStringLiteral("00000001 2 x.pas,y.pas\n");
        expected += QStringLiteral("%1 %2 src/a.pas,src/b.pas,src/c.pas\n").arg(blockA).arg(copiesOfA);
        QCOMPARE(BaselineAsPython(baselineName), expected);
        // When the row had no project file, ReadBytes is expected to give <missing>: marking made
        // none.
        QCOMPARE(ReadBytes(projectName), projectFileAfter.isEmpty() ? QByteArray("<missing>") : projectFileAfter);

        // Its pairs are known at once, and so they are to the next search.
        QCOMPARE(ShownCheckSums(window), QStringList{blockD});
        // A new search brings the baseline to bear, and A stays hidden.
        QVERIFY(SearchAndWait(window));
        QVERIFY2(boxes.Calls.isEmpty(), qPrintable(boxes.Calls.value(0).Text));
        QCOMPARE(ShownCheckSums(window), QStringList{blockD});
        // BaselineKnown counts pairs, not blocks: here the two pairs of A.
        QCOMPARE(window.LastResult()->BaselineKnown, std::optional<std::int32_t>(pairsOfA));
        QVERIFY2(window.StatusLabel()->text().contains(QStringLiteral("2 bekannte Duplikate aus der Baseline")),
                 qPrintable(window.StatusLabel()->text()));
        // A's group is gone from the hierarchy as well.
        QVERIFY(!GroupRow(window, blockA).isValid());

        // "Bekannte anzeigen" of the window menu brings them back in grey, and is kept.
        QVERIFY(QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text)
                != QGuiApplication::palette().color(QPalette::Active, QPalette::Text));
        // The action is found in the window menu, checkable and unchecked, and the same object
        // sits in the list's context menu.
        QAction* showKnown = WindowMenuAction(window, QStringLiteral("meShowKnown"));
        QVERIFY(showKnown && showKnown->isCheckable() && !showKnown->isChecked());
        QCOMPARE(showKnown->text(), QStringLiteral("Bekannte anzeigen"));
        QVERIFY(window.Grid()->MenuAt(list, QPoint(5, 5))->actions().contains(showKnown));
        showKnown->trigger();
        // Showing known rows brings A's two pairs back.
        QCOMPARE(ShownCheckSums(window).count(blockA), pairsOfA);
        // Exactly the rows of A are grey, checked row by row.
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, colQuelle);
            QCOMPARE(Grey(index), index.siblingAtColumn(colCheckSum).data().toString() == blockA);
        }
        // A's group is grey and D's is not; a pair inside A's expanded group is grey as well.
        const QModelIndex group = GroupRow(window, blockA);
        QVERIFY(Grey(group));
        QVERIFY(!Grey(GroupRow(window, blockD)));
        tree->expand(group);
        QVERIFY(tree->model()->rowCount(group) > 0);
        QVERIFY(Grey(tree->model()->index(0, colQuelle, group)));
        // The switch is written to the settings file as ShowKnown=1, and a window built after that
        // starts with it checked.
        QVERIFY2(ReadBytes(settings->Name()).contains("ShowKnown=1\n"), ReadBytes(settings->Name()).constData());
        TfrmAnalyse next(WindowArguments(false));
        QVERIFY(WindowMenuAction(next, QStringLiteral("meShowKnown"))->isChecked());
        // Its key works anywhere in the window.
        QTest::keyClick(window.PathBox()->ComboBox()->lineEdit(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        // Ctrl+Shift+K from the path box turns the switch off, and A is hidden again.
        QVERIFY(!showKnown->isChecked());
        QCOMPARE(ShownCheckSums(window), QStringList{blockD});

        // Save Report leaves them out as twinwatch-cli does, shown or not.
        const QString report = root.filePath(QStringLiteral("report.json"));
        window.SaveReport(report);
        QVERIFY(!ReadBytes(report).contains(blockA.toLatin1()));
        QVERIFY(ReadBytes(report).contains(blockD.toLatin1()));

        // A fourth copy is new: the block's pairs with it show, in its group, the others not.
        WriteBytes(root.filePath(QStringLiteral("src/f.pas")), MarkedUnit("implementation", Statements("a")));
        QVERIFY(SearchAndWait(window));
        // Counts A's pairs that the new search does not know; each must involve f.pas, since every
        // pair among a, b and c is in the baseline.
        qsizetype fresh = 0;
        for (const tw::TDupeListEntry& entry : window.LastResult()->Entries)
            if (QString::fromLatin1(tw::CheckSumText(entry.CheckSum)) == blockA && !entry.Known) {
                QVERIFY(entry.Source.FileName.ends_with("/f.pas") || entry.Dest.FileName.ends_with("/f.pas"));
                ++fresh;
            }
        // Some of A's pairs are new, and some are still known.
        QVERIFY(fresh > 0 && window.LastResult()->BaselineKnown.value_or(0) > 0);
        // The list shows only the new ones.
        QCOMPARE(ShownCheckSums(window).count(blockA), fresh);
        const QModelIndex partlyKnown = GroupRow(window, blockA);
        // A group that holds new pairs is valid and not grey, and its children are exactly those
        // pairs.
        QVERIFY(partlyKnown.isValid() && !Grey(partlyKnown));
        tree->expand(partlyKnown);
        QCOMPARE(tree->model()->rowCount(partlyKnown), fresh);
    }

    // Each row: a project file without baseline, the file to name, and the file after. Its
    // reader finds the baseline in it, and everything else as it was.
    void theBaselineLineKeepsTheProjectFile_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("line feeds") << QByteArray("[Search]\nmin-lines = 6\n") << QByteArray("twinwatch-baseline.json")
                                    << QByteArray("[Search]\nmin-lines = 6\nbaseline = twinwatch-baseline.json\n");
        // Lone CR breaks are followed, a lower-case section name is kept, and a missing last break
        // is added.
        QTest::newRow("carriage returns alone") << QByteArray("[search]\rmin-lines = 6") << QByteArray("ci/b.json")
                                                << QByteArray("[search]\rmin-lines = 6\rbaseline = ci/b.json\r");
        // With no section in the file, [Search] is written before the new key.
        QTest::newRow("comments only: the section first") << QByteArray("; later\n") << QByteArray("b.json")
                                                          << QByteArray("; later\n[Search]\nbaseline = b.json\n");
        QTest::newRow("empty") << QByteArray() << QByteArray("b.json") << QByteArray("[Search]\nbaseline = b.json\n");
        // A value with a blank at either end is quoted, so reading it back keeps the blank.
        QTest::newRow("blanks at the ends kept by quotes")
            << QByteArray("[Search]\n") << QByteArray(" b.json") << QByteArray("[Search]\nbaseline = \" b.json\"\n");
    }

    void theBaselineLineKeepsTheProjectFile()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, after);
        // The text is checked against the expected bytes and then read back, so writer and reader
        // must agree.
        const std::string text = WithBaselineLine(before.toStdString(), value.toStdString());
        QCOMPARE(QByteArray::fromStdString(text), after);
        const tw::TProjectSettings read = tw::ReadProjectSettings("/p/.twinwatch.ini", text);
        // The baseline is read relative to the project file's folder: the value ci/b.json becomes
        // /p/ci/b.json.
        QCOMPARE(QByteArray::fromStdString(read.Baseline.value_or("<none>")), "/p/" + value);
        // min-lines still reads as 6 in the rows that had it and is absent otherwise.
        QCOMPARE(read.MinLines, before.contains("min-lines") ? std::optional<int>(6) : std::nullopt);
    }

    // Each row: the window's language, the baseline file's text, the message when a block is
    // marked known, and the box of a search that starts with it, and whether that search runs.
    void aBaselineTheSearchCannotUseIsToldInTheWindowsLanguage_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("onMark");
        QTest::addColumn<QString>("onSearch");
        QTest::addColumn<bool>("searchRuns");
        QTest::addColumn<bool>("readOnly");
        // A baseline made by a token search, while the window compares lines.
        const QByteArray byTokens = "{\"twinwatch_baseline\": 1, \"comparison\": \"tokens\", \"blocks\": []}\n";
        const QString otherKind = QStringLiteral("Die Baseline-Datei %1 stammt von einer Suche, die Pascal-Token "
                                                 "vergleicht; diese Suche vergleicht Zeilen.");
        const QString otherKindEnglish = QStringLiteral("The baseline file %1 was made by a search that compares "
                                                        "Pascal tokens; this search compares lines.");
        // Such a baseline is refused both when marking and when starting a search, and the search
        // does not start.
        QTest::newRow("made by tokens") << false << byTokens << otherKind << otherKind << false << false;
        QTest::newRow("made by tokens, English") << true << byTokens << otherKindEnglish << otherKindEnglish << false
                                                 << false;
        // A json report knows pairs, no blocks: a search takes it, nothing is entered into it.
        QTest::newRow("a json report")
            << false << QByteArray("{\"duplicates\": []}\n")
            << QStringLiteral("Die Datei %1 ist ein json-Bericht, keine Baseline-Datei: in sie wird nichts eingetragen.")
            << QStringLiteral("Die Baseline kennt keines der 3 gefundenen Duplikate: mit einer anderen Projektwurzel "
                              "oder von einer anderen Art der Suche gemacht?")
            << true << false;
        // The system's words follow on a line of their own.
        QTest::newRow("a baseline file that may not be written")
            << false << QByteArray("{\"twinwatch_baseline\": 1, \"comparison\": \"lines\", \"blocks\": []}\n")
            << QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.")
            << QStringLiteral("Die Baseline kennt keines der 3 gefundenen Duplikate: mit einer anderen Projektwurzel "
                              "oder von einer anderen Art der Suche gemacht?")
            << true << true;
    }

    // First a search with no baseline file. Then the file is written, a block is marked known and
    // refused, and a second search meets the same file.
    void aBaselineTheSearchCannotUseIsToldInTheWindowsLanguage()
    {
        QFETCH(bool, english);
        QFETCH(QByteArray, text);
        QFETCH(QString, onMark);
        QFETCH(QString, onSearch);
        QFETCH(bool, searchRuns);
        QFETCH(bool, readOnly);
        QTemporaryDir root;
        WriteProject(root.path());
        TFakeMessageBoxes boxes;
        TfrmAnalyse window(WindowArguments(english));
        window.PathBox()->SetValue(root.filePath(QStringLiteral("src")));
        QVERIFY(SearchAndWait(window));
        const QStringList shown = ShownCheckSums(window);
        QCOMPARE(shown.size(), 3);

        const QString baseline = root.filePath(QStringLiteral("twinwatch-baseline.json"));
        WriteBytes(baseline, text);
        // readOnly takes away every write bit, so marking must report that the file cannot be
        // written.
        if (readOnly)
            QVERIFY(QFile::setPermissions(baseline, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // One current row is enough to mark its block.
        window.Grid()->ListView()->setCurrentIndex(window.Grid()->ListView()->model()->index(0, colQuelle));
        GridAction(window, "meMarkKnown")->trigger();
        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(boxes.Calls[0].Kind, QStringLiteral("Error"));
        const QStringList lines = boxes.Calls[0].Text.split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), onMark.arg(baseline));
        // A second line, the system's reason, comes only for the file that may not be written.
        QCOMPARE(lines.size(), readOnly ? 2 : 1);
        // Nothing written, nothing marked.
        QCOMPARE(ReadBytes(baseline), text);
        QCOMPARE(ShownCheckSums(window), shown);

        // The boxes from marking are cleared so that only the search's box is counted.
        boxes.Calls.clear();
        if (searchRuns) {
            QVERIFY(SearchAndWait(window));
        } else {
            // For a token baseline, the Start click ends with a box and no search running.
            window.StartButton()->click();
            QVERIFY(!window.Running());
        }
        QCOMPARE(boxes.Calls.size(), 1);
        // replace is used rather than arg because the texts for the json report and the empty
        // baseline have no %1, and arg would warn about a missing placeholder.
        QCOMPARE(boxes.Calls[0].Text, QString(onSearch).replace(QStringLiteral("%1"), baseline));
        QCOMPARE(ShownCheckSums(window), shown);
    }

    // Each row: Config's switch (set through the options dialog), the project file's key,
    // and whether the walk leaves out what git ignores.
    void whatGitIgnoresIsLeftOut_data()
    {
        QTest::addColumn<bool>("config");
        QTest::addColumn<QByteArray>("project");
        QTest::addColumn<bool>("leftOut");
        QTest::newRow("off") << false << QByteArray() << false;
        QTest::newRow("the options dialog's switch") << true << QByteArray() << true;
        QTest::newRow("the project file's key") << false << QByteArray("gitignore = 1") << true;
        // gitignore = 0 in the project file outweighs Config's switch turned on.
        QTest::newRow("the project file before Config") << true << QByteArray("gitignore = 0") << false;
    }

    void whatGitIgnoresIsLeftOut()
    {
        QFETCH(bool, config);
        QFETCH(QByteArray, project);
        QFETCH(bool, leftOut);
        QTemporaryDir root;
        // A real repository, since what git ignores is taken from it; /generated/ ignores the
        // generated folder at the root.
        QVERIFY(Git(root.path(), {QStringLiteral("init")}));
        WriteBytes(root.filePath(QStringLiteral(".gitignore")), "/generated/\n");
        // Three identical files: when all are read, they give two list rows; without
        // generated/c.pas, two files are read and there is one row.
        for (const char* file : {"src/a.pas", "src/b.pas", "generated/c.pas"}) {
            QDir().mkpath(QFileInfo(root.filePath(QLatin1String(file))).path());
            WriteBytes(root.filePath(QLatin1String(file)), MarkedUnit("implementation", Statements("g")));
        }
        if (!project.isEmpty())
            WriteBytes(root.filePath(QStringLiteral(".twinwatch.ini")), "[Search]\n" + project + "\n");

        TFakeMessageBoxes boxes;
        TfrmAnalyse window(WindowArguments(false));
        if (config) {
            // Queued before the trigger below, this runs once the event loop turns, while the
            // options dialog it opens is the active modal widget; it ticks the box and presses OK.
            QTimer::singleShot(0, &window, [&] {
                auto* dialog = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                QCOMPARE(dialog->GitignoreBox()->text(), QStringLiteral("Von Git ignorierte Dateien auslassen"));
                QVERIFY(!dialog->GitignoreBox()->isChecked());
                dialog->GitignoreBox()->setChecked(true);
                dialog->Buttons()->button(QDialogButtonBox::Ok)->click();
            });
            WindowMenuAction(window, QStringLiteral("meOptions"))->trigger();
            QVERIFY(window.Settings().Gitignore);
            QVERIFY(ReadBytes(settings->Name()).contains("Gitignore=1\n"));
        }
        window.PathBox()->SetValue(root.path());
        // Recursion is on, so the src and generated folders are both walked.
        window.RecurseBox()->setChecked(true);
        QVERIFY(SearchAndWait(window));
        QVERIFY2(boxes.Calls.isEmpty(), qPrintable(boxes.Calls.value(0).Text));
        QCOMPARE(window.LastResult()->Counters.FilesRead, leftOut ? 2 : 3);
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), leftOut ? 1 : 2);
        // The status names one ignored entry, the generated folder, only when it was left out.
        QCOMPARE(window.StatusLabel()->text().contains(QStringLiteral("1 von Git ignorierte Dateien und Ordner ausgelassen")),
                 leftOut);
    }

    void aRepositoryOfAnotherOwnerIsNamedWithTheSettingThatAllowsIt()
    {
        // Handing the folder to another user with chown needs root, so every other user skips this
        // test.
        if (::geteuid() != 0)
            QSKIP("needs root to give the repository to another user");
        QTemporaryDir root;
        QVERIFY(Git(root.path(), {QStringLiteral("init")}));
        WriteBytes(root.filePath(QStringLiteral(".gitignore")), "b.pas\n");
        for (const char* file : {"a.pas", "b.pas"})
            WriteBytes(root.filePath(QLatin1String(file)), MarkedUnit("implementation", Statements("g")));
        // The repository now belongs to nobody, and git's safe.directory check refuses a
        // repository owned by another user.
        QProcess chown;
        chown.start(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("nobody"), root.path()});
        QVERIFY(chown.waitForFinished(30000) && chown.exitCode() == 0);
        // Config's switch is set by writing the settings file directly.
        WriteBytes(settings->Name(), "[Config]\nGitignore=1\n");

        for (const bool english : {false, true}) {
            TFakeMessageBoxes boxes;
            TfrmAnalyse window(WindowArguments(english));
            window.PathBox()->SetValue(root.path());
            QVERIFY(SearchAndWait(window));
            // The search went on over every file, and the box says why.
            QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
            QCOMPARE(boxes.Calls.size(), 1);
            QCOMPARE(boxes.Calls[0].Kind, QStringLiteral("Warning"));
            const QString intro = english ? QStringLiteral("Git's ignore rules are not applied, every file is searched: ")
                                          : QStringLiteral("Die Regeln von Git werden nicht angewandt, jede Datei wird "
                                                           "durchsucht: ");
            QVERIFY2(boxes.Calls[0].Text.startsWith(intro) && boxes.Calls[0].Text.contains(QStringLiteral("safe.directory")),
                     qPrintable(boxes.Calls[0].Text));
            // Sets up the localizer again so that each window of the loop starts from the same
            // texts.
            Localizer().Initialise();
        }
    }

private:
    // HOME for the whole run, kept alive as long as the test object.
    QTemporaryDir home;
    // Empty between tests; init makes it and cleanup drops it.
    std::optional<TScratchSettingsFile> settings;
};

QTEST_MAIN(TKnownWindowTest)
#include "tst_known.moc"
