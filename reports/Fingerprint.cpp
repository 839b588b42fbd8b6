// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Fingerprint.h"

#include <cstdio>

namespace tw::reports {

std::string TFingerprints::Next(std::uint32_t checkSum, std::string_view here, std::string_view there)
{
    const std::string identity = std::to_string(checkSum) + '\n' + std::string(here) + '\n' + std::string(there);
    const int ordinal = seen_[identity]++;
    const std::string text = identity + '#' + std::to_string(ordinal);
    // FNV-1a: the same text gives the same digits on every machine and in every run.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const unsigned char c : text)
        hash = (hash ^ c) * 0x100000001B3ull;
    // FNV-1a barely stirs its last bytes, where the order numbers differ; this mixing
    // step maps different values to different values, so uniqueness stays.
    hash = (hash ^ (hash >> 33)) * 0xFF51AFD7ED558CCDull;
    hash = (hash ^ (hash >> 33)) * 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 33;
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

} // namespace tw::reports
