#pragma once
// Keeps the columns of a tree view stretched to the width of its viewport.
//
// The fitter remembers the widths the columns were given: set while the view
// is hidden (the design widths, the stored widths of the last session) or
// dragged by the user. Every time the viewport changes its width, the
// stretching columns are laid out anew from those given widths, in their
// proportions, so that repeated starts, resizes and the sizes a window passes
// through while it is being shown never add up to a drift. Fixed columns
// keep their width and leave the rest to the others.
//
// When the user drags the border of a stretching column, the difference is
// taken from (or given to) the stretching column to its right, or to its
// left for the last one, so that the total still fits; the widths then shown
// become the given ones. Dragging a fixed column makes the stretching ones
// share what is left.

#include <QList>
#include <QObject>

#include <vector>

class QTreeView;

class TColumnFitter : public QObject {
    Q_OBJECT

public:
    // Installs itself on `view`, which owns it. Call it after the view has
    // its model and its first widths.
    explicit TColumnFitter(QTreeView* view, QList<int> fixedColumns = {});

    // Lays the stretching columns out over the viewport's width now.
    void Fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SectionResized(int logicalIndex, int oldSize, int newSize);
    bool IsFixed(int logicalIndex) const { return m_fixed.contains(logicalIndex); }
    void TakeShownWidthsAsGiven();

    QTreeView* m_view;
    // Kept apart from the view: events still reach the filter while the view is destroyed.
    QObject* m_viewport;
    QList<int> m_fixed;
    // The width each column was given, by logical index.
    std::vector<int> m_given;
    bool m_adjusting = false;
};
