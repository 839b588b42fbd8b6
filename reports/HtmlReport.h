// SPDX-License-Identifier: GPL-3.0-or-later
// The html report: one self-contained page (inline style and script, no request to any
// other address) with the figures, the folders and the pairs, each pair's blocks side by
// side.
#pragma once

#include "engine/Search.h"

#include <ostream>

namespace tw::reports {

// Reads the source files again for the blocks' text: throws TFileError when one fails.
void WriteHtml(std::ostream& out, const TSearchResult& result);

} // namespace tw::reports
