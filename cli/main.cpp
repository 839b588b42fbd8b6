// SPDX-License-Identifier: GPL-3.0-or-later
// twinwatch-cli: duplicate detection for scripts and CI.
#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "cli/ProgressBar.h"
#include "cli/RefBaseline.h"
#include "engine/Search.h"
#include "engine/platform/Files.h"
#include "engine/platform/PathText.h"
#include "project/ProjectFile.h"
#include "packaging/BuildCommit.h"
#include "reports/Baseline.h"
#include "reports/Renderer.h"
#include "reports/Report.h"
#include "reports/Sarif.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <stdexcept>

namespace {

constexpr const char* ProgramName = "twinwatch-cli";

int Fail(const std::string& message)
{
    std::cerr << ProgramName << ": " << message << '\n';
    return 2;
}

void Warn(const std::string& message) { std::cerr << ProgramName << ": warning: " << message << '\n'; }

// A line that is neither a warning nor an error.
void Note(const std::string& message) { std::cerr << ProgramName << ": " << message << '\n'; }

// A name cut in the middle when long, so that a warning line shows where it begins and
// its file; never inside a UTF-8 sequence.
std::string Shortened(const std::string& name)
{
    constexpr std::size_t Keep = 80;
    if (name.size() <= 2 * Keep + 3)
        return name;
    const auto continuation = [&](std::size_t at) { return (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80; };
    std::size_t head = Keep;
    while (head > 0 && continuation(head))
        --head;
    std::size_t tail = name.size() - Keep;
    while (tail < name.size() && continuation(tail))
        ++tail;
    return name.substr(0, head) + "..." + name.substr(tail);
}

// A name in quotes, shortened. (Built by appending: GCC 12 warns of a false overlap in
// "\"" + name once inlined.)
std::string QuotedName(const std::string& name)
{
    std::string quoted(1, '"');
    quoted.append(Shortened(name)).push_back('"');
    return quoted;
}

// The paths in quotes, shortened, separated by commas.
std::string QuotedPaths(const std::vector<std::string>& paths)
{
    std::string text;
    for (const std::string& path : paths)
        text += (text.empty() ? "" : ", ") + QuotedName(path);
    return text;
}

// A warning of the search in this program's words.
std::string WarningText(const tw::TSearchMessage& warning)
{
    switch (warning.Code) {
    case tw::TSearchMessageCode::ListLineNamesNothing:
        return warning.File + ":" + std::to_string(warning.Line) + ": \"" + warning.Name + "\" names no file or folder";
    case tw::TSearchMessageCode::MarkerNeverMatches:
        return "the start marker \"" + warning.Name
            + "\" holds blanks or control characters (or starts with //); no line can ever match it";
    case tw::TSearchMessageCode::DanglingLink: return QuotedName(warning.File) + " is a link to nothing; passed over";
    case tw::TSearchMessageCode::BinaryFile:
        return QuotedName(warning.File) + " holds NUL bytes near its start (binary?); read up to the first";
    case tw::TSearchMessageCode::BaselineMatchesNothing:
        return "the baseline knows none of the " + std::to_string(warning.Line)
            + " pairs found: was it made with another project root (the top of the git work tree, the folder of "
              ".twinwatch.ini, else the folder searched) or by another kind of search?";
    default: return warning.Text;
    }
}

// The progress bar on a terminal; nothing to do otherwise.
class TCliObserver : public tw::TSearchObserver {
public:
    explicit TCliObserver(tw::cli::ProgressBar& bar, bool shown) : bar_(bar), shown_(shown) {}
    // The comparison reports every line it walks: millions of calls not worth making
    // when nothing is shown.
    bool WantsSteps() const override { return shown_; }
    void Progress(tw::TSearchPhase phase, tw::TDupeProgressKind kind, std::int64_t value, const std::string&) override
    {
        if (!shown_ || phase == tw::TSearchPhase::Grouping)
            return;
        bar_.Update(phase == tw::TSearchPhase::Reading ? "Reading files" : "Comparing lines", kind,
                    static_cast<std::int32_t>(value));
    }

private:
    tw::cli::ProgressBar& bar_;
    bool shown_;
};

// The reports of a run: -f and -o (standard output by default) unless only --report
// options are given, then each --report. A file name "-" stands for standard output.
std::vector<tw::cli::ReportTarget> ReportTargets(const tw::cli::CliOptions& options)
{
    std::vector<tw::cli::ReportTarget> targets;
    if (options.formatGiven || options.reports.empty())
        targets.push_back({options.format, options.output});
    targets.insert(targets.end(), options.reports.begin(), options.reports.end());
    for (tw::cli::ReportTarget& target : targets)
        if (target.file == "-")
            target.file.clear();
    return targets;
}

tw::reports::TReportSettings ReportSettings(const tw::cli::CliOptions& options)
{
    tw::reports::TReportSettings settings;
    settings.Threshold = options.threshold;
    settings.ErrorLines = options.errorLines;
    settings.SarifMaxResults = options.sarifMaxResults;
    return settings;
}

// The summary when no report went to standard output, and the end of a run that worked.
// The process ends here, without taking apart the pairs and groups of a large tree piece
// by piece: the system takes back their memory at once, and faster. Under
// AddressSanitizer they are freed as usual, so that its leak check sees everything.
int Finish(const tw::cli::CliOptions& options, const tw::TSearchResult& result, bool reportOnStdout, bool reportFailed)
{
    const tw::reports::TReportSettings settings = ReportSettings(options);
    if (!options.quiet && !reportOnStdout)
        std::cerr << tw::reports::SummaryLine(result, settings) << '\n';
    // Something left unread or unwritten outweighs a gate: the figures speak of part of
    // the tree only, or did not reach their reader.
    const bool gateFailed = (options.failOnDuplicates && !result.Entries.empty())
        || (options.failOnNewClones && result.Entries.size() > static_cast<std::size_t>(*options.failOnNewClones))
        || ThresholdExceeded(result, settings);
    const bool unread = std::any_of(result.Skipped.begin(), result.Skipped.end(),
                                    [](const tw::TSkippedEntry& e) { return e.Kind == tw::TSkipKind::Unreadable; });
    const bool empty = options.failOnEmpty && result.Counters.LinesStored == 0;
    const int exitCode = unread || empty || reportFailed ? 2 : gateFailed ? 1 : 0;
#if !defined(__SANITIZE_ADDRESS__)
    std::cout.flush();
    std::cerr.flush();
    tw::cli::RestoreStandardStreams();
    std::_Exit(exitCode);
#endif
    return exitCode;
}

int Run(tw::cli::CliOptions options)
{
    // The project file's settings, where the command line gives none of its own.
    const std::optional<tw::TProjectSettings> project = tw::FindProjectSettings(options.paths, options.fileList);
    const auto given = [&](std::string_view key) { return options.given.contains(std::string(key)); };
    if (project) {
        if (!options.quiet)
            Note("settings of " + QuotedName(project->File));
        if (project->Baseline && !given("baseline") && options.baselineFromRef.empty())
            options.baseline = *project->Baseline;
        if (project->Threshold && !given("threshold"))
            options.threshold = project->Threshold;
        if (project->Gitignore && !given("gitignore"))
            options.gitignore = *project->Gitignore;
    }
    if (options.updateBaseline && options.baseline.empty())
        throw tw::cli::UsageError("--update-baseline needs --baseline FILE (or baseline in .twinwatch.ini), the file to write");
    // Reports for CI services and baselines name files from the project's root.
    const std::string root = tw::ProjectRoot(options.paths, options.fileList, project);
    const auto nameOf = tw::reports::NamesFromRoot(root);

    tw::TSearchOptions search;
    if (options.paths.size() == 1)
        search.Path = options.paths.front();
    else
        search.Paths = options.paths;
    if (options.fileList && std::find(options.paths.begin(), options.paths.end(), "-") != options.paths.end())
        search.ListInput = tw::cli::ReadStandardInput();
    search.Recurse = options.recurse;
    search.UseFileList = options.fileList;
    search.StartLine = options.startLine;
    search.WholeFile = options.wholeFile;
    search.MinLines = options.minLines;
    search.Indexed = options.indexed;
    search.Extensions = options.extensions;
    search.Exclude = options.excludes;
    search.SkipComments = options.skipComments;
    search.IgnoreIdentifiers = options.ignoreIdentifiers;
    search.IgnoreLiterals = options.ignoreLiterals;
    search.MaxGapLines = options.maxGapLines;
    search.EveryRun = options.everyRun;
    search.MinTokens = options.minTokens;
    search.MaxFileSize = options.maxSize;
    if (project)
        tw::ApplyProjectSettings(*project, search, given);
    std::shared_ptr<const tw::git::TGitRepository> repository;
    // A build without git (the Windows build) cannot do what was asked: no partial answer.
    if (!tw::git::TGitRepository::Supported()) {
        const std::string lacking(tw::git::NoGitSupport);
        if (!options.baselineFromRef.empty())
            return Fail("--baseline-from-ref: " + lacking);
        if (options.gitignore)
            return Fail((given("gitignore") ? std::string("--gitignore") : "gitignore = 1 in " + QuotedName(project->File))
                        + ": " + lacking);
    }
    if (options.gitignore || !options.baselineFromRef.empty()) {
        repository = std::make_shared<tw::git::TGitRepository>(
            tw::git::TGitRepository::Discover(tw::ProjectSearchStart(options.paths, options.fileList)));
        // Without git's word the pull request's check would report old code as new.
        if (!repository->IsOpen() && !options.baselineFromRef.empty())
            return Fail("--baseline-from-ref: " + repository->Problem());
        if (!repository->IsOpen())
            Warn("--gitignore: " + repository->Problem() + "; every file is searched");
        else if (options.gitignore)
            search.Ignored = [repository](const std::string& path, bool folder) { return repository->Ignored(path, folder); };
    }
    // A baseline that cannot be used ends the run before the search takes its time; a
    // baseline file that is still to be made is no baseline yet.
    const bool baselineMissing =
        options.updateBaseline && tw::platform::InfoOf(options.baseline).Type == tw::platform::TEntryType::Missing;
    if (!options.baseline.empty() && !baselineMissing) {
        auto baseline = std::make_shared<tw::TBaseline>(tw::reports::LoadBaseline(options.baseline));
        tw::reports::CheckBaselineKind(*baseline, options.baseline, search.Form().Tokens());
        baseline->NameOf = nameOf;
        search.Baseline = std::move(baseline);
    }
    if (!options.baselineFromRef.empty()) {
        auto baseline = tw::cli::BaselineFromRef(*repository, options.baselineFromRef, search);
        baseline->NameOf = nameOf;
        search.Baseline = std::move(baseline);
    }
    search.CountBlocks = options.updateBaseline;
    search.BlockFileName = nameOf;

    const bool showProgress = !options.quiet && tw::cli::StandardErrorIsTerminal();
    tw::cli::ProgressBar progress(showProgress, std::cerr);
    TCliObserver observer(progress, showProgress);
    tw::TSearchResult result = tw::RunSearch(search, observer);
    // Messages go on lines of their own, not after half a progress bar.
    progress.Finish();
    for (const tw::TSearchMessage& warning : result.Warnings)
        Warn(WarningText(warning));
    for (const tw::TSkippedEntry& skipped : result.Skipped)
        Warn(skipped.Kind == tw::TSkipKind::TooLarge
                 ? QuotedName(skipped.Name) + " is larger than --max-size (" + skipped.Reason + "); left out"
                 : "cannot read " + QuotedName(skipped.Name) + " (" + skipped.Reason + "); passed over");

    switch (result.Outcome) {
    case tw::TSearchResult::TOutcome::NoFiles: return Fail("No files found in " + QuotedPaths(options.paths));
    case tw::TSearchResult::TOutcome::Failed: return Fail(result.Error ? result.Error->Text : "the search failed");
    case tw::TSearchResult::TOutcome::Stopped: return Fail("the search was stopped");
    case tw::TSearchResult::TOutcome::Done: break;
    }
    const tw::TSearchCounters& counters = result.Counters;
    if (counters.FilesWithoutMarker > 0 && !search.WholeFile)
        Warn(std::to_string(counters.FilesWithoutMarker) + " of " + std::to_string(counters.FilesRead)
             + " files hold no start marker line \"" + tw::SearchMarker(search.StartLine)
             + "\": none of their lines was compared (--whole-file reads files without one)");
    if (options.failOnEmpty && counters.LinesStored == 0)
        Fail("no line was read for comparing (--fail-on-empty)");

    if (counters.IgnoredEntries > 0 && !options.quiet)
        Note("left out " + std::to_string(counters.IgnoredEntries) + " files and folders that git ignores");

    // Each report on its own: one that cannot be written does not cost the others.
    tw::reports::TReportSettings settings = ReportSettings(options);
    settings.ProjectRoot = root;
    bool onStdout = false;
    bool written = false;
    bool failed = false;
    if (options.updateBaseline) {
        try {
            tw::reports::WriteBaselineFile(options.baseline, result.Blocks, search.Form().Tokens());
        } catch (const std::exception& e) {
            Fail("baseline file: " + std::string(e.what()));
            failed = true;
        }
    }
    for (const tw::cli::ReportTarget& target : ReportTargets(options)) {
        try {
            tw::reports::WriteReport(target.format, result, target.file, std::cout, settings);
            if (target.file.empty()) {
                onStdout = true;
                std::cout.flush();
                if (!std::cout)
                    throw std::runtime_error("cannot write to standard output");
            }
            if (target.format == tw::reports::TReportFormat::Sarif
                && result.Entries.size() > static_cast<std::size_t>(settings.SarifMaxResults))
                Warn("sarif report: " + tw::reports::SarifLeftOutText(result.Entries.size(),
                                                                      static_cast<std::size_t>(settings.SarifMaxResults)));
            written = true;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            Fail(std::string(tw::reports::ReportFormatName(target.format)) + " report: " + e.what());
            failed = true;
        }
    }
    // With no report written, the error says all there is.
    return Finish(options, result, onStdout || !written, failed);
}

// The program, between the setting up of its standard streams and their restoring.
int Main(int argc, char** argv)
{
    tw::cli::CliOptions options;
    try {
        options = tw::cli::ParseOptions(tw::cli::Arguments(argc, argv));
    } catch (const tw::cli::UsageError& e) {
        std::cerr << ProgramName << ": " << e.what() << "\nTry '" << ProgramName << " --help'.\n";
        return 2;
    }
    if (options.help) {
        std::cout << tw::cli::UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << ProgramName << ' ' << tw::reports::ProgramVersion() << TWINWATCH_COMMIT_SUFFIX << '\n';
        return 0;
    }
    try {
        return Run(options);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

} // namespace

int main(int argc, char** argv)
{
    tw::cli::PrepareStandardStreams();
    const int exitCode = Main(argc, argv);
    tw::cli::RestoreStandardStreams();
    return exitCode;
}
