// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/CheckSum.h"
#include "engine/TextFile.h"
#include "tests/engine/ReferenceNormalForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tw;
using namespace std::string_literals;

TEST(CheckSum, TableHasTheStandardValues)
{
    // Checking the first, second and last of the 256 slots is enough to catch a wrong polynomial,
    // bit order or table length without listing the whole table.
    EXPECT_EQ(CRC32Table[0], 0u);
    EXPECT_EQ(CRC32Table[1], 0x77073096u);
    EXPECT_EQ(CRC32Table[255], 0x2D02EF8Du);
}

TEST(CheckSum, StrCRC32KnownValues)
{
    // No bytes fed in gives 0, the same value TextCheckSum returns below for blank or comment-only
    // text.
    EXPECT_EQ(StrCRC32(""), 0u);
    EXPECT_EQ(StrCRC32("123456789"), 0xCBF43926u);
    EXPECT_EQ(StrCRC32("abc"), 0x352441C2u);
    EXPECT_EQ(StrCRC32("BEGIN"), 0x8DD157A5u);
}

TEST(CheckSum, NormalFormCases)
{
    // Each input loses every byte of value 32 or below (space, tab, CR, LF, NUL), has the rest
    // upper-cased through the code-page table, and is emptied if it then starts with "//". So "/ /
    // x" becomes "//X" and is emptied, while "a//b" keeps its slashes because they do not lead,
    // and "{ comment }" keeps its braces.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"\t\t\t", ""},
        {"\r\n", ""},
        {"  Begin  ", "BEGIN"},
        {"//", ""},
        {"///x", ""},
        {"   // note", ""},
        {"/ / x", ""},
        {"/", "/"},
        {"a//b", "A//B"},
        {"x := 1; // note", "X:=1;//NOTE"},
        {std::string("a\0b", 3), "AB"},
        {"a\x7F\xA0\xE4", "A\x7F\xA0\xC4"},
        {"{ comment }", "{COMMENT}"},
        {"\xE4nderung\r\n", "\xC4NDERUNG"},
    };
    // The engine and the test's own reference must both give the expected form, so a mismatch
    // shows which of the two strayed.
    for (const auto& c : cases) {
        EXPECT_EQ(NormalForm(c.in), c.out) << "input: " << c.in;
        EXPECT_EQ(test::ReferenceNormalForm(c.in), c.out) << "input: " << c.in;
    }
}

TEST(CheckSum, UpperCaseFollowsWindows1252)
{
    // Beyond a-z, the pairs from 0xE0 up differ by 0x20, while 0x9A, 0x9C, 0x9E and 0xFF have
    // partners in the 0x80-0x9F range, so a plain subtract-0x20 rule would fail them.
    const struct {
        unsigned char lower;
        unsigned char upper;
    } pairs[] = {{'a', 'A'}, {'z', 'Z'}, {0xE4, 0xC4}, {0xF6, 0xD6}, {0xFC, 0xDC}, {0xE0, 0xC0}, {0xFE, 0xDE},
                 {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}};
    // Each pair is checked both ways, so the lower table must undo the upper one.
    for (const auto& p : pairs) {
        EXPECT_EQ(AnsiUpperTable[p.lower], p.upper) << int(p.lower);
        EXPECT_EQ(AnsiLowerTable[p.upper], p.lower) << int(p.upper);
    }
    // No upper-case partner in the code page: unchanged.
    for (int same : {0xDF, 0xB5, 0xF7, 0xD7, 0xA0, 0x7F, int('1'), int('[')})
        EXPECT_EQ(AnsiUpperTable[same], same) << int(same);
}

TEST(CheckSum, TextCheckSumIgnoresBlanksAndCase)
{
    // The block sum is the CRC of the normal form: "  begin  " reduces to "BEGIN".
    EXPECT_EQ(TextCheckSum("  begin  "), StrCRC32("BEGIN"));
    EXPECT_EQ(TextCheckSum("x:=1;"), TextCheckSum("  X := 1 ;\r\n"));
    EXPECT_EQ(TextCheckSum("a:=b"), TextCheckSum("a := B"));
    EXPECT_EQ(TextCheckSum("\xE4rger"), TextCheckSum("\xC4RGER"));
    EXPECT_EQ(TextCheckSum(""), 0u);
    EXPECT_EQ(TextCheckSum("   "), 0u);
    EXPECT_EQ(TextCheckSum("  // comment"), 0u);
    // The three leading bytes are all above 32, so the normal form keeps them and the sum differs
    // from that of plain "unit".
    EXPECT_NE(TextCheckSum("\xEF\xBB\xBFunit"), TextCheckSum("unit"));
}

TEST(CheckSum, BlockSumsKeepInnerCommentsAndEmptyALeadingOne)
{
    // A comment inside the block stays part of it; only a leading "//" empties the block.
    EXPECT_NE(TextCheckSum("begin\r\n// a\r\nend;\r\n"), TextCheckSum("begin\r\n// b\r\nend;\r\n"));
    // Blanks, CR and LF are dropped across the whole block before the "//" test, so the block
    // reads "//X:=1;" and sums to 0, although neither line alone starts with "//".
    EXPECT_EQ(TextCheckSum(" /\r\n/ x := 1;"), 0u);
    // Line forms are joined: the blank line adds nothing and "// inner" stays as "//INNER" in the
    // middle of the block.
    EXPECT_EQ(TextCheckSum("  begin\r\n\r\n   // inner\r\n  x := y;\r\nend;"), StrCRC32("BEGIN//INNERX:=Y;END;"));
}

TEST(CheckSum, NormalLinesAreTheLinesInNormalForm)
{
    const std::string texts[] = {
        "",
        "\n",
        "a\nb",
        "  Begin\r\n\tx := y; // Rest\r\rend.\n\n",
        "last line without break\r",
        "before\0after\nhidden"s,
        "\0"s,
        "\xE4nderung \xFF\x9A\n//  Kommentar\n  / / x\n",
        std::string(300, ' ') + "wide" + std::string(5000, 'w') + "\n",
        // Lines that end at and just before sixteen bytes, and letters above 0x7F after
        // a long run of plain ones.
        std::string(15, 'a') + "\n" + std::string(16, 'b') + "\r\n" + std::string(17, 'c'),
        "abcdefghijklmnopqrstuvwxyz ABC {}[]@`~ \xE4\xF6 tail \xFF\n\x7F\x80\x81 x\x01y\x1Fz\x20w\n",
    };
    for (const std::string& text : texts) {
        std::vector<std::string> expected;
        // The expected lines come from the plain rule of keeping bytes above 32 and upper-casing
        // them; leading "//" lines are not emptied here, so ForEachNormalLine must hand them on as
        // "//..." and leave that test to IsEmptyNormalForm.
        ForEachLine(text, [&](std::string_view line) {
            std::string kept;
            for (const unsigned char c : line)
                if (c > 32)
                    kept.push_back(AnsiUpper(static_cast<char>(c)));
            expected.push_back(kept);
        });
        std::vector<std::string> got;
        // The buffer has room for the whole text plus sixteen bytes, and the '?' fill makes any
        // byte the pass leaves unwritten show up in the result.
        std::string scratch(text.size() + 16, '?');
        // The view takes the size explicitly, so embedded NUL bytes stay in the text instead of
        // ending it.
        ForEachNormalLine(std::string_view(text.c_str(), text.size()), scratch.data(),
                          [&](std::string_view kept) { got.emplace_back(kept); });
        EXPECT_EQ(got, expected) << text;
        for (const std::string& kept : got)
            EXPECT_EQ(IsEmptyNormalForm(kept) ? 0u : StrCRC32(kept), TextCheckSum(kept)) << kept;
    }
}
