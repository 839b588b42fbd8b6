// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/export/ExportGrid.h"

#include "settings/MessageBoxes.h"
#include "texts/FormTexts.h"
#include "texts/PrjConst.h"
#include "views/export/GridRows.h"
#include "reports/XlsWriter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTreeView>
#include <QUrl>

namespace {

// Stops a widget from repainting for the lifetime of the object and then puts
// back the state it had before, also when an exception passes.
class TUpdatesSuspended {
public:
    explicit TUpdatesSuspended(QWidget* widget)
        : m_widget(widget), m_wasEnabled(widget->updatesEnabled())
    {
        m_widget->setUpdatesEnabled(false);
    }
    ~TUpdatesSuspended() { m_widget->setUpdatesEnabled(m_wasEnabled); }
    TUpdatesSuspended(const TUpdatesSuspended&) = delete;
    TUpdatesSuspended& operator=(const TUpdatesSuspended&) = delete;

private:
    QWidget* m_widget;
    bool m_wasEnabled;
};

const QString kXlsExtension = QLatin1String(FixedTexts::ExportDefaultExt);

} // namespace

IExportDialogs::~IExportDialogs() = default;

QStringList NameFiltersFromPairs(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        filters.append(parts[i] + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters;
}

std::unique_ptr<QFileDialog> CreateExportDialog(QWidget* parent, const QString& defaultName)
{
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(NameFiltersFromPairs(QLatin1String(FixedTexts::ExportFilter)));
    dialog->setDefaultSuffix(kXlsExtension);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->selectFile(defaultName);
    return dialog;
}

QString TQtExportDialogs::AskSaveFileName(QWidget* parent, const QString& defaultName)
{
    const std::unique_ptr<QFileDialog> dialog = CreateExportDialog(parent, defaultName);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles().value(0);
}

void TQtExportDialogs::OpenFile(const QString& fileName)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

QString XlsFileName(const QString& chosenName)
{
    const qsizetype nameStart = chosenName.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = chosenName.lastIndexOf(QLatin1Char('.'));
    if (dot <= nameStart)  // no dot in the file name, or only a leading one
        return chosenName + QLatin1Char('.') + kXlsExtension;
    if (chosenName.mid(dot + 1).compare(kXlsExtension, Qt::CaseInsensitive) == 0)
        return chosenName;
    return chosenName.left(dot + 1) + kXlsExtension;
}

void ExportGrid(QWidget* parent, const QTreeView* view, const QString& defaultFileName,
                IExportDialogs& dialogs)
{
    const QString chosenName = dialogs.AskSaveFileName(parent, defaultFileName);
    if (chosenName.isEmpty())
        return;

    const QString fileName = XlsFileName(chosenName);
    {
        // Repainting is a matter of the widget, not of the rows it shows.
        TUpdatesSuspended noRepaint(const_cast<QTreeView*>(view));
        tw::WriteXlsFile(QFile::encodeName(fileName).toStdString(), GridRows(view), "Sheet1", GridNumberColumns(view));
    }

    // The question names the file that was written, so that a name typed with
    // another extension does not promise a file that does not exist.
    const QString question = SubstituteArgs(SErzeugteDateiSAnzeigen(), {QDir::toNativeSeparators(fileName)});
    if (MessageBoxes().Confirm(parent, question))
        dialogs.OpenFile(fileName);
}

void ExportGrid(QWidget* parent, const QTreeView* view, const QString& defaultFileName)
{
    TQtExportDialogs dialogs;
    ExportGrid(parent, view, defaultFileName, dialogs);
}
