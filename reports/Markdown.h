// SPDX-License-Identifier: GPL-3.0-or-later
// The markdown report: the figures, the folders with the most duplicated lines and the
// largest blocks with their places, short enough for a pull-request comment or a CI
// job's summary page.
#pragma once

#include "engine/Search.h"
#include "reports/FigureText.h"

#include <ostream>

namespace tw::reports {

void WriteMarkdown(std::ostream& out, const TSearchResult& result, const TReportSettings& settings);

} // namespace tw::reports
