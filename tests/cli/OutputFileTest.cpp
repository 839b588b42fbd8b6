// SPDX-License-Identifier: GPL-3.0-or-later
// Writing outputs over whatever stands at the name: links, devices, FIFOs, read-only and
// hard-linked files, in folders that may or may not be writable.
#include "reports/OutputFile.h"
#include "tests/engine/FileChecks.h"
#include "tests/engine/TempDir.h"
#include "engine/TextFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tw;
using namespace tw::test;
namespace fs = std::filesystem;

namespace {

// Names in Folder other than the expected ones: a temporary file left behind.
std::vector<std::string> Leftovers(const fs::path& folder, const std::vector<std::string>& expected)
{
    std::vector<std::string> extra;
    // Compares bare file names one level deep. A temporary file written beside the target shows up
    // here, and the target itself does not.
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            extra.push_back(name);
    }
    return extra;
}

} // namespace

TEST(OutputFile, NewFileGetsTheUmasksMode)
{
    // A fresh folder for each mask. A new file must end with 0666 less the mask: 0666 & ~022 =
    // 0644, 0666 & ~077 = 0600, 0666 & ~002 = 0664.
    for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
        TempDir dir;
        Umask umask(mask);
        WriteOutputFile(dir.str() + "/report.txt", "new");
        EXPECT_EQ(ReadAll(dir.path() / "report.txt"), "new");
        // Only the nine permission bits are compared. std::oct prints the failing mask in octal.
        EXPECT_EQ(ModeOf(dir.path() / "report.txt") & 0777, 0666 & ~mask) << std::oct << mask;
        EXPECT_EQ(Leftovers(dir.path(), {"report.txt"}), std::vector<std::string>{});
    }
}

TEST(OutputFile, ReplacedFileKeepsItsMode)
{
    TempDir dir;
    // The old content is longer than the new, so a leftover tail would show in ReadAll. The 07777
    // compare also requires that no setuid, setgid or sticky bit appears beside the kept 0640.
    const auto file = dir.Write("report.txt", "old content that is longer");
    fs::permissions(file, fs::perms(0640));
    WriteOutputFile(file, "new");
    EXPECT_EQ(ReadAll(file), "new");
    EXPECT_EQ(ModeOf(file) & 07777, 0640u);
    EXPECT_EQ(Leftovers(dir.path(), {"report.txt"}), std::vector<std::string>{});
}

TEST(OutputFile, LinksStayLinksAndTheirTargetsGetTheContent)
{
    TempDir dir;
    const auto target = dir.Write("real/report.txt", "old");
    // relative.txt points by a relative path, chain.txt points at that link, and dangling.txt
    // points at a file not made yet. Each write must reach the final target while the given name
    // stays a link.
    fs::create_symlink("real/report.txt", dir.path() / "relative.txt");
    fs::create_symlink(dir.path() / "relative.txt", dir.path() / "chain.txt");
    fs::create_symlink("real/new.txt", dir.path() / "dangling.txt");

    WriteOutputFile(dir.str() + "/relative.txt", "one");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "relative.txt"));
    EXPECT_EQ(ReadAll(target), "one");

    WriteOutputFile(dir.str() + "/chain.txt", "two");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "chain.txt"));
    EXPECT_EQ(ReadAll(target), "two");

    // A link to a file not there yet creates the file it points to.
    WriteOutputFile(dir.str() + "/dangling.txt", "three");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.txt"));
    EXPECT_EQ(ReadAll(dir.path() / "real/new.txt"), "three");
    // The check is made in real/, the folder the content actually went to, since that is where a
    // temporary file would sit.
    EXPECT_EQ(Leftovers(dir.path() / "real", {"report.txt", "new.txt"}), std::vector<std::string>{});
}

TEST(OutputFile, HardLinksKeepSharingTheFile)
{
    TempDir dir;
    const auto file = dir.Write("a.txt", "old");
    // A second name for the same file. After the write b.txt must see the new content and the link
    // count must still be 2, so the content went into the shared file rather than into a new file
    // under a.txt.
    fs::create_hard_link(file, dir.path() / "b.txt");
    WriteOutputFile(file, "new content");
    EXPECT_EQ(ReadAll(dir.path() / "b.txt"), "new content");
    EXPECT_EQ(fs::hard_link_count(file), 2u);
}

TEST(OutputFile, ReadOnlyFileIsRefusedAndKept)
{
    TempDir dir;
    const auto file = dir.Write("report.txt", "keep me");
    // Mode 0444, plus a symlink to the file. Through either name the write must throw a TFileError
    // that quotes the name given and says read-only, and the old content must stay.
    fs::permissions(file, fs::perms(0444));
    fs::create_symlink(file, dir.path() / "link.txt");
    for (const std::string& name : {file, dir.str() + "/link.txt"}) {
        try {
            WriteOutputFile(name, "lost");
            ADD_FAILURE() << "a read-only file was written through " << name;
        } catch (const TFileError& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + name + "\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
        }
        EXPECT_EQ(ReadAll(file), "keep me");
    }
    EXPECT_EQ(Leftovers(dir.path(), {"report.txt", "link.txt"}), std::vector<std::string>{});
}

TEST(OutputFile, DevicesAndFifosAreWrittenNotReplaced)
{
    TempDir dir;
    // /dev/null as a device of our own, so that the test never touches the real one.
    const fs::path null = dir.path() / "null";
    // Making a character device needs privileges the run may lack. A failure here skips the rest
    // of the test, the FIFO part included.
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here";
    WriteOutputFile(null.string(), "gone");
    // Still a character device after the write: the node was opened and written, not replaced by a
    // regular file.
    EXPECT_TRUE(S_ISCHR(ModeOf(null)));

    const fs::path fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for writing blocks until a reader opens it. The reader therefore starts on
    // its own thread before the write and is joined after it.
    std::thread reader([&] { received = ReadAll(fifo); });
    WriteOutputFile(fifo.string(), "through the pipe");
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
    EXPECT_EQ(Leftovers(dir.path(), {"null", "fifo"}), std::vector<std::string>{});
}

TEST(OutputFile, LongestNameAndBadTargets)
{
    TempDir dir;
    // 251 'r' plus ".txt" makes a 255-byte name, the usual longest name a folder entry may have.
    // It must still be written.
    const std::string longest = dir.str() + "/" + std::string(251, 'r') + ".txt"; // 255 bytes
    WriteOutputFile(longest, "fits");
    EXPECT_EQ(ReadAll(longest), "fits");

    const struct {
        std::string name;
        const char* reason;
    } cases[] = {
        {dir.str(), "Is a directory"},
        {dir.str() + "/missing/report.txt", "No such file or directory"},
        {"", "no file name"},
    };
    // Each bad target must throw a TFileError carrying both the reason and the name given. For the
    // empty name the name check always matches, since find("") returns 0.
    for (const auto& c : cases) {
        try {
            WriteOutputFile(c.name, "x");
            ADD_FAILURE() << c.name;
        } catch (const TFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
        }
    }
}

TEST(OutputFile, TemporaryFileIsRemovedWhenTheProcessIsStopped)
{
    // For each signal, a forked child writes a 64 MiB report (64 << 20 bytes) in an endless loop.
    // Only a signal ends the child.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir dir;
        const std::string target = dir.str() + "/report.txt";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string big(std::size_t(64) << 20, 'x');
            for (;;)
                WriteOutputFile(target, big);
        }
        // Wait until the write is under way, then stop it.
        bool seen = false;
        // Up to 20000 polls 500 µs apart, about 10 s. Any name besides report.txt means a
        // temporary file is being written.
        for (int k = 0; k < 20000 && !seen; ++k) {
            seen = !Leftovers(dir.path(), {"report.txt"}).empty();
            if (!seen)
                ::usleep(500);
        }
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(seen);
        // The child must die of the very signal sent, not exit by itself. The folder must then
        // hold only report.txt.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(Leftovers(dir.path(), {"report.txt"}), std::vector<std::string>{}) << "signal " << signal;
    }
}
