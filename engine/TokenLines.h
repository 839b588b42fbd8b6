// SPDX-License-Identifier: GPL-3.0-or-later
// What the token search keeps of every line it compares, beside the line's record.
#pragma once

#include "engine/FlatMap.h"
#include "engine/PascalLexer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// How lines compare in a search that looks for edited copies.
struct TTokenForm {
    bool SkipComments = false;      // by their tokens: comments and blanks do not count
    bool IgnoreIdentifiers = false; // identifiers by a consistent renaming
    bool IgnoreLiterals = false;    // any number for any number, any string for any string
    // Whether lines compare by their tokens at all (every option here implies it).
    bool Tokens() const { return SkipComments || IgnoreIdentifiers || IgnoreLiterals; }
};

// Whether a search reports every maximal run: asked for, or implied by comparing tokens or
// by joining runs across gaps.
inline bool EveryRunImplied(bool everyRun, const TTokenForm& form, int maxGapLines)
{
    return everyRun || form.Tokens() || maxGapLines > 0;
}

// Beside each line record of such a search: what decides a pair's kind and size.
struct TTokenRecord {
    std::uint32_t Exact = 0;      // the line's tokens, literals left out with IgnoreLiterals
    std::uint32_t Classic = 0;    // the line as the line search compares it
    std::uint32_t IdentStart = 0; // its identifiers in the search's list (IgnoreIdentifiers)
    std::uint16_t IdentCount = 0;
    std::uint16_t Tokens : 15 = 0;
    // A line that holds only a comment lies between this line and the one stored before.
    std::uint16_t AfterComment : 1 = 0;
};
static_assert(sizeof(TTokenRecord) == 16);

// Identifier names by their hash, kept to name a renaming: the spelling met first in the
// order of the files, however many readers met them.
class TIdentifierNames {
public:
    // Names noted from now on come from the file at this place in the search's list.
    void SetOrder(std::uint32_t order) { order_ = order; }
    void Note(std::uint32_t hash, std::string_view name) { Note(hash, name, order_); }
    // "?" for a hash never noted.
    std::string Name(std::uint32_t hash) const
    {
        const TPlace* place = places_.Find(hash);
        return place ? text_.substr(place->offset, place->length) : std::string("?");
    }
    void Merge(const TIdentifierNames& other)
    {
        other.places_.ForEach([&](std::uint32_t hash, const TPlace& place) {
            Note(hash, std::string_view(other.text_).substr(place.offset, place.length), place.order);
        });
    }

private:
    struct TPlace {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::uint32_t order = 0;
    };
    void Note(std::uint32_t hash, std::string_view name, std::uint32_t order)
    {
        TPlace* known = places_.Find(hash);
        if (known && known->order <= order)
            return;
        const TPlace place{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(name.size()), order};
        text_.append(name);
        if (known)
            *known = place;
        else
            places_.Add(hash, place);
    }

    TFlatMap32<TPlace> places_{1024};
    std::string text_;
    std::uint32_t order_ = 0;
};

// The keys of one line from its tokens.
class TTokenLine {
public:
    explicit TTokenLine(const TTokenForm& form) : form_(form) {}
    // Starts a line: Idents receives the hashes of its identifiers (with IgnoreIdentifiers),
    // Names their spelling where it is not known yet (when given).
    void Begin(std::vector<std::uint32_t>* idents, TIdentifierNames* names);
    void Add(const TToken& token);
    std::uint32_t Tokens() const { return tokens_; }
    // What the search compares: identifiers left out with IgnoreIdentifiers.
    std::uint32_t Shape() const { return Fold(shape_); }
    std::uint32_t Exact() const { return Fold(exact_); }

private:
    static std::uint32_t Fold(std::uint64_t h) { return static_cast<std::uint32_t>(h ^ (h >> 32)); }
    static std::uint64_t Mix(std::uint64_t h, std::uint64_t value)
    {
        return (h ^ value) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
    }

    const TTokenForm form_;
    std::vector<std::uint32_t>* idents_ = nullptr;
    TIdentifierNames* names_ = nullptr;
    std::uint64_t exact_ = 0;
    std::uint64_t shape_ = 0;
    std::uint32_t tokens_ = 0;
};

} // namespace tw
