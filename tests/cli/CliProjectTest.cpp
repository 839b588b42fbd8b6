// SPDX-License-Identifier: GPL-3.0-or-later
// twinwatch-cli with a project file (.twinwatch.ini) and with the ways of naming what it
// searches: several PATHs, a list on standard input, files over a size, and a search that
// reads no line.
#include "tests/cli/CliRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using namespace tw::test;

namespace {

// The report's pair lines, without the summary line (which holds the time taken).
std::vector<std::string> PairLines(const std::string& report)
{
    std::vector<std::string> lines = Lines(report);
    if (!lines.empty())
        lines.erase(lines.begin());
    return lines;
}

// A json report without its time.
std::string WithoutTime(const std::string& report)
{
    return std::regex_replace(report, std::regex("\"elapsed_ms\": [0-9]+"), "\"elapsed_ms\": 0");
}

// A project in Root (a git work tree: Root holds .git): src/a.pas and src/b.pas share a
// block of five lines (one pair with the defaults, none with min-lines = 6).
void WriteProject(const TempDir& root, const std::string& folder = "proj")
{
    root.Write(folder + "/.git/HEAD", "ref: refs/heads/main\n");
    root.Write(folder + "/src/a.pas", Block("x"));
    root.Write(folder + "/src/b.pas", Block("x"));
}

int PairCount(const Result& r)
{
    return static_cast<int>(PairLines(r.out).size());
}

} // namespace

// The project file is looked for from the searched PATH upward and no higher than the
// top of the git work tree; for a list file from its folder, for a list on standard
// input and for several PATHs from the current folder.
TEST(CliProject, FoundFromThePathUpwardToTheTopOfTheWorkTree)
{
    const std::string minLines6 = "[Search]\nmin-lines = 6\n";
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files; // below the temporary folder
        std::vector<std::string> args;                          // run in proj/
        std::string used;                                       // the project file, "" for none
    } cases[] = {
        {"at the work tree's top", {{"proj/.twinwatch.ini", minLines6}}, {"src"}, "proj/.twinwatch.ini"},
        {"in the searched folder", {{"proj/src/.twinwatch.ini", minLines6}}, {"src"}, "proj/src/.twinwatch.ini"},
        {"above the work tree's top", {{".twinwatch.ini", minLines6}}, {"src"}, ""},
        {"a file searched", {{"proj/.twinwatch.ini", minLines6}}, {"src/a.pas"}, "proj/.twinwatch.ini"},
        {"from a list file's folder",
         {{"lists/.twinwatch.ini", minLines6}, {"lists/.git", ""}, {"lists/list.txt", "src\n"}},
         {"-l", "../lists/list.txt"},
         "lists/.twinwatch.ini"},
        {"several PATHs: from the current folder", {{"proj/.twinwatch.ini", minLines6}, {"proj/src/.twinwatch.ini", "x"}},
         {"src/a.pas", "src/b.pas"}, "proj/.twinwatch.ini"},
    };
    for (const auto& c : cases) {
        TempDir root, scratch;
        WriteProject(root);
        for (const auto& [name, text] : c.files)
            root.Write(name, text);
        const Result r = RunCli(scratch, c.args, root.str() + "/proj");
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        if (c.used.empty()) {
            EXPECT_EQ(PairCount(r), 1) << c.name;
            EXPECT_EQ(r.err, "") << c.name;
        } else {
            EXPECT_EQ(PairCount(r), 0) << c.name << ": " << r.out;
            EXPECT_EQ(r.err, "twinwatch-cli: settings of \"" + root.str() + "/" + c.used + "\"\n") << c.name;
        }
    }

    // A list on standard input: from the current folder, here proj/src.
    TempDir root, scratch;
    WriteProject(root);
    root.Write("proj/src/.twinwatch.ini", minLines6);
    const Result piped = RunCli(scratch, {"-q", "-l", "-"}, root.str() + "/proj/src", "a.pas\nb.pas\n");
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(PairCount(piped), 0) << piped.out;
    EXPECT_EQ(piped.err, "");
}

// An option on the command line goes before the key of the same meaning.
TEST(CliProject, TheCommandLineGoesBeforeTheProjectFile)
{
    const struct {
        const char* name;
        std::string project;         // [Search] keys
        std::vector<std::string> args; // before the PATH
        int pairs;
    } cases[] = {
        {"min-lines", "min-lines = 6", {}, 0},
        {"-m over min-lines", "min-lines = 6", {"-m", "4"}, 1},
        {"--min-lines= over min-lines", "min-lines = 6", {"--min-lines=5"}, 1},
        {"start-line", "start-line = begin", {}, 0},
        {"-s over start-line", "start-line = begin", {"-s", "implementation"}, 1},
        {"extensions", "extensions = inc", {}, -1}, // no source file: exit 2
        {"--extensions over extensions", "extensions = inc", {"--extensions", "pas"}, 1},
        {"exclude", "exclude = src/b.pas", {}, 0},
        {"--exclude over exclude", "exclude = src/b.pas\nexclude = src/a.pas", {"--exclude", "none"}, 1},
        {"min-tokens", "skip-comments = 1\nmin-tokens = 0", {}, 1},
        {"--min-tokens over min-tokens", "skip-comments = 1\nmin-tokens = 0", {"--min-tokens", "99"}, 0},
        {"a switch on the command line adds to the file", "min-tokens = 100", {"--skip-comments"}, 0},
    };
    for (const auto& c : cases) {
        TempDir root, scratch;
        WriteProject(root);
        root.Write("proj/.twinwatch.ini", "[Search]\n" + c.project + "\n");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-q", "-r", root.str() + "/proj"});
        const Result r = RunCli(scratch, args);
        if (c.pairs < 0) {
            EXPECT_EQ(r.exitCode, 2) << c.name;
            EXPECT_NE(r.err.find("No files found"), std::string::npos) << c.name << ": " << r.err;
            continue;
        }
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        EXPECT_EQ(PairCount(r), c.pairs) << c.name << ": " << r.out;
    }
}

// The baseline and the exclude patterns of a project file are relative to its folder,
// wherever the program runs and whichever folder below it is searched; --exclude keeps
// its meaning, relative to the searched folder.
TEST(CliProject, BaselineAndExcludesAreRelativeToTheProjectFilesFolder)
{
    TempDir root, scratch;
    WriteProject(root);
    root.Write("proj/src/gen/c.pas", Block("x"));
    root.Write("proj/src/old/gen/d.pas", Block("x"));
    const std::string proj = root.str() + "/proj";
    root.Write("proj/ci/README", "");
    // A baseline that knows the pair of a.pas and b.pas, made from the project's folder.
    Result made = RunCli(scratch, {"-q", "-r", "--exclude", "**/gen/**", "-f", "json", "-o", "ci/known.json", "src"}, proj);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    root.Write("proj/.twinwatch.ini", "[Search]\nbaseline = ci/known.json\nexclude = src/gen/**\n");

    // From the project's folder: the baseline leaves out a~b; src/gen/c.pas is excluded,
    // src/old/gen/d.pas is not (the pattern is anchored at the project's folder).
    const std::string knownPair = "src/a.pas:2-6  src/b.pas:2-6";
    const Result inProject = RunCli(scratch, {"-q", "-r", "--fail-on-duplicates", "src"}, proj);
    EXPECT_EQ(inProject.exitCode, 1) << inProject.err;
    EXPECT_EQ(inProject.out.find(knownPair), std::string::npos) << inProject.out;
    EXPECT_EQ(inProject.out.find("gen/c.pas"), std::string::npos) << inProject.out;
    EXPECT_NE(inProject.out.find("src/old/gen/d.pas"), std::string::npos) << inProject.out;
    // Without the baseline key the pair is there.
    root.Write("proj/.twinwatch.ini", "[Search]\nexclude = src/gen/**\n");
    EXPECT_NE(RunCli(scratch, {"-q", "-r", "src"}, proj).out.find(knownPair), std::string::npos);
    root.Write("proj/.twinwatch.ini", "[Search]\nbaseline = ci/known.json\nexclude = src/gen/**\n");

    // Run from elsewhere, the program finds the same baseline and excludes the same file.
    const Result elsewhere = RunCli(scratch, {"-q", "-r", "--fail-on-duplicates", proj + "/src"}, scratch.str());
    EXPECT_EQ(elsewhere.exitCode, 1) << elsewhere.err;
    EXPECT_EQ(elsewhere.err.find("known.json"), std::string::npos) << elsewhere.err;
    EXPECT_EQ(elsewhere.out.find("gen/c.pas"), std::string::npos) << elsewhere.out;
    EXPECT_NE(elsewhere.out.find("src/old/gen/d.pas"), std::string::npos) << elsewhere.out;

    // --exclude replaces the file's patterns and is relative to the searched folder.
    const Result cli = RunCli(scratch, {"-q", "-r", "--exclude", "old/**", "src"}, proj);
    EXPECT_NE(cli.out.find("src/gen/c.pas"), std::string::npos) << cli.out;
    EXPECT_EQ(cli.out.find("d.pas"), std::string::npos) << cli.out;

    // A baseline the file names that is not there is an error naming it.
    root.Write("proj/.twinwatch.ini", "[Search]\nbaseline = ci/missing.json\n");
    const Result missing = RunCli(scratch, {"-q", "-r", "src"}, proj);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find(proj + "/ci/missing.json"), std::string::npos) << missing.err;
}

// A key it does not know or a value that does not fit ends the run before any search,
// naming the file, the line and the key.
TEST(CliProject, FaultsInTheFileEndTheRunNamingFileLineAndKey)
{
    const struct {
        std::string text;
        std::string message; // after "twinwatch-cli: FILE:"
    } cases[] = {
        {"[Search]\nmin-lines = 6\nrecurse = 1\n", "3: unknown key \"recurse\""},
        {"[Search]\n\nwhole-file = true\n", "3: key \"whole-file\": \"true\" is no valid value (expected 0 or 1)"},
        {"[Search]\nmin-lines = -2\n", "2: key \"min-lines\": \"-2\" is no valid value (expected a whole number"},
        {"[Search]\nthreshold = 150\n", "2: key \"threshold\": \"150\" is no valid value (expected a number from 0 to 100)"},
        {"[Search]\nstart-line = a\nstart-line = b\n", "3: key \"start-line\" is given twice (first on line 2)"},
        {"[Config]\nMinLines = 6\n", "1: unknown section [Config]"},
    };
    for (const auto& c : cases) {
        TempDir root, scratch;
        WriteProject(root);
        const std::string file = root.Write("proj/.twinwatch.ini", c.text);
        const Result r = RunCli(scratch, {"-r", "src"}, root.str() + "/proj");
        EXPECT_EQ(r.exitCode, 2) << c.text;
        EXPECT_EQ(r.out, "") << c.text;
        EXPECT_EQ(r.err.rfind("twinwatch-cli: " + file + ":" + c.message, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// Several PATHs give the report of a list file naming them, and so does that list piped
// to "-l -".
TEST(CliProject, SeveralPathsAndAListOnStandardInputAreOneListFile)
{
    TempDir root, scratch;
    root.Write(".git/HEAD", "");
    root.Write("src/a.pas", Block("x"));
    root.Write("src/sub/b.pas", Block("x") + "  more;\n");
    root.Write("tests/c.pas", Block("x"));
    root.Write("other/d.pas", Block("x"));
    const std::string list = "src\ntests\nother/d.pas\n";
    root.Write("list.txt", list);
    const std::vector<std::string> options{"-r", "-f", "json"};
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), options.begin(), options.end());
        return RunCli(scratch, args, root.str());
    };
    const Result asList = run({"-l", "list.txt"});
    ASSERT_EQ(asList.exitCode, 0) << asList.err;
    ASSERT_NE(asList.out.find("other/d.pas"), std::string::npos) << asList.out;
    const Result several = run({"src", "tests", "other/d.pas"});
    ASSERT_EQ(several.exitCode, 0) << several.err;
    EXPECT_EQ(WithoutTime(several.out), WithoutTime(asList.out));
    std::vector<std::string> piped = options;
    piped.insert(piped.end(), {"-l", "-"});
    const Result fromPipe = RunCli(scratch, piped, root.str(), list);
    ASSERT_EQ(fromPipe.exitCode, 0) << fromPipe.err;
    EXPECT_EQ(WithoutTime(fromPipe.out), WithoutTime(asList.out));

    // A line of the piped list that names nothing is told with its line number.
    const Result miss = RunCli(scratch, {"-q", "-l", "-"}, root.str(), "src\nnone\n");
    EXPECT_EQ(miss.exitCode, 0);
    EXPECT_NE(miss.err.find("-:2: \"none\" names no file or folder"), std::string::npos) << miss.err;

    // A PATH among several that does not exist ends the run, and so do usage faults.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } faults[] = {
        {{"src", "tset"}, "\"tset\" does not exist"},
        {{"-l", "-", "-"}, "\"-\" (the list on standard input) is given more than once"},
        {{"--max-size", "0", "src"}, "--max-size needs a size above 0"},
        {{"--max-size", "10tb", "src"}, "not \"10tb\""},
        {{"--max-size=", "src"}, "not \"\""},
        {{"--max-size", "99999999999gb", "src"}, "not \"99999999999gb\""},
        {{"--fail-on-empty=1", "src"}, "--fail-on-empty takes no value"},
    };
    for (const auto& f : faults) {
        const Result r = RunCli(scratch, f.args, root.str());
        EXPECT_EQ(r.exitCode, 2) << f.message;
        EXPECT_NE(r.err.find(f.message), std::string::npos) << r.err;
    }
}

// Files over --max-size are left out, each named in a warning and in the json report's
// skipped list, without changing the exit code as an unreadable file does.
TEST(CliProject, FilesOverTheSizeLimitAreNamedButChangeNoExitCode)
{
    TempDir root, scratch;
    root.Write("a.pas", Block("x"));
    root.Write("b.pas", Block("x"));
    const std::string big = root.Write("big.pas", Block("x") + std::string(2000, ' ') + "\n");
    const struct {
        std::string size;
        bool leftOut;
    } sizes[] = {{"1kb", true}, {"2070", true}, {"2071", false}, {"3K", false}, {"1mb", false}};
    for (const auto& s : sizes) {
        const std::string report = scratch.str() + "/report.json";
        const Result r = RunCli(scratch, {"--max-size", s.size, "--fail-on-duplicates", "-f", "json", "-o", report, root.str()});
        EXPECT_EQ(r.exitCode, 1) << s.size << ": " << r.err;
        const std::string json = ReadAll(report);
        const std::string warning = "twinwatch-cli: warning: \"" + big + "\" is larger than --max-size (";
        if (s.leftOut) {
            EXPECT_NE(r.err.find(warning), std::string::npos) << s.size << ": " << r.err;
            EXPECT_NE(json.find("\"skipped\": [\n    {\"name\": \"" + big + "\", \"reason\": \"2071 bytes, more than the largest size of "),
                      std::string::npos)
                << s.size << ": " << json;
            EXPECT_NE(json.find("\"files_read\": 2,"), std::string::npos) << json;
        } else {
            EXPECT_EQ(r.err.find(warning), std::string::npos) << s.size << ": " << r.err;
            EXPECT_EQ(json.find("\"skipped\""), std::string::npos) << s.size << ": " << json;
        }
    }
    // In sarif, a notification of level warning, the run a success.
    const Result sarif = RunCli(scratch, {"-q", "--max-size", "1kb", "-f", "sarif", root.str()});
    EXPECT_EQ(sarif.exitCode, 0) << sarif.err;
    EXPECT_NE(sarif.out.find("\"executionSuccessful\": true, \"toolExecutionNotifications\": [\n      {\"level\": \"warning\", "
                             "\"message\": {\"text\": \"Left out: 2071 bytes, more than the largest size of 1024\"}"),
              std::string::npos)
        << sarif.out;
    // Also a file named directly.
    const Result named = RunCli(scratch, {"-q", "--max-size", "100b", root.str() + "/a.pas", root.str() + "/b.pas", big});
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_EQ(named.err, "twinwatch-cli: warning: \"" + big + "\" is larger than --max-size (2071 bytes, more than the "
                             "largest size of 100); left out\n");
}

// --fail-on-empty ends with 2 when no line at all was read for comparing; without it a
// warning still tells how many files held no marker line.
TEST(CliProject, ASearchThatReadsNoLine)
{
    TempDir root, scratch;
    root.Write("a.pas", Block("x"));
    root.Write("b.pas", "program b;\nbegin\nend.\n");
    const std::string noMarker = "twinwatch-cli: warning: 1 of 2 files hold no start marker line \"IMPLEMENTATION\"";
    const std::string mistyped = "twinwatch-cli: warning: 2 of 2 files hold no start marker line \"IMPLEMENTATON\"";
    const std::string empty = "twinwatch-cli: no line was read for comparing (--fail-on-empty)\n";
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> said;
        std::vector<std::string> unsaid;
    } cases[] = {
        {{}, 0, {noMarker}, {empty}},
        {{"--fail-on-empty"}, 0, {noMarker}, {empty}},
        {{"--whole-file"}, 0, {}, {noMarker}},
        {{"-s", "implementaton"}, 0, {mistyped}, {empty}},
        {{"-s", "implementaton", "--fail-on-empty"}, 2, {mistyped, empty}, {}},
        {{"--fail-on-empty", "-f", "json", "-o", scratch.str() + "/r.json", "-s", "x"}, 2, {empty}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(root.str());
        const Result r = RunCli(scratch, args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        for (const std::string& text : c.said)
            EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
        for (const std::string& text : c.unsaid)
            EXPECT_EQ(r.err.find(text), std::string::npos) << r.err;
    }
    // The report is written all the same.
    EXPECT_NE(ReadAll(scratch.str() + "/r.json").find("\"lines_stored\": 0,"), std::string::npos);
    // A folder with only a .git store holds no source file.
    TempDir repo;
    repo.Write(".git/a.pas", Block("x"));
    const Result git = RunCli(scratch, {"-r", repo.str()});
    EXPECT_EQ(git.exitCode, 2);
    EXPECT_NE(git.err.find("No files found in"), std::string::npos) << git.err;
}
