// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PathDialog.h"

#include "app/FolderFilterModel.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

TPathDialog::TPathDialog(const QString& path, QWidget* parent) : QFileDialog(parent)
{
    setObjectName(QStringLiteral("dlgPath"));
    // Qt's own dialog is needed so that the proxy model and its inner widgets can be reached.
    // AnyFile lets the user name folders as well as files.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::AnyFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setOption(QFileDialog::DontConfirmOverwrite);
    setProxyModel(new TFolderFilterModel(this));

    // The dialog starts at the folder itself, or at a file's folder with the file selected; a path
    // that does not exist starts it at the root.
    const QFileInfo current(path);
    if (!path.isEmpty() && current.exists()) {
        setDirectory(current.isDir() ? current.absoluteFilePath() : current.absolutePath());
        if (!current.isDir())
            selectFile(current.fileName());
    } else {
        setDirectory(QDir::rootPath());
    }

    // Qt's dialog sets the button after every change in its own way; it is corrected
    // after each of them, and whenever Qt changes it again.
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, &TPathDialog::UpdateOpenButton);
    // Every view of the dialog may change the selection, so the button is updated from each of
    // them.
    for (auto* view : findChildren<QAbstractItemView*>()) {
        if (view->selectionModel())
            connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TPathDialog::UpdateOpenButton);
    }
    connect(this, &QFileDialog::directoryEntered, this, &TPathDialog::UpdateOpenButton);
    connect(this, &QFileDialog::currentChanged, this, &TPathDialog::UpdateOpenButton);
    // The filter sees Qt re-enable the button, so it can be corrected again at once.
    if (QPushButton* open = OpenButton())
        open->installEventFilter(this);
    UpdateOpenButton();
}

QPushButton* TPathDialog::OpenButton() const
{
    const auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
}

QString TPathDialog::Candidate() const
{
    // Qt answers with the selected entries, else the typed names, else the folder shown.
    const QString first = selectedFiles().value(0);
    // A folder hidden by the filter yields nothing, even when Qt names it.
    const QFileInfo info(first);
    if (first.isEmpty() || !info.exists())
        return {};
    if (info.isDir() && !TFolderFilterModel::AcceptsFolder(info))
        return {};
    return info.absoluteFilePath();
}

void TPathDialog::UpdateOpenButton()
{
    QPushButton* open = OpenButton();
    if (!open || m_updating)
        return;
    // setEnabled raises EnabledChange, which reaches eventFilter and calls this method again. The
    // flag ends that recursion after one pass.
    m_updating = true;
    open->setEnabled(!Candidate().isEmpty());
    m_updating = false;
}

bool TPathDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && watched == OpenButton())
        UpdateOpenButton();
    return QFileDialog::eventFilter(watched, event);
}

// Once ".." has been passed on, everything else is accepted only with a candidate; without one the
// dialog stays open.
void TPathDialog::accept()
{
    const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // ".." and typed folder names that are not there stay Qt's: it moves or complains.
    if (name && name->text() == QStringLiteral(".."))
        return QFileDialog::accept();
    const QString candidate = Candidate();
    if (candidate.isEmpty())
        return;
    m_chosen = candidate;
    // QDialog::accept skips QFileDialog's own handling, which would enter a selected folder
    // instead of choosing it.
    QDialog::accept();
}
