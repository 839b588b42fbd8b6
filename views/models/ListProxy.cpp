// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/models/ListProxy.h"

#include "views/models/ListModel.h"

#include <QFont>

TDupeListProxy::TDupeListProxy(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(TDupeListModel::SortRole);
    // Re-sorts and re-filters when rows change, so a row that MarkKnown turns Known hides at once
    // while known rows are not shown.
    setDynamicSortFilter(true);
}

void TDupeListProxy::SetListModel(TDupeListModel* model)
{
    m_list = model;
    setSourceModel(model);
}

std::optional<TNumberFilter> TNumberFilter::Parse(const QString& text)
{
    const QString filter = text.trimmed();
    bool ok = false;
    // Each call sets ok anew, so ok always reflects the last number read; blanks between the sign
    // or dash and the digits are allowed.
    const auto number = [&ok](QStringView digits) { return digits.trimmed().toLongLong(&ok); };
    TNumberFilter range;
    // Bounds are strict: ">50" gives From 51 and "<10" gives To 9, while the other end stays at
    // the qint64 limit.
    if (filter.startsWith(u'>') || filter.startsWith(u'<')) {
        const qint64 bound = number(QStringView(filter).mid(1));
        if (!ok)
            return std::nullopt;
        if (filter.startsWith(u'>'))
            range.From = bound + 1;
        else
            range.To = bound - 1;
        return range;
    }
    // The search starts after the first character, so a leading minus is read as a sign: "-5" is
    // one number, "10-20" splits at position 2 into From 10 and To 20, and "-5-3" gives From -5
    // and To 3.
    const qsizetype dash = filter.indexOf(u'-', 1);
    if (dash > 0) {
        range.From = number(QStringView(filter).left(dash));
        if (!ok)
            return std::nullopt;
        range.To = number(QStringView(filter).mid(dash + 1));
        return ok ? std::optional<TNumberFilter>(range) : std::nullopt;
    }
    // A single number matches only itself, because From and To are both that number.
    range.From = range.To = number(filter);
    return ok ? std::optional<TNumberFilter>(range) : std::nullopt;
}

void TDupeListProxy::SetColumnFilter(int column, const QString& text)
{
    // An out-of-range column or an unchanged text returns early, with no refiltering and no header
    // signal.
    if (column < 0 || column >= colGridCount || ColumnFilter(column) == text)
        return;
    if (text.isEmpty())
        m_filters.remove(column);
    else
        m_filters.insert(column, text);
    invalidateFilter();
    // Lets the header redraw the bold caption and read the new FilterRole text.
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void TDupeListProxy::SetFileFilter(const QByteArray& fileName)
{
    if (m_file == fileName)
        return;
    m_file = fileName;
    invalidateFilter();
    // The columns it looks at; whoever follows the filters hears of it.
    emit headerDataChanged(Qt::Horizontal, colQuelle, colZiel);
}

void TDupeListProxy::SetShowKnown(bool shown)
{
    if (m_showKnown == shown)
        return;
    m_showKnown = shown;
    invalidateFilter();
}

int TDupeListProxy::UnfilteredRowCount() const
{
    if (!m_list)
        return 0;
    // Hidden known rows are left out, so this counts what the column filters choose from, not what
    // they let through.
    return m_showKnown ? m_list->RowCount() : m_list->RowCount() - m_list->KnownCount();
}

void TDupeListProxy::ClearColumnFilters()
{
    if (!HasColumnFilters())
        return;
    m_filters.clear();
    // The file filter is cleared too, since HasColumnFilters counts it, so a file filter on its
    // own is enough to get past the early return.
    m_file.clear();
    invalidateFilter();
    emit headerDataChanged(Qt::Horizontal, 0, colGridCount - 1);
}

QList<int> TDupeListProxy::ClearColumnFiltersHiding(int sourceRow)
{
    QList<int> removed;
    if (!m_list || sourceRow < 0 || sourceRow >= m_list->RowCount())
        return removed;
    // QMap walks its keys in ascending order, so removed lists the columns left to right.
    for (auto filter = m_filters.cbegin(); filter != m_filters.cend(); ++filter) {
        if (!Matches(sourceRow, filter.key(), filter.value()))
            removed.append(filter.key());
    }
    const bool fileHides = !m_file.isEmpty() && !MatchesFile(sourceRow);
    // When neither a column filter nor the file filter hides the row, nothing changes and no
    // refiltering is done.
    if (removed.isEmpty() && !fileHides)
        return removed;
    for (int column : removed)
        m_filters.remove(column);
    if (fileHides)
        m_file.clear();
    invalidateFilter();
    emit headerDataChanged(Qt::Horizontal, 0, colGridCount - 1);
    return removed;
}

bool TDupeListProxy::MatchesFile(int sourceRow) const
{
    const TDupeRow& row = m_list->Row(sourceRow);
    // Compares the name's bytes exactly, not case-blind and not as text.
    return row.QuelleFile == m_file || row.ZielFile == m_file;
}

bool TDupeListProxy::Matches(int sourceRow, int column, const QString& filter) const
{
    const TDupeRow& row = m_list->Row(sourceRow);
    if (TDupeRow::IsNumberColumn(column)) {
        // A filter that does not parse as a number, such as "1,5", falls through and is matched as
        // text like any other column.
        if (const std::optional<TNumberFilter> numbers = TNumberFilter::Parse(filter))
            return numbers->Matches(row.FilterNumber(column));
    }
    return row.DisplayText(column).contains(filter, Qt::CaseInsensitive);
}

QVariant TDupeListProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == FilterRole)
        return m_filters.value(section);
    if (orientation == Qt::Horizontal && m_filters.contains(section)) {
        if (role == Qt::FontRole) {
            QFont font;
            font.setBold(true);
            return font;
        }
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool TDupeListProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // The list model has no child rows, so only top-level rows are ever checked.
    if (!m_list || sourceParent.isValid())
        return true;
    // Known rows are rejected first, then the file filter is checked, and only then are the
    // per-column text or number tests run.
    if (!m_showKnown && m_list->Row(sourceRow).Known)
        return false;
    if (!m_file.isEmpty() && !MatchesFile(sourceRow))
        return false;
    for (auto filter = m_filters.cbegin(); filter != m_filters.cend(); ++filter) {
        if (!Matches(sourceRow, filter.key(), filter.value()))
            return false;
    }
    return true;
}

bool TDupeListProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (!m_list)
        return QSortFilterProxyModel::lessThan(left, right);
    // Compares the source rows by the sorted column; ties are left to the base class's stable
    // order.
    return m_list->Row(left.row()).SortsBefore(m_list->Row(right.row()), left.column());
}
