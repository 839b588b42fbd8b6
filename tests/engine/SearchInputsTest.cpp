// SPDX-License-Identifier: GPL-3.0-or-later
// What a search takes in: several paths, a list given as text, the folders every walk
// leaves out, files over a size, exclude patterns relative to another folder, and the
// count of files without a marker line.
#include "engine/FileWalk.h"
#include "engine/Search.h"
#include "engine/platform/PathText.h"
#include "tests/engine/DupelistFixtures.h"
#include "tests/engine/SearchFixtures.h"
#include "tests/engine/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

using namespace tw;
using namespace tw::test;

namespace {

using TSide = std::tuple<std::string, int, int>;

// The pairs by their files and lines, in the order found.
std::vector<std::pair<TSide, TSide>> Pairs(const TSearchResult& result)
{
    std::vector<std::pair<TSide, TSide>> pairs;
    for (const TDupeListEntry& e : result.Entries)
        pairs.emplace_back(TSide{e.Source.FileName, e.Source.FirstLine, e.Source.LastLine},
                           TSide{e.Dest.FileName, e.Dest.FirstLine, e.Dest.LastLine});
    return pairs;
}

// The files a walk lists, below Root (as "name" for Root + "/name").
std::vector<std::string> Walked(TFileWalk& walk, const std::vector<std::string>& paths, const std::string& root)
{
    std::vector<std::string> names;
    for (const TWalkedFile& file : walk.Collect(paths))
        names.push_back(file.Name.starts_with(root + "/") ? file.Name.substr(root.size() + 1) : file.Name);
    return names;
}

} // namespace

// Several paths give the pairs, counters and figures of a list file naming them, also
// when the list comes as text (standard input) and when a file lies in a folder named too.
TEST(SearchInputs, SeveralPathsAreSearchedAsAListFileNamingThem)
{
    TempDir dir;
    const auto lines = CodeLines(6);
    dir.Write("src/a.pas", Unit(lines));
    dir.Write("src/deep/b.pas", Unit(lines));
    dir.Write("tests/c.pas", Unit({lines[0], lines[1], lines[2], lines[3], "  other;"}));
    dir.Write("single.pas", Unit(lines));
    const std::vector<std::string> paths{dir.str() + "/src", dir.str() + "/tests", dir.str() + "/single.pas",
                                         dir.str() + "/src/a.pas"};
    std::string listText;
    for (const std::string& path : paths)
        listText += path + "\n";
    const std::string listFile = dir.Write("list.txt", listText);

    TSearchOptions asList;
    asList.Path = listFile;
    asList.UseFileList = true;
    asList.Recurse = true;
    const TSearchResult expected = Search(asList);
    ASSERT_EQ(expected.Outcome, TSearchResult::TOutcome::Done);
    ASSERT_GE(expected.Entries.size(), 3u);
    EXPECT_EQ(expected.Counters.FilesRead, 4); // src/a.pas named twice, read once

    TSearchOptions several = asList;
    several.Path.clear();
    several.UseFileList = false;
    several.Paths = paths;
    TSearchOptions fromInput = asList;
    fromInput.Path = "-";
    fromInput.ListInput = listText;
    TSearchOptions inputAmongPaths = fromInput;
    inputAmongPaths.Paths = {"-"};
    for (const TSearchOptions* options : {&several, &fromInput, &inputAmongPaths}) {
        const TSearchResult result = Search(*options);
        ASSERT_EQ(result.Outcome, TSearchResult::TOutcome::Done);
        EXPECT_EQ(Pairs(result), Pairs(expected));
        EXPECT_EQ(result.Counters.FilesRead, expected.Counters.FilesRead);
        EXPECT_EQ(result.Counters.LinesStored, expected.Counters.LinesStored);
        // The figures lie below the folder the files share, not below a path searched.
        EXPECT_EQ(result.Figures.Root, expected.Figures.Root);
        EXPECT_EQ(result.Figures.Folders.size(), expected.Figures.Folders.size());
    }
    EXPECT_EQ(expected.Figures.Root, dir.str());

    // One folder among the paths is the root of the figures, as when it is the path.
    TSearchOptions one;
    one.Paths = {dir.str() + "/src"};
    one.Recurse = true;
    EXPECT_EQ(Search(one).Figures.Root, dir.str() + "/src");
}

TEST(SearchInputs, APathAmongSeveralThatDoesNotExistEndsTheSearch)
{
    TempDir dir;
    dir.Write("src/a.pas", Unit(CodeLines(6)));
    TSearchOptions options;
    options.Paths = {dir.str() + "/src", dir.str() + "/tset"};
    const TSearchResult result = Search(options);
    ASSERT_EQ(result.Outcome, TSearchResult::TOutcome::Failed);
    ASSERT_TRUE(result.Error);
    EXPECT_EQ(result.Error->Code, TSearchMessageCode::PathNotFound);
    EXPECT_EQ(result.Error->File, dir.str() + "/tset");

    // Without a list text, "-" is a file name like any other.
    TSearchOptions dash;
    dash.Path = "-";
    dash.UseFileList = true;
    EXPECT_EQ(Search(dash).Outcome, TSearchResult::TOutcome::Failed);
}

// A repository's .git folder is left out by every walk, wherever it stands; names that
// only look like it are walked, and a .git folder named directly is searched.
TEST(SearchInputs, GitFoldersAreNeverWalked)
{
    TempDir dir;
    for (const char* name : {"a.pas", ".git/objects/b.pas", ".git/c.pas", "sub/.git/d.pas", "sub/e.pas",
                             ".github/f.pas", "x.git/g.pas", ".gitmodules.pas", "sub/.GIT/h.pas"})
        dir.Write(name, Unit(CodeLines(6)));
    TFileWalk walk;
    walk.Recurse = true;
    // On Windows ".GIT" is git's folder too: its file systems do not tell the two apart.
    std::vector<std::string> expected{".github/f.pas", ".gitmodules.pas", "a.pas", "sub/.GIT/h.pas", "sub/e.pas", "x.git/g.pas"};
    if (platform::CaseInsensitiveNames)
        std::erase(expected, "sub/.GIT/h.pas");
    EXPECT_EQ(Walked(walk, {dir.str()}, dir.str()), expected);
    EXPECT_EQ(Walked(walk, {dir.str() + "/.git"}, dir.str()), (std::vector<std::string>{".git/c.pas", ".git/objects/b.pas"}));
    // The search finds no pair with a copy kept in the repository's store.
    TSearchOptions options;
    options.Path = dir.str() + "/sub";
    options.Recurse = true;
    const TSearchResult result = Search(options);
    EXPECT_EQ(result.Counters.FilesRead, platform::CaseInsensitiveNames ? 1 : 2);
}

// Files over the size limit are left out and told, each with kind TooLarge, also those
// named directly; a file of exactly the limit is read.
TEST(SearchInputs, FilesOverTheSizeLimitAreLeftOutAndTold)
{
    TempDir dir;
    const std::string small = dir.Write("small.pas", std::string(100, 'x'));
    const std::string limit = dir.Write("limit.pas", std::string(1000, 'x'));
    const std::string big = dir.Write("sub/big.pas", std::string(1001, 'x'));
    const struct {
        const char* name;
        std::vector<std::string> paths;
        std::vector<std::string> read;
        std::vector<std::string> leftOut;
    } cases[] = {
        {"a folder walk", {dir.str()}, {"limit.pas", "small.pas"}, {big}},
        {"files named directly", {big, small}, {"small.pas"}, {big}},
    };
    for (const auto& c : cases) {
        TFileWalk walk;
        walk.Recurse = true;
        walk.MaxFileSize = 1000;
        std::vector<TSkippedEntry> skipped;
        walk.OnSkipped = [&](const TSkippedEntry& entry) { skipped.push_back(entry); };
        EXPECT_EQ(Walked(walk, c.paths, dir.str()), c.read) << c.name;
        std::vector<std::string> names;
        for (const TSkippedEntry& entry : skipped) {
            names.push_back(entry.Name);
            EXPECT_EQ(entry.Kind, TSkipKind::TooLarge) << c.name;
            EXPECT_EQ(entry.Reason, "1001 bytes, more than the largest size of 1000") << c.name;
        }
        EXPECT_EQ(names, c.leftOut) << c.name;
    }
    (void)small;
    (void)limit;

    // Through the search: in Skipped with its kind; without a limit every file is read.
    TSearchOptions options;
    options.Path = dir.str();
    options.Recurse = true;
    options.MaxFileSize = 1000;
    const TSearchResult result = Search(options);
    ASSERT_EQ(result.Skipped.size(), 1u);
    EXPECT_EQ(result.Skipped[0].Kind, TSkipKind::TooLarge);
    EXPECT_EQ(result.Counters.FilesRead, 2);
    options.MaxFileSize = 0;
    EXPECT_EQ(Search(options).Counters.FilesRead, 3);
}

// Patterns relative to another folder apply where a walk passes below it, whether the
// walk begins in it, below it or above it, by an absolute or a relative name; the
// patterns relative to the folder walked keep their meaning beside them.
TEST(SearchInputs, ExcludePatternsRelativeToAnotherFolder)
{
    TempDir dir;
    const std::string project = dir.str() + "/project";
    for (const char* name : {"project/src/a.pas", "project/src/gen/b.pas", "project/src/c_old.pas",
                             "project/gen/d.pas", "outside/src/gen/e.pas", "outside/f_old.pas"})
        dir.Write(name, "x");
    // Empty where no relative name leads there: from another drive (Windows).
    const std::string relativeSrc = std::filesystem::relative(project + "/src", std::filesystem::current_path()).generic_string();
    ASSERT_FALSE(relativeSrc.starts_with("/"));
    const struct {
        const char* name;
        std::vector<std::string> paths;
        std::vector<std::string> exclude; // relative to the folder walked
        std::vector<std::string> walked;
    } cases[] = {
        {"the walk begins in the folder", {project}, {}, {"project/gen/d.pas", "project/src/a.pas"}},
        {"the walk begins below it", {project + "/src"}, {}, {"project/src/a.pas"}},
        {"below it, by a relative name", {relativeSrc}, {}, {"project/src/a.pas"}},
        {"the walk begins above it",
         {dir.str()},
         {},
         {"outside/f_old.pas", "outside/src/gen/e.pas", "project/gen/d.pas", "project/src/a.pas"}},
        {"apart from it", {dir.str() + "/outside"}, {}, {"outside/f_old.pas", "outside/src/gen/e.pas"}},
        {"beside patterns of the folder walked", {project + "/src"}, {"a.pas"}, {}},
        {"a file named directly is read", {project + "/src/gen/b.pas"}, {}, {"project/src/gen/b.pas"}},
    };
    for (const auto& c : cases) {
        if (c.paths.front().empty())
            continue;
        TFileWalk walk;
        walk.Recurse = true;
        walk.ExcludeFolder = project;
        walk.FolderExclude = {TGlob("src/gen/**"), TGlob("**/*_old.pas")};
        walk.Exclude = std::vector<TGlob>(c.exclude.begin(), c.exclude.end());
        std::vector<std::string> walked;
        for (const TWalkedFile& file : walk.Collect(c.paths))
            walked.push_back(std::filesystem::relative(file.Name, dir.path()).generic_string());
        EXPECT_EQ(walked, c.walked) << c.name;
    }
}

TEST(SearchInputs, FilesWithoutAMarkerLineAreCounted)
{
    TempDir dir;
    dir.Write("a.pas", Unit(CodeLines(6)));
    dir.Write("b.pas", "program b;\nbegin\nend.\n");
    dir.Write("c.inc", "x := 1;\n");
    TSearchOptions options;
    options.Path = dir.str();
    options.Extensions = {"pas", "inc"};
    const TSearchResult marked = Search(options);
    EXPECT_EQ(marked.Counters.FilesRead, 3);
    EXPECT_EQ(marked.Counters.FilesWithoutMarker, 2);
    options.WholeFile = true;
    EXPECT_EQ(Search(options).Counters.FilesWithoutMarker, 0);
    // No file with the marker: nothing stored.
    options.WholeFile = false;
    options.StartLine = "IMPLEMENTATON";
    const TSearchResult mistyped = Search(options);
    EXPECT_EQ(mistyped.Counters.FilesWithoutMarker, 3);
    EXPECT_EQ(mistyped.Counters.LinesStored, 0);
}
