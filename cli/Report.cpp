/*
 * Writes a finished search as a summary line, a plain-text list, CSV or JSON. Each writer walks
 * the pairs of the TDupeList in order. The TDupeTree gives, for each pair's checksum, how many
 * places share that block, and the JSON report also lists the tree's groups. ListTable builds the
 * header and rows that the CSV writer prints. JSON text goes through TReportBuffer, which hands it
 * to the stream in blocks of about 64 KiB.
 */
#include "Report.h"

#include "BlockGroups.h"
#include "JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace tw::cli {

namespace {

std::int32_t Occurrences(const TDupeTree& tree, std::uint32_t checkSum)
{
    // A checksum not in the tree (IndexOf below 0) counts as 0 occurrences.
    const std::int32_t group = tree.IndexOf(checkSum);
    return group < 0 ? 0 : tree.Nodes(group).Count();
}

std::string CsvField(const std::string& value)
{
    // A field with a comma, quote or line break is wrapped in quotes, with each quote doubled (a"b
    // becomes "a""b"); any other field is written as it is.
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

std::string FormatSeconds(double seconds)
{
    // Rounding to hundredths first lets a carry reach the whole part: 1234.567 gives 123457,
    // written 1,234.57, and 9.999 gives 1000, written 10.00.
    const long long hundredths = std::llround(seconds * 100.0);
    const std::string digits = std::to_string(hundredths / 100);
    std::string whole;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        // A comma goes before each digit that has a multiple of three digits after it: for
        // 1234567, before the 2 and the 5.
        if (k > 0 && (digits.size() - k) % 3 == 0)
            whole += ',';
        whole += digits[k];
    }
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, "%02lld", hundredths % 100);
    return whole + "." + fraction;
}

std::string SummaryLine(const TDupeList& list, KnownPairs known)
{
    std::string line = "Read " + std::to_string(list.LinesRead()) + " lines in " + std::to_string(list.FilesRead())
        + " files and found " + std::to_string(list.Count()) + " duplicates in "
        + FormatSeconds(list.ElapsedMs() / 1000.0) + " s. Compared " + std::to_string(list.LinesCompared())
        + " lines";
    // The baseline sentence is added whenever known holds a value, also when that value is 0.
    if (known)
        line += ". Left out " + std::to_string(*known) + " known duplicates of the baseline";
    return line;
}

std::vector<std::vector<std::string>> ListTable(const TDupeList& list, const TDupeTree& tree)
{
    std::vector<std::vector<std::string>> table;
    // One row per pair plus the header row.
    table.reserve(static_cast<std::size_t>(list.Count()) + 1);
    table.push_back({"#", "Occurences", "Source", "Destination", "Source from", "Source to", "Destination from",
                     "Destination to", "Length"});
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        const TDupeListEntry& e = list.Entry(i);
        // The Length column counts the source side's lines only.
        table.push_back({CheckSumText(e.CheckSum), std::to_string(Occurrences(tree, e.CheckSum)), e.Source.FileName,
                         e.Dest.FileName, std::to_string(e.Source.FirstLine), std::to_string(e.Source.LastLine),
                         std::to_string(e.Dest.FirstLine), std::to_string(e.Dest.LastLine),
                         std::to_string(BlockLength(e.Source))});
    }
    return table;
}

void WriteText(std::ostream& out, const TDupeList& list, const TDupeTree& tree, KnownPairs known)
{
    (void)tree;
    out << SummaryLine(list, known) << '\n';
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        const TDupeListEntry& e = list.Entry(i);
        out << e.Source.FileName << ':' << e.Source.FirstLine << '-' << e.Source.LastLine << "  "
            << e.Dest.FileName << ':' << e.Dest.FirstLine << '-' << e.Dest.LastLine << "  length "
            << BlockLength(e.Source) << "  checksum " << CheckSumText(e.CheckSum) << '\n';
    }
}

void WriteCsv(std::ostream& out, const TDupeList& list, const TDupeTree& tree)
{
    for (const auto& row : ListTable(list, tree)) {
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
    // Room for two blocks: text is flushed as soon as it reaches BlockSize, so it grows past that
    // by at most one piece.
    explicit TReportBuffer(std::ostream& out) : out_(out) { text_.reserve(2 * BlockSize); }
    // Whatever is left is written when the buffer goes out of scope, so WriteJson's closing
    // brackets reach the stream without an explicit flush.
    ~TReportBuffer() { Flush(); }
    TReportBuffer(const TReportBuffer&) = delete;
    TReportBuffer& operator=(const TReportBuffer&) = delete;

    TReportBuffer& operator<<(std::string_view piece)
    {
        text_.append(piece);
        if (text_.size() >= BlockSize)
            Flush();
        return *this;
    }
    TReportBuffer& operator<<(const char* piece) { return *this << std::string_view(piece); }
    TReportBuffer& operator<<(const std::string& piece) { return *this << std::string_view(piece); }
    TReportBuffer& operator<<(std::int64_t number)
    {
        char digits[24];
        // to_chars writes no terminator; 24 characters hold any 64-bit value with its sign, which
        // takes at most 20.
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
    }
    TReportBuffer& operator<<(std::int32_t number) { return *this << std::int64_t{number}; }

    void Flush()
    {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

private:
    static constexpr std::size_t BlockSize = 64 * 1024;
    std::ostream& out_;
    std::string text_;
};

} // namespace

void WriteJson(std::ostream& out, const TDupeList& list, const TDupeTree& tree, KnownPairs known)
{
    TReportBuffer report(out);
    // Each file name is quoted once, however many pairs it is part of.
    std::vector<std::string> quoted;
    auto side = [&](const TDupeLines& l) {
        report << "{\"file\": ";
        if (l.FileId < 0) {
            report << JsonString(l.FileName);
        } else {
            if (static_cast<std::size_t>(l.FileId) >= quoted.size())
                quoted.resize(static_cast<std::size_t>(l.FileId) + 1);
            std::string& name = quoted[static_cast<std::size_t>(l.FileId)];
            // A quoted name always has at least its two quote marks, so an empty slot means the
            // name has not been quoted yet.
            if (name.empty())
                name = JsonString(l.FileName);
            report << name;
        }
        report << ", \"first_line\": " << l.FirstLine << ", \"last_line\": " << l.LastLine << "}";
    };
    report << "{\n  \"files_read\": " << list.FilesRead() << ",\n  \"lines_read\": " << list.LinesRead()
           << ",\n  \"lines_stored\": " << list.LinesStored() << ",\n  \"lines_compared\": " << list.LinesCompared()
           << ",\n  \"elapsed_ms\": " << list.ElapsedMs();
    // baseline_known appears only when known holds a value, even if that value is 0.
    if (known)
        report << ",\n  \"baseline_known\": " << std::int64_t{*known};
    report << ",\n  \"duplicates\": [";
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        const TDupeListEntry& e = list.Entry(i);
        // Separators go before every element but the first, so the array has no trailing comma.
        report << (i ? ",\n" : "\n") << "    {\"checksum\": \"" << CheckSumText(e.CheckSum)
               << "\", \"occurrences\": " << Occurrences(tree, e.CheckSum) << ", \"length\": " << BlockLength(e.Source)
               << ", \"source\": ";
        side(e.Source);
        report << ", \"dest\": ";
        side(e.Dest);
        report << "}";
    }
    // An empty array closes right after "[" and reads []; otherwise "]" stands on its own indented
    // line.
    report << (list.Count() ? "\n  ],\n" : "],\n") << "  \"groups\": [";
    for (std::int32_t g = 0; g < tree.Count(); ++g) {
        const TDupeNode& node = tree.Nodes(g);
        report << (g ? ",\n" : "\n") << "    {\"checksum\": \"" << CheckSumText(node.CheckSum)
               << "\", \"occurrences\": " << node.Count() << ", \"length\": " << node.LineCount() << "}";
    }
    report << (tree.Count() ? "\n  ]\n}\n" : "]\n}\n");
}

} // namespace tw::cli
