// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ColumnFilterPopup.h"

#include "views/models/ListProxy.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidgetAction>

// The caption label and the line edit sit in one widget that is the menu's first action, so any
// action the owner adds later appears below them.
TColumnFilterPopup::TColumnFilterPopup(TDupeListProxy* proxy, QWidget* parent)
    : QMenu(parent), m_proxy(proxy), m_caption(new QLabel), m_editor(new QLineEdit)
{
    setObjectName(QStringLiteral("cgDupeTvDupeFilterPopup"));
    auto* box = new QWidget(this);
    m_caption->setObjectName(QStringLiteral("lblColumnFilter"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_editor->setObjectName(QStringLiteral("edtColumnFilter"));
    m_editor->setClearButtonEnabled(true);
    m_editor->setMinimumWidth(180);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    layout->addWidget(m_caption);
    layout->addWidget(m_editor);
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(box);
    addAction(action);
    // Focus given to the popup as a whole lands in the line edit.
    setFocusProxy(m_editor);

    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString& text) {
        // m_column is -1 while SetColumn replaces the text, so that programmatic change writes no
        // filter; every later edit sets the filter at once.
        if (m_column >= 0)
            m_proxy->SetColumnFilter(m_column, text);
    });
    // Return only closes the popup: the filter was already set by textChanged.
    connect(m_editor, &QLineEdit::returnPressed, this, &QMenu::close);
}

void TColumnFilterPopup::SetColumn(int column)
{
    m_column = -1; // no filter change while the text is replaced
    m_caption->setText(m_proxy->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    m_editor->setText(m_proxy->ColumnFilter(column));
    m_editor->selectAll();
    // Set only after the text is in place, so edits from now on reach the proxy.
    m_column = column;
}

void TColumnFilterPopup::keyPressEvent(QKeyEvent* event)
{
    const QKeySequence pressed(event->keyCombination());
    for (QAction* action : actions()) {
        if (action->isEnabled() && action->shortcuts().contains(pressed)) {
            // The popup closes before the action runs; a key that matches no enabled action's
            // shortcut goes to the menu as usual.
            close();
            action->trigger();
            return;
        }
    }
    QMenu::keyPressEvent(event);
}

void TColumnFilterPopup::Open(int column, const QPoint& globalPos)
{
    SetColumn(column);
    popup(globalPos);
    // Focus is set after popup(), once the line edit is shown.
    m_editor->setFocus(Qt::PopupFocusReason);
}
