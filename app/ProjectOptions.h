// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The project file (.twinwatch.ini, project/ProjectFile.h) of a search the window starts:
// its settings go before those of twinwatch.ini for that search.

#include "engine/Search.h"
#include "project/ProjectFile.h"

#include <QString>

#include <optional>
#include <string>

// What the project of a search gives beyond the search's own options.
struct TRunProject {
    QString File;     // the project file, or empty without one
    std::string Root; // the project root, which reports for CI services name files from
    std::optional<double> Threshold;
    std::optional<bool> Gitignore;
};

// Looks for the project file of Options' path and, when there is one, sets its settings in
// Options. Loads the project's baseline file (app/ProjectBaseline.h: the one the project
// file names, else twinwatch-baseline.json in the project root) when it exists. Throws
// tw::TProjectFileError for a fault in the project file, tw::TFileError when it cannot be
// read, and what LoadProjectBaseline throws.
TRunProject ApplyProjectFile(tw::TSearchOptions& options);

// A fault of a project file in the window's language: the file, the line and what is wrong.
QString ProjectFileErrorText(const tw::TProjectFileError& error);
