// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The project file (.twinwatch.ini, project/ProjectFile.h) of a search the window starts:
// its settings go before those of twinwatch.ini for that search.

#include "engine/Search.h"
#include "project/ProjectFile.h"

#include <QString>

// Looks for the project file of Options' path and, when there is one, sets its settings in
// Options and loads the baseline it names. The project file's name, or empty without one.
// Throws tw::TProjectFileError for a fault in it, tw::TFileError when it cannot be read,
// and what reading its baseline throws.
QString ApplyProjectFile(tw::TSearchOptions& options);

// A fault of a project file in the window's language: the file, the line and what is wrong.
QString ProjectFileErrorText(const tw::TProjectFileError& error);
