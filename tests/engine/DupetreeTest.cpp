// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Dupetree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace tw;

TEST(Dupetree, OccurrencesAreDeduplicatedByteForByte)
{
    TDupeTree tree;
    // An empty tree answers -1 for any checksum, zero included.
    EXPECT_EQ(tree.IndexOf(0), -1);
    tree.Add("/src/a.pas", 10, 20, 7);
    // The repeat has the same file, first line, last line and checksum, so it is rejected and the
    // group keeps one occurrence.
    tree.Add("/src/a.pas", 10, 20, 7);
    ASSERT_EQ(tree.Count(), 1);
    EXPECT_EQ(tree.Nodes(0).Count(), 1);
    tree.Add("/src/A.pas", 10, 20, 7); // differs only in letter case: another occurrence
    EXPECT_EQ(tree.Nodes(0).Count(), 2);
    tree.Add("/src/a.pas", 10, 25, 7); // another last line
    EXPECT_EQ(tree.Nodes(0).Count(), 3);
    EXPECT_EQ(tree.Nodes(0).LineCount(), 16);
    // The same lines under another checksum belong to that group.
    tree.Add("/src/a.pas", 10, 20, 8);
    // Checksum 8 opens a second group at index 1, and group 0 keeps its three occurrences.
    EXPECT_EQ(tree.Count(), 2);
    EXPECT_EQ(tree.Nodes(1).Count(), 1);
}

TEST(Dupetree, LineCountFollowsTheNewestAcceptedOccurrence)
{
    TDupeTree tree;
    tree.Add("a", 1, 5, 1);  // A: 5 lines
    tree.Add("b", 1, 8, 1);  // B: 8 lines
    tree.Add("a", 1, 5, 1);  // A again: rejected, changes nothing
    EXPECT_EQ(tree.Nodes(0).LineCount(), 8);
    EXPECT_EQ(tree.Nodes(0).Count(), 2);
    const TDupeInfo first = tree.Nodes(0).Items(0);
    EXPECT_EQ(first.FileName, "a");
    EXPECT_EQ(first.LastLine, 5);
}

TEST(Dupetree, GroupsKeepTheOrderOfTheirFirstChecksum)
{
    TDupeTree tree;
    // 0xFFFFFFFF and 0 each come twice, so six adds give four groups ordered by first appearance:
    // 0xFFFFFFFF, 0, 5, 3.
    const std::uint32_t order[] = {0xFFFFFFFF, 0, 5, 0, 0xFFFFFFFF, 3};
    for (int k = 0; k < 6; ++k)
        tree.Add("f", k, k + 3, order[k]);
    ASSERT_EQ(tree.Count(), 4);
    EXPECT_EQ(tree.Nodes(0).CheckSum, 0xFFFFFFFFu);
    EXPECT_EQ(tree.Nodes(1).CheckSum, 0u);
    EXPECT_EQ(tree.Nodes(2).CheckSum, 5u);
    EXPECT_EQ(tree.Nodes(3).CheckSum, 3u);
    EXPECT_EQ(tree.IndexOf(0), 1);
    EXPECT_EQ(tree.IndexOf(3), 3);
    EXPECT_EQ(tree.IndexOf(4), -1);
    // Clearing twice and then adding checks that the tree stays usable after Clear.
    tree.Clear();
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.IndexOf(0), -1);
    tree.Clear();
    tree.Add("f", 1, 1, 0);
    EXPECT_EQ(tree.Nodes(0).Count(), 1);
}

// Many groups, files and repeats, with and without room made first: the groups, their
// order and their occurrences are those of a plain model of the rules.
TEST(Dupetree, LargeTreesFollowThePlainRules)
{
    for (const bool reserve : {false, true}) {
        // Each pass has its own fixed seed, so runs repeat exactly and the two passes draw
        // different data.
        std::mt19937 rng(reserve ? 7 : 11);
        std::uniform_int_distribution<int> small(0, 60);
        TDupeTree tree;
        if (reserve)
            tree.Reserve(1000);
        std::vector<std::uint32_t> groupOrder;
        std::map<std::uint32_t, std::vector<std::tuple<std::string, int, int>>> groups;
        for (int k = 0; k < 20000; ++k) {
            // Checksums that share their low or high bits, to crowd the same slots.
            const std::uint32_t checkSum = static_cast<std::uint32_t>(small(rng)) << (k % 2 ? 24 : 0);
            const std::string file = "/src/f" + std::to_string(small(rng) % 40) + ".pas";
            const int first = small(rng);
            // The last line is the first plus 0 to 2, so the same ranges recur often and test the
            // duplicate check.
            const int last = first + small(rng) % 3;
            tree.Add(file, first, last, checkSum);
            // The model records each checksum at first sight to check the order of the groups.
            if (!groups.count(checkSum))
                groupOrder.push_back(checkSum);
            auto& items = groups[checkSum];
            // Like the tree, the model drops a repeated (file, first, last) and keeps the rest in
            // first-seen order.
            if (std::find(items.begin(), items.end(), std::tuple(file, first, last)) == items.end())
                items.emplace_back(file, first, last);
        }
        ASSERT_EQ(tree.Count(), static_cast<std::int32_t>(groupOrder.size()));
        for (std::int32_t n = 0; n < tree.Count(); ++n) {
            const TDupeNode& node = tree.Nodes(n);
            ASSERT_EQ(node.CheckSum, groupOrder[static_cast<std::size_t>(n)]);
            ASSERT_EQ(tree.IndexOf(node.CheckSum), n);
            const auto& items = groups[node.CheckSum];
            ASSERT_EQ(node.Count(), static_cast<std::int32_t>(items.size()));
            for (std::int32_t i = 0; i < node.Count(); ++i) {
                const TDupeInfo info = node.Items(i);
                ASSERT_EQ(std::tuple(info.FileName, info.FirstLine, info.LastLine), items[static_cast<std::size_t>(i)]);
            }
        }
        // No drawn checksum exceeds 60 << 24, so this value is absent and must give -1.
        EXPECT_EQ(tree.IndexOf(0xDEADBEEF), -1);
    }
}
