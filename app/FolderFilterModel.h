// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder filter of the path box, in front of a QFileSystemModel: every folder
// the box offers (in its completion, its drop-down tree and its "..." dialog) is
// asked about first. Files pass. Where it sorts (the dialog sorts through it), folders
// come before files, as the file system model itself keeps them.

#include <QFileInfo>
#include <QSortFilterProxyModel>

class TFolderFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TFolderFilterModel(QObject* parent = nullptr);

    // Whether a folder is offered: only folders that exist in the file system, not
    // the kernel's virtual ones.
    static bool AcceptsFolder(const QFileInfo& folder);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
