// SPDX-License-Identifier: GPL-3.0-or-later
// The pairs of an earlier run that a team has accepted, and leaving them out of a result.
#pragma once

#include "engine/Dupelist.h"
#include "engine/Dupetree.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tw {

// A block of a baseline file: its checksum, how many copies of it there were, and the
// files they were in (relative to the project root, in byte order, each once).
struct TKnownBlock {
    std::uint32_t CheckSum = 0;
    std::int32_t Copies = 0;
    std::vector<std::string> Files;
    bool operator==(const TKnownBlock&) const = default;
};

// The copies of blocks an earlier state of the code had, as the checksums of their code
// lines (the line search's normal form): what was duplicated then, wherever it is now.
class TOldCopies {
public:
    void Add(std::vector<std::uint32_t> lines);
    // Whether Lines run, in order and without a gap, inside one of the copies.
    bool Holds(const std::vector<std::uint32_t>& lines) const;
    bool Empty() const { return copies_.empty(); }

private:
    std::vector<std::vector<std::uint32_t>> copies_;
    std::multimap<std::uint32_t, std::pair<std::size_t, std::size_t>> starts_; // line checksum: copy, position
};

// The checksums of the code lines FirstLine..LastLine of a file's Lines (1-based): lines
// whose normal form is empty (blank, a // comment) left out.
std::vector<std::uint32_t> CodeLineCheckSums(const std::vector<std::string>& lines, std::int32_t firstLine,
                                             std::int32_t lastLine);

class TBaseline {
public:
    // Takes note of a pair of blocks with this checksum between these two files.
    void Add(std::uint32_t checkSum, const std::string& fileA, const std::string& fileB);
    // Whether the baseline holds a pair of blocks with this checksum between these two
    // files (in either order). Line numbers do not count, so moved code stays known.
    bool Knows(std::uint32_t checkSum, const std::string& fileA, const std::string& fileB) const;

    // Takes note of a block of a baseline file. A baseline of blocks knows copies, not
    // pairs: a block whose copies are no more than it counted is known wherever they are.
    void AddBlock(TKnownBlock block);
    // Whether it is a baseline of blocks (a baseline file), even one without any.
    bool CountsBlocks() const { return OfBlocks; }
    bool OfBlocks = false;
    const TKnownBlock* Block(std::uint32_t checkSum) const;
    // Its blocks, by checksum.
    const std::map<std::uint32_t, TKnownBlock>& Blocks() const { return blocks_; }

    // Whether its block checksums are of token forms (a search by tokens made it) rather
    // than of lines: a search of the other kind can match none of them.
    bool TokenForm = false;
    // A file name of the search as the baseline's blocks name it (relative to the
    // project root); the name itself when unset.
    std::function<std::string(const std::string&)> NameOf;
    // The copies an earlier commit had: a pair whose two sides each lie inside one of
    // them is known too, so that editing a line inside an old duplicated block does not
    // make the rest of it new. The sides' files are read again for it.
    std::shared_ptr<const TOldCopies> OldCopies;

private:
    std::set<std::tuple<std::uint32_t, std::string, std::string>> pairs_; // file names in byte order
    std::map<std::uint32_t, TKnownBlock> blocks_;
};

// The blocks of a run's pairs, for a baseline file: each block checksum with its copies
// (distinct places of both sides) and their files as NameOf gives them, in checksum order.
std::vector<TKnownBlock> CountBlocks(const std::vector<TDupeListEntry>& entries,
                                     const std::function<std::string(const std::string&)>& nameOf);

// Marks the pairs the baseline knows as Known and, unless Keep, removes them
// (RemoveKnownPairs); the block checksums must be in the entries already. With Keep, the
// entries and Tree stay as they are, the known pairs marked. Returns the number known.
//
// A baseline of pairs knows a pair by its checksum and both file names. A baseline of
// blocks knows every copy of a block while the run has no more copies of it than the
// baseline counted; of more, the extra copies are new: first those in files the baseline
// does not name, then the last in search order. A pair with a new copy on either side is
// new.
std::int32_t LeaveOutKnownPairs(std::vector<TDupeListEntry>& entries, TDupeTree& tree, const TBaseline& baseline,
                                bool keep = false);

// Removes the pairs marked Known from Entries, keeping the order of the others, and groups
// the rest in Tree anew.
void RemoveKnownPairs(std::vector<TDupeListEntry>& entries, TDupeTree& tree);

} // namespace tw
