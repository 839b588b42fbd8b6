// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edit field of the path box: an editable combo box whose items are the paths
// searched last. Its drop-down belongs to the path box (a folder tree), so opening
// it (the arrow, F4, Alt+Down) only asks for it.

#include <QComboBox>

class TPathCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TPathCombo(QWidget* parent = nullptr);

    // Replaces the items by `paths`, keeping the text in the edit field.
    void SetItems(const QStringList& paths);

    void showPopup() override;

signals:
    void PopupRequested();
};
