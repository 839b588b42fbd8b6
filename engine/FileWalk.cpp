#include "engine/FileWalk.h"

#include "engine/SourceKinds.h"
#include "engine/TextFile.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace tw {

namespace {

// What a name stands for once links are followed. Only regular files are read: a FIFO
// would block, a device might never end.
enum class EntryType { Missing, Folder, File, Other };

EntryType TypeOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return EntryType::Missing;
    return S_ISDIR(info.st_mode) ? EntryType::Folder : S_ISREG(info.st_mode) ? EntryType::File : EntryType::Other;
}

[[noreturn]] void ThrowNotRegular(const std::string& path)
{
    throw TFileError(path, "Cannot read file \"" + path + "\": not a regular file or folder");
}

std::string WithDelimiter(std::string folder)
{
    if (folder.empty() || folder.back() != PathDelimiter)
        folder.push_back(PathDelimiter);
    return folder;
}

} // namespace

std::vector<std::string> TFileWalk::Collect(const std::string& path)
{
    files_.clear();
    visitedFolders_.clear();
    nameEndings_ = NameEndings(Extensions);
    const EntryType pathType = path.empty() ? EntryType::Missing : TypeOf(path);
    if (pathType == EntryType::Other)
        ThrowNotRegular(path);
    if (pathType == EntryType::File) {
        if (UseFileList)
            CollectFromListFile(path);
        else
            files_.push_back(path);
    } else if (!path.empty()) {
        const std::string folder = WithDelimiter(path);
        ScanFolder(folder, folder.size());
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
        switch (TypeOf(line)) {
        case EntryType::File: files_.push_back(std::move(line)); break;
        case EntryType::Folder: {
            const std::string folder = WithDelimiter(std::move(line));
            ScanFolder(folder, folder.size());
            break;
        }
        case EntryType::Other: ThrowNotRegular(line);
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

void TFileWalk::ScanFolder(const std::string& folder, std::size_t rootLength)
{
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0)
        return;
    // A folder reached again through a link is not walked again: a loop would never end,
    // and links that branch would walk the same files once per path.
    const FolderId id{static_cast<unsigned long long>(folderInfo.st_dev),
                      static_cast<unsigned long long>(folderInfo.st_ino)};
    if (!visitedFolders_.insert(id).second)
        return;

    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    struct Entry {
        std::string name;
        unsigned char type;
    };
    std::vector<Entry> entries;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        entries.push_back(Entry{e->d_name, e->d_type});
    }
    ::closedir(dir);
    // Byte order of the names, so that every machine lists a tree alike.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

    for (const Entry& entry : entries) {
        const std::string path = folder + entry.name;
        EntryType type = entry.type == DT_DIR ? EntryType::Folder : entry.type == DT_REG ? EntryType::File : EntryType::Other;
        if (entry.type == DT_LNK || entry.type == DT_UNKNOWN)
            type = TypeOf(path);
        if (type == EntryType::Folder) {
            if (Recurse && !Excluded(std::string_view(path).substr(rootLength)))
                ScanFolder(path + PathDelimiter, rootLength);
        } else if (type != EntryType::Other && HasNameEnding(entry.name, nameEndings_)
                   && !Excluded(std::string_view(path).substr(rootLength))) {
            // A link to nowhere is listed all the same: reading it reports the fault by name.
            files_.push_back(path);
        }
    }
}

} // namespace tw
