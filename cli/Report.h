// The reports twinwatch-cli writes about a finished search.
#pragma once

#include "Dupelist.h"
#include "Dupetree.h"

#include <ostream>
#include <string>
#include <vector>

namespace tw::cli {

// The English summary line of a run.
std::string SummaryLine(const TDupeList& list);

// The list of pairs as the result list shows it: a header with the column captions,
// then one row per pair in the order found.
std::vector<std::vector<std::string>> ListTable(const TDupeList& list, const TDupeTree& tree);

void WriteText(std::ostream& out, const TDupeList& list, const TDupeTree& tree);
void WriteCsv(std::ostream& out, const TDupeList& list, const TDupeTree& tree);
void WriteJson(std::ostream& out, const TDupeList& list, const TDupeTree& tree);

// Number with two decimals and thousands separators in English form: 1,234.57.
std::string FormatSeconds(double seconds);

} // namespace tw::cli
