// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the platform layer that hold no system call: file names between UTF-8 and
// UTF-16, the separators of names, and file URIs. Built for Linux and for Windows.
#include "engine/Utf8.h"
#include "engine/platform/PathText.h"
#include "reports/ReportLocation.h"

#include <gtest/gtest.h>

using namespace tw;

// A Windows file name may hold any UTF-16 units, a surrogate without its other half too:
// every one comes back the same from UTF-8.
TEST(Platform, Utf16NamesComeBackTheSameFromUtf8)
{
    const struct {
        const char* name;
        std::u16string wide;
        std::string utf8;
    } cases[] = {
        {"ASCII", u"src/a.pas", "src/a.pas"},
        {"Latin", u"Gr\u00F6\u00DFe.pas", "Gr\xC3\xB6\xC3\x9F" "e.pas"},
        {"CJK", u"\u65E5\u672C.pas", "\xE6\x97\xA5\xE6\x9C\xAC.pas"},
        {"a pair of surrogates", u"\U0001F600.pas", "\xF0\x9F\x98\x80.pas"},
        {"a high surrogate alone", std::u16string(u"a") + char16_t(0xD800) + u"b", "a\xED\xA0\x80" "b"},
        {"a low surrogate alone", std::u16string(1, char16_t(0xDC00)), "\xED\xB0\x80"},
        {"low before high", std::u16string{char16_t(0xDC00), char16_t(0xD800)}, "\xED\xB0\x80\xED\xA0\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8FromUtf16(c.wide), c.utf8) << c.name;
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.wide) << c.name;
    }
}

// Bytes that are no UTF-8 (a Latin-1 name from a list file) name no Windows file: each
// ill-formed part is one replacement character, and the text around it stays.
TEST(Platform, BytesThatAreNoUtf8BecomeReplacementCharacters)
{
    EXPECT_EQ(Utf16FromUtf8("Gr\xF6\xDF" "e.pas"), u"Gr\uFFFD\uFFFD" "e.pas");
    EXPECT_EQ(Utf16FromUtf8("a\xE6\x97"), u"a\uFFFD");
    EXPECT_EQ(Utf16FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");
    EXPECT_EQ(Utf16FromUtf8("\xED\xA0"), u"\uFFFD\uFFFD");
    // Text for a spreadsheet takes no surrogate alone.
    EXPECT_EQ(Utf16FromUtf8("a\xED\xA0\x80", false), u"a\uFFFD\uFFFD\uFFFD");
}

// '/' separates names everywhere, '\' on Windows only: on Linux it is part of a name.
TEST(Platform, SeparatorsOfNames)
{
    const std::string name = "src\\sub/unit\\a.pas";
    EXPECT_EQ(platform::LastSeparator(name), platform::BackslashNames ? 12u : 7u);
    EXPECT_EQ(platform::NextSeparator(name, 0), platform::BackslashNames ? 3u : 7u);
    EXPECT_EQ(platform::DelimiterFor("C:\\src"), platform::BackslashNames ? '\\' : '/');
    EXPECT_EQ(platform::DelimiterFor("C:/src"), '/');
    EXPECT_EQ(platform::DelimiterFor("src"), '/');
    EXPECT_EQ(platform::IsDriveOnly("C:"), platform::BackslashNames);
    EXPECT_FALSE(platform::IsDriveOnly("C:\\"));
    EXPECT_EQ(platform::SameEntryName(".GIT", ".git"), platform::CaseInsensitiveNames);
    EXPECT_TRUE(platform::SameEntryName(".git", ".git"));
    EXPECT_FALSE(platform::SameEntryName(".gitx", ".git"));
}

// SARIF's absolute locations are file URIs on every system.
TEST(Platform, FileUrisOfAbsoluteNames)
{
    const struct {
        const char* path;
        const char* uri;
    } cases[] = {
        {"/usr/src/a b.pas", "file:///usr/src/a%20b.pas"},
        {"C:/src/a b.pas", "file:///C:/src/a%20b.pas"},
        {"d:/x.pas", "file:///d:/x.pas"},
        {"//server/share/src/a.pas", "file://server/share/src/a.pas"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reports::ArtifactUri(reports::TReportPath{c.path, false}), c.uri) << c.path;
    EXPECT_EQ(reports::ArtifactUri(reports::TReportPath{"src/a b.pas", true}), "src/a%20b.pas");
}
