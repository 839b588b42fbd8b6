// SPDX-License-Identifier: GPL-3.0-or-later
// One search from options to result: walk, read, compare, block checksums and groups,
// baseline. Both programs run their searches through RunSearch; neither puts the steps
// together itself.
//
//   tw::TSearchOptions options;               // in the user's terms
//   options.Path = "src/";
//   options.Recurse = true;
//   TMyObserver observer;                     // progress, and whether to stop
//   tw::TSearchResult result = tw::RunSearch(options, observer);
//
// RunSearch throws nothing: failures come back in the result as codes with their
// arguments, so that each program words them in its own language.
#pragma once

#include "engine/Baseline.h"
#include "engine/Dupelist.h"
#include "engine/Dupetree.h"
#include "engine/Figures.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// A search's options as the user gives them; RunSearch converts and checks them.
struct TSearchOptions {
    std::string Path;          // folder, source file, or list file (with UseFileList)
    // Several of them: when not empty, searched instead of Path, each with the same
    // options, as if one list file named them all (with UseFileList, each a list file).
    std::vector<std::string> Paths;
    // With UseFileList: the text of the list named "-", read by the caller (from standard
    // input); without it "-" names a file.
    std::optional<std::string> ListInput;
    bool Recurse = false;      // descend into subfolders
    bool UseFileList = false;  // an existing file named by Path lists files and folders
    // Start marker in the user's spelling: upper-cased by the Windows-1252 table as every
    // source line is, so letters beyond ASCII in a UTF-8 marker keep their case.
    std::string StartLine = "IMPLEMENTATION";
    bool WholeFile = false;    // every file from its first line; no marker is looked for
    // The shortest block reported, in lines; anything below 4 counts as 4.
    int MinLines = 4;
    bool Indexed = true;       // compare through the checksum index
    std::vector<std::string> Extensions{"pas"}; // name endings of source files in folders
    std::vector<std::string> Exclude;           // glob patterns below the searched folder
    // Glob patterns matched against the path below ExcludeFolder instead, where a walk
    // passes below it (a project file's patterns, below the project file's folder).
    std::string ExcludeFolder;
    std::vector<std::string> FolderExclude;
    // Files larger than this many bytes are left out, each in Skipped with kind
    // TooLarge; 0 for no limit.
    std::int64_t MaxFileSize = 0;
    // Pairs accepted earlier, left out of the result; none when null.
    std::shared_ptr<const TBaseline> Baseline;
    // Keep the pairs the baseline knows in Entries, marked Known, and their blocks in
    // Groups, instead of leaving them out; BaselineKnown counts them all the same.
    bool KeepKnownPairs = false;
    // Count the blocks of every pair into the result's Blocks, for a baseline file,
    // naming their files by BlockFileName (as they are when unset).
    bool CountBlocks = false;
    // Whether a folder walk leaves out a file or folder it meets (what git ignores, say).
    std::function<bool(const std::string& path, bool folder)> Ignored;
    std::function<std::string(const std::string&)> BlockFileName;
    unsigned Threads = DefaultReaderThreads();
    // Walk every partner of every record: the same result, to check the fast path.
    bool LiteralCompare = false;
    // Finding edited copies (RunMatcher.h). Lines compare by their Pascal tokens with any
    // of the first three; each of them and MaxGapLines imply EveryRun.
    bool SkipComments = false;
    bool IgnoreIdentifiers = false;
    bool IgnoreLiterals = false;
    int MaxGapLines = 0;
    bool EveryRun = false;
    // Pairs with fewer tokens on either side are left out; below 0, the default of the
    // kind of search (SearchMinTokens).
    int MinTokens = -1;

    TTokenForm Form() const
    {
        return TTokenForm{SkipComments || IgnoreIdentifiers || IgnoreLiterals, IgnoreIdentifiers, IgnoreLiterals};
    }
    bool EveryRunSearch() const { return EveryRunImplied(EveryRun, Form(), MaxGapLines); }
};

// The fewest tokens a pair of a search by tokens has on each side unless told otherwise:
// below it, runs of "end;" and short lists of assignments that share only their shape.
inline constexpr int DefaultTokenMinTokens = 25;
// The fewest tokens a pair must have, as the search applies it.
std::int32_t SearchMinTokens(const TSearchOptions& options);

// The smallest reported block, as the search's MinLines (a run longer than it counts):
// the one place where the user's "at least N lines" becomes the search's bound.
std::int32_t SearchMinLines(int userMinLines);
// The marker as the search compares it: upper-cased by the engine's byte table.
std::string SearchMarker(const std::string& userMarker);

enum class TSearchPhase : std::uint8_t { Reading, Comparing, Grouping };

// Told how a search goes on: Progress on the thread that runs the search, StopRequested
// on a thread of the search's own, so it must be safe to call from there.
class TSearchObserver {
public:
    virtual ~TSearchObserver() = default;
    // Whether Progress wants every step; when false it hears only starts and ends,
    // which saves millions of calls in the comparison.
    virtual bool WantsSteps() const { return true; }
    // Kind dpStart gives the number of steps in Value, dpStep how many are done, dpDone
    // the end of the phase. File names the file being read (Reading only).
    virtual void Progress(TSearchPhase, TDupeProgressKind, std::int64_t /*value*/, const std::string& /*file*/) {}
    // Asked every few milliseconds: true ends the search within a fraction of a second,
    // with the outcome Stopped.
    virtual bool StopRequested() const { return false; }
};

enum class TSearchMessageCode : std::uint8_t {
    // Warnings: the search goes on.
    ListLineNamesNothing, // File = list file, Line, Name = what the line names
    MarkerNeverMatches,   // Name = the marker as the search compares it (upper-cased)
    DanglingLink,         // File = a link met by a walk that leads nowhere
    BinaryFile,           // File = a file with NUL bytes near its start, read up to the first
    BaselineMatchesNothing, // the baseline knows none of the Line pairs found
    // Errors: the search ends.
    PathNotFound,         // File = the path
    CannotReadFile,       // File, Reason; Text = the whole message in English
    OutOfMemory,
    Failed,               // anything else; Text = what the system said
};

struct TSearchMessage {
    TSearchMessageCode Code = TSearchMessageCode::Failed;
    std::string File;
    std::int32_t Line = 0;
    std::string Name;
    std::string Reason;
    std::string Text;
};

struct TSearchCounters {
    std::int64_t LinesRead = 0;
    std::int64_t LinesStored = 0;
    std::int64_t LinesCompared = 0;
    std::int32_t FilesRead = 0;
    std::int32_t ElapsedMs = 0; // walk, read and compare, as the summary line tells it
    // Files read in which the start marker line was never found; 0 reading whole files.
    std::int32_t FilesWithoutMarker = 0;
    // Files and folders the walk left out through TSearchOptions::Ignored.
    std::int32_t IgnoredEntries = 0;
};

struct TSearchResult {
    enum class TOutcome : std::uint8_t { Done, NoFiles, Stopped, Failed };
    TOutcome Outcome = TOutcome::Done;
    // The pairs in the order found, with their block checksums; both sides of every pair
    // grouped by block checksum in Groups. Without the pairs a baseline knows, unless
    // KeepKnownPairs kept them.
    std::vector<TDupeListEntry> Entries;
    TDupeTree Groups;
    TSearchCounters Counters;
    // How much is duplicated, counted over every pair the search found (also those a
    // baseline leaves out of Entries).
    TDuplicationFigures Figures;
    // With CountBlocks: the blocks of every pair, before a baseline left any out.
    std::vector<TKnownBlock> Blocks;
    // With a baseline: the number of pairs it knows (left out, or kept marked Known).
    std::optional<std::int32_t> BaselineKnown;
    std::vector<TSearchMessage> Warnings;
    // Files and folders met by a walk that could not be read: passed over, the search
    // done on the rest (FileWalk.h). A program tells them and ends with an error status.
    // Also the files left out for their size (kind TooLarge), which are no error.
    std::vector<TSkippedEntry> Skipped;
    // Set when Outcome is Failed.
    std::optional<TSearchMessage> Error;
    // The options it ran with.
    TSearchOptions Options;
};

TSearchResult RunSearch(const TSearchOptions& options, TSearchObserver& observer);

// Warnings on the options alone, before any search: the same RunSearch puts in its result.
std::vector<TSearchMessage> CheckSearchOptions(const TSearchOptions& options);

} // namespace tw
