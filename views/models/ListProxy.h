// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sorting and per-column filters in front of a TDupeListModel.
//
// Rows sort as TDupeRow::SortsBefore orders them; rows that compare equal keep
// their record order. A column filter keeps the rows whose text in that column
// contains the filter text, ignoring letter case; on a number column (integers,
// and the similarity by its percentage) a filter that is a number, a range
// "10-20" or a bound ">50", "<10" keeps the rows whose value it takes in
// (TNumberFilter), not those that hold its digits. All column filters must match. Filtered columns
// carry a mark in the header: a bold caption, and their filter text as
// FilterRole, for which the header keeps their filter button shown.
//
// The rows of pairs a baseline knows are hidden unless SetShowKnown(true); that is no
// column filter.
//
// Beside them, a file filter keeps the pairs whose source or destination is one file
// (the overview's double click on a file sets it). It counts as one of the column
// filters where all of them are meant: HasColumnFilters, ClearColumnFilters and
// ClearColumnFiltersHiding take it in; FilteredColumns names columns only.

#include <QMap>
#include <QSortFilterProxyModel>

#include <limits>
#include <optional>

class TDupeListModel;

// A filter on the numbers of an integer column: From..To, both included.
struct TNumberFilter {
    qint64 From = std::numeric_limits<qint64>::min();
    qint64 To = std::numeric_limits<qint64>::max();
    bool Matches(qint64 value) const { return value >= From && value <= To; }
    // "55", "10-20", ">50", "<10" (blanks around allowed); none for any other text.
    static std::optional<TNumberFilter> Parse(const QString& text);
};

class TDupeListProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    // Header data: the column's filter text, empty without one.
    static constexpr int FilterRole = Qt::UserRole + 2;

    explicit TDupeListProxy(QObject* parent = nullptr);

    void SetListModel(TDupeListModel* model);
    TDupeListModel* ListModel() const { return m_list; }

    // An empty text removes the column's filter.
    void SetColumnFilter(int column, const QString& text);
    QString ColumnFilter(int column) const { return m_filters.value(column); }
    bool HasColumnFilters() const { return !m_filters.isEmpty() || !m_file.isEmpty(); }
    void ClearColumnFilters();
    // Removes the filters that hide the model row `sourceRow` and leaves the
    // others; returns the columns whose filter was removed, left to right.
    QList<int> ClearColumnFiltersHiding(int sourceRow);
    // The columns that have a filter, left to right.
    QList<int> FilteredColumns() const { return m_filters.keys(); }
    // Keeps the pairs whose source or destination is this file, by its name's bytes
    // (TDupeRow::QuelleFile, ZielFile); an empty name removes the filter.
    void SetFileFilter(const QByteArray& fileName);
    const QByteArray& FileFilter() const { return m_file; }
    // Whether the rows of pairs a baseline knows show.
    void SetShowKnown(bool shown);
    bool ShowKnown() const { return m_showKnown; }
    // The rows the column filters choose from: all, or all but the known ones.
    int UnfilteredRowCount() const;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool Matches(int sourceRow, int column, const QString& filter) const;
    bool MatchesFile(int sourceRow) const;

    TDupeListModel* m_list = nullptr;
    QMap<int, QString> m_filters;
    QByteArray m_file;
    bool m_showKnown = false;
};
