// SPDX-License-Identifier: GPL-3.0-or-later
// Every report format behind one interface: a renderer turns a search result into the
// bytes of one report, and WriteReport puts them where they belong.
//
//   auto renderer = tw::reports::MakeRenderer(tw::reports::TReportFormat::Json);
//   renderer->Render(std::cout, result);
//   tw::reports::WriteReport(tw::reports::TReportFormat::Sarif, result, "dupes.sarif");
#pragma once

#include "engine/Search.h"
#include "reports/FigureText.h"
#include "reports/ReportFormat.h"

#include <memory>
#include <ostream>
#include <string>

namespace tw::reports {

// The version the reports name as the tool's.
const char* ProgramVersion();

class TReportRenderer {
public:
    virtual ~TReportRenderer() = default;
    // Writes the whole report about Result to Out. Throws TFileError when a source file
    // it reads again fails, XlsError for a table an .xls file cannot hold.
    virtual void Render(std::ostream& out, const TSearchResult& result) const = 0;
    // Whether the report may go out while it is made: false when it can still fail
    // half-way, which would leave half a report behind.
    virtual bool Streams() const { return true; }
};

std::unique_ptr<TReportRenderer> MakeRenderer(TReportFormat format, const TReportSettings& settings = {});

// Writes the report to FileName through the safe output writer (WriteOutputFile), or to
// Out when FileName is empty; a report that does not stream is made whole first. Throws
// as Render does, and TFileError when the file cannot be written.
void WriteReport(TReportFormat format, const TSearchResult& result, const std::string& fileName, std::ostream& out,
                 const TReportSettings& settings = {});

} // namespace tw::reports
