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

// Reads a baseline file (WriteBaselineFile), or the "duplicates" of a json report. Throws
// TBaselineError.
TBaseline LoadBaseline(const std::string& fileName);

// A baseline file: for each block of a run, its checksum, the number of its copies and the
// files they are in (relative to the project root), with the kind of search and a format
// version; sorted, without times or line numbers, so that it does not change while the
// code's duplicates do not.
//
//   {
//     "twinwatch_baseline": 1,
//     "comparison": "lines",
//     "blocks": [
//       {"checksum": "0A1B2C3D", "copies": 2, "files": ["src/a.pas", "src/b.pas"]}
//     ]
//   }
std::string BaselineFileText(const std::vector<TKnownBlock>& blocks, bool tokenForm);
// Writes it through the safe output writer. Throws TFileError.
void WriteBaselineFile(const std::string& fileName, const std::vector<TKnownBlock>& blocks, bool tokenForm);

// Throws TBaselineError, naming both kinds, when the baseline was made by the other kind
// of search (by tokens or by lines) than the one about to run.
void CheckBaselineKind(const TBaseline& baseline, const std::string& fileName, bool searchComparesTokens);

} // namespace tw::reports
