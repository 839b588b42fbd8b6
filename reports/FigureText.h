// SPDX-License-Identifier: GPL-3.0-or-later
// The duplication figures (engine/Figures.h) as the reports write them, and the gates on
// them.
#pragma once

#include "engine/Search.h"
#include "reports/ReportLocation.h"

#include <functional>
#include <optional>
#include <string>

namespace tw::reports {

// What a run asks of its reports beyond the search itself.
struct TReportSettings {
    // Fail when the duplicated share of the whole search is above this, in per cent.
    std::optional<double> Threshold;
    // Blocks of at least this many code lines are errors (sarif "error", codeclimate
    // "major"); the rest, and all without it, warnings.
    std::optional<std::int32_t> ErrorLines;
    // The most results a sarif report holds: GitHub's code scanning shows the first 5,000
    // of a run and refuses a file with more than 25,000.
    std::int32_t SarifMaxResults = DefaultSarifMaxResults;
    static constexpr std::int32_t DefaultSarifMaxResults = 5000;
    // The folder sarif, codeclimate and cpd name files relative to; the current folder
    // when not given.
    std::optional<std::string> ProjectRoot;
};

// Whether the share of the whole search is above the threshold; false without one.
bool ThresholdExceeded(const TSearchResult& result, const TReportSettings& settings);

// "Duplicated 12 of 340 code lines (3.53 %)", and with a threshold "; threshold 5.00 %:
// passed" or "failed".
std::string FiguresSentence(const TSearchResult& result, const TReportSettings& settings);

// The figures as one JSON object: "total" (with the pairs by kind), "root", "files" and
// "folders"; Indent starts every line after the first.
std::string FiguresJson(const TDuplicationFigures& figures, const std::string& indent);

// Where the reports under Settings name files from.
TReportLocations ReportLocationsOf(const TReportSettings& settings);

// A file name of the search (relative to the current folder, or absolute) as reports and
// baselines name it under Root: relative to it when below it, else absolute.
std::function<std::string(const std::string&)> NamesFromRoot(const std::string& root);

// Whether a side of a pair is an error under the settings.
inline bool IsErrorBlock(const TDupeLines& side, const TReportSettings& settings)
{
    return settings.ErrorLines && side.CodeLines >= *settings.ErrorLines;
}

} // namespace tw::reports
