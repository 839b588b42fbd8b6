#pragma once
// File names and source lines between the engine's bytes and Qt's strings.
//
// File names go through QFile::encodeName / decodeName. Source lines are
// shown as UTF-8 when they are valid UTF-8 and as Latin-1 otherwise, line by
// line, so that an old file with a few accented letters still shows them.

#include <QString>

#include <string>
#include <string_view>
#include <vector>

std::string NativeFileName(const QString& fileName);
QString DisplayFileName(const std::string& fileName);

QString SourceLineText(std::string_view line);
// The lines joined by "\n" (no line break after the last one).
QString SourceLinesText(const std::vector<std::string>& lines);

// The whole text of a file, its lines counted as the duplicate search
// counts them and joined by "\n". Throws tw::TFileError.
QString LoadSourceText(const QString& fileName);
