// SPDX-License-Identifier: GPL-3.0-or-later
// The report formats by name and by file-name ending.
#pragma once

#include <optional>
#include <string>

namespace tw::reports {

enum class TReportFormat { Text, Csv, Json, Xls, Sarif, CodeClimate, Cpd, Html, Markdown };

// The format of a name as the command line takes it ("text", "json", ...), if any.
std::optional<TReportFormat> ReportFormatNamed(const std::string& name);
const char* ReportFormatName(TReportFormat format);
// The format a file name's ending stands for (".txt", ".csv", ".json", ".xls", ".sarif",
// ".xml" for cpd, ".html"/".htm", ".md"), in any letter case; none for any other ending.
std::optional<TReportFormat> ReportFormatOfFileName(const std::string& fileName);

} // namespace tw::reports
