// twinwatch-cli: duplicate detection for scripts and CI.
#include "Baseline.h"
#include "BlockGroups.h"
#include "CheckSum.h"
#include "CliOptions.h"
#include "CodeClimate.h"
#include "CpdXml.h"
#include "Dupelist.h"
#include "Dupetree.h"
#include "OutputFile.h"
#include "ProgressBar.h"
#include "Report.h"
#include "Sarif.h"
#include "TextFile.h"
#include "XlsWriter.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace {

constexpr const char* ProgramName = "twinwatch-cli";
constexpr const char* Version = TWINWATCH_VERSION;

int Fail(const std::string& message)
{
    std::cerr << ProgramName << ": " << message << '\n';
    return 2;
}

void Warn(const std::string& message) { std::cerr << ProgramName << ": warning: " << message << '\n'; }

// The summary for a report written to a file, and the end of a run that worked. The
// process ends here, without taking apart the pairs and groups of a large tree piece by
// piece: the system takes back their memory at once, and faster. Under AddressSanitizer
// they are freed as usual, so that its leak check sees everything.
int Finish(const tw::cli::CliOptions& options, const tw::TDupeList& list, const tw::cli::KnownPairs& known)
{
    if (!options.quiet && !options.output.empty())
        std::cerr << tw::cli::SummaryLine(list, known) << '\n';
    const int exitCode = options.failOnDuplicates && list.Count() > 0 ? 1 : 0;
#if !defined(__SANITIZE_ADDRESS__)
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(exitCode);
#endif
    return exitCode;
}

int Run(const tw::cli::CliOptions& options)
{
    // A baseline that cannot be used ends the run before the search takes its time.
    std::optional<tw::cli::TBaseline> baseline;
    if (!options.baseline.empty())
        baseline = tw::cli::TBaseline::Load(options.baseline);

    tw::TDupeList list;
    list.Path = options.path;
    list.StartLine = options.startLine;
    list.MinLines = options.minLines - 1;
    list.Indexed = options.indexed;
    list.Recurse = options.recurse;
    list.UseFileList = options.fileList;
    list.Extensions = options.extensions;
    list.WholeFile = options.wholeFile;
    for (const std::string& pattern : options.excludes)
        list.Exclude.emplace_back(pattern);

    const bool showProgress = !options.quiet && ::isatty(STDERR_FILENO);
    tw::cli::ProgressBar progress(showProgress, std::cerr);
    // The comparison reports every line it walks: millions of calls not worth making
    // when nothing is shown.
    if (showProgress) {
        list.OnFileProgress = [&](tw::TDupeList*, tw::TDupeProgressKind kind, std::int32_t value) {
            progress.Update("Reading files", kind, value);
        };
        list.OnCompareProgress = [&](tw::TDupeList*, tw::TDupeProgressKind kind, std::int32_t value) {
            progress.Update("Comparing lines", kind, value);
        };
    }

    list.OnWarning = [&](const std::string& message) {
        progress.Finish();
        Warn(message);
    };

    bool found = false;
    try {
        found = list.Execute();
    } catch (...) {
        // The error is printed on a line of its own, not after half a progress bar.
        progress.Finish();
        throw;
    }
    progress.Finish();
    if (!found)
        return Fail("No files found in \"" + options.path + "\"");

    tw::TDupeTree tree;
    tw::ComputeBlockGroups(list, tree);
    tw::cli::KnownPairs known;
    if (baseline)
        known = tw::cli::LeaveOutKnownPairs(list, tree, *baseline);

    if (options.format == tw::cli::OutputFormat::Xls) {
        tw::WriteXlsFile(options.output, tw::cli::ListTable(list, tree), "Twinwatch");
    } else {
        auto writeReport = [&](std::ostream& report) {
            switch (options.format) {
            case tw::cli::OutputFormat::Csv: tw::cli::WriteCsv(report, list, tree); break;
            case tw::cli::OutputFormat::Json: tw::cli::WriteJson(report, list, tree, known); break;
            // File names relative to the folder the CI job runs in, the checkout.
            case tw::cli::OutputFormat::Sarif:
                tw::cli::WriteSarif(report, list, tw::cli::TReportLocations(), Version);
                break;
            case tw::cli::OutputFormat::CodeClimate:
                tw::cli::WriteCodeClimate(report, list, tw::cli::TReportLocations());
                break;
            case tw::cli::OutputFormat::Cpd: tw::cli::WriteCpdXml(report, list, tw::cli::TReportLocations()); break;
            default: tw::cli::WriteText(report, list, tree, known); break;
            }
        };
        // The CPD report reads the source files again and can fail on the way: it is
        // made whole before any of it is written. The others go out as they are made,
        // which saves holding a report of many megabytes.
        if (!options.output.empty() || options.format == tw::cli::OutputFormat::Cpd) {
            std::ostringstream report;
            writeReport(report);
            if (!options.output.empty()) {
                tw::WriteOutputFile(options.output, std::move(report).str());
                return Finish(options, list, known);
            }
            std::cout << report.view();
        } else {
            writeReport(std::cout);
        }
        std::cout.flush();
        if (!std::cout)
            return Fail("cannot write to standard output");
    }
    return Finish(options, list, known);
}

} // namespace

int main(int argc, char** argv)
{
    tw::cli::CliOptions options;
    try {
        options = tw::cli::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const tw::cli::UsageError& e) {
        std::cerr << ProgramName << ": " << e.what() << "\nTry '" << ProgramName << " --help'.\n";
        return 2;
    }
    if (options.help) {
        std::cout << tw::cli::UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << ProgramName << ' ' << Version << '\n';
        return 0;
    }
    // Lines are compared in their normal form, so a marker that is not in it never matches.
    if (!options.wholeFile && tw::NormalizeLine(options.startLine) != options.startLine)
        Warn("the start marker \"" + options.startLine
             + "\" holds blanks or control characters (or starts with //); no line can ever match it");
    try {
        return Run(options);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
