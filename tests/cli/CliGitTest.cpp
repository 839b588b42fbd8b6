// SPDX-License-Identifier: GPL-3.0-or-later
// twinwatch-cli in a project under git: names from the project's root, baseline files,
// --fail-on-new-clones, --gitignore and --baseline-from-ref, on real repositories made
// here with commits, a branch, a rename, an untracked file and ignore files at two levels.
#include "tests/cli/CliRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace tw::test;

namespace {

// Eight lines of code: Tag makes blocks of different text.
std::string Routine(const std::string& tag)
{
    std::string text = "procedure " + tag + ";\nbegin\n";
    for (int k = 1; k <= 6; ++k)
        text += "  " + tag + "Value" + std::to_string(k) + " := " + tag + "Value" + std::to_string(k) + " * " + std::to_string(k) + ";\n";
    return text + "end;\n";
}

std::string Unit(const std::string& body) { return "unit u;\ninterface\nimplementation\n" + body; }

// Git run as a test's fixture maker, on its own settings only.
class GitFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = std::make_unique<TempDir>();
        ::setenv("HOME", home_->str().c_str(), 1);
        ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    }
    void Git(const TempDir& repo, const std::string& command)
    {
        const std::string line = "git -C " + Quote(repo.str())
            + " -c user.name=Test -c user.email=test@example.invalid -c init.defaultBranch=main " + command + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(line.c_str()), 0) << line;
    }
    std::unique_ptr<TempDir> home_;
};

// The pairs of a json report as "source:first dest:first" lines, sorted.
std::string Pairs(const TempDir& scratch, const std::string& json)
{
    return RunPython(scratch, R"(
import json, sys
d = json.load(open(sys.argv[1]))
print(sorted("%s:%d %s:%d" % (p["source"]["file"].split("/")[-1], p["source"]["first_line"],
                               p["dest"]["file"].split("/")[-1], p["dest"]["first_line"]) for p in d["duplicates"]))
)", {json}).out;
}

} // namespace

TEST_F(GitFixture, TheSameTreeGivesTheSameNamesHoweverItIsNamed)
{
    TempDir top, scratch;
    Git(top, "init");
    top.Write("lcl/a.pas", Unit(Routine("A")));
    top.Write("lcl/sub/b.pas", Unit(Routine("A")));
    const std::string sarif = scratch.str() + "/dup.sarif";
    const std::string baseline = scratch.str() + "/base.json";
    std::vector<std::string> seen;
    // The folder as ".", as "lcl" from its parent, and by its absolute name.
    for (const auto& [folder, path] : std::vector<std::pair<std::string, std::string>>{
             {top.str() + "/lcl", "."}, {top.str(), "lcl"}, {"/", top.str() + "/lcl"}}) {
        std::filesystem::remove(baseline);
        const Result r = RunCli(scratch, {"-q", "-r", "-f", "sarif", "-o", sarif, "--baseline", baseline, "--update-baseline", path}, folder);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        seen.push_back(ReadReport(scratch, "sarif", sarif) + ReadAll(baseline));
    }
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], seen[2]);
    // From the top of the work tree, not from the folder searched.
    EXPECT_NE(seen[0].find("\"lcl/a.pas\" "), std::string::npos) << seen[0];
    EXPECT_NE(seen[0].find("\"files\": [\"lcl/a.pas\", \"lcl/sub/b.pas\"]"), std::string::npos) << seen[0];
}

TEST_F(GitFixture, BaselineFileKeepsRenamedFilesKnownAndReportsOnlyNewCopies)
{
    TempDir repo, scratch;
    Git(repo, "init");
    repo.Write("a.pas", Unit(Routine("A")));
    repo.Write("b.pas", Unit(Routine("A")));
    repo.Write(".twinwatch.ini", "[Search]\nbaseline = twinwatch-baseline.json\n");
    const std::string baseline = repo.str() + "/twinwatch-baseline.json";
    Result r = RunCli(scratch, {"-q", "--update-baseline", "."}, repo.str());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string made = ReadAll(baseline);
    EXPECT_EQ(made.rfind("{\n  \"twinwatch_baseline\": 1,\n  \"comparison\": \"lines\",\n  \"blocks\": [\n    {\"checksum\": \"", 0), 0u) << made;
    EXPECT_NE(made.find("\"copies\": 2, \"files\": [\"a.pas\", \"b.pas\"]}"), std::string::npos) << made;

    // Nothing changed: nothing new, and the file written again is the same to the byte.
    r = RunCli(scratch, {"-q", "--fail-on-new-clones", "0", "--update-baseline", "."}, repo.str());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("found 0 duplicates"), std::string::npos) << r.out;
    EXPECT_EQ(ReadAll(baseline), made);

    // A third copy: only the pairs with it are new; they fail a gate below their number.
    repo.Write("c.pas", Unit(Routine("A")));
    const std::string json = scratch.str() + "/r.json";
    r = RunCli(scratch, {"-q", "-f", "json", "-o", json, "."}, repo.str());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string pairs = Pairs(scratch, json);
    EXPECT_EQ(pairs, "['c.pas:4 a.pas:4']\n") << pairs;
    r = RunCli(scratch, {"-q", "--fail-on-new-clones", "1", "."}, repo.str());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    r = RunCli(scratch, {"-q", "--fail-on-new-clones", "0", "."}, repo.str());
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    r = RunCli(scratch, {"-q", "--fail-on-duplicates", "."}, repo.str());
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;

    // Without it, a renamed file and moved lines keep the pair known.
    std::filesystem::remove(repo.str() + "/c.pas");
    Git(repo, "add -A");
    Git(repo, "commit -m one");
    Git(repo, "mv b.pas renamed.pas");
    repo.Write("renamed.pas", Unit("procedure Extra;\nbegin\nend;\n" + Routine("A")));
    r = RunCli(scratch, {"-q", "--fail-on-new-clones", "0", "."}, repo.str());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("found 0 duplicates"), std::string::npos) << r.out;
}

TEST_F(GitFixture, ABaselineThatKnowsNothingSaysWhy)
{
    TempDir repo, scratch;
    repo.Write("src/a.pas", Unit(Routine("A")));
    repo.Write("src/b.pas", Unit(Routine("A")));
    const std::string baseline = scratch.str() + "/base.json";
    // A json report names files as PATH was given: "src" then, "./src" now.
    ASSERT_EQ(RunCli(scratch, {"-q", "-f", "json", "-o", baseline, "src"}, repo.str()).exitCode, 0);
    const Result r = RunCli(scratch, {"-q", "--baseline", baseline, "./src"}, repo.str());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("warning: the baseline knows none of the 1 pairs found: was it made with another project root"),
              std::string::npos)
        << r.err;
}

TEST_F(GitFixture, GitignoreLeavesOutWhatGitIgnoresAtEveryLevel)
{
    TempDir repo, scratch;
    Git(repo, "init");
    repo.Write(".gitignore", "generated/\n*.bak.pas\n");
    repo.Write("lib/.gitignore", "local.pas\n");
    repo.Write(".git/info/exclude", "mine.pas\n");
    for (const char* name : {"a.pas", "lib/b.pas", "generated/g.pas", "old.bak.pas", "lib/local.pas", "mine.pas"})
        repo.Write(name, Unit(Routine("A")));
    const std::string json = scratch.str() + "/r.json";
    const auto files = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> args{"-r", "-f", "json", "-o", json};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(".");
        const Result r = RunCli(scratch, args, repo.str());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return std::make_pair(r.err, RunPython(scratch, "import json,sys\nprint(json.load(open(sys.argv[1]))['files_read'])\n", {json}).out);
    };
    auto [err, count] = files({});
    EXPECT_EQ(count, "6\n");
    std::tie(err, count) = files({"--gitignore"});
    EXPECT_EQ(count, "2\n");
    EXPECT_NE(err.find("left out 4 files and folders that git ignores"), std::string::npos) << err;
    // The project file can ask for it too.
    repo.Write(".twinwatch.ini", "[Search]\ngitignore = 1\n");
    std::tie(err, count) = files({});
    EXPECT_EQ(count, "2\n");

    // Outside a work tree the option changes nothing, and says so.
    TempDir plain;
    plain.Write("a.pas", Unit(Routine("A")));
    const Result r = RunCli(scratch, {"-q", "--gitignore", plain.str()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("--gitignore: "), std::string::npos) << r.err;
}

TEST_F(GitFixture, BaselineFromRefReportsOnlyCopiesNewSinceTheCommit)
{
    TempDir repo, scratch;
    Git(repo, "init");
    // On main: one block in two places, and a second block in two more.
    repo.Write("a.pas", Unit(Routine("A") + Routine("B")));
    repo.Write("b.pas", Unit(Routine("A")));
    repo.Write("c.pas", Unit(Routine("B")));
    Git(repo, "add -A");
    Git(repo, "commit -m base");
    Git(repo, "checkout -b feature");
    // On the branch: b.pas renamed; a line edited inside the old B block of c.pas; a new
    // copy of A committed in d.pas, and one more in an untracked file.
    Git(repo, "mv b.pas moved.pas");
    std::string edited = Routine("B");
    edited.replace(edited.find("BValue3 * 3"), 11, "BValue3 * 30");
    repo.Write("c.pas", Unit(edited));
    repo.Write("d.pas", Unit(Routine("A")));
    Git(repo, "add -A");
    Git(repo, "commit -m feature");
    repo.Write("untracked.pas", Unit("procedure Other;\nbegin\nend;\n" + Routine("B")));

    const std::string json = scratch.str() + "/r.json";
    Result r = RunCli(scratch, {"-q", "--baseline-from-ref", "main", "-f", "json", "-o", json, "."}, repo.str());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Every pair has a new copy (d.pas or the untracked file); the parts of the edited B
    // block that it still shares with a.pas are not.
    const std::string pairs = Pairs(scratch, json);
    EXPECT_EQ(pairs.find("c.pas"), pairs.find("c.pas:4 untracked.pas")) << pairs;
    EXPECT_NE(pairs.find("d.pas"), std::string::npos) << pairs;
    EXPECT_NE(pairs.find("untracked.pas"), std::string::npos) << pairs;
    EXPECT_EQ(pairs.find("'a.pas:4 moved.pas"), std::string::npos) << pairs;
    EXPECT_EQ(pairs.find("moved.pas:4 a.pas"), std::string::npos) << pairs;

    // A commit git cannot resolve, and no work tree: exit 2, naming the problem.
    r = RunCli(scratch, {"-q", "--baseline-from-ref", "no-such-branch", "."}, repo.str());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("\"no-such-branch\" names no commit"), std::string::npos) << r.err;
    TempDir plain;
    plain.Write("a.pas", Unit(Routine("A")));
    r = RunCli(scratch, {"-q", "--baseline-from-ref", "main", plain.str()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("lies in no git work tree"), std::string::npos) << r.err;
}

TEST_F(GitFixture, ARepositoryOfAnotherOwnerIsNamedWithTheSettingThatAllowsIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the repository to another user";
    TempDir repo, scratch;
    Git(repo, "init");
    repo.Write("a.pas", Unit(Routine("A")));
    repo.Write("b.pas", Unit(Routine("A")));
    ASSERT_EQ(std::system(("chown -R nobody " + Quote(repo.str())).c_str()), 0);
    Result r = RunCli(scratch, {"-q", "--gitignore", "."}, repo.str());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("safe.directory"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("found 1 duplicates"), std::string::npos) << r.out;
    r = RunCli(scratch, {"-q", "--baseline-from-ref", "HEAD", "."}, repo.str());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("safe.directory"), std::string::npos) << r.err;
}
