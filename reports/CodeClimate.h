// SPDX-License-Identifier: GPL-3.0-or-later
// The Code Climate report as GitLab shows it in merge requests (Code Quality).
#pragma once

#include "engine/Search.h"
#include "reports/FigureText.h"
#include "reports/ReportLocation.h"

#include <ostream>

namespace tw::reports {

// A JSON array with one issue per side of each pair, each naming the other side.
// Block checksums must be in the entries.
void WriteCodeClimate(std::ostream& out, const TSearchResult& result, const TReportLocations& locations,
                      const TReportSettings& settings = {});

} // namespace tw::reports
