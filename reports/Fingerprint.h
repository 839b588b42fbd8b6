// SPDX-License-Identifier: GPL-3.0-or-later
// Fingerprints that let a CI service recognise a finding from one run to the next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tw::reports {

// Hands out a fingerprint per finding, made from what identifies it and does not move
// with its lines: the block checksum, the file it is reported in and the file of the
// other copy (as the report names them, so the same in every checkout). Findings alike
// in these are told apart by their order, so every fingerprint of one report differs.
class TFingerprints {
public:
    // 16 hexadecimal digits.
    std::string Next(std::uint32_t checkSum, std::string_view here, std::string_view there);

private:
    std::unordered_map<std::string, int> seen_;
};

} // namespace tw::reports
