// SPDX-License-Identifier: GPL-3.0-or-later
// The store of significant source lines and the checksum index over it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tw {

// Eight bytes: a large tree stores millions of these. Which file a record belongs to
// follows from its position (the search keeps where each file's records begin).
struct TMemRecord {
    TMemRecord() : LineNumber(0), Boundary(0) {}
    TMemRecord(std::int32_t lineNumber, std::uint32_t checkSum, bool boundary = false)
        : CheckSum(checkSum), LineNumber(static_cast<std::uint32_t>(lineNumber)), Boundary(boundary) {}

    std::uint32_t CheckSum = 0;    // TextCheckSum of the line
    std::uint32_t LineNumber : 31; // 1-based line number in its file
    // No run goes on from the record before into this one: this is the first record of
    // its file, or a suppressed region lies between the two.
    std::uint32_t Boundary : 1;
};
static_assert(sizeof(TMemRecord) == 8);

struct TMemIndexRecord {
    std::uint32_t Checksum = 0;
    // Full index: record position in the dataset. Unique index: position of the first
    // entry with this checksum in the full index.
    std::int32_t Index = 0;
    std::int64_t Sort = 0; // Checksum * 2147483647 + Index: orders by checksum, then position

    static std::int64_t SortKey(std::uint32_t checksum, std::int32_t index)
    {
        return static_cast<std::int64_t>(checksum) * 2147483647LL + index;
    }
};

using TMemIndexRecords = std::vector<TMemIndexRecord>;

// A sorted checksum index; a full index carries a unique index over it that is searched
// by bisection.
class TMemIndex {
public:
    explicit TMemIndex(bool unique) : Unique(unique) {}

    void Add(std::uint32_t checksum, std::int32_t index);
    void SetCapacity(std::int32_t n);
    void Sort();
    std::int32_t FindFirst(std::uint32_t checksum);
    std::int32_t FindNext();

    std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
    const TMemIndex* GetUniqueIndex() const { return UniqueIndex.get(); }

    TMemIndexRecords Items;
    const bool Unique;

private:
    std::int32_t Bisect(std::uint32_t key) const;

    std::int32_t cursor_ = -1;
    std::uint32_t searchKey_ = 0;
    std::unique_ptr<TMemIndex> UniqueIndex;
};

class TMemDataset {
public:
    void Add(const TMemRecord& record) { Items_.push_back(record); }
    TMemRecord& Items(std::int32_t position) { return Items_[static_cast<std::size_t>(position)]; }
    const TMemRecord& Items(std::int32_t position) const { return Items_[static_cast<std::size_t>(position)]; }
    std::int32_t Count() const { return static_cast<std::int32_t>(Items_.size()); }
    std::vector<TMemRecord>& Records() { return Items_; }
    const std::vector<TMemRecord>& Records() const { return Items_; }

    bool Indexed() const { return indexed_; }
    void SetIndexed(bool value);
    void BuildIndex();
    const TMemIndex* Index() const { return index_.get(); }

    std::int32_t FindFirst(std::uint32_t checksum);
    std::int32_t FindNext();
    void Clear();

private:
    std::vector<TMemRecord> Items_;
    std::uint32_t searchKey_ = 0;
    std::int32_t cursor_ = -1;
    bool indexed_ = false;
    std::unique_ptr<TMemIndex> index_;
};

} // namespace tw
