// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliOptions.h"

#include "engine/SourceKinds.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <limits>

namespace tw::cli {

namespace {

// A count given to option Name: a whole number, not below 0. What counts names the unit
// in the message ("lines", "tokens").
int ParseCount(const std::string& name, const std::string& text, const char* what)
{
    int value = 0;
    // from_chars reads a decimal int with an optional minus sign but no plus sign, so "+4" fails
    // as not a whole number.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out of range without a minus sign means too large: "99999999999" gets the INT_MAX message,
    // while "-99999999999" falls through to the whole-number message below.
    if (error == std::errc::result_out_of_range && !text.starts_with("-"))
        throw UsageError(name + " " + text + " is too large (at most " + std::to_string(INT_MAX) + ")");
    // Empty text and trailing characters, as in "4x" or "4 ", are rejected too, since end must
    // reach the end of the text.
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError(name + " needs a whole number, not \"" + text + "\"");
    // A number that parses but is negative, such as "-3", gets the message naming the unit given
    // in what.
    if (value < 0)
        throw UsageError(name + " needs a number of " + what + ", not " + text);
    return value;
}

std::vector<std::string> ParseExtensions(const std::string& text)
{
    // The std::invalid_argument from the extension parser becomes a UsageError that keeps its
    // message and puts the option name in front.
    try {
        return ParseExtensionList(text);
    } catch (const std::invalid_argument& e) {
        throw UsageError(std::string("--extensions: ") + e.what());
    }
}

OutputFormat ParseFormat(const std::string& text)
{
    // Any name ReportFormatNamed accepts is taken; the names listed in the message below are fixed
    // text here.
    if (const std::optional<OutputFormat> format = reports::ReportFormatNamed(text))
        return *format;
    throw UsageError("unknown format \"" + text
                     + "\" (use text, csv, json, xls, sarif, codeclimate, cpd, html or markdown)");
}

// FORMAT:FILE; the file name may hold colons of its own.
ReportTarget ParseReport(const std::string& text)
{
    const auto colon = text.find(':');
    // No colon, or one at the very end, leaves no file name: "json" and "json:" are rejected,
    // while "json:-" is accepted with file "-".
    if (colon == std::string::npos || colon + 1 == text.size())
        throw UsageError("--report needs FORMAT:FILE (e.g. sarif:dup.sarif, or json:- for standard output), not \""
                         + text + "\"");
    // The split is at the first colon, so "sarif:C:\out.sarif" gives format sarif and file
    // C:\out.sarif; an empty format before the colon is left to ParseFormat to reject.
    return ReportTarget{ParseFormat(text.substr(0, colon)), text.substr(colon + 1)};
}

// A share in per cent: a number from 0 to 100.
double ParsePercent(const std::string& name, const std::string& text)
{
    double value = 0;
    // from_chars for double also reads forms such as "1e1", "nan" and "inf"; the negated range
    // check rejects NaN too, since every comparison with NaN is false.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 0 && value <= 100))
        throw UsageError(name + " needs a share in per cent from 0 to 100, not \"" + text + "\"");
    return value;
}

// A size in bytes: a whole number above 0, with kb, mb or gb (or k, m, g; any letter
// case) for 1024 bytes and its powers.
std::int64_t ParseSize(const std::string& name, const std::string& text)
{
    std::int64_t value = 0;
    // Parsing stops at the first non-digit, and everything from there on is taken as the unit,
    // lowered to small letters below.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    std::string unit(end, text.data() + text.size());
    for (char& c : unit)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // No unit or b gives a shift of 0, k or kb gives 10, m or mb gives 20, and g or gb gives 30;
    // any other unit gives -1 and is rejected.
    const int shift = unit.empty() || unit == "b" ? 0 : unit == "k" || unit == "kb" ? 10 : unit == "m" || unit == "mb" ? 20
                    : unit == "g" || unit == "gb" ? 30 : -1;
    // end == text.data() means there were no digits at all. The bound keeps the shift from
    // overflowing: for g, the int64 maximum >> 30 is 8589934591, so "8589934592g" is rejected.
    // "1.5mb" parses 1 with unit ".5mb" and fails.
    if (error != std::errc() || end == text.data() || shift < 0 || value <= 0
        || value > (std::numeric_limits<std::int64_t>::max() >> shift))
        throw UsageError(name + " needs a size above 0 in bytes, or with kb, mb or gb (e.g. 100kb), not \"" + text + "\"");
    // For "2mb": 2 << 20 = 2097152 bytes.
    return value << shift;
}

// The long name of an option as given, without its dashes.
std::string LongName(const std::string& name)
{
    // Called only for names that matched an option in ParseOptions, so a name here is either one
    // of these eight short forms or begins with "--".
    static const std::pair<const char*, const char*> shortNames[] = {
        {"-r", "recurse"}, {"-l", "file-list"}, {"-m", "min-lines"}, {"-s", "start-line"},
        {"-f", "format"},  {"-o", "output"},    {"-q", "quiet"},     {"-h", "help"},
    };
    for (const auto& [shortName, longName] : shortNames)
        if (name == shortName)
            return longName;
    // For "--min-lines" this gives "min-lines", the same long name "-m" maps to.
    return name.substr(2);
}

} // namespace

const char* UsageText()
{
    // One literal built from adjacent strings, so the returned pointer stays valid for the whole
    // run.
    return "Usage: twinwatch-cli [options] PATH...\n"
           "Finds duplicated blocks of lines in Pascal sources. PATH is a folder, a source\n"
           "file, or with --file-list a list of files and folders, one per line; several\n"
           "PATHs are searched together, as one list file naming them would be.\n"
           "Settings in .twinwatch.ini, found from PATH upward to the top of the git work\n"
           "tree, apply where the options below give none.\n"
           "\n"
           "  -r, --recurse           search subfolders too (never a .git folder)\n"
           "  -l, --file-list         PATH is a list file (- reads it from standard input)\n"
           "  -m, --min-lines N       smallest reported block in lines (default 4, at least 4)\n"
           "  -s, --start-line TEXT   marker line after which lines are read (default IMPLEMENTATION)\n"
           "      --whole-file        read every file from its first line, without a marker\n"
           "      --extensions LIST   name endings of source files in folders, comma-separated,\n"
           "                          any letter case (default pas; e.g. pas,pp,inc,lpr,dpr,dpk)\n"
           "      --exclude GLOB      leave out files and folders whose path below the searched\n"
           "                          folder matches GLOB (* within a name, ** across folders,\n"
           "                          ? one character); may be repeated\n"
           "      --no-index          compare without the checksum index (slow)\n"
           "      --max-size SIZE     leave out files larger than SIZE bytes (or 100kb, 2mb),\n"
           "                          each named in a warning\n"
           "      --fail-on-empty     exit with 2 when no line at all was read for comparing\n"
           "                          (no file holds the start marker, say)\n"
           "\n"
           "Edited copies:\n"
           "      --skip-comments     compare lines by their Pascal tokens: comments, blanks and\n"
           "                          letter case do not count\n"
           "      --ignore-identifiers  a block matches its copy with identifiers renamed\n"
           "                          consistently (one-to-one); implies --skip-comments\n"
           "      --ignore-literals   any number matches any number, any string any string;\n"
           "                          implies --skip-comments\n"
           "      --max-gap-lines N   join runs parted by up to N changed, added or removed\n"
           "                          lines on each side into one similar copy (default 0)\n"
           "      --min-tokens N      leave out blocks with fewer than N tokens on either side\n"
           "                          (default 0; 25 with a token option)\n"
           "      --every-run         report every maximal duplicated run; the options above\n"
           "                          imply it\n"
           "\n"
           "  -f, --format FORMAT     text, csv, json, xls, sarif, codeclimate, cpd, html or\n"
           "                          markdown (default text)\n"
           "  -o, --output FILE       write the report to FILE instead of standard output (- for it)\n"
           "      --report FORMAT:FILE  write a report of FORMAT to FILE (- for standard output);\n"
           "                          may be repeated; with only these, nothing else goes to\n"
           "                          standard output\n"
           "      --threshold PERCENT exit with 1 when the duplicated share of the code is above\n"
           "                          PERCENT (with a baseline, every pair counts)\n"
           "      --error-lines N     sarif level error (codeclimate major) for blocks of at\n"
           "                          least N code lines, warning (minor) below\n"
           "      --sarif-max-results N  the sarif report holds the N longest pairs (default\n"
           "                          5000, what GitHub code scanning shows)\n"
           "      --baseline FILE     leave out the pairs this baseline file (or earlier json\n"
           "                          report) knows, wherever their lines are now\n"
           "      --update-baseline   write the baseline file from this run's pairs (with\n"
           "                          --baseline FILE; made when missing)\n"
           "      --baseline-from-ref REF  the baseline is the search of the tree at commit\n"
           "                          REF (read from git): only what is new since is reported\n"
           "      --fail-on-duplicates  exit with 1 when any duplicate is found (outside the baseline)\n"
           "      --fail-on-new-clones N  exit with 1 when more than N new pairs are found\n"
           "      --gitignore         leave out files and folders git ignores\n"
           "  -q, --quiet             no progress display\n"
           "      --help              show this help\n"
           "      --version           show the version\n"
           "\n"
           "Lines between \"// twinwatch:off\" and \"// twinwatch:on\" (or \"{ twinwatch:off }\",\n"
           "\"(* twinwatch:off *)\" and their \"on\") take part in no pair.\n"
           "\n"
           "Exit codes: 0 done, 1 duplicates found with --fail-on-duplicates or\n"
           "--fail-on-new-clones, or a share above --threshold, 2 bad usage (a missing or malformed baseline too), no source files,\n"
           "a file that cannot be read, no line read with --fail-on-empty, or a report that\n"
           "cannot be written.\n";
}

CliOptions ParseOptions(const std::vector<std::string>& args)
{
    CliOptions options;
    // After "--", every argument is a path, even one starting with '-'.
    bool optionsEnded = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        // Takes the next argument as the value and advances k past it, so the loop does not read
        // it again. The value is taken as it stands, even when it starts with '-'.
        auto value = [&](const std::string& name) -> std::string {
            if (k + 1 >= args.size())
                throw UsageError(name + " needs a value");
            return args[++k];
        };
        // Accept --name=value as well as --name value.
        std::string name = arg;
        std::string inlineValue;
        bool hasInline = false;
        // Only long options before "--" are split, and at their first '=': "--start-line=a=b"
        // gives the value "a=b", while "-m=5" stays whole and ends as an unknown option.
        if (!optionsEnded && arg.rfind("--", 0) == 0) {
            const auto eq = arg.find('=');
            if (eq != std::string::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
                hasInline = true;
            }
        }
        // An inline value, even an empty one as in "--output=", is used instead of the next
        // argument; the empty-value checks below catch that case.
        auto take = [&](const std::string& n) { return hasInline ? inlineValue : value(n); };
        // A switch given a value ("--recurse=false") would otherwise do the opposite of
        // what it seems to say.
        auto flag = [&] {
            if (hasInline)
                throw UsageError(name + " takes no value (\"" + arg + "\")");
            return true;
        };

        // A lone "-" (the list on standard input) and an empty argument both count as paths; this
        // test comes before any option test.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            options.paths.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (name == "-r" || name == "--recurse") {
            // A switch given twice stays set. A value option given twice keeps the later value,
            // while --exclude and --report collect every one.
            options.recurse = flag();
        } else if (name == "-l" || name == "--file-list") {
            options.fileList = flag();
        } else if (name == "-m" || name == "--min-lines") {
            options.minLines = ParseCount("--min-lines", take(name), "lines");
        } else if (name == "-s" || name == "--start-line") {
            options.startLine = take(name);
        } else if (name == "--whole-file") {
            options.wholeFile = flag();
        } else if (name == "--extensions") {
            options.extensions = ParseExtensions(take(name));
        } else if (name == "--exclude") {
            options.excludes.push_back(take(name));
            if (options.excludes.back().empty())
                throw UsageError("--exclude needs a pattern");
        } else if (name == "--baseline") {
            options.baseline = take(name);
            if (options.baseline.empty())
                throw UsageError("--baseline needs a file name");
        } else if (name == "--no-index") {
            // --no-index clears indexed; flag() still rejects an inline value here.
            options.indexed = !flag();
        } else if (name == "-f" || name == "--format") {
            options.format = ParseFormat(take(name));
            options.formatGiven = true;
        } else if (name == "-o" || name == "--output") {
            options.output = take(name);
            // --output marks formatGiven as --format does.
            options.formatGiven = true;
            if (options.output.empty())
                throw UsageError("--output needs a file name");
        } else if (name == "--update-baseline") {
            options.updateBaseline = flag();
        } else if (name == "--fail-on-new-clones") {
            options.failOnNewClones = ParseCount(name, take(name), "pairs");
        } else if (name == "--gitignore") {
            options.gitignore = flag();
        } else if (name == "--baseline-from-ref") {
            options.baselineFromRef = take(name);
            if (options.baselineFromRef.empty())
                throw UsageError("--baseline-from-ref needs a commit, branch or tag");
        } else if (name == "--report") {
            options.reports.push_back(ParseReport(take(name)));
        } else if (name == "--threshold") {
            options.threshold = ParsePercent(name, take(name));
        } else if (name == "--error-lines") {
            options.errorLines = ParseCount(name, take(name), "lines");
        } else if (name == "--sarif-max-results") {
            options.sarifMaxResults = ParseCount(name, take(name), "results");
        } else if (name == "--fail-on-duplicates") {
            options.failOnDuplicates = flag();
        } else if (name == "--skip-comments") {
            options.skipComments = flag();
        } else if (name == "--ignore-identifiers") {
            options.ignoreIdentifiers = flag();
        } else if (name == "--ignore-literals") {
            options.ignoreLiterals = flag();
        } else if (name == "--max-gap-lines") {
            options.maxGapLines = ParseCount(name, take(name), "lines");
        } else if (name == "--min-tokens") {
            options.minTokens = ParseCount(name, take(name), "tokens");
        } else if (name == "--every-run") {
            options.everyRun = flag();
        } else if (name == "--max-size") {
            options.maxSize = ParseSize(name, take(name));
        } else if (name == "--fail-on-empty") {
            options.failOnEmpty = flag();
        } else if (name == "-q" || name == "--quiet") {
            options.quiet = flag();
        } else if (name == "-h" || name == "--help") {
            options.help = flag();
        } else if (name == "--version") {
            options.version = flag();
        } else {
            // Any other argument starting with '-' is unknown, including clustered short options
            // such as "-rq".
            throw UsageError("unknown option \"" + arg + "\"");
        }
        // given receives the long name whichever spelling was used, so "-m 5" and "--min-lines=5"
        // both record min-lines. Paths and "--" never reach this line because of their continue.
        options.given.insert(LongName(name));
    }
    // Checked after every argument, so --help or --version needs no PATH wherever it stands.
    if (options.paths.empty() && !options.help && !options.version)
        throw UsageError("no PATH given");
    // Runs after all arguments, so the order of -l and the paths does not matter; with
    // --file-list, "-" may stand at most once.
    if (options.fileList && std::count(options.paths.begin(), options.paths.end(), "-") > 1)
        throw UsageError("\"-\" (the list on standard input) is given more than once");
    // Both options supply the baseline, so giving both is rejected.
    if (!options.baselineFromRef.empty() && !options.baseline.empty())
        throw UsageError("--baseline-from-ref and --baseline each give the baseline: use one of them");
    // A spreadsheet is no text for a terminal: standard output only when asked for by "-".
    if (options.format == OutputFormat::Xls && options.output.empty())
        throw UsageError("--format xls needs --output FILE (or --output - for standard output)");
    return options;
}

} // namespace tw::cli
