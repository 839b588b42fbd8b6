// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A horizontal header whose captions never spill over the edges of their sections: a
// caption too long for its section is cut at its end with "…" and shows whole as the
// section's tooltip. A derived header may keep room at the right end of a section for a
// control of its own (ReservedRoom); the caption and the sort mark then stay left of it.
// A caption that already ends before that room stays where it is, so that it does not
// move whenever the control comes and goes.

#include <QHeaderView>
#include <QStyleOptionHeaderV2>

class TCaptionHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit TCaptionHeader(QWidget* parent = nullptr);

    // The caption as section `logicalIndex` shows it now: whole, or cut with "…".
    QString DisplayedCaption(int logicalIndex) const;
    // Where that text is drawn, in viewport coordinates; empty for a hidden section.
    QRect CaptionRect(int logicalIndex) const;
    // The narrowest width at which section `logicalIndex` shows its caption whole: with
    // room for the sort mark while the column is sorted by, and for the room the section
    // keeps for good (LastingRoom).
    int WholeCaptionWidth(int logicalIndex) const;
    // The width at which the section shows at least the first letters of its caption,
    // beside the room it keeps for good.
    int ShortCaptionWidth(int logicalIndex) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    bool viewportEvent(QEvent* event) override;

    // The room kept from the caption at the right end of `section` now; empty for none.
    virtual QRect ReservedRoom(const QRect& section, int logicalIndex) const;
    // The width of the room the section keeps whatever the mouse does; 0 for none.
    virtual int LastingRoom(int logicalIndex) const;
    // Draws what sits in `room`, over the section's background.
    virtual void PaintReservedRoom(QPainter* painter, const QRect& room, int logicalIndex) const;

private:
    struct TSectionLayout {
        QStyleOptionHeaderV2 Option; // the whole section, its text the caption as shown
        QRect Label;                 // where the style puts the caption
        QRect Text;                  // the caption's text within it
        QRect Arrow;                 // the sort mark, empty when there is none
        QRect Room;                  // ReservedRoom
        QString Caption;             // the caption whole
        int LogicalIndex = -1;
    };
    TSectionLayout LayoutSection(const QRect& section, int logicalIndex) const;
    // The label and sort mark of the section as if it were `area` wide.
    void PlaceIn(TSectionLayout& layout, const QRect& area) const;
    QRect SectionRect(int logicalIndex) const;
    // The width at which the section shows its caption whole, or its first letters.
    int CaptionWidth(int logicalIndex, bool whole) const;
    QFontMetrics CaptionMetrics(int logicalIndex, const QStyleOptionHeader& option) const;
};
