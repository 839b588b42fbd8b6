// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/MessageBoxes.h"

#include "texts/FormTexts.h"

#include <QMessageBox>

namespace {

// When this is non-null, MessageBoxes() returns it instead of the Qt dialogs.
IMessageBoxes* g_replacement = nullptr;

} // namespace

void TQtMessageBoxes::Warning(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QLatin1String(FixedTexts::WarningTitle), text, QMessageBox::Ok, parent);
    box.exec();
}

bool TQtMessageBoxes::Confirm(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QLatin1String(FixedTexts::ConfirmTitle), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Any result other than Yes counts as a refusal.
    return box.exec() == QMessageBox::Yes;
}

void TQtMessageBoxes::Error(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.exec();
}

IMessageBoxes& MessageBoxes()
{
    // The Qt implementation is built on the first call and kept for later calls.
    static TQtMessageBoxes standard;
    return g_replacement ? *g_replacement : standard;
}

IMessageBoxes* SetMessageBoxes(IMessageBoxes* boxes)
{
    // Returning the previous replacement lets a caller restore it later. Passing nullptr goes back
    // to the Qt boxes.
    IMessageBoxes* previous = g_replacement;
    g_replacement = boxes;
    return previous;
}
