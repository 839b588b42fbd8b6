// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of the result list, the one definition the grid and the reports share: which
// value of a pair each holds, in order, and how the reports head them.
#pragma once

#include "engine/Dupelist.h"
#include "engine/Dupetree.h"

#include <cstdint>
#include <string>

namespace tw::reports {

enum TListColumn : int {
    colCheckSum = 0, // "#": block checksum as 8 upper-case hexadecimal digits
    colAnzahl,       // occurrences in the pair's group
    colQuelle,       // file name of the source side
    colZiel,         // file name of the destination side
    colQuelleVon,    // first line of the source side
    colQuelleBis,    // last line of the source side
    colZielVon,      // first line of the destination side
    colZielBis,      // last line of the destination side
    colLaenge,       // line count of the source side, blank and comment lines within included
    colCount
};

// True for "Anzahl" and "Quelle von" to "Länge".
inline bool IsIntegerColumn(int column)
{
    return column == colAnzahl || (column >= colQuelleVon && column <= colLaenge);
}

// The caption the csv and xls reports give a column (kept as the first reports wrote it).
const char* ReportColumnCaption(int column);

// Lines of one side of a pair, blank and comment lines within included.
inline std::int32_t BlockLength(const TDupeLines& lines) { return lines.LastLine - lines.FirstLine + 1; }

// How many occurrences the group of a block checksum holds; 0 when there is none.
std::int32_t Occurrences(const TDupeTree& groups, std::uint32_t checkSum);

// The value of an integer column for a pair.
std::int64_t ListColumnInteger(const TDupeListEntry& entry, const TDupeTree& groups, int column);

} // namespace tw::reports
