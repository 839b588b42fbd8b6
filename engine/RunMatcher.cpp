// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RunMatcher.h"

#include "engine/SideThread.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <iterator>
#include <optional>
#include <thread>
#include <tuple>

namespace tw {

std::int32_t TRunMatch::Matched() const
{
    std::int32_t matched = 0;
    for (const TRunSegment& segment : Segments)
        matched += segment.Length;
    return matched;
}

void TRunMatcher::TRenaming::Clear()
{
    forward_.Clear();
    backward_.Clear();
    log_.clear();
    changed_.clear();
}

// Keeps the renaming one-to-one: X may bind only to the Y it already has, and a Y taken by another
// name refuses a new X. Each new binding is logged, and also listed as changed when the names
// differ, so Rollback can undo it.
bool TRunMatcher::TRenaming::Bind(std::uint32_t x, std::uint32_t y)
{
    if (const std::uint32_t* known = forward_.Find(x))
        return *known == y;
    if (backward_.Find(y))
        return false;
    forward_.Add(x, y);
    backward_.Add(y, x);
    log_.push_back(x);
    if (x != y)
        changed_.emplace_back(x, y);
    return true;
}

void TRunMatcher::TRenaming::Rollback(std::size_t mark)
{
    // Undoes bindings newest first until the log is back to Mark. A changed entry was pushed
    // exactly when X and Y differed, so popping one in that case keeps the two lists in step.
    while (log_.size() > mark) {
        const std::uint32_t x = log_.back();
        const std::uint32_t y = *forward_.Find(x);
        if (y != x)
            changed_.pop_back();
        backward_.Remove(y);
        forward_.Remove(x);
        log_.pop_back();
    }
}

namespace {

// Without gaps a seed spans the shortest match; with them, the shortest run that may
// take part in one.
std::int32_t WindowOf(const TRunMatchOptions& options)
{
    // With no gaps and MinLines 5, seeds are five-line windows. With gaps any two-line window can
    // seed, because gaps may join short runs into a long match.
    return options.MaxGapLines > 0 ? 2 : std::max(2, options.MinLines);
}

// Sorts (key << 32 | position) values by key, keeping positions in order within a key.
void SortByKey(std::vector<std::uint64_t>& keyed)
{
    // Two stable counting passes of 16 bits each, the key's low half first. Positions stay ordered
    // within a key only if the input comes in ascending position, as Partners builds it.
    std::vector<std::uint64_t> scratch(keyed.size());
    for (int shift = 32; shift < 64; shift += 16) {
        std::vector<std::uint32_t> starts(65537, 0);
        for (std::uint64_t value : keyed)
            ++starts[((value >> shift) & 0xFFFFu) + 1];
        for (std::size_t k = 1; k < starts.size(); ++k)
            starts[k] += starts[k - 1];
        for (std::uint64_t value : keyed)
            scratch[starts[(value >> shift) & 0xFFFFu]++] = value;
        keyed.swap(scratch);
    }
}

// Gaps to try after a run ends, nearest first: P lines skipped on the source side, Q on
// the dest side.
std::vector<std::pair<std::int32_t, std::int32_t>> GapSteps(std::int32_t maxGap)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> steps;
    for (std::int32_t p = 0; p <= maxGap; ++p)
        for (std::int32_t q = 0; q <= maxGap; ++q)
            if (p + q > 0)
                steps.emplace_back(p, q);
    // Orders steps by lines skipped in all, then by the larger side. MaxGapLines 2 gives
    // (0,1),(1,0),(1,1),(0,2),(2,0),(1,2),(2,1),(2,2), and the stable sort keeps the smaller P
    // first among ties.
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) {
        const auto rank = [](const auto& s) { return std::array{s.first + s.second, std::max(s.first, s.second)}; };
        return rank(a) < rank(b);
    });
    return steps;
}

} // namespace

TRunMatcher::TRunMatcher(const std::vector<TMemRecord>& records, const std::vector<TTokenRecord>& tokens,
                         const std::vector<std::uint32_t>& idents, const TRunMatchOptions& options)
    : records_(records), tokens_(tokens), idents_(idents), options_(options), window_(WindowOf(options)),
      count_(static_cast<std::int32_t>(records.size()))
{
    if (options.MaxGapLines > 0)
        gapSteps_ = GapSteps(options.MaxGapLines);
    // Stretches begin at record 0 and at every boundary record, in ascending order, so StretchOf
    // can bisect them.
    for (std::int32_t k = 0; k < count_; ++k)
        if (k == 0 || records[static_cast<std::size_t>(k)].Boundary)
            stretchStarts_.push_back(k);
}

std::int32_t TRunMatcher::StretchOf(std::int32_t position) const
{
    // Numbers stretches from 1: with starts 0,10,25, position 12 gives 2. Only the equality of two
    // such numbers is used.
    return static_cast<std::int32_t>(std::upper_bound(stretchStarts_.begin(), stretchStarts_.end(), position)
                                     - stretchStarts_.begin());
}

bool TRunMatcher::NoBoundary(std::int32_t from, std::int32_t to) const
{
    // From may itself be a boundary, as the first line of a stretch; any later boundary means From
    // and To lie in different stretches.
    for (std::int32_t k = from + 1; k <= to; ++k)
        if (records_[static_cast<std::size_t>(k)].Boundary)
            return false;
    return true;
}

TRunMatcher::TPartners TRunMatcher::Partners(bool shape)
{
    std::vector<std::uint64_t> keyed;
    keyed.reserve(static_cast<std::size_t>(count_));
    for (std::int32_t i = 0; i + window_ <= count_; ++i) {
        // Windows that cross a boundary get no key and so never seed.
        if (!NoBoundary(i, i + window_ - 1))
            continue;
        std::uint64_t h = 0;
        for (std::int32_t k = i; k < i + window_; ++k) {
            const std::uint32_t line = shape ? records_[static_cast<std::size_t>(k)].CheckSum
                                             : tokens_[static_cast<std::size_t>(k)].Exact;
            h = (h ^ line) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
        }
        // Different windows may fold to one key; Extend keeps a seed only after MatchLines checks
        // its lines, so a collision costs time, not a false match.
        const auto key = static_cast<std::uint32_t>(h ^ (h >> 32));
        keyed.push_back((static_cast<std::uint64_t>(key) << 32) | static_cast<std::uint32_t>(i));
    }
    SortByKey(keyed);
    TPartners partners;
    partners.next.assign(static_cast<std::size_t>(count_), -1);
    // Common_ starts true everywhere and is cleared only for windows whose key occurs at most
    // MaxPartners times. Positions that start no window, near a stretch's end, stay common.
    if (!shape)
        common_.assign(static_cast<std::size_t>(count_), true);
    partners.leads.assign(static_cast<std::size_t>(count_), false);
    const auto position = [&keyed](std::size_t k) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(keyed[k])); };
    for (std::size_t s = 0; s < keyed.size();) {
        std::size_t e = s + 1;
        while (e < keyed.size() && (keyed[e] >> 32) == (keyed[s] >> 32))
            ++e;
        const std::size_t places = e - s;
        if (!shape && places <= static_cast<std::size_t>(options_.MaxPartners))
            for (std::size_t k = s; k < e; ++k)
                common_[static_cast<std::size_t>(position(k))] = false;
        // Each place links to the next place with its key, in ascending position because the sort
        // kept positions in order. Single places and groups above MaxPartners get no links and
        // seed nothing.
        if (places >= 2 && places <= static_cast<std::size_t>(options_.MaxPartners)) {
            for (std::size_t k = s; k + 1 < e; ++k)
                partners.next[static_cast<std::size_t>(position(k))] = position(k + 1);
            // Among many places, each is paired with the first only.
            for (std::size_t k = s; k < (places > static_cast<std::size_t>(options_.AllPairsUpTo) ? s + 1 : e); ++k)
                partners.leads[static_cast<std::size_t>(position(k))] = true;
        }
        s = e;
    }
    return partners;
}

bool TRunMatcher::MatchLine(TWalk& w, std::int32_t a, std::int32_t b) const
{
    const TMemRecord& ra = records_[static_cast<std::size_t>(a)];
    const TMemRecord& rb = records_[static_cast<std::size_t>(b)];
    // Lines must agree in checksum. With renaming they must also hold as many identifiers, and
    // each pair must bind consistently with the names bound so far for this seed.
    if (ra.CheckSum != rb.CheckSum)
        return false;
    if (!options_.Renaming)
        return true;
    const TTokenRecord& ta = tokens_[static_cast<std::size_t>(a)];
    const TTokenRecord& tb = tokens_[static_cast<std::size_t>(b)];
    if (ta.IdentCount != tb.IdentCount)
        return false;
    const std::size_t mark = w.renaming.Mark();
    for (std::uint32_t k = 0; k < ta.IdentCount; ++k)
        if (!w.renaming.Bind(idents_[ta.IdentStart + k], idents_[tb.IdentStart + k])) {
            // Only this line's bindings are undone, so a failed line leaves the run matched so far
            // intact.
            w.renaming.Rollback(mark);
            return false;
        }
    return true;
}

bool TRunMatcher::MatchLines(TWalk& w, std::int32_t a, std::int32_t b, std::int32_t count) const
{
    // All lines or none: a failure part way undoes the bindings of the lines before it too.
    const std::size_t mark = w.renaming.Mark();
    for (std::int32_t k = 0; k < count; ++k)
        if (!MatchLine(w, a + k, b + k)) {
            w.renaming.Rollback(mark);
            return false;
        }
    return true;
}

bool TRunMatcher::Extend(TWalk& w, std::int32_t i, std::int32_t j, TRunMatch& match) const
{
    // Each seed starts from an empty renaming. The bindings gathered across all its segments are
    // what Worth judges and what the match keeps.
    w.renaming.Clear();
    // Both sides in one stretch of a file: the source must end before the dest begins.
    const bool oneStretch = StretchOf(i) == StretchOf(j);
    // In one stretch, seeds i=10 and j=12 with a window of 3 would overlap, so they are refused.
    if (oneStretch && i + window_ > j)
        return false;
    if (!MatchLines(w, i, j, window_))
        return false;
    const auto& steps = gapSteps_;
    const auto& r = records_;
    auto boundary = [&r](std::int32_t k) { return r[static_cast<std::size_t>(k)].Boundary != 0; };

    TRunSegment seed{i, j, window_};
    // Backward: the seed's run first, then across gaps. A run joined across a gap must
    // hold a window that is not common, or "end; end;" would join anything to anything;
    // a lone line only joins where no run of two does, and only when its tokens are the
    // same as written (Lone).
    w.before.clear();
    const std::int32_t sourceLast = i + window_ - 1;
    const auto extendBack = [&](TRunSegment& run) {
        // A boundary at the run's first line means the line before it lies in another stretch. In
        // one stretch the dest side stops before it reaches the seed's last source line.
        while (run.Source > 0 && !boundary(run.Source) && !boundary(run.Dest)
               && (!oneStretch || run.Dest - 1 > sourceLast) && MatchLine(w, run.Source - 1, run.Dest - 1)) {
            --run.Source;
            --run.Dest;
            ++run.Length;
        }
    };
    extendBack(seed);
    // Joins a run across a gap to the nearest run of two lines (or, failing any, of one)
    // that Candidate finds for a gap step; true when it did. Candidate gives the run a step
    // of P and Q lines would join with Length lines, or nothing where that run would leave
    // its stretch or overlap the other side.
    const auto join = [&](TRunSegment run, const auto& candidate, const auto& extend, std::vector<TRunSegment>& into) {
        for (const std::int32_t length : {2, 1})
            for (const auto& [p, q] : steps) {
                const std::optional<TRunSegment> next = candidate(run, p, q, length);
                // A single-line candidate must also pass Lone, i.e. have the same tokens as
                // written and enough of them.
                if (!next || (length == 1 && !Lone(next->Source, next->Dest)))
                    continue;
                const std::size_t mark = w.renaming.Mark();
                if (!MatchLines(w, next->Source, next->Dest, length))
                    continue;
                TRunSegment joined = *next;
                extend(joined);
                if (length == 1 || Substantial(joined)) {
                    into.push_back(joined);
                    return true;
                }
                // A joined run made only of common windows ends joining in this direction. The
                // mark was taken before MatchLines, so its bindings, from the candidate and from
                // its extension, are undone, and no further step is tried.
                w.renaming.Rollback(mark);
                return false;
            }
        return false;
    };
    const auto runBefore = [&](const TRunSegment& run, std::int32_t p, std::int32_t q,
                               std::int32_t length) -> std::optional<TRunSegment> {
        const std::int32_t first = run.Source - p - length;
        const std::int32_t firstDest = run.Dest - q - length;
        if (first < 0 || firstDest < 0 || !NoBoundary(first, run.Source) || !NoBoundary(firstDest, run.Dest)
            || (oneStretch && firstDest <= sourceLast))
            return std::nullopt;
        return TRunSegment{first, firstDest, length};
    };
    while (join(w.before.empty() ? seed : w.before.back(), runBefore, extendBack, w.before)) {
    }
    // Forward, the same.
    w.after.clear();
    // The earliest dest line after the backward joins. In one stretch, the source side may not
    // reach it going forward.
    const std::int32_t destFirst = w.before.empty() ? seed.Dest : w.before.back().Dest;
    const auto last = [](const TRunSegment& run) { return run.Source + run.Length - 1; };
    const auto extendForward = [&](TRunSegment& run) {
        while (last(run) + 1 < count_ && run.Dest + run.Length < count_ && !boundary(last(run) + 1)
               && !boundary(run.Dest + run.Length) && (!oneStretch || last(run) + 1 < destFirst)
               && MatchLine(w, last(run) + 1, run.Dest + run.Length))
            ++run.Length;
    };
    extendForward(seed);
    const auto runAfter = [&](const TRunSegment& run, std::int32_t p, std::int32_t q,
                              std::int32_t length) -> std::optional<TRunSegment> {
        const std::int32_t first = last(run) + 1 + p;
        const std::int32_t firstDest = run.Dest + run.Length + q;
        if (first + length > count_ || firstDest + length > count_ || !NoBoundary(last(run), first + length - 1)
            || !NoBoundary(run.Dest + run.Length - 1, firstDest + length - 1)
            || (oneStretch && first + length - 1 >= destFirst))
            return std::nullopt;
        return TRunSegment{first, firstDest, length};
    };
    while (join(w.after.empty() ? seed : w.after.back(), runAfter, extendForward, w.after)) {
    }
    // Backward segments were found nearest first, so reversing them puts all segments in ascending
    // source order.
    match.Segments.assign(w.before.rbegin(), w.before.rend());
    match.Segments.push_back(seed);
    match.Segments.insert(match.Segments.end(), w.after.begin(), w.after.end());
    return true;
}

bool TRunMatcher::Lone(std::int32_t a, std::int32_t b) const
{
    const TTokenRecord& ta = tokens_[static_cast<std::size_t>(a)];
    // Only the source side's token count is checked against MinLoneTokens.
    return ta.Exact == tokens_[static_cast<std::size_t>(b)].Exact && ta.Tokens >= MinLoneTokens;
}

bool TRunMatcher::Substantial(const TRunSegment& run) const
{
    // True when some window lying wholly inside the run is not common. A run shorter than the
    // window holds no window and is never substantial.
    for (std::int32_t k = run.Source; k + window_ <= run.Source + run.Length; ++k)
        if (!common_[static_cast<std::size_t>(k)])
            return true;
    return false;
}

bool TRunMatcher::Worth(const TWalk& w, const TRunMatch& match) const
{
    // Matched counts segment lines only, so skipped gap lines do not help a match reach MinLines.
    if (match.Matched() < options_.MinLines)
        return false;
    if (options_.MinTokens > 0) {
        auto tokensOf = [this](std::int32_t first, std::int32_t last) {
            std::int64_t sum = 0;
            for (std::int32_t k = first; k <= last; ++k)
                sum += tokens_[static_cast<std::size_t>(k)].Tokens;
            return sum;
        };
        if (tokensOf(match.SourceFirst(), match.SourceLast()) < options_.MinTokens
            || tokensOf(match.DestFirst(), match.DestLast()) < options_.MinTokens)
            return false;
    }
    // With 10 names bound, 4 of them changed, and MaxRenamedShare 0.3, 4 exceeds 3 and the match
    // is dropped.
    if (options_.Renaming && !w.renaming.Changed().empty()
        && static_cast<double>(w.renaming.Changed().size()) > options_.MaxRenamedShare * static_cast<double>(w.renaming.Bound()))
        return false;
    // A pair that is not the same as written (joined, renamed or with other literals) and
    // names few things is a shape that small routines share: a getter, a setter, "end;
    // end;" around an assignment.
    if (options_.Renaming && static_cast<std::int32_t>(w.renaming.Bound()) < options_.MinNames && !Written(match))
        return false;
    return true;
}

bool TRunMatcher::Written(const TRunMatch& match) const
{
    // Any match joined across a gap counts as not written the same.
    if (match.Segments.size() > 1)
        return false;
    const TRunSegment& run = match.Segments.front();
    for (std::int32_t k = 0; k < run.Length; ++k)
        if (tokens_[static_cast<std::size_t>(run.Source + k)].Exact != tokens_[static_cast<std::size_t>(run.Dest + k)].Exact)
            return false;
    return true;
}

void TRunMatcher::TryPair(TWalk& w, std::int32_t i, std::int32_t j) const
{
    // Covered is indexed by diagonal, dest minus source. A seed inside a range already tried on
    // its diagonal would be extended over the same lines again, so it is skipped.
    const TCovered& known = w.covered[static_cast<std::size_t>(j - i)];
    if (known.from <= i && i <= known.to)
        return;
    TRunMatch& match = w.match;
    if (!Extend(w, i, j, match))
        return;
    // One segment is kept per diagonal: one that seeds still to come may lie in stays,
    // unless the new one joins it.
    for (const TRunSegment& segment : match.Segments) {
        TCovered& covered = w.covered[static_cast<std::size_t>(segment.Dest - segment.Source)];
        const TCovered added{segment.Source, segment.Source + segment.Length - 1};
        // Walk positions only rise, so a range ending before i can cover no later seed and is
        // replaced. An overlapping or adjacent range is merged. Otherwise the kept range stays and
        // this segment is not recorded.
        if (covered.to < i)
            covered = added;
        else if (added.from <= covered.to + 1 && added.to >= covered.from - 1)
            covered = TCovered{std::min(covered.from, added.from), std::max(covered.to, added.to)};
    }
    // Coverage was recorded before this check, so seeds inside a rejected match are not tried
    // again either.
    if (!Worth(w, match))
        return;
    // Only the bindings that changed a name are kept with the match.
    match.Renaming = w.renaming.Changed();
    w.found.push_back(match);
}

void TRunMatcher::Walk(TWalk& w, const TPartners& written, const TPartners& shaped, const std::function<bool(std::int32_t)>& step) const
{
    // Dest minus source is below the records after the first of the walk.
    w.covered.assign(static_cast<std::size_t>(count_ - w.from), TCovered{});
    const auto pairFrom = [&](const TPartners& partners, std::int32_t i) {
        // Only lead places start a chain, and from a lead every later place with its key is tried.
        // Groups up to AllPairsUpTo therefore try all pairs, and larger ones only the first place
        // against the rest. Shape partners are empty without renaming.
        if (partners.leads.empty() || !partners.leads[static_cast<std::size_t>(i)])
            return;
        for (std::int32_t j = partners.next[static_cast<std::size_t>(i)]; j >= 0; j = partners.next[static_cast<std::size_t>(j)])
            TryPair(w, i, j);
    };
    for (std::int32_t i = w.from; i < w.to; ++i) {
        // Progress and stopping are checked once every 4096 positions.
        if ((i & 4095) == 0 && !step(i))
            return;
        pairFrom(written, i);
        pairFrom(shaped, i);
    }
    // Frees the per-diagonal ranges, which hold one entry for each record after the walk's first.
    w.covered = {};
}

std::vector<TRunMatch> TRunMatcher::Find(const std::function<void(std::int32_t)>& step,
                                         const std::function<bool()>& stopped, unsigned threads)
{
    std::vector<TRunMatch> found;
    // With fewer records than a window there is no seed.
    if (count_ < window_)
        return found;
    const TPartners written = Partners(false);
    // Shape partners pair windows by checksum alone, so that renamed copies can seed. Without
    // renaming only written partners are used.
    const TPartners shaped = options_.Renaming ? Partners(true) : TPartners();
    // A match's source side lies in the stretch of its seed, so two walks split where a
    // stretch begins find nothing in common and together what one walk would find.
    std::int32_t split = count_;
    if (threads > 1 && stretchStarts_.size() > 1) {
        // Splits at the first stretch start at or after the middle, or at the last stretch start
        // when none lies after it. With one thread or one stretch, split stays at count_ and the
        // second walk has nothing to do.
        const auto middle = std::lower_bound(stretchStarts_.begin(), stretchStarts_.end(), count_ / 2);
        split = middle == stretchStarts_.end() ? stretchStarts_.back() : *middle;
    }
    TWalk first;
    first.from = 0;
    first.to = split;
    TWalk second;
    second.from = split;
    second.to = count_;
    std::atomic<std::int32_t> secondDone{0};
    std::function<void()> secondWalk;
    if (split < count_)
        secondWalk = [&] {
            Walk(second, written, shaped, [&](std::int32_t i) {
                secondDone.store(i - split, std::memory_order_relaxed);
                return !stopped();
            });
        };
    RunBeside(secondWalk, [&] {
        Walk(first, written, shaped, [&](std::int32_t i) {
            // The first walk reports its own position plus the second walk's progress as the
            // overall count.
            step(i + secondDone.load(std::memory_order_relaxed));
            return true;
        });
    });
    found = std::move(first.found);
    found.insert(found.end(), std::make_move_iterator(second.found.begin()), std::make_move_iterator(second.found.end()));
    // Matches found in the same places keep the order the walks found them in.
    std::stable_sort(found.begin(), found.end(), [](const TRunMatch& a, const TRunMatch& b) {
        return std::tuple(a.SourceFirst(), a.DestFirst(), a.SourceLast(), a.DestLast())
            < std::tuple(b.SourceFirst(), b.DestFirst(), b.SourceLast(), b.DestLast());
    });
    return found;
}

} // namespace tw
