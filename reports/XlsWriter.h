// SPDX-License-Identifier: GPL-3.0-or-later
// Spreadsheet export: writes a table of text cells as an Excel 97-2003
// workbook (.xls: BIFF8 records in an OLE2 compound file).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace tw {

// One worksheet of text cells; rows[0] is the header row. Every string is UTF-8.
// Rows may differ in length; missing cells at the end of a row stay empty.
using XlsRows = std::vector<std::vector<std::string>>;

// Thrown for every failure of WriteXlsFile; the message names the file and
// says what went wrong, in words a user can act on.
class XlsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Largest sheet the format can hold, and the longest text of one cell
// (in UTF-16 code units).
inline constexpr std::size_t kXlsMaxRows = 65536;
inline constexpr std::size_t kXlsMaxColumns = 256;
inline constexpr std::size_t kXlsMaxCellChars = 32767;

// Writes an Excel 97-2003 workbook (BIFF8 in an OLE2 compound file) with one sheet.
//
// Every cell, empty strings included, is written as a text cell, except the
// cells below the header in NumberColumns that hold a whole number (digits,
// an optional minus sign): those are number cells, which a spreadsheet sorts
// and sums. The header row is bold and column widths follow the longest text
// of each column.
// Invalid UTF-8 bytes become U+FFFD; texts longer than kXlsMaxCellChars are
// cut at that length. The sheet name is made valid for the format: the
// characters []:*?/\ become '_', a leading or trailing apostrophe is dropped,
// it is cut to 31 characters, and an empty name becomes "Sheet1".
//
// The file is written with WriteOutputFile, so a failed export leaves an
// existing file as it was, and a read-only file is refused.
// Throws XlsError when the table exceeds kXlsMaxRows rows or kXlsMaxColumns
// columns (before anything is written) and when the file cannot be written.
void WriteXlsFile(const std::string& fileName, const XlsRows& rows,
                  const std::string& sheetName = "Sheet1", const std::vector<std::size_t>& numberColumns = {});

// The bytes WriteXlsFile writes; FileName only names the file in messages. Throws
// XlsError for a table beyond the limits.
std::string XlsWorkbook(const XlsRows& rows, const std::string& sheetName, const std::string& fileName,
                        const std::vector<std::size_t>& numberColumns = {});

}  // namespace tw
