// SPDX-License-Identifier: GPL-3.0-or-later
// Small source trees and the search set up as most tests of it want it.
#pragma once

#include "engine/Dupelist.h"

#include <string>
#include <vector>

namespace tw::test {

// "implementation" followed by the given code lines.
inline std::string Unit(const std::vector<std::string>& lines)
{
    std::string text = "unit u;\ninterface\nimplementation\n";
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

inline std::vector<std::string> CodeLines(int count, const std::string& stem = "x")
{
    std::vector<std::string> lines;
    for (int k = 1; k <= count; ++k)
        lines.push_back("  " + stem + std::to_string(k) + " := " + std::to_string(k) + ";");
    return lines;
}

inline TDupeList MakeList(const std::string& path)
{
    TDupeList list;
    list.Path = path;
    list.StartLine = "IMPLEMENTATION";
    list.Indexed = true;
    return list;
}

inline std::vector<std::string> ListedFiles(TDupeList& list)
{
    std::vector<std::string> files;
    list.OnFileProgress = [&](TDupeList* sender, TDupeProgressKind kind, std::int32_t) {
        if (kind == TDupeProgressKind::dpStep)
            files.push_back(sender->CurrentFile());
    };
    list.Execute();
    return files;
}

} // namespace tw::test
