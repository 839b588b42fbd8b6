// SPDX-License-Identifier: GPL-3.0-or-later
// A baseline of blocks: copies counted per block checksum, known wherever they are while
// there are no more of them than the baseline counted.
#include "engine/Baseline.h"
#include "engine/BlockGroups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tw;

namespace {

// One copy of a block: its file name and the first line of its stretch.
struct TCopy {
    const char* file;
    std::int32_t first;
};

// Source gets file id 0 and Dest file id 1, each spanning first to first + 9, i.e. ten lines.
TDupeListEntry Pair(std::uint32_t checkSum, TCopy source, TCopy dest)
{
    TDupeListEntry e;
    e.CheckSum = checkSum;
    e.Source = TDupeLines{0, source.file, source.first, source.first + 9};
    e.Dest = TDupeLines{1, dest.file, dest.first, dest.first + 9};
    return e;
}

// Renders each pair as source:first-dest:first followed by a space. An empty list gives "", so the
// cases compare whole lists as strings.
std::string Names(const std::vector<TDupeListEntry>& entries)
{
    std::string names;
    for (const TDupeListEntry& e : entries)
        names += e.Source.FileName + ":" + std::to_string(e.Source.FirstLine) + "-" + e.Dest.FileName + ":"
            + std::to_string(e.Dest.FirstLine) + " ";
    return names;
}

// Sets OfBlocks so the baseline counts blocks, then adds each known block. An empty list gives a
// block baseline that knows nothing.
TBaseline BaselineOf(std::vector<TKnownBlock> blocks)
{
    TBaseline baseline;
    baseline.OfBlocks = true;
    for (TKnownBlock& block : blocks)
        baseline.AddBlock(std::move(block));
    return baseline;
}

} // namespace

TEST(BlockBaseline, NewCopiesAreThoseBeyondTheCountInUnnamedFilesFirst)
{
    struct Case {
        const char* what;
        std::vector<TDupeListEntry> run;
        // Each known block is its checksum, how many copies the baseline counted, and the files it
        // named, e.g. {7, 2, {"a.pas", "b.pas"}}.
        std::vector<TKnownBlock> known;
        const char* left; // the pairs that stay, as Names gives them
    };
    const std::vector<Case> cases{
        {"as many copies, files renamed and lines moved: all known",
         {Pair(7, {"new/a.pas", 50}, {"new/b.pas", 70})},
         {{7, 2, {"a.pas", "b.pas"}}},
         ""},
        {"a third copy in a file the baseline does not name: only its pairs are new",
         {Pair(7, {"a.pas", 1}, {"b.pas", 1}), Pair(7, {"a.pas", 1}, {"c.pas", 1}), Pair(7, {"c.pas", 1}, {"b.pas", 1})},
         {{7, 2, {"a.pas", "b.pas"}}},
         "a.pas:1-c.pas:1 c.pas:1-b.pas:1 "},
        {"a third copy in a named file: the last in search order is new",
         {Pair(7, {"a.pas", 1}, {"b.pas", 1}), Pair(7, {"a.pas", 1}, {"a.pas", 40})},
         {{7, 2, {"a.pas", "b.pas"}}},
         "a.pas:1-a.pas:40 "},
        {"an unnamed file wins over search order",
         {Pair(7, {"d.pas", 1}, {"a.pas", 1}), Pair(7, {"a.pas", 1}, {"b.pas", 1})},
         {{7, 2, {"a.pas", "b.pas"}}},
         "d.pas:1-a.pas:1 "},
        {"a block the baseline does not know: every pair is new",
         {Pair(9, {"a.pas", 1}, {"b.pas", 1})},
         {{7, 2, {"a.pas", "b.pas"}}},
         "a.pas:1-b.pas:1 "},
        {"fewer copies than counted (one was removed): all known",
         {Pair(7, {"a.pas", 1}, {"b.pas", 1})},
         {{7, 3, {"a.pas", "b.pas", "c.pas"}}},
         ""},
        {"an empty baseline file knows nothing",
         {Pair(7, {"a.pas", 1}, {"b.pas", 1})},
         {},
         "a.pas:1-b.pas:1 "},
    };
    // Trace of the second case: block 7 has three copies (a, b, c), but the baseline counts two,
    // in a and b. The copy in the unnamed c.pas is the new one, so both pairs touching c stay, a-b
    // is left out, and removed is 1.
    for (const Case& c : cases) {
        std::vector<TDupeListEntry> entries = c.run;
        TDupeTree tree;
        const TBaseline baseline = BaselineOf(c.known);
        // The return value must equal the number of pairs dropped from entries.
        const std::int32_t removed = LeaveOutKnownPairs(entries, tree, baseline);
        EXPECT_EQ(Names(entries), c.left) << c.what;
        EXPECT_EQ(removed, static_cast<std::int32_t>(c.run.size() - entries.size())) << c.what;

        // Kept, the same pairs are known: marked, in their places, with the groups of all.
        std::vector<TDupeListEntry> kept = c.run;
        TDupeTree allGroups;
        GroupPairs(kept, allGroups);
        const std::int32_t groupsOfAll = allGroups.Count();
        // With the trailing true, pairs are only marked Known, not dropped. The count, the order
        // and the number of groups must match the first run.
        EXPECT_EQ(LeaveOutKnownPairs(kept, allGroups, baseline, true), removed) << c.what;
        ASSERT_EQ(kept.size(), c.run.size()) << c.what;
        EXPECT_EQ(Names(kept), Names(c.run)) << c.what;
        EXPECT_EQ(allGroups.Count(), groupsOfAll) << c.what;
        std::vector<TDupeListEntry> fresh;
        for (const TDupeListEntry& e : kept)
            if (!e.Known)
                fresh.push_back(e);
        EXPECT_EQ(Names(fresh), c.left) << c.what;
        // Taken out afterwards, they leave what leaving them out at once leaves.
        RemoveKnownPairs(kept, allGroups);
        EXPECT_EQ(Names(kept), c.left) << c.what;
        EXPECT_EQ(allGroups.Count(), tree.Count()) << c.what;
    }
}

TEST(BlockBaseline, NamesAreTakenThroughNameOf)
{
    // The run names files from where it was started; the baseline from the project root.
    std::vector<TDupeListEntry> entries{Pair(7, {"../proj/a.pas", 1}, {"../proj/b.pas", 1}),
                                        Pair(7, {"../proj/a.pas", 1}, {"../proj/c.pas", 1})};
    TBaseline baseline = BaselineOf({{7, 2, {"a.pas", "c.pas"}}});
    // NameOf strips "../proj/", so the run's a.pas and c.pas match the baseline's names. Two
    // copies are counted and three are seen, so the pair into the unnamed b.pas stays and one pair
    // is removed.
    baseline.NameOf = [](const std::string& name) { return name.substr(std::string("../proj/").size()); };
    TDupeTree tree;
    EXPECT_EQ(LeaveOutKnownPairs(entries, tree, baseline), 1);
    EXPECT_EQ(Names(entries), "../proj/a.pas:1-../proj/b.pas:1 ");
}

TEST(BlockBaseline, CountBlocksGivesEachBlockItsCopiesAndFilesOnce)
{
    const std::vector<TDupeListEntry> entries{Pair(9, {"b.pas", 1}, {"a.pas", 1}), Pair(7, {"a.pas", 1}, {"b.pas", 1}),
                                              Pair(7, {"a.pas", 1}, {"a.pas", 40}), Pair(9, {"b.pas", 1}, {"a.pas", 1})};
    // Here 7 comes first although a 9 pair opens the list. Block 7 counts three copies (a:1, b:1,
    // a:40) and block 9 counts two, since the repeated pair b:1-a:1 adds none. Each name passes
    // through the given function and appears once.
    const std::vector<TKnownBlock> blocks = CountBlocks(entries, [](const std::string& name) { return "src/" + name; });
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], (TKnownBlock{7, 3, {"src/a.pas", "src/b.pas"}}));
    EXPECT_EQ(blocks[1], (TKnownBlock{9, 2, {"src/a.pas", "src/b.pas"}}));
}
