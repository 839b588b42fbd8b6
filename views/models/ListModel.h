// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the result list: one row per duplicate pair, the nine columns
// the reports share (TDupeColumn) and the two of edited copies (TDetailColumn),
// read-only.
//
// The rows of pairs a baseline knows show in grey (Qt::ForegroundRole).
//
// Rows keep the order in which SetRows() received them ("record order");
// sorting and filtering belong to a proxy in front of the model. The model
// also answers which rows carry a given "#", in record order, through an
// index built when the rows are set.

#include "views/models/DupeRow.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>

class TDupeListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // TDupeRow::SortValue.
    static constexpr int SortRole = Qt::UserRole + 1;

    explicit TDupeListModel(QObject* parent = nullptr);

    // Replaces all rows in one reset.
    void SetRows(QList<TDupeRow> rows);
    // Removes all rows.
    void Clear();
    // Marks the rows of these block checksums ("#") Known.
    void MarkKnown(const QSet<QString>& checkSums);
    // How many rows are Known.
    int KnownCount() const { return m_knownCount; }

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // `row` is not checked.
    const TDupeRow& Row(int row) const { return m_rows[row]; }

    // The rows whose "#" is `checkSum`, in record order (empty when none).
    const QList<int>& RowsWithCheckSum(const QString& checkSum) const;
    // The row of this very pair (TDupeRow::SamePair), or -1.
    int FindRecord(const TDupeRow& pair) const;

    // Tells the views that the captions changed (after a language switch).
    void RetranslateHeaders();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<TDupeRow> m_rows;
    int m_knownCount = 0;
    // Made when first asked for, so that showing the rows does not wait for it.
    mutable QHash<QString, QList<int>> m_rowsByCheckSum;
    mutable bool m_rowsByCheckSumMade = false;
};
