// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Glob.h"

#include <gtest/gtest.h>

using tw::TGlob;

TEST(Glob, PatternsAgainstRelativePaths)
{
    const struct {
        const char* pattern;
        const char* path;
        bool matches;
    } cases[] = {
        // "*" stays within a name.
        {"*.inc", "a.inc", true},
        {"*.inc", "sub/a.inc", false},
        {"sub/*.inc", "sub/a.inc", true},
        {"*", "sub/a.inc", false},
        {"a*b", "a/b", false},
        {"*", "", true},
        // "?" is one character of a name.
        {"?.pas", "a.pas", true},
        {"?.pas", "ab.pas", false},
        {"a?b", "a/b", false},
        // "**" crosses folders; "**/" may stand for no folder at all.
        {"**/__history/**", "__history", true},
        {"**/__history/**", "__history/u.pas", true},
        {"**/__history/**", "src/deep/__history", true},
        {"**/__history/**", "src/deep/__history/old/u.pas", true},
        {"**/__history/**", "src/__history.pas", false},
        {"**/__history/**", "src/my__history/u.pas", false},
        {"**/*.inc", "a.inc", true},
        {"**/*.inc", "x/y/a.inc", true},
        {"**/*.inc", "x/y/a.pas", false},
        {"a/**/b.pas", "a/b.pas", true},
        {"a/**/b.pas", "a/x/y/b.pas", true},
        {"a/**/b.pas", "ab.pas", false},
        {"src**", "src/x/y.pas", true},
        // A trailing "/**" holds the folder itself, so that the walk need not enter it.
        {"backup/**", "backup", true},
        {"backup/**", "backup/x/y.pas", true},
        {"backup/**", "backup2", false},
        {"backup/**", "old/backup/x.pas", false},
        {"backup", "backup", true},
        {"backup", "backup/x.pas", false},
        // Anchored at the searched folder however written; letter case counts.
        {"/backup/**", "backup/x.pas", true},
        {"./backup/**", "backup/x.pas", true},
        {"backup/", "backup", true},
        {"Backup/**", "backup/x.pas", false},
        // Other characters are literal.
        {"a[1].pas", "a[1].pas", true},
        {"a[1].pas", "a1.pas", false},
        {"a.pas", "aXpas", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TGlob(c.pattern).Matches(c.path), c.matches) << c.pattern << " on " << c.path;
}

TEST(Glob, ManyStarsOnADeepPathStayFast)
{
    // Backtracking without memory would try every way to share the path among the stars.
    std::string path;
    for (int k = 0; k < 60; ++k)
        path += "aaaa/";
    path += "b";
    EXPECT_FALSE(TGlob("**a**a**a**a**a**a**a**a**a**a**c").Matches(path));
    EXPECT_TRUE(TGlob("**/**/**/**/**/**/b").Matches(path));
}

namespace {

// The rules written out as plain backtracking, for small inputs only.
bool ReferenceMatch(std::string_view pattern, std::string_view path)
{
    if (pattern.empty())
        return path.empty();
    if (pattern == "/**" && path.empty())
        return true;
    if (pattern.starts_with("**/")) {
        if (ReferenceMatch(pattern.substr(3), path))
            return true;
        for (std::size_t k = 0; k < path.size(); ++k)
            if (path[k] == '/' && ReferenceMatch(pattern.substr(3), path.substr(k + 1)))
                return true;
        return false;
    }
    if (pattern.starts_with("**")) {
        for (std::size_t k = 0; k <= path.size(); ++k)
            if (ReferenceMatch(pattern.substr(2), path.substr(k)))
                return true;
        return false;
    }
    if (pattern[0] == '*') {
        for (std::size_t k = 0;; ++k) {
            if (ReferenceMatch(pattern.substr(1), path.substr(k)))
                return true;
            if (k == path.size() || path[k] == '/')
                return false;
        }
    }
    if (path.empty())
        return false;
    if (pattern[0] == '?' ? path[0] == '/' : pattern[0] != path[0])
        return false;
    return ReferenceMatch(pattern.substr(1), path.substr(1));
}

} // namespace

TEST(Glob, AgreesWithPlainBacktrackingOnRandomPatterns)
{
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&](std::size_t below) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::size_t>(state % below);
    };
    const std::string_view patternParts[] = {"a", "b", "/", "*", "**", "**/", "?", "/**"};
    const char pathChars[] = {'a', 'b', '/'};
    for (int round = 0; round < 20000; ++round) {
        std::string pattern;
        for (std::size_t k = next(6); k > 0; --k)
            pattern += patternParts[next(std::size(patternParts))];
        std::string path;
        for (std::size_t k = next(9); k > 0; --k)
            path += pathChars[next(std::size(pathChars))];
        // The pattern as TGlob keeps it (a leading "/" or "./" and a trailing "/" dropped).
        const TGlob glob(pattern);
        ASSERT_EQ(glob.Matches(path), ReferenceMatch(glob.Pattern(), path)) << pattern << " on " << path;
    }
}

// Once cubic in the depth of the path; the same pattern and tree in the benchmark notes.
TEST(Glob, StarsAcrossAPathTwoThousandFoldersDeep)
{
    std::string path;
    for (int k = 0; k < 2000; ++k)
        path += "d/";
    EXPECT_FALSE(TGlob("**/**/**/**/**/*a*a*a*a*a*b").Matches(path + "x.pas"));
    EXPECT_TRUE(TGlob("**/**/**/**/**/*a*a*a*a*a*b").Matches(path + "aaaaab"));
}
