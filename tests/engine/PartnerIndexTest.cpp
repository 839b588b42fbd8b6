// SPDX-License-Identifier: GPL-3.0-or-later
// The partners the fast comparison starts from, against the plain definition: every
// other record with the same checksum, and the first of them whose next record (in the
// same part of its file) has the same checksum as this record's next record.
#include "engine/PartnerIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace tw;

namespace {

std::vector<TPartnerInfo> Reference(const std::vector<TMemRecord>& records)
{
    const std::size_t n = records.size();
    std::map<std::uint32_t, std::vector<std::int32_t>> groups;
    for (std::size_t p = 0; p < n; ++p)
        groups[records[p].CheckSum].push_back(static_cast<std::int32_t>(p));
    auto next = [&](std::size_t p) -> std::int64_t {
        return p + 1 < n && !records[p + 1].Boundary ? std::int64_t{records[p + 1].CheckSum} : -1;
    };
    std::vector<TPartnerInfo> partners(n);
    for (std::size_t p = 0; p < n; ++p) {
        const std::vector<std::int32_t>& group = groups[records[p].CheckSum];
        partners[p].Count = static_cast<std::int32_t>(group.size()) - 1;
        if (next(p) < 0)
            continue;
        for (const std::int32_t q : group)
            if (static_cast<std::size_t>(q) != p && next(static_cast<std::size_t>(q)) == next(p)) {
                partners[p].FirstContinuing = q;
                break;
            }
    }
    return partners;
}

// Checksums drawn from a vocabulary of Size words, a few of them very common, with the
// top bits spread so that some buckets are large; files of random length.
std::vector<TMemRecord> MakeRecords(std::mt19937& rng, std::size_t count, std::uint32_t size)
{
    std::vector<std::uint32_t> vocabulary(size);
    for (std::uint32_t& word : vocabulary)
        word = static_cast<std::uint32_t>(rng());
    vocabulary[0] = 0;
    vocabulary[1 % size] = 0xFFFFFFFFu;
    std::geometric_distribution<std::uint32_t> common(0.02);
    std::uniform_int_distribution<int> fileLength(0, 60);
    std::vector<TMemRecord> records;
    int left = 0;
    while (records.size() < count) {
        const bool first = left == 0;
        if (first)
            left = 1 + fileLength(rng);
        --left;
        const std::uint32_t word = vocabulary[common(rng) % size];
        records.emplace_back(static_cast<std::int32_t>(records.size() + 1), word, first || rng() % 50 == 0);
    }
    return records;
}

} // namespace

TEST(PartnerIndex, AgreesWithThePlainDefinition)
{
    std::mt19937 rng(20261213);
    const struct {
        std::size_t count;
        std::uint32_t vocabulary;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {40, 3}, {5000, 40}, {60000, 3000}, {60000, 5}};
    for (const auto& c : cases)
        for (unsigned threads : {1u, 2u}) {
            const std::vector<TMemRecord> records = MakeRecords(rng, c.count, c.vocabulary);
            const std::vector<TPartnerInfo> got = FindPartners(records, threads);
            const std::vector<TPartnerInfo> expected = Reference(records);
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t p = 0; p < got.size(); ++p) {
                ASSERT_EQ(got[p].Count, expected[p].Count) << "record " << p << " of " << c.count;
                ASSERT_EQ(got[p].FirstContinuing, expected[p].FirstContinuing) << "record " << p << " of " << c.count;
            }
        }
}
