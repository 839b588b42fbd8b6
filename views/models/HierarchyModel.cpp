// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/models/HierarchyModel.h"

#include "texts/FormTexts.h"
#include "views/models/ListModel.h"

#include <utility>

TDupeHierarchyModel::TDupeHierarchyModel(QObject* parent) : QAbstractItemModel(parent) {}

// The new entries are built before beginResetModel, so views keep the old groups until the reset.
// Each entry starts unfilled with no details, and the checksum index is dropped for FindGroup to
// rebuild. `list` is kept as a pointer, not owned, and is read whenever a group is fetched or
// asked for children, so it must stay valid until the next SetGroups or Clear.
void TDupeHierarchyModel::SetGroups(QList<TGroup> groups, const TDupeListModel* list)
{
    QList<TEntry> entries;
    entries.reserve(groups.size());
    for (TGroup& group : groups)
        entries.append(TEntry{std::move(group), false, {}});

    beginResetModel();
    m_groups.swap(entries);
    m_groupByCheckSum.clear();
    m_groupByCheckSumMade = false;
    m_list = list;
    endResetModel();
}

void TDupeHierarchyModel::Clear()
{
    // With a null list every group reports no children and fetching inserts nothing.
    SetGroups({}, nullptr);
}

void TDupeHierarchyModel::MarkKnown(const QSet<QString>& checkSums)
{
    for (const QString& checkSum : checkSums) {
        // Checksums with no group are skipped.
        const int row = FindGroup(checkSum);
        if (row < 0)
            continue;
        TEntry& entry = m_groups[row];
        entry.Group.Known = true;
        emit dataChanged(index(row, 0), index(row, colGridCount - 1));
        // Only details already fetched are marked here. Details copied later take Known from the
        // list's rows.
        for (TDupeRow& detail : entry.Details)
            detail.Known = true;
        if (!entry.Details.isEmpty()) {
            const QModelIndex parent = index(row, 0);
            const int last = static_cast<int>(entry.Details.size()) - 1;
            emit dataChanged(index(0, 0, parent), index(last, colGridCount - 1, parent));
        }
    }
}

int TDupeHierarchyModel::FindGroup(const QString& checkSum) const
{
    // Built on first use. With groups at rows 2 and 5 sharing a checksum, row 5 is inserted first
    // and row 2 overwrites it.
    if (!m_groupByCheckSumMade) {
        m_groupByCheckSum.reserve(m_groups.size());
        // QHash::insert overwrites: walk backwards so that the first group wins.
        for (int row = static_cast<int>(m_groups.size()) - 1; row >= 0; --row)
            m_groupByCheckSum.insert(m_groups[row].Group.CheckSum, row);
        m_groupByCheckSumMade = true;
    }
    return m_groupByCheckSum.value(checkSum, -1);
}

void TDupeHierarchyModel::FillDetail(int row)
{
    TEntry& entry = m_groups[row];
    if (entry.Filled)
        return;
    // Marked filled before the checks, so a group with no list or no matching rows is looked up
    // only once, and hasChildren then answers from its empty details.
    entry.Filled = true;
    if (!m_list)
        return;
    const QList<int>& listRows = m_list->RowsWithCheckSum(entry.Group.CheckSum);
    if (listRows.isEmpty())
        return;
    // Copy first: the insertion below cannot fail half-way.
    QList<TDupeRow> details;
    details.reserve(listRows.size());
    for (int listRow : listRows)
        details.append(m_list->Row(listRow));

    // The parent is column 0 of the group row, which matches the indexes parent() hands out.
    beginInsertRows(index(row, 0), 0, static_cast<int>(details.size()) - 1);
    m_groups[row].Details.swap(details);
    endInsertRows();
}

int TDupeHierarchyModel::FindDetail(int row, const TDupeRow& pair) const
{
    // Only fetched details are searched, so an unfetched group gives -1.
    const QList<TDupeRow>& details = m_groups[row].Details;
    for (int k = 0; k < details.size(); ++k) {
        if (details[k].SamePair(pair))
            return k;
    }
    return -1;
}

bool TDupeHierarchyModel::IsDetail(const QModelIndex& index)
{
    // internalId encodes the level: 0 for a group row and the group row + 1 for a detail, so a
    // detail under group 3 carries 4.
    return index.isValid() && index.internalId() != 0;
}

const TDupeRow& TDupeHierarchyModel::DetailRow(const QModelIndex& index) const
{
    return m_groups[static_cast<int>(index.internalId() - 1)].Details[index.row()];
}

void TDupeHierarchyModel::RetranslateHeaders()
{
    // Covers every section. headerData fetches the captions anew, so views then show the current
    // language.
    emit headerDataChanged(Qt::Horizontal, 0, colGridCount - 1);
}

bool TDupeHierarchyModel::IsGroupParent(const QModelIndex& parent) const
{
    // Only column 0 of a group row has children, and an index of another model, such as a proxy,
    // is rejected.
    return parent.isValid() && parent.internalId() == 0 && parent.column() == 0 && parent.model() == this;
}

QModelIndex TDupeHierarchyModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= colGridCount)
        return {};
    if (!parent.isValid())
        return row < GroupCount() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // Detail rows exist only up to the count fetched so far.
    if (IsGroupParent(parent) && row < DetailCount(parent.row()))
        return createIndex(row, column, quintptr(parent.row()) + 1);
    return {};
}

QModelIndex TDupeHierarchyModel::parent(const QModelIndex& child) const
{
    if (!IsDetail(child))
        return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int TDupeHierarchyModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return GroupCount();
    return IsGroupParent(parent) ? DetailCount(parent.row()) : 0;
}

int TDupeHierarchyModel::columnCount(const QModelIndex&) const
{
    return colGridCount;
}

bool TDupeHierarchyModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return GroupCount() > 0;
    if (!IsGroupParent(parent))
        return false;
    const TEntry& entry = m_groups[parent.row()];
    if (entry.Filled)
        return !entry.Details.isEmpty();
    // Before the group is fetched the list is asked, so the view can draw an expand arrow without
    // copying rows.
    return m_list && !m_list->RowsWithCheckSum(entry.Group.CheckSum).isEmpty();
}

bool TDupeHierarchyModel::canFetchMore(const QModelIndex& parent) const
{
    return IsGroupParent(parent) && !m_groups[parent.row()].Filled;
}

// Views call this when a group is expanded, and Filled makes the copy happen only once.
void TDupeHierarchyModel::fetchMore(const QModelIndex& parent)
{
    if (IsGroupParent(parent))
        FillDetail(parent.row());
}

QVariant TDupeHierarchyModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int column = index.column();
    if (IsDetail(index)) {
        // Columns before colQuelle stay empty on detail rows.
        if (column < colQuelle)
            return {};
        const TDupeRow& row = DetailRow(index);
        switch (role) {
        case Qt::DisplayRole:
            return row.DisplayText(column);
        case SortRole:
            return row.SortValue(column);
        case Qt::ForegroundRole:
            return row.Known ? KnownRowForeground() : QVariant();
        case Qt::TextAlignmentRole:
            if (TDupeRow::IsNumberColumn(column))
                return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
            return {};
        default:
            return {};
        }
    }

    const TGroup& group = m_groups[index.row()].Group;
    // Checked before the column filter, so the grey covers every column of a known group.
    if (role == Qt::ForegroundRole)
        return group.Known ? KnownRowForeground() : QVariant();
    if (column != colCheckSum && column != colAnzahl && column != colLaenge)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return column == colCheckSum ? group.CheckSum
                                     : IntegerText(column == colAnzahl ? group.Anzahl : group.Laenge);
    case SortRole:
        if (column == colCheckSum)
            return group.CheckSum;
        // Sorting uses the raw integers, not their text.
        return column == colAnzahl ? group.Anzahl : group.Laenge;
    case Qt::TextAlignmentRole:
        if (column != colCheckSum)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    default:
        return {};
    }
}

QVariant TDupeHierarchyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= colGridCount)
        return QAbstractItemModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return HierarchyColumnCaption(section);
    return {};
}

Qt::ItemFlags TDupeHierarchyModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Tells views that a detail row needs no expand arrow and no query for children.
    if (IsDetail(index))
        result |= Qt::ItemNeverHasChildren;
    return result;
}

QString HierarchyColumnCaption(int column)
{
    // Group rows use their own captions for Anzahl and Länge; the other columns take the list's
    // captions.
    switch (column) {
    case colAnzahl: return FormTexts::cgDupeTvMainAnzahl();
    case colLaenge: return FormTexts::cgDupeTvMainLaenge();
    default: return ListColumnCaption(column);
    }
}
