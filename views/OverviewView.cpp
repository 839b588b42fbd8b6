// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/OverviewView.h"

#include "views/models/OverviewModel.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Room of the bar beside the share's text at the least, in pixels.
constexpr int BarWidth = 60;
constexpr int BarGap = 6;

// The share column: a bar as long as the share in a track of the cell's width, and
// the share's text right of it. The texts take the room of the widest one, "100,00 %",
// so that the bars of all rows start and end at one place.
class TShareBarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* widget = item.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const QString text = item.text;
        item.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        const QRect cell = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const int textWidth = std::max(item.fontMetrics.horizontalAdvance(text), WidestText(item.fontMetrics));
        const QRect textRect = cell.adjusted(0, 0, -margin, 0);
        const bool selected = item.state & QStyle::State_Selected;
        const QPalette::ColorGroup group = item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        style->drawItemText(painter, textRect, Qt::AlignRight | Qt::AlignVCenter, item.palette,
                            item.state & QStyle::State_Enabled, text,
                            selected ? QPalette::HighlightedText : QPalette::Text);

        const int height = std::max(4, item.fontMetrics.height() * 3 / 5);
        QRect track(cell.left() + margin, cell.center().y() - height / 2 + 1,
                    cell.width() - 2 * margin - textWidth - BarGap, height);
        if (track.width() < 4)
            return;
        const double share = std::clamp(index.data(TOverviewModel::ShareRole).toDouble(), 0.0, 100.0);
        const QColor fill = item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Highlight);
        QColor back = fill;
        back.setAlphaF(0.15f);
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(back);
        painter->drawRect(track);
        painter->setBrush(fill);
        painter->drawRect(QRect(track.topLeft(), QSize(static_cast<int>(track.width() * share / 100.0 + 0.5), height)));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::max(size.width(), WidestText(option.fontMetrics) + 16) + BarWidth + BarGap);
        return size;
    }

private:
    // The widest share's text in the language shown now.
    static int WidestText(const QFontMetrics& metrics) { return metrics.horizontalAdvance(SharePercentText(100.0)); }
};

// Sorts by the model's SortRole; rows alike there in the order of their names, in
// either direction.
class TOverviewProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        if (QSortFilterProxyModel::lessThan(left, right))
            return true;
        if (QSortFilterProxyModel::lessThan(right, left) || left.column() == TOverviewModel::colName)
            return false;
        const int byName = QString::compare(left.siblingAtColumn(TOverviewModel::colName).data(TOverviewModel::SortRole).toString(),
                                            right.siblingAtColumn(TOverviewModel::colName).data(TOverviewModel::SortRole).toString(),
                                            Qt::CaseInsensitive);
        // The view asks the other way round for a descending order.
        return sortOrder() == Qt::AscendingOrder ? byName < 0 : byName > 0;
    }
};

} // namespace

TOverviewView::TOverviewView(QWidget* parent)
    : TDupeTreeView(parent), m_model(new TOverviewModel(this)), m_proxy(new TOverviewProxy(this))
{
    setObjectName(QStringLiteral("cgDupeTvOverview"));
    m_proxy->setObjectName(QStringLiteral("cgDupeTvOverviewSort"));
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(TOverviewModel::SortRole);
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    setModel(m_proxy);
    // Names are cut in the middle, so that the end of a folder's path and a file's
    // ending stay seen: the view's own mode, which a plain delegate takes.
    setTextElideMode(Qt::ElideMiddle);
    setItemDelegateForColumn(TOverviewModel::colName, new QStyledItemDelegate(this));
    setItemDelegateForColumn(TOverviewModel::colShare, new TShareBarDelegate(this));
    SetDataRowTest([](const QModelIndex& index) { return TOverviewModel::IsFile(index); });
    setSortingEnabled(true);
    sortByColumn(TOverviewModel::colDuplicatedLines, Qt::DescendingOrder);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(TOverviewModel::colName, QHeaderView::Stretch);
    for (int column = TOverviewModel::colFiles; column < TOverviewModel::colCount; ++column)
        header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    connect(this, &TDupeTreeView::DataCellDoubleClicked, this, &TOverviewView::Activate);
}

void TOverviewView::SetFigures(const tw::TDuplicationFigures& figures)
{
    m_model->SetFigures(figures);
    const QModelIndex top = m_proxy->index(0, 0);
    if (top.isValid()) {
        expand(top);
        setCurrentIndex(top);
    }
}

void TOverviewView::Clear()
{
    m_model->Clear();
}

void TOverviewView::Activate(const QModelIndex& index)
{
    const QByteArray file = index.data(TOverviewModel::FileRole).toByteArray();
    if (!file.isEmpty())
        emit FileActivated(file);
}

void TOverviewView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && TOverviewModel::IsFile(currentIndex())) {
        event->accept();
        Activate(currentIndex());
        return;
    }
    TDupeTreeView::keyPressEvent(event);
}

void TOverviewView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_model->RetranslateHeaders();
        // The numbers are written in the language's format when painted.
        viewport()->update();
    }
    TDupeTreeView::changeEvent(event);
}
