// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/BlockGroups.h"

#include "engine/CheckSum.h"
#include "engine/LineMarks.h"
#include "engine/TextFile.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <numeric>
#include <string_view>
#include <vector>

namespace tw {

std::string CheckSumText(std::uint32_t checkSum)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text(8, '0');
    for (int k = 7; k >= 0; --k, checkSum >>= 4)
        text[static_cast<std::size_t>(k)] = digits[checkSum & 0xFu];
    return text;
}

namespace {

// The block checksum of Count lines from Line on, in a text that a NUL ends; Kept has
// room for the text and 16 bytes more.
std::uint32_t BlockSum(const char* line, const char* end, std::int64_t count, char* kept)
{
    char* out = kept;
    // The block joined with line breaks: the breaks vanish with the blanks.
    for (std::int64_t n = 0; n < count; ++n)
        line = SkipLineBreak(NormaliseLine(line, end, out));
    const std::string_view normal(kept, static_cast<std::size_t>(out - kept));
    return IsEmptyNormalForm(normal) ? 0u : StrCRC32(normal);
}

// Reads the whole file as it is now and takes each block by its line numbers; lines
// past the end count as absent.
void SumFromWholeFile(const std::string& fileName, const std::vector<TBlock>& blocks, TFileBuffer& file,
                      std::vector<std::size_t>& lineStarts, std::vector<std::uint32_t>& sums)
{
    std::int32_t lastLine = 0; // the last line any block needs
    for (const TBlock& block : blocks)
        lastLine = std::max(lastLine, block.last);
    file.LoadSource(fileName);
    const std::string_view text = file.Text();
    lineStarts.clear();
    ForEachLine(text, [&](std::string_view line) {
        lineStarts.push_back(static_cast<std::size_t>(line.data() - text.data()));
        return static_cast<std::int64_t>(lineStarts.size()) < lastLine;
    });
    const auto lineCount = static_cast<std::int64_t>(lineStarts.size());
    for (const TBlock& block : blocks) {
        const std::int64_t first = std::max<std::int64_t>(block.first, 1);
        const std::int64_t last = std::min<std::int64_t>(block.last, lineCount);
        sums[static_cast<std::size_t>(block.entry)] =
            first <= last ? BlockSum(text.data() + lineStarts[static_cast<std::size_t>(first - 1)],
                                     text.data() + text.size(), last - first + 1, file.Scratch())
                          : 0u;
    }
}

} // namespace

bool SumFromMarks(const std::string& fileName, const TLineMarks& marks, std::vector<TBlock>& blocks,
                  TFileBuffer& file, std::vector<std::uint32_t>& sums)
{
    for (const TBlock& block : blocks)
        if (block.first < 1 || block.last < block.first || block.last > marks.Lines)
            return false;
    const FileHandle handle = OpenUnchanged(fileName, marks.Stamp);
    if (!handle.IsOpen())
        return false;
    auto markBefore = [](std::int32_t line) { return static_cast<std::size_t>((line - 1) / TLineMarks::Step); };
    std::sort(blocks.begin(), blocks.end(), [](const TBlock& a, const TBlock& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < blocks.size();) {
        // One read for every block whose stretch (from the mark before its first line to
        // the mark after its last) begins less than a read's worth of bytes after the
        // ones before it end: a few kilobytes more cost less than another call.
        constexpr std::uint64_t ReadGap = 16 * 1024;
        const std::size_t from = markBefore(blocks[k].first);
        std::size_t to = markBefore(blocks[k].last) + 1;
        std::size_t next = k + 1;
        for (; next < blocks.size() && marks.Starts[markBefore(blocks[next].first)] <= marks.Starts[to] + ReadGap; ++next)
            to = std::max(to, markBefore(blocks[next].last) + 1);
        const std::uint64_t offset = marks.Starts[from];
        if (!file.LoadRange(handle, fileName, offset, static_cast<std::size_t>(marks.Starts[to] - offset)))
            return false;
        const std::string_view text = file.Text();
        const char* const end = text.data() + text.size();
        for (; k < next; ++k) {
            const TBlock& block = blocks[k];
            const std::size_t mark = markBefore(block.first);
            const char* line = text.data() + (marks.Starts[mark] - offset);
            for (std::int64_t n = static_cast<std::int64_t>(mark) * TLineMarks::Step + 1; n < block.first; ++n)
                line = SkipLineBreak(FindLineEnd(line, end));
            sums[static_cast<std::size_t>(block.entry)] =
                BlockSum(line, end, block.last - block.first + 1, file.Scratch());
        }
    }
    return true;
}

void ComputeBlockGroups(TDupeList& list, TDupeTree& tree, unsigned threads)
{
    const std::int32_t count = list.Count();
    // Visit the pairs file by file so that each source file is read once.
    std::vector<std::int32_t> byFile(static_cast<std::size_t>(count));
    std::iota(byFile.begin(), byFile.end(), 0);
    std::stable_sort(byFile.begin(), byFile.end(), [&](std::int32_t a, std::int32_t b) {
        return list.Entry(a).Source.FileName < list.Entry(b).Source.FileName;
    });
    struct FileRun {
        std::size_t begin;
        std::size_t end;
    };
    std::vector<FileRun> runs;
    for (std::size_t k = 0; k < byFile.size(); ++k) {
        const TDupeLines& source = list.Entry(byFile[k]).Source;
        if (runs.empty() || list.Entry(byFile[runs.back().begin]).Source.FileName != source.FileName)
            runs.push_back(FileRun{k, k});
        runs.back().end = k + 1;
    }

    // Files are independent: several are read at once, each block's sum lands in its own slot.
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(count));
    std::vector<std::exception_ptr> errors(runs.size());
    std::atomic<std::size_t> nextRun{0};
    auto work = [&] {
        TFileBuffer file;
        std::vector<std::size_t> lineStarts;
        std::vector<TBlock> blocks;
        for (std::size_t r = nextRun++; r < runs.size(); r = nextRun++) {
            if (list.Stop && list.Stop->load(std::memory_order_relaxed))
                return;
            const FileRun& run = runs[r];
            const TDupeLines& firstSource = list.Entry(byFile[run.begin]).Source;
            blocks.clear();
            for (std::size_t k = run.begin; k < run.end; ++k) {
                const TDupeLines& source = list.Entry(byFile[k]).Source;
                blocks.push_back(TBlock{byFile[k], source.FirstLine, source.LastLine});
            }
            try {
                const TLineMarks* marks = list.LineMarks(firstSource.FileId);
                if (!marks || !SumFromMarks(firstSource.FileName, *marks, blocks, file, sums))
                    SumFromWholeFile(firstSource.FileName, blocks, file, lineStarts, sums);
            } catch (...) {
                errors[r] = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < threads && t < runs.size(); ++t)
            helpers.emplace_back(work);
        work();
    }
    list.CheckStop();
    // The first file in name order that failed is the one reported.
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);

    for (std::int32_t i = 0; i < count; ++i)
        list.SetCheckSum(i, sums[static_cast<std::size_t>(i)]);
    GroupPairs(list, tree);
}

void GroupPairs(const TDupeList& list, TDupeTree& tree)
{
    GroupPairs(list.Entries(), tree);
}

void GroupPairs(const std::vector<TDupeListEntry>& entries, TDupeTree& tree)
{
    tree.Reserve(2 * entries.size());
    for (const TDupeListEntry& entry : entries) {
        tree.Add(entry.Source.FileName, entry.Source.FirstLine, entry.Source.LastLine, entry.CheckSum);
        tree.Add(entry.Dest.FileName, entry.Dest.FirstLine, entry.Dest.LastLine, entry.CheckSum);
    }
}

} // namespace tw
