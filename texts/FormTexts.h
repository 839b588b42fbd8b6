// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Captions of the program's windows and controls.
//
// FormTexts: captions that follow the language. Each function returns the
// caption in the current language; the functions are named after the control
// (or window) that carries the caption. Translation context is the window
// class, the control name is the disambiguation, so twinwatch_en.ts holds one
// entry per control. Set captions when a window is built, and again on
// QEvent::LanguageChange (Localizer.h installs the English texts while the
// main window is being built).
//
// FixedTexts: texts that read the same in every language.

#include <QCoreApplication>
#include <QString>

namespace FormTexts {

namespace detail {
inline QString Analyse(const char* german, const char* control)
{
    return QCoreApplication::translate("TfrmAnalyse", german, control);
}
inline QString Edit(const char* german, const char* control)
{
    return QCoreApplication::translate("TfrmEdit", german, control);
}
inline QString Options(const char* german, const char* control)
{
    return QCoreApplication::translate("TfrmOptions", german, control);
}
} // namespace detail

// Main window TfrmAnalyse
inline QString frmAnalyse() { return detail::Analyse("Sourcecode Vuvizavever", "frmAnalyse"); }
inline QString lblPfad() { return detail::Analyse("Pfad:", "lblPfad"); }
inline QString btnStart() { return detail::Analyse("Start", "btnStart"); }
// btnStart while a search runs: pressing it cancels the search.
inline QString btnStartCancel() { return detail::Analyse("Abbrechen", "btnStartCancel"); }
inline QString chkRecurse() { return detail::Analyse("Unterverzeichnisse", "chkRecurse"); }
inline QString chkFileList() { return detail::Analyse("Dateiliste", "chkFileList"); }

// Drop-down of the path box
inline QString lblHistory() { return detail::Analyse("Zuletzt durchsucht", "lblHistory"); }
inline QString btnHome() { return detail::Analyse("Persönlicher Ordner", "btnHome"); }
// Item of the window menu that opens the options dialog
inline QString meOptions() { return detail::Analyse("Optionen...", "meOptions"); }

// Grid levels (tabs)
inline QString cgDupeLevelListe() { return detail::Analyse("Liste", "cgDupeLevelListe"); }
inline QString cgDupeLevelHierarchie() { return detail::Analyse("Hierarchisch", "cgDupeLevelHierarchie"); }
// How much of the code is duplicated, by folder and file.
inline QString cgDupeLevelUebersicht() { return detail::Analyse("Übersicht", "cgDupeLevelUebersicht"); }

// Columns of the overview
inline QString cgDupeTvOverviewName() { return detail::Analyse("Ordner / Datei", "cgDupeTvOverviewName"); }
inline QString cgDupeTvOverviewDateien() { return detail::Analyse("Dateien", "cgDupeTvOverviewDateien"); }
inline QString cgDupeTvOverviewCodezeilen() { return detail::Analyse("Codezeilen", "cgDupeTvOverviewCodezeilen"); }
inline QString cgDupeTvOverviewDupliziert() { return detail::Analyse("Dupliziert", "cgDupeTvOverviewDupliziert"); }
inline QString cgDupeTvOverviewAnteil() { return detail::Analyse("Anteil", "cgDupeTvOverviewAnteil"); }

// Columns of the group view
inline QString cgDupeTvMainAnzahl() { return detail::Analyse("Anzahl", "cgDupeTvMainAnzahl"); }
inline QString cgDupeTvMainLaenge() { return detail::Analyse("Länge", "cgDupeTvMainLaenge"); }

// Columns of the list view (and of the detail view copied from it)
inline QString cgDupeTvDupeAnzahl() { return detail::Analyse("Anzahl", "cgDupeTvDupeAnzahl"); }
inline QString cgDupeTvDupeQuelle() { return detail::Analyse("Quelle", "cgDupeTvDupeQuelle"); }
inline QString cgDupeTvDupeZiel() { return detail::Analyse("Ziel", "cgDupeTvDupeZiel"); }
inline QString cgDupeTvDupeQuelleVon() { return detail::Analyse("Quelle von", "cgDupeTvDupeQuelleVon"); }
inline QString cgDupeTvDupeQuelleBis() { return detail::Analyse("Quelle bis", "cgDupeTvDupeQuelleBis"); }
inline QString cgDupeTvDupeZielVon() { return detail::Analyse("Ziel von", "cgDupeTvDupeZielVon"); }
inline QString cgDupeTvDupeZielBis() { return detail::Analyse("Ziel bis", "cgDupeTvDupeZielBis"); }
inline QString cgDupeTvDupeLaenge() { return detail::Analyse("Länge", "cgDupeTvDupeLaenge"); }
// Shown for the results of a search for edited copies only.
inline QString cgDupeTvDupeArt() { return detail::Analyse("Art", "cgDupeTvDupeArt"); }
inline QString cgDupeTvDupeAehnlichkeit() { return detail::Analyse("Ähnlichkeit", "cgDupeTvDupeAehnlichkeit"); }

// Pop-up menu of the list view
inline QString meShowDupes() { return detail::Analyse("Duplikate anzeigen", "meShowDupes"); }
inline QString meSynch() { return detail::Analyse("Hierarchie anzeigen", "meSynch"); }
inline QString meExportnachExcel() { return detail::Analyse("Export nach Excel", "meExportnachExcel"); }
// Writes every pair of the last search as a report in a format chosen by the user.
inline QString meSaveReport() { return detail::Analyse("Bericht speichern...", "meSaveReport"); }
inline QString meOpenInEditor() { return detail::Analyse("Im Editor öffnen", "meOpenInEditor"); }
inline QString meFilterColumn() { return detail::Analyse("Spalte filtern...", "meFilterColumn"); }
inline QString meClearFilters() { return detail::Analyse("Alle Filter entfernen", "meClearFilters"); }
// Enters the blocks of the selected pairs into the project's baseline file: later searches
// leave their pairs out.
inline QString meMarkKnown() { return detail::Analyse("Als bekannt markieren", "meMarkKnown"); }
// Checkable, also in the window menu: the pairs the baseline knows show greyed.
inline QString meShowKnown() { return detail::Analyse("Bekannte anzeigen", "meShowKnown"); }

// Pop-up menu of the group view
inline QString meTreeExpand() { return detail::Analyse("Aufklappen", "meTreeExpand"); }
inline QString meTreeCollapse() { return detail::Analyse("Zuklappen", "meTreeCollapse"); }
// In the menus of group rows and of detail rows.
inline QString meMarkKnownTree() { return detail::Analyse("Als bekannt markieren", "meMarkKnownTree"); }

// Pop-up menu of the detail view
inline QString meShowDupeSub() { return detail::Analyse("Duplikate anzeigen", "meShowDupeSub"); }
inline QString meShowList() { return detail::Analyse("Liste anzeigen", "meShowList"); }
inline QString meOpenInEditorSub() { return detail::Analyse("Im Editor öffnen", "meOpenInEditorSub"); }

// Comparison window TfrmEdit
inline QString frmEdit() { return detail::Edit("Duplikat anzeigen", "frmEdit"); }
inline QString meEditOpenInEditor() { return detail::Edit("Im Editor öffnen", "meOpenInEditor"); }
// Whether both files scroll together, aligned at their duplicated lines.
inline QString chkScrollTogether() { return detail::Edit("Gemeinsam blättern", "chkScrollTogether"); }

// Options dialog TfrmOptions: which files a run reads and what it leaves out
inline QString frmOptions() { return detail::Options("Optionen", "frmOptions"); }
inline QString lblExtensions() { return detail::Options("Dateiendungen:", "lblExtensions"); }
inline QString chkWholeFile() { return detail::Options("Ganze Dateien lesen (ohne Startmarke)", "chkWholeFile"); }
inline QString lblExclude() { return detail::Options("Ausschließen:", "lblExclude"); }
inline QString lblExcludeHint()
{
    return detail::Options("Muster, durch ; getrennt: * im Namen, ** über Verzeichnisse", "lblExcludeHint");
}
// How lines compare when the copies looked for were edited.
inline QString grpEdited() { return detail::Options("Bearbeitete Kopien", "grpEdited"); }
inline QString chkSkipComments()
{
    return detail::Options("Nach Pascal-Token vergleichen (Kommentare überspringen)", "chkSkipComments");
}
inline QString chkIgnoreIdentifiers() { return detail::Options("Umbenannte Bezeichner finden", "chkIgnoreIdentifiers"); }
inline QString chkIgnoreLiterals() { return detail::Options("Geänderte Literale finden", "chkIgnoreLiterals"); }
// The spin box stands where %d is: the text before it and the text after it are labels.
inline QString lblMaxGapLines() { return detail::Options("Höchstens %d geänderte Zeilen überbrücken", "lblMaxGapLines"); }
inline QString lblMinTokens() { return detail::Options("Mindestens %d Token", "lblMinTokens"); }
// The lowest value of the token spin box; %d = the default the search takes then.
inline QString spnMinTokensDefault() { return detail::Options("Standard (%d)", "spnMinTokensDefault"); }
inline QString chkEveryRun() { return detail::Options("Jeden maximalen Lauf melden", "chkEveryRun"); }
// Folder walks leave out what the rules of git ignore (.gitignore and the like).
inline QString chkGitignore() { return detail::Options("Von Git ignorierte Dateien auslassen", "chkGitignore"); }

} // namespace FormTexts

namespace FixedTexts {

// Caption of the checksum column in the list view and the group view (cgDupeTvMainCheckSum).
inline constexpr const char* ChecksumColumn = "#";
// Item appended to the main window's system menu.
inline constexpr const char* FontMenuItem = "Font...";
// Header labels of the comparison window: file name, first line, last line.
inline constexpr const char* EditHeader = "%s (%d-%d)";
// Save dialog of the spreadsheet export: filter, default extension, default file name.
inline constexpr const char* ExportFilter = "Excel Files|*.xls";
inline constexpr const char* ExportDefaultExt = "xls";
inline constexpr const char* ExportDefaultName = "Twinwatch";
// Message box titles (see settings/MessageBoxes.h).
inline constexpr const char* WarningTitle = "Warning";
inline constexpr const char* ConfirmTitle = "Confirm";
inline constexpr const char* LocalizerErrorTitle = "Localizer Error";

} // namespace FixedTexts
