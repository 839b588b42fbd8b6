// SPDX-License-Identifier: GPL-3.0-or-later
// Command-line options of twinwatch-cli.
#pragma once

#include "reports/FigureText.h"
#include "reports/ReportFormat.h"

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tw::cli {

using OutputFormat = reports::TReportFormat;

// One report of a run: --report FORMAT:FILE, FILE "-" for standard output.
struct ReportTarget {
    OutputFormat format = OutputFormat::Text;
    std::string file;
};

struct CliOptions {
    // Every PATH, in the order given; with fileList, "-" is the list on standard input.
    std::vector<std::string> paths;
    bool recurse = false;
    bool fileList = false;
    int minLines = 4;                       // smallest reported block, as given (the search takes at least 4)
    std::string startLine = "IMPLEMENTATION"; // as given (the search upper-cases it)
    bool indexed = true;
    std::vector<std::string> extensions{"pas"}; // name endings a folder walk takes
    bool wholeFile = false;                 // read from the first line, no marker
    std::vector<std::string> excludes;      // patterns relative to the searched folder
    std::string baseline;                   // json report of accepted pairs; empty: none
    OutputFormat format = OutputFormat::Text;
    std::string output;                     // empty or "-": standard output
    bool failOnDuplicates = false;
    bool formatGiven = false;               // -f or -o was given
    std::vector<ReportTarget> reports;      // --report, in the order given
    std::optional<double> threshold;        // --threshold PERCENT
    std::optional<int> errorLines;          // --error-lines N
    int sarifMaxResults = reports::TReportSettings::DefaultSarifMaxResults;
    // Finding edited copies (see the search's options of the same names).
    bool skipComments = false;
    bool ignoreIdentifiers = false;
    bool ignoreLiterals = false;
    int maxGapLines = 0;
    bool everyRun = false;
    int minTokens = -1;                     // below 0: the search's default
    std::int64_t maxSize = 0;               // --max-size in bytes; 0: no limit
    bool failOnEmpty = false;               // exit with 2 when no line was stored
    bool updateBaseline = false;            // write the baseline file from this run's pairs
    std::optional<int> failOnNewClones;     // exit with 1 above this many new pairs
    bool gitignore = false;                 // leave out what git ignores
    std::string baselineFromRef;            // the commit whose search is the baseline
    bool quiet = false;
    bool help = false;
    bool version = false;
    // The long names (without "--") of the options given: a project file's settings
    // give way to them.
    std::set<std::string> given;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError with a message that says what is wrong.
CliOptions ParseOptions(const std::vector<std::string>& args);

const char* UsageText();

} // namespace tw::cli
