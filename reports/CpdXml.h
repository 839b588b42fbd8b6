// SPDX-License-Identifier: GPL-3.0-or-later
// The CPD XML report, as Jenkins' warnings plugin reads duplications.
#pragma once

#include "engine/Search.h"
#include "reports/ReportLocation.h"

#include <ostream>
#include <string>
#include <string_view>

namespace tw::reports {

// <pmd-cpd> with one <duplication> per pair: both sides as <file> and the source block's
// text as <codefragment>, read from disk as it is now. Throws TFileError when a source
// file cannot be read.
void WriteCpdXml(std::ostream& out, const TSearchResult& result, const TReportLocations& locations);

// Bytes as XML 1.0 text in UTF-8: valid UTF-8 stays, other bytes are read as
// Windows-1252 (the usual encoding of older Pascal sources), and characters XML cannot
// carry at all (control characters but tab, line feed and carriage return) become U+FFFD.
std::string XmlCharacters(std::string_view bytes);

// Words, numbers, strings and symbols of Pascal text, roughly: the "tokens" of a block.
std::int32_t CountTokens(std::string_view text);

} // namespace tw::reports
