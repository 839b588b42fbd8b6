// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/PartnerIndex.h"

#include <algorithm>
#include <thread>

namespace tw {

namespace {

// Records are dealt into buckets by the top bits of their checksum; a bucket holds whole
// checksum groups and, on the corpora we know, a few hundred records, small enough to be
// sorted and worked on in cache.
constexpr unsigned BucketBits = 12;
constexpr std::size_t BucketCount = std::size_t{1} << BucketBits;

std::uint32_t BucketOf(std::uint32_t checkSum) { return checkSum >> (32 - BucketBits); }

// Groups up to this size find equal followers by comparing each member with those
// before it; larger ones through a hash table.
constexpr std::size_t SmallGroup = 16;

class TBucketWorker {
public:
    TBucketWorker(const std::vector<TMemRecord>& records, std::vector<TPartnerInfo>& partners)
        : records_(records), partners_(partners)
    {
    }

    // Positions hold the bucket's records in ascending order.
    void Work(const std::uint32_t* positions, std::size_t size)
    {
        Fit(keys_, size);
        // The records of a bucket lie far apart: ask for them well before they are needed.
        constexpr std::size_t Ahead = 16;
        bool oneGroup = true;
        for (std::size_t k = 0; k < size; ++k) {
            if (k + Ahead < size) {
                __builtin_prefetch(&records_[positions[k + Ahead]]);
                // Written once the bucket is sorted, while it is still in cache.
                __builtin_prefetch(&partners_[positions[k + Ahead]], 1);
            }
            const std::uint32_t checkSum = records_[positions[k]].CheckSum;
            keys_[k] = std::uint64_t{checkSum} << 32 | positions[k];
            oneGroup = oneGroup && checkSum == records_[positions[0]].CheckSum;
        }
        // A bucket of one very common line needs no sorting: its keys are in order.
        if (!oneGroup)
            SortKeys();
        std::size_t groupStart = 0;
        while (groupStart < size) {
            std::size_t groupEnd = groupStart + 1;
            while (groupEnd < size && keys_[groupEnd] >> 32 == keys_[groupStart] >> 32)
                ++groupEnd;
            if (groupEnd - groupStart > 1)
                WorkGroup(groupStart, groupEnd);
            groupStart = groupEnd;
        }
    }

private:
    // By checksum, then position: the members of each group in ascending order. The
    // keys come in ascending position, so two stable counting passes over the checksum
    // bits below the bucket's do it.
    void SortKeys()
    {
        constexpr unsigned DigitBits = (32 - BucketBits) / 2;
        constexpr std::size_t Digits = std::size_t{1} << DigitBits;
        if (keys_.size() < 256) {
            std::sort(keys_.begin(), keys_.end());
            return;
        }
        Fit(scratch_, keys_.size());
        for (unsigned shift : {32u, 32u + DigitBits}) {
            std::uint32_t counts[Digits + 1] = {};
            for (const std::uint64_t key : keys_)
                ++counts[((key >> shift) & (Digits - 1)) + 1];
            for (std::size_t d = 1; d <= Digits; ++d)
                counts[d] += counts[d - 1];
            for (const std::uint64_t key : keys_)
                scratch_[counts[(key >> shift) & (Digits - 1)]++] = key;
            keys_.swap(scratch_);
        }
    }

    // Member continues a run of equal followers that First began.
    void Continue(std::int32_t member, std::int32_t first)
    {
        partners_[static_cast<std::size_t>(member)].FirstContinuing = first;
        std::int32_t& firstsPartner = partners_[static_cast<std::size_t>(first)].FirstContinuing;
        if (firstsPartner < 0)
            firstsPartner = member;
    }

    // Size elements, with room for no more: the largest buckets and groups hold hundreds
    // of thousands of records, and a doubled vector would be the largest thing around.
    template <class T>
    static void Fit(std::vector<T>& v, std::size_t size)
    {
        if (v.capacity() < size) {
            v = std::vector<T>();
            v.reserve(size);
        }
        v.resize(size);
    }

    void WorkGroup(std::size_t from, std::size_t to)
    {
        const std::size_t size = to - from;
        Fit(members_, size);
        members_.clear();
        for (std::size_t k = from; k < to; ++k) {
            const auto position = static_cast<std::uint32_t>(keys_[k]);
            partners_[position].Count = static_cast<std::int32_t>(size - 1);
            // Only records followed by another in their part of the file can continue.
            const std::size_t next = std::size_t{position} + 1;
            if (next < records_.size() && !records_[next].Boundary)
                members_.push_back(Member{records_[next].CheckSum, static_cast<std::int32_t>(position)});
        }
        if (members_.size() <= SmallGroup) {
            for (std::size_t a = 1; a < members_.size(); ++a)
                for (std::size_t b = 0; b < a; ++b)
                    if (members_[b].next == members_[a].next) {
                        Continue(members_[a].position, members_[b].position);
                        break;
                    }
            return;
        }
        // Open addressing over the members, by the checksum that follows them.
        std::size_t slots = 64;
        while (slots < 2 * members_.size())
            slots *= 2;
        table_.assign(slots, -1);
        for (std::size_t m = 0; m < members_.size(); ++m) {
            const std::uint32_t next = members_[m].next;
            std::size_t slot = static_cast<std::size_t>((next * 0x9E3779B97F4A7C15ull) >> 32) & (slots - 1);
            while (table_[slot] >= 0 && members_[static_cast<std::size_t>(table_[slot])].next != next)
                slot = (slot + 1) & (slots - 1);
            if (table_[slot] < 0)
                table_[slot] = static_cast<std::int32_t>(m);
            else
                Continue(members_[m].position, members_[static_cast<std::size_t>(table_[slot])].position);
        }
    }

    struct Member {
        std::uint32_t next; // checksum of the record that follows
        std::int32_t position;
    };

    const std::vector<TMemRecord>& records_;
    std::vector<TPartnerInfo>& partners_;
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint64_t> scratch_;
    std::vector<Member> members_;
    std::vector<std::int32_t> table_;
};

} // namespace

std::vector<TPartnerInfo> FindPartners(const std::vector<TMemRecord>& records, unsigned threads)
{
    // The records are split in two halves, one a thread, for dealing them out: each half
    // counts its own records per bucket, and within a bucket the first half's positions
    // come before the second's, so that they stay ascending.
    const unsigned parts = threads > 1 ? 2 : 1;
    const std::size_t half = records.size() / 2;
    const std::size_t partBegin[3] = {0, parts == 2 ? half : records.size(), records.size()};
    auto forEachPart = [&](auto&& work) {
        if (parts == 2) {
            std::jthread second(work, 1);
            work(0);
        } else {
            work(0);
        }
    };
    std::vector<std::uint32_t> partCount[2];
    forEachPart([&](unsigned part) {
        partCount[part].assign(BucketCount, 0);
        for (std::size_t p = partBegin[part]; p < partBegin[part + 1]; ++p)
            ++partCount[part][BucketOf(records[p].CheckSum)];
    });
    std::vector<std::uint32_t> bucketStart(BucketCount + 1);
    for (std::size_t b = 0; b < BucketCount; ++b)
        bucketStart[b + 1] = bucketStart[b] + partCount[0][b] + (parts == 2 ? partCount[1][b] : 0);
    // Buckets where about a quarter, a half and three quarters of the records lie: two
    // passes of two halves, one half a thread.
    std::size_t bounds[5] = {0, 0, 0, 0, BucketCount};
    for (std::size_t q = 1; q < 4; ++q) {
        bounds[q] = bounds[q - 1];
        while (bounds[q] < BucketCount && bucketStart[bounds[q]] < records.size() * q / 4)
            ++bounds[q];
    }

    std::vector<TPartnerInfo> partners(records.size());
    // A pass deals out only its own buckets' positions, so this holds half the records.
    std::vector<std::uint32_t> positions;
    for (std::size_t pass = 0; pass < 2; ++pass) {
        const std::size_t first = bounds[2 * pass];
        const std::size_t last = bounds[2 * pass + 2];
        const std::uint32_t base = bucketStart[first];
        positions.resize(bucketStart[last] - base);
        forEachPart([&](unsigned part) {
            std::vector<std::uint32_t> next(last - first);
            for (std::size_t b = first; b < last; ++b)
                next[b - first] = bucketStart[b] - base + (part == 1 ? partCount[0][b] : 0);
            for (std::size_t p = partBegin[part]; p < partBegin[part + 1]; ++p) {
                const std::uint32_t bucket = BucketOf(records[p].CheckSum);
                if (bucket >= first && bucket < last)
                    positions[next[bucket - first]++] = static_cast<std::uint32_t>(p);
            }
        });
        // Each thread writes only the slots of the records in its own buckets.
        auto workBuckets = [&](std::size_t from, std::size_t to) {
            TBucketWorker worker(records, partners);
            for (std::size_t b = from; b < to; ++b)
                worker.Work(positions.data() + (bucketStart[b] - base), bucketStart[b + 1] - bucketStart[b]);
        };
        const std::size_t middle = bounds[2 * pass + 1];
        forEachPart([&](unsigned part) {
            if (parts == 1)
                workBuckets(first, last);
            else if (part == 0)
                workBuckets(first, middle);
            else
                workBuckets(middle, last);
        });
    }
    return partners;
}

} // namespace tw
