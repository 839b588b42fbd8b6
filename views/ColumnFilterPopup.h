// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small popup in which the user types the filter of one list column.
//
// It is headed by the column's caption and holds a single line edit; every
// change of its text becomes the column's filter at once, an empty text
// removes it. Return or Esc closes the popup, the filter stays. The owner may
// add menu actions below (such as removing every filter).

#include <QMenu>

class QLabel;
class QLineEdit;
class TDupeListProxy;

class TColumnFilterPopup : public QMenu {
    Q_OBJECT

public:
    TColumnFilterPopup(TDupeListProxy* proxy, QWidget* parent);

    // Shows the popup for `column` at `globalPos`, with the column's
    // current filter selected in the line edit.
    void Open(int column, const QPoint& globalPos);
    // Prepares the popup for `column` without showing it.
    void SetColumn(int column);

    int Column() const { return m_column; }
    QLineEdit* Editor() const { return m_editor; }
    QLabel* Caption() const { return m_caption; }

protected:
    // A popup menu leaves the shortcuts of its actions to no one; here they
    // work, as the menu shows them beside the actions.
    void keyPressEvent(QKeyEvent* event) override;

private:
    TDupeListProxy* m_proxy;
    QLabel* m_caption;
    QLineEdit* m_editor;
    int m_column = -1;
};
