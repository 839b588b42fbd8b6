// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The column header of the result list, with a filter button in every
// section as data grids have: a small funnel at the right end of the section.
// It shows while the mouse is over the section, and always on a column that
// has a filter (header data TDupeListProxy::FilterRole not empty), drawn
// filled there. The caption and the sort mark keep left of it, cut with "…"
// where they must be. A left click on it asks for the column's filter
// (FilterButtonClicked) and does not sort; the rest of the section sorts and
// resizes as usual.

#include "views/CaptionHeader.h"

class TFilterHeader : public TCaptionHeader {
    Q_OBJECT

public:
    explicit TFilterHeader(QWidget* parent = nullptr);

    // Whether section `logicalIndex` shows its filter button now.
    bool IsButtonShown(int logicalIndex) const;
    // Where the button of section `logicalIndex` is, in viewport coordinates;
    // empty when the section is too narrow to hold one.
    QRect ButtonRect(int logicalIndex) const;
    // Whether the section has a filter.
    bool IsFiltered(int logicalIndex) const;

signals:
    void FilterButtonClicked(int logicalIndex);

protected:
    QRect ReservedRoom(const QRect& section, int logicalIndex) const override;
    int LastingRoom(int logicalIndex) const override;
    void PaintReservedRoom(QPainter* painter, const QRect& room, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QRect ButtonRectIn(const QRect& section) const;
    int ButtonAt(const QPoint& pos) const;
    void SetHover(int section, bool onButton);
    void DrawButton(QPainter* painter, const QRect& button, bool filtered, bool hot) const;

    int m_hoverSection = -1;
    bool m_hoverOnButton = false;
    // The section whose button took the last press; its release must not sort.
    int m_pressedButton = -1;
};
