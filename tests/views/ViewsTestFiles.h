// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small Pascal files for the view tests, written into a temporary folder.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>

// Writes `data` as it is; returns the file's full name.
inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString fileName = dir.filePath(name);
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write test file %s", qPrintable(fileName));
    return fileName;
}

// The bytes the views open a file by, for a name that is valid UTF-8.
inline QByteArray FileBytes(const QString& fileName)
{
    return QFile::encodeName(fileName);
}

// Lines "<stem>1 := 1;" .. "<stem>N := N;", each ended by "\n".
inline QByteArray Code(const QByteArray& stem, int count, const QByteArray& indent = "  ")
{
    QByteArray text;
    for (int k = 1; k <= count; ++k)
        text += indent + stem + QByteArray::number(k) + " := " + QByteArray::number(k) + ";\n";
    return text;
}

// Lines "line 1" .. "line N", each ended by "\n" unless `lastBreak` is false.
inline QByteArray NumberedLines(int count, bool lastBreak = true)
{
    QByteArray text;
    for (int k = 1; k <= count; ++k) {
        text += "line " + QByteArray::number(k);
        if (k < count || lastBreak)
            text += '\n';
    }
    return text;
}
