// SPDX-License-Identifier: GPL-3.0-or-later
// A project's own settings: the file .twinwatch.ini in the project's top folder, which
// both programs read before a search.
//
//   [Search]
//   extensions = pas,pp,inc
//   exclude = backup/**            ; one pattern a line, below this file's folder
//   exclude = **/__history/**
//   whole-file = 1
//   baseline = twinwatch-baseline.json   ; relative to this file's folder
//
// The keys are the long options of twinwatch-cli without their "--" (KnownKeys below);
// switches take 0 or 1. A key the file does not know, a key given twice (but exclude),
// a section other than [Search] and a value that does not fit are errors naming the file,
// the line and the key: a setting is never passed over.
//
// It is found from the folder a search starts in (ProjectSearchStart) upward, up to the
// top of the git work tree (a folder holding .git) or of the file system. Options given
// on twinwatch-cli's command line go before it; in the desktop program it goes before the
// settings of twinwatch.ini for the searches it applies to.
#pragma once

#include "engine/Search.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

inline constexpr std::string_view ProjectFileName = ".twinwatch.ini";
inline constexpr std::string_view ProjectSection = "Search";

// What a project file sets; a key it does not give stays empty.
struct TProjectSettings {
    std::string File;   // the project file, an absolute name
    std::string Folder; // its folder, an absolute name
    std::optional<std::vector<std::string>> Extensions;
    std::vector<std::string> Exclude; // relative to Folder, in the order given
    std::optional<bool> WholeFile;
    std::optional<std::string> StartLine;
    std::optional<int> MinLines;
    std::optional<bool> SkipComments;
    std::optional<bool> IgnoreIdentifiers;
    std::optional<bool> IgnoreLiterals;
    std::optional<int> MaxGapLines;
    std::optional<bool> EveryRun;
    std::optional<int> MinTokens;
    std::optional<std::string> Baseline; // made absolute from Folder
    std::optional<double> Threshold;     // per cent
    std::optional<bool> Gitignore;
};

// The keys of [Search], as written in the file.
extern const std::vector<std::string_view> KnownProjectKeys;

// What is wrong with a line of a project file.
enum class TProjectFault : std::uint8_t {
    Malformed,       // neither [Section], key = value, a comment nor blank; Value = the line
    UnknownSection,  // Key = the section's name
    OutsideSection,  // a key before [Search]; Key
    UnknownKey,      // Key
    RepeatedKey,     // Key; FirstLine = where it was given first
    BadValue,        // Key, Value; Expected says what fits
};

// What a key's value must be.
enum class TProjectValue : std::uint8_t {
    Switch,     // 0 or 1
    Count,      // a whole number from 0 to 2147483647
    Percent,    // a number from 0 to 100
    Text,       // anything but empty
    Extensions, // a comma-separated list of file extensions
};

// A fault in a project file. what() names the file, the line and the key in English;
// each program words it from the parts in its own language.
class TProjectFileError : public std::runtime_error {
public:
    TProjectFileError(std::string file, std::int32_t line, TProjectFault fault, std::string key, std::string value = {},
                      TProjectValue expected = TProjectValue::Text, std::int32_t firstLine = 0);
    const std::string& File() const { return file_; }
    std::int32_t Line() const { return line_; }
    TProjectFault Fault() const { return fault_; }
    const std::string& Key() const { return key_; }
    const std::string& Value() const { return value_; }
    TProjectValue Expected() const { return expected_; }
    std::int32_t FirstLine() const { return firstLine_; }

private:
    std::string file_;
    std::int32_t line_;
    TProjectFault fault_;
    std::string key_;
    std::string value_;
    TProjectValue expected_;
    std::int32_t firstLine_;
};

// What a value must be, in English ("0 or 1").
std::string ExpectedValueText(TProjectValue expected);

// The folder a search of Paths starts looking for its project file in: a folder searched,
// the folder of a file searched or of a list file; the current folder for a list read
// from standard input ("-") and for several paths.
std::string ProjectSearchStart(const std::vector<std::string>& paths, bool fileList);

// The project file that governs Folder: .twinwatch.ini in it or in the nearest folder
// above it, looking no higher than a folder that holds .git, nor than the root. An absolute
// name (from the current folder, without "." and ".." steps), or none.
std::optional<std::string> FindProjectFile(const std::string& folder);

// The top of the git work tree Folder lies in (the nearest folder upward that holds
// .git), found by the names alone so that every build finds the same; none outside one.
std::optional<std::string> FindWorkTreeTop(const std::string& folder);

// The folder the reports that CI services read (sarif, codeclimate, cpd) and baselines
// name files from: the top of the git work tree, else the project file's folder, else
// the folder searched (that of a file searched), or the current folder for a list file
// or several paths. An absolute name.
std::string ProjectRoot(const std::vector<std::string>& paths, bool fileList, const std::optional<TProjectSettings>& project);

// Reads a project file. Throws TProjectFileError for what it holds, TFileError when it
// cannot be read.
TProjectSettings LoadProjectFile(const std::string& file);
// The same from the file's text.
TProjectSettings ReadProjectSettings(const std::string& file, std::string_view text);

// The project file of a search of Paths, read; none when there is none. Throws as
// LoadProjectFile.
std::optional<TProjectSettings> FindProjectSettings(const std::vector<std::string>& paths, bool fileList);

// Sets in Options what the project file gives of the search's own options (all but
// baseline, threshold and gitignore, which belong to each program), except the keys for
// which Overridden is true. Its exclude patterns take the place of Options.Exclude.
void ApplyProjectSettings(const TProjectSettings& project, TSearchOptions& options,
                          const std::function<bool(std::string_view key)>& overridden = {});

} // namespace tw
