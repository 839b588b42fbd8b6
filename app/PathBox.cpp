// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PathBox.h"

#include "app/FolderFilterModel.h"
#include "app/PathCombo.h"
#include "app/PathDialog.h"
#include "app/PathPopup.h"

#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QToolButton>

namespace {

// The completer of a file system model needs the path in the model's notation.
class TPathCompleter : public QCompleter {
public:
    using QCompleter::QCompleter;

protected:
    // The model uses '/' separators. Splitting "/usr/li" gives an empty first part, which is
    // replaced by "/" to match the model's root item: the result is ["/", "usr", "li"].
    QStringList splitPath(const QString& path) const override
    {
        QStringList parts = QDir::fromNativeSeparators(path).split(QLatin1Char('/'));
        if (path.startsWith(QLatin1Char('/')))
            parts[0] = QStringLiteral("/");
        return parts;
    }
    // The completer's model is the folder proxy over the file system model, as the constructor
    // sets it up. The index is mapped back to the source, and the path is returned in native
    // notation so that a completion looks like what the user types.
    QString pathFromIndex(const QModelIndex& index) const override
    {
        const auto* proxy = static_cast<const QSortFilterProxyModel*>(model());
        const auto* files = static_cast<const QFileSystemModel*>(proxy->sourceModel());
        return QDir::toNativeSeparators(files->filePath(proxy->mapToSource(index)));
    }
};

// Absolute, in native notation; a folder ends with a separator.
QString NativePath(const QFileInfo& info)
{
    // On Windows, "C:/src" becomes "C:\src\". A root, which already ends with a separator, gets no
    // second one.
    QString path = QDir::toNativeSeparators(info.absoluteFilePath());
    if (info.isDir() && !path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}

} // namespace

TPathBox::TPathBox(QWidget* parent)
    : QWidget(parent),
      combo_(new TPathCombo(this)),
      browse_(new QToolButton(this)),
      files_(new QFileSystemModel(this)),
      folders_(new TFolderFilterModel(this))
{
    combo_->setObjectName(QStringLiteral("cxEdtPathEdit"));
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo_->setMinimumContentsLength(20);

    // Hidden and system entries are listed too, so the folder filter alone decides what is
    // offered.
    files_->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // The model is rooted at the file system's root, so the completer and the tree can reach any
    // path.
    files_->setRootPath(QDir::rootPath());
    folders_->setSourceModel(files_);
    // Completing through the folder proxy offers only entries that the filter lets through.
    auto* completer = new TPathCompleter(folders_, this);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    combo_->setCompleter(completer);

    // The popup shares both models with the completer, so the folders are read only once.
    popup_ = new TPathPopup(files_, folders_, this);
    connect(combo_, &TPathCombo::PopupRequested, this, &TPathBox::ShowPopup);
    // A path picked in the popup is written in the box's notation, then the focus returns to the
    // edit field.
    connect(popup_, &TPathPopup::PathChosen, this, [this](const QString& path) {
        SetChosenPath(path);
        combo_->setFocus(Qt::PopupFocusReason);
    });

    browse_->setObjectName(QStringLiteral("cxEdtPathBrowse"));
    browse_->setText(QStringLiteral("..."));
    connect(browse_, &QToolButton::clicked, this, &TPathBox::Browse);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(combo_, 1);
    row->addWidget(browse_);
}

void TPathBox::SetValue(const QString& path)
{
    combo_->setEditText(path);
}

void TPathBox::SetChosenPath(const QString& path)
{
    SetValue(NativePath(QFileInfo(path)));
}

QString TPathBox::Text() const
{
    return combo_->currentText();
}

// QFileInfo resolves relative text against the process's current directory. Empty text, or a path
// that does not exist, gives an empty result.
QString TPathBox::SelectedPath() const
{
    const QString text = Text();
    if (text.isEmpty())
        return {};
    const QFileInfo info(text);
    if (!info.exists())
        return {};
    return NativePath(info);
}

void TPathBox::SetHistory(const QStringList& paths)
{
    // The history is kept here as well, because the popup shows it above the tree.
    m_history = paths;
    combo_->SetItems(paths);
}

void TPathBox::ShowPopup()
{
    popup_->Open(combo_, m_history, Text());
}

bool TPathBox::cxEdtPathnamePropertiesAddFolder(const QFileInfo& folder)
{
    return TFolderFilterModel::AcceptsFolder(folder);
}

void TPathBox::Browse()
{
    // Only one dialog is open at a time; another click while it is open does nothing.
    if (dialog_)
        return;
    // The dialog opens at the resolved path, or at the root when the text names nothing.
    dialog_ = new TPathDialog(SelectedPath(), this);
    // WA_DeleteOnClose deletes the dialog once it closes, and destroyed then clears the pointer.
    // This is why Dialog() returns nullptr while no dialog is open.
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog_, &QDialog::accepted, this, [this] { SetChosenPath(dialog_->ChosenPath()); });
    connect(dialog_, &QObject::destroyed, this, [this] { dialog_ = nullptr; });
    // open() is window-modal and returns at once, so the result arrives later through the accepted
    // signal.
    dialog_->open();
}
