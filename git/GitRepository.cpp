// SPDX-License-Identifier: GPL-3.0-or-later
#include "git/GitRepository.h"

#include <git2.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace tw::git {

namespace fs = std::filesystem;

namespace {

// libgit2 is set up once per process and left so: its global state outlives every
// repository object.
void InitLibrary()
{
    // std::call_once makes concurrent first calls wait until the single git_libgit2_init call has
    // finished; nothing ever calls the matching shutdown.
    static std::once_flag once;
    std::call_once(once, [] { git_libgit2_init(); });
}

// Builds "what: message" from libgit2's last recorded error, falling back to "unknown error" when
// there is none or it has no message.
std::string LastError(const char* what)
{
    const git_error* error = git_error_last();
    return std::string(what) + ": " + (error && error->message ? error->message : "unknown error");
}

// Path relative to Top with '/' between names, or empty when it does not lie below it.
std::string BelowTop(const std::string& path, const std::string& top)
{
    std::error_code ignored;
    // lexically_normal folds "." and ".." pieces without touching the disk, so "/w/src/../a.pas"
    // compares as "/w/a.pas"; symbolic links are not resolved.
    const fs::path absolute = fs::absolute(fs::path(path), ignored).lexically_normal();
    const fs::path relative = absolute.lexically_relative(fs::path(top));
    // An empty result means no relation, a leading ".." means outside Top, and "." is Top itself.
    // Example: top "/w" gives "src/a.pas" for "/w/src/a.pas" and nothing for "/x/a.pas".
    if (relative.empty() || *relative.begin() == ".." || relative == ".")
        return {};
    return relative.generic_string();
}

// Frees the held libgit2 object at scope end, so every throw in WriteTree releases what was
// already looked up; libgit2 writes its out-parameter into object.
template <class T, void (*Free)(T*)>
struct TOwned {
    T* object = nullptr;
    ~TOwned()
    {
        if (object)
            Free(object);
    }
};

} // namespace

// Deleter for repository_, so the repository is freed on destruction or reset.
void TGitRepository::TFree::operator()(git_repository* repository) const { git_repository_free(repository); }

bool TGitRepository::Supported()
{
    return true;
}

TGitRepository::TGitRepository(TGitRepository&&) noexcept = default;
TGitRepository& TGitRepository::operator=(TGitRepository&&) noexcept = default;
TGitRepository::~TGitRepository() = default;

// Never throws: every outcome is reported through state_ and, on failure, problem_. An empty
// folder means the current one.
TGitRepository TGitRepository::Discover(const std::string& folder)
{
    InitLibrary();
    TGitRepository result;
    std::error_code ignored;
    const std::string start = fs::absolute(fs::path(folder.empty() ? "." : folder), ignored).lexically_normal().string();
    git_repository* repository = nullptr;
    // With flags 0 and no ceiling folders, libgit2 searches from start upward through its parent
    // folders.
    const int error = git_repository_open_ext(&repository, start.c_str(), 0, nullptr);
    // libgit2 refuses a repository of another owner (as git does, unless safe.directory
    // allows it) with GIT_EOWNER, or in some versions with "not found" while looking up
    // that setting.
    const git_error* detail = git_error_last();
    const bool refused = error == GIT_EOWNER
        || (error == GIT_ENOTFOUND && detail && detail->message && std::strstr(detail->message, "safe.directory"));
    if (refused) {
        result.state_ = TState::NotOwned;
        result.problem_ = "git refuses the repository that holds \"" + start
            + "\": it belongs to another user. Allow it with git config --global --add safe.directory <its folder>";
        return result;
    }
    // Reached only when the not-found error did not mention safe.directory, so no repository was
    // found above start.
    if (error == GIT_ENOTFOUND) {
        result.state_ = TState::NoWorkTree;
        result.problem_ = "\"" + start + "\" lies in no git work tree";
        return result;
    }
    if (error < 0) {
        result.state_ = TState::Failed;
        result.problem_ = LastError(("cannot open the git repository that holds \"" + start + "\"").c_str());
        return result;
    }
    // Ownership passes to repository_ before the work-tree check, so the reset below frees a bare
    // repository.
    result.repository_.reset(repository);
    const char* workDir = git_repository_workdir(repository);
    if (!workDir) {
        result.repository_.reset();
        result.state_ = TState::NoWorkTree;
        result.problem_ = "the git repository that holds \"" + start + "\" has no work tree";
        return result;
    }
    std::string top = fs::path(workDir).lexically_normal().string();
    // libgit2 returns the work folder with a trailing '/', which lexically_normal keeps; removing
    // it lets BelowTop compare plain paths, while "/" stays as it is.
    while (top.size() > 1 && top.back() == '/')
        top.pop_back();
    result.workTree_ = top;
    result.state_ = TState::Opened;
    return result;
}

// False when there is no repository or the path is not strictly below the work tree.
bool TGitRepository::Ignored(const std::string& path, bool folder) const
{
    if (!repository_)
        return false;
    std::string relative = BelowTop(path, workTree_);
    if (relative.empty())
        return false;
    // A folder is named with a closing '/', so that patterns such as "build/" match it.
    if (folder)
        relative += '/';
    int ignored = 0;
    // A failing libgit2 call counts as not ignored.
    return git_ignore_path_is_ignored(&ignored, repository_.get(), relative.c_str()) == 0 && ignored == 1;
}

// Copies the regular files of the tree that ref resolves to, limited to prefixes (all files when
// none are given), into target, and returns how many it wrote; throws TGitError on failure.
std::int32_t TGitRepository::WriteTree(const std::string& ref, const std::vector<std::string>& prefixes,
                                       const std::string& target) const
{
    if (!repository_)
        throw TGitError(problem_);
    TOwned<git_object, git_object_free> object;
    if (git_revparse_single(&object.object, repository_.get(), ref.c_str()) < 0)
        throw TGitError(LastError(("\"" + ref + "\" names no commit of the repository at \"" + workTree_ + "\"").c_str()));
    TOwned<git_object, git_object_free> tree;
    // Peeling resolves a commit or tag to its tree; a ref naming a blob fails here.
    if (git_object_peel(&tree.object, object.object, GIT_OBJECT_TREE) < 0)
        throw TGitError(LastError(("\"" + ref + "\" names no commit").c_str()));

    struct TWalk {
        git_repository* repository;
        const std::vector<std::string>* prefixes;
        fs::path target;
        std::int32_t written = 0;
        std::string failure;
    } walk{repository_.get(), &prefixes, fs::path(target), 0, {}};
    // Captures nothing so that it converts to the C callback type; all state travels through
    // payload.
    const auto callback = [](const char* root, const git_tree_entry* entry, void* payload) -> int {
        TWalk& w = *static_cast<TWalk*>(payload);
        // root is the entry's folder with a trailing '/', or empty at the top, so path is relative
        // to the repository.
        const std::string path = std::string(root) + git_tree_entry_name(entry);
        const auto lies = [&](const std::string& prefix) {
            // Matches at name boundaries only: prefix "src" takes "src/a.pas" but not
            // "srcx/a.pas".
            return prefix.empty() || path == prefix
                || (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 && path[prefix.size()] == '/');
        };
        // Example: path "src" with prefix "src/engine" is on the way, so the walk descends into
        // src although src itself is not wanted.
        const auto leadsTo = [&](const std::string& prefix) { // a folder on the way to a prefix
            return prefix.size() > path.size() && prefix.compare(0, path.size(), path) == 0 && prefix[path.size()] == '/';
        };
        bool wanted = w.prefixes->empty();
        bool onTheWay = false;
        for (const std::string& prefix : *w.prefixes) {
            wanted = wanted || lies(prefix);
            onTheWay = onTheWay || leadsTo(prefix);
        }
        if (git_tree_entry_type(entry) == GIT_OBJECT_TREE)
            return wanted || onTheWay ? 0 : 1; // 1: skip this subtree
        // Regular files only: links and submodules are no sources of this commit.
        const git_filemode_t mode = git_tree_entry_filemode(entry);
        if (!wanted || (mode != GIT_FILEMODE_BLOB && mode != GIT_FILEMODE_BLOB_EXECUTABLE))
            return 0;
        // Returning -1 stops the walk; the message kept in failure is what WriteTree throws.
        TOwned<git_blob, git_blob_free> blob;
        if (git_blob_lookup(&blob.object, w.repository, git_tree_entry_id(entry)) < 0) {
            w.failure = LastError(("cannot read \"" + path + "\"").c_str());
            return -1;
        }
        const fs::path file = w.target / path;
        std::error_code error;
        // Errors here are not reported directly; they surface when the ofstream cannot open the
        // file.
        fs::create_directories(file.parent_path(), error);
        std::ofstream out(file, std::ios::binary);
        out.write(static_cast<const char*>(git_blob_rawcontent(blob.object)),
                  static_cast<std::streamsize>(git_blob_rawsize(blob.object)));
        out.close();
        // Checked after close so that errors while flushing also count.
        if (!out) {
            w.failure = "cannot write \"" + file.string() + "\"";
            return -1;
        }
        ++w.written;
        return 0;
    };
    const int error = git_tree_walk(reinterpret_cast<git_tree*>(tree.object), GIT_TREEWALK_PRE, callback, &walk);
    // failure is empty when libgit2 failed by itself rather than the callback, so its last error
    // is reported.
    if (error < 0)
        throw TGitError(walk.failure.empty() ? LastError("cannot read the tree") : walk.failure);
    return walk.written;
}

} // namespace tw::git
