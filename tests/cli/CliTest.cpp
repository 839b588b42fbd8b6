// Runs the real twinwatch-cli on fixture folders and checks its output and exit codes.
#include "CliRunner.h"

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

    Result flat = RunCli(scratch, {src.str()});
    EXPECT_EQ(flat.exitCode, 0) << flat.err;
    EXPECT_EQ(flat.out.rfind("Read 6 lines in 1 files and found 0 duplicates in ", 0), 0u) << flat.out;

    Result deep = RunCli(scratch, {"-r", "--fail-on-duplicates", src.str()});
    EXPECT_EQ(deep.exitCode, 1);
    EXPECT_NE(deep.out.find(" s. Compared 10 lines\n" + a + ":2-6  " + b + ":2-6  length 5  checksum "),
              std::string::npos)
        << deep.out;
    EXPECT_EQ(deep.err, ""); // no progress display when stderr is not a terminal

    Result bigger = RunCli(scratch, {"-r", "--min-lines", "6", src.str()});
    EXPECT_NE(bigger.out.find("found 0 duplicates"), std::string::npos) << bigger.out;
}

TEST(Cli, ErrorsGoToStderrWithExitCodeTwo)
{
    TempDir src, scratch;
    src.Write("a.pas", Block("x"));
    std::filesystem::create_symlink(src.path() / "nowhere", src.path() / "b.pas");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "no PATH given"},
        {{"--bogus", "."}, "unknown option \"--bogus\""},
        {{"-m"}, "-m needs a value"},
        {{"-f", "pdf", "."}, "unknown format \"pdf\""},
        {{scratch.str() + "/empty-folder"}, "No files found in \"" + scratch.str() + "/empty-folder\""},
        {{src.str()}, src.str() + "/b.pas"},
        {{"-o", scratch.str() + "/missing/dir/out.txt", src.str() + "/a.pas"}, scratch.str() + "/missing/dir/out.txt"},
    };
    for (const auto& c : cases) {
        Result r = RunCli(scratch, c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // One line naming the fault, and for bad usage a hint at --help.
        const auto lines = std::count(r.err.begin(), r.err.end(), '\n');
        EXPECT_EQ(lines, r.err.find("Try") == std::string::npos ? 1 : 2) << r.err;
        EXPECT_EQ(r.out, "") << c.message;
    }
}

TEST(Cli, CsvAndJsonReports)
{
    TempDir src, scratch;
    const auto a = src.Write("a, \"quoted\".pas", Block("x"));
    const auto b = src.Write("b\xC3\xA4.pas", Block("x"));
    const auto csvFile = scratch.str() + "/report.csv";
    Result csv = RunCli(scratch, {"-q", "--format=csv", "-o", csvFile, "--start-line", "implementation", src.str()});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const std::string table = ReadAll(csvFile);
    const std::string header = "#,Occurences,Source,Destination,Source from,Source to,Destination from,Destination to,Length\r\n";
    ASSERT_EQ(table.rfind(header, 0), 0u) << table;
    EXPECT_NE(table.find(",2,\"" + src.str() + "/a, \"\"quoted\"\".pas\"," + b + ",2,6,2,6,5\r\n"), std::string::npos)
        << table;

    const auto jsonFile = scratch.str() + "/report.json";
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
    EXPECT_EQ(std::system(check.c_str()), 0) << ReadAll(jsonFile);
    (void)a;

    // The spreadsheet holds the same table as the csv report, read back by xlrd.
    const auto xlsFile = scratch.str() + "/report.xls";
    Result xls = RunCli(scratch, {"-q", "-f", "xls", "-o", xlsFile, src.str()});
    ASSERT_EQ(xls.exitCode, 0) << xls.err;
    const std::string compare = "/usr/bin/python3 -c \"import xlrd, csv, sys; s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0); "
                                "rows = [[s.cell_value(r, c) for c in range(s.ncols)] for r in range(s.nrows)]; "
                                "table = list(csv.reader(open(sys.argv[2], newline='', encoding='utf-8'))); "
                                "assert rows == table, (rows, table)\" "
        + Quote(xlsFile) + " " + Quote(csvFile);
    EXPECT_EQ(std::system(compare.c_str()), 0);

    Result noTarget = RunCli(scratch, {"-f", "xls", src.str()});
    EXPECT_EQ(noTarget.exitCode, 2);
    EXPECT_NE(noTarget.err.find("--format xls needs --output FILE"), std::string::npos) << noTarget.err;
}
