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
