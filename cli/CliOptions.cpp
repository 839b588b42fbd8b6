// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliOptions.h"

#include "engine/SourceKinds.h"

#include <charconv>
#include <climits>

namespace tw::cli {

namespace {

// A count given to option Name: a whole number, not below 0. What counts names the unit
// in the message ("lines", "tokens").
int ParseCount(const std::string& name, const std::string& text, const char* what)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range && !text.starts_with("-"))
        throw UsageError(name + " " + text + " is too large (at most " + std::to_string(INT_MAX) + ")");
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError(name + " needs a whole number, not \"" + text + "\"");
    if (value < 0)
        throw UsageError(name + " needs a number of " + what + ", not " + text);
    return value;
}

std::vector<std::string> ParseExtensions(const std::string& text)
{
    try {
        return ParseExtensionList(text);
    } catch (const std::invalid_argument& e) {
        throw UsageError(std::string("--extensions: ") + e.what());
    }
}

OutputFormat ParseFormat(const std::string& text)
{
    if (const std::optional<OutputFormat> format = reports::ReportFormatNamed(text))
        return *format;
    throw UsageError("unknown format \"" + text + "\" (use text, csv, json, xls, sarif, codeclimate or cpd)");
}

} // namespace

const char* UsageText()
{
    return "Usage: twinwatch-cli [options] PATH\n"
           "Finds duplicated blocks of lines in Pascal sources. PATH is a folder, a source\n"
           "file, or with --file-list a list of files and folders, one per line.\n"
           "\n"
           "  -r, --recurse           search subfolders too\n"
           "  -l, --file-list         PATH is a list file\n"
           "  -m, --min-lines N       smallest reported block in lines (default 4, at least 4)\n"
           "  -s, --start-line TEXT   marker line after which lines are read (default IMPLEMENTATION)\n"
           "      --whole-file        read every file from its first line, without a marker\n"
           "      --extensions LIST   name endings of source files in folders, comma-separated,\n"
           "                          any letter case (default pas; e.g. pas,pp,inc,lpr,dpr,dpk)\n"
           "      --exclude GLOB      leave out files and folders whose path below the searched\n"
           "                          folder matches GLOB (* within a name, ** across folders,\n"
           "                          ? one character); may be repeated\n"
           "      --no-index          compare without the checksum index (slow)\n"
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
           "  -f, --format FORMAT     text, csv, json, xls, sarif, codeclimate or cpd (default text)\n"
           "  -o, --output FILE       write the report to FILE instead of standard output (- for it)\n"
           "      --baseline FILE     leave out the pairs of this earlier json report (same\n"
           "                          checksum and files, wherever their lines are now)\n"
           "      --fail-on-duplicates  exit with 1 when any duplicate is found (outside the baseline)\n"
           "  -q, --quiet             no progress display\n"
           "      --help              show this help\n"
           "      --version           show the version\n"
           "\n"
           "Lines between \"// twinwatch:off\" and \"// twinwatch:on\" take part in no pair.\n"
           "\n"
           "Exit codes: 0 done, 1 duplicates found with --fail-on-duplicates,\n"
           "2 bad usage (a missing or malformed baseline too), no source files, or a file\n"
           "that cannot be read.\n";
}

CliOptions ParseOptions(const std::vector<std::string>& args)
{
    CliOptions options;
    bool havePath = false;
    bool optionsEnded = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        auto value = [&](const std::string& name) -> std::string {
            if (k + 1 >= args.size())
                throw UsageError(name + " needs a value");
            return args[++k];
        };
        // Accept --name=value as well as --name value.
        std::string name = arg;
        std::string inlineValue;
        bool hasInline = false;
        if (!optionsEnded && arg.rfind("--", 0) == 0) {
            const auto eq = arg.find('=');
            if (eq != std::string::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
                hasInline = true;
            }
        }
        auto take = [&](const std::string& n) { return hasInline ? inlineValue : value(n); };
        // A switch given a value ("--recurse=false") would otherwise do the opposite of
        // what it seems to say.
        auto flag = [&] {
            if (hasInline)
                throw UsageError(name + " takes no value (\"" + arg + "\")");
            return true;
        };

        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (havePath)
                throw UsageError("more than one PATH given: \"" + options.path + "\" and \"" + arg + "\"");
            options.path = arg;
            havePath = true;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (name == "-r" || name == "--recurse") {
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
            options.indexed = !flag();
        } else if (name == "-f" || name == "--format") {
            options.format = ParseFormat(take(name));
        } else if (name == "-o" || name == "--output") {
            options.output = take(name);
            if (options.output.empty())
                throw UsageError("--output needs a file name");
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
        } else if (name == "-q" || name == "--quiet") {
            options.quiet = flag();
        } else if (name == "-h" || name == "--help") {
            options.help = flag();
        } else if (name == "--version") {
            options.version = flag();
        } else {
            throw UsageError("unknown option \"" + arg + "\"");
        }
    }
    if (!havePath && !options.help && !options.version)
        throw UsageError("no PATH given");
    // A spreadsheet is no text for a terminal: standard output only when asked for by "-".
    if (options.format == OutputFormat::Xls && options.output.empty())
        throw UsageError("--format xls needs --output FILE (or --output - for standard output)");
    return options;
}

} // namespace tw::cli
