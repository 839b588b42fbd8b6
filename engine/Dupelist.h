// SPDX-License-Identifier: GPL-3.0-or-later
// The duplicate search: collects source files, reads the lines after the start marker
// and reports every run of equal consecutive lines found in two places.
#pragma once

#include "engine/Figures.h"
#include "engine/FileWalk.h"
#include "engine/IndexTable.h"
#include "engine/LineMarks.h"
#include "engine/MemData.h"
#include "engine/PartnerIndex.h"
#include "engine/TokenLines.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tw {

// One side of a duplicate.
struct TDupeLines {
    std::int32_t FileId = 0;
    std::string FileName;
    std::int32_t FirstLine = 0;
    std::int32_t LastLine = 0;
    // Lines within the side that the search compares (not blank, no comment alone); 0
    // where not known.
    std::int32_t CodeLines = 0;
};

// How far the two sides of a pair found by the every-run search agree.
enum class TPairKind : std::uint8_t {
    Exact,   // every pair of lines equal as the line search compares them
    Renamed, // equal once comments, identifiers or literals are left out
    Similar, // runs joined across lines that differ
};

// Lines of each side between two runs of a similar pair; a side without such lines has
// First and Last 0.
struct TPairGap {
    std::int32_t SourceFirst = 0;
    std::int32_t SourceLast = 0;
    std::int32_t DestFirst = 0;
    std::int32_t DestLast = 0;
};

// What the every-run search tells of a pair beyond its lines.
struct TPairDetail {
    TPairKind Kind = TPairKind::Exact;
    std::int32_t SourceTokens = 0;
    std::int32_t DestTokens = 0;
    std::int32_t SourceCodeLines = 0; // lines compared within the side, gap lines included
    std::int32_t DestCodeLines = 0;
    std::int32_t MatchedLines = 0;    // on each side
    // Identifiers renamed, source side first: the first MaxRenamingShown, and how many more.
    std::vector<std::pair<std::string, std::string>> Renaming;
    std::int32_t RenamingMore = 0;
    std::vector<TPairGap> Gaps;
    // Matched lines over the code lines of the longer side.
    double Similarity() const
    {
        const std::int32_t longer = SourceCodeLines > DestCodeLines ? SourceCodeLines : DestCodeLines;
        return longer > 0 ? static_cast<double>(MatchedLines) / longer : 1.0;
    }
    static constexpr std::size_t MaxRenamingShown = 10;
};

// One duplicate pair. CheckSum is the block checksum, set by the caller through SetCheckSum
// (the every-run search with token options sets it itself: Dupelist.cpp tells how).
struct TDupeListEntry {
    TDupeLines Source;
    TDupeLines Dest;
    std::uint32_t CheckSum = 0;
    // Set by the every-run search only.
    std::shared_ptr<const TPairDetail> Detail;
    // A pair the search's baseline knows, kept with TSearchOptions::KeepKnownPairs.
    bool Known = false;
};

enum class TDupeProgressKind : std::uint8_t { dpStart = 0, dpStep = 1, dpDone = 2 };

class TDupeList;
// Sender may be null when a caller drives the handler itself.
using TDupeProgressEvent = std::function<void(TDupeList* sender, TDupeProgressKind kind, std::int32_t value)>;

// Thrown on the searching thread when a search was asked to stop; never leaves it.
struct TSearchStopped {};

// One reader per core, at most four: reading is bound by the disk beyond that.
unsigned DefaultReaderThreads();

class TDupeList {
public:
    // Inputs.
    std::string Path;
    std::string StartLine;      // marker in normal form (upper case, no blanks)
    std::int32_t MinLines = 3;  // a run is reported when it is longer than this
    bool Indexed = false;       // compare through the checksum index
    bool Recurse = false;       // descend into subfolders
    bool UseFileList = false;   // an existing file named by Path lists files and folders
    // A folder walk takes the files whose names end in "." + one of these (any letter
    // case); a file named by Path or listed in a list file is read whatever its name.
    std::vector<std::string> Extensions{"pas"};
    bool WholeFile = false;     // read every file from its first line; StartLine is not looked for
    // Files and folders a walk leaves out, matched against the path below the folder
    // walked (Path, or a folder named in the list file); an excluded folder is not entered.
    std::vector<TGlob> Exclude;
    // More paths searched: when not empty, these instead of Path (TFileWalk::Collect).
    std::vector<std::string> Paths;
    // Patterns matched against the path below ExcludeFolder, the list named "-" and the
    // largest file read, as TFileWalk takes them.
    std::string ExcludeFolder;
    std::vector<TGlob> FolderExclude;
    const std::string* ListInput = nullptr;
    std::int64_t MaxFileSize = 0;
    // Files and folders a folder walk leaves out besides (FileWalk.h); counted in
    // IgnoredEntries.
    std::function<bool(const std::string& path, bool folder)> Ignored;
    // Walk every partner of every record even when indexed; gives the same results as the
    // fast path and exists to check it.
    bool LiteralCompare = false;
    // How lines compare; with any of its options, by their tokens (RunMatcher.h).
    TTokenForm Form;
    // Every maximal run rather than the line search's runs, each line the source of one.
    bool EveryRun = false;
    // Runs joined across up to this many unmatched lines on each side (implies EveryRun).
    std::int32_t MaxGapLines = 0;
    // Pairs with fewer tokens on either side are left out (every-run search).
    std::int32_t MinTokens = 0;
    // A renamed pair is left out when more than this share of its identifiers is renamed.
    double MaxRenamedShare = 1.0;
    // With IgnoreIdentifiers: the fewest different identifiers of a pair not the same as written.
    std::int32_t MinNames = 0;
    // Whether the every-run search runs: asked for, or implied by a token option or gaps.
    bool EveryRunSearch() const { return EveryRunImplied(EveryRun, Form, MaxGapLines); }
    // Threads that read files ahead of the search; the results do not depend on it.
    unsigned ReaderThreads = DefaultReaderThreads();
    TDupeProgressEvent OnFileProgress;
    TDupeProgressEvent OnCompareProgress;
    // Told about list-file lines that name nothing; the search goes on without them.
    std::function<void(const TListLineMiss&)> OnListLineMiss;
    // Told about files and folders a walk met but could not read (FileWalk.h), and
    // about links to nowhere; the search goes on without them.
    std::function<void(const TSkippedEntry&)> OnSkipped;
    std::function<void(const std::string& link)> OnDanglingLink;
    // Told about files with NUL bytes near their start (binary, most likely), which are
    // read up to the first NUL.
    std::function<void(const std::string& file)> OnBinaryFile;
    // When set and true, the search ends at its next step by throwing TSearchStopped.
    const std::atomic<bool>* Stop = nullptr;

    // False when no source file was found. File errors pass as TFileError.
    bool Execute();

    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
    void GetEntry(std::int32_t index, TDupeListEntry& entry) const { entry = entries_[static_cast<std::size_t>(index)]; }
    const TDupeListEntry& Entry(std::int32_t index) const { return entries_[static_cast<std::size_t>(index)]; }
    void SetCheckSum(std::int32_t index, std::uint32_t value) { entries_[static_cast<std::size_t>(index)].CheckSum = value; }
    const std::vector<TDupeListEntry>& Entries() const { return entries_; }
    // Hands the entries over, leaving none.
    std::vector<TDupeListEntry> TakeEntries();
    // Throws TSearchStopped when the search has been asked to stop.
    void CheckStop() const
    {
        if (Stop && Stop->load(std::memory_order_relaxed))
            throw TSearchStopped{};
    }

    // Where the lines of file FileId began when it was read, or null when that is not
    // known (then its blocks are found by reading the file from its start).
    const TLineMarks* LineMarks(std::int32_t fileId) const;

    const std::string& CurrentFile() const { return currentFile_; }
    std::int64_t LinesRead() const { return linesRead_; }
    // Lines kept for the comparison: those after the marker with a non-empty normal form.
    std::int64_t LinesStored() const { return linesStored_; }
    std::int64_t LinesCompared() const { return linesCompared_; }
    std::int32_t ElapsedMs() const { return elapsedMs_; }
    // Files read, each real file (device and inode) once however many names lead to it.
    std::int32_t FilesRead() const { return filesRead_; }
    // Files read in which the start marker line was never found: nothing of them was
    // compared. 0 when whole files are read.
    std::int32_t FilesWithoutMarker() const { return filesWithoutMarker_; }
    // Files and folders Ignored left out of the walk.
    std::int32_t IgnoredEntries() const { return ignoredEntries_; }
    // Code and duplicated lines of every file read, and the pairs by kind, over every
    // entry the search found (Figures.h); the folders are left to AddFolderFigures.
    TDuplicationFigures TakeFigures() { return std::move(figures_); }

private:
    // The walk (FileWalk.h): false when it found no file.
    bool CollectFiles();
    // Reads every listed file into records, in list order, on ReaderThreads threads.
    void ReadFiles();
    void Compare();
    // The every-run search (RunMatcher.h).
    void CompareRuns();
    void CompareLiteral();
    // Fills figures_ from the records and the entries, while the records are there.
    void CountFigures();
    void CompareFast();
    // A walk over the records From..To - 1, which no run crosses (To is where a file
    // begins or a suppressed region lay before, or the end): what it marks and finds.
    struct TWalk {
        // A walk that does not add its runs at once keeps them for TakeRuns.
        TWalk(std::int32_t from, std::int32_t to, bool addsAtOnce)
            : from(from), to(to), addsAtOnce(addsAtOnce), matched(static_cast<std::size_t>(to - from))
        {
        }
        bool Matched(std::int32_t i) const { return matched[static_cast<std::size_t>(i - from)]; }
        void Mark(std::int32_t i) { matched[static_cast<std::size_t>(i - from)] = true; }

        std::int32_t from;
        std::int32_t to;
        bool addsAtOnce;
        std::vector<bool> matched; // the record is part of a run on the source side
        // Runs longer than MinLines, as found: records Source.. and Dest.., Length of each.
        struct TRun {
            std::int32_t source;
            std::int32_t dest;
            std::int32_t length;
        };
        std::vector<TRun> runs;
        std::int64_t linesCompared = 0;
    };
    template <class Step>
    void WalkFast(TWalk& walk, const std::vector<TPartnerInfo>& partners, Step&& step);
    void BuildRun(TWalk& walk, std::int32_t i, std::int32_t j);
    // Adds the entry of the run of Length records from records Source and Dest.
    void AddRun(std::int32_t source, std::int32_t dest, std::int32_t length);
    // Adds an entry unless it, or the same pair seen from its other side, is known.
    void AddEntry(TDupeListEntry&& entry);
    // The side of a pair from its first and last records.
    TDupeLines SideOf(std::int32_t first, std::int32_t last) const;
    // Adds the runs a walk kept as entries, in order, and its count of lines compared;
    // walks are taken in record order.
    void TakeRuns(TWalk& walk);
    // The file of the record at Position.
    std::int32_t FileOf(std::int32_t position) const;
    void Notify(const TDupeProgressEvent& event, TDupeProgressKind kind, std::int32_t value);

    std::vector<TDupeListEntry> entries_;
    std::vector<std::string> fileList_;
    std::vector<bool> namedFiles_; // named directly rather than met by a walk, by file id
    std::vector<bool> leftOut_;    // not read (unreadable, or a second name of a file read), by file id
    TDuplicationFigures figures_;
    TMemDataset dataset_;
    std::vector<std::int32_t> fileStarts_; // position of each file's first record, then the record count
    std::vector<TLineMarks> lineMarks_;    // by file id
    // The every-run search's: beside each record, and the identifiers they point into.
    std::vector<TTokenRecord> tokenRecords_;
    std::vector<std::uint32_t> idents_;
    TIdentifierNames identNames_;
    std::string currentFile_;
    std::int64_t linesRead_ = 0;
    std::int64_t linesStored_ = 0;
    std::int64_t linesCompared_ = 0;
    std::int32_t elapsedMs_ = 0;
    std::int32_t filesRead_ = 0;
    std::int32_t ignoredEntries_ = 0;
    std::int32_t filesWithoutMarker_ = 0;

    struct EntryKey {
        std::int32_t v[6];
        bool operator==(const EntryKey&) const = default;
        std::uint32_t Hash() const;
        static EntryKey Of(const TDupeLines& source, const TDupeLines& dest);
    };
    // The entries by (source, dest), as positions in entries_: one flat table, let go
    // in one piece.
    TIndexTable entryKeys_;
};

} // namespace tw
