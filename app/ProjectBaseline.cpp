// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProjectBaseline.h"

#include "engine/TextFile.h"
#include "project/IniText.h"
#include "reports/Baseline.h"
#include "reports/FigureText.h"
#include "reports/OutputFile.h"
#include "texts/PrjConst.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>

namespace {

// Engine strings hold paths in the file system's bytes; decodeName turns them into text the window
// can show.
QString FromEngineText(const std::string& text)
{
    return QFile::decodeName(QByteArray::fromStdString(text));
}

QString KindText(bool byTokens)
{
    return byTokens ? SVergleichtToken() : SVergleichtZeilen();
}

// A value as the project file's reader gives it back: quoted where blanks at its ends or a
// quote at its start would be lost.
std::string IniValue(const std::string& value)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // Values come back unchanged when they are empty or have no blank at either end and no quote
    // at the start. For example, "a b" stays as it is, while " a" becomes "\" a\"".
    if (value.empty() || !(blank(value.front()) || blank(value.back()) || value.front() == '"' || value.front() == '\''))
        return value;
    // A double quote is used unless the value already holds one. '"x' holds one, so it is wrapped
    // in single quotes as '\'"x\''.
    const char quote = value.find('"') == std::string::npos ? '"' : '\'';
    return quote + value + quote;
}

} // namespace

// The base class is built before the members, so the message still reads `file` before file_ moves
// it.
TProjectBaselineError::TProjectBaselineError(TFault fault, std::string file, bool fileByTokens)
    : std::runtime_error(fault == TFault::Report ? "\"" + file + "\" is a json report, not a baseline file"
                                                 : "baseline \"" + file + "\" was made by another kind of search"),
      fault_(fault),
      file_(std::move(file)),
      fileByTokens_(fileByTokens)
{
}

QString ProjectBaselineErrorText(const TProjectBaselineError& error)
{
    const QString file = FromEngineText(error.File());
    if (error.Fault() == TProjectBaselineError::TFault::Report)
        return SubstituteArgs(SBaselineIstBericht(), {file});
    // The second argument is the kind that made the file, and the third is the kind of the search
    // at hand, which is always the other one.
    return SubstituteArgs(SBaselineArtFalsch(), {file, KindText(error.FileByTokens()), KindText(!error.FileByTokens())});
}

std::vector<std::string> SearchPaths(const tw::TSearchOptions& options)
{
    // A non-empty Paths wins; otherwise Path alone is used as a one-element list.
    return options.Paths.empty() ? std::vector<std::string>{options.Path} : options.Paths;
}

TSearchProject SearchProject(const tw::TSearchOptions& options)
{
    const std::vector<std::string> paths = SearchPaths(options);
    TSearchProject project;
    project.Settings = tw::FindProjectSettings(paths, options.UseFileList);
    project.Root = tw::ProjectRoot(paths, options.UseFileList, project.Settings);
    // Without a `baseline` key and with Root "/src/app", the file is
    // "/src/app/twinwatch-baseline.json".
    project.BaselineFile = project.Settings && project.Settings->Baseline
        ? *project.Settings->Baseline
        : (std::filesystem::path(project.Root) / DefaultBaselineName).string();
    return project;
}

std::shared_ptr<tw::TBaseline> LoadProjectBaseline(const std::string& file, bool byTokens, const std::string& root)
{
    auto baseline = std::make_shared<tw::TBaseline>(tw::reports::LoadBaseline(file));
    if (baseline->TokenForm != byTokens)
        throw TProjectBaselineError(TProjectBaselineError::TFault::OtherKind, file, baseline->TokenForm);
    // NameOf is set after the kind check, so the search names its files relative to this project's
    // root.
    baseline->NameOf = tw::reports::NamesFromRoot(root);
    return baseline;
}

std::string MarkBlocksKnown(const tw::TSearchResult& result, const std::set<std::uint32_t>& checkSums)
{
    const TSearchProject search = SearchProject(result.Options);
    const std::optional<tw::TProjectSettings>& project = search.Settings;
    const std::string& file = search.BaselineFile;
    const bool byTokens = result.Options.Form().Tokens();

    std::map<std::uint32_t, tw::TKnownBlock> blocks;
    std::error_code error;
    // If exists() fails, the error code is set and it returns false; the file is then treated as
    // missing and made anew.
    if (std::filesystem::exists(file, error)) {
        const tw::TBaseline known = tw::reports::LoadBaseline(file);
        // Both checks throw before anything is written.
        if (!known.CountsBlocks())
            throw TProjectBaselineError(TProjectBaselineError::TFault::Report, file, known.TokenForm);
        if (known.TokenForm != byTokens)
            throw TProjectBaselineError(TProjectBaselineError::TFault::OtherKind, file, known.TokenForm);
        // Blocks are keyed by checksum, so a newly marked block replaces a stored one with the
        // same checksum. The map also keeps them in ascending checksum order for writing.
        blocks = known.Blocks();
    }
    // Counted as --update-baseline counts them: the places of the block's pairs.
    std::vector<tw::TDupeListEntry> marked;
    std::copy_if(result.Entries.begin(), result.Entries.end(), std::back_inserter(marked),
                 [&](const tw::TDupeListEntry& entry) { return checkSums.contains(entry.CheckSum); });
    for (tw::TKnownBlock& block : tw::CountBlocks(marked, tw::reports::NamesFromRoot(search.Root)))
        blocks[block.CheckSum] = std::move(block);
    std::vector<tw::TKnownBlock> all;
    all.reserve(blocks.size());
    for (auto& [checkSum, block] : blocks)
        all.push_back(std::move(block));

    // The project file is read before anything is written, so that a fault leaves both as they were.
    std::optional<std::string> projectText;
    // The project file's text is read only when the project file exists and names no baseline yet,
    // because only then does it gain a `baseline` line.
    if (project && !project->Baseline) {
        tw::TFileBuffer buffer;
        buffer.Load(project->File);
        projectText = std::string(buffer.Text());
    }
    tw::reports::WriteBaselineFile(file, all, byTokens);
    if (projectText) {
        const std::filesystem::path folder = std::filesystem::path(project->Folder).lexically_normal();
        // For folder "/p" and file "/p/twinwatch-baseline.json", this gives
        // "twinwatch-baseline.json". When no relative form can be computed, the result is empty
        // and the full path is used instead.
        const std::string named = std::filesystem::path(file).lexically_normal().lexically_relative(folder).generic_string();
        tw::WriteOutputFile(project->File, WithBaselineLine(*projectText, named.empty() ? file : named));
    }
    return file;
}

std::string WithBaselineLine(std::string text, const std::string& value)
{
    std::string newline = "\n";
    // Any "\r\n" in the text makes CRLF the line end; bare "\r" with no "\n" makes CR; anything
    // else gets "\n".
    if (text.find("\r\n") != std::string::npos)
        newline = "\r\n";
    else if (text.find('\r') != std::string::npos && text.find('\n') == std::string::npos)
        newline = "\r";
    // Without this step, the added key would run on into the text's last line.
    if (!text.empty() && text.back() != '\n' && text.back() != '\r')
        text += newline;
    const std::vector<tw::TIniLine> lines = tw::ReadIniLines(text);
    const bool inSection = std::any_of(lines.begin(), lines.end(),
                                       [](const tw::TIniLine& line) { return line.Kind == tw::TIniLine::TKind::Section; });
    // A key before any section is a fault for the reader (tw::TProjectFault::OutsideSection), so a
    // text with no section line gets the project section's header first.
    if (!inSection)
        text += "[" + std::string(tw::ProjectSection) + "]" + newline;
    return text + "baseline = " + IniValue(value) + newline;
}
