// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FileWalk.h"

#include "engine/SourceKinds.h"
#include "engine/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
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

} // namespace

std::vector<TWalkedFile> TFileWalk::Collect(const std::string& path)
{
    files_.clear();
    visitedFolders_.clear();
    nameEndings_ = NameEndings(Extensions);
    if (!path.empty()) {
        const TEntryInfo info = InfoOf(path);
        switch (info.type) {
        case EntryType::Missing:
            throw TPathNotFound(path, "\"" + path + "\" does not exist", "does not exist");
        case EntryType::Unreadable: ThrowUnreadable(path, info.error);
        case EntryType::Other: ThrowNotRegular(path);
        case EntryType::File:
            if (UseFileList)
                CollectFromListFile(path);
            else
                files_.push_back(TWalkedFile{path, true});
            break;
        case EntryType::Folder: {
            const std::string folder = WithDelimiter(path);
            ScanFolder(folder, folder.size(), true);
            break;
        }
        }
    }
    visitedFolders_.clear();
    return std::move(files_);
}

void TFileWalk::CollectFromListFile(const std::string& listFile)
{
    std::int32_t lineNumber = 0;
    for (std::string& line : LoadListFile(listFile)) {
        ++lineNumber;
        if (line.empty())
            continue;
        const TEntryInfo info = InfoOf(line);
        switch (info.type) {
        case EntryType::File: files_.push_back(TWalkedFile{std::move(line), true}); break;
        case EntryType::Folder: {
            const std::string folder = WithDelimiter(std::move(line));
            ScanFolder(folder, folder.size(), true);
            break;
        }
        case EntryType::Other: ThrowNotRegular(line);
        case EntryType::Unreadable: ThrowUnreadable(line, info.error);
        case EntryType::Missing:
            if (OnListLineMiss)
                OnListLineMiss(TListLineMiss{listFile, lineNumber, line});
            break;
        }
    }
}

bool TFileWalk::Excluded(std::string_view relativePath) const
{
    return std::any_of(Exclude.begin(), Exclude.end(), [&](const TGlob& glob) { return glob.Matches(relativePath); });
}

void TFileWalk::Skip(const std::string& name, int error)
{
    if (OnSkipped)
        OnSkipped(TSkippedEntry{name, std::strerror(error)});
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
            if (Recurse && !Excluded(std::string_view(path).substr(rootLength)))
                ScanFolder(path + PathDelimiter, rootLength, false);
            break;
        case EntryType::File:
            if (HasNameEnding(entry.name, nameEndings_) && !Excluded(std::string_view(path).substr(rootLength)))
                files_.push_back(TWalkedFile{path, false});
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
