// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Dupelist.h"

#include "engine/CheckSum.h"
#include "engine/PartnerIndex.h"
#include "engine/RunMatcher.h"
#include "engine/SideThread.h"
#include "engine/SourceReader.h"
#include "engine/TextFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>
#include <unordered_set>

namespace tw {

unsigned DefaultReaderThreads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores > 4 ? 4 : cores;
}

std::uint32_t TDupeList::EntryKey::Hash() const
{
    std::uint64_t h = 0;
    for (std::int32_t value : v)
        h = (h ^ static_cast<std::uint32_t>(value)) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
    return static_cast<std::uint32_t>(h ^ (h >> 31));
}

void TDupeList::Notify(const TDupeProgressEvent& event, TDupeProgressKind kind, std::int32_t value)
{
    CheckStop();
    if (event)
        event(this, kind, value);
}

bool TDupeList::Execute()
{
    const auto start = std::chrono::steady_clock::now();
    elapsedMs_ = 0;
    fileList_.clear();
    dataset_ = TMemDataset();
    lineMarks_.clear();
    struct Cleanup {
        TDupeList& list;
        ~Cleanup()
        {
            list.fileList_ = {};
            list.dataset_ = TMemDataset();
            list.fileStarts_ = {};
            list.leftOut_ = {};
            list.tokenRecords_ = {};
            list.idents_ = {};
            list.identNames_ = {};
        }
    } cleanup{*this};

    const bool found = CollectFiles();
    if (found)
        ReadFiles();
    Notify(OnFileProgress, TDupeProgressKind::dpDone, static_cast<std::int32_t>(fileList_.size()));
    if (!found)
        return false;
    Compare();
    CountFigures();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    elapsedMs_ = static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    return true;
}

void TDupeList::CountFigures()
{
    figures_ = {};
    const std::vector<TMemRecord>& r = dataset_.Records();
    const auto lineBefore = [](const TMemRecord& record, std::int32_t line) {
        return static_cast<std::int32_t>(record.LineNumber) < line;
    };
    // The records of lines From..To of file FileId: a file's records are in line order.
    const auto recordsWithin = [&](std::size_t file, std::int32_t from, std::int32_t to) {
        const auto first = r.begin() + fileStarts_[file];
        const auto last = r.begin() + fileStarts_[file + 1];
        const auto begin = std::lower_bound(first, last, from, lineBefore);
        return static_cast<std::int32_t>(std::lower_bound(begin, last, to + 1, lineBefore) - begin);
    };
    // Each file's pair sides as line ranges, merged below: a line inside several pairs
    // counts once.
    std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> ranges(fileList_.size());
    const auto add = [&](TDupeLines& side) {
        if (side.FileId < 0 || static_cast<std::size_t>(side.FileId) >= ranges.size())
            return;
        const auto file = static_cast<std::size_t>(side.FileId);
        ranges[file].emplace_back(side.FirstLine, side.LastLine);
        side.CodeLines = recordsWithin(file, side.FirstLine, side.LastLine);
    };
    for (TDupeListEntry& e : entries_) {
        add(e.Source);
        add(e.Dest);
        const TPairKind kind = e.Detail ? e.Detail->Kind : TPairKind::Exact;
        ++(kind == TPairKind::Exact ? figures_.Pairs.Exact : kind == TPairKind::Renamed ? figures_.Pairs.Renamed : figures_.Pairs.Similar);
    }
    for (std::size_t f = 0; f < fileList_.size(); ++f) {
        if (leftOut_[f])
            continue;
        TFileFigures file;
        file.Name = fileList_[f];
        file.Lines.CodeLines = fileStarts_[f + 1] - fileStarts_[f];
        auto& spans = ranges[f];
        std::sort(spans.begin(), spans.end());
        std::int32_t countedTo = 0; // lines up to here are counted
        for (auto [from, to] : spans) {
            from = std::max(from, countedTo + 1);
            if (from > to)
                continue;
            file.Lines.DuplicatedLines += recordsWithin(f, from, to);
            countedTo = to;
        }
        figures_.Files.push_back(std::move(file));
    }
}

bool TDupeList::CollectFiles()
{
    TFileWalk walk;
    walk.Recurse = Recurse;
    walk.UseFileList = UseFileList;
    walk.Extensions = Extensions;
    walk.Exclude = Exclude;
    walk.ExcludeFolder = ExcludeFolder;
    walk.FolderExclude = FolderExclude;
    walk.MaxFileSize = MaxFileSize;
    walk.ListInput = ListInput;
    walk.OnListLineMiss = OnListLineMiss;
    walk.OnSkipped = OnSkipped;
    walk.OnDanglingLink = OnDanglingLink;
    walk.Ignored = Ignored;
    std::vector<TWalkedFile> files = Paths.empty() ? walk.Collect(Path) : walk.Collect(Paths);
    ignoredEntries_ = walk.IgnoredEntries;
    fileList_.reserve(files.size());
    namedFiles_.reserve(files.size());
    for (TWalkedFile& file : files) {
        fileList_.push_back(std::move(file.Name));
        namedFiles_.push_back(file.Named);
    }
    CheckStop();
    return !fileList_.empty();
}

void TDupeList::ReadFiles()
{
    const auto fileCount = static_cast<std::int32_t>(fileList_.size());
    Notify(OnFileProgress, TDupeProgressKind::dpStart, fileCount);
    filesRead_ = 0;
    filesWithoutMarker_ = 0;
    const bool withTokens = EveryRunSearch();
    TSourceReader reader(fileList_, TReadStart{StartLine, WholeFile, Form, withTokens}, ReaderThreads);
    std::size_t stored = 0;
    std::size_t identifiers = 0;
    // A real file reached by a second name (a link, a list naming it twice, or a
    // folder and a file in it) is read under the name it was first met by only.
    std::unordered_set<TFileId, TFileIdHash> seen;
    std::vector<bool>& leftOut = leftOut_;
    leftOut.assign(fileList_.size(), false);
    const auto leaveOut = [&](std::int32_t i) {
        leftOut[static_cast<std::size_t>(i)] = true;
        lineMarks_.emplace_back();
    };
    for (std::int32_t i = 0; i < fileCount; ++i) {
        currentFile_ = fileList_[static_cast<std::size_t>(i)];
        Notify(OnFileProgress, TDupeProgressKind::dpStep, i + 1);
        TSourceReader::FileCounts counts;
        try {
            counts = reader.Take(i);
        } catch (const TFileError& error) {
            // A file met by a walk that cannot be read is passed over; one named
            // directly ends the search.
            if (namedFiles_[static_cast<std::size_t>(i)])
                throw;
            if (OnSkipped)
                OnSkipped(TSkippedEntry{currentFile_, error.Reason().empty() ? error.what() : error.Reason()});
            leaveOut(i);
            continue;
        }
        if (!seen.insert(counts.file).second) {
            leaveOut(i);
            continue;
        }
        if (counts.binary && OnBinaryFile)
            OnBinaryFile(currentFile_);
        // Record positions are 32-bit.
        stored += counts.records;
        identifiers += counts.identifiers;
        if (stored > static_cast<std::size_t>(MaxLineNumber))
            throw TFileError(currentFile_, "Cannot read file \"" + currentFile_ + "\": more than "
                             + std::to_string(MaxLineNumber) + " lines to compare in one search");
        linesRead_ += counts.lines;
        lineMarks_.push_back(reader.TakeLineMarks(i));
        ++filesRead_;
        if (!counts.markerMet)
            ++filesWithoutMarker_;
    }
    // Gathered once their number is known: the store is never grown and copied.
    std::vector<TMemRecord>& records = dataset_.Records();
    records.reserve(stored);
    fileStarts_.reserve(fileList_.size() + 1);
    std::vector<TMemRecord> unused;
    std::vector<TTokenRecord> unusedTokens;
    std::vector<std::uint32_t> unusedIdents;
    if (withTokens) {
        tokenRecords_.reserve(stored);
        idents_.reserve(identifiers);
    }
    for (std::int32_t i = 0; i < fileCount; ++i) {
        fileStarts_.push_back(static_cast<std::int32_t>(records.size()));
        const bool out = leftOut[static_cast<std::size_t>(i)];
        reader.MoveRecords(i, out ? unused : records);
        unused.clear();
        if (withTokens) {
            reader.MoveTokens(i, out ? unusedTokens : tokenRecords_, out ? unusedIdents : idents_);
            unusedTokens.clear();
            unusedIdents.clear();
        }
    }
    if (Form.IgnoreIdentifiers)
        identNames_ = reader.TakeNames();
    fileStarts_.push_back(static_cast<std::int32_t>(records.size()));
    linesStored_ += static_cast<std::int64_t>(stored);
}

void TDupeList::Compare()
{
    if (EveryRunSearch()) {
        CompareRuns();
        return;
    }
    // A one-line run is reported only below the usual bound; then every partner counts.
    if (Indexed && !LiteralCompare && MinLines >= 1)
        CompareFast();
    else
        CompareLiteral();
}

namespace {

// The block checksum of a match in a search by tokens: its source side's matched lines'
// shapes (TTokenLine::Shape: tokens without comments and blanks, letter case left out,
// identifiers and literals as their kind alone where the search ignores them), in order.
// Both sides of a renamed pair have the same, so renamed copies share a group.
std::uint32_t TokenFormCheckSum(const TRunMatch& match, const std::vector<TMemRecord>& records)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const TRunSegment& segment : match.Segments)
        for (std::int32_t k = segment.Source; k < segment.Source + segment.Length; ++k) {
            const std::uint32_t shape = records[static_cast<std::size_t>(k)].CheckSum;
            const unsigned char bytes[4] = {static_cast<unsigned char>(shape), static_cast<unsigned char>(shape >> 8),
                                            static_cast<unsigned char>(shape >> 16), static_cast<unsigned char>(shape >> 24)};
            crc = UpdateCRC32(crc, bytes, 4);
        }
    return ~crc;
}

} // namespace

void TDupeList::CompareRuns()
{
    const std::vector<TMemRecord>& r = dataset_.Records();
    const std::int32_t n = dataset_.Count();
    TRunMatchOptions options;
    options.MinLines = MinLines + 1;
    options.MinTokens = MinTokens;
    options.MaxGapLines = MaxGapLines;
    options.Renaming = Form.IgnoreIdentifiers;
    options.MaxRenamedShare = MaxRenamedShare;
    options.MinNames = MinNames;
    TRunMatcher matcher(r, tokenRecords_, idents_, options);
    Notify(OnCompareProgress, TDupeProgressKind::dpStart, n);
    std::vector<TRunMatch> matches = matcher.Find(
        [&](std::int32_t i) { Notify(OnCompareProgress, TDupeProgressKind::dpStep, i); },
        [this] { return Stop && Stop->load(std::memory_order_relaxed); }, ReaderThreads);
    const auto tokens = [this](std::int32_t k) -> const TTokenRecord& { return tokenRecords_[static_cast<std::size_t>(k)]; };
    const auto line = [&r](std::int32_t k) { return static_cast<std::int32_t>(r[static_cast<std::size_t>(k)].LineNumber); };
    const auto nameOf = [this](std::uint32_t hash) { return identNames_.Name(hash); };
    for (const TRunMatch& match : matches) {
        auto detail = std::make_shared<TPairDetail>();
        detail->MatchedLines = match.Matched();
        detail->SourceCodeLines = match.SourceLast() - match.SourceFirst() + 1;
        detail->DestCodeLines = match.DestLast() - match.DestFirst() + 1;
        for (std::int32_t k = match.SourceFirst(); k <= match.SourceLast(); ++k)
            detail->SourceTokens += tokens(k).Tokens;
        for (std::int32_t k = match.DestFirst(); k <= match.DestLast(); ++k)
            detail->DestTokens += tokens(k).Tokens;
        if (match.Segments.size() > 1) {
            detail->Kind = TPairKind::Similar;
            for (std::size_t g = 1; g < match.Segments.size(); ++g) {
                const TRunSegment& before = match.Segments[g - 1];
                const TRunSegment& after = match.Segments[g];
                TPairGap gap;
                if (after.Source > before.Source + before.Length) {
                    gap.SourceFirst = line(before.Source + before.Length);
                    gap.SourceLast = line(after.Source - 1);
                }
                if (after.Dest > before.Dest + before.Length) {
                    gap.DestFirst = line(before.Dest + before.Length);
                    gap.DestLast = line(after.Dest - 1);
                }
                detail->Gaps.push_back(gap);
            }
        } else {
            // Exact only when the line search would see the same lines: equal texts, and
            // no comment line on either side that the other lacks.
            const TRunSegment& run = match.Segments.front();
            bool exact = true;
            for (std::int32_t k = 0; k < run.Length && exact; ++k)
                exact = tokens(run.Source + k).Classic == tokens(run.Dest + k).Classic
                    && (k == 0 || (!tokens(run.Source + k).AfterComment && !tokens(run.Dest + k).AfterComment));
            detail->Kind = exact ? TPairKind::Exact : TPairKind::Renamed;
        }
        for (const auto& [from, to] : match.Renaming) {
            if (detail->Renaming.size() < TPairDetail::MaxRenamingShown)
                detail->Renaming.emplace_back(nameOf(from), nameOf(to));
            else
                ++detail->RenamingMore;
        }
        TDupeListEntry entry;
        entry.Source = SideOf(match.SourceFirst(), match.SourceLast());
        entry.Dest = SideOf(match.DestFirst(), match.DestLast());
        if (Form.Tokens())
            entry.CheckSum = TokenFormCheckSum(match, r);
        entry.Detail = std::move(detail);
        AddEntry(std::move(entry));
    }
    linesCompared_ += n;
    Notify(OnCompareProgress, TDupeProgressKind::dpDone, n);
}

void TDupeList::CompareLiteral()
{
    if (Indexed)
        dataset_.SetIndexed(true);
    const std::int32_t n = dataset_.Count();
    TWalk walk(0, n, true);
    Notify(OnCompareProgress, TDupeProgressKind::dpStart, n);
    for (std::int32_t i = 0; i < n; ++i) {
        if (!walk.Matched(i)) {
            for (std::int32_t j = dataset_.FindFirst(dataset_.Items(i).CheckSum); j >= 0; j = dataset_.FindNext())
                if (j != i)
                    BuildRun(walk, i, j);
        }
        Notify(OnCompareProgress, TDupeProgressKind::dpStep, i);
    }
    TakeRuns(walk);
    Notify(OnCompareProgress, TDupeProgressKind::dpDone, n);
}

namespace {

// Where the records can be split for two walks: a record near the middle before which no
// run goes on (the first of a file, or the first after a suppressed region); N if none.
std::int32_t WalkSplit(const std::vector<TMemRecord>& r)
{
    const auto n = static_cast<std::int32_t>(r.size());
    for (std::int32_t m = n / 2; m < n; ++m)
        if (m > 0 && r[static_cast<std::size_t>(m)].Boundary)
            return m;
    for (std::int32_t m = n / 2; m > 0; --m)
        if (r[static_cast<std::size_t>(m)].Boundary)
            return m;
    return n;
}

} // namespace

// Gives exactly the runs, entries and counters of the literal walk without visiting
// every partner. A partner j of record i continues a run past its first line only if
// its next record lies in the same file, with no suppressed region between (both count
// as the end of the run's part of the file: Boundary), and has the checksum of i's
// next record; all other partners give one-line runs, which are only counted. Once a
// run of two or more lines has marked record i + 1, every later partner gives one line
// as well, so only the first continuing partner needs a real run.
// A run never goes on across a boundary, so the records before and after one are walked
// at the same time, and their runs taken in record order.
void TDupeList::CompareFast()
{
    const std::vector<TMemRecord>& r = dataset_.Records();
    const std::int32_t n = dataset_.Count();
    std::vector<TPartnerInfo> partners = FindPartners(r, ReaderThreads);

    Notify(OnCompareProgress, TDupeProgressKind::dpStart, n);
    const std::int32_t split = ReaderThreads > 1 ? WalkSplit(r) : n;
    // The first walk is on this thread and comes first: it adds its entries at once.
    TWalk first(0, split, true);
    TWalk second(split, n, false);
    // The progress shown is of both walks; the second tells how far it is now and then.
    std::atomic<std::int32_t> secondDone{0};
    std::function<void()> secondWalk;
    if (split < n)
        secondWalk = [&] {
            WalkFast(second, partners, [&](std::int32_t i) {
                if ((i & 4095) == 0)
                    secondDone.store(i - split, std::memory_order_relaxed);
                // The first walk throws when asked to stop; this one just ends.
                return !(Stop && Stop->load(std::memory_order_relaxed));
            });
        };
    RunBeside(secondWalk, [&] {
        WalkFast(first, partners, [&](std::int32_t i) {
            Notify(OnCompareProgress, TDupeProgressKind::dpStep, i + secondDone.load(std::memory_order_relaxed));
            return true;
        });
    });
    partners = {}; // room for the entries
    TakeRuns(first);
    TakeRuns(second);
    Notify(OnCompareProgress, TDupeProgressKind::dpDone, n);
}

template <class Step>
void TDupeList::WalkFast(TWalk& walk, const std::vector<TPartnerInfo>& partners, Step&& step)
{
    const std::vector<TMemRecord>& r = dataset_.Records();
    for (std::int32_t i = walk.from; i < walk.to; ++i) {
        const TPartnerInfo& partner = partners[static_cast<std::size_t>(i)];
        if (!walk.Matched(i) && partner.Count > 0) {
            const bool sourceGoesOn = i + 1 < walk.to && !r[i + 1].Boundary && !walk.Matched(i + 1);
            const std::int32_t j = sourceGoesOn ? partner.FirstContinuing : -1;
            if (j >= 0) {
                BuildRun(walk, i, j);
                walk.linesCompared += partner.Count - 1;
            } else {
                walk.Mark(i);
                walk.linesCompared += partner.Count;
            }
        }
        if (!step(i))
            return;
    }
}

void TDupeList::BuildRun(TWalk& walk, std::int32_t i, std::int32_t j)
{
    const std::vector<TMemRecord>& r = dataset_.Records();
    const std::int32_t n = dataset_.Count();
    std::int32_t s = i;
    std::int32_t d = j;
    std::int32_t length = 0;
    // A boundary is where a file begins or a suppressed region lay between: a run ends
    // there, and so at the end of its walk.
    do {
        walk.Mark(s);
        ++s;
        ++d;
        ++length;
        ++walk.linesCompared;
    } while (d < n && s < walk.to && !r[s].Boundary && !r[d].Boundary && !walk.Matched(s)
             && r[s].CheckSum == r[d].CheckSum);
    if (length > MinLines) {
        if (walk.addsAtOnce)
            AddRun(i, j, length);
        else
            walk.runs.push_back(TWalk::TRun{i, j, length});
    }
}

TDupeLines TDupeList::SideOf(std::int32_t first, std::int32_t last) const
{
    const std::vector<TMemRecord>& r = dataset_.Records();
    return TDupeLines{FileOf(first), {}, static_cast<std::int32_t>(r[static_cast<std::size_t>(first)].LineNumber),
                      static_cast<std::int32_t>(r[static_cast<std::size_t>(last)].LineNumber)};
}

void TDupeList::AddRun(std::int32_t source, std::int32_t dest, std::int32_t length)
{
    TDupeListEntry entry;
    entry.Source = SideOf(source, source + length - 1);
    entry.Dest = SideOf(dest, dest + length - 1);
    AddEntry(std::move(entry));
}

void TDupeList::AddEntry(TDupeListEntry&& entry)
{
    // The same pair seen from its other side is not added again.
    const EntryKey mirror = EntryKey::Of(entry.Dest, entry.Source);
    const auto sameAs = [this](const EntryKey& key) {
        return [this, &key](std::int32_t position) {
            const TDupeListEntry& known = entries_[static_cast<std::size_t>(position)];
            return EntryKey::Of(known.Source, known.Dest) == key;
        };
    };
    if (entryKeys_.Find(mirror.Hash(), sameAs(mirror)) >= 0)
        return;
    // Nor the same pair twice: the key is added only where it is new.
    const EntryKey key = EntryKey::Of(entry.Source, entry.Dest);
    const auto position = static_cast<std::int32_t>(entries_.size());
    if (entryKeys_.FindOrAdd(key.Hash(), position, sameAs(key)) != position)
        return;
    entry.Source.FileName = fileList_[static_cast<std::size_t>(entry.Source.FileId)];
    entry.Dest.FileName = fileList_[static_cast<std::size_t>(entry.Dest.FileId)];
    entries_.push_back(std::move(entry));
}

void TDupeList::TakeRuns(TWalk& walk)
{
    for (const TWalk::TRun& run : walk.runs)
        AddRun(run.source, run.dest, run.length);
    walk.runs = {};
    linesCompared_ += walk.linesCompared;
}

std::int32_t TDupeList::FileOf(std::int32_t position) const
{
    // Files without records share their start with the next file; the last file that
    // starts at or before Position is the one that holds it.
    const auto after = std::upper_bound(fileStarts_.begin(), fileStarts_.end(), position);
    return static_cast<std::int32_t>(after - fileStarts_.begin()) - 1;
}

const TLineMarks* TDupeList::LineMarks(std::int32_t fileId) const
{
    if (fileId < 0 || static_cast<std::size_t>(fileId) >= lineMarks_.size())
        return nullptr;
    const TLineMarks& marks = lineMarks_[static_cast<std::size_t>(fileId)];
    return marks.Empty() ? nullptr : &marks;
}

TDupeList::EntryKey TDupeList::EntryKey::Of(const TDupeLines& source, const TDupeLines& dest)
{
    return EntryKey{{source.FileId, source.FirstLine, source.LastLine, dest.FileId, dest.FirstLine, dest.LastLine}};
}

std::vector<TDupeListEntry> TDupeList::TakeEntries()
{
    entryKeys_.Clear();
    return std::move(entries_);
}

} // namespace tw
