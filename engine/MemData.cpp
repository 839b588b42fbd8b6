// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/MemData.h"

#include <algorithm>

namespace tw {

// The largest key, (2^32−1)·(2^31−1) plus an Index below 2^31, stays under 2^63, so the int64
// cannot overflow.
void TMemIndex::Add(std::uint32_t checksum, std::int32_t index)
{
    Items.push_back(TMemIndexRecord{checksum, index, TMemIndexRecord::SortKey(checksum, index)});
}

void TMemIndex::SetCapacity(std::int32_t n)
{
    // Cutting below Count drops the last entries; reserve on its own never shrinks a vector.
    if (n < Count())
        Items.resize(static_cast<std::size_t>(n));
    Items.reserve(static_cast<std::size_t>(n));
}

void TMemIndex::Sort()
{
    // Keys are distinct, so any correct sort gives the one order: by checksum, then position.
    std::sort(Items.begin(), Items.end(),
              [](const TMemIndexRecord& a, const TMemIndexRecord& b) { return a.Sort < b.Sort; });
    if (Unique)
        return;
    // Each unique entry holds a checksum and the position of its first entry here: sorted
    // checksums 3,5,5,9 give (3,0),(5,1),(9,3). They arrive in ascending checksum order, so the
    // unique index can be bisected without a Sort of its own.
    UniqueIndex = std::make_unique<TMemIndex>(true);
    for (std::int32_t e = 0; e < Count(); ++e)
        if (e == 0 || Items[e].Checksum != Items[e - 1].Checksum)
            UniqueIndex->Add(Items[e].Checksum, e);
    UniqueIndex->Items.shrink_to_fit();
}

// Finds the lowest position holding Key, because on a match it keeps narrowing to the left. In
// 3,5,5,9, key 5 gives 1 and key 4 gives -1.
std::int32_t TMemIndex::Bisect(std::uint32_t key) const
{
    std::int32_t lo = 0;
    std::int32_t hi = Count() - 1;
    std::int32_t result = -1;
    while (lo <= hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (Items[mid].Checksum < key) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (Items[mid].Checksum == key)
                result = mid;
        }
    }
    return result;
}

std::int32_t TMemIndex::FindFirst(std::uint32_t checksum)
{
    searchKey_ = checksum;
    std::int32_t e = -1;
    // A unique index bisects and returns the full-index position stored in Index. A full index
    // asks its unique index for that position and returns the record position there. Before Sort a
    // full index has no unique index, so it finds nothing.
    if (Unique)
        e = Bisect(checksum);
    else if (UniqueIndex)
        e = UniqueIndex->FindFirst(checksum);
    cursor_ = e;
    return e < 0 ? -1 : Items[e].Index;
}

std::int32_t TMemIndex::FindNext()
{
    // Equal checksums are sorted by position, so the matches come in ascending record position,
    // and the first other checksum ends them.
    if (cursor_ >= Count() - 1)
        return -1;
    ++cursor_;
    return Items[cursor_].Checksum == searchKey_ ? Items[cursor_].Index : -1;
}

void TMemDataset::SetIndexed(bool value)
{
    indexed_ = value;
    if (value)
        BuildIndex();
    else
        index_.reset();
}

void TMemDataset::BuildIndex()
{
    index_ = std::make_unique<TMemIndex>(false);
    // With no records Sort never runs, so the index has no unique index and every FindFirst gives
    // -1.
    if (Items_.empty())
        return;
    index_->SetCapacity(Count());
    for (std::int32_t p = 0; p < Count(); ++p)
        index_->Add(Items_[p].CheckSum, p);
    index_->Sort();
}

std::int32_t TMemDataset::FindFirst(std::uint32_t checksum)
{
    searchKey_ = checksum;
    cursor_ = -1;
    if (indexed_)
        return index_->FindFirst(checksum);
    return FindNext();
}

std::int32_t TMemDataset::FindNext()
{
    if (indexed_)
        return index_->FindNext();
    while (cursor_ < Count() - 1) {
        ++cursor_;
        if (Items_[cursor_].CheckSum == searchKey_)
            return cursor_;
    }
    return -1;
}

void TMemDataset::Clear()
{
    Items_.clear();
    // clear keeps the capacity; shrink_to_fit is what lets the memory of millions of records go.
    Items_.shrink_to_fit();
}

} // namespace tw
