// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names and source lines between the engine's bytes and Qt's strings.
//
// File names are opened by their bytes as the file system holds them; a name
// that is not UTF-8 (an old Latin-1 name from Windows) cannot make the round
// trip through a QString. Their text is for display only.
//
// Source lines are shown as UTF-8 when they are valid UTF-8 and as Latin-1
// otherwise, line by line, so that an old file with a few accented letters
// still shows them. A line longer than MaxShownLineBytes is shown cut, with a
// mark that tells its full length: the source panes lay out a line as a whole,
// and a line of megabytes would keep the window busy for most of a minute.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t MaxShownLineBytes = 10000;

// The bytes of a name typed by the user, for the engine.
std::string NativeFileName(const QString& fileName);
// The text shown for a file name: valid UTF-8 as it is, a backslash doubled and any other
// byte as \xHH, so that two names never look alike (reports/Utf8.h).
QString DisplayFileName(QByteArrayView fileName);

QString SourceLineText(std::string_view line);
// Where byte Offset of a line as written lies in the UTF-8 of SourceLineText: the same
// for a UTF-8 line, further on for one read as Latin-1; -1 beyond the part shown of a
// line shown cut.
qsizetype ShownOffset(std::string_view line, std::size_t offset);
// The lines joined by "\n" (no line break after the last one).
QString SourceLinesText(const std::vector<std::string>& lines);

// The whole text of a file, its lines counted as the duplicate search
// counts them and joined by "\n". Throws tw::TFileError.
QString LoadSourceText(const QByteArray& fileName);
