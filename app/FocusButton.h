// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A push button that shows where the keyboard focus is in every style. Some styles
// (Fusion) tell a focused button only by the colour of its outline, which a default
// button wears anyway: focused by the keyboard, a default button draws the style's
// focus frame over its face as well.

#include <QPushButton>

class TFocusButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
