// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The overview tab: how much of a search's code is duplicated, as a tree of its folders
// with their files (TOverviewModel), a bar beside each share, sorted by duplicated lines,
// most first, and sortable by every column.
//
// A double click on a file row, or Return on it, asks for that file's pairs
// (FileActivated); on a folder row it opens or closes the folder.

#include "views/DupeTreeView.h"

#include <QByteArray>

class QSortFilterProxyModel;
class TOverviewModel;

namespace tw {
struct TDuplicationFigures;
}

class TOverviewView : public TDupeTreeView {
    Q_OBJECT

public:
    explicit TOverviewView(QWidget* parent = nullptr);

    // Shows the figures of a search with the folder searched opened; the sorting chosen
    // stays.
    void SetFigures(const tw::TDuplicationFigures& figures);
    // Empty, as before the first search.
    void Clear();

    TOverviewModel* Model() const { return m_model; }
    QSortFilterProxyModel* Proxy() const { return m_proxy; }

signals:
    // The name of the file as the file system holds it.
    void FileActivated(const QByteArray& fileName);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Activate(const QModelIndex& index);

    TOverviewModel* m_model;
    QSortFilterProxyModel* m_proxy;
};
