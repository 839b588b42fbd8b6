// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Status and message texts of the program ("resource strings").
//
// Each function returns its text in the current language: German unless the
// language service (Localizer.h) has switched to English. Fetch a text at the
// moment it is shown, never cache it. The texts keep their %s / %d / %n
// placeholders; fill them with SubstituteArgs() (or FormatSummary() for the
// summary line).

#include <QLocale>
#include <QString>
#include <QStringList>

// Historic string-resource ids are given in brackets.

// [64934] Status line while lines are compared; %s = remaining time as a time of day.
QString SAnalysiereDuplikate();
// [64935] Summary after a run; %d lines read, %d files read, %d duplicate pairs,
// %n seconds, %d lines compared (same order in every language).
QString SDZeilenGelesenUn();
// [64936] Question after a spreadsheet export; %s = the file written.
QString SErzeugteDateiSAnzeigen();
// [64937] Warning when a run finds no source file.
QString SKeineDateienGefund();
// [64938] Warning when a run finds no duplicate.
QString SKeineDuplikateGefund();
// [64939] Status line while files are read, followed directly by the file name.
QString SLese();
// [64940] Status line when a run starts.
QString SSucheDateien();
// [64941] Status line while the result grid is filled.
QString SVisualisiere();
// Warning of the options dialog when its list of file extensions names no valid
// ending; %s = the list as typed.
QString SUngueltigeEndungen();
// Mark at the end of a source line shown cut; %d = the line's full length in characters.
QString SZeileGekuerzt();

// Status line after a jump to the list had to remove column filters to show its
// target; %s = the captions of those columns, separated by ", ".
QString SSpaltenfilterAufgehoben();

// Error when the editor of the settings file cannot be started; %s = its command.
QString SEditorNichtGestartet();
// Error when the desktop has no application that opens a source file; %s = the file.
QString SDateiNichtGeoeffnet();
// Second line of both: where the editor is set; %s = the settings file.
QString SEditorEinstellung();

// Status line after a search was cancelled; the grid keeps the results before it.
QString SSucheAbgebrochen();
// Warning after a search; %d = the line, %s = the list file, %s = what the line names.
QString SDateilisteZeileNennt();
// Warning when the start marker can never match a line; %s = the marker.
QString SStartmarkePasstNie();
// Error of a search; %s = the file. The system's own words follow on a line of their own.
QString SDateiNichtLesbar();
// Error of a search that ran out of memory.
QString SZuWenigSpeicher();
// Status line after "Bericht speichern..."; %s = the file written.
QString SBerichtGespeichert();

// Warning after a search; %s = a link met in a folder that leads nowhere.
QString SVerweisInsLeere();
// Line of the warning after a search, for a file or folder it could not read; %s = its name, %s = the reason in the system's words.
QString SAusgelassen();
// Last line of a long warning after a search; %d = the lines not shown.
QString SUndWeitere();
// Warning when the path to search names nothing; %s = the path.
QString SPfadNichtGefunden();

// Warning after a search; %s = a file that looks binary.
QString SBinaerDatei();

// Line above the grid while it shows the results of an earlier search (the last one found no pair, failed or was cancelled); %s = the path searched, %s = when.
QString SFruehereErgebnisse();

// Added to the status line while column filters hide rows; %d = rows shown, %d = all rows, %s = the captions of the filtered columns.
QString SAngezeigt();

// The kind of a pair found by a search for edited copies: every line equal as the line
// search compares them; equal but for renamed identifiers or changed literals; runs
// joined across changed lines.
QString SArtGleich();
QString SArtUmbenannt();
QString SArtAehnlich();
// A whole percentage; %d = the number in the window's number format.
QString SProzent();
// Above the comparison of a pair with renamed identifiers; %s = "Old→New, ..." .
QString SUmbenannt();

// Right end of the status line after a search: the share of its code lines that are
// duplicated; %s = the share with two decimals in the window's number format.
QString SDupliziert();
// Question after an html report was saved: whether to open it in the web browser.
QString SBerichtImBrowserOeffnen();
// Named with the column filters in the status line while the list shows the pairs of one
// file only; %s = the file.
QString SDateiFilter();

// Added to the status line after a search that a project file (.twinwatch.ini) set up; %s = the file.
QString SProjektdatei();
// Error when a project file cannot be used; %s = the file, %d = the line, %s = what is wrong (one of the
// following texts).
QString SProjektdateiFehler();
// %s = the line as written.
QString SProjektZeileUnlesbar();
// %s = the section's name.
QString SProjektAbschnittUnbekannt();
// %s = the key.
QString SProjektSchluesselVorAbschnitt();
// %s = the key.
QString SProjektSchluesselUnbekannt();
// %s = the key, %d = the line it was given on first.
QString SProjektSchluesselDoppelt();
// %s = the key, %s = its value, %s = what fits (one of the following texts).
QString SProjektWertFalsch();
// What a switch of a project file takes.
QString SErwartetSchalter();
// What a count of a project file takes.
QString SErwartetAnzahl();
// What a share in per cent takes.
QString SErwartetProzent();
// What a text or a file name takes.
QString SErwartetText();
// What the list of file extensions takes.
QString SErwartetEndungen();

// Baselines of known duplicates and the ignore rules of git.
// Status line after "Als bekannt markieren"; %d = the blocks entered, %s = the baseline file.
QString SAlsBekanntEingetragen();
// Added to the status line after a search whose baseline knows pairs; %d = how many (shown
// greyed with "Bekannte anzeigen", hidden otherwise).
QString SBekannteDuplikate();
// Warning when a baseline knows none of the pairs a search found; %d = the pairs found.
QString SBaselineKenntKeines();
// Error when a baseline file was made by the other kind of search; %s = the file, %s = what it
// compares, %s = what this search compares (SVergleichtZeilen or SVergleichtToken).
QString SBaselineArtFalsch();
// What a search of lines compares.
QString SVergleichtZeilen();
// What a search by tokens compares.
QString SVergleichtToken();
// Error when the file to mark blocks known in is a json report; %s = the file.
QString SBaselineIstBericht();
// Error when a baseline file cannot be read or is malformed; %s = what is wrong, in English.
QString SBaselineUnbrauchbar();
// Error when a file cannot be written; %s = the file. The system's own words follow on a line
// of their own.
QString SDateiNichtGeschrieben();
// Warning when the ignore rules of git are asked for but the repository cannot be read; %s = why,
// in English (for a repository of another owner, with the setting safe.directory).
QString SGitNichtGelesen();
// Added to the status line; %d = the files and folders the rules of git left out.
QString SGitIgnoriert();

// Replaces the placeholders %s, %d and %n of `format` from left to right by
// the already formatted `args` ("%%" gives a single "%"). Surplus placeholders
// are left as they are, surplus arguments are ignored.
//   SubstituteArgs("%s (%d-%d)", {"a.pas", "3", "9"}) == "a.pas (3-9)"
QString SubstituteArgs(const QString& format, const QStringList& args);

// The summary line of a finished run in the current language, every number in the
// form of `locale` with its group separators: the counts (1234567 lines: "1.234.567"
// in German, "1,234,567" in English) and elapsedMs / 1000 seconds with two decimals
// (1234567 ms: "1.234,57" in German, "1,234.57" in English). The window passes the
// locale of its language (TLocalizer::Locale).
QString FormatSummary(const QLocale& locale, qint64 linesRead, int filesRead, int count,
                      qint64 elapsedMs, qint64 linesCompared);
