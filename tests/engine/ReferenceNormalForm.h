// SPDX-License-Identifier: GPL-3.0-or-later
// The normal form of a line written out plainly, for tests to hold the engine's fast
// forms against: every byte above 32, upper-cased by the Windows-1252 table; empty when
// what is kept begins with "//".
#pragma once

#include "engine/CheckSum.h"

#include <string>
#include <string_view>

namespace tw::test {

inline std::string ReferenceNormalForm(std::string_view text)
{
    std::string kept;
    for (const char c : text)
        if (static_cast<unsigned char>(c) > 32)
            kept.push_back(static_cast<char>(AnsiUpperTable[static_cast<unsigned char>(c)]));
    if (kept.rfind("//", 0) == 0)
        kept.clear();
    return kept;
}

} // namespace tw::test
