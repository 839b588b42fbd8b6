// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/export/GridRows.h"

#include "reports/ListColumns.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTreeView>

#include <vector>

namespace {

// QVariant::toString gives plain digits for a number and an empty string for an invalid value, and
// toStdString encodes the result as UTF-8.
std::string ToUtf8(const QVariant& value)
{
    return value.toString().toStdString();
}

// Logical indexes of the columns the view shows, in on-screen order.
std::vector<int> VisibleColumns(const QTreeView* view)
{
    // Walks the header by visual position, so moved sections come out in screen order. For
    // example, sections 0, 1 and 2, with 2 dragged to the front and 1 hidden, give {2, 0}.
    const QHeaderView* header = view->header();
    std::vector<int> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !header->isSectionHidden(logical))
            columns.push_back(logical);
    }
    return columns;
}

// Depth first: each row is appended before its expanded children, so a child follows its parent
// directly in the sheet.
void AppendRows(const QTreeView* view, const QAbstractItemModel* model, const QModelIndex& parent,
                const std::vector<int>& columns, tw::XlsRows& rows)
{
    const int rowCount = model->rowCount(parent);
    // Asked per level, so a child level with fewer columns than the header gets empty cells there
    // and every row keeps the header's width.
    const int columnCount = model->columnCount(parent);
    for (int row = 0; row < rowCount; ++row) {
        if (view->isRowHidden(row, parent))
            continue;
        std::vector<std::string> cells;
        cells.reserve(columns.size());
        for (int column : columns) {
            if (column < columnCount)
                cells.push_back(ToUtf8(model->index(row, column, parent).data(Qt::DisplayRole)));
            else
                cells.emplace_back();
        }
        rows.push_back(std::move(cells));

        // The view expands rows through their first column.
        const QModelIndex index = model->index(row, 0, parent);
        // The recursion reads model->rowCount, so only children the model already holds are
        // written.
        if (view->isExpanded(index) && model->hasChildren(index))
            AppendRows(view, model, index, columns, rows);
    }
}

} // namespace

tw::XlsRows GridRows(const QTreeView* view)
{
    // The header row exists before the model is checked, so a view without a model still yields
    // one row.
    tw::XlsRows rows(1);
    const QAbstractItemModel* model = view->model();
    if (!model)
        return rows;

    const std::vector<int> columns = VisibleColumns(view);
    for (int column : columns)
        rows[0].push_back(ToUtf8(model->headerData(column, Qt::Horizontal, Qt::DisplayRole)));
    AppendRows(view, model, view->rootIndex(), columns, rows);
    return rows;
}

std::vector<std::size_t> GridNumberColumns(const QTreeView* view)
{
    std::vector<std::size_t> places;
    // Places are positions in the exported rows, not logical indexes: a number column at logical 5
    // that is shown third gives place 2.
    const std::vector<int> columns = VisibleColumns(view);
    for (std::size_t place = 0; place < columns.size(); ++place)
        if (tw::reports::IsIntegerColumn(columns[place]))
            places.push_back(place);
    return places;
}
