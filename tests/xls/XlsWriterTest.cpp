// SPDX-License-Identifier: GPL-3.0-or-later
// Writes real .xls files into a temporary folder and reads them back with an
// independent reader (xlrd, through read_xls.py).

#include "reports/XlsWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;
using tw::WriteXlsFile;
using tw::XlsError;
using tw::XlsRows;

namespace {

// The type code the reader reports for a text cell; ExpectSheet requires every compared cell to
// carry it, so a blank or number cell where text was written counts as a difference.
constexpr int kTextCell = 1;  // xlrd.XL_CELL_TEXT

// One cell as the reader reports it: its type code and its text, already turned back from hex into
// bytes.
struct Cell {
    int type = 0;
    std::string text;
};

// What ReadXls learns about one file; ok stays false and error holds the reason when the reader
// could not be started or did not exit with status 0, and then the other fields keep their
// defaults.
struct Workbook {
    bool ok = false;
    std::string error;
    int sheets = 0;
    std::string sheetName;
    std::vector<std::vector<Cell>> rows;
};

// Turns each pair of hex digits back into one byte, e.g. "4c31" gives "L1"; a trailing odd digit
// is dropped, and std::stoi throws on a pair that is not hex.
std::string FromHex(const std::string& hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Wraps s in single quotes for the shell, closing and reopening the quote around each quote
// inside, so it's becomes 'it'\''s' and reaches the reader as one argument.
std::string ShellQuote(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file's contents with text, byte for byte, creating the file if needed.
void WriteText(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// Runs the reader on file; its error output goes to errFile.
Workbook ReadXls(const fs::path& file, const fs::path& errFile)
{
    Workbook wb;
    // TW_XLS_PYTHON goes in unquoted, so the shell splits it into words, while both paths are
    // quoted; stdout comes back through the pipe, stderr lands in errFile for the failure message.
    const std::string cmd = std::string(TW_XLS_PYTHON) + " " + ShellQuote(TW_XLS_READER) + " " +
                            ShellQuote(file.string()) + " 2>" + ShellQuote(errFile.string());
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) {
        wb.error = "cannot start " + cmd;
        return wb;
    }
    std::string output;
    char buf[65536];
    std::size_t n;
    // All output is collected before pclose, so the reader never blocks on a full pipe, even for a
    // large sheet.
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        output.append(buf, n);
    const int status = ::pclose(pipe);
    // pclose gives -1 on its own failure; otherwise only a normal exit with status 0 counts, and a
    // signal or a nonzero status reports the captured error text.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        wb.error = "reader failed (status " + std::to_string(status) + "): " + ReadAll(errFile);
        return wb;
    }
    // Each output line starts with a key: "sheets" with a count, "name" with the sheet name in
    // hex, or "row" followed by cells; lines with other keys are ignored.
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "sheets") {
            words >> wb.sheets;
        } else if (key == "name") {
            std::string hex;
            words >> hex;
            wb.sheetName = FromHex(hex);
        } else if (key == "row") {
            std::vector<Cell> row;
            std::string cell;
            while (words >> cell) {
                const std::size_t colon = cell.find(':');
                // Each cell word is "type:hex", e.g. "1:6162" gives a text cell "ab"; an empty hex
                // part gives an empty text.
                row.push_back({std::stoi(cell.substr(0, colon)), FromHex(cell.substr(colon + 1))});
            }
            wb.rows.push_back(std::move(row));
        }
    }
    // ok is set once the reader succeeded, whatever it printed: output without any "row" line
    // reads as a sheet with no rows.
    wb.ok = true;
    return wb;
}

// Each test gets a fresh folder from mkdtemp with an empty out subfolder for the files under test;
// the reader's error file sits one level up in root_, so Listing(dir_) sees only what the writer
// left.
class XlsWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "twinwatch-xls-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, which is why the template is a writable string
        // passed through data().
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        dir_ = root_ / "out";
        fs::create_directory(dir_);
    }

    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps TearDown from throwing when removal fails.
        fs::remove_all(root_, ec);
    }

    Workbook Read(const fs::path& file) { return ReadXls(file, root_ / "reader-errors.txt"); }

    std::vector<std::string> Listing(const fs::path& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Sorted, so two listings compare equal whatever order the directory returns.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Reads file back and compares every cell, header included.
    void ExpectSheet(const fs::path& file, const XlsRows& expected, const std::string& sheetName = "Sheet1")
    {
        const Workbook wb = Read(file);
        ASSERT_TRUE(wb.ok) << wb.error;
        EXPECT_EQ(wb.sheets, 1);
        EXPECT_EQ(wb.sheetName, sheetName);
        // xlrd drops trailing rows without cells.
        std::size_t expectedRows = expected.size();
        // The trailing empty rows are trimmed from the expected count, e.g. {{"a"},{},{}} expects
        // one row; empty rows in the middle are still compared.
        while (expectedRows > 0 && expected[expectedRows - 1].empty())
            --expectedRows;
        ASSERT_EQ(wb.rows.size(), expectedRows);
        std::size_t differences = 0;
        std::ostringstream report;
        for (std::size_t r = 0; r < expectedRows; ++r) {
            // A row of the wrong length counts as one difference and its cells are skipped; every
            // difference is counted, but only the first five are described.
            if (wb.rows[r].size() != expected[r].size()) {
                if (++differences <= 5)
                    report << "row " << r << ": " << wb.rows[r].size() << " cells, expected "
                           << expected[r].size() << "\n";
                continue;
            }
            for (std::size_t c = 0; c < expected[r].size(); ++c) {
                const Cell& got = wb.rows[r][c];
                // A cell differs when it is not text or its text is not byte for byte the one
                // written.
                if (got.type != kTextCell || got.text != expected[r][c]) {
                    if (++differences <= 5)
                        report << "cell (" << r << "," << c << "): type " << got.type << " \""
                               << got.text << "\", expected \"" << expected[r][c] << "\"\n";
                }
            }
        }
        EXPECT_EQ(differences, 0u) << report.str();
    }

    fs::path root_;
    fs::path dir_;
};

std::string Repeat(const std::string& s, std::size_t times)
{
    std::string out;
    // Sizes the buffer once; e.g. Repeat("ü", 3) gives "üüü", six bytes.
    out.reserve(s.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += s;
    return out;
}

TEST_F(XlsWriterTest, TablesRoundTrip)
{
    XlsRows repeated{{"Datei", "Länge"}};
    // Rows with i % 3 == 0 hold "Größe.pas" and the others "a.pas"; even rows leave the second
    // column empty.
    for (int i = 0; i < 50; ++i)
        repeated.push_back({i % 3 ? "a.pas" : "Größe.pas", i % 2 ? "12" : ""});
    // Two rows of exactly 256 columns, the most SheetSizeLimits accepts; the second row has empty
    // texts in its even columns.
    XlsRows wide(2);
    for (int c = 0; c < 256; ++c) {
        wide[0].push_back("Spalte " + std::to_string(c));
        wide[1].push_back(c % 2 ? "ü" + std::to_string(c) : "");
    }

    // The cases take in an empty row in the middle, rows of different lengths, a table with no
    // rows, and text holding a tab and a newline.
    const struct {
        const char* label;
        XlsRows rows;
    } cases[] = {
        {"texts beyond ASCII",
         {{"Datei", "Zeilen", "Länge", "Anzahl", "#"},
          {"C:\\Quellen\\Größe.pas", "12-40", "29", "3", "0A1B2C3D"},
          {"/home/jürgen/日本語/ユニット.pas", "1-9", "9", "2", "FFFFFFFF"},
          {"emoji 😀 and 𝄞", "Ωμέγα", "Привет", "ÄÖÜäöüß€", "tab\there\nnext line"}}},
        {"empty strings and ragged rows",
         {{"A", "", "C"}, {"", "", ""}, {}, {"only"}, {"x", "y", "z", "w"}, {""}}},
        {"header only", {{"Datei", "Länge", "Anzahl"}}},
        {"no rows at all", {}},
        {"repeated texts", repeated},
        {"256 columns", wide},
    };
    // Every case writes the same table.xls, so from the second case on the writer also replaces a
    // file it wrote itself.
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.label);
        const fs::path file = dir_ / "table.xls";
        WriteXlsFile(file.string(), tc.rows);
        ExpectSheet(file, tc.rows);
    }
}

TEST_F(XlsWriterTest, InvalidUtf8BecomesReplacementCharacter)
{
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    const struct {
        std::string input, expected;
    } cases[] = {
        {"a\xFF" "b", "a" + r + "b"},                   // byte that never starts a sequence
        {"L\xE4nge", "L" + r + "nge"},                  // Latin-1 byte, not UTF-8
        {"x\xC3", "x" + r},                             // truncated at the end
        {"\xF0\x9F\x98" "x", r + "x"},                  // truncated four-byte sequence
        {"\xC0\xAF", r + r},                            // overlong form
        {"\xED\xA0\x80", r + r + r},                    // encoded surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},            // above U+10FFFF
        {"\x80\x80 ok \xC3\xA4", r + r + " ok \xC3\xA4"},  // stray continuation bytes
    };
    // Each input goes into its own row of one column under a header, so expected row r + 1 belongs
    // to case r.
    XlsRows rows{{"Text"}}, expected{{"Text"}};
    for (const auto& tc : cases) {
        rows.push_back({tc.input});
        expected.push_back({tc.expected});
    }
    const fs::path file = dir_ / "utf8.xls";
    WriteXlsFile(file.string(), rows);
    ExpectSheet(file, expected);
}

TEST_F(XlsWriterTest, LongTextsAreCutToTheCellLimit)
{
    // The cases show the limit counts UTF-16 units: 20000 "日" and 32000 units of emoji are kept,
    // while 40000 "ü" or "日" are cut to limit characters, and limit - 1 'x' plus one emoji drops
    // the whole emoji.
    const std::size_t limit = tw::kXlsMaxCellChars;
    const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
    const struct {
        std::string input, expected;
    } cases[] = {
        {std::string(limit, 'b'), std::string(limit, 'b')},
        {std::string(40000, 'a'), std::string(limit, 'a')},
        {Repeat("ü", 40000), Repeat("ü", limit)},
        {Repeat("日", 20000), Repeat("日", 20000)},
        {Repeat("日", 40000), Repeat("日", limit)},
        // The cut must not leave half of a surrogate pair.
        {std::string(limit - 1, 'x') + emoji, std::string(limit - 1, 'x')},
        // Long 16-bit texts whose pairs meet record boundaries at both parities.
        {Repeat(emoji, 16000), Repeat(emoji, 16000)},
        {"x" + Repeat(emoji, 16000), "x" + Repeat(emoji, 16000)},
    };
    XlsRows rows{{"Text", "Next"}}, expected{{"Text", "Next"}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A short second cell follows each long text, so a cut that spilled or misplaced data
        // shows in the "after i" cell.
        rows.push_back({cases[i].input, "after " + std::to_string(i)});
        expected.push_back({cases[i].expected, "after " + std::to_string(i)});
    }
    const fs::path file = dir_ / "long.xls";
    WriteXlsFile(file.string(), rows);
    ExpectSheet(file, expected);
}

TEST_F(XlsWriterTest, LargeSheetRoundTrips)
{
    XlsRows rows{{"Datei", "Zeilen", "Länge", "Anzahl", "#", "Ziel", "Zeilen", "Quelle von", "Größe"}};
    // 30000 rows of nine columns with texts beyond ASCII, each row ending in an empty text.
    for (int r = 1; r <= 30000; ++r) {
        const std::string n = std::to_string(r);
        rows.push_back({"/quellen/projekt/unit_" + n + "_größe.pas", n + "-" + std::to_string(r + 40),
                        std::to_string(r % 97), std::to_string(r % 5 + 2), "CRC" + n + "ABCDEF",
                        "/ziel/モジュール_" + n + ".pas", std::to_string(r * 3) + "-" + std::to_string(r * 3 + 9),
                        "Quelle von Block " + n + " 😀", ""});
    }
    const fs::path file = dir_ / "large.xls";
    WriteXlsFile(file.string(), rows);

    // Big enough that the FAT needs more than the 109 sector numbers the header holds.
    EXPECT_GT(fs::file_size(file), 109u * 128u * 512u);
    // The first 512 bytes are the compound file header; the little-endian value at 0x48 and 0x49
    // is taken as the count of extra DIFAT sectors, which this file must use.
    const std::string head = ReadAll(file).substr(0, 512);
    ASSERT_EQ(head.size(), 512u);
    const unsigned difatSectors = static_cast<unsigned char>(head[0x48]) |
                                  static_cast<unsigned char>(head[0x49]) << 8;
    EXPECT_GE(difatSectors, 1u);

    ExpectSheet(file, rows);
}

TEST_F(XlsWriterTest, SheetSizeLimits)
{
    // kXlsMaxRows rows, each holding its own index as text; the file is removed after the check so
    // the later Listing checks start from an empty folder.
    XlsRows maxRows(tw::kXlsMaxRows);
    for (std::size_t r = 0; r < maxRows.size(); ++r)
        maxRows[r] = {std::to_string(r)};
    {
        SCOPED_TRACE("65536 rows fit");
        const fs::path file = dir_ / "max.xls";
        WriteXlsFile(file.string(), maxRows);
        ExpectSheet(file, maxRows);
        fs::remove(file);
    }

    XlsRows tooManyRows = maxRows;
    tooManyRows.push_back({"one too many"});
    // Only the second row is too wide, so the writer must look past the first row to refuse it.
    XlsRows tooManyColumns{{"a"}, std::vector<std::string>(257, "x")};
    const struct {
        const char* label;
        // Held by reference, so the 65537-row table is not copied into the case.
        const XlsRows& rows;
        const char* mention;
    } cases[] = {
        {"65537 rows", tooManyRows, "65536 rows"},
        {"257 columns", tooManyColumns, "256 columns"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.label);
        const fs::path file = dir_ / "toobig.xls";
        try {
            WriteXlsFile(file.string(), tc.rows);
            ADD_FAILURE() << "no XlsError";
        } catch (const XlsError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(tc.mention), std::string::npos) << message;
        }
        // After a refused write the folder holds nothing: neither the target nor any temporary
        // file.
        EXPECT_TRUE(Listing(dir_).empty());
    }
}

TEST_F(XlsWriterTest, UnwritableTargetThrowsNamingTheFile)
{
    // Each prepared target fails for a different reason; before records the folder so each case
    // can show nothing was added or removed.
    fs::create_directory(dir_ / "folder.xls");
    WriteText(dir_ / "plain.txt", "not a folder");
    const auto before = Listing(dir_);

    const struct {
        const char* label;
        fs::path target;
    } cases[] = {
        {"parent folder missing", dir_ / "missing" / "x.xls"},
        {"a folder stands at the target", dir_ / "folder.xls"},
        {"a file stands where the parent folder should be", dir_ / "plain.txt" / "x.xls"},
    };
    const XlsRows rows{{"Datei"}, {"a.pas"}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.label);
        try {
            WriteXlsFile(tc.target.string(), rows);
            ADD_FAILURE() << "no XlsError";
        } catch (const XlsError& e) {
            const std::string message = e.what();
            // The message must contain "Cannot write", the quoted target and ": " before the
            // system's reason.
            EXPECT_NE(message.find("Cannot write \"" + tc.target.string() + "\": "), std::string::npos)
                << message;
        }
        EXPECT_EQ(Listing(dir_), before);  // no temporary file left behind
        // The folder standing at the target stays empty, so the writer neither wrote into it nor
        // replaced it.
        EXPECT_TRUE(fs::is_empty(dir_ / "folder.xls"));
    }
}

TEST_F(XlsWriterTest, FailedWriteLeavesExistingFileIntact)
{
    const fs::path target = dir_ / "Twinwatch.xls";
    const std::string old = "contents of an earlier export";
    // 20000 two-column rows, enough that the file outgrows the 64 KiB limit set below.
    XlsRows big{{"Datei", "Länge"}};
    for (int r = 0; r < 20000; ++r)
        big.push_back({"/quellen/unit" + std::to_string(r) + ".pas", std::to_string(r)});

    {
        SCOPED_TRACE("too many rows");
        WriteText(target, old);
        // An oversized table throws while the old contents stay and only the target is listed, so
        // no file was opened or left.
        EXPECT_THROW(WriteXlsFile(target.string(), XlsRows(tw::kXlsMaxRows + 1, {"x"})), XlsError);
        EXPECT_EQ(ReadAll(target), old);
        EXPECT_EQ(Listing(dir_), std::vector<std::string>{"Twinwatch.xls"});
    }
    {
        SCOPED_TRACE("writing fails halfway");
        WriteText(target, old);
        // Files of this process may not grow beyond 64 KiB: the write fails part way.
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 64 * 1024;
        // Outgrowing RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignoring it
        // makes the write fail with EFBIG instead, whose text is the "File too large" checked
        // below.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        std::string message;
        try {
            WriteXlsFile(target.string(), big);
        } catch (const XlsError& e) {
            message = e.what();
        }
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_NE(message.find("Cannot write \"" + target.string() + "\": File too large"), std::string::npos)
            << "message: " << message;
        EXPECT_EQ(ReadAll(target), old);
        EXPECT_EQ(Listing(dir_), std::vector<std::string>{"Twinwatch.xls"});
    }
}

TEST_F(XlsWriterTest, ReplacesExistingFileAndKeepsItsPermissions)
{
    const fs::path target = dir_ / "Twinwatch.xls";
    // 200000 bytes, more than the new file, so reading it back shows the old file was replaced
    // whole, not overwritten at its start.
    WriteText(target, std::string(200000, 'z'));  // longer than the new file
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const XlsRows rows{{"Datei", "Länge"}, {"neu.pas", "7"}};
    WriteXlsFile(target.string(), rows);
    ExpectSheet(target, rows);
    struct stat st{};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A new file gets the usual permissions, not those of a private temporary file.
    const mode_t oldMask = ::umask(022);
    const fs::path fresh = dir_ / "fresh.xls";
    WriteXlsFile(fresh.string(), rows);
    ::umask(oldMask);
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(XlsWriterTest, WritesThroughSymbolicLink)
{
    // The link points into root_/real, outside dir_; afterwards the link must still be a link and
    // real must hold only export.xls, so nothing was left beside the file the link points to.
    const fs::path realFolder = root_ / "real";
    fs::create_directory(realFolder);
    WriteText(realFolder / "export.xls", "old");
    const fs::path link = dir_ / "link.xls";
    fs::create_symlink(realFolder / "export.xls", link);

    const XlsRows rows{{"Datei"}, {"a.pas"}};
    WriteXlsFile(link.string(), rows);
    EXPECT_TRUE(fs::is_symlink(link));
    ExpectSheet(realFolder / "export.xls", rows);
    EXPECT_EQ(Listing(realFolder), std::vector<std::string>{"export.xls"});
}

TEST_F(XlsWriterTest, SheetNameIsMadeValid)
{
    const struct {
        std::string requested, expected;
    } cases[] = {
        {"Twinwatch", "Twinwatch"},
        {"Länge 日本", "Länge 日本"},
        {"a/b\\c:d*e?f[g]h", "a_b_c_d_e_f_g_h"},
        {"'quoted'", "quoted"},
        {"", "Sheet1"},
        {"'", "Sheet1"},
        {"0123456789012345678901234567890123456789", "0123456789012345678901234567890"},
        {std::string(30, 'x') + "\xF0\x9F\x98\x80", std::string(30, 'x')},  // no half pair
    };
    const XlsRows rows{{"Datei"}, {"a.pas"}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.requested);
        const fs::path file = dir_ / "named.xls";
        // The third argument is the requested sheet name; ExpectSheet checks the name the reader
        // finds.
        WriteXlsFile(file.string(), rows, tc.requested);
        ExpectSheet(file, rows, tc.expected);
    }
}

}  // namespace
