// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/WideName.h"

#include "engine/Utf8.h"
#include "engine/platform/PathText.h"

#include <windows.h>

namespace tw::platform {

namespace {

// Below this many UTF-16 units every call takes a name as it is; CreateDirectoryW leaves
// room for a file name of 8.3 characters below MAX_PATH.
constexpr std::size_t ShortNameLimit = MAX_PATH - 12;

std::wstring Wide(std::string_view text)
{
    const std::u16string units = Utf16FromUtf8(text);
    return std::wstring(units.begin(), units.end());
}

} // namespace

std::wstring WideName(const std::string& name)
{
    std::wstring wide = Wide(name);
    if (wide.size() < ShortNameLimit || wide.starts_with(L"\\\\?\\"))
        return wide;
    const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return wide;
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return wide;
    full.resize(length);
    if (full.starts_with(L"\\\\.\\") || full.starts_with(L"\\\\?\\"))
        return full; // a device, or already prefixed
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::string NarrowText(const std::wstring& text)
{
    return Utf8FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::string WindowsErrorText(unsigned long code)
{
    // In English, as every other message of the program; in the system's language where
    // Windows has no English text installed.
    wchar_t* buffer = nullptr;
    DWORD length = 0;
    for (const DWORD language : {static_cast<DWORD>(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)), DWORD{0}}) {
        length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
        if (length > 0)
            break;
    }
    std::string text = length > 0 ? NarrowText(std::wstring(buffer, length)) : "Windows error " + std::to_string(code);
    ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

std::filesystem::path PathOf(const std::string& name)
{
    return std::filesystem::path(Wide(name));
}

std::string TextOf(const std::filesystem::path& path)
{
    return NarrowText(path.native());
}

std::string GenericTextOf(const std::filesystem::path& path)
{
    return NarrowText(path.generic_wstring());
}

} // namespace tw::platform
