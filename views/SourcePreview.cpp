// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/SourcePreview.h"

#include "engine/TextFile.h"
#include "views/EditorStyle.h"
#include "views/PairMarks.h"
#include "views/SourceText.h"

#include <Qsci/qsciscintilla.h>

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Index of the margin that holds the line numbers as right-justified texts; ShowLines writes one
// number per line and sizes it, ClearPane hides it again with width 0, and LineNumbersVisible
// reads that width.
constexpr int NumberMargin = 0;

// Holds the pane's repaints until the end of a change, also when it fails.
class TBatch {
public:
    explicit TBatch(QWidget* widget) : m_widget(widget) { m_widget->setUpdatesEnabled(false); }
    ~TBatch() { m_widget->setUpdatesEnabled(true); }
    // Not copyable: a copy would switch repaints back on when the first of the two ends, while the
    // other still expects them held.
    TBatch(const TBatch&) = delete;
    TBatch& operator=(const TBatch&) = delete;

private:
    QWidget* m_widget;
};

} // namespace

TSourcePreview::TSourcePreview(QWidget* parent)
    : QWidget(parent), m_title(new QWidget(this)), m_fileName(new QLabel(m_title)), m_memo(new QsciScintilla(this))
{
    setObjectName(QStringLiteral("pnlMemo"));
    m_title->setObjectName(QStringLiteral("pnlMemoTitle"));
    m_title->setFixedHeight(17);
    m_fileName->setObjectName(QStringLiteral("lblMemoFileName"));
    m_fileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* titleLayout = new QHBoxLayout(m_title);
    titleLayout->setContentsMargins(3, 0, 3, 0);
    titleLayout->addWidget(m_fileName);

    m_memo->setObjectName(QStringLiteral("memoresult"));
    SetupReadOnlyEditor(m_memo);
    // Nothing can be dropped into a read-only pane; a file dropped on it goes to the window.
    m_memo->setAcceptDrops(false);
    m_memo->viewport()->setAcceptDrops(false);
    // Numbers are texts of their own: the pane starts at the block's first line.
    m_memo->setMarginType(NumberMargin, QsciScintilla::TextMarginRightJustified);
    // Width 0 keeps the margin hidden until ShowLines has numbers to show.
    m_memo->setMarginWidth(NumberMargin, 0);
    SetupPairMarks(m_memo);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(m_memo, 1);
}

// Empties the text, the pair markers, the undo history and the margin texts, and hides the margin;
// it holds no batch itself, since BeginPreview and ClearPreview each do.
void TSourcePreview::ClearPane()
{
    m_memo->clear();
    m_memo->markerDeleteAll();
    m_memo->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    m_memo->clearMarginText();
    m_memo->setMarginWidth(NumberMargin, 0);
}

void TSourcePreview::ShowPreview(const QByteArray& fileName, int firstLine, int lastLine)
{
    BeginPreview(fileName);
    std::vector<std::string> lines;
    // The read lines start at firstLine, so ShowLines takes them from index 0 and numbers them
    // from firstLine.
    tw::ReadLineRange(lines, fileName.toStdString(), firstLine, lastLine);
    ShowLines(lines, 0, firstLine);
}

void TSourcePreview::ShowPairPreview(const QByteArray& sourceFile, int sourceFirst, int sourceLast,
                                     const QByteArray& destFile, int destFirst, int destLast,
                                     const tw::TPairDetail& detail, bool byTokens)
{
    BeginPreview(sourceFile);
    // From the first line of each file: the lexer has to know of a comment begun before.
    std::vector<std::string> sourceLines;
    tw::ReadLineRange(sourceLines, sourceFile.toStdString(), 1, sourceLast);
    const std::size_t from = static_cast<std::size_t>(std::max(sourceFirst, 1) - 1);
    ShowLines(sourceLines, from, sourceFirst);
    // When the file holds fewer lines than the block starts at, ShowLines showed nothing, so no
    // marks are computed and the pane stays empty under the name.
    if (from >= sourceLines.size())
        return;
    std::vector<std::string> destLines;
    tw::ReadLineRange(destLines, destFile.toStdString(), 1, destLast);
    // Both sides are read whole up to their last lines, yet only the source marks are shown in
    // this pane.
    const TPairMarks marks =
        PairMarks(detail, byTokens, sourceLines, sourceFirst, sourceLast, destLines, destFirst, destLast);
    ShowSideMarks(m_memo, marks.Source, sourceLines, sourceFirst);
}

void TSourcePreview::BeginPreview(const QByteArray& fileName)
{
    // The name first, then the pane emptied: a file that cannot be read leaves them so.
    m_fileName->setText(DisplayFileName(fileName));
    // The batch ends when BeginPreview returns, so ShowLines holds repaints again with its own.
    TBatch batch(m_memo);
    ClearPane();
}

void TSourcePreview::ShowLines(const std::vector<std::string>& lines, std::size_t from, int firstLine)
{
    if (from >= lines.size())
        return;
    TBatch batch(m_memo);
    QString text;
    // Lines are joined without a trailing newline, so the editor holds exactly the lines shown and
    // editor line k carries the number firstLine + k.
    for (std::size_t k = from; k < lines.size(); ++k) {
        if (k > from)
            text += u'\n';
        text += SourceLineText(lines[k]);
    }
    m_memo->setText(text);
    m_memo->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    // E.g. 20 lines read and from 11: 9 lines, numbered 12 to 20, and the gutter is sized for 20,
    // the widest number.
    const int count = static_cast<int>(lines.size() - from);
    for (int line = 0; line < count; ++line)
        m_memo->setMarginText(line, QString::number(firstLine + line), QsciScintilla::STYLE_LINENUMBER);
    m_memo->setMarginWidth(NumberMargin, GutterWidth(firstLine + count - 1));
    m_memo->setCursorPosition(0, 0);
    m_memo->setFirstVisibleLine(0);
}

void TSourcePreview::ClearPreview()
{
    TBatch batch(m_memo);
    ClearPane();
}

void TSourcePreview::ClearAll()
{
    m_fileName->clear();
    ClearPreview();
}

QString TSourcePreview::PreviewText() const
{
    return m_memo->text();
}

QString TSourcePreview::FileNameText() const
{
    return m_fileName->text();
}

bool TSourcePreview::LineNumbersVisible() const
{
    // After ClearPane, or when ShowLines returned early, the width is 0 and this is false.
    return m_memo->marginWidth(NumberMargin) > 0;
}

QString TSourcePreview::LineNumberText(int line) const
{
    // A null buffer makes Scintilla return only the text's length; a second call with length + 1
    // zeroed bytes fills in the text and leaves a terminator for fromUtf8.
    const long length = m_memo->SendScintilla(QsciScintilla::SCI_MARGINGETTEXT, static_cast<unsigned long>(line),
                                              static_cast<void*>(nullptr));
    if (length <= 0)
        return {};
    QByteArray text(length + 1, '\0');
    m_memo->SendScintilla(QsciScintilla::SCI_MARGINGETTEXT, static_cast<unsigned long>(line),
                          static_cast<void*>(text.data()));
    return QString::fromUtf8(text.constData());
}
