// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RefBaseline.h"

#include "engine/TextFile.h"
#include "engine/platform/Files.h"

#include <filesystem>
#include <map>
#include <stdexcept>

namespace tw::cli {

namespace fs = std::filesystem;

namespace {

// A folder of its own below the system's temporary folder, removed with everything in it.
class TScratchFolder {
public:
    TScratchFolder() : path_(platform::MakeTemporaryFolder("twinwatch-ref-")) {}
    // The error_code overload swallows removal errors, so the destructor never throws, also while
    // an exception from the search unwinds.
    ~TScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // Not copyable, because a copy's destructor would remove the same folder a second time.
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Path relative to the work tree's top, '/' between names; "" for the top itself. Throws
// when it lies outside.
std::string InWorkTree(const std::string& path, const std::string& top)
{
    // Both sides are absolute and normalized, so relative pieces such as "src/../lib" compare
    // correctly. An empty result (e.g. another drive) or a leading ".." means outside; the top
    // itself gives ".", which becomes "".
    const fs::path absolute = fs::absolute(fs::path(path)).lexically_normal();
    fs::path relative = absolute.lexically_relative(fs::path(top));
    if (relative.empty() || *relative.begin() == "..")
        throw std::runtime_error("\"" + path + "\" lies outside the git work tree \"" + top + "\"");
    std::string name = relative.generic_string();
    if (name == ".")
        name.clear();
    // Trailing '/' are dropped, e.g. "src/" becomes "src".
    while (!name.empty() && name.back() == '/')
        name.pop_back();
    return name;
}

class TQuietObserver : public TSearchObserver {
public:
    // The commit's search runs without step reports.
    bool WantsSteps() const override { return false; }
};

} // namespace

std::shared_ptr<TBaseline> BaselineFromRef(const git::TGitRepository& repository, const std::string& ref,
                                           const TSearchOptions& options)
{
    // Only PATH arguments can be mapped into the commit's tree, so a list file is refused before
    // any git work.
    if (options.UseFileList)
        throw std::runtime_error("--baseline-from-ref takes folders and source files, not a list file");
    const std::string& top = repository.WorkTree();
    // A single Path is used when Paths is empty, so both shapes of the options give one list of
    // work-tree-relative prefixes.
    std::vector<std::string> paths = options.Paths.empty() ? std::vector<std::string>{options.Path} : options.Paths;
    std::vector<std::string> prefixes;
    for (const std::string& path : paths)
        prefixes.push_back(InWorkTree(path, top));

    const TScratchFolder scratch;
    repository.WriteTree(ref, prefixes, scratch.Path());

    // The same search over the commit's files, where they lie in the scratch folder. A
    // path the commit did not have yet is an empty folder there.
    TSearchOptions old = options;
    // The commit's search must not itself be filtered by a baseline, since every pair it finds
    // goes into the one built here.
    old.Baseline = nullptr;
    old.Path.clear();
    old.Paths.clear();
    for (const std::string& prefix : prefixes) {
        const fs::path place = fs::path(scratch.Path()) / prefix;
        // A path missing from the commit is made to exist: for a folder of the work tree, an empty
        // folder of that name is made; for a file, only its parent folder is made.
        if (!fs::exists(place))
            fs::create_directories(fs::is_directory(fs::path(top) / prefix) ? place : place.parent_path());
        old.Paths.push_back(place.string());
    }
    // With one path, Path is set and Paths cleared, the same shape read above when Paths is empty.
    if (old.Paths.size() == 1) {
        old.Path = old.Paths.front();
        old.Paths.clear();
    }
    // Names under the scratch folder are cut back to work-tree-relative names: for a scratch path
    // of 20 characters, rootLength is 21, so "<scratch>/src/a.pas" becomes "src/a.pas". A name no
    // longer than that is kept as it is.
    const std::size_t rootLength = scratch.Path().size() + 1;
    const auto inTree = [rootLength](const std::string& name) { return name.size() > rootLength ? name.substr(rootLength) : name; };
    // CountBlocks makes the search give its blocks, which are read into the baseline below.
    old.CountBlocks = true;
    old.BlockFileName = inTree;
    TQuietObserver quiet;
    const TSearchResult result = RunSearch(old, quiet);
    if (result.Outcome == TSearchResult::TOutcome::Failed)
        throw std::runtime_error("the search of " + ref + " failed: " + (result.Error ? result.Error->Text : std::string()));
    if (result.Outcome == TSearchResult::TOutcome::Stopped)
        throw std::runtime_error("the search of " + ref + " was stopped");

    auto baseline = std::make_shared<TBaseline>();
    baseline->OfBlocks = true;
    baseline->TokenForm = options.Form().Tokens();
    for (const TKnownBlock& block : result.Blocks)
        baseline->AddBlock(block);
    // Every copy's lines, read while the commit's files are there.
    auto copies = std::make_shared<TOldCopies>();
    // Each file's lines are loaded once, however many copies it holds. They must be read here,
    // because the scratch folder is removed when this function returns.
    std::map<std::string, std::vector<std::string>> files;
    for (const TDupeListEntry& e : result.Entries)
        for (const TDupeLines* side : {&e.Source, &e.Dest}) {
            auto found = files.find(side->FileName);
            if (found == files.end())
                found = files.emplace(side->FileName, LoadTextLines(side->FileName)).first;
            // Only checksums of each side's lines from FirstLine to LastLine are kept, so the
            // baseline needs none of the commit's files afterward.
            copies->Add(CodeLineCheckSums(found->second, side->FirstLine, side->LastLine));
        }
    baseline->OldCopies = std::move(copies);
    return baseline;
}

} // namespace tw::cli
