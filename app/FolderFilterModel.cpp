#include "app/FolderFilterModel.h"

#include <QFileSystemModel>

bool TFolderFilterModel::AcceptsFolder(const QFileInfo& folder)
{
    if (!folder.exists() || !folder.isDir())
        return false;
    static const QStringList virtualRoots = {QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev")};
    const QString path = folder.absoluteFilePath();
    for (const QString& root : virtualRoots)
        if (path == root || path.startsWith(root + QLatin1Char('/')))
            return false;
    return true;
}

bool TFolderFilterModel::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files)
        return true;
    const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    return !info.isDir() || AcceptsFolder(info);
}
