// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/models/HierarchyProxy.h"

#include "views/models/HierarchyModel.h"

TDupeHierarchyProxy::TDupeHierarchyProxy(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(TDupeHierarchyModel::SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    // Re-sorts and re-filters as the hierarchy reports changed, inserted or removed rows, instead
    // of only on an explicit sort or invalidation.
    setDynamicSortFilter(true);
}

void TDupeHierarchyProxy::SetHierarchyModel(TDupeHierarchyModel* model)
{
    m_hierarchy = model;
    setSourceModel(model);
}

void TDupeHierarchyProxy::SetShowKnown(bool shown)
{
    if (m_showKnown == shown)
        return;
    m_showKnown = shown;
    invalidateFilter();
}

bool TDupeHierarchyProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_showKnown || !m_hierarchy)
        return true;
    // Rebuilt in the source model so that IsDetail can tell a detail row, which sits under a
    // group, from a top-level group row.
    const QModelIndex index = m_hierarchy->index(sourceRow, 0, sourceParent);
    if (TDupeHierarchyModel::IsDetail(index))
        return !m_hierarchy->DetailRow(index).Known;
    // A group hides only when every one of its pairs is known. In a partly known group, the group
    // stays and only its known detail rows hide. An invalid index, such as a row past the last
    // group, is not accepted.
    return index.isValid() && !m_hierarchy->Group(sourceRow).Known;
}

bool TDupeHierarchyProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Detail rows, and the empty columns of group rows, as the base class compares them.
    const int column = left.column();
    if (!m_hierarchy || TDupeHierarchyModel::IsDetail(left) || TDupeHierarchyModel::IsDetail(right)
        || sortRole() != TDupeHierarchyModel::SortRole || isSortLocaleAware()
        || (column != colCheckSum && column != colAnzahl && column != colLaenge))
        return QSortFilterProxyModel::lessThan(left, right);
    // Both are group rows here, and group rows sit at the top level, so their source row is their
    // group number.
    const TDupeHierarchyModel::TGroup& a = m_hierarchy->Group(left.row());
    const TDupeHierarchyModel::TGroup& b = m_hierarchy->Group(right.row());
    switch (column) {
    case colCheckSum: return QString::compare(a.CheckSum, b.CheckSum, sortCaseSensitivity()) < 0;
    case colAnzahl: return a.Anzahl < b.Anzahl;
    default: return a.Laenge < b.Laenge;
    }
}
