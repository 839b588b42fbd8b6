// SPDX-License-Identifier: GPL-3.0-or-later
// Command-line options of twinwatch-cli.
#pragma once

#include "reports/ReportFormat.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace tw::cli {

using OutputFormat = reports::TReportFormat;

struct CliOptions {
    std::string path;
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
    // Finding edited copies (see the search's options of the same names).
    bool skipComments = false;
    bool ignoreIdentifiers = false;
    bool ignoreLiterals = false;
    int maxGapLines = 0;
    bool everyRun = false;
    int minTokens = -1;                     // below 0: the search's default
    bool quiet = false;
    bool help = false;
    bool version = false;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError with a message that says what is wrong.
CliOptions ParseOptions(const std::vector<std::string>& args);

const char* UsageText();

} // namespace tw::cli
