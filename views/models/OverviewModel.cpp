// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/models/OverviewModel.h"

#include "texts/FormTexts.h"
#include "texts/Localizer.h"
#include "texts/PrjConst.h"
#include "views/SourceText.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

std::string_view AfterLastSlash(std::string_view name)
{
    // "src/a/b.cpp" gives "b.cpp", and a name without a slash comes back whole.
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

QString NameText(std::string_view name)
{
    return DisplayFileName(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
}

} // namespace

TOverviewModel::TOverviewModel(QObject* parent) : QAbstractItemModel(parent) {}

void TOverviewModel::SetFigures(tw::TDuplicationFigures figures)
{
    // Folders are nodes 0..F-1 in the order of Folders, files the nodes after them.
    const int folderCount = static_cast<int>(figures.Folders.size());
    // Files are taken only when there is a folder to hang them under; with no folders the tree has
    // no nodes and the model is empty.
    const int fileCount = folderCount > 0 ? static_cast<int>(figures.Files.size()) : 0;
    std::vector<TNode> nodes(static_cast<std::size_t>(folderCount + fileCount));
    // Folder numbers outside 0..F-1 fall back to node 0, the root, so every node gets a valid
    // parent.
    const auto folderOf = [folderCount](std::int32_t folder) { return folder >= 0 && folder < folderCount ? folder : 0; };
    for (int k = 0; k < folderCount; ++k) {
        TNode& node = nodes[static_cast<std::size_t>(k)];
        node.Figure = k;
        // Node 0 is always the root, whatever Parent the first folder holds.
        node.Parent = k == 0 ? -1 : folderOf(figures.Folders[static_cast<std::size_t>(k)].Parent);
    }
    for (int j = 0; j < fileCount; ++j) {
        TNode& node = nodes[static_cast<std::size_t>(folderCount + j)];
        node.File = true;
        node.Figure = j;
        node.Parent = folderOf(figures.Files[static_cast<std::size_t>(j)].Folder);
    }
    // Each folder's subfolders in the order of Folders (by name), then its files by name.
    for (int n = 1; n < static_cast<int>(nodes.size()); ++n)
        nodes[static_cast<std::size_t>(nodes[static_cast<std::size_t>(n)].Parent)].Children.push_back(n);
    for (TNode& node : nodes) {
        // Folders go before files. Two folders compare equal, so stable_sort keeps their push
        // order, which is ascending node number and therefore the order of Folders. Files compare
        // by their full name with std::string ordering, i.e. byte by byte.
        std::stable_sort(node.Children.begin(), node.Children.end(), [&](int a, int b) {
            const TNode& x = nodes[static_cast<std::size_t>(a)];
            const TNode& y = nodes[static_cast<std::size_t>(b)];
            if (x.File != y.File || !x.File)
                return !x.File && y.File;
            return figures.Files[static_cast<std::size_t>(x.Figure)].Name
                < figures.Files[static_cast<std::size_t>(y.Figure)].Name;
        });
        // Row is the node's position under its parent, which parent() needs when it builds an
        // index for a node.
        for (std::size_t row = 0; row < node.Children.size(); ++row)
            nodes[static_cast<std::size_t>(node.Children[row])].Row = static_cast<int>(row);
    }

    // The tree is built before the reset, so views only lose their data for the two moves below.
    beginResetModel();
    m_figures = std::move(figures);
    m_nodes = std::move(nodes);
    endResetModel();
}

void TOverviewModel::Clear()
{
    // An empty figure set has no folders, so the result is a model with no rows.
    SetFigures({});
}

bool TOverviewModel::IsFile(const QModelIndex& index)
{
    // Goes through data(FileRole), so this also works for an index of a proxy in front of this
    // model; a folder gives an empty byte array.
    return index.isValid() && !index.data(FileRole).toByteArray().isEmpty();
}

const TOverviewModel::TNode* TOverviewModel::NodeOf(const QModelIndex& index) const
{
    // An internal id is node number plus one, so id 0 means no node. For example, id 1 is node 0,
    // the root. Indexes of other models and ids past the last node give null.
    if (!index.isValid() || index.model() != this || index.internalId() == 0
        || index.internalId() > m_nodes.size())
        return nullptr;
    return &m_nodes[index.internalId() - 1];
}

const tw::TLineFigures& TOverviewModel::LinesOf(const TNode& node) const
{
    const auto figure = static_cast<std::size_t>(node.Figure);
    // Figure numbers a file in Files and a folder in Folders, so node.File picks which list to
    // read.
    return node.File ? m_figures.Files[figure].Lines : m_figures.Folders[figure].Lines;
}

QString TOverviewModel::NameOf(const TNode& node) const
{
    if (node.File)
        return NameText(AfterLastSlash(m_figures.Files[static_cast<std::size_t>(node.Figure)].Name));
    // The root shows the Root name, or "." when that is empty.
    if (node.Parent < 0)
        return m_figures.Root.empty() ? QStringLiteral(".") : NameText(m_figures.Root);
    // Below its parent folder: the part of its name after the parent's.
    const std::string_view name = m_figures.Folders[static_cast<std::size_t>(node.Figure)].Name;
    const std::string_view parent =
        m_figures.Folders[static_cast<std::size_t>(m_nodes[static_cast<std::size_t>(node.Parent)].Figure)].Name;
    // "src/ui" under "src" shows as "ui". The '/' check keeps "srcx" under "src" from being cut,
    // the length check requires something after the slash, and below a parent named "." the name
    // is shown whole.
    if (parent != "." && name.size() > parent.size() + 1 && name.substr(0, parent.size()) == parent
        && name[parent.size()] == '/')
        return NameText(name.substr(parent.size() + 1));
    return NameText(name);
}

QModelIndex TOverviewModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= colCount)
        return {};
    if (!parent.isValid())
        return row == 0 && !m_nodes.empty() ? createIndex(row, column, quintptr(1)) : QModelIndex();
    const TNode* node = NodeOf(parent);
    // Only column 0 has children, matching rowCount.
    if (!node || parent.column() != 0 || row >= static_cast<int>(node->Children.size()))
        return {};
    return createIndex(row, column, quintptr(node->Children[static_cast<std::size_t>(row)] + 1));
}

QModelIndex TOverviewModel::parent(const QModelIndex& child) const
{
    const TNode* node = NodeOf(child);
    if (!node || node->Parent < 0)
        return {};
    const TNode& parent = m_nodes[static_cast<std::size_t>(node->Parent)];
    // Uses the parent's own Row among its siblings, in column 0.
    return createIndex(parent.Row, 0, quintptr(node->Parent + 1));
}

int TOverviewModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_nodes.empty() ? 0 : 1;
    const TNode* node = NodeOf(parent);
    return node && parent.column() == 0 ? static_cast<int>(node->Children.size()) : 0;
}

int TOverviewModel::columnCount(const QModelIndex&) const
{
    return colCount;
}

QVariant TOverviewModel::data(const QModelIndex& index, int role) const
{
    const TNode* node = NodeOf(index);
    if (!node)
        return {};
    const tw::TLineFigures& lines = LinesOf(*node);
    const int column = index.column();
    // A file counts as one file, and a folder gives its Files figure.
    const qint64 files = node->File ? 1 : m_figures.Folders[static_cast<std::size_t>(node->Figure)].Files;
    switch (role) {
    case Qt::DisplayRole: {
        const QLocale locale = Localizer().Locale();
        switch (column) {
        case colName: return NameOf(*node);
        // File rows leave the Files cell blank, yet they sort on their count of 1.
        case colFiles: return node->File ? QString() : locale.toString(files);
        case colCodeLines: return locale.toString(static_cast<qint64>(lines.CodeLines));
        case colDuplicatedLines: return locale.toString(static_cast<qint64>(lines.DuplicatedLines));
        // The only column left here is colShare.
        default: return SharePercentText(lines.Share());
        }
    }
    case SortRole:
        switch (column) {
        case colName: return NameOf(*node);
        case colFiles: return files;
        case colCodeLines: return static_cast<qint64>(lines.CodeLines);
        case colDuplicatedLines: return static_cast<qint64>(lines.DuplicatedLines);
        // SortRole gives raw numbers, so the columns sort numerically rather than by their
        // formatted text.
        default: return lines.Share();
        }
    case ShareRole: return lines.Share();
    case FileRole:
        // The full name, not the part after the last slash that colName shows.
        return node->File ? QByteArray::fromStdString(m_figures.Files[static_cast<std::size_t>(node->Figure)].Name)
                          : QByteArray();
    case Qt::TextAlignmentRole:
        return column == colName ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::DecorationRole:
        if (column != colName)
            return {};
        // Only the name column gets an icon, a file icon or a folder icon from the current style.
        return QApplication::style()->standardIcon(node->File ? QStyle::SP_FileIcon : QStyle::SP_DirIcon);
    default: return {};
    }
}

QVariant TOverviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= colCount)
        return {};
    if (role == Qt::DisplayRole)
        return OverviewColumnCaption(section);
    if (role == Qt::TextAlignmentRole && section != colName)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TOverviewModel::flags(const QModelIndex& index) const
{
    const TNode* node = NodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // File nodes are marked as never having children, so views draw no expand control for them.
    return node->File ? flags | Qt::ItemNeverHasChildren : flags;
}

void TOverviewModel::RetranslateHeaders()
{
    // The captions come from OverviewColumnCaption on each request, so this signal alone makes
    // views fetch them in the new language.
    emit headerDataChanged(Qt::Horizontal, 0, colCount - 1);
}

QString OverviewColumnCaption(int column)
{
    switch (column) {
    case TOverviewModel::colName: return FormTexts::cgDupeTvOverviewName();
    case TOverviewModel::colFiles: return FormTexts::cgDupeTvOverviewDateien();
    case TOverviewModel::colCodeLines: return FormTexts::cgDupeTvOverviewCodezeilen();
    case TOverviewModel::colDuplicatedLines: return FormTexts::cgDupeTvOverviewDupliziert();
    case TOverviewModel::colShare: return FormTexts::cgDupeTvOverviewAnteil();
    default: return {};
    }
}

QString ShareNumberText(double percent)
{
    QString text = QString::fromStdString(tw::ShareText(percent));
    // Every '.' is replaced by the locale's decimal point, so "12.5" becomes "12,5" in a locale
    // that uses a comma.
    return text.replace(QLatin1Char('.'), Localizer().Locale().decimalPoint());
}

QString SharePercentText(double percent)
{
    // Places the locale-formatted number into the SProzent text.
    return SubstituteArgs(SProzent(), {ShareNumberText(percent)});
}
