/*
 * Names the settings file: a test name when one was set, otherwise the executable's path with its
 * extension swapped for .ini, in native separators. It also gives the executable's folder with a
 * trailing separator.
 */
#include "app/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace {

QString& TestFileName()
{
    static QString name;
    return name;
}

} // namespace

QString ChangeFileExt(const QString& fileName, const QString& extension)
{
    qsizetype nameStart = fileName.lastIndexOf(u'/') + 1;
#ifdef Q_OS_WIN
    nameStart = std::max({nameStart, fileName.lastIndexOf(u'\\') + 1, fileName.lastIndexOf(u':') + 1});
#endif
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Only a dot inside the last component counts. On Windows, C:\Tools\Scan.exe has nameStart 9
    // and dot 13, giving C:\Tools\Scan. With no dot, lastIndexOf gives -1, which is below
    // nameStart, so the whole name is kept.
    const QString stem = dot >= nameStart ? fileName.left(dot) : fileName;
    return stem + extension;
}

QString SettingsFileName()
{
    if (!TestFileName().isEmpty())
        return TestFileName();
    return QDir::toNativeSeparators(ChangeFileExt(QCoreApplication::applicationFilePath(), QStringLiteral(".ini")));
}

void SetSettingsFileNameForTesting(const QString& fileName)
{
    TestFileName() = fileName;
}

QString ExecutableFolder()
{
    QString folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}
