// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the result hierarchy: one group row per block checksum, each
// with the list rows of its pairs as detail rows.
//
// Columns are those of the list (TDupeColumn), so one header serves both
// levels:
//   group rows   fill "#", "Anzahl" (occurrences) and "Länge" (line count);
//   detail rows  fill "Quelle" to the last column and leave "#" and "Anzahl"
//                empty, although each holds all the values of its list row.
//
// A group whose every pair a baseline knows, and a detail row of a known pair, show in
// grey (Qt::ForegroundRole).
//
// Detail rows are copied from a TDupeListModel lazily, the first time a
// group is expanded (fetchMore(), or FillDetail() directly), in the list's
// record order, and then stay until the next SetGroups() or Clear(). The
// list model must stay alive and keep its rows while the groups are set.

#include "views/models/DupeRow.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QSet>

class TDupeListModel;

class TDupeHierarchyModel : public QAbstractItemModel {
    Q_OBJECT

public:
    static constexpr int SortRole = Qt::UserRole + 1;

    struct TGroup {
        QString CheckSum;
        int Anzahl = 0;
        int Laenge = 0;
        bool Known = false; // every pair of the group is known
    };

    explicit TDupeHierarchyModel(QObject* parent = nullptr);

    // Replaces all groups in one reset; details are filled from `list` later.
    void SetGroups(QList<TGroup> groups, const TDupeListModel* list);
    // Removes all groups and details.
    void Clear();
    // Marks the groups of these block checksums ("#") and their detail rows Known.
    void MarkKnown(const QSet<QString>& checkSums);

    int GroupCount() const { return static_cast<int>(m_groups.size()); }
    // `row` is not checked.
    const TGroup& Group(int row) const { return m_groups[row].Group; }
    // The first group in record order with this "#", or -1.
    int FindGroup(const QString& checkSum) const;

    // Copies the list rows of group `row` into its detail, unless that
    // has been done since the groups were set.
    void FillDetail(int row);
    bool IsDetailFilled(int row) const { return m_groups[row].Filled; }
    int DetailCount(int row) const { return static_cast<int>(m_groups[row].Details.size()); }
    const TDupeRow& Detail(int row, int detail) const { return m_groups[row].Details[detail]; }
    // The detail row of group `row` that holds this very pair
    // (TDupeRow::SamePair), or -1.
    int FindDetail(int row, const TDupeRow& pair) const;

    // True for an index of a detail row.
    static bool IsDetail(const QModelIndex& index);
    // The values of a detail row; `index` must be one (of this model).
    const TDupeRow& DetailRow(const QModelIndex& index) const;

    void RetranslateHeaders();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct TEntry {
        TGroup Group;
        bool Filled = false;
        QList<TDupeRow> Details;
    };

    // A group row's index has internal id 0, a detail row's the group's row + 1.
    bool IsGroupParent(const QModelIndex& parent) const;

    QList<TEntry> m_groups;
    // Made when first asked for, so that showing the groups does not wait for it.
    mutable QHash<QString, int> m_groupByCheckSum;
    mutable bool m_groupByCheckSumMade = false;
    const TDupeListModel* m_list = nullptr;
};

// The caption of a hierarchy column in the current language.
QString HierarchyColumnCaption(int column);
