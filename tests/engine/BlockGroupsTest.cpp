// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/BlockGroups.h"
#include "engine/CheckSum.h"
#include "engine/SourceReader.h"
#include "tests/engine/ReferenceNormalForm.h"
#include "tests/engine/TempDir.h"
#include "engine/TextFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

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
        std::string expected;
        ForEachLineInRange(lines, list.Entry(0).Source.FirstLine, list.Entry(0).Source.LastLine,
                           [&](const std::string& line) { expected += line; });
        TDupeTree tree;
        ComputeBlockGroups(list, tree);
        EXPECT_EQ(list.Entry(0).CheckSum, StrCRC32(test::ReferenceNormalForm(expected))) << c.name;
    }
}

namespace {

// Every block of the file (all First <= Last), with the sums the whole file gives them.
std::vector<TBlock> AllBlocks(const std::string& file, std::int64_t lines, std::vector<std::uint32_t>& expected)
{
    const std::vector<std::string> text = LoadTextLines(file);
    std::vector<TBlock> blocks;
    expected.clear();
    for (std::int32_t first = 1; first <= lines; ++first)
        for (std::int32_t last = first; last <= lines; ++last) {
            std::string block;
            ForEachLineInRange(text, first, last, [&](const std::string& line) { block += line; });
            blocks.push_back(TBlock{static_cast<std::int32_t>(blocks.size()), first, last});
            expected.push_back(StrCRC32(test::ReferenceNormalForm(block)));
        }
    return blocks;
}

} // namespace

// Read around each block from the marks of the search, every block has the checksum the
// whole file gives it: blocks on and across marks, at the start and at the very end.
TEST(BlockGroups, MarksFindEveryBlockAsTheWholeFileDoes)
{
    std::string lines;
    for (int k = 1; k <= 40; ++k)
        lines += (k % 7 == 0 ? "  // remark " : k % 5 == 0 ? "" : "  Stmt") + std::to_string(k) + ";\n";
    auto breaksOf = [&](const std::string& lineBreak) {
        std::string text = lines;
        for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += lineBreak.size())
            text.replace(at, 1, lineBreak);
        return text;
    };
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"LF", lines},
        {"CR", breaksOf("\r")},
        {"CR LF", breaksOf("\r\n")},
        {"no break after the last line", lines + "  tail := " + std::string(70, 'x') + ";"},
        {"a NUL ends the text", lines + "  last;\0  after the end;\n"s + lines},
        {"long lines and letters above 0x7F", std::string(300, 'a') + "\xE4\n" + lines + std::string(33, '\xFC') + "\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string file = dir.Write("a.pas", c.text);
        TFileBuffer buffer;
        std::vector<TMemRecord> records;
        TLineMarks marks;
        ReadSourceLines(file, TReadStart{"", true}, buffer, records, &marks);
        ASSERT_GT(marks.Lines, 2 * TLineMarks::Step) << c.name;
        std::vector<std::uint32_t> expected;
        std::vector<TBlock> blocks = AllBlocks(file, marks.Lines, expected);
        std::vector<std::uint32_t> sums(blocks.size(), 0xDEADBEEF);
        ASSERT_TRUE(SumFromMarks(file, marks, blocks, buffer, sums)) << c.name;
        for (const TBlock& block : blocks)
            ASSERT_EQ(sums[static_cast<std::size_t>(block.entry)], expected[static_cast<std::size_t>(block.entry)])
                << c.name << ": lines " << block.first << " to " << block.last;
        // Each block by itself, read from its own stretch of the file.
        for (const TBlock& block : AllBlocks(file, marks.Lines, expected)) {
            std::vector<TBlock> one{block};
            ASSERT_TRUE(SumFromMarks(file, marks, one, buffer, sums)) << c.name;
            ASSERT_EQ(sums[static_cast<std::size_t>(block.entry)], expected[static_cast<std::size_t>(block.entry)])
                << c.name << ": lines " << block.first << " to " << block.last << " alone";
        }
    }
}

TEST(BlockGroups, MarksOfAnotherFileAreRefused)
{
    TempDir dir;
    const std::string file = dir.Write("a.pas", Code("x", 40));
    TFileBuffer buffer;
    std::vector<TMemRecord> records;
    TLineMarks marks;
    ReadSourceLines(file, TReadStart{"", true}, buffer, records, &marks);
    std::vector<std::uint32_t> sums(1);
    std::vector<TBlock> beyond{{0, 39, 41}};
    EXPECT_FALSE(SumFromMarks(file, marks, beyond, buffer, sums));
    std::vector<TBlock> block{{0, 3, 20}};
    EXPECT_TRUE(SumFromMarks(file, marks, block, buffer, sums));
    dir.Write("a.pas", "\n" + Code("x", 40));
    EXPECT_FALSE(SumFromMarks(file, marks, block, buffer, sums));
    std::filesystem::remove(file);
    EXPECT_FALSE(SumFromMarks(file, marks, block, buffer, sums));
}

// A file the search read long after it last changed is read again around its blocks; one
// changed shortly before the search has no marks, since a change in the same tick of the
// file clock would not show in its times; a file changed since the search is read whole.
TEST(BlockGroups, MarksAreKeptOnlyForFilesThatHadSettled)
{
    TempDir dir;
    dir.Write("a.pas", "implementation\n" + Code("x", 30) + "end.\n");
    dir.Write("b.pas", "implementation\n" + Code("x", 30));
    std::this_thread::sleep_for(std::chrono::nanoseconds(TFileStamp::SettleNs) + std::chrono::milliseconds(50));
    TDupeList list = Search(dir.str());
    ASSERT_EQ(list.Count(), 1);
    const TDupeLines source = list.Entry(0).Source;
    ASSERT_NE(list.LineMarks(source.FileId), nullptr);
    TDupeTree tree;
    ComputeBlockGroups(list, tree);
    EXPECT_EQ(list.Entry(0).CheckSum, TextCheckSum(Code("x", 30)));

    // The same size, so that only the file's times tell the change.
    dir.Write(std::filesystem::path(source.FileName).filename().string(), "implementation\n" + Code("y", 30) + "end.\n");
    tree.Clear();
    ComputeBlockGroups(list, tree);
    EXPECT_EQ(list.Entry(0).CheckSum, TextCheckSum(Code("y", 30)));

    // Written just now: no marks for it, but still for the other file.
    dir.Write(std::filesystem::path(source.FileName).filename().string(), "implementation\n" + Code("x", 30) + "end.\n");
    TDupeList fresh = Search(dir.str());
    ASSERT_EQ(fresh.Count(), 1);
    for (const TDupeLines& side : {fresh.Entry(0).Source, fresh.Entry(0).Dest})
        EXPECT_EQ(fresh.LineMarks(side.FileId) == nullptr, side.FileName == source.FileName) << side.FileName;
}
