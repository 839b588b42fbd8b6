// SPDX-License-Identifier: GPL-3.0-or-later
// The reports twinwatch-cli writes about a finished search.
#pragma once

#include "engine/Search.h"
#include "reports/FigureText.h"
#include "reports/ListColumns.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tw::reports {

inline std::int32_t Count(const TSearchResult& result) { return static_cast<std::int32_t>(result.Entries.size()); }

// The English summary line of a run, with the pairs a baseline left out, the duplicated
// share and the threshold's verdict.
std::string SummaryLine(const TSearchResult& result, const TReportSettings& settings = {});

// The list of pairs as the result list shows it: a header with the column captions,
// then one row per pair in the order found.
std::vector<std::vector<std::string>> ListTable(const TSearchResult& result);

void WriteText(std::ostream& out, const TSearchResult& result, const TReportSettings& settings = {});
void WriteCsv(std::ostream& out, const TSearchResult& result);
// With a baseline, "baseline_known" holds the number of pairs it left out. "statistics"
// holds the figures (FiguresJson); "format_version" tells the report's versions apart.
inline constexpr int JsonFormatVersion = 2;
void WriteJson(std::ostream& out, const TSearchResult& result);

// Number with two decimals and thousands separators in English form: 1,234.57.
std::string FormatSeconds(double seconds);

} // namespace tw::reports
