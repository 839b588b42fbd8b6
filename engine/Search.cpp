// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Search.h"

#include "engine/BlockGroups.h"
#include "engine/CheckSum.h"
#include "engine/TextFile.h"
#include "engine/platform/Files.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <exception>
#include <new>
#include <thread>

namespace tw {

std::int32_t SearchMinLines(int userMinLines)
{
    return std::max(userMinLines, 4) - 1;
}

std::int32_t SearchMinTokens(const TSearchOptions& options)
{
    if (options.MinTokens >= 0)
        return options.MinTokens;
    return options.Form().Tokens() ? DefaultTokenMinTokens : 0;
}

std::string SearchMarker(const std::string& userMarker)
{
    std::string marker = userMarker;
    AnsiUpperInPlace(marker);
    return marker;
}

std::vector<TSearchMessage> CheckSearchOptions(const TSearchOptions& options)
{
    std::vector<TSearchMessage> warnings;
    // Lines are compared in their normal form, so a marker that is not in it never matches.
    const std::string marker = SearchMarker(options.StartLine);
    if (!options.WholeFile && NormalForm(marker) != marker) {
        TSearchMessage warning;
        warning.Code = TSearchMessageCode::MarkerNeverMatches;
        warning.Name = marker;
        warnings.push_back(std::move(warning));
    }
    return warnings;
}

namespace {

// The share of a renamed pair's identifiers that may be renamed.
constexpr double MaxRenamedShare = 0.5;
// The fewest different identifiers a renamed or joined pair names. Both bars were set on
// the mutation benchmark (bench/mutation) and a judged sample of the corpus's pairs: a
// stricter one costs edited copies, a looser one lets small routines of the same shape in.
constexpr std::int32_t MinNames = 6;

// Asks the observer now and then whether to stop, on a thread of its own, so that the
// search itself only reads a flag: a stop is seen within a few milliseconds wherever
// the search is.
class TStopWatcher {
public:
    explicit TStopWatcher(const TSearchObserver& observer)
        : thread_([this, &observer](std::stop_token token) {
              std::mutex mutex;
              std::unique_lock lock(mutex);
              while (!wake_.wait_for(lock, token, std::chrono::milliseconds(10), [] { return false; })
                     && !token.stop_requested()) {
                  if (observer.StopRequested()) {
                      stop_.store(true, std::memory_order_relaxed);
                      return;
                  }
              }
          })
    {
    }
    const std::atomic<bool>* Flag() const { return &stop_; }
    // Asks at once, where the search passes a point it can afford a call at.
    void Poll(const TSearchObserver& observer)
    {
        if (observer.StopRequested())
            stop_.store(true, std::memory_order_relaxed);
    }

private:
    std::atomic<bool> stop_{false};
    std::condition_variable_any wake_;
    std::jthread thread_; // last: started once the flag and the wake-up exist
};

std::vector<TGlob> Globs(const std::vector<std::string>& patterns)
{
    return std::vector<TGlob>(patterns.begin(), patterns.end());
}

void Fill(TDupeList& list, const TSearchOptions& options)
{
    list.Path = options.Path;
    list.Paths = options.Paths;
    list.ListInput = options.ListInput ? &*options.ListInput : nullptr;
    list.ExcludeFolder = options.ExcludeFolder;
    list.FolderExclude = Globs(options.FolderExclude);
    list.MaxFileSize = std::max<std::int64_t>(options.MaxFileSize, 0);
    list.Ignored = options.Ignored;
    list.StartLine = SearchMarker(options.StartLine);
    list.MinLines = SearchMinLines(options.MinLines);
    list.Indexed = options.Indexed;
    list.Recurse = options.Recurse;
    list.UseFileList = options.UseFileList;
    list.Extensions = options.Extensions;
    list.WholeFile = options.WholeFile;
    list.Exclude = Globs(options.Exclude);
    list.LiteralCompare = options.LiteralCompare;
    list.ReaderThreads = std::max(1u, options.Threads);
    list.Form = options.Form();
    list.EveryRun = options.EveryRun;
    list.MaxGapLines = std::max(0, options.MaxGapLines);
    list.MinTokens = SearchMinTokens(options);
    // A copy with most of its names changed is a coincidence of shape, not a copy.
    list.MaxRenamedShare = MaxRenamedShare;
    list.MinNames = MinNames;
}

// The folder the figures are given below: the folder searched; for a list file, a
// single file or several paths, none (the files' shared folder is taken).
std::string FiguresRoot(const TSearchOptions& options)
{
    if (options.Paths.size() > 1)
        return {};
    const std::string& path = options.Paths.empty() ? options.Path : options.Paths.front();
    return !options.UseFileList && platform::InfoOf(path).Type == platform::TEntryType::Folder ? path : std::string();
}

TSearchMessage ErrorOf(TSearchMessageCode code, std::string text)
{
    TSearchMessage error;
    error.Code = code;
    error.Text = std::move(text);
    return error;
}

} // namespace

TSearchResult RunSearch(const TSearchOptions& options, TSearchObserver& observer)
{
    TSearchResult result;
    result.Options = options;
    result.Warnings = CheckSearchOptions(options);

    TStopWatcher stop(observer);
    TDupeList list;
    Fill(list, options);
    list.Stop = stop.Flag();
    list.OnListLineMiss = [&](const TListLineMiss& miss) {
        TSearchMessage warning;
        warning.Code = TSearchMessageCode::ListLineNamesNothing;
        warning.File = miss.ListFile;
        warning.Line = miss.Line;
        warning.Name = miss.Name;
        result.Warnings.push_back(std::move(warning));
    };
    // Each start and end of a phase asks whether to stop; between them the watcher does.
    const auto edge = [&](TSearchPhase phase, TDupeProgressKind kind, std::int64_t value, const std::string& file) {
        observer.Progress(phase, kind, value, file);
        stop.Poll(observer);
        list.CheckStop();
    };
    list.OnSkipped = [&](const TSkippedEntry& entry) { result.Skipped.push_back(entry); };
    const auto warnAbout = [&](TSearchMessageCode code) {
        return [&result, code](const std::string& file) {
            TSearchMessage warning;
            warning.Code = code;
            warning.File = file;
            result.Warnings.push_back(std::move(warning));
        };
    };
    list.OnDanglingLink = warnAbout(TSearchMessageCode::DanglingLink);
    list.OnBinaryFile = warnAbout(TSearchMessageCode::BinaryFile);
    list.OnFileProgress = [&](TDupeList* sender, TDupeProgressKind kind, std::int32_t value) {
        if (kind != TDupeProgressKind::dpStep)
            edge(TSearchPhase::Reading, kind, value, sender->CurrentFile());
        else if (observer.WantsSteps())
            observer.Progress(TSearchPhase::Reading, kind, value, sender->CurrentFile());
    };
    // The comparison tells every record it walks: millions of calls not worth making for
    // an observer that wants no steps.
    static const std::string noFile;
    if (observer.WantsSteps())
        list.OnCompareProgress = [&](TDupeList*, TDupeProgressKind kind, std::int32_t value) {
            if (kind != TDupeProgressKind::dpStep)
                edge(TSearchPhase::Comparing, kind, value, noFile);
            else
                observer.Progress(TSearchPhase::Comparing, kind, value, noFile);
        };
    else
        list.OnCompareProgress = [&](TDupeList*, TDupeProgressKind kind, std::int32_t value) {
            if (kind != TDupeProgressKind::dpStep)
                edge(TSearchPhase::Comparing, kind, value, noFile);
        };

    try {
        if (!list.Execute()) {
            result.Outcome = TSearchResult::TOutcome::NoFiles;
            return result;
        }
        result.Counters = TSearchCounters{list.LinesRead(), list.LinesStored(), list.LinesCompared(),
                                          list.FilesRead(), list.ElapsedMs(), list.FilesWithoutMarker(),
                                          list.IgnoredEntries()};
        edge(TSearchPhase::Grouping, TDupeProgressKind::dpStart, list.Count(), noFile);
        // A search by tokens has summed its blocks' token forms already.
        if (list.Form.Tokens())
            GroupPairs(list, result.Groups);
        else
            ComputeBlockGroups(list, result.Groups, list.ReaderThreads);
        result.Entries = list.TakeEntries();
        result.Figures = list.TakeFigures();
        AddFolderFigures(result.Figures, FiguresRoot(options));
        if (options.CountBlocks)
            result.Blocks = CountBlocks(result.Entries, options.BlockFileName);
        if (options.Baseline) {
            const auto found = static_cast<std::int32_t>(result.Entries.size());
            result.BaselineKnown =
                LeaveOutKnownPairs(result.Entries, result.Groups, *options.Baseline, options.KeepKnownPairs);
            // Most likely made from another root or by another kind of search.
            if (found > 0 && *result.BaselineKnown == 0) {
                TSearchMessage warning;
                warning.Code = TSearchMessageCode::BaselineMatchesNothing;
                warning.Line = found;
                result.Warnings.push_back(std::move(warning));
            }
        }
        observer.Progress(TSearchPhase::Grouping, TDupeProgressKind::dpDone, list.Count(), noFile);
    } catch (const TSearchStopped&) {
        result.Outcome = TSearchResult::TOutcome::Stopped;
        result.Entries = {};
        result.Groups.Clear();
    } catch (const TPathNotFound& e) {
        result.Outcome = TSearchResult::TOutcome::Failed;
        TSearchMessage error = ErrorOf(TSearchMessageCode::PathNotFound, e.what());
        error.File = e.FileName();
        result.Error = std::move(error);
    } catch (const TFileError& e) {
        result.Outcome = TSearchResult::TOutcome::Failed;
        TSearchMessage error = ErrorOf(TSearchMessageCode::CannotReadFile, e.what());
        error.File = e.FileName().empty() ? list.CurrentFile() : e.FileName();
        error.Reason = e.Reason();
        result.Error = std::move(error);
    } catch (const std::bad_alloc&) {
        result.Outcome = TSearchResult::TOutcome::Failed;
        result.Error = ErrorOf(TSearchMessageCode::OutOfMemory, "out of memory");
    } catch (const std::exception& e) {
        result.Outcome = TSearchResult::TOutcome::Failed;
        result.Error = ErrorOf(TSearchMessageCode::Failed, e.what());
    }
    if (result.Outcome != TSearchResult::TOutcome::Done) {
        result.Entries = {};
        result.Groups.Clear();
    }
    return result;
}

} // namespace tw
