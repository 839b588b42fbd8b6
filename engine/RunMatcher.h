// SPDX-License-Identifier: GPL-3.0-or-later
// The every-run search: every maximal pair of equal runs of lines, and with the token
// options copies whose identifiers were renamed or whose runs a few changed lines part.
//
// Seeds: every window of Window consecutive records (no boundary inside) is keyed by
// its lines' tokens as written (TTokenRecord::Exact) and, when identifiers are renamed,
// by their shape as well; records with the same key are partners. A key held by more than
// MaxPartners windows starts nothing: that bounds the work and the output on repetitive
// input (a file of equal lines gives no pairs), and such windows (runs of "end;") hold
// nothing worth reporting on their own. They still take part in a match that a rarer
// window starts.
// Extension: from a seed, the run is extended backward and forward while the lines'
// shapes are equal and their identifiers keep one one-to-one renaming; with MaxGapLines,
// past up to that many unmatched lines on each side to the next run of two or more
// matched lines.
#pragma once

#include "engine/FlatMap.h"
#include "engine/MemData.h"
#include "engine/TokenLines.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tw {

struct TRunMatchOptions {
    std::int32_t MinLines = 4;    // matched lines of a match, gaps not counted
    std::int32_t MinTokens = 0;   // tokens of each side, gap lines included
    std::int32_t MaxGapLines = 0; // unmatched lines between two runs of a match, on each side
    bool Renaming = false;        // identifiers by a consistent renaming
    // A renamed match is reported only while at most this share of the identifiers it
    // binds are renamed: more, and it is a coincidence of shape rather than a copy.
    double MaxRenamedShare = 1.0;
    // With Renaming, a match that is not the same as written on both sides must name at
    // least this many different identifiers.
    std::int32_t MinNames = 0;
    // A window held by more places than this starts nothing; one held by more than
    // AllPairsUpTo pairs each place with its first place only (the block's group lists
    // them all), so that a block in many places gives a pair per place, not per two.
    std::int32_t MaxPartners = 100;
    std::int32_t AllPairsUpTo = 8;
};

// Matched records: Length records from Source and from Dest on.
struct TRunSegment {
    std::int32_t Source = 0;
    std::int32_t Dest = 0;
    std::int32_t Length = 0;
};

struct TRunMatch {
    std::vector<TRunSegment> Segments; // in order, at least one
    // Identifiers renamed (hashes, source side first), in the order met.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Renaming;
    std::int32_t SourceFirst() const { return Segments.front().Source; }
    std::int32_t SourceLast() const { return Segments.back().Source + Segments.back().Length - 1; }
    std::int32_t DestFirst() const { return Segments.front().Dest; }
    std::int32_t DestLast() const { return Segments.back().Dest + Segments.back().Length - 1; }
    std::int32_t Matched() const;
};

class TRunMatcher {
public:
    // Records of the whole search (CheckSum: the shape a line compares by), their token
    // records and identifiers; Idents may be empty without renaming.
    TRunMatcher(const std::vector<TMemRecord>& records, const std::vector<TTokenRecord>& tokens,
                const std::vector<std::uint32_t>& idents, const TRunMatchOptions& options);

    // Every match, sorted by its first source and dest records, found on up to two
    // threads (the result does not depend on it). Step(position) is called now and then
    // on the calling thread with how far the search is, and throws to stop it; the other
    // thread asks Stopped.
    std::vector<TRunMatch> Find(const std::function<void(std::int32_t)>& step, const std::function<bool()>& stopped,
                                unsigned threads = 1);

private:
    class TRenaming {
    public:
        void Clear();
        // Binds source identifier X to Y; false when that breaks the renaming.
        bool Bind(std::uint32_t x, std::uint32_t y);
        std::size_t Mark() const { return log_.size(); }
        void Rollback(std::size_t mark);
        const std::vector<std::pair<std::uint32_t, std::uint32_t>>& Changed() const { return changed_; }
        std::size_t Bound() const { return forward_.Size(); }

    private:
        TFlatMap32<std::uint32_t> forward_;
        TFlatMap32<std::uint32_t> backward_;
        std::vector<std::uint32_t> log_;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> changed_;
    };

    // Per diagonal (dest minus source), the last segment found on it: a seed inside it
    // starts nothing new.
    struct TCovered {
        std::int32_t from = 0;
        std::int32_t to = -1;
    };
    // What one walk over the seeds From..To - 1 keeps.
    struct TWalk {
        std::int32_t from = 0;
        std::int32_t to = 0;
        std::vector<TCovered> covered; // by diagonal
        TRenaming renaming;
        std::vector<TRunSegment> before;
        std::vector<TRunSegment> after;
        TRunMatch match; // the one being extended
        std::vector<TRunMatch> found;
    };
    // For each window position, the next position with the same key (-1: none, or a key
    // too frequent to start anything), and whether pairs start from it.
    struct TPartners {
        std::vector<std::int32_t> next;
        std::vector<bool> leads;
    };
    // Marks common windows too, when keyed as written.
    TPartners Partners(bool shape);
    // Whether a run holds a window of its source side that is not common.
    bool Substantial(const TRunSegment& run) const;
    // Whether lines A and B may join a match as a run of one line: the same tokens as
    // written, and enough of them to say something.
    bool Lone(std::int32_t a, std::int32_t b) const;
    static constexpr std::uint16_t MinLoneTokens = 3;
    void Walk(TWalk& w, const TPartners& written, const TPartners& shaped,
              const std::function<bool(std::int32_t)>& step) const;
    void TryPair(TWalk& w, std::int32_t i, std::int32_t j) const;
    // Whether lines A and B match, binding their identifiers.
    bool MatchLine(TWalk& w, std::int32_t a, std::int32_t b) const;
    // Whether Count lines from A and B on match; nothing bound when not.
    bool MatchLines(TWalk& w, std::int32_t a, std::int32_t b, std::int32_t count) const;
    // Whether a record has no boundary before it within its run part: From + 1..To.
    bool NoBoundary(std::int32_t from, std::int32_t to) const;
    // Extends the match around the seed; false when the seed itself does not match.
    bool Extend(TWalk& w, std::int32_t i, std::int32_t j, TRunMatch& match) const;
    bool Worth(const TWalk& w, const TRunMatch& match) const;
    // Whether a match is one run whose lines are the same as written (TTokenRecord::Exact).
    bool Written(const TRunMatch& match) const;
    // Which stretch (records between boundaries) a record lies in.
    std::int32_t StretchOf(std::int32_t position) const;

    const std::vector<TMemRecord>& records_;
    const std::vector<TTokenRecord>& tokens_;
    const std::vector<std::uint32_t>& idents_;
    const TRunMatchOptions options_;
    const std::int32_t window_;
    const std::int32_t count_;
    std::vector<std::int32_t> stretchStarts_; // the first record of every stretch
    // Per window position: its tokens as written are held by more than MaxPartners windows
    // (or it spans a boundary).
    std::vector<bool> common_;
    std::vector<std::pair<std::int32_t, std::int32_t>> gapSteps_; // nearest first
};

} // namespace tw
