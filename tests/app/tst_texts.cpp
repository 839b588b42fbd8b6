// SPDX-License-Identifier: GPL-3.0-or-later
// Interface texts in German and English, the language switch and the summary line.

#include "tests/settings/FakeMessageBoxes.h"
#include "app/Language.h"
#include "texts/FormTexts.h"
#include "texts/Localizer.h"
#include "texts/PrjConst.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using TextFunction = QString (*)();
// Registers the function-pointer type so that it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(TextFunction)

namespace {

// Notes whether Qt told it that the language changed.
class TLanguageWatcher : public QWidget {
public:
    // Set to true by changeEvent when a LanguageChange event arrives; it starts false, so only
    // events after the window is made count.
    bool Changed = false;

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            Changed = true;
        // Passes every event on so that QWidget's own handling still runs.
        QWidget::changeEvent(event);
    }
};

} // namespace

class TestTexts : public QObject {
    Q_OBJECT

private slots:
    // After each test function the shared localizer goes back to German, since texts() and others
    // start by expecting German and a test may have left English in place.
    void cleanup() { Localizer().Initialise(); }

    // Each row ties a text function to its exact German and English texts. Placeholders such as
    // %s, %d, %n and %% are part of the text and are kept literally; they are filled in later, by
    // SubstituteArgs or FormatSummary.
    void texts_data()
    {
        QTest::addColumn<TextFunction>("text");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        // The lambda keeps each row on one line and reads both texts as UTF-8, which the umlauts,
        // "ß" and "…" in the rows need.
        const auto row = [](const char* name, TextFunction f, const char* de, const char* en) {
            QTest::newRow(name) << f << QString::fromUtf8(de) << QString::fromUtf8(en);
        };
        row("SAnalysiereDuplikate", SAnalysiereDuplikate, "Analysiere Duplikate ... (noch %s)",
            "Analyzing Duplicates ... (%s left)");
        // The five placeholders here are the ones FormatSummary fills in; the summary rows further
        // down check the filled-in result.
        row("SDZeilenGelesenUn", SDZeilenGelesenUn,
            "%d Zeilen aus %d Dateien gelesen und %d Duplikate in %n s gefunden. %d Zeilen verglichen",
            "Read %d lines in %d files and found %d duplicates in %n s. Compared %d lines");
        row("SErzeugteDateiSAnzeigen", SErzeugteDateiSAnzeigen, "Erzeugte Datei %s anzeigen", "Show file %s ");
        row("SKeineDateienGefund", SKeineDateienGefund, "Keine Dateien gefunden", "No files found");
        row("SKeineDuplikateGefund", SKeineDuplikateGefund, "Keine Duplikate gefunden", "No Duplicates found");
        row("SLese", SLese, "Lese: ", "Reading: ");
        row("SSucheDateien", SSucheDateien, "Suche Dateien...", "Searching files...");
        row("SVisualisiere", SVisualisiere, "Visualisiere...", "Visualizing...");
        row("SSpaltenfilterAufgehoben", SSpaltenfilterAufgehoben,
            "Spaltenfilter aufgehoben, damit das Duplikat in der Liste sichtbar ist: %s",
            "Column filter removed so that the duplicate shows in the list: %s");
        row("SEditorNichtGestartet", SEditorNichtGestartet, "Der Editor konnte nicht gestartet werden: %s",
            "Unable to start the editor: %s");
        row("SDateiNichtGeoeffnet", SDateiNichtGeoeffnet, "Die Datei %s konnte nicht geöffnet werden.",
            "Unable to open the file %s.");
        row("SEditorEinstellung", SEditorEinstellung,
            "Der Editor wird im Abschnitt [Config], Schlüssel Editor, von %s eingestellt.",
            "The editor is set in section [Config], key Editor, of %s.");
        row("SUngueltigeEndungen", SUngueltigeEndungen, "Ungültige Dateiendungen \"%s\" (Beispiel: pas,pp,inc,lpr,dpr)",
            "Invalid file extensions \"%s\" (example: pas,pp,inc,lpr,dpr)");
        row("SZeileGekuerzt", SZeileGekuerzt, " … [Zeile gekürzt: %d Zeichen]", " … [line cut: %d characters]");
        row("SSucheAbgebrochen", SSucheAbgebrochen, "Suche abgebrochen", "Search cancelled");
        row("SDateilisteZeileNennt", SDateilisteZeileNennt, "Zeile %d der Dateiliste %s nennt keine Datei und keinen Ordner: %s", "Line %d of the file list %s names no file or folder: %s");
        row("SStartmarkePasstNie", SStartmarkePasstNie, "Die Startmarke \"%s\" enthält Leerzeichen oder Steuerzeichen (oder beginnt mit //); keine Zeile kann ihr gleichen", "The start marker \"%s\" holds blanks or control characters (or starts with //); no line can ever match it");
        row("SDateiNichtLesbar", SDateiNichtLesbar, "Die Datei %s kann nicht gelesen werden.", "The file %s cannot be read.");
        row("SZuWenigSpeicher", SZuWenigSpeicher, "Nicht genug Speicher für die Suche.", "Not enough memory for the search.");
        row("SBerichtGespeichert", SBerichtGespeichert, "Bericht gespeichert: %s", "Report saved: %s");
        row("SVerweisInsLeere", SVerweisInsLeere, "Verweis ins Leere, übergangen: %s", "Link to nothing, passed over: %s");
        row("SAusgelassen", SAusgelassen, "%s (%s), ausgelassen", "%s (%s), left out");
        row("SUndWeitere", SUndWeitere, "... und %d weitere", "... and %d more");
        row("SPfadNichtGefunden", SPfadNichtGefunden, "Pfad nicht gefunden: %s", "Path not found: %s");
        row("SBinaerDatei", SBinaerDatei, "Die Datei %s enthält NUL-Bytes nahe am Anfang (binär?) und wurde bis zum ersten gelesen", "The file %s holds NUL bytes near its start (binary?) and was read up to the first");
        row("SFruehereErgebnisse", SFruehereErgebnisse, "Frühere Ergebnisse: Suche in %s vom %s", "Earlier results: search in %s at %s");
        row("SAngezeigt", SAngezeigt, "%d von %d angezeigt, gefiltert nach %s", "%d of %d shown, filtered by %s");
        row("SArtGleich", SArtGleich, "gleich", "exact");
        row("SArtUmbenannt", SArtUmbenannt, "umbenannt", "renamed");
        row("SArtAehnlich", SArtAehnlich, "ähnlich", "similar");
        // The two languages differ in spacing: German has a blank before the percent sign and
        // English has none.
        row("SProzent", SProzent, "%d %%", "%d%%");
        row("SUmbenannt", SUmbenannt, "Umbenannt: %s", "Renamed: %s");
        row("SProjektdatei", SProjektdatei, "Projektdatei: %s", "Project file: %s");
        row("SProjektdateiFehler", SProjektdateiFehler, "Fehler in der Projektdatei %s, Zeile %d: %s",
            "Error in the project file %s, line %d: %s");
        row("SProjektZeileUnlesbar", SProjektZeileUnlesbar,
            "keine Zeile der Form [Abschnitt], Schlüssel = Wert oder ;Kommentar: \"%s\"",
            "no [section], key = value or ;comment: \"%s\"");
        row("SProjektAbschnittUnbekannt", SProjektAbschnittUnbekannt,
            "unbekannter Abschnitt [%s]; eine Projektdatei hat nur [Search]",
            "unknown section [%s]; a project file holds [Search] only");
        row("SProjektSchluesselVorAbschnitt", SProjektSchluesselVorAbschnitt, "Schlüssel \"%s\" steht vor [Search]",
            "key \"%s\" stands before [Search]");
        row("SProjektSchluesselUnbekannt", SProjektSchluesselUnbekannt, "unbekannter Schlüssel \"%s\"",
            "unknown key \"%s\"");
        row("SProjektSchluesselDoppelt", SProjektSchluesselDoppelt,
            "Schlüssel \"%s\" steht zweimal (zuerst in Zeile %d)", "key \"%s\" is given twice (first on line %d)");
        row("SProjektWertFalsch", SProjektWertFalsch, "Schlüssel \"%s\": \"%s\" ist kein gültiger Wert (erwartet: %s)",
            "key \"%s\": \"%s\" is no valid value (expected %s)");
        row("SErwartetSchalter", SErwartetSchalter, "0 oder 1", "0 or 1");
        // The upper bound named in the text is the largest 32-bit signed integer.
        row("SErwartetAnzahl", SErwartetAnzahl, "eine ganze Zahl von 0 bis 2147483647", "a whole number from 0 to 2147483647");
        row("SErwartetProzent", SErwartetProzent, "eine Zahl von 0 bis 100", "a number from 0 to 100");
        row("SErwartetText", SErwartetText, "einen Wert, der nicht leer ist", "a value that is not empty");
        row("SErwartetEndungen", SErwartetEndungen, "Dateiendungen durch Kommas getrennt, z. B. pas,pp,inc",
            "file extensions separated by commas, e.g. pas,pp,inc");
        row("SDupliziert", SDupliziert, "%s %% dupliziert", "%s %% duplicated");
        row("SBerichtImBrowserOeffnen", SBerichtImBrowserOeffnen, "Bericht im Browser öffnen?",
            "Open the report in the browser?");
        row("SDateiFilter", SDateiFilter, "Datei %s", "file %s");
        row("SAlsBekanntEingetragen", SAlsBekanntEingetragen, "%d Blöcke als bekannt eingetragen in %s",
            "Marked %d blocks as known in %s");
        row("SBekannteDuplikate", SBekannteDuplikate, "%d bekannte Duplikate aus der Baseline",
            "%d known duplicates from the baseline");
        row("SBaselineKenntKeines", SBaselineKenntKeines, "Die Baseline kennt keines der %d gefundenen Duplikate: mit einer anderen Projektwurzel oder von einer anderen Art der Suche gemacht?",
            "The baseline knows none of the %d duplicates found: was it made with another project root or by another kind of search?");
        row("SBaselineArtFalsch", SBaselineArtFalsch, "Die Baseline-Datei %s stammt von einer Suche, die %s vergleicht; diese Suche vergleicht %s.",
            "The baseline file %s was made by a search that compares %s; this search compares %s.");
        row("SVergleichtZeilen", SVergleichtZeilen, "Zeilen", "lines");
        row("SVergleichtToken", SVergleichtToken, "Pascal-Token", "Pascal tokens");
        row("SBaselineIstBericht", SBaselineIstBericht, "Die Datei %s ist ein json-Bericht, keine Baseline-Datei: in sie wird nichts eingetragen.",
            "The file %s is a json report, not a baseline file: nothing is entered into it.");
        row("SBaselineUnbrauchbar", SBaselineUnbrauchbar, "Die Baseline-Datei ist nicht verwendbar: %s",
            "The baseline file cannot be used: %s");
        row("SDateiNichtGeschrieben", SDateiNichtGeschrieben, "Die Datei %s konnte nicht geschrieben werden.",
            "Unable to write the file %s.");
        row("SGitNichtGelesen", SGitNichtGelesen, "Die Regeln von Git werden nicht angewandt, jede Datei wird durchsucht: %s",
            "Git's ignore rules are not applied, every file is searched: %s");
        row("SGitIgnoriert", SGitIgnoriert, "%d von Git ignorierte Dateien und Ordner ausgelassen",
            "Left out %d files and folders that git ignores");

        using namespace FormTexts;
        // Captions of forms and controls come from the FormTexts namespace and switch language
        // like the message texts; some are the same in both languages.
        row("frmAnalyse", frmAnalyse, "Sourcecode Vuvizavever", "Sourcecode Vuvizavever");
        row("lblPfad", lblPfad, "Pfad:", "Path:");
        row("btnStart", btnStart, "Start", "Start");
        row("btnStartCancel", btnStartCancel, "Abbrechen", "Cancel");
        row("chkRecurse", chkRecurse, "Unterverzeichnisse", "Subdirectories");
        row("chkFileList", chkFileList, "Dateiliste", "File list");
        row("lblHistory", lblHistory, "Zuletzt durchsucht", "Recently searched");
        row("btnHome", btnHome, "Persönlicher Ordner", "Home folder");
        row("cgDupeLevelListe", cgDupeLevelListe, "Liste", "List");
        row("cgDupeLevelHierarchie", cgDupeLevelHierarchie, "Hierarchisch", "Hierarchy");
        row("cgDupeLevelUebersicht", cgDupeLevelUebersicht, "Übersicht", "Overview");
        row("cgDupeTvOverviewName", cgDupeTvOverviewName, "Ordner / Datei", "Folder / file");
        row("cgDupeTvOverviewDateien", cgDupeTvOverviewDateien, "Dateien", "Files");
        row("cgDupeTvOverviewCodezeilen", cgDupeTvOverviewCodezeilen, "Codezeilen", "Code lines");
        row("cgDupeTvOverviewDupliziert", cgDupeTvOverviewDupliziert, "Dupliziert", "Duplicated");
        row("cgDupeTvOverviewAnteil", cgDupeTvOverviewAnteil, "Anteil", "Share");
        row("cgDupeTvMainAnzahl", cgDupeTvMainAnzahl, "Anzahl", "Occurences");
        row("cgDupeTvMainLaenge", cgDupeTvMainLaenge, "Länge", "Length");
        row("cgDupeTvDupeAnzahl", cgDupeTvDupeAnzahl, "Anzahl", "Occurences");
        row("cgDupeTvDupeQuelle", cgDupeTvDupeQuelle, "Quelle", "Source");
        row("cgDupeTvDupeZiel", cgDupeTvDupeZiel, "Ziel", "Destination");
        row("cgDupeTvDupeQuelleVon", cgDupeTvDupeQuelleVon, "Quelle von", "Source from");
        row("cgDupeTvDupeQuelleBis", cgDupeTvDupeQuelleBis, "Quelle bis", "Source to");
        row("cgDupeTvDupeZielVon", cgDupeTvDupeZielVon, "Ziel von", "Destination from");
        row("cgDupeTvDupeZielBis", cgDupeTvDupeZielBis, "Ziel bis", "Destination to");
        row("cgDupeTvDupeLaenge", cgDupeTvDupeLaenge, "Länge", "Length");
        row("cgDupeTvDupeArt", cgDupeTvDupeArt, "Art", "Kind");
        row("cgDupeTvDupeAehnlichkeit", cgDupeTvDupeAehnlichkeit, "Ähnlichkeit", "Similarity");
        row("meShowDupes", meShowDupes, "Duplikate anzeigen", "Show Duplicates");
        row("meSynch", meSynch, "Hierarchie anzeigen", "Show Hierarchy");
        row("meExportnachExcel", meExportnachExcel, "Export nach Excel", "Export to Excel");
        row("meSaveReport", meSaveReport, "Bericht speichern...", "Save Report...");
        row("meOpenInEditor", meOpenInEditor, "Im Editor öffnen", "Open in Editor");
        row("meFilterColumn", meFilterColumn, "Spalte filtern...", "Filter Column...");
        row("meClearFilters", meClearFilters, "Alle Filter entfernen", "Clear All Filters");
        row("meMarkKnown", meMarkKnown, "Als bekannt markieren", "Mark as Known");
        row("meShowKnown", meShowKnown, "Bekannte anzeigen", "Show Known");
        row("meTreeExpand", meTreeExpand, "Aufklappen", "Expand");
        row("meTreeCollapse", meTreeCollapse, "Zuklappen", "Collapse");
        row("meMarkKnownTree", meMarkKnownTree, "Als bekannt markieren", "Mark as Known");
        row("meShowDupeSub", meShowDupeSub, "Duplikate anzeigen", "Show Duplicates");
        row("meShowList", meShowList, "Liste anzeigen", "Show List");
        row("meOpenInEditorSub", meOpenInEditorSub, "Im Editor öffnen", "Open in Editor");
        row("frmEdit", frmEdit, "Duplikat anzeigen", "Show Duplicate");
        row("meEditOpenInEditor", meEditOpenInEditor, "Im Editor öffnen", "Open in Editor");
        row("chkScrollTogether", chkScrollTogether, "Gemeinsam blättern", "Scroll together");
        // Caption of the menu entry, while frmOptions below is the caption of the options window
        // itself.
        row("meOptions", meOptions, "Optionen...", "Options...");
        row("frmOptions", frmOptions, "Optionen", "Options");
        row("lblExtensions", lblExtensions, "Dateiendungen:", "File extensions:");
        row("chkWholeFile", chkWholeFile, "Ganze Dateien lesen (ohne Startmarke)", "Read whole files (no start marker)");
        row("lblExclude", lblExclude, "Ausschließen:", "Exclude:");
        row("lblExcludeHint", lblExcludeHint, "Muster, durch ; getrennt: * im Namen, ** über Verzeichnisse",
            "Patterns separated by ;: * within a name, ** across folders");
        row("grpEdited", grpEdited, "Bearbeitete Kopien", "Edited copies");
        row("chkSkipComments", chkSkipComments, "Nach Pascal-Token vergleichen (Kommentare überspringen)", "Compare by Pascal tokens (skip comments)");
        row("chkIgnoreIdentifiers", chkIgnoreIdentifiers, "Umbenannte Bezeichner finden", "Find renamed identifiers");
        row("chkIgnoreLiterals", chkIgnoreLiterals, "Geänderte Literale finden", "Find changed literals");
        // Label texts that hold %d get the current number filled in before they are shown.
        row("lblMaxGapLines", lblMaxGapLines, "Höchstens %d geänderte Zeilen überbrücken", "Join runs across at most %d changed lines");
        row("lblMinTokens", lblMinTokens, "Mindestens %d Token", "At least %d tokens");
        row("spnMinTokensDefault", spnMinTokensDefault, "Standard (%d)", "default (%d)");
        row("chkEveryRun", chkEveryRun, "Jeden maximalen Lauf melden", "Report every maximal run");
        row("chkGitignore", chkGitignore, "Von Git ignorierte Dateien auslassen", "Leave out files git ignores");
    }

    // The same function pointer is called in German, after SwitchTo("EN"), and after Initialise,
    // so each call reads the text of the language in use at that moment.
    void texts()
    {
        QFETCH(TextFunction, text);
        QFETCH(QString, german);
        QFETCH(QString, english);
        // Precondition of every row: the language is German, which cleanup restores after each
        // test function.
        QCOMPARE(Localizer().CurrentLanguage(), QString("DE"));
        QCOMPARE(text(), german);
        // If the switch fails, LastError is shown as the failure message.
        QVERIFY2(Localizer().SwitchTo("EN"), qPrintable(Localizer().LastError()));
        QCOMPARE(Localizer().CurrentLanguage(), QString("EN"));
        QCOMPARE(text(), english);
        Localizer().Initialise();
        QCOMPARE(text(), german);
    }

    // Qt's own texts follow the window's language: a dialog's Cancel and a file
    // dialog's labels in German, Qt's English after the switch.
    void qtsOwnTextsFollowTheLanguage()
    {
        Localizer().Initialise();
        // Initialise also sets Qt's own catalogue, so Qt's texts in these contexts come out in
        // German.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
        QVERIFY(Localizer().SwitchTo(QStringLiteral("EN")));
        // After the switch, Qt's untranslated English source text is returned.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        Localizer().Initialise();
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }

    void openWindowsAreToldOfTheSwitch()
    {
        TLanguageWatcher window;
        // processEvents lets a posted language event reach the window before the check.
        QVERIFY(Localizer().SwitchTo("EN"));
        QCoreApplication::processEvents();
        QVERIFY(window.Changed);
    }

    void missingTranslationStaysGerman()
    {
        QTemporaryDir empty;
        // A localizer whose translation folder is empty cannot load English.
        TLocalizer localizer(empty.path());
        QVERIFY(!localizer.SwitchTo("EN"));
        // The error names the folder that was searched, so a user can see where the file was
        // expected.
        QVERIFY2(localizer.LastError().contains(empty.path()), qPrintable(localizer.LastError()));
        QCOMPARE(localizer.CurrentLanguage(), QString("DE"));
        // SLese reads the global localizer, which cleanup left in German; the failed local switch
        // did not change it.
        QCOMPARE(SLese(), QString("Lese: "));
    }

    void unknownLanguage()
    {
        TLocalizer localizer;
        // With the default folder, an unknown language code fails with a non-empty error and
        // leaves German in use.
        QVERIFY(!localizer.SwitchTo("FR"));
        QVERIFY(!localizer.LastError().isEmpty());
        QCOMPARE(localizer.CurrentLanguage(), QString("DE"));
    }

    // Only the first argument after the program name is checked, and case matters: "/en" and a
    // later "/EN" do not count. "C:/ENV" counts because it holds "/EN". The program name itself is
    // never checked.
    void wantsEnglish_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("expected");
        QTest::newRow("/EN first") << QStringList{"twinwatch", "/EN"} << true;
        QTest::newRow("/en") << QStringList{"twinwatch", "/en"} << false;
        QTest::newRow("/EN second") << QStringList{"twinwatch", "/x", "/EN"} << false;
        QTest::newRow("inside a path") << QStringList{"twinwatch", "C:/ENV"} << true;
        QTest::newRow("no argument") << QStringList{"twinwatch"} << false;
        QTest::newRow("program name only") << QStringList{"/EN/twinwatch"} << false;
    }

    void wantsEnglish()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, expected);
        QCOMPARE(TLocalizer::WantsEnglish(arguments), expected);
    }

    // Each row gives the command line and whether the English translation can be found. The
    // expected results are whether English ends up in use and whether exactly one error box was
    // shown.
    void commandLineLanguage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("translationThere");
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("errorShown");
        QTest::newRow("English") << QStringList{"tw", "/EN"} << true << true << false;
        QTest::newRow("German asked") << QStringList{"tw", "/en"} << true << false << false;
        QTest::newRow("translation missing") << QStringList{"tw", "/EN"} << false << false << true;
    }

    void commandLineLanguage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, translationThere);
        QFETCH(bool, english);
        QFETCH(bool, errorShown);
        QTemporaryDir empty;
        // The default translation folder can load English, while an empty folder makes the switch
        // fail.
        TLocalizer localizer(translationThere ? TLocalizer::DefaultTranslationFolder : empty.path());
        // The message boxes' calls are read from boxes, so no modal dialog opens during the test.
        TFakeMessageBoxes boxes;
        QCOMPARE(ApplyCommandLineLanguage(localizer, arguments), english);
        // The form text shows which language the call left in effect.
        QCOMPARE(FormTexts::lblPfad(), english ? QString("Path:") : QString("Pfad:"));
        QCOMPARE(boxes.Calls.size(), errorShown ? 1 : 0);
        if (errorShown) {
            QCOMPARE(boxes.Calls[0].Kind, QString("Error"));
            QCOMPARE(boxes.Calls[0].Title, QString("Localizer Error"));
            // The error box shows the localizer's own LastError text under the fixed title
            // "Localizer Error".
            QCOMPARE(boxes.Calls[0].Text, localizer.LastError());
            QVERIFY(!boxes.Calls[0].Text.isEmpty());
        }
    }

    void translationIsEmbedded()
    {
        // Checks that the English catalogue is present in the Qt resources at this path.
        QVERIFY(QFile::exists(":/i18n/twinwatch_en.qm"));
    }

    // The words follow the language and the numbers follow the given locale, independently of each
    // other. Counts are grouped by thousands, and milliseconds are shown as seconds with two
    // decimals: 1234 ms gives "1,23" in German and "1.23" in US English, and 1234567 ms gives
    // "1.234,57" and "1,234.57".
    void summary_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("expected");
        const QLocale de(QLocale::German, QLocale::Germany);
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("German 1234 ms") << false << de << qint64(1234)
            << "123.456 Zeilen aus 12 Dateien gelesen und 3 Duplikate in 1,23 s gefunden. 9.876.543.210 Zeilen verglichen";
        QTest::newRow("German 1234567 ms") << false << de << qint64(1234567)
            << "123.456 Zeilen aus 12 Dateien gelesen und 3 Duplikate in 1.234,57 s gefunden. 9.876.543.210 Zeilen verglichen";
        QTest::newRow("English 1234 ms") << true << us << qint64(1234)
            << "Read 123,456 lines in 12 files and found 3 duplicates in 1.23 s. Compared 9,876,543,210 lines";
        QTest::newRow("English 1234567 ms") << true << us << qint64(1234567)
            << "Read 123,456 lines in 12 files and found 3 duplicates in 1,234.57 s. Compared 9,876,543,210 lines";
        // German words with US numbers; 0 ms gives "0.00".
        QTest::newRow("German text, English numbers") << false << us << qint64(0)
            << "123,456 Zeilen aus 12 Dateien gelesen und 3 Duplikate in 0.00 s gefunden. 9,876,543,210 Zeilen verglichen";
        // Even with the C locale, the counts and the seconds are grouped with commas.
        QTest::newRow("C locale still groups") << false << QLocale::c() << qint64(1234567)
            << "123,456 Zeilen aus 12 Dateien gelesen und 3 Duplikate in 1,234.57 s gefunden. 9,876,543,210 Zeilen verglichen";
    }

    void summary()
    {
        QFETCH(bool, english);
        QFETCH(QLocale, locale);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, expected);
        // Only English rows switch; cleanup puts German back afterwards.
        if (english)
            QVERIFY(Localizer().SwitchTo("EN"));
        // 9876543210 needs more than 32 bits, so the compared-lines count is 64-bit; the LL suffix
        // keeps the literal so.
        QCOMPARE(FormatSummary(locale, 123456, 12, 3, elapsedMs, 9876543210LL), expected);
    }

    // Each %s and %d takes the next argument in order, and %% becomes one percent sign. A
    // placeholder with no argument left, or an unknown sequence such as %x or a lone %, stays as
    // written. Text put in from an argument is not scanned again, so an argument "%s" stays
    // literal.
    void substituteArgs_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("edit header") << "%s (%d-%d)" << QStringList{"a.pas", "3", "9"} << "a.pas (3-9)";
        QTest::newRow("status") << "Analysiere Duplikate ... (noch %s)" << QStringList{"0:01:02"}
                                << "Analysiere Duplikate ... (noch 0:01:02)";
        QTest::newRow("percent sign") << "100%% %s" << QStringList{"x"} << "100% x";
        QTest::newRow("argument with placeholder") << "%s %s" << QStringList{"%s", "b"} << "%s b";
        QTest::newRow("too few arguments") << "%s-%d" << QStringList{"a"} << "a-%d";
        QTest::newRow("other percent") << "%x %" << QStringList{"a"} << "%x %";
    }

    void substituteArgs()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QCOMPARE(SubstituteArgs(format, args), expected);
    }
};

QTEST_MAIN(TestTexts)
#include "tst_texts.moc"
