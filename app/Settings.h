// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's settings and their place in the settings file.
//
// [Config]                       [Layout]
// Path=...                       frmAnalyse.Font.Name=...
// StartLine=IMPLEMENTATION       frmAnalyse.Font.Size=8
// MinLines=4
// Indexed=1
// Recurse=0
// UseFileList=0
// Extensions=pas                 (the options dialog's three: source files,
// WholeFile=0                     reading from the first line, and patterns
// Exclude=                        left out, separated by ";")
// SkipComments=0                 (how lines compare: by their Pascal tokens, with
// IgnoreIdentifiers=0             renamed identifiers and changed literals; runs
// IgnoreLiterals=0                joined across changed lines; the fewest tokens of
// MaxGapLines=0                   a pair, -1 for the search's default; every
// MinTokens=-1                    maximal run)
// EveryRun=0
// Gitignore=0                    (folder walks leave out what git ignores)
// ShowKnown=0                    (the pairs a baseline knows show, greyed)
// (UiStyle, NativeStyle: read only; they can be changed by editing the file)
// (Editor: read only, see app/EditorCommand.h; read each time it is used)
//
// [History]                      the paths searched last, the latest first; a file
// Path1=...                      without this section loads with an empty history
// ...
// Path10=...

#include <QString>
#include <QStringList>

struct TSettings {
    QString Path;                                        // path box value
    QString StartLine = QStringLiteral("IMPLEMENTATION"); // start marker, upper case
    int MinLines = 4;          // the shortest block reported, in lines (at least 4)
    bool Indexed = true;
    bool Recurse = false;      // "Unterverzeichnisse"
    int UiStyle = 2;           // look and feel: 0 flat, 1 Office 11, 2 standard, 3 ultra-flat
    bool NativeStyle = true;   // controls drawn by the system's theme
    bool UseFileList = false;  // "Dateiliste"
    QString Extensions = QStringLiteral("pas"); // name endings of source files, comma-separated
    bool WholeFile = false;    // every file from its first line, no start marker
    QString Exclude;           // patterns of files and folders left out, separated by ";"
    // Finding edited copies (tw::TSearchOptions has the same fields).
    bool SkipComments = false;      // lines compare by their Pascal tokens
    bool IgnoreIdentifiers = false; // identifiers by a consistent renaming
    bool IgnoreLiterals = false;    // any number for any number, any string for any string
    int MaxGapLines = 0;            // changed lines a pair may hold between its runs (0 or more)
    int MinTokens = -1;             // below 0: the search's default for its kind
    bool EveryRun = false;          // every maximal run rather than the line search's
    bool Gitignore = false;    // folder walks leave out what git ignores
    bool ShowKnown = false;    // "Bekannte anzeigen": the pairs a baseline knows show greyed
    QString FontName;          // main window font
    int FontSize = 0;          // points
    QStringList History;       // the last paths searched, the latest first
};

// How many searched paths the history keeps.
inline constexpr int MaxHistory = 10;

// `history` with `path` in front (and nowhere else), at most MaxHistory long.
QStringList AddToHistory(const QStringList& history, const QString& path);

// Reads all settings from the settings file in one opening. The defaults of
// the path and the font are the caller's (the executable's folder with a
// trailing separator, see ExecutableFolder(), and the window's current font);
// the others are those of a default TSettings. StartLine is upper-cased as the
// search does it (tw::SearchMarker); MinLines = max(value in the file, 4);
// MaxGapLines = max(value, 0), and any negative MinTokens is -1.
void LoadSettings(TSettings& settings, const QString& defaultPath, const QString& defaultFontName,
                  int defaultFontSize);

// Writes Path, StartLine, MinLines, Indexed, Recurse, UseFileList,
// Extensions, WholeFile, Exclude, the options of edited copies (SkipComments to
// EveryRun), Gitignore, ShowKnown, the font name and size and the history in
// one opening of the settings file (never UiStyle, NativeStyle or Editor).
// Throws TIniError when the file cannot be written.
void SaveSettings(const TSettings& settings);

// The command that opens a file in the user's editor (Config, key Editor), or
// empty without one. Read afresh, so that an edit of the file counts at once.
QString LoadEditorCommand();
