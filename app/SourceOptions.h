// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings of the options dialog as the search takes them.

#include "app/Settings.h"

#include "engine/Search.h"

#include <QStringList>

#include <string>
#include <vector>

// The extensions of a comma-separated list as typed. Throws std::invalid_argument naming
// the fault when it names no valid ending.
std::vector<std::string> ExtensionList(const QString& extensions);

// The patterns of Settings.Exclude: split at ";", blanks around each dropped, empty
// ones left out.
QStringList ExcludePatterns(const QString& exclude);

// Sets what the options dialog holds for a search: the file extensions, whole-file reading,
// exclude patterns and the options of edited copies. Throws std::invalid_argument naming
// the fault when Settings.Extensions names no valid ending.
void ApplySourceOptions(const TSettings& settings, tw::TSearchOptions& options);
