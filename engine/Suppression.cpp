#include "Suppression.h"

#include "CheckSum.h"

namespace tw {

namespace {

enum class TSwitch { None, Off, On };

// The switch a line holds, if its normal form is "//TWINWATCH:OFF" or "//TWINWATCH:ON".
// Most lines are left at their first significant character.
TSwitch SwitchOf(std::string_view line)
{
    static constexpr std::string_view Prefix = "//TWINWATCH:";
    char normal[16];
    std::size_t kept = 0;
    for (const unsigned char c : line) {
        if (c <= 32)
            continue;
        if (kept == sizeof normal)
            return TSwitch::None;
        normal[kept] = AnsiUpper(static_cast<char>(c));
        if (kept < Prefix.size() && normal[kept] != Prefix[kept])
            return TSwitch::None;
        ++kept;
    }
    const std::string_view word(normal + Prefix.size(), kept < Prefix.size() ? 0 : kept - Prefix.size());
    return word == "OFF" ? TSwitch::Off : word == "ON" ? TSwitch::On : TSwitch::None;
}

} // namespace

void TSuppressedRegions::See(std::string_view line)
{
    switch (SwitchOf(line)) {
    case TSwitch::Off:
        suppressed_ = true;
        boundary_ = true;
        break;
    case TSwitch::On: suppressed_ = false; break;
    case TSwitch::None: break;
    }
}

} // namespace tw
