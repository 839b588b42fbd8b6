// SPDX-License-Identifier: GPL-3.0-or-later
// What the fast comparison needs to know of every line record before it walks them.
#pragma once

#include "engine/MemData.h"

#include <cstdint>
#include <vector>

namespace tw {

struct TPartnerInfo {
    // How many other records have this record's checksum.
    std::int32_t Count = 0;
    // The first record other than this one whose checksum and next record's checksum
    // both equal this record's, or -1. A record followed by a boundary (or by nothing)
    // has no next record and so no such partner.
    std::int32_t FirstContinuing = -1;
};

// TPartnerInfo of every record, in record order. Checksum groups are independent, so
// they are worked on by up to Threads threads; the result does not depend on it.
std::vector<TPartnerInfo> FindPartners(const std::vector<TMemRecord>& records, unsigned threads);

} // namespace tw
