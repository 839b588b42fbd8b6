// SPDX-License-Identifier: GPL-3.0-or-later
// The every-run search and the token options: every maximal run, renamed copies, joins
// across gaps, bounded output, and a check against a brute-force reference.
#include "engine/PascalLexer.h"
#include "engine/Search.h"
#include "tests/engine/DupelistFixtures.h"
#include "tests/engine/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <tuple>

using namespace tw;
using namespace tw::test;

namespace {

class TQuiet : public TSearchObserver {};

TSearchResult Search(const TSearchOptions& options)
{
    TQuiet quiet;
    TSearchResult result = RunSearch(options, quiet);
    EXPECT_EQ(result.Outcome, TSearchResult::TOutcome::Done);
    return result;
}

// A pair as "a.pas:5-9 b.pas:14-18", file names without their folder.
std::string PairText(const TDupeListEntry& e)
{
    const auto name = [](const std::string& file) { return file.substr(file.find_last_of('/') + 1); };
    return name(e.Source.FileName) + ":" + std::to_string(e.Source.FirstLine) + "-" + std::to_string(e.Source.LastLine)
        + " " + name(e.Dest.FileName) + ":" + std::to_string(e.Dest.FirstLine) + "-" + std::to_string(e.Dest.LastLine);
}

std::vector<std::string> Pairs(const TSearchResult& result)
{
    std::vector<std::string> pairs;
    for (const TDupeListEntry& e : result.Entries)
        pairs.push_back(PairText(e));
    return pairs;
}

const TDupeListEntry* FindPair(const TSearchResult& result, const std::string& text)
{
    for (const TDupeListEntry& e : result.Entries)
        if (PairText(e) == text)
            return &e;
    return nullptr;
}

// Prefix, Number and Suffix as one text (appended one by one: GCC 12 warns wrongly of
// overlapping copies in "a" + std::to_string(n) + "b" in optimised builds).
std::string Numbered(const char* prefix, int number, const char* suffix)
{
    std::string text = prefix;
    text += std::to_string(number);
    text += suffix;
    return text;
}

std::vector<std::string> Statements(const std::string& names)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < names.size()) {
        const std::size_t space = names.find(' ', from);
        const std::size_t to = space == std::string::npos ? names.size() : space;
        lines.push_back(names.substr(from, to - from) + ";");
        from = to + 1;
    }
    return lines;
}

} // namespace

// A copy whose first lines also occur earlier: the line search marks those lines as used
// and misses it; every maximal run is found with --every-run.
TEST(EveryRun, FindsTheCopyTheLineSearchMisses)
{
    TempDir dir;
    dir.Write("a.pas", Unit(Statements("foo0 c1 c2 L1 L2 L3 x1 x2 bar1 bar2 c1 c2 L1 L2 L3 y1 y2 y3 baz")) + "end.\n");
    dir.Write("b.pas", Unit(Statements("qq1 L1 L2 L3 y1 y2 y3 qq2")) + "end.\n");
    TSearchOptions options;
    options.Path = dir.str();
    options.MinLines = 4;
    EXPECT_EQ(Pairs(Search(options)), std::vector<std::string>{"a.pas:5-9 a.pas:14-18"});

    options.EveryRun = true;
    const TSearchResult every = Search(options);
    EXPECT_EQ(Pairs(every), (std::vector<std::string>{"a.pas:5-9 a.pas:14-18", "a.pas:16-21 b.pas:5-10"}));
    for (const TDupeListEntry& e : every.Entries) {
        ASSERT_TRUE(e.Detail);
        EXPECT_EQ(e.Detail->Kind, TPairKind::Exact);
        EXPECT_EQ(e.Detail->SourceTokens, 2 * e.Detail->SourceCodeLines);
    }
}

// i→j and then k→j is no renaming: the match ends where it breaks, and a new one with a
// fresh renaming starts there.
TEST(EveryRun, EndsARenamingThatIsNotOneToOne)
{
    const std::vector<std::string> source{"i := i + Alpha;", "Foo(i, Beta);", "Bar(i, Gamma);", "Baz(i, i);",
                                          "k := k + Alpha;", "Foo(k, Beta);", "Bar(k, Gamma);", "Baz(k, k);"};
    std::vector<std::string> dest;
    for (std::string line : source) {
        std::replace(line.begin(), line.end(), 'i', 'j');
        std::replace(line.begin(), line.end(), 'k', 'j');
        dest.push_back(line);
    }
    TempDir dir;
    dir.Write("a.pas", Unit(source));
    dir.Write("b.pas", Unit(dest));
    TSearchOptions options;
    options.Path = dir.str();
    options.IgnoreIdentifiers = true;
    options.MinTokens = 0;
    const TSearchResult result = Search(options);
    const TDupeListEntry* first = FindPair(result, "a.pas:4-7 b.pas:4-7");
    const TDupeListEntry* second = FindPair(result, "a.pas:8-11 b.pas:8-11");
    ASSERT_TRUE(first) << ::testing::PrintToString(Pairs(result));
    ASSERT_TRUE(second) << ::testing::PrintToString(Pairs(result));
    EXPECT_EQ(first->Detail->Kind, TPairKind::Renamed);
    EXPECT_EQ(first->Detail->Renaming, (std::vector<std::pair<std::string, std::string>>{{"i", "j"}}));
    EXPECT_EQ(second->Detail->Renaming, (std::vector<std::pair<std::string, std::string>>{{"k", "j"}}));
    EXPECT_FALSE(FindPair(result, "a.pas:4-11 b.pas:4-11"));
}

namespace {

// Eight distinct statements, then the copy with lines changed, added or removed.
std::vector<std::string> Original()
{
    return {"Alpha(1, 'one');",  "Beta := Gamma + 2;", "if Delta then Epsilon;", "Zeta.Eta(Theta);",
            "Iota[3] := Kappa;", "Lambda(Mu, Nu);",    "Xi := Omicron * 4;",     "Pi.Rho := Sigma;"};
}

struct GapCase {
    const char* what;
    std::vector<std::string> copy;
    int maxGap;
    const char* pair; // expected pair, or "" for none joined
    std::vector<TPairGap> gaps;
};

class GapJoin : public ::testing::TestWithParam<GapCase> {};

std::vector<std::string> With(std::vector<std::string> lines, std::size_t at, std::vector<std::string> instead,
                              std::size_t removed)
{
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.begin() + static_cast<std::ptrdiff_t>(at + removed));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), instead.begin(), instead.end());
    return lines;
}

} // namespace

TEST_P(GapJoin, JoinsRunsAcrossAtMostTheGapAllowed)
{
    const GapCase& c = GetParam();
    TempDir dir;
    dir.Write("a.pas", Unit(Original()));
    dir.Write("b.pas", Unit(c.copy));
    TSearchOptions options;
    options.Path = dir.str();
    options.MaxGapLines = c.maxGap;
    options.MinTokens = 0;
    const TSearchResult result = Search(options);
    const TDupeListEntry* similar = nullptr;
    for (const TDupeListEntry& e : result.Entries)
        if (e.Detail && e.Detail->Kind == TPairKind::Similar)
            similar = &e;
    if (std::string(c.pair).empty()) {
        EXPECT_EQ(similar, nullptr) << c.what << ": " << (similar ? PairText(*similar) : "");
        return;
    }
    ASSERT_NE(similar, nullptr) << c.what << ": " << ::testing::PrintToString(Pairs(result));
    EXPECT_EQ(PairText(*similar), c.pair) << c.what;
    ASSERT_EQ(similar->Detail->Gaps.size(), c.gaps.size()) << c.what;
    for (std::size_t k = 0; k < c.gaps.size(); ++k) {
        const TPairGap& gap = similar->Detail->Gaps[k];
        EXPECT_EQ(std::tie(gap.SourceFirst, gap.SourceLast, gap.DestFirst, gap.DestLast),
                  std::tie(c.gaps[k].SourceFirst, c.gaps[k].SourceLast, c.gaps[k].DestFirst, c.gaps[k].DestLast))
            << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, GapJoin,
    ::testing::Values(
        GapCase{"fourth line changed", With(Original(), 3, {"Changed(0);"}, 1), 1, "a.pas:4-11 b.pas:4-11",
                {{7, 7, 7, 7}}},
        GapCase{"two lines added, gap of two allowed", With(Original(), 4, {"New(1);", "New(2);"}, 0), 2,
                "a.pas:4-11 b.pas:4-13", {{0, 0, 8, 9}}},
        GapCase{"two lines added, gap of one allowed", With(Original(), 4, {"New(1);", "New(2);"}, 0), 1, "", {}},
        GapCase{"one line removed", With(Original(), 3, {}, 1), 1, "a.pas:4-11 b.pas:4-10", {{7, 7, 0, 0}}},
        GapCase{"a statement split in two", With(Original(), 3, {"Zeta.Eta(", "Theta);"}, 1), 2,
                "a.pas:4-11 b.pas:4-12", {{7, 7, 7, 8}}},
        // The copy's last line changed: nothing follows to join, so the copy ends with
        // its last equal line.
        GapCase{"a gap at the file's end", With(Original(), 6, {"Last(0);", "Final(1);"}, 2), 2, "", {}}));

// Renamed copies, new literals and comments: found by the token options, and named as such.
TEST(EveryRun, FindsRenamedCopiesWithNewLiteralsAndComments)
{
    const std::vector<std::string> source{"Total := Total + Price * 2;", "Log('added', Price);", "if Total > 100 then",
                                          "  Warn('too much', Total);", "Count := Count + Step;"};
    const std::vector<std::string> dest{"Sum := Sum + Price * 3; // twice",  "{ tell }", "Log('put', Price);",
                                        "if Sum > 250 then", "  Warn('over', Sum);", "Count := Count + Step;"};
    TempDir dir;
    dir.Write("a.pas", Unit(source));
    dir.Write("b.pas", Unit(dest));
    TSearchOptions options;
    options.Path = dir.str();
    options.MinTokens = 0;
    EXPECT_TRUE(Search(options).Entries.empty());
    options.SkipComments = true;
    EXPECT_TRUE(Search(options).Entries.empty()) << "names and literals differ";
    options.IgnoreIdentifiers = true;
    options.IgnoreLiterals = true;
    const TSearchResult result = Search(options);
    const TDupeListEntry* pair = FindPair(result, "a.pas:4-8 b.pas:4-9");
    ASSERT_TRUE(pair) << ::testing::PrintToString(Pairs(result));
    EXPECT_EQ(pair->Detail->Kind, TPairKind::Renamed);
    EXPECT_EQ(pair->Detail->Renaming, (std::vector<std::pair<std::string, std::string>>{{"Total", "Sum"}}));
    EXPECT_EQ(pair->Detail->SourceCodeLines, 5);
    EXPECT_EQ(pair->Detail->DestCodeLines, 5);
    // With a large bar for tokens, the pair goes.
    options.MinTokens = 1000;
    EXPECT_TRUE(Search(options).Entries.empty());
}

// A file of many equal lines must not give a pair for every two places.
TEST(EveryRun, KeepsTheOutputBoundedOnRepetitiveInput)
{
    TempDir dir;
    std::string text = "unit u;\ninterface\nimplementation\n";
    for (int k = 0; k < 100000; ++k)
        text += "x := 1;\n";
    dir.Write("a.pas", text);
    dir.Write("b.pas", text);
    TSearchOptions options;
    options.Path = dir.str();
    options.EveryRun = true;
    options.MaxGapLines = 2;
    const TSearchResult result = Search(options);
    EXPECT_LE(result.Entries.size(), 10u);
}

// Without gaps and with few enough places of each window, the search finds exactly the
// maximal runs between files that a brute-force walk over every pair of lines finds,
// and within a file runs that do not overlap themselves.
TEST(EveryRun, MatchesABruteForceReferenceOnRandomTrees)
{
    std::mt19937 random(18);
    for (int round = 0; round < 40; ++round) {
        TempDir dir;
        const int files = 2 + static_cast<int>(random() % 3);
        std::vector<std::vector<int>> texts;
        for (int f = 0; f < files; ++f) {
            std::vector<int> lines;
            const int count = 10 + static_cast<int>(random() % 40);
            for (int k = 0; k < count; ++k)
                lines.push_back(static_cast<int>(random() % 4));
            texts.push_back(lines);
            std::vector<std::string> code;
            for (int line : lines)
                code.push_back(Numbered("s", line, ";"));
            dir.Write(Numbered("f", f, ".pas"), Unit(code));
        }
        const int minLines = 4;
        // Cross-file maximal runs by brute force, as (file, first, last, file, first, last).
        std::set<std::tuple<int, int, int, int, int, int>> expected;
        std::map<std::vector<int>, int> windows;
        for (int a = 0; a < files; ++a)
            for (std::size_t i = 0; i + minLines <= texts[static_cast<std::size_t>(a)].size(); ++i)
                ++windows[std::vector<int>(texts[static_cast<std::size_t>(a)].begin() + static_cast<std::ptrdiff_t>(i),
                                           texts[static_cast<std::size_t>(a)].begin() + static_cast<std::ptrdiff_t>(i + minLines))];
        bool tooMany = false;
        for (const auto& [window, places] : windows)
            tooMany = tooMany || places > 8;
        if (tooMany)
            continue;
        for (int a = 0; a < files; ++a)
            for (int b = a + 1; b < files; ++b) {
                const auto& x = texts[static_cast<std::size_t>(a)];
                const auto& y = texts[static_cast<std::size_t>(b)];
                for (std::size_t i = 0; i < x.size(); ++i)
                    for (std::size_t j = 0; j < y.size(); ++j) {
                        if (i > 0 && j > 0 && x[i - 1] == y[j - 1])
                            continue;
                        std::size_t n = 0;
                        while (i + n < x.size() && j + n < y.size() && x[i + n] == y[j + n])
                            ++n;
                        if (n >= static_cast<std::size_t>(minLines))
                            expected.emplace(a, static_cast<int>(i) + 4, static_cast<int>(i + n) + 3, b,
                                             static_cast<int>(j) + 4, static_cast<int>(j + n) + 3);
                    }
            }
        TSearchOptions options;
        options.Path = dir.str();
        options.EveryRun = true;
        options.MinLines = minLines;
        const TSearchResult result = Search(options);
        std::set<std::tuple<int, int, int, int, int, int>> found;
        for (const TDupeListEntry& e : result.Entries) {
            const auto number = [](const std::string& file) { return file[file.size() - 5] - '0'; };
            const int a = number(e.Source.FileName);
            const int b = number(e.Dest.FileName);
            if (a == b) {
                EXPECT_LT(e.Source.LastLine, e.Dest.FirstLine) << "a run overlaps itself";
                continue;
            }
            found.emplace(std::min(a, b), a < b ? e.Source.FirstLine : e.Dest.FirstLine,
                          a < b ? e.Source.LastLine : e.Dest.LastLine, std::max(a, b),
                          a < b ? e.Dest.FirstLine : e.Source.FirstLine, a < b ? e.Dest.LastLine : e.Source.LastLine);
        }
        EXPECT_EQ(found, expected) << "round " << round;
    }
}

namespace {

// A line of the random renamed trees: a statement over three names of a small pool.
std::string RandomStatement(std::mt19937& random, const std::vector<std::string>& names)
{
    static const char* const shapes[] = {"%0 := %1 + %2;", "%0(%1, %2);", "if %0 then %1 := %2;", "%0.%1 := %2 * 2;"};
    std::string text = shapes[random() % 4];
    for (char slot = '0'; slot <= '2'; ++slot) {
        const std::size_t at = text.find(std::string("%") + slot);
        text.replace(at, 2, names[random() % names.size()]);
    }
    return text;
}

// Checks a renamed pair the slow way: line by line the same tokens but for identifiers,
// and one one-to-one renaming of those over the whole pair.
bool IsRenamedCopy(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    if (a.size() != b.size())
        return false;
    std::map<std::string, std::string> forward;
    std::map<std::string, std::string> backward;
    for (std::size_t k = 0; k < a.size(); ++k) {
        std::vector<TToken> ta;
        std::vector<TToken> tb;
        std::vector<std::string> texts; // keeps the views' text alive
        TPascalLexer la;
        TPascalLexer lb;
        la.Line(a[k], [&](const TToken& t) { ta.push_back(t); });
        lb.Line(b[k], [&](const TToken& t) { tb.push_back(t); });
        if (ta.size() != tb.size())
            return false;
        for (std::size_t t = 0; t < ta.size(); ++t) {
            if (ta[t].Kind != tb[t].Kind)
                return false;
            std::string x(ta[t].Text);
            std::string y(tb[t].Text);
            if (ta[t].Kind != TTokenKind::Identifier) {
                if (ta[t].Hash != tb[t].Hash)
                    return false;
                continue;
            }
            for (char& c : x)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            for (char& c : y)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            const auto [f, fNew] = forward.emplace(x, y);
            const auto [g, gNew] = backward.emplace(y, x);
            if (f->second != y || g->second != x)
                return false;
        }
    }
    return true;
}

} // namespace

// Copies with a random one-to-one renaming planted in random code: each is found whole,
// and every pair reported holds one renaming over its whole length.
TEST(EveryRun, FindsPlantedRenamedCopiesAndOnlyTrueOnes)
{
    std::mt19937 random(7);
    const std::vector<std::string> pool{"a", "b", "c", "d", "e", "f", "g", "h"};
    for (int round = 0; round < 25; ++round) {
        TempDir dir;
        std::vector<std::string> block;
        for (int k = 0; k < 6; ++k)
            block.push_back(RandomStatement(random, pool));
        // A renaming of two names onto fresh ones.
        std::vector<std::string> renamed = block;
        for (std::string& line : renamed)
            for (std::size_t at = 0; at < line.size(); ++at) {
                if (line[at] == 'a' && (at == 0 || !std::isalnum(static_cast<unsigned char>(line[at - 1]))))
                    line.replace(at, 1, "zz");
                else if (line[at] == 'b' && (at == 0 || !std::isalnum(static_cast<unsigned char>(line[at - 1]))))
                    line.replace(at, 1, "yy");
            }
        std::vector<std::vector<std::string>> texts(2);
        for (int f = 0; f < 2; ++f) {
            for (int k = 0; k < 5; ++k)
                texts[static_cast<std::size_t>(f)].push_back(RandomStatement(random, pool));
            const auto& copy = f == 0 ? block : renamed;
            texts[static_cast<std::size_t>(f)].insert(texts[static_cast<std::size_t>(f)].end(), copy.begin(), copy.end());
            for (int k = 0; k < 5; ++k)
                texts[static_cast<std::size_t>(f)].push_back(RandomStatement(random, pool));
            dir.Write(Numbered("f", f, ".pas"), Unit(texts[static_cast<std::size_t>(f)]));
        }
        TSearchOptions options;
        options.Path = dir.str();
        options.IgnoreIdentifiers = true;
        options.MinTokens = 0;
        const TSearchResult result = Search(options);
        bool plantedFound = false;
        for (const TDupeListEntry& e : result.Entries) {
            const auto lines = [&](const TDupeLines& side) {
                const auto& text = texts[static_cast<std::size_t>(side.FileName[side.FileName.size() - 5] - '0')];
                return std::vector<std::string>(text.begin() + side.FirstLine - 4, text.begin() + side.LastLine - 3);
            };
            EXPECT_TRUE(IsRenamedCopy(lines(e.Source), lines(e.Dest))) << "round " << round << ": " << PairText(e);
            plantedFound = plantedFound
                || (e.Source.FileName != e.Dest.FileName && e.Source.FirstLine <= 9 && e.Source.LastLine >= 14
                    && e.Dest.FirstLine <= 9 && e.Dest.LastLine >= 14);
        }
        EXPECT_TRUE(plantedFound) << "round " << round << ": " << ::testing::PrintToString(Pairs(result));
    }
}

// The walks split where a file begins: one thread or two find the same pairs in the same
// order.
TEST(EveryRun, GivesTheSameResultOnOneThreadOrTwo)
{
    std::mt19937 random(11);
    const std::vector<std::string> pool{"a", "b", "c", "d", "e"};
    std::vector<std::string> block;
    for (int k = 0; k < 10; ++k)
        block.push_back(RandomStatement(random, pool));
    TempDir dir;
    for (int f = 0; f < 12; ++f) {
        // Noise, then the block with a line changed and one added, twice.
        std::vector<std::string> lines;
        for (int copy = 0; copy < 2; ++copy) {
            for (int k = 0; k < 20; ++k)
                lines.push_back(RandomStatement(random, pool));
            std::vector<std::string> edited = block;
            edited[random() % edited.size()] = RandomStatement(random, pool);
            edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(random() % edited.size()), "Added(1);");
            // Each file spells the names in its own letter case.
            for (std::string& line : edited)
                for (char& c : line)
                    if (f % 2 && c >= 'a' && c <= 'e')
                        c = static_cast<char>(c - 'a' + 'A');
            lines.insert(lines.end(), edited.begin(), edited.end());
        }
        dir.Write(Numbered("f", f, ".pas"), Unit(lines));
    }
    TSearchOptions options;
    options.Path = dir.str();
    options.IgnoreIdentifiers = true;
    options.IgnoreLiterals = true;
    options.MaxGapLines = 2;
    options.MinTokens = 0;
    // The pairs with their renamings: a name is spelled as the first file in the list
    // spells it, whichever reader met it first.
    const auto described = [](const TSearchResult& result) {
        std::vector<std::string> pairs;
        for (const TDupeListEntry& e : result.Entries) {
            std::string text = PairText(e);
            for (const auto& [from, to] : e.Detail->Renaming)
                text += " " + from + ">" + to;
            pairs.push_back(text);
        }
        return pairs;
    };
    options.Threads = 1;
    const std::vector<std::string> one = described(Search(options));
    options.Threads = 2;
    EXPECT_EQ(described(Search(options)), one);
    EXPECT_GT(one.size(), 10u);
}
