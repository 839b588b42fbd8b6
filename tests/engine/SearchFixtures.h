// SPDX-License-Identifier: GPL-3.0-or-later
// A search run to its end without an observer's interest, as most tests of it want it.
#pragma once

#include "engine/Search.h"

namespace tw::test {

class TQuiet : public TSearchObserver {};

inline TSearchResult Search(const TSearchOptions& options)
{
    TQuiet quiet;
    return RunSearch(options, quiet);
}

} // namespace tw::test
