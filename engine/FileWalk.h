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
#include "engine/platform/Files.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tw {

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

// Why a file or folder was passed over.
enum class TSkipKind : std::uint8_t {
    Unreadable, // it could not be read: the search speaks of part of the tree only
    TooLarge,   // a file larger than the walk's MaxFileSize, left out as asked
};

// A file or folder passed over, and why: for Unreadable in the system's words.
struct TSkippedEntry {
    std::string Name;
    std::string Reason;
    TSkipKind Kind = TSkipKind::Unreadable;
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
    // More of them, matched against the path below ExcludeFolder instead (a project's
    // folder, say): only where the walk passes below that folder. Relative names are
    // taken from the current folder, and no link is followed to compare the two.
    std::string ExcludeFolder;
    std::vector<TGlob> FolderExclude;
    // Files larger than this many bytes are left out, each told to OnSkipped with kind
    // TooLarge, also a file named directly; 0 for no limit.
    std::int64_t MaxFileSize = 0;
    // With UseFileList: the text of the list file named "-", which the caller has read
    // (from standard input). Without it "-" is a file like any other.
    const std::string* ListInput = nullptr;
    std::function<void(const TListLineMiss&)> OnListLineMiss;
    std::function<void(const TSkippedEntry&)> OnSkipped;
    std::function<void(const std::string& link)> OnDanglingLink;
    // Whether a file or folder met by a folder walk is to be left out (what git ignores,
    // say); a path named directly is read all the same. Each one left out is counted in
    // IgnoredEntries: a folder once, not its files.
    std::function<bool(const std::string& path, bool folder)> Ignored;
    std::int32_t IgnoredEntries = 0;

    // The files to read, in the order they are to be read: a folder's entries in byte
    // order of their names. Empty when Path is empty or names an empty folder. Throws
    // TPathNotFound for a path that does not exist, TFileError for a path or
    // listed name that cannot be read or is neither a regular file nor a folder, and a
    // list file that cannot be read.
    std::vector<TWalkedFile> Collect(const std::string& path);
    // The files of several paths, one after the other, as if a list file named them: a
    // file reached twice is listed twice (the search reads it once), a folder walked
    // once. A path that does not exist is an error, as for one path.
    std::vector<TWalkedFile> Collect(const std::vector<std::string>& paths);

    // The name of the folder every walk leaves out wherever it meets it (in any letter
    // case on Windows, whose file systems make no difference there).
    static constexpr std::string_view GitFolder = ".git";

private:
    // Where the folder a walk began in lies from ExcludeFolder: an entry's path below
    // that folder is Prefix + its path below the walk's folder without Strip (which it
    // must begin with). Apart: the two folders lie apart, no FolderExclude pattern applies.
    struct TAnchor {
        bool Apart = true;
        std::string Prefix;
        std::string Strip;
    };

    void CollectPath(const std::string& path);
    // Walks a folder named directly (a path, a line of a list file).
    void ScanRoot(std::string folder);
    // Folder ends with a delimiter; its first RootLength characters name the folder the
    // walk began in, which the exclude patterns are relative to. Named: the folder was
    // named directly, so that failing to read it is an error.
    void ScanFolder(const std::string& folder, std::size_t rootLength, bool named);
    bool Excluded(std::string_view relativePath) const;
    void CollectFromList(const std::string& listName, std::vector<std::string> lines);
    // Whether Ignored leaves the entry out, counting it if so.
    bool LeftOutByIgnore(const std::string& path, bool folder);
    // Adds a file unless it is larger than MaxFileSize.
    void AddFile(std::string name, bool named);
    void Skip(const std::string& name, const platform::TSystemError& error);

    std::vector<TWalkedFile> files_;
    std::vector<std::string> nameEndings_;
    std::unordered_set<TFileId, TFileIdHash> visitedFolders_; // walked once, however linked
    TAnchor anchor_;       // of the folder walked now
    char delimiter_ = '/'; // between the names below the folder walked now (platform::DelimiterFor)
};

} // namespace tw
