// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real twinwatch-cli on fixture folders and checks its output and exit codes.
#include "tests/cli/CliRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

using namespace tw::test;


TEST(Cli, TextReportAndExitCodes)
{
    TempDir src, scratch;
    const auto a = src.Write("a.pas", Block("x"));
    const auto b = src.Write("sub/b.pas", Block("x"));

    // Without -r the subfolder is skipped: one file of six lines, and with no pair the exit code
    // is 0.
    Result flat = RunCli(scratch, {src.str()});
    EXPECT_EQ(flat.exitCode, 0) << flat.err;
    EXPECT_EQ(flat.out.rfind("Read 6 lines in 1 files and found 0 duplicates in ", 0), 0u) << flat.out;

    // --fail-on-duplicates turns a found pair into exit code 1. Without that option a pair still
    // exits 0, as the later --min-lines run shows.
    Result deep = RunCli(scratch, {"-r", "--fail-on-duplicates", src.str()});
    EXPECT_EQ(deep.exitCode, 1);
    EXPECT_NE(deep.out.find(" s. Compared 10 lines. Duplicated 10 of 10 code lines (100.00 %)\n" + a + ":2-6  " + b + ":2-6  length 5  checksum "),
              std::string::npos)
        << deep.out;
    EXPECT_EQ(deep.err, ""); // no progress display when stderr is not a terminal

    // The only shared block is five lines long, so asking for at least six leaves nothing to
    // report.
    Result bigger = RunCli(scratch, {"-r", "--min-lines", "6", src.str()});
    EXPECT_NE(bigger.out.find("found 0 duplicates"), std::string::npos) << bigger.out;
}

// Every case must fail with exit code 2, print its message on stderr and leave stdout empty. That
// holds for bad options and for missing or unusable paths and baselines alike.
TEST(Cli, ErrorsGoToStderrWithExitCodeTwo)
{
    TempDir src, scratch;
    src.Write("a.pas", Block("x"));
    // A folder that exists but holds no source files, for the "No files found" case.
    std::filesystem::create_directory(scratch.path() / "empty-folder");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "no PATH given"},
        {{"--bogus", "."}, "unknown option \"--bogus\""},
        {{"-m"}, "-m needs a value"},
        {{"-f", "pdf", "."}, "unknown format \"pdf\""},
        {{scratch.str() + "/empty-folder"}, "No files found in \"" + scratch.str() + "/empty-folder\""},
        {{scratch.str() + "/no-such-folder"}, "\"" + scratch.str() + "/no-such-folder\" does not exist"},
        {{"-m", "-1", "."}, "--min-lines needs a number of lines, not -1"},
        {{"-m", "99999999999", "."}, "--min-lines 99999999999 is too large (at most 2147483647)"},
        {{"-o", scratch.str() + "/missing/dir/out.txt", src.str() + "/a.pas"}, scratch.str() + "/missing/dir/out.txt"},
        {{"--extensions", "pas,", "."}, "--extensions: the list of file extensions \"pas,\" holds an empty item"},
        {{"--extensions=src/*.pas", "."}, "\"src/*.pas\" is no file extension"},
        {{"--exclude=", "."}, "--exclude needs a pattern"},
        {{"--whole-file=1", "."}, "--whole-file takes no value"},
        {{"--baseline"}, "--baseline needs a value"},
        {{"-f", "sarif", "--baseline", scratch.str() + "/none.json", src.str()},
         "baseline \"" + scratch.str() + "/none.json\": "},
    };
    // RunCli gets no folder here, so a "." in the arguments names the directory the test binary
    // runs in.
    for (const auto& c : cases) {
        Result r = RunCli(scratch, c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // One line naming the fault, and for bad usage a hint at --help.
        const auto lines = std::count(r.err.begin(), r.err.end(), '\n');
        // One newline for the message alone, or two when the program adds a "Try" line.
        EXPECT_EQ(lines, r.err.find("Try") == std::string::npos ? 1 : 2) << r.err;
        EXPECT_EQ(r.out, "") << c.message;
    }
}

// File names with a comma, double quotes and a UTF-8 letter check the CSV quoting and the JSON
// escaping. The xls report is then compared cell by cell against the CSV.
TEST(Cli, CsvAndJsonReports)
{
    TempDir src, scratch;
    // A comma and quotes in the name force CSV quoting, and the CSV doubles each inner quote.
    const auto a = src.Write("a, \"quoted\".pas", Block("x"));
    const auto b = src.Write("b\xC3\xA4.pas", Block("x"));
    const auto csvFile = scratch.str() + "/report.csv";
    Result csv = RunCli(scratch, {"-q", "--format=csv", "-o", csvFile, "--start-line", "implementation", src.str()});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const std::string table = ReadAll(csvFile);
    // The header is matched exactly, spelling included, with CRLF line ends.
    const std::string header = "#,Occurences,Source,Destination,Source from,Source to,Destination from,Destination to,Length\r\n";
    ASSERT_EQ(table.rfind(header, 0), 0u) << table;
    EXPECT_NE(table.find(",2,\"" + src.str() + "/a, \"\"quoted\"\".pas\"," + b + ",2,6,2,6,5\r\n"), std::string::npos)
        << table;

    const auto jsonFile = scratch.str() + "/report.json";
    // 12 lines are read, 6 per file, but only 10 are compared because the two marker lines are
    // left out.
    Result json = RunCli(scratch, {"-q", "-f", "json", "-o", jsonFile, src.str()});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // An independent reader checks the document and its figures.
    const std::string check = "/usr/bin/python3 -c \"import json,sys; d=json.load(open(sys.argv[1])); "
                              "e=d['duplicates'][0]; g=d['groups'][0]; "
                              "assert d['files_read']==2 and d['lines_read']==12 and d['lines_compared']==10, d; "
                              "assert e['occurrences']==2 and e['length']==5 and e['source']['first_line']==2, e; "
                              "assert e['dest']['file'].endswith('b\\u00e4.pas') and e['source']['file'].endswith('\\\"quoted\\\".pas'), e; "
                              "assert g['checksum']==e['checksum'] and len(g['checksum'])==8 and g['occurrences']==2 and g['length']==5, g\" "
        + Quote(jsonFile);
    // std::system returns 0 only when python exits normally, that is, when every assert passed.
    EXPECT_EQ(std::system(check.c_str()), 0) << ReadAll(jsonFile);
    (void)a;

    // The spreadsheet holds the same table as the csv report, read back by xlrd, its
    // numbers as number cells.
    const auto xlsFile = scratch.str() + "/report.xls";
    Result xls = RunCli(scratch, {"-q", "-f", "xls", "-o", xlsFile, src.str()});
    ASSERT_EQ(xls.exitCode, 0) << xls.err;
    // In xlrd, cell type 2 is a number cell. Numbers are turned into integer strings so that rows
    // compare equal to csv.reader's strings. Columns 1 and 4 to 8 are the occurrence count, the
    // four line numbers and the length.
    const std::string compare = "/usr/bin/python3 -c \"import xlrd, csv, sys; s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0); "
                                "rows = [[str(int(s.cell_value(r, c))) if s.cell_type(r, c) == 2 else s.cell_value(r, c) for c in range(s.ncols)] for r in range(s.nrows)]; "
                                "table = list(csv.reader(open(sys.argv[2], newline='', encoding='utf-8'))); "
                                "assert rows == table, (rows, table); "
                                "assert all(s.cell_type(r, c) == 2 for r in range(1, s.nrows) for c in (1, 4, 5, 6, 7, 8)), 'numbers'\" "
        + Quote(xlsFile) + " " + Quote(csvFile);
    EXPECT_EQ(std::system(compare.c_str()), 0);

    // A spreadsheet cannot go to stdout, so xls without -o is a usage error.
    Result noTarget = RunCli(scratch, {"-f", "xls", src.str()});
    EXPECT_EQ(noTarget.exitCode, 2);
    EXPECT_NE(noTarget.err.find("--format xls needs --output FILE"), std::string::npos) << noTarget.err;
}

namespace {

// Block with Count lines of its own inserted after the marker: the same block, moved down.
std::string MovedBlock(const std::string& stem, const std::string& filler, int count)
{
    std::string text = Block(stem);
    std::string inserted;
    for (int k = 0; k < count; ++k)
        inserted += "  " + filler + std::to_string(k) + " := 0;\n";
    return text.insert(std::string("implementation\n").size(), inserted);
}

} // namespace

// The code has no "implementation" line, so comparison only happens with --whole-file. The same
// lines sit in files of four kinds, and only the --extensions and --exclude options decide which
// of them are read.
TEST(Cli, SourceKindsWholeFilesAndExcludes)
{
    TempDir src, scratch;
    std::string code; // no marker line at all
    for (int k = 1; k <= 5; ++k)
        code += "x" + std::to_string(k) + " := " + std::to_string(k) + ";\n";
    const auto a = src.Write("a.PP", code);
    const auto b = src.Write("inc/b.inc", "{ header }\n" + code);
    src.Write("backup/c.pas", code);
    src.Write("d.txt", code);

    // Extensions are matched regardless of case, since a.PP is read. The three files give 5 + 6 +
    // 5 = 16 lines, and with no marker line none of them is compared.
    Result marker = RunCli(scratch, {"-r", "--extensions", "pas,pp,inc", src.str()});
    EXPECT_EQ(marker.exitCode, 0) << marker.err;
    EXPECT_EQ(marker.out.rfind("Read 16 lines in 3 files and found 0 duplicates", 0), 0u) << marker.out;

    Result whole = RunCli(scratch, {"-r", "--extensions=PAS,pp,.inc", "--whole-file", "--exclude", "backup/**",
                                    "--exclude", "*.txt", src.str()});
    EXPECT_EQ(whole.exitCode, 0) << whole.err;
    const auto lines = Lines(whole.out);
    ASSERT_EQ(lines.size(), 2u) << whole.out;
    // Exactly two lines: the summary and the one pair.
    EXPECT_EQ(lines[0].rfind("Read 11 lines in 2 files and found 1 duplicates", 0), 0u) << whole.out;
    EXPECT_EQ(lines[1].rfind(a + ":1-5  " + b + ":2-6  length 5", 0), 0u) << whole.out;
}

// The baseline is the run's own json report. Moving the blocks by different amounts in each file
// checks that known pairs are matched by something other than their line numbers.
TEST(Cli, BaselineLeavesOutKnownPairsWhereverTheirLinesMoved)
{
    TempDir src, scratch;
    // A name that is not UTF-8 comes back from the json report through its \udcXX escape.
    src.Write("a.pas", Block("x"));
    src.Write("b\xE4.pas", Block("x"));
    const auto baseline = scratch.str() + "/baseline.json";
    // -q with -o makes the run write only the report file.
    Result first = RunCli(scratch, {"-q", "-f", "json", "-o", baseline, src.str()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_NE(ReadAll(baseline).find("b\\udce4.pas"), std::string::npos) << ReadAll(baseline);

    // a.pas now has 9 lines and the other file 11; leaving out the two marker lines, 8 + 10 = 18
    // code lines are compared.
    src.Write("a.pas", MovedBlock("x", "p", 3));
    src.Write("b\xE4.pas", MovedBlock("x", "q", 5));
    // Exit code 0 despite --fail-on-duplicates: the only pair is known from the baseline.
    Result moved = RunCli(scratch, {"--fail-on-duplicates", "--baseline", baseline, src.str()});
    EXPECT_EQ(moved.exitCode, 0) << moved.out << moved.err;
    ASSERT_EQ(Lines(moved.out).size(), 1u) << moved.out;
    EXPECT_NE(moved.out.find("found 0 duplicates"), std::string::npos) << moved.out;
    // 10 duplicated of 18 compared is 55.555…, printed rounded as 55.56 %.
    EXPECT_NE(moved.out.find(". Left out 1 known duplicates of the baseline. Duplicated 10 of 18 code lines (55.56 %)\n"), std::string::npos) << moved.out;

    // A new copy is reported and fails the run; the known pair stays out of the report.
    const auto c = src.Write("c.pas", Block("y"));
    const auto d = src.Write("d.pas", MovedBlock("y", "r", 1));
    const auto report = scratch.str() + "/report.json";
    // With the report going to a file, the test expects the summary on stderr.
    Result added = RunCli(scratch, {"--fail-on-duplicates", "--baseline=" + baseline, "-f", "json", "-o", report,
                                    src.str()});
    EXPECT_EQ(added.exitCode, 1) << added.err;
    EXPECT_NE(added.err.find("found 1 duplicates"), std::string::npos) << added.err;
    EXPECT_NE(added.err.find("Left out 1 known duplicates"), std::string::npos) << added.err;
    const std::string check = "/usr/bin/python3 -c \"import json,sys; d=json.load(open(sys.argv[1])); "
                              "assert d['baseline_known']==1, d; assert len(d['duplicates'])==1 and len(d['groups'])==1, d; "
                              "e=d['duplicates'][0]; assert (e['source']['file'], e['dest']['file'])==(sys.argv[2], sys.argv[3]), e; "
                              "assert (e['dest']['first_line'], e['dest']['last_line'])==(3, 7), e\" "
        + Quote(report) + " " + Quote(c) + " " + Quote(d);
    EXPECT_EQ(std::system(check.c_str()), 0) << ReadAll(report);

    // Without the baseline both pairs are back.
    Result plain = RunCli(scratch, {"--fail-on-duplicates", src.str()});
    EXPECT_EQ(plain.exitCode, 1);
    // Without the baseline: the summary line and two pair lines.
    EXPECT_EQ(Lines(plain.out).size(), 3u) << plain.out;
}

// Each case is a baseline file that is broken either as JSON or in its layout. Every one must end
// the run with exit code 2 and a single stderr line naming the program, the baseline path and the
// problem.
TEST(Cli, BaselineThatCannotBeUsedIsAUsageError)
{
    TempDir src, scratch;
    src.Write("a.pas", Block("x"));
    const struct {
        const char* content;
        const char* problem;
    } cases[] = {
        {"{\"duplicates\": [", "not JSON: line 1, column 17: the document ends early"},
        {"{\"duplicates\": []} x", "not JSON: line 1, column 20: unexpected text after the end"},
        {"{\"d\": \"\\ud800\"}", "not JSON: line 1, column 14: a surrogate escape stands alone"},
        {"[1, 2]", "no \"duplicates\" list"},
        {"{\"duplicates\": {}}", "no \"duplicates\" list"},
        {"{\"duplicates\": [3]}", "duplicates[0] is not an object"},
        {"{\"duplicates\": [{\"checksum\": \"12345G78\"}]}", "duplicates[0].checksum is \"12345G78\", not eight"},
        {"{\"duplicates\": [{\"checksum\": \"0123abcd\", \"source\": {\"file\": \"a\"}}]}",
         "duplicates[0].dest is missing or not an object"},
        {"{\"duplicates\": [{\"checksum\": \"0123abcd\", \"source\": {\"file\": 7}, \"dest\": {}}]}",
         "duplicates[0].source.file is missing or not a string"},
    };
    // The same baseline.json is rewritten for each case.
    for (const auto& c : cases) {
        const auto baseline = scratch.Write("baseline.json", c.content);
        Result r = RunCli(scratch, {"--baseline", baseline, src.str()});
        EXPECT_EQ(r.exitCode, 2) << c.content;
        // Rebuilds the expected line from whatever follows the first "\": ". This checks only the
        // fixed prefix with the program name and the quoted path.
        EXPECT_EQ(r.err, "twinwatch-cli: baseline \"" + baseline + "\": " + r.err.substr(r.err.find("\": ") + 3))
            << r.err;
        EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// Runs from the sub folder to check that SARIF paths are relative to the searched folder. Moving a
// block must change the reported lines but keep the 16-character fingerprint.
TEST(Cli, SarifReportValidatesAndKeepsItsFingerprints)
{
    TempDir src, scratch;
    src.Write("a.pas", Block("x"));
    src.Write("sub/b \xC3\xA4[1].pas", Block("x"));
    // Run in sub: files are named from the folder searched (the project's root, outside a
    // git work tree and without a project file), not from where the run was started.
    const std::string folder = src.str() + "/sub";
    const auto report = scratch.str() + "/report.sarif";
    // The folder argument sets the working directory, while src.str() is what is searched.
    Result r = RunCli(scratch, {"-q", "-r", "-f", "sarif", "-o", report, src.str()}, folder);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(ReadReport(scratch, "sarif", report));
    ASSERT_EQ(lines.size(), 2u) << ReadReport(scratch, "sarif", report);
    EXPECT_EQ(lines[0], "base \"file://" + src.str() + "/\"");
    // The path is percent-encoded for the URI (space %20, ä %C3%A4, brackets %5B %5D). The message
    // text escapes the brackets for markdown instead.
    const std::string result = "result duplicated-block \"a.pas\" 2 6 -> \"sub/b%20%C3%A4%5B1%5D.pas\" 2 6 "
                               "\"Lines 2-6 are duplicated at lines 2-6 of [sub/b \\u00e4\\\\[1\\\\].pas](1).\" ";
    ASSERT_EQ(lines[1].substr(0, result.size()), result) << lines[1];
    const std::string fingerprint = lines[1].substr(result.size());
    // The fingerprint is whatever follows the fixed part, 16 characters.
    EXPECT_EQ(fingerprint.size(), 16u) << lines[1];

    // The lines moved, the finding is the same.
    src.Write("a.pas", MovedBlock("x", "p", 2));
    // Two filler lines move a.pas's copy from 2-6 to 4-8.
    Result again = RunCli(scratch, {"-q", "-r", "-f", "sarif", "-o", report, src.str()}, folder);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const auto moved = Lines(ReadReport(scratch, "sarif", report));
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NE(moved[1].find("\"a.pas\" 4 8 -> "), std::string::npos) << moved[1];
    EXPECT_EQ(moved[1].substr(moved[1].size() - 16), fingerprint);

    // No pair: still a valid log, with no result.
    Result none = RunCli(scratch, {"-q", "-f", "sarif", "-o", report, src.str() + "/a.pas"});
    ASSERT_EQ(none.exitCode, 0) << none.err;
    // Only the "base" line remains: a single file gives no result.
    EXPECT_EQ(Lines(ReadReport(scratch, "sarif", report)).size(), 1u) << ReadReport(scratch, "sarif", report);
}

// Each file holds the same five lines twice, at 2-6 and at 8-12, separated by one distinct line.
// The expected output is three pairs, each giving one issue per side.
TEST(Cli, CodeClimateReportHasOneIssuePerSideWithUniqueFingerprints)
{
    TempDir src, scratch;
    // The same block twice in each file: pairs alike in checksum and files, told apart
    // only by their order.
    const std::string body = Block("x").substr(std::string("implementation\n").size());
    // Lines of a.pas: 1 marker, 2-6 block, 7 "a;", 8-12 the same assignments again.
    src.Write("a.pas", Block("x") + "a;\n" + body);
    src.Write("sub/b.pas", Block("x") + "b;\n" + body);
    // Runs inside src on ".", so issue paths read "a.pas" and "sub/b.pas".
    Result r = RunCli(scratch, {"-q", "-r", "-f", "codeclimate", "-o", scratch.str() + "/cq.json", "."}, src.str());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = ReadReport(scratch, "codeclimate", scratch.str() + "/cq.json");
    const auto issues = Lines(text);
    ASSERT_EQ(issues.size(), 6u) << text; // three pairs
    // Each issue covers five lines, from begin to begin + 4.
    auto issue = [](const std::string& path, int begin) {
        return "issue \"" + path + "\" " + std::to_string(begin) + " " + std::to_string(begin + 4)
            + " duplicated-block minor ";
    };
    const struct {
        std::string start;
        std::string description;
    } expected[] = {
        {issue("a.pas", 2), "also at a.pas:8-12"},     {issue("a.pas", 8), "also at a.pas:2-6"},
        {issue("sub/b.pas", 2), "also at a.pas:2-6"}, {issue("a.pas", 2), "also at sub/b.pas:2-6"},
        {issue("sub/b.pas", 8), "also at a.pas:2-6"}, {issue("a.pas", 2), "also at sub/b.pas:8-12"},
    };
    // Issues are checked in order, two per pair, each side naming the other in its description.
    for (std::size_t k = 0; k < issues.size(); ++k) {
        EXPECT_EQ(issues[k].rfind(expected[k].start, 0), 0u) << issues[k];
        EXPECT_NE(issues[k].find(" \"Duplicated block of 5 lines, " + expected[k].description + "\""),
                  std::string::npos)
            << issues[k];
    }

    src.Write("c.pas", Block("y"));
    Result none = RunCli(scratch, {"-q", "-f", "codeclimate", "-o", scratch.str() + "/cq.json", "c.pas"}, src.str());
    ASSERT_EQ(none.exitCode, 0) << none.err;
    // With no pair the report is an empty JSON array plus a newline.
    EXPECT_EQ(ReadAll(scratch.str() + "/cq.json"), "[]\n");
}

// The block text must survive XML: the CDATA end "]]>", the markup characters, the byte \xE4 read
// as Windows-1252 and the control character \x01.
TEST(Cli, CpdReportCarriesTheBlockTextThroughXml)
{
    TempDir src, scratch;
    // A CDATA end, markup characters, a Windows-1252 letter and a control character.
    const std::string block = "implementation\n  s := 'a]]>b';\n  t := '<&>';\n  u := '\xE4';\n  v := '\x01';\n  w := 1;\n";
    src.Write("a.pas", block);
    src.Write("b & c.pas", "unit b;\n" + block);
    const auto report = scratch.str() + "/cpd.xml";
    Result r = RunCli(scratch, {"-q", "-f", "cpd", "-o", report, "."}, src.str());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The expected fragment shows \xE4 read back as ä and \x01 replaced by U+FFFD. XML 1.0 has no
    // way to hold U+0001.
    EXPECT_EQ(ReadReport(scratch, "cpd", report),
              "duplication 5 25\n"
              "file \"a.pas\" 2 6\n"
              "file \"b & c.pas\" 3 7\n"
              "fragment \"  s := 'a]]>b';\\n  t := '<&>';\\n  u := '\\u00e4';\\n  v := '\\ufffd';\\n  w := 1;\\n\"\n");
}
