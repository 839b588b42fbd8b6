// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SourceKinds.h"

#include "engine/CheckSum.h"

#include <stdexcept>

namespace tw {

namespace {

// Trims blanks and tabs only, from both ends. A text of nothing but them gives an empty view.
std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // find_last_not_of must succeed here because first did, so the length stays positive: for "
    // pp " first is 2, last is 3, and the length is 2.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::vector<std::string> ParseExtensionList(std::string_view text)
{
    std::vector<std::string> extensions;
    // Checked on the whole text before splitting, so a blank list gets its own message rather than
    // the empty-item one.
    if (Trimmed(text).empty())
        throw std::invalid_argument("the list of file extensions is empty");
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // After the last comma, npos as the length takes the rest of the text: "pas, pp" gives
        // "pas", then " pp" from start 4, trimmed to "pp".
        std::string_view item = Trimmed(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        // "*.pas" and ".pas" say the same as "pas".
        if (item.starts_with("*."))
            item = Trimmed(item.substr(2));
        else if (item.starts_with("."))
            item = Trimmed(item.substr(1));
        // "pas,,pp", a trailing comma ("pas,") and a bare "*." all reach here with an empty item.
        if (item.empty())
            throw std::invalid_argument("the list of file extensions \"" + std::string(text)
                                        + "\" holds an empty item");
        // A second dot in front ("..pas") is a slip, not an ending anyone's files have.
        if (item.find_first_of("/\\*?") != std::string_view::npos || item.starts_with("."))
            throw std::invalid_argument("\"" + std::string(item)
                                        + "\" is no file extension (give endings such as pas,pp,inc)");
        // "pas pp" is two endings meant, which no file name ends in as one.
        if (item.find_first_of(" \t") != std::string_view::npos)
            throw std::invalid_argument("\"" + std::string(item)
                                        + "\" holds a blank: separate file extensions with commas (pas,pp,inc)");
        extensions.emplace_back(item);
        if (comma == std::string_view::npos)
            return extensions;
        start = comma + 1;
    }
}

std::vector<std::string> NameEndings(const std::vector<std::string>& extensions)
{
    std::vector<std::string> endings;
    for (const std::string& extension : extensions) {
        std::string ending = "." + extension;
        AnsiLowerInPlace(ending);
        endings.push_back(std::move(ending));
    }
    return endings;
}

// Name is taken by value because it is lowered in place. Endings must already be lower case, as
// NameEndings makes them, or an upper-case ending never matches: "unit.PAS" becomes "unit.pas" and
// matches ".pas".
bool HasNameEnding(std::string name, const std::vector<std::string>& endings)
{
    AnsiLowerInPlace(name);
    for (const std::string& ending : endings)
        if (name.ends_with(ending))
            return true;
    return false;
}

} // namespace tw
