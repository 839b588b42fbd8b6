// SPDX-License-Identifier: GPL-3.0-or-later
// Regions of a source file that the search leaves out: the lines between a line that
// switches it off and a line that switches it on, each a comment alone on its line in
// any of Pascal's three forms:
//
//   // twinwatch:off        { twinwatch:off }        (* twinwatch:off *)
//   // twinwatch:on         { twinwatch:on }         (* twinwatch:on *)
//
// compared as any line is (blanks and letter case do not count). An "off" without an
// "on" lasts to the end of the file.
#pragma once

#include <string_view>

namespace tw {

// Follows the regions through one file, line by line.
class TSuppressedRegions {
public:
    // Takes note of a line by its kept bytes (upper-cased, blanks left out: what
    // ForEachNormalLine hands over, before a "//" line counts as empty). True when the
    // line is a switch line: it is never stored, whatever it switches.
    bool See(std::string_view kept);
    // Whether the line seen last lies in a region (the switch lines themselves are
    // never stored).
    bool Suppressed() const { return suppressed_; }
    // Whether a region has ended since the last call: the next line stored must not
    // continue a run from the line stored before the region.
    bool TakeBoundary()
    {
        const bool boundary = boundary_;
        boundary_ = false;
        return boundary;
    }

private:
    bool suppressed_ = false;
    bool boundary_ = false;
};

} // namespace tw
