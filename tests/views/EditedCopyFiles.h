// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An original and two copies of it (tests/engine/EditedCopyFixture.h), for the tests of
// edited copies: c.pas is the original as it is. Searched with renamed identifiers and
// changed literals, a-c is an exact pair; a-b and b-c are renamed pairs of lines 4-9, or
// with a gap of one line allowed, similar pairs of lines 4-12 with line 10 as their gap.

#include "engine/Search.h"
#include "tests/engine/EditedCopyFixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

inline const QByteArray EditedOriginal = tw::test::EditedOriginalUnit;
inline const QByteArray EditedCopy = tw::test::EditedCopyUnit;

inline void WriteEditedCopyFile(const QString& fileName, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write test file %s", qPrintable(fileName));
}

// a.pas, b.pas and c.pas in Folder, made if need be.
inline void WriteEditedCopies(const QString& folder)
{
    WriteEditedCopyFile(folder + QStringLiteral("/a.pas"), EditedOriginal);
    WriteEditedCopyFile(folder + QStringLiteral("/b.pas"), EditedCopy);
    WriteEditedCopyFile(folder + QStringLiteral("/c.pas"), EditedOriginal);
}

// The search for edited copies in Folder: renamed identifiers, changed literals, gaps of up
// to MaxGapLines lines, pairs of 10 tokens or more.
inline tw::TSearchResult SearchEditedCopies(const QString& folder, int maxGapLines)
{
    tw::TSearchOptions options;
    options.Path = QFile::encodeName(folder).toStdString();
    options.IgnoreIdentifiers = true;
    options.IgnoreLiterals = true;
    options.MaxGapLines = maxGapLines;
    options.MinTokens = 10;
    tw::TSearchObserver quiet;
    return tw::RunSearch(options, quiet);
}

// Its pair from the file named Source to the file named Dest (their names without the
// folder); one without details when there is none.
inline tw::TDupeListEntry EditedCopyPair(const QString& folder, int maxGapLines, const QString& source,
                                         const QString& dest)
{
    const tw::TSearchResult result = SearchEditedCopies(folder, maxGapLines);
    for (const tw::TDupeListEntry& entry : result.Entries)
        if (entry.Source.FileName.ends_with("/" + source.toStdString())
            && entry.Dest.FileName.ends_with("/" + dest.toStdString()))
            return entry;
    return {};
}
