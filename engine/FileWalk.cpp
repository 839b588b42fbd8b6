// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FileWalk.h"

#include "engine/SourceKinds.h"
#include "engine/TextFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/PathText.h"

#include <algorithm>
#include <filesystem>

namespace tw {

namespace {

using platform::TEntryType;

[[noreturn]] void ThrowNotRegular(const std::string& path)
{
    throw TFileError(path, "Cannot read file \"" + path + "\": not a regular file or folder", "not a regular file or folder");
}

[[noreturn]] void ThrowUnreadable(const std::string& path, const platform::TSystemError& error)
{
    const std::string reason = error.Text();
    throw TFileError(path, "Cannot read \"" + path + "\": " + reason, reason);
}

bool EndsInSeparator(const std::string& folder)
{
    return !folder.empty() && platform::IsSeparator(folder.back());
}

std::string WithDelimiter(std::string folder, char delimiter)
{
    if (!EndsInSeparator(folder) && !platform::IsDriveOnly(folder))
        folder.push_back(delimiter);
    return folder;
}

std::string WithoutDelimiter(const std::string& folder)
{
    return folder.size() > 1 && EndsInSeparator(folder) ? folder.substr(0, folder.size() - 1) : folder;
}

// The folder as an absolute name without "." and ".." steps, with '/' between names and
// at its end; the current folder stands for a relative one.
std::string AbsoluteFolder(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path name = platform::PathOf(folder);
    const std::filesystem::path absolute = std::filesystem::absolute(name, error);
    return WithDelimiter(platform::GenericTextOf((error ? name : absolute).lexically_normal()), '/');
}

} // namespace

std::vector<TWalkedFile> TFileWalk::Collect(const std::string& path)
{
    return Collect(std::vector<std::string>{path});
}

std::vector<TWalkedFile> TFileWalk::Collect(const std::vector<std::string>& paths)
{
    files_.clear();
    visitedFolders_.clear();
    nameEndings_ = NameEndings(Extensions);
    for (const std::string& path : paths)
        CollectPath(path);
    visitedFolders_.clear();
    return std::move(files_);
}

void TFileWalk::CollectPath(const std::string& path)
{
    if (path.empty())
        return;
    if (UseFileList && ListInput && path == "-")
        return CollectFromList(path, SplitListText(*ListInput));
    const platform::TEntryInfo info = platform::InfoOf(path);
    switch (info.Type) {
    case TEntryType::Missing: throw TPathNotFound(path, "\"" + path + "\" does not exist", "does not exist");
    case TEntryType::Unreadable: ThrowUnreadable(path, info.Error);
    case TEntryType::Other: ThrowNotRegular(path);
    case TEntryType::File:
        if (UseFileList)
            CollectFromList(path, LoadListFile(path));
        else
            AddFile(path, true);
        break;
    case TEntryType::Folder: ScanRoot(path); break;
    }
}

void TFileWalk::ScanRoot(std::string folder)
{
    delimiter_ = platform::DelimiterFor(folder);
    folder = WithDelimiter(std::move(folder), delimiter_);
    anchor_ = TAnchor{};
    if (!FolderExclude.empty()) {
        const std::string root = AbsoluteFolder(folder);
        const std::string base = AbsoluteFolder(ExcludeFolder);
        if (root.starts_with(base))
            anchor_ = TAnchor{false, root.substr(base.size()), {}};
        else if (base.starts_with(root))
            anchor_ = TAnchor{false, {}, base.substr(root.size())};
    }
    ScanFolder(folder, folder.size(), true);
}

void TFileWalk::CollectFromList(const std::string& listName, std::vector<std::string> lines)
{
    std::int32_t lineNumber = 0;
    for (std::string& line : lines) {
        ++lineNumber;
        if (line.empty())
            continue;
        const platform::TEntryInfo info = platform::InfoOf(line);
        switch (info.Type) {
        case TEntryType::File: AddFile(std::move(line), true); break;
        case TEntryType::Folder: ScanRoot(std::move(line)); break;
        case TEntryType::Other: ThrowNotRegular(line);
        case TEntryType::Unreadable: ThrowUnreadable(line, info.Error);
        case TEntryType::Missing:
            if (OnListLineMiss)
                OnListLineMiss(TListLineMiss{listName, lineNumber, line});
            break;
        }
    }
}

void TFileWalk::AddFile(std::string name, bool named)
{
    // A file that cannot be asked now is left to the reader, which tells why.
    if (MaxFileSize > 0) {
        const platform::TEntryInfo info = platform::InfoOf(name);
        const bool asked = info.Type != TEntryType::Missing && info.Type != TEntryType::Unreadable;
        if (asked && info.Size > MaxFileSize) {
            if (OnSkipped) {
                const std::string reason = std::to_string(info.Size) + " bytes, more than the largest size of "
                    + std::to_string(MaxFileSize);
                OnSkipped(TSkippedEntry{std::move(name), reason, TSkipKind::TooLarge});
            }
            return;
        }
    }
    files_.push_back(TWalkedFile{std::move(name), named});
}

bool TFileWalk::Excluded(std::string_view relativePath) const
{
    // Patterns name folders with '/', also where the walk joins names with '\\'.
    std::string slashed;
    if (platform::BackslashNames && delimiter_ == '\\') {
        slashed.assign(relativePath);
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        relativePath = slashed;
    }
    const auto matches = [](const std::vector<TGlob>& globs, std::string_view path) {
        return std::any_of(globs.begin(), globs.end(), [&](const TGlob& glob) { return glob.Matches(path); });
    };
    if (matches(Exclude, relativePath))
        return true;
    if (anchor_.Apart || !relativePath.starts_with(anchor_.Strip))
        return false;
    relativePath.remove_prefix(anchor_.Strip.size());
    if (anchor_.Prefix.empty())
        return matches(FolderExclude, relativePath);
    return matches(FolderExclude, anchor_.Prefix + std::string(relativePath));
}

void TFileWalk::Skip(const std::string& name, const platform::TSystemError& error)
{
    if (OnSkipped)
        OnSkipped(TSkippedEntry{name, error.Text()});
}

bool TFileWalk::LeftOutByIgnore(const std::string& path, bool folder)
{
    if (!Ignored || !Ignored(path, folder))
        return false;
    ++IgnoredEntries;
    return true;
}

void TFileWalk::ScanFolder(const std::string& folder, std::size_t rootLength, bool named)
{
    // Not readable here: a folder named directly is an error, one met on the way is
    // passed over and told.
    const auto fail = [&](const platform::TSystemError& error) {
        if (named)
            ThrowUnreadable(WithoutDelimiter(folder), error);
        Skip(WithoutDelimiter(folder), error);
    };
    platform::TSystemError error;
    TFileId id;
    if (!platform::IdOf(folder, id, error))
        return fail(error);
    // A folder reached again through a link is not walked again: a loop would never end,
    // and links that branch would walk the same files once per path.
    if (!visitedFolders_.insert(id).second)
        return;

    std::vector<platform::TListedEntry> entries;
    if (!platform::ListFolder(folder, entries, error))
        return fail(error);
    // Byte order of the names, so that every machine lists a tree alike.
    std::sort(entries.begin(), entries.end(),
              [](const platform::TListedEntry& a, const platform::TListedEntry& b) { return a.Name < b.Name; });

    using platform::TListedType;
    for (const platform::TListedEntry& entry : entries) {
        const std::string path = folder + entry.Name;
        platform::TEntryInfo info;
        info.Type = entry.Type == TListedType::Folder ? TEntryType::Folder
            : entry.Type == TListedType::File         ? TEntryType::File
                                                      : TEntryType::Other;
        if (entry.Type == TListedType::Link || entry.Type == TListedType::Unknown)
            info = platform::InfoOf(path);
        switch (info.Type) {
        case TEntryType::Folder:
            // A repository's own store is never source, however the tree is searched.
            if (Recurse && !platform::SameEntryName(entry.Name, GitFolder) && !Excluded(std::string_view(path).substr(rootLength))
                && !LeftOutByIgnore(path, true))
                ScanFolder(path + delimiter_, rootLength, false);
            break;
        case TEntryType::File:
            if (HasNameEnding(entry.Name, nameEndings_) && !Excluded(std::string_view(path).substr(rootLength))
                && !LeftOutByIgnore(path, false))
                AddFile(path, false);
            break;
        case TEntryType::Missing:
            if (Excluded(std::string_view(path).substr(rootLength)))
                break;
            // A link to nowhere is no file: told where it could have been a source file
            // or a folder to walk. Anything else gone since the folder was read is
            // passed over like a file that cannot be read.
            if (entry.Type != TListedType::Link)
                Skip(path, info.Error);
            else if (OnDanglingLink && (Recurse || HasNameEnding(entry.Name, nameEndings_)))
                OnDanglingLink(path);
            break;
        case TEntryType::Unreadable:
            if (!Excluded(std::string_view(path).substr(rootLength)))
                Skip(path, info.Error);
            break;
        case TEntryType::Other: break;
        }
    }
}

} // namespace tw
