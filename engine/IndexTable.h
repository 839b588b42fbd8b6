// SPDX-License-Identifier: GPL-3.0-or-later
// A hash table of small numbers (positions in the caller's own lists), kept flat: one
// probe sequence of adjacent slots instead of a node per entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw {

class TIndexTable {
public:
    // Value (at least 0) if no value stored under Hash satisfies Same; otherwise that value,
    // and nothing is stored.
    template <class Same>
    std::int32_t FindOrAdd(std::uint32_t hash, std::int32_t value, Same&& same)
    {
        if (2 * (used_ + 1) > slots_.size())
            Grow(slots_.empty() ? 64 : 2 * slots_.size());
        Slot& slot = slots_[SlotOf(hash, same)];
        if (slot.value >= 0)
            return slot.value;
        slot = Slot{hash, value};
        ++used_;
        return value;
    }

    // The value stored under Hash that satisfies Same, or -1.
    template <class Same>
    std::int32_t Find(std::uint32_t hash, Same&& same) const
    {
        return slots_.empty() ? -1 : slots_[SlotOf(hash, same)].value;
    }

    // Room for Count values without growing.
    void Reserve(std::size_t count)
    {
        std::size_t wanted = 64;
        while (wanted < 2 * count)
            wanted *= 2;
        if (wanted > slots_.size())
            Grow(wanted);
    }

    void Clear()
    {
        slots_ = {};
        used_ = 0;
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::int32_t value = -1; // free
    };

    // The slot that holds the value under Hash that satisfies Same, or the free slot
    // where it would go.
    template <class Same>
    std::size_t SlotOf(std::uint32_t hash, Same&& same) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.value < 0 || (slot.hash == hash && same(slot.value)))
                return at;
        }
    }

    void Grow(std::size_t size)
    {
        std::vector<Slot> old(size, Slot{});
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old)
            if (slot.value >= 0) {
                std::size_t at = slot.hash & mask;
                while (slots_[at].value >= 0)
                    at = (at + 1) & mask;
                slots_[at] = slot;
            }
    }

    std::vector<Slot> slots_; // a power of two, at most half used
    std::size_t used_ = 0;
};

} // namespace tw
