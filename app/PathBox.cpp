#include "app/PathBox.h"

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

// Hides what the folder filter rejects from the completer's list.
class TFolderFilterModel : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return !info.isDir() || TPathBox::cxEdtPathnamePropertiesAddFolder(info);
    }
};

// The completer of a file system model needs the path in the model's notation.
class TPathCompleter : public QCompleter {
public:
    using QCompleter::QCompleter;

protected:
    QStringList splitPath(const QString& path) const override
    {
        QStringList parts = QDir::fromNativeSeparators(path).split(QLatin1Char('/'));
        if (path.startsWith(QLatin1Char('/')))
            parts[0] = QStringLiteral("/");
        return parts;
    }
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
    QString path = QDir::toNativeSeparators(info.absoluteFilePath());
    if (info.isDir() && !path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}

} // namespace

TPathBox::TPathBox(QWidget* parent) : QWidget(parent), combo_(new QComboBox(this)), browse_(new QToolButton(this))
{
    combo_->setObjectName(QStringLiteral("cxEdtPathEdit"));
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo_->setMinimumContentsLength(20);

    auto* files = new QFileSystemModel(this);
    files->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    files->setRootPath(QDir::rootPath());
    auto* filtered = new TFolderFilterModel(this);
    filtered->setSourceModel(files);
    auto* completer = new TPathCompleter(filtered, this);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    combo_->setCompleter(completer);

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

QString TPathBox::Text() const
{
    return combo_->currentText();
}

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

bool TPathBox::cxEdtPathnamePropertiesAddFolder(const QFileInfo& folder)
{
    if (!folder.exists() || !folder.isDir())
        return false;
    static const QStringList virtualRoots = {QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev")};
    const QString path = folder.absoluteFilePath();
    for (const QString& root : virtualRoots)
        if (path == root || path.startsWith(root + QLatin1Char('/')))
            return false;
    return true;
}

void TPathBox::Browse()
{
    // One dialog for both kinds: a file is chosen by opening it, a folder by choosing it
    // while no file is selected.
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QFileInfo current(SelectedPath());
    dialog.setDirectory(current.exists() ? (current.isDir() ? current.absoluteFilePath() : current.absolutePath())
                                         : QDir::rootPath());
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        chosen = dialog.directory().absolutePath();
    SetValue(NativePath(QFileInfo(chosen)));
}
