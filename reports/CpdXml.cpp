// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/CpdXml.h"

#include "reports/Report.h"
#include "engine/TextFile.h"
#include "engine/Utf8.h"

#include <vector>

namespace tw::reports {

namespace {

// Windows-1252 code points of the bytes 0x80..0x9F; 0 where the code page has none.
constexpr unsigned short Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr unsigned Replacement = 0xFFFD;

bool XmlAllows(unsigned cp)
{
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD)
        || cp >= 0x10000;
}

std::string Attribute(std::string_view value)
{
    std::string out = "\"";
    for (const char c : XmlCharacters(value)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Kept as they are, an attribute's line breaks and tabs would be read as blanks.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    return out + '"';
}

// A CDATA section cannot hold "]]>": it is split between two sections.
std::string CData(std::string_view text)
{
    std::string out = "<![CDATA[";
    const std::string characters = XmlCharacters(text);
    std::size_t start = 0;
    for (std::size_t end; (end = characters.find("]]>", start)) != std::string::npos; start = end + 2)
        out.append(characters, start, end + 2 - start).append("]]><![CDATA[");
    out.append(characters, start, std::string::npos);
    return out + "]]>";
}

bool IsWordCharacter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

// Reads each source file once while the pairs, found in file order, go through it.
class TBlockTexts {
public:
    std::string Text(const TDupeLines& lines)
    {
        if (lines.FileName != fileName_) {
            fileLines_ = LoadTextLines(lines.FileName);
            fileName_ = lines.FileName;
        }
        std::string text;
        ForEachLineInRange(fileLines_, lines.FirstLine, lines.LastLine,
                           [&](const std::string& line) { text.append(line).append("\n"); });
        return text;
    }

private:
    std::string fileName_;
    std::vector<std::string> fileLines_;
};

} // namespace

std::string XmlCharacters(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t k = 0; k < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(s + k, bytes.size() - k);
        unsigned cp;
        if (length > 0) {
            cp = Utf8CodePoint(s + k, length);
            k += length;
        } else {
            cp = s[k] >= 0xA0 ? s[k] : Cp1252High[s[k] - 0x80];
            ++k;
        }
        AppendUtf8(out, XmlAllows(cp) ? cp : Replacement);
    }
    return out;
}

std::int32_t CountTokens(std::string_view text)
{
    std::int32_t tokens = 0;
    std::size_t k = 0;
    while (k < text.size()) {
        const auto c = static_cast<unsigned char>(text[k]);
        if (c <= ' ') {
            ++k;
        } else if (text.substr(k, 2) == "//") {
            k = text.find('\n', k);
            if (k == std::string_view::npos)
                break;
        } else if (c == '\'') {
            ++tokens;
            const std::size_t end = text.find_first_of("'\n", k + 1);
            k = end == std::string_view::npos ? text.size() : end + 1;
        } else if (IsWordCharacter(c)) {
            ++tokens;
            while (k < text.size() && IsWordCharacter(static_cast<unsigned char>(text[k])))
                ++k;
        } else {
            ++tokens;
            ++k;
        }
    }
    return tokens;
}

void WriteCpdXml(std::ostream& out, const TSearchResult& result, const TReportLocations& locations)
{
    TBlockTexts blocks;
    auto file = [&](const TDupeLines& lines) {
        // Names are bytes: one that is not UTF-8 is written with \xHH escapes, never read
        // in some code page, so that two names stay two.
        return "    <file path=" + Attribute(EscapedName(locations.Of(lines.FileName).Path)) + " line=\""
            + std::to_string(lines.FirstLine) + "\" endline=\"" + std::to_string(lines.LastLine) + "\"/>\n";
    };
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pmd-cpd>\n";
    for (std::int32_t i = 0; i < Count(result); ++i) {
        const TDupeListEntry& e = result.Entries[static_cast<std::size_t>(i)];
        const std::string text = blocks.Text(e.Source);
        // The token search counted the tokens; otherwise they are counted from the text.
        const std::int32_t tokens = e.Detail ? e.Detail->SourceTokens : CountTokens(text);
        out << "  <duplication lines=\"" << BlockLength(e.Source) << "\" tokens=\"" << tokens << "\">\n"
            << file(e.Source) << file(e.Dest) << "    <codefragment>" << CData(text) << "</codefragment>\n"
            << "  </duplication>\n";
    }
    out << "</pmd-cpd>\n";
}

} // namespace tw::reports
