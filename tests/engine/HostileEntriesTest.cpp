// SPDX-License-Identifier: GPL-3.0-or-later
// What a real file system holds besides source files: FIFOs, devices, links to them,
// list files written on Windows. None of it may block the search or exhaust memory.
#include "engine/Dupelist.h"
#include "tests/engine/DupelistFixtures.h"
#include "tests/engine/TempDir.h"
#include "engine/TextFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace tw;
using namespace tw::test;
namespace fs = std::filesystem;

namespace {

// A FIFO and a never-ending character device (like /dev/zero), both named as sources,
// plus a link to the device. Skips where device nodes cannot be made.
struct HostileFolder {
    // The files live here and are removed with it; fifo and zero are full paths built from its
    // name, so the tests can match them exactly as errors and list files spell them.
    TempDir dir;
    std::string fifo, zero;
    HostileFolder()
    {
        // Two equal five-line units give the walk one real pair, so a hostile entry that slipped
        // in would show as an extra file or a failure.
        dir.Write("a.pas", Unit(CodeLines(5)));
        dir.Write("b.pas", Unit(CodeLines(5)));
        fifo = dir.str() + "/pipe.pas";
        zero = dir.str() + "/zero.pas";
        // A FIFO can be made without privileges, so failing here is an error rather than a skip.
        if (::mkfifo(fifo.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo failed");
        // Without the right to make device nodes mknod fails; made then stays false and the device
        // checks are skipped or dropped.
        made = ::mknod(zero.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
        // The link is made only when its target exists.
        if (made)
            fs::create_symlink(zero, dir.path() / "zero-link.pas");
    }
    // Its default initializer runs before the constructor body, so being declared last does not
    // undo the value set there.
    bool made = false;
};

} // namespace

TEST(HostileEntries, FolderWalkTakesRegularFilesOnly)
{
    HostileFolder h;
    if (!h.made)
        GTEST_SKIP() << "cannot make a device node here";
    // A link to a regular file counts as one, unlike zero-link.pas, which leads to the device.
    fs::create_symlink(h.dir.path() / "a.pas", h.dir.path() / "c-link.pas");
    TDupeList list = MakeList(h.dir.str());
    const auto root = h.dir.str() + "/";
    // Only the three regular entries are listed; pipe.pas, zero.pas and zero-link.pas are left out
    // without an error.
    EXPECT_EQ(ListedFiles(list), (std::vector<std::string>{root + "a.pas", root + "b.pas", root + "c-link.pas"}));
    // The link leads to a.pas, read once already: one pair, a.pas with b.pas.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.FilesRead(), 2);
}

TEST(HostileEntries, NamedEntryThatIsNoRegularFileIsAnErrorNamingIt)
{
    HostileFolder h;
    // The FIFO is always tried; the device only where it could be made.
    std::vector<std::string> named{h.fifo};
    if (h.made)
        named.push_back(h.zero);
    for (const std::string& entry : named) {
        // The list names a good file first, so the error must come from the hostile line and not
        // from an empty list.
        const std::string listFile = h.dir.Write("list.txt", h.dir.str() + "/a.pas\n" + entry + "\n");
        // Each entry is tried both named directly and as the second line of the list file.
        for (const bool viaList : {false, true}) {
            TDupeList list = MakeList(viaList ? listFile : entry);
            list.UseFileList = viaList;
            try {
                list.Execute();
                // Reaching this line means Execute returned without throwing.
                ADD_FAILURE() << entry << " was read";
            } catch (const TFileError& e) {
                // The message must quote the entry's full path, then give the reason.
                EXPECT_NE(std::string(e.what()).find("\"" + entry + "\": not a regular file"), std::string::npos)
                    << e.what();
            }
        }
    }
}

TEST(HostileEntries, ReaderRefusesWhatIsNoRegularFile)
{
    HostileFolder h;
    TFileBuffer buffer;
    EXPECT_THROW(buffer.Load(h.fifo), TFileError);
    if (h.made) {
        EXPECT_THROW(buffer.Load(h.zero), TFileError);
    }
    // A folder is refused by the reader as well.
    EXPECT_THROW(buffer.Load(h.dir.str()), TFileError);
}

TEST(HostileEntries, ListFileWithByteOrderMarkAndLinesNamingNothing)
{
    TempDir dir;
    const auto a = dir.Write("a.pas", Unit(CodeLines(5)));
    const auto b = dir.Write("b.pas", Unit(CodeLines(5)));
    const auto listFile = dir.Write("list.txt", "\xEF\xBB\xBF" + a + "\r\n" + dir.str() + "/typo\r\n\r\n" + b + "\r\n");
    TDupeList list = MakeList(listFile);
    list.UseFileList = true;
    std::vector<TListLineMiss> misses;
    list.OnListLineMiss = [&](const TListLineMiss& miss) { misses.push_back(miss); };
    EXPECT_EQ(ListedFiles(list), (std::vector<std::string>{a, b}));
    EXPECT_EQ(list.Count(), 1);
    // The empty line is passed over without a report; only the missing name counts.
    ASSERT_EQ(misses.size(), 1u);
    EXPECT_EQ(misses[0].ListFile, listFile);
    EXPECT_EQ(misses[0].Line, 2);
    // The name comes back without its trailing CR.
    EXPECT_EQ(misses[0].Name, dir.str() + "/typo");
}

TEST(HostileEntries, SplitListTextSkipsOnlyALeadingByteOrderMark)
{
    EXPECT_EQ(SplitListText("\xEF\xBB\xBF" "a.pas\nb.pas"), (std::vector<std::string>{"a.pas", "b.pas"}));
    // A mark after the first line is kept as part of that name.
    EXPECT_EQ(SplitListText("a.pas\n\xEF\xBB\xBF" "b.pas"), (std::vector<std::string>{"a.pas", "\xEF\xBB\xBF" "b.pas"}));
    // Text that is only a mark gives no names, not one empty name.
    EXPECT_EQ(SplitListText("\xEF\xBB\xBF"), std::vector<std::string>{});
}
