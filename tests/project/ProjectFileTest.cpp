// SPDX-License-Identifier: GPL-3.0-or-later
// The project file .twinwatch.ini: its reader, the faults it refuses with file, line and
// key, where it is found, and how its settings go into a search's options.
#include "project/IniText.h"
#include "project/ProjectFile.h"
#include "tests/engine/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace tw;
using tw::test::TempDir;

namespace {

// Parses text as if it came from /p/.twinwatch.ini: relative values resolve against /p, and every
// fault message starts with that name.
TProjectSettings Read(const std::string& text)
{
    return ReadProjectSettings("/p/.twinwatch.ini", text);
}

// Changes the current folder for the life of the object.
class TCurrentFolder {
public:
    // old_ is taken in the initialiser, before the folder changes, so the destructor can go back
    // to it.
    explicit TCurrentFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~TCurrentFolder() { std::filesystem::current_path(old_); }
    TCurrentFolder(const TCurrentFolder&) = delete;
    TCurrentFolder& operator=(const TCurrentFolder&) = delete;

private:
    std::filesystem::path old_;
};

} // namespace

TEST(IniText, KeepsRepeatedKeysLineNumbersAndWhatItCannotRead)
{
    const std::string text = "\xEF\xBB\xBF; comment\r\n[Search]\r\n  exclude = a/**  \r\n\r\n# more\nexclude='b c'\r"
                             "Exclude=\"\"\n[ Other ]\nkey\n=x\n[]\n";
    const std::vector<TIniLine> lines = ReadIniLines(text);
    using K = TIniLine::TKind;
    const struct {
        K kind;
        int number;
        const char* section;
        const char* key;
        const char* value;
    } expected[] = {
        {K::Section, 2, "Search", "", ""},     {K::Key, 3, "Search", "exclude", "a/**"},
        {K::Key, 6, "Search", "exclude", "b c"}, {K::Key, 7, "Search", "Exclude", ""},
        {K::Section, 8, "Other", "", ""},      {K::Malformed, 9, "", "", "key"},
        {K::Malformed, 10, "", "", "=x"},      {K::Malformed, 11, "", "", "[]"},
    };
    // ASSERT rather than EXPECT, so the loop below never indexes past expected.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].Kind, expected[k].kind) << k;
        EXPECT_EQ(lines[k].Number, expected[k].number) << k;
        // A malformed line carries no section, even when it stands below [Other].
        EXPECT_EQ(lines[k].Section, lines[k].Kind == K::Malformed ? "" : expected[k].section) << k;
        EXPECT_EQ(lines[k].Key, expected[k].key) << k;
        EXPECT_EQ(lines[k].Value, expected[k].value) << k;
    }
}

// The section name and the keys match without regard to case, so [search] is read and EXCLUDE adds
// to exclude. Extensions lose a leading "." or "*." but keep their case. Quotes keep the spaces of
// start-line.
TEST(ProjectFile, ReadsEveryKeyOfItsSection)
{
    const TProjectSettings p = Read("; the project's settings\n"
                                    "[search]\n"
                                    "extensions = PAS,.pp,*.inc\n"
                                    "exclude = backup/**\n"
                                    "whole-file = 1\n"
                                    "start-line = \"  Implementation  \"\n"
                                    "min-lines = 6\n"
                                    "skip-comments = 0\n"
                                    "ignore-identifiers = 1\n"
                                    "ignore-literals = 1\n"
                                    "EXCLUDE = **/__history/**\n"
                                    "max-gap-lines = 2\n"
                                    "every-run = 1\n"
                                    "min-tokens = 0\n"
                                    "baseline = ci/../dupes.json\n"
                                    "threshold = 2.5%\n"
                                    "gitignore = 0\n");
    EXPECT_EQ(p.Folder, "/p");
    EXPECT_EQ(p.Extensions, (std::vector<std::string>{"PAS", "pp", "inc"}));
    // exclude gathers every line in order, while any other key given twice is a fault (RepeatedKey
    // below).
    EXPECT_EQ(p.Exclude, (std::vector<std::string>{"backup/**", "**/__history/**"}));
    EXPECT_EQ(p.WholeFile, true);
    EXPECT_EQ(p.StartLine, "  Implementation  ");
    EXPECT_EQ(p.MinLines, 6);
    EXPECT_EQ(p.SkipComments, false);
    EXPECT_EQ(p.IgnoreIdentifiers, true);
    EXPECT_EQ(p.IgnoreLiterals, true);
    EXPECT_EQ(p.MaxGapLines, 2);
    EXPECT_EQ(p.EveryRun, true);
    EXPECT_EQ(p.MinTokens, 0);
    // Resolved against /p and normalised: /p/ci/../dupes.json becomes /p/dupes.json.
    EXPECT_EQ(p.Baseline, "/p/dupes.json");
    // The trailing "%" of "2.5%" is accepted and left out of the number.
    EXPECT_EQ(p.Threshold, 2.5);
    EXPECT_EQ(p.Gitignore, false);
    // An absolute baseline stays as it is; keys not given stay unset.
    const TProjectSettings q = Read("[Search]\nbaseline=/ci/b.json\n");
    EXPECT_EQ(q.Baseline, "/ci/b.json");
    EXPECT_FALSE(q.MinLines || q.Extensions || q.Threshold || q.Gitignore || q.WholeFile);
    EXPECT_TRUE(q.Exclude.empty());
}

// Every fault is thrown as TProjectFileError, carrying the file, the line, the key and the kind of
// fault.
TEST(ProjectFile, FaultsNameTheFileTheLineAndTheKey)
{
    using F = TProjectFault;
    using V = TProjectValue;
    const struct {
        std::string text;
        F fault;
        int line;
        std::string key;
        V expected;
        // A fragment looked for anywhere in what(); Expected() is checked for BadValue only.
        std::string message; // after "/p/.twinwatch.ini:LINE: "
    } cases[] = {
        {"[Search]\nmin-line = 4\n", F::UnknownKey, 2, "min-line", V::Text, "unknown key \"min-line\""},
        {"min-lines = 4\n[Search]\n", F::OutsideSection, 1, "min-lines", V::Text,
         "key \"min-lines\" stands before [Search]"},
        {"[Search]\n[Config]\nPath=x\n", F::UnknownSection, 2, "Config", V::Text,
         "unknown section [Config]; a project file holds [Search] only"},
        {"[Search]\n\nrecurse\n", F::Malformed, 3, "", V::Text, "no [section], key = value or comment: \"recurse\""},
        {"[Search]\nmin-lines=4\n\nmin-lines=5\n", F::RepeatedKey, 4, "min-lines", V::Text,
         "key \"min-lines\" is given twice (first on line 2)"},
        {"[Search]\nwhole-file = yes\n", F::BadValue, 2, "whole-file", V::Switch,
         "key \"whole-file\": \"yes\" is no valid value (expected 0 or 1)"},
        {"[Search]\ngitignore = 2\n", F::BadValue, 2, "gitignore", V::Switch,
         "key \"gitignore\": \"2\" is no valid value (expected 0 or 1)"},
        {"[Search]\nmin-tokens = -1\n", F::BadValue, 2, "min-tokens", V::Count,
         "key \"min-tokens\": \"-1\" is no valid value (expected a whole number from 0 to 2147483647)"},
        {"[Search]\nmax-gap-lines = 99999999999\n", F::BadValue, 2, "max-gap-lines", V::Count, "\"99999999999\""},
        {"[Search]\nmin-lines = 4 lines\n", F::BadValue, 2, "min-lines", V::Count, "\"4 lines\""},
        {"[Search]\nthreshold = 100.5\n", F::BadValue, 2, "threshold", V::Percent,
         "key \"threshold\": \"100.5\" is no valid value (expected a number from 0 to 100)"},
        {"[Search]\nthreshold = nan\n", F::BadValue, 2, "threshold", V::Percent, "\"nan\""},
        {"[Search]\nexclude = a/**\nexclude =\n", F::BadValue, 3, "exclude", V::Text,
         "key \"exclude\": \"\" is no valid value (expected a value that is not empty)"},
        {"[Search]\nextensions = pas,\n", F::BadValue, 2, "extensions", V::Extensions,
         "(expected file extensions separated by commas, e.g. pas,pp,inc)"},
        {"[Search]\nbaseline = \"\"\n", F::BadValue, 2, "baseline", V::Text, "\"\" is no valid value"},
        {std::string("[Search]\nstart-line = a") + '\0' + "b\n", F::Malformed, 2, "", V::Text, "no [section]"},
    };
    for (const auto& c : cases) {
        try {
            Read(c.text);
            ADD_FAILURE() << "no fault in " << c.text;
        } catch (const TProjectFileError& e) {
            EXPECT_EQ(e.File(), "/p/.twinwatch.ini") << c.text;
            EXPECT_EQ(e.Fault(), c.fault) << c.text;
            EXPECT_EQ(e.Line(), c.line) << c.text;
            EXPECT_EQ(e.Key(), c.key) << c.text;
            if (c.fault == F::BadValue) {
                EXPECT_EQ(e.Expected(), c.expected) << c.text;
            }
            const std::string what = e.what();
            const std::string where = "/p/.twinwatch.ini:" + std::to_string(c.line) + ": ";
            // rfind with position 0 matches only at the start, so the message must begin with
            // "file:line: ".
            EXPECT_EQ(what.rfind(where, 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

// Found in the folder a search starts in or above it, up to the top of the git work tree
// (the project file beside .git counts) or of the file system.
TEST(ProjectFile, FoundUpwardUpToTheTopOfTheWorkTree)
{
    const struct {
        const char* name;
        std::vector<std::string> files; // below the temporary folder, which holds .git/
        std::string start;
        std::string found; // "" for none
    } cases[] = {
        {"in the start folder", {"a/b/.twinwatch.ini"}, "a/b", "a/b/.twinwatch.ini"},
        {"two folders up", {"a/.twinwatch.ini", "a/b/c/x.pas"}, "a/b/c", "a/.twinwatch.ini"},
        {"the nearest one", {".twinwatch.ini", "a/.twinwatch.ini"}, "a/b", "a/.twinwatch.ini"},
        {"beside .git at the top", {".twinwatch.ini"}, "a/b", ".twinwatch.ini"},
        {"not beyond a work tree's top", {".twinwatch.ini", "a/.git/HEAD"}, "a/b", ""},
        {"not beyond a .git file (a linked work tree)", {".twinwatch.ini", "a/.git"}, "a/b", ""},
        {"none", {"a/b/x.pas"}, "a/b", ""},
    };
    // A fresh folder for each case, with .git/HEAD at its top, so the temporary folder is the top
    // of a work tree.
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write(".git/HEAD", "ref: refs/heads/main\n");
        for (const std::string& file : c.files)
            dir.Write(file, "");
        // Write creates only the folders of the files listed, so the start folder is made here.
        std::filesystem::create_directories(dir.path() / c.start);
        const std::optional<std::string> found = FindProjectFile(dir.str() + "/" + c.start);
        // The found name is expected as the temporary folder joined by "/" with the relative name.
        EXPECT_EQ(found.value_or(""), c.found.empty() ? "" : dir.str() + "/" + c.found) << c.name;
    }

    // From a relative start, by its absolute name; "." and ".." steps do not count.
    TempDir dir;
    dir.Write("a/.twinwatch.ini", "");
    // A .git file marks the top as well as a .git folder does.
    dir.Write(".git", "gitdir: elsewhere\n");
    std::filesystem::create_directories(dir.path() / "a/b");
    // Declared after dir, so it is destroyed first and the old current folder is back before the
    // temporary folder is removed.
    TCurrentFolder current(dir.path() / "a/b");
    EXPECT_EQ(FindProjectFile(".").value_or(""), dir.str() + "/a/.twinwatch.ini");
    EXPECT_EQ(FindProjectFile("../b/./").value_or(""), dir.str() + "/a/.twinwatch.ini");
    // "../.." is the top itself: no project file there, and the .git file stops the search going
    // higher.
    EXPECT_EQ(FindProjectFile("../..").value_or(""), "");
}

// One folder starts the search in itself, one file in its folder, a bare file name in ".", and a
// list file in the list's folder. "-" and more than one path, even the same list twice, give ".".
TEST(ProjectFile, ASearchStartsLookingWhereItsPathsAre)
{
    // The cases name files and folders that exist on disk.
    TempDir dir;
    dir.Write("src/a.pas", "");
    dir.Write("lists/list.txt", "");
    const std::string src = dir.str() + "/src";
    const struct {
        std::vector<std::string> paths;
        bool fileList;
        std::string start;
    } cases[] = {
        {{src}, false, src},
        {{src + "/a.pas"}, false, src},
        {{"a.pas"}, false, "."},
        {{dir.str() + "/lists/list.txt"}, true, dir.str() + "/lists"},
        {{"-"}, true, "."},
        {{src, dir.str() + "/lists"}, false, "."},
        {{dir.str() + "/lists/list.txt", dir.str() + "/lists/list.txt"}, true, "."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectSearchStart(c.paths, c.fileList), c.start) << c.paths.front();
}

// Without an override, the project's exclude patterns replace those already in the options and are
// kept apart with the project folder. The other keys given in the project file set their options,
// and options for keys it does not give keep their values.
TEST(ProjectFile, SettingsGoIntoTheSearchOptionsButWhereOverridden)
{
    const TProjectSettings p = Read("[Search]\nextensions=pp\nexclude=gen/**\nexclude=*.bak\nwhole-file=1\n"
                                    "start-line=begin\nmin-lines=7\nmin-tokens=9\nignore-literals=1\n");
    TSearchOptions all;
    all.Exclude = {"old/**"};
    ApplyProjectSettings(p, all);
    EXPECT_EQ(all.Extensions, (std::vector<std::string>{"pp"}));
    EXPECT_TRUE(all.Exclude.empty());
    // The folder the project's exclude patterns are taken relative to.
    EXPECT_EQ(all.ExcludeFolder, "/p");
    EXPECT_EQ(all.FolderExclude, (std::vector<std::string>{"gen/**", "*.bak"}));
    EXPECT_TRUE(all.WholeFile);
    EXPECT_EQ(all.StartLine, "begin");
    EXPECT_EQ(all.MinLines, 7);
    EXPECT_EQ(all.MinTokens, 9);
    EXPECT_TRUE(all.IgnoreLiterals);
    EXPECT_FALSE(all.IgnoreIdentifiers); // not given: as it was

    TSearchOptions some;
    some.Exclude = {"old/**"};
    some.MinLines = 5;
    // The predicate names the keys set elsewhere. For those the options keep their values, while
    // the other keys of the project file are still applied.
    ApplyProjectSettings(p, some, [](std::string_view key) { return key == "exclude" || key == "min-lines"; });
    EXPECT_EQ(some.Exclude, (std::vector<std::string>{"old/**"}));
    // With exclude overridden, none of the project's patterns are taken over.
    EXPECT_TRUE(some.FolderExclude.empty());
    EXPECT_EQ(some.MinLines, 5);
    EXPECT_EQ(some.StartLine, "begin");
}
