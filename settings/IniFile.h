// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small reader and writer of ini files in the Windows private-profile format.
//
//   [Section]
//   Key=Value
//
// * Section and key names are matched without regard to case; the first
//   matching section and the first matching key in it count.
// * Blanks around names and values are ignored; a value enclosed in a pair of
//   double or single quotes is read without them. A value read is at most
//   2047 characters long. A missing file, section or key yields the default.
// * Values are UTF-8 text.
// * Writing a key replaces its value in its line, or adds the key after the
//   last non-blank line of its section, or adds the section at the end of the
//   file. Every other line (comments, keys of others, blank or odd lines,
//   line ends) stays exactly as it was. Nothing is ever deleted.
//
// One TIniFile object is one "opening" of the file: the constructor reads the
// file once, reads are answered from that copy, writes change the copy, and
// UpdateFile() writes the copy back in one go through tw::WriteOutputFile:
// atomically where the file can be replaced (a failed write leaves the old
// file untouched); in place when it has hard links or lies in a folder the
// user may not write; through a symbolic link to its target, the link kept;
// never over a read-only file. Call UpdateFile() after your writes to see
// errors; the destructor writes pending changes too, but has to swallow a
// failure.

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <vector>

// The settings file could not be written. what() is "Unable to write to <file>".
class TIniError : public std::runtime_error {
public:
    explicit TIniError(const QString& fileName);
    const QString& FileName() const { return m_fileName; }

private:
    QString m_fileName;
};

class TIniFile {
public:
    static constexpr int MaxValueLength = 2047;

    explicit TIniFile(const QString& fileName);
    ~TIniFile();  // writes pending changes, ignoring errors
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const QString& FileName() const { return m_fileName; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal; "0x1F"/"0X1F" (more than two characters) or "$1F" are hexadecimal
    // (up to 8 digits, taken as the bit pattern of a 32-bit integer). A value
    // that is not such an integer yields the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // Read as an integer with default 1 or 0; any integer other than 0 is true.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // Line breaks in a value are written as blanks.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);  // decimal
    void WriteBool(const QString& section, const QString& key, bool value);    // "1" / "0"

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    // True when there are writes that UpdateFile() has not yet written.
    bool Modified() const { return m_modified; }
    // Writes pending changes to the file; does nothing without changes.
    // Throws TIniError when the file cannot be written (nor could be read).
    void UpdateFile();

private:
    struct Line {
        QByteArray Text;  // without line end
        QByteArray End;   // "\n", "\r\n", "\r" or empty for a last line without one
    };
    enum class LineKind { Other, Section, Key };
    struct Parsed {
        LineKind Kind = LineKind::Other;
        QString Name;    // section or key name
        QString Value;   // key value
    };

    Parsed Parse(std::size_t index) const;
    // Index of the header of the first matching section, or -1.
    std::ptrdiff_t FindSection(const QString& section) const;
    // Index of the first matching key line of the section starting at `header`, or -1.
    std::ptrdiff_t FindKey(std::ptrdiff_t header, const QString& key) const;
    void InsertLine(std::size_t index, const QByteArray& text);
    QByteArray Serialise() const;

    QString m_fileName;
    std::vector<Line> m_lines;
    QByteArray m_lineEnd;
    bool m_unreadable = false;
    bool m_modified = false;
};
