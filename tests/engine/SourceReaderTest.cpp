// SPDX-License-Identifier: GPL-3.0-or-later
// The lines a file gives the search: after the marker or from the first line, without
// the suppressed regions, and with a boundary on the first line stored and where a
// region lay between two lines.
#include "engine/SourceReader.h"
#include "tests/engine/TempDir.h"

#include "engine/CheckSum.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tw;
using tw::test::TempDir;

namespace {

// One stored record: its line number and whether it begins a run. The printed form "7|" marks a
// boundary, so a failing case reads compactly.
struct Stored {
    int line;
    bool boundary;
    bool operator==(const Stored&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stored& s)
{
    return out << s.line << (s.boundary ? "|" : "");
}

// Each call writes the text to a fresh temporary file and reads it with a new buffer. The marker
// is given upper-cased because lines are compared in that form.
std::vector<Stored> Read(const std::string& text, bool wholeFile = false)
{
    TempDir dir;
    const auto file = dir.Write("u.pas", text);
    TFileBuffer buffer;
    std::vector<TMemRecord> records;
    ReadSourceLines(file, TReadStart{"IMPLEMENTATION", wholeFile}, buffer, records);
    std::vector<Stored> stored;
    for (const TMemRecord& r : records) {
        // Any nonzero Boundary counts as a boundary.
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
        {"other words, text after the word or beside the comment are no switch",
         "implementation\n// twinwatch:offline\na;\n// twinwatch: off because\nb;\n{ twinwatch:off } c;\n"
         "(* twinwatch:off *) { }\n{ twinwatch:off *)\n(* twinwatch:offline *)\n",
         {{3, true}, {5, false}, {6, false}, {7, false}, {8, false}, {9, false}}},
        {"the brace form switches as the // form does, and its lines are never stored",
         "implementation\na;\n{ twinwatch:off }\nb;\n  {TwinWatch: OFF}\nc;\n{twinwatch:on}\nd;\n{ twinwatch:on }\ne;\n",
         {{2, true}, {8, true}, {10, false}}},
        {"the paren form too, and the three forms mix",
         "implementation\na;\n(* twinwatch:off *)\nb;\n// twinwatch:on\nc;\n{ twinwatch:off }\nd;\n  (*TwinWatch:ON  *)\ne;\n",
         {{2, true}, {6, true}, {10, true}}},
        {"a brace form above the marker leaves the whole file out",
         "unit u;\n{ twinwatch:off }\nimplementation\na;\nb;\n", {}},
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

// Files read on several threads come out in list order with the counts and records of
// reading them one by one; a file that cannot be read fails where it stands in the list,
// after every file before it has been taken.
TEST(SourceReader, ThreadsHandOutFilesInListOrder)
{
    TempDir dir;
    std::vector<std::string> files;
    for (int f = 0; f < 150; ++f) {
        // Sizes that differ a lot, so that the threads finish out of order.
        std::string text = "implementation\n";
        // Every seventh file gets 3000 lines and the rest 0 to 4. File 0 has 3000, file 1 has 1,
        // file 7 has 3000 and file 10 has none.
        for (int k = 0; k < (f % 7 == 0 ? 3000 : f % 5); ++k)
            text += "  x" + std::to_string(f) + " := " + std::to_string(k % 40) + ";\n";
        files.push_back(dir.Write("f" + std::to_string(f) + ".pas", text));
    }
    const TReadStart start{"IMPLEMENTATION", false};
    std::vector<std::int64_t> lines;
    std::vector<std::vector<TMemRecord>> records;
    TFileBuffer buffer;
    // The reference is each file read alone, one after another, through one shared buffer.
    for (const std::string& file : files) {
        records.emplace_back();
        lines.push_back(ReadSourceLines(file, start, buffer, records.back()));
    }
    // Records count as the same when their checksum, line number and boundary agree.
    auto same = [](const TMemRecord& a, const TMemRecord& b) {
        return a.CheckSum == b.CheckSum && a.LineNumber == b.LineNumber && a.Boundary == b.Boundary;
    };
    for (unsigned threads : {1u, 2u, 4u}) {
        TSourceReader reader(files, start, threads);
        for (std::size_t f = 0; f < files.size(); ++f) {
            // The test takes every file in list order before moving any records out, and holds
            // each file's counts to the reference.
            const TSourceReader::FileCounts counts = reader.Take(static_cast<std::int32_t>(f));
            ASSERT_EQ(counts.lines, lines[f]) << threads << " threads, file " << f;
            ASSERT_EQ(counts.records, records[f].size()) << threads << " threads, file " << f;
        }
        for (std::size_t f = 0; f < files.size(); ++f) {
            std::vector<TMemRecord> moved;
            reader.MoveRecords(static_cast<std::int32_t>(f), moved);
            ASSERT_TRUE(std::equal(moved.begin(), moved.end(), records[f].begin(), records[f].end(), same))
                << threads << " threads, file " << f;
        }
    }

    std::vector<std::string> withGap = files;
    // Only the 98th name, index 97, points at a file that does not exist.
    withGap[97] = dir.str() + "/missing.pas";
    for (unsigned threads : {1u, 2u, 4u}) {
        TSourceReader reader(withGap, start, threads);
        // Files 0 to 96 must come out cleanly even when a thread has already failed on file 97:
        // the error waits for Take(97).
        for (std::int32_t f = 0; f < 97; ++f)
            ASSERT_NO_THROW(reader.Take(f)) << threads << " threads, file " << f;
        try {
            reader.Take(97);
            FAIL() << "no error for the missing file";
        } catch (const TFileError& error) {
            // The TFileError message names the file that could not be read.
            EXPECT_NE(std::string(error.what()).find("missing.pas"), std::string::npos) << error.what();
        }
    }
}
