// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StatusLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

TStatusLabel::TStatusLabel(QWidget* parent) : QLabel(parent)
{
    // Without this the layout would widen the whole window to the longest text shown.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TStatusLabel::SetFigure(const QString& figure)
{
    // Setting the same figure again costs no repaint.
    if (figure == m_figure)
        return;
    m_figure = figure;
    update();
}

QRect TStatusLabel::FigureRect() const
{
    const QRect all = contentsRect();
    // With no figure, the rect is zero wide at the right edge of the contents.
    if (m_figure.isEmpty())
        return QRect(all.right() + 1, all.top(), 0, all.height());
    // A pixel more than the advance: the text is drawn at fractional positions.
    const int width = std::min(fontMetrics().horizontalAdvance(m_figure) + 1, all.width());
    // The width is capped at the contents width, so the figure never reaches past the label;
    // visualRect mirrors the rect to the left end in right-to-left layouts.
    return QStyle::visualRect(layoutDirection(), all,
                              QRect(all.right() + 1 - width, all.top(), width, all.height()));
}

QRect TStatusLabel::TextRect() const
{
    const QRect all = contentsRect();
    if (m_figure.isEmpty())
        return all;
    // Three blanks between the text and the figure.
    const int room = all.width() - FigureRect().width() - 3 * fontMetrics().horizontalAdvance(QLatin1Char(' '));
    return QStyle::visualRect(layoutDirection(), all, QRect(all.left(), all.top(), std::max(0, room), all.height()));
}

QString TStatusLabel::DisplayedText() const
{
    // Uses the same TextRect as paintEvent, so this is exactly the text on screen, with its middle
    // replaced by an ellipsis when it does not fit.
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, TextRect().width());
}

void TStatusLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, TextRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), DisplayedText(), foregroundRole());
    if (!m_figure.isEmpty())
        style()->drawItemText(&painter, FigureRect(), Qt::AlignVCenter | Qt::AlignRight, palette(), isEnabled(),
                              m_figure, foregroundRole());
}

bool TStatusLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Shows the full text only when it was cut, and hideText removes a tooltip left from an
        // earlier hover. Returning true keeps QLabel from showing its own toolTip().
        if (DisplayedText() != text())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}
