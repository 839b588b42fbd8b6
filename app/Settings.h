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
// search does it (tw::SearchMarker); MinLines = max(value in the file, 4).
void LoadSettings(TSettings& settings, const QString& defaultPath, const QString& defaultFontName,
                  int defaultFontSize);

// Writes Path, StartLine, MinLines, Indexed, Recurse, UseFileList,
// Extensions, WholeFile, Exclude, the font name and size and the history in
// one opening of the settings file (never UiStyle, NativeStyle or Editor).
// Throws TIniError when the file cannot be written.
void SaveSettings(const TSettings& settings);

// The command that opens a file in the user's editor (Config, key Editor), or
// empty without one. Read afresh, so that an edit of the file counts at once.
QString LoadEditorCommand();
