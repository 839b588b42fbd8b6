// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Sarif.h"

#include "engine/BlockGroups.h"
#include "reports/Fingerprint.h"
#include "reports/JsonText.h"
#include "reports/PairDetail.h"
#include "reports/Report.h"

#include <algorithm>

namespace tw::reports {

namespace {

// One rule for each kind of pair, in the order of TPairKind; the line search reports
// only the first.
struct TRule {
    // Each rule has four parts. id is the ruleId that results carry. name, shortText and fullText
    // fill the rule's entry in the driver's rules array.
    const char* id;
    const char* name;
    const char* shortText;
    const char* fullText;
};
// Results pick a rule by the pair kind cast to a number, and ruleIndex is that same position, so
// the entries must stay in TPairKind's order.
constexpr TRule Rules[] = {
    {"duplicated-block", "DuplicatedBlock", "Duplicated block of code",
     "A run of consecutive lines occurs in two places (blanks, letter case, blank lines and // comments do not count)."},
    {"renamed-block", "RenamedBlock", "Duplicated block of code with names or literals changed",
     "A run of consecutive lines occurs in two places once comments are left out and identifiers are renamed "
     "consistently or literals differ."},
    {"similar-block", "SimilarBlock", "Duplicated block of code with some lines changed, added or removed",
     "Runs of equal lines follow each other in the same order in two places, parted by a few lines that differ."},
};

// Square brackets in a SARIF message mark links; those of a file name are text.
std::string MessageText(std::string_view text)
{
    // Each bracket gets a backslash before it, so "a[1].c" becomes "a\[1\].c". The output is still
    // plain text, and the caller applies JSON escaping.
    std::string out;
    for (const char c : text) {
        if (c == '[' || c == ']')
            out += '\\';
        out += c;
    }
    return out;
}

std::string ArtifactLocation(const TReportPath& path)
{
    // A relative path carries uriBaseId SRCROOT, which the run's originalUriBaseIds maps to the
    // root's file URI, so readers resolve it against the root. An absolute path is already a full
    // file URI.
    std::string artifact = "{\"uri\": " + JsonString(ArtifactUri(path));
    if (path.Relative)
        artifact += ", \"uriBaseId\": \"SRCROOT\"";
    return artifact + "}";
}

std::string PhysicalLocation(const TReportPath& path, const TDupeLines& lines)
{
    // Both region ends come straight from the block's FirstLine and LastLine.
    return "{\"artifactLocation\": " + ArtifactLocation(path) + ", \"region\": {\"startLine\": "
        + std::to_string(lines.FirstLine) + ", \"endLine\": " + std::to_string(lines.LastLine) + "}}";
}

} // namespace

std::string SarifLeftOutText(std::size_t found, std::size_t shown)
{
    // found must be at least shown, since the unsigned subtraction would wrap otherwise. For
    // example, found 120 and shown 100 gives "Left out 20 of 120 pairs: the report holds the 100
    // longest ...".
    return "Left out " + std::to_string(found - shown) + " of " + std::to_string(found)
        + " pairs: the report holds the " + std::to_string(shown)
        + " longest (change the number with --sarif-max-results).";
}

std::vector<std::size_t> SarifPairs(const TSearchResult& result, const TReportSettings& settings)
{
    // Starts as positions 0..n-1, which is search order. This is returned unchanged when every
    // pair fits.
    std::vector<std::size_t> pairs(result.Entries.size());
    for (std::size_t k = 0; k < pairs.size(); ++k)
        pairs[k] = k;
    // A negative setting counts as zero, so the report then holds no results.
    const auto most = static_cast<std::size_t>(std::max(0, settings.SarifMaxResults));
    if (pairs.size() <= most)
        return pairs;
    // The longest, the earlier of equal lengths first; then back in search order.
    std::stable_sort(pairs.begin(), pairs.end(), [&](std::size_t a, std::size_t b) {
        // The stable sort keeps pairs of equal length in search order, so ties favour the earlier
        // pair.
        return BlockLength(result.Entries[a].Source) > BlockLength(result.Entries[b].Source);
    });
    pairs.resize(most);
    // Worked example: with lengths 5, 9, 5 and most 2, the sort gives 1,0,2. The cut leaves 1,0,
    // and sorting restores 0,1.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

void WriteSarif(std::ostream& out, const TSearchResult& result, const TReportLocations& locations, const char* version,
                const TReportSettings& settings)
{
    // The schema and version fields are fixed to SARIF 2.1.0. The tool version goes between quotes
    // exactly as given.
    out << "{\n"
           "  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
           "  \"version\": \"2.1.0\",\n"
           "  \"runs\": [{\n"
           "    \"tool\": {\"driver\": {\n"
           "      \"name\": \"twinwatch-cli\",\n"
           "      \"version\": \"" << version << "\",\n"
           "      \"rules\": [";
    // Only the first rule is listed unless the result has pair details.
    const std::size_t ruleCount = HasPairDetails(result) ? std::size(Rules) : 1;
    // Every rule object after the first is preceded by ", ", so the array stays valid JSON.
    for (std::size_t k = 0; k < ruleCount; ++k)
        out << (k ? ", {\n" : "{\n") << "        \"id\": \"" << Rules[k].id << "\",\n"
            << "        \"name\": \"" << Rules[k].name << "\",\n"
            << "        \"shortDescription\": {\"text\": \"" << Rules[k].shortText << "\"},\n"
            << "        \"fullDescription\": {\"text\": \"" << Rules[k].fullText << "\"},\n"
            << "        \"help\": {\"text\": \"Move the block into one routine that both places call, or mark an "
               "intended copy with // twinwatch:off and // twinwatch:on.\"},\n"
            << "        \"defaultConfiguration\": {\"level\": \"warning\"}\n"
            << "      }";
    // The SRCROOT base id declared here is the one that every relative artifact location refers
    // to.
    out << "]\n"
           "    }},\n"
           "    \"originalUriBaseIds\": {\"SRCROOT\": {\"uri\": " << JsonString(locations.FolderUri()) << "}},\n"
           "    \"results\": [";
    // Blocks found by their token form carry fingerprints of their own kind.
    const char* const fingerprintKind = ComparesTokens(result) ? "twinwatchTokens/v1" : "twinwatchBlock/v1";
    // One TFingerprints object serves the whole loop. Its Next is called once per written result,
    // in output order.
    TFingerprints fingerprints;
    // Only the kept positions are walked, and indexing Entries through them keeps search order.
    const std::vector<std::size_t> pairs = SarifPairs(result, settings);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const TDupeListEntry& e = result.Entries[pairs[i]];
        // Of decides each copy's name: relative to the root when it lies below it, otherwise
        // absolute.
        const TReportPath source = locations.Of(e.Source.FileName);
        const TReportPath dest = locations.Of(e.Dest.FileName);
        const std::string checkSum = CheckSumText(e.CheckSum);
        std::string message = "Lines " + std::to_string(e.Source.FirstLine) + "-"
            + std::to_string(e.Source.LastLine) + " are duplicated at lines " + std::to_string(e.Dest.FirstLine) + "-"
            + std::to_string(e.Dest.LastLine) + " of [" + MessageText(dest.Path) + "](1)";
        // A pair without detail uses rule 0. Any other kind must stay below std::size(Rules).
        const std::size_t rule = e.Detail ? static_cast<std::size_t>(e.Detail->Kind) : 0;
        if (e.Detail && e.Detail->Kind == TPairKind::Similar)
            message += ", " + SimilarityText(*e.Detail) + " alike";
        // The renaming text is escaped like the path, since it can hold brackets too.
        if (e.Detail && !e.Detail->Renaming.empty())
            message += ", renamed " + MessageText(RenamingText(*e.Detail));
        message += ".";
        // The level is "error" when IsErrorBlock judges the source block so under the settings.
        // The properties repeat the checksum and the source block's length.
        out << (i ? ",\n" : "\n") << "      {\"ruleId\": \"" << Rules[rule].id << "\", \"ruleIndex\": " << rule
            << ", \"level\": \"" << (IsErrorBlock(e.Source, settings) ? "error" : "warning") << "\",\n"
            << "       \"message\": {\"text\": " << JsonString(message) << "},\n"
            << "       \"locations\": [{\"physicalLocation\": " << PhysicalLocation(source, e.Source) << "}],\n"
            << "       \"relatedLocations\": [{\"id\": 1, \"physicalLocation\": " << PhysicalLocation(dest, e.Dest)
            << ", \"message\": {\"text\": \"other copy\"}}],\n"
            << "       \"partialFingerprints\": {\"" << fingerprintKind << "\": \""
            << fingerprints.Next(e.CheckSum, source.Path, dest.Path) << "\"},\n"
            << "       \"properties\": {\"checksum\": \"" << checkSum << "\", \"length\": "
            << BlockLength(e.Source) << "}}";
    }
    // An empty results array closes on the same line.
    out << (pairs.empty() ? "]" : "\n    ]");
    // Files and folders the walk could not read, and pairs left out, as notifications of
    // the run, only when there are any: the run then did not see the whole tree, or the
    // report does not show all it found.
    // A file left out for its size was left out as asked: a warning, and the run succeeded.
    const std::size_t leftOut = result.Entries.size() - pairs.size();
    // Only unreadable entries make the run unsuccessful. Files skipped for size, or pairs left
    // out, still give executionSuccessful true.
    const bool unread = std::any_of(result.Skipped.begin(), result.Skipped.end(),
                                    [](const TSkippedEntry& e) { return e.Kind == TSkipKind::Unreadable; });
    // The invocations object is written only when something was skipped or left out.
    if (!result.Skipped.empty() || leftOut > 0) {
        out << ",\n    \"invocations\": [{\"executionSuccessful\": " << (unread ? "false" : "true")
            << ", \"toolExecutionNotifications\": [";
        for (std::size_t k = 0; k < result.Skipped.size(); ++k) {
            const TSkippedEntry& skipped = result.Skipped[k];
            const bool tooLarge = skipped.Kind == TSkipKind::TooLarge;
            // A too-large entry becomes a warning starting "Left out: ", and any other skip
            // becomes an error starting "Passed over: ". Each is located by its name through Of.
            out << (k ? ",\n" : "\n") << "      {\"level\": \"" << (tooLarge ? "warning" : "error")
                << "\", \"message\": {\"text\": "
                << JsonString((tooLarge ? "Left out: " : "Passed over: ") + skipped.Reason) << "},\n"
                << "       \"locations\": [{\"physicalLocation\": {\"artifactLocation\": "
                << ArtifactLocation(locations.Of(skipped.Name)) << "}}]}";
        }
        // The note on left-out pairs follows the skip notifications. It gets a leading comma only
        // when some were written.
        if (leftOut > 0)
            out << (result.Skipped.empty() ? "\n" : ",\n") << "      {\"level\": \"note\", \"message\": {\"text\": "
                << JsonString(SarifLeftOutText(result.Entries.size(), pairs.size())) << "}}";
        out << "\n    ]}]";
    }
    // The duplication figures close the run, indented to the run's level.
    out << ",\n    \"properties\": {\"duplication\": " << FiguresJson(result.Figures, "    ") << "}";
    out << "\n  }]\n}\n";
}

} // namespace tw::reports
