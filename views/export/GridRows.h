// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cells of a tree view exactly as it shows them, ready for the
// spreadsheet writer.

#include "reports/XlsWriter.h"

class QTreeView;

// Returns the table the view shows:
//
// - rows[0] holds the captions (header DisplayRole) of the visible columns in
//   their on-screen order; hidden columns are left out, moved columns appear
//   where the user moved them.
// - Then every row under the view's root index, in the order of the view's
//   model (so a proxy's current sort order and filter apply), not only the
//   selected ones. Rows hidden in the view (setRowHidden) are left out.
// - A row that is expanded in the view is followed by its child rows, and
//   so on for expanded children; children of collapsed rows are left out.
//   Child rows have the same columns as the top level; a column a child has
//   no cell for gives an empty cell.
// - Each cell is the DisplayRole text of the model (QVariant::toString, so
//   numbers come out as plain digits without group separators), in UTF-8.
//
// A view without a model gives a single, empty header row.
tw::XlsRows GridRows(const QTreeView* view);

// The places in GridRows' rows of the columns that hold numbers (Anzahl, Quelle von to
// Länge), for the writer to keep as numbers.
std::vector<std::size_t> GridNumberColumns(const QTreeView* view);
