#include "app/MainWindow.h"

#include "app/EditorCommand.h"
#include "app/ErrorDisplay.h"
#include "app/Language.h"
#include "settings/MessageBoxes.h"
#include "app/OptionsDialog.h"
#include "app/PathBox.h"
#include "app/PathCombo.h"
#include "settings/SettingsFile.h"
#include "app/StatusLabel.h"
#include "app/SourceOptions.h"

#include "texts/FormTexts.h"
#include "texts/Localizer.h"
#include "texts/PrjConst.h"

#include "views/Edit.h"
#include "views/ResultGrid.h"
#include "views/SourcePreview.h"
#include "views/export/ExportGrid.h"

#include "engine/TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QComboBox>
#include <QDir>
#include <QFile>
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
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int DesignWidth = 650;
constexpr int DesignHeight = 531;
constexpr int DesignMemoHeight = 204;
constexpr int BarHeight = 33;
constexpr qint64 MessageIntervalMs = 25;

// Ends a run whose window was closed while it went on.
struct TRunCancelled {};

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
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    format = format.trimmed();
    const qint64 dayMs = 24LL * 60 * 60 * 1000;
    return locale.toString(QTime(0, 0).addMSecs(static_cast<int>(((ms % dayMs) + dayMs) % dayMs)), format);
}

} // namespace

TfrmAnalyse::TfrmAnalyse(const QStringList& arguments, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAnalyse"));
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
    btnStart_ = new QPushButton(pnlTop_);
    btnStart_->setObjectName(QStringLiteral("btnStart"));
    btnStart_->setDefault(true);
    // Not the button's own shortcut: a caption set later would replace it by its mnemonic.
    auto* startKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(startKey, &QShortcut::activated, btnStart_, &QPushButton::click);
    chkRecurse_ = new QCheckBox(pnlTop_);
    chkRecurse_->setObjectName(QStringLiteral("chkRecurse"));
    chkFileList_ = new QCheckBox(pnlTop_);
    chkFileList_->setObjectName(QStringLiteral("chkFileList"));

    // Linux desktops give a program no system menu: the window's own commands sit in a
    // menu button at the right end of the path bar and in the path bar's context menu.
    windowMenu_ = new QMenu(this);
    windowMenu_->setObjectName(QStringLiteral("pmuWindow"));
    meOptions_ = windowMenu_->addAction(QString());
    meOptions_->setObjectName(QStringLiteral("meOptions"));
    meOptions_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    addAction(meOptions_);
    connect(meOptions_, &QAction::triggered, this, [this] {
        RunGuarded([this] {
            if (EditSourceOptions(this, settings_))
                SaveSettings();
        });
    });
    windowMenu_->addSeparator();
    QAction* fontAction = windowMenu_->addAction(QString::fromLatin1(FixedTexts::FontMenuItem));
    fontAction->setObjectName(QStringLiteral("meFont"));
    fontAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    addAction(fontAction);
    connect(fontAction, &QAction::triggered, this, [this] { RunGuarded([this] { FontCommand(); }); });
    btnMenu_ = new QToolButton(pnlTop_);
    btnMenu_->setObjectName(QStringLiteral("btnMenu"));
    btnMenu_->setText(QStringLiteral("\u2261"));
    btnMenu_->setPopupMode(QToolButton::InstantPopup);
    btnMenu_->setMenu(windowMenu_);
    btnMenu_->setAutoRaise(true);
    pnlTop_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pnlTop_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { windowMenu_->exec(pnlTop_->mapToGlobal(pos)); });
    QLineEdit* pathEdit = cxEdtPath_->ComboBox()->lineEdit();
    // A file or folder dropped anywhere on the window is taken as the path, also on the path box.
    setAcceptDrops(true);
    pathEdit->setAcceptDrops(false);
    // Start is the default button, and a plain window has no dialog to press it on Return.
    connect(pathEdit, &QLineEdit::returnPressed, btnStart_, &QPushButton::click);
    pathEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pathEdit, &QWidget::customContextMenuRequested, this, [this, pathEdit](const QPoint& pos) {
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

    Splitter1_ = new QSplitter(Qt::Vertical, this);
    Splitter1_->setObjectName(QStringLiteral("Splitter1"));
    Splitter1_->setChildrenCollapsible(false);
    cgDupe_ = new TResultGrid(Splitter1_);
    pnlMemo_ = new TSourcePreview(Splitter1_);
    Splitter1_->addWidget(cgDupe_);
    Splitter1_->addWidget(pnlMemo_);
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
    window->addWidget(Splitter1_, 1);
    window->addWidget(pnlStatus_);

    connect(btnStart_, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnStartClick(); }); });
    connect(cgDupe_, &TResultGrid::PreviewRequested, this, [this](const QByteArray& file, int first, int last) {
        RunGuarded([&] { ShowPreview(file, first, last); });
    });
    connect(cgDupe_, &TResultGrid::CompareRequested, this,
            [this](const QByteArray& source, const QByteArray& dest, int sourceFirst, int destFirst, int sourceLast,
                   int destLast) {
                RunGuarded([&] { ShowComparison(source, dest, sourceFirst, destFirst, sourceLast, destLast); });
            });
    connect(cgDupe_, &TResultGrid::ExportRequested, this, [this] { RunGuarded([this] { meExportnachExcelClick(); }); });
    connect(cgDupe_, &TResultGrid::OpenInEditorRequested, this, &TfrmAnalyse::EditorRequested);
    connect(cgDupe_, &TResultGrid::FiltersCleared, this, [this](const QStringList& captions) {
        ShowStatus(SubstituteArgs(SSpaltenfilterAufgehoben(), {captions.join(QStringLiteral(", "))}));
    });
}

void TfrmAnalyse::RetranslateUi()
{
    setWindowTitle(FormTexts::frmAnalyse());
    lblPfad_->setText(FormTexts::lblPfad());
    btnStart_->setText(FormTexts::btnStart());
    chkRecurse_->setText(FormTexts::chkRecurse());
    chkFileList_->setText(FormTexts::chkFileList());
    meOptions_->setText(FormTexts::meOptions());
}

void TfrmAnalyse::changeEvent(QEvent* event)
{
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
    for (const char* name : elements)
        layout_.AddElement(QString::fromLatin1(name));
    layout_.LoadFromIni();
    layout_.RestoreForm(this);
    RestorePreviewHeight();

    Localizer().Initialise();
    if (ApplyCommandLineLanguage(Localizer(), arguments, this)) {
        // Qt posts the change to every widget; the window is to come up in English already.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        RetranslateUi();
    }

    cgDupe_->SetupGridViews(layout_);
    LoadSettings();
    const QString pathArgument = PathArgument(arguments);
    cxEdtPath_->SetHistory(settings_.History);
    cxEdtPath_->SetValue(pathArgument.isEmpty() ? settings_.Path : pathArgument);
    chkRecurse_->setChecked(settings_.Recurse);
    chkFileList_->setChecked(settings_.UseFileList);
    ApplyLookAndFeel();
}

void TfrmAnalyse::RestorePreviewHeight()
{
    // The splitter places the preview pane, so its stored height goes to the splitter.
    const TLayoutElement* memo = layout_.FindElement(QStringLiteral("frmAnalyse.pnlMemo"));
    if (!memo || !TLayout::IsComplete(*memo))
        return;
    const int total = std::max(height() - 2 * BarHeight, memo->Height + 1);
    Splitter1_->setSizes({total - memo->Height, memo->Height});
}

QString TfrmAnalyse::PathArgument(const QStringList& arguments)
{
    qsizetype k = TLocalizer::WantsEnglish(arguments) ? 2 : 1;
    if (k < arguments.size() && arguments.at(k) == QLatin1String("--"))
        ++k;
    if (k >= arguments.size() || arguments.at(k).isEmpty())
        return {};
    return QDir::toNativeSeparators(QDir::current().absoluteFilePath(arguments.at(k)));
}

QString TfrmAnalyse::StyleName(int uiStyle, bool nativeStyle)
{
    if (nativeStyle)
        return {};
    switch (uiStyle) {
    case 0: return QStringLiteral("Windows"); // flat
    case 1: return QStringLiteral("Fusion");  // Office 11
    case 3: return QStringLiteral("Windows"); // ultra-flat
    default: return QStringLiteral("Fusion"); // standard
    }
}

void TfrmAnalyse::ApplyLookAndFeel()
{
    const QString name = StyleName(settings_.UiStyle, settings_.NativeStyle);
    if (name.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (QStyle* style = QStyleFactory::create(name))
        QApplication::setStyle(style);
}

void TfrmAnalyse::LoadSettings()
{
    ::LoadSettings(settings_, ExecutableFolder(), font().family(), font().pointSize());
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
    settings_.FontName = font().family();
    settings_.FontSize = font().pointSize();
    ::SaveSettings(settings_);
}

bool TfrmAnalyse::MessagesDue() const
{
    return !sinceMessages_.isValid() || sinceMessages_.elapsed() >= MessageIntervalMs;
}

void TfrmAnalyse::ProcessMessages()
{
    QCoreApplication::processEvents();
    sinceMessages_.start();
    if (closed_ && running_)
        throw TRunCancelled{};
}

void TfrmAnalyse::ShowStatus(const QString& text, bool repaintNow)
{
    lblDuration_->setText(text);
    if (repaintNow)
        lblDuration_->repaint();
}

void TfrmAnalyse::ClearProgress()
{
    // A range of 0..0 would make the bar run as "busy" until the next run.
    pbProgress_->setRange(0, 1);
    pbProgress_->setValue(0);
}

void TfrmAnalyse::RunGuarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const TRunCancelled&) {
        // The window was closed during the run; nothing is left to show.
    } catch (const std::exception& error) {
        ShowErrorMessage(this, error);
    }
}

void TfrmAnalyse::btnStartClick()
{
    if (running_)
        return;
    running_ = true;
    btnStart_->setEnabled(false);
    pnlMemo_->ClearPreview();
    lblDuration_->clear();
    struct EndOfRun {
        TfrmAnalyse& window;
        ~EndOfRun()
        {
            window.running_ = false;
            window.btnStart_->setEnabled(true);
        }
    } endOfRun{*this};
    ProcessMessages();

    tw::TDupeList list;
    const QString selected = cxEdtPath_->SelectedPath();
    list.Path = ToEngineText(selected.isEmpty() ? cxEdtPath_->Text() : selected);
    list.OnFileProgress = [this](tw::TDupeList* s, tw::TDupeProgressKind k, std::int32_t v) { DupeFileProgress(s, k, v); };
    list.OnCompareProgress = [this](tw::TDupeList* s, tw::TDupeProgressKind k, std::int32_t v) {
        DupeCompareProgress(s, k, v);
    };
    list.StartLine = ToEngineText(settings_.StartLine);
    list.MinLines = settings_.MinLines;
    list.Indexed = settings_.Indexed;
    list.Recurse = chkRecurse_->isChecked();
    list.UseFileList = chkFileList_->isChecked();
    ApplySourceOptions(settings_, list);

    ShowStatus(SSucheDateien(), true);
    bool found = false;
    try {
        found = list.Execute();
    } catch (const tw::TFileError&) {
        // The label follows the files only now and then: it names the one that failed.
        lblDuration_->setText(SLese() + FromEngineText(list.CurrentFile()));
        throw;
    }
    if (!found) {
        MessageBoxes().Warning(this, SKeineDateienGefund());
        return;
    }
    if (list.Count() == 0) {
        MessageBoxes().Warning(this, SKeineDuplikateGefund());
    } else {
        ShowStatus(SVisualisiere(), true);
        pbProgress_->setRange(0, std::max(1, list.Count() - 1));
        progressStep_ = std::max(1, static_cast<int>(std::trunc((list.Count() - 1) / 75.0)));
        cgDupe_->ClearGrid();
        cgDupe_->FillGrid(list, [this](int row) {
            if (row % progressStep_ == 1 && MessagesDue()) {
                pbProgress_->setValue(row);
                pbProgress_->repaint();
                ProcessMessages();
            }
        });
        DupeFileProgress(nullptr, tw::TDupeProgressKind::dpDone, 0);
    }
    settings_.Path = selected;
    if (!selected.isEmpty()) {
        settings_.History = AddToHistory(settings_.History, selected);
        cxEdtPath_->SetHistory(settings_.History);
    }
    settings_.Recurse = chkRecurse_->isChecked();
    settings_.UseFileList = chkFileList_->isChecked();
    SaveSettings();
    ClearProgress();
    ShowStatus(FormatSummary(QLocale(), list.LinesRead(), list.FilesRead(), list.Count(), list.ElapsedMs(),
                             list.LinesCompared()));
    ProcessMessages();
}

void TfrmAnalyse::DupeFileProgress(tw::TDupeList* sender, tw::TDupeProgressKind kind, int value)
{
    switch (kind) {
    case tw::TDupeProgressKind::dpStart:
        lblDuration_->clear();
        pbProgress_->setValue(0);
        pbProgress_->setMaximum(value);
        break;
    case tw::TDupeProgressKind::dpStep:
        // Repainting for every one of thousands of small files would cost more than reading
        // them; the bar, the label and the window follow a few dozen times a second instead.
        if (!MessagesDue())
            return;
        pbProgress_->setValue(value);
        if (sender)
            lblDuration_->setText(SLese() + FromEngineText(sender->CurrentFile()));
        break;
    case tw::TDupeProgressKind::dpDone:
        ClearProgress();
        lblDuration_->clear();
        break;
    }
    ProcessMessages();
}

qint64 TfrmAnalyse::RemainingTimeMs(int index, int max, qint64 elapsedMs)
{
    if (index == 0)
        return 0;
    return static_cast<qint64>(static_cast<double>(elapsedMs) / index * max - static_cast<double>(elapsedMs));
}

void TfrmAnalyse::DupeCompareProgress(tw::TDupeList*, tw::TDupeProgressKind kind, int value)
{
    switch (kind) {
    case tw::TDupeProgressKind::dpStart:
        compareStart_ = QDateTime::currentDateTime();
        progressStep_ = std::max(1, static_cast<int>(std::trunc(value / 75.0)));
        lblDuration_->clear();
        pbProgress_->setValue(0);
        pbProgress_->setMaximum(value);
        ProcessMessages();
        break;
    case tw::TDupeProgressKind::dpStep:
        if (value % progressStep_ == 1 && MessagesDue()) {
            pbProgress_->setValue(value);
            const qint64 left =
                RemainingTimeMs(value, pbProgress_->maximum(), compareStart_.msecsTo(QDateTime::currentDateTime()));
            lblDuration_->setText(SubstituteArgs(SAnalysiereDuplikate(), {LongTimeText(QLocale(), left)}));
            ProcessMessages();
        }
        break;
    case tw::TDupeProgressKind::dpDone:
        ClearProgress();
        lblDuration_->clear();
        ProcessMessages();
        break;
    }
}

void TfrmAnalyse::ShowPreview(const QByteArray& fileName, int firstLine, int lastLine)
{
    pnlMemo_->ShowPreview(fileName, firstLine, lastLine);
}

void TfrmAnalyse::ShowComparison(const QByteArray& source, const QByteArray& dest, int sourceFirst, int destFirst,
                                 int sourceLast, int destLast)
{
    auto* window = new TfrmEdit(this, layout_, source, dest, sourceFirst, destFirst, sourceLast, destLast);
    connect(window, &TfrmEdit::OpenInEditorRequested, this, &TfrmAnalyse::EditorRequested);
    window->show();
    window->GotoDupeStart();
}

void TfrmAnalyse::meExportnachExcelClick()
{
    ExportGrid(this, cgDupe_->ActiveView(), QString::fromLatin1(FixedTexts::ExportDefaultName));
}

void TfrmAnalyse::FontCommand()
{
    bool accepted = false;
    const QFont chosen = QFontDialog::getFont(&accepted, font(), this);
    if (accepted)
        setFont(chosen);
}

void TfrmAnalyse::OpenInEditorCommand(const QByteArray& fileName, int line)
{
    // An editor takes its arguments as text: a name that is not UTF-8 reaches it as its
    // UTF-8 reading, which the editor then reports as not found.
    OpenInEditor(LoadEditorCommand(), QFile::decodeName(fileName), line);
}

void TfrmAnalyse::EditorRequested(const QByteArray& fileName, int line)
{
    RunGuarded([&] { OpenInEditorCommand(fileName, line); });
}

void TfrmAnalyse::FormCloseQuery()
{
    layout_.StoreForm(this);
    const QList<int> widths = cgDupe_->ListColumnWidths();
    for (int i = 0; i < 7; ++i) {
        TLayoutElement* column = layout_.FindElement(QStringLiteral("frmAnalyse.lvDupe.Columns[%1]").arg(i));
        if (!column)
            continue;
        column->Left = -1;
        column->Top = -1;
        column->Width = widths.value(i, -1);
        column->Height = -1;
    }
    layout_.SaveToIni();
    SaveSettings();
}

QString TfrmAnalyse::DroppedPath(const QMimeData* data)
{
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
    // Written once, also when a run is still going on; the run then ends at its next step.
    if (!closed_) {
        closed_ = true;
        RunGuarded([this] { FormCloseQuery(); });
    }
    event->accept();
}
