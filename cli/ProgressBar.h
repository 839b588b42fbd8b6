// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line progress display on a terminal, with the remaining-time estimate.
#pragma once

#include "engine/Dupelist.h"

#include <chrono>
#include <ostream>
#include <string>

namespace tw::cli {

class ProgressBar {
public:
    ProgressBar(bool enabled, std::ostream& out) : enabled_(enabled), out_(out) {}
    void Update(const char* phase, TDupeProgressKind kind, std::int32_t value);
    void Finish();

private:
    void Draw(const char* phase, std::int64_t done);

    bool enabled_;
    std::ostream& out_;
    std::int64_t max_ = 0;
    std::chrono::steady_clock::time_point start_{};
    std::chrono::steady_clock::time_point lastDraw_{};
    bool drawn_ = false;
};

} // namespace tw::cli
