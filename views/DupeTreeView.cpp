// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/DupeTreeView.h"

#include "views/models/DupeRow.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace {

bool IsExactlyCtrl(Qt::KeyboardModifiers modifiers)
{
    // Only these four modifiers count: Ctrl must be held and the other three must not; keypad and
    // other flags are ignored.
    return (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        == Qt::ControlModifier;
}

// File names are cut in the middle, so that the file's own name stays seen; the other
// columns as usual.
class TFileNameElideDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set after the base call, so the column's elide mode replaces whatever the base set.
        option->textElideMode = TDupeTreeView::ElideModeOf(index.column());
    }
};

} // namespace

TDupeTreeView::TDupeTreeView(QWidget* parent) : QTreeView(parent)
{
    setItemDelegate(new TFileNameElideDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformRowHeights(true);
    setTextElideMode(Qt::ElideRight);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
}

void TDupeTreeView::SetDataRowTest(std::function<bool(const QModelIndex&)> test)
{
    m_isDataRow = std::move(test);
}

bool TDupeTreeView::IsDataRow(const QModelIndex& index) const
{
    return index.isValid() && (!m_isDataRow || m_isDataRow(index));
}

bool TDupeTreeView::IsOnExpandButton(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || index.column() != treePosition())
        return false;
    const QRect item = visualRect(index);
    return isRightToLeft() ? pos.x() > item.right() : pos.x() < item.left();
}

void TDupeTreeView::mousePressEvent(QMouseEvent* event)
{
    // Every press clears a pending Ctrl press, so a release matches only the press just before it.
    m_ctrlPressed = QPersistentModelIndex();
    if (event->button() != Qt::LeftButton && IsOnExpandButton(event->position().toPoint())) {
        // The item view's own handling selects the row; the tree's would toggle it.
        QAbstractItemView::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton && IsExactlyCtrl(event->modifiers())) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (IsDataRow(index)) {
            // The press is swallowed: the row is neither selected nor focused, and the release
            // decides whether the click is reported.
            m_ctrlPressed = index;
            event->accept();
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

void TDupeTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    // A pending Ctrl press swallows its release in every case; the signal goes out only if the
    // left button is released with exactly Ctrl held over the same cell.
    if (m_ctrlPressed.isValid()) {
        const QModelIndex pressed = m_ctrlPressed;
        m_ctrlPressed = QPersistentModelIndex();
        event->accept();
        if (event->button() == Qt::LeftButton && IsExactlyCtrl(event->modifiers())
            && indexAt(event->position().toPoint()) == pressed)
            emit DataCellCtrlClicked(pressed);
        return;
    }
    if (event->button() != Qt::LeftButton && IsOnExpandButton(event->position().toPoint())) {
        // The release counterpart of the press handling on the expand button.
        QAbstractItemView::mouseReleaseEvent(event);
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void TDupeTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!IsDataRow(index)) {
        // A double click opens or closes a group, but only with the left button.
        if (event->button() != Qt::LeftButton) {
            event->accept();
            return;
        }
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    // Only the four main modifiers count here, as in IsExactlyCtrl.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // buttons() equal to only the left button means no other button is held during the double
    // click.
    if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton && modifiers == Qt::NoModifier)
        emit DataCellDoubleClicked(index);
}

bool TDupeTreeView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        // A tooltip appears only for a clipped cell; any other tooltip is hidden, and true keeps
        // the base view from showing one.
        const QString text = ClippedCellText(index);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
        return true;
    }
    return QTreeView::viewportEvent(event);
}

Qt::TextElideMode TDupeTreeView::ElideModeOf(int column)
{
    // Only colQuelle and colZiel are cut in the middle.
    return column == colQuelle || column == colZiel ? Qt::ElideMiddle : Qt::ElideRight;
}

QString TDupeTreeView::ClippedCellText(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    const QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
    // Without a delegate or a cell width, the text counts as clipped.
    if (!delegate || option.rect.width() <= 0)
        return text;
    // The cell is clipped when the delegate's wanted width exceeds the cell's width.
    return delegate->sizeHint(option, index).width() > option.rect.width() ? text : QString();
}

QModelIndex TDupeTreeView::FirstVisibleIndex(int column) const
{
    if (!model())
        return {};
    return model()->index(0, column, rootIndex());
}

QModelIndex TDupeTreeView::NextVisibleIndex(const QModelIndex& index, int column) const
{
    const QModelIndex below = indexBelow(index);
    // Past the last row the search wraps to the first top-level row; the column is then taken back
    // from column 0.
    const QModelIndex next = below.isValid() ? below : FirstVisibleIndex(0);
    return next.isValid() ? next.siblingAtColumn(column) : QModelIndex();
}

void TDupeTreeView::keyboardSearch(const QString& search)
{
    if (search.isEmpty() || !model()) {
        m_searchText.clear();
        m_searchTimer.invalidate();
        return;
    }
    // A key typed within the keyboard input interval of the previous one extends the text.
    const bool goesOn = m_searchTimer.isValid() && m_searchTimer.elapsed() <= QApplication::keyboardInputInterval();
    m_searchTimer.start();
    m_searchText = goesOn ? m_searchText + search : search;

    // The same key pressed again moves on to the next match of that key.
    const QChar first = m_searchText.at(0);
    // Example: typing "a" and then "a" again gives "aa", which searches for "a" from the row after
    // the current one.
    const bool sameKey = m_searchText.size() > 1
        && std::all_of(m_searchText.cbegin(), m_searchText.cend(), [first](QChar c) { return c == first; });
    const QString text = sameKey ? QString(first) : m_searchText;

    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    QModelIndex start = current.isValid() ? current.siblingAtColumn(column) : FirstVisibleIndex(column);
    if (!start.isValid())
        return;
    // A new search or a repeated key starts from the next row; an extended text such as "ab" after
    // "a" tests the current row again, so it stays if it still matches.
    if (current.isValid() && (sameKey || !goesOn))
        start = NextVisibleIndex(start, column);

    QModelIndex candidate = start;
    do {
        if (candidate.data(Qt::DisplayRole).toString().startsWith(text, Qt::CaseInsensitive)) {
            setCurrentIndex(candidate);
            scrollTo(candidate);
            return;
        }
        candidate = NextVisibleIndex(candidate, column);
    } while (candidate.isValid() && candidate != start);
}
