// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CaptionHeader.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

// Between a caption and a control kept right of it.
constexpr int RoomGap = 2;

// The narrowest width at which cutting `caption` keeps its first `letters` characters,
// or all of it. Measured by the cut itself: it adds up the widths of the letters and of
// the "…" more exactly than horizontalAdvance, which may round them down.
int CutWidth(const QFontMetrics& metrics, const QString& caption, qsizetype letters)
{
    const bool whole = letters >= caption.size();
    const auto keeps = [&](int width) {
        const QString shown = metrics.elidedText(caption, Qt::ElideRight, width);
        return shown == caption || (!whole && shown.size() > letters);
    };
    const int advance = metrics.horizontalAdvance(whole ? caption : caption.left(letters) + QChar(0x2026));
    int width = std::max(0, advance - 2);
    while (width < advance + 8 && !keeps(width))
        ++width;
    return width;
}

} // namespace

TCaptionHeader::TCaptionHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

QRect TCaptionHeader::ReservedRoom(const QRect&, int) const
{
    return {};
}

int TCaptionHeader::LastingRoom(int) const
{
    return 0;
}

void TCaptionHeader::PaintReservedRoom(QPainter*, const QRect&, int) const {}

QFontMetrics TCaptionHeader::CaptionMetrics(int logicalIndex, const QStyleOptionHeader& option) const
{
    // The font the painter draws the caption in: the section's own (a filtered column's
    // is bold) over the header's, bold for a selected section as the style has it.
    QFont font = this->font();
    if (model()) {
        const QVariant own = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
        if (own.canConvert<QFont>())
            font = qvariant_cast<QFont>(own).resolve(font);
    }
    if (option.state & QStyle::State_On)
        font.setBold(true);
    return QFontMetrics(font, viewport());
}

void TCaptionHeader::PlaceIn(TSectionLayout& layout, const QRect& area) const
{
    QStyleOptionHeaderV2 option = layout.Option;
    option.rect = area;
    layout.Label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    layout.Arrow = option.sortIndicator != QStyleOptionHeader::None
        ? style()->subElementRect(QStyle::SE_HeaderArrow, &option, this)
        : QRect();
    const QFontMetrics metrics = CaptionMetrics(layout.LogicalIndex, option);
    QString text = metrics.elidedText(layout.Caption, Qt::ElideRight, std::max(0, layout.Label.width()));
    // "Ziel…" rather than "Ziel …".
    if (text != layout.Caption && text.size() >= 2 && text.at(text.size() - 2).isSpace())
        text.remove(text.size() - 2, 1);
    layout.Option.text = text;
    const QSize size(metrics.horizontalAdvance(text), metrics.height());
    layout.Text = text.isEmpty()
        ? QRect()
        : QStyle::alignedRect(option.direction, option.textAlignment, size, layout.Label).intersected(layout.Label);
}

TCaptionHeader::TSectionLayout TCaptionHeader::LayoutSection(const QRect& section, int logicalIndex) const
{
    TSectionLayout layout;
    layout.LogicalIndex = logicalIndex;
    initStyleOption(&layout.Option);
    initStyleOptionForIndex(&layout.Option, logicalIndex);
    layout.Option.rect = section;
    // The caption comes cut already; the style is not to cut it once more.
    layout.Option.textElideMode = Qt::ElideNone;
    layout.Caption = layout.Option.text;
    layout.Room = ReservedRoom(section, logicalIndex);
    PlaceIn(layout, section);
    if (layout.Room.isEmpty())
        return layout;
    // Where the caption and the sort mark end before the room anyway, they stay put.
    const QRect kept = layout.Room.adjusted(-RoomGap, 0, 0, 0);
    const bool clear = layout.Option.text == layout.Caption && !layout.Text.intersects(kept)
        && (layout.Arrow.isEmpty() || !layout.Arrow.intersects(kept));
    if (!clear)
        PlaceIn(layout, QRect(section.left(), section.top(), std::max(0, kept.left() - section.left()), section.height()));
    return layout;
}

QRect TCaptionHeader::SectionRect(int logicalIndex) const
{
    if (logicalIndex < 0 || logicalIndex >= count() || isSectionHidden(logicalIndex))
        return {};
    return QRect(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), viewport()->height());
}

QString TCaptionHeader::DisplayedCaption(int logicalIndex) const
{
    const QRect section = SectionRect(logicalIndex);
    return section.isEmpty() ? QString() : LayoutSection(section, logicalIndex).Option.text;
}

QRect TCaptionHeader::CaptionRect(int logicalIndex) const
{
    const QRect section = SectionRect(logicalIndex);
    return section.isEmpty() ? QRect() : LayoutSection(section, logicalIndex).Text;
}

int TCaptionHeader::CaptionWidth(int logicalIndex, bool whole) const
{
    if (!model() || logicalIndex < 0 || logicalIndex >= count())
        return 0;
    // The styles take fixed margins and the sort mark's room from a section: measured on a
    // wide section, they are what any width loses.
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = QRect(0, 0, 1000, std::max(height(), sizeHint().height()));
    const bool sorted = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
    if (!sorted)
        option.sortIndicator = QStyleOptionHeader::None;
    else if (option.sortIndicator == QStyleOptionHeader::None)
        option.sortIndicator = QStyleOptionHeader::SortDown;
    const int overhead = option.rect.width() - style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).width();
    const QString& caption = option.text;
    const int text = CutWidth(CaptionMetrics(logicalIndex, option), caption, whole ? caption.size() : 2);
    // A lasting room pushes the caption and the sort mark left of it, as LayoutSection does.
    const int lasting = LastingRoom(logicalIndex);
    return overhead + text + (lasting > 0 ? lasting + RoomGap : 0);
}

int TCaptionHeader::WholeCaptionWidth(int logicalIndex) const
{
    return CaptionWidth(logicalIndex, true);
}

int TCaptionHeader::ShortCaptionWidth(int logicalIndex) const
{
    return std::min(CaptionWidth(logicalIndex, true), CaptionWidth(logicalIndex, false));
}

void TCaptionHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    const TSectionLayout layout = LayoutSection(rect, logicalIndex);
    // The parts of a section as the styles draw them, each in a painter state of its own:
    // a header's drawing leaves a clip behind.
    painter->save();
    painter->setClipRect(rect);
    const QPointF origin = painter->brushOrigin();
    painter->setBrushOrigin(rect.topLeft());
    style()->drawControl(QStyle::CE_HeaderSection, &layout.Option, painter, this);
    painter->setBrushOrigin(origin);
    QStyleOptionHeaderV2 part = layout.Option;
    if (layout.Label.isValid()) {
        part.rect = layout.Label;
        painter->save();
        style()->drawControl(QStyle::CE_HeaderLabel, &part, painter, this);
        painter->restore();
    }
    if (!layout.Arrow.isEmpty()) {
        part.rect = layout.Arrow;
        painter->save();
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &part, painter, this);
        painter->restore();
    }
    if (!layout.Room.isEmpty())
        PaintReservedRoom(painter, layout.Room, logicalIndex);
    painter->restore();
}

bool TCaptionHeader::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int section = logicalIndexAt(help->pos());
        const QRect rect = SectionRect(section);
        if (!rect.isEmpty()) {
            const TSectionLayout layout = LayoutSection(rect, section);
            if (layout.Option.text != layout.Caption) {
                QToolTip::showText(help->globalPos(), layout.Caption, viewport(), rect);
                return true;
            }
        }
    }
    return QHeaderView::viewportEvent(event);
}
