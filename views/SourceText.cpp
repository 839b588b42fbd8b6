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
    const bool utf8 = QByteArrayView(line.data(), static_cast<qsizetype>(line.size())).isValidUtf8();
    if (line.size() <= MaxShownLineBytes)
        return DecodeLine(line, utf8);
    std::size_t cut = MaxShownLineBytes;
    while (utf8 && cut > 0 && IsUtf8Continuation(line[cut]))
        --cut;
    return DecodeLine(line.substr(0, cut), utf8) + CutMark(CharacterCount(line, utf8));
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
