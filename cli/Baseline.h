// The pairs of an earlier run that a CI job has accepted: a json report of twinwatch-cli.
#pragma once

#include "Dupelist.h"
#include "Dupetree.h"

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

namespace tw::cli {

// A baseline that cannot be read or is no json report; the message names the file and
// what is wrong with it.
class TBaselineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TBaseline {
public:
    // Reads the "duplicates" of a json report. Throws TBaselineError.
    static TBaseline Load(const std::string& fileName);

    // Whether the baseline holds a pair of blocks with this checksum between these two
    // files (in either order). Line numbers do not count, so moved code stays known.
    bool Knows(std::uint32_t checkSum, const std::string& fileA, const std::string& fileB) const;

private:
    std::set<std::tuple<std::uint32_t, std::string, std::string>> pairs_; // file names in byte order
};

// Removes the pairs the baseline knows from List and groups the rest in Tree anew; the
// block checksums must be in the entries already. Returns the number removed.
std::int32_t LeaveOutKnownPairs(TDupeList& list, TDupeTree& tree, const TBaseline& baseline);

} // namespace tw::cli
