// SPDX-License-Identifier: GPL-3.0-or-later
// File names between the engine's strings (UTF-8 bytes) and std::filesystem::path, and
// the separators between their names. On POSIX a path holds the bytes as they are. On
// Windows std::filesystem would read a narrow string in the ANSI code page, so names go
// through UTF-16 here; '\' separates names as '/' does, and a name may begin with a drive
// ("C:") or a server ("\\server\share").
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tw::platform {

#if defined(_WIN32)
inline constexpr bool BackslashNames = true;
inline constexpr bool CaseInsensitiveNames = true;

// engine/platform/WideName_win32.cpp.
std::filesystem::path PathOf(const std::string& name);
std::string TextOf(const std::filesystem::path& path);
std::string GenericTextOf(const std::filesystem::path& path);

inline bool IsDriveOnly(const std::string& name)
{
    return name.size() == 2 && name[1] == ':' && ((name[0] | 0x20) >= 'a' && (name[0] | 0x20) <= 'z');
}
#else
inline constexpr bool BackslashNames = false;
inline constexpr bool CaseInsensitiveNames = false;

inline std::filesystem::path PathOf(const std::string& name) { return std::filesystem::path(name); }
inline std::string TextOf(const std::filesystem::path& path) { return path.string(); }
inline std::string GenericTextOf(const std::filesystem::path& path) { return path.generic_string(); }
constexpr bool IsDriveOnly(const std::string&) { return false; }
#endif

// Whether C separates names: '/', and on Windows '\' too.
constexpr bool IsSeparator(char c)
{
    return c == '/' || (BackslashNames && c == '\\');
}

// Whether two names of a folder's entries name the same entry as far as ASCII goes: on
// Windows letter case does not count (".GIT" is git's folder there).
constexpr bool SameEntryName(std::string_view a, std::string_view b)
{
    if (!CaseInsensitiveNames)
        return a == b;
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const char x = a[k] >= 'A' && a[k] <= 'Z' ? static_cast<char>(a[k] + 32) : a[k];
        const char y = b[k] >= 'A' && b[k] <= 'Z' ? static_cast<char>(b[k] + 32) : b[k];
        if (x != y)
            return false;
    }
    return true;
}

// Where the last separator of Name stands; npos when none.
inline std::size_t LastSeparator(std::string_view name)
{
    return BackslashNames ? name.find_last_of("/\\") : name.rfind('/');
}

// Where the first separator of Name from From on stands; npos when none.
inline std::size_t NextSeparator(std::string_view name, std::size_t from)
{
    return BackslashNames ? name.find_first_of("/\\", from) : name.find('/', from);
}

// The separator a walk puts between the names below Folder: the one its name uses. On
// POSIX always '/'; on Windows '\' where the folder was named with one ("C:\src"), '/'
// otherwise ("C:/src", "src", "."), so that names come out in the form they were given.
inline char DelimiterFor(const std::string& folder)
{
    return BackslashNames && folder.find('\\') != std::string::npos ? '\\' : '/';
}

} // namespace tw::platform
