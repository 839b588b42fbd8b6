// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The baseline file of a project as the desktop program keeps it: which file it is, reading
// it for a search, and entering the blocks the user marks as known ("Als bekannt markieren").
//
// The file is the one the project file's `baseline` key names; without that key, or without
// a project file, twinwatch-baseline.json in the project root (tw::ProjectRoot). Its blocks
// name their files relative to the root, as twinwatch-cli --update-baseline writes them.
//
//   MarkBlocksKnown(result, {0x0A1B2C3D});   // the block with its copies in result, entered

#include "engine/Search.h"
#include "project/ProjectFile.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The baseline file of a project whose project file names none, in the project root.
inline constexpr std::string_view DefaultBaselineName = "twinwatch-baseline.json";

// A baseline file that the search at hand cannot use, or that blocks cannot be entered into.
class TProjectBaselineError : public std::runtime_error {
public:
    enum class TFault : std::uint8_t {
        OtherKind, // made by the other kind of search (by tokens, by lines)
        Report,    // a json report, which knows pairs, not blocks
    };
    TProjectBaselineError(TFault fault, std::string file, bool fileByTokens);
    TFault Fault() const { return fault_; }
    const std::string& File() const { return file_; }
    // Whether the file's checksums are of token forms.
    bool FileByTokens() const { return fileByTokens_; }

private:
    TFault fault_;
    std::string file_;
    bool fileByTokens_;
};

// The error in the window's language.
QString ProjectBaselineErrorText(const TProjectBaselineError& error);

// The paths a search's options name: Paths, or Path alone.
std::vector<std::string> SearchPaths(const tw::TSearchOptions& options);

// The project a search lies in.
struct TSearchProject {
    std::optional<tw::TProjectSettings> Settings; // its project file, read; none without one
    std::string Root;                             // tw::ProjectRoot
    // The baseline file: the one the project file's `baseline` names, else
    // DefaultBaselineName in Root.
    std::string BaselineFile;
};

// The project of a search with these options, its project file read now. Throws as
// tw::FindProjectSettings.
TSearchProject SearchProject(const tw::TSearchOptions& options);

// Reads the baseline file File for a search by tokens or by lines, naming the search's
// files from Root. Throws tw::reports::TBaselineError when it cannot be read, and
// TProjectBaselineError when the other kind of search made it.
std::shared_ptr<tw::TBaseline> LoadProjectBaseline(const std::string& file, bool byTokens, const std::string& root);

// Enters the blocks with these checksums into the baseline file of Result's project: each
// with its copies in Result and the files they are in, merged with the blocks the file
// holds (one of the same checksum replaced), written through the safe output writer. A
// missing file is made; a project file that names none gets a `baseline` line naming it.
// Returns the file. Throws tw::TProjectFileError, tw::reports::TBaselineError,
// TProjectBaselineError and tw::TFileError, before anything is written where it can.
std::string MarkBlocksKnown(const tw::TSearchResult& result, const std::set<std::uint32_t>& checkSums);

// The text of a project file with the line "baseline = Value" added after its last line,
// in its [Search] section (with that section's line first when the file has none), in the
// file's own line ends. Text stays as it was before it, but for a line end after its last
// line where that had none.
std::string WithBaselineLine(std::string text, const std::string& value);
