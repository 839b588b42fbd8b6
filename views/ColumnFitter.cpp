#include "views/ColumnFitter.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

namespace {

// Logical indexes of the visible sections, left to right.
std::vector<int> VisibleSections(const QHeaderView* header)
{
    std::vector<int> sections;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !header->isSectionHidden(logical))
            sections.push_back(logical);
    }
    return sections;
}

} // namespace

TColumnFitter::TColumnFitter(QTreeView* view, QList<int> fixedColumns)
    : QObject(view), m_view(view), m_viewport(view->viewport()), m_fixed(std::move(fixedColumns))
{
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    for (int section = 0; section < header->count(); ++section)
        m_given.push_back(header->sectionSize(section));
    view->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, &TColumnFitter::SectionResized);
}

void TColumnFitter::Fit()
{
    if (!m_view->isVisible() || m_adjusting)
        return;
    QHeaderView* header = m_view->header();
    if (static_cast<int>(m_given.size()) != header->count())
        return;
    std::vector<int> stretching;
    int available = m_view->viewport()->width();
    for (int section : VisibleSections(header)) {
        if (IsFixed(section))
            available -= header->sectionSize(section);
        else
            stretching.push_back(section);
    }
    long long total = 0;
    for (int section : stretching)
        total += std::max(1, m_given[section]);
    if (stretching.empty() || available <= 0 || total <= 0)
        return;

    // Each column ends where the sum of the given widths up to it ends, scaled: the
    // rounding never piles up, and widths that already fill the viewport stay as they are.
    const int minimum = header->minimumSectionSize();
    m_adjusting = true;
    long long givenSoFar = 0;
    int end = 0;
    for (int section : stretching) {
        givenSoFar += std::max(1, m_given[section]);
        const int nextEnd = static_cast<int>((givenSoFar * available + total / 2) / total);
        header->resizeSection(section, std::max(minimum, nextEnd - end));
        end = nextEnd;
    }
    m_adjusting = false;
}

void TColumnFitter::TakeShownWidthsAsGiven()
{
    const QHeaderView* header = m_view->header();
    for (int section = 0; section < header->count() && section < static_cast<int>(m_given.size()); ++section)
        if (!header->isSectionHidden(section))
            m_given[section] = header->sectionSize(section);
}

bool TColumnFitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Fit();
    return QObject::eventFilter(watched, event);
}

void TColumnFitter::SectionResized(int logicalIndex, int oldSize, int newSize)
{
    if (m_adjusting)
        return;
    QHeaderView* header = m_view->header();
    if (static_cast<int>(m_given.size()) != header->count())
        m_given.assign(static_cast<std::size_t>(header->count()), header->defaultSectionSize());
    if (!m_view->isVisible()) {
        if (newSize > 0)
            m_given[logicalIndex] = newSize;
        return;
    }
    if (oldSize == 0 || newSize == 0)
        return;
    if (IsFixed(logicalIndex)) {
        Fit();
        return;
    }
    std::vector<int> stretching;
    for (int section : VisibleSections(header))
        if (!IsFixed(section))
            stretching.push_back(section);
    const auto position = std::find(stretching.begin(), stretching.end(), logicalIndex);
    if (position != stretching.end() && stretching.size() >= 2) {
        const int neighbour = (position + 1 != stretching.end()) ? *(position + 1) : *(position - 1);
        const int size = std::max(header->minimumSectionSize(), header->sectionSize(neighbour) - (newSize - oldSize));
        m_adjusting = true;
        header->resizeSection(neighbour, size);
        m_adjusting = false;
    }
    TakeShownWidthsAsGiven();
}
