// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SourceOptions.h"

#include "engine/SourceKinds.h"

#include <QFile>

#include <algorithm>

namespace {

// File names and patterns in the bytes the file system uses.
std::string FileSystemText(const QString& text)
{
    // QFile::encodeName gives the local 8-bit form Qt uses for file names, so extensions and
    // patterns end up in the same bytes as names on disk.
    return QFile::encodeName(text).toStdString();
}

} // namespace

std::vector<std::string> ExtensionList(const QString& extensions)
{
    return tw::ParseExtensionList(FileSystemText(extensions));
}

QStringList ExcludePatterns(const QString& exclude)
{
    QStringList patterns;
    // Splitting keeps empty parts: "a;;b; " yields a, an empty part, b and a blank, and only a and
    // b remain after trimming.
    for (const QString& part : exclude.split(QLatin1Char(';'))) {
        const QString pattern = part.trimmed();
        if (!pattern.isEmpty())
            patterns.append(pattern);
    }
    return patterns;
}

void ApplySourceOptions(const TSettings& settings, tw::TSearchOptions& options)
{
    // Set first, so when ExtensionList throws, no field of options has changed yet.
    options.Extensions = ExtensionList(settings.Extensions);
    options.WholeFile = settings.WholeFile;
    options.Exclude.clear();
    for (const QString& pattern : ExcludePatterns(settings.Exclude))
        options.Exclude.push_back(FileSystemText(pattern));
    options.SkipComments = settings.SkipComments;
    options.IgnoreIdentifiers = settings.IgnoreIdentifiers;
    options.IgnoreLiterals = settings.IgnoreLiterals;
    // A negative gap becomes 0 and any negative MinTokens becomes -1; other values pass through
    // unchanged.
    options.MaxGapLines = std::max(settings.MaxGapLines, 0);
    options.MinTokens = settings.MinTokens < 0 ? -1 : settings.MinTokens;
    options.EveryRun = settings.EveryRun;
}
