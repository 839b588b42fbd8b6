// SPDX-License-Identifier: GPL-3.0-or-later
// The SARIF 2.1.0 report, as code scanning services (GitHub's among them) take it in.
#pragma once

#include "engine/Search.h"
#include "reports/FigureText.h"
#include "reports/ReportLocation.h"

#include <ostream>
#include <string>
#include <vector>

namespace tw::reports {

// One rule, one result per pair: the source block is the result's location, the other
// copy its related location. Block checksums must be in the entries. At most
// Settings.SarifMaxResults results: the pairs of greatest length, in search order; a
// notification of the run says how many were left out. The figures are in the run's
// properties.
void WriteSarif(std::ostream& out, const TSearchResult& result, const TReportLocations& locations, const char* version,
                const TReportSettings& settings = {});

// What a sarif report that holds Shown of Found pairs says of the rest.
std::string SarifLeftOutText(std::size_t found, std::size_t shown);

// The pairs a sarif report under Settings holds, as positions in the result's entries,
// in search order.
std::vector<std::size_t> SarifPairs(const TSearchResult& result, const TReportSettings& settings);

} // namespace tw::reports
