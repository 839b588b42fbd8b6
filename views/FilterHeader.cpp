// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/FilterHeader.h"

#include "texts/FormTexts.h"
#include "views/models/ListProxy.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace {

// Side in pixels of the funnel button. ButtonRectIn shrinks it to the section's height less 2.
constexpr int ButtonSize = 16;

} // namespace

TFilterHeader::TFilterHeader(QWidget* parent) : TCaptionHeader(parent)
{
    // The button follows the mouse, also without a button pressed.
    viewport()->setMouseTracking(true);
}

bool TFilterHeader::IsFiltered(int logicalIndex) const
{
    // A column counts as filtered when the model reports a non-empty string for it under
    // FilterRole. Without a model, no column is filtered.
    return model() && !model()->headerData(logicalIndex, orientation(), TDupeListProxy::FilterRole).toString().isEmpty();
}

bool TFilterHeader::IsButtonShown(int logicalIndex) const
{
    // The button shows where there is room for it, on the hovered section or on any filtered one.
    return !ButtonRect(logicalIndex).isEmpty() && (logicalIndex == m_hoverSection || IsFiltered(logicalIndex));
}

QRect TFilterHeader::ButtonRectIn(const QRect& section) const
{
    // Clear of the grip at the right edge, and only where the caption keeps some room.
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    // Example with a grip margin of 4: a section 22 high gets a 16-pixel button and needs a width
    // of at least 36. A 100-wide section at x 0 puts it at x 80, y 3.
    const int size = std::min(ButtonSize, section.height() - 2);
    if (size <= 0 || section.width() < 2 * size + grip)
        return {};
    return QRect(section.right() - grip - size + 1, section.top() + (section.height() - size) / 2, size, size);
}

QRect TFilterHeader::ButtonRect(int logicalIndex) const
{
    // Out-of-range and hidden sections have no button; otherwise the section is taken in viewport
    // coordinates.
    if (logicalIndex < 0 || logicalIndex >= count() || isSectionHidden(logicalIndex))
        return {};
    return ButtonRectIn(QRect(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), viewport()->height()));
}

int TFilterHeader::ButtonAt(const QPoint& pos) const
{
    const int section = logicalIndexAt(pos);
    // The result is the section whose button lies under the point, or -1 when the point is over no
    // button.
    return section >= 0 && ButtonRect(section).contains(pos) ? section : -1;
}

QRect TFilterHeader::ReservedRoom(const QRect& section, int logicalIndex) const
{
    return logicalIndex == m_hoverSection || IsFiltered(logicalIndex) ? ButtonRectIn(section) : QRect();
}

int TFilterHeader::LastingRoom(int logicalIndex) const
{
    if (!IsFiltered(logicalIndex))
        return 0;
    // A filtered column keeps the button's width plus the grip margin even when it is not hovered.
    return ButtonSize + style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
}

void TFilterHeader::PaintReservedRoom(QPainter* painter, const QRect& room, int logicalIndex) const
{
    DrawButton(painter, room, IsFiltered(logicalIndex), m_hoverOnButton && logicalIndex == m_hoverSection);
}

void TFilterHeader::DrawButton(QPainter* painter, const QRect& button, bool filtered, bool hot) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (hot) {
        QColor shade = palette().color(QPalette::Highlight);
        // The hover shade is the highlight colour at alpha 60, drawn behind the funnel.
        shade.setAlpha(60);
        painter->setPen(Qt::NoPen);
        painter->setBrush(shade);
        painter->drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }
    // A funnel: filled on a filtered column, an outline elsewhere.
    const QRectF area = QRectF(button).adjusted(3, 3, -3, -3);
    // With a 16-pixel button, the 3-pixel inset leaves a 10-by-10 area and a neck of about 1.67
    // pixels on each side of the centre.
    const qreal neck = area.width() / 6;
    QPainterPath funnel;
    funnel.moveTo(area.left(), area.top());
    funnel.lineTo(area.right(), area.top());
    funnel.lineTo(area.center().x() + neck, area.top() + area.height() * 0.5);
    funnel.lineTo(area.center().x() + neck, area.bottom());
    funnel.lineTo(area.center().x() - neck, area.bottom() - area.height() * 0.15);
    funnel.lineTo(area.center().x() - neck, area.top() + area.height() * 0.5);
    funnel.closeSubpath();
    const QColor ink = filtered ? QColor(0, 0, 128) : palette().color(QPalette::ButtonText);
    painter->setPen(QPen(ink, 1.0));
    painter->setBrush(filtered ? QBrush(ink) : QBrush(Qt::NoBrush));
    painter->drawPath(funnel);
    painter->restore();
}

void TFilterHeader::SetHover(int section, bool onButton)
{
    // The header repaints only when the hovered section or the on-button state changes.
    if (section == m_hoverSection && onButton == m_hoverOnButton)
        return;
    m_hoverSection = section;
    m_hoverOnButton = onButton;
    viewport()->update();
}

void TFilterHeader::mousePressEvent(QMouseEvent* event)
{
    m_pressedButton = -1;
    const int section = event->button() == Qt::LeftButton ? ButtonAt(event->position().toPoint()) : -1;
    if (section < 0) {
        TCaptionHeader::mousePressEvent(event);
        return;
    }
    // The popup opens at once, as a drop-down does.
    m_pressedButton = section;
    event->accept();
    emit FilterButtonClicked(section);
}

void TFilterHeader::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressedButton >= 0) {
        m_pressedButton = -1;
        event->accept();
        return;
    }
    TCaptionHeader::mouseReleaseEvent(event);
}

void TFilterHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on the button is swallowed, so only its first press opens the popup.
    if (ButtonAt(event->position().toPoint()) >= 0) {
        event->accept();
        return;
    }
    TCaptionHeader::mouseDoubleClickEvent(event);
}

void TFilterHeader::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    SetHover(logicalIndexAt(pos), ButtonAt(pos) >= 0);
    TCaptionHeader::mouseMoveEvent(event);
}

bool TFilterHeader::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Leave:
        // Leaving the header clears the hover, so no button stays drawn on a column that is not
        // filtered.
        SetHover(-1, false);
        break;
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Over a button the filter tooltip is shown and the event consumed; elsewhere the base
        // header shows its own tooltips.
        if (ButtonAt(help->pos()) >= 0) {
            QToolTip::showText(help->globalPos(), FormTexts::meFilterColumn(), viewport());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return TCaptionHeader::viewportEvent(event);
}
