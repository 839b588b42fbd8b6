// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sorting in front of a TDupeHierarchyModel: by its SortRole, texts without
// regard to letter case, rows that compare equal in their model order. The
// group rows, of which there are tens of thousands, are compared on their
// values directly rather than through the model's data().
//
// The groups whose every pair a baseline knows, and the detail rows of known pairs, are
// hidden unless SetShowKnown(true).

#include <QSortFilterProxyModel>

class TDupeHierarchyModel;

class TDupeHierarchyProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit TDupeHierarchyProxy(QObject* parent = nullptr);

    void SetHierarchyModel(TDupeHierarchyModel* model);
    void SetShowKnown(bool shown);
    bool ShowKnown() const { return m_showKnown; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    TDupeHierarchyModel* m_hierarchy = nullptr;
    bool m_showKnown = false;
};
