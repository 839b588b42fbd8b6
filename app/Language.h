// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's language choice at start, with the error display the
// language service itself does not have.

#include <QStringList>

class QWidget;
class TLocalizer;

// Switches `localizer` to English when TLocalizer::WantsEnglish(arguments)
// (the first argument contains "/EN"). A failed switch is shown in a
// "Localizer Error" message box with the reason, and the program stays German.
// Returns true when English is now the current language.
bool ApplyCommandLineLanguage(TLocalizer& localizer, const QStringList& arguments, QWidget* parent = nullptr);
