// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/IniText.h"

namespace tw {

namespace {

// Strips only spaces and tabs from both ends; line ends never reach here, because ReadIniLines
// splits them off first.
std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Drops the quotes only when the value has at least two characters and ends with the same quote it
// starts with. So "'a'" gives a, "\"\"" gives an empty value, and "\"a'" stays as written.
std::string_view Unquoted(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Folds only ASCII A to Z; any other byte, UTF-8 bytes included, is compared as it is.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool SameIniName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (Lower(a[k]) != Lower(b[k]))
            return false;
    return true;
}

std::vector<TIniLine> ReadIniLines(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<TIniLine> lines;
    std::string section;
    std::int32_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view raw = text.substr(0, end);
        // Consumes the line end as well: "a\r\nb" drops 3 bytes, while a lone CR or LF drops 1. A
        // last line without an end drops the rest of the text. Blank and comment lines are counted
        // too, so Number matches the line as shown in an editor.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
        ++number;
        const std::string_view line = Trimmed(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        TIniLine read;
        read.Number = number;
        const std::size_t equals = line.find('=');
        // A NUL byte is no text: a name or value holding one could never mean what it shows.
        if (line.find('\0') != std::string_view::npos) {
            // The raw, untrimmed line is kept with Kind left Malformed.
            read.Value = std::string(raw);
        } else if (line.front() == '[' && line.back() == ']' && Trimmed(line.substr(1, line.size() - 2)).size() > 0) {
            read.Kind = TIniLine::TKind::Section;
            section = std::string(Trimmed(line.substr(1, line.size() - 2)));
            read.Section = section;
        } else if (equals != std::string_view::npos && equals > 0 && line.front() != '[') {
            read.Kind = TIniLine::TKind::Key;
            read.Section = section;
            read.Key = std::string(Trimmed(line.substr(0, equals)));
            // Trimming comes before unquoting, so key = " a " keeps the blanks inside the quotes.
            read.Value = std::string(Unquoted(Trimmed(line.substr(equals + 1))));
        } else {
            read.Value = std::string(raw);
        }
        lines.push_back(std::move(read));
    }
    return lines;
}

} // namespace tw
