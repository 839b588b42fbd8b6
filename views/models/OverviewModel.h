// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the overview: how much of a search's code is duplicated, folder by folder
// (tw::TDuplicationFigures::Folders, nested by their parents, the folder searched on top)
// and, below each folder, the files that lie in it directly.
//
//   model->SetFigures(result.Figures);   // after a search; Clear() before the next one
//
// Columns: the name (a folder's last name below its parent, the top row the folder
// searched; a file's name without its folder), the files of a folder and its subfolders,
// the code lines, the duplicated lines and their share. The numbers show in the window's
// language; SortRole gives them as numbers.

#include "engine/Figures.h"

#include <QAbstractItemModel>
#include <QByteArray>

#include <vector>

class TOverviewModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum TColumn : int { colName, colFiles, colCodeLines, colDuplicatedLines, colShare, colCount };
    // The value sorted by: the name as text, the numbers as qint64, the share as double.
    static constexpr int SortRole = Qt::UserRole + 1;
    // The share in per cent as a double, in every column (the share column draws it as a bar).
    static constexpr int ShareRole = Qt::UserRole + 2;
    // A file row's file name as the file system holds it; empty for a folder row.
    static constexpr int FileRole = Qt::UserRole + 3;

    explicit TOverviewModel(QObject* parent = nullptr);

    // Replaces every row in one reset.
    void SetFigures(tw::TDuplicationFigures figures);
    void Clear();
    const tw::TDuplicationFigures& Figures() const { return m_figures; }

    // Whether the row of `index` is a file's (else a folder's).
    static bool IsFile(const QModelIndex& index);

    void RetranslateHeaders();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct TNode {
        bool File = false;
        int Figure = 0;        // in Folders or Files
        int Parent = -1;       // node; -1 for the top row
        int Row = 0;           // among its parent's children
        std::vector<int> Children;
    };

    // The node an index stands for: its internal id is the node's number + 1, 0 for none.
    const TNode* NodeOf(const QModelIndex& index) const;
    const tw::TLineFigures& LinesOf(const TNode& node) const;
    QString NameOf(const TNode& node) const;

    tw::TDuplicationFigures m_figures;
    std::vector<TNode> m_nodes;
};

// The caption of an overview column in the current language.
QString OverviewColumnCaption(int column);
// A share in per cent with two decimals, rounded as the reports round it, in the
// window's number format: "27,07" in German, "27.07" in English.
QString ShareNumberText(double percent);
// The same with the per-cent sign, as the share column shows it: "27,07 %", "27.07%".
QString SharePercentText(double percent);
