#include "BlockGroups.h"

#include "CheckSum.h"
#include "TextFile.h"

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

void ComputeBlockGroups(TDupeList& list, TDupeTree& tree, unsigned threads)
{
    const std::int32_t count = list.Count();
    // Visit the pairs file by file so that each source file is loaded once.
    std::vector<std::int32_t> byFile(static_cast<std::size_t>(count));
    std::iota(byFile.begin(), byFile.end(), 0);
    std::stable_sort(byFile.begin(), byFile.end(), [&](std::int32_t a, std::int32_t b) {
        return list.Entry(a).Source.FileName < list.Entry(b).Source.FileName;
    });
    struct FileRun {
        std::size_t begin;
        std::size_t end;
        std::int32_t lastLine; // the last line any of its blocks needs
    };
    std::vector<FileRun> runs;
    for (std::size_t k = 0; k < byFile.size(); ++k) {
        const TDupeLines& source = list.Entry(byFile[k]).Source;
        if (runs.empty() || list.Entry(byFile[runs.back().begin]).Source.FileName != source.FileName)
            runs.push_back(FileRun{k, k, 0});
        runs.back().end = k + 1;
        runs.back().lastLine = std::max(runs.back().lastLine, source.LastLine);
    }

    // Files are independent: several are read at once, each block's sum lands in its own slot.
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(count));
    std::vector<std::exception_ptr> errors(runs.size());
    std::atomic<std::size_t> nextRun{0};
    auto work = [&] {
        TFileBuffer file;
        std::vector<std::size_t> lineStarts;
        for (std::size_t r = nextRun++; r < runs.size(); r = nextRun++) {
            const FileRun& run = runs[r];
            try {
                file.Load(list.Entry(byFile[run.begin]).Source.FileName);
                // Where each line up to the last one needed begins.
                const std::string_view text = file.Text();
                lineStarts.clear();
                ForEachLine(text, [&](std::string_view line) {
                    lineStarts.push_back(static_cast<std::size_t>(line.data() - text.data()));
                    return static_cast<std::int64_t>(lineStarts.size()) < run.lastLine;
                });
                const auto lineCount = static_cast<std::int64_t>(lineStarts.size());
                for (std::size_t k = run.begin; k < run.end; ++k) {
                    const TDupeLines& source = list.Entry(byFile[k]).Source;
                    // The block joined with line breaks: the breaks vanish with the blanks.
                    const std::int64_t first = std::max<std::int64_t>(source.FirstLine, 1);
                    const std::int64_t last = std::min<std::int64_t>(source.LastLine, lineCount);
                    std::uint32_t sum = 0;
                    if (first <= last) {
                        const char* line = text.data() + lineStarts[static_cast<std::size_t>(first - 1)];
                        char* const kept = file.Scratch();
                        char* out = kept;
                        for (std::int64_t n = first; n <= last; ++n)
                            line = SkipLineBreak(NormaliseLine(line, text.data() + text.size(), out));
                        const std::string_view normal(kept, static_cast<std::size_t>(out - kept));
                        sum = IsEmptyNormalForm(normal) ? 0u : StrCRC32(normal);
                    }
                    sums[static_cast<std::size_t>(byFile[k])] = sum;
                }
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
    tree.Reserve(2 * static_cast<std::size_t>(list.Count()));
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        const TDupeListEntry& entry = list.Entry(i);
        tree.Add(entry.Source.FileName, entry.Source.FirstLine, entry.Source.LastLine, entry.CheckSum);
        tree.Add(entry.Dest.FileName, entry.Dest.FirstLine, entry.Dest.LastLine, entry.CheckSum);
    }
}

} // namespace tw
