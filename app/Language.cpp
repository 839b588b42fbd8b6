// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Language.h"

#include "settings/MessageBoxes.h"
#include "texts/FormTexts.h"
#include "texts/Localizer.h"

bool ApplyCommandLineLanguage(TLocalizer& localizer, const QStringList& arguments, QWidget* parent)
{
    // Without the English switch the localizer is left as it is and false is returned.
    if (!TLocalizer::WantsEnglish(arguments))
        return false;
    if (!localizer.SwitchTo(QStringLiteral("EN"))) {
        // The reason shown is the localizer's own LastError.
        MessageBoxes().Error(parent, QLatin1String(FixedTexts::LocalizerErrorTitle), localizer.LastError());
        return false;
    }
    return true;
}
