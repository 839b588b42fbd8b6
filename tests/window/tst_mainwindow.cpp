// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the offscreen platform: runs over fixture folders, the settings
// file it writes, the language switch, the layout kept across starts and fitted to the
// screen, file names that are not UTF-8, and exports.
#include "app/MainWindow.h"
#include "app/PathBox.h"
#include "app/PathCombo.h"
#include "settings/SettingsFile.h"
#include "app/StatusLabel.h"
#include "app/TwinwatchApplication.h"
#include "views/CaptionHeader.h"
#include "views/DupeTreeView.h"
#include "views/Edit.h"
#include "views/FilterHeader.h"
#include "views/ResultGrid.h"
#include "views/SourcePreview.h"
#include "views/export/ExportGrid.h"
#include "views/models/DupeRow.h"
#include "views/models/ListProxy.h"

#include "texts/Localizer.h"

#include "tests/settings/FakeMessageBoxes.h"
#include "tests/app/RecordingEditor.h"
#include "tests/settings/TestFiles.h"
#include "tests/window/WindowTestSupport.h"
#include "tests/export/XlsReadBack.h"
#include "tests/views/EditedCopyFiles.h"
#include "tests/views/EditorMarks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QComboBox>
#include <QHelpEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <Qsci/qsciscintilla.h>

#include <QPalette>

#include <cmath>
#include <sys/stat.h>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <optional>
#include <QTest>
#include <QTreeView>

namespace {

// Builds a unit of three header lines (unit, interface, implementation) followed by `lines`
// assignments. The first arg() fills %1 with the stem and the second fills both %2 with k, so
// Block("x", 2) gives "  x1 := 1;" and "  x2 := 2;". With the default of 5, each file has 8 lines.
// That is why two such files read as 16 lines in the summaries checked below, and two equal blocks
// compare 10 lines, the five assignments of each.
QString Block(const QString& stem, int lines = 5)
{
    QString text = QStringLiteral("unit u;\ninterface\nimplementation\n");
    for (int k = 1; k <= lines; ++k)
        text += QStringLiteral("  %1%2 := %2;\n").arg(stem).arg(k);
    return text;
}

// Writes the text as UTF-8 and replaces any earlier content. A failed open fails the running test
// through QVERIFY, which returns only from this helper, so the caller goes on while the failure
// stays recorded.
void WriteFile(const QString& name, const QString& text)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// Reads a whole file as UTF-8. A file that cannot be opened, such as a settings file not yet
// written, reads as an empty string, so contains() checks on it simply fail.
QString ReadFile(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The stored widths of the list columns "Quelle" to "Länge", read from the file's text.
QList<int> StoredColumnWidths(const QString& ini)
{
    // Always seven entries, one for each stored index from 0 to 6. A key that is absent captures
    // nothing, and toInt() turns that into 0, so a missing width shows as 0 and the list keeps its
    // length.
    QList<int> widths;
    for (int n = 0; n < 7; ++n) {
        // MultilineOption makes ^ and $ match at each line of the file, so the key and its digits
        // must fill a whole line of their own.
        const QRegularExpression key(QStringLiteral("^frmAnalyse\\.lvDupe\\.Columns\\[%1\\]\\.Width=(\\d+)$").arg(n),
                                     QRegularExpression::MultilineOption);
        widths.append(key.match(ini).captured(1).toInt());
    }
    return widths;
}

// Files whose names are given as bytes: a QString cannot name a file whose name is
// not UTF-8, so QTemporaryDir could not remove them either.
class TFilesNamedByBytes {
public:
    // Copying is deleted because each object removes its files when destroyed; two copies would
    // both try to remove the same names.
    TFilesNamedByBytes() = default;
    TFilesNamedByBytes(const TFilesNamedByBytes&) = delete;
    TFilesNamedByBytes& operator=(const TFilesNamedByBytes&) = delete;
    // Removes every recorded name by its raw bytes with std::remove. The result is ignored, so a
    // name that was never created or is already gone is passed over.
    ~TFilesNamedByBytes()
    {
        for (const QByteArray& name : m_names)
            std::remove(name.constData());
    }

    // The name is recorded before the file is opened, so a failed or partial write is still
    // removed at destruction. toStdString() keeps the bytes as they are, so the name reaches the
    // file system unchanged. The result is false when the open or the write failed, as the
    // stream's state after close() shows.
    bool Write(const QByteArray& name, const QByteArray& data)
    {
        m_names.append(name);
        std::ofstream file(name.toStdString(), std::ios::binary);
        file.write(data.constData(), data.size());
        file.close();
        return file.good();
    }

private:
    QList<QByteArray> m_names;
};

// Looks the action up by object name among all descendants of `owner`, since findChild searches
// recursively by default, and triggers it, which runs its connected slots at once. A missing
// action fails the test with the action's name as the message.
void TriggerAction(const QWidget* owner, const char* name)
{
    auto* action = owner->findChild<QAction*>(QLatin1String(name));
    QVERIFY2(action, name);
    action->trigger();
}

// Keeps the text of each recorded box of kind "Error", in the order shown. Comparing the result
// with an empty list asserts that no error box appeared, while warnings and questions are ignored.
QStringList ErrorTexts(const TFakeMessageBoxes& boxes)
{
    QStringList texts;
    for (const TFakeMessageBoxes::Call& call : boxes.Calls)
        if (call.Kind == QStringLiteral("Error"))
            texts.append(call.Text);
    return texts;
}

// The edited copies (a.pas, b.pas, c.pas) below ten thousand blank lines: pairs whose
// line numbers have five digits.
void WriteFarDownCopies(const QString& folder)
{
    const auto farDown = [](QByteArray text) {
        const QByteArray start = "implementation\n";
        return text.insert(text.indexOf(start) + start.size(), QByteArray(10000, '\n'));
    };
    // a.pas and c.pas get the same text and form an exact pair, while b.pas gets the edited copy.
    // The captions test counts five-character values to make sure the shift really took effect.
    WriteEditedCopyFile(folder + QStringLiteral("/a.pas"), farDown(EditedOriginal));
    WriteEditedCopyFile(folder + QStringLiteral("/b.pas"), farDown(EditedCopy));
    WriteEditedCopyFile(folder + QStringLiteral("/c.pas"), farDown(EditedOriginal));
}

// Settings that switch the search to edited copies. Tests that write them expect the columns of
// edited copies to show, as DetailColumnsShown() is compared with this choice below.
const QString EditedCopiesConfig = QStringLiteral("[Config]\nIgnoreIdentifiers=1\nIgnoreLiterals=1\nMaxGapLines=1\nMinTokens=10\n");

// The tooltip a header shows when the mouse rests in the middle of section `column`.
QString HeaderToolTip(QHeaderView* header, int column)
{
    // The point is in viewport coordinates: the section's left edge as scrolled plus half its
    // width, at half the viewport's height. Sending the help event directly runs the header's
    // tooltip handling at once. QToolTip is shared by the whole application, so its text counts
    // only while it is visible, and an empty string means that no tooltip showed.
    const QPoint pos(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                     header->viewport()->height() / 2);
    QHelpEvent help(QEvent::ToolTip, pos, header->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(header->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Columns x of `image` within `area` that hold ink: a pixel as dark as text, not as the
// lines and shades of a header.
QList<int> InkColumns(const QImage& image, const QRect& area)
{
    // Returns ascending x positions, each once, because the inner loop stops at the first dark
    // pixel of a column. Lightness runs from 0 to 255, and the bound of 110 lets only text-dark
    // pixels count. Clipping to the image keeps pixel() within bounds when the area reaches past
    // the grab.
    QList<int> columns;
    const QRect inside = area.intersected(image.rect());
    for (int x = inside.left(); x <= inside.right(); ++x)
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            if (QColor(image.pixel(x, y)).lightness() < 110) {
                columns.append(x);
                break;
            }
    return columns;
}

// The logical indexes of the sections a header shows, left to right.
QList<int> VisibleSections(const QHeaderView* header)
{
    // Walks the visual positions and maps each to its logical index, so the order follows any
    // moved sections. Hidden sections are skipped, and a header without sections gives an empty
    // list.
    QList<int> sections;
    for (int visual = 0; visual < header->count(); ++visual)
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            sections.append(header->logicalIndex(visual));
    return sections;
}

// Every index of `model` below `parent`, depth first.
QModelIndexList AllIndexes(const QAbstractItemModel* model, int column, const QModelIndex& parent = {})
{
    // The children of a row are looked up under its column-0 index, because tree models hang
    // children there, while the returned indexes use `column`. Each row comes before its own
    // children, so a hierarchy's group row precedes its pairs.
    QModelIndexList indexes;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        indexes.append(model->index(row, column, parent));
        indexes += AllIndexes(model, column, model->index(row, 0, parent));
    }
    return indexes;
}

} // namespace

// Each test slot runs between init() and cleanup(), so every test gets its own scratch settings
// file. A test that writes iniFile before building a window decides what that window starts from.
class TMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // A new scratch file is made for each test, and its name is kept so tests can read what a
        // closing window wrote. The file starts absent, as several tests assert with
        // QFile::exists.
        settings.emplace();
        iniFile = settings->Name();
        // Resets the default locale, which some tests set to English, so that each test starts
        // under the same locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // Destroys this test's scratch file object before the next init() makes another.
    void cleanup() { settings.reset(); }

    void startsWithDefaultsWithoutASettingsFile()
    {
        // The first entry of the argument list is the program name, so with no further argument
        // there is no path, and the texts are German. Because the scratch file does not exist yet,
        // every value checked here is a built-in default.
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        QCOMPARE(window.PathBox()->Text(), ExecutableFolder());
        QVERIFY(!window.RecurseBox()->isChecked());
        QVERIFY(!window.FileListBox()->isChecked());
        QCOMPARE(window.Settings().MinLines, 4);
        QCOMPARE(window.size(), QSize(650, 531));
        QCOMPARE(window.windowTitle(), QStringLiteral("Sourcecode Vuvizavever"));
        QCOMPARE(window.StartButton()->text(), QStringLiteral("Start"));
        QCOMPARE(window.RecurseBox()->text(), QStringLiteral("Unterverzeichnisse"));
    }

    void noSourceFilesWarnsAndSavesNothing()
    {
        QTemporaryDir empty;
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        // An empty folder and an empty path must each give the same single warning. The calls are
        // cleared each round, so the count is per search. After each search the status line stays
        // blank and Start is usable again.
        for (const QString& path : {empty.path(), QString()}) {
            boxes.Calls.clear();
            window.PathBox()->SetValue(path);
            QVERIFY(SearchAndWait(window));
            QCOMPARE(boxes.Calls.size(), 1);
            QCOMPARE(boxes.Calls[0].Kind, QStringLiteral("Warning"));
            QCOMPARE(boxes.Calls[0].Text, QStringLiteral("Keine Dateien gefunden"));
            QCOMPARE(window.StatusLabel()->text(), QString());
            QVERIFY(window.StartButton()->isEnabled());
        }
        // Neither search wrote settings: a search that finds no files saves nothing, unlike one
        // that finds files but no pair.
        QVERIFY(!QFile::exists(iniFile));
    }

    void runWithoutDuplicatesWarnsAndSavesSettings()
    {
        QTemporaryDir src;
        // The "x" and "y" blocks differ in every assignment, so nothing pairs up. Both files still
        // count in the summary: 2 × 8 = 16 lines read and 0 compared.
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        WriteFile(src.filePath(QStringLiteral("b.pas")), Block(QStringLiteral("y")));
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.PathBox()->SetValue(src.path());
        QVERIFY(SearchAndWait(window));
        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(boxes.Calls[0].Text, QStringLiteral("Keine Duplikate gefunden"));
        // The duration varies between runs, so it is matched loosely, with a comma as the decimal
        // separator of the German texts.
        QVERIFY2(QRegularExpression(QStringLiteral("^16 Zeilen aus 2 Dateien gelesen und 0 Duplikate in \\d+,\\d\\d s "
                                                   "gefunden\\. 0 Zeilen verglichen$"))
                     .match(window.StatusLabel()->text())
                     .hasMatch(),
                 qPrintable(window.StatusLabel()->text()));
        // A search that found files saves the settings even without a pair. The path is stored
        // with a trailing slash, and no style keys appear because nothing chose a style.
        const QString ini = ReadFile(iniFile);
        QVERIFY2(ini.contains(QStringLiteral("MinLines=4")), qPrintable(ini));
        QVERIFY(ini.contains(QStringLiteral("Indexed=1")));
        QVERIFY(ini.contains(QStringLiteral("Recurse=0")));
        QVERIFY(ini.contains(QStringLiteral("UseFileList=0")));
        QVERIFY(ini.contains(QStringLiteral("StartLine=IMPLEMENTATION")));
        QVERIFY(ini.contains(QStringLiteral("Path=") + src.path() + QLatin1Char('/')));
        QVERIFY(!ini.contains(QStringLiteral("UiStyle")));
        QVERIFY(!ini.contains(QStringLiteral("NativeStyle")));
    }

    void runWithDuplicatesFillsTheGridAndShowsTheSummary()
    {
        QTemporaryDir src;
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        // b.pas sits in a subfolder, so the pair appears only because Recurse is ticked. The
        // summary then reads 16 lines and compares 10, the five assignments of each file.
        QDir(src.path()).mkdir(QStringLiteral("sub"));
        WriteFile(src.filePath(QStringLiteral("sub/b.pas")), Block(QStringLiteral("x")));
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.PathBox()->SetValue(src.path());
        window.RecurseBox()->setChecked(true);
        QVERIFY(SearchAndWait(window));
        QVERIFY(boxes.Calls.isEmpty());
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^16 Zeilen aus 2 Dateien gelesen und 1 Duplikate in \\d+,\\d\\d s "
                                                   "gefunden\\. 10 Zeilen verglichen$"))
                     .match(window.StatusLabel()->text())
                     .hasMatch(),
                 qPrintable(window.StatusLabel()->text()));
        // After the run the progress bar is back at 0, and the ticked Recurse box has reached the
        // saved settings.
        QCOMPARE(window.ProgressBar()->value(), 0);
        QVERIFY(ReadFile(iniFile).contains(QStringLiteral("Recurse=1")));

        // A run that finds no pair leaves the previous rows.
        QTemporaryDir other;
        WriteFile(other.filePath(QStringLiteral("c.pas")), Block(QStringLiteral("z")));
        window.PathBox()->SetValue(other.path());
        QVERIFY(SearchAndWait(window));
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
    }

    // While column filters hide rows, the status line says how many show and names the
    // filters, also after a new search that the filter carried over hides rows of.
    void theStatusLineCountsWhatFiltersHide()
    {
        QTemporaryDir src;
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        WriteFile(src.filePath(QStringLiteral("b.pas")), Block(QStringLiteral("x")));
        // The a/b pair holds a block of 5 lines and the c/d pair a block of 60, so the filter
        // ">50" on "Länge" keeps only the second pair: 1 of 2 rows.
        WriteFile(src.filePath(QStringLiteral("c.pas")), Block(QStringLiteral("y"), 60));
        WriteFile(src.filePath(QStringLiteral("d.pas")), Block(QStringLiteral("y"), 60));
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.PathBox()->SetValue(src.path());
        QVERIFY(SearchAndWait(window));
        const QString summary = window.StatusLabel()->text();
        // The suffix joins the unchanged summary with " · " and names the filtered column by its
        // caption.
        window.Grid()->ListProxy()->SetColumnFilter(colLaenge, QStringLiteral(">50"));
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
        QCOMPARE(window.StatusLabel()->text(), summary + QStringLiteral(" \u00b7 1 von 2 angezeigt, gefiltert nach Länge"));

        // A new search over the same folder keeps the filter, which again hides the 5-line pair,
        // so the suffix must be built anew for the new results.
        QVERIFY(SearchAndWait(window));
        QVERIFY2(window.StatusLabel()->text().endsWith(QStringLiteral(" \u00b7 1 von 2 angezeigt, gefiltert nach Länge")),
                 qPrintable(window.StatusLabel()->text()));
        // Without any filter the suffix disappears entirely.
        window.Grid()->ListProxy()->ClearColumnFilters();
        QVERIFY(!window.StatusLabel()->text().contains(QStringLiteral("angezeigt")));
    }

    // Rows kept from an earlier search say so: after a search without pairs, a failed or a
    // cancelled one, a line above the grid names the search they come from and they are
    // greyed; the preview is empty, its file name too. The next search with pairs ends it.
    void rowsOfAnEarlierSearchShowWhatTheyAre_data()
    {
        QTest::addColumn<QString>("next");
        // Each row names a subfolder for the second search: one with a single file and so no pair,
        // one without files, and one that is never created.
        QTest::newRow("no pair") << QStringLiteral("nopair");
        QTest::newRow("no files") << QStringLiteral("empty");
        QTest::newRow("a path that names nothing") << QStringLiteral("typo");
    }
    void rowsOfAnEarlierSearchShowWhatTheyAre()
    {
        QFETCH(QString, next);
        QTemporaryDir src;
        // The "pair" folder gets one duplicate pair, one row as checked below; "nopair" holds a
        // single file and "empty" holds nothing.
        WriteOnePair(src.filePath(QStringLiteral("pair")));
        QVERIFY(QDir(src.path()).mkdir(QStringLiteral("nopair")));
        WriteFile(src.filePath(QStringLiteral("nopair/c.pas")), Block(QStringLiteral("z")));
        QVERIFY(QDir(src.path()).mkdir(QStringLiteral("empty")));
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        // The window is shown so that the stale label can count as visible; in a hidden window no
        // child is visible.
        window.show();
        window.PathBox()->SetValue(src.filePath(QStringLiteral("pair")));
        QVERIFY(SearchAndWait(window));
        QVERIFY(window.StaleLabel()->isHidden());
        // The list's text colour before any stale state, kept to compare with after the last
        // search.
        const QColor normal = window.Grid()->ListView()->palette().color(QPalette::Text);
        QTreeView* list = window.Grid()->ListView();
        // Selecting a cell of the only row loads the preview, so an empty file name later shows
        // that the stale state cleared it.
        list->setCurrentIndex(list->model()->index(0, 2));
        QVERIFY(!window.Preview()->FileNameText().isEmpty());

        // Each kind of fruitless search keeps the earlier row. It shows the label naming the
        // earlier folder with its trailing slash, followed by " vom " and a time, and draws the
        // list in the palette's disabled text colour.
        window.PathBox()->SetValue(src.filePath(next));
        QVERIFY(SearchAndWait(window));
        QCOMPARE(list->model()->rowCount(), 1);
        QVERIFY(window.StaleLabel()->isVisible());
        QVERIFY2(window.StaleLabel()->text().startsWith(QStringLiteral("Frühere Ergebnisse: Suche in ")
                                                        + src.filePath(QStringLiteral("pair/")) + QStringLiteral(" vom ")),
                 qPrintable(window.StaleLabel()->text()));
        QVERIFY(window.Grid()->Stale());
        QCOMPARE(list->palette().color(QPalette::Text), list->palette().color(QPalette::Disabled, QPalette::Text));
        QCOMPARE(window.Preview()->FileNameText(), QString());

        // A search that finds a pair hides the label again and restores the colour captured after
        // the first search.
        window.PathBox()->SetValue(src.filePath(QStringLiteral("pair")));
        QVERIFY(SearchAndWait(window));
        QVERIFY(window.StaleLabel()->isHidden());
        QVERIFY(!window.Grid()->Stale());
        QCOMPARE(list->palette().color(QPalette::Text), normal);
    }

    void returnInThePathBoxAndF5StartASearch_data()
    {
        // Three keys pressed in the path's line edit and F5 pressed with the list focused; each
        // must start a search over the typed path.
        QTest::addColumn<bool>("inPathBox");
        QTest::addColumn<int>("key");
        QTest::newRow("Return in the path box") << true << int(Qt::Key_Return);
        QTest::newRow("Enter in the path box") << true << int(Qt::Key_Enter);
        QTest::newRow("F5 in the path box") << true << int(Qt::Key_F5);
        QTest::newRow("F5 in the list") << false << int(Qt::Key_F5);
    }
    void returnInThePathBoxAndF5StartASearch()
    {
        QFETCH(bool, inPathBox);
        QFETCH(int, key);
        QTemporaryDir src;
        WriteOnePair(src.path());
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        // The window is shown and made active so that focus and key events behave as they do for a
        // user.
        QVERIFY(ShowActive(window));
        window.PathBox()->SetValue(src.path());
        // The line edit inside the path combo receives the key. Casting both sides to QWidget*
        // lets the conditional choose between the two widget types.
        QWidget* target = inPathBox ? static_cast<QWidget*>(window.PathBox()->ComboBox()->lineEdit())
                                    : static_cast<QWidget*>(window.Grid()->ListView());
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        // The key starts the search, and the row count is polled until it reaches 1. The path box
        // must still hold the typed path afterwards.
        QTRY_COMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
        QVERIFY(boxes.Calls.isEmpty());
        QCOMPARE(window.PathBox()->Text(), src.path());
    }

    void windowMenuCommandsHaveShortcuts()
    {
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        // Each non-separator entry of the window menu needs a shortcut and must also be one of the
        // window's own actions. Qt fires an action's shortcut only when the action belongs to a
        // shown widget, so this keeps the keys working while the menu is closed.
        for (const QAction* action : window.WindowMenu()->actions()) {
            if (action->isSeparator())
                continue;
            QVERIFY2(!action->shortcut().isEmpty(), qPrintable(action->objectName()));
            QVERIFY(window.actions().contains(action));
        }
    }

    void englishWhenTheFirstArgumentAsksForIt_data()
    {
        // The rows pin the rule down: only the first argument counts, and it must contain "/EN" in
        // upper case anywhere, so "C:/ENV" switches to English as well, while "/en" does not.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("english");
        QTest::newRow("/EN") << QStringList{QStringLiteral("tw"), QStringLiteral("/EN")} << true;
        QTest::newRow("inside") << QStringList{QStringLiteral("tw"), QStringLiteral("C:/ENV")} << true;
        QTest::newRow("lower") << QStringList{QStringLiteral("tw"), QStringLiteral("/en")} << false;
        QTest::newRow("second") << QStringList{QStringLiteral("tw"), QStringLiteral("x"), QStringLiteral("/EN")}
                                << false;
    }
    void englishWhenTheFirstArgumentAsksForIt()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, english);
        QTemporaryDir src;
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        WriteFile(src.filePath(QStringLiteral("b.pas")), Block(QStringLiteral("x")));
        TFakeMessageBoxes boxes;
        // The default locale is English here, yet without the argument the texts stay German, so
        // the language follows the argument alone.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        {
            // The window lives in its own scope, so it is destroyed before the localizer is set up
            // again below.
            TfrmAnalyse window(arguments);
            QCOMPARE(window.RecurseBox()->text(), english ? QStringLiteral("Subdirectories") : QStringLiteral("Unterverzeichnisse"));
            QCOMPARE(window.FileListBox()->text(), english ? QStringLiteral("File list") : QStringLiteral("Dateiliste"));
            QCOMPARE(window.windowTitle(), QStringLiteral("Sourcecode Vuvizavever"));
            QCOMPARE(window.StartButton()->text(), QStringLiteral("Start"));
            // Column 2 holds the first text caption, "Quelle" or "Source", so it shows which
            // language the model's captions use.
            const QString firstColumn = window.Grid()->ListView()->model()->headerData(2, Qt::Horizontal).toString();
            QCOMPARE(firstColumn, english ? QStringLiteral("Source") : QStringLiteral("Quelle"));
            window.PathBox()->SetValue(src.path());
            QVERIFY(SearchAndWait(window));
            // Numbers in the window's language, whatever the system's (English here).
            const QString summary = english ? QStringLiteral("^Read 16 lines in 2 files and found 1 duplicates in "
                                                             "\\d+\\.\\d\\d s\\. Compared 10 lines$")
                                            : QStringLiteral("^16 Zeilen aus 2 Dateien gelesen und 1 Duplikate in "
                                                             "\\d+,\\d\\d s gefunden\\. 10 Zeilen verglichen$");
            QVERIFY2(QRegularExpression(summary).match(window.StatusLabel()->text()).hasMatch(),
                     qPrintable(window.StatusLabel()->text()));
            // An empty path ends in the no-files warning, whose text is the last box recorded.
            window.PathBox()->SetValue(QString());
            QVERIFY(SearchAndWait(window));
            QCOMPARE(boxes.Calls.last().Text, english ? QStringLiteral("No files found") : QStringLiteral("Keine Dateien gefunden"));
        }
        // Setting the localizer up anew after each such test keeps an English choice made by "/EN"
        // from reaching later tests, which expect German.
        Localizer().Initialise();
    }

    // "<src>" stands for a temporary folder whose subfolders pas and ENTW each hold one
    // duplicate pair.
    void pathArgumentFillsThePathBox_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("english");
        const QString tw = QStringLiteral("tw");
        // A first argument holding "/EN" is read as the language switch rather than a path, so
        // "<src>/ENTW" alone leaves the path box at its default. "--" ends that reading and makes
        // the next argument a path. A relative path is resolved against the current folder, and
        // "--" alone or an empty string gives no path.
        QTest::newRow("path") << QStringList{tw, "<src>/pas"} << "<src>/pas" << false;
        QTest::newRow("path holding /EN first") << QStringList{tw, "<src>/ENTW"} << QString() << true;
        QTest::newRow("--, path holding /EN") << QStringList{tw, "--", "<src>/ENTW"} << "<src>/ENTW" << false;
        QTest::newRow("language, path") << QStringList{tw, "/EN", "<src>/pas"} << "<src>/pas" << true;
        QTest::newRow("language, --, path") << QStringList{tw, "/EN", "--", "<src>/ENTW"} << "<src>/ENTW" << true;
        QTest::newRow("relative path") << QStringList{tw, "pas"} << "<src>/pas" << false;
        QTest::newRow("language only") << QStringList{tw, "/EN"} << QString() << true;
        QTest::newRow("nothing after --") << QStringList{tw, "--"} << QString() << false;
        QTest::newRow("empty path") << QStringList{tw, ""} << QString() << false;
    }
    void pathArgumentFillsThePathBox()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, path);
        QFETCH(bool, english);
        QTemporaryDir src;
        // Both subfolders get an identical pair, so a search over either of them finds exactly one
        // row.
        for (const QString& folder : {QStringLiteral("pas"), QStringLiteral("ENTW")}) {
            QVERIFY(QDir(src.path()).mkdir(folder));
            WriteFile(src.filePath(folder + QStringLiteral("/a.pas")), Block(QStringLiteral("x")));
            WriteFile(src.filePath(folder + QStringLiteral("/b.pas")), Block(QStringLiteral("x")));
        }
        // The placeholder is replaced in the arguments and in the expected path alike.
        arguments.replaceInStrings(QStringLiteral("<src>"), src.path());
        path.replace(QStringLiteral("<src>"), src.path());
        const QString startFolder = QDir::currentPath();
        // The current folder is src while the window is built, which is when a relative argument
        // gets resolved. It is set back right afterwards, so the checks below do not depend on it.
        QVERIFY(QDir::setCurrent(src.path()));
        TFakeMessageBoxes boxes;
        {
            TfrmAnalyse window(arguments);
            QVERIFY(QDir::setCurrent(startFolder));
            QCOMPARE(window.RecurseBox()->text(), english ? QStringLiteral("Subdirectories") : QStringLiteral("Unterverzeichnisse"));
            // With no path from the arguments, the box shows the executable's folder; a given path
            // appears with native separators.
            QCOMPARE(window.PathBox()->Text(), path.isEmpty() ? ExecutableFolder() : QDir::toNativeSeparators(path));
            // The search runs only when a path was expected, and it finds the one pair of that
            // subfolder.
            if (!path.isEmpty()) {
                QVERIFY(SearchAndWait(window));
                QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
            }
        }
        QDir::setCurrent(startFolder);
        Localizer().Initialise();
    }

    void programIconHasEveryInstalledSize()
    {
        const QIcon icon = TTwinwatchApplication::ProgramIcon();
        // QIcon::pixmap never returns a pixmap larger than the size asked for, so getting the
        // exact size for each of 16 to 256 shows that none comes back smaller. availableSizes()
        // must then list exactly these six sizes.
        for (int size : {16, 32, 48, 64, 128, 256})
            QCOMPARE(icon.pixmap(QSize(size, size)).size(), QSize(size, size));
        QCOMPARE(icon.availableSizes().size(), 6);
    }

    // A file named directly (here in a list file) that cannot be read ends the search
    // with an error naming it; the next search runs as usual.
    void unreadableFileEndsTheRunAndANewOneCanStart()
    {
        QTemporaryDir src;
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        const QString fifo = src.filePath(QStringLiteral("b.pas"));
        // A named pipe takes the place of b.pas, and the test expects it to be reported as a file
        // that cannot be read.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QString list = src.filePath(QStringLiteral("files.lst"));
        // The list file names both files, one per line. The ticked file-list box makes the program
        // read the path box's file as such a list.
        WriteFile(list, src.filePath(QStringLiteral("a.pas")) + QLatin1Char('\n') + fifo + QLatin1Char('\n'));
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.PathBox()->SetValue(list);
        window.FileListBox()->setChecked(true);
        // Here the search begins with a mouse click on Start, given as the lambda that
        // SearchAndWait runs.
        QVERIFY(SearchAndWait(window, [&] { QTest::mouseClick(window.StartButton(), Qt::LeftButton); }));
        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(boxes.Calls[0].Kind, QStringLiteral("Error"));
        QVERIFY2(boxes.Calls[0].Text.startsWith(QStringLiteral("Die Datei ") + fifo + QStringLiteral(" kann nicht gelesen werden.")),
                 qPrintable(boxes.Calls[0].Text));
        QVERIFY(window.StartButton()->isEnabled());
        // The status line still names the file that was being read when the error came, and
        // nothing was saved for the failed search.
        QCOMPARE(window.StatusLabel()->text(), QStringLiteral("Lese: ") + fifo);
        QVERIFY(!QFile::exists(iniFile));

        // Once the pipe is replaced by a real copy of the block, the same list gives one pair. The
        // box count stays at 1, so this search showed no box of its own.
        QFile::remove(fifo);
        WriteFile(fifo, Block(QStringLiteral("x")));
        QVERIFY(SearchAndWait(window, [&] { QTest::mouseClick(window.StartButton(), Qt::LeftButton); }));
        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
    }

    // What a folder walk passes over (links to nothing, folders it cannot open) comes in
    // one box after the results, in the window's language, 20 lines at most.
    void whatTheWalkPassesOverIsToldInTheWindowsLanguage_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("German") << false;
        QTest::newRow("English") << true;
    }
    void whatTheWalkPassesOverIsToldInTheWindowsLanguage()
    {
        QFETCH(bool, english);
        QTemporaryDir src;
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        WriteFile(src.filePath(QStringLiteral("b.pas")), Block(QStringLiteral("x")));
        // Each of the 24 links points at "gone", which never exists. The zero-padded names l00 to
        // l23 make l00 the first in name order.
        for (int k = 0; k < 24; ++k)
            QVERIFY(QFile::link(src.filePath(QStringLiteral("gone")), src.filePath(QStringLiteral("l%1.pas").arg(k, 2, 10, QLatin1Char('0')))));
        TFakeMessageBoxes boxes;
        {
            TfrmAnalyse window(english ? QStringList{QStringLiteral("twinwatch"), QStringLiteral("/EN")}
                                       : QStringList{QStringLiteral("twinwatch")});
            window.PathBox()->SetValue(src.path());
            QVERIFY(SearchAndWait(window));
            QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
            QCOMPARE(boxes.Calls.size(), 1);
            QCOMPARE(boxes.Calls[0].Kind, QStringLiteral("Warning"));
            // The box holds 20 named entries and one closing line for the other 24 − 20 = 4, hence
            // 21 lines; its first line names l00.
            const QStringList lines = boxes.Calls[0].Text.split(QLatin1Char('\n'));
            QCOMPARE(lines.size(), 21);
            QCOMPARE(lines.first(), (english ? QStringLiteral("Link to nothing, passed over: ")
                                             : QStringLiteral("Verweis ins Leere, übergangen: "))
                                        + src.filePath(QStringLiteral("l00.pas")));
            QCOMPARE(lines.last(), english ? QStringLiteral("... and 4 more") : QStringLiteral("... und 4 weitere"));
        }
        Localizer().Initialise();
    }

    void aPathThatNamesNothingSaysSo()
    {
        QTemporaryDir src;
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        // The folder "typo" is never created. The error names the path as typed, and nothing is
        // saved.
        window.PathBox()->SetValue(src.filePath(QStringLiteral("typo")));
        QVERIFY(SearchAndWait(window));
        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(boxes.Calls[0].Text, QStringLiteral("Pfad nicht gefunden: ") + src.filePath(QStringLiteral("typo")));
        QVERIFY(!QFile::exists(iniFile));
    }

    // The second close() comes while the first is still ending the search; neither close may show
    // a box.
    void closingDuringARunWritesOnceAndEndsTheRun()
    {
        QTemporaryDir src;
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        WriteFile(src.filePath(QStringLiteral("b.pas")), Block(QStringLiteral("x")));
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.show();
        window.PathBox()->SetValue(src.path());
        // The spy is created before the start, so the end of the stopped search is not missed;
        // wait() gives it up to 5 seconds.
        QSignalSpy finished(&window, &TfrmAnalyse::SearchFinished);
        // btnStartClick() returns while the search still runs, so Running() is true right after
        // it, and the close below happens mid-search.
        window.btnStartClick();
        QVERIFY(window.Running());
        // Closing stops the search and waits for it; its end shows nothing.
        window.close();
        window.close();
        // After the stopped search there is no box and no row, and the settings hold the window's
        // geometry written by the close.
        QVERIFY(finished.wait(5000));
        QVERIFY(boxes.Calls.isEmpty());
        QVERIFY(!window.Running());
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 0);
        const QString ini = ReadFile(iniFile);
        QVERIFY2(ini.contains(QStringLiteral("frmAnalyse.Width=")), qPrintable(ini));
        // The settings come from the close alone (the path as typed): the ended run saved
        // nothing of its own, which would have added it to the history.
        QVERIFY(ini.contains(QStringLiteral("Path=") + src.path() + QLatin1Char('\n')));
        QVERIFY(!ini.contains(QStringLiteral("Path1=")));
    }

    // What the user typed and ticked is kept at close, also without a search.
    void aTypedPathAndTheBoxesAreSavedAtCloseWithoutASearch()
    {
        TFakeMessageBoxes boxes;
        {
            // This window lives in its own scope, so it is destroyed before the next one reads the
            // same settings file.
            TfrmAnalyse window({QStringLiteral("twinwatch")});
            window.PathBox()->SetValue(QStringLiteral("/some/where/typed"));
            window.RecurseBox()->setChecked(true);
            window.FileListBox()->setChecked(true);
            // close() saves the typed path, though it names no folder, along with both boxes, even
            // though no search ran.
            window.close();
        }
        TfrmAnalyse next({QStringLiteral("twinwatch")});
        QCOMPARE(next.PathBox()->Text(), QStringLiteral("/some/where/typed"));
        QVERIFY(next.RecurseBox()->isChecked());
        QVERIFY(next.FileListBox()->isChecked());
    }

    void progressBarIsStillAndEmptyAfterARun_data()
    {
        QTest::addColumn<QStringList>("texts");
        // The rows give an exact pair; files without an implementation line, so no line is
        // compared; and two files without a pair.
        QTest::newRow("exactly one pair") << QStringList{Block(QStringLiteral("x")), Block(QStringLiteral("x"))};
        QTest::newRow("no line after any marker")
            << QStringList{QStringLiteral("unit a;\n  a := 1;\n"), QStringLiteral("unit b;\n  b := 1;\n")};
        QTest::newRow("no pair") << QStringList{Block(QStringLiteral("x")), Block(QStringLiteral("y"))};
    }
    void progressBarIsStillAndEmptyAfterARun()
    {
        QFETCH(QStringList, texts);
        QTemporaryDir src;
        for (int k = 0; k < texts.size(); ++k)
            WriteFile(src.filePath(QStringLiteral("f%1.pas").arg(k)), texts[k]);
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.show();
        window.PathBox()->SetValue(src.path());
        QVERIFY(SearchAndWait(window));
        // A range of 0..0 is Qt's "busy" bar, which moves on its own.
        QVERIFY2(window.ProgressBar()->maximum() > window.ProgressBar()->minimum(),
                 qPrintable(QStringLiteral("%1..%2").arg(window.ProgressBar()->minimum()).arg(window.ProgressBar()->maximum())));
        // The value rests at the minimum of a non-empty range, so after each of these runs the bar
        // is neither busy nor partly filled.
        QCOMPARE(window.ProgressBar()->value(), window.ProgressBar()->minimum());
    }

    void longFileNamesAreCutAndNeverWidenTheWindow()
    {
        // A file that cannot be read leaves its name in the status line.
        QTemporaryDir src;
        // Two folder levels of 120 characters each make a path far wider than the window.
        const QString deep = src.filePath(QString(120, u'd') + QLatin1Char('/') + QString(120, u'e'));
        QVERIFY(QDir().mkpath(deep));
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        const QString missing = deep + QStringLiteral("/b.pas");
        // mkfifo takes the encoded bytes of the name. The pipe is what the list file names as
        // b.pas.
        QVERIFY(::mkfifo(QFile::encodeName(missing).constData(), 0600) == 0);
        const QString list = src.filePath(QStringLiteral("files.lst"));
        WriteFile(list, src.filePath(QStringLiteral("a.pas")) + QLatin1Char('\n') + missing + QLatin1Char('\n'));
        TFakeMessageBoxes boxes;
        {
            TfrmAnalyse window({QStringLiteral("twinwatch")});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.PathBox()->SetValue(list);
            window.FileListBox()->setChecked(true);
            QVERIFY(SearchAndWait(window, [&] { QTest::mouseClick(window.StartButton(), Qt::LeftButton); }));
            // Lets pending layout and resize events run before any width is measured.
            QCoreApplication::processEvents();
            QCOMPARE(boxes.Calls.size(), 1);
            TStatusLabel* status = window.StatusLabel();
            QCOMPARE(status->text(), QStringLiteral("Lese: ") + missing);
            // The window keeps its first width of 650, and Start stays inside it. The label shows
            // a shortened text with "…" that keeps the "Lese: " start and the "/b.pas" end and
            // fits within the label's content width.
            QCOMPARE(window.width(), 650);
            QVERIFY(window.StartButton()->geometry().right() < window.width());
            const QString shown = status->DisplayedText();
            QVERIFY2(shown.startsWith(QStringLiteral("Lese: ")) && shown.endsWith(QStringLiteral("/b.pas"))
                         && shown.contains(QChar(0x2026)),
                     qPrintable(shown));
            QVERIFY(status->fontMetrics().horizontalAdvance(shown) <= status->contentsRect().width());
            window.close();
        }
        // The width saved at close is still 650, since the long name never widened the window.
        QVERIFY2(ReadFile(iniFile).contains(QStringLiteral("frmAnalyse.Width=650")), qPrintable(ReadFile(iniFile)));
    }

    void remainingTime()
    {
        // Read as done, total and elapsed milliseconds, the cases fit a linear estimate. With
        // nothing done there is no estimate, so the result is 0. 25 of 100 done in 1000 ms leaves
        // 1000 × (100 − 25) / 25 = 3000 ms. A finished run leaves 0.
        QCOMPARE(TfrmAnalyse::RemainingTimeMs(0, 100, 5000), qint64(0));
        QCOMPARE(TfrmAnalyse::RemainingTimeMs(25, 100, 1000), qint64(3000));
        QCOMPARE(TfrmAnalyse::RemainingTimeMs(100, 100, 1000), qint64(0));
    }

    void lookAndFeelMapping()
    {
        // With the native flag set, the UI styles tried give an empty name, the case in which the
        // focus test below expects the style in use to stay. Without the flag, 0 gives "Windows",
        // and both 2 and 7 give "Fusion".
        QCOMPARE(TfrmAnalyse::StyleName(2, true), QString());
        QCOMPARE(TfrmAnalyse::StyleName(0, true), QString());
        QCOMPARE(TfrmAnalyse::StyleName(2, false), QStringLiteral("Fusion"));
        QCOMPARE(TfrmAnalyse::StyleName(7, false), QStringLiteral("Fusion"));
        QCOMPARE(TfrmAnalyse::StyleName(0, false), QStringLiteral("Windows"));
    }

    void folderFilterOffersOnlyRealFolders()
    {
        // Only existing folders pass: the temporary folder and the root do, while /proc,
        // /sys/kernel, a missing path and a plain file do not.
        QTemporaryDir dir;
        WriteFile(dir.filePath(QStringLiteral("file.pas")), QString());
        QVERIFY(TPathBox::cxEdtPathnamePropertiesAddFolder(QFileInfo(dir.path())));
        QVERIFY(TPathBox::cxEdtPathnamePropertiesAddFolder(QFileInfo(QStringLiteral("/"))));
        QVERIFY(!TPathBox::cxEdtPathnamePropertiesAddFolder(QFileInfo(QStringLiteral("/proc"))));
        QVERIFY(!TPathBox::cxEdtPathnamePropertiesAddFolder(QFileInfo(QStringLiteral("/sys/kernel"))));
        QVERIFY(!TPathBox::cxEdtPathnamePropertiesAddFolder(QFileInfo(dir.filePath(QStringLiteral("missing")))));
        QVERIFY(!TPathBox::cxEdtPathnamePropertiesAddFolder(QFileInfo(dir.filePath(QStringLiteral("file.pas")))));

        // SelectedPath() gives the path only when it names something that exists, a file included.
        // For a path that names nothing it is empty, while Text() keeps what was typed.
        TPathBox box;
        box.SetValue(dir.filePath(QStringLiteral("file.pas")));
        QCOMPARE(box.SelectedPath(), dir.filePath(QStringLiteral("file.pas")));
        box.SetValue(dir.filePath(QStringLiteral("nothing here")));
        QCOMPARE(box.SelectedPath(), QString());
        QCOMPARE(box.Text(), dir.filePath(QStringLiteral("nothing here")));
    }

    void layoutAndColumnWidthsComeBackAtTheNextStart()
    {
        {
            TfrmAnalyse window({QStringLiteral("twinwatch")});
            window.show();
            // The window is moved and resized after show(), so these are the values it really has
            // when it closes.
            window.move(40, 50);
            window.resize(700, 560);
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Section 2 is the "Quelle" column, widened by hand before the close writes the
            // layout.
            window.Grid()->ListView()->header()->resizeSection(2, 123);
            window.close();
        }
        const QString ini = ReadFile(iniFile);
        QVERIFY2(ini.contains(QStringLiteral("frmAnalyse.Width=700")), qPrintable(ini));
        QVERIFY(ini.contains(QStringLiteral("frmAnalyse.Height=560")));
        // Columns store only their width, with no position or height. The memo panel's height and
        // the font name are stored as well.
        QVERIFY(ini.contains(QStringLiteral("frmAnalyse.lvDupe.Columns[0].Width=")));
        QVERIFY(!ini.contains(QStringLiteral("frmAnalyse.lvDupe.Columns[0].Left")));
        QVERIFY(!ini.contains(QStringLiteral("frmAnalyse.lvDupe.Columns[0].Height")));
        QVERIFY(ini.contains(QStringLiteral("frmAnalyse.pnlMemo.Height=")));
        QVERIFY(ini.contains(QStringLiteral("frmAnalyse.Font.Name=")));

        // A second window reads the same file, and its size comes back as stored. The first
        // column's layout element is compared with the stored width rather than with 123, because
        // the columns are fitted to the view.
        TfrmAnalyse again({QStringLiteral("twinwatch")});
        QCOMPARE(again.size(), QSize(700, 560));
        QCOMPARE(again.Layout().FindElement(QStringLiteral("frmAnalyse.lvDupe.Columns[0]"))->Width,
                 ini.section(QStringLiteral("frmAnalyse.lvDupe.Columns[0].Width="), 1).section(QLatin1Char('\n'), 0, 0).trimmed().toInt());
    }

    // Stored widths that leave every caption room keep their proportions; number columns
    // stored narrower than their captions (as earlier versions squeezed them) come back
    // wide enough for them. Either way, from then on nothing moves without the user.
    void columnWidthsStayPutAcrossStarts_data()
    {
        QTest::addColumn<QList<int>>("given");
        QTest::addColumn<bool>("proportional");
        // The first row's widths add up to 200 + 160 + 100 + 100 + 90 + 90 + 70 = 810 and leave
        // room for each caption. The second row squeezes the five number columns to 41 and 35.
        QTest::newRow("room for every caption") << QList<int>{200, 160, 100, 100, 90, 90, 70} << true;
        QTest::newRow("squeezed numbers") << QList<int>{300, 200, 41, 41, 41, 41, 35} << false;
    }
    void columnWidthsStayPutAcrossStarts()
    {
        QFETCH(QList<int>, given);
        QFETCH(bool, proportional);
        // Within the offscreen screen of 800 x 600, which stored geometry is fitted to.
        QString ini = QStringLiteral("[Layout]\nfrmAnalyse.Left=10\nfrmAnalyse.Top=10\nfrmAnalyse.Width=760\n"
                                     "frmAnalyse.Height=560\n");
        // One key per stored column, indexes 0 to 6, in the order of the data row.
        for (int n = 0; n < given.size(); ++n)
            ini += QStringLiteral("frmAnalyse.lvDupe.Columns[%1].Width=%2\n").arg(n).arg(given[n]);
        WriteFile(iniFile, ini);

        QList<QList<int>> afterStart;
        // Three starts in a row, each reading what the close of the one before wrote.
        for (int start = 0; start < 3; ++start) {
            TfrmAnalyse window({QStringLiteral("twinwatch")});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(window.size(), QSize(760, 560));
            // A short wait lets the header finish fitting its columns after the window shows.
            QTest::qWait(50);
            auto* header = qobject_cast<TCaptionHeader*>(window.Grid()->ListView()->header());
            QVERIFY(header);
            // "#" and "Anzahl" have no stored width and keep the one they start with.
            QCOMPARE(header->sectionSize(0), 80);
            QCOMPARE(header->sectionSize(1), 60);
            // The section widths add up to the viewport's width, so nothing scrolls sideways.
            int total = 0;
            for (int column = 0; column < header->count(); ++column)
                total += header->sectionSize(column);
            QCOMPARE(total, window.Grid()->ListView()->viewport()->width());
            // Every caption from colQuelleVon through colLaenge must show in full at this window
            // size.
            for (int column = colQuelleVon; column <= colLaenge; ++column)
                QCOMPARE(header->DisplayedCaption(column), header->model()->headerData(column, Qt::Horizontal).toString());
            window.close();
            afterStart.append(StoredColumnWidths(ReadFile(iniFile)));
        }
        // The first start fits the given widths to the window in their proportions ...
        const QList<int>& first = afterStart[0];
        // scale is the ratio of the stored totals. For example, if the first start stored 1215
        // pixels for the 810 given, scale is 1.5, and the first column must land within a pixel of
        // 300.
        const double scale = std::accumulate(first.begin(), first.end(), 0.0) / std::accumulate(given.begin(), given.end(), 0.0);
        // Only the row with room for every caption checks proportions; the squeezed row's number
        // columns are widened instead.
        for (int n = 0; n < given.size() && proportional; ++n)
            QVERIFY2(std::abs(first[n] - given[n] * scale) <= 1.0, qPrintable(QStringLiteral("column %1: %2").arg(n).arg(first[n])));
        // ... and from then on nothing moves without the user.
        QCOMPARE(afterStart[1], first);
        QCOMPARE(afterStart[2], first);
    }

    void jumpThatRemovesFiltersSaysSoInTheStatusLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("status");
        // The status names the removed filters by their captions, in the window's language.
        QTest::newRow("German") << QStringList{QStringLiteral("twinwatch")}
                                << QStringLiteral("Spaltenfilter aufgehoben, damit das Duplikat in der Liste sichtbar ist: "
                                                  "Quelle, Länge");
        QTest::newRow("English") << QStringList{QStringLiteral("twinwatch"), QStringLiteral("/EN")}
                                 << QStringLiteral("Column filter removed so that the duplicate shows in the list: "
                                                   "Source, Length");
    }
    void jumpThatRemovesFiltersSaysSoInTheStatusLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, status);
        QTemporaryDir src;
        // a.pas and b.pas hold a 5-line block, while zz1 and zz2 hold a 6-line one, so "Länge"
        // tells the two pairs apart.
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        WriteFile(src.filePath(QStringLiteral("b.pas")), Block(QStringLiteral("x")));
        WriteFile(src.filePath(QStringLiteral("zz1.pas")), Block(QStringLiteral("y"), 6));
        WriteFile(src.filePath(QStringLiteral("zz2.pas")), Block(QStringLiteral("y"), 6));
        TFakeMessageBoxes boxes;
        {
            TfrmAnalyse window(arguments);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.PathBox()->SetValue(src.path());
            QVERIFY(SearchAndWait(window));
            TResultGrid* grid = window.Grid();
            // Only the pair of zz1 and zz2 passes the filters. The slash keeps the filter to
            // the file name: the random name of the temporary folder may hold "zZ".
            grid->ListProxy()->SetColumnFilter(2, QStringLiteral("/zz"));
            grid->ListProxy()->SetColumnFilter(3, QStringLiteral(".pas"));
            // The filter ".pas" on column 3 passes both pairs, while "/zz" on column 2 and "6" on
            // column 8 keep only the zz pair.
            grid->ListProxy()->SetColumnFilter(8, QStringLiteral("6"));
            QCOMPARE(grid->ListView()->model()->rowCount(), 1);

            // In the hierarchy, the group of the 5-line pair is found by its "Länge" of 5. It is
            // expanded so that its first pair row can be clicked.
            grid->ShowHierarchy();
            QTreeView* master = grid->MasterView();
            QModelIndex group;
            for (int row = 0; row < master->model()->rowCount(); ++row)
                if (master->model()->index(row, 8).data().toInt() == 5)
                    group = master->model()->index(row, 0);
            master->expand(group);
            const QModelIndex detail = master->model()->index(0, 2, group);
            QVERIFY(detail.isValid());
            // A Ctrl-click on the detail's column-2 cell jumps to that pair in the list. The
            // filters on columns 2 and 8 would hide it, so they are removed, while the filter on
            // 3, which it passes, stays. The status line names the removed columns.
            QTest::mouseClick(master->viewport(), Qt::LeftButton, Qt::ControlModifier, master->visualRect(detail).center());
            QCOMPARE(grid->ActiveView(), grid->ListView());
            QCOMPARE(grid->ListProxy()->FilteredColumns(), QList<int>({3}));
            QCOMPARE(window.StatusLabel()->text(), status);
        }
        Localizer().Initialise();
    }

    void openInEditorFromTheListAndTheComparisonWindow()
    {
        QTemporaryDir editorDir;
        // The recorded arguments are looked for in "args" inside editorDir; that file appearing is
        // the sign that the editor was started.
        const QString editor = WriteRecordingEditor(editorDir);
        const QString args = editorDir.filePath(QStringLiteral("args"));
        // %f and %l in the configured command stand for the file and the line. "-g" and the joined
        // "%f:%l" must arrive as two arguments.
        WriteFile(iniFile, QStringLiteral("[Config]\nEditor=%1 -g %f:%l\n").arg(editor));
        QTemporaryDir src;
        // A name that a shell would take apart.
        const QString hostile = src.filePath(QStringLiteral("it's a \"test\"; $(id) %l & x.pas"));
        WriteFile(hostile, Block(QStringLiteral("x")));
        // b.pas starts with an extra "unit b;" line, so its block begins one line later and the
        // two sides carry different line numbers.
        WriteFile(src.filePath(QStringLiteral("b.pas")), QStringLiteral("unit b;\n") + Block(QStringLiteral("x")));
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        QVERIFY(ShowActive(window));
        window.PathBox()->SetValue(src.path());
        QVERIFY(SearchAndWait(window));
        QTreeView* list = window.Grid()->ListView();
        QCOMPARE(list->model()->rowCount(), 1);
        const auto cell = [list](int column) { return list->model()->index(0, column).data().toString(); };

        // The list's command, by its shortcut: the source side at its first line.
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 2));
        // Ctrl+E on the focused list opens the row's column-2 file at the line in column 4. The
        // name with quotes, a semicolon, a shell substitution and a literal "%l" must arrive as
        // one unchanged argument on whichever side it landed.
        QTest::keyClick(list, Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(QFile::exists(args));
        QCOMPARE(RecordedArguments(editorDir), QStringList({QStringLiteral("-g"), cell(2) + u':' + cell(4)}));
        QVERIFY(cell(2) == hostile || cell(3) == hostile);

        // The comparison window: the focused editor's file, also from its popup menu.
        window.ShowComparison(QFile::encodeName(cell(2)), QFile::encodeName(cell(3)), cell(4).toInt(), cell(6).toInt(), cell(5).toInt(), cell(7).toInt());
        TfrmEdit* edit = window.findChild<TfrmEdit*>();
        QVERIFY(edit);
        edit->DestEditor()->setFocus();
        // The record is removed before each trigger, so the wait below sees only the new call.
        QFile::remove(args);
        edit->OpenInEditorAction()->trigger();
        QTRY_VERIFY(QFile::exists(args));
        QCOMPARE(RecordedArguments(editorDir), QStringList({QStringLiteral("-g"), cell(3) + u':' + cell(6)}));
        // The unique_ptr deletes the menu. Building it for the source editor makes the shared
        // action open the source side, although the target editor holds the focus.
        const std::unique_ptr<QMenu> menu(edit->EditorMenu(edit->SourceEditor()));
        QVERIFY(menu->actions().contains(edit->OpenInEditorAction()));
        QFile::remove(args);
        edit->OpenInEditorAction()->trigger();
        QTRY_VERIFY(QFile::exists(args));
        QCOMPARE(RecordedArguments(editorDir), QStringList({QStringLiteral("-g"), cell(2) + u':' + cell(4)}));
        QVERIFY(boxes.Calls.isEmpty());

        // A program that is not there: an error box that names the command and where it is set.
        WriteFile(iniFile, QStringLiteral("[Config]\nEditor=/nonexistent/editor %f\n"));
        window.Grid()->findChild<QAction*>(QStringLiteral("meOpenInEditor"))->trigger();
        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(boxes.Calls[0].Kind, QStringLiteral("Error"));
        QVERIFY2(boxes.Calls[0].Text.contains(QStringLiteral("/nonexistent/editor %f")) && boxes.Calls[0].Text.contains(iniFile),
                 qPrintable(boxes.Calls[0].Text));
    }

    // A search for edited copies as the settings ask for it: the kind and similarity of
    // every pair in the list, where the copy differs in the preview and the comparison
    // window, and the two columns at the end of the export.
    void editedCopiesShowWhatTheyAre()
    {
        QTemporaryDir src;
        WriteEditedCopies(src.path());
        // The config turns on the search for edited copies. ConfirmAnswer false answers no to
        // every question the boxes are asked.
        WriteFile(iniFile, QStringLiteral("[Config]\nIgnoreIdentifiers=1\nIgnoreLiterals=1\nMaxGapLines=1\nMinTokens=10\n"));
        TFakeMessageBoxes boxes;
        boxes.ConfirmAnswer = false;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        QVERIFY(ShowActive(window));
        window.PathBox()->SetValue(src.path());
        QVERIFY(SearchAndWait(window));
        QVERIFY(boxes.Calls.isEmpty());
        QTreeView* list = window.Grid()->ListView();
        QCOMPARE(list->model()->rowCount(), 3);
        QVERIFY(!list->isColumnHidden(colArt) && !list->isColumnHidden(colAehnlichkeit));
        // Finds the row whose source and target names end as given, or returns an invalid index;
        // a/b is the edited copy and a/c the exact one.
        const auto row = [list](const QString& source, const QString& dest) {
            for (int r = 0; r < list->model()->rowCount(); ++r) {
                const QModelIndex index = list->model()->index(r, colQuelle);
                if (index.data().toString().endsWith(source) && index.siblingAtColumn(colZiel).data().toString().endsWith(dest))
                    return index;
            }
            return QModelIndex();
        };
        const QModelIndex similar = row(QStringLiteral("/a.pas"), QStringLiteral("/b.pas"));
        const QModelIndex exact = row(QStringLiteral("/a.pas"), QStringLiteral("/c.pas"));
        QVERIFY(similar.isValid() && exact.isValid());
        QCOMPARE(similar.siblingAtColumn(colArt).data().toString(), QStringLiteral("ähnlich"));
        // The similar pair shows as "ähnlich" at 89 %, the exact one as "gleich".
        QCOMPARE(similar.siblingAtColumn(colAehnlichkeit).data().toString(), QStringLiteral("89 %"));
        QCOMPARE(exact.siblingAtColumn(colArt).data().toString(), QStringLiteral("gleich"));

        // The preview of the focused pair.
        list->setFocus();
        list->setCurrentIndex(similar);
        QsciScintilla* preview = window.Preview()->Editor();
        QCOMPARE(ChangedTokens(preview).mid(0, 3), QStringList({"0:Add", "2:Total", "2:Total"}));
        QCOMPARE(MarkedLines(preview, GapMarker), QList<int>{6});
        list->setCurrentIndex(exact);
        QVERIFY(ChangedTokens(preview).isEmpty());
        QVERIFY(MarkedLines(preview, GapMarker).isEmpty());

        // Its comparison, opened by Return.
        list->setCurrentIndex(similar);
        QTest::keyClick(list, Qt::Key_Return);
        TfrmEdit* edit = window.findChild<TfrmEdit*>();
        QVERIFY(edit);
        QCOMPARE(ChangedTokens(edit->DestEditor()).mid(0, 3), QStringList({"3:Put", "5:Sum", "5:Sum"}));
        QCOMPARE(MarkedLines(edit->SourceEditor(), GapMarker), QList<int>{9});
        QCOMPARE(edit->RenamingLabel()->text(), QStringLiteral("Umbenannt: Add→Put, Total→Sum"));
        edit->close();

        // Dialogs answered in code: the save question returns Answer, and opening a file does
        // nothing.
        struct TDialogs : IExportDialogs {
            QString Answer;
            QString AskSaveFileName(QWidget*, const QString&) override { return Answer; }
            void OpenFile(const QString&) override {}
        } dialogs;
        QTemporaryDir out;
        // The answer has no extension; the sheet is read back from "Kopien.xls".
        dialogs.Answer = out.filePath(QStringLiteral("Kopien"));
        // Sorted by target, the row whose target is b.pas comes first, followed by those ending in
        // c.pas.
        list->sortByColumn(colZiel, Qt::AscendingOrder);
        ExportGrid(&window, window.Grid()->ActiveView(), QStringLiteral("Twinwatch"), dialogs);
        const TXlsSheet sheet = ReadXlsBack(out.filePath(QStringLiteral("Kopien.xls")));
        QVERIFY2(sheet.Ok, qPrintable(sheet.Error));
        // The sheet has a header row plus the three pairs. From column 8 on it holds "Länge",
        // "Art" and "Ähnlichkeit", and only "Länge" is written as a number, with the percentage
        // written as text.
        QCOMPARE(sheet.Rows.size(), 4);
        QCOMPARE(sheet.Rows[0].mid(8), QStringList({"Länge", "Art", "Ähnlichkeit"}));
        QCOMPARE(sheet.Rows[1].mid(9), QStringList({"ähnlich", "89 %"}));
        QCOMPARE(sheet.Rows[2].mid(9), QStringList({"gleich", "100 %"}));
        QCOMPARE(sheet.Numbers[1].mid(8), QList<bool>({true, false, false}));
    }

    void exportWritesTheListAsShown()
    {
        // Non-ASCII names, a sort by "Quelle" and a filter on "Ziel": the sheet is the list as shown.
        QTemporaryDir src;
        // The filter text "~" stands in no temporary folder name, only in the names it keeps.
        const QString names[] = {QStringLiteral("Größe~.pas"), QStringLiteral("ärger~.pas"), QStringLiteral("日本.pas"),
                                 QStringLiteral("zeta.pas")};
        // The four names get the same block, and other1~ and other2~ share a different 6-line
        // block, so the list holds four rows in all.
        for (const QString& name : names)
            WriteFile(src.filePath(name), Block(QStringLiteral("x")));
        WriteFile(src.filePath(QStringLiteral("other1~.pas")), Block(QStringLiteral("y"), 6));
        WriteFile(src.filePath(QStringLiteral("other2~.pas")), Block(QStringLiteral("y"), 6));
        TFakeMessageBoxes boxes;
        boxes.ConfirmAnswer = false;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.PathBox()->SetValue(src.path());
        QVERIFY(SearchAndWait(window));
        QTreeView* list = window.Grid()->ListView();
        QCOMPARE(list->model()->rowCount(), 4);
        // The list is sorted descending by source. "PAS" on the target column matches the ".pas"
        // names despite the case, and "~" on the source column keeps out rows whose source lacks
        // it.
        list->sortByColumn(2, Qt::DescendingOrder);
        window.Grid()->ListProxy()->SetColumnFilter(3, QStringLiteral("PAS"));
        window.Grid()->ListProxy()->SetColumnFilter(2, QStringLiteral("~"));

        // The columns the list shows: those of edited copies are hidden after a search of lines.
        QStringList header;
        for (int column = 0; column < list->model()->columnCount(); ++column)
            if (!list->isColumnHidden(column))
                header.append(list->model()->headerData(column, Qt::Horizontal).toString());
        QList<QStringList> shown{header};
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list->model()->columnCount(); ++column)
                if (!list->isColumnHidden(column))
                    cells.append(list->model()->index(row, column).data().toString());
            shown.append(cells);
        }
        // At least two rows pass the filters. Nine columns show, with "Anzahl" second and "Länge"
        // last.
        QVERIFY(shown.size() >= 3);
        QCOMPARE(header.size(), 9);
        QCOMPARE(header.value(1), QStringLiteral("Anzahl"));
        QCOMPARE(header.value(8), QStringLiteral("Länge"));

        struct TDialogs : IExportDialogs {
            QString Answer;
            // Records the files the export offers to open. The question is answered no, so none
            // may be opened.
            QStringList Opened;
            QString AskSaveFileName(QWidget*, const QString&) override { return Answer; }
            void OpenFile(const QString& fileName) override { Opened.append(fileName); }
        } dialogs;
        QTemporaryDir out;
        // Again there is no extension in the answer, and the written file is found as
        // "Ergebnis.xls".
        dialogs.Answer = out.filePath(QStringLiteral("Ergebnis"));
        ExportGrid(&window, window.Grid()->ActiveView(), QStringLiteral("Twinwatch"), dialogs);
        const TXlsSheet sheet = ReadXlsBack(out.filePath(QStringLiteral("Ergebnis.xls")));
        QVERIFY2(sheet.Ok, qPrintable(sheet.Error));
        QCOMPARE(sheet.Rows, shown);
        // The filter left out the pair from 日本.pas; the other non-ASCII names survive.
        QCOMPARE(sheet.Rows.size(), 4);
        QStringList sources;
        for (qsizetype row = 1; row < sheet.Rows.size(); ++row)
            sources.append(QFileInfo(sheet.Rows[row][2]).fileName());
        QVERIFY2(sources.contains(QStringLiteral("Größe~.pas")) && sources.contains(QStringLiteral("ärger~.pas"))
                     && !sources.contains(QStringLiteral("日本.pas")),
                 qPrintable(sources.join(QLatin1Char(' '))));
        // The last box asks whether to show the written file, naming it in full.
        QCOMPARE(boxes.Calls.last().Text, QStringLiteral("Erzeugte Datei %1 anzeigen").arg(out.filePath(QStringLiteral("Ergebnis.xls"))));
        QVERIFY(dialogs.Opened.isEmpty());

        // A target that cannot be written: an error naming the file, no question.
        const int calls = boxes.Calls.size();
        // The folder does not exist. ExportGrid lets a std::exception out and shows no box of its
        // own.
        dialogs.Answer = out.filePath(QStringLiteral("missing/Ergebnis.xls"));
        QVERIFY_THROWS_EXCEPTION(std::exception, ExportGrid(&window, window.Grid()->ActiveView(), QStringLiteral("Twinwatch"), dialogs));
        QCOMPARE(boxes.Calls.size(), calls);
    }

    // Old archives from Windows hold Latin-1 names. Two that differ only in such a byte
    // show apart (each such byte as \xHH), and every view opens the very file of its row.
    void namesThatAreNotUtf8OpenInEveryView()
    {
        QTemporaryDir src;
        // The names are built from raw bytes: the folder's encoded path plus a file name with
        // bytes that are not UTF-8.
        const QByteArray folder = QFile::encodeName(src.path()) + '/';
        QByteArray block;
        // Six assignments, x1 := 1; through x6 := 6;, shared by both files.
        for (int k = 1; k <= 6; ++k)
            block += "  x" + QByteArray::number(k) + " := " + QByteArray::number(k) + ";\n";
        const QByteArray nameA = folder + "Gr\xf6\xdf" "e.pas";
        const QByteArray nameB = folder + "Gr\xe4\xdf" "e.pas";
        // The block starts on line 4 of one file and on line 6 of the other.
        const QHash<QByteArray, QByteArray> content{
            {nameA, "unit a;\ninterface\nimplementation\n" + block},
            {nameB, "unit b;\ninterface\nimplementation\n\n\n" + block + "end.\n"}};
        const QHash<QByteArray, int> blockStart{{nameA, 4}, {nameB, 6}};
        // QHash order is not fixed, so which file becomes the source is not known in advance.
        // Every check below therefore looks up its expectation by pair->QuelleFile or
        // pair->ZielFile.
        TFilesNamedByBytes files;
        for (auto file = content.cbegin(); file != content.cend(); ++file)
            QVERIFY(files.Write(file.key(), file.value()));
        // The names the test expects to see: the folder's path followed by the file name, with
        // each byte that is not UTF-8 written as \xHH.
        const QHash<QByteArray, QString> shown{{nameA, src.path() + QStringLiteral("/Gr\\xf6\\xdfe.pas")},
                                               {nameB, src.path() + QStringLiteral("/Gr\\xe4\\xdfe.pas")}};

        TFakeMessageBoxes boxes;
        boxes.ConfirmAnswer = false;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.PathBox()->SetValue(src.path());
        QVERIFY(SearchAndWait(window));
        QTreeView* list = window.Grid()->ListView();
        QCOMPARE(list->model()->rowCount(), 1);
        const QModelIndex row = list->model()->index(0, 2);
        const TDupeRow* pair = window.Grid()->PairAt(list, row);
        QVERIFY(pair);
        const QString shownName = shown[pair->QuelleFile];
        QCOMPARE(row.data().toString(), shownName);
        QCOMPARE(row.siblingAtColumn(3).data().toString(), shown[pair->ZielFile]);
        QCOMPARE(QSet<QByteArray>({pair->QuelleFile, pair->ZielFile}), QSet<QByteArray>({nameA, nameB}));
        QCOMPARE(pair->QuelleVon, blockStart[pair->QuelleFile]);
        QCOMPARE(pair->ZielVon, blockStart[pair->ZielFile]);
        // The block as text without its final newline, the form in which the preview shows it.
        const QString blockText = QString::fromUtf8(block).chopped(1);

        // The preview: the source side's lines, numbered as in that file.
        list->setFocus();
        list->setCurrentIndex(row);
        // Selecting the row loads the preview without any error box. The preview's first line
        // number is the source side's start line.
        QCOMPARE(ErrorTexts(boxes), QStringList());
        QCOMPARE(window.Preview()->FileNameText(), shownName);
        QCOMPARE(window.Preview()->PreviewText(), blockText);
        QCOMPARE(window.Preview()->LineNumberText(0), QString::number(pair->QuelleVon));

        // The comparison window: both whole files.
        TriggerAction(window.Grid(), "meShowDupes");
        QCOMPARE(ErrorTexts(boxes), QStringList());
        const QList<TfrmEdit*> comparisons = window.findChildren<TfrmEdit*>();
        QCOMPARE(comparisons.size(), 1);
        // The editors hold the files without their last newline, so one is appended before
        // comparing with what was written.
        QCOMPARE(comparisons[0]->SourceEditor()->text() + u'\n', QString::fromUtf8(content[pair->QuelleFile]));
        QCOMPARE(comparisons[0]->DestEditor()->text() + u'\n', QString::fromUtf8(content[pair->ZielFile]));
        QVERIFY(comparisons[0]->SourceLabel()->text().startsWith(shownName));

        // Ctrl-click to the hierarchy: its detail row opens the same files.
        const QModelIndex zielCell = row.siblingAtColumn(3);
        // A Ctrl-click on the target cell switches to the hierarchy with the same pair current.
        // meShowDupeSub then opens a second comparison from there without error, and the preview
        // still shows the block.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualRect(zielCell).center());
        QCOMPARE(window.Grid()->ActiveView(), window.Grid()->MasterView());
        const TDupeRow* detail = window.Grid()->PairAt(window.Grid()->MasterView(), window.Grid()->MasterView()->currentIndex());
        QVERIFY(detail);
        QCOMPARE(detail->QuelleFile, pair->QuelleFile);
        TriggerAction(window.Grid(), "meShowDupeSub");
        QCOMPARE(ErrorTexts(boxes), QStringList());
        QCOMPARE(window.findChildren<TfrmEdit*>().size(), 2);
        QCOMPARE(window.Preview()->PreviewText(), blockText);

        // The export writes the names as shown.
        window.Grid()->ShowList();
        struct TDialogs : IExportDialogs {
            QString Answer;
            QString AskSaveFileName(QWidget*, const QString&) override { return Answer; }
            void OpenFile(const QString&) override {}
        } dialogs;
        QTemporaryDir out;
        // This answer already ends in ".xls" and is read back as given.
        dialogs.Answer = out.filePath(QStringLiteral("Ergebnis.xls"));
        ExportGrid(&window, window.Grid()->ActiveView(), QStringLiteral("Twinwatch"), dialogs);
        const TXlsSheet sheet = ReadXlsBack(dialogs.Answer);
        QVERIFY2(sheet.Ok, qPrintable(sheet.Error));
        QCOMPARE(sheet.Rows.size(), 2);
        QCOMPARE(sheet.Rows[1].value(2), shownName);
        QCOMPARE(sheet.Rows[1].value(3), shown[pair->ZielFile]);
    }

    // The export through the real save dialog onto a file nobody may write, not even
    // root: the error box names the file, and the old export stays as it was.
    void exportOntoAReadOnlyFileIsRefused()
    {
        QTemporaryDir src;
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        WriteFile(src.filePath(QStringLiteral("b.pas")), Block(QStringLiteral("x")));
        QTemporaryDir out;
        const QString target = out.filePath(QStringLiteral("Ergebnis.xls"));
        // An earlier export with known bytes, then made read-only for its owner, group and others.
        const QByteArray old = "an older export";
        WriteBytes(target, old);
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.PathBox()->SetValue(src.path());
        QVERIFY(SearchAndWait(window));
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
        bool answered = false;
        // Runs once the event loop turns again, which happens inside the modal save dialog's own
        // loop. It picks the target and accepts, as a user would.
        QTimer::singleShot(0, &window, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                dialog->selectFile(target);
                QMetaObject::invokeMethod(dialog, "accept");
                answered = true;
            } else if (modal) {
                modal->close(); // not the save dialog: end it rather than wait forever
            }
        });
        TriggerAction(window.Grid(), "meExportnachExcel");
        // answered shows that the modal which appeared was the file dialog.
        QVERIFY(answered);

        // One error box names the file, and the old bytes stay unchanged. Nothing else is in the
        // folder, hidden files included, so no partial or temporary file is left behind.
        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(boxes.Calls[0].Kind, QStringLiteral("Error"));
        QVERIFY2(boxes.Calls[0].Text.contains(target), qPrintable(boxes.Calls[0].Text));
        QCOMPARE(ReadBytes(target), old);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Ergebnis.xls")});
    }

    // A geometry from another screen, or typed into the file, must neither make a
    // window larger than the screen (a backing store of gigabytes) nor put it out of reach.
    void storedGeometryIsFittedToTheScreen_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QRect>("stored");
        // Positions and sizes of 99999999 for the main window ("frmAnalyse") and the comparison
        // window ("frmEdit").
        QTest::newRow("main window too large") << "frmAnalyse" << QRect(0, 0, 99999999, 99999999);
        QTest::newRow("main window far away") << "frmAnalyse" << QRect(99999999, 99999999, 700, 400);
        QTest::newRow("comparison too large") << "frmEdit" << QRect(10, 10, 99999999, 99999999);
        QTest::newRow("comparison far away") << "frmEdit" << QRect(99999999, 5, 500, 300);
    }
    void storedGeometryIsFittedToTheScreen()
    {
        QFETCH(QString, element);
        QFETCH(QRect, stored);
        // The stored layout holds only that one element's Left, Top, Width and Height.
        WriteFile(iniFile, QStringLiteral("[Layout]\n%1.Left=%2\n%1.Top=%3\n%1.Width=%4\n%1.Height=%5\n")
                               .arg(element)
                               .arg(stored.x())
                               .arg(stored.y())
                               .arg(stored.width())
                               .arg(stored.height()));
        QTemporaryDir src;
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QByteArray file = QFile::encodeName(src.filePath(QStringLiteral("a.pas")));
        window.ShowComparison(file, file, 4, 4, 8, 8);
        QWidget* restored = element == QStringLiteral("frmAnalyse") ? static_cast<QWidget*>(&window)
                                                                     : window.findChild<TfrmEdit*>();
        QVERIFY(restored);
        QVERIFY(QTest::qWaitForWindowExposed(restored));
        // The window's position and size must lie wholly inside the screen's available area; the
        // failure message shows where the window ended up.
        const QRect available = restored->screen()->availableGeometry();
        QVERIFY2(available.contains(QRect(restored->pos(), restored->size())),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(restored->x())
                                .arg(restored->y())
                                .arg(restored->width())
                                .arg(restored->height())));
        QVERIFY(boxes.Calls.isEmpty());
    }

    // At the window's first size and at the screen's, with the columns of edited copies
    // and without, in either language: every caption shows whole or cut cleanly with "…"
    // and its whole text as the tooltip, and no value of a number column is cut.
    void captionsAndLineNumbersAreNeverCutIntoFragments_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("editedCopies");
        QTest::addColumn<QSize>("size");
        // Eight rows: each language, with and without the columns of edited copies, at the
        // window's first size and at the offscreen screen's 800 x 600.
        for (bool english : {false, true})
            for (bool edited : {false, true})
                for (QSize size : {QSize(650, 531), QSize(800, 600)})
                    QTest::addRow("%s, %s, %dx%d", english ? "EN" : "DE", edited ? "edited copies" : "lines",
                                  size.width(), size.height())
                        << english << edited << size;
    }
    void captionsAndLineNumbersAreNeverCutIntoFragments()
    {
        QFETCH(bool, english);
        QFETCH(bool, editedCopies);
        QFETCH(QSize, size);
        QTemporaryDir src;
        // The far-down copies give line numbers of five digits, the widest values the number
        // columns must hold.
        WriteFarDownCopies(src.path());
        if (editedCopies)
            WriteFile(iniFile, EditedCopiesConfig);
        TFakeMessageBoxes boxes;
        boxes.ConfirmAnswer = false;
        QStringList arguments{QStringLiteral("twinwatch")};
        if (english)
            arguments.append(QStringLiteral("/EN"));
        TfrmAnalyse window(arguments);
        window.resize(size);
        QVERIFY(ShowActive(window));
        QCOMPARE(window.size(), size);
        window.PathBox()->SetValue(src.path());
        QVERIFY(SearchAndWait(window));
        QVERIFY(boxes.Calls.isEmpty());
        TResultGrid* grid = window.Grid();
        // The detail columns show exactly when the settings ask for edited copies.
        QCOMPARE(grid->DetailColumnsShown(), editedCopies);
        // Expands every group, so the hierarchy's pair rows are laid out and checked too.
        grid->meTreeExpandClick();
        int fiveDigits = 0;
        for (auto* view : {static_cast<TDupeTreeView*>(grid->ListView()), static_cast<TDupeTreeView*>(grid->MasterView())}) {
            // Switches to the view being checked and waits for it to show before measuring.
            view == grid->ListView() ? grid->ShowList() : grid->ShowHierarchy();
            QTRY_VERIFY(view->isVisible());
            auto* header = qobject_cast<TCaptionHeader*>(view->header());
            QVERIFY(header);
            const QString name = view->objectName();
            // Nothing scrolls sideways: the columns fill the view.
            int total = 0;
            for (int column : VisibleSections(header))
                total += header->sectionSize(column);
            QCOMPARE(total, view->viewport()->width());

            // One grab of the header serves every column of this view.
            const QImage image = header->viewport()->grab().toImage();
            for (int column : VisibleSections(header)) {
                const QString caption = header->model()->headerData(column, Qt::Horizontal).toString();
                const QString shown = header->DisplayedCaption(column);
                const QString where = QStringLiteral("%1, column %2: \"%3\"").arg(name).arg(column).arg(shown);
                // A shortened caption must end in "…", keep at least two letters, begin like the
                // whole caption, and give the whole caption as its tooltip.
                if (shown != caption) {
                    QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.size() >= 3 && caption.startsWith(shown.chopped(1)),
                             qPrintable(where));
                    QCOMPARE(HeaderToolTip(header, column), caption);
                }
                const QRect text = header->CaptionRect(column);
                QVERIFY2(header->fontMetrics().horizontalAdvance(shown) <= text.width(), qPrintable(where));
                // Drawn where it is said to be, clear of the section's edges: no letter is cut.
                const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                                    header->viewport()->height());
                const QList<int> ink = InkColumns(image, section);
                QVERIFY2(!ink.isEmpty(), qPrintable(where));
                // The first ink lies at least 2 pixels inside the section and no more than a pixel
                // left of the caption's rectangle, and the last ink stays 2 pixels inside the
                // right edge. The sort column is spared the rectangle's right bound, because its
                // sort indicator also draws dark pixels.
                QVERIFY2(ink.first() >= std::max(section.left() + 2, text.left() - 1), qPrintable(where));
                QVERIFY2(ink.last() <= section.right() - 2, qPrintable(where));
                if (column != header->sortIndicatorSection())
                    QVERIFY2(ink.last() <= text.right() + 1, qPrintable(where));
            }

            // Every number whole, in the list and in the groups and pairs of the hierarchy.
            for (int column : {int(colAnzahl), int(colQuelleVon), int(colQuelleBis), int(colZielVon), int(colZielBis), int(colLaenge)}) {
                for (const QModelIndex& index : AllIndexes(view->model(), column)) {
                    const QString value = index.data().toString();
                    if (value.isEmpty())
                        continue;
                    // Counts five-character values, such as line numbers above 9999.
                    fiveDigits += value.size() == 5 ? 1 : 0;
                    const QString where = QStringLiteral("%1, column %2: %3").arg(name).arg(column).arg(value);
                    QVERIFY2(view->ClippedCellText(index).isEmpty(), qPrintable(where));
                    QVERIFY2(view->columnWidth(column) > view->fontMetrics().horizontalAdvance(value), qPrintable(where));
                }
            }
        }
        // At least one five-digit value was seen, so the widest case was really checked.
        QVERIFY(fiveDigits > 0);
    }

    // The filter button, shown while the mouse is over a section or for good on a filtered
    // column, takes its room beside the caption, never over it.
    void filterButtonsNeverCoverACaption_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("DE") << false;
        QTest::newRow("EN") << true;
    }
    void filterButtonsNeverCoverACaption()
    {
        QFETCH(bool, english);
        QTemporaryDir src;
        WriteFarDownCopies(src.path());
        // The columns of edited copies show as well, so every kind of column gets checked.
        WriteFile(iniFile, EditedCopiesConfig);
        TFakeMessageBoxes boxes;
        boxes.ConfirmAnswer = false;
        QStringList arguments{QStringLiteral("twinwatch")};
        if (english)
            arguments.append(QStringLiteral("/EN"));
        TfrmAnalyse window(arguments);
        QVERIFY(ShowActive(window));
        window.PathBox()->SetValue(src.path());
        QVERIFY(SearchAndWait(window));
        // Unsorted, so that the ink of a section is its caption's and its button's alone.
        window.Grid()->ListView()->sortByColumn(-1, Qt::AscendingOrder);
        TFilterHeader* header = window.Grid()->ListHeader();
        // QVERIFY inside the lambda returns only from the lambda, so the caller asks
        // currentTestFailed() after each call and stops at the first failure. The button must not
        // touch the caption's rectangle widened by a pixel on each side.
        const auto check = [header](int column) {
            const QString where = QStringLiteral("column %1: \"%2\"").arg(column).arg(header->DisplayedCaption(column));
            QVERIFY2(header->IsButtonShown(column), qPrintable(where));
            const QRect button = header->ButtonRect(column);
            const QRect text = header->CaptionRect(column);
            QVERIFY2(!text.isEmpty() && !button.intersects(text.adjusted(-1, 0, 1, 0)), qPrintable(where));
            const QString caption = header->model()->headerData(column, Qt::Horizontal).toString();
            const QString shown = header->DisplayedCaption(column);
            QVERIFY2(shown == caption || (shown.endsWith(QChar(0x2026)) && caption.startsWith(shown.chopped(1))),
                     qPrintable(where));
            // The ink left of the button is the caption's, within its rectangle.
            const QImage image = header->viewport()->grab().toImage();
            const int left = header->sectionViewportPosition(column);
            // Ink between the section's left edge and the button must lie within the caption's
            // rectangle, give or take a pixel.
            const QList<int> ink = InkColumns(image, QRect(left, 0, button.left() - left, header->viewport()->height()));
            QVERIFY2(!ink.isEmpty() && ink.first() >= text.left() - 1 && ink.last() <= text.right() + 1, qPrintable(where));
        };
        int checked = 0;
        for (int column : VisibleSections(header)) {
            // Three pixels into the section and half way down: over the section but clear of the
            // edge between sections.
            const QPoint over(header->sectionViewportPosition(column) + 3, header->viewport()->height() / 2);
            const QString before = header->DisplayedCaption(column);
            QTest::mouseMove(header->viewport(), over);
            // The hover arrives through events, so this waits until the header reports the point
            // as inside the column.
            QTRY_COMPARE(header->logicalIndexAt(over), column);
            if (header->ButtonRect(column).isEmpty()) {
                // Too narrow for a button: none shows, and the caption stays as it was.
                QTest::qWait(20);
                QVERIFY(!header->IsButtonShown(column));
                QCOMPARE(header->DisplayedCaption(column), before);
                continue;
            }
            QTRY_VERIFY(header->IsButtonShown(column));
            check(column);
            if (QTest::currentTestFailed())
                return;
            ++checked;
        }
        // At least five sections were wide enough for a button and passed the checks.
        QVERIFY(checked >= 5);
        // A filtered column keeps its button, and room for it beside its caption's first letters at least.
        QTest::mouseMove(window.StartButton());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(header->viewport(), &leave);
        for (int column : {int(colQuelle), int(colZielVon), int(colAehnlichkeit)}) {
            // Each of the three columns is filtered in turn. It must keep its button and show at
            // least three characters of its caption.
            window.Grid()->ListProxy()->SetColumnFilter(column, QStringLiteral("1"));
            QApplication::processEvents();
            check(column);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(header->DisplayedCaption(column).size() >= 3, qPrintable(header->DisplayedCaption(column)));
        }
    }

    // Tabbing to a button or a check box shows the focus on it, in each look the settings
    // choose: the default button Start as well.
    void keyboardFocusShowsOnEveryButton_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("style"); // empty: the one the program starts with
        // The native row writes no settings and expects the style in use before the test. The
        // others turn the native look off and choose a UI style, expected under the names "fusion"
        // and "windows" that QStyle::name() gives.
        QTest::newRow("native") << QString() << QString();
        QTest::newRow("standard") << QStringLiteral("[Config]\nNativeStyle=0\nUiStyle=2\n") << QStringLiteral("fusion");
        QTest::newRow("flat") << QStringLiteral("[Config]\nNativeStyle=0\nUiStyle=0\n") << QStringLiteral("windows");
    }
    void keyboardFocusShowsOnEveryButton()
    {
        QFETCH(QString, config);
        QFETCH(QString, style);
        // The application style is global, so the guard sets the earlier one back when the test
        // returns, on failure too.
        const QString styleBefore = QApplication::style()->name();
        const auto restoreStyle = qScopeGuard([&] { QApplication::setStyle(QStyleFactory::create(styleBefore)); });
        if (!config.isEmpty())
            WriteFile(iniFile, config);
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        // Building the window applies the style the settings choose.
        QCOMPARE(QApplication::style()->name(), style.isEmpty() ? styleBefore : style);
        QVERIFY(ShowActive(window));
        QLineEdit* path = window.PathBox()->ComboBox()->lineEdit();
        // The five widgets reached by Tab from the path's line edit: browse, Start, both check
        // boxes and the menu button.
        const QList<QWidget*> buttons = {window.PathBox()->BrowseButton(), window.StartButton(), window.RecurseBox(),
                                         window.FileListBox(), window.findChild<QToolButton*>(QStringLiteral("btnMenu"))};
        for (QWidget* button : buttons) {
            QVERIFY(button);
            // Each round starts with the focus in the path's line edit, and the button's look
            // without focus is grabbed first.
            path->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(path->hasFocus());
            const QImage away = button->grab().toImage();
            // At most five Tab presses, each sent to whichever widget has the focus, must reach
            // the button.
            for (int k = 0; k < buttons.size() && !button->hasFocus(); ++k)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(button->hasFocus(), qPrintable(button->objectName()));
            const QImage focused = button->grab().toImage();
            // The focused button must look different from the unfocused one, in the style named in
            // the failure message.
            QVERIFY2(focused != away, qPrintable(QStringLiteral("%1 in %2").arg(button->objectName(), QApplication::style()->name())));
        }
    }

private:
    // Held in an optional so that init() can make a new one and cleanup() destroy it for every
    // test.
    std::optional<TScratchSettingsFile> settings;
    // The scratch file's name, kept for reading and writing its text directly.
    QString iniFile;
};

// Builds the application and runs every private slot in order. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TMainWindowTest)
#include "tst_mainwindow.moc"
