#pragma once
// The folder filter of the path box, in front of a QFileSystemModel: every folder
// the box offers (in its completion, its drop-down tree and its "..." dialog) is
// asked about first. Files pass.

#include <QFileInfo>
#include <QSortFilterProxyModel>

class TFolderFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Whether a folder is offered: only folders that exist in the file system, not
    // the kernel's virtual ones.
    static bool AcceptsFolder(const QFileInfo& folder);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
};
