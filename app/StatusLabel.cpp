// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StatusLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

TStatusLabel::TStatusLabel(QWidget* parent) : QLabel(parent)
{
    // Without this the layout would widen the whole window to the longest text shown.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString TStatusLabel::DisplayedText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void TStatusLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), DisplayedText(), foregroundRole());
}

bool TStatusLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (DisplayedText() != text())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}
