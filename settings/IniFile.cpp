// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniFile.h"

#include "reports/OutputFile.h"
#include "engine/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <string_view>

namespace {

// Byte order mark. Parse strips it from the first line only, so a file saved with a BOM still
// finds its first section. Serialise writes Text unchanged, so the BOM stays in the file.
const QByteArray Utf8Bom("\xEF\xBB\xBF");

// Qt's case-insensitive compare folds case beyond ASCII, so "Ä" and "ä" match here.
bool SameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Removes one pair of quotes only when both ends hold the same quote character. "\"x\"" gives x
// and "''" gives an empty value, while "'x\"" or a lone "\"" stays as it is.
QString StripQuotes(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// Builds the value from the most significant digit onward and stops as soon as it passes limit.
// Since limit is at most 0xFFFFFFFF and base at most 16, result * base + digit always fits in
// quint64. Empty input and any other character (sign, blank, 'x') fail.
bool ParseDigits(QStringView digits, int base, quint64 limit, quint64& result)
{
    if (digits.isEmpty())
        return false;
    result = 0;
    for (const QChar c : digits) {
        int digit;
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (base == 16 && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (base == 16 && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return false;
        result = result * base + digit;
        if (result > limit)
            return false;
    }
    return true;
}

// Decimal with optional sign, or hexadecimal as "0x..."/"0X..." (more than two
// characters) or "$...".
bool ParseInteger(const QString& text, int& value)
{
    quint64 magnitude = 0;
    // "0x" alone has only two characters, so it falls through to decimal parsing and fails at 'x'.
    if (text.size() > 2 && text.at(0) == u'0' && (text.at(1) == u'x' || text.at(1) == u'X')) {
        if (!ParseDigits(QStringView(text).mid(2), 16, 0xFFFFFFFFu, magnitude))
            return false;
        // Values above 0x7FFFFFFF wrap through the 32-bit bit pattern, so "0xFFFFFFFF" gives -1
        // and "0x80000000" gives INT_MIN.
        value = static_cast<int>(static_cast<quint32>(magnitude));
        return true;
    }
    if (text.startsWith(u'$')) {
        if (!ParseDigits(QStringView(text).mid(1), 16, 0xFFFFFFFFu, magnitude))
            return false;
        value = static_cast<int>(static_cast<quint32>(magnitude));
        return true;
    }
    QStringView digits(text);
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+')) {
        negative = digits.front() == u'-';
        digits = digits.mid(1);
    }
    // The limit is one larger for a minus sign so that "-2147483648" parses, while "2147483648" or
    // "+2147483648" fails.
    const quint64 limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    if (!ParseDigits(digits, 10, limit, magnitude))
        return false;
    // Negating in 64 bits before narrowing avoids negating 0x80000000 as an int.
    value = negative ? static_cast<int>(-static_cast<qint64>(magnitude)) : static_cast<int>(magnitude);
    return true;
}

} // namespace

TIniError::TIniError(const QString& fileName)
    : std::runtime_error(QStringLiteral("Unable to write to %1").arg(fileName).toStdString()),
      m_fileName(fileName)
{
}

TIniFile::TIniFile(const QString& fileName) : m_fileName(fileName)
{
#ifdef Q_OS_WIN
    // This platform default is replaced by the first line end found in the file, if there is one.
    m_lineEnd = "\r\n";
#else
    m_lineEnd = "\n";
#endif
    // With a missing file m_lines stays empty, and the first UpdateFile after a write creates the
    // file.
    if (!QFileInfo::exists(fileName))
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // With this flag set, UpdateFile throws instead of replacing the file with only the newly
        // written keys.
        m_unreadable = true;  // never overwrite what we could not read
        return;
    }
    const QByteArray data = file.readAll();
    bool endTaken = false;
    qsizetype start = 0;
    // Splits on LF, CR LF and a lone CR and keeps each line's own end, so Serialise reproduces the
    // file byte for byte. For example, "a\r\nb\nc" becomes "a"+"\r\n", "b"+"\n" and "c" with an
    // empty end.
    while (start < data.size()) {
        qsizetype end = start;
        while (end < data.size() && data.at(end) != '\n' && data.at(end) != '\r')
            ++end;
        Line line{data.mid(start, end - start), {}};
        if (end < data.size()) {
            // CR directly followed by LF is one two-byte end. A CR as the last byte of the data is
            // a one-byte end.
            const qsizetype endLength = (data.at(end) == '\r' && end + 1 < data.size() && data.at(end + 1) == '\n') ? 2 : 1;
            line.End = data.mid(end, endLength);
            end += endLength;
            if (!endTaken) {
                m_lineEnd = line.End;  // new lines follow the file's style
                endTaken = true;
            }
        }
        m_lines.push_back(std::move(line));
        start = end;
    }
}

TIniFile::~TIniFile()
{
    try {
        UpdateFile();
    } catch (...) {
        // A destructor must not throw; callers who care call UpdateFile() themselves.
    }
}

// Lines starting with ';' after trimming, and lines with neither '[' nor '=', are Other and never
// match a lookup. A header without ']' takes the rest of the line as its name.
TIniFile::Parsed TIniFile::Parse(std::size_t index) const
{
    Parsed result;
    QByteArray raw = m_lines[index].Text;
    if (index == 0 && raw.startsWith(Utf8Bom))
        raw.remove(0, Utf8Bom.size());
    const QString text = QString::fromUtf8(raw).trimmed();
    if (text.startsWith(u'[')) {
        qsizetype close = text.indexOf(u']');
        if (close < 0)
            close = text.size();
        result.Kind = LineKind::Section;
        // For "[ Main ] x" the name is "Main", and the text after ']' is ignored.
        result.Name = text.mid(1, close - 1).trimmed();
    } else if (!text.startsWith(u';')) {
        // Only the first '=' splits the line, so a value may itself contain '='.
        const qsizetype equals = text.indexOf(u'=');
        if (equals >= 0) {
            result.Kind = LineKind::Key;
            result.Name = text.left(equals).trimmed();
            result.Value = StripQuotes(text.mid(equals + 1).trimmed());
        }
    }
    return result;
}

std::ptrdiff_t TIniFile::FindSection(const QString& section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Parsed line = Parse(i);
        if (line.Kind == LineKind::Section && SameName(line.Name, section))
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

std::ptrdiff_t TIniFile::FindKey(std::ptrdiff_t header, const QString& key) const
{
    // The scan stops at the next header, so a key of a later section, even one with the same
    // section name, is never found.
    for (std::size_t i = header + 1; i < m_lines.size(); ++i) {
        const Parsed line = Parse(i);
        if (line.Kind == LineKind::Section)
            break;
        if (line.Kind == LineKind::Key && SameName(line.Name, key))
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

bool TIniFile::SectionExists(const QString& section) const
{
    return FindSection(section) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    const std::ptrdiff_t header = FindSection(section);
    return header >= 0 && FindKey(header, key) >= 0;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const std::ptrdiff_t header = FindSection(section);
    if (header < 0)
        return defaultValue;
    const std::ptrdiff_t index = FindKey(header, key);
    if (index < 0)
        return defaultValue;
    // The value is cut to MaxValueLength UTF-16 units.
    return Parse(index).Value.left(MaxValueLength);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    int value = 0;
    // A missing key yields an empty string, which fails to parse, so the default applies. "1.5" or
    // "12abc" give the default too.
    return ParseInteger(ReadString(section, key, QString()), value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // A non-integer such as "true" gives defaultValue. "2" and "-1" are true.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::InsertLine(std::size_t index, const QByteArray& text)
{
    // The line before the new one must end, or the two would merge.
    if (index > 0 && m_lines[index - 1].End.isEmpty())
        m_lines[index - 1].End = m_lineEnd;
    // A CR end before a blank line that ends in LF would make one CR LF of the two, and
    // the blank line would be gone when the file is read again.
    QByteArray end = m_lineEnd;
    // Only a lone CR end is at risk, because only CR followed by LF merges into one line end on
    // the next read.
    if (end == "\r" && index < m_lines.size() && m_lines[index].Text.isEmpty() && m_lines[index].End.startsWith('\n'))
        end = "\r\n";
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index), Line{text, end});
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    QString oneLine = value;
    // A line break would split the value into a new line on the next read.
    oneLine.replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray valueBytes = oneLine.toUtf8();

    std::ptrdiff_t header = FindSection(section);
    if (header < 0) {
        // The new section goes at the end of the file. InsertLine first gives an unterminated last
        // line its end.
        InsertLine(m_lines.size(), '[' + section.toUtf8() + ']');
        InsertLine(m_lines.size(), key.toUtf8() + '=' + valueBytes);
        m_modified = true;
        return;
    }
    const std::ptrdiff_t index = FindKey(header, key);
    if (index >= 0) {
        // Keep the key as it is spelled in the file; replace only the value.
        QByteArray& text = m_lines[index].Text;
        // Keeps everything up to and including the first '=', so the key's spelling and the blanks
        // before '=' survive.
        const QByteArray newText = text.left(text.indexOf('=') + 1) + valueBytes;
        // Writing an unchanged value does not set m_modified, so UpdateFile then writes nothing.
        if (newText != text) {
            text = newText;
            m_modified = true;
        }
        return;
    }
    // Inserting after the last non-blank line keeps the blank lines that separate sections below
    // the new key. For "[A]", "a=1", "", "[B]", the key lands after "a=1".
    std::size_t last = header;  // last non-blank line of the section
    for (std::size_t i = header + 1; i < m_lines.size(); ++i) {
        const Parsed line = Parse(i);
        if (line.Kind == LineKind::Section)
            break;
        if (!m_lines[i].Text.trimmed().isEmpty())
            last = i;
    }
    InsertLine(last + 1, key.toUtf8() + '=' + valueBytes);
    m_modified = true;
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QByteArray TIniFile::Serialise() const
{
    QByteArray data;
    for (const Line& line : m_lines)
        data += line.Text + line.End;
    return data;
}

void TIniFile::UpdateFile()
{
    if (!m_modified)
        return;
    // The check comes only after the change test, so merely reading an unreadable file never
    // throws.
    if (m_unreadable)
        throw TIniError(m_fileName);
    const QByteArray data = Serialise();
    try {
        // The program's one writer of output files: it keeps links and a file
        // in a folder the user may not write, and refuses a read-only file.
        tw::WriteOutputFile(QFile::encodeName(m_fileName).toStdString(),
                            std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    } catch (const tw::TFileError&) {
        throw TIniError(m_fileName);
    }
    // This is cleared only after success, so after a failure the changes stay pending and the
    // destructor tries again.
    m_modified = false;
}
