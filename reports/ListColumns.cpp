// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ListColumns.h"

namespace tw::reports {

const char* ReportColumnCaption(int column)
{
    // Indexed by TListColumn, so the order must match the enum; the spelling is kept as it stands.
    static const char* const Captions[colCount] = {"#",           "Occurences",       "Source",
                                                   "Destination", "Source from",      "Source to",
                                                   "Destination from", "Destination to", "Length"};
    // An index outside the columns gets an empty caption rather than reading past the array.
    return column >= 0 && column < colCount ? Captions[column] : "";
}

std::int32_t Occurrences(const TDupeTree& groups, std::uint32_t checkSum)
{
    const std::int32_t group = groups.IndexOf(checkSum);
    // A negative IndexOf means no group holds the checksum, giving 0; otherwise the count of that
    // group's nodes.
    return group < 0 ? 0 : groups.Nodes(group).Count();
}

std::int64_t ListColumnInteger(const TDupeListEntry& entry, const TDupeTree& groups, int column)
{
    switch (column) {
    case colAnzahl: return Occurrences(groups, entry.CheckSum);
    case colQuelleVon: return entry.Source.FirstLine;
    case colQuelleBis: return entry.Source.LastLine;
    case colZielVon: return entry.Dest.FirstLine;
    case colZielBis: return entry.Dest.LastLine;
    case colLaenge: return BlockLength(entry.Source);
    default: return 0;
    }
}

} // namespace tw::reports
