// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FileWalk.h"

#include "engine/SourceKinds.h"
#include "engine/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>

namespace tw {

namespace {

// What a name stands for once links are followed. Only regular files are read: a FIFO
// would block, a device might never end.
enum class EntryType { Missing, Unreadable, Folder, File, Other };

struct TEntryInfo {
    EntryType type = EntryType::Missing;
    int error = 0; // for Missing and Unreadable
};

TEntryInfo InfoOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        return {error == ENOENT || error == ENOTDIR ? EntryType::Missing : EntryType::Unreadable, error};
    }
    return {S_ISDIR(info.st_mode) ? EntryType::Folder : S_ISREG(info.st_mode) ? EntryType::File : EntryType::Other, 0};
}

[[noreturn]] void ThrowNotRegular(const std::string& path)
{
    throw TFileError(path, "Cannot read file \"" + path + "\": not a regular file or folder", "not a regular file or folder");
}

[[noreturn]] void ThrowUnreadable(const std::string& path, int error)
{
    throw TFileError(path, "Cannot read \"" + path + "\": " + std::strerror(error), std::strerror(error));
}

std::string WithDelimiter(std::string folder)
{
    if (folder.empty() || folder.back() != PathDelimiter)
        folder.push_back(PathDelimiter);
    return folder;
}

std::string WithoutDelimiter(const std::string& folder)
{
    return folder.size() > 1 && folder.back() == PathDelimiter ? folder.substr(0, folder.size() - 1) : folder;
}

// The folder as an absolute name without "." and ".." steps, ending in a delimiter; the
// current folder stands for a relative one.
std::string AbsoluteFolder(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    return WithDelimiter((error ? std::filesystem::path(folder) : absolute).lexically_normal().string());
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
    const TEntryInfo info = InfoOf(path);
    switch (info.type) {
    case EntryType::Missing: throw TPathNotFound(path, "\"" + path + "\" does not exist", "does not exist");
    case EntryType::Unreadable: ThrowUnreadable(path, info.error);
    case EntryType::Other: ThrowNotRegular(path);
    case EntryType::File:
        if (UseFileList)
            CollectFromList(path, LoadListFile(path));
        else
            AddFile(path, true);
        break;
    case EntryType::Folder: ScanRoot(path); break;
    }
}

void TFileWalk::ScanRoot(std::string folder)
{
    folder = WithDelimiter(std::move(folder));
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
        const TEntryInfo info = InfoOf(line);
        switch (info.type) {
        case EntryType::File: AddFile(std::move(line), true); break;
        case EntryType::Folder: ScanRoot(std::move(line)); break;
        case EntryType::Other: ThrowNotRegular(line);
        case EntryType::Unreadable: ThrowUnreadable(line, info.error);
        case EntryType::Missing:
            if (OnListLineMiss)
                OnListLineMiss(TListLineMiss{listName, lineNumber, line});
            break;
        }
    }
}

void TFileWalk::AddFile(std::string name, bool named)
{
    struct stat info {};
    // A file that cannot be asked now is left to the reader, which tells why.
    if (MaxFileSize > 0 && ::stat(name.c_str(), &info) == 0 && info.st_size > MaxFileSize) {
        if (OnSkipped) {
            const std::string reason = std::to_string(info.st_size) + " bytes, more than the largest size of "
                + std::to_string(MaxFileSize);
            OnSkipped(TSkippedEntry{std::move(name), reason, TSkipKind::TooLarge});
        }
        return;
    }
    files_.push_back(TWalkedFile{std::move(name), named});
}

bool TFileWalk::Excluded(std::string_view relativePath) const
{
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

void TFileWalk::Skip(const std::string& name, int error)
{
    if (OnSkipped)
        OnSkipped(TSkippedEntry{name, std::strerror(error)});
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
    const auto fail = [&](int error) {
        if (named)
            ThrowUnreadable(WithoutDelimiter(folder), error);
        Skip(WithoutDelimiter(folder), error);
    };
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0)
        return fail(errno);
    // A folder reached again through a link is not walked again: a loop would never end,
    // and links that branch would walk the same files once per path.
    const TFileId id{static_cast<unsigned long long>(folderInfo.st_dev),
                     static_cast<unsigned long long>(folderInfo.st_ino)};
    if (!visitedFolders_.insert(id).second)
        return;

    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return fail(errno);
    struct Entry {
        std::string name;
        unsigned char type;
    };
    std::vector<Entry> entries;
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            entries.push_back(Entry{e->d_name, e->d_type});
        errno = 0;
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0)
        return fail(readError);
    // Byte order of the names, so that every machine lists a tree alike.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

    for (const Entry& entry : entries) {
        const std::string path = folder + entry.name;
        TEntryInfo info{entry.type == DT_DIR ? EntryType::Folder : entry.type == DT_REG ? EntryType::File : EntryType::Other};
        if (entry.type == DT_LNK || entry.type == DT_UNKNOWN)
            info = InfoOf(path);
        switch (info.type) {
        case EntryType::Folder:
            // A repository's own store is never source, however the tree is searched.
            if (Recurse && entry.name != GitFolder && !Excluded(std::string_view(path).substr(rootLength))
                && !LeftOutByIgnore(path, true))
                ScanFolder(path + PathDelimiter, rootLength, false);
            break;
        case EntryType::File:
            if (HasNameEnding(entry.name, nameEndings_) && !Excluded(std::string_view(path).substr(rootLength))
                && !LeftOutByIgnore(path, false))
                AddFile(path, false);
            break;
        case EntryType::Missing:
            if (Excluded(std::string_view(path).substr(rootLength)))
                break;
            // A link to nowhere is no file: told where it could have been a source file
            // or a folder to walk. Anything else gone since the folder was read is
            // passed over like a file that cannot be read.
            if (entry.type != DT_LNK)
                Skip(path, info.error);
            else if (OnDanglingLink && (Recurse || HasNameEnding(entry.name, nameEndings_)))
                OnDanglingLink(path);
            break;
        case EntryType::Unreadable:
            if (!Excluded(std::string_view(path).substr(rootLength)))
                Skip(path, info.error);
            break;
        case EntryType::Other: break;
        }
    }
}

} // namespace tw
