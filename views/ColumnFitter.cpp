#include "views/ColumnFitter.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>
#include <vector>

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

TColumnFitter::TColumnFitter(QTreeView* view) : QObject(view), m_view(view), m_viewport(view->viewport())
{
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    view->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, &TColumnFitter::SectionResized);
}

void TColumnFitter::Fit()
{
    if (!m_view->isVisible() || m_adjusting)
        return;
    QHeaderView* header = m_view->header();
    const std::vector<int> sections = VisibleSections(header);
    const int available = m_view->viewport()->width();
    if (sections.empty() || available <= 0)
        return;
    long long total = 0;
    for (int section : sections)
        total += header->sectionSize(section);
    if (total == available || total <= 0)
        return;

    const int minimum = header->minimumSectionSize();
    m_adjusting = true;
    int used = 0;
    for (std::size_t k = 0; k < sections.size(); ++k) {
        const int section = sections[k];
        int size;
        if (k + 1 == sections.size())
            size = std::max(minimum, available - used);
        else
            size = std::max(minimum, static_cast<int>(header->sectionSize(section) * available / total));
        header->resizeSection(section, size);
        used += size;
    }
    m_adjusting = false;
}

bool TColumnFitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Fit();
    return QObject::eventFilter(watched, event);
}

void TColumnFitter::SectionResized(int logicalIndex, int oldSize, int newSize)
{
    if (m_adjusting || !m_view->isVisible() || oldSize == 0 || newSize == 0)
        return;
    QHeaderView* header = m_view->header();
    const std::vector<int> sections = VisibleSections(header);
    const auto position = std::find(sections.begin(), sections.end(), logicalIndex);
    if (position == sections.end() || sections.size() < 2)
        return;
    const int neighbour = (position + 1 != sections.end()) ? *(position + 1) : *(position - 1);
    const int size = std::max(header->minimumSectionSize(), header->sectionSize(neighbour) - (newSize - oldSize));
    m_adjusting = true;
    header->resizeSection(neighbour, size);
    m_adjusting = false;
}
