// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ErrorDisplay.h"

#include "app/ProjectBaseline.h"
#include "app/ProjectOptions.h"
#include "reports/Baseline.h"
#include "texts/PrjConst.h"

#include "settings/MessageBoxes.h"

#include "texts/FormTexts.h"

#include <QString>

#include <new>

void ShowErrorMessage(QWidget* parent, const std::exception& error)
{
    QString text;
    // The checks run in this order: project file and baseline errors get texts built from their
    // own fields, out of memory gets a fixed text, and any other error shows its what() read in
    // the local 8-bit encoding.
    if (dynamic_cast<const std::bad_alloc*>(&error))
        text = QStringLiteral("Out of memory");
    else if (const auto* project = dynamic_cast<const tw::TProjectFileError*>(&error))
        text = ProjectFileErrorText(*project);
    else if (const auto* baseline = dynamic_cast<const TProjectBaselineError*>(&error))
        text = ProjectBaselineErrorText(*baseline);
    else if (dynamic_cast<const tw::reports::TBaselineError*>(&error))
        text = SubstituteArgs(SBaselineUnbrauchbar(), {QString::fromLocal8Bit(error.what())});
    else
        text = QString::fromLocal8Bit(error.what());
    // The box carries the main window's caption as its title.
    MessageBoxes().Error(parent, FormTexts::frmAnalyse(), text);
}
