#include "BlockGroups.h"

#include "CheckSum.h"
#include "TextFile.h"

#include <algorithm>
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

void ComputeBlockGroups(TDupeList& list, TDupeTree& tree)
{
    const std::int32_t count = list.Count();
    // Visit the pairs file by file so that each source file is loaded once.
    std::vector<std::int32_t> byFile(static_cast<std::size_t>(count));
    std::iota(byFile.begin(), byFile.end(), 0);
    std::stable_sort(byFile.begin(), byFile.end(), [&](std::int32_t a, std::int32_t b) {
        return list.Entry(a).Source.FileName < list.Entry(b).Source.FileName;
    });

    TFileBuffer file;
    std::vector<std::string_view> lines;
    const std::string* loaded = nullptr;
    for (std::int32_t index : byFile) {
        const TDupeLines& source = list.Entry(index).Source;
        if (!loaded || *loaded != source.FileName) {
            file.Load(source.FileName);
            lines.clear();
            ForEachLine(file.Text(), [&](std::string_view line) { lines.push_back(line); });
            loaded = &source.FileName;
        }
        // The block joined with line breaks: the breaks vanish with the blanks.
        TCheckSumBuilder sum;
        const long long first = std::max(static_cast<long long>(source.FirstLine) - 1, 0LL);
        const long long last = std::min(static_cast<long long>(source.LastLine) - 1,
                                        static_cast<long long>(lines.size()) - 1);
        for (long long k = first; k <= last; ++k)
            sum.Add(lines[static_cast<std::size_t>(k)]);
        list.SetCheckSum(index, sum.Result());
    }

    for (std::int32_t i = 0; i < count; ++i) {
        const TDupeListEntry& entry = list.Entry(i);
        tree.Add(entry.Source.FileName, entry.Source.FirstLine, entry.Source.LastLine, entry.CheckSum);
        tree.Add(entry.Dest.FileName, entry.Dest.FirstLine, entry.Dest.LastLine, entry.CheckSum);
    }
}

} // namespace tw
