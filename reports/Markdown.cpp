// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Markdown.h"

#include "engine/Utf8.h"
#include "reports/ListColumns.h"
#include "reports/PairDetail.h"

#include <algorithm>
#include <numeric>

namespace tw::reports {

namespace {

// MostFolders caps the rows of the folder table, and MostBlocks caps the rows of the block table.
constexpr std::size_t MostFolders = 10;
constexpr std::size_t MostBlocks = 20;

// 1234567 as "1,234,567".
std::string Number(std::int64_t value)
{
    // Groups the digits of the magnitude and puts the sign in front: for "1234567" (7 digits) a
    // comma goes before k = 1 and 4.
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0)
            out += ',';
        out += digits[k];
    }
    return out;
}

// Text as a code span, which shows it literally: delimited by one backtick more than
// the longest run in it; a table cell's bars escaped, as GitHub's tables need even there.
std::string CodeSpan(std::string_view text)
{
    std::string body;
    std::size_t run = 0;
    std::size_t longest = 0;
    for (const char c : EscapedName(text)) {
        // Counts the current run of backticks, so "a``b" gives longest 2 and a fence of three.
        run = c == '`' ? run + 1 : 0;
        longest = std::max(longest, run);
        if (c == '|')
            body += "\\|";
        else
            body += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
    }
    const std::string fence(longest + 1, '`');
    // A body that begins or ends with a backtick gets a space on each side, so its backticks do
    // not merge with the fence.
    const bool pad = !body.empty() && (body.front() == '`' || body.back() == '`');
    return fence + (pad ? " " : "") + body + (pad ? " " : "") + fence;
}

std::string Place(const TDupeLines& side)
{
    // One span "name:first-last", so the file name and its lines show as one literal.
    return CodeSpan(side.FileName + ":" + std::to_string(side.FirstLine) + "-" + std::to_string(side.LastLine));
}

} // namespace

// Writes the summary, then the threshold verdict and baseline note when set, then the folder and
// block tables, each table only when it has rows.
void WriteMarkdown(std::ostream& out, const TSearchResult& result, const TReportSettings& settings)
{
    const TDuplicationFigures& figures = result.Figures;
    const TPairKindCounts& pairs = figures.Pairs;
    out << "## Duplicated code\n\n**" << ShareText(figures.Total.Share()) << " %** of the code is duplicated: "
        << Number(figures.Total.DuplicatedLines) << " of " << Number(figures.Total.CodeLines) << " code lines in "
        << Number(static_cast<std::int64_t>(figures.Files.size())) << " files; " << Number(pairs.Total())
        << (pairs.Total() == 1 ? " pair (" : " pairs (")
        << Number(pairs.Exact) << " exact, " << Number(pairs.Renamed) << " renamed, " << Number(pairs.Similar)
        << " similar).\n";
    if (settings.Threshold)
        out << "\nThreshold " << ShareText(*settings.Threshold) << " %: **"
            << (ThresholdExceeded(result, settings) ? "failed" : "passed") << "**.\n";
    if (result.BaselineKnown)
        out << "\nThe baseline left out " << Number(*result.BaselineKnown) << " known pairs of this list; the figures count them.\n";

    // Folders below the root with the most duplicated lines. A folder whose files all lie
    // in one subfolder says nothing that subfolder does not: it is passed over.
    std::vector<bool> passThrough(figures.Folders.size());
    // A parent is passed over when one child holds as many files as it; Parent indexes
    // figures.Folders and is negative for the root.
    for (const TFolderFigures& folder : figures.Folders)
        if (folder.Parent >= 0 && folder.Files == figures.Folders[static_cast<std::size_t>(folder.Parent)].Files)
            passThrough[static_cast<std::size_t>(folder.Parent)] = true;
    std::vector<std::size_t> folders;
    // Index 0 is skipped, along with folders that have no duplicated lines.
    for (std::size_t k = 1; k < figures.Folders.size(); ++k)
        if (figures.Folders[k].Lines.DuplicatedLines > 0 && !passThrough[k])
            folders.push_back(k);
    // Stable, so folders with equal duplicated lines keep their order in figures.Folders.
    std::stable_sort(folders.begin(), folders.end(), [&](std::size_t a, std::size_t b) {
        return figures.Folders[a].Lines.DuplicatedLines > figures.Folders[b].Lines.DuplicatedLines;
    });
    if (folders.size() > MostFolders)
        folders.resize(MostFolders);
    if (!folders.empty()) {
        out << "\n### Folders with the most duplicated lines\n\n"
               "| Folder | Files | Code lines | Duplicated lines | Share |\n|---|---:|---:|---:|---:|\n";
        for (const std::size_t k : folders) {
            const TFolderFigures& folder = figures.Folders[k];
            out << "| " << CodeSpan(folder.Name) << " | " << Number(folder.Files) << " | " << Number(folder.Lines.CodeLines)
                << " | " << Number(folder.Lines.DuplicatedLines) << " | " << ShareText(folder.Lines.Share()) << " % |\n";
        }
    }

    // Indexes into Entries, so ranking reorders no entries.
    std::vector<std::size_t> blocks(result.Entries.size());
    std::iota(blocks.begin(), blocks.end(), std::size_t{0});
    const auto longer = [&](std::size_t a, std::size_t b) {
        return BlockLength(result.Entries[a].Source) > BlockLength(result.Entries[b].Source);
    };
    const std::size_t shown = std::min(blocks.size(), MostBlocks);
    std::partial_sort(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(shown), blocks.end(),
                      [&](std::size_t a, std::size_t b) { return longer(a, b) || (!longer(b, a) && a < b); });
    blocks.resize(shown);
    if (!blocks.empty()) {
        out << "\n### The largest blocks\n\n| Lines | Kind | Block | Other copy |\n|---:|---|---|---|\n";
        for (const std::size_t k : blocks) {
            const TDupeListEntry& e = result.Entries[k];
            // An entry with no Detail is shown as exact.
            out << "| " << Number(BlockLength(e.Source)) << " | " << (e.Detail ? PairKindName(e.Detail->Kind) : "exact") << " | "
                << Place(e.Source) << " | " << Place(e.Dest) << " |\n";
        }
    }
}

} // namespace tw::reports
