// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The header of a comparison pane: a file name and its line range. Too narrow for both,
// it cuts the name in the middle, so that its start and the file's own name stay, and
// never the line range; the whole text stays text() and the tooltip.

#include <QLabel>

class THeaderLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Name, then Range right after it ("a.pas", " (10-20)").
    void SetParts(const QString& name, const QString& range);
    // What the label shows at its width now.
    QString DisplayedText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QString range_;
};
