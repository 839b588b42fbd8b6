#include "Dupetree.h"

#include <gtest/gtest.h>

using namespace tw;

TEST(Dupetree, OccurrencesAreDeduplicatedByteForByte)
{
    TDupeTree tree;
    EXPECT_EQ(tree.IndexOf(0), -1);
    tree.Add("/src/a.pas", 10, 20, 7);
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
    tree.Clear();
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.IndexOf(0), -1);
    tree.Clear();
    tree.Add("f", 1, 1, 0);
    EXPECT_EQ(tree.Nodes(0).Count(), 1);
}
