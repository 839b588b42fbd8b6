// SPDX-License-Identifier: GPL-3.0-or-later
// A hash map over 32-bit keys for the token search's inner loops: open addressing in one
// array, no allocation per entry, emptied at once by a generation count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw {

template <class V>
class TFlatMap32 {
public:
    explicit TFlatMap32(std::size_t capacity = 64) { Reset(capacity); }

    V* Find(std::uint32_t key)
    {
        for (std::size_t k = Home(key);; k = (k + 1) & mask_) {
            Slot& slot = slots_[k];
            if (slot.generation != generation_)
                return nullptr;
            if (slot.key == key && !slot.removed)
                return &slot.value;
        }
    }
    const V* Find(std::uint32_t key) const { return const_cast<TFlatMap32*>(this)->Find(key); }

    // Adds Key, which must not be in the map.
    void Add(std::uint32_t key, const V& value)
    {
        if (2 * (used_ + 1) > slots_.size())
            Grow();
        std::size_t k = Home(key);
        while (slots_[k].generation == generation_)
            k = (k + 1) & mask_;
        slots_[k] = Slot{key, generation_, false, value};
        ++used_;
        ++size_;
    }
    // Takes Key out; its slot stays taken until the map is cleared, so that the keys
    // that probed past it are still found.
    void Remove(std::uint32_t key)
    {
        for (std::size_t k = Home(key);; k = (k + 1) & mask_) {
            Slot& slot = slots_[k];
            if (slot.generation != generation_)
                return;
            if (slot.key == key && !slot.removed) {
                slot.removed = true;
                --size_;
                return;
            }
        }
    }
    void Clear()
    {
        if (++generation_ == 0) {
            Reset(slots_.size());
            return;
        }
        used_ = 0;
        size_ = 0;
    }
    std::size_t Size() const { return size_; }

    template <class Fn>
    void ForEach(Fn&& fn) const
    {
        for (const Slot& slot : slots_)
            if (slot.generation == generation_ && !slot.removed)
                fn(slot.key, slot.value);
    }

private:
    struct Slot {
        std::uint32_t key = 0;
        std::uint32_t generation = 0; // taken when equal to the map's
        bool removed = false;
        V value{};
    };

    std::size_t Home(std::uint32_t key) const { return (key * 0x9E3779B1u) & mask_; }
    void Reset(std::size_t capacity)
    {
        std::size_t size = 16;
        while (size < capacity)
            size *= 2;
        slots_.assign(size, Slot{});
        mask_ = size - 1;
        generation_ = 1;
        used_ = 0;
        size_ = 0;
    }
    void Grow()
    {
        std::vector<Slot> old;
        old.swap(slots_);
        const std::uint32_t oldGeneration = generation_;
        Reset(old.size() * 2);
        for (const Slot& slot : old)
            if (slot.generation == oldGeneration && !slot.removed)
                Add(slot.key, slot.value);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::uint32_t generation_ = 1;
    std::size_t used_ = 0; // slots taken, removed ones included
    std::size_t size_ = 0;
};

} // namespace tw
