// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status line of the main window. It never asks for more width than the window
// gives it: a text too long for the line, such as a deep file name while files are
// read, is cut in the middle (the start and the file name at the end say the most),
// and the whole text shows as its tooltip. A figure may stand at its right end, such as
// the share of duplicated code after a search: it is never cut, the text gives way.

#include <QLabel>

class TStatusLabel : public QLabel {
    Q_OBJECT
public:
    explicit TStatusLabel(QWidget* parent = nullptr);

    // The text as painted: text(), cut to the room the label's current width leaves it.
    QString DisplayedText() const;
    // The figure at the right end; empty for none.
    void SetFigure(const QString& figure);
    QString Figure() const { return m_figure; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Where the text and the figure are painted.
    QRect TextRect() const;
    QRect FigureRect() const;

    QString m_figure;
};
