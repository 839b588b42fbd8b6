// SPDX-License-Identifier: GPL-3.0-or-later
// twinwatch-cli among FIFOs, devices, links, read-only reports and names that are not
// UTF-8: it never hangs, never replaces what it should write into, never garbles a name.
#include "tests/cli/CliRunner.h"
#include "tests/engine/FileChecks.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

using namespace tw::test;
namespace fs = std::filesystem;

namespace {

// The report formats that the device and umask tests loop over, each written through "-o" in turn.
const char* const kFormats[] = {"text", "csv", "json", "xls"};

} // namespace

// A switch given as "--name=value" is a usage error with exit 2, whatever the value; even
// "--help=1" is refused rather than printing help.
TEST(CliHostile, SwitchesTakeNoValue)
{
    TempDir src, scratch;
    src.Write("a.pas", Block("x"));
    for (const char* arg : {"--recurse=false", "--quiet=no", "--no-index=false", "--fail-on-duplicates=no",
                            "--file-list=0", "--help=1"}) {
        Result r = RunCli(scratch, {arg, src.str()});
        EXPECT_EQ(r.exitCode, 2) << arg;
        EXPECT_NE(r.err.find("takes no value"), std::string::npos) << r.err;
    }
}

TEST(CliHostile, FolderWithFifoAndDevicesFinishes)
{
    TempDir src, scratch;
    src.Write("a.pas", Block("x"));
    src.Write("b.pas", Block("x"));
    // The FIFO has a .pas name, so the recursive search meets it. Opening a FIFO for reading with
    // no writer would block, so this run finishing at all shows it is passed over.
    ASSERT_EQ(::mkfifo((src.path() / "pipe.pas").c_str(), 0600), 0);
    // Making a device node needs privileges. When mknod fails, the test goes on with the FIFO
    // alone, and the link to the node is made only when the node exists.
    if (::mknod((src.path() / "zero.pas").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0)
        fs::create_symlink(src.path() / "zero.pas", src.path() / "zero-link.pas");
    Result r = RunCli(scratch, {"-r", src.str()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Only a.pas and b.pas are read; the FIFO, the device and the link to it are not counted among
    // the files.
    EXPECT_NE(r.out.find("in 2 files and found 1 duplicates"), std::string::npos) << r.out;

    // Named directly, such an entry is an error, whether a FIFO or a pipe from the shell.
    Result fifo = RunCli(scratch, {(src.path() / "pipe.pas").string()});
    EXPECT_EQ(fifo.exitCode, 2);
    EXPECT_NE(fifo.err.find("pipe.pas\": not a regular file"), std::string::npos) << fifo.err;
    // Bash's "<(cat …)" hands the program a /dev/fd path that is a pipe. The command is quoted
    // once as a whole for "bash -c", and its parts inside are quoted again. std::system returns a
    // wait status, hence WEXITSTATUS.
    const int status = std::system(("bash -c " + Quote(Quote(TWINWATCH_CLI) + " <(cat " + Quote(src.str() + "/a.pas")
                                                       + ") >/dev/null 2>" + Quote(scratch.str() + "/err.txt")))
                                       .c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(ReadAll(scratch.str() + "/err.txt").find("not a regular file"), std::string::npos);
}

TEST(CliHostile, OutputOntoLinksDevicesAndFifosKeepsThem)
{
    TempDir src, scratch;
    src.Write("a.pas", Block("x"));
    src.Write("b.pas", Block("x"));

    const std::string target = scratch.Write("real.txt", "old");
    // A report written through a symlink goes into its target, and the link itself stays a link.
    fs::create_symlink(target, scratch.path() / "link.txt");
    Result viaLink = RunCli(scratch, {"-q", "-o", scratch.str() + "/link.txt", src.str()});
    EXPECT_EQ(viaLink.exitCode, 0) << viaLink.err;
    EXPECT_TRUE(fs::is_symlink(scratch.path() / "link.txt"));
    EXPECT_NE(ReadAll(target).find("found 1 duplicates"), std::string::npos);

    const fs::path fifo = scratch.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for writing blocks until a reader has it open, so the reader runs on its own
    // thread before the program starts and is joined after it.
    std::thread reader([&] { received = ReadAll(fifo.string()); });
    Result viaFifo = RunCli(scratch, {"-q", "-f", "csv", "-o", fifo.string(), src.str()});
    reader.join();
    EXPECT_EQ(viaFifo.exitCode, 0) << viaFifo.err;
    // rfind at position 0 tests that the received text starts with the csv header.
    EXPECT_EQ(received.rfind("#,Occurences,", 0), 0u) << received;
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));

    // A null device of our own: the real one must never be at stake in a test.
    const fs::path null = scratch.path() / "null";
    // After each format the node must still be a character device, not a regular file put in its
    // place.
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        for (const char* format : kFormats) {
            Result r = RunCli(scratch, {"-q", "-f", format, "-o", null.string(), src.str()});
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_TRUE(S_ISCHR(ModeOf(null))) << format;
        }
    }

    // Standard output redirected to a file, named as /dev/stdout.
    Result viaStdout = RunCli(scratch, {"-q", "-o", "/dev/stdout", src.str()});
    // "/dev/stdout" is taken as an ordinary output name, and the report arrives on the captured
    // standard output.
    EXPECT_EQ(viaStdout.exitCode, 0) << viaStdout.err;
    EXPECT_NE(viaStdout.out.find("found 1 duplicates"), std::string::npos) << viaStdout.out;
}

TEST(CliHostile, ReportModesFollowTheUmaskAndReadOnlyReportsAreKept)
{
    TempDir src, scratch;
    src.Write("a.pas", Block("x"));
    src.Write("b.pas", Block("x"));
    Umask umask(027);
    for (const char* format : kFormats) {
        const fs::path fresh = scratch.path() / (std::string("new.") + format);
        Result r = RunCli(scratch, {"-q", "-f", format, "-o", fresh.string(), src.str()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // 0640 is 0666 with the umask's 027 bits cleared; group keeps read, and others get
        // nothing.
        EXPECT_EQ(ModeOf(fresh) & 0777, 0640u) << format;

        const std::string locked = scratch.Write(std::string("locked.") + format, "keep");
        // A read-only report makes the run end with 2, and the message names the file. Its text
        // "keep" must be unchanged afterwards, so the file was neither overwritten nor replaced.
        fs::permissions(locked, fs::perms(0444));
        Result refused = RunCli(scratch, {"-q", "-f", format, "-o", locked, src.str()});
        EXPECT_EQ(refused.exitCode, 2) << format;
        EXPECT_NE(refused.err.find(locked), std::string::npos) << refused.err;
        EXPECT_EQ(ReadAll(locked), "keep") << format;
    }
}

TEST(CliHostile, Latin1NamesStayDistinctInJson)
{
    TempDir src, scratch;
    // The literals are split after "\xDF" because a hex escape goes on through any hex digit, and
    // "e" is one.
    const std::string names[] = {"Gr\xF6\xDF" "e.pas", "Gr\xE4\xDF" "e.pas"};
    for (const auto& name : names)
        src.Write(name, Block("x"));
    const std::string report = scratch.str() + "/report.json";
    Result r = RunCli(scratch, {"-q", "-f", "json", "-o", report, src.str()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Python decodes the escapes back to the very bytes of the names.
    const std::string script = "import json,os,sys\n"
                               "d=json.load(open(sys.argv[1]))['duplicates'][0]\n"
                               "for s in ('source','dest'):\n"
                               "  f=os.fsencode(d[s]['file'])\n"
                               "  assert os.path.isfile(f), f\n"
                               "  sys.stdout.buffer.write(os.path.basename(f)+b'\\n')\n";
    const Result decoded = RunPython(scratch, script, {report});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.out;
    // The expected order follows the report's first pair: its source holds names[1] and its dest
    // holds names[0].
    EXPECT_EQ(decoded.out, names[1] + "\n" + names[0] + "\n");
}

TEST(CliHostile, WarnsAboutListLinesNamingNothingAndMarkersThatCannotMatch)
{
    TempDir src, scratch;
    const auto a = src.Write("a.pas", Block("x"));
    const auto b = src.Write("b.pas", Block("x"));
    const auto list = src.Write("list.txt", "\xEF\xBB\xBF" + a + "\n" + src.str() + "/tpyo\n" + b + "\n");
    Result r = RunCli(scratch, {"-q", "-l", list});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("in 2 files and found 1 duplicates"), std::string::npos) << r.out;
    // With -q the whole of standard error is this one warning, so the count of 2 files shows the
    // unreadable line was skipped and nothing else was reported.
    EXPECT_EQ(r.err, "twinwatch-cli: warning: " + list + ":2: \"" + src.str() + "/tpyo\" names no file or folder\n");

    // The marker is given in lower case but quoted back in upper case in the warning.
    Result marker = RunCli(scratch, {"-q", "-s", "end of header", src.str()});
    EXPECT_EQ(marker.exitCode, 0) << marker.err;
    EXPECT_NE(marker.err.find("warning: the start marker \"END OF HEADER\""), std::string::npos) << marker.err;
}

TEST(CliHostile, WarningStartsOnALineOfItsOwn)
{
    TempDir src, scratch;
    src.Write("a.pas", Block("x"));
    // A dangling symlink among the sources is what makes the program print its warning.
    fs::create_symlink(src.path() / "nowhere", src.path() / "b.pas");
    // script(1) gives the program a terminal, so that it draws its progress bar.
    const std::string out = scratch.str() + "/tty.txt";
    const std::string command = Quote(TWINWATCH_CLI) + " " + Quote(src.str());
    // script runs the command on a pseudo-terminal and throws its typescript away into /dev/null.
    // With -e its own exit code is the command's; the screen output lands in tty.txt.
    const int status = std::system(("script -qec " + Quote(command) + " /dev/null >" + Quote(out) + " </dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string screen = ReadAll(out);
    const auto warning = screen.find("twinwatch-cli: warning: \"" + src.str() + "/b.pas\" is a link to nothing");
    ASSERT_NE(warning, std::string::npos) << screen;
    ASSERT_NE(screen.find("Reading files"), std::string::npos) << screen;
    // The warning must begin the screen or follow a '\r' or '\n', so the progress bar's line was
    // ended first. The check "warning == 0" comes first so that warning - 1 is never read out of
    // range.
    EXPECT_TRUE(warning == 0 || screen[warning - 1] == '\r' || screen[warning - 1] == '\n') << screen;
}

// Two gigabytes of line breaks: too slow for the sanitizer build, which checks the same
// code paths on small files.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
TEST(CliHostile, MoreLinesThanLineNumbersHoldIsAnErrorNotAWrongNumber)
{
    TempDir src, scratch;
    const std::string file = src.str() + "/big.pas";
    {
        std::ofstream out(file, std::ios::binary);
        out << "implementation\n";
        // 2^26 line breaks written 32 times makes 2^31 = 2147483648 breaks. With the first and
        // last lines, the file has more lines than 2147483647.
        const std::string breaks(std::size_t(1) << 26, '\n');
        for (int k = 0; k < 32; ++k)
            out.write(breaks.data(), static_cast<std::streamsize>(breaks.size()));
        out << "x := 1;\n";
        // A full disk leaves the stream failed, and the test stops with that reason instead of
        // running on a short file.
        ASSERT_TRUE(out.good()) << "no room for a 2 GB file";
    }
    Result r = RunCli(scratch, {"-q", "-f", "json", file});
    // The two-gigabyte file is removed right after the run, before any check can report a failure.
    fs::remove(file);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("\"" + file + "\": it has more than 2147483647 lines"), std::string::npos) << r.err;
    // Standard output is empty: no partial json report comes out before the error.
    EXPECT_EQ(r.out, "");
}
#endif

// In the reports that hold text only (cpd's XML, the spreadsheet) a byte that is not
// UTF-8 is written as \xHH and a backslash doubled: a Latin-1 name, its UTF-8 look-alike
// and a name that spells the escape out all come out different, read back by Python.
TEST(CliHostile, NamesThatAreNotUtf8StayDistinctInCpdAndXls)
{
    TempDir src, scratch;
    src.Write("G\xF6.pas", Block("x"));
    src.Write("G\xC3\xB6.pas", Block("x"));
    src.Write("G\\xf6.pas", Block("x"));
    const std::string cpd = scratch.str() + "/report.xml";
    const std::string xls = scratch.str() + "/report.xls";
    ASSERT_EQ(RunCli(scratch, {"-q", "-f", "cpd", "-o", cpd, src.str()}).exitCode, 0);
    ASSERT_EQ(RunCli(scratch, {"-q", "-f", "xls", "-o", xls, src.str()}).exitCode, 0);
    // xlrd reads the spreadsheet; columns 2 and 3 of every row below the first hold the names.
    // unicode_escape prints a backslash as two and the byte 0xF6 as \xf6.
    const std::string script = "import sys,xml.etree.ElementTree as E,xlrd\n"
                               "names=set()\n"
                               "for f in E.parse(sys.argv[1]).getroot().iter('file'): names.add(f.get('path'))\n"
                               "sheet=xlrd.open_workbook(sys.argv[2]).sheet_by_index(0)\n"
                               "cells=set(sheet.cell_value(r,c) for r in range(1,sheet.nrows) for c in (2,3))\n"
                               "for n in sorted(names): print('cpd', n.encode('unicode_escape').decode())\n"
                               "for n in sorted(cells): print('xls', n.encode('unicode_escape').decode())\n";
    const Result read = RunPython(scratch, script, {cpd, xls});
    ASSERT_EQ(read.exitCode, 0) << read.out;
    const std::string& got = read.out;
    // Three names, three texts: the escaped Latin-1 byte, the doubled backslash, and ö.
    // cpd names them from the folder searched, the project's root here.
    EXPECT_NE(got.find("cpd G\\\\xf6.pas\n"), std::string::npos) << got;
    // The name spelling "\xf6" out is written with a doubled backslash (two). unicode_escape makes
    // that four, and the C++ literal holds eight.
    EXPECT_NE(got.find("cpd G\\\\\\\\xf6.pas\n"), std::string::npos) << got;
    // The UTF-8 ö is written as itself, and unicode_escape turns it into \xf6.
    EXPECT_NE(got.find("cpd G\\xf6.pas\n"), std::string::npos) << got;
    // The spreadsheet names files by their full path under the searched folder, so src.str() leads
    // each name.
    EXPECT_NE(got.find("xls " + src.str() + "/G\\\\xf6.pas\n"), std::string::npos) << got;
    EXPECT_NE(got.find("xls " + src.str() + "/G\\\\\\\\xf6.pas\n"), std::string::npos) << got;
    EXPECT_NE(got.find("xls " + src.str() + "/G\\xf6.pas\n"), std::string::npos) << got;
}
