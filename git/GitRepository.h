// SPDX-License-Identifier: GPL-3.0-or-later
// What the programs read from git, through libgit2 (never by starting git and reading
// what it prints): the work tree a search lies in, what it ignores, and the files of a
// commit. A build without libgit2 (TWINWATCH_GIT off, as the Windows build is) has the
// same interface from GitRepository_none.cpp, which opens no repository.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct git_repository;

namespace tw::git {

// A git read that failed: the message says what, and where.
class TGitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why a build without libgit2 opens no repository.
inline constexpr std::string_view NoGitSupport = "this build of twinwatch-cli has no git support (it was built without libgit2)";

class TGitRepository {
public:
    // Whether this build reads git at all.
    static bool Supported();

    enum class TState : std::uint8_t { Opened, NoWorkTree, NotOwned, Failed };

    // The work tree that holds Folder, found upward from it. Never throws: State and
    // Problem tell why there is none.
    static TGitRepository Discover(const std::string& folder);

    TGitRepository(TGitRepository&&) noexcept;
    TGitRepository& operator=(TGitRepository&&) noexcept;
    ~TGitRepository();

    TState State() const { return state_; }
    bool IsOpen() const { return state_ == TState::Opened; }
    // Why it could not be opened, in English; for a repository of another owner, with the
    // setting (safe.directory) that allows it.
    const std::string& Problem() const { return problem_; }
    // The work tree's top folder, absolute, without a closing '/'.
    const std::string& WorkTree() const { return workTree_; }

    // Whether git ignores the file or folder Path (absolute, or relative to the current
    // folder): .gitignore at every level, .git/info/exclude and the user's global excludes.
    bool Ignored(const std::string& path, bool folder) const;

    // Writes the regular files of the tree of commit Ref (anything git can resolve: a
    // branch, a tag, a commit) that lie below one of Prefixes (relative to the work tree;
    // "" for all) into Target, each at its path relative to the work tree. Returns how
    // many. Throws TGitError when Ref does not resolve to a commit, and for a file that
    // cannot be written.
    std::int32_t WriteTree(const std::string& ref, const std::vector<std::string>& prefixes, const std::string& target) const;

private:
    TGitRepository() = default;
    struct TFree {
        void operator()(git_repository* repository) const;
    };
    std::unique_ptr<git_repository, TFree> repository_;
    TState state_ = TState::NoWorkTree;
    std::string problem_;
    std::string workTree_;
};

} // namespace tw::git
