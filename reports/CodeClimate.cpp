// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/CodeClimate.h"

#include "reports/Fingerprint.h"
#include "reports/JsonText.h"
#include "reports/PairDetail.h"
#include "reports/Report.h"

namespace tw::reports {

// Writes one issue for each side of every entry, so n entries give 2n issues; one TFingerprints
// serves the whole report, so issues alike in checksum and both file names still get different
// fingerprints.
void WriteCodeClimate(std::ostream& out, const TSearchResult& result, const TReportLocations& locations,
                      const TReportSettings& settings)
{
    TFingerprints fingerprints;
    // Set once any issue is written: it picks the separator before each issue and how the array
    // closes, so an empty result gives "[]" and a full one ends with the bracket on its own line.
    bool first = true;
    auto issue = [&](const char* checkName, std::uint32_t checkSum, const TDupeLines& here, const TReportPath& herePath,
                     const TDupeLines& there, const TReportPath& therePath) {
        const std::string description = "Duplicated block of " + std::to_string(BlockLength(here))
            + " lines, also at " + therePath.Path + ":" + std::to_string(there.FirstLine) + "-"
            + std::to_string(there.LastLine);
        out << (first ? "\n" : ",\n") << "  {\"type\": \"issue\", \"check_name\": \"" << checkName << "\", "
            << "\"categories\": [\"Duplication\"], \"severity\": \"" << (IsErrorBlock(here, settings) ? "major" : "minor")
            << "\",\n"
            << "   \"description\": " << JsonString(description) << ",\n"
            << "   \"fingerprint\": \"" << fingerprints.Next(checkSum, herePath.Path, therePath.Path)
            << "\",\n"
            << "   \"location\": {\"path\": " << JsonString(herePath.Path) << ", \"lines\": {\"begin\": "
            << here.FirstLine << ", \"end\": " << here.LastLine << "}}}";
        first = false;
    };
    out << '[';
    for (std::int32_t i = 0; i < Count(result); ++i) {
        const TDupeListEntry& e = result.Entries[static_cast<std::size_t>(i)];
        const TReportPath source = locations.Of(e.Source.FileName);
        const TReportPath dest = locations.Of(e.Dest.FileName);
        // A pair without detail, or with a kind other than renamed or similar, counts as a
        // duplicated block.
        const char* const checkName = !e.Detail                         ? "duplicated-block"
            : e.Detail->Kind == TPairKind::Renamed ? "renamed-block"
            : e.Detail->Kind == TPairKind::Similar ? "similar-block"
                                                   : "duplicated-block";
        // Both sides share the check name and checksum; swapping here and there gives each issue
        // its own path, lines, severity and fingerprint.
        issue(checkName, e.CheckSum, e.Source, source, e.Dest, dest);
        issue(checkName, e.CheckSum, e.Dest, dest, e.Source, source);
    }
    out << (first ? "]\n" : "\n]\n");
}

} // namespace tw::reports
