// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/engine/TempDir.h"
#include "engine/TextFile.h"

#include <gtest/gtest.h>

using namespace tw;

// Each of "\n", "\r\n" and a lone "\r" ends one line. A break at the very end opens no further
// line, and an empty text has none. "\n\r" is two breaks, hence the empty line between a and b. A
// NUL byte ends the text.
TEST(TextFile, LineBreaksCountLikeTheSearch)
{
    // The last case passes its length, 7, so that the NUL byte stays inside the string and c and d
    // follow it.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r\nc\n", {"a", "b", "c"}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        ForEachLine(c.text, [&](std::string_view line) { got.emplace_back(line); });
        EXPECT_EQ(got, c.lines) << "text: " << c.text;
    }
}

TEST(TextFile, ReadLineRangeCases)
{
    test::TempDir dir;
    const std::string file = dir.Write("ten.pas", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    const struct {
        int first;
        int last;
        std::vector<std::string> lines;
    } cases[] = {
        {3, 5, {"3", "4", "5"}},
        {8, 12, {"8", "9", "10"}},
        {11, 12, {}},
        {5, 4, {}},
        {10, 10, {"10"}},
        {1, 2147483647, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        ReadLineRange(got, file, c.first, c.last);
        EXPECT_EQ(got, c.lines) << c.first << ".." << c.last;
    }
    // ReadLineRange appends to the vector it is given and keeps what is already there.
    std::vector<std::string> appended{"kept"};
    ReadLineRange(appended, file, 1, 1);
    EXPECT_EQ(appended, (std::vector<std::string>{"kept", "1"}));
}

TEST(TextFile, MissingFileNamesTheFile)
{
    test::TempDir dir;
    const std::string missing = dir.str() + "/gone.pas";
    std::vector<std::string> lines;
    try {
        ReadLineRange(lines, missing, 1, 2);
        FAIL() << "no error";
    } catch (const TFileError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    // A folder read as a text file is refused with the same error type.
    EXPECT_THROW(LoadTextLines(dir.str()), TFileError);
}

// Files that begin with a UTF-16 byte-order mark are read as UTF-8 text; the others as
// their bytes.
TEST(TextFile, Utf16FilesAreReadAsUtf8)
{
    // Little-endian "\xE4\0" is U+00E4, which is C3 A4 in UTF-8. D83D DE00 is U+1F600. A high
    // surrogate before 'x' becomes U+FFFD, and the odd 'y' byte is dropped.
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
        bool converted;
    } cases[] = {
        {"little endian", std::string("\xFF\xFE" "a\0\xE4\0\n\0", 8), "a\xC3\xA4\n", true},
        {"big endian", std::string("\xFE\xFF\0a\0\xE4\0\n", 8), "a\xC3\xA4\n", true},
        {"a pair of surrogates", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80", true},
        {"half a pair, an odd last byte", std::string("\xFF\xFE\x3D\xD8x\0y", 7), "\xEF\xBF\xBDx", true},
        {"only the mark", "\xFF\xFE", "", true},
        {"UTF-8 stays as it is", "\xEF\xBB\xBF" "a\xC3\xA4", "\xEF\xBB\xBF" "a\xC3\xA4", false},
        {"one byte", "\xFF", "\xFF", false},
    };
    test::TempDir dir;
    // One buffer serves every case, so each load must replace the text and the flag left by the
    // one before.
    TFileBuffer buffer;
    for (const auto& c : cases) {
        buffer.LoadSource(dir.Write("u.pas", c.bytes));
        EXPECT_EQ(std::string(buffer.Text()), c.text) << c.name;
        EXPECT_EQ(buffer.Converted(), c.converted) << c.name;
        // The text is followed by a NUL byte, read one past the view's end.
        EXPECT_EQ(buffer.Text().data()[buffer.Text().size()], '\0') << c.name;
        // A list file or a baseline is read as its bytes.
        buffer.Load(dir.str() + "/u.pas");
        EXPECT_EQ(std::string(buffer.Text()), c.bytes) << c.name;
        EXPECT_FALSE(buffer.Converted()) << c.name;
    }
}
