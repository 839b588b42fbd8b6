#include "views/ColumnFilterPopup.h"

#include "views/models/ListProxy.h"

#include <QLineEdit>
#include <QWidgetAction>

TColumnFilterPopup::TColumnFilterPopup(TDupeListProxy* proxy, QWidget* parent)
    : QMenu(parent), m_proxy(proxy), m_editor(new QLineEdit(this))
{
    setObjectName(QStringLiteral("cgDupeTvDupeFilterPopup"));
    m_editor->setObjectName(QStringLiteral("edtColumnFilter"));
    m_editor->setClearButtonEnabled(true);
    m_editor->setMinimumWidth(180);
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(m_editor);
    addAction(action);

    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_column >= 0)
            m_proxy->SetColumnFilter(m_column, text);
    });
    connect(m_editor, &QLineEdit::returnPressed, this, &QMenu::close);
}

void TColumnFilterPopup::SetColumn(int column)
{
    m_column = -1; // no filter change while the text is replaced
    m_editor->setText(m_proxy->ColumnFilter(column));
    m_editor->selectAll();
    m_column = column;
}

void TColumnFilterPopup::Open(int column, const QPoint& globalPos)
{
    SetColumn(column);
    popup(globalPos);
    m_editor->setFocus(Qt::PopupFocusReason);
}
