// SPDX-License-Identifier: GPL-3.0-or-later
// twinwatch-cli finding edited copies: the options, what each report says of a pair's
// kind, and baselines of the two kinds of search. Every report is read back by Python.
#include "tests/cli/CliRunner.h"
#include "tests/engine/EditedCopyFixture.h"

#include <gtest/gtest.h>

using namespace tw::test;

namespace {

// Puts the fixture's original and its edited copy in one folder, so a token search that ignores
// identifiers and literals has one pair to report.
void WriteEditedCopy(const TempDir& src)
{
    src.Write("a.pas", EditedOriginalUnit);
    src.Write("b.pas", EditedCopyUnit);
}

} // namespace

TEST(CliEdited, BadValuesOfTheNewOptionsAreUsageErrors)
{
    TempDir src, scratch;
    WriteEditedCopy(src);
    // Each case names its option first: non-numbers, a negative count, a fraction for a whole
    // count, and a value given to a flag that takes none.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--max-gap-lines", "x"}, {"--max-gap-lines", "-1"}, {"--min-tokens", "1.5"}, {"--skip-comments=1"}}) {
        std::vector<std::string> all = args;
        all.push_back(src.str());
        const Result r = RunCli(scratch, all);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        // Cuts the name at '=' so the message must hold the bare option, e.g. "--skip-comments"
        // for "--skip-comments=1"; names without '=' stay whole because find returns npos.
        EXPECT_NE(r.err.find(args[0].substr(0, args[0].find('='))), std::string::npos) << r.err;
    }
}

TEST(CliEdited, JsonCsvAndTextNameTheKindTokensRenamingAndGaps)
{
    TempDir src, scratch;
    WriteEditedCopy(src);
    const std::string json = scratch.str() + "/report.json";
    // Shared by the json, csv and text runs: ignoring identifiers and literals lets renamed names
    // match, and a gap of up to two lines lets the pair run across an edited line.
    const std::vector<std::string> edited{"-q", "--ignore-identifiers", "--ignore-literals", "--max-gap-lines", "2",
                                          "--min-tokens", "10"};
    std::vector<std::string> args = edited;
    args.insert(args.end(), {"-f", "json", "-o", json, src.str()});
    Result r = RunCli(scratch, args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Python parses the json, so the test checks values rather than layout; each pair prints as
    // one line of its fields.
    const Result read = RunPython(scratch, R"(
import json, sys
d = json.load(open(sys.argv[1]))
print(d["comparison"])
for p in d["duplicates"]:
    print(p["kind"], p["source"]["first_line"], p["source"]["last_line"], p["dest"]["first_line"], p["dest"]["last_line"],
          p["source_tokens"], p["dest_tokens"], p["matched_lines"], p["similarity"],
          [(x["from"], x["to"]) for x in p["renaming"]], p["renaming_more"], [(g["source"], g["dest"]) for g in p["gaps"]])
)", {json});
    ASSERT_EQ(read.exitCode, 0) << read.out;
    EXPECT_EQ(read.out, "tokens\n"
                        "similar 4 12 4 12 48 47 8 0.89 [('Add', 'Put'), ('Total', 'Sum')] 0 [([10, 10], [10, 10])]\n");

    // The list reports add their columns at the end.
    args = edited;
    args.insert(args.end(), {"-f", "csv", src.str()});
    r = RunCli(scratch, args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto rows = Lines(r.out);
    ASSERT_EQ(rows.size(), 2u) << r.out;
    // The expected header and row both end in a carriage return, so the search matches it in
    // place.
    EXPECT_NE(rows[0].find(",Kind,Source tokens,Dest tokens,Similarity,Renaming\r"), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find(",similar,48,47,0.89,\"Add\xE2\x86\x92Put, Total\xE2\x86\x92Sum\"\r"), std::string::npos)
        << rows[1];

    args = edited;
    args.push_back(src.str());
    r = RunCli(scratch, args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The text report gives the block's length in lines, 4 to 12 being 9.
    EXPECT_NE(r.out.find("length 9  checksum "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  similar  tokens 48/47  similarity 0.89  renaming Add\xE2\x86\x92Put, Total\xE2\x86\x92Sum\n"),
              std::string::npos)
        << r.out;

    // The line search's reports stay as they were: no kind, no comparison.
    r = RunCli(scratch, {"-q", "-f", "json", "-o", json, src.str()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadAll(json).find("\"kind\""), std::string::npos);
    EXPECT_EQ(ReadAll(json).find("\"comparison\""), std::string::npos);
}

TEST(CliEdited, SarifCodeClimateAndCpdTellTheKinds)
{
    TempDir src, scratch;
    WriteEditedCopy(src);
    const std::string report = scratch.str() + "/report";
    // No gap allowance here, and the pair is expected under the renamed-block kind rather than
    // similar.
    const std::vector<std::string> renamed{"-q", "--ignore-identifiers", "--ignore-literals", "--min-tokens", "10"};
    // A run that fails records the failure but still returns the report read back as lines.
    auto run = [&](const std::string& format) {
        std::vector<std::string> args = renamed;
        args.insert(args.end(), {"-f", format, "-o", report, src.str()});
        const Result r = RunCli(scratch, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return Lines(ReadReport(scratch, format, report));
    };
    const auto sarif = run("sarif");
    ASSERT_EQ(sarif.size(), 2u) << ReadReport(scratch, "sarif", report);
    // rfind at position 0 checks that the second line starts with the prefix.
    EXPECT_EQ(sarif[1].rfind("result renamed-block ", 0), 0u) << sarif[1];
    EXPECT_NE(sarif[1].find("renamed Add\\u2192Put, Total\\u2192Sum."), std::string::npos) << sarif[1];
    // The sarif file itself names the token comparison.
    EXPECT_NE(ReadAll(report).find("\"twinwatchTokens/v1\""), std::string::npos);

    const auto climate = run("codeclimate");
    ASSERT_EQ(climate.size(), 2u);
    for (const std::string& issue : climate)
        EXPECT_NE(issue.find(" renamed-block "), std::string::npos) << issue;

    const auto cpd = run("cpd");
    ASSERT_FALSE(cpd.empty());
    EXPECT_EQ(cpd[0], "duplication 6 33") << ReadReport(scratch, "cpd", report);
}

TEST(CliEdited, BaselineOfTheOtherKindOfSearchEndsTheRun)
{
    TempDir src, scratch;
    WriteEditedCopy(src);
    // c.pas copies a.pas exactly, so each kind of search finds pairs and neither baseline is
    // empty.
    src.Write("c.pas", ReadAll(src.str() + "/a.pas"));
    const std::string lines = scratch.str() + "/lines.json";
    const std::string tokens = scratch.str() + "/tokens.json";
    ASSERT_EQ(RunCli(scratch, {"-q", "-f", "json", "-o", lines, src.str()}).exitCode, 0);
    // --skip-comments alone is enough to make the search compare tokens.
    ASSERT_EQ(RunCli(scratch, {"-q", "--skip-comments", "-f", "json", "-o", tokens, src.str()}).exitCode, 0);

    // A baseline from the other kind of search stops the run with exit code 2 instead of being
    // matched against this search's pairs.
    Result r = RunCli(scratch, {"-q", "--skip-comments", "--baseline", lines, src.str()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("was made by a search that compares lines, but this search compares tokens"), std::string::npos)
        << r.err;
    r = RunCli(scratch, {"-q", "--baseline", tokens, src.str()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("compares tokens (--skip-comments, --ignore-identifiers or --ignore-literals), but this search "
                         "compares lines"),
              std::string::npos)
        << r.err;

    // The same kind: its pairs are left out.
    r = RunCli(scratch, {"-q", "--skip-comments", "--baseline", tokens, "--fail-on-duplicates", src.str()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("found 0 duplicates"), std::string::npos) << r.out;
}
