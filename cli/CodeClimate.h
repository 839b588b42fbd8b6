// The Code Climate report as GitLab shows it in merge requests (Code Quality).
#pragma once

#include "Dupelist.h"
#include "ReportLocation.h"

#include <ostream>

namespace tw::cli {

// A JSON array with one issue per side of each pair, each naming the other side.
// Block checksums must be in the entries.
void WriteCodeClimate(std::ostream& out, const TDupeList& list, const TReportLocations& locations);

} // namespace tw::cli
