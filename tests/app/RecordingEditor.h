// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in for the user's editor: a real program (a shell script that the tests start
// without a shell) that writes the arguments it got, each ended by a NUL, to the file
// "args" beside itself.

#include "tests/settings/TestFiles.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

inline QString WriteRecordingEditor(const QTemporaryDir& dir)
{
    const QString name = dir.filePath(QStringLiteral("editor"));
    WriteBytes(name, "#!/bin/sh\n"
                     "out=\"$(dirname \"$0\")/args\"\n"
                     ": > \"$out.part\"\n"
                     "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$out.part\"; done\n"
                     "mv \"$out.part\" \"$out\"\n");
    QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return name;
}

inline QStringList RecordedArguments(const QTemporaryDir& dir)
{
    QByteArray data = ReadBytes(dir.filePath(QStringLiteral("args")));
    data.chop(1);
    QStringList arguments;
    for (const QByteArray& argument : data.split('\0'))
        arguments.append(QString::fromUtf8(argument));
    return arguments;
}

