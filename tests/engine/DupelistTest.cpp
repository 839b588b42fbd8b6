// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Dupelist.h"
#include "tests/engine/DeepFolder.h"
#include "tests/engine/DupelistFixtures.h"
#include "tests/engine/TempDir.h"
#include "engine/TextFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <tuple>

using namespace tw;
using namespace tw::test;

namespace {

using Side = std::tuple<std::string, int, int>; // file name, first, last
using Pair = std::pair<Side, Side>;

std::vector<Pair> Pairs(const TDupeList& list)
{
    std::vector<Pair> pairs;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        const auto& e = list.Entry(i);
        pairs.push_back({{e.Source.FileName, e.Source.FirstLine, e.Source.LastLine},
                         {e.Dest.FileName, e.Dest.FirstLine, e.Dest.LastLine}});
    }
    return pairs;
}

} // namespace

TEST(Dupelist, EmptyPathFindsNothingAndSendsOnlyDone)
{
    TDupeList list = MakeList("");
    std::vector<std::pair<TDupeProgressKind, int>> events;
    list.OnFileProgress = [&](TDupeList*, TDupeProgressKind k, std::int32_t v) { events.push_back({k, v}); };
    list.OnCompareProgress = [&](TDupeList*, TDupeProgressKind k, std::int32_t v) { events.push_back({k, v}); };
    EXPECT_FALSE(list.Execute());
    EXPECT_EQ(events, (std::vector<std::pair<TDupeProgressKind, int>>{{TDupeProgressKind::dpDone, 0}}));
    EXPECT_EQ(list.ElapsedMs(), 0);
    // A path that names nothing says so, rather than "no files".
    EXPECT_THROW(MakeList("/no/such/folder/anywhere").Execute(), TPathNotFound);
}

TEST(Dupelist, TwoFilesWithTheSameBlockGiveOneEntryWithoutItsMirror)
{
    TempDir dir;
    const auto a = dir.Write("a.pas", Unit(CodeLines(10)));
    std::string body;
    for (const auto& line : CodeLines(10))
        body += line + "\r\n";
    const auto b = dir.Write("b.pas", "program p;\r\n\r\nIMPLEMENTATION\r\n" + body);
    TDupeList list = MakeList(dir.str());
    ASSERT_TRUE(list.Execute());
    EXPECT_EQ(Pairs(list), (std::vector<Pair>{{{a, 4, 13}, {b, 4, 13}}}));
    EXPECT_EQ(list.Entry(0).Source.FileId, 0);
    EXPECT_EQ(list.Entry(0).Dest.FileId, 1);
    EXPECT_EQ(list.FilesRead(), 2);
    EXPECT_EQ(list.LinesRead(), 13 + 13);
    EXPECT_EQ(list.LinesStored(), 10 + 10);
    // Ten steps for the run from A, ten more for the dropped mirror from B.
    EXPECT_EQ(list.LinesCompared(), 20);
}

TEST(Dupelist, ThresholdIsStrictAndRejectedRunsStillMarkAndCount)
{
    TempDir dir;
    auto three = CodeLines(3);
    dir.Write("a.pas", Unit(three));
    dir.Write("b.pas", Unit(three));
    TDupeList list = MakeList(dir.str());
    ASSERT_TRUE(list.Execute());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.LinesCompared(), 6);

    dir.Write("a.pas", Unit(CodeLines(4)));
    dir.Write("b.pas", Unit(CodeLines(4)));
    TDupeList four = MakeList(dir.str());
    ASSERT_TRUE(four.Execute());
    EXPECT_EQ(four.Count(), 1);
}

TEST(Dupelist, BlankAndCommentLinesNeitherCountNorBreakARun)
{
    TempDir dir;
    auto lines = CodeLines(4);
    const auto a = dir.Write("a.pas", Unit({lines[0], lines[1], "", "   // note", lines[2], lines[3]}));
    const auto b = dir.Write("b.pas", Unit(lines));
    TDupeList list = MakeList(dir.str());
    ASSERT_TRUE(list.Execute());
    EXPECT_EQ(Pairs(list), (std::vector<Pair>{{{a, 4, 9}, {b, 4, 7}}}));
}

TEST(Dupelist, RunsStopAtFileBoundaries)
{
    TempDir dir;
    auto lines = CodeLines(8);
    // a holds 1-4 at its end, b holds 5-8 at its start, c holds 1-8: no run crosses from a into b.
    const auto a = dir.Write("a.pas", Unit({"q := 0;", lines[0], lines[1], lines[2], lines[3]}));
    dir.Write("b.pas", Unit({lines[4], lines[5], lines[6], lines[7], "r := 0;"}));
    const auto c = dir.Write("c.pas", Unit(lines));
    TDupeList list = MakeList(dir.str());
    list.MinLines = 3;
    ASSERT_TRUE(list.Execute());
    const auto b = dir.str() + "/b.pas";
    EXPECT_EQ(Pairs(list), (std::vector<Pair>{{{a, 5, 8}, {c, 4, 7}}, {{b, 4, 7}, {c, 8, 11}}}));
}

TEST(Dupelist, ThreeFilesGiveAToBAndCToA)
{
    TempDir dir;
    const auto a = dir.Write("a.pas", Unit(CodeLines(6)));
    const auto b = dir.Write("b.pas", Unit(CodeLines(6)));
    const auto c = dir.Write("c.pas", Unit(CodeLines(6)));
    TDupeList list = MakeList(dir.str());
    ASSERT_TRUE(list.Execute());
    EXPECT_EQ(Pairs(list), (std::vector<Pair>{{{a, 4, 9}, {b, 4, 9}}, {{c, 4, 9}, {a, 4, 9}}}));
}

TEST(Dupelist, PeriodTwoLinesOverlapInOneFile)
{
    TempDir dir;
    std::vector<std::string> lines;
    for (int k = 0; k < 10; ++k)
        lines.push_back(k % 2 ? "b := 2;" : "a := 1;");
    const auto a = dir.Write("only.txt", Unit(lines));
    TDupeList list = MakeList(a); // a file named directly is taken whatever its extension
    ASSERT_TRUE(list.Execute());
    EXPECT_EQ(Pairs(list), (std::vector<Pair>{{{a, 4, 11}, {a, 6, 13}}}));
}

TEST(Dupelist, MarkerRules)
{
    TempDir dir;
    // No marker: every line counts as read, none is stored.
    dir.Write("none.pas", "a;\nb;\nc;\nd;\ne;\n");
    TDupeList none = MakeList(dir.str());
    std::int32_t stored = -1;
    none.OnCompareProgress = [&](TDupeList*, TDupeProgressKind k, std::int32_t v) {
        if (k == TDupeProgressKind::dpStart)
            stored = v;
    };
    ASSERT_TRUE(none.Execute());
    EXPECT_EQ(none.LinesRead(), 5);
    EXPECT_EQ(stored, 0);

    // Marker on line 1; a later marker line is stored like any other line.
    TempDir second;
    auto lines = CodeLines(3);
    const auto a = second.Write("a.pas", "  Implementation \n" + lines[0] + "\nimplementation\n" + lines[1] + "\n" + lines[2]);
    const auto b = second.Write("b.pas", "implementation\n" + lines[0] + "\nIMPLEMENTATION\n" + lines[1] + "\n" + lines[2]);
    TDupeList list = MakeList(second.str());
    ASSERT_TRUE(list.Execute());
    EXPECT_EQ(Pairs(list), (std::vector<Pair>{{{a, 2, 5}, {b, 2, 5}}}));

    // An empty marker matches the first line whose normal form is empty.
    TempDir third;
    const auto c = third.Write("c.pas", "x;\n// start\n" + lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\ny;\n");
    const auto d = third.Write("d.pas", lines[0] + "\n" + lines[1] + "\n\n" + lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\ny;\n");
    TDupeList empty = MakeList(third.str());
    empty.StartLine = "";
    ASSERT_TRUE(empty.Execute());
    EXPECT_EQ(Pairs(empty), (std::vector<Pair>{{{c, 3, 6}, {d, 4, 7}}}));
}

TEST(Dupelist, FolderListingMaskCaseAndOrder)
{
    TempDir dir;
    dir.Write("b.PAS", "");
    dir.Write("a.Pas", "");
    dir.Write("c.pas", "");
    dir.Write("tools.pas.bak", "");
    dir.Write("tools.pp", "");
    dir.Write("sub.pas/inner.pas", "");
    dir.Write("z/deep.pas", "");
    TDupeList flat = MakeList(dir.str());
    const auto root = dir.str() + "/";
    EXPECT_EQ(ListedFiles(flat), (std::vector<std::string>{root + "a.Pas", root + "b.PAS", root + "c.pas"}));

    TDupeList deep = MakeList(dir.str() + "/");
    deep.Recurse = true;
    EXPECT_EQ(ListedFiles(deep), (std::vector<std::string>{root + "a.Pas", root + "b.PAS", root + "c.pas",
                                                           root + "sub.pas/inner.pas", root + "z/deep.pas"}));
}

TEST(Dupelist, LinkedFolderLoopEnds)
{
    TempDir dir;
    dir.Write("top/a.pas", "");
    std::filesystem::create_directory_symlink(dir.path() / "top", dir.path() / "top" / "loop");
    std::filesystem::create_directory_symlink(dir.path() / "top", dir.path() / "elsewhere");
    TDupeList list = MakeList(dir.str());
    list.Recurse = true;
    const auto root = dir.str() + "/";
    // Every real folder is walked once, under the first name it is reached by.
    EXPECT_EQ(ListedFiles(list), (std::vector<std::string>{root + "elsewhere/a.pas"}));
}

TEST(Dupelist, FolderLinksThatBranchWalkEachFolderOnce)
{
    // Each level holds two links to the next: walked once per path, 2^20 visits.
    TempDir dir;
    constexpr int levels = 20;
    for (int k = 0; k <= levels; ++k)
        dir.Write("l" + std::to_string(k) + "/f.pas", "");
    for (int k = 0; k < levels; ++k)
        for (const char* name : {"x", "y"})
            std::filesystem::create_directory_symlink(dir.path() / ("l" + std::to_string(k + 1)),
                                                      dir.path() / ("l" + std::to_string(k)) / name);
    TDupeList list = MakeList(dir.str() + "/l0");
    list.Recurse = true;
    EXPECT_EQ(ListedFiles(list).size(), static_cast<std::size_t>(levels + 1));
}

TEST(Dupelist, ListFileTakesFilesUnchangedAndSearchesFolders)
{
    TempDir dir;
    const auto code = Unit(CodeLines(5));
    const auto named = dir.Write("named.inc", code);
    dir.Write("folder/one.pas", "");
    dir.Write("folder/two.txt", "");
    const auto list = dir.Write("list.txt", named + "\n\n" + dir.str() + "/folder\n" + named + "\n");
    TDupeList files = MakeList(list);
    files.UseFileList = true;
    const auto got = ListedFiles(files);
    EXPECT_EQ(got, (std::vector<std::string>{named, dir.str() + "/folder/one.pas", named}));
    // The same file named twice is read once: it does not pair with itself.
    EXPECT_EQ(files.Count(), 0);
    EXPECT_EQ(files.FilesRead(), 2);

    TDupeList plain = MakeList(list); // without the switch the list is itself the source
    EXPECT_EQ(ListedFiles(plain), (std::vector<std::string>{list}));
}

TEST(Dupelist, LinkToNowhereIsToldAndPassedOver)
{
    TempDir dir;
    dir.Write("a.pas", Unit(CodeLines(5)));
    dir.Write("b.pas", Unit(CodeLines(5)));
    std::filesystem::create_symlink(dir.path() / "missing-target", dir.path() / "c.pas");
    std::filesystem::create_symlink(dir.path() / "missing-target", dir.path() / "notes.txt");
    TDupeList list = MakeList(dir.str());
    std::vector<std::string> links;
    list.OnDanglingLink = [&](const std::string& link) { links.push_back(link); };
    EXPECT_TRUE(list.Execute());
    EXPECT_EQ(links, std::vector<std::string>{dir.str() + "/c.pas"});
    EXPECT_EQ(list.FilesRead(), 2);
    EXPECT_EQ(list.Count(), 1);
}

// A name in a list file that cannot be looked at ends the search, naming it; one that
// names nothing is a warning only.
TEST(Dupelist, UnreadableNamedFileEndsTheRunNamingIt)
{
    TempDir dir;
    const auto a = dir.Write("a.pas", Unit(CodeLines(5)));
    const std::string tooLong = dir.str() + "/" + std::string(5000, 'x') + ".pas";
    const auto list = dir.Write("list.txt", a + "\n" + tooLong + "\n");
    TDupeList files = MakeList(list);
    files.UseFileList = true;
    try {
        files.Execute();
        FAIL() << "no error";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.FileName(), tooLong);
        EXPECT_EQ(e.Reason(), std::strerror(ENAMETOOLONG));
    }
}

// Folders and files a walk meets but cannot open (here: paths longer than the system
// takes) are passed over and told, with the reason; what lies above them is searched.
TEST(Dupelist, WhatAWalkCannotOpenIsPassedOverAndTold)
{
    TempDir dir;
    dir.Write("a.pas", Unit(CodeLines(5)));
    const TDeepFolder deep(dir.str(), {"deep.pas"}, Unit(CodeLines(5)));
    dir.Write("b.pas", Unit(CodeLines(5)));
    TDupeList list = MakeList(dir.str());
    list.Recurse = true;
    std::vector<TSkippedEntry> skipped;
    list.OnSkipped = [&](const TSkippedEntry& entry) { skipped.push_back(entry); };
    EXPECT_TRUE(list.Execute());
    EXPECT_EQ(list.Count(), 1);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].Reason, std::strerror(ENAMETOOLONG));
    EXPECT_TRUE(skipped[0].Name.starts_with(dir.str() + "/" + TDeepFolder::Level())) << skipped[0].Name;
}

TEST(Dupelist, ProgressEventsInOrder)
{
    TempDir dir;
    dir.Write("a.pas", Unit(CodeLines(2)));
    dir.Write("b.pas", "no marker\n");
    TDupeList list = MakeList(dir.str());
    std::vector<std::tuple<char, TDupeProgressKind, int>> events;
    list.OnFileProgress = [&](TDupeList*, TDupeProgressKind k, std::int32_t v) { events.push_back({'f', k, v}); };
    list.OnCompareProgress = [&](TDupeList*, TDupeProgressKind k, std::int32_t v) { events.push_back({'c', k, v}); };
    ASSERT_TRUE(list.Execute());
    using K = TDupeProgressKind;
    EXPECT_EQ(events, (std::vector<std::tuple<char, K, int>>{{'f', K::dpStart, 2}, {'f', K::dpStep, 1},
                                                             {'f', K::dpStep, 2}, {'f', K::dpDone, 2},
                                                             {'c', K::dpStart, 2}, {'c', K::dpStep, 0},
                                                             {'c', K::dpStep, 1}, {'c', K::dpDone, 2}}));
}

TEST(Dupelist, ExtensionsAndExcludesChooseTheFilesOfAWalk)
{
    TempDir dir;
    for (const char* name : {"a.pas", "b.PP", "c.inc", "d.Lpr", "e.dpr", "f.txt", "g.pas.bak", "inc/h.inc",
                             "src/__history/i.pas", "src/j.pas", "src/k.inc", "backup2/l.pas"})
        dir.Write(name, "");
    // A broken link shows whether the walk entered the folder: reading it would fail.
    std::filesystem::create_directories(dir.path() / "backup" / "deep");
    std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "backup" / "deep" / "m.pas");
    const auto root = dir.str() + "/";

    TDupeList list = MakeList(dir.str());
    list.Recurse = true;
    list.Extensions = {"pas", "pp", "INC", "lpr"};
    list.Exclude = {TGlob("backup/**"), TGlob("**/__history/**"), TGlob("*.Lpr"), TGlob("src/*.inc")};
    EXPECT_EQ(ListedFiles(list), (std::vector<std::string>{root + "a.pas", root + "b.PP", root + "backup2/l.pas",
                                                           root + "c.inc", root + "inc/h.inc", root + "src/j.pas"}));

    // Patterns hold below each folder a list file names; a file it names is read as named.
    const auto lst = dir.Write("files.lst", root + "src\n" + root + "d.Lpr\n");
    TDupeList listed = MakeList(lst);
    listed.UseFileList = true;
    listed.Recurse = true;
    listed.Exclude = {TGlob("j.pas"), TGlob("d.Lpr")};
    EXPECT_EQ(ListedFiles(listed), (std::vector<std::string>{root + "src/__history/i.pas", root + "d.Lpr"}));
}

TEST(Dupelist, WholeFilesNeedNoMarker)
{
    TempDir dir;
    const auto a = dir.Write("a.inc", CodeLines(5)[0] + "\n" + CodeLines(5)[1] + "\n" + CodeLines(5)[2] + "\n"
                                          + CodeLines(5)[3] + "\n" + CodeLines(5)[4] + "\n");
    const auto b = dir.Write("b.inc", Unit(CodeLines(5)));
    TDupeList marker = MakeList(dir.str());
    marker.Extensions = {"inc"};
    ASSERT_TRUE(marker.Execute());
    EXPECT_EQ(marker.Count(), 0);

    TDupeList whole = MakeList(dir.str());
    whole.Extensions = {"inc"};
    whole.WholeFile = true;
    ASSERT_TRUE(whole.Execute());
    EXPECT_EQ(Pairs(whole), (std::vector<Pair>{{{a, 1, 5}, {b, 4, 8}}}));
}

TEST(Dupelist, SuppressedRegionsTakePartInNoPairAndBreakRuns)
{
    const auto lines = CodeLines(10);
    // Each comment form, in the line search (with the index and without), the every-run
    // search and the search by tokens, which also lexes the switch lines.
    const struct {
        const char* off;
        const char* on;
        const char* offAbove; // as C's first line
    } forms[] = {
        {"// twinwatch:off", "// twinwatch:on", "// TWINWATCH:OFF"},
        {"{ twinwatch:off }", "{ twinwatch:on }", "{TwinWatch:Off}"},
        {"(* twinwatch:off *)", "(* twinwatch:on *)", "  (*TWINWATCH:OFF*)"},
    };
    const struct {
        const char* name;
        bool indexed;
        bool everyRun;
        bool tokens;
    } searches[] = {
        {"indexed", true, false, false},
        {"scan", false, false, false},
        {"every run", true, true, false},
        {"tokens", true, true, true},
    };
    for (const auto& form : forms) {
        TempDir dir;
        // A: lines 1-4, a region holding 5-6, then 7-10. B: all ten. C: 5-9, suppressed.
        std::vector<std::string> a(lines.begin(), lines.begin() + 4);
        a.insert(a.end(), {form.off, lines[4], lines[5], form.on});
        a.insert(a.end(), lines.begin() + 6, lines.end());
        const auto aName = dir.Write("a.pas", Unit(a));
        const auto bName = dir.Write("b.pas", Unit(lines));
        dir.Write("c.pas", Unit({form.offAbove, lines[4], lines[5], lines[6], lines[7], lines[8]}));
        for (const auto& search : searches) {
            TDupeList list = MakeList(dir.str());
            list.Indexed = search.indexed;
            list.EveryRun = search.everyRun;
            list.Form.SkipComments = search.tokens;
            ASSERT_TRUE(list.Execute());
            // Without the region A and B would share one run of ten; with it, two runs of
            // four, and C's suppressed copy pairs with nothing.
            EXPECT_EQ(Pairs(list), (std::vector<Pair>{{{aName, 4, 7}, {bName, 4, 7}}, {{aName, 12, 15}, {bName, 10, 13}}}))
                << form.off << ", " << search.name;
        }
    }
}
