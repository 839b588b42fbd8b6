// SPDX-License-Identifier: GPL-3.0-or-later
// The search entry point: options in the user's terms, progress and stopping, and what
// comes back (entries with their groups, counters, warnings and errors as codes).
#include "engine/Search.h"
#include "tests/engine/DupelistFixtures.h"
#include "tests/engine/SearchFixtures.h"
#include "tests/engine/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sys/stat.h>

using namespace tw;
using namespace tw::test;

namespace {

// Asks to stop once the given phase has begun, and counts what it hears.
class TStopAt : public TSearchObserver {
public:
    // Only the phase to watch is kept; no stop is asked and no grouping has finished until
    // Progress hears otherwise.
    explicit TStopAt(TSearchPhase phase) : phase_(phase) {}
    // The count and the text are ignored: the phase and the kind alone decide what is recorded.
    void Progress(TSearchPhase phase, TDupeProgressKind kind, std::int64_t, const std::string&) override
    {
        // A start of the watched phase sets the flag, and nothing clears it, so every later
        // StopRequested answers true.
        if (phase == phase_ && kind == TDupeProgressKind::dpStart)
            stop_ = true;
        // Grouping reporting dpDone means a search ran past its stop; the stop test expects this
        // never to happen, whichever phase asked to stop.
        if (kind == TDupeProgressKind::dpDone && phase == TSearchPhase::Grouping)
            groupedToTheEnd = true;
    }
    bool StopRequested() const override { return stop_; }
    bool groupedToTheEnd = false;

private:
    TSearchPhase phase_;
    // Being std::atomic, the flag can be read from a thread other than the one that calls Progress
    // without a data race.
    std::atomic<bool> stop_{false};
};

// Defaults everywhere except the path, so each test sets only what it changes.
TSearchOptions Folder(const TempDir& dir)
{
    TSearchOptions options;
    options.Path = dir.str();
    return options;
}

} // namespace

// Two files with the same six code lines make exactly one pair.
TEST(Search, FindsPairsWithTheirGroupsAndCounters)
{
    TempDir dir;
    dir.Write("a.pas", Unit(CodeLines(6)));
    dir.Write("b.pas", Unit(CodeLines(6)));
    const TSearchResult result = Search(Folder(dir));
    ASSERT_EQ(result.Outcome, TSearchResult::TOutcome::Done);
    ASSERT_EQ(result.Entries.size(), 1u);
    EXPECT_NE(result.Entries[0].CheckSum, 0u);
    // One group holds the pair: it has the entry's checksum and both files as its members.
    ASSERT_EQ(result.Groups.Count(), 1);
    EXPECT_EQ(result.Groups.Nodes(0).CheckSum, result.Entries[0].CheckSum);
    EXPECT_EQ(result.Groups.Nodes(0).Count(), 2);
    EXPECT_EQ(result.Counters.FilesRead, 2);
    // The two files are the same, so the 18 lines read and 12 stored come to 9 and 6 per file:
    // three lines of each file are read but not stored.
    EXPECT_EQ(result.Counters.LinesRead, 18);
    EXPECT_EQ(result.Counters.LinesStored, 12);
    EXPECT_TRUE(result.Warnings.empty());
}

// The marker is upper-cased by the byte table every source line goes through, so a UTF-8
// marker finds its line in any spelling the user gives it: "änderung" and "äNDERUNG"
// both, while "ÄNDERUNG" (what a Unicode-aware upper-casing makes) has other bytes.
TEST(Search, MarkerBeyondAsciiMatchesAsTheLinesAre)
{
    TempDir dir;
    dir.Write("a.pas", "unit a;\n\xC3\xA4nderung\n  a1;\n  a2;\n  a3;\n  a4;\n");
    dir.Write("b.pas", "unit b;\n\xC3\xA4nderung\n  a1;\n  a2;\n  a3;\n  a4;\n");
    const struct {
        const char* marker;
        std::size_t pairs;
    } cases[] = {{"\xC3\xA4nderung", 1}, {"\xC3\xA4NDERUNG", 1}, {"  \xC3\xA4nderung", 0}, {"\xC3\x84NDERUNG", 0}};
    for (const auto& c : cases) {
        TSearchOptions options = Folder(dir);
        options.StartLine = c.marker;
        EXPECT_EQ(Search(options).Entries.size(), c.pairs) << c.marker;
    }
    // Under the table, the two bytes of the UTF-8 letter stay as they are and only the ASCII
    // letters change.
    EXPECT_EQ(SearchMarker("\xC3\xA4nderung"), "\xC3\xA4NDERUNG");
}

TEST(Search, MinimumLinesInTheUsersMeaning)
{
    TempDir dir;
    dir.Write("a.pas", Unit(CodeLines(5)));
    dir.Write("b.pas", Unit(CodeLines(5)));
    const struct {
        int minLines;
        std::size_t pairs;
    } cases[] = {{-3, 1}, {2, 1}, {4, 1}, {5, 1}, {6, 0}};
    for (const auto& c : cases) {
        TSearchOptions options = Folder(dir);
        options.MinLines = c.minLines;
        EXPECT_EQ(Search(options).Entries.size(), c.pairs) << c.minLines;
    }
    // SearchMinLines gives the engine other numbers than the user's: 2 becomes 3 and 10 becomes 9.
    EXPECT_EQ(SearchMinLines(2), 3);
    EXPECT_EQ(SearchMinLines(10), 9);
}

TEST(Search, WarningsAreCodesWithTheirArguments)
{
    TempDir dir;
    const std::string a = dir.Write("a.pas", Unit(CodeLines(5)));
    const std::string b = dir.Write("b.pas", Unit(CodeLines(5)));
    const std::string list = dir.Write("list.txt", a + "\n" + dir.str() + "/gone.pas\n" + b + "\n");
    TSearchOptions options;
    options.Path = list;
    options.UseFileList = true;
    options.StartLine = "end of header";
    options.WholeFile = false;
    const TSearchResult result = Search(options);
    // The marker warning comes before the list warning, and the marker is reported upper-cased.
    ASSERT_EQ(result.Warnings.size(), 2u);
    EXPECT_EQ(result.Warnings[0].Code, TSearchMessageCode::MarkerNeverMatches);
    EXPECT_EQ(result.Warnings[0].Name, "END OF HEADER");
    EXPECT_EQ(result.Warnings[1].Code, TSearchMessageCode::ListLineNamesNothing);
    EXPECT_EQ(result.Warnings[1].File, list);
    EXPECT_EQ(result.Warnings[1].Line, 2);
    EXPECT_EQ(result.Warnings[1].Name, dir.str() + "/gone.pas");
    // Whole files have no marker to warn about.
    options.WholeFile = true;
    // CheckSearchOptions gives the warnings about the options without running a search.
    EXPECT_TRUE(CheckSearchOptions(options).empty());
}

TEST(Search, OutcomesOtherThanDone)
{
    TempDir dir;
    // An empty folder does not fail; it has its own outcome.
    EXPECT_EQ(Search(Folder(dir)).Outcome, TSearchResult::TOutcome::NoFiles);

    TSearchOptions missing;
    missing.Path = dir.str() + "/no-such-folder";
    const TSearchResult notFound = Search(missing);
    ASSERT_EQ(notFound.Outcome, TSearchResult::TOutcome::Failed);
    EXPECT_EQ(notFound.Error->Code, TSearchMessageCode::PathNotFound);
    EXPECT_EQ(notFound.Error->File, missing.Path);

    // A FIFO named as the path cannot be read as a source.
    const std::string fifo = dir.str() + "/pipe.pas";
    // mkfifo is a POSIX call, so this part of the test needs a POSIX system.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TSearchOptions named;
    named.Path = fifo;
    const TSearchResult failed = Search(named);
    ASSERT_EQ(failed.Outcome, TSearchResult::TOutcome::Failed);
    ASSERT_TRUE(failed.Error);
    EXPECT_EQ(failed.Error->Code, TSearchMessageCode::CannotReadFile);
    EXPECT_EQ(failed.Error->File, fifo);
    // The message text names the file too, not only the File field.
    EXPECT_NE(failed.Error->Text.find(fifo), std::string::npos) << failed.Error->Text;

    // A link to nowhere met by the walk is a warning; the rest is searched.
    dir.Write("a.pas", Unit(CodeLines(5)));
    dir.Write("b.pas", Unit(CodeLines(5)));
    // The link's target is never created, so the walk meets c.pas as a link that leads nowhere.
    std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "c.pas");
    const TSearchResult linked = Search(Folder(dir));
    ASSERT_EQ(linked.Outcome, TSearchResult::TOutcome::Done);
    EXPECT_EQ(linked.Entries.size(), 1u);
    ASSERT_EQ(linked.Warnings.size(), 1u);
    EXPECT_EQ(linked.Warnings[0].Code, TSearchMessageCode::DanglingLink);
    EXPECT_EQ(linked.Warnings[0].File, dir.str() + "/c.pas");
    // A dangling link is reported only as a warning and never appears among the skipped entries.
    EXPECT_TRUE(linked.Skipped.empty());
}

// A source file that changes between the comparison and the block checksums: the error
// names that file, and no pair is handed out half done.
TEST(Search, SourceGoneBeforeItsBlocksAreSummedFails)
{
    TempDir dir;
    const std::string a = dir.Write("a.pas", Unit(CodeLines(5)));
    dir.Write("b.pas", Unit(CodeLines(5)));
    // Removes the source file as soon as Comparing reports dpDone, so the file is gone by the time
    // the search reads it again.
    class TRemoveAfterComparing : public TSearchObserver {
    public:
        explicit TRemoveAfterComparing(std::string file) : file_(std::move(file)) {}
        void Progress(TSearchPhase phase, TDupeProgressKind kind, std::int64_t, const std::string&) override
        {
            if (phase == TSearchPhase::Comparing && kind == TDupeProgressKind::dpDone)
                std::filesystem::remove(file_);
        }

    private:
        std::string file_;
    } observer(a);
    const TSearchResult result = RunSearch(Folder(dir), observer);
    ASSERT_EQ(result.Outcome, TSearchResult::TOutcome::Failed);
    EXPECT_EQ(result.Error->File, a);
    // The failure drops every entry and group, including those found before the file went missing.
    EXPECT_TRUE(result.Entries.empty());
    EXPECT_EQ(result.Groups.Count(), 0);
}

TEST(Search, StopEndsTheSearchInEveryPhase)
{
    TempDir dir;
    // Forty files of 200 code lines each give every phase work still left when its start asks to
    // stop.
    for (int k = 0; k < 40; ++k)
        dir.Write("f" + std::to_string(k) + ".pas", Unit(CodeLines(200)));
    for (const TSearchPhase phase : {TSearchPhase::Reading, TSearchPhase::Comparing, TSearchPhase::Grouping}) {
        // The indexed way of comparing and the other way must both honour the stop.
        for (const bool indexed : {true, false}) {
            TSearchOptions options = Folder(dir);
            options.Indexed = indexed;
            TStopAt observer(phase);
            const TSearchResult result = RunSearch(options, observer);
            EXPECT_EQ(result.Outcome, TSearchResult::TOutcome::Stopped) << int(phase) << indexed;
            EXPECT_TRUE(result.Entries.empty());
            EXPECT_FALSE(observer.groupedToTheEnd);
        }
    }
}

TEST(Search, BaselineLeavesOutKnownPairs)
{
    TempDir dir;
    dir.Write("a.pas", Unit(CodeLines(5)));
    dir.Write("b.pas", Unit(CodeLines(5)));
    // The "y" lines differ from those of a and b, so the search finds two separate pairs.
    dir.Write("c.pas", Unit(CodeLines(5, "y")));
    dir.Write("d.pas", Unit(CodeLines(5, "y")));
    const TSearchResult all = Search(Folder(dir));
    ASSERT_EQ(all.Entries.size(), 2u);
    // The options hold the baseline through a shared pointer, so one baseline can serve several
    // searches.
    auto baseline = std::make_shared<TBaseline>();
    const TDupeListEntry& known = all.Entries[0];
    // Either order of the files.
    baseline->Add(known.CheckSum, known.Dest.FileName, known.Source.FileName);
    TSearchOptions options = Folder(dir);
    options.Baseline = baseline;
    const TSearchResult rest = Search(options);
    ASSERT_EQ(rest.Entries.size(), 1u);
    // What remains is the second pair of the full search, in its group alone; BaselineKnown counts
    // the single pair left out.
    EXPECT_EQ(rest.Entries[0].Source.FileName, all.Entries[1].Source.FileName);
    EXPECT_EQ(rest.BaselineKnown, 1);
    EXPECT_EQ(rest.Groups.Count(), 1);
    EXPECT_EQ(rest.Groups.Nodes(0).CheckSum, all.Entries[1].CheckSum);
}
