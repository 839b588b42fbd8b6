// SPDX-License-Identifier: GPL-3.0-or-later
// twinwatch-cli where a walk meets what it cannot read, where one file has two names, and
// where the report goes through a descriptor the shell opened or a signal is ignored.
#include "tests/cli/CliRunner.h"
#include "tests/engine/DeepFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace tw::test;
namespace fs = std::filesystem;

namespace {

// Runs a shell command line; its exit status.
int Shell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ino_t InodeOf(const std::string& file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

// What stood in the file before the report and what comes after it stay, in order, and
// the file stays the same file.
TEST(CliWalk, ReportThroughTheShellsDescriptorKeepsTheFile)
{
    TempDir src, scratch;
    src.Write("a.pas", Block("x"));
    src.Write("b.pas", Block("x"));
    // csv: a report without the time the run took.
    Result expected = RunCli(scratch, {"-q", "-f", "csv", src.str()});
    ASSERT_EQ(expected.exitCode, 0);
    for (const std::string name : {"/proc/self/fd/1", "/dev/stdout", "/dev/fd/1"}) {
        const std::string log = scratch.Write("log.txt", "EARLIER\n");
        const ino_t before = InodeOf(log);
        const std::string command = "{ echo BEFORE; " + Quote(TWINWATCH_CLI) + " -q -f csv -o " + name + " " + Quote(src.str())
            + "; echo AFTER; } >> " + Quote(log);
        ASSERT_EQ(Shell(command), 0) << name;
        EXPECT_EQ(ReadAll(log), "EARLIER\nBEFORE\n" + expected.out + "AFTER\n") << name;
        EXPECT_EQ(InodeOf(log), before) << name;
    }
    // "-" is standard output, not a file of that name.
    Result dash = RunCli(scratch, {"-q", "-f", "csv", "-o", "-", src.str()});
    EXPECT_EQ(dash.exitCode, 0);
    EXPECT_EQ(dash.out, expected.out);
    EXPECT_FALSE(fs::exists(scratch.path() / "-"));
}

// Under nohup or `trap "" HUP` the report is written however often the signal comes.
TEST(CliWalk, SignalIgnoredAtStartStaysIgnored)
{
    TempDir src, scratch;
    for (int k = 0; k < 300; ++k)
        src.Write("f" + std::to_string(k) + ".pas", Block("x") + Block("y" + std::to_string(k % 7)));
    const std::string report = scratch.str() + "/report.json";
    const std::string command = "trap '' HUP; " + Quote(TWINWATCH_CLI) + " -q -f json -o " + Quote(report) + " "
        + Quote(src.str()) + " & pid=$!; while kill -HUP $pid 2>/dev/null; do :; done; wait $pid";
    for (int round = 0; round < 3; ++round) {
        fs::remove(report);
        ASSERT_EQ(Shell("sh -c " + Quote(command)), 0) << round;
        EXPECT_NE(ReadAll(report).find("\"duplicates\""), std::string::npos) << round;
    }
}

// A link to a file of the same tree, a list naming one file twice, a list naming a folder
// and a file in it: each real file is read once, under the name first met.
TEST(CliWalk, AFileReachedByTwoNamesIsReadOnce)
{
    TempDir src, scratch;
    const std::string a = src.Write("a.pas", Block("x"));
    fs::create_symlink(src.path() / "a.pas", src.path() / "link.pas");
    const std::string twice = src.Write("twice.lst", a + "\n" + a + "\n");
    const std::string folderAndFile = src.Write("both.lst", src.str() + "\n" + a + "\n");
    const struct {
        std::vector<std::string> args;
        int files;
    } cases[] = {
        {{src.str()}, 1},
        {{"-l", twice}, 1},
        {{"-l", folderAndFile}, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"-q", "-f", "json", "--fail-on-duplicates"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r = RunCli(scratch, args);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find("\"files_read\": " + std::to_string(c.files) + ","), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\"duplicates\": []"), std::string::npos) << r.out;
    }
}

// Folders too deep to open by their path: passed over with a warning that names them
// shortened, listed in the json and sarif reports, the rest reported in full, exit 2,
// which outweighs --fail-on-duplicates.
TEST(CliWalk, WhatTheWalkCannotOpenIsReportedAndTheRunFails)
{
    TempDir src, scratch;
    src.Write("a.pas", Block("x"));
    src.Write("b.pas", Block("x"));
    TDeepFolder deep(src.str(), {"deep1.pas", "deep2.pas"}, Block("z"));
    const std::string json = scratch.str() + "/report.json";
    Result r = RunCli(scratch, {"-q", "-r", "--fail-on-duplicates", "-f", "json", "-o", json, src.str()});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    const std::string warning = "twinwatch-cli: warning: cannot read \"" + src.str() + "/ddd";
    ASSERT_EQ(r.err.rfind(warning, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("dddd...dddd"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("dddd\" (File name too long); passed over\n"), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 400u) << r.err;
    const std::string report = ReadAll(json);
    EXPECT_NE(report.find("\"skipped\": [\n    {\"name\": \"" + src.str() + "/" + TDeepFolder::Level()), std::string::npos)
        << report;
    EXPECT_NE(report.find("\"reason\": \"File name too long\"}\n  ]\n}\n"), std::string::npos) << report;
    EXPECT_NE(report.find("/a.pas"), std::string::npos) << report;

    const std::string sarif = scratch.str() + "/report.sarif";
    Result s = RunCli(scratch, {"-q", "-r", "-f", "sarif", "-o", sarif, src.str()});
    EXPECT_EQ(s.exitCode, 2) << s.err;
    const auto lines = Lines(ReadReport(scratch, "sarif", sarif));
    ASSERT_EQ(lines.size(), 3u) << ReadReport(scratch, "sarif", sarif);
    EXPECT_EQ(lines[2].rfind("notification error \"ddd", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find("\"Passed over: File name too long\" failed"), std::string::npos) << lines[2];
}

// As a user who may not read a subfolder or the searched folder (root may read anything,
// so the test runs the program as nobody where it can).
TEST(CliWalk, UnreadableFoldersAsAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as another user";
    TempDir src, scratch;
    fs::permissions(src.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                    | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(scratch.path(), fs::perms::all);
    src.Write("a.pas", Block("x"));
    src.Write("b.pas", Block("x"));
    src.Write("closed/c.pas", Block("x"));
    fs::permissions(src.path() / "closed", fs::perms::owner_all);
    const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    if (Shell(asNobody + Quote(TWINWATCH_CLI) + " --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the program cannot be run as nobody here";
    const std::string out = scratch.str() + "/out.txt";
    const std::string err = scratch.str() + "/err.txt";
    const auto run = [&](const std::string& path) {
        return Shell(asNobody + Quote(TWINWATCH_CLI) + " -q -r -f json " + Quote(path) + " >" + Quote(out) + " 2>"
                     + Quote(err));
    };
    EXPECT_EQ(run(src.str()), 2);
    EXPECT_EQ(ReadAll(err), "twinwatch-cli: warning: cannot read \"" + src.str()
                                + "/closed\" (Permission denied); passed over\n");
    EXPECT_NE(ReadAll(out).find("\"files_read\": 2,"), std::string::npos) << ReadAll(out);
    // Named directly, the folder is an error that says why.
    EXPECT_EQ(run(src.str() + "/closed"), 2);
    EXPECT_EQ(ReadAll(err), "twinwatch-cli: Cannot read \"" + src.str() + "/closed\": Permission denied\n");
}

// An exclude pattern with many stars on a tree 1,500 folders deep: the file at the bottom
// is found, the excluded one left out.
TEST(CliWalk, ExcludePatternsOnADeepTree)
{
    TempDir src, scratch;
    std::string folder = src.str();
    for (int k = 0; k < 1500; ++k) {
        folder += "/d";
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0) << k;
    }
    for (const char* name : {"/keep.pas", "/aaaaab.pas"})
        std::ofstream(folder + name) << Block("x");
    src.Write("top.pas", Block("x"));
    Result r = RunCli(scratch, {"-q", "-r", "-f", "json", "--exclude", "**/**/**/**/**/*a*a*a*a*a*b.pas", src.str()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"files_read\": 2,"), std::string::npos) << r.out;
}

// A baseline with a byte-order mark is read; one over 1 GiB is refused before it is read
// (a sparse file: no disk, and the run takes no memory for it).
TEST(CliWalk, BaselineWithAByteOrderMarkAndOneTooLarge)
{
    TempDir src, scratch;
    src.Write("a.pas", Block("x"));
    src.Write("b.pas", Block("x"));
    const std::string report = scratch.str() + "/base.json";
    ASSERT_EQ(RunCli(scratch, {"-q", "-f", "json", "-o", report, src.str()}).exitCode, 0);
    const std::string marked = scratch.Write("marked.json", "\xEF\xBB\xBF" + ReadAll(report));
    Result known = RunCli(scratch, {"-q", "--fail-on-duplicates", "--baseline", marked, src.str()});
    EXPECT_EQ(known.exitCode, 0) << known.err;
    EXPECT_NE(known.out.find("Left out 1 known duplicates"), std::string::npos) << known.out;

    const std::string huge = scratch.str() + "/huge.json";
    ASSERT_EQ(::truncate(scratch.Write("huge.json", "{").c_str(), (1LL << 30) + 1), 0);
    Result refused = RunCli(scratch, {"-q", "--baseline", huge, src.str()});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, "twinwatch-cli: baseline \"" + huge + "\": larger than 1 GiB, which no baseline is\n");
}

// Delphi can save a unit as UTF-16 with a byte-order mark: read as the same text in
// UTF-8, both byte orders, so the copy is found. A file with NUL bytes near its start is
// told as binary and read up to the first NUL.
TEST(CliWalk, Utf16UnitsAndBinaryFiles)
{
    TempDir src, scratch;
    const std::string text = Block("\xC3\xA4x") + "  s := '\xF0\x9F\x98\x80';\n";
    src.Write("a.pas", text);
    // UTF-16 of the text, little and big endian, from Python's own codec.
    const std::string script = "import sys\n"
                               "t=open(sys.argv[1],encoding='utf-8').read()\n"
                               "open(sys.argv[2],'wb').write(b'\\xff\\xfe'+t.encode('utf-16-le'))\n"
                               "open(sys.argv[3],'wb').write(b'\\xfe\\xff'+t.encode('utf-16-be'))\n";
    ASSERT_EQ(RunPython(scratch, script, {src.str() + "/a.pas", src.str() + "/le.pas", src.str() + "/be.pas"}).exitCode,
              0);
    src.Write("z.pas", std::string("implementation\n  q := 1;\0\1\2 binary", 34));
    Result r = RunCli(scratch, {"-q", "-f", "json", src.str()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "twinwatch-cli: warning: \"" + src.str()
                         + "/z.pas\" holds NUL bytes near its start (binary?); read up to the first\n");
    // Three copies of one block: one group of three with one checksum (the group list:
    // its opening line, the group, its end, the report's end).
    EXPECT_NE(r.out.find("\"files_read\": 4,"), std::string::npos) << r.out;
    EXPECT_EQ(Lines(r.out.substr(r.out.find("\"groups\""))).size(), 4u) << r.out;
    EXPECT_NE(r.out.find("\"occurrences\": 3, \"length\": 6}"), std::string::npos) << r.out;
}
