// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/HeaderLabel.h"

#include <QPainter>
#include <QStyle>

// Both parts are kept for painting, while setText keeps the whole text for text() and the tooltip;
// update() is needed because paintEvent draws DisplayedText() and not text().
void THeaderLabel::SetParts(const QString& name, const QString& range)
{
    name_ = name;
    range_ = range;
    setText(name + range);
    setToolTip(text());
    update();
}

QString THeaderLabel::DisplayedText() const
{
    // The name gets whatever width the range leaves; the room is clamped at zero, so the range is
    // always drawn whole even when it alone is wider than the label.
    const int room = contentsRect().width() - fontMetrics().horizontalAdvance(range_);
    return fontMetrics().elidedText(name_, Qt::ElideMiddle, std::max(room, 0)) + range_;
}

void THeaderLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(),
                          DisplayedText(), foregroundRole());
}
