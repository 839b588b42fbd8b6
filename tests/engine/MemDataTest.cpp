// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/MemData.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {

// The dataset keeps the cursor between FindFirst and FindNext, so a negative position ends the
// loop.
std::vector<std::int32_t> FindAll(TMemDataset& data, std::uint32_t checksum)
{
    std::vector<std::int32_t> found;
    for (std::int32_t p = data.FindFirst(checksum); p >= 0; p = data.FindNext())
        found.push_back(p);
    // Once exhausted, the search stays exhausted.
    EXPECT_EQ(data.FindNext(), -1);
    return found;
}

} // namespace

TEST(MemData, EmptyDatasetFindsNothingInBothModes)
{
    TMemDataset data;
    // No records and no index yet: the scan finds nothing.
    EXPECT_EQ(data.FindFirst(0), -1);
    // Switching the index on with no records still builds an index, empty and with no unique
    // index.
    data.SetIndexed(true);
    ASSERT_NE(data.Index(), nullptr);
    EXPECT_EQ(data.Index()->Count(), 0);
    EXPECT_EQ(data.Index()->GetUniqueIndex(), nullptr);
    EXPECT_EQ(data.FindFirst(0), -1);
}

TEST(MemData, BothModesFindAllPositionsInOrder)
{
    // Zero, the largest signed and the largest unsigned values, each repeated, so a signed
    // comparison or zero taken for none would show.
    const std::uint32_t checksums[] = {7, 0xFFFFFFFF, 42, 0x7FFFFFFF, 3, 42, 0, 42, 0xFFFFFFFF, 0};
    for (bool indexed : {false, true}) {
        TMemDataset data;
        // Record p gets line number p + 1, so a position and its line number differ by one.
        for (std::int32_t p = 0; p < 10; ++p)
            data.Add(TMemRecord(p + 1, checksums[p]));
        data.SetIndexed(indexed);
        // Both modes give positions in ascending order, so the index must keep equal checksums in
        // record order.
        EXPECT_EQ(FindAll(data, 42), (std::vector<std::int32_t>{2, 5, 7})) << indexed;
        EXPECT_EQ(FindAll(data, 0), (std::vector<std::int32_t>{6, 9})) << indexed;
        EXPECT_EQ(FindAll(data, 0xFFFFFFFF), (std::vector<std::int32_t>{1, 8})) << indexed;
        EXPECT_EQ(FindAll(data, 0x7FFFFFFF), (std::vector<std::int32_t>{3})) << indexed;
        EXPECT_EQ(FindAll(data, 5), (std::vector<std::int32_t>{})) << indexed;
        // Reading records does not disturb a search.
        const std::int32_t first = data.FindFirst(42);
        // Position 2 holds line number 3.
        EXPECT_EQ(data.Items(first).LineNumber, 3u);
        EXPECT_EQ(data.Items(0).CheckSum, 7u);
        // After reading records, FindNext still moves from 2 to 5.
        EXPECT_EQ(data.FindNext(), 5);
    }
}

TEST(MemData, IndexIsSortedUnsignedWithOneUniqueEntryPerChecksum)
{
    TMemDataset data;
    const std::uint32_t checksums[] = {0xFFFFFFFF, 5, 0x7FFFFFFF, 5, 0xFFFFFFFF, 5, 1, 1, 1};
    for (std::int32_t p = 0; p < 9; ++p)
        data.Add(TMemRecord(p + 1, checksums[p]));
    data.SetIndexed(true);
    const TMemIndex& index = *data.Index();
    std::vector<std::pair<std::uint32_t, std::int32_t>> order;
    for (const auto& e : index.Items)
        order.emplace_back(e.Checksum, e.Index);
    // Ordered by checksum taken as unsigned, 0xFFFFFFFF last, and within a checksum by record
    // position.
    EXPECT_EQ(order, (std::vector<std::pair<std::uint32_t, std::int32_t>>{
                         {1, 6}, {1, 7}, {1, 8}, {5, 1}, {5, 3}, {5, 5}, {0x7FFFFFFF, 2}, {0xFFFFFFFF, 0}, {0xFFFFFFFF, 4}}));
    // One entry per checksum; its Index is where that checksum starts in the full index: 1 at 0, 5
    // at 3, 0x7FFFFFFF at 6, 0xFFFFFFFF at 7.
    const TMemIndex& unique = *index.GetUniqueIndex();
    std::vector<std::pair<std::uint32_t, std::int32_t>> uniqueOrder;
    for (const auto& e : unique.Items)
        uniqueOrder.emplace_back(e.Checksum, e.Index);
    EXPECT_EQ(uniqueOrder,
              (std::vector<std::pair<std::uint32_t, std::int32_t>>{{1, 0}, {5, 3}, {0x7FFFFFFF, 6}, {0xFFFFFFFF, 7}}));
    // The key is checksum × 2147483647 + position: 1 × 2147483647 + 5 = 2147483652; positions stay
    // below 2147483647, so ordering by key is ordering by checksum, then position.
    EXPECT_EQ(TMemIndexRecord::SortKey(1, 5), 2147483652LL);
    // The largest checksum and position give 2^63 − 2^32 − 1, still within a signed 64-bit
    // integer.
    EXPECT_EQ(TMemIndexRecord::SortKey(0xFFFFFFFF, 2147483646), 4294967295LL * 2147483647LL + 2147483646LL);
}

TEST(MemData, SwitchingTheIndexOffReturnsToTheScan)
{
    TMemDataset data;
    // Checksums alternate 0, 1, 0, 1.
    for (std::int32_t p = 0; p < 4; ++p)
        data.Add(TMemRecord(p + 1, p % 2));
    data.SetIndexed(true);
    data.SetIndexed(false);
    // Switching off drops the index entirely instead of keeping it unused.
    EXPECT_EQ(data.Index(), nullptr);
    EXPECT_EQ(FindAll(data, 1), (std::vector<std::int32_t>{1, 3}));
}
