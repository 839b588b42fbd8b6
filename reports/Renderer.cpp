// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Renderer.h"

#include "reports/CodeClimate.h"
#include "reports/CpdXml.h"
#include "reports/HtmlReport.h"
#include "reports/Markdown.h"
#include "reports/OutputFile.h"
#include "reports/PairDetail.h"
#include "reports/Report.h"
#include "reports/ReportLocation.h"
#include "reports/Sarif.h"
#include "engine/Utf8.h"
#include "reports/XlsWriter.h"

#include <sstream>

namespace tw::reports {

namespace {

// A renderer whose report depends on the run's report settings.
class TSettledRenderer : public TReportRenderer {
public:
    explicit TSettledRenderer(const TReportSettings& settings) : settings_(settings) {}

protected:
    TReportSettings settings_;
};

class TTextRenderer : public TSettledRenderer {
public:
    using TSettledRenderer::TSettledRenderer;
    void Render(std::ostream& out, const TSearchResult& result) const override { WriteText(out, result, settings_); }
};

class TCsvRenderer : public TReportRenderer {
public:
    void Render(std::ostream& out, const TSearchResult& result) const override { WriteCsv(out, result); }
};

class TJsonRenderer : public TReportRenderer {
public:
    void Render(std::ostream& out, const TSearchResult& result) const override { WriteJson(out, result); }
};

// File names relative to the folder the CI job runs in, the checkout.
class TSarifRenderer : public TSettledRenderer {
public:
    using TSettledRenderer::TSettledRenderer;
    void Render(std::ostream& out, const TSearchResult& result) const override
    {
        WriteSarif(out, result, ReportLocationsOf(settings_), ProgramVersion(), settings_);
    }
};

class TCodeClimateRenderer : public TSettledRenderer {
public:
    using TSettledRenderer::TSettledRenderer;
    void Render(std::ostream& out, const TSearchResult& result) const override
    {
        WriteCodeClimate(out, result, ReportLocationsOf(settings_), settings_);
    }
};

// Reads the source files again for the blocks' text, and can fail on the way.
class TCpdRenderer : public TSettledRenderer {
public:
    using TSettledRenderer::TSettledRenderer;
    void Render(std::ostream& out, const TSearchResult& result) const override
    {
        WriteCpdXml(out, result, ReportLocationsOf(settings_));
    }
    bool Streams() const override { return false; }
};

// Reads the source files again for the blocks' text, and can fail on the way.
class THtmlRenderer : public TReportRenderer {
public:
    void Render(std::ostream& out, const TSearchResult& result) const override { WriteHtml(out, result); }
    bool Streams() const override { return false; }
};

class TMarkdownRenderer : public TSettledRenderer {
public:
    using TSettledRenderer::TSettledRenderer;
    void Render(std::ostream& out, const TSearchResult& result) const override { WriteMarkdown(out, result, settings_); }
};

// The list as a spreadsheet holds it: text cells are UTF-8, so file names that are not
// are written with \xHH escapes.
XlsRows XlsTable(const TSearchResult& result)
{
    XlsRows table = ListTable(result);
    for (std::size_t row = 1; row < table.size(); ++row)
        for (const int column : {colQuelle, colZiel})
            table[row][static_cast<std::size_t>(column)] = EscapedName(table[row][static_cast<std::size_t>(column)]);
    return table;
}

// The columns of the list that hold numbers.
std::vector<std::size_t> NumberColumns(const TSearchResult& result)
{
    std::vector<std::size_t> columns;
    for (int column = 0; column < colCount; ++column)
        if (IsIntegerColumn(column))
            columns.push_back(static_cast<std::size_t>(column));
    if (HasPairDetails(result))
        for (const std::size_t column : DetailNumberColumns())
            columns.push_back(colCount + column);
    return columns;
}

class TXlsRenderer : public TReportRenderer {
public:
    void Render(std::ostream& out, const TSearchResult& result) const override
    {
        out << XlsWorkbook(XlsTable(result), "Twinwatch", "the report", NumberColumns(result));
    }
    bool Streams() const override { return false; }
};

} // namespace

const char* ProgramVersion()
{
    return TWINWATCH_VERSION;
}

std::unique_ptr<TReportRenderer> MakeRenderer(TReportFormat format, const TReportSettings& settings)
{
    switch (format) {
    case TReportFormat::Csv: return std::make_unique<TCsvRenderer>();
    case TReportFormat::Json: return std::make_unique<TJsonRenderer>();
    case TReportFormat::Xls: return std::make_unique<TXlsRenderer>();
    case TReportFormat::Sarif: return std::make_unique<TSarifRenderer>(settings);
    case TReportFormat::CodeClimate: return std::make_unique<TCodeClimateRenderer>(settings);
    case TReportFormat::Cpd: return std::make_unique<TCpdRenderer>(settings);
    case TReportFormat::Html: return std::make_unique<THtmlRenderer>();
    case TReportFormat::Markdown: return std::make_unique<TMarkdownRenderer>(settings);
    case TReportFormat::Text: break;
    }
    return std::make_unique<TTextRenderer>(settings);
}

void WriteReport(TReportFormat format, const TSearchResult& result, const std::string& fileName, std::ostream& out,
                 const TReportSettings& settings)
{
    if (format == TReportFormat::Xls && !fileName.empty()) {
        WriteXlsFile(fileName, XlsTable(result), "Twinwatch", NumberColumns(result));
        return;
    }
    const std::unique_ptr<TReportRenderer> renderer = MakeRenderer(format, settings);
    // The others go out as they are made, which saves holding a report of many megabytes.
    if (fileName.empty() && renderer->Streams()) {
        renderer->Render(out, result);
        return;
    }
    std::ostringstream report;
    renderer->Render(report, result);
    if (fileName.empty())
        out << report.view();
    else
        WriteOutputFile(fileName, std::move(report).str());
}

} // namespace tw::reports
