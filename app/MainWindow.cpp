// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include "app/EditorCommand.h"
#include "app/ErrorDisplay.h"
#include "app/FocusButton.h"
#include "app/Language.h"
#include "settings/MessageBoxes.h"
#include "app/OptionsDialog.h"
#include "app/PathBox.h"
#include "app/PathCombo.h"
#include "app/ProjectBaseline.h"
#include "app/ProjectOptions.h"
#include "app/SearchThread.h"
#include "settings/SettingsFile.h"
#include "app/StatusLabel.h"
#include "app/SourceOptions.h"

#include "texts/FormTexts.h"
#include "texts/Localizer.h"
#include "texts/PrjConst.h"

#include "views/Edit.h"
#include "views/OverviewView.h"
#include "views/ResultGrid.h"
#include "views/SourcePreview.h"
#include "views/models/DupeRow.h"
#include "views/models/ListModel.h"
#include "views/models/ListProxy.h"
#include "views/models/OverviewModel.h"
#include "views/SourceText.h"
#include "views/export/ExportGrid.h"

#include "engine/Baseline.h"
#include "engine/TextFile.h"
#include "git/GitRepository.h"
#include "reports/PairDetail.h"
#include "reports/Renderer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyleFactory>
#include <QTime>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>

namespace {

// The window's size when no stored layout replaces it; the splitter's first sizes are derived from
// these heights.
constexpr int DesignWidth = 650;
constexpr int DesignHeight = 531;
constexpr int DesignMemoHeight = 204;
// Fixed height of both the path bar and the status bar; twice this value is taken off the window's
// height when sizing the splitter.
constexpr int BarHeight = 33;
// Least time between two repaints of the progress bar while the grid fills on the GUI thread.
constexpr qint64 RepaintIntervalMs = 25;

// Engine strings hold file names in the file system's encoding, so texts pass through QFile's name
// encoding; FromEngineText goes the other way.
std::string ToEngineText(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

QString FromEngineText(const std::string& text)
{
    return QFile::decodeName(QByteArray::fromStdString(text));
}

// The locale's long time format without the time zone, which a duration has not.
QString LongTimeText(const QLocale& locale, qint64 ms)
{
    // A format such as "HH:mm:ss t" loses its zone part 't', and trimmed() drops the blank left
    // behind.
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    format = format.trimmed();
    // The duration is brought into one day, also when it is negative: -1000 ms becomes 86,399,000
    // ms and shows as 23:59:59, while 25 hours show as 01:00:00.
    const qint64 dayMs = 24LL * 60 * 60 * 1000;
    return locale.toString(QTime(0, 0).addMSecs(static_cast<int>(((ms % dayMs) + dayMs) % dayMs)), format);
}

} // namespace

TfrmAnalyse::TfrmAnalyse(const QStringList& arguments, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAnalyse"));
    // The order matters: the controls must exist before RetranslateUi sets their texts and before
    // FormCreate restores layout and settings into them.
    resize(DesignWidth, DesignHeight);
    BuildControls();
    RetranslateUi();
    FormCreate(arguments);
}

TfrmAnalyse::~TfrmAnalyse() = default;

void TfrmAnalyse::BuildControls()
{
    pnlTop_ = new QWidget(this);
    pnlTop_->setObjectName(QStringLiteral("pnlTop"));
    pnlTop_->setFixedHeight(BarHeight);
    lblPfad_ = new QLabel(pnlTop_);
    lblPfad_->setObjectName(QStringLiteral("lblPfad"));
    cxEdtPath_ = new TPathBox(pnlTop_);
    cxEdtPath_->setObjectName(QStringLiteral("cxEdtPath"));
    btnStart_ = new TFocusButton(pnlTop_);
    btnStart_->setObjectName(QStringLiteral("btnStart"));
    btnStart_->setDefault(true);
    // Not the button's own shortcut: a caption set later would replace it by its mnemonic.
    auto* startKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 and Return start a search; only the button (and Esc) cancels one, so that a key
    // pressed twice, or delivered twice, never ends the search it began.
    const auto startOnly = [this] {
        if (!running_)
            btnStart_->click();
    };
    connect(startKey, &QShortcut::activated, this, startOnly);
    // Esc cancels a running search, as the button does then; it is off otherwise.
    cancelKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancelKey_->setEnabled(false);
    // CancelSearch does nothing by itself when no search runs.
    connect(cancelKey_, &QShortcut::activated, this, &TfrmAnalyse::CancelSearch);
    searchThread_ = new TSearchThread(this);
    // The search thread reports through signals: Progress feeds the progress bar and status line,
    // and Finished hands the result to OnSearchFinished.
    connect(searchThread_, &TSearchThread::Progress, this, &TfrmAnalyse::SearchProgress);
    connect(searchThread_, &TSearchThread::Finished, this, &TfrmAnalyse::OnSearchFinished);
    chkRecurse_ = new QCheckBox(pnlTop_);
    chkRecurse_->setObjectName(QStringLiteral("chkRecurse"));
    chkFileList_ = new QCheckBox(pnlTop_);
    chkFileList_->setObjectName(QStringLiteral("chkFileList"));

    // Linux desktops give a program no system menu: the window's own commands sit in a
    // menu button at the right end of the path bar and in the path bar's context menu.
    windowMenu_ = new QMenu(this);
    windowMenu_->setObjectName(QStringLiteral("pmuWindow"));
    // The caption comes from RetranslateUi; adding the action to the window lets Ctrl+, fire while
    // the menu is closed.
    meOptions_ = windowMenu_->addAction(QString());
    meOptions_->setObjectName(QStringLiteral("meOptions"));
    meOptions_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    addAction(meOptions_);
    connect(meOptions_, &QAction::triggered, this, [this] {
        RunGuarded([this] {
            // The settings are written only when the dialog returns true.
            if (EditSourceOptions(this, settings_))
                SaveSettings();
        });
    });
    QAction* fontSeparator = windowMenu_->addSeparator();
    // Its caption is a fixed text, so RetranslateUi does not touch it.
    QAction* fontAction = windowMenu_->addAction(QString::fromLatin1(FixedTexts::FontMenuItem));
    fontAction->setObjectName(QStringLiteral("meFont"));
    fontAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    addAction(fontAction);
    connect(fontAction, &QAction::triggered, this, [this] { RunGuarded([this] { FontCommand(); }); });
    btnMenu_ = new QToolButton(pnlTop_);
    btnMenu_->setObjectName(QStringLiteral("btnMenu"));
    btnMenu_->setText(QStringLiteral("\u2261"));
    // InstantPopup opens the menu at once on press.
    btnMenu_->setPopupMode(QToolButton::InstantPopup);
    btnMenu_->setMenu(windowMenu_);
    btnMenu_->setAutoRaise(true);
    pnlTop_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pnlTop_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { windowMenu_->exec(pnlTop_->mapToGlobal(pos)); });
    QLineEdit* pathEdit = cxEdtPath_->ComboBox()->lineEdit();
    // A file or folder dropped anywhere on the window is taken as the path, also on the path box.
    setAcceptDrops(true);
    // Otherwise the line edit would take a dropped URL as text; with drops off, the window's
    // dropEvent handles it.
    pathEdit->setAcceptDrops(false);
    // Start is the default button, and a plain window has no dialog to press it on Return.
    connect(pathEdit, &QLineEdit::returnPressed, this, startOnly);
    pathEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pathEdit, &QWidget::customContextMenuRequested, this, [this, pathEdit](const QPoint& pos) {
        // A fresh standard menu per request, deleted by unique_ptr after exec returns; the
        // window's actions are added to it, and they stay in windowMenu_ as well.
        std::unique_ptr<QMenu> menu(pathEdit->createStandardContextMenu());
        menu->addActions(windowMenu_->actions());
        menu->exec(pathEdit->mapToGlobal(pos));
    });

    auto* top = new QHBoxLayout(pnlTop_);
    top->setContentsMargins(5, 3, 3, 3);
    top->addWidget(lblPfad_);
    top->addWidget(cxEdtPath_, 1);
    top->addWidget(btnStart_);
    top->addWidget(chkRecurse_);
    top->addWidget(chkFileList_);
    top->addWidget(btnMenu_);

    lblStale_ = new QLabel(this);
    lblStale_->setObjectName(QStringLiteral("lblStale"));
    lblStale_->setContentsMargins(5, 2, 5, 2);
    lblStale_->setTextFormat(Qt::PlainText);
    lblStale_->hide();

    Splitter1_ = new QSplitter(Qt::Vertical, this);
    Splitter1_->setObjectName(QStringLiteral("Splitter1"));
    Splitter1_->setChildrenCollapsible(false);
    cgDupe_ = new TResultGrid(Splitter1_);
    pnlMemo_ = new TSourcePreview(Splitter1_);
    overview_ = new TOverviewView;
    // The tab's caption is set in RetranslateUi, which finds the tab through indexOf(overview_).
    cgDupe_->Levels()->addTab(overview_, QString());
    // "Bekannte anzeigen" of the list's menu, in the window menu too.
    windowMenu_->insertAction(fontSeparator, cgDupe_->ShowKnownAction());
    // Added to the window as well, so its shortcut works while no menu is open.
    addAction(cgDupe_->ShowKnownAction());
    Splitter1_->addWidget(cgDupe_);
    Splitter1_->addWidget(pnlMemo_);
    // The grid takes all extra height when the window grows and the preview keeps its own; the
    // first sizes are 531 - 2 × 33 - 204 = 261 and 204, until RestorePreviewHeight applies a
    // stored height.
    Splitter1_->setStretchFactor(0, 1);
    Splitter1_->setStretchFactor(1, 0);
    Splitter1_->setSizes({DesignHeight - 2 * BarHeight - DesignMemoHeight, DesignMemoHeight});

    pnlStatus_ = new QWidget(this);
    pnlStatus_->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus_->setFixedHeight(BarHeight);
    lblDuration_ = new TStatusLabel(pnlStatus_);
    lblDuration_->setObjectName(QStringLiteral("lblDuration"));
    pbProgress_ = new QProgressBar(pnlStatus_);
    pbProgress_->setObjectName(QStringLiteral("pbProgress"));
    pbProgress_->setTextVisible(false);
    pbProgress_->setFixedHeight(10);
    pbProgress_->setValue(0);
    auto* status = new QVBoxLayout(pnlStatus_);
    status->setContentsMargins(3, 0, 3, 2);
    status->setSpacing(2);
    status->addWidget(lblDuration_);
    status->addWidget(pbProgress_);

    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addWidget(pnlTop_);
    window->addWidget(lblStale_);
    window->addWidget(Splitter1_, 1);
    window->addWidget(pnlStatus_);

    // Each command runs inside RunGuarded, so a thrown std::exception ends in a message box and
    // the window goes on working.
    connect(btnStart_, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnStartClick(); }); });
    connect(cgDupe_, &TResultGrid::PreviewRequested, this,
            [this](const QByteArray& file, int first, int last, const QByteArray& dest, int destFirst, int destLast) {
                // Capturing by reference is enough: RunGuarded runs the lambda before the slot
                // returns.
                RunGuarded([&] { ShowPreview(file, first, last, dest, destFirst, destLast); });
            });
    connect(cgDupe_, &TResultGrid::CompareRequested, this,
            [this](const QByteArray& source, const QByteArray& dest, int sourceFirst, int destFirst, int sourceLast,
                   int destLast) {
                RunGuarded([&] { ShowComparison(source, dest, sourceFirst, destFirst, sourceLast, destLast); });
            });
    connect(cgDupe_, &TResultGrid::ExportRequested, this, [this] { RunGuarded([this] { meExportnachExcelClick(); }); });
    connect(cgDupe_, &TResultGrid::SaveReportRequested, this, [this] { RunGuarded([this] { SaveReportCommand(); }); });
    // Connected without RunGuarded here, since EditorRequested guards itself; the comparison
    // windows connect to it as well.
    connect(cgDupe_, &TResultGrid::OpenInEditorRequested, this, &TfrmAnalyse::EditorRequested);
    connect(cgDupe_, &TResultGrid::MarkKnownRequested, this,
            [this](const QStringList& checkSums) { RunGuarded([&] { MarkKnownCommand(checkSums); }); });
    connect(cgDupe_, &TResultGrid::ShowKnownChanged, this, [this](bool shown) {
        // The status is refreshed on every change, but the setting is written only when it
        // differs, so restoring the stored value at start writes nothing.
        RefreshStatus();
        if (settings_.ShowKnown == shown)
            return;
        settings_.ShowKnown = shown;
        RunGuarded([this] { SaveSettings(); });
    });
    // Any change in the filtered list's rows can change the counts the status line shows.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(cgDupe_->ListProxy(), signal, this, [this] { RefreshStatus(); });
    connect(cgDupe_->ListProxy(), &QAbstractItemModel::modelReset, this, [this] { RefreshStatus(); });
    connect(cgDupe_->ListProxy(), &QAbstractItemModel::layoutChanged, this, [this] { RefreshStatus(); });
    connect(overview_, &TOverviewView::FileActivated, this,
            [this](const QByteArray& fileName) { RunGuarded([&] { ShowPairsOfFile(fileName); }); });
    connect(cgDupe_, &TResultGrid::FiltersCleared, this, [this](const QStringList& captions) {
        ShowStatus(SubstituteArgs(SSpaltenfilterAufgehoben(), {captions.join(QStringLiteral(", "))}));
    });
}

void TfrmAnalyse::RetranslateUi()
{
    setWindowTitle(FormTexts::frmAnalyse());
    lblPfad_->setText(FormTexts::lblPfad());
    // The caption follows the search state, also when the language changes during a search.
    btnStart_->setText(running_ ? FormTexts::btnStartCancel() : FormTexts::btnStart());
    chkRecurse_->setText(FormTexts::chkRecurse());
    chkFileList_->setText(FormTexts::chkFileList());
    meOptions_->setText(FormTexts::meOptions());
    cgDupe_->Levels()->setTabText(cgDupe_->Levels()->indexOf(overview_), FormTexts::cgDupeLevelUebersicht());
    // The share figure is rebuilt with the new language's text.
    ShowShare();
}

void TfrmAnalyse::changeEvent(QEvent* event)
{
    // The change is passed on to QWidget after the texts are set, so its own handling still takes
    // place.
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QWidget::changeEvent(event);
}

void TfrmAnalyse::FormCreate(const QStringList& arguments)
{
    static const char* const elements[] = {
        "frmAnalyse", "frmAnalyse.pnlMemo",
        "frmAnalyse.lvDupe.Columns[0]", "frmAnalyse.lvDupe.Columns[1]", "frmAnalyse.lvDupe.Columns[2]",
        "frmAnalyse.lvDupe.Columns[3]", "frmAnalyse.lvDupe.Columns[4]", "frmAnalyse.lvDupe.Columns[5]",
        "frmAnalyse.lvDupe.Columns[6]", "frmAnalyse.tvDupe.Columns[0]", "frmAnalyse.tvDupe.Columns[1]",
        "frmAnalyse.tvDupe.Columns[2]", "frmEdit", "frmEdit.pnlSource"};
    // Every stored element must be registered before LoadFromIni reads the file; FormCloseQuery
    // later rewrites the seven lvDupe columns.
    for (const char* name : elements)
        layout_.AddElement(QString::fromLatin1(name));
    layout_.LoadFromIni();
    layout_.RestoreForm(this);
    // After RestoreForm, so the preview's stored height is subtracted from the restored window
    // height.
    RestorePreviewHeight();

    // The localizer is initialised before the switch; when English is applied, the texts are set
    // once more right away.
    Localizer().Initialise();
    if (ApplyCommandLineLanguage(Localizer(), arguments, this)) {
        // Qt posts the change to every widget; the window is to come up in English already.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        RetranslateUi();
    }

    // The grid views take their column widths from the layout, so this step follows LoadFromIni.
    cgDupe_->SetupGridViews(layout_);
    LoadSettings();
    // A path given on the command line replaces the saved one for this start only; settings_.Path
    // changes after a completed search or when the window closes.
    const QString pathArgument = PathArgument(arguments);
    cxEdtPath_->SetHistory(settings_.History);
    cxEdtPath_->SetValue(pathArgument.isEmpty() ? settings_.Path : pathArgument);
    chkRecurse_->setChecked(settings_.Recurse);
    chkFileList_->setChecked(settings_.UseFileList);
    cgDupe_->SetShowKnown(settings_.ShowKnown);
    // Last, once the settings that choose the style are loaded.
    ApplyLookAndFeel();
}

void TfrmAnalyse::RestorePreviewHeight()
{
    // The splitter places the preview pane, so its stored height goes to the splitter.
    const TLayoutElement* memo = layout_.FindElement(QStringLiteral("frmAnalyse.pnlMemo"));
    // A missing or incomplete stored element leaves the design sizes in place.
    if (!memo || !TLayout::IsComplete(*memo))
        return;
    // The grid gets at least one pixel: with a 531-pixel window and a stored height of 204 the
    // sizes are 261 and 204; with a stored 600 the total becomes 601, giving 1 and 600.
    const int total = std::max(height() - 2 * BarHeight, memo->Height + 1);
    Splitter1_->setSizes({total - memo->Height, memo->Height});
}

QString TfrmAnalyse::PathArgument(const QStringList& arguments)
{
    // Argument 0 is the program; with the language switch in argument 1 the path is looked for at
    // 2, and one "--" before it is skipped, so {prog, /EN, --, src} gives "src".
    qsizetype k = TLocalizer::WantsEnglish(arguments) ? 2 : 1;
    if (k < arguments.size() && arguments.at(k) == QLatin1String("--"))
        ++k;
    if (k >= arguments.size() || arguments.at(k).isEmpty())
        return {};
    // A relative path is resolved against the current folder and shown with the platform's
    // separators.
    return QDir::toNativeSeparators(QDir::current().absoluteFilePath(arguments.at(k)));
}

QString TfrmAnalyse::StyleName(int uiStyle, bool nativeStyle)
{
    // An empty name means no style is set, and the platform's own remains.
    if (nativeStyle)
        return {};
    switch (uiStyle) {
    // Four UiStyle values map to two Qt styles: 0 and 3 to Windows, 1 and any other value to
    // Fusion.
    case 0: return QStringLiteral("Windows"); // flat
    case 1: return QStringLiteral("Fusion");  // Office 11
    case 3: return QStringLiteral("Windows"); // ultra-flat
    default: return QStringLiteral("Fusion"); // standard
    }
}

void TfrmAnalyse::ApplyLookAndFeel()
{
    const QString name = StyleName(settings_.UiStyle, settings_.NativeStyle);
    // setStyle needs a QApplication; under a bare QCoreApplication, or with the native choice, the
    // style stays as it is.
    if (name.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // create returns null for a style that the Qt build lacks, and then nothing changes.
    if (QStyle* style = QStyleFactory::create(name))
        QApplication::setStyle(style);
}

void TfrmAnalyse::LoadSettings()
{
    ::LoadSettings(settings_, ExecutableFolder(), font().family(), font().pointSize());
    // The window's current font is passed as the default, so setFont runs only when the stored
    // font differs; a stored size of 0 or less keeps the current point size.
    if (settings_.FontName != font().family() || settings_.FontSize != font().pointSize()) {
        QFont chosen = font();
        chosen.setFamily(settings_.FontName);
        if (settings_.FontSize > 0)
            chosen.setPointSize(settings_.FontSize);
        setFont(chosen);
    }
}

void TfrmAnalyse::SaveSettings()
{
    // The font is read from the window right before writing, so a choice made with FontCommand is
    // saved by whichever SaveSettings comes next.
    settings_.FontName = font().family();
    settings_.FontSize = font().pointSize();
    ::SaveSettings(settings_);
}

void TfrmAnalyse::ShowStatus(const QString& text, bool repaintNow)
{
    // statusText_ keeps the plain message, since RefreshStatus may append the filter information
    // to it on every later refresh.
    statusText_ = text;
    RefreshStatus();
    // repaint draws the label at once, for messages shown just before work that keeps the event
    // loop from painting, such as FillGrid.
    if (repaintNow)
        lblDuration_->repaint();
}

void TfrmAnalyse::RefreshStatus()
{
    // While column filters hide rows, the status line says how many show and which
    // filters are on: one carried into a new search could hide every new row.
    const TDupeListProxy* proxy = cgDupe_->ListProxy();
    const int all = proxy->UnfilteredRowCount();
    QString text = statusText_;
    // Only when filters really hide rows: with 340 rows and 12 shown, the line gets 12 and 340 in
    // the locale's digits and the filtered columns' captions, after the message and a middle dot.
    if (proxy->HasColumnFilters() && proxy->rowCount() < all && !running_) {
        QStringList captions;
        for (int column : proxy->FilteredColumns())
            captions.append(ListColumnCaption(column));
        if (!proxy->FileFilter().isEmpty())
            captions.append(SubstituteArgs(SDateiFilter(), {DisplayFileName(proxy->FileFilter())}));
        const QString shown = SubstituteArgs(SAngezeigt(), {Localizer().Locale().toString(proxy->rowCount()),
                                                           Localizer().Locale().toString(all),
                                                           captions.join(QStringLiteral(", "))});
        text = text.isEmpty() ? shown : text + QStringLiteral(" \u00b7 ") + shown;
    }
    lblDuration_->setText(text);
}

void TfrmAnalyse::ShowShare()
{
    // No figure while shownShare_ is empty, as it is from the start of a search until its result
    // arrives.
    lblDuration_->SetFigure(shownShare_ ? SubstituteArgs(SDupliziert(), {ShareNumberText(*shownShare_)}) : QString());
}

void TfrmAnalyse::ClearProgress()
{
    // A range of 0..0 would make the bar run as "busy" until the next run.
    pbProgress_->setRange(0, 1);
    pbProgress_->setValue(0);
}

void TfrmAnalyse::RunGuarded(const std::function<void()>& action)
{
    // Only std::exception is caught; ShowErrorMessage shows it and the window stays usable.
    try {
        action();
    } catch (const std::exception& error) {
        ShowErrorMessage(this, error);
    }
}

tw::TSearchOptions TfrmAnalyse::SearchOptions() const
{
    tw::TSearchOptions options;
    // A path picked in the box's list takes precedence over its typed text.
    const QString selected = cxEdtPath_->SelectedPath();
    options.Path = ToEngineText(selected.isEmpty() ? cxEdtPath_->Text() : selected);
    options.StartLine = ToEngineText(settings_.StartLine);
    options.MinLines = settings_.MinLines;
    options.Indexed = settings_.Indexed;
    options.Recurse = chkRecurse_->isChecked();
    options.UseFileList = chkFileList_->isChecked();
    ApplySourceOptions(settings_, options);
    // The pairs the baseline knows stay in the result, hidden or greyed in the grid.
    options.KeepKnownPairs = true;
    return options;
}

void TfrmAnalyse::ApplyGitignore(tw::TSearchOptions& options, bool gitignore)
{
    if (!gitignore)
        return;
    // Shared, so that the Ignored callback keeps the repository alive as long as any copy of the
    // options holds it, including the one the search thread gets.
    auto repository = std::make_shared<const tw::git::TGitRepository>(
        tw::git::TGitRepository::Discover(tw::ProjectSearchStart(SearchPaths(options), options.UseFileList)));
    // Only an open repository sets a filter; otherwise options.Ignored stays as it was.
    if (repository->IsOpen())
        options.Ignored = [repository](const std::string& path, bool folder) { return repository->Ignored(path, folder); };
    // Outside a work tree git ignores nothing; a repository it refuses is told.
    else if (repository->State() != tw::git::TGitRepository::TState::NoWorkTree)
        runWarnings_.append(SubstituteArgs(SGitNichtGelesen(), {QString::fromLocal8Bit(repository->Problem())}));
}

void TfrmAnalyse::btnStartClick()
{
    // While a search runs, the button acts as Cancel.
    if (running_) {
        CancelSearch();
        return;
    }
    tw::TSearchOptions options = SearchOptions();
    // A project file's settings go before those of twinwatch.ini for this search.
    const TRunProject project = ApplyProjectFile(options);
    runProjectFile_ = project.File;
    runRoot_ = project.Root;
    runThreshold_ = project.Threshold;
    // Cleared before ApplyGitignore can add to it.
    runWarnings_.clear();
    ApplyGitignore(options, project.Gitignore.value_or(settings_.Gitignore));
    // What the settings receive if the search completes; ShowSearchResult writes these, not the
    // state the controls have by then.
    runSelected_ = cxEdtPath_->SelectedPath();
    runRecurse_ = options.Recurse;
    runFileList_ = options.UseFileList;
    running_ = true;
    btnStart_->setText(FormTexts::btnStartCancel());
    cancelKey_->setEnabled(true);
    pnlMemo_->ClearPreview();
    overview_->Clear();
    shownShare_.reset();
    ShowShare();
    ShowStatus(SSucheDateien(), true);
    // The options are moved to the thread, and the window keeps no copy.
    searchThread_->Start(std::move(options));
}

void TfrmAnalyse::CancelSearch()
{
    // Stop only asks the thread to end; OnSearchFinished resets the window's state when it does.
    if (running_)
        searchThread_->Stop();
}

void TfrmAnalyse::OnSearchFinished()
{
    // The result may be null; the state is reset either way, before ShowSearchResult runs and
    // possibly throws.
    const std::shared_ptr<tw::TSearchResult> result = searchThread_->TakeResult();
    running_ = false;
    cancelKey_->setEnabled(false);
    btnStart_->setText(FormTexts::btnStart());
    ClearProgress();
    // A window closed during the search shows nothing more.
    if (!closed_ && result)
        RunGuarded([&] { ShowSearchResult(result); });
    // Emitted also when nothing was shown.
    emit SearchFinished();
}

void TfrmAnalyse::MarkResultsStale()
{
    // Before the first result with pairs there is nothing to mark.
    if (!lastResult_)
        return;
    // The banner names the path and time of the result that is still on screen.
    lblStale_->setText(SubstituteArgs(SFruehereErgebnisse(),
                                      {lastResultPath_, Localizer().Locale().toString(lastResultTime_, QLocale::ShortFormat)}));
    lblStale_->setToolTip(lblStale_->text());
    lblStale_->show();
    cgDupe_->SetStale(true);
    pnlMemo_->ClearAll();
}

void TfrmAnalyse::ShowSearchResult(const std::shared_ptr<tw::TSearchResult>& result)
{
    // Any search but one with pairs leaves the rows of an earlier one on screen.
    if (result->Outcome != tw::TSearchResult::TOutcome::Done || result->Entries.empty())
        MarkResultsStale();
    switch (result->Outcome) {
    case tw::TSearchResult::TOutcome::Stopped:
        ShowStatus(SSucheAbgebrochen());
        return;
    case tw::TSearchResult::TOutcome::NoFiles:
        ShowStatus(QString());
        MessageBoxes().Warning(this, SKeineDateienGefund());
        ShowWarnings(*result);
        return;
    case tw::TSearchResult::TOutcome::Failed: {
        // A failure without a message is handled as a default-constructed one.
        const tw::TSearchMessage error = result->Error.value_or(tw::TSearchMessage{});
        // A missing path is shown as a warning, not as an error box.
        if (error.Code == tw::TSearchMessageCode::PathNotFound) {
            ShowStatus(QString());
            MessageBoxes().Warning(this, SubstituteArgs(SPfadNichtGefunden(), {FromEngineText(error.File)}));
            return;
        }
        QString text;
        switch (error.Code) {
        case tw::TSearchMessageCode::CannotReadFile:
            // The label names the file that failed.
            ShowStatus(SLese() + FromEngineText(error.File));
            // The reason in the system's words, which follow its language settings.
            text = SubstituteArgs(SDateiNichtLesbar(), {FromEngineText(error.File)}) + QLatin1Char('\n')
                + QString::fromLocal8Bit(error.Reason.empty() ? error.Text : error.Reason);
            break;
        case tw::TSearchMessageCode::OutOfMemory: text = SZuWenigSpeicher(); break;
        default: text = QString::fromLocal8Bit(error.Text); break;
        }
        MessageBoxes().Error(this, FormTexts::frmAnalyse(), text);
        return;
    }
    case tw::TSearchResult::TOutcome::Done: break;
    }

    const int count = static_cast<int>(result->Entries.size());
    // A completed search without pairs only warns; the settings below are still saved.
    if (count == 0) {
        ShowStatus(QString());
        MessageBoxes().Warning(this, SKeineDuplikateGefund());
    } else {
        ShowStatus(SVisualisiere(), true);
        // Rows run from 0 to count - 1, and the maximum is at least 1, so a single row never turns
        // the bar into a busy bar.
        pbProgress_->setRange(0, std::max(1, count - 1));
        // About 75 updates over the whole list: 1500 rows give step 20, so the bar may move at
        // rows 1, 21, 41 and so on, and at most every 25 ms.
        const int step = std::max(1, count / 75);
        cgDupe_->ClearGrid();
        // The rows are added on this thread in a moment; the bar follows without the
        // window handling other events in between.
        sinceRepaint_.start();
        cgDupe_->FillGrid(*result, [this, step](int row) {
            if (row % step == 1 && sinceRepaint_.elapsed() >= RepaintIntervalMs) {
                pbProgress_->setValue(row);
                pbProgress_->repaint();
                sinceRepaint_.start();
            }
        });
        // The result is kept for previews, reports and marking; PairDetail builds its pair index
        // anew on first use, since the made flag is cleared here.
        lastResult_ = result;
        lastResultRoot_ = runRoot_;
        lastResultThreshold_ = runThreshold_;
        lastResultPairs_.clear();
        lastResultPairsMade_ = false;
        lastResultPath_ = FromEngineText(result->Options.Path);
        lastResultTime_ = QDateTime::currentDateTime();
        lblStale_->hide();
    }
    // Reached only for Done: stopped, empty and failed searches return above, so path and history
    // change only after a completed search. With no path picked at start, Path is stored empty and
    // the history stays as it is.
    settings_.Path = runSelected_;
    if (!runSelected_.isEmpty()) {
        settings_.History = AddToHistory(settings_.History, runSelected_);
        cxEdtPath_->SetHistory(settings_.History);
    }
    settings_.Recurse = runRecurse_;
    settings_.UseFileList = runFileList_;
    SaveSettings();
    ClearProgress();
    overview_->SetFigures(result->Figures);
    // The share comes from the totals of the figures the overview shows.
    shownShare_ = result->Figures.Total.Share();
    ShowShare();
    ShowStatus(SummaryText(*result));
    ShowWarnings(*result);
}

QString TfrmAnalyse::SummaryText(const tw::TSearchResult& result) const
{
    const QLocale locale = Localizer().Locale();
    const tw::TSearchCounters& counters = result.Counters;
    // Known pairs are left out of the main count and named in a part of their own: 40 entries with
    // 3 known give 37 pairs plus a part for the 3.
    const auto known = static_cast<int>(
        std::count_if(result.Entries.begin(), result.Entries.end(), [](const tw::TDupeListEntry& e) { return e.Known; }));
    QStringList parts{FormatSummary(locale, counters.LinesRead, counters.FilesRead,
                                    static_cast<int>(result.Entries.size()) - known, counters.ElapsedMs,
                                    counters.LinesCompared)};
    if (known > 0)
        parts.append(SubstituteArgs(SBekannteDuplikate(), {locale.toString(known)}));
    if (counters.IgnoredEntries > 0)
        parts.append(SubstituteArgs(SGitIgnoriert(), {locale.toString(counters.IgnoredEntries)}));
    if (!runProjectFile_.isEmpty())
        parts.append(SubstituteArgs(SProjektdatei(), {runProjectFile_}));
    return parts.join(QStringLiteral(" \u00b7 "));
}

void TfrmAnalyse::ShowWarnings(const tw::TSearchResult& result)
{
    // The git warnings gathered at start come first, then the search's warnings, then the skipped
    // entries.
    QStringList lines = runWarnings_;
    for (const tw::TSearchMessage& warning : result.Warnings) {
        switch (warning.Code) {
        case tw::TSearchMessageCode::ListLineNamesNothing:
            lines.append(SubstituteArgs(SDateilisteZeileNennt(), {QString::number(warning.Line),
                                                                  FromEngineText(warning.File),
                                                                  FromEngineText(warning.Name)}));
            break;
        case tw::TSearchMessageCode::MarkerNeverMatches:
            lines.append(SubstituteArgs(SStartmarkePasstNie(), {FromEngineText(warning.Name)}));
            break;
        case tw::TSearchMessageCode::DanglingLink:
            lines.append(SubstituteArgs(SVerweisInsLeere(), {FromEngineText(warning.File)}));
            break;
        case tw::TSearchMessageCode::BinaryFile:
            lines.append(SubstituteArgs(SBinaerDatei(), {FromEngineText(warning.File)}));
            break;
        case tw::TSearchMessageCode::BaselineMatchesNothing:
            lines.append(SubstituteArgs(SBaselineKenntKeines(), {QString::number(warning.Line)}));
            break;
        default: lines.append(QString::fromLocal8Bit(warning.Text)); break;
        }
    }
    for (const tw::TSkippedEntry& skipped : result.Skipped)
        lines.append(SubstituteArgs(SAusgelassen(), {FromEngineText(skipped.Name), QString::fromLocal8Bit(skipped.Reason)}));
    // One box, which a long list must not push off the screen.
    constexpr qsizetype MaxLines = 20;
    // 27 lines keep the first 20 and gain one more line that gives 7.
    if (lines.size() > MaxLines) {
        const qsizetype more = lines.size() - MaxLines;
        lines.resize(MaxLines);
        lines.append(SubstituteArgs(SUndWeitere(), {QString::number(more)}));
    }
    if (!lines.isEmpty())
        MessageBoxes().Warning(this, lines.join(QLatin1Char('\n')));
}

void TfrmAnalyse::SearchProgress(int phase, int kind, qint64 value, const QByteArray& file)
{
    const auto searchPhase = static_cast<tw::TSearchPhase>(phase);
    // Values beyond int's range are clamped, as QProgressBar takes int.
    const int shown = static_cast<int>(std::min<qint64>(value, std::numeric_limits<int>::max()));
    // Grouping moves no bar; only its start changes the status text.
    if (searchPhase == tw::TSearchPhase::Grouping) {
        if (static_cast<tw::TDupeProgressKind>(kind) == tw::TDupeProgressKind::dpStart)
            ShowStatus(SVisualisiere());
        return;
    }
    switch (static_cast<tw::TDupeProgressKind>(kind)) {
    case tw::TDupeProgressKind::dpStart:
        // Only the comparing phase starts the clock that the time estimate uses.
        if (searchPhase == tw::TSearchPhase::Comparing)
            compareStart_ = QDateTime::currentDateTime();
        ShowStatus(QString());
        // max(1, …) keeps a zero total from giving a 0..0 range, which would show a busy bar.
        pbProgress_->setRange(0, std::max(1, shown));
        pbProgress_->setValue(0);
        break;
    case tw::TDupeProgressKind::dpStep:
        pbProgress_->setValue(shown);
        if (searchPhase == tw::TSearchPhase::Reading) {
            lblDuration_->setText(SLese() + QFile::decodeName(file));
        } else {
            // The estimate uses the bar's position and maximum and the time since compareStart_.
            const qint64 left =
                RemainingTimeMs(shown, pbProgress_->maximum(), compareStart_.msecsTo(QDateTime::currentDateTime()));
            lblDuration_->setText(SubstituteArgs(SAnalysiereDuplikate(), {LongTimeText(Localizer().Locale(), left)}));
        }
        break;
    case tw::TDupeProgressKind::dpDone:
        ClearProgress();
        ShowStatus(QString());
        break;
    }
}

qint64 TfrmAnalyse::RemainingTimeMs(int index, int max, qint64 elapsedMs)
{
    // At index 0 no rate is known yet, and 0 is returned.
    if (index == 0)
        return 0;
    // The rate so far is extrapolated: after 5000 ms at index 25 of 100, 5000 / 25 × 100 - 5000 =
    // 15000 ms remain.
    return static_cast<qint64>(static_cast<double>(elapsedMs) / index * max - static_cast<double>(elapsedMs));
}

namespace {

// The key lists the lines in a different order from the parameters: source "a.c", dest "b.c", 10,
// 20, 15, 25 give "a.c", NUL, "b.c", NUL, "10,15,20,25".
QByteArray PairKey(const QByteArray& source, const QByteArray& dest, int sourceFirst, int destFirst, int sourceLast,
                   int destLast)
{
    // File names hold no NUL byte.
    return source + '\0' + dest + '\0' + QByteArray::number(sourceFirst) + ',' + QByteArray::number(sourceLast) + ','
        + QByteArray::number(destFirst) + ',' + QByteArray::number(destLast);
}

} // namespace

std::shared_ptr<const tw::TPairDetail> TfrmAnalyse::PairDetail(const QByteArray& source, const QByteArray& dest,
                                                               int sourceFirst, int destFirst, int sourceLast,
                                                               int destLast) const
{
    // Without a result, or with a result that holds no pair details, callers fall back to the
    // plain preview.
    if (!lastResult_ || !tw::reports::HasPairDetails(*lastResult_))
        return nullptr;
    // The index is built once per result on first use, so these members change inside a const
    // method.
    if (!lastResultPairsMade_) {
        lastResultPairs_.reserve(static_cast<qsizetype>(lastResult_->Entries.size()));
        for (std::size_t k = 0; k < lastResult_->Entries.size(); ++k) {
            const tw::TDupeListEntry& entry = lastResult_->Entries[k];
            // An entry whose key equals an earlier one's replaces it in the index.
            lastResultPairs_.insert(PairKey(QByteArray::fromStdString(entry.Source.FileName),
                                            QByteArray::fromStdString(entry.Dest.FileName), entry.Source.FirstLine,
                                            entry.Dest.FirstLine, entry.Source.LastLine, entry.Dest.LastLine),
                                    k);
        }
        lastResultPairsMade_ = true;
    }
    const auto found = lastResultPairs_.constFind(PairKey(source, dest, sourceFirst, destFirst, sourceLast, destLast));
    // The index stores the entry's position in Entries, and the detail is read from the current
    // result.
    return found == lastResultPairs_.cend() ? nullptr : lastResult_->Entries[*found].Detail;
}

void TfrmAnalyse::ShowPreview(const QByteArray& fileName, int firstLine, int lastLine, const QByteArray& destFileName,
                              int destFirstLine, int destLastLine)
{
    const std::shared_ptr<const tw::TPairDetail> detail =
        PairDetail(fileName, destFileName, firstLine, destFirstLine, lastLine, destLastLine);
    // With details the preview shows both sides of the pair; otherwise only the given lines of the
    // one file.
    if (detail)
        pnlMemo_->ShowPairPreview(fileName, firstLine, lastLine, destFileName, destFirstLine, destLastLine, *detail,
                                  tw::reports::ComparesTokens(*lastResult_));
    else
        pnlMemo_->ShowPreview(fileName, firstLine, lastLine);
}

void TfrmAnalyse::ShowComparison(const QByteArray& source, const QByteArray& dest, int sourceFirst, int destFirst,
                                 int sourceLast, int destLast)
{
    std::shared_ptr<const tw::TPairDetail> detail = PairDetail(source, dest, sourceFirst, destFirst, sourceLast, destLast);
    // By tokens only when there is a detail to show.
    const bool byTokens = detail && tw::reports::ComparesTokens(*lastResult_);
    // The comparison window gets this window as parent and the shared layout_; its editor requests
    // come back to EditorRequested.
    auto* window = new TfrmEdit(this, layout_, source, dest, sourceFirst, destFirst, sourceLast, destLast,
                                std::move(detail), byTokens);
    connect(window, &TfrmEdit::OpenInEditorRequested, this, &TfrmAnalyse::EditorRequested);
    window->show();
    // Called after show.
    window->GotoDupeStart();
}

void TfrmAnalyse::meExportnachExcelClick()
{
    ExportGrid(this, cgDupe_->ActiveView(), QString::fromLatin1(FixedTexts::ExportDefaultName));
}

void TfrmAnalyse::SaveReportCommand()
{
    // There is nothing to save before the first result with pairs.
    if (!lastResult_)
        return;
    struct TFilter {
        const char* text;
        tw::reports::TReportFormat format;
        const char* suffix;
    };
    static constexpr TFilter Filters[] = {
        {"JSON (*.json)", tw::reports::TReportFormat::Json, "json"},
        {"SARIF (*.sarif)", tw::reports::TReportFormat::Sarif, "sarif"},
        {"CSV (*.csv)", tw::reports::TReportFormat::Csv, "csv"},
        {"Text (*.txt)", tw::reports::TReportFormat::Text, "txt"},
        {"HTML (*.html *.htm)", tw::reports::TReportFormat::Html, "html"},
        {"Markdown (*.md)", tw::reports::TReportFormat::Markdown, "md"},
        {"Code Climate (*.json)", tw::reports::TReportFormat::CodeClimate, "json"},
        {"PMD CPD (*.xml)", tw::reports::TReportFormat::Cpd, "xml"},
        {"Excel (*.xls)", tw::reports::TReportFormat::Xls, "xls"},
    };
    QStringList names;
    for (const TFilter& filter : Filters)
        names.append(QString::fromLatin1(filter.text));
    // JSON is preselected, and the dialog writes the chosen filter's text back into chosenFilter.
    QString chosenFilter = names.first();
    QString fileName = QFileDialog::getSaveFileName(this, FormTexts::meSaveReport().remove(QStringLiteral("...")),
                                                    QStringLiteral("twinwatch.json"), names.join(QStringLiteral(";;")),
                                                    &chosenFilter);
    if (fileName.isEmpty())
        return;
    // indexOf gives -1 for a filter text not in the list, which is then taken as JSON.
    const qsizetype chosen = std::max<qsizetype>(0, names.indexOf(chosenFilter));
    std::optional<tw::reports::TReportFormat> format;
    // The type list decides, unless the name's ending names another format; a name
    // without an ending gets the type's.
    const std::optional<tw::reports::TReportFormat> byName = tw::reports::ReportFormatOfFileName(ToEngineText(fileName));
    // The chosen type decides when the name's ending names no format or names JSON, which the Code
    // Climate type shares: "out.json" with Code Climate chosen gives Code Climate. A CSV choice
    // named "out.html" leaves the format empty, and SaveReport picks HTML from the name.
    if (!byName || *byName == tw::reports::TReportFormat::Json)
        format = Filters[chosen].format;
    // A name without an ending gets the chosen type's: "report" with Markdown chosen becomes
    // "report.md".
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QLatin1Char('.') + QLatin1String(Filters[chosen].suffix);
    SaveReport(fileName, format);
}

void TfrmAnalyse::SaveReport(const QString& fileName, std::optional<tw::reports::TReportFormat> format)
{
    if (!lastResult_)
        return;
    const std::string name = ToEngineText(fileName);
    // With no format given, the name's ending decides, and a name with no known ending is written
    // as JSON.
    const tw::reports::TReportFormat chosen =
        format.value_or(tw::reports::ReportFormatOfFileName(name).value_or(tw::reports::TReportFormat::Json));
    tw::reports::TReportSettings settings;
    // An empty root leaves ProjectRoot at its default.
    if (!lastResultRoot_.empty())
        settings.ProjectRoot = lastResultRoot_;
    settings.Threshold = lastResultThreshold_;
    // The pairs the baseline knows are left out, as twinwatch-cli leaves them out: taken
    // out of the result while it is written, and put back whatever happens.
    struct TAllPairs {
        tw::TSearchResult& Result;
        std::vector<tw::TDupeListEntry> Entries;
        tw::TDupeTree Groups;
        // Runs when the block below ends, also when WriteReport throws, and puts the saved entries
        // and groups back into the result.
        ~TAllPairs()
        {
            Result.Entries = std::move(Entries);
            Result.Groups = std::move(Groups);
        }
    };
    {
        // Only when some pair is known: the entries are copied and the groups moved into all, then
        // RemoveKnownPairs trims the result for the write.
        std::optional<TAllPairs> all;
        if (std::any_of(lastResult_->Entries.begin(), lastResult_->Entries.end(),
                        [](const tw::TDupeListEntry& entry) { return entry.Known; })) {
            all.emplace(*lastResult_, lastResult_->Entries, std::move(lastResult_->Groups));
            tw::RemoveKnownPairs(lastResult_->Entries, lastResult_->Groups);
        }
        std::ostringstream unused;
        tw::reports::WriteReport(chosen, *lastResult_, name, unused, settings);
    }
    // Reached only after the block has put the known pairs back.
    ShowStatus(SubstituteArgs(SBerichtGespeichert(), {fileName}));
    // The browser gets the file's URL, nothing to run.
    if (chosen == tw::reports::TReportFormat::Html && MessageBoxes().Confirm(this, SBerichtImBrowserOeffnen())
        && !QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath())))
        MessageBoxes().Error(this, FormTexts::frmAnalyse(), SubstituteArgs(SDateiNichtGeoeffnet(), {fileName}));
}

void TfrmAnalyse::MarkKnownCommand(const QStringList& checkSums)
{
    if (!lastResult_)
        return;
    // Check sums arrive as hex text; text that is not valid hex is dropped, and duplicates fold
    // into one.
    std::set<std::uint32_t> blocks;
    for (const QString& text : checkSums) {
        bool valid = false;
        const uint checkSum = text.toUInt(&valid, 16);
        if (valid)
            blocks.insert(checkSum);
    }
    // Without a valid check sum no file is written.
    if (blocks.empty())
        return;
    std::string file;
    try {
        // Returns the name of the file written; a file error is shown here with that name and the
        // system's reason, other exceptions reach RunGuarded.
        file = MarkBlocksKnown(*lastResult_, blocks);
    } catch (const tw::TFileError& error) {
        MessageBoxes().Error(this, FormTexts::frmAnalyse(),
                             SubstituteArgs(SDateiNichtGeschrieben(), {FromEngineText(error.FileName())}) + QLatin1Char('\n')
                                 + QString::fromLocal8Bit(error.Reason().empty() ? error.what() : error.Reason()));
        return;
    }
    // Their pairs are known now, as the next search will find them.
    int marked = 0;
    for (tw::TDupeListEntry& entry : lastResult_->Entries) {
        // Only entries not yet known are counted: a block with 3 pairs, 1 of them already known,
        // adds 2 to BaselineKnown.
        if (!entry.Known && blocks.contains(entry.CheckSum)) {
            entry.Known = true;
            ++marked;
        }
    }
    // value_or(0) starts the count for a result that had none.
    if (marked > 0)
        lastResult_->BaselineKnown = lastResult_->BaselineKnown.value_or(0) + marked;
    cgDupe_->MarkKnown(QSet<QString>(checkSums.begin(), checkSums.end()));
    ShowStatus(SubstituteArgs(SAlsBekanntEingetragen(),
                              {Localizer().Locale().toString(static_cast<int>(blocks.size())), FromEngineText(file)}));
}

void TfrmAnalyse::ShowPairsOfFile(const QByteArray& fileName)
{
    // Restricts the list to the file's pairs and switches to the list, with the first row current.
    cgDupe_->ListProxy()->SetFileFilter(fileName);
    cgDupe_->ShowList();
    QTreeView* list = cgDupe_->ListView();
    list->setFocus(Qt::OtherFocusReason);
    const QModelIndex first = list->model()->index(0, colQuelle);
    // When the filter matches nothing the index is invalid and no row is made current.
    if (first.isValid())
        list->setCurrentIndex(first);
}

void TfrmAnalyse::FontCommand()
{
    bool accepted = false;
    const QFont chosen = QFontDialog::getFont(&accepted, font(), this);
    // Cancel keeps the old font; a new one is written by the next SaveSettings.
    if (accepted)
        setFont(chosen);
}

void TfrmAnalyse::OpenInEditorCommand(const QByteArray& fileName, int line)
{
    // OpenInEditor throws TEditorError when the editor or the desktop fails; EditorRequested turns
    // it into a message box.
    OpenInEditor(LoadEditorCommand(), fileName, line);
}

void TfrmAnalyse::EditorRequested(const QByteArray& fileName, int line)
{
    RunGuarded([&] { OpenInEditorCommand(fileName, line); });
}

void TfrmAnalyse::FormCloseQuery()
{
    layout_.StoreForm(this);
    const QList<int> widths = cgDupe_->ListColumnWidths();
    // The seven list columns registered in FormCreate; only the width is kept, with -1 for the
    // other fields and for a column the grid does not report.
    for (int i = 0; i < 7; ++i) {
        TLayoutElement* column = layout_.FindElement(QStringLiteral("frmAnalyse.lvDupe.Columns[%1]").arg(i));
        if (!column)
            continue;
        column->Left = -1;
        column->Top = -1;
        column->Width = widths.value(i, -1);
        column->Height = -1;
    }
    // Written after the column widths are updated.
    layout_.SaveToIni();
    // What the user left in the path bar comes back at the next start, searched or not.
    settings_.Path = cxEdtPath_->Text();
    settings_.Recurse = chkRecurse_->isChecked();
    settings_.UseFileList = chkFileList_->isChecked();
    SaveSettings();
}

QString TfrmAnalyse::DroppedPath(const QMimeData* data)
{
    // Only the first URL counts, and only as a local path that exists; anything else is refused.
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    const QString path = urls.first().toLocalFile();
    return QFileInfo::exists(path) ? path : QString();
}

void TfrmAnalyse::dragEnterEvent(QDragEnterEvent* event)
{
    // Refused during a search, as the path box then belongs to the running search.
    if (!running_ && !DroppedPath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmAnalyse::dropEvent(QDropEvent* event)
{
    const QString path = DroppedPath(event->mimeData());
    if (running_ || path.isEmpty())
        return;
    cxEdtPath_->SetChosenPath(path);
    event->acceptProposedAction();
}

void TfrmAnalyse::closeEvent(QCloseEvent* event)
{
    // Written once, also when a search is still going on; the search is stopped, which
    // takes a fraction of a second, and its end shows nothing.
    if (!closed_) {
        // Set first, so the stopped search's end shows nothing and a second close event writes
        // nothing.
        closed_ = true;
        if (running_) {
            searchThread_->Stop();
            // Waiting keeps the thread from running on after the window's settings are written.
            searchThread_->Wait();
        }
        RunGuarded([this] { FormCloseQuery(); });
    }
    // Accepted even when writing the layout or the settings failed; RunGuarded has shown that
    // error.
    event->accept();
}
