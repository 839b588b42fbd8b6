// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status line of the main window. It never asks for more width than the window
// gives it: a text too long for the line, such as a deep file name while files are
// read, is cut in the middle (the start and the file name at the end say the most),
// and the whole text shows as its tooltip.

#include <QLabel>

class TStatusLabel : public QLabel {
    Q_OBJECT
public:
    explicit TStatusLabel(QWidget* parent = nullptr);

    // The text as painted: text(), cut to the label's current width.
    QString DisplayedText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
