// SPDX-License-Identifier: GPL-3.0-or-later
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
//
// Floors (SetFloors) keep columns readable: sets of least widths, from the one
// wished for most to the one needed at the very least. While the first set
// fits the viewport, no stretching column is narrower than its floor there
// and the others share the rest in their proportions. Where it does not fit,
// the columns go from the widths of one set towards those of the next,
// every column giving up the same share of what it has to lose, until the
// widths fill the viewport; where not even the last set fits, every column
// keeps its last floor and the view scrolls. A column dragged narrower than
// its floor stays so until the next fit; its neighbour never gets narrower
// than its last floor by the drag.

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
    // Sets the floors, each indexed by logical column (a missing one is 0), and fits anew.
    void SetFloors(std::vector<std::vector<int>> floors);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SectionResized(int logicalIndex, int oldSize, int newSize);
    bool IsFixed(int logicalIndex) const { return m_fixed.contains(logicalIndex); }
    void TakeShownWidthsAsGiven();
    int Floor(std::size_t set, int logicalIndex) const;
    // The widths of `sections` (left to right) that fill `available`.
    std::vector<int> Widths(const std::vector<int>& sections, int available) const;
    // `available` shared in proportion to the given widths, no column below its first floor.
    std::vector<int> Proportional(const std::vector<int>& sections, int available) const;

    QTreeView* m_view;
    // Kept apart from the view: events still reach the filter while the view is destroyed.
    QObject* m_viewport;
    QList<int> m_fixed;
    // The width each column was given, by logical index.
    std::vector<int> m_given;
    std::vector<std::vector<int>> m_floors;
    bool m_adjusting = false;
};
