// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

// A function-local static, so the override starts empty on first use; an empty name means that no
// test has set one, which SettingsFileName checks before deriving anything.
QString& TestFileName()
{
    static QString name;
    return name;
}

// The checks run in order: a twinwatch.portable file beside the executable makes the copy portable
// whatever else holds. Otherwise the folder must match one of the listed folders, or have the
// bin-beside-share/applications layout.
bool IsInstalled(const QFileInfo& executable, const QStringList& installedFolders)
{
    const QDir folder = executable.absoluteDir();
    if (folder.exists(QStringLiteral("twinwatch.portable")))
        return false;
    // Both sides are compared as canonical paths, so a link to /usr/bin or a path with "." or ".."
    // still matches.
    const QString canonical = folder.canonicalPath();
    for (const QString& installed : installedFolders) {
        // canonicalPath gives an empty string for a folder that does not exist, so the isEmpty
        // test keeps two missing folders from comparing equal.
        const QString candidate = QDir(installed).canonicalPath();
        if (!candidate.isEmpty() && candidate == canonical)
            return true;
    }
    // `cmake --install --prefix` into any folder puts the desktop entry beside bin/.
    return folder.dirName() == QLatin1String("bin") &&
           QFileInfo::exists(folder.filePath(QStringLiteral("../share/applications/twinwatch.desktop")));
}

} // namespace

QString ChangeFileExt(const QString& fileName, const QString& extension)
{
    // nameStart is one past the last separator, or 0 when there is none, so a dot counts only in
    // the last path component: for "/opt/tw.d/scan", nameStart is 10 and the dot is at 7, so the
    // whole name is kept and ".ini" is appended.
    qsizetype nameStart = fileName.lastIndexOf(u'/') + 1;
#ifdef Q_OS_WIN
    // On Windows, a backslash or a drive colon also ends the folder part, and the largest of the
    // three positions wins.
    nameStart = std::max({nameStart, fileName.lastIndexOf(u'\\') + 1, fileName.lastIndexOf(u':') + 1});
#endif
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString stem = dot >= nameStart ? fileName.left(dot) : fileName;
    return stem + extension;
}

QString SettingsFileName()
{
    // A name set for tests wins; otherwise the name is derived anew on each call from the running
    // executable and the user's configuration folder.
    if (!TestFileName().isEmpty())
        return TestFileName();
    return SettingsFileFor(QCoreApplication::applicationFilePath(), InstalledProgramFolders(),
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QStringList InstalledProgramFolders()
{
    return {QStringLiteral(TWINWATCH_INSTALL_BINDIR), QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin"),
            QStringLiteral("/bin")};
}

QString SettingsFileFor(const QString& executable, const QStringList& installedFolders, const QString& configHome)
{
    const QFileInfo info(executable);
    if (!IsInstalled(info, installedFolders))
        return QDir::toNativeSeparators(ChangeFileExt(info.absoluteFilePath(), QStringLiteral(".ini")));
    // The user may not write the program folder (and root must not): settings are per user.
    const QDir folder(QDir(configHome).filePath(QStringLiteral("twinwatch")));
    // The per-user folder is made here, with any missing parents, so that the caller only has to
    // create the file itself.
    folder.mkpath(QStringLiteral("."));
    return QDir::toNativeSeparators(folder.filePath(ChangeFileExt(info.fileName(), QStringLiteral(".ini"))));
}

void SetSettingsFileNameForTesting(const QString& fileName)
{
    TestFileName() = fileName;
}

QString ExecutableFolder()
{
    // The separator is added only when it is missing, so a path that already ends in one, such as
    // a root folder, does not get two.
    QString folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}
