// SPDX-License-Identifier: GPL-3.0-or-later
// The SARIF 2.1.0 report, as code scanning services (GitHub's among them) take it in.
#pragma once

#include "engine/Search.h"
#include "reports/ReportLocation.h"

#include <ostream>

namespace tw::reports {

// One rule, one result per pair: the source block is the result's location, the other
// copy its related location. Block checksums must be in the entries.
void WriteSarif(std::ostream& out, const TSearchResult& result, const TReportLocations& locations, const char* version);

} // namespace tw::reports
