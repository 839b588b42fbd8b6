// SPDX-License-Identifier: GPL-3.0-or-later
// --baseline-from-ref: the baseline of a pull request's check, made by searching the tree
// as it is at a commit, read from git's objects (nothing is checked out).
#pragma once

#include "engine/Search.h"
#include "git/GitRepository.h"

#include <memory>
#include <string>

namespace tw::cli {

// Searches the files of commit Ref with Options (their paths taken as they lie in the
// work tree) and gives the result as a baseline of blocks, with the lines of every copy
// it found, named relative to the work tree's top. Throws git::TGitError when Ref does
// not resolve, std::runtime_error when that search fails.
std::shared_ptr<TBaseline> BaselineFromRef(const git::TGitRepository& repository, const std::string& ref,
                                           const TSearchOptions& options);

} // namespace tw::cli
