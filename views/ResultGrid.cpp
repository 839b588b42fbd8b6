// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ResultGrid.h"

#include "engine/BlockGroups.h"
#include "engine/Search.h"
#include "reports/ListColumns.h"
#include "reports/PairDetail.h"
#include "settings/LayoutClass.h"
#include "texts/FormTexts.h"
#include "views/CaptionHeader.h"
#include "views/ColumnFilterPopup.h"
#include "views/ColumnFitter.h"
#include "views/DupeTreeView.h"
#include "views/FilterHeader.h"
#include "views/SourceText.h"
#include "views/models/ListModel.h"
#include "views/models/ListProxy.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QMenu>
#include <QPalette>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

// Widths the columns start with before any stored width applies.
// The columns of edited copies take no more than their captions and values need.
constexpr int DesignColumnWidths[colGridCount] = {80, 60, 260, 260, 72, 72, 72, 72, 60, 40, 40};
// The columns whose width is not stored keep their design width when the window
// changes size; were they scaled with the others, every start would shift the
// proportions of the stored ones. The columns of edited copies come and go with the
// kind of search: the others keep their proportions meanwhile.
const QList<int> FixedColumns = {colCheckSum, colAnzahl, colArt, colAehnlichkeit};
// These columns only show for searches with pair details; ShowDetailColumns hides them otherwise
// and drops their filters.
const QList<int> DetailColumns = {colArt, colAehnlichkeit};
// The columns that hold file names; cut in the middle, they give up their width first.
const QList<int> FileColumns = {colQuelle, colZiel};
// A file name column keeps the room for about this many characters before the captions
// of the number columns are cut, and for a few of them at the very least.
constexpr int ReadableFileChars = 12;
// File columns keep ReadableFileChars on the upper floor levels and LeastFileChars on the last
// one; both are counted in average character widths plus the room of an ellipsis.
constexpr int LeastFileChars = 5;

// The page has no margins or spacing, so the view fills the tab page; the layout makes the page
// the view's parent.
QWidget* NewPage(const QString& name, QWidget* view)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view);
    return page;
}

// Every column starts at its design width; stored widths from SetupGridViews and the fitter's
// fitting come on top of this.
void SetDesignWidths(QTreeView* view)
{
    for (int column = 0; column < colGridCount; ++column)
        view->header()->resizeSection(column, DesignColumnWidths[column]);
}

// n counts from colQuelle, not from column 0: SetupGridViews reads element n for column colQuelle
// + n.
QString LayoutColumnName(int n)
{
    return QStringLiteral("frmAnalyse.lvDupe.Columns[%1]").arg(n);
}

// The width of the widest text of this shape: every digit as wide as the widest one,
// so that no other value of as many digits is wider.
int NumberTextWidth(const QFontMetrics& metrics, const QString& text)
{
    // The widest of the ten digits is measured once per call.
    int widestDigit = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widestDigit = std::max(widestDigit, metrics.horizontalAdvance(QLatin1Char(digit)));
    int width = 0;
    QString rest;
    // Each digit counts as the widest digit, and the other characters are measured together, e.g.
    // "1.234" is four widest digits plus the width of ".".
    for (QChar c : text) {
        if (c.isDigit())
            width += widestDigit;
        else
            rest += c;
    }
    return width + metrics.horizontalAdvance(rest);
}

// The width a cell of `view` needs to show `textWidth` whole: the style's text margins on
// either side, and a pixel for the rounding of the text's width.
int CellWidth(const QTreeView* view, int textWidth)
{
    // A zero width stays zero, so a column with nothing measured adds nothing to its floor.
    if (textWidth <= 0)
        return 0;
    // The margin on each side is the style's focus frame margin plus one pixel.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return textWidth + 2 * margin + 1;
}

} // namespace

// The two views and headers are created without a parent: setHeader and the page layouts in
// NewPage give them theirs.
TResultGrid::TResultGrid(QWidget* parent)
    : QWidget(parent),
      m_levels(new QTabWidget(this)),
      m_listView(new TDupeTreeView),
      m_masterView(new TDupeTreeView),
      m_listModel(new TDupeListModel(this)),
      m_listProxy(new TDupeListProxy(this)),
      m_hierarchyModel(new TDupeHierarchyModel(this)),
      m_hierarchyProxy(new TDupeHierarchyProxy(this)),
      m_filterPopup(nullptr),
      m_listHeader(new TFilterHeader),
      m_masterHeader(new TCaptionHeader)
{
    setObjectName(QStringLiteral("cgDupe"));

    // The proxies are joined to their models before the views receive them.
    m_listProxy->SetListModel(m_listModel);
    m_hierarchyProxy->setObjectName(QStringLiteral("cgDupeTvMainSort"));
    m_hierarchyProxy->SetHierarchyModel(m_hierarchyModel);

    // The list: one row per pair, no tree decoration.
    m_listView->setObjectName(QStringLiteral("cgDupeTvDupe"));
    m_listHeader->setObjectName(QStringLiteral("cgDupeTvDupeHeader"));
    // The header is set before the model, so setModel hands the header the proxy as well.
    m_listView->setHeader(m_listHeader);
    m_listView->setRootIsDecorated(false);
    m_listView->setItemsExpandable(false);
    m_listView->setModel(m_listProxy);
    m_listView->setSortingEnabled(true);
    // Column -1 shows the rows in the model's order while sorting stays enabled.
    m_listView->sortByColumn(-1, Qt::AscendingOrder);
    SetDesignWidths(m_listView);
    // The fitter keeps FixedColumns at their own widths and shares the window's width among the
    // other columns.
    m_listFitter = new TColumnFitter(m_listView, FixedColumns);

    // The hierarchy: group rows with their pairs as detail rows.
    m_masterView->setObjectName(QStringLiteral("cgDupeTvMain"));
    m_masterHeader->setObjectName(QStringLiteral("cgDupeTvMainHeader"));
    m_masterView->setHeader(m_masterHeader);
    m_masterView->setModel(m_hierarchyProxy);
    m_masterView->setSortingEnabled(true);
    m_masterView->sortByColumn(-1, Qt::AscendingOrder);
    // Only detail rows of the hierarchy are pairs; the index is mapped to the hierarchy model to
    // ask it.
    m_masterView->SetDataRowTest([this](const QModelIndex& index) {
        return TDupeHierarchyModel::IsDetail(m_hierarchyProxy->mapToSource(index));
    });
    SetDesignWidths(m_masterView);
    m_masterFitter = new TColumnFitter(m_masterView, FixedColumns);
    // The detail columns stay hidden until FillGrid finds pair details in a result.
    ShowDetailColumns(false);

    m_listPage = NewPage(QStringLiteral("cgDupeLevelListe"), m_listView);
    m_hierarchyPage = NewPage(QStringLiteral("cgDupeLevelHierarchie"), m_masterView);
    m_levels->addTab(m_listPage, QString());
    m_levels->addTab(m_hierarchyPage, QString());
    m_levels->setCurrentIndex(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_levels);

    // Filters from the list's column headers.
    m_filterPopup = new TColumnFilterPopup(m_listProxy, this);
    // A right click on any section of the list's header opens that column's filter at the pointer;
    // a click right of the last section gives -1 and does nothing.
    m_listHeader->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_listHeader, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int column = m_listHeader->logicalIndexAt(pos);
        if (column >= 0)
            m_filterPopup->Open(column, m_listHeader->mapToGlobal(pos));
    });
    // A left click on a section's filter button opens the popup under the button, see OpenFilter.
    connect(m_listHeader, &TFilterHeader::FilterButtonClicked, this, &TResultGrid::OpenFilter);
    // A filtered column keeps the room of its button; a sorted one that of its sort mark.
    connect(m_listProxy, &QAbstractItemModel::headerDataChanged, this, [this] { FitColumnsToContents(); });
    for (QHeaderView* header : {static_cast<QHeaderView*>(m_listHeader), static_cast<QHeaderView*>(m_masterHeader)})
        connect(header, &QHeaderView::sortIndicatorChanged, this, [this] { FitColumnsToContents(); });

    // Both views share these handlers; the view is captured so that PairAt can tell which model an
    // index belongs to.
    for (TDupeTreeView* view : {m_listView, m_masterView}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& pos) { ShowMenu(view, pos); });
        connect(view, &TDupeTreeView::DataCellDoubleClicked, this,
                [this, view](const QModelIndex& index) { Compare(view, index); });
        connect(view, &TDupeTreeView::DataCellCtrlClicked, this,
                [this, view](const QModelIndex& index) { Synchronise(view, index); });
        // Moving the current row of either view asks for a preview of its pair.
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, view](const QModelIndex& current) { FocusedRowChanged(view, current); });
    }
    // Groups get their detail rows only when they are expanded; the expanded index belongs to the
    // proxy and must be mapped first, and detail rows themselves have nothing to fill.
    connect(m_masterView, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        const QModelIndex source = m_hierarchyProxy->mapToSource(index);
        if (source.isValid() && !TDupeHierarchyModel::IsDetail(source))
            m_hierarchyModel->FillDetail(source.row());
    });

    // BuildMenus needs m_filterPopup, which is created above, and Retranslate needs the actions
    // BuildMenus creates, so this order must stay.
    BuildMenus();
    Retranslate();
}

void TResultGrid::BuildMenus()
{
    // Every command also works by its shortcut while the view it belongs to has the focus.
    const auto newAction = [this](QMenu* menu, QWidget* view, const char* name, const QList<QKeySequence>& keys,
                                  void (TResultGrid::*slot)()) {
        // The action is parented to the menu and also added to the view, so with
        // WidgetWithChildrenShortcut its keys work while the focus is inside that view.
        auto* action = new QAction(menu);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // A null slot means the caller connects the action itself, e.g. straight to a proxy or to
        // a signal.
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        menu->addAction(action);
        view->addAction(action);
        return action;
    };
    // Return and the keypad's Enter both show a pair.
    const QList<QKeySequence> showKeys = {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
    const QList<QKeySequence> editorKeys = {QKeySequence(Qt::CTRL | Qt::Key_E)};

    m_pmuList = new QMenu(this);
    m_pmuList->setObjectName(QStringLiteral("pmuList"));
    // meShowDupes and meShowDupeSub share one slot; ActiveView picks the view whose current pair
    // is compared.
    m_meShowDupes = newAction(m_pmuList, m_listView, "meShowDupes", showKeys, &TResultGrid::meShowDupesClick);
    m_meSynch = newAction(m_pmuList, m_listView, "meSynch", {QKeySequence(Qt::CTRL | Qt::Key_H)},
                          &TResultGrid::meSynchClick);
    m_meOpenInEditor = newAction(m_pmuList, m_listView, "meOpenInEditor", editorKeys, &TResultGrid::meOpenInEditorClick);
    m_pmuList->addSeparator()->setObjectName(QStringLiteral("N1"));
    m_meFilterColumn = newAction(m_pmuList, m_listView, "meFilterColumn", {QKeySequence(Qt::CTRL | Qt::Key_F)},
                                 &TResultGrid::meFilterColumnClick);
    m_meClearFilters = newAction(m_pmuList, m_listView, "meClearFilters",
                                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}, nullptr);
    // Clearing goes straight to the list proxy, which then signals headerDataChanged.
    connect(m_meClearFilters, &QAction::triggered, m_listProxy, &TDupeListProxy::ClearColumnFilters);
    // Disabled until a filter exists; the connection below follows HasColumnFilters after every
    // header data change.
    m_meClearFilters->setEnabled(false);
    connect(m_listProxy, &QAbstractItemModel::headerDataChanged, this,
            [this] { m_meClearFilters->setEnabled(m_listProxy->HasColumnFilters()); });
    // The filter popup gets the same action object, so its text, keys and enabled state are shared
    // with the list menu.
    m_filterPopup->addSeparator();
    m_filterPopup->addAction(m_meClearFilters);
    m_pmuList->addSeparator()->setObjectName(QStringLiteral("N2"));
    m_meExportnachExcel = newAction(m_pmuList, m_listView, "meExportnachExcel", {QKeySequence(Qt::CTRL | Qt::Key_S)},
                                    nullptr);
    // Export and report saving are only passed on as signals of the grid.
    connect(m_meExportnachExcel, &QAction::triggered, this, &TResultGrid::ExportRequested);
    m_meSaveReport = newAction(m_pmuList, m_listView, "meSaveReport", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                               nullptr);
    connect(m_meSaveReport, &QAction::triggered, this, &TResultGrid::SaveReportRequested);
    m_pmuList->addSeparator()->setObjectName(QStringLiteral("N3"));
    const QList<QKeySequence> markKnownKeys = {QKeySequence(Qt::CTRL | Qt::Key_K)};
    // markKnownKeys is also given to meMarkKnownTree, which lives on the other view, so each view
    // has one Ctrl+K command.
    m_meMarkKnown = newAction(m_pmuList, m_listView, "meMarkKnown", markKnownKeys, &TResultGrid::meMarkKnownClick);
    m_meShowKnown = newAction(m_pmuList, m_listView, "meShowKnown", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)},
                              nullptr);
    m_meShowKnown->setCheckable(true);
    // toggled fires on a click and on SetShowKnown when the checked state changes, so both proxies
    // and ShowKnownChanged follow either way.
    connect(m_meShowKnown, &QAction::toggled, this, [this](bool shown) {
        m_listProxy->SetShowKnown(shown);
        m_hierarchyProxy->SetShowKnown(shown);
        emit ShowKnownChanged(shown);
    });
    // The default action is the one shown in bold in the menu.
    m_pmuList->setDefaultAction(m_meShowDupes);

    m_pmuTreeMain = new QMenu(this);
    m_pmuTreeMain->setObjectName(QStringLiteral("pmuTreeMain"));
    // Ctrl+= is accepted as well as Ctrl++ for expanding.
    m_meTreeExpand = newAction(m_pmuTreeMain, m_masterView, "meTreeExpand",
                               {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                               &TResultGrid::meTreeExpandClick);
    m_meTreeCollapse = newAction(m_pmuTreeMain, m_masterView, "meTreeCollapse", {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                                 &TResultGrid::meTreeCollapseClick);
    m_pmuTreeMain->addSeparator();
    // One command for groups and pairs, so that its key has one meaning in the hierarchy.
    m_meMarkKnownTree = newAction(m_pmuTreeMain, m_masterView, "meMarkKnownTree", markKnownKeys,
                                  &TResultGrid::meMarkKnownClick);

    m_pmuTreeSub = new QMenu(this);
    m_pmuTreeSub->setObjectName(QStringLiteral("pmuTreeSub"));
    // In the hierarchy meShowList uses meSynchClick: Synchronise on a hierarchy row jumps to the
    // list.
    m_meShowDupeSub = newAction(m_pmuTreeSub, m_masterView, "meShowDupeSub", showKeys, &TResultGrid::meShowDupesClick);
    m_meShowList = newAction(m_pmuTreeSub, m_masterView, "meShowList", {QKeySequence(Qt::CTRL | Qt::Key_L)},
                             &TResultGrid::meSynchClick);
    m_meOpenInEditorSub = newAction(m_pmuTreeSub, m_masterView, "meOpenInEditorSub", editorKeys,
                                    &TResultGrid::meOpenInEditorClick);
    m_pmuTreeSub->addSeparator();
    // The same action appears in both hierarchy menus, for pairs and for groups.
    m_pmuTreeSub->addAction(m_meMarkKnownTree);
    m_pmuTreeSub->setDefaultAction(m_meShowDupeSub);
}

// Tabs are found by their page, so the order of the tabs does not matter; the refit at the end
// follows the new caption widths.
void TResultGrid::Retranslate()
{
    m_levels->setTabText(m_levels->indexOf(m_listPage), FormTexts::cgDupeLevelListe());
    m_levels->setTabText(m_levels->indexOf(m_hierarchyPage), FormTexts::cgDupeLevelHierarchie());
    m_meShowDupes->setText(FormTexts::meShowDupes());
    m_meSynch->setText(FormTexts::meSynch());
    m_meOpenInEditor->setText(FormTexts::meOpenInEditor());
    m_meFilterColumn->setText(FormTexts::meFilterColumn());
    m_meClearFilters->setText(FormTexts::meClearFilters());
    m_meExportnachExcel->setText(FormTexts::meExportnachExcel());
    m_meSaveReport->setText(FormTexts::meSaveReport());
    m_meMarkKnown->setText(FormTexts::meMarkKnown());
    m_meShowKnown->setText(FormTexts::meShowKnown());
    m_meMarkKnownTree->setText(FormTexts::meMarkKnownTree());
    m_meTreeExpand->setText(FormTexts::meTreeExpand());
    m_meTreeCollapse->setText(FormTexts::meTreeCollapse());
    m_meShowDupeSub->setText(FormTexts::meShowDupeSub());
    m_meShowList->setText(FormTexts::meShowList());
    m_meOpenInEditorSub->setText(FormTexts::meOpenInEditorSub());
    m_listModel->RetranslateHeaders();
    m_hierarchyModel->RetranslateHeaders();
    FitColumnsToContents();
}

// m_largest is reset first, so an empty grid leaves every column at 0, which FitColumnsToContents
// skips; groups add their Anzahl and Laenge, which list rows may not reach.
void TResultGrid::MeasureValues()
{
    m_largest.fill(0);
    for (int row = 0; row < m_listModel->RowCount(); ++row)
        for (int column = colAnzahl; column <= colLaenge; ++column)
            if (TDupeRow::IsIntegerColumn(column))
                m_largest[column] = std::max(m_largest[column], m_listModel->Row(row).Integer(column));
    for (int group = 0; group < m_hierarchyModel->GroupCount(); ++group) {
        m_largest[colAnzahl] = std::max(m_largest[colAnzahl], m_hierarchyModel->Group(group).Anzahl);
        m_largest[colLaenge] = std::max(m_largest[colLaenge], m_hierarchyModel->Group(group).Laenge);
    }
}

void TResultGrid::FitColumnsToContents()
{
    FitColumnsToContents(m_listView, m_listHeader);
    FitColumnsToContents(m_masterView, m_masterHeader);
}

// A header without a model has no sections to size.
void TResultGrid::FitColumnsToContents(TDupeTreeView* view, TCaptionHeader* header)
{
    if (!header->model())
        return;
    // The widest value of every column, as wide as the font draws it.
    const QFontMetrics metrics = view->fontMetrics();
    std::vector<int> values(colGridCount, 0);
    // widest keeps, per column, the largest cell width asked for.
    const auto widest = [&](int column, const QString& text) {
        values[column] = std::max(values[column], CellWidth(view, NumberTextWidth(metrics, text)));
    };
    // Only integer columns with a largest value above 0 get a value width.
    for (int column = colAnzahl; column <= colLaenge; ++column)
        if (TDupeRow::IsIntegerColumn(column) && m_largest[column] > 0)
            widest(column, IntegerText(m_largest[column]));
    // Known texts: eight hexadecimal digits, the kinds of pair, a whole percentage.
    int hexDigit = 0;
    for (QChar digit : QStringLiteral("0123456789ABCDEF"))
        hexDigit = std::max(hexDigit, metrics.horizontalAdvance(digit));
    // A checksum is eight hexadecimal digits; in the hierarchy the first column also holds the
    // tree's indentation.
    values[colCheckSum] = CellWidth(view, 8 * hexDigit) + (view == m_masterView ? view->indentation() : 0);
    for (tw::TPairKind kind : {tw::TPairKind::Exact, tw::TPairKind::Renamed, tw::TPairKind::Similar})
        values[colArt] = std::max(values[colArt], CellWidth(view, metrics.horizontalAdvance(PairKindText(kind))));
    // PercentText(100) is taken as the widest percentage.
    widest(colAehnlichkeit, PercentText(100));

    // The fixed columns do not grow with the window: each is as wide as its design width,
    // or its caption in the current language ("Occurences") or its values where wider.
    for (int column : FixedColumns) {
        // In the hierarchy the checksum column's design width also gets the indentation, as its
        // values do above.
        const int design = DesignColumnWidths[column] + (view == m_masterView && column == colCheckSum ? view->indentation() : 0);
        header->resizeSection(column, std::max({design, header->WholeCaptionWidth(column), values[column]}));
    }

    // The others: values whole, captions whole while the file names can give up width,
    // then cut down to their first letters; the file names last.
    const int fileMargin = CellWidth(view, metrics.horizontalAdvance(QChar(0x2026)));
    const int readableFile = fileMargin + ReadableFileChars * metrics.averageCharWidth();
    const int leastFile = fileMargin + LeastFileChars * metrics.averageCharWidth();
    // Three floor levels per column: level 0 gives file columns their readable width and the
    // others their values and whole captions; level 1 drops the others to their short captions;
    // level 2 drops the file columns to their least width. Columns before colQuelle keep 0 at
    // every level.
    std::vector<std::vector<int>> floors(3, std::vector<int>(colGridCount, 0));
    for (int column = colQuelle; column <= colLaenge; ++column) {
        const int shortCaption = header->ShortCaptionWidth(column);
        if (FileColumns.contains(column)) {
            // A file column is never narrower than its own short caption.
            floors[0][column] = floors[1][column] = std::max(readableFile, shortCaption);
            floors[2][column] = std::max(leastFile, shortCaption);
        } else {
            floors[0][column] = std::max(values[column], header->WholeCaptionWidth(column));
            floors[1][column] = floors[2][column] = std::max(values[column], shortCaption);
        }
    }
    (view == m_listView ? m_listFitter : m_masterFitter)->SetFloors(std::move(floors));
}

// Font and style changes alter every measured width, so the floors are computed again.
void TResultGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    else if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitColumnsToContents();
    QWidget::changeEvent(event);
}

void TResultGrid::SetupGridViews(TLayout& layout)
{
    // Stored widths cover colQuelle..colLaenge; a missing element or a negative width leaves the
    // current width.
    for (int n = 0; n <= colLaenge - colQuelle; ++n) {
        const TLayoutElement* element = layout.FindElement(LayoutColumnName(n));
        if (!element || element->Width < 0)
            continue;
        // The detail rows of the hierarchy take the list's widths as well.
        m_listView->header()->resizeSection(colQuelle + n, element->Width);
        // The hierarchy's columns get the same widths, as the comment above says.
        m_masterView->header()->resizeSection(colQuelle + n, element->Width);
    }
}

// The list's widths only, in the order LayoutColumnName counts them: entry n is column colQuelle +
// n.
QList<int> TResultGrid::ListColumnWidths() const
{
    QList<int> widths;
    for (int column = colQuelle; column <= colLaenge; ++column)
        widths.append(m_listView->header()->sectionSize(column));
    return widths;
}

// After the models are emptied the sort goes back to model order, and measuring yields zeros, so
// the fit rests on captions and known texts only.
void TResultGrid::ClearGrid()
{
    m_hierarchyModel->Clear();
    m_listModel->Clear();
    m_listView->sortByColumn(-1, Qt::AscendingOrder);
    m_masterView->sortByColumn(-1, Qt::AscendingOrder);
    MeasureValues();
    FitColumnsToContents();
}

void TResultGrid::ShowDetailColumns(bool shown)
{
    // The flag is kept before hiding so that it reflects the columns' state.
    m_detailColumnsShown = shown;
    for (QTreeView* view : {static_cast<QTreeView*>(m_listView), static_cast<QTreeView*>(m_masterView)})
        for (int column : DetailColumns)
            view->header()->setSectionHidden(column, !shown);
    // A filter on a column no longer shown would hide rows for no reason seen.
    if (!shown)
        for (int column : DetailColumns)
            m_listProxy->SetColumnFilter(column, QString());
    // Hiding or showing columns changes the width the fitters share out.
    m_listFitter->Fit();
    m_masterFitter->Fit();
}

// The grid's own palette is copied each time, so passing false gives the views the normal text
// colour back.
void TResultGrid::SetStale(bool stale)
{
    m_stale = stale;
    for (QTreeView* view : {static_cast<QTreeView*>(m_listView), static_cast<QTreeView*>(m_masterView)}) {
        QPalette colours = palette();
        if (stale)
            colours.setColor(QPalette::Text, colours.color(QPalette::Disabled, QPalette::Text));
        view->setPalette(colours);
    }
}

void TResultGrid::FillGrid(const tw::TSearchResult& result, const std::function<void(int row)>& progress)
{
    // New results are never stale.
    SetStale(false);
    const tw::TDupeTree& tree = result.Groups;
    QList<TDupeRow> rows;
    QList<TDupeHierarchyModel::TGroup> groups;
    // One shared copy of the bytes and of the text per file name.
    struct TName {
        QByteArray File;
        QString Text;
    };
    std::unordered_map<std::string, TName> names;
    // References into the map stay valid while more names are added, since an unordered_map does
    // not move its elements on insertion.
    const auto name = [&names](const std::string& fileName) -> const TName& {
        auto found = names.find(fileName);
        if (found == names.end()) {
            const QByteArray bytes = QByteArray::fromStdString(fileName);
            found = names.emplace(fileName, TName{bytes, DisplayFileName(bytes)}).first;
        }
        return found->second;
    };
    // Whether the result compares tokens is the same for every row, so it is asked once.
    const bool byTokens = tw::reports::ComparesTokens(result);
    // The blocks with a pair the baseline does not know; the other groups are known.
    std::unordered_set<std::uint32_t> withNewPairs;
    // When the first loop fails, groups stays empty; when the second fails, the groups made so far
    // are kept.
    try {
        const int count = static_cast<int>(result.Entries.size());
        rows.reserve(count);
        for (int j = 0; j < count; ++j) {
            const tw::TDupeListEntry& entry = result.Entries[static_cast<std::size_t>(j)];
            TDupeRow row;
            row.CheckSum = QString::fromLatin1(tw::CheckSumText(entry.CheckSum));
            // Anzahl is the number of pairs in the group the entry's checksum belongs to.
            row.Anzahl = tree.Nodes(tree.IndexOf(entry.CheckSum)).Count();
            const TName& source = name(entry.Source.FileName);
            const TName& dest = name(entry.Dest.FileName);
            row.Quelle = source.Text;
            row.QuelleFile = source.File;
            row.Ziel = dest.Text;
            row.ZielFile = dest.File;
            row.QuelleVon = entry.Source.FirstLine;
            row.QuelleBis = entry.Source.LastLine;
            row.ZielVon = entry.Dest.FirstLine;
            row.ZielBis = entry.Dest.LastLine;
            // The pair's length is taken from its source block.
            row.Laenge = tw::reports::BlockLength(entry.Source);
            row.Detail = entry.Detail;
            row.ByTokens = byTokens;
            row.Known = entry.Known;
            // A group counts as known only when none of its entries is new.
            if (!entry.Known)
                withNewPairs.insert(entry.CheckSum);
            rows.append(std::move(row));
            // progress receives the index of each row added.
            if (progress)
                progress(j);
        }
        groups.reserve(tree.Count());
        for (int k = 0; k < tree.Count(); ++k) {
            const tw::TDupeNode& node = tree.Nodes(k);
            // Each group carries its checksum text, pair count, line count and whether it is
            // known.
            groups.append({QString::fromLatin1(tw::CheckSumText(node.CheckSum)), node.Count(), node.LineCount(),
                           !withNewPairs.contains(node.CheckSum)});
        }
    } catch (...) {
        // An error while the rows are added ends the filling; what was
        // added so far is shown.
    }

    // The list model gets its rows first, since SetGroups is given the list model.
    m_listModel->SetRows(std::move(rows));
    m_hierarchyModel->SetGroups(std::move(groups), m_listModel);
    // Hiding the detail columns also drops any filters on them.
    ShowDetailColumns(tw::reports::HasPairDetails(result));
    // Both views show the longest pairs first after a search.
    m_listView->sortByColumn(colLaenge, Qt::DescendingOrder);
    m_masterView->sortByColumn(colLaenge, Qt::DescendingOrder);
    // Measuring needs the filled models, and fitting needs the measured values.
    MeasureValues();
    FitColumnsToContents();
}

QTreeView* TResultGrid::ListView() const
{
    return m_listView;
}

QTreeView* TResultGrid::MasterView() const
{
    return m_masterView;
}

// Any page but the hierarchy counts as the list.
QTreeView* TResultGrid::ActiveView() const
{
    return m_levels->currentWidget() == m_hierarchyPage ? static_cast<QTreeView*>(m_masterView)
                                                        : static_cast<QTreeView*>(m_listView);
}

void TResultGrid::ShowList()
{
    m_levels->setCurrentWidget(m_listPage);
}

void TResultGrid::ShowHierarchy()
{
    m_levels->setCurrentWidget(m_hierarchyPage);
}

// The index must belong to the given view's proxy; in the list every row is a pair, in the
// hierarchy only detail rows. The pointer refers into the model, so a change of the model makes it
// invalid.
const TDupeRow* TResultGrid::PairAt(const QTreeView* view, const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    if (view == m_listView && index.model() == m_listProxy) {
        const QModelIndex source = m_listProxy->mapToSource(index);
        return source.isValid() ? &m_listModel->Row(source.row()) : nullptr;
    }
    if (view == m_masterView && index.model() == m_hierarchyProxy) {
        const QModelIndex source = m_hierarchyProxy->mapToSource(index);
        return TDupeHierarchyModel::IsDetail(source) ? &m_hierarchyModel->DetailRow(source) : nullptr;
    }
    return nullptr;
}

// No menu shows where the click hits no row.
QMenu* TResultGrid::MenuAt(const QTreeView* view, const QPoint& viewportPos) const
{
    const QModelIndex index = view->indexAt(viewportPos);
    if (!index.isValid())
        return nullptr;
    if (view == m_listView)
        return m_pmuList;
    if (view != m_masterView)
        return nullptr;
    if (PairAt(view, index))
        return m_pmuTreeSub;
    // A group row: its first column, which holds the expand button.
    return view->columnAt(viewportPos.x()) == colCheckSum ? m_pmuTreeMain : nullptr;
}

void TResultGrid::ShowMenu(TDupeTreeView* view, const QPoint& viewportPos)
{
    QMenu* menu = MenuAt(view, viewportPos);
    if (!menu)
        return;
    const QModelIndex index = view->indexAt(viewportPos);
    // A click on one of several selected rows keeps them selected for the menu's commands.
    if (view->selectionModel()->isRowSelected(index.row(), index.parent()))
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    else if (view->currentIndex() != index)
        view->setCurrentIndex(index);
    // popup shows the menu without blocking; its commands act on the current row set above.
    menu->popup(view->viewport()->mapToGlobal(viewportPos));
}

void TResultGrid::FocusedRowChanged(const QTreeView* view, const QModelIndex& current)
{
    // Group rows ask for no preview.
    if (const TDupeRow* pair = PairAt(view, current))
        emit PreviewRequested(pair->QuelleFile, pair->QuelleVon, pair->QuelleBis, pair->ZielFile, pair->ZielVon,
                              pair->ZielBis);
}

void TResultGrid::Compare(const QTreeView* view, const QModelIndex& index)
{
    // Unlike PreviewRequested, the order here is both files, both first lines, then both last
    // lines.
    if (const TDupeRow* pair = PairAt(view, index))
        emit CompareRequested(pair->QuelleFile, pair->ZielFile, pair->QuelleVon, pair->ZielVon, pair->QuelleBis,
                              pair->ZielBis);
}

void TResultGrid::Synchronise(const QTreeView* view, const QModelIndex& index)
{
    const TDupeRow* pair = PairAt(view, index);
    if (!pair)
        return;
    const TDupeRow copy = *pair; // the models change below
    // Synchronising from the list shows the pair in the hierarchy, and from the hierarchy shows it
    // in the list.
    if (view == m_listView)
        SynchroniseToHierarchy(copy, index.column());
    else
        SynchroniseToList(copy, index.column());
}

void TResultGrid::SynchroniseToHierarchy(const TDupeRow& pair, int column)
{
    // A group is found by its checksum; -1 means it is not there.
    const int group = m_hierarchyModel->FindGroup(pair.CheckSum);
    if (group < 0)
        return;
    const QModelIndex groupSource = m_hierarchyModel->index(group, colCheckSum);
    const QModelIndex groupIndex = m_hierarchyProxy->mapFromSource(groupSource);
    // An invalid index means the proxy does not show that group, and nothing is changed.
    if (!groupIndex.isValid())
        return;
    // The hierarchy tab is shown before its view takes the current index and the focus.
    ShowHierarchy();
    m_masterView->setCurrentIndex(groupIndex);
    m_masterView->scrollTo(groupIndex);
    m_masterView->setFocus(Qt::OtherFocusReason);

    // The details are filled before expanding, so FindDetail can find the pair among them.
    m_hierarchyModel->FillDetail(group);
    m_masterView->expand(groupIndex);
    const int detail = m_hierarchyModel->FindDetail(group, pair);
    if (detail < 0)
        return;
    const QModelIndex detailIndex = m_hierarchyProxy->mapFromSource(
        m_hierarchyModel->index(detail, std::max(column, int(colQuelle)), groupSource));
    m_masterView->setCurrentIndex(detailIndex);
    m_masterView->scrollTo(detailIndex);
}

void TResultGrid::SynchroniseToList(const TDupeRow& pair, int column)
{
    const int row = m_listModel->FindRecord(pair);
    if (row < 0)
        return;
    const QModelIndex source = m_listModel->index(row, column);
    QModelIndex index = m_listProxy->mapFromSource(source);
    // An invalid index means the list proxy hides the row.
    if (!index.isValid()) {
        // Hidden by column filters: the user's other filters stay, and learns which went.
        QStringList captions;
        // ClearColumnFiltersHiding gives the columns whose filters it cleared; their captions go
        // into FiltersCleared.
        for (int filtered : m_listProxy->ClearColumnFiltersHiding(row))
            captions.append(ListColumnCaption(filtered));
        index = m_listProxy->mapFromSource(source);
        // FiltersCleared is emitted only when some filter was actually cleared.
        if (!captions.isEmpty())
            emit FiltersCleared(captions);
    }
    ShowList();
    m_listView->setCurrentIndex(index);
    m_listView->scrollTo(index);
    m_listView->setFocus(Qt::OtherFocusReason);
}

void TResultGrid::meShowDupesClick()
{
    // Menu commands and their keys act on the current row of the tab shown.
    const QTreeView* view = ActiveView();
    Compare(view, view->currentIndex());
}

void TResultGrid::meSynchClick()
{
    const QTreeView* view = ActiveView();
    Synchronise(view, view->currentIndex());
}

void TResultGrid::meTreeExpandClick()
{
    // Every group gets its details first, so expandAll shows pairs under each.
    for (int group = 0; group < m_hierarchyModel->GroupCount(); ++group)
        m_hierarchyModel->FillDetail(group);
    // Details have no children of their own, so this expands the groups only.
    m_masterView->expandAll();
}

void TResultGrid::meTreeCollapseClick()
{
    m_masterView->collapseAll();
}

void TResultGrid::meOpenInEditorClick()
{
    const QTreeView* view = ActiveView();
    if (const TDupeRow* pair = PairAt(view, view->currentIndex()))
        emit OpenInEditorRequested(pair->QuelleFile, pair->QuelleVon);
}

void TResultGrid::meFilterColumnClick()
{
    const QModelIndex current = m_listView->currentIndex();
    // With no current cell the filter of the checksum column opens.
    OpenFilter(current.isValid() ? current.column() : colCheckSum);
}

QStringList TResultGrid::SelectedCheckSums(const QTreeView* view) const
{
    // selectedRows gives one index per fully selected row, in the checksum column.
    QModelIndexList rows = view->selectionModel()->selectedRows(colCheckSum);
    // Without a selection the current row is marked instead.
    if (rows.isEmpty() && view->currentIndex().isValid())
        rows.append(view->currentIndex().siblingAtColumn(colCheckSum));
    QStringList checkSums;
    QSet<QString> seen;
    for (const QModelIndex& index : rows) {
        QString checkSum;
        // A pair gives its own checksum, a group row its group's; e.g. two pairs of one group
        // together with that group give one checksum, in the order first seen.
        if (const TDupeRow* pair = PairAt(view, index))
            checkSum = pair->CheckSum;
        else if (view == m_masterView && index.model() == m_hierarchyProxy)
            checkSum = m_hierarchyModel->Group(m_hierarchyProxy->mapToSource(index).row()).CheckSum;
        if (!checkSum.isEmpty() && !seen.contains(checkSum)) {
            seen.insert(checkSum);
            checkSums.append(checkSum);
        }
    }
    return checkSums;
}

void TResultGrid::meMarkKnownClick()
{
    const QStringList checkSums = SelectedCheckSums(ActiveView());
    // Nothing is emitted when no row yields a checksum.
    if (!checkSums.isEmpty())
        emit MarkKnownRequested(checkSums);
}

// Both models are marked, so the list and the hierarchy agree.
void TResultGrid::MarkKnown(const QSet<QString>& checkSums)
{
    m_listModel->MarkKnown(checkSums);
    m_hierarchyModel->MarkKnown(checkSums);
}

void TResultGrid::SetShowKnown(bool shown)
{
    // setChecked triggers the toggled handler only when the state changes, and that handler
    // updates both proxies and emits ShowKnownChanged.
    m_meShowKnown->setChecked(shown);
}

void TResultGrid::OpenFilter(int column)
{
    // The popup opens at the header's bottom edge, under the button's left edge, or under the
    // section's left edge when the section is too narrow for a button.
    const QRect button = m_listHeader->ButtonRect(column);
    const int left = button.isEmpty() ? m_listHeader->sectionViewportPosition(column) : button.left();
    m_filterPopup->Open(column, m_listHeader->viewport()->mapToGlobal(QPoint(left, m_listHeader->viewport()->height())));
}
