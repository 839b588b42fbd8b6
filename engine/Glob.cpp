// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Glob.h"

#include <cstdint>
#include <vector>

namespace tw {

namespace {

// Whether Pattern matches all of Path, by a table of (pattern position, path position)
// worked from the ends: each entry takes a constant number of steps whatever the pattern
// holds, so a match costs time in proportion to the pattern's length times the path's,
// however many stars and folders there are.
bool GlobMatch(std::string_view pattern, std::string_view path)
{
    const std::size_t m = pattern.size();
    const std::size_t n = path.size();
    const std::size_t width = n + 1;
    // match[p * width + t]: pattern from p matches path from t. skip[t], for a "**/" at p:
    // some folder name ends at or after t, and the pattern after "**/" matches the path
    // after that name's "/".
    std::vector<std::uint8_t> match((m + 1) * width, 0);
    std::vector<std::uint8_t> skip(width, 0);
    match.back() = 1; // the empty rest of the pattern matches the empty rest of the path
    for (std::size_t p = m; p-- > 0;) {
        const std::string_view rest = pattern.substr(p);
        std::uint8_t* row = &match[p * width];
        if (rest.starts_with("**/")) {
            const std::uint8_t* after = &match[(p + 3) * width];
            skip[n] = 0;
            for (std::size_t t = n; t-- > 0;)
                skip[t] = (path[t] == '/' && after[t + 1]) || skip[t + 1];
            // No folder, or any run of whole folder names.
            for (std::size_t t = 0; t <= n; ++t)
                row[t] = after[t] || skip[t];
        } else if (rest.starts_with("**")) {
            const std::uint8_t* after = &match[(p + 2) * width];
            row[n] = after[n];
            for (std::size_t t = n; t-- > 0;)
                row[t] = after[t] || row[t + 1];
        } else if (rest[0] == '*') {
            const std::uint8_t* after = &match[(p + 1) * width];
            row[n] = after[n];
            for (std::size_t t = n; t-- > 0;)
                row[t] = after[t] || (path[t] != '/' && row[t + 1]);
        } else {
            const std::uint8_t* after = &match[(p + 1) * width];
            for (std::size_t t = 0; t < n; ++t)
                row[t] = (rest[0] == '?' ? path[t] != '/' : path[t] == rest[0]) && after[t + 1];
            row[n] = 0;
        }
        // "/**" at the very end also matches the folder itself.
        if (rest == "/**")
            row[n] = 1;
    }
    return match[0] != 0;
}

} // namespace

TGlob::TGlob(std::string pattern) : pattern_(std::move(pattern))
{
    if (pattern_.starts_with("./"))
        pattern_.erase(0, 2);
    else if (pattern_.starts_with("/"))
        pattern_.erase(0, 1);
    if (pattern_.size() > 1 && pattern_.ends_with("/"))
        pattern_.pop_back();
}

bool TGlob::Matches(std::string_view relativePath) const
{
    return GlobMatch(pattern_, relativePath);
}

} // namespace tw
