// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the path bar with Start, the result grid with the preview pane, and
// the status bar with the progress of a run.

#include "settings/LayoutClass.h"
#include "app/Settings.h"

#include "engine/Search.h"
#include "reports/ReportFormat.h"

#include <QDateTime>
#include <QHash>
#include <QElapsedTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class QShortcut;
class QSplitter;
class QToolButton;
class TPathBox;
class TResultGrid;
class TSearchThread;
class TSourcePreview;
class TStatusLabel;
class TOverviewView;

class TfrmAnalyse : public QWidget {
    Q_OBJECT
public:
    // Arguments: the program's command line (the first argument is the program).
    explicit TfrmAnalyse(const QStringList& arguments, QWidget* parent = nullptr);
    ~TfrmAnalyse() override;

    // Starts a search over the path in the path box on the search thread; while one
    // runs, cancels it (the button then reads "Abbrechen"). SearchFinished follows.
    void btnStartClick();
    // Asks a running search to stop; the grid keeps the results it had.
    void CancelSearch();
    // Reads lines FirstLine..LastLine of a file (named by its bytes) into the preview pane;
    // with the destination side of a pair of the last search for edited copies, marks
    // where the sides differ.
    void ShowPreview(const QByteArray& fileName, int firstLine, int lastLine, const QByteArray& destFileName = {},
                     int destFirstLine = 0, int destLastLine = 0);
    // Opens the comparison window of one pair (files named by their bytes), with what the
    // last search told of it.
    void ShowComparison(const QByteArray& source, const QByteArray& dest, int sourceFirst, int destFirst,
                        int sourceLast, int destLast);
    // What the last search told of the pair with these sides: null for a pair of the line
    // search, and for one it did not find.
    std::shared_ptr<const tw::TPairDetail> PairDetail(const QByteArray& source, const QByteArray& dest,
                                                      int sourceFirst, int destFirst, int sourceLast,
                                                      int destLast) const;
    // Exports the active result view to an .xls file chosen by the user.
    void meExportnachExcelClick();
    // "Bericht speichern...": asks for a file and writes every pair of the last search.
    void SaveReportCommand();
    // Writes every pair of the last search, in search order, to FileName in Format (by
    // the file's ending when none is given), as twinwatch-cli writes it from the same
    // project: files named from the project root, the project file's threshold, without the
    // pairs the baseline knows. Throws what the report writer throws. After an html report,
    // asks whether to open it in the browser.
    void SaveReport(const QString& fileName, std::optional<tw::reports::TReportFormat> format = std::nullopt);
    // "Als bekannt markieren": enters the blocks with these checksums ("#") of the last
    // search into the project's baseline file (app/ProjectBaseline.h); their pairs then
    // count as known, here and in later searches.
    void MarkKnownCommand(const QStringList& checkSums);
    // The list tab with the pairs whose source or destination is this file (named by its
    // bytes) only: the overview's double click on a file.
    void ShowPairsOfFile(const QByteArray& fileName);
    // Opens the font dialog and applies the chosen font to the window.
    void FontCommand();
    // Opens a file at a line in the editor of the settings file.
    void OpenInEditorCommand(const QByteArray& fileName, int line);

    // Progress of the search thread: phase and kind as tw::TSearchPhase and
    // tw::TDupeProgressKind.
    void SearchProgress(int phase, int kind, qint64 value, const QByteArray& file);
    // Time the remaining Max - Index items take at the average rate since Start.
    static qint64 RemainingTimeMs(int index, int max, qint64 elapsedMs);

    TLayout& Layout() { return layout_; }
    const TSettings& Settings() const { return settings_; }
    bool Running() const { return running_; }
    // The last search that found pairs, as the grid shows it; null before one.
    const tw::TSearchResult* LastResult() const { return lastResult_.get(); }

    TPathBox* PathBox() const { return cxEdtPath_; }
    QPushButton* StartButton() const { return btnStart_; }
    QLabel* StaleLabel() const { return lblStale_; }
    QCheckBox* RecurseBox() const { return chkRecurse_; }
    QCheckBox* FileListBox() const { return chkFileList_; }
    TStatusLabel* StatusLabel() const { return lblDuration_; }
    QProgressBar* ProgressBar() const { return pbProgress_; }
    TResultGrid* Grid() const { return cgDupe_; }
    // The grid's third tab: the duplicated share by folder and file.
    TOverviewView* Overview() const { return overview_; }
    TSourcePreview* Preview() const { return pnlMemo_; }
    QMenu* WindowMenu() const { return windowMenu_; }

    // The path the command line names, made absolute, or empty: the argument after the
    // language switch "/EN" when that is the first argument, else the first one; a "--"
    // before it lets a path holding "/EN" stand first (the desktop entry passes one).
    static QString PathArgument(const QStringList& arguments);

    // The Qt style of a look-and-feel setting; empty for the platform's own.
    static QString StyleName(int uiStyle, bool nativeStyle);
    // The file or folder a drag carries: its first URL, when that is a local path that exists.
    static QString DroppedPath(const QMimeData* data);

signals:
    // A search has ended and its result is shown (or its error, or its cancellation).
    void SearchFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildControls();
    void RetranslateUi();
    void FormCreate(const QStringList& arguments);
    void RestorePreviewHeight();
    void FormCloseQuery();
    void ApplyLookAndFeel();
    void LoadSettings();
    void SaveSettings();
    void ShowStatus(const QString& text, bool repaintNow = false);
    // The status text, with what the column filters hide while they hide rows.
    void RefreshStatus();
    void ClearProgress();
    // The duplicated share of the last search at the right end of the status line.
    void ShowShare();
    // The options of a search as the controls and the settings give them. Throws
    // std::invalid_argument for an extension list the search cannot use.
    tw::TSearchOptions SearchOptions() const;
    // With Gitignore: folder walks of the search leave out what git ignores; a repository
    // that cannot be read is told with the search's warnings.
    void ApplyGitignore(tw::TSearchOptions& options, bool gitignore);
    // The summary of the last search's figures in the status line.
    QString SummaryText(const tw::TSearchResult& result) const;
    void OnSearchFinished();
    // The grid's rows are those of an earlier search: greyed, with a line naming it.
    void MarkResultsStale();
    void ShowSearchResult(const std::shared_ptr<tw::TSearchResult>& result);
    // The warnings of a search and what it passed over, in one message box in the
    // window's language: the first 20 lines, and how many more.
    void ShowWarnings(const tw::TSearchResult& result);
    void RunGuarded(const std::function<void()>& action);
    void EditorRequested(const QByteArray& fileName, int line);

    TLayout layout_;
    TSettings settings_;
    QDateTime compareStart_;
    QElapsedTimer sinceRepaint_;
    QString statusText_; // what ShowStatus was last given
    bool running_ = false;
    TSearchThread* searchThread_ = nullptr;
    // What the running search was started with, for the settings when it has ended.
    QString runSelected_;
    bool runRecurse_ = false;
    bool runFileList_ = false;
    QString runProjectFile_; // the project file the running search was set up by, or empty
    std::string runRoot_;    // its project root
    std::optional<double> runThreshold_;
    QStringList runWarnings_; // told with the search's own warnings
    // Its pairs the baseline knows are marked Known there when the user marks them so.
    std::shared_ptr<tw::TSearchResult> lastResult_;
    std::string lastResultRoot_; // the project root and threshold of the last result's search
    std::optional<double> lastResultThreshold_;
    // The entries of the last result by their sides, made when first asked for.
    mutable QHash<QByteArray, std::size_t> lastResultPairs_;
    mutable bool lastResultPairsMade_ = false;
    QString lastResultPath_;      // the search the grid's rows come from, and when
    QDateTime lastResultTime_;
    bool closed_ = false;

    QWidget* pnlTop_ = nullptr;
    QLabel* lblStale_ = nullptr; // names the search the rows come from while they are stale
    QLabel* lblPfad_ = nullptr;
    TPathBox* cxEdtPath_ = nullptr;
    QPushButton* btnStart_ = nullptr;
    QShortcut* cancelKey_ = nullptr;
    QCheckBox* chkRecurse_ = nullptr;
    QCheckBox* chkFileList_ = nullptr;
    QToolButton* btnMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QAction* meOptions_ = nullptr;
    QSplitter* Splitter1_ = nullptr;
    TResultGrid* cgDupe_ = nullptr;
    TOverviewView* overview_ = nullptr;
    // The duplicated share of the search the overview shows; none before one and while
    // one runs.
    std::optional<double> shownShare_;
    TSourcePreview* pnlMemo_ = nullptr;
    QWidget* pnlStatus_ = nullptr;
    TStatusLabel* lblDuration_ = nullptr;
    QProgressBar* pbProgress_ = nullptr;
};
