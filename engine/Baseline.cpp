// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Baseline.h"

#include "engine/BlockGroups.h"

#include <algorithm>

namespace tw {

namespace {

std::tuple<std::uint32_t, std::string, std::string> PairKey(std::uint32_t checkSum, const std::string& a,
                                                            const std::string& b)
{
    return a <= b ? std::make_tuple(checkSum, a, b) : std::make_tuple(checkSum, b, a);
}

} // namespace

void TBaseline::Add(std::uint32_t checkSum, const std::string& fileA, const std::string& fileB)
{
    pairs_.insert(PairKey(checkSum, fileA, fileB));
}

bool TBaseline::Knows(std::uint32_t checkSum, const std::string& fileA, const std::string& fileB) const
{
    return pairs_.count(PairKey(checkSum, fileA, fileB)) > 0;
}

std::int32_t LeaveOutKnownPairs(std::vector<TDupeListEntry>& entries, TDupeTree& tree, const TBaseline& baseline)
{
    const auto kept = std::stable_partition(entries.begin(), entries.end(), [&](const TDupeListEntry& entry) {
        return !baseline.Knows(entry.CheckSum, entry.Source.FileName, entry.Dest.FileName);
    });
    const auto removed = static_cast<std::int32_t>(entries.end() - kept);
    entries.erase(kept, entries.end());
    tree.Clear();
    GroupPairs(entries, tree);
    return removed;
}

} // namespace tw
