// SPDX-License-Identifier: GPL-3.0-or-later
// Name patterns that leave parts of a searched tree out.
#pragma once

#include <string>
#include <string_view>

namespace tw {

// A pattern over paths relative to a searched folder, with '/' between names.
//   *   any characters within one name
//   ?   one character within one name
//   **  any characters across folders; "**/" also matches no folder at all, and a
//       trailing "/**" also matches the folder itself, so that "backup/**" keeps the
//       walk out of "backup" altogether.
// Every other character stands for itself (letter case counts, as in file names).
// A leading "/" or "./" anchors at the searched folder, which every pattern does
// anyway; a trailing "/" is dropped.
class TGlob {
public:
    explicit TGlob(std::string pattern);

    bool Matches(std::string_view relativePath) const;
    const std::string& Pattern() const { return pattern_; }

private:
    std::string pattern_;
};

} // namespace tw
