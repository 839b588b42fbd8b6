// SPDX-License-Identifier: GPL-3.0-or-later
// A failed invariant in a fuzz target: prints what failed and aborts, so that libFuzzer
// records the input as a crash (assert() is compiled out in a release build).
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                 \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (false)
