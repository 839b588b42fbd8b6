// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/Edit.h"

#include "views/HeaderLabel.h"

#include "settings/LayoutClass.h"
#include "texts/FormTexts.h"
#include "texts/PrjConst.h"
#include "views/EditorStyle.h"
#include "views/PairMarks.h"
#include "views/SourceText.h"

#include "engine/TextFile.h"

#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Key under which the window's geometry is restored and stored, and the base of the names FreeName
// hands out ("frmEdit_1", "frmEdit_2", ...).
const QString DesignName = QStringLiteral("frmEdit");

// The header as its name and its line range, the whole "name (first-last)".
void SetHeader(THeaderLabel* label, const QByteArray& fileName, int firstLine, int lastLine)
{
    // The label gets the name and the substituted text after as many characters as the name has,
    // so with a result such as "unit.pas (12-40)" the second part is " (12-40)".
    const QString name = DisplayFileName(fileName);
    const QString whole = SubstituteArgs(QString::fromLatin1(FixedTexts::EditHeader),
                                         {name, QString::number(firstLine), QString::number(lastLine)});
    label->SetParts(name, whole.mid(name.size()));
}

QsciLexerPascal* NewPascalLexer(QObject* parent)
{
    // The lexer is parented to the object passed in (the editor in NewEditor), so it is deleted
    // with that editor.
    auto* lexer = new QsciLexerPascal(parent);
    lexer->setFont(EditorFont());
    QFont bold = EditorFont();
    bold.setBold(true);
    lexer->setFont(bold, QsciLexerPascal::Keyword);
    // Comments, numbers, strings and characters share one colour, so that literals stand apart
    // from code.
    for (int style : {QsciLexerPascal::Comment, QsciLexerPascal::CommentParenthesis, QsciLexerPascal::CommentLine,
                      QsciLexerPascal::Number, QsciLexerPascal::HexNumber, QsciLexerPascal::SingleQuotedString,
                      QsciLexerPascal::UnclosedString, QsciLexerPascal::Character})
        lexer->setColor(PascalLiteralColor, style);
    for (int style : {QsciLexerPascal::PreProcessor, QsciLexerPascal::PreProcessorParenthesis})
        lexer->setColor(PascalDirectiveColor, style);
    return lexer;
}

// A header bar of a panel: 17 pixels high (more when what it holds needs it), the label
// at 3,0.
QWidget* NewHeader(const char* name, QLabel* label, QWidget* parent)
{
    // The Fixed vertical policy with a minimum of 17 keeps the bar from taking height that the
    // editor below should get.
    auto* header = new QWidget(parent);
    header->setObjectName(QLatin1String(name));
    header->setMinimumHeight(17);
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    header->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(3, 0, 3, 0);
    label->setParent(header);
    layout->addWidget(label);
    return header;
}

QWidget* NewPanel(const char* name, QWidget* header, QWidget* editor, QWidget* parent)
{
    // The header sits on top and the editor below with stretch 1, so all height beyond the
    // header's goes to the editor.
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFocusPolicy(Qt::TabFocus);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header->setParent(panel);
    editor->setParent(panel);
    layout->addWidget(header);
    layout->addWidget(editor, 1);
    return panel;
}

} // namespace

TfrmEdit::TfrmEdit(QWidget* mainWindow, TLayout& layout, const QByteArray& sourceFileName,
                   const QByteArray& destFileName, int sourceFirstLine, int destFirstLine, int sourceLastLine,
                   int destLastLine, std::shared_ptr<const tw::TPairDetail> detail, bool byTokens)
    : QWidget(mainWindow, Qt::Window),
      m_layout(layout),
      m_detail(std::move(detail)),
      m_sourceFileName(sourceFileName),
      m_destFileName(destFileName),
      FSourceFirstLine(sourceFirstLine),
      FDestFirstLine(destFirstLine),
      FSourceLastLine(sourceLastLine),
      FDestLastLine(destLastLine)
{
    // Both files first: one that cannot be read ends the construction
    // before anything has been shown.
    const std::vector<std::string> sourceLines = tw::LoadTextLines(sourceFileName.toStdString());
    // The destination file is read before any widget exists, so if it throws, no half-built window
    // is left.
    const std::vector<std::string> destLines = tw::LoadTextLines(destFileName.toStdString());

    // The widget is deleted some time after it closes, so outside pointers to it must not outlive
    // the window.
    setAttribute(Qt::WA_DeleteOnClose);
    // The name is set now so that FreeName, run for windows opened later, sees this one as taken.
    setObjectName(FreeName(mainWindow));
    setWindowTitle(FormTexts::frmEdit());
    BuildForm();

    // Design size, centred over the main window.
    resize(DesignWidth, DesignHeight);
    // Centring example: a main window 1000 wide at x=100 and a width of 714 give x = (1000-714)/2
    // + 100 = 243.
    if (mainWindow) {
        const QRect main = mainWindow->frameGeometry();
        move((main.width() - width()) / 2 + main.x(), (main.height() - height()) / 2 + main.y());
    }

    // Stored geometry. The splitter places the source panel, so its stored
    // width is read here (only the width counts for a panel docked left).
    m_layout.RestoreForm(this, DesignName);
    m_sourceWidth = DesignSourceWidth;
    if (const TLayoutElement* panel = m_layout.FindElement(DesignName + QStringLiteral(".pnlSource"));
        panel && TLayout::IsComplete(*panel))
        // No wider than the window: the panel keeps its share of the width when
        // the window is resized, and a share above the whole overflows.
        m_sourceWidth = std::min(panel->Width, width());
    // A stored width of 0 (for example, a collapsed panel) falls back to half the window less 10:
    // a width of 714 gives 357 - 10 = 347.
    if (m_sourceWidth == 0)
        m_sourceWidth = static_cast<int>(std::trunc(width() / 2.0)) - 10;
    // The ratio lets resizeEvent scale the panel: 338 of 714 gives about 0.473.
    m_sourceWidthRatio = width() > 0 ? static_cast<double>(m_sourceWidth) / width() : 0.0;
    ApplySourceWidth();

    // LoadEditor sets the text, the gutter, and the marker and indicator over the duplicated
    // lines. The pair marks below are computed from the same line vectors.
    LoadEditor(m_seSource, SourceLinesText(sourceLines), FSourceFirstLine, FSourceLastLine);
    LoadEditor(m_seDest, SourceLinesText(destLines), FDestFirstLine, FDestLastLine);
    if (m_detail) {
        const TPairMarks marks = PairMarks(*m_detail, byTokens, sourceLines, FSourceFirstLine, FSourceLastLine,
                                           destLines, FDestFirstLine, FDestLastLine);
        ShowSideMarks(m_seSource, marks.Source, sourceLines, 1, DupeMarker);
        ShowSideMarks(m_seDest, marks.Dest, destLines, 1, DupeMarker);
    }
    // The renaming line is hidden unless the detail names renamed identifiers.
    ShowRenaming();
    SetHeader(m_lblSource, sourceFileName, FSourceFirstLine, FSourceLastLine);
    SetHeader(m_lblDest, destFileName, FDestFirstLine, FDestLastLine);

    // cursorPositionChanged reports a 0-based line; seSourceStatusChange compares it with
    // m_sourceCaretLine.
    connect(m_seSource, &QsciScintilla::cursorPositionChanged, this,
            [this](int line, int) { seSourceStatusChange(line); });
    // Each editor's vertical scroll bar drives the other. m_scrolling stops the follower's own
    // scroll signal from leading back.
    for (QsciScintilla* editor : {m_seSource, m_seDest})
        connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, editor] { ScrollOtherWith(editor); });
    // A drag of the splitter stores the new width and ratio, which later resizes keep.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this](int, int) { Splitter1Moved(); });

    m_meOpenInEditor = new QAction(FormTexts::meEditOpenInEditor(), this);
    m_meOpenInEditor->setObjectName(QStringLiteral("meOpenInEditor"));
    // With WindowShortcut, Ctrl+E works anywhere inside this window and nowhere else. addAction
    // puts it on the window, so it needs no menu to be active.
    m_meOpenInEditor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    m_meOpenInEditor->setShortcutContext(Qt::WindowShortcut);
    connect(m_meOpenInEditor, &QAction::triggered, this, &TfrmEdit::meOpenInEditorClick);
    addAction(m_meOpenInEditor);

    // The window sees the keys before the control with the focus.
    installEventFilter(this);
    // Only the children that exist now are filtered. These include the editors' viewports, which
    // eventFilter checks for popup menus, and the source header and its label, which it checks for
    // clicks.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    m_seSource->setFocus(Qt::OtherFocusReason);
}

QsciScintilla* TfrmEdit::NewEditor(const char* name, QWidget* parent)
{
    // Each editor has one number margin (0), a background marker, and a text-colour indicator for
    // the duplicated lines. All other margins are zeroed in SetupReadOnlyEditor.
    auto* editor = new QsciScintilla(parent);
    editor->setObjectName(QLatin1String(name));
    editor->setLexer(NewPascalLexer(editor));
    SetupReadOnlyEditor(editor);
    editor->setMarginType(0, QsciScintilla::NumberMargin);
    editor->setMarginLineNumbers(0, true);
    editor->markerDefine(QsciScintilla::Background, DupeMarker);
    editor->setMarkerBackgroundColor(DupeLineColor, DupeMarker);
    // TextColorIndicator recolours the text itself. Setting it to the palette's text colour makes
    // duplicated lines drop their syntax colours.
    editor->indicatorDefine(QsciScintilla::TextColorIndicator, DupeIndicator);
    editor->setIndicatorForegroundColor(editor->palette().color(QPalette::Text), DupeIndicator);
    SetupPairMarks(editor);
    return editor;
}

void TfrmEdit::ShowRenaming()
{
    // No detail, or one without renamed identifiers, leaves the line hidden.
    if (!m_detail || m_detail->Renaming.empty()) {
        m_lblRenaming->hide();
        return;
    }
    QStringList names;
    // Each pair becomes "old→new" and the pairs are joined with ", ". With two pairs shown and
    // RenamingMore 3, the text is "a→b, c→d", a space, and the "and 3 more" text, all placed into
    // SUmbenannt.
    for (const auto& [from, to] : m_detail->Renaming)
        names.append(QString::fromUtf8(from) + QChar(0x2192) + QString::fromUtf8(to));
    QString text = names.join(QStringLiteral(", "));
    if (m_detail->RenamingMore > 0)
        text += QLatin1Char(' ') + SubstituteArgs(SUndWeitere(), {QString::number(m_detail->RenamingMore)});
    m_lblRenaming->setText(SubstituteArgs(SUmbenannt(), {text}));
    // The tooltip repeats the text in full, because the label is cut at the window's edge.
    m_lblRenaming->setToolTip(m_lblRenaming->text());
    m_lblRenaming->show();
}

void TfrmEdit::BuildForm()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->setHandleWidth(4);
    m_splitter->setChildrenCollapsible(true);

    m_lblSource = new THeaderLabel;
    m_lblSource->setObjectName(QStringLiteral("lblSource"));
    m_pnlSourceTop = NewHeader("pnlSourceTop", m_lblSource, nullptr);
    // The box sits in the source header, to the right of the label. It is ticked at the start, so
    // the editors scroll together.
    m_chkScrollTogether = new QCheckBox(FormTexts::chkScrollTogether(), m_pnlSourceTop);
    m_chkScrollTogether->setObjectName(QStringLiteral("chkScrollTogether"));
    m_chkScrollTogether->setChecked(true);
    m_pnlSourceTop->layout()->addWidget(m_chkScrollTogether);
    // The editors and headers are created without a parent; NewPanel reparents them into their
    // panel.
    m_seSource = NewEditor("seSource", nullptr);
    m_pnlSource = NewPanel("pnlSource", m_pnlSourceTop, m_seSource, m_splitter);

    m_lblDest = new THeaderLabel;
    m_lblDest->setObjectName(QStringLiteral("lblDest"));
    m_pnlDestTop = NewHeader("pnlDestTop", m_lblDest, nullptr);
    m_seDest = NewEditor("seDest", nullptr);
    m_pnlDest = NewPanel("pnlDest", m_pnlDestTop, m_seDest, m_splitter);

    // A source panel dragged narrower than about 30 pixels collapses.
    m_pnlSource->setMinimumWidth(31);
    m_pnlDest->setMinimumWidth(31);
    m_splitter->addWidget(m_pnlSource);
    m_splitter->addWidget(m_pnlDest);
    // Only the destination panel stretches, so a wider window gives its extra width to the
    // destination side. resizeEvent then resets the source share from the ratio.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // Only the source panel can be collapsed; the destination always keeps at least its 31 pixels.
    m_splitter->setCollapsible(0, true);
    m_splitter->setCollapsible(1, false);

    // The renaming line sits above both panes, over the full width of the window.
    m_lblRenaming = new QLabel(this);
    m_lblRenaming->setObjectName(QStringLiteral("lblRenaming"));
    m_lblRenaming->setTextFormat(Qt::PlainText);
    m_lblRenaming->setContentsMargins(3, 1, 3, 1);
    // A long renaming is cut at the window's edge rather than widening it; the tooltip has it all.
    m_lblRenaming->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_lblRenaming->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_lblRenaming);
    layout->addWidget(m_splitter);
}

QString TfrmEdit::FreeName(const QWidget* mainWindow) const
{
    // With a main window, these windows are its direct children (a Qt::Window child stays a
    // child); without one, the top-level widgets are searched.
    const QList<QWidget*> windows = mainWindow ? mainWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)
                                               : QApplication::topLevelWidgets();
    QSet<QString> taken;
    for (QWidget* window : windows) {
        const auto* edit = qobject_cast<const TfrmEdit*>(window);
        // A closed window lingers until its deferred deletion. m_closed frees its name at once, so
        // a window opened meanwhile can reuse it.
        if (edit && edit != this && !edit->m_closed)
            taken.insert(edit->objectName());
    }
    if (!taken.contains(DesignName))
        return DesignName;
    // The lowest free suffix wins: with "frmEdit" and "frmEdit_2" taken, the result is
    // "frmEdit_1". The set is finite, so the loop ends.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("%1_%2").arg(DesignName).arg(n);
        if (!taken.contains(name))
            return name;
    }
}

void TfrmEdit::LoadEditor(QsciScintilla* editor, const QString& text, int firstLine, int lastLine)
{
    editor->setText(text);
    // Emptying the undo history keeps undo from restoring the empty text that came before setText.
    editor->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    editor->setMarginWidth(0, GutterWidth(editor->lines()));

    // Duplicated lines: background by the marker, plain text colour by the indicator.
    const int from = std::max(firstLine, 1) - 1;
    const int to = std::min(lastLine, editor->lines()) - 1;
    // A range that lies wholly beyond the file, or has its first line after its last, marks
    // nothing.
    if (from > to)
        return;
    for (int line = from; line <= to; ++line)
        editor->markerAdd(line, DupeMarker);
    // The indicator spans from the start of the first line to the end of the last one, without its
    // line break.
    const long start = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(from));
    const long end = editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(to));
    editor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(DupeIndicator));
    editor->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), end - start);
}

void TfrmEdit::GotoLineAndCenter(QsciScintilla* editor, int line)
{
    // The line is clamped: 0 becomes the first line, and 500 in a 120-line editor becomes the last
    // line (index 119).
    const int target = std::clamp(line, 1, std::max(editor->lines(), 1)) - 1;
    // Asking for the line height brings the editor's metrics up to date; a
    // window that has not been painted yet would count too many lines otherwise.
    editor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0UL);
    const int first = editor->firstVisibleLine();
    const int visible = static_cast<int>(editor->SendScintilla(QsciScintilla::SCI_LINESONSCREEN));
    if (target < first || target >= first + visible)
        editor->setFirstVisibleLine(std::max(0, target - visible / 2));
    const long position = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(target));
    // Caret and anchor go to the same position, so nothing stays selected.
    editor->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(position));
    // The caret's column is stored anew, so Up and Down keep to the line start instead of an older
    // column.
    editor->SendScintilla(QsciScintilla::SCI_CHOOSECARETX);
}

void TfrmEdit::GotoDupeStart()
{
    GotoLineAndCenter(m_seSource, FSourceFirstLine);
    // The editor reports caret moves with its next display update; note the
    // line now, so that a move before that update is seen as one. Following
    // this move would put the destination where the next line puts it anyway.
    int line = 0, index = 0;
    m_seSource->getCursorPosition(&line, &index);
    m_sourceCaretLine = line;
    GotoLineAndCenter(m_seDest, FDestFirstLine);
}

void TfrmEdit::ScrollOtherWith(QsciScintilla* from)
{
    // Nothing happens while this call is already moving the other editor, or when the box is
    // unticked.
    if (m_scrolling || !m_chkScrollTogether->isChecked())
        return;
    QsciScintilla* other = from == m_seSource ? m_seDest : m_seSource;
    // Line numbers are 1-based, editor lines 0-based; the offset is the same.
    const int offset = from == m_seSource ? FDestFirstLine - FSourceFirstLine : FSourceFirstLine - FDestFirstLine;
    const int first = from->firstVisibleLine() + offset;
    // setFirstVisibleLine moves the other scroll bar, which calls back here at once. The flag
    // turns that call back.
    m_scrolling = true;
    other->setFirstVisibleLine(std::clamp(first, 0, std::max(0, other->lines() - 1)));
    m_scrolling = false;
}

void TfrmEdit::seSourceStatusChange(int line)
{
    // A caret move within the same line, or one already noted by GotoDupeStart, changes nothing.
    if (line == m_sourceCaretLine)
        return;
    m_sourceCaretLine = line;
    // Only moves made in the focused source editor are followed. The line becomes 1-based, then
    // shifts by the offset: index 14 with firsts 10 and 40 gives 15 + 30 = 45.
    if (m_seSource->hasFocus())
        GotoLineAndCenter(m_seDest, line + 1 + FDestFirstLine - FSourceFirstLine);
}

void TfrmEdit::meOpenInEditorClick()
{
    // The window's focus widget, also while another window is active.
    const QWidget* focused = focusWidget();
    // The destination file is chosen only when the focus is in the destination editor; any other
    // focus, or none, opens the source file.
    if (focused && (focused == m_seDest || m_seDest->isAncestorOf(focused)))
        emit OpenInEditorRequested(m_destFileName, FDestFirstLine);
    else
        emit OpenInEditorRequested(m_sourceFileName, FSourceFirstLine);
}

QMenu* TfrmEdit::EditorMenu(QsciScintilla* editor)
{
    // The command acts on the focused editor: the one the menu belongs to.
    editor->setFocus(Qt::PopupFocusReason);
    // The standard menu is created anew each time. eventFilter deletes it through a unique_ptr
    // once exec returns.
    QMenu* menu = editor->createStandardContextMenu();
    menu->addSeparator();
    menu->addAction(m_meOpenInEditor);
    return menu;
}

void TfrmEdit::ApplySourceWidth()
{
    // The destination gets the rest after the handle: 714 - 338 - 4 = 372. The result never goes
    // below 0.
    const int rest = std::max(0, width() - m_sourceWidth - m_splitter->handleWidth());
    m_splitter->setSizes({m_sourceWidth, rest});
}

void TfrmEdit::Splitter1Moved()
{
    // A collapsed source panel reads 0, so its ratio is 0 and it stays collapsed through later
    // resizes.
    m_sourceWidth = m_splitter->sizes().value(0);
    m_sourceWidthRatio = width() > 0 ? static_cast<double>(m_sourceWidth) / width() : 0.0;
}

void TfrmEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only once shown: the constructor sets the ratio first.
    if (!isVisible())
        return;
    // The width follows the stored ratio: 0.473 of a new width of 1000 truncates to 473.
    m_sourceWidth = static_cast<int>(std::trunc(width() * m_sourceWidthRatio));
    ApplySourceWidth();
}

void TfrmEdit::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The sizes set in the constructor are applied again with the width the window has once shown.
    ApplySourceWidth();
}

void TfrmEdit::closeEvent(QCloseEvent* event)
{
    // The geometry is stored before the window is deleted. m_closed takes the window's name out of
    // FreeName's count at once.
    m_layout.StoreForm(this, DesignName);
    m_closed = true;
    event->accept();
}

void TfrmEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(FormTexts::frmEdit());
        // Each widget is checked for null before it is retitled on a language change.
        if (m_meOpenInEditor)
            m_meOpenInEditor->setText(FormTexts::meEditOpenInEditor());
        if (m_chkScrollTogether)
            m_chkScrollTogether->setText(FormTexts::chkScrollTogether());
        if (m_lblRenaming)
            ShowRenaming();
    }
    QWidget::changeEvent(event);
}

bool TfrmEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Esc with none of Shift, Ctrl or Alt closes the window from any filtered widget.
        // Returning true keeps the editor from seeing the key.
        if (key->key() == Qt::Key_Escape
            && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            close();
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu
               && (watched == m_seSource->viewport() || watched == m_seDest->viewport())) {
        QsciScintilla* editor = watched == m_seSource->viewport() ? m_seSource : m_seDest;
        // The menu is deleted when exec returns. Returning true keeps the editor from showing its
        // own menu.
        const std::unique_ptr<QMenu> menu(EditorMenu(editor));
        menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    } else if (event->type() == QEvent::MouseButtonRelease && (watched == m_pnlSourceTop || watched == m_lblSource)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* widget = static_cast<QWidget*>(watched);
        // A left release counts only inside the header or its label, so a press dragged out and
        // released elsewhere does not jump.
        if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()))
            GotoDupeStart();
    }
    // Every other event goes on to its widget.
    return QWidget::eventFilter(watched, event);
}
