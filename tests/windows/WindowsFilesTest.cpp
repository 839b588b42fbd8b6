// SPDX-License-Identifier: GPL-3.0-or-later
// What the Windows file system adds: names in UTF-16 with '\' or '/' between them and a
// drive before them, names longer than MAX_PATH, files other programs keep open or lock,
// and the output writer's move into place. Real files in a temporary folder, run under
// Wine by the Windows build's ctest.
#include "engine/FileWalk.h"
#include "engine/Search.h"
#include "engine/TextFile.h"
#include "engine/platform/WideName.h"
#include "reports/OutputFile.h"
#include "tests/engine/DupelistFixtures.h"
#include "tests/engine/SearchFixtures.h"
#include "tests/engine/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <windows.h>

using namespace tw;
using namespace tw::test;

namespace {

std::wstring Wide(const std::string& name)
{
    return platform::WideName(name);
}

// Writes Content to the file Name (UTF-8, any length) through the wide calls.
void WriteWide(const std::string& name, const std::string& content)
{
    const HANDLE file = ::CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
    DWORD written = 0;
    ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    ::CloseHandle(file);
}

std::string ReadWide(const std::string& name)
{
    TFileBuffer buffer;
    buffer.Load(name);
    return std::string(buffer.Text());
}

std::string Backslashed(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// Open for as long as the object lives, with the given sharing.
class THeldOpen {
public:
    THeldOpen(const std::string& name, DWORD access, DWORD share)
        : file_(::CreateFileW(Wide(name).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~THeldOpen() { ::CloseHandle(file_); }
    THeldOpen(const THeldOpen&) = delete;
    THeldOpen& operator=(const THeldOpen&) = delete;
    bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE file_;
};

} // namespace

// A folder named with '\' gives names with '\', one named with '/' names with '/'; both
// find the same pairs, and exclude patterns with '/' apply to either.
TEST(WindowsFiles, BackslashesAndSlashesNameTheSameTree)
{
    TempDir dir;
    const auto lines = CodeLines(6);
    dir.Write("src/a.pas", Unit(lines));
    dir.Write("src/sub/b.pas", Unit(lines));
    dir.Write("src/old/c.pas", Unit(lines));
    for (const std::string& root : {dir.str() + "/src", Backslashed(dir.str() + "/src")}) {
        const char delimiter = root.find('\\') != std::string::npos ? '\\' : '/';
        TSearchOptions options;
        options.Path = root;
        options.Recurse = true;
        options.Exclude = {"old/**"};
        const TSearchResult result = Search(options);
        ASSERT_EQ(result.Outcome, TSearchResult::TOutcome::Done) << root;
        ASSERT_EQ(result.Entries.size(), 1u) << root;
        EXPECT_EQ(result.Entries[0].Source.FileName, root + delimiter + "a.pas");
        EXPECT_EQ(result.Entries[0].Dest.FileName, root + delimiter + "sub" + delimiter + "b.pas");
        EXPECT_EQ(result.Counters.FilesRead, 2);
    }
}

// Names beyond ASCII, beyond the Basic Multilingual Plane too, are found by the walk,
// read, and written by the output writer under the same UTF-8 name.
TEST(WindowsFiles, NamesBeyondAsciiAreFoundReadAndWritten)
{
    TempDir dir;
    const auto lines = CodeLines(6);
    const std::string german = dir.str() + "/Gr\xC3\xB6\xC3\x9F" "e.pas";
    const std::string emoji = dir.str() + "/\xF0\x9F\x98\x80/\xE6\x97\xA5\xE6\x9C\xAC.pas";
    ASSERT_TRUE(::CreateDirectoryW(Wide(dir.str() + "/\xF0\x9F\x98\x80").c_str(), nullptr));
    WriteWide(german, Unit(lines));
    WriteWide(emoji, Unit(lines));
    TSearchOptions options;
    options.Path = dir.str();
    options.Recurse = true;
    const TSearchResult result = Search(options);
    ASSERT_EQ(result.Entries.size(), 1u);
    EXPECT_EQ(result.Entries[0].Source.FileName, german);
    EXPECT_EQ(result.Entries[0].Dest.FileName, emoji);

    const std::string report = dir.str() + "/\xC3\xA4rger.json";
    WriteOutputFile(report, "first");
    WriteOutputFile(report, "second");
    EXPECT_EQ(ReadWide(report), "second");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 3)
        << "no temporary file is left";
}

// A tree deeper than MAX_PATH characters is walked and read, and a report written into
// it, through the "\\?\" prefix.
TEST(WindowsFiles, NamesLongerThanMaxPath)
{
    TempDir dir;
    std::string deep = dir.str();
    for (int level = 0; level < 6; ++level) {
        deep += "/" + std::string(60, static_cast<char>('a' + level));
        ASSERT_TRUE(::CreateDirectoryW(Wide(deep).c_str(), nullptr)) << ::GetLastError();
    }
    ASSERT_GT(deep.size(), 360u);
    const auto lines = CodeLines(6);
    WriteWide(deep + "/a.pas", Unit(lines));
    WriteWide(deep + "/b.pas", Unit(lines));
    for (const std::string& root : {dir.str(), deep}) {
        TSearchOptions options;
        options.Path = root;
        options.Recurse = true;
        const TSearchResult result = Search(options);
        ASSERT_EQ(result.Outcome, TSearchResult::TOutcome::Done) << (result.Error ? result.Error->Text : "");
        ASSERT_EQ(result.Entries.size(), 1u) << root;
        EXPECT_EQ(result.Entries[0].Source.FileName, deep + "/a.pas");
        EXPECT_TRUE(result.Skipped.empty());
    }
    WriteOutputFile(deep + "/report.txt", "report");
    EXPECT_EQ(ReadWide(deep + "/report.txt"), "report");
    // A relative long name is made absolute from the current folder.
    EXPECT_EQ(Wide(std::string(300, 'x')).rfind(L"\\\\?\\", 0), 0u);
    // A server's share keeps its form: "\\?\UNC\server\share\...".
    const std::wstring unc = Wide("\\\\server\\share\\" + std::string(300, 'y'));
    EXPECT_EQ(unc.rfind(L"\\\\?\\UNC\\server\\share\\yyy", 0), 0u);
}

// An editor may keep a file open for writing: it is read all the same. A file another
// program locked is passed over and told when a walk meets it, and an error when named.
TEST(WindowsFiles, OpenFilesAreReadLockedOnesFollowTheWalksRule)
{
    TempDir dir;
    const auto lines = CodeLines(6);
    const std::string a = dir.Write("a.pas", Unit(lines));
    const std::string b = dir.Write("b.pas", Unit(lines));
    const std::string c = dir.Write("c.pas", Unit(lines));
    {
        const THeldOpen editor(a, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(editor.IsOpen());
        TSearchOptions options;
        options.Path = dir.str();
        EXPECT_EQ(Search(options).Entries.size(), 2u);
    }
    const THeldOpen lock(c, GENERIC_READ | GENERIC_WRITE, 0);
    ASSERT_TRUE(lock.IsOpen());
    TSearchOptions walked;
    walked.Path = dir.str();
    const TSearchResult result = Search(walked);
    ASSERT_EQ(result.Outcome, TSearchResult::TOutcome::Done);
    EXPECT_EQ(result.Entries.size(), 1u);
    ASSERT_EQ(result.Skipped.size(), 1u);
    EXPECT_EQ(result.Skipped[0].Name, c);
    EXPECT_EQ(result.Skipped[0].Kind, TSkipKind::Unreadable);
    EXPECT_EQ(result.Skipped[0].Reason, platform::WindowsErrorText(ERROR_SHARING_VIOLATION));

    TSearchOptions named;
    named.Paths = {a, c};
    const TSearchResult failed = Search(named);
    EXPECT_EQ(failed.Outcome, TSearchResult::TOutcome::Failed);
    ASSERT_TRUE(failed.Error);
    EXPECT_NE(failed.Error->Text.find(c), std::string::npos) << failed.Error->Text;
}

// The output writer replaces a file whole, refuses a read-only one and keeps it, writes a
// device as it is, and names the file when its folder does not exist.
TEST(WindowsFiles, OutputFileReplacesRefusesAndWritesDevices)
{
    TempDir dir;
    const std::string report = dir.Write("report.json", "old content, longer than the new");
    WriteOutputFile(Backslashed(report), "new");
    EXPECT_EQ(ReadWide(report), "new");

    const std::string kept = dir.Write("kept.json", "kept");
    ASSERT_TRUE(::SetFileAttributesW(Wide(kept).c_str(), FILE_ATTRIBUTE_READONLY));
    try {
        WriteOutputFile(kept, "lost");
        ADD_FAILURE() << "a read-only file was written";
    } catch (const TFileError& e) {
        EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadWide(kept), "kept");
    ::SetFileAttributesW(Wide(kept).c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_NO_THROW(WriteOutputFile("NUL", "nothing"));
    const std::string missing = dir.str() + "/no/such/folder/r.json";
    try {
        WriteOutputFile(missing, "x");
        ADD_FAILURE() << "a file was written into a folder that does not exist";
    } catch (const TFileError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 2)
        << "no temporary file is left";
}

// Writes a large report again and again until the process is stopped: the helper of
// tests/windows/ctrl-c.sh, which stops it with Ctrl-C while a temporary file exists.
TEST(WindowsFiles, WritesUntilStopped)
{
    const char* target = std::getenv("TWINWATCH_WRITE_FOREVER");
    if (!target)
        GTEST_SKIP() << "the helper of tests/windows/ctrl-c.sh";
    const std::string big(std::size_t(64) << 20, 'x');
    for (;;)
        WriteOutputFile(target, big);
}
