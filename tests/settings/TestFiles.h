// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Raw file access for the tests: the ini layer promises byte-exact files.

#include <QByteArray>
#include <QFile>
#include <QString>

inline void WriteBytes(const QString& fileName, const QByteArray& data)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write test file %s", qPrintable(fileName));
}

inline QByteArray ReadBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

#include "settings/SettingsFile.h"

#include <QTemporaryDir>

// A settings file of its own: while the object lives, the program's settings file is a
// fresh file in a temporary folder.
class TScratchSettingsFile {
public:
    TScratchSettingsFile() { SetSettingsFileNameForTesting(Name()); }
    ~TScratchSettingsFile() { SetSettingsFileNameForTesting({}); }
    TScratchSettingsFile(const TScratchSettingsFile&) = delete;
    TScratchSettingsFile& operator=(const TScratchSettingsFile&) = delete;

    QString Name() const { return m_dir.filePath(QStringLiteral("twinwatch.ini")); }

private:
    QTemporaryDir m_dir;
};
