// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program keeps its settings: an ini file named after the running
// executable. A portable copy (a build folder, a folder unpacked anywhere)
// keeps it beside the executable (/opt/tw/twinwatch -> /opt/tw/twinwatch.ini,
// C:\Tools\Scan.exe -> C:\Tools\Scan.ini). An installed copy never writes into
// its program folder: it keeps the file in the user's configuration folder
// (~/.config/twinwatch/twinwatch.ini, or under $XDG_CONFIG_HOME). Needs a
// QCoreApplication.

#include <QString>
#include <QStringList>

// The settings file's full name. Derive it anew each time the file is opened.
QString SettingsFileName();

// Makes SettingsFileName() return `fileName` (tests); an empty name goes back
// to the name derived from the executable.
void SetSettingsFileNameForTesting(const QString& fileName);

// The folders an installed executable runs from: the bin folder of the prefix
// the program was built for, and the system's own program folders.
QStringList InstalledProgramFolders();

// The settings file of `executable`. The copy counts as installed when its
// folder is one of `installedFolders` (compared after resolving links) or lies
// in an installed tree (`<prefix>/bin` beside
// `<prefix>/share/applications/twinwatch.desktop`), unless a file
// `twinwatch.portable` beside the executable makes it portable. An installed
// copy's file is `<configHome>/twinwatch/<name>.ini`, and that folder is
// created; a portable copy's file is `<name>.ini` beside the executable.
QString SettingsFileFor(const QString& executable, const QStringList& installedFolders, const QString& configHome);

// The executable's folder in native notation, ending in a path separator.
QString ExecutableFolder();

// `fileName` with the extension of its last path component (from its last
// ".") replaced by `extension` (given with its dot), or `extension` appended
// when there is none: ChangeFileExt("/a.b/tw", ".ini") == "/a.b/tw.ini".
QString ChangeFileExt(const QString& fileName, const QString& extension);
