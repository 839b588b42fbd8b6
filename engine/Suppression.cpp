// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Suppression.h"

namespace tw {

namespace {

// What a switch line says: the word between the comment's opening and closing marks.
enum class TSwitch { None, Off, On };

TSwitch SwitchOf(std::string_view kept)
{
    // The shortest switch line is "//TWINWATCH:ON", the longest "(*TWINWATCH:OFF*)": most
    // lines are passed over by their length alone.
    if (kept.size() < 14 || kept.size() > 17)
        return TSwitch::None;
    std::string_view word;
    if (kept.starts_with("//"))
        word = kept.substr(2);
    else if (kept.front() == '{' && kept.back() == '}')
        word = kept.substr(1, kept.size() - 2);
    else if (kept.starts_with("(*") && kept.ends_with("*)"))
        word = kept.substr(2, kept.size() - 4);
    if (word == "TWINWATCH:OFF")
        return TSwitch::Off;
    if (word == "TWINWATCH:ON")
        return TSwitch::On;
    return TSwitch::None;
}

} // namespace

bool TSuppressedRegions::See(std::string_view kept)
{
    switch (SwitchOf(kept)) {
    case TSwitch::Off:
        suppressed_ = true;
        boundary_ = true;
        return true;
    case TSwitch::On: suppressed_ = false; return true;
    case TSwitch::None: break;
    }
    return false;
}

} // namespace tw
