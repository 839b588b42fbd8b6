// SPDX-License-Identifier: GPL-3.0-or-later
// File names as Win32 takes them: UTF-16, and past MAX_PATH through the "\\?\" prefix.
// Windows only (engine/platform/WideName_win32.cpp).
#pragma once

#include <string>

namespace tw::platform {

// Name (UTF-8, '/' or '\' between names, relative or absolute, with a drive or a server)
// for the wide calls of Win32. A short name is passed on as it is; a long one is made
// absolute, without "." and ".." steps, and prefixed with "\\?\" ("\\?\UNC\" for a
// server's share), which lifts the limit of MAX_PATH characters.
std::wstring WideName(const std::string& name);

// A name or text the system gave in UTF-16, in UTF-8.
std::string NarrowText(const std::wstring& text);

// The system's words for a Win32 error code, without the closing line break.
std::string WindowsErrorText(unsigned long code);

} // namespace tw::platform
