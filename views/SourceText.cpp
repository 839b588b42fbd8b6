// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/SourceText.h"

#include "engine/Utf8.h"
#include "texts/Localizer.h"

#include "engine/TextFile.h"
#include "texts/PrjConst.h"

#include <QFile>
#include <QLocale>

#include <algorithm>

namespace {

bool IsUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The characters of a line: its code points when it is UTF-8, else its bytes.
qint64 CharacterCount(std::string_view line, bool utf8)
{
    if (!utf8)
        return static_cast<qint64>(line.size());
    return static_cast<qint64>(std::count_if(line.begin(), line.end(), [](char c) { return !IsUtf8Continuation(c); }));
}

QString CutMark(qint64 characters)
{
    // Numbers in the window's language, not the system's.
    QLocale withGroups = Localizer().Locale();
    withGroups.setNumberOptions(withGroups.numberOptions() & ~QLocale::OmitGroupSeparator);
    return SubstituteArgs(SZeileGekuerzt(), {withGroups.toString(characters)});
}

QString DecodeLine(std::string_view line, bool utf8)
{
    const QByteArrayView bytes(line.data(), static_cast<qsizetype>(line.size()));
    return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

bool IsUtf8(std::string_view line)
{
    return QByteArrayView(line.data(), static_cast<qsizetype>(line.size())).isValidUtf8();
}

// The bytes of a line that are shown: all, or those before the cut of a long line.
std::size_t ShownBytes(std::string_view line, bool utf8)
{
    if (line.size() <= MaxShownLineBytes)
        return line.size();
    std::size_t cut = MaxShownLineBytes;
    while (utf8 && cut > 0 && IsUtf8Continuation(line[cut]))
        --cut;
    return cut;
}

} // namespace

std::string NativeFileName(const QString& fileName)
{
    return QFile::encodeName(fileName).toStdString();
}

QString DisplayFileName(QByteArrayView fileName)
{
    return QString::fromStdString(tw::EscapedName(std::string_view(fileName.data(), static_cast<std::size_t>(fileName.size()))));
}

QString SourceLineText(std::string_view line)
{
    // The whole line decides how it is read, also when only its start is shown.
    const bool utf8 = IsUtf8(line);
    const std::size_t shown = ShownBytes(line, utf8);
    if (shown == line.size())
        return DecodeLine(line, utf8);
    return DecodeLine(line.substr(0, shown), utf8) + CutMark(CharacterCount(line, utf8));
}

qsizetype ShownOffset(std::string_view line, std::size_t offset)
{
    const bool utf8 = IsUtf8(line);
    if (offset > ShownBytes(line, utf8))
        return -1;
    if (utf8)
        return static_cast<qsizetype>(offset);
    // Latin-1: every byte beyond ASCII takes two bytes in UTF-8.
    const auto high = std::count_if(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(offset),
                                    [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; });
    return static_cast<qsizetype>(offset) + static_cast<qsizetype>(high);
}

QString SourceLinesText(const std::vector<std::string>& lines)
{
    QString text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0)
            text += u'\n';
        text += SourceLineText(lines[k]);
    }
    return text;
}

QString LoadSourceText(const QByteArray& fileName)
{
    return SourceLinesText(tw::LoadTextLines(fileName.toStdString()));
}
