// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportFormat.h"

#include "engine/CheckSum.h"

namespace tw::reports {

namespace {

// Pairs a format with a text, a command-line name in FormatNames and a file-name ending in
// Endings.
struct TFormatName {
    TReportFormat format;
    const char* name;
};

// ReportFormatNamed and ReportFormatName both search this table, so a name added here works both
// ways. Names are compared as written, in their case.
constexpr TFormatName FormatNames[] = {
    {TReportFormat::Text, "text"},   {TReportFormat::Csv, "csv"},
    {TReportFormat::Json, "json"},   {TReportFormat::Xls, "xls"},
    {TReportFormat::Sarif, "sarif"}, {TReportFormat::CodeClimate, "codeclimate"},
    {TReportFormat::Cpd, "cpd"},     {TReportFormat::Html, "html"},
    {TReportFormat::Markdown, "markdown"},
};

} // namespace

std::optional<TReportFormat> ReportFormatNamed(const std::string& name)
{
    for (const TFormatName& entry : FormatNames)
        if (name == entry.name)
            return entry.format;
    return std::nullopt;
}

const char* ReportFormatName(TReportFormat format)
{
    for (const TFormatName& entry : FormatNames)
        if (format == entry.format)
            return entry.name;
    // A format missing from the table gets an empty name.
    return "";
}

std::optional<TReportFormat> ReportFormatOfFileName(const std::string& fileName)
{
    // Two endings can stand for one format (.html and .htm). CodeClimate has no ending, so no file
    // name selects it.
    static constexpr TFormatName Endings[] = {
        {TReportFormat::Text, ".txt"}, {TReportFormat::Csv, ".csv"},     {TReportFormat::Json, ".json"},
        {TReportFormat::Xls, ".xls"},  {TReportFormat::Sarif, ".sarif"}, {TReportFormat::Cpd, ".xml"},
        {TReportFormat::Html, ".html"}, {TReportFormat::Html, ".htm"},   {TReportFormat::Markdown, ".md"},
    };
    std::string name = fileName;
    AnsiLowerInPlace(name);
    for (const TFormatName& entry : Endings) {
        const std::string ending = entry.name;
        // The name is lowered first, so ".JSON" matches. It must be longer than the ending, so a
        // name that is only ".json" gives none.
        if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            return entry.format;
    }
    return std::nullopt;
}

} // namespace tw::reports
