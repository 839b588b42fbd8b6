// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/HtmlReport.h"

#include "HtmlReportAssets.h"
#include "engine/BlockGroups.h"
#include "engine/PascalLexer.h"
#include "engine/TextFile.h"
#include "engine/Utf8.h"
#include "engine/platform/PathText.h"
#include "reports/CpdXml.h"
#include "reports/ListColumns.h"
#include "reports/PairDetail.h"
#include "reports/PairMarks.h"
#include "reports/Renderer.h"
#include "reports/Report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <utility>

namespace tw::reports {

namespace {

// Lines shown before and after each block, to tell where it stands.
constexpr int ContextLines = 2;
// Stretches of a file this close are kept as one.
constexpr int JoinLines = 4;
// A longer line is kept cut, with its length, as the desktop's panes show it.
constexpr std::size_t MaxLineBytes = 10000;

// Text for HTML, in an element or an attribute.
void AppendHtml(std::string& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
}

// A JSON string of UTF-8 text, fit for a script element: no "<" or "&" appears, so no
// "</script>" or "<!--" in a name or a line can end the element or change how it is read.
void AppendJson(std::string& out, std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
                out += "\\u00";
                out += Hex[byte >> 4];
                out += Hex[byte & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

bool PrintableAscii(std::string_view line);

// A source line as a JSON string of its text as the page shows it (XmlCharacters), with
// no work for lines of printable ASCII, which most are.
void AppendSourceJson(std::string& out, std::string_view line)
{
    if (PrintableAscii(line))
        AppendJson(out, line);
    else
        AppendJson(out, XmlCharacters(line));
}

void AppendNumber(std::string& out, std::int64_t number)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

// 1234567 as "1,234,567".
std::string Thousands(std::int64_t number)
{
    const std::string digits = std::to_string(number < 0 ? -number : number);
    std::string text = number < 0 ? "-" : "";
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0)
            text += ',';
        text += digits[k];
    }
    return text;
}

// The bytes of a line the page shows: all of it, or its first MaxLineBytes without
// splitting a UTF-8 sequence.
std::size_t ShownBytes(std::string_view line)
{
    if (line.size() <= MaxLineBytes)
        return line.size();
    std::size_t end = MaxLineBytes;
    for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80; ++back)
        --end;
    return end;
}

// Where each byte offset of a line lies in the text the page shows of it (XmlCharacters
// of the line), counted in the UTF-16 units a script counts: Units[b] for b up to the
// line's size, bytes within a sequence at its start.
void ShownUnits(std::string_view line, std::vector<int>& units)
{
    const auto* s = reinterpret_cast<const unsigned char*>(line.data());
    units.assign(line.size() + 1, 0);
    int count = 0;
    for (std::size_t k = 0; k < line.size();) {
        const std::size_t valid = Utf8SequenceLength(s + k, line.size() - k);
        const std::size_t length = valid > 0 ? valid : 1;
        for (std::size_t b = k; b < k + length; ++b)
            units[b] = count;
        count += valid > 0 && Utf8CodePoint(s + k, valid) >= 0x10000 ? 2 : 1;
        k += length;
    }
    units[line.size()] = count;
}

bool PrintableAscii(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 0x20 && byte < 0x7F) || c == '\t';
    });
}

// A name for the page: relative to the folder the figures are given below when it lies
// in it, bytes that are not UTF-8 as \xHH.
std::string ShownName(std::string_view name, std::string_view root)
{
    using platform::IsSeparator;
    if (root.size() == 1 && IsSeparator(root[0]) && !name.empty() && IsSeparator(name[0]))
        name.remove_prefix(1);
    else if (!root.empty() && name.size() > root.size() && name.compare(0, root.size(), root) == 0
             && IsSeparator(name[root.size()]))
        name.remove_prefix(root.size() + 1);
    while (name.size() > 1 && IsSeparator(name[0]) && !root.empty())
        name.remove_prefix(1);
    return EscapedName(name);
}

// The options a search ran with, as twinwatch-cli spells them.
std::string OptionsText(const TSearchOptions& o)
{
    std::string text;
    const auto add = [&text](std::string_view option) {
        if (!text.empty())
            text += ' ';
        text += option;
    };
    if (o.Recurse)
        add("--recurse");
    if (o.UseFileList)
        add("--file-list");
    if (o.MinLines != 4)
        add("--min-lines " + std::to_string(o.MinLines));
    if (o.WholeFile)
        add("--whole-file");
    else if (o.StartLine != "IMPLEMENTATION")
        add("--start-line " + EscapedName(o.StartLine));
    if (o.Extensions != std::vector<std::string>{"pas"}) {
        std::string list;
        for (const std::string& extension : o.Extensions) {
            if (!list.empty())
                list += ',';
            list += EscapedName(extension);
        }
        add("--extensions " + list);
    }
    for (const std::string& pattern : o.Exclude)
        add("--exclude " + EscapedName(pattern));
    if (!o.Indexed)
        add("--no-index");
    if (o.SkipComments)
        add("--skip-comments");
    if (o.IgnoreIdentifiers)
        add("--ignore-identifiers");
    if (o.IgnoreLiterals)
        add("--ignore-literals");
    if (o.MaxGapLines > 0)
        add("--max-gap-lines " + std::to_string(o.MaxGapLines));
    if (o.MinTokens >= 0)
        add("--min-tokens " + std::to_string(o.MinTokens));
    if (o.EveryRun)
        add("--every-run");
    return text;
}

// The similarity the desktop's list shows, in whole percent: below 100 while any line differs.
int Percent(const TPairDetail& detail)
{
    const double similarity = detail.Similarity();
    const int percent = static_cast<int>(std::lround(similarity * 100.0));
    return similarity < 1.0 ? std::min(percent, 99) : percent;
}

// A file of the report: the figures' files in their order, then any other a pair names.
struct TReportFile {
    std::string Name;
    std::int32_t Folder = -1;
    TLineFigures Lines;
    std::vector<std::pair<int, int>> Blocks; // line ranges of the pairs' sides in it
};

class TReportFiles {
public:
    explicit TReportFiles(const TSearchResult& result)
    {
        for (const TFileFigures& file : result.Figures.Files) {
            TReportFile& added = Add(file.Name);
            added.Folder = file.Folder;
            added.Lines = file.Lines;
        }
        for (const TDupeListEntry& e : result.Entries)
            for (const TDupeLines* side : {&e.Source, &e.Dest})
                Of(side->FileName).Blocks.emplace_back(side->FirstLine, side->LastLine);
    }
    std::int32_t IndexOf(const std::string& name) const { return index_.at(name); }
    const std::vector<TReportFile>& All() const { return files_; }

private:
    TReportFile& Add(const std::string& name)
    {
        index_.emplace(name, static_cast<std::int32_t>(files_.size()));
        files_.push_back({name, -1, {}, {}});
        return files_.back();
    }
    TReportFile& Of(const std::string& name)
    {
        const auto found = index_.find(name);
        return found == index_.end() ? Add(name) : files_[static_cast<std::size_t>(found->second)];
    }

    std::vector<TReportFile> files_;
    std::unordered_map<std::string, std::int32_t> index_;
};

// The lines a file's blocks need, context included: a few stretches of lines.
std::vector<std::pair<int, int>> Stretches(std::vector<std::pair<int, int>> blocks)
{
    std::sort(blocks.begin(), blocks.end());
    std::vector<std::pair<int, int>> stretches;
    for (const auto& [first, last] : blocks) {
        const int from = std::max(1, first - ContextLines);
        const int to = std::max(last, first) + ContextLines;
        if (!stretches.empty() && from <= stretches.back().second + JoinLines)
            stretches.back().second = std::max(stretches.back().second, to);
        else
            stretches.emplace_back(from, to);
    }
    return stretches;
}

// One file's stretches as a script element of JSON: [[first, open, [line, ...], cuts], ...]
// with open 1 when a comment begun above the stretch is still open at its first line, and
// cuts the [line, bytes] of lines kept cut (left out when there are none). With Tokens,
// the tokens of the stretches' lines go there, with where they stand in the page's text
// of their line (a token beyond the part shown of a cut line has length 0).
void AppendFileData(std::string& out, std::size_t index, const std::vector<std::string>& lines,
                    const std::vector<std::pair<int, int>>& stretches, TLexedLines* tokens)
{
    out += "<script type=\"application/json\" id=\"tw-file-";
    AppendNumber(out, static_cast<std::int64_t>(index));
    out += "\">[";
    TPascalLexer lexer;
    std::size_t lexed = 0; // lines the lexer has read
    const auto lexTo = [&](std::size_t end) {
        for (; lexed < end && lexed < lines.size(); ++lexed)
            lexer.Line(lines[lexed], [](const TToken&) {});
    };
    std::vector<TLexedLines::TLexed> lineTokens;
    std::vector<int> units;
    const auto lexKeeping = [&](std::size_t number) {
        const std::string& text = lines[number - 1];
        const std::size_t shown = ShownBytes(text);
        const bool plain = PrintableAscii(text);
        if (!plain)
            ShownUnits(text, units);
        const auto at = [&](std::size_t offset) {
            offset = std::min(offset, shown);
            return plain ? static_cast<int>(offset) : units[offset];
        };
        lineTokens.clear();
        lexer.Line(text, [&](const TToken& token) {
            const auto start = static_cast<std::size_t>(token.Text.data() - text.data());
            const int from = at(start);
            lineTokens.push_back({from, at(start + token.Text.size()) - from, token.Hash});
        });
        tokens->Add(static_cast<int>(number), lineTokens);
        lexed = number;
    };
    bool firstStretch = true;
    for (const auto& [from, to] : stretches) {
        const auto first = static_cast<std::size_t>(from);
        const std::size_t last = std::min(static_cast<std::size_t>(to), lines.size());
        if (first > last)
            break;
        lexTo(first - 1);
        out += firstStretch ? "[" : ",[";
        firstStretch = false;
        AppendNumber(out, from);
        out += lexer.InComment() ? ",1,[" : ",0,[";
        std::vector<std::pair<std::size_t, std::size_t>> cuts;
        for (std::size_t number = first; number <= last; ++number) {
            const std::string_view line = lines[number - 1];
            const std::size_t shown = ShownBytes(line);
            if (shown < line.size())
                cuts.emplace_back(number, line.size());
            if (number > first)
                out += ',';
            AppendSourceJson(out, line.substr(0, shown));
            if (tokens)
                lexKeeping(number);
        }
        out += ']';
        if (!cuts.empty()) {
            out += ",[";
            for (std::size_t k = 0; k < cuts.size(); ++k) {
                out += k ? ",[" : "[";
                AppendNumber(out, static_cast<std::int64_t>(cuts[k].first));
                out += ',';
                AppendNumber(out, static_cast<std::int64_t>(cuts[k].second));
                out += ']';
            }
            out += ']';
        }
        out += ']';
    }
    out += "]</script>\n";
}

// Token marks as [line, start, length, ...]; a mark of no length (beyond the part shown of
// a cut line) is left out.
void AppendTokenMarks(std::string& out, const std::vector<TTokenMark>& marks)
{
    out += '[';
    bool first = true;
    for (const TTokenMark& mark : marks) {
        if (mark.Length <= 0)
            continue;
        out += first ? "" : ",";
        first = false;
        AppendNumber(out, mark.Line);
        out += ',';
        AppendNumber(out, mark.Start);
        out += ',';
        AppendNumber(out, mark.Length);
    }
    out += ']';
}

void AppendLines(std::string& out, const std::vector<int>& lines)
{
    out += '[';
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k)
            out += ',';
        AppendNumber(out, lines[k]);
    }
    out += ']';
}

// The marks of every pair with details, as JSON: [source tokens, dest tokens, source gap
// lines, dest gap lines], or 0 for a pair without any. Tokens: each file's, as
// AppendFileData keeps them.
std::vector<std::string> MarksOfPairs(const TSearchResult& result, const TReportFiles& files,
                                      const std::vector<TLexedLines>& tokens)
{
    std::vector<std::string> marks(result.Entries.size(), "0");
    const bool byTokens = ComparesTokens(result);
    const TLexedLines none;
    const auto tokensOf = [&](const TDupeLines& side) -> const TLexedLines& {
        const auto index = static_cast<std::size_t>(files.IndexOf(side.FileName));
        return index < tokens.size() ? tokens[index] : none;
    };
    for (std::size_t k = 0; k < result.Entries.size(); ++k) {
        const TDupeListEntry& e = result.Entries[k];
        if (!e.Detail)
            continue;
        const TPairMarks found = PairMarks(*e.Detail, byTokens, tokensOf(e.Source), e.Source.FirstLine,
                                           e.Source.LastLine, tokensOf(e.Dest), e.Dest.FirstLine, e.Dest.LastLine);
        if (found.Source.Tokens.empty() && found.Dest.Tokens.empty() && found.Source.GapLines.empty()
            && found.Dest.GapLines.empty())
            continue;
        // In place of the "0" of a pair without marks. (Not "= \"[\"": GCC 12 warns of a
        // false overlap for that with -O3 and _FORTIFY_SOURCE.)
        std::string& text = marks[k];
        text.assign(1, '[');
        AppendTokenMarks(text, found.Source.Tokens);
        text += ',';
        AppendTokenMarks(text, found.Dest.Tokens);
        text += ',';
        AppendLines(text, found.Source.GapLines);
        text += ',';
        AppendLines(text, found.Dest.GapLines);
        text += ']';
    }
    return marks;
}

// The report's data but the files' lines: figures, folders, files, columns and pairs.
std::string ReportData(const TSearchResult& result, const TReportFiles& files, const std::vector<TLexedLines>& tokens)
{
    const std::string& root = result.Figures.Root;
    const bool details = HasPairDetails(result);
    std::string out = "{\"root\":";
    AppendJson(out, EscapedName(root));
    out += ",\"details\":";
    out += details ? "true" : "false";
    out += ",\"context\":";
    AppendNumber(out, ContextLines);
    out += ",\"columns\":[";
    for (int column = 0; column < colCount; ++column) {
        if (column)
            out += ',';
        AppendJson(out, ReportColumnCaption(column));
    }
    if (details)
        for (const std::string& caption : DetailColumnCaptions()) {
            out += ',';
            AppendJson(out, caption);
        }
    out += "],\n\"files\":[";
    for (std::size_t k = 0; k < files.All().size(); ++k) {
        const TReportFile& file = files.All()[k];
        out += k ? ",\n[" : "\n[";
        AppendJson(out, ShownName(file.Name, root));
        out += ',';
        AppendNumber(out, file.Folder);
        out += ',';
        AppendNumber(out, file.Lines.CodeLines);
        out += ',';
        AppendNumber(out, file.Lines.DuplicatedLines);
        out += ',';
        AppendJson(out, ShareText(file.Lines.Share()));
        out += ']';
    }
    out += "],\n\"folders\":[";
    for (std::size_t k = 0; k < result.Figures.Folders.size(); ++k) {
        const TFolderFigures& folder = result.Figures.Folders[k];
        out += k ? ",\n[" : "\n[";
        AppendJson(out, EscapedName(folder.Name));
        out += ',';
        AppendNumber(out, folder.Parent);
        out += ',';
        AppendNumber(out, folder.Files);
        out += ',';
        AppendNumber(out, folder.Lines.CodeLines);
        out += ',';
        AppendNumber(out, folder.Lines.DuplicatedLines);
        out += ',';
        AppendJson(out, ShareText(folder.Lines.Share()));
        out += ']';
    }
    // Each pair: checksum, occurrences, source file, first and last line, the same of the
    // destination, and with details: kind (0 exact, 1 renamed, 2 similar; -1 none),
    // similarity in percent and as a fraction, tokens of each side, renaming, marks.
    out += "],\n\"pairs\":[";
    const std::vector<std::string> marks = details ? MarksOfPairs(result, files, tokens) : std::vector<std::string>();
    for (std::size_t k = 0; k < result.Entries.size(); ++k) {
        const TDupeListEntry& e = result.Entries[k];
        out += k ? ",\n[\"" : "\n[\"";
        out += CheckSumText(e.CheckSum);
        out += "\",";
        AppendNumber(out, Occurrences(result.Groups, e.CheckSum));
        for (const TDupeLines* side : {&e.Source, &e.Dest}) {
            out += ',';
            AppendNumber(out, files.IndexOf(side->FileName));
            out += ',';
            AppendNumber(out, side->FirstLine);
            out += ',';
            AppendNumber(out, side->LastLine);
        }
        if (details) {
            if (e.Detail) {
                const TPairDetail& d = *e.Detail;
                out += ',';
                AppendNumber(out, static_cast<int>(d.Kind));
                out += ',';
                AppendNumber(out, Percent(d));
                char similarity[32];
                std::snprintf(similarity, sizeof similarity, ",%.4f,", d.Similarity());
                out += similarity;
                AppendNumber(out, d.SourceTokens);
                out += ',';
                AppendNumber(out, d.DestTokens);
                out += ',';
                AppendJson(out, XmlCharacters(RenamingText(d)));
                out += ',';
                out += marks[k];
            } else {
                out += ",-1,-1,-1,0,0,\"\",0";
            }
        }
        out += ']';
    }
    out += "]}";
    return out;
}

void AppendCard(std::string& out, const char* id, const std::string& value, const char* label)
{
    out += "<div class=\"card\"><div class=\"value\" id=\"";
    out += id;
    out += "\">";
    AppendHtml(out, value);
    out += "</div><div class=\"label\">";
    out += label;
    out += "</div></div>\n";
}

std::string Head(const TSearchResult& result)
{
    const std::string where = EscapedName(result.Figures.Root.empty() ? result.Options.Path : result.Figures.Root);
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    // Nothing from anywhere else: no request leaves the page, and only its own style and
    // script (by their hashes) apply.
    out += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src '";
    out += html_assets::ScriptHash;
    out += "'; style-src '";
    out += html_assets::StyleHash;
    out += "'; base-uri 'none'; form-action 'none'\">\n";
    out += "<meta name=\"referrer\" content=\"no-referrer\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += "<meta name=\"generator\" content=\"Twinwatch ";
    out += ProgramVersion();
    out += "\">\n<title>Duplicated code: ";
    AppendHtml(out, where);
    out += "</title>\n<style>";
    out += html_assets::Style;
    out += "</style>\n</head>\n";
    return out;
}

std::string Body(const TSearchResult& result)
{
    const TDuplicationFigures& figures = result.Figures;
    std::string out = "<body>\n<header>\n<h1>Duplicated code</h1>\n";
    if (!figures.Root.empty()) {
        out += "<p class=\"meta\">Files below <code id=\"root\">";
        AppendHtml(out, EscapedName(figures.Root));
        out += "</code></p>\n";
    }
    out += "<p class=\"meta\" id=\"summary\">";
    AppendHtml(out, SummaryLine(result));
    out += ".</p>\n<p class=\"meta\">Searched <code>";
    AppendHtml(out, EscapedName(result.Options.Path));
    out += "</code>";
    const std::string options = OptionsText(result.Options);
    if (!options.empty()) {
        out += " with <code id=\"options\">";
        AppendHtml(out, options);
        out += "</code>";
    }
    out += " by Twinwatch ";
    out += ProgramVersion();
    out += ".</p>\n</header>\n";

    out += "<section id=\"figures\">\n<h2>Figures</h2>\n<div class=\"cards\">\n";
    AppendCard(out, "code-lines", Thousands(figures.Total.CodeLines), "code lines");
    AppendCard(out, "duplicated-lines", Thousands(figures.Total.DuplicatedLines), "duplicated lines");
    AppendCard(out, "duplicated-share", ShareText(figures.Total.Share()) + " %", "duplicated share");
    AppendCard(out, "pairs-exact", Thousands(figures.Pairs.Exact), "exact pairs");
    AppendCard(out, "pairs-renamed", Thousands(figures.Pairs.Renamed), "renamed pairs");
    AppendCard(out, "pairs-similar", Thousands(figures.Pairs.Similar), "similar pairs");
    out += "</div>\n<p class=\"hint\">Code lines are the lines the search compares (after the start marker, not "
           "blank, not only a comment); a duplicated line lies in a block of at least one pair, counted once.</p>\n"
           "</section>\n";

    out += "<section id=\"folders\">\n<h2>Folders by duplicated lines</h2>\n"
           "<div id=\"folder-table\"><p class=\"empty\">The tables need the page's script.</p></div>\n</section>\n";

    out += "<section id=\"pairs\">\n<h2>Pairs</h2>\n<div class=\"toolbar\"><span id=\"pair-count\"></span>"
           "<button type=\"button\" id=\"clear-filters\" disabled>Clear all filters</button></div>\n"
           "<div class=\"list\" id=\"pair-list\" tabindex=\"0\"><table id=\"pair-table\"><colgroup></colgroup>"
           "<thead></thead><tbody></tbody></table></div>\n"
           "<p class=\"hint\">A caption sorts by its column (again: the other way, a third time: as found). A filter "
           "keeps the rows whose text contains it, letter case aside; on a column of numbers <code>55</code> keeps "
           "that number, <code>10-20</code> a range, <code>&gt;50</code> or <code>&lt;10</code> a bound. A click on a "
           "row, or the arrow keys in the list, show its pair below.</p>\n</section>\n";

    out += "<section id=\"pair\" hidden>\n<h2 id=\"pair-title\"></h2>\n<p id=\"pair-info\"></p>\n"
           "<p id=\"pair-renaming\" hidden></p>\n<div class=\"sides\">\n"
           "<div class=\"side\" id=\"side-source\"><div class=\"side-head\"></div><div class=\"code\"></div></div>\n"
           "<div class=\"side\" id=\"side-dest\"><div class=\"side-head\"></div><div class=\"code\"></div></div>\n"
           "</div>\n<p class=\"legend\"><span><span class=\"swatch dupe\"></span>duplicated lines</span>"
           "<span><span class=\"swatch gap\"></span>lines between the runs of a similar pair</span>"
           "<span><span class=\"swatch changed\"></span>tokens that differ</span></p>\n</section>\n";
    return out;
}

} // namespace

void WriteHtml(std::ostream& out, const TSearchResult& result)
{
    const TReportFiles files(result);
    out << Head(result) << Body(result);
    // The tokens of the blocks' lines, where tokens that differ are to be marked.
    const bool marksTokens = HasPairDetails(result) && ComparesTokens(result);
    std::vector<TLexedLines> tokens(marksTokens ? files.All().size() : 0);
    // A file's lines, one file at a time, so that no second copy of the whole report is held.
    std::string text;
    for (std::size_t k = 0; k < files.All().size(); ++k) {
        const TReportFile& file = files.All()[k];
        if (file.Blocks.empty())
            continue;
        text.clear();
        AppendFileData(text, k, LoadTextLines(file.Name), Stretches(file.Blocks), marksTokens ? &tokens[k] : nullptr);
        out << text;
    }
    text = "<script type=\"application/json\" id=\"tw-report\">";
    text += ReportData(result, files, tokens);
    text += "</script>\n<script>";
    text += html_assets::Script;
    text += "</script>\n</body>\n</html>\n";
    out << text;
}

} // namespace tw::reports
