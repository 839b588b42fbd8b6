// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PairDetail.h"

#include <cmath>
#include <cstdio>

namespace tw::reports {

const char* PairKindName(TPairKind kind)
{
    switch (kind) {
    case TPairKind::Exact: return "exact";
    case TPairKind::Renamed: return "renamed";
    case TPairKind::Similar: return "similar";
    }
    // Reached only for a value outside the three listed kinds, so that every path still returns a
    // name.
    return "exact";
}

std::string RenamingText(const TPairDetail& detail)
{
    std::string text;
    for (const auto& [from, to] : detail.Renaming) {
        if (!text.empty())
            text += ", ";
        // Pairs are joined by ", " with an arrow between old and new, so {("a","b"),("c","d")}
        // with RenamingMore 2 gives "a→b, c→d and 2 more".
        text += from + "\u2192" + to;
    }
    if (detail.RenamingMore > 0)
        text += " and " + std::to_string(detail.RenamingMore) + " more";
    return text;
}

std::string SimilarityText(const TPairDetail& detail)
{
    char text[16];
    // Rounds half up to two places before printing: 0.886 gives floor(88.6 + 0.5) / 100 = 0.89.
    std::snprintf(text, sizeof text, "%.2f", std::floor(detail.Similarity() * 100.0 + 0.5) / 100.0);
    return text;
}

const std::vector<std::string>& DetailColumnCaptions()
{
    static const std::vector<std::string> captions{"Kind", "Source tokens", "Dest tokens", "Similarity", "Renaming"};
    return captions;
}

std::vector<std::string> DetailCells(const TDupeListEntry& entry)
{
    // A pair without details still gets one empty cell per caption, five, so that rows keep their
    // width.
    if (!entry.Detail)
        return std::vector<std::string>(DetailColumnCaptions().size());
    const TPairDetail& d = *entry.Detail;
    return {PairKindName(d.Kind), std::to_string(d.SourceTokens), std::to_string(d.DestTokens), SimilarityText(d),
            RenamingText(d)};
}

const std::vector<std::size_t>& DetailNumberColumns()
{
    // Indices into the detail columns: 1 and 2 are the two token counts.
    static const std::vector<std::size_t> columns{1, 2};
    return columns;
}

} // namespace tw::reports
