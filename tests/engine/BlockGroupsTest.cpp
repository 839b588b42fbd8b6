#include "BlockGroups.h"
#include "CheckSum.h"
#include "TempDir.h"
#include "TextFile.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace std::string_literals;
using tw::test::TempDir;

namespace {

std::string Code(const std::string& stem, int count, const std::string& indent = "  ")
{
    std::string text;
    for (int k = 1; k <= count; ++k)
        text += indent + stem + std::to_string(k) + " := " + std::to_string(k) + ";\n";
    return text;
}

TDupeList Search(const std::string& path)
{
    TDupeList list;
    list.Path = path;
    list.StartLine = "IMPLEMENTATION";
    list.Indexed = true;
    list.Execute();
    return list;
}

} // namespace

TEST(BlockGroups, CheckSumTextHasEightUpperCaseDigits)
{
    EXPECT_EQ(CheckSumText(0x1A2B), "00001A2B");
    EXPECT_EQ(CheckSumText(0), "00000000");
    EXPECT_EQ(CheckSumText(0xFFFFFFFF), "FFFFFFFF");
    EXPECT_EQ(CheckSumText(0xCBF43926), "CBF43926");
}

TEST(BlockGroups, PairsOfOneBlockShareAGroup)
{
    TempDir dir;
    // a holds the block; b holds it with other blanks and letter case; c holds it too.
    dir.Write("a.pas", "implementation\n" + Code("x", 5));
    dir.Write("b.pas", "implementation\n" + Code("X", 5, "\t"));
    dir.Write("c.pas", "implementation\n\n" + Code("x", 5));
    dir.Write("d.pas", "implementation\n" + Code("y", 6));
    dir.Write("e.pas", "implementation\n" + Code("y", 6));
    TDupeList list = Search(dir.str());
    ASSERT_EQ(list.Count(), 3); // a-b, c-a, d-e
    TDupeTree tree;
    ComputeBlockGroups(list, tree);
    const std::uint32_t xBlock = TextCheckSum(Code("x", 5));
    EXPECT_EQ(list.Entry(0).CheckSum, xBlock);
    EXPECT_EQ(list.Entry(1).CheckSum, xBlock);
    EXPECT_EQ(list.Entry(2).CheckSum, TextCheckSum(Code("y", 6)));
    ASSERT_EQ(tree.Count(), 2);
    EXPECT_EQ(tree.Nodes(0).CheckSum, xBlock);
    EXPECT_EQ(tree.Nodes(0).Count(), 3);
    EXPECT_EQ(tree.Nodes(0).LineCount(), 5);
    EXPECT_EQ(tree.Nodes(1).Count(), 2);
    EXPECT_EQ(tree.Nodes(1).LineCount(), 6);
}

TEST(BlockGroups, FilesAreReadAsTheyAreNow)
{
    TempDir dir;
    const auto a = dir.Write("a.pas", "implementation\n" + Code("x", 5));
    dir.Write("b.pas", "implementation\n" + Code("x", 5));
    TDupeList list = Search(dir.str());
    ASSERT_EQ(list.Count(), 1);

    // Shortened since the search: only the lines still there count.
    dir.Write("a.pas", "implementation\n" + Code("x", 2));
    TDupeTree tree;
    ComputeBlockGroups(list, tree);
    EXPECT_EQ(list.Entry(0).CheckSum, TextCheckSum(Code("x", 2)));

    // A block that now begins with "//" has the checksum of the empty text.
    dir.Write("a.pas", "implementation\n// gone\n" + Code("x", 5));
    tree.Clear();
    ComputeBlockGroups(list, tree);
    EXPECT_EQ(list.Entry(0).CheckSum, 0u);
    EXPECT_EQ(tree.IndexOf(0), 0);

    std::filesystem::remove(a);
    tree.Clear();
    EXPECT_THROW(ComputeBlockGroups(list, tree), TFileError);
    EXPECT_EQ(tree.Count(), 0);
}

// The block checksum is that of the block's lines joined, whatever breaks them, with the
// comment lines inside the block and without what follows it.
TEST(BlockGroups, BlockCheckSumIsThatOfItsLinesJoined)
{
    const std::string block = "  a := 1;\n  // inner remark\n\n  b := 2;\n  c := 3;\n  d := 4;\n";
    const struct {
        const char* name;
        std::string nowInSource; // the source file as it is when the groups are made
    } cases[] = {
        {"unchanged", "implementation\n" + block + "end.\n"},
        {"carriage returns only", "implementation\r  a := 1;\r  // inner remark\r\r  b := 2;\r  c := 3;\r  d := 4;\rend.\r"},
        {"CR LF and a NUL right after the block",
         "implementation\r\n  a := 1;\r\n  // inner remark\r\n\r\n  b := 2;\r\n  c := 3;\r\n  d := 4;\0tail\n"s},
        {"no line break at the end", "implementation\n  a := 1;\n  // inner remark\n\n  b := 2;\n  c := 3;\n  d := 4;"},
        {"long lines and letters above 0x7F",
         "implementation\n  a := '" + std::string(100, 'x') + "\xE4';\n" + std::string(40, ' ') + "//\n\n b\n c\n d\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto a = dir.Write("a.pas", "implementation\n" + block + "end.\n");
        dir.Write("b.pas", "implementation\n" + block);
        TDupeList list = Search(dir.str());
        ASSERT_EQ(list.Count(), 1) << c.name;
        dir.Write("a.pas", c.nowInSource);
        const std::vector<std::string> lines = LoadTextLines(a);
        TCheckSumBuilder expected;
        ForEachLineInRange(lines, list.Entry(0).Source.FirstLine, list.Entry(0).Source.LastLine,
                           [&](const std::string& line) { expected.Add(line); });
        TDupeTree tree;
        ComputeBlockGroups(list, tree);
        EXPECT_EQ(list.Entry(0).CheckSum, expected.Result()) << c.name;
    }
}
