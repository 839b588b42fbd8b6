// SPDX-License-Identifier: GPL-3.0-or-later
// Work split in two: one part on a thread of its own while the other runs on the calling
// thread, as the comparison's two walks are.
#pragma once

#include <exception>
#include <functional>
#include <thread>

namespace tw {

// Runs Side (unless empty) on a thread of its own while Main runs on this one, and once
// both are done rethrows what Side threw. When Main throws, Side is waited for first: it
// must end soon by itself then (the walks ask the same stop flag).
inline void RunBeside(const std::function<void()>& side, const std::function<void()>& main)
{
    std::exception_ptr sideError;
    {
        std::jthread thread;
        if (side)
            thread = std::jthread([&] {
                try {
                    side();
                } catch (...) {
                    sideError = std::current_exception();
                }
            });
        main();
    }
    if (sideError)
        std::rethrow_exception(sideError);
}

} // namespace tw
