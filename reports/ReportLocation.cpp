// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportLocation.h"

#include "engine/platform/PathText.h"

#include <filesystem>

namespace tw::reports {

namespace fs = std::filesystem;
using platform::GenericTextOf;
using platform::PathOf;

namespace {

// A "file:" URI of an absolute name with '/' between names: "file:///usr/src/a.pas",
// "file:///C:/src/a.pas" (a drive), "file://server/share/a.pas" (a server's share).
std::string FileUri(const std::string& path)
{
    if (path.starts_with("//"))
        return "file:" + UriPathText(path);
    if (path.size() >= 2 && path[1] == ':' && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z'))
        return "file:///" + path.substr(0, 2) + UriPathText(path.substr(2));
    return "file://" + UriPathText(path);
}

} // namespace

TReportLocations::TReportLocations() : TReportLocations(platform::TextOf(fs::current_path())) {}

TReportLocations::TReportLocations(std::string currentFolder) : currentFolder_(std::move(currentFolder)), root_(currentFolder_) {}

// A relative root is taken against the current folder, and the root is normalized, so "src/../lib"
// under /work becomes /work/lib.
TReportLocations::TReportLocations(std::string currentFolder, const std::string& root)
    : currentFolder_(std::move(currentFolder)),
      root_(platform::TextOf(
          (PathOf(root).is_absolute() ? PathOf(root) : PathOf(currentFolder_) / PathOf(root)).lexically_normal()))
{
}

TReportPath TReportLocations::Of(const std::string& fileName) const
{
    const fs::path name = PathOf(fileName);
    const fs::path absolute = (name.is_absolute() ? name : PathOf(currentFolder_) / name).lexically_normal();
    const fs::path relative = absolute.lexically_relative(PathOf(root_).lexically_normal());
    // A name counts as relative only when it lies below the root. An empty result (no relative
    // path between them, such as another drive), one that climbs with "..", or "." for the root
    // itself gives the absolute name with Relative false.
    if (!relative.empty() && *relative.begin() != ".." && relative != ".")
        return {GenericTextOf(relative), true};
    return {GenericTextOf(absolute), false};
}

std::string TReportLocations::FolderUri() const
{
    std::string folder = GenericTextOf(PathOf(root_).lexically_normal());
    // The folder URI always ends in '/', also for a root given without one.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return FileUri(folder);
}

std::string UriPathText(std::string_view path)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    // Each byte other than an ASCII letter, a digit, '-', '.', '_', '~' or '/' becomes %HH in
    // capital hex, so a space gives %20 and each byte of a multibyte UTF-8 character is escaped on
    // its own.
    for (const unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 0x0F];
        }
    }
    return out;
}

std::string ArtifactUri(const TReportPath& path)
{
    // A relative path is only escaped. An absolute one becomes a full file URI.
    return path.Relative ? UriPathText(path.Path) : FileUri(path.Path);
}

} // namespace tw::reports
