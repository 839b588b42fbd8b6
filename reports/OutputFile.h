// Writing a whole output file (a report, an export, the settings file) without ever
// destroying what stood at its name.
#pragma once

#include <string>
#include <string_view>

namespace tw {

// Makes Content the whole new content of FileName. Throws TFileError naming the file.
//
// - A regular file is replaced through a temporary file beside it and a rename, so that
//   readers never see half a file; the new file keeps the old one's mode (and owner,
//   where the user may set it). A new file gets 0666 less the umask.
// - A file with more than one hard link, or one in a folder the user may not write, is
//   written in place instead, so that it stays the file the links and the folder hold.
// - A symbolic link is followed: the file it points to is written, the link stays.
// - Anything else (a device such as /dev/null, a FIFO, /dev/stdout, a process
//   substitution) is opened and written as it is, never replaced.
// - A file that is read-only (no write permission for this user, or no write bit at all,
//   which even root respects here) is refused, and its content kept.
// - The temporary file is removed on every error, and when SIGINT, SIGTERM or SIGHUP
//   arrives while it exists. Its name is short, whatever the length of FileName.
void WriteOutputFile(const std::string& fileName, std::string_view content);

} // namespace tw
