// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FolderFilterModel.h"

#include <QFileSystemModel>

TFolderFilterModel::TFolderFilterModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    // Sorting through the proxy compares names without regard to case.
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

bool TFolderFilterModel::AcceptsFolder(const QFileInfo& folder)
{
    // A path that no longer exists, or that names a file, is refused, so a typed or outdated entry
    // never shows as a folder.
    if (!folder.exists() || !folder.isDir())
        return false;
    static const QStringList virtualRoots = {QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev")};
    const QString path = folder.absoluteFilePath();
    // The root itself or a path below it is refused: "/proc/1" is, "/procfs" is not.
    for (const QString& root : virtualRoots)
        if (path == root || path.startsWith(root + QLatin1Char('/')))
            return false;
    return true;
}

bool TFolderFilterModel::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Under any other source model no row is filtered out.
    if (!files)
        return true;
    const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    return !info.isDir() || AcceptsFolder(info);
}

bool TFolderFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files)
        return QSortFilterProxyModel::lessThan(left, right);
    const bool leftIsFolder = files->isDir(left);
    // Folders sort before files before any column is compared.
    if (leftIsFolder != files->isDir(right))
        return leftIsFolder;
    // Size and date by value; their texts ("3 KiB", "141 KiB") would sort as words.
    switch (left.column()) {
    // In QFileSystemModel, column 1 is the size and column 3 the modification date.
    case 1: return files->size(left) < files->size(right);
    case 3: return files->lastModified(left) < files->lastModified(right);
    default: return QSortFilterProxyModel::lessThan(left, right);
    }
}
