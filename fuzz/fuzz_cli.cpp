// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the command-line option parser (tw::cli::ParseOptions). The input is
// split on NUL bytes into the arguments. A UsageError is an expected outcome; any other
// exception, a crash or a broken invariant is a fault.
#include "engine/CheckSum.h"
#include "cli/CliOptions.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tw::cli::CliOptions;
using tw::cli::OutputFormat;

// Each NUL ends an argument and empty ones are kept: "a\0\0b" gives "a", "", "b" and "a\0" gives
// "a", ""; only empty input gives no argument at all.
std::vector<std::string> SplitArguments(std::string_view input)
{
    std::vector<std::string> args;
    if (input.empty())
        return args;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nul = input.find('\0', start);
        // With no NUL left the length is npos, so substr takes the rest.
        args.emplace_back(input.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
        if (nul == std::string_view::npos)
            return args;
        start = nul + 1;
    }
}

// Arguments that say the same as Options, every option spelled out.
std::vector<std::string> Canonical(const CliOptions& o)
{
    // minLines, startLine, extensions and the format are always written, even at their defaults;
    // the other options only when they differ from false, empty or 0.
    std::vector<std::string> args;
    if (o.recurse)
        args.push_back("--recurse");
    if (o.fileList)
        args.push_back("-l");
    args.push_back("--min-lines=" + std::to_string(o.minLines));
    // "--start-line=" is written even when startLine is empty.
    args.push_back("--start-line=" + o.startLine);
    if (!o.indexed)
        args.push_back("--no-index");
    // Extensions are joined by commas: {"cpp", "h"} gives "--extensions=cpp,h".
    std::string extensions;
    for (const std::string& e : o.extensions)
        extensions += (extensions.empty() ? "" : ",") + e;
    args.push_back("--extensions=" + extensions);
    if (o.wholeFile)
        args.push_back("--whole-file");
    for (const std::string& pattern : o.excludes)
        args.push_back("--exclude=" + pattern);
    if (!o.baseline.empty())
        args.push_back("--baseline=" + o.baseline);
    // The format goes as two arguments, "-f" and its name.
    args.push_back("-f");
    args.push_back(tw::reports::ReportFormatName(o.format));
    if (!o.output.empty())
        args.push_back("--output=" + o.output);
    if (o.failOnDuplicates)
        args.push_back("--fail-on-duplicates");
    if (o.maxSize > 0)
        args.push_back("--max-size=" + std::to_string(o.maxSize));
    if (o.failOnEmpty)
        args.push_back("--fail-on-empty");
    if (o.quiet)
        args.push_back("-q");
    if (o.help)
        args.push_back("--help");
    if (o.version)
        args.push_back("--version");
    // "--" comes first so that a path beginning with '-' is not taken for an option.
    if (!o.paths.empty()) {
        args.push_back("--");
        args.insert(args.end(), o.paths.begin(), o.paths.end());
    }
    return args;
}

// Compares the fields Canonical spells out, one by one.
bool Same(const CliOptions& a, const CliOptions& b)
{
    return a.paths == b.paths && a.recurse == b.recurse && a.fileList == b.fileList && a.minLines == b.minLines
        && a.startLine == b.startLine && a.indexed == b.indexed && a.extensions == b.extensions
        && a.wholeFile == b.wholeFile && a.excludes == b.excludes && a.baseline == b.baseline
        && a.format == b.format && a.output == b.output
        && a.failOnDuplicates == b.failOnDuplicates && a.maxSize == b.maxSize && a.failOnEmpty == b.failOnEmpty
        && a.quiet == b.quiet && a.help == b.help && a.version == b.version;
}

// A UsageError sets usageError and gives default options; any other exception aborts, so that
// libFuzzer records the input as a crash.
CliOptions Parse(const std::vector<std::string>& args, bool& usageError)
{
    usageError = false;
    try {
        return tw::cli::ParseOptions(args);
    } catch (const tw::cli::UsageError& e) {
        usageError = true;
        FUZZ_CHECK(e.what()[0] != '\0');  // the message says what is wrong
        return CliOptions();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ParseOptions threw something else than UsageError: %s\n", e.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "ParseOptions threw something else than UsageError\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The fuzzer's bytes are taken as chars, so any byte but NUL can appear inside an argument.
    const std::vector<std::string> args = SplitArguments(std::string_view(reinterpret_cast<const char*>(data), size));
    bool usageError = false;
    const CliOptions options = Parse(args, usageError);
    // Input the parser rejects ends the run; the checks below hold only for accepted options.
    if (usageError)
        return 0;

    // An accepted Xls format always comes with an output file name.
    FUZZ_CHECK(options.format != OutputFormat::Xls || !options.output.empty());

    // Spelling the result out again and parsing it yields the same options.
    const CliOptions again = Parse(Canonical(options), usageError);
    FUZZ_CHECK(!usageError);
    FUZZ_CHECK(Same(options, again));
    return 0;
}
