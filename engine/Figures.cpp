// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Figures.h"

#include "engine/platform/PathText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>

namespace tw {

namespace {

using platform::IsSeparator;

// The folder part of a name: up to its last separator, without it; "" for a bare name.
std::string_view FolderOf(std::string_view name)
{
    const std::size_t slash = platform::LastSeparator(name);
    return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
}

// The deepest folder every name lies in, whole names of folders only.
std::string SharedFolder(const std::vector<TFileFigures>& files)
{
    if (files.empty())
        return {};
    std::string_view shared = FolderOf(files.front().Name);
    for (const TFileFigures& file : files) {
        const std::string_view folder = FolderOf(file.Name);
        std::size_t n = 0;
        while (n < shared.size() && n < folder.size() && shared[n] == folder[n])
            ++n;
        // Whole names only: "src/ab" and "src/ac" share "src", not "src/a".
        const bool whole = (n == shared.size() || IsSeparator(shared[n])) && (n == folder.size() || IsSeparator(folder[n]));
        if (!whole) {
            const std::size_t slash = platform::LastSeparator(shared.substr(0, n));
            n = slash == std::string_view::npos ? 0 : slash;
        }
        shared = shared.substr(0, n);
    }
    // "/x.pas" and "/y.pas" share the file system's top.
    if (shared.empty() && !files.front().Name.empty() && IsSeparator(files.front().Name[0]))
        return std::string(1, files.front().Name[0]);
    return std::string(shared);
}

// Name relative to Root when it lies below it; else as it is.
std::string_view Below(std::string_view name, std::string_view root)
{
    if (root.empty())
        return name;
    if (root.size() == 1 && IsSeparator(root[0]))
        return name.substr(name.empty() || !IsSeparator(name[0]) ? 0 : 1);
    if (name.size() > root.size() && name.compare(0, root.size(), root) == 0 && IsSeparator(name[root.size()])) {
        name.remove_prefix(root.size() + 1);
        while (!name.empty() && IsSeparator(name[0])) // "src//a.pas" from a folder given as "src/"
            name.remove_prefix(1);
    }
    return name;
}

} // namespace

void AddFolderFigures(TDuplicationFigures& figures, const std::string& folderSearched)
{
    std::string root = folderSearched;
    while (root.size() > 1 && IsSeparator(root.back()))
        root.pop_back();
    if (root.empty())
        root = SharedFolder(figures.Files);
    figures.Root = root;

    // Every folder on the way to each file, by its name below the root.
    std::map<std::string, TFolderFigures, std::less<>> folders;
    const std::string top(1, '.');
    folders[top].Name = top;
    figures.Total = {};
    for (const TFileFigures& file : figures.Files) {
        figures.Total += file.Lines;
        const std::string_view folder = FolderOf(Below(file.Name, root));
        TFolderFigures& top = folders["."];
        top.Lines += file.Lines;
        ++top.Files;
        for (std::size_t end = 0; !folder.empty(); ++end) {
            end = platform::NextSeparator(folder, end);
            TFolderFigures& at = folders[std::string(folder.substr(0, end))];
            at.Lines += file.Lines;
            ++at.Files;
            if (end == std::string_view::npos)
                break;
        }
    }
    // The root first, then by name: a parent's name is a prefix of its children's, so it
    // comes before them.
    figures.Folders.clear();
    figures.Folders.push_back(folders["."]);
    folders.erase(".");
    std::map<std::string, std::int32_t, std::less<>> position{{".", 0}};
    for (auto& [name, folder] : folders) {
        const std::string_view parent = FolderOf(name);
        const auto found = position.find(parent.empty() ? std::string_view(".") : parent);
        folder.Name = name;
        folder.Parent = found == position.end() ? 0 : found->second;
        position.emplace(name, static_cast<std::int32_t>(figures.Folders.size()));
        figures.Folders.push_back(std::move(folder));
    }
    for (TFileFigures& file : figures.Files) {
        const std::string_view folder = FolderOf(Below(file.Name, root));
        const auto found = position.find(folder.empty() ? std::string_view(".") : folder);
        file.Folder = found == position.end() ? 0 : found->second;
    }
}

std::string ShareText(double percent)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::round(percent * 100.0) / 100.0);
    return text;
}

} // namespace tw
