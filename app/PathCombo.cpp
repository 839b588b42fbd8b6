// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PathCombo.h"

TPathCombo::TPathCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

// clear() would also empty the edit field, so the text is saved first. Setting index -1 keeps the
// first item from replacing the text that is restored afterwards.
void TPathCombo::SetItems(const QStringList& paths)
{
    const QString text = currentText();
    clear();
    addItems(paths);
    setCurrentIndex(-1);
    setEditText(text);
}

// No list of its own is shown; the path box answers the request with its popup.
void TPathCombo::showPopup()
{
    emit PopupRequested();
}
