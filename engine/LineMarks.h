// SPDX-License-Identifier: GPL-3.0-or-later
// Where the lines of a file began when the search read it, so that its duplicated
// blocks can be read again without reading the whole file.
#pragma once

#include "engine/TextFile.h"

#include <cstdint>
#include <vector>

namespace tw {

struct TLineMarks {
    // Every Step-th line is marked: a block is found by reading from the mark before it.
    static constexpr std::int64_t Step = 16;

    TFileStamp Stamp;    // the file as it was read
    std::int64_t Lines = 0;
    // Byte offsets of lines 1, 1 + Step, 1 + 2 Step, ..., then of where the text ended.
    // Files of 4 GiB and more get no marks.
    std::vector<std::uint32_t> Starts;

    bool Empty() const { return Starts.empty(); }
    static bool Marked(std::int64_t lineNumber) { return (lineNumber - 1) % Step == 0; }
};

} // namespace tw
