// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result grid "cgDupe": the flat list of duplicate pairs and the
// hierarchy of their groups, on two tabs, with the navigation between them.
//
//   grid->SetupGridViews(layout);               // once, after the layout is loaded
//   grid->ClearGrid();
//   grid->FillGrid(result, [&](int row) { ... }); // after every search with pairs
//
// Tabs: "Liste" (page cgDupeLevelListe, view cgDupeTvDupe) and
// "Hierarchisch" (page cgDupeLevelHierarchie, view cgDupeTvMain). Both
// views use the list columns; in the hierarchy a group row fills "#",
// "Anzahl" and "Länge", its detail rows (one per pair of the group, filled
// on the first expansion) fill "Quelle" to the last column. "Art" and
// "Ähnlichkeit" show while the rows are those of a search for edited copies.
//
// Widths: no number is ever cut; its column is at least as wide as the widest
// value it holds. The captions show whole while the file name columns (cut in
// the middle anyway) can give up width; beyond that they are cut with "…" down
// to their first letters, and show whole as the tooltip of their section.
//
// What the grid does with the rows:
// - the focused pair (list row or detail row) changes: PreviewRequested
//   with its "Quelle" (the bytes of the name), "Quelle von" and "Quelle bis",
//   then the same of its destination side;
// - plain left double click on a pair: CompareRequested with its six
//   values (the names as bytes); a double click with a modifier key does
//   nothing;
// - Ctrl-click on a list row: the "Hierarchisch" tab with the row's group
//   expanded and the detail row with the same "Quelle von" focused;
//   Ctrl-click on a detail row: the "Liste" tab with the first list row
//   (in fill order) with the same "#" and "Quelle von" focused; column
//   filters that hide that row are removed (FiltersCleared), the others stay;
// - popup menus: pmuList on a list row, pmuTreeMain on the first column of
//   a group row (its expand button and its "#" cell), pmuTreeSub on a
//   detail row; each command has a shortcut that works while its view has
//   the focus (shown in the menus);
// - "Im Editor öffnen" on a pair: OpenInEditorRequested with its "Quelle"
//   (the bytes of the name) and "Quelle von";
// - "Als bekannt markieren" on the selected rows (pairs, groups; the focused one
//   when none is selected): MarkKnownRequested with their block checksums, each once;
// - "Bekannte anzeigen" (checkable): the pairs a baseline knows show, greyed; hidden
//   otherwise, and so are the groups of known pairs only;
// - the filter button of a list column header, a right click on the header
//   or "Spalte filtern..." (for the focused column) opens that column's
//   filter; "Alle Filter entfernen" removes every filter.

#include "views/models/HierarchyModel.h"
#include "views/models/HierarchyProxy.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QMenu;
class QSortFilterProxyModel;
class QTabWidget;
class QTreeView;
class TColumnFilterPopup;
class TCaptionHeader;
class TColumnFitter;
class TDupeListModel;
class TDupeListProxy;
class TDupeTreeView;
class TFilterHeader;
class TLayout;

namespace tw {
struct TSearchResult;
}

class TResultGrid : public QWidget {
    Q_OBJECT

public:
    explicit TResultGrid(QWidget* parent = nullptr);

    // Applies the stored widths of the list columns "Quelle" to "Länge"
    // (layout elements "frmAnalyse.lvDupe.Columns[0]" to "[6]", when their
    // Width is 0 or more) to the list and to the same columns of the
    // hierarchy.
    void SetupGridViews(TLayout& layout);
    // The current widths of the list columns "Quelle" to "Länge".
    QList<int> ListColumnWidths() const;

    // Empties both views; neither is sorted afterwards.
    void ClearGrid();
    // Whether "Art" and "Ähnlichkeit" show: the rows come from a search for edited copies.
    bool DetailColumnsShown() const { return m_detailColumnsShown; }
    // Greys the rows of both views while they are the results of an earlier search
    // (the last one found no pair, failed or was cancelled); FillGrid ends it.
    void SetStale(bool stale);
    bool Stale() const { return m_stale; }
    // Fills the list from the pairs of a finished search, calling `progress`
    // with every row index, then the groups, and sorts both views by
    // "Länge", longest first. An error while the rows are added ends the
    // filling; the rows added so far are shown.
    void FillGrid(const tw::TSearchResult& result, const std::function<void(int row)>& progress);

    QTreeView* ListView() const;
    QTreeView* MasterView() const;
    // The view of the tab in front.
    QTreeView* ActiveView() const;
    void ShowList();
    void ShowHierarchy();

    TDupeListModel* ListModel() const { return m_listModel; }
    TDupeListProxy* ListProxy() const { return m_listProxy; }
    TDupeHierarchyModel* HierarchyModel() const { return m_hierarchyModel; }
    QSortFilterProxyModel* HierarchyProxy() const { return m_hierarchyProxy; }
    QTabWidget* Levels() const { return m_levels; }

    // The popup menu a right click at `viewportPos` of `view` opens, or
    // nullptr where there is none.
    QMenu* MenuAt(const QTreeView* view, const QPoint& viewportPos) const;
    // The filter popup of the list's column headers.
    TColumnFilterPopup* FilterPopup() const { return m_filterPopup; }
    TFilterHeader* ListHeader() const { return m_listHeader; }
    // Opens the filter popup of list column `column` below its header.
    void OpenFilter(int column);

    // The values of the pair shown at `index` of `view` (a list row or a
    // detail row), or nullptr for any other row.
    const TDupeRow* PairAt(const QTreeView* view, const QModelIndex& index) const;

    // The block checksums ("#") of the rows selected in `view` (of the focused row
    // when none is), each once.
    QStringList SelectedCheckSums(const QTreeView* view) const;
    // Marks the pairs of these block checksums Known in both views.
    void MarkKnown(const QSet<QString>& checkSums);
    // "Bekannte anzeigen": checkable, in the list's menu; the window shows it in its own too.
    QAction* ShowKnownAction() const { return m_meShowKnown; }
    // Whether the pairs a baseline knows show (greyed) or are hidden; checks the action.
    void SetShowKnown(bool shown);

signals:
    // File names as the file system holds them (TDupeRow::QuelleFile, ZielFile).
    void PreviewRequested(const QByteArray& fileName, int firstLine, int lastLine, const QByteArray& destFileName,
                          int destFirstLine, int destLastLine);
    void CompareRequested(const QByteArray& source, const QByteArray& dest, int sourceFirst, int destFirst,
                          int sourceLast, int destLast);
    void ExportRequested();
    // "Bericht speichern...": every pair of the last search as a report file.
    void SaveReportRequested();
    void OpenInEditorRequested(const QByteArray& fileName, int line);
    // "Als bekannt markieren": the block checksums ("#") of the rows chosen, each once.
    void MarkKnownRequested(const QStringList& checkSums);
    // "Bekannte anzeigen" was switched.
    void ShowKnownChanged(bool shown);
    // A jump to the list removed the filters of these columns (captions, left
    // to right) to show its target.
    void FiltersCleared(const QStringList& captions);

public slots:
    // "Duplikate anzeigen": the comparison of the focused pair of the view in front.
    void meShowDupesClick();
    // "Hierarchie anzeigen" / "Liste anzeigen": the jump from the focused
    // pair of the view in front.
    void meSynchClick();
    // "Aufklappen": expands every group, first to last.
    void meTreeExpandClick();
    // "Zuklappen": collapses every group, last to first.
    void meTreeCollapseClick();
    // "Im Editor öffnen": the focused pair of the view in front.
    void meOpenInEditorClick();
    // "Spalte filtern...": the filter of the list's focused column.
    void meFilterColumnClick();
    // "Als bekannt markieren": the selected rows of the view in front.
    void meMarkKnownClick();

protected:
    void changeEvent(QEvent* event) override;

private:
    void BuildMenus();
    void Retranslate();
    // Shows or hides "Art" and "Ähnlichkeit" in both views; hiding removes their filters.
    void ShowDetailColumns(bool shown);
    // Sizes the fixed columns and the floors of the others for the captions, the sort
    // marks, the filters and the values shown now.
    void FitColumnsToContents();
    void FitColumnsToContents(TDupeTreeView* view, TCaptionHeader* header);
    // The largest value of every integer column, over the pairs and the groups.
    void MeasureValues();
    void ShowMenu(TDupeTreeView* view, const QPoint& viewportPos);
    void FocusedRowChanged(const QTreeView* view, const QModelIndex& current);
    void Compare(const QTreeView* view, const QModelIndex& index);
    void Synchronise(const QTreeView* view, const QModelIndex& index);
    void SynchroniseToHierarchy(const TDupeRow& pair, int column);
    void SynchroniseToList(const TDupeRow& pair, int column);

    bool m_stale = false;
    bool m_detailColumnsShown = false;
    std::array<int, colGridCount> m_largest{};
    TColumnFitter* m_listFitter = nullptr;
    TColumnFitter* m_masterFitter = nullptr;
    QTabWidget* m_levels;
    QWidget* m_listPage;
    QWidget* m_hierarchyPage;
    TDupeTreeView* m_listView;
    TDupeTreeView* m_masterView;
    TDupeListModel* m_listModel;
    TDupeListProxy* m_listProxy;
    TDupeHierarchyModel* m_hierarchyModel;
    TDupeHierarchyProxy* m_hierarchyProxy;
    TColumnFilterPopup* m_filterPopup;
    TFilterHeader* m_listHeader;
    TCaptionHeader* m_masterHeader;

    QMenu* m_pmuList = nullptr;
    QAction* m_meShowDupes = nullptr;
    QAction* m_meSynch = nullptr;
    QAction* m_meOpenInEditor = nullptr;
    QAction* m_meFilterColumn = nullptr;
    QAction* m_meClearFilters = nullptr;
    QAction* m_meExportnachExcel = nullptr;
    QAction* m_meSaveReport = nullptr;
    QAction* m_meMarkKnown = nullptr;
    QAction* m_meShowKnown = nullptr;
    QMenu* m_pmuTreeMain = nullptr;
    QAction* m_meTreeExpand = nullptr;
    QAction* m_meTreeCollapse = nullptr;
    QAction* m_meMarkKnownTree = nullptr; // in the menus of groups and of pairs
    QMenu* m_pmuTreeSub = nullptr;
    QAction* m_meShowDupeSub = nullptr;
    QAction* m_meShowList = nullptr;
    QAction* m_meOpenInEditorSub = nullptr;
};
