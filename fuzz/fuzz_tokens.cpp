// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the Pascal lexer, the token keys of a line, and the every-run matcher with
// renaming and gaps over the lines of the input. The input is the text of a source file;
// every line with a token becomes a record, and a line starting with "#!" begins a new
// stretch, so that boundaries fall where the input says.
#include "engine/PascalLexer.h"
#include "engine/RunMatcher.h"
#include "engine/TokenLines.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tw::TTokenForm form{true, true, true};
    tw::TPascalLexer lexer;
    tw::TTokenLine keys(form);
    std::vector<tw::TMemRecord> records;
    std::vector<tw::TTokenRecord> tokens;
    std::vector<std::uint32_t> idents;
    std::vector<std::int32_t> stretches; // by record
    bool boundary = true;
    std::int32_t lineNumber = 0;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.starts_with("#!"))
            boundary = true;
        const std::size_t before = idents.size();
        keys.Begin(&idents, nullptr);
        lexer.Line(line, [&](const tw::TToken& token) {
            // A token is a non-empty piece of its line, and tokens move on.
            FUZZ_CHECK(!token.Text.empty());
            FUZZ_CHECK(token.Text.data() >= line.data() && token.Text.data() + token.Text.size() <= line.data() + line.size());
            keys.Add(token);
        });
        if (keys.Tokens() == 0) {
            FUZZ_CHECK(idents.size() == before);
            continue;
        }
        records.emplace_back(lineNumber, keys.Shape(), boundary);
        stretches.push_back((stretches.empty() ? 0 : stretches.back()) + (boundary ? 1 : 0));
        boundary = false;
        tw::TTokenRecord record;
        record.Exact = keys.Exact();
        record.IdentStart = static_cast<std::uint32_t>(before);
        record.IdentCount = static_cast<std::uint16_t>(std::min<std::size_t>(idents.size() - before, 0xFFFF));
        record.Tokens = static_cast<std::uint16_t>(std::min<std::uint32_t>(keys.Tokens(), 0x7FFF));
        tokens.push_back(record);
    }
    tw::TRunMatchOptions options;
    options.MinLines = 2;
    options.MaxGapLines = 2;
    options.Renaming = true;
    options.MaxPartners = 16;
    options.AllPairsUpTo = 4;
    tw::TRunMatcher matcher(records, tokens, idents, options);
    const auto found = matcher.Find([](std::int32_t) {}, [] { return false; }, 2);
    const auto count = static_cast<std::int32_t>(records.size());
    for (const tw::TRunMatch& match : found) {
        FUZZ_CHECK(!match.Segments.empty());
        for (std::size_t k = 0; k < match.Segments.size(); ++k) {
            const tw::TRunSegment& s = match.Segments[k];
            FUZZ_CHECK(s.Length >= 1 && s.Source >= 0 && s.Dest >= 0);
            FUZZ_CHECK(s.Source + s.Length <= count && s.Dest + s.Length <= count);
            if (k > 0) {
                // Runs follow each other on both sides, with at most the gap between.
                const tw::TRunSegment& p = match.Segments[k - 1];
                FUZZ_CHECK(s.Source >= p.Source + p.Length && s.Dest >= p.Dest + p.Length);
                FUZZ_CHECK(s.Source - (p.Source + p.Length) <= 2 && s.Dest - (p.Dest + p.Length) <= 2);
            }
        }
        FUZZ_CHECK(match.Matched() >= options.MinLines);
        // Each side lies in one stretch, and two sides in the same one never overlap.
        const auto stretch = [&](std::int32_t k) { return stretches[static_cast<std::size_t>(k)]; };
        FUZZ_CHECK(stretch(match.SourceFirst()) == stretch(match.SourceLast()));
        FUZZ_CHECK(stretch(match.DestFirst()) == stretch(match.DestLast()));
        if (stretch(match.SourceFirst()) == stretch(match.DestFirst()))
            FUZZ_CHECK(match.SourceLast() < match.DestFirst());
    }
    return 0;
}
