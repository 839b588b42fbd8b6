// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Report.h"

#include "engine/BlockGroups.h"
#include "reports/JsonText.h"
#include "reports/ListColumns.h"
#include "reports/PairDetail.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace tw::reports {

namespace {

// Quotes a field only when it holds a comma, a double quote, a carriage return or a line feed, and
// then doubles each double quote inside it: a"b,c becomes "a""b,c". Any other value goes out
// unchanged.
std::string CsvField(const std::string& value)
{
    if (value.find_first_of(",\"\r\n") == std::string::npos)
        return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

} // namespace

// Rounds to hundredths before splitting into whole and fraction, so a carry reaches the whole
// part: 1234.567 gives 123457 hundredths, whole 1234 and fraction 57, written "1,234.57", and
// 0.999 gives "1.00".
std::string FormatSeconds(double seconds)
{
    const long long hundredths = std::llround(seconds * 100.0);
    const std::string digits = std::to_string(hundredths / 100);
    std::string whole;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        // A comma goes before digit k when the count of digits from k on is a multiple of three:
        // for "1234567" that holds at k = 1 and k = 4, giving 1,234,567. The first digit never
        // gets one.
        if (k > 0 && (digits.size() - k) % 3 == 0)
            whole += ',';
        whole += digits[k];
    }
    char fraction[4];
    // Two digits with a leading zero, so 5 hundredths reads ".05"; the buffer holds the two digits
    // and the terminator.
    std::snprintf(fraction, sizeof fraction, "%02lld", hundredths % 100);
    return whole + "." + fraction;
}

std::string SummaryLine(const TSearchResult& result, const TReportSettings& settings)
{
    // ElapsedMs is divided by 1000 so FormatSeconds gets seconds: 1234 ms reads "1.23 s".
    std::string line = "Read " + std::to_string(result.Counters.LinesRead) + " lines in " + std::to_string(result.Counters.FilesRead)
        + " files and found " + std::to_string(Count(result)) + " duplicates in "
        + FormatSeconds(result.Counters.ElapsedMs / 1000.0) + " s. Compared " + std::to_string(result.Counters.LinesCompared)
        + " lines";
    // The sentence about the baseline appears only when the result holds a count for it, so runs
    // without a baseline keep the shorter line.
    if (result.BaselineKnown)
        line += ". Left out " + std::to_string(*result.BaselineKnown) + " known duplicates of the baseline";
    return line + ". " + FiguresSentence(result, settings);
}

// Every row has the header's width: the detail columns are added to the header and to each row
// under the same HasPairDetails test.
std::vector<std::vector<std::string>> ListTable(const TSearchResult& result)
{
    std::vector<std::vector<std::string>> table;
    table.reserve(result.Entries.size() + 1);
    std::vector<std::string> header;
    for (int column = 0; column < colCount; ++column)
        header.emplace_back(ReportColumnCaption(column));
    // Columns of their own at the end, so that readers of the line search's lists go on
    // reading theirs.
    const bool details = HasPairDetails(result);
    if (details)
        header.insert(header.end(), DetailColumnCaptions().begin(), DetailColumnCaptions().end());
    table.push_back(std::move(header));
    for (const TDupeListEntry& e : result.Entries) {
        std::vector<std::string> row;
        row.reserve(colCount);
        for (int column = 0; column < colCount; ++column) {
            // Integer columns take their number from ListColumnInteger, which is given the groups
            // as well. Of the other columns, the checksum column gets the checksum text, colQuelle
            // the source file name, and any other the dest file name.
            if (IsIntegerColumn(column))
                row.push_back(std::to_string(ListColumnInteger(e, result.Groups, column)));
            else
                row.push_back(column == colCheckSum ? CheckSumText(e.CheckSum)
                              : column == colQuelle ? e.Source.FileName : e.Dest.FileName);
        }
        if (details)
            for (std::string& cell : DetailCells(e))
                row.push_back(std::move(cell));
        table.push_back(std::move(row));
    }
    return table;
}

void WriteText(std::ostream& out, const TSearchResult& result, const TReportSettings& settings)
{
    out << SummaryLine(result, settings) << '\n';
    for (std::int32_t i = 0; i < Count(result); ++i) {
        const TDupeListEntry& e = result.Entries[static_cast<std::size_t>(i)];
        out << e.Source.FileName << ':' << e.Source.FirstLine << '-' << e.Source.LastLine << "  "
            << e.Dest.FileName << ':' << e.Dest.FirstLine << '-' << e.Dest.LastLine << "  length "
            << BlockLength(e.Source) << "  checksum " << CheckSumText(e.CheckSum);
        if (e.Detail) {
            const TPairDetail& d = *e.Detail;
            out << "  " << PairKindName(d.Kind) << "  tokens " << d.SourceTokens << '/' << d.DestTokens;
            // Only a similar pair has a similarity to show. The renaming is shown for any kind
            // whose list is not empty.
            if (d.Kind == TPairKind::Similar)
                out << "  similarity " << SimilarityText(d);
            if (!d.Renaming.empty())
                out << "  renaming " << RenamingText(d);
        }
        out << '\n';
    }
}

void WriteCsv(std::ostream& out, const TSearchResult& result)
{
    for (const auto& row : ListTable(result)) {
        // Fields are joined by commas with none after the last, and each row ends in CRLF whatever
        // the platform.
        for (std::size_t c = 0; c < row.size(); ++c)
            out << (c ? "," : "") << CsvField(row[c]);
        out << "\r\n";
    }
}

namespace {

// Report text gathered in a buffer and handed to the stream a block at a time: the
// reports of large trees run to many megabytes of small pieces.
class TReportBuffer {
public:
    // Reserves two blocks: a flush empties the text once it reaches a block, so the text is below
    // one block before each append. Only a piece larger than a block can make it grow.
    explicit TReportBuffer(std::ostream& out) : out_(out) { text_.reserve(2 * BlockSize); }
    // Writes out the last, partial block. WriteJson returns without flushing, so its tail reaches
    // the stream only when the buffer is destroyed at the end of that function.
    ~TReportBuffer() { Flush(); }
    TReportBuffer(const TReportBuffer&) = delete;
    TReportBuffer& operator=(const TReportBuffer&) = delete;

    TReportBuffer& operator<<(std::string_view piece)
    {
        text_.append(piece);
        // A block goes out once the text reaches BlockSize, so a block can be larger than 64 KiB
        // by the size of the last piece.
        if (text_.size() >= BlockSize)
            Flush();
        return *this;
    }
    TReportBuffer& operator<<(const char* piece) { return *this << std::string_view(piece); }
    TReportBuffer& operator<<(const std::string& piece) { return *this << std::string_view(piece); }
    TReportBuffer& operator<<(std::int64_t number)
    {
        // 24 bytes are enough for any int64: at most 19 digits and a minus sign. The pointer
        // to_chars returns marks the end of the digits written.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
    }
    // Widened so that one overload writes both integer sizes.
    TReportBuffer& operator<<(std::int32_t number) { return *this << std::int64_t{number}; }

    void Flush()
    {
        // Writes whatever is held and then empties it. The stream's state is not looked at here.
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

private:
    static constexpr std::size_t BlockSize = 64 * 1024;
    std::ostream& out_;
    std::string text_;
};

// Adds the fields of a pair detail to an object that is already open, so each field begins with ",
// ". Report is any type with operator<< for these pieces. "renaming" and "renaming_more" appear
// only for a non-empty renaming, "similarity" and "gaps" only for a similar pair.
template <class Report>
void WriteJsonDetail(Report& report, const TPairDetail& d)
{
    report << ", \"kind\": \"" << PairKindName(d.Kind) << "\", \"source_tokens\": " << d.SourceTokens
           << ", \"dest_tokens\": " << d.DestTokens << ", \"source_code_lines\": " << d.SourceCodeLines
           << ", \"dest_code_lines\": " << d.DestCodeLines << ", \"matched_lines\": " << d.MatchedLines;
    if (!d.Renaming.empty()) {
        report << ", \"renaming\": [";
        for (std::size_t k = 0; k < d.Renaming.size(); ++k)
            report << (k ? ", " : "") << "{\"from\": " << JsonString(d.Renaming[k].first) << ", \"to\": "
                   << JsonString(d.Renaming[k].second) << "}";
        report << "], \"renaming_more\": " << d.RenamingMore;
    }
    if (d.Kind == TPairKind::Similar) {
        const auto range = [&report](std::int32_t first, std::int32_t last) {
            // A side whose first line is 0 is written as null, any other as [first, last].
            if (first == 0)
                report << "null";
            else
                report << "[" << first << ", " << last << "]";
        };
        report << ", \"similarity\": " << SimilarityText(d) << ", \"gaps\": [";
        for (std::size_t k = 0; k < d.Gaps.size(); ++k) {
            report << (k ? ", " : "") << "{\"source\": ";
            range(d.Gaps[k].SourceFirst, d.Gaps[k].SourceLast);
            report << ", \"dest\": ";
            range(d.Gaps[k].DestFirst, d.Gaps[k].DestLast);
            report << "}";
        }
        report << "]";
    }
}

} // namespace

void WriteJson(std::ostream& out, const TSearchResult& result)
{
    TReportBuffer report(out);
    // Each file name is quoted once, however many pairs it is part of.
    std::vector<std::string> quoted;
    // Quoted names are kept by FileId, and the vector grows on demand to FileId + 1. An empty slot
    // means the name is not quoted yet. A negative FileId has no slot, so its name is quoted each
    // time.
    auto side = [&](const TDupeLines& l) {
        report << "{\"file\": ";
        if (l.FileId < 0) {
            report << JsonString(l.FileName);
        } else {
            if (static_cast<std::size_t>(l.FileId) >= quoted.size())
                quoted.resize(static_cast<std::size_t>(l.FileId) + 1);
            std::string& name = quoted[static_cast<std::size_t>(l.FileId)];
            if (name.empty())
                name = JsonString(l.FileName);
            report << name;
        }
        report << ", \"first_line\": " << l.FirstLine << ", \"last_line\": " << l.LastLine << "}";
    };
    // JsonFormatVersion is an int. The brace cast picks the buffer's int32 overload.
    report << "{\n  \"format_version\": " << std::int32_t{JsonFormatVersion} << ",\n  \"files_read\": " << result.Counters.FilesRead << ",\n  \"lines_read\": " << result.Counters.LinesRead
           << ",\n  \"lines_stored\": " << result.Counters.LinesStored << ",\n  \"lines_compared\": " << result.Counters.LinesCompared
           << ",\n  \"elapsed_ms\": " << result.Counters.ElapsedMs;
    if (result.BaselineKnown)
        report << ",\n  \"baseline_known\": " << std::int64_t{*result.BaselineKnown};
    // What the block checksums are of, for a baseline made from this report.
    if (ComparesTokens(result))
        report << ",\n  \"comparison\": \"" << ComparisonTokens << "\"";
    report << ",\n  \"statistics\": " << FiguresJson(result.Figures, "  ");
    report << ",\n  \"duplicates\": [";
    for (std::int32_t i = 0; i < Count(result); ++i) {
        const TDupeListEntry& e = result.Entries[static_cast<std::size_t>(i)];
        report << (i ? ",\n" : "\n") << "    {\"checksum\": \"" << CheckSumText(e.CheckSum)
               << "\", \"occurrences\": " << Occurrences(result.Groups, e.CheckSum) << ", \"length\": " << BlockLength(e.Source)
               << ", \"source\": ";
        side(e.Source);
        report << ", \"dest\": ";
        side(e.Dest);
        if (e.Detail)
            WriteJsonDetail(report, *e.Detail);
        report << "}";
    }
    // With pairs, the closing bracket stands on its own line after the last pair. With none, the
    // list reads "[]".
    report << (Count(result) ? "\n  ],\n" : "],\n") << "  \"groups\": [";
    for (std::int32_t g = 0; g < result.Groups.Count(); ++g) {
        const TDupeNode& node = result.Groups.Nodes(g);
        report << (g ? ",\n" : "\n") << "    {\"checksum\": \"" << CheckSumText(node.CheckSum)
               << "\", \"occurrences\": " << node.Count() << ", \"length\": " << node.LineCount() << "}";
    }
    report << (result.Groups.Count() ? "\n  ]" : "]");
    // What a walk could not read, only when there is any: reports of complete searches
    // stay as they were.
    if (!result.Skipped.empty()) {
        report << ",\n  \"skipped\": [";
        for (std::size_t k = 0; k < result.Skipped.size(); ++k)
            report << (k ? ",\n" : "\n") << "    {\"name\": " << JsonString(result.Skipped[k].Name)
                   << ", \"reason\": " << JsonString(result.Skipped[k].Reason) << "}";
        report << "\n  ]";
    }
    // Nothing is flushed here: the buffer's destructor writes this last part as the function
    // returns.
    report << "\n}\n";
}

} // namespace tw::reports
