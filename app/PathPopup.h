// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drop-down of the path box: the paths searched last on top, then the tree of
// folders and files from the computer's root "/", opened at the current path, with a
// button that brings the home folder into view. A click on a path (or Return) chooses
// it; Esc or a click outside closes the popup.

#include <QFrame>
#include <QTimer>

class QAbstractProxyModel;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QToolButton;
class QTreeView;

class TPathPopup : public QFrame {
    Q_OBJECT
public:
    // `folders` is the folder filter in front of `files`; neither is owned.
    TPathPopup(QFileSystemModel* files, QAbstractProxyModel* folders, QWidget* parent);

    // Shows the popup below `anchor` with `history` on top and the tree opened at `path`.
    void Open(QWidget* anchor, const QStringList& history, const QString& path);
    // Opens the tree down to `path` (a file or folder) and makes it the current item.
    void ShowInTree(const QString& path);
    // The path of a tree item: absolute, native, a folder ending with a separator.
    QString PathAt(const QModelIndex& index) const;

    QTreeView* Tree() const { return m_tree; }
    QListWidget* HistoryList() const { return m_history; }
    QToolButton* HomeButton() const { return m_home; }

signals:
    void PathChosen(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Choose(const QString& path);
    void Retranslate();

    QFileSystemModel* m_files;
    QAbstractProxyModel* m_folders;
    QLabel* m_historyLabel;
    QListWidget* m_history;
    QToolButton* m_home;
    QTreeView* m_tree;
    // The item the tree keeps in view while folders are read.
    QString m_pending;
    QTimer m_follow;
};
