// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ProgressBar.h"

#include <cstdio>

namespace tw::cli {

void ProgressBar::Update(const char* phase, TDupeProgressKind kind, std::int32_t value)
{
    if (!enabled_)
        return;
    switch (kind) {
    // Each new phase stores its total in max_ and restarts the clock that the time estimate
    // measures from.
    case TDupeProgressKind::dpStart:
        max_ = value;
        start_ = std::chrono::steady_clock::now();
        lastDraw_ = {};
        Draw(phase, 0);
        break;
    case TDupeProgressKind::dpStep:
        // Steps come for every line; look at the clock only now and then.
        if ((value & 1023) == 0 && std::chrono::steady_clock::now() - lastDraw_ > std::chrono::milliseconds(100))
            Draw(phase, value);
        break;
    case TDupeProgressKind::dpDone:
        Draw(phase, max_);
        break;
    }
}

void ProgressBar::Draw(const char* phase, std::int64_t done)
{
    const auto now = std::chrono::steady_clock::now();
    lastDraw_ = now;
    constexpr int width = 30;
    // A total of 0 shows a full bar. E.g. 250 of 1000 gives 0.25: 7 of the 30 cells are filled
    // (7.5 truncated), and it shows 25%.
    const double fraction = max_ > 0 ? static_cast<double>(done) / static_cast<double>(max_) : 1.0;
    const int filled = static_cast<int>(fraction * width);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(width, ' ');
    char line[160];
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    if (done > 0 && done < max_) {
        // The estimate assumes a steady rate: 20 s for 250 of 1000 projects 80 s in all, so 60 s
        // are left, shown as 0:01:00.
        const auto left = static_cast<long long>(elapsed / static_cast<double>(done) * static_cast<double>(max_) - elapsed);
        std::snprintf(line, sizeof line, "\r%-16s [%s] %3d%%  %lld:%02lld:%02lld left ", phase, bar.c_str(),
                      static_cast<int>(fraction * 100), left / 3600, left / 60 % 60, left % 60);
    } else {
        // At 0 or at the total, no estimate is shown, and the trailing spaces cover a previous
        // line's estimate text.
        std::snprintf(line, sizeof line, "\r%-16s [%s] %3d%%                 ", phase, bar.c_str(),
                      static_cast<int>(fraction * 100));
    }
    out_ << line << std::flush;
    drawn_ = true;
}

void ProgressBar::Finish()
{
    // Clears 79 columns and puts the cursor back at the start, so later output begins on a clean
    // line; nothing is written if no bar was drawn.
    if (enabled_ && drawn_)
        out_ << '\r' << std::string(79, ' ') << '\r' << std::flush;
    drawn_ = false;
}

} // namespace tw::cli
