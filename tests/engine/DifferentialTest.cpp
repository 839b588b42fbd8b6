// SPDX-License-Identifier: GPL-3.0-or-later
// The indexed search counts the partners it does not need to walk; it must still give
// exactly what walking every partner gives, with and without the index.
#include "engine/Dupelist.h"
#include "tests/engine/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

using namespace tw;
using tw::test::TempDir;

namespace {

// One search's results, reduced to plain values so that runs in different modes can be compared
// with ==.
struct Outcome {
    // Per entry: source file id, name, first and last line, then the same four values for the
    // destination, in the order RunMode fills them.
    std::vector<std::tuple<int, std::string, int, int, int, std::string, int, int>> entries;
    std::int64_t linesCompared = 0;
    std::int32_t linesRead = 0;
    std::int32_t filesRead = 0;
    // Values of the start and done compare events only; step events are filtered out in RunMode.
    std::vector<int> compareSteps;
    // What Execute returned.
    bool found = false;
};

// Sets up a search with the "IMPLEMENTATION" marker and the chosen mode, lets configure adjust it,
// runs it and gathers every entry and counter.
Outcome RunMode(const std::string& path, bool useFileList, int minLines, bool indexed, bool literal,
                const std::function<void(TDupeList&)>& configure = {})
{
    TDupeList list;
    list.Path = path;
    list.UseFileList = useFileList;
    list.StartLine = "IMPLEMENTATION";
    list.MinLines = minLines;
    list.Indexed = indexed;
    list.LiteralCompare = literal;
    if (configure)
        configure(list);
    Outcome out;
    // Installed after configure, so the recorder stays in place whatever configure sets.
    list.OnCompareProgress = [&](TDupeList*, TDupeProgressKind kind, std::int32_t value) {
        if (kind != TDupeProgressKind::dpStep)
            out.compareSteps.push_back(value);
    };
    out.found = list.Execute();
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        const auto& e = list.Entry(i);
        out.entries.emplace_back(e.Source.FileId, e.Source.FileName, e.Source.FirstLine, e.Source.LastLine,
                                 e.Dest.FileId, e.Dest.FileName, e.Dest.FirstLine, e.Dest.LastLine);
    }
    out.linesCompared = list.LinesCompared();
    out.linesRead = list.LinesRead();
    out.filesRead = list.FilesRead();
    return out;
}

std::function<void(TDupeList&)> OnThreads(unsigned threads, const std::function<void(TDupeList&)>& configure = {})
{
    // Captures configure by value, so the returned function holds no reference to the argument.
    return [=](TDupeList& list) {
        if (configure)
            configure(list);
        // Set after configure, so the thread count given here takes precedence over any the
        // configure step sets.
        list.ReaderThreads = threads;
    };
}

// Files made of a small vocabulary of lines, with blocks copied between and within files,
// blank and comment lines, and the marker somewhere near the top.
std::string MakeFile(std::mt19937& rng, const std::vector<std::string>& shared)
{
    // Lines may repeat, so single-line matches between files are common and only runs of at least
    // the minimum length should become entries.
    static const char* vocabulary[] = {"begin", "end;", "  x := x + 1;", "inc(i);", "if a then", "  b := c;",
                                       "else", "result := 0;", "  Exit;", "writeln(s);"};
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<int> percent(0, 99);
    std::string text;
    // Zero to three ordinary lines come before the marker and are not stored.
    const int before = pick(rng) % 4;
    for (int k = 0; k < before; ++k)
        text += vocabulary[pick(rng)] + std::string("\n");
    // Nine files in ten get the marker, half of them padded and in mixed case with a CRLF, which
    // the normal form must still match.
    if (percent(rng) < 90)
        text += percent(rng) < 50 ? "implementation\n" : "  Implementation  \r\n";
    // Between 5 and 59 body lines: pick gives 0 to 9, so 5 + 9 * 6 = 59.
    const int lines = 5 + pick(rng) * 6;
    for (int k = 0; k < lines; ++k) {
        const int roll = percent(rng);
        // Rolls 0-7 give a blank line, 8-11 a comment line, 12-29 a shared copy and the rest a
        // vocabulary line with LF or CRLF by the roll's parity.
        if (roll < 8) {
            text += "\n";
        } else if (roll < 12) {
            text += "  // remark\n";
        } else if (roll < 30 && !shared.empty()) {
            // A copy of a shared block, sometimes cut short.
            const std::size_t start = static_cast<std::size_t>(pick(rng)) % shared.size();
            const std::size_t length = 3 + static_cast<std::size_t>(pick(rng));
            for (std::size_t m = start; m < shared.size() && m < start + length; ++m)
                text += shared[m] + (percent(rng) < 5 ? "\n\n" : "\n");
        } else {
            text += vocabulary[pick(rng)] + std::string(roll % 2 ? "\n" : "\r\n");
        }
    }
    return text;
}

} // namespace

TEST(Differential, FastPathMatchesTheLiteralWalk)
{
    // A fixed seed makes every corpus reproducible, so a failing corpus number can be rerun.
    std::mt19937 rng(20261212);
    for (int corpus = 0; corpus < 150; ++corpus) {
        TempDir dir;
        std::vector<std::string> shared;
        for (int k = 0; k < 14; ++k)
            shared.push_back("shared" + std::to_string(k % (corpus % 3 == 0 ? 3 : 14)) + " := " + std::to_string(k % 5) + ";");
        // Two to seven files per corpus.
        const int fileCount = 2 + corpus % 6;
        std::string listText;
        for (int f = 0; f < fileCount; ++f) {
            // Built by appending: GCC 12 warns of a false overlap in "f" + ... once inlined.
            std::string file(1, 'f');
            file.append(std::to_string(f)).append(".pas");
            const auto name = dir.Write(file, MakeFile(rng, shared));
            listText += name + "\n";
            // Only even corpora read through the list file, so the duplicate listing takes effect
            // only in list mode.
            if (f == 1 && corpus % 2 == 0)
                listText += name + "\n"; // a file listed twice
        }
        const bool viaList = corpus % 2 == 0;
        const std::string path = viaList ? dir.Write("files.lst", listText) : dir.str();
        // The minimum run length cycles through 3, 4 and 5.
        const int minLines = 3 + corpus % 3;

        // Four runs of the same tree: walking every partner without the index, walking with the
        // index, and the fast path on two threads and on one.
        const Outcome literalScan = RunMode(path, viaList, minLines, false, true);
        const Outcome literalIndex = RunMode(path, viaList, minLines, true, true);
        const Outcome fast = RunMode(path, viaList, minLines, true, false, OnThreads(2));
        // The fast path splits its walk between threads: one thread must agree as well.
        const Outcome fastAlone = RunMode(path, viaList, minLines, true, false, OnThreads(1));
        ASSERT_TRUE(fast.found);
        ASSERT_EQ(fastAlone.entries, fast.entries) << "corpus " << corpus;
        ASSERT_EQ(fastAlone.linesCompared, fast.linesCompared) << "corpus " << corpus;
        ASSERT_EQ(literalScan.entries, literalIndex.entries) << "corpus " << corpus;
        ASSERT_EQ(literalScan.entries, fast.entries) << "corpus " << corpus;
        ASSERT_EQ(literalScan.linesCompared, literalIndex.linesCompared) << "corpus " << corpus;
        ASSERT_EQ(literalScan.linesCompared, fast.linesCompared) << "corpus " << corpus;
        ASSERT_EQ(literalScan.linesRead, fast.linesRead);
        ASSERT_EQ(literalScan.filesRead, fast.filesRead);
        // The fast path must agree with the literal walk on entries, on lines compared, on lines
        // and files read and on the start and done counts.
        ASSERT_EQ(literalScan.compareSteps, fast.compareSteps);
    }
}

TEST(Differential, OneLineRunsAreReportedWithoutABound)
{
    // With no lower bound every partner gives an entry; the index must still agree with the scan.
    TempDir dir;
    dir.Write("a.pas", "implementation\nbegin\nend;\nbegin\n");
    dir.Write("b.pas", "implementation\nend;\nbegin\n");
    // With a minimum of 0 every common line yields an entry, so short runs stress the index as
    // hard as long ones.
    const Outcome scan = RunMode(dir.str(), false, 0, false, false);
    const Outcome index = RunMode(dir.str(), false, 0, true, false);
    EXPECT_EQ(scan.entries, index.entries);
    EXPECT_EQ(scan.linesCompared, index.linesCompared);
    EXPECT_FALSE(scan.entries.empty());
}

namespace {

// A generated file and, per line (1-based), whether it belongs to a suppressed region,
// switch lines included.
struct RegionFile {
    // The text as written to disk.
    std::string text;
    // Starts with one unused entry so that 1-based line numbers index it directly.
    std::vector<bool> inRegion{false};
};

// Like MakeFile, with suppressed regions (some never switched back on) and a marker
// that whole-file reading ignores.
RegionFile MakeRegionFile(std::mt19937& rng, const std::vector<std::string>& shared)
{
    static const char* vocabulary[] = {"begin", "end;", "  x := x + 1;", "inc(i);", "if a then", "  b := c;",
                                       "else", "result := 0;", "  Exit;", "writeln(s);"};
    // Switch lines vary in spacing, case and trailing tab, which the engine's reading of them must
    // accept.
    static const char* offLines[] = {"// twinwatch:off", "  //TwinWatch : OFF", "//TWINWATCH:OFF\t"};
    static const char* onLines[] = {"// twinwatch:on", "   // twinwatch:ON  "};
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<int> percent(0, 99);
    RegionFile file;
    bool off = false;
    auto add = [&](const std::string& line) {
        // About one line in five ends with CRLF, the rest with LF.
        file.text += line + (percent(rng) < 20 ? "\r\n" : "\n");
        // Pushed after the line's text, so each line records whether it was off when added.
        file.inRegion.push_back(off);
    };
    // The marker is present in three files in five and, unlike in MakeFile, has no lines before
    // it.
    if (percent(rng) < 60)
        add(percent(rng) < 50 ? "implementation" : "  Implementation  ");
    const int lines = 5 + pick(rng) * 6;
    for (int k = 0; k < lines; ++k) {
        const int roll = percent(rng);
        // Rolls 0-5 give a blank line, 6-8 a comment, 9-12 a switch line, 13-34 a shared copy and
        // the rest a vocabulary line.
        if (roll < 6) {
            add("");
        } else if (roll < 9) {
            add("  // remark");
        } else if (roll < 13) {
            // Switch lines belong to the region they open or close; now and then a region
            // is switched off a second time.
            if (!off || percent(rng) < 30) {
                // Set before the line is added, so the off line counts as inside the region.
                off = true;
                add(offLines[pick(rng) % 3]);
            } else {
                // Added before the flag is cleared, so the on line also counts as inside the
                // region.
                add(onLines[pick(rng) % 2]);
                off = false;
            }
        } else if (roll < 35) {
            // No empty check here: the test always passes fourteen shared lines.
            const std::size_t start = static_cast<std::size_t>(pick(rng)) % shared.size();
            const std::size_t length = 3 + static_cast<std::size_t>(pick(rng));
            for (std::size_t m = start; m < shared.size() && m < start + length; ++m)
                add(shared[m]);
        } else {
            add(vocabulary[pick(rng)]);
        }
    }
    return file;
}

} // namespace

TEST(Differential, WholeTreesWithSeveralKindsExcludesAndRegions)
{
    std::mt19937 rng(20261213);
    // Folder and ending are chosen by index as (f + corpus) % 6 and (f * 3 + corpus) % 7, so each
    // corpus spreads its files across different folders and kinds.
    static const char* folders[] = {"", "src/", "src/inner/", "backup/", "lib/__history/", "lib/"};
    static const char* endings[] = {".pas", ".PP", ".inc", ".Lpr", ".dpr", ".txt", ".pas.bak"};
    for (int corpus = 0; corpus < 60; ++corpus) {
        TempDir dir;
        std::vector<std::string> shared;
        for (int k = 0; k < 14; ++k)
            shared.push_back("shared" + std::to_string(k % (corpus % 3 == 0 ? 3 : 14)) + " := " + std::to_string(k % 5) + ";");
        // Odd corpora read whole files, so lines above or without the marker also take part.
        const bool wholeFile = corpus % 2 == 1;
        // Excludes apply to corpora whose number leaves 0 or 1 when divided by 4.
        const bool excludes = corpus % 4 < 2;
        // Three to nine files per corpus.
        const int fileCount = 3 + corpus % 7;
        std::map<std::string, RegionFile> files; // by full name
        int expectedFiles = 0;
        for (int f = 0; f < fileCount; ++f) {
            const std::string folder = folders[static_cast<std::size_t>(f + corpus) % 6];
            const std::string ending = endings[static_cast<std::size_t>(f * 3 + corpus) % 7];
            const std::string relative = folder + "f" + std::to_string(f) + ending;
            RegionFile file = MakeRegionFile(rng, shared);
            const std::string name = dir.Write(relative, file.text);
            files[name] = std::move(file);
            // What the walk must take, worked out here without the engine's patterns.
            const bool kind = ending != ".txt" && ending != ".pas.bak";
            const bool excluded = excludes
                && (folder == "backup/" || folder == "lib/__history/" || (folder.empty() && ending == ".dpr"));
            expectedFiles += kind && !excluded ? 1 : 0;
        }
        // A non-source file in a searched folder must not be counted.
        dir.Write("src/keep.txt", "not a source\n");
        const int minLines = 3 + corpus % 3;
        auto configure = [&](TDupeList& list) {
            list.Recurse = true;
            list.Extensions = {"pas", "pp", "inc", "LPR", "dpr"};
            list.WholeFile = wholeFile;
            if (excludes)
                list.Exclude = {TGlob("backup/**"), TGlob("**/__history/**"), TGlob("*.dpr")};
        };

        const Outcome literalScan = RunMode(dir.str(), false, minLines, false, true, configure);
        const Outcome literalIndex = RunMode(dir.str(), false, minLines, true, true, configure);
        const Outcome fast = RunMode(dir.str(), false, minLines, true, false, OnThreads(2, configure));
        const Outcome fastAlone = RunMode(dir.str(), false, minLines, true, false, OnThreads(1, configure));
        // Execute is expected to report success exactly when at least one file was taken.
        ASSERT_EQ(fast.found, expectedFiles > 0) << "corpus " << corpus;
        ASSERT_EQ(fastAlone.entries, fast.entries) << "corpus " << corpus;
        ASSERT_EQ(fastAlone.linesCompared, fast.linesCompared) << "corpus " << corpus;
        // The engine's file count must equal the count worked out from folders and endings alone.
        ASSERT_EQ(fast.filesRead, expectedFiles) << "corpus " << corpus;
        ASSERT_EQ(literalScan.entries, literalIndex.entries) << "corpus " << corpus;
        ASSERT_EQ(literalScan.entries, fast.entries) << "corpus " << corpus;
        ASSERT_EQ(literalScan.linesCompared, fast.linesCompared) << "corpus " << corpus;
        ASSERT_EQ(literalScan.linesRead, fast.linesRead);
        ASSERT_EQ(literalScan.compareSteps, fast.compareSteps);
        // No side of a pair reaches into or across a region.
        for (const auto& e : fast.entries) {
            // Both sides of each entry are checked against the line map of the file they name.
            for (const auto& [name, first, last] : {std::tuple(std::get<1>(e), std::get<2>(e), std::get<3>(e)),
                                                    std::tuple(std::get<5>(e), std::get<6>(e), std::get<7>(e))}) {
                const std::vector<bool>& inRegion = files.at(name).inRegion;
                for (int line = first; line <= last; ++line)
                    ASSERT_FALSE(inRegion.at(static_cast<std::size_t>(line))) << name << ":" << line << " corpus " << corpus;
            }
        }
    }
}
