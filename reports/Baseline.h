// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a baseline: the pairs of an earlier run that a CI job has accepted, kept as a
// json report of twinwatch-cli.
#pragma once

#include "engine/Baseline.h"

#include <stdexcept>
#include <string>

namespace tw::reports {

// A baseline that cannot be read or is no json report; the message names the file and
// what is wrong with it.
class TBaselineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the "duplicates" of a json report. Throws TBaselineError.
TBaseline LoadBaseline(const std::string& fileName);

// Throws TBaselineError, naming both kinds, when the baseline was made by the other kind
// of search (by tokens or by lines) than the one about to run.
void CheckBaselineKind(const TBaseline& baseline, const std::string& fileName, bool searchComparesTokens);

} // namespace tw::reports
