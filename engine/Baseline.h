// SPDX-License-Identifier: GPL-3.0-or-later
// The pairs of an earlier run that a team has accepted, and leaving them out of a result.
#pragma once

#include "engine/Dupelist.h"
#include "engine/Dupetree.h"

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tw {

class TBaseline {
public:
    // Takes note of a pair of blocks with this checksum between these two files.
    void Add(std::uint32_t checkSum, const std::string& fileA, const std::string& fileB);
    // Whether the baseline holds a pair of blocks with this checksum between these two
    // files (in either order). Line numbers do not count, so moved code stays known.
    bool Knows(std::uint32_t checkSum, const std::string& fileA, const std::string& fileB) const;

    // Whether its block checksums are of token forms (a search by tokens made it) rather
    // than of lines: a search of the other kind can match none of them.
    bool TokenForm = false;

private:
    std::set<std::tuple<std::uint32_t, std::string, std::string>> pairs_; // file names in byte order
};

// Removes the pairs the baseline knows from Entries, keeping the order of the others, and
// groups the rest in Tree anew; the block checksums must be in the entries already.
// Returns the number removed.
std::int32_t LeaveOutKnownPairs(std::vector<TDupeListEntry>& entries, TDupeTree& tree, const TBaseline& baseline);

} // namespace tw
