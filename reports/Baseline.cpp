// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Baseline.h"

#include "engine/BlockGroups.h"
#include "reports/JsonReader.h"
#include "reports/JsonText.h"
#include "reports/OutputFile.h"
#include "reports/PairDetail.h"
#include "engine/TextFile.h"
#include "engine/platform/Files.h"

#include <algorithm>
#include <charconv>

namespace tw::reports {

namespace {

// One GiB; LoadBaseline refuses a regular file larger than this before reading it.
constexpr long long MaxBaselineBytes = 1LL << 30;

// Finds the parts of one report entry, or names the first that is missing.
class TEntryReader {
public:
    // Holds a reference to entry, so the reader must not outlive the parsed document. where is the
    // path used in error messages, such as "blocks[2]".
    TEntryReader(const TJsonValue& entry, std::string where) : entry_(entry), where_(std::move(where)) {}

    std::uint32_t CheckSum() const
    {
        const std::string& text = Text(entry_, "checksum", where_);
        std::uint32_t value = 0;
        // Exactly eight base-16 digits are required, which always fit in 32 bits. "0000abcd" gives
        // 0xabcd, while "abcd" or "+0000abc" is refused.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
        if (text.size() != 8 || error != std::errc() || end != text.data() + text.size())
            throw TBaselineError(where_ + ".checksum is \"" + text + "\", not eight hexadecimal digits");
        return value;
    }

    const std::string& File(const char* side) const
    {
        // side names an object holding "file", such as "source". The error path then reads like
        // "duplicates[3].source.file".
        const TJsonValue* lines = entry_.Find(side);
        const std::string where = where_ + "." + side;
        if (!lines || lines->Kind != TJsonValue::TKind::Object)
            throw TBaselineError(where + " is missing or not an object");
        return Text(*lines, "file", where);
    }

private:
    static const std::string& Text(const TJsonValue& object, const char* name, const std::string& where)
    {
        const TJsonValue* value = object.Find(name);
        if (!value || value->Kind != TJsonValue::TKind::String)
            throw TBaselineError(where + "." + name + " is missing or not a string");
        // Returns a reference into the document, valid only as long as the document is.
        return value->Text;
    }

    const TJsonValue& entry_;
    const std::string where_;
};

constexpr const char* BaselineFormatKey = "twinwatch_baseline";
constexpr double BaselineFormatVersion = 1;

bool TokenComparison(const TJsonValue& document)
{
    const TJsonValue* comparison = document.Find("comparison");
    // A missing comparison, or any text other than ComparisonTokens, counts as the line form.
    return comparison && comparison->Kind == TJsonValue::TKind::String && comparison->Text == ComparisonTokens;
}

TBaseline BlockBaseline(const TJsonValue& document, const std::string& prefix)
{
    // Called only when the caller has already found this key, so version is not null here.
    const TJsonValue* version = document.Find(BaselineFormatKey);
    if (version->Kind != TJsonValue::TKind::Number || version->Number != BaselineFormatVersion)
        throw TBaselineError(prefix + "a baseline file of another version than " + std::to_string(int(BaselineFormatVersion))
                             + ": make it anew with --update-baseline");
    const TJsonValue* blocks = document.Find("blocks");
    if (!blocks || blocks->Kind != TJsonValue::TKind::Array)
        throw TBaselineError(prefix + "no \"blocks\" list");
    TBaseline baseline;
    baseline.OfBlocks = true;
    baseline.TokenForm = TokenComparison(document);
    for (std::size_t k = 0; k < blocks->Items.size(); ++k) {
        const TJsonValue& entry = blocks->Items[k];
        const std::string where = prefix + "blocks[" + std::to_string(k) + "]";
        if (entry.Kind != TJsonValue::TKind::Object)
            throw TBaselineError(where + " is not an object");
        TKnownBlock block;
        block.CheckSum = TEntryReader(entry, where).CheckSum();
        const TJsonValue* copies = entry.Find("copies");
        // The round trip through int32 rejects fractions: 2.5 becomes 2 and then 2.0, which
        // differs from 2.5. The range test before it keeps the cast defined.
        if (!copies || copies->Kind != TJsonValue::TKind::Number || copies->Number < 0 || copies->Number > 2147483647.0
            || copies->Number != static_cast<double>(static_cast<std::int32_t>(copies->Number)))
            throw TBaselineError(where + ".copies is missing or not a whole number");
        block.Copies = static_cast<std::int32_t>(copies->Number);
        const TJsonValue* files = entry.Find("files");
        if (!files || files->Kind != TJsonValue::TKind::Array)
            throw TBaselineError(where + ".files is missing or not a list");
        for (const TJsonValue& file : files->Items) {
            if (file.Kind != TJsonValue::TKind::String)
                throw TBaselineError(where + ".files holds something other than a file name");
            block.Files.push_back(file.Text);
        }
        // Sorted, so a block's file list is in ascending order whatever order the file gives it
        // in.
        std::sort(block.Files.begin(), block.Files.end());
        baseline.AddBlock(std::move(block));
    }
    return baseline;
}

} // namespace

std::string BaselineFileText(const std::vector<TKnownBlock>& blocks, bool tokenForm)
{
    std::vector<const TKnownBlock*> sorted;
    for (const TKnownBlock& block : blocks)
        sorted.push_back(&block);
    // Sorting pointers leaves the caller's blocks untouched and gives the written file an order
    // set by checksum, not by how the search found the blocks.
    std::sort(sorted.begin(), sorted.end(), [](const TKnownBlock* a, const TKnownBlock* b) { return a->CheckSum < b->CheckSum; });
    std::string text = std::string("{\n  \"") + BaselineFormatKey + "\": " + std::to_string(int(BaselineFormatVersion))
        + ",\n  \"comparison\": \"" + (tokenForm ? ComparisonTokens : "lines") + "\",\n  \"blocks\": [";
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        text += (k ? ",\n" : "\n");
        text += "    {\"checksum\": \"" + CheckSumText(sorted[k]->CheckSum) + "\", \"copies\": "
            + std::to_string(sorted[k]->Copies) + ", \"files\": [";
        for (std::size_t f = 0; f < sorted[k]->Files.size(); ++f)
            text += (f ? ", " : "") + JsonString(sorted[k]->Files[f]);
        text += "]}";
    }
    // An empty list is written as "blocks": [] with no blank line inside.
    return text + (sorted.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

void WriteBaselineFile(const std::string& fileName, const std::vector<TKnownBlock>& blocks, bool tokenForm)
{
    WriteOutputFile(fileName, BaselineFileText(blocks, tokenForm));
}

TBaseline LoadBaseline(const std::string& fileName)
{
    const std::string prefix = "baseline \"" + fileName + "\": ";
    std::string text;
    try {
        // A report of a million pairs is a few hundred megabytes; anything much larger
        // is no baseline, and reading it would take memory for nothing.
        const platform::TEntryInfo info = platform::InfoOf(fileName);
        if (info.Type == platform::TEntryType::File && info.Size > MaxBaselineBytes)
            throw TBaselineError(prefix + "larger than 1 GiB, which no baseline is");
        TFileBuffer buffer;
        buffer.Load(fileName);
        text = buffer.Text();
    } catch (const TFileError& e) {
        // A read failure becomes a baseline error naming the file.
        throw TBaselineError(prefix + e.what());
    }
    // A byte-order mark, as some editors write one, is no part of the JSON.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    TJsonValue document;
    try {
        document = ParseJson(text);
    } catch (const TJsonError& e) {
        throw TBaselineError(prefix + "not JSON: " + e.what());
    }
    // A file holding the format key is read in block form. Anything else must be a json report
    // with a "duplicates" list, which is read as pairs.
    if (document.Kind == TJsonValue::TKind::Object && document.Find(BaselineFormatKey))
        return BlockBaseline(document, prefix);
    const TJsonValue* duplicates = document.Kind == TJsonValue::TKind::Object ? document.Find("duplicates") : nullptr;
    if (!duplicates || duplicates->Kind != TJsonValue::TKind::Array)
        throw TBaselineError(prefix + "no \"duplicates\" list: not a json report of twinwatch-cli");

    TBaseline baseline;
    baseline.TokenForm = TokenComparison(document);
    try {
        for (std::size_t k = 0; k < duplicates->Items.size(); ++k) {
            const TJsonValue& entry = duplicates->Items[k];
            // Has no prefix yet; the catch below adds it once for every fault in the loop.
            const std::string where = "duplicates[" + std::to_string(k) + "]";
            if (entry.Kind != TJsonValue::TKind::Object)
                throw TBaselineError(where + " is not an object");
            // One after the other, so that the first fault in the entry is the one named.
            const TEntryReader reader(entry, where);
            const std::uint32_t checkSum = reader.CheckSum();
            const std::string& source = reader.File("source");
            baseline.Add(checkSum, source, reader.File("dest"));
        }
    } catch (const TBaselineError& e) {
        throw TBaselineError(prefix + e.what());
    }
    return baseline;
}

void CheckBaselineKind(const TBaseline& baseline, const std::string& fileName, bool searchComparesTokens)
{
    // A baseline made by a token search can only match a token search, and a line baseline only a
    // line search.
    if (baseline.TokenForm == searchComparesTokens)
        return;
    const auto kind = [](bool tokens) {
        return tokens ? std::string("compares tokens (--skip-comments, --ignore-identifiers or --ignore-literals)")
                      : std::string("compares lines");
    };
    // For example, a line baseline used with --skip-comments fails here, before any pair is
    // compared.
    throw TBaselineError("baseline \"" + fileName + "\" was made by a search that " + kind(baseline.TokenForm)
                         + ", but this search " + kind(searchComparesTokens)
                         + ": none of its pairs could match. Make the baseline anew with the same options");
}

} // namespace tw::reports
