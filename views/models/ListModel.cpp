// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/models/ListModel.h"

#include <algorithm>

TDupeListModel::TDupeListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TDupeListModel::SetRows(QList<TDupeRow> rows)
{
    beginResetModel();
    // Swapping takes the new rows without copying them, and the old rows leave with the parameter.
    m_rows.swap(rows);
    // Counted once here so that KnownCount() costs nothing; MarkKnown then keeps the count current
    // row by row.
    m_knownCount =
        static_cast<int>(std::count_if(m_rows.cbegin(), m_rows.cend(), [](const TDupeRow& row) { return row.Known; }));
    // The checksum index described the old rows, so it is dropped; the next RowsWithCheckSum call
    // rebuilds it for the new ones.
    m_rowsByCheckSum.clear();
    m_rowsByCheckSumMade = false;
    endResetModel();
}

void TDupeListModel::Clear()
{
    SetRows({});
}

void TDupeListModel::MarkKnown(const QSet<QString>& checkSums)
{
    for (const QString& checkSum : checkSums) {
        for (int row : RowsWithCheckSum(checkSum)) {
            // A row that is already Known is skipped, so m_knownCount never counts it twice and no
            // signal is sent for a change that did not happen. A checksum with no rows gives the
            // empty list, so it does nothing.
            if (m_rows[row].Known)
                continue;
            m_rows[row].Known = true;
            ++m_knownCount;
            // Covers every column of the row, since the grey foreground applies to all of them.
            emit dataChanged(index(row, 0), index(row, colGridCount - 1));
        }
    }
}

const QList<int>& TDupeListModel::RowsWithCheckSum(const QString& checkSum) const
{
    // A static empty list lets a miss return a reference like a hit does.
    static const QList<int> none;
    if (!m_rowsByCheckSumMade) {
        m_rowsByCheckSum.reserve(m_rows.size());
        for (int row = 0; row < m_rows.size(); ++row)
            m_rowsByCheckSum[m_rows[row].CheckSum].append(row);
        m_rowsByCheckSumMade = true;
    }
    const auto found = m_rowsByCheckSum.constFind(checkSum);
    return found == m_rowsByCheckSum.cend() ? none : *found;
}

int TDupeListModel::FindRecord(const TDupeRow& pair) const
{
    // Only the rows sharing the pair's "#" are tried, and the first that is SamePair in record
    // order wins.
    for (int row : RowsWithCheckSum(pair.CheckSum)) {
        if (m_rows[row].SamePair(pair))
            return row;
    }
    return -1;
}

void TDupeListModel::RetranslateHeaders()
{
    emit headerDataChanged(Qt::Horizontal, 0, colGridCount - 1);
}

int TDupeListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int TDupeListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colGridCount;
}

QVariant TDupeListModel::data(const QModelIndex& index, int role) const
{
    // Rejects invalid indexes and any index with a parent, so m_rows is only indexed with a
    // top-level row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TDupeRow& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return row.DisplayText(index.column());
    case SortRole:
        return row.SortValue(index.column());
    case Qt::ForegroundRole:
        return row.Known ? KnownRowForeground() : QVariant();
    case Qt::TextAlignmentRole:
        if (TDupeRow::IsNumberColumn(index.column()))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    default:
        return {};
    }
}

QVariant TDupeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= colGridCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return ListColumnCaption(section);
    return {};
}

Qt::ItemFlags TDupeListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // ItemNeverHasChildren tells views that no row can expand, so they never ask for children.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
