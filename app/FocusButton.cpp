// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FocusButton.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

void TFocusButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!isDefault() || !hasFocus())
        return;
    QStyleOptionButton button;
    initStyleOption(&button);
    // Only where the focus came by the keyboard, as the styles show it on other controls.
    if (!(button.state & QStyle::State_KeyboardFocusChange))
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(button);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &button, this);
    focus.backgroundColor = palette().color(QPalette::Button);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}
