// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the ini reader and writer (TIniFile). The input is the file's content,
// then optionally a byte 0x1D and writes to make: records separated by 0x1E, each
// "section 0x1F key 0x1F value [0x1F kind]" where kind "i" writes an integer and "b"
// a bool (the value's bytes choose which), anything else a string.
//
// The file is read, the names of the writes are read (answers must agree with each
// other), the writes are made and written out, and the file is read again: every key
// written reads back as the documented reading rules make of it, every line that was
// there (comments, keys of others, blank or odd lines, line ends) is still there in
// the same order, and writing the same values again changes nothing.
#include "settings/IniFile.h"
#include "fuzz/FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char GroupSeparator = '\x1D';
constexpr char RecordSeparator = '\x1E';
constexpr char UnitSeparator = '\x1F';

struct RawLine {
    QByteArray Text;
    QByteArray End;
};

// Lines as the documentation describes them: ended by CR LF, LF or CR; a last line may
// have no end.
std::vector<RawLine> SplitLines(const QByteArray& data)
{
    std::vector<RawLine> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < data.size()) {
        if (data[i] == '\r' || data[i] == '\n') {
            const qsizetype endLength = (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ? 2 : 1;
            lines.push_back({data.mid(start, i - start), data.mid(i, endLength)});
            i += endLength;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < data.size())
        lines.push_back({data.mid(start), QByteArray()});
    return lines;
}

QByteArray ReadFile(const QString& name)
{
    QFile file(name);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void WriteFile(const QString& name, const QByteArray& data)
{
    QFile file(name);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(data) == data.size());
}

bool SameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Names come from the program, not from the file: a section name without "]", a key
// without "=", neither with a line break nor blanks around it, a key that does not
// begin like a section or a comment, nor with U+FEFF (QString::fromUtf8 takes that for
// a byte-order mark at the start of any line, so such a key is never found again).
QString SectionName(const QByteArray& raw)
{
    QString name = QString::fromUtf8(raw);
    name.remove(u'\r').remove(u'\n').remove(u']');
    return name.trimmed();
}

QString KeyName(const QByteArray& raw)
{
    QString name = QString::fromUtf8(raw);
    name.remove(u'\r').remove(u'\n').remove(u'=');
    name = name.trimmed();
    if (name.startsWith(u';') || name.startsWith(u'[') || name.startsWith(QChar(0xFEFF)))
        name.prepend(u'k');
    return name;
}

// What reading gives for a value written: line breaks became blanks, blanks around it
// are dropped, a pair of enclosing quotes is dropped, at most MaxValueLength characters.
QString ValueAsRead(const QString& written)
{
    QString value = written;
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.left(TIniFile::MaxValueLength);
}

// The documented integer forms: decimal with a sign, "0x"/"0X" with hexadecimal digits
// (more than two characters), "$" with hexadecimal digits; hexadecimal up to 0xFFFFFFFF.
bool ReferenceInteger(const QString& text, int& value)
{
    const std::string s = text.toStdString();
    auto hex = [&](std::string_view digits) {
        std::uint64_t n = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n, 16);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || n > 0xFFFFFFFFu)
            return false;
        value = static_cast<int>(static_cast<std::uint32_t>(n));
        return true;
    };
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        return hex(std::string_view(s).substr(2));
    if (!s.empty() && s[0] == '$')
        return hex(std::string_view(s).substr(1));
    std::string_view digits(s);
    if (!digits.empty() && digits[0] == '+')
        digits.remove_prefix(1);
    if (digits.empty() || digits[0] == '+' || (digits[0] == '-' && s[0] == '+'))
        return false;
    long long n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n, 10);
    if (error != std::errc() || end != digits.data() + digits.size() || n < INT_MIN || n > INT_MAX)
        return false;
    value = static_cast<int>(n);
    return true;
}

enum class Kind { String, Integer, Bool };

struct Write {
    QString Section, Key, Value;  // Value as written
    Kind How = Kind::String;
    int Integer = 0;
    bool Flag = false;
};

void Apply(TIniFile& ini, const Write& w)
{
    switch (w.How) {
    case Kind::String: ini.WriteString(w.Section, w.Key, w.Value); break;
    case Kind::Integer: ini.WriteInteger(w.Section, w.Key, w.Integer); break;
    case Kind::Bool: ini.WriteBool(w.Section, w.Key, w.Flag); break;
    }
}

std::vector<Write> ParseWrites(const QByteArray& ops)
{
    std::vector<Write> writes;
    for (const QByteArray& record : ops.split(RecordSeparator)) {
        const QList<QByteArray> fields = record.split(UnitSeparator);
        Write w;
        w.Section = SectionName(fields.value(0));
        w.Key = KeyName(fields.value(1));
        const QByteArray value = fields.value(2);
        w.Value = QString::fromUtf8(value);
        const QByteArray kind = fields.value(3);
        if (kind.startsWith('i')) {
            w.How = Kind::Integer;
            if (!ReferenceInteger(w.Value, w.Integer)) {
                std::uint32_t bits = 0;
                std::memcpy(&bits, value.constData(), std::min<std::size_t>(sizeof bits, value.size()));
                w.Integer = static_cast<int>(bits);
            }
            w.Value = QString::number(w.Integer);
        } else if (kind.startsWith('b')) {
            w.How = Kind::Bool;
            w.Flag = !value.isEmpty() && (value[0] & 1);
            w.Value = w.Flag ? QStringLiteral("1") : QStringLiteral("0");
        }
        writes.push_back(w);
    }
    return writes;
}

// Reads of one name agree with each other, whatever the file holds.
void CheckReads(const TIniFile& ini, const QString& section, const QString& key)
{
    const bool exists = ini.ValueExists(section, key);
    FUZZ_CHECK(!exists || ini.SectionExists(section));
    const QString a = ini.ReadString(section, key, QStringLiteral("<a>"));
    const QString b = ini.ReadString(section, key, QStringLiteral("<b>"));
    if (exists) {
        FUZZ_CHECK(a == b);
        FUZZ_CHECK(a.size() <= TIniFile::MaxValueLength);
    } else {
        FUZZ_CHECK(a == QStringLiteral("<a>") && b == QStringLiteral("<b>"));
    }
    int expected = 0;
    const bool integer = exists && ReferenceInteger(a, expected);
    FUZZ_CHECK(ini.ReadInteger(section, key, 17) == (integer ? expected : 17));
    FUZZ_CHECK(ini.ReadInteger(section, key, -3) == (integer ? expected : -3));
    FUZZ_CHECK(ini.ReadBool(section, key, true) == (integer ? expected != 0 : true));
    FUZZ_CHECK(ini.ReadBool(section, key, false) == (integer ? expected != 0 : false));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Below TMPDIR: scripts/fuzz.sh points that to a folder in memory and removes it afterwards.
    static QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/twinwatch-fuzz-XXXXXX"));
    FUZZ_CHECK(scratch.isValid());
    const QString fileName = scratch.filePath(QStringLiteral("fuzz.ini"));

    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype separator = input.indexOf(GroupSeparator);
    const QByteArray content(input.constData(), separator < 0 ? input.size() : separator);
    const std::vector<Write> writes = separator < 0
        ? std::vector<Write>{{QStringLiteral("Config"), QStringLiteral("Path"), QStringLiteral("/home/a b")}}
        : ParseWrites(input.mid(separator + 1));
    WriteFile(fileName, content);

    // The last write of each name is what reads back.
    std::vector<Write> last;
    for (const Write& w : writes) {
        auto same = std::find_if(last.begin(), last.end(),
                                 [&](const Write& l) { return SameName(l.Section, w.Section) && SameName(l.Key, w.Key); });
        if (same != last.end())
            *same = w;
        else
            last.push_back(w);
    }

    bool modified = false;
    {
        TIniFile ini(fileName);
        FUZZ_CHECK(!ini.Modified());
        for (const Write& w : writes)
            CheckReads(ini, w.Section, w.Key);
        for (const Write& w : writes)
            Apply(ini, w);
        for (const Write& w : last)
            FUZZ_CHECK(ini.ReadString(w.Section, w.Key, QString()) == ValueAsRead(w.Value));
        modified = ini.Modified();
        ini.UpdateFile();
        FUZZ_CHECK(!ini.Modified());
    }

    const QByteArray written = ReadFile(fileName);
    if (!modified)
        FUZZ_CHECK(written == content);

    // Every line that was there is still there, in order, with its line end (a last
    // line without one may have gained one); a key line written keeps its name part.
    const std::vector<RawLine> before = SplitLines(content);
    const std::vector<RawLine> after = SplitLines(written);
    FUZZ_CHECK(after.size() >= before.size());
    FUZZ_CHECK(after.size() <= before.size() + 2 * writes.size());
    std::size_t j = 0;
    for (const RawLine& old : before) {
        auto kept = [&](const RawLine& now) {
            if (now.End != old.End && !old.End.isEmpty())
                return false;
            if (now.Text == old.Text)
                return true;
            const qsizetype equals = old.Text.indexOf('=');
            return equals >= 0 && now.Text.startsWith(old.Text.left(equals + 1));
        };
        while (j < after.size() && !kept(after[j]))
            ++j;
        if (j == after.size()) {
            std::fprintf(stderr, "line lost: \"%s\" (end %s)\n", old.Text.toPercentEncoding().constData(),
                         old.End.toHex().constData());
            FUZZ_CHECK(j < after.size());
        }
        ++j;
    }

    // Read again: every key reads back; writing the same again changes nothing.
    TIniFile again(fileName);
    for (const Write& w : last) {
        FUZZ_CHECK(again.ValueExists(w.Section, w.Key));
        FUZZ_CHECK(again.ReadString(w.Section, w.Key, QString()) == ValueAsRead(w.Value));
        if (w.How == Kind::Integer)
            FUZZ_CHECK(again.ReadInteger(w.Section, w.Key, 0) == w.Integer);
        if (w.How == Kind::Bool)
            FUZZ_CHECK(again.ReadBool(w.Section, w.Key, !w.Flag) == w.Flag);
        CheckReads(again, w.Section, w.Key);
    }
    for (const Write& w : last)
        Apply(again, w);
    FUZZ_CHECK(!again.Modified());
    return 0;
}
