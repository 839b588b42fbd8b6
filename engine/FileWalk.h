// SPDX-License-Identifier: GPL-3.0-or-later
// Collecting the source files of a search: a folder (with or without its subfolders), a
// single file, or a list file naming files and folders. Nothing here reads a source file.
//
// What a walk cannot read follows one rule, as ripgrep's walk does: a file or folder
// named directly (the path, a line of the list file) that cannot be read is an error; one
// met by walking a folder is passed over and told to OnSkipped, and the walk goes on. A
// link that leads nowhere is no file: it is told to OnDanglingLink and passed over.
#pragma once

#include "engine/Glob.h"
#include "engine/TextFile.h"

#include <cstdint>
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

// The path of a search names nothing.
class TPathNotFound : public TFileError {
public:
    using TFileError::TFileError;
};

// A file or folder passed over, and why, in the system's words.
struct TSkippedEntry {
    std::string Name;
    std::string Reason;
};

// A file the search reads, and whether it was named directly rather than met by a walk.
struct TWalkedFile {
    std::string Name;
    bool Named = false;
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
    std::function<void(const TSkippedEntry&)> OnSkipped;
    std::function<void(const std::string& link)> OnDanglingLink;

    // The files to read, in the order they are to be read: a folder's entries in byte
    // order of their names. Empty when Path is empty or names an empty folder. Throws
    // TPathNotFound for a path that does not exist, TFileError for a path or
    // listed name that cannot be read or is neither a regular file nor a folder, and a
    // list file that cannot be read.
    std::vector<TWalkedFile> Collect(const std::string& path);

private:
    // Folder ends with a delimiter; its first RootLength characters name the folder the
    // walk began in, which the exclude patterns are relative to. Named: the folder was
    // named directly, so that failing to read it is an error.
    void ScanFolder(const std::string& folder, std::size_t rootLength, bool named);
    bool Excluded(std::string_view relativePath) const;
    void CollectFromListFile(const std::string& listFile);
    void Skip(const std::string& name, int error);

    std::vector<TWalkedFile> files_;
    std::vector<std::string> nameEndings_;
    std::unordered_set<TFileId, TFileIdHash> visitedFolders_; // walked once, however linked
};

} // namespace tw
