// SPDX-License-Identifier: GPL-3.0-or-later
// File names as CI services want them in a report: relative to the folder the job runs
// in (the checkout), so that they point into the repository wherever it was cloned.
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
    // Takes the current folder now. Throws std::filesystem::filesystem_error when there is none.
    TReportLocations();
    explicit TReportLocations(std::string currentFolder);

    // FileName relative to the current folder when it lies below it (judged by the names
    // alone, "." and ".." resolved), else absolute.
    TReportPath Of(const std::string& fileName) const;
    // The current folder as a file URI ending in "/".
    std::string FolderUri() const;

private:
    std::string currentFolder_;
};

// Path with every byte other than letters, digits, "-._~" and "/" percent-encoded, as a
// URI reference needs it.
std::string UriPathText(std::string_view path);

// A relative path as it is, an absolute one as a "file://" URI.
std::string ArtifactUri(const TReportPath& path);

} // namespace tw::reports
