// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Baseline.h"

#include "engine/BlockGroups.h"
#include "engine/CheckSum.h"
#include "engine/TextFile.h"

#include <algorithm>

namespace tw {

namespace {

std::tuple<std::uint32_t, std::string, std::string> PairKey(std::uint32_t checkSum, const std::string& a,
                                                            const std::string& b)
{
    // Putting the two names in byte order makes a pair match whichever file is named first.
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

// Every position of every copy is indexed by its line checksum, so Holds can start a comparison
// wherever its first line occurs in any copy.
void TOldCopies::Add(std::vector<std::uint32_t> lines)
{
    if (lines.empty())
        return;
    const std::size_t copy = copies_.size();
    for (std::size_t k = 0; k < lines.size(); ++k)
        starts_.emplace(lines[k], std::make_pair(copy, k));
    copies_.push_back(std::move(lines));
}

// For example, with one copy {5,7,9}, the lines {7,9} match from position 1, while {7,9,4} and
// {9,5} do not.
bool TOldCopies::Holds(const std::vector<std::uint32_t>& lines) const
{
    if (lines.empty())
        return false;
    const auto [from, to] = starts_.equal_range(lines.front());
    for (auto at = from; at != to; ++at) {
        const std::vector<std::uint32_t>& copy = copies_[at->second.first];
        const std::size_t start = at->second.second;
        // The length check comes first, so std::equal never reads past the end of the copy.
        if (copy.size() - start >= lines.size() && std::equal(lines.begin(), lines.end(), copy.begin() + static_cast<std::ptrdiff_t>(start)))
            return true;
    }
    return false;
}

std::vector<std::uint32_t> CodeLineCheckSums(const std::vector<std::string>& lines, std::int32_t firstLine,
                                             std::int32_t lastLine)
{
    std::vector<std::uint32_t> sums;
    // The first line is raised to 1 and the range is cut at the file's end, so a range that lies
    // wholly outside the file gives no checksums.
    for (std::int32_t n = std::max(firstLine, 1); n <= lastLine && static_cast<std::size_t>(n) <= lines.size(); ++n) {
        const std::string form = NormalForm(lines[static_cast<std::size_t>(n - 1)]);
        // Leaving out blank lines and comment lines means a copy still matches after those lines
        // are added or removed around its code.
        if (!form.empty())
            sums.push_back(StrCRC32(form));
    }
    return sums;
}

// A later block with the same checksum replaces the earlier one. OfBlocks is set even before any
// block is added.
void TBaseline::AddBlock(TKnownBlock block)
{
    OfBlocks = true;
    const std::uint32_t checkSum = block.CheckSum;
    blocks_[checkSum] = std::move(block);
}

const TKnownBlock* TBaseline::Block(std::uint32_t checkSum) const
{
    const auto found = blocks_.find(checkSum);
    return found == blocks_.end() ? nullptr : &found->second;
}

namespace {

// A copy of a block: where it is, by file name and first line.
using TCopyKey = std::tuple<std::uint32_t, std::string, std::int32_t>;

// The copies of each block checksum in search order: as the pairs name them, source
// before dest.
std::map<std::uint32_t, std::vector<const TDupeLines*>> CopiesOf(const std::vector<TDupeListEntry>& entries)
{
    std::map<std::uint32_t, std::vector<const TDupeLines*>> copies;
    // A place named by several pairs, by checksum, file and first line, is kept once, so the
    // copies counted are distinct places.
    std::set<TCopyKey> seen;
    for (const TDupeListEntry& e : entries)
        for (const TDupeLines* side : {&e.Source, &e.Dest})
            if (seen.emplace(e.CheckSum, side->FileName, side->FirstLine).second)
                copies[e.CheckSum].push_back(side);
    return copies;
}

std::string Named(const std::function<std::string(const std::string&)>& nameOf, const std::string& name)
{
    return nameOf ? nameOf(name) : name;
}

// The copies a baseline of blocks does not know.
std::set<TCopyKey> NewCopies(const std::vector<TDupeListEntry>& entries, const TBaseline& baseline)
{
    std::set<TCopyKey> fresh;
    for (const auto& [checkSum, copies] : CopiesOf(entries)) {
        const TKnownBlock* known = baseline.Block(checkSum);
        // With no block known for this checksum, or a negative count, every copy of it is new.
        // None of those copies is in a known file, so the first pass below takes all of them.
        const std::size_t counted = known ? static_cast<std::size_t>(std::max(known->Copies, 0)) : 0;
        if (copies.size() <= counted)
            continue;
        // For example, if the baseline counted 2 copies and the run has 3, one copy is marked new,
        // taken from a file the baseline does not name if there is one.
        std::size_t extra = copies.size() - counted;
        const auto inKnownFile = [&](const TDupeLines* copy) {
            // binary_search needs Files in byte order and unique, as CountBlocks writes them.
            return known && std::binary_search(known->Files.begin(), known->Files.end(), Named(baseline.NameOf, copy->FileName));
        };
        // Copies in files the baseline does not name first, then the rest; the last in
        // search order first within each.
        for (const bool knownFiles : {false, true})
            for (auto copy = copies.rbegin(); copy != copies.rend() && extra > 0; ++copy)
                if (inKnownFile(*copy) == knownFiles && fresh.emplace(checkSum, (*copy)->FileName, (*copy)->FirstLine).second)
                    --extra;
    }
    return fresh;
}

} // namespace

std::vector<TKnownBlock> CountBlocks(const std::vector<TDupeListEntry>& entries,
                                     const std::function<std::string(const std::string&)>& nameOf)
{
    std::vector<TKnownBlock> blocks;
    for (const auto& [checkSum, copies] : CopiesOf(entries)) {
        TKnownBlock block;
        block.CheckSum = checkSum;
        block.Copies = static_cast<std::int32_t>(copies.size());
        for (const TDupeLines* copy : copies)
            block.Files.push_back(Named(nameOf, copy->FileName));
        // Sorting and removing duplicates keeps each file once, in byte order, which is what the
        // lookup in NewCopies relies on.
        std::sort(block.Files.begin(), block.Files.end());
        block.Files.erase(std::unique(block.Files.begin(), block.Files.end()), block.Files.end());
        blocks.push_back(std::move(block));
    }
    return blocks;
}

std::int32_t LeaveOutKnownPairs(std::vector<TDupeListEntry>& entries, TDupeTree& tree, const TBaseline& baseline,
                                bool keep)
{
    std::set<TCopyKey> fresh;
    if (baseline.CountsBlocks())
        fresh = NewCopies(entries, baseline);
    // A baseline of blocks decides by place: a pair is new when either of its sides is among the
    // new copies.
    const auto isNew = [&](const TDupeListEntry& entry) {
        if (!baseline.CountsBlocks())
            return !baseline.Knows(entry.CheckSum, entry.Source.FileName, entry.Dest.FileName);
        return fresh.count({entry.CheckSum, entry.Source.FileName, entry.Source.FirstLine}) > 0
            || fresh.count({entry.CheckSum, entry.Dest.FileName, entry.Dest.FirstLine}) > 0;
    };
    // Files read again for the old copies' rule, each once.
    std::map<std::string, std::vector<std::string>> files;
    const auto insideOld = [&](const TDupeLines& side) {
        auto found = files.find(side.FileName);
        if (found == files.end())
            found = files.emplace(side.FileName, LoadTextLines(side.FileName)).first;
        // Lines are taken from the file as it is now, by the pair's line numbers.
        return baseline.OldCopies->Holds(CodeLineCheckSums(found->second, side.FirstLine, side.LastLine));
    };
    std::int32_t known = 0;
    for (TDupeListEntry& entry : entries) {
        // Because of the short-circuit, files are read for the old-copies rule only when the pair
        // is new by the baseline and there are old copies. Both sides must lie inside old copies.
        entry.Known = !isNew(entry)
            || (baseline.OldCopies && !baseline.OldCopies->Empty() && insideOld(entry.Source) && insideOld(entry.Dest));
        known += entry.Known ? 1 : 0;
    }
    if (!keep)
        RemoveKnownPairs(entries, tree);
    return known;
}

void RemoveKnownPairs(std::vector<TDupeListEntry>& entries, TDupeTree& tree)
{
    // The tree is cleared before it is regrouped, so groups of the removed pairs do not remain in
    // it.
    std::erase_if(entries, [](const TDupeListEntry& entry) { return entry.Known; });
    tree.Clear();
    GroupPairs(entries, tree);
}

} // namespace tw
