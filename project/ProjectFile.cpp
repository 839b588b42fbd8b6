// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectFile.h"

#include "engine/SourceKinds.h"
#include "engine/TextFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/PathText.h"
#include "project/IniText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>

namespace tw {

namespace {

namespace fs = std::filesystem;
using platform::PathOf;
using platform::TextOf;

// One key of [Search]: its name, the kind of value, and where the value goes.
struct TKeyRule {
    // Compared with the file's key name ignoring case, and also the text placed in
    // KnownProjectKeys.
    std::string_view Key;
    TProjectValue Value;
    // Stores a value that has already been checked to be non-empty. It throws TBadValue when the
    // value does not fit.
    std::function<void(TProjectSettings&, const std::string&)> Set;
};

// The value of a switch; none when it is no switch.
std::optional<bool> SwitchValue(const std::string& text)
{
    // Only the exact texts "0" and "1" count; "true", " 1" and "01" give none.
    if (text == "0" || text == "1")
        return text == "1";
    return std::nullopt;
}

std::optional<int> CountValue(const std::string& text)
{
    int value = 0;
    // from_chars takes no leading '+' and no blanks, and reports an overflow past int as an error.
    // So "12x", "+3" and "9999999999" give none, while "007" gives 7.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// A share in per cent, "2.5" or "2.5%".
std::optional<double> PercentValue(std::string text)
{
    // Only one trailing '%' is dropped, so "2.5%" is read as 2.5.
    if (text.ends_with('%'))
        text.pop_back();
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan", which the isfinite test then rejects. "1e2" gives 100,
    // which is in range, and "100.5" is out of range.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0 || value > 100)
        return std::nullopt;
    return value;
}

// Thrown by a rule's Set for a value it cannot take; the reader adds where it stands.
struct TBadValue {};

template <class T>
T Checked(const std::optional<T>& value)
{
    // Converts a parser's "none" into TBadValue, which ReadProjectSettings turns into a BadValue
    // fault for the key.
    if (!value)
        throw TBadValue{};
    return *value;
}

std::string Absolute(const fs::path& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    std::string name = TextOf((error ? path : absolute).lexically_normal());
    // "src/" as "src", but "/" and "C:\" stay the top of their file system.
    if (name.size() > 1 && platform::IsSeparator(name.back()) && !platform::IsDriveOnly(name.substr(0, name.size() - 1)))
        name.pop_back();
    return name;
}

const std::vector<TKeyRule>& Rules()
{
    using V = TProjectValue;
    // A function-local static, so it is built on first use even when KnownProjectKeys is set up
    // during static initialization.
    static const std::vector<TKeyRule> rules{
        {"extensions", V::Extensions,
         [](TProjectSettings& p, const std::string& v) {
             try {
                 // invalid_argument from the list parser is reported as a BadValue fault, like any
                 // other value that does not fit.
                 p.Extensions = ParseExtensionList(v);
             } catch (const std::invalid_argument&) {
                 throw TBadValue{};
             }
         }},
        {"exclude", V::Text, [](TProjectSettings& p, const std::string& v) { p.Exclude.push_back(v); }},
        {"whole-file", V::Switch, [](TProjectSettings& p, const std::string& v) { p.WholeFile = Checked(SwitchValue(v)); }},
        {"start-line", V::Text, [](TProjectSettings& p, const std::string& v) { p.StartLine = v; }},
        {"min-lines", V::Count, [](TProjectSettings& p, const std::string& v) { p.MinLines = Checked(CountValue(v)); }},
        {"skip-comments", V::Switch,
         [](TProjectSettings& p, const std::string& v) { p.SkipComments = Checked(SwitchValue(v)); }},
        {"ignore-identifiers", V::Switch,
         [](TProjectSettings& p, const std::string& v) { p.IgnoreIdentifiers = Checked(SwitchValue(v)); }},
        {"ignore-literals", V::Switch,
         [](TProjectSettings& p, const std::string& v) { p.IgnoreLiterals = Checked(SwitchValue(v)); }},
        {"max-gap-lines", V::Count, [](TProjectSettings& p, const std::string& v) { p.MaxGapLines = Checked(CountValue(v)); }},
        {"every-run", V::Switch, [](TProjectSettings& p, const std::string& v) { p.EveryRun = Checked(SwitchValue(v)); }},
        {"min-tokens", V::Count, [](TProjectSettings& p, const std::string& v) { p.MinTokens = Checked(CountValue(v)); }},
        {"baseline", V::Text,
         [](TProjectSettings& p, const std::string& v) { p.Baseline = Absolute(PathOf(p.Folder) / PathOf(v)); }},
        {"threshold", V::Percent, [](TProjectSettings& p, const std::string& v) { p.Threshold = Checked(PercentValue(v)); }},
        {"gitignore", V::Switch, [](TProjectSettings& p, const std::string& v) { p.Gitignore = Checked(SwitchValue(v)); }},
    };
    return rules;
}

// Whether a name exists in Folder, as anything (a link to nothing too).
bool Holds(const fs::path& folder, std::string_view name)
{
    // Uses NameExists instead of a type test, so a broken link named .git or .twinwatch.ini still
    // counts.
    return platform::NameExists(TextOf(folder / PathOf(std::string(name))));
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string Message(const std::string& file, std::int32_t line, TProjectFault fault, const std::string& key,
                    const std::string& value, TProjectValue expected, std::int32_t firstLine)
{
    // Every message starts with "file:line: ", the form editors and CI logs can link to.
    std::string text = file + ":" + std::to_string(line) + ": ";
    switch (fault) {
    case TProjectFault::Malformed: return text + "no [section], key = value or comment: " + Quoted(value);
    case TProjectFault::UnknownSection:
        return text + "unknown section [" + key + "]; a project file holds [" + std::string(ProjectSection) + "] only";
    case TProjectFault::OutsideSection:
        return text + "key " + Quoted(key) + " stands before [" + std::string(ProjectSection) + "]";
    case TProjectFault::UnknownKey: return text + "unknown key " + Quoted(key);
    case TProjectFault::RepeatedKey:
        return text + "key " + Quoted(key) + " is given twice (first on line " + std::to_string(firstLine) + ")";
    case TProjectFault::BadValue:
        return text + "key " + Quoted(key) + ": " + Quoted(value) + " is no valid value (expected "
            + ExpectedValueText(expected) + ")";
    }
    // Reached only for a fault value outside the enum, which then gets just the location.
    return text;
}

} // namespace

// Built once from Rules(), so this list and the rules the reader checks keys against cannot drift
// apart.
const std::vector<std::string_view> KnownProjectKeys = [] {
    std::vector<std::string_view> keys;
    for (const TKeyRule& rule : Rules())
        keys.push_back(rule.Key);
    return keys;
}();

TProjectFileError::TProjectFileError(std::string file, std::int32_t line, TProjectFault fault, std::string key,
                                     std::string value, TProjectValue expected, std::int32_t firstLine)
    : std::runtime_error(Message(file, line, fault, key, value, expected, firstLine)), file_(std::move(file)),
      line_(line), fault_(fault), key_(std::move(key)), value_(std::move(value)), expected_(expected),
      firstLine_(firstLine)
{
}

std::string ExpectedValueText(TProjectValue expected)
{
    switch (expected) {
    case TProjectValue::Switch: return "0 or 1";
    case TProjectValue::Count: return "a whole number from 0 to 2147483647";
    case TProjectValue::Percent: return "a number from 0 to 100";
    case TProjectValue::Text: return "a value that is not empty";
    case TProjectValue::Extensions: return "file extensions separated by commas, e.g. pas,pp,inc";
    }
    return {};
}

std::string ProjectSearchStart(const std::vector<std::string>& paths, bool fileList)
{
    // A list read from standard input, or more than one path, has no folder of its own, so the
    // search starts in the current folder.
    if (paths.size() != 1 || (fileList && paths.front() == "-"))
        return ".";
    const std::string& path = paths.front();
    if (!fileList && platform::InfoOf(path).Type == platform::TEntryType::Folder)
        return path;
    // For a file searched, or a list file, its folder is used. A bare name like "a.pas" has an
    // empty parent, which becomes ".".
    const fs::path folder = PathOf(path).parent_path();
    return folder.empty() ? "." : TextOf(folder);
}

std::optional<std::string> FindProjectFile(const std::string& folder)
{
    fs::path at = PathOf(Absolute(PathOf(folder)));
    for (;;) {
        // The project file is checked before .git, so a .twinwatch.ini at the work tree top is
        // still found.
        if (Holds(at, ProjectFileName))
            return TextOf(at / PathOf(std::string(ProjectFileName)));
        // The top of a git work tree, or of the file system.
        if (Holds(at, ".git") || at == at.parent_path())
            return std::nullopt;
        at = at.parent_path();
    }
}

std::optional<std::string> FindWorkTreeTop(const std::string& folder)
{
    for (fs::path at = PathOf(Absolute(PathOf(folder)));; at = at.parent_path()) {
        if (Holds(at, ".git"))
            return TextOf(at);
        if (at == at.parent_path())
            return std::nullopt;
    }
}

std::string ProjectRoot(const std::vector<std::string>& paths, bool fileList, const std::optional<TProjectSettings>& project)
{
    const std::string start = ProjectSearchStart(paths, fileList);
    if (const std::optional<std::string> top = FindWorkTreeTop(start))
        return *top;
    // Only outside a work tree does the project file's folder become the root.
    if (project)
        return project->Folder;
    // A list file's own folder is not used here; names in a list are taken from the current
    // folder.
    return Absolute(PathOf(fileList ? std::string(".") : start));
}

TProjectSettings ReadProjectSettings(const std::string& file, std::string_view text)
{
    TProjectSettings settings;
    settings.File = file;
    settings.Folder = TextOf(PathOf(file).parent_path());
    // Keyed by the rule's own Key (static views that stay valid), not by the spelling in the file.
    // So "Min-Lines" after "min-lines" counts as a repeat.
    std::map<std::string_view, std::int32_t> given; // key of its rule: first line
    for (const TIniLine& line : ReadIniLines(text)) {
        // Builds the error for the line being read; each caller throws what it returns.
        const auto fail = [&](TProjectFault fault, const std::string& key, const std::string& value = {},
                              TProjectValue expected = TProjectValue::Text, std::int32_t first = 0) {
            return TProjectFileError(file, line.Number, fault, key, value, expected, first);
        };
        switch (line.Kind) {
        case TIniLine::TKind::Malformed: throw fail(TProjectFault::Malformed, {}, line.Value);
        case TIniLine::TKind::Section:
            // Any other section throws at once, so a key that reaches the Key case with a
            // non-empty Section is always under [Search]. [Search] given twice is allowed.
            if (!SameIniName(line.Section, ProjectSection))
                throw fail(TProjectFault::UnknownSection, line.Section);
            break;
        case TIniLine::TKind::Key: {
            if (line.Section.empty())
                throw fail(TProjectFault::OutsideSection, line.Key);
            const auto& rules = Rules();
            const auto rule = std::find_if(rules.begin(), rules.end(),
                                           [&](const TKeyRule& r) { return SameIniName(r.Key, line.Key); });
            if (rule == rules.end())
                throw fail(TProjectFault::UnknownKey, line.Key);
            // emplace keeps the first line number, so a third "min-lines" still reports the first
            // place it was given.
            const auto [first, added] = given.emplace(rule->Key, line.Number);
            if (!added && rule->Key != "exclude")
                throw fail(TProjectFault::RepeatedKey, line.Key, line.Value, TProjectValue::Text, first->second);
            // An empty value is refused for every key before Set runs, so no rule has to handle
            // "".
            if (line.Value.empty())
                throw fail(TProjectFault::BadValue, line.Key, line.Value, rule->Value);
            try {
                rule->Set(settings, line.Value);
            } catch (const TBadValue&) {
                throw fail(TProjectFault::BadValue, line.Key, line.Value, rule->Value);
            }
            break;
        }
        }
    }
    return settings;
}

TProjectSettings LoadProjectFile(const std::string& file)
{
    TFileBuffer buffer;
    buffer.Load(file);
    return ReadProjectSettings(file, buffer.Text());
}

std::optional<TProjectSettings> FindProjectSettings(const std::vector<std::string>& paths, bool fileList)
{
    const std::optional<std::string> file = FindProjectFile(ProjectSearchStart(paths, fileList));
    if (!file)
        return std::nullopt;
    return LoadProjectFile(*file);
}

void ApplyProjectSettings(const TProjectSettings& project, TSearchOptions& options,
                          const std::function<bool(std::string_view key)>& overridden)
{
    const auto take = [&](std::string_view key, const auto& value, auto& to) {
        // A key absent from the file, or overridden by the caller, leaves the option as it was. A
        // missing overridden function overrides nothing.
        if (value && !(overridden && overridden(key)))
            to = *value;
    };
    take("extensions", project.Extensions, options.Extensions);
    take("whole-file", project.WholeFile, options.WholeFile);
    take("start-line", project.StartLine, options.StartLine);
    take("min-lines", project.MinLines, options.MinLines);
    take("skip-comments", project.SkipComments, options.SkipComments);
    take("ignore-identifiers", project.IgnoreIdentifiers, options.IgnoreIdentifiers);
    take("ignore-literals", project.IgnoreLiterals, options.IgnoreLiterals);
    take("max-gap-lines", project.MaxGapLines, options.MaxGapLines);
    take("every-run", project.EveryRun, options.EveryRun);
    take("min-tokens", project.MinTokens, options.MinTokens);
    // The project's patterns replace the caller's Exclude instead of adding to it. They are kept
    // relative to the project folder, which goes in ExcludeFolder.
    if (!project.Exclude.empty() && !(overridden && overridden("exclude"))) {
        options.Exclude.clear();
        options.ExcludeFolder = project.Folder;
        options.FolderExclude = project.Exclude;
    }
}

} // namespace tw
