// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportLocation.h"

#include <filesystem>

namespace tw::reports {

namespace fs = std::filesystem;

TReportLocations::TReportLocations() : TReportLocations(fs::current_path().string()) {}

TReportLocations::TReportLocations(std::string currentFolder) : currentFolder_(std::move(currentFolder)), root_(currentFolder_) {}

TReportLocations::TReportLocations(std::string currentFolder, const std::string& root)
    : currentFolder_(std::move(currentFolder)),
      root_((fs::path(root).is_absolute() ? fs::path(root) : fs::path(currentFolder_) / root).lexically_normal().string())
{
}

TReportPath TReportLocations::Of(const std::string& fileName) const
{
    const fs::path name(fileName);
    const fs::path absolute = (name.is_absolute() ? name : fs::path(currentFolder_) / name).lexically_normal();
    const fs::path relative = absolute.lexically_relative(fs::path(root_).lexically_normal());
    if (!relative.empty() && *relative.begin() != ".." && relative != ".")
        return {relative.generic_string(), true};
    return {absolute.generic_string(), false};
}

std::string TReportLocations::FolderUri() const
{
    std::string folder = fs::path(root_).lexically_normal().generic_string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return "file://" + UriPathText(folder);
}

std::string UriPathText(std::string_view path)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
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
    return path.Relative ? UriPathText(path.Path) : "file://" + UriPathText(path.Path);
}

} // namespace tw::reports
