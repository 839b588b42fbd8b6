// SPDX-License-Identifier: GPL-3.0-or-later
// Which files of a folder are source files: those whose name ends in one of the
// chosen extensions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The extensions of a comma-separated list such as "pas,pp,inc,lpr,dpr": blanks around
// an item and a leading "." or "*." are dropped, letter case is kept. Throws
// std::invalid_argument naming the item when one is empty or holds a path delimiter, a
// wildcard or a blank, or when the list names nothing.
std::vector<std::string> ParseExtensionList(std::string_view text);

// "." + each extension in lower case, ready for HasNameEnding.
std::vector<std::string> NameEndings(const std::vector<std::string>& extensions);

// Whether Name ends in one of Endings, in any letter case (Windows-1252 letters too,
// as file names on Windows compare).
bool HasNameEnding(std::string name, const std::vector<std::string>& endings);

} // namespace tw
