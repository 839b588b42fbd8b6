// The SARIF 2.1.0 report, as code scanning services (GitHub's among them) take it in.
#pragma once

#include "Dupelist.h"
#include "ReportLocation.h"

#include <ostream>

namespace tw::cli {

// One rule, one result per pair: the source block is the result's location, the other
// copy its related location. Block checksums must be in the entries.
void WriteSarif(std::ostream& out, const TDupeList& list, const TReportLocations& locations, const char* version);

} // namespace tw::cli
