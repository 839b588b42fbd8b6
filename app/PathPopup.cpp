// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PathPopup.h"

#include "texts/FormTexts.h"

#include <QAbstractProxyModel>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The popup is at least this wide, or as wide as the box when the box is wider.
constexpr int MinimumWidth = 420;
constexpr int TreeHeight = 340;

} // namespace

// As a Qt::Popup window, the frame closes when the user clicks outside it.
TPathPopup::TPathPopup(QFileSystemModel* files, QAbstractProxyModel* folders, QWidget* parent)
    : QFrame(parent, Qt::Popup),
      m_files(files),
      m_folders(folders),
      m_historyLabel(new QLabel(this)),
      m_history(new QListWidget(this)),
      m_home(new QToolButton(this)),
      m_tree(new QTreeView(this))
{
    setObjectName(QStringLiteral("cxEdtPathPopup"));
    setFrameShape(QFrame::StyledPanel);
    m_historyLabel->setObjectName(QStringLiteral("lblHistory"));
    m_history->setObjectName(QStringLiteral("lstHistory"));
    m_history->setUniformItemSizes(true);
    m_home->setObjectName(QStringLiteral("btnHome"));
    m_home->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    m_home->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_home->setAutoRaise(true);
    m_tree->setObjectName(QStringLiteral("tvPath"));
    m_tree->setModel(folders);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Name only: size, kind and date would crowd a drop-down.
    for (int column = 1; column < folders->columnCount(); ++column)
        m_tree->hideColumn(column);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_historyLabel);
    layout->addWidget(m_history);
    layout->addWidget(m_home, 0, Qt::AlignLeft);
    layout->addWidget(m_tree, 1);

    // A click on an item chooses it; one on its expand button only opens it.
    connect(m_tree, &QTreeView::clicked, this, [this](const QModelIndex& index) { Choose(PathAt(index)); });
    // Activation covers the keyboard, so Enter on an item chooses it too.
    connect(m_tree, &QTreeView::activated, this, [this](const QModelIndex& index) { Choose(PathAt(index)); });
    connect(m_history, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Choose(item->text()); });
    connect(m_history, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { Choose(item->text()); });
    // Home opens the tree at the home folder without choosing it; choosing still takes a click.
    connect(m_home, &QToolButton::clicked, this, [this] {
        ShowInTree(QDir::homePath());
        m_tree->setFocus(Qt::OtherFocusReason);
    });
    // Folders are read in the background and sorted afterwards: the item the tree was
    // opened at stays in view while the folders around it fill in, until the user
    // scrolls or moves on.
    m_follow.setSingleShot(true);
    // An interval of 0 fires once the model's pending events have been handled. Each insertion or
    // layout change restarts the single-shot timer, so a burst of them ends in one scroll.
    m_follow.setInterval(0);
    connect(&m_follow, &QTimer::timeout, this, [this] {
        // The view is re-centered only while the item opened at is still the current one; once the
        // user moves the current item, the follow stops.
        if (isVisible() && !m_pending.isEmpty() && PathAt(m_tree->currentIndex()) == m_pending)
            m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    const auto follow = [this] { m_follow.start(); };
    connect(folders, &QAbstractItemModel::rowsInserted, this, follow);
    connect(folders, &QAbstractItemModel::layoutChanged, this, follow);
    // A scroll by the user clears the pending path, which ends the follow.
    connect(m_tree->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_pending.clear(); });
    Retranslate();
}

QString TPathPopup::PathAt(const QModelIndex& index) const
{
    // The path is returned in the model's '/' notation. An invalid index gives an empty path,
    // which Choose ignores.
    return index.isValid() ? m_files->filePath(m_folders->mapToSource(index)) : QString();
}

void TPathPopup::ShowInTree(const QString& path)
{
    // A typed path that names nothing opens the tree at what exists of it.
    QFileInfo info(QDir::cleanPath(QDir::fromNativeSeparators(path)));
    // For example, with "/home/u/typo/x" and no folder "typo", the loop climbs to "/home/u". It
    // stops at the root, or when a path equals its own parent.
    while (!info.exists() && !info.isRoot() && info.absoluteFilePath() != info.absolutePath())
        info = QFileInfo(info.absolutePath());
    const QModelIndex index = m_folders->mapFromSource(m_files->index(info.absoluteFilePath()));
    // A folder that the filter hides, or that the model lacks, leaves the tree as it was.
    if (!index.isValid())
        return;
    // Every ancestor is expanded, so the item can be shown and centered.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        m_tree->expand(up);
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    m_pending = PathAt(index);
}

void TPathPopup::Open(QWidget* anchor, const QStringList& history, const QString& path)
{
    m_history->clear();
    m_history->addItems(history);
    m_historyLabel->setVisible(!history.isEmpty());
    m_history->setVisible(!history.isEmpty());
    int historyHeight = 0;
    if (!history.isEmpty()) {
        // The list is made high enough to show every row: 3 rows of 20 px with a 1 px frame give
        // 62 px, plus the label's height.
        historyHeight = m_history->sizeHintForRow(0) * static_cast<int>(history.size()) + 2 * m_history->frameWidth();
        m_history->setFixedHeight(historyHeight);
        historyHeight += m_historyLabel->sizeHint().height();
    }

    const QSize size(std::max(anchor->width(), MinimumWidth), TreeHeight + historyHeight + m_home->sizeHint().height());
    QPoint place = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // When the popup does not fit below the box, it opens above it instead. It is then clamped
        // so that it stays within the screen's left, right and top.
        if (place.y() + size.height() > area.bottom() + 1)
            place.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - size.height());
        place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        place.setY(std::max(place.y(), area.top()));
    }
    resize(size);
    move(place);
    show();
    // The tree is opened at the path after show(), once the popup has its size. Without a path it
    // opens at the home folder.
    ShowInTree(path.isEmpty() ? QDir::homePath() : path);
    m_tree->setFocus(Qt::PopupFocusReason);
}

void TPathPopup::Choose(const QString& path)
{
    if (path.isEmpty())
        return;
    // The popup is hidden before the signal, so it is gone when the box takes back the focus.
    hide();
    emit PathChosen(path);
}

void TPathPopup::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the popup without choosing anything.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}

void TPathPopup::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QFrame::changeEvent(event);
}

// Called from the constructor and on every language change.
void TPathPopup::Retranslate()
{
    m_historyLabel->setText(FormTexts::lblHistory());
    m_home->setText(FormTexts::btnHome());
}
