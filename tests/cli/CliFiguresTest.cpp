// SPDX-License-Identifier: GPL-3.0-or-later
// How much is duplicated: the figures every report gives, held against an independent
// count (count_figures.py), the threshold gate, severity by size, the markdown report,
// several reports in one run and the sarif report's cap.
#include "tests/cli/CliRunner.h"
#include "tests/engine/EditedCopyFixture.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace tw::test;

namespace {

// Eight lines of code, the same in every place it is pasted.
std::string Routine(const std::string& name)
{
    std::string text = "procedure " + name + ";\nbegin\n";
    for (int k = 1; k <= 6; ++k)
        text += "  Value" + std::to_string(k) + " := Value" + std::to_string(k) + " * " + std::to_string(k) + " + Offset;\n";
    return text + "end;\n";
}

// Folders at three depths; comment lines, blank lines and a comment over several lines
// inside and around the blocks; one routine three times in a file (overlapping sides); a
// file without the marker; an edited copy for the searches by tokens.
void WriteTree(const TempDir& src)
{
    src.Write("a.pas", "unit a;\ninterface\nimplementation\n// about Step\n\n" + Routine("Step") + "\n{ a comment\n  over lines }\n"
                           + Routine("Step") + "(* one more *)\n" + Routine("Step"));
    src.Write("lib/b.pas", "unit b;\nimplementation\nvar X: Integer;\n" + Routine("Step") + "begin\nend.\n");
    src.Write("lib/deep/c.pas", "unit c;\n\nIMPLEMENTATION \n  // nothing yet\n" + Routine("Other") + Routine("Step"));
    src.Write("other/d.pas", "unit d;\n" + Routine("Step")); // no marker: no code lines
    src.Write("edited/e.pas", EditedOriginalUnit);
    src.Write("edited/f.pas", EditedCopyUnit);
}

// The share the json report gives, as written.
std::string JsonShare(const TempDir& scratch, const std::string& json)
{
    const Result r = RunPython(scratch, "import json,sys\nprint(json.load(open(sys.argv[1]))['statistics']['total']['percentage'])\n",
                               {json});
    return r.out.substr(0, r.out.find('\n'));
}

} // namespace

TEST(CliFigures, AgreeWithAnIndependentCount)
{
    TempDir src, scratch;
    WriteTree(src);
    const std::string json = scratch.str() + "/report.json";
    struct Case {
        std::vector<std::string> options;
        const char* kind;
    };
    for (const Case& c : std::vector<Case>{
             {{}, "lines"},
             {{"--every-run"}, "lines"},
             {{"--skip-comments", "--min-tokens", "10"}, "tokens"},
             {{"--ignore-identifiers", "--ignore-literals", "--max-gap-lines", "2", "--min-tokens", "10"}, "tokens"}}) {
        std::vector<std::string> args{"-q", "-r", "-f", "json", "-o", json};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(src.str());
        const Result r = RunCli(scratch, args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const Result counted = RunPython(scratch, ReadAll(TW_COUNT_FIGURES), {json, c.kind});
        EXPECT_EQ(counted.exitCode, 0) << (c.options.empty() ? "" : c.options[0]) << "\n" << counted.out;
        // The fixture's pairs cover part of the code, not all of it and not none.
        const std::string share = JsonShare(scratch, json);
        EXPECT_NE(share, "0.0");
        EXPECT_NE(share, "100.0");
    }
    // The root and its folders: below the folder searched, "." for itself.
    const Result folders = RunPython(
        scratch, "import json,sys\nd=json.load(open(sys.argv[1]))['statistics']\nprint(d['root']==sys.argv[2], [f['name'] for f in d['folders']])\n",
        {json, src.str()});
    EXPECT_EQ(folders.out, "True ['.', 'edited', 'lib', 'lib/deep', 'other']\n");
}

TEST(CliFigures, ThresholdPassesJustAboveTheShareAndFailsJustBelow)
{
    TempDir src, scratch;
    WriteTree(src);
    const std::string json = scratch.str() + "/report.json";
    ASSERT_EQ(RunCli(scratch, {"-q", "-r", "-f", "json", "-o", json, src.str()}).exitCode, 0);
    const double share = std::stod(JsonShare(scratch, json));
    ASSERT_GT(share, 1.0);
    char above[32], below[32];
    std::snprintf(above, sizeof above, "%.2f", share + 0.01);
    std::snprintf(below, sizeof below, "%.2f", share - 0.01);

    Result r = RunCli(scratch, {"-r", "--threshold", above, src.str()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("; threshold " + std::string(above) + " %: passed\n"), std::string::npos) << r.out;
    r = RunCli(scratch, {"-r", "--threshold", below, src.str()});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("; threshold " + std::string(below) + " %: failed\n"), std::string::npos) << r.out;

    // A baseline leaves its pairs out of the list, not out of the share: every pair counts.
    r = RunCli(scratch, {"-r", "--baseline", json, "--threshold", below, src.str()});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("found 0 duplicates"), std::string::npos) << r.out;
    // The summary goes to stderr when the report goes to a file.
    r = RunCli(scratch, {"-r", "--threshold", below, "-f", "json", "-o", json, src.str()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("%: failed"), std::string::npos) << r.err;

    for (const char* bad : {"-1", "101", "x", "5%"}) {
        r = RunCli(scratch, {"--threshold", bad, src.str()});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.err.find("--threshold"), std::string::npos) << r.err;
    }
}

TEST(CliFigures, ErrorLinesSetsSarifLevelAndCodeClimateSeverity)
{
    TempDir src, scratch;
    src.Write("a.pas", "unit a;\nimplementation\n" + Routine("Long") + Routine("Long") + "// gap\n  Small1 := 1;\n  Small2 := 2;\n  Small3 := 3;\n  Small4 := 4;\n");
    src.Write("b.pas", "unit b;\nimplementation\n  Small1 := 1;\n  Small2 := 2;\n  Small3 := 3;\n  Small4 := 4;\n");
    const std::string report = scratch.str() + "/report";
    const auto levels = [&](const std::string& format, const std::vector<std::string>& extra) {
        std::vector<std::string> args{"-q", "-f", format, "-o", report};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(src.str());
        EXPECT_EQ(RunCli(scratch, args).exitCode, 0);
        const Result r = RunPython(scratch, format == "sarif"
            ? "import json,sys\nfor x in json.load(open(sys.argv[1]))['runs'][0]['results']: print(x['properties']['length'], x['level'])\n"
            : "import json,sys\nfor x in json.load(open(sys.argv[1])): print(x['location']['lines']['end']-x['location']['lines']['begin']+1, x['severity'])\n",
            {report});
        return r.out;
    };
    // Without the option every block is a warning, as before. The bar counts code lines:
    // the comment line before the small block is not one.
    EXPECT_EQ(levels("sarif", {}), "9 warning\n4 warning\n");
    EXPECT_EQ(levels("sarif", {"--error-lines", "9"}), "9 error\n4 warning\n");
    EXPECT_EQ(levels("sarif", {"--error-lines", "10"}), "9 warning\n4 warning\n");
    EXPECT_EQ(levels("codeclimate", {}), "9 minor\n9 minor\n4 minor\n4 minor\n");
    EXPECT_EQ(levels("codeclimate", {"--error-lines", "5"}), "9 major\n9 major\n4 minor\n4 minor\n");
    EXPECT_EQ(ReadReport(scratch, "codeclimate", report).rfind("read_report failed", 0), std::string::npos);
}

TEST(CliFigures, SeveralReportsInOneRun)
{
    TempDir src, scratch;
    WriteTree(src);
    const std::string dir = scratch.str();
    // Only --report: nothing on standard output; each file as its format writes it.
    Result r = RunCli(scratch, {"-r", "--report", "sarif:" + dir + "/dup.sarif", "--report", "json:" + dir + "/dup.json",
                                "--report", "markdown:" + dir + "/dup.md", src.str()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Duplicated "), std::string::npos) << r.err;
    EXPECT_EQ(ReadReport(scratch, "sarif", dir + "/dup.sarif").rfind("read_report failed", 0), std::string::npos);
    EXPECT_EQ(RunPython(scratch, ReadAll(TW_COUNT_FIGURES), {dir + "/dup.json", "lines"}).exitCode, 0);
    EXPECT_NE(ReadAll(dir + "/dup.md").find("of the code is duplicated"), std::string::npos);

    // "-" names standard output; -f and -o stay as they are beside --report.
    r = RunCli(scratch, {"-q", "-r", "--report", "json:-", src.str()});
    EXPECT_EQ(r.out.rfind("{\n  \"format_version\": 2,", 0), 0u) << r.out.substr(0, 80);
    r = RunCli(scratch, {"-q", "-r", "-f", "csv", "--report", "text:" + dir + "/dup.txt", src.str()});
    EXPECT_EQ(r.out.rfind("#,Occurences,Source,", 0), 0u) << r.out.substr(0, 80);
    EXPECT_NE(ReadAll(dir + "/dup.txt").find("code lines"), std::string::npos);

    // One report that cannot be written costs only itself, and makes the exit code 2.
    std::remove((dir + "/dup.json").c_str());
    r = RunCli(scratch, {"-q", "-r", "--report", "sarif:" + dir + "/no/such/folder/dup.sarif", "--report",
                         "json:" + dir + "/dup.json", "--fail-on-duplicates", src.str()});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("sarif report: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("no/such/folder/dup.sarif"), std::string::npos) << r.err;
    EXPECT_EQ(RunPython(scratch, ReadAll(TW_COUNT_FIGURES), {dir + "/dup.json", "lines"}).exitCode, 0);

    for (const char* bad : {"sarif", "sarif:", "nope:x.txt"}) {
        r = RunCli(scratch, {"--report", bad, src.str()});
        EXPECT_EQ(r.exitCode, 2) << bad;
    }
}

TEST(CliFigures, SarifKeepsTheLongestPairsAndSaysHowManyItLeftOut)
{
    TempDir src, scratch;
    WriteTree(src);
    const std::string sarif = scratch.str() + "/dup.sarif";
    const std::string json = scratch.str() + "/dup.json";
    Result r = RunCli(scratch, {"-r", "--sarif-max-results", "2", "--report", "sarif:" + sarif, "--report", "json:" + json,
                                src.str()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("warning: sarif report: Left out "), std::string::npos) << r.err;
    // The two longest of the json report's pairs (the earlier of equal lengths), in its order.
    const Result check = RunPython(scratch, R"(
import json, sys
pairs = json.load(open(sys.argv[2]))["duplicates"]
run = json.load(open(sys.argv[1]))["runs"][0]
order = sorted(range(len(pairs)), key=lambda k: (-pairs[k]["length"], k))[:2]
want = [(pairs[k]["source"]["first_line"], pairs[k]["dest"]["first_line"]) for k in sorted(order)]
got = [(x["locations"][0]["physicalLocation"]["region"]["startLine"],
        x["relatedLocations"][0]["physicalLocation"]["region"]["startLine"]) for x in run["results"]]
notes = [n["message"]["text"] for n in run["invocations"][0]["toolExecutionNotifications"]]
print(len(pairs) > 2, got == want, notes == ["Left out %d of %d pairs: the report holds the 2 longest (change the number with --sarif-max-results)." % (len(pairs) - 2, len(pairs))],
      run["invocations"][0]["executionSuccessful"], run["properties"]["duplication"]["total"]["percentage"] > 0)
)", {sarif, json});
    EXPECT_EQ(check.out, "True True True True True\n");
    EXPECT_EQ(ReadReport(scratch, "sarif", sarif).rfind("read_report failed", 0), std::string::npos)
        << ReadReport(scratch, "sarif", sarif);
}

TEST(CliFigures, MarkdownGivesTheFiguresFoldersAndLargestBlocks)
{
    TempDir src, scratch;
    WriteTree(src);
    src.Write("lib/we|ird `name`.pas", "unit w;\nimplementation\n" + Routine("Step"));
    const Result r = RunCli(scratch, {"-q", "-r", "-f", "markdown", "--threshold", "99", src.str()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("## Duplicated code\n\n**", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("Threshold 99.00 %: **passed**."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("| `lib` | 3 | "), std::string::npos) << r.out;
    // A name with a bar and backticks stays one cell, shown as written.
    EXPECT_NE(r.out.find("| ``" + src.str() + "/lib/we\\|ird `name`.pas:3-11`` |"), std::string::npos) << r.out;
    for (const std::string& row : Lines(r.out)) {
        if (row.rfind("| ", 0) != 0)
            continue;
        // Bars that part cells: all but the escaped ones.
        const auto bars = std::count(row.begin(), row.end(), '|') - std::count(row.begin(), row.end(), '\\');
        const bool folderRow = row.find("Folder") != std::string::npos || row.find(" % |") != std::string::npos;
        EXPECT_EQ(bars, folderRow ? 6 : 5) << row;
    }
}
