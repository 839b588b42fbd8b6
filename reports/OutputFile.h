// SPDX-License-Identifier: GPL-3.0-or-later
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
// - A name of an open descriptor of this process (/dev/stdout, /dev/stderr, /dev/fd/N,
//   /proc/self/fd/N) is written through that descriptor at its current offset, so that
//   a file the shell redirected it to keeps what stands before and after.
// - Anything else (a device such as /dev/null, a FIFO, a process substitution) is
//   opened and written as it is, never replaced.
// - A file that is read-only (no write permission for this user, or no write bit at all,
//   which even root respects here) is refused, and its content kept.
// - The temporary file is removed on every error, and when SIGINT, SIGTERM or SIGHUP
//   arrives while it exists, unless the signal was ignored when the write began (then
//   it stays ignored). Its name is short, whatever the length of FileName.
//
// On Windows (OutputFile_win32.cpp; OutputFile_posix.cpp holds the rest) the temporary
// file is moved into place by MoveFileExW, a device (NUL, a console) is written as it is,
// a file with more hard links in place, a read-only file is refused, and Ctrl-C, Ctrl-Break
// and the closing of the console remove the temporary file as the signals do.
void WriteOutputFile(const std::string& fileName, std::string_view content);

} // namespace tw
