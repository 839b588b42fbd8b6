// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Export nach Excel" command: writes what a result view shows to an .xls
// file chosen in a save dialog and offers to open the file afterwards.
//
//   ExportGrid(this, cgDupeTvDupe, QLatin1String(FixedTexts::ExportDefaultName));
//
// The save dialog and the request to open the file sit behind
// IExportDialogs, so that tests can answer them without a modal loop.

#include <QString>
#include <QStringList>

#include <memory>

class QFileDialog;
class QTreeView;
class QWidget;

class IExportDialogs {
public:
    virtual ~IExportDialogs();

    // Asks for the name of the file to write, starting with `defaultName`.
    // Returns the chosen name, or an empty string when the user cancelled.
    virtual QString AskSaveFileName(QWidget* parent, const QString& defaultName) = 0;
    // Asks the desktop to open the file with the program registered for it.
    // Whether that works is not reported.
    virtual void OpenFile(const QString& fileName) = 0;
};

// A modal save dialog (see CreateExportDialog) and QDesktopServices.
class TQtExportDialogs : public IExportDialogs {
public:
    QString AskSaveFileName(QWidget* parent, const QString& defaultName) override;
    void OpenFile(const QString& fileName) override;
};

// The save dialog of the export, not yet shown: a new dialog each time, so it
// keeps no folder of its own between exports; save mode, the one filter
// "Excel Files (*.xls)", default suffix "xls", `defaultName` as the initial
// name, no question before overwriting an existing file, the system's title.
std::unique_ptr<QFileDialog> CreateExportDialog(QWidget* parent, const QString& defaultName);

// Turns a filter in the form "Description|*.a;*.b|Description|*.c" into Qt
// name filters: {"Description (*.a *.b)", "Description (*.c)"}.
QStringList NameFiltersFromPairs(const QString& filter);

// The name the export writes for a name chosen in the dialog: its extension
// replaced by ".xls", or ".xls" appended when it has none. The extension is
// the part of the file name (not of a folder) after its last dot, unless that
// dot starts the name. A name that already ends in ".xls", in any letter
// case, is kept as it is.
//   "report" -> "report.xls", "report.txt" -> "report.xls",
//   "a.b/c" -> "a.b/c.xls", "Report.XLS" -> "Report.XLS"
QString XlsFileName(const QString& chosenName);

// Exports what `view` shows (see GridRows) to an .xls file:
//
// 1. Asks for a file name, starting with `defaultFileName`; on cancel nothing
//    is written and nothing is asked.
// 2. Writes the view's rows to XlsFileName(chosen name); an existing file is
//    replaced without a question. The view does not repaint meanwhile.
//    A write error (tw::XlsError, naming the file) is not caught: it leaves
//    this function with nothing else done.
// 3. Asks "Erzeugte Datei %s anzeigen" (in the current language) with the
//    name of the file actually written, which differs from the chosen name
//    when that had another extension; Yes asks `dialogs` to open that file.
void ExportGrid(QWidget* parent, const QTreeView* view, const QString& defaultFileName,
                IExportDialogs& dialogs);

// The same with TQtExportDialogs.
void ExportGrid(QWidget* parent, const QTreeView* view, const QString& defaultFileName);
