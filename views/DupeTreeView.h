// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tree view of the result grid: read-only rows, incremental search in
// the focused column, a tooltip with the full text of a clipped cell, and
// the clicks the grid acts on.
//
// Which rows are data rows (pairs) is the owner's to say (SetDataRowTest;
// by default every row). On a data row the view
//   - reports a double click with the left button and no modifier key as
//     DataCellDoubleClicked and swallows every double click, with or
//     without modifiers;
//   - reports a left click with exactly Ctrl held (no Shift, no Alt),
//     pressed and released on the same cell, as DataCellCtrlClicked and
//     swallows it.
// Other clicks, and every click on other rows, are the view's as usual, except
// that only the left button opens or closes a row: a right click on the expand
// button is there for the popup menu.

#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QTreeView>

#include <functional>

class TDupeTreeView : public QTreeView {
    Q_OBJECT

public:
    // How a cell too narrow for its text cuts it: file names in the middle, so that the
    // file's own name stays seen; the rest at the end.
    static Qt::TextElideMode ElideModeOf(int column);
    explicit TDupeTreeView(QWidget* parent = nullptr);

    void SetDataRowTest(std::function<bool(const QModelIndex&)> test);
    bool IsDataRow(const QModelIndex& index) const;

    // Typing searches the focused column: the first row at or after the
    // focused one (wrapping around) whose text starts with the typed text,
    // ignoring letter case, becomes the focused row. Keys typed within the
    // application's keyboard input interval add to the text; the same key
    // repeated moves on to the next match. An empty `search` starts over.
    void keyboardSearch(const QString& search) override;

    // The full text of the cell when the view shows it clipped, else empty.
    QString ClippedCellText(const QModelIndex& index) const;

signals:
    void DataCellDoubleClicked(const QModelIndex& index);
    void DataCellCtrlClicked(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Whether `pos` lies on the expand button (the indentation) of a row.
    bool IsOnExpandButton(const QPoint& pos) const;
    QModelIndex FirstVisibleIndex(int column) const;
    QModelIndex NextVisibleIndex(const QModelIndex& index, int column) const;

    std::function<bool(const QModelIndex&)> m_isDataRow;
    QPersistentModelIndex m_ctrlPressed;
    QString m_searchText;
    QElapsedTimer m_searchTimer;
};
