// The lines a file gives the search: after the marker or from the first line, without
// the suppressed regions, and with a boundary on the first line stored and where a
// region lay between two lines.
#include "SourceReader.h"
#include "TempDir.h"

#include "CheckSum.h"

#include <gtest/gtest.h>

using namespace tw;
using tw::test::TempDir;

namespace {

struct Stored {
    int line;
    bool boundary;
    bool operator==(const Stored&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stored& s)
{
    return out << s.line << (s.boundary ? "|" : "");
}

std::vector<Stored> Read(const std::string& text, bool wholeFile = false)
{
    TempDir dir;
    const auto file = dir.Write("u.pas", text);
    TFileBuffer buffer;
    std::vector<TMemRecord> records;
    ReadSourceLines(file, TReadStart{"IMPLEMENTATION", wholeFile}, buffer, records);
    std::vector<Stored> stored;
    for (const TMemRecord& r : records) {
        stored.push_back({static_cast<int>(r.LineNumber), r.Boundary != 0});
    }
    return stored;
}

} // namespace

TEST(SourceReader, SuppressedRegions)
{
    const struct {
        const char* name;
        std::string text;
        std::vector<Stored> stored;
    } cases[] = {
        {"a region leaves its lines out and bounds the next line",
         "implementation\na;\n// twinwatch:off\nb;\nc;\n// twinwatch:on\nd;\ne;\n", {{2, true}, {7, true}, {8, false}}},
        {"blanks and letter case do not count in the switch lines",
         "implementation\na;\n  //  TwinWatch : OFF \t\nb;\n//TWINWATCH:on\r\nd;\n", {{2, true}, {6, true}}},
        {"an empty region still bounds a run",
         "implementation\na;\n// twinwatch:off\n// twinwatch:on\nb;\n", {{2, true}, {5, true}}},
        {"off without on lasts to the end", "implementation\na;\n// twinwatch:off\nb;\n\nc;\n", {{2, true}}},
        {"on without off changes nothing", "implementation\na;\n// twinwatch:on\nb;\n", {{2, true}, {4, false}}},
        {"a second off inside a region ends with the first on",
         "implementation\n// twinwatch:off\na;\n// twinwatch:off\nb;\n// twinwatch:on\nc;\n// twinwatch:on\nd;\n",
         {{7, true}, {9, false}}},
        {"other comments and text after the word are no switch",
         "implementation\n// twinwatch:offline\na;\n// twinwatch: off because\nb;\n{ twinwatch:off }\n",
         {{3, true}, {5, false}, {6, false}}},
        {"a region that begins above the marker goes on below it",
         "unit u;\n// twinwatch:off\ninterface\nimplementation\na;\n// twinwatch:on\nb;\n", {{7, true}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.text), c.stored) << c.name;
}

TEST(SourceReader, WholeFileReadsFromTheFirstLine)
{
    const std::string text = "program p;\nimplementation\nbegin\n// twinwatch:off\nx;\n// twinwatch:on\nend.\n";
    EXPECT_EQ(Read(text, true), (std::vector<Stored>{{1, true}, {2, false}, {3, false}, {7, true}}));
    // Without it, the marker line itself is not stored.
    EXPECT_EQ(Read(text, false), (std::vector<Stored>{{3, true}, {7, true}}));
}
