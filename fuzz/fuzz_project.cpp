// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the project file's reader (project/IniText.h, project/ProjectFile.h). The
// input is the file's text. A TProjectFileError is an expected outcome; any other
// exception, a crash or a broken invariant is a fault.
#include "fuzz/FuzzCheck.h"
#include "project/IniText.h"
#include "project/ProjectFile.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

namespace {

constexpr const char* File = "/p/.twinwatch.ini";

// The number of lines of Text as the reader counts them: LF, CR LF and CR end a line.
std::int32_t LineCount(std::string_view text)
{
    std::int32_t lines = text.empty() ? 0 : 1;
    for (std::size_t k = 0; k < text.size(); ++k)
        if (text[k] == '\n' || (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n')))
            ++lines;
    return lines;
}

bool Blank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int32_t lines = LineCount(text);

    // Every line it keeps stands where the text has it, in order, and says what it is.
    std::int32_t before = 0;
    for (const tw::TIniLine& line : tw::ReadIniLines(text)) {
        FUZZ_CHECK(line.Number > before && line.Number <= lines);
        before = line.Number;
        FUZZ_CHECK(line.Value.find_first_of("\r\n") == std::string::npos);
        switch (line.Kind) {
        case tw::TIniLine::TKind::Section:
            FUZZ_CHECK(!line.Section.empty() && !Blank(line.Section.front()) && !Blank(line.Section.back()));
            break;
        case tw::TIniLine::TKind::Key:
            FUZZ_CHECK(!line.Key.empty() && !Blank(line.Key.front()) && !Blank(line.Key.back()));
            FUZZ_CHECK(line.Key.find('=') == std::string::npos && line.Key.find('\0') == std::string::npos);
            break;
        case tw::TIniLine::TKind::Malformed: break;
        }
    }

    // The settings fit their keys, or the fault names the file and a line of it.
    try {
        const tw::TProjectSettings settings = tw::ReadProjectSettings(File, text);
        FUZZ_CHECK(settings.Folder == "/p");
        for (const std::string& pattern : settings.Exclude)
            FUZZ_CHECK(!pattern.empty());
        FUZZ_CHECK(!settings.Extensions || !settings.Extensions->empty());
        FUZZ_CHECK(!settings.MinLines || *settings.MinLines >= 0);
        FUZZ_CHECK(!settings.MaxGapLines || *settings.MaxGapLines >= 0);
        FUZZ_CHECK(!settings.MinTokens || *settings.MinTokens >= 0);
        FUZZ_CHECK(!settings.Threshold || (*settings.Threshold >= 0 && *settings.Threshold <= 100));
        FUZZ_CHECK(!settings.StartLine || !settings.StartLine->empty());
        FUZZ_CHECK(!settings.Baseline || settings.Baseline->starts_with("/"));
    } catch (const tw::TProjectFileError& e) {
        FUZZ_CHECK(e.File() == File);
        FUZZ_CHECK(e.Line() >= 1 && e.Line() <= lines);
        const std::string where = std::string(File) + ":" + std::to_string(e.Line()) + ": ";
        FUZZ_CHECK(std::string_view(e.what()).starts_with(where));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ReadProjectSettings threw something else than TProjectFileError: %s\n", e.what());
        std::abort();
    }
    return 0;
}
