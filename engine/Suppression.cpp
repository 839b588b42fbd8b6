// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Suppression.h"

namespace tw {

void TSuppressedRegions::See(std::string_view kept)
{
    if (kept == "//TWINWATCH:OFF") {
        suppressed_ = true;
        boundary_ = true;
    } else if (kept == "//TWINWATCH:ON") {
        suppressed_ = false;
    }
}

} // namespace tw
