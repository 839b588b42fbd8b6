#pragma once
// Keeps the columns of a tree view stretched to the width of its viewport.
//
// When the viewport changes its width, every visible column is scaled by
// the same factor, so their proportions stay. When the user drags a column
// border, the difference is taken from (or given to) the column to its
// right, or to its left for the last column, so that the total still fits.
// Nothing happens while the view is hidden: widths set before the view is
// first shown are kept as they are and scaled when it appears.

#include <QObject>

class QTreeView;

class TColumnFitter : public QObject {
    Q_OBJECT

public:
    // Installs itself on `view`, which owns it.
    explicit TColumnFitter(QTreeView* view);

    // Scales the visible columns to the viewport's width now.
    void Fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SectionResized(int logicalIndex, int oldSize, int newSize);

    QTreeView* m_view;
    // Kept apart from the view: events still reach the filter while the view is destroyed.
    QObject* m_viewport;
    bool m_adjusting = false;
};
