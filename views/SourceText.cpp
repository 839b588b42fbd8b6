#include "views/SourceText.h"

#include "TextFile.h"

#include <QFile>
#include <QStringDecoder>

std::string NativeFileName(const QString& fileName)
{
    return QFile::encodeName(fileName).toStdString();
}

QString DisplayFileName(const std::string& fileName)
{
    return QFile::decodeName(QByteArray::fromStdString(fileName));
}

QString SourceLineText(std::string_view line)
{
    const QByteArrayView bytes(line.data(), static_cast<qsizetype>(line.size()));
    // Stateless: an incomplete sequence at the end counts as an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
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

QString LoadSourceText(const QString& fileName)
{
    return SourceLinesText(tw::LoadTextLines(NativeFileName(fileName)));
}
