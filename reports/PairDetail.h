// SPDX-License-Identifier: GPL-3.0-or-later
// What the reports say of a pair found by the every-run search beyond its lines: kind,
// tokens, renaming, gaps, similarity. Reports of the line search have none of it.
#pragma once

#include "engine/Search.h"

#include <string>
#include <vector>

namespace tw::reports {

// Whether the result's pairs carry details: a search with an every-run option.
inline bool HasPairDetails(const TSearchResult& result) { return result.Options.EveryRunSearch(); }
// Whether its lines were compared by their tokens: block checksums and fingerprints are
// then of the token form.
inline bool ComparesTokens(const TSearchResult& result) { return result.Options.Form().Tokens(); }

// The json report's "comparison" in a search by tokens; a report without it was made by
// comparing lines.
inline constexpr const char* ComparisonTokens = "tokens";

// "exact", "renamed" or "similar".
const char* PairKindName(TPairKind kind);
// "Old→New, A→B" and " and N more" beyond the ones kept; empty without a renaming.
std::string RenamingText(const TPairDetail& detail);
// Matched lines over the longer side's code lines with two decimals: "0.89".
std::string SimilarityText(const TPairDetail& detail);

// The columns the list reports (csv, xls) add at their end for such pairs.
const std::vector<std::string>& DetailColumnCaptions();
// Their values for one pair, in that order; empty cells without details.
std::vector<std::string> DetailCells(const TDupeListEntry& entry);
// Which of them hold numbers, counted from the first of them.
const std::vector<std::size_t>& DetailNumberColumns();

} // namespace tw::reports
