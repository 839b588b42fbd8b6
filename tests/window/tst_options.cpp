// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog behind the window menu, on the offscreen platform: what it shows
// and keeps, and how its settings reach a run and the settings file.
#include "app/MainWindow.h"
#include "app/OptionsDialog.h"
#include "app/PathBox.h"
#include "app/StatusLabel.h"

#include "texts/Localizer.h"
#include "views/ResultGrid.h"

#include "tests/settings/FakeMessageBoxes.h"
#include "tests/settings/TestFiles.h"
#include "tests/views/EditedCopyFiles.h"
#include "tests/window/WindowTestSupport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <optional>

namespace {

// Five lines of code without a marker line, as include files hold them.
QByteArray IncludeCode()
{
    QByteArray code;
    // Each pass adds one line of the form "  xk := k;", so k = 1 gives "  x1 := 1;" and the block
    // ends with "  x5 := 5;". Files built from it share five identical lines, which is what lets
    // two of them pair up.
    for (int k = 1; k <= 5; ++k)
        code += QByteArrayLiteral("  x") + QByteArray::number(k) + " := " + QByteArray::number(k) + ";\n";
    return code;
}

// The relative name may hold folders. For example, "sub/__history/c.inc" gets "sub/__history"
// created under the temporary directory before the bytes are written. A bare name such as "a.inc"
// yields ".", which already exists.
void WriteIn(const QTemporaryDir& dir, const QString& relative, const QByteArray& data)
{
    QDir(dir.path()).mkpath(QFileInfo(relative).path());
    WriteBytes(dir.filePath(relative), data);
}

// Searches only the actions of the window menu and matches their object name. It returns nullptr
// when none matches, which the first test checks before use.
QAction* MenuAction(TfrmAnalyse& window, const QString& name)
{
    for (QAction* action : window.WindowMenu()->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// What the dialog shows of the options of edited copies.
struct TShownEdited {
    // Both the ticked state and the enabled state are kept, because an implied box is shown ticked
    // and disabled. The data rows tell that apart from a box the user ticked.
    bool skipComments, skipCommentsEnabled, everyRun, everyRunEnabled;
    // These are the raw spin box values, compared one for one with the settings handed to the
    // dialog.
    int gap, tokens;
    // QSpinBox::text(), which shows the special text ("Standard (...)") in place of the number at
    // the default. The data rows show "12" for a count and "Standard (0)" with no token option.
    QString tokensText;
};

// Takes everything at once, so a lambda running inside the modal dialog can copy the values out
// before the dialog is closed and checked afterwards.
TShownEdited Shown(const TfrmOptions& dialog)
{
    return {dialog.SkipCommentsBox()->isChecked(), dialog.SkipCommentsBox()->isEnabled(),
            dialog.EveryRunBox()->isChecked(),     dialog.EveryRunBox()->isEnabled(),
            dialog.MaxGapLinesBox()->value(),      dialog.MinTokensBox()->value(),
            dialog.MinTokensBox()->text()};
}

// What the token spin box shows for the search's default with a token option.
QString TokenDefault()
{
    // With any token option on, the spin box shows the search's token default here; without one it
    // shows "Standard (0)".
    return QStringLiteral("Standard (%1)").arg(tw::DefaultTokenMinTokens);
}

void Click(QCheckBox* box)
{
    // Clicks 4 pixels in from the left edge at mid height, where the indicator sits. The toggle
    // then goes through the box's own mouse handling rather than setChecked, so a disabled box
    // ignores it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
}

} // namespace

// Lets TSettings serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TSettings)

class TOptionsTest : public QObject {
    Q_OBJECT

private slots:
    // Each test function gets its own scratch settings file, and cleanup drops it. This keeps what
    // one test writes from reaching the next.
    void init() { settings.emplace(); }
    void cleanup() { settings.reset(); }

    void optionsFromTheWindowMenuReachTheRunAndTheSettingsFile()
    {
        QTemporaryDir src;
        // a.inc contributes five lines.
        WriteIn(src, QStringLiteral("a.inc"), IncludeCode());
        // The upper-case ending is still expected to be read. The extra header line makes six
        // lines.
        WriteIn(src, QStringLiteral("sub/b.INC"), "{ header }\n" + IncludeCode());
        // Both files under __history are there to be left out by the exclude pattern set below.
        WriteIn(src, QStringLiteral("sub/__history/b.inc.~1~"), IncludeCode());
        WriteIn(src, QStringLiteral("sub/__history/c.inc"), IncludeCode());
        // Records each message box instead of showing it, so Calls can be checked for kind and
        // text.
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.PathBox()->SetValue(src.path());
        window.RecurseBox()->setChecked(true);
        QVERIFY(SearchAndWait(window));
        QCOMPARE(boxes.Calls.size(), 1);
        // With the default extension list no .inc file qualifies, so the search reports no files.
        QCOMPARE(boxes.Calls[0].Text, QStringLiteral("Keine Dateien gefunden")); // only .pas by default

        QAction* options = MenuAction(window, QStringLiteral("meOptions"));
        QVERIFY(options);
        QCOMPARE(options->text(), QStringLiteral("Optionen..."));
        QString shown;
        // A zero-delay timer queued before trigger() fires inside the modal dialog's event loop,
        // so the lambda acts on the open dialog. A failing QVERIFY there only leaves the lambda.
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shown = dialog->ExtensionsEdit()->text();
            dialog->ExtensionsEdit()->setText(QStringLiteral("pas, inc"));
            dialog->WholeFileBox()->setChecked(true);
            dialog->ExcludeEdit()->setText(QStringLiteral("**/__history/** ; backup/**"));
            dialog->Buttons()->button(QDialogButtonBox::Ok)->click();
        });
        options->trigger();
        // This was captured before the edit, so it is the extension list the dialog opened with.
        QCOMPARE(shown, QStringLiteral("pas"));
        QCOMPARE(window.Settings().Extensions, QStringLiteral("pas, inc"));
        QVERIFY(window.Settings().WholeFile);
        // The settings file is written when OK is pressed, before any further search.
        const QByteArray ini = ReadBytes(settings->Name());
        QVERIFY2(ini.contains("Extensions=pas, inc\n") && ini.contains("WholeFile=1\n")
                     && ini.contains("Exclude=**/__history/** ; backup/**\n"),
                 ini.constData());

        // Cleared so the check below only sees boxes from the second search.
        boxes.Calls.clear();
        QVERIFY(SearchAndWait(window));
        QVERIFY(boxes.Calls.isEmpty());
        // The two include files, read from their first lines; the history copy left out.
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
        // 11 lines = 5 from a.inc + 6 from sub/b.INC, read from their first line because WholeFile
        // is set. Neither file under __history is counted.
        QVERIFY2(window.StatusLabel()->text().startsWith(QStringLiteral("11 Zeilen aus 2 Dateien gelesen und 1 Duplikate")),
                 qPrintable(window.StatusLabel()->text()));

        // The next start brings the options back from the settings file.
        TfrmAnalyse next({QStringLiteral("twinwatch")});
        // A fresh window reads the values from the same scratch settings file, so all three come
        // back.
        QCOMPARE(next.Settings().Extensions, QStringLiteral("pas, inc"));
        QVERIFY(next.Settings().WholeFile);
        QCOMPARE(next.Settings().Exclude, QStringLiteral("**/__history/** ; backup/**"));
    }

    void cancelKeepsTheSettings()
    {
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->WholeFileBox()->setChecked(true);
            // The tick is made in the dialog and then thrown away by Cancel.
            dialog->Buttons()->button(QDialogButtonBox::Cancel)->click();
        });
        MenuAction(window, QStringLiteral("meOptions"))->trigger();
        QVERIFY(!window.Settings().WholeFile);
        // Cancel writes nothing, so the settings file does not even come into being.
        QVERIFY(!QFile::exists(settings->Name()));
    }

    void extensionsThatNameNoEndingKeepTheDialogOpen()
    {
        TFakeMessageBoxes boxes;
        TfrmOptions dialog;
        TSettings values;
        dialog.SetOptions(values);
        dialog.show();
        // The four inputs are an empty string, a doubled comma, a path with a wildcard, and
        // endings separated by a space. Each is rejected.
        for (const QString& typed :
             {QString(), QStringLiteral("pas,,pp"), QStringLiteral("src/*.pas"), QStringLiteral("pas pp")}) {
            dialog.ExtensionsEdit()->setText(typed);
            dialog.Buttons()->button(QDialogButtonBox::Ok)->click();
            // A rejected list keeps the dialog open, and the warning quotes the text exactly as
            // typed.
            QVERIFY(dialog.isVisible());
            QCOMPARE(boxes.Calls.last().Kind, QStringLiteral("Warning"));
            QCOMPARE(boxes.Calls.last().Text, QStringLiteral("Ungültige Dateiendungen \"%1\" (Beispiel: pas,pp,inc,lpr,dpr)").arg(typed));
        }
        // Accepted: the surrounding blanks are dropped, but "*." and "." prefixes and case are
        // kept as typed, as the comparison below shows.
        dialog.ExtensionsEdit()->setText(QStringLiteral(" *.pas,.PP "));
        dialog.Buttons()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        dialog.GetOptions(values);
        QCOMPARE(values.Extensions, QStringLiteral("*.pas,.PP"));
        // Four warnings, one per rejected input, and none for the accepted list.
        QCOMPARE(boxes.Calls.size(), 4);
    }


    // Each combination shows the boxes it implies ticked and fixed, and the dialog gives
    // back exactly what it was given.
    void editedCopyOptionsShowAndComeBack_data()
    {
        QTest::addColumn<TSettings>("values");
        QTest::addColumn<bool>("skipComments");
        QTest::addColumn<bool>("skipCommentsEnabled");
        QTest::addColumn<bool>("everyRun");
        QTest::addColumn<bool>("everyRunEnabled");
        QTest::addColumn<QString>("tokensText");
        // Starts from default settings and applies one change, so each row differs from the
        // defaults only where it says.
        const auto with = [](auto change) {
            TSettings values;
            change(values);
            return values;
        };
        // The columns are skipComments, its enabled state, everyRun, its enabled state and the
        // token text. Any token option locks every run, identifiers or literals also lock skip
        // comments, and a gap locks every run alone.
        QTest::newRow("none") << TSettings() << false << true << false << true << "Standard (0)";
        QTest::newRow("tokens") << with([](TSettings& v) { v.SkipComments = true; }) << true << true << true << false
                                << TokenDefault();
        QTest::newRow("identifiers") << with([](TSettings& v) { v.IgnoreIdentifiers = true; }) << true << false << true
                                     << false << TokenDefault();
        QTest::newRow("literals and every run")
            << with([](TSettings& v) { v.IgnoreLiterals = true; v.EveryRun = true; }) << true << false << true << false
            << TokenDefault();
        QTest::newRow("gap") << with([](TSettings& v) { v.MaxGapLines = 3; }) << false << true << true << false
                             << "Standard (0)";
        // 35 lies above the offered maximum, yet the test expects it shown and given back
        // unchanged.
        QTest::newRow("gap beyond the offered") << with([](TSettings& v) { v.MaxGapLines = 35; }) << false << true
                                                << true << false << "Standard (0)";
        QTest::newRow("every run alone") << with([](TSettings& v) { v.EveryRun = true; }) << false << true << true
                                         << true << "Standard (0)";
        QTest::newRow("tokens counted") << with([](TSettings& v) { v.SkipComments = true; v.MinTokens = 12; }) << true
                                        << true << true << false << "12";
        // A count of 0 is shown as a plain "0" and implies nothing, unlike the default.
        QTest::newRow("no tokens at all") << with([](TSettings& v) { v.MinTokens = 0; }) << false << true << false
                                          << true << "0";
    }

    void editedCopyOptionsShowAndComeBack()
    {
        QFETCH(TSettings, values);
        QFETCH(bool, skipComments);
        QFETCH(bool, skipCommentsEnabled);
        QFETCH(bool, everyRun);
        QFETCH(bool, everyRunEnabled);
        QFETCH(QString, tokensText);
        TfrmOptions dialog;
        // Shown over a dialog that showed other values before.
        TSettings other;
        // A first set of values is applied so that leftovers of an earlier SetOptions would show
        // up as failures.
        other.IgnoreIdentifiers = other.SkipComments = other.EveryRun = true;
        other.MaxGapLines = 5;
        dialog.SetOptions(other);
        dialog.SetOptions(values);
        const TShownEdited shown = Shown(dialog);
        QCOMPARE(shown.skipComments, skipComments);
        QCOMPARE(shown.skipCommentsEnabled, skipCommentsEnabled);
        QCOMPARE(shown.everyRun, everyRun);
        QCOMPARE(shown.everyRunEnabled, everyRunEnabled);
        QCOMPARE(dialog.IgnoreIdentifiersBox()->isChecked(), values.IgnoreIdentifiers);
        QCOMPARE(dialog.IgnoreLiteralsBox()->isChecked(), values.IgnoreLiterals);
        QCOMPARE(shown.gap, values.MaxGapLines);
        QCOMPARE(shown.tokens, values.MinTokens);
        QCOMPARE(shown.tokensText, tokensText);

        TSettings back;
        // Everything is preset to true, so GetOptions must write false values rather than leave
        // fields untouched.
        back.SkipComments = back.IgnoreIdentifiers = back.IgnoreLiterals = back.EveryRun = true;
        dialog.GetOptions(back);
        QCOMPARE(back.SkipComments, values.SkipComments);
        QCOMPARE(back.IgnoreIdentifiers, values.IgnoreIdentifiers);
        QCOMPARE(back.IgnoreLiterals, values.IgnoreLiterals);
        QCOMPARE(back.MaxGapLines, values.MaxGapLines);
        QCOMPARE(back.MinTokens, values.MinTokens);
        QCOMPARE(back.EveryRun, values.EveryRun);
    }

    // Clicked as a user does: an implied box cannot be changed, and shows again what the
    // user left in it once nothing implies it.
    void impliedBoxesKeepWhatTheUserTicked()
    {
        TfrmOptions dialog;
        dialog.SetOptions(TSettings());
        dialog.show();
        // The dialog must be exposed for the mouse and key events below to reach it.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // Ticking identifiers forces skip comments on and locks it.
        Click(dialog.IgnoreIdentifiersBox());
        QVERIFY(dialog.IgnoreIdentifiersBox()->isChecked());
        QVERIFY(dialog.SkipCommentsBox()->isChecked());
        QVERIFY(!dialog.SkipCommentsBox()->isEnabled());
        // Clicking a locked box changes nothing.
        Click(dialog.SkipCommentsBox());
        QVERIFY(dialog.SkipCommentsBox()->isChecked());
        QCOMPARE(dialog.MinTokensBox()->text(), TokenDefault());
        // Unticking identifiers hands skip comments and every run back in the state the user left
        // them, both unticked here.
        Click(dialog.IgnoreIdentifiersBox());
        QVERIFY(!dialog.SkipCommentsBox()->isChecked());
        QVERIFY(dialog.SkipCommentsBox()->isEnabled());
        QVERIFY(!dialog.EveryRunBox()->isChecked());
        QCOMPARE(dialog.MinTokensBox()->text(), QStringLiteral("Standard (0)"));

        // Ticked by the user, it stays ticked when an implication comes and goes.
        Click(dialog.SkipCommentsBox());
        // With skip comments ticked by the user just before, literals lock it, and unticking
        // literals leaves it ticked and free.
        Click(dialog.IgnoreLiteralsBox());
        QVERIFY(!dialog.SkipCommentsBox()->isEnabled());
        Click(dialog.IgnoreLiteralsBox());
        QVERIFY(dialog.SkipCommentsBox()->isChecked());
        QVERIFY(dialog.SkipCommentsBox()->isEnabled());

        // A gap implies every run as tokens do.
        Click(dialog.SkipCommentsBox());
        QVERIFY(dialog.EveryRunBox()->isEnabled());
        // The key step goes through the spin box as a user's would, from 0 up to 1.
        dialog.MaxGapLinesBox()->setFocus();
        QTest::keyClick(dialog.MaxGapLinesBox(), Qt::Key_Up);
        QCOMPARE(dialog.MaxGapLinesBox()->value(), 1);
        QVERIFY(dialog.EveryRunBox()->isChecked());
        QVERIFY(!dialog.EveryRunBox()->isEnabled());
        // Back to 0, every run is no longer implied and returns unticked. Only then can the user
        // tick it.
        QTest::keyClick(dialog.MaxGapLinesBox(), Qt::Key_Down);
        QVERIFY(!dialog.EveryRunBox()->isChecked());
        Click(dialog.EveryRunBox());
        QVERIFY(dialog.EveryRunBox()->isChecked());

        // The spin boxes offer what the search takes.
        QCOMPARE(dialog.MaxGapLinesBox()->maximum(), TfrmOptions::MaxOfferedGapLines);
        // Clamped to the maximum checked just above, which the test expects to be 20.
        dialog.MaxGapLinesBox()->setValue(99);
        QCOMPARE(dialog.MaxGapLinesBox()->value(), 20);
        // -1 is the lowest value and the one the defaults use, as the last test sets it.
        QCOMPARE(dialog.MinTokensBox()->minimum(), -1);

        TSettings back;
        dialog.GetOptions(back);
        QVERIFY(!back.SkipComments);
        QVERIFY(!back.IgnoreIdentifiers);
        QVERIFY(!back.IgnoreLiterals);
        // The user's own tick survives although nothing implies it any longer.
        QVERIFY(back.EveryRun);
        QCOMPARE(back.MaxGapLines, 20);
        QCOMPARE(back.MinTokens, -1);
    }

    // From the settings file through the dialog to the file and to the search.
    void editedCopyOptionsReachTheSearch()
    {
        QTemporaryDir src;
        WriteEditedCopies(src.path());
        // The [Config] group presets only these two keys. The rest come from the defaults.
        WriteBytes(settings->Name(), "[Config]\nIgnoreLiterals=1\nMinTokens=10\n");
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.PathBox()->SetValue(src.path());
        TShownEdited shown{};
        bool literals = false;
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shown = Shown(*dialog);
            literals = dialog->IgnoreLiteralsBox()->isChecked();
            dialog->IgnoreIdentifiersBox()->setChecked(true);
            dialog->MaxGapLinesBox()->setValue(1);
            dialog->Buttons()->button(QDialogButtonBox::Ok)->click();
        });
        MenuAction(window, QStringLiteral("meOptions"))->trigger();
        QVERIFY(literals);
        // Literals loaded from the file imply skip comments, so it is shown ticked and locked.
        QVERIFY(shown.skipComments && !shown.skipCommentsEnabled);
        QCOMPARE(shown.tokens, 10);
        const QByteArray ini = ReadBytes(settings->Name());
        // The file stores the user's own flags, not the implied ones: SkipComments=0 and
        // EveryRun=0 although both are shown ticked.
        for (const char* line : {"SkipComments=0\n", "IgnoreIdentifiers=1\n", "IgnoreLiterals=1\n", "MaxGapLines=1\n",
                                 "MinTokens=10\n", "EveryRun=0\n"})
            QVERIFY2(ini.contains(line), ini.constData());

        QVERIFY(SearchAndWait(window));
        QVERIFY(boxes.Calls.isEmpty());
        const tw::TSearchResult* result = window.LastResult();
        QVERIFY(result);
        // The search receives the same unimplied flags as the file holds.
        QVERIFY(!result->Options.SkipComments);
        QVERIFY(result->Options.IgnoreIdentifiers);
        QVERIFY(result->Options.IgnoreLiterals);
        QCOMPARE(result->Options.MaxGapLines, 1);
        QCOMPARE(result->Options.MinTokens, 10);
        QVERIFY(!result->Options.EveryRun);
        // Three pairs, the two of the edited copy joined across its changed line.
        QCOMPARE(result->Entries.size(), std::size_t(3));
        int similar = 0;
        for (const tw::TDupeListEntry& entry : result->Entries) {
            QVERIFY(entry.Detail);
            // The comparison adds 1 for each Similar pair and 0 otherwise.
            similar += entry.Detail->Kind == tw::TPairKind::Similar;
        }
        QCOMPARE(similar, 2);

        // The defaults again: a search of lines, whose pairs carry no details.
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->IgnoreIdentifiersBox()->setChecked(false);
            dialog->IgnoreLiteralsBox()->setChecked(false);
            dialog->MaxGapLinesBox()->setValue(0);
            // Identifiers, literals, gap and tokens are all put back to their defaults, with -1
            // for the token count.
            dialog->MinTokensBox()->setValue(-1);
            dialog->Buttons()->button(QDialogButtonBox::Ok)->click();
        });
        MenuAction(window, QStringLiteral("meOptions"))->trigger();
        QVERIFY(ReadBytes(settings->Name()).contains("MinTokens=-1\n"));
        QVERIFY(SearchAndWait(window));
        // With no token option and no gap, the run is a search of lines and its pairs carry no
        // details.
        QVERIFY(!window.LastResult()->Options.EveryRunSearch());
        QCOMPARE(window.LastResult()->Options.MinTokens, -1);
        for (const tw::TDupeListEntry& entry : window.LastResult()->Entries)
            QVERIFY(!entry.Detail);
    }

    void englishTexts()
    {
        {
            // The "/EN" argument opens this window in English.
            TfrmAnalyse window({QStringLiteral("twinwatch"), QStringLiteral("/EN")});
            QCOMPARE(MenuAction(window, QStringLiteral("meOptions"))->text(), QStringLiteral("Options..."));
            TfrmOptions dialog(&window);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
            QCOMPARE(dialog.WholeFileBox()->text(), QStringLiteral("Read whole files (no start marker)"));
            dialog.SetOptions(TSettings());
            QCOMPARE(dialog.SkipCommentsBox()->text(), QStringLiteral("Compare by Pascal tokens (skip comments)"));
            QCOMPARE(dialog.MaxGapLinesLabel()->text(), QStringLiteral("Join runs across at most"));
            QCOMPARE(dialog.MinTokensLabel()->text(), QStringLiteral("At least"));
            QCOMPARE(dialog.MinTokensBox()->text(), QStringLiteral("default (0)"));
            // Ticking by code updates the token text as a click does.
            dialog.IgnoreIdentifiersBox()->setChecked(true);
            QCOMPARE(dialog.MinTokensBox()->text(), QStringLiteral("default (%1)").arg(tw::DefaultTokenMinTokens));
        }
        // Back to German, which the checks after this expect.
        Localizer().Initialise();
        // A dialog that is open follows a switch of the language.
        TfrmOptions dialog;
        QCOMPARE(dialog.WholeFileBox()->text(), QStringLiteral("Ganze Dateien lesen (ohne Startmarke)"));
        QCOMPARE(dialog.MaxGapLinesLabel()->text(), QStringLiteral("Höchstens"));
        QCOMPARE(dialog.MinTokensBox()->text(), QStringLiteral("Standard (0)"));
        QVERIFY(Localizer().SwitchTo(QStringLiteral("EN")));
        // Delivers the queued LanguageChange events, so the dialog built before the switch
        // retranslates before the checks run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(dialog.WholeFileBox()->text(), QStringLiteral("Read whole files (no start marker)"));
        QCOMPARE(dialog.MaxGapLinesLabel()->text(), QStringLiteral("Join runs across at most"));
        QCOMPARE(dialog.MinTokensBox()->text(), QStringLiteral("default (0)"));
        // Resets the language so later tests start in German again.
        Localizer().Initialise();
    }

private:
    // An optional, so each test function creates and removes its own file through init and
    // cleanup.
    std::optional<TScratchSettingsFile> settings;
};

QTEST_MAIN(TOptionsTest)
#include "tst_options.moc"
