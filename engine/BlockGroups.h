// SPDX-License-Identifier: GPL-3.0-or-later
// Block checksums of the reported pairs and their groups, shared by every front end.
#pragma once

#include "engine/Dupelist.h"
#include "engine/Dupetree.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

// The checksum text of a block: exactly eight upper-case hexadecimal digits.
std::string CheckSumText(std::uint32_t checkSum);

// Reads the source block of every pair from disk as it is now, stores its block checksum
// in the entry and adds both sides of the pair to Tree under that checksum, in entry order.
// Each source file is read once (only around its blocks while it is still the file the
// search read), several at a time on Threads threads. A file that cannot be read throws
// TFileError before any checksum is stored or the tree is touched, and TSearchStopped
// when the list's search is asked to stop.
void ComputeBlockGroups(TDupeList& list, TDupeTree& tree, unsigned threads = DefaultReaderThreads());

// One block to sum: lines First..Last of a source file, its sum to go to Sums[Entry].
struct TBlock {
    std::int32_t entry;
    std::int32_t first;
    std::int32_t last;
};

// Reads only the stretches of a file around its blocks, found through where the search
// saw its lines begin, and stores their block checksums. False, with some sums perhaps
// stored, when the file is no longer the one the search read or a block lies beyond
// it; then the whole file has to be read. Throws TFileError when reading fails.
bool SumFromMarks(const std::string& fileName, const TLineMarks& marks, std::vector<TBlock>& blocks,
                  TFileBuffer& file, std::vector<std::uint32_t>& sums);

// Adds both sides of every pair to Tree under the checksum already stored in the entry,
// in entry order; to group again after pairs were removed from the list.
void GroupPairs(const TDupeList& list, TDupeTree& tree);
void GroupPairs(const std::vector<TDupeListEntry>& entries, TDupeTree& tree);

} // namespace tw
