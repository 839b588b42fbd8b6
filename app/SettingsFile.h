#pragma once
// Where the program keeps its settings: an ini file named after the running
// executable, beside it (/opt/tw/twinwatch -> /opt/tw/twinwatch.ini,
// C:\Tools\Scan.exe -> C:\Tools\Scan.ini). Needs a QCoreApplication.

#include <QString>

// The settings file's full name. Derive it anew each time the file is opened.
QString SettingsFileName();

// Makes SettingsFileName() return `fileName` (tests); an empty name goes back
// to the name derived from the executable.
void SetSettingsFileNameForTesting(const QString& fileName);

// The executable's folder in native notation, ending in a path separator.
QString ExecutableFolder();

// `fileName` with the extension of its last path component (from its last
// ".") replaced by `extension` (given with its dot), or `extension` appended
// when there is none: ChangeFileExt("/a.b/tw", ".ini") == "/a.b/tw.ini".
QString ChangeFileExt(const QString& fileName, const QString& extension);
