// SPDX-License-Identifier: GPL-3.0-or-later
// Excel 97-2003 (.xls) writer: a BIFF8 workbook stream with one worksheet of
// text cells, stored as the "Workbook" stream of an OLE2 compound file.
//
// File layout (sector numbers are 512-byte sectors after the 512-byte header):
//   header | Workbook stream sectors | 1 directory sector | FAT sectors | DIFAT sectors
// The Workbook stream is padded to at least 4096 bytes, so it is a regular
// stream and no mini stream is needed.

#include "reports/XlsWriter.h"

#include "reports/OutputFile.h"
#include "engine/Utf8.h"
#include "engine/TextFile.h"

#include <algorithm>
#include <optional>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>
#include <utility>


namespace tw {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ---------------------------------------------------------------------------
// Errors

[[noreturn]] void Fail(const std::string& fileName, const std::string& what)
{
    throw XlsError("Cannot write \"" + fileName + "\": " + what);
}


// ---------------------------------------------------------------------------
// Little-endian output

void PutU8(Bytes& b, unsigned v)
{
    b.push_back(static_cast<std::uint8_t>(v & 0xFFu));
}

void PutU16(Bytes& b, unsigned v)
{
    PutU8(b, v);
    PutU8(b, v >> 8);
}

void PutU32(Bytes& b, std::uint32_t v)
{
    PutU16(b, v & 0xFFFFu);
    PutU16(b, v >> 16);
}

void SetU32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFFu);
}

// ---------------------------------------------------------------------------
// Text

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

// Cuts t to at most maxUnits code units without leaving half a surrogate pair.
void ClipText(std::u16string& t, std::size_t maxUnits)
{
    if (t.size() <= maxUnits)
        return;
    std::size_t cut = maxUnits;
    if (cut > 0 && IsHighSurrogate(t[cut - 1]))
        --cut;
    t.resize(cut);
}

bool IsLatin1(const std::u16string& t)
{
    return std::all_of(t.begin(), t.end(), [](char16_t c) { return c <= 0xFF; });
}

std::u16string SheetNameFor(const std::string& requested)
{
    std::u16string name = Utf16FromUtf8(requested, false);
    for (char16_t& c : name) {
        switch (c) {
        case u'[': case u']': case u':': case u'*': case u'?': case u'/': case u'\\':
            c = u'_';
            break;
        default:
            break;
        }
    }
    auto trim = [&name] {
        while (!name.empty() && name.front() == u'\'')
            name.erase(name.begin());
        while (!name.empty() && name.back() == u'\'')
            name.pop_back();
    };
    trim();
    ClipText(name, 31);
    trim();
    if (name.empty())
        name = u"Sheet1";
    return name;
}

// Width of a text in character cells; East Asian and other wide characters count double.
std::size_t DisplayWidth(const std::u16string& t)
{
    std::size_t w = 0;
    for (char16_t c : t) {
        if (c >= 0xDC00 && c <= 0xDFFF)
            continue;  // second half of a pair, counted with the first
        w += c >= 0x1100 ? 2 : 1;
    }
    return w;
}

// String with an 8-bit length (sheet and font names).
void PutShortString(Bytes& b, const std::u16string& t)
{
    const bool wide = !IsLatin1(t);
    PutU8(b, static_cast<unsigned>(t.size()));
    PutU8(b, wide ? 1 : 0);
    for (char16_t c : t) {
        if (wide)
            PutU16(b, c);
        else
            PutU8(b, c);
    }
}

// ---------------------------------------------------------------------------
// BIFF8 records

constexpr std::size_t kMaxRecordData = 8224;

constexpr unsigned kBof = 0x0809;
constexpr unsigned kEof = 0x000A;
constexpr unsigned kCodePage = 0x0042;
constexpr unsigned kWindow1 = 0x003D;
constexpr unsigned kDateMode = 0x0022;
constexpr unsigned kPrecision = 0x000E;
constexpr unsigned kFont = 0x0031;
constexpr unsigned kXf = 0x00E0;
constexpr unsigned kStyle = 0x0293;
constexpr unsigned kBoundSheet = 0x0085;
constexpr unsigned kSst = 0x00FC;
constexpr unsigned kContinue = 0x003C;
constexpr unsigned kExtSst = 0x00FF;
constexpr unsigned kDefColWidth = 0x0055;
constexpr unsigned kColInfo = 0x007D;
constexpr unsigned kDimensions = 0x0200;
constexpr unsigned kLabelSst = 0x00FD;
constexpr unsigned kNumber = 0x0203;
constexpr unsigned kWindow2 = 0x023E;

constexpr unsigned kXfCell = 15;    // default cell format
constexpr unsigned kXfHeader = 16;  // bold cell format for the header row

class BiffStream {
public:
    void Record(unsigned id, const Bytes& body)
    {
        PutU16(data_, id);
        PutU16(data_, static_cast<unsigned>(body.size()));
        data_.insert(data_.end(), body.begin(), body.end());
    }
    std::size_t Pos() const { return data_.size(); }
    Bytes& Data() { return data_; }

private:
    Bytes data_;
};

Bytes BofBody(unsigned substreamType)
{
    Bytes b;
    PutU16(b, 0x0600);  // BIFF8
    PutU16(b, substreamType);
    PutU16(b, 0x0DBB);  // build
    PutU16(b, 0x07CC);  // year
    PutU32(b, 0);       // file history flags
    PutU32(b, 6);       // lowest BIFF version that reads all records
    return b;
}

Bytes U16Body(unsigned v)
{
    Bytes b;
    PutU16(b, v);
    return b;
}

Bytes FontBody(bool bold)
{
    Bytes b;
    PutU16(b, 200);     // height: 10 pt in twentieths of a point
    PutU16(b, 0);       // not italic, not struck out
    PutU16(b, 0x7FFF);  // automatic colour
    PutU16(b, bold ? 700 : 400);
    PutU16(b, 0);       // neither superscript nor subscript
    PutU8(b, 0);        // no underline
    PutU8(b, 0);        // family
    PutU8(b, 0);        // character set
    PutU8(b, 0);        // reserved
    PutShortString(b, u"Arial");
    return b;
}

Bytes XfBody(unsigned font, bool styleXf, unsigned usedAttributes)
{
    Bytes b;
    PutU16(b, font);
    PutU16(b, 0);                          // number format "General"
    PutU16(b, styleXf ? 0xFFF5 : 0x0001);  // locked; style XFs have no parent, cell XFs use style 0
    PutU8(b, 0x20);                        // general horizontal, bottom vertical alignment
    PutU8(b, 0);                           // no rotation
    PutU8(b, 0);                           // no indent, no shrink, no merge
    PutU8(b, usedAttributes);
    PutU32(b, 0);                          // no borders
    PutU32(b, 0);
    PutU16(b, 0x20C0);                     // pattern colours: automatic
    return b;
}

// A cell's text as a whole number, if it is one (digits with an optional minus sign,
// at most 15 digits, which a double holds exactly).
std::optional<double> WholeNumber(const std::string& text)
{
    const std::size_t digits = text.size() - (text.starts_with('-') ? 1 : 0);
    if (digits == 0 || digits > 15 || text.find_first_not_of("0123456789", text.size() - digits) != std::string::npos)
        return std::nullopt;
    return static_cast<double>(std::stoll(text));
}

Bytes NumberBody(std::size_t row, std::size_t col, unsigned xf, double value)
{
    Bytes b;
    PutU16(b, static_cast<unsigned>(row));
    PutU16(b, static_cast<unsigned>(col));
    PutU16(b, xf);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int k = 0; k < 8; ++k)
        PutU8(b, static_cast<unsigned>((bits >> (8 * k)) & 0xFFu));
    return b;
}

Bytes LabelSstBody(std::size_t row, std::size_t col, unsigned xf, std::uint32_t sstIndex)
{
    Bytes b;
    PutU16(b, static_cast<unsigned>(row));
    PutU16(b, static_cast<unsigned>(col));
    PutU16(b, xf);
    PutU32(b, sstIndex);
    return b;
}

// Writes the shared string table: an SST record followed by as many CONTINUE
// records as needed, and the EXTSST index of it. A string header (length and
// option flags) is never split; when the characters of a string continue in
// the next CONTINUE record, that record starts with the option flags byte
// again. A character, and a surrogate pair, is never split.
void WriteSst(BiffStream& out, const std::vector<std::u16string>& strings, std::uint32_t totalRefs)
{
    const std::size_t unique = strings.size();
    const std::size_t perBucket = std::max<std::size_t>(unique / 128 + 1, 8);
    Bytes bucketInfo;
    PutU16(bucketInfo, static_cast<unsigned>(perBucket));

    unsigned recordId = kSst;
    Bytes rec;
    PutU32(rec, totalRefs);
    PutU32(rec, static_cast<std::uint32_t>(unique));
    auto flush = [&] {
        out.Record(recordId, rec);
        recordId = kContinue;
        rec.clear();
    };

    for (std::size_t i = 0; i < unique; ++i) {
        const std::u16string& t = strings[i];
        const bool wide = !IsLatin1(t);
        const std::size_t charSize = wide ? 2 : 1;
        // The header and at least the first character go into one record.
        const std::size_t headerNeed = 3 + (t.empty() ? 0 : charSize);
        if (kMaxRecordData - rec.size() < headerNeed)
            flush();
        if (i % perBucket == 0) {
            // Stream position of the string, and its offset from the start
            // of the record header of the record it begins in.
            PutU32(bucketInfo, static_cast<std::uint32_t>(out.Pos() + 4 + rec.size()));
            PutU16(bucketInfo, static_cast<unsigned>(4 + rec.size()));
            PutU16(bucketInfo, 0);
        }
        PutU16(rec, static_cast<unsigned>(t.size()));
        PutU8(rec, wide ? 1 : 0);
        std::size_t done = 0;
        while (done < t.size()) {
            std::size_t take = std::min((kMaxRecordData - rec.size()) / charSize, t.size() - done);
            if (wide && take > 0 && done + take < t.size() && IsHighSurrogate(t[done + take - 1]))
                --take;
            if (take == 0) {
                flush();
                PutU8(rec, wide ? 1 : 0);
                continue;
            }
            for (std::size_t k = done; k < done + take; ++k) {
                if (wide)
                    PutU16(rec, t[k]);
                else
                    PutU8(rec, t[k]);
            }
            done += take;
        }
    }
    flush();
    out.Record(kExtSst, bucketInfo);
}

constexpr std::uint32_t kNumberCell = 0xFFFFFFFF; // in cellStrings: the cell is a number

Bytes BuildWorkbook(const XlsRows& rows, const std::string& sheetName, const std::vector<std::size_t>& numberColumns)
{
    // Shared strings, in order of first use, and the cells that refer to them.
    std::vector<std::u16string> strings;
    std::unordered_map<std::u16string, std::uint32_t> index;
    std::vector<std::size_t> widths;  // per column, in character cells
    std::size_t cellCount = 0, lastRow = 0, columns = 0;
    std::vector<std::vector<std::uint32_t>> cellStrings(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        cellStrings[r].reserve(row.size());
        if (!row.empty()) {
            lastRow = r;
            columns = std::max(columns, row.size());
        }
        if (widths.size() < row.size())
            widths.resize(row.size(), 0);
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Numbers stay numbers, so that a spreadsheet sorts and sums them.
            if (r > 0 && std::find(numberColumns.begin(), numberColumns.end(), c) != numberColumns.end()
                && WholeNumber(row[c])) {
                widths[c] = std::max(widths[c], row[c].size());
                cellStrings[r].push_back(kNumberCell);
                continue;
            }
            std::u16string t = Utf16FromUtf8(row[c], false);
            ClipText(t, kXlsMaxCellChars);
            widths[c] = std::max(widths[c], DisplayWidth(t));
            auto [it, added] = index.try_emplace(std::move(t), static_cast<std::uint32_t>(strings.size()));
            if (added)
                strings.push_back(it->first);
            cellStrings[r].push_back(it->second);
            ++cellCount;
        }
    }
    index.clear();

    BiffStream out;

    // Workbook globals.
    out.Record(kBof, BofBody(0x0005));
    out.Record(kCodePage, U16Body(1200));  // UTF-16
    {
        Bytes b;
        PutU16(b, 360);     // window position and size in twips
        PutU16(b, 270);
        PutU16(b, 14940);
        PutU16(b, 9150);
        PutU16(b, 0x0038);  // show scroll bars and sheet tabs
        PutU16(b, 0);       // active sheet
        PutU16(b, 0);       // first visible tab
        PutU16(b, 1);       // selected sheets
        PutU16(b, 600);     // tab bar width ratio
        out.Record(kWindow1, b);
    }
    out.Record(kDateMode, U16Body(0));   // 1900 date system
    out.Record(kPrecision, U16Body(1));  // full precision
    // Font index 4 does not exist in BIFF: the fifth FONT record is font 5.
    for (int i = 0; i < 4; ++i)
        out.Record(kFont, FontBody(false));
    out.Record(kFont, FontBody(true));
    // Style XFs 0-14, then the cell XFs.
    out.Record(kXf, XfBody(0, true, 0x00));
    for (int i = 1; i < 15; ++i)
        out.Record(kXf, XfBody(0, true, 0xF4));
    out.Record(kXf, XfBody(0, false, 0x00));  // kXfCell
    out.Record(kXf, XfBody(5, false, 0x08));  // kXfHeader: own font
    {
        Bytes b;
        PutU16(b, 0x8000);  // built-in style for XF 0
        PutU8(b, 0);        // "Normal"
        PutU8(b, 0xFF);
        out.Record(kStyle, b);
    }
    std::size_t sheetOffsetAt = 0;
    {
        Bytes b;
        PutU32(b, 0);  // stream position of the sheet's BOF, set below
        PutU8(b, 0);   // visible
        PutU8(b, 0);   // worksheet
        PutShortString(b, SheetNameFor(sheetName));
        sheetOffsetAt = out.Pos() + 4;
        out.Record(kBoundSheet, b);
    }
    if (!strings.empty())
        WriteSst(out, strings, static_cast<std::uint32_t>(cellCount));
    strings.clear();
    strings.shrink_to_fit();
    out.Record(kEof, {});

    // Worksheet.
    SetU32(out.Data(), sheetOffsetAt, static_cast<std::uint32_t>(out.Pos()));
    out.Record(kBof, BofBody(0x0010));
    out.Record(kDefColWidth, U16Body(8));
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const std::size_t chars = std::clamp<std::size_t>(widths[c] + 2, 8, 100);
        Bytes b;
        PutU16(b, static_cast<unsigned>(c));
        PutU16(b, static_cast<unsigned>(c));
        PutU16(b, static_cast<unsigned>(chars * 256));
        PutU16(b, kXfCell);
        PutU16(b, 0);  // visible, no outline
        PutU16(b, 0);
        out.Record(kColInfo, b);
    }
    {
        Bytes b;
        const bool any = cellCount > 0;
        PutU32(b, 0);
        PutU32(b, any ? static_cast<std::uint32_t>(lastRow + 1) : 0);
        PutU16(b, 0);
        PutU16(b, any ? static_cast<unsigned>(columns) : 0);
        PutU16(b, 0);
        out.Record(kDimensions, b);
    }
    for (std::size_t r = 0; r < cellStrings.size(); ++r) {
        const unsigned xf = r == 0 ? kXfHeader : kXfCell;
        for (std::size_t c = 0; c < cellStrings[r].size(); ++c) {
            if (cellStrings[r][c] == kNumberCell)
                out.Record(kNumber, NumberBody(r, c, xf, *WholeNumber(rows[r][c])));
            else
                out.Record(kLabelSst, LabelSstBody(r, c, xf, cellStrings[r][c]));
        }
    }
    {
        Bytes b;
        PutU16(b, 0x06B6);  // grid, headers, zeros, default colours, outline, selected, shown
        PutU16(b, 0);       // top row
        PutU16(b, 0);       // left column
        PutU32(b, 0x40);    // grid line colour: automatic
        PutU16(b, 0);       // zoom levels: default
        PutU16(b, 0);
        PutU32(b, 0);
        out.Record(kWindow2, b);
    }
    out.Record(kEof, {});
    return std::move(out.Data());
}

// ---------------------------------------------------------------------------
// OLE2 compound file

constexpr std::size_t kSector = 512;
constexpr std::size_t kIdsPerSector = kSector / 4;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kMinStreamSize = 4096;  // smaller streams would belong in the mini stream
constexpr std::size_t kMaxStreamSize = 0x7FFF0000;

constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

struct CompoundLayout {
    std::size_t streamSize = 0;     // declared size of the Workbook stream
    std::size_t streamSectors = 0;  // sectors 0 .. streamSectors-1
    std::size_t dirSector = 0;
    std::size_t fatFirst = 0, fatCount = 0;
    std::size_t difatFirst = 0, difatCount = 0;
};

CompoundLayout LayoutFor(std::size_t biffSize)
{
    CompoundLayout l;
    l.streamSize = std::max(biffSize, kMinStreamSize);
    l.streamSectors = (l.streamSize + kSector - 1) / kSector;
    l.dirSector = l.streamSectors;
    l.fatFirst = l.dirSector + 1;
    // The FAT has to describe every sector, its own and the DIFAT's included.
    l.fatCount = 1;
    for (;;) {
        l.difatCount = l.fatCount > kHeaderDifatEntries
            ? (l.fatCount - kHeaderDifatEntries + kIdsPerSector - 2) / (kIdsPerSector - 1)
            : 0;
        const std::size_t total = l.fatFirst + l.fatCount + l.difatCount;
        if (l.fatCount * kIdsPerSector >= total)
            break;
        ++l.fatCount;
    }
    l.difatFirst = l.fatFirst + l.fatCount;
    return l;
}

std::uint32_t Id(std::size_t v)
{
    return static_cast<std::uint32_t>(v);
}

Bytes CompoundHeader(const CompoundLayout& l)
{
    Bytes b;
    for (unsigned v : {0xD0u, 0xCFu, 0x11u, 0xE0u, 0xA1u, 0xB1u, 0x1Au, 0xE1u})
        PutU8(b, v);
    b.resize(b.size() + 16, 0);  // class id
    PutU16(b, 0x003E);           // minor version
    PutU16(b, 0x0003);           // major version 3: 512-byte sectors
    PutU16(b, 0xFFFE);           // little-endian
    PutU16(b, 9);                // sector size 2^9
    PutU16(b, 6);                // mini sector size 2^6
    b.resize(b.size() + 6, 0);
    PutU32(b, 0);                // directory sector count (always 0 in version 3)
    PutU32(b, Id(l.fatCount));
    PutU32(b, Id(l.dirSector));
    PutU32(b, 0);                // transaction signature
    PutU32(b, Id(kMinStreamSize));
    PutU32(b, kEndOfChain);      // no mini FAT
    PutU32(b, 0);
    PutU32(b, l.difatCount ? Id(l.difatFirst) : kEndOfChain);
    PutU32(b, Id(l.difatCount));
    for (std::size_t i = 0; i < kHeaderDifatEntries; ++i)
        PutU32(b, i < l.fatCount ? Id(l.fatFirst + i) : kFreeSect);
    return b;
}

void PutDirEntry(Bytes& b, std::u16string_view name, unsigned type, std::uint32_t child,
                 std::uint32_t start, std::size_t size)
{
    const std::size_t begin = b.size();
    for (char16_t c : name)
        PutU16(b, c);
    b.resize(begin + 64, 0);
    PutU16(b, name.empty() ? 0 : static_cast<unsigned>((name.size() + 1) * 2));
    PutU8(b, type);
    PutU8(b, type == 0 ? 0 : 1);  // black
    PutU32(b, kNoStream);         // left sibling
    PutU32(b, kNoStream);         // right sibling
    PutU32(b, child);
    b.resize(b.size() + 16 + 4 + 8 + 8, 0);  // class id, state bits, times
    PutU32(b, start);
    PutU32(b, static_cast<std::uint32_t>(size));
    PutU32(b, 0);
}

Bytes DirectorySector(const CompoundLayout& l)
{
    Bytes b;
    PutDirEntry(b, u"Root Entry", 5, 1, kEndOfChain, 0);
    PutDirEntry(b, u"Workbook", 2, kNoStream, 0, l.streamSize);
    PutDirEntry(b, u"", 0, kNoStream, 0, 0);
    PutDirEntry(b, u"", 0, kNoStream, 0, 0);
    return b;
}

Bytes FatSectors(const CompoundLayout& l)
{
    std::vector<std::uint32_t> fat(l.fatCount * kIdsPerSector, kFreeSect);
    for (std::size_t i = 0; i + 1 < l.streamSectors; ++i)
        fat[i] = Id(i + 1);
    fat[l.streamSectors - 1] = kEndOfChain;
    fat[l.dirSector] = kEndOfChain;
    for (std::size_t i = 0; i < l.fatCount; ++i)
        fat[l.fatFirst + i] = kFatSect;
    for (std::size_t i = 0; i < l.difatCount; ++i)
        fat[l.difatFirst + i] = kDifSect;
    Bytes b;
    b.reserve(fat.size() * 4);
    for (std::uint32_t v : fat)
        PutU32(b, v);
    return b;
}

// FAT sector numbers beyond the 109 in the header: 127 per sector, each
// sector ending with the number of the next one.
Bytes DifatSectors(const CompoundLayout& l)
{
    Bytes b;
    std::size_t fatIndex = kHeaderDifatEntries;
    for (std::size_t d = 0; d < l.difatCount; ++d) {
        for (std::size_t k = 0; k + 1 < kIdsPerSector; ++k, ++fatIndex)
            PutU32(b, fatIndex < l.fatCount ? Id(l.fatFirst + fatIndex) : kFreeSect);
        PutU32(b, d + 1 < l.difatCount ? Id(l.difatFirst + d + 1) : kEndOfChain);
    }
    return b;
}

void CheckLimits(const std::string& fileName, const XlsRows& rows)
{
    if (rows.size() > kXlsMaxRows) {
        Fail(fileName, "the table has " + std::to_string(rows.size()) +
                           " rows, but an .xls sheet holds at most " + std::to_string(kXlsMaxRows) +
                           " rows (header included); export fewer rows");
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() > kXlsMaxColumns) {
            Fail(fileName, "row " + std::to_string(r + 1) + " has " + std::to_string(rows[r].size()) +
                               " columns, but an .xls sheet holds at most " +
                               std::to_string(kXlsMaxColumns) + " columns; export fewer columns");
        }
    }
}

}  // namespace

std::string XlsWorkbook(const XlsRows& rows, const std::string& sheetName, const std::string& fileName,
                        const std::vector<std::size_t>& numberColumns)
{
    CheckLimits(fileName, rows);
    try {
        const Bytes biff = BuildWorkbook(rows, sheetName, numberColumns);
        if (biff.size() > kMaxStreamSize)
            Fail(fileName, "the table is too large for an .xls file; export fewer rows");
        const CompoundLayout layout = LayoutFor(biff.size());

        std::string file;
        auto append = [&file](const Bytes& b) { file.append(reinterpret_cast<const char*>(b.data()), b.size()); };
        append(CompoundHeader(layout));
        append(biff);
        file.append(layout.streamSectors * kSector - biff.size(), '\0');
        append(DirectorySector(layout));
        append(FatSectors(layout));
        append(DifatSectors(layout));
        return file;
    } catch (const std::bad_alloc&) {
        Fail(fileName, "not enough memory");
    }
}

void WriteXlsFile(const std::string& fileName, const XlsRows& rows, const std::string& sheetName,
                  const std::vector<std::size_t>& numberColumns)
{
    if (fileName.empty())
        throw XlsError("Cannot write the spreadsheet: no file name given");
    const std::string file = XlsWorkbook(rows, sheetName, fileName, numberColumns);
    try {
        WriteOutputFile(fileName, file);
    } catch (const TFileError& e) {
        throw XlsError(e.what());
    } catch (const std::bad_alloc&) {
        Fail(fileName, "not enough memory");
    }
}

}  // namespace tw
