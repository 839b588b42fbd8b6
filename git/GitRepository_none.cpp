// SPDX-License-Identifier: GPL-3.0-or-later
// The git interface of a build without libgit2 (the Windows build): no repository is ever
// opened, and the callers say that this build lacks git.
#include "git/GitRepository.h"

namespace tw::git {

void TGitRepository::TFree::operator()(git_repository*) const {}

bool TGitRepository::Supported()
{
    return false;
}

TGitRepository::TGitRepository(TGitRepository&&) noexcept = default;
TGitRepository& TGitRepository::operator=(TGitRepository&&) noexcept = default;
TGitRepository::~TGitRepository() = default;

TGitRepository TGitRepository::Discover(const std::string&)
{
    TGitRepository repository;
    repository.state_ = TState::Failed;
    repository.problem_ = std::string(NoGitSupport);
    return repository;
}

bool TGitRepository::Ignored(const std::string&, bool) const
{
    return false;
}

std::int32_t TGitRepository::WriteTree(const std::string&, const std::vector<std::string>&, const std::string&) const
{
    throw TGitError(std::string(NoGitSupport));
}

} // namespace tw::git
