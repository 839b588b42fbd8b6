// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ErrorDisplay.h"

#include "settings/MessageBoxes.h"

#include "texts/FormTexts.h"

#include <QString>

#include <new>

void ShowErrorMessage(QWidget* parent, const std::exception& error)
{
    const QString text = dynamic_cast<const std::bad_alloc*>(&error) ? QStringLiteral("Out of memory")
                                                                     : QString::fromLocal8Bit(error.what());
    MessageBoxes().Error(parent, FormTexts::frmAnalyse(), text);
}
