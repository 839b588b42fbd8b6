// SPDX-License-Identifier: GPL-3.0-or-later
// File names as CI services want them in a report: relative to the project's root (the
// checkout, where the job runs by default), so that they point into the repository
// wherever it was cloned, and the same tree gives the same names however it was named.
#pragma once

#include <string>
#include <string_view>

namespace tw::reports {

struct TReportPath {
    std::string Path;      // with '/' between names
    bool Relative = false; // below the current folder; otherwise absolute
};

class TReportLocations {
public:
    // Takes the current folder now, as the root too. Throws
    // std::filesystem::filesystem_error when there is none.
    TReportLocations();
    explicit TReportLocations(std::string currentFolder);
    // Names relative to the current folder, given relative to Root (an absolute name, or
    // relative to the current folder).
    TReportLocations(std::string currentFolder, const std::string& root);

    // FileName (relative to the current folder, or absolute) relative to the root when it
    // lies below it (judged by the names alone, "." and ".." resolved), else absolute.
    TReportPath Of(const std::string& fileName) const;
    // The root as a file URI ending in "/".
    std::string FolderUri() const;

private:
    std::string currentFolder_;
    std::string root_;
};

// Path with every byte other than letters, digits, "-._~" and "/" percent-encoded, as a
// URI reference needs it.
std::string UriPathText(std::string_view path);

// A relative path as it is, an absolute one as a "file://" URI.
std::string ArtifactUri(const TReportPath& path);

} // namespace tw::reports
