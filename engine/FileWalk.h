// Collecting the source files of a search: a folder (with or without its subfolders), a
// single file, or a list file naming files and folders. Nothing here reads a source file.
#pragma once

#include "engine/Glob.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tw {

inline constexpr char PathDelimiter = '/';

// A list-file line that names neither a file nor a folder: where it stands and what it
// names. The walk goes on without it.
struct TListLineMiss {
    std::string ListFile;
    std::int32_t Line = 0;
    std::string Name;
};

class TFileWalk {
public:
    bool Recurse = false;     // descend into subfolders
    bool UseFileList = false; // an existing file named by the path lists files and folders
    // A folder walk takes the files whose names end in "." + one of these (any letter
    // case); a file named directly or listed in a list file is read whatever its name.
    std::vector<std::string> Extensions{"pas"};
    // Files and folders a walk leaves out, matched against the path below the folder
    // walked (the path, or a folder named in the list file); an excluded folder is not
    // entered.
    std::vector<TGlob> Exclude;
    std::function<void(const TListLineMiss&)> OnListLineMiss;

    // The files to read, in the order they are to be read: a folder's entries in byte
    // order of their names. Empty when Path names nothing. Throws TFileError for a path
    // or a listed name that is neither a regular file nor a folder, and when the list
    // file cannot be read.
    std::vector<std::string> Collect(const std::string& path);

private:
    struct FolderId {
        unsigned long long dev;
        unsigned long long ino;
        bool operator==(const FolderId&) const = default;
    };
    struct FolderIdHash {
        std::size_t operator()(const FolderId& id) const { return std::hash<unsigned long long>()(id.ino * 31 + id.dev); }
    };

    // Folder ends with a delimiter; its first RootLength characters name the folder the
    // walk began in, which the exclude patterns are relative to.
    void ScanFolder(const std::string& folder, std::size_t rootLength);
    bool Excluded(std::string_view relativePath) const;
    void CollectFromListFile(const std::string& listFile);

    std::vector<std::string> files_;
    std::vector<std::string> nameEndings_;
    std::unordered_set<FolderId, FolderIdHash> visitedFolders_; // walked once, however linked
};

} // namespace tw
