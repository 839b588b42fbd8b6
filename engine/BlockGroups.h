// Block checksums of the reported pairs and their groups, shared by every front end.
#pragma once

#include "Dupelist.h"
#include "Dupetree.h"

#include <cstdint>
#include <string>

namespace tw {

// The checksum text of a block: exactly eight upper-case hexadecimal digits.
std::string CheckSumText(std::uint32_t checkSum);

// Reads the source block of every pair from disk as it is now, stores its block checksum
// in the entry and adds both sides of the pair to Tree under that checksum, in entry order.
// Each source file is read once, several at a time on Threads threads. A file that cannot
// be read throws TFileError before any checksum is stored or the tree is touched.
void ComputeBlockGroups(TDupeList& list, TDupeTree& tree, unsigned threads = DefaultReaderThreads());

// Adds both sides of every pair to Tree under the checksum already stored in the entry,
// in entry order; to group again after pairs were removed from the list.
void GroupPairs(const TDupeList& list, TDupeTree& tree);

} // namespace tw
