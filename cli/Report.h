// The reports twinwatch-cli writes about a finished search.
#pragma once

#include "Dupelist.h"
#include "Dupetree.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tw::cli {

// Lines of one side of a pair, blank and comment lines within included.
inline std::int32_t BlockLength(const TDupeLines& lines) { return lines.LastLine - lines.FirstLine + 1; }

// The number of pairs a baseline left out of a report; none without a baseline.
using KnownPairs = std::optional<std::int32_t>;

// The English summary line of a run, with the pairs a baseline left out.
std::string SummaryLine(const TDupeList& list, KnownPairs known = {});

// The list of pairs as the result list shows it: a header with the column captions,
// then one row per pair in the order found.
std::vector<std::vector<std::string>> ListTable(const TDupeList& list, const TDupeTree& tree);

void WriteText(std::ostream& out, const TDupeList& list, const TDupeTree& tree, KnownPairs known = {});
void WriteCsv(std::ostream& out, const TDupeList& list, const TDupeTree& tree);
// With a baseline, "baseline_known" holds the number of pairs it left out.
void WriteJson(std::ostream& out, const TDupeList& list, const TDupeTree& tree, KnownPairs known = {});

// Number with two decimals and thousands separators in English form: 1,234.57.
std::string FormatSeconds(double seconds);

} // namespace tw::cli
