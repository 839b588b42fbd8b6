// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the list-file reader (SplitListText, LoadListFile). The input is the
// content of a list file: one file or folder name a line, perhaps behind a UTF-8
// byte-order mark.
#include "fuzz/FuzzCheck.h"
#include "engine/TextFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view Bom("\xEF\xBB\xBF");

std::vector<std::string> ReferenceLines(std::string_view text)
{
    std::vector<std::string> lines;
    tw::ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// A scratch file for LoadListFile, in a folder of its own below TMPDIR (scripts/fuzz.sh
// points that to a folder in memory and removes it afterwards).
struct Scratch {
    std::string dir;
    std::string file;
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "twinwatch-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        file = dir + "/list.txt";
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Scratch scratch;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> names = tw::SplitListText(text);

    // A byte-order mark at the start is skipped, once; the rest is split like source lines.
    const bool bom = text.substr(0, Bom.size()) == Bom;
    const std::string_view body = bom ? text.substr(Bom.size()) : text;
    FUZZ_CHECK(names == ReferenceLines(body));
    std::size_t joined = 0;
    for (const std::string& name : names) {
        FUZZ_CHECK(name.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
        joined += name.size();
    }
    FUZZ_CHECK(joined + (names.empty() ? 0 : names.size() - 1) <= body.size());
    // Without the mark in front, the names are the same: the mark is no part of the first.
    if (bom)
        FUZZ_CHECK(tw::SplitListText(body) == (body.substr(0, Bom.size()) == Bom ? ReferenceLines(body.substr(Bom.size())) : names));
    else
        FUZZ_CHECK(tw::SplitListText(std::string(Bom) + std::string(text)) == names);

    // The file reader yields the same names.
    {
        std::FILE* out = std::fopen(scratch.file.c_str(), "wb");
        FUZZ_CHECK(out != nullptr);
        FUZZ_CHECK(std::fwrite(data, 1, size, out) == size);
        FUZZ_CHECK(std::fclose(out) == 0);
    }
    FUZZ_CHECK(tw::LoadListFile(scratch.file) == names);
    return 0;
}
