// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/FigureText.h"

#include "engine/platform/PathText.h"
#include "reports/JsonText.h"

#include <filesystem>

namespace tw::reports {

namespace {

// Members only, without braces, so that callers can add keys such as "pairs" or "name" to the same
// object.
std::string LinesJson(const TLineFigures& lines)
{
    return "\"code_lines\": " + std::to_string(lines.CodeLines) + ", \"duplicated_lines\": "
        + std::to_string(lines.DuplicatedLines) + ", \"percentage\": " + ShareText(lines.Share());
}

} // namespace

// Without a project root the locations are default-built; with one, they get the current folder so
// that relative names of the search can be placed under the root.
TReportLocations ReportLocationsOf(const TReportSettings& settings)
{
    if (!settings.ProjectRoot)
        return TReportLocations();
    return TReportLocations(platform::TextOf(std::filesystem::current_path()), *settings.ProjectRoot);
}

// The locations are copied into the returned function, so it stays usable after this call returns.
std::function<std::string(const std::string&)> NamesFromRoot(const std::string& root)
{
    TReportSettings settings;
    settings.ProjectRoot = root;
    const TReportLocations names = ReportLocationsOf(settings);
    return [names](const std::string& name) { return names.Of(name).Path; };
}

// Strictly above: a share equal to the threshold passes.
bool ThresholdExceeded(const TSearchResult& result, const TReportSettings& settings)
{
    return settings.Threshold && result.Figures.Total.Share() > *settings.Threshold;
}

std::string FiguresSentence(const TSearchResult& result, const TReportSettings& settings)
{
    const TLineFigures& total = result.Figures.Total;
    std::string sentence = "Duplicated " + std::to_string(total.DuplicatedLines) + " of "
        + std::to_string(total.CodeLines) + " code lines (" + ShareText(total.Share()) + " %)";
    // The threshold part is added only when one is set, and its verdict comes from
    // ThresholdExceeded, so the sentence and the gate agree.
    if (settings.Threshold)
        sentence += "; threshold " + ShareText(*settings.Threshold) + " %: "
            + (ThresholdExceeded(result, settings) ? "failed" : "passed");
    return sentence;
}

std::string FiguresJson(const TDuplicationFigures& figures, const std::string& indent)
{
    const TPairKindCounts& pairs = figures.Pairs;
    std::string json = "{\n" + indent + "  \"total\": {" + LinesJson(figures.Total) + ", \"pairs\": {\"exact\": "
        + std::to_string(pairs.Exact) + ", \"renamed\": " + std::to_string(pairs.Renamed) + ", \"similar\": "
        + std::to_string(pairs.Similar) + "}},\n" + indent + "  \"root\": " + JsonString(figures.Root) + ",\n" + indent
        + "  \"files\": [";
    // A comma goes before every entry but the first, so no entry is followed by a trailing comma.
    for (std::size_t k = 0; k < figures.Files.size(); ++k)
        json += (k ? ",\n" : "\n") + indent + "    {\"name\": " + JsonString(figures.Files[k].Name) + ", "
            + LinesJson(figures.Files[k].Lines) + "}";
    // An empty list closes as "[]" on the same line; otherwise its closing bracket gets a line of
    // its own at the indent of its key.
    json += (figures.Files.empty() ? "],\n" : "\n" + indent + "  ],\n") + indent + "  \"folders\": [";
    for (std::size_t k = 0; k < figures.Folders.size(); ++k) {
        const TFolderFigures& folder = figures.Folders[k];
        json += (k ? ",\n" : "\n") + indent + "    {\"name\": " + JsonString(folder.Name) + ", \"files\": "
            + std::to_string(folder.Files) + ", " + LinesJson(folder.Lines) + "}";
    }
    // Folders are the last key, so their list closes without a comma and the object's closing
    // brace takes the indent.
    json += (figures.Folders.empty() ? "]\n" : "\n" + indent + "  ]\n") + indent + "}";
    return json;
}

} // namespace tw::reports
