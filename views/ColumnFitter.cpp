// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ColumnFitter.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

namespace {

// Logical indexes of the visible sections, left to right.
std::vector<int> VisibleSections(const QHeaderView* header)
{
    // Walking visual positions gives the left-to-right order; sections with no logical index or
    // hidden ones are left out.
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
    // The header must not stretch the last section itself, or it would fight the widths set here.
    header->setStretchLastSection(false);
    // The given widths start as the sizes the sections have now, indexed by logical section.
    for (int section = 0; section < header->count(); ++section)
        m_given.push_back(header->sectionSize(section));
    // Resize and Show of the viewport reach eventFilter, which calls Fit.
    view->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, &TColumnFitter::SectionResized);
}

void TColumnFitter::Fit()
{
    // m_adjusting stops a fit from starting while the fitter is resizing sections itself.
    if (!m_view->isVisible() || m_adjusting)
        return;
    QHeaderView* header = m_view->header();
    // A column count that differs from m_given means the columns changed; SectionResized resets
    // m_given then.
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
    // Nothing to stretch, or the fixed columns already take the whole width: the widths stay as
    // they are.
    if (stretching.empty() || available <= 0)
        return;
    const std::vector<int> widths = Widths(stretching, available);
    // resizeSection emits sectionResized; the flag makes SectionResized ignore these resizes.
    m_adjusting = true;
    for (std::size_t k = 0; k < stretching.size(); ++k)
        header->resizeSection(stretching[k], widths[k]);
    m_adjusting = false;
}

void TColumnFitter::SetFloors(std::vector<std::vector<int>> floors)
{
    m_floors = std::move(floors);
    Fit();
}

int TColumnFitter::Floor(std::size_t set, int logicalIndex) const
{
    // A set index past the last set uses the last set, a column missing from it counts as 0, and
    // no floor is below the header's minimum section size.
    const int minimum = m_view->header()->minimumSectionSize();
    if (m_floors.empty())
        return minimum;
    const std::vector<int>& floors = m_floors[std::min(set, m_floors.size() - 1)];
    const int floor = logicalIndex >= 0 && logicalIndex < static_cast<int>(floors.size()) ? floors[logicalIndex] : 0;
    return std::max(minimum, floor);
}

std::vector<int> TColumnFitter::Proportional(const std::vector<int>& sections, int available) const
{
    // Each column ends where the sum of the given widths up to it ends, scaled: the
    // rounding never piles up, and widths that already fill the viewport stay as they are.
    // A column that would fall below its floor keeps the floor, and the others share
    // the rest anew.
    const std::size_t count = sections.size();
    // Example: given widths 100 and 300, available 200: the ends are (100·200+200)/400 = 50 and
    // (400·200+200)/400 = 200, so the widths are 50 and 150. With a first floor of 80, column 0 is
    // fixed at 80, the rest is 120, and column 1 gets (300·120+150)/300 = 120.
    std::vector<int> widths(count, 0);
    std::vector<bool> atFloor(count, false);
    // Each pass either returns or puts at least one more column at its floor, so the loop ends
    // after at most one pass per column.
    for (;;) {
        int rest = available;
        long long total = 0;
        for (std::size_t k = 0; k < count; ++k) {
            if (atFloor[k])
                rest -= (widths[k] = Floor(0, sections[k]));
            else
                total += std::max(1, m_given[sections[k]]);
        }
        // total is 0 only when every column is at its floor, since each column still sharing adds
        // at least 1.
        if (total == 0) {
            // Every column at its floor: the last one takes what is left over.
            widths.back() += std::max(0, rest);
            return widths;
        }
        long long givenSoFar = 0;
        int end = 0;
        for (std::size_t k = 0; k < count; ++k) {
            if (atFloor[k])
                continue;
            givenSoFar += std::max(1, m_given[sections[k]]);
            // Rounding the running end, not each width, keeps the widths summing exactly to rest.
            const int nextEnd = static_cast<int>((givenSoFar * rest + total / 2) / total);
            widths[k] = nextEnd - end;
            end = nextEnd;
        }
        bool more = false;
        for (std::size_t k = 0; k < count; ++k)
            if (!atFloor[k] && widths[k] < Floor(0, sections[k]))
                atFloor[k] = more = true;
        if (!more)
            return widths;
    }
}

std::vector<int> TColumnFitter::Widths(const std::vector<int>& sections, int available) const
{
    // With no floors there is still one set: the header's minimum section size for every column.
    const std::size_t sets = std::max<std::size_t>(1, m_floors.size());
    const auto sum = [&](std::size_t set) {
        long long total = 0;
        for (int section : sections)
            total += Floor(set, section);
        return total;
    };
    if (sum(0) <= available)
        return Proportional(sections, available);
    std::vector<int> widths;
    // The first set from the second on whose floors fit is used.
    for (std::size_t set = 1; set < sets; ++set) {
        const long long least = sum(set);
        if (least > available)
            continue;
        // Between the floors of the set before and these: what is left beyond these goes
        // to the columns in proportion to what they give up, rounded as above.
        long long range = 0;
        for (int section : sections)
            range += std::max(0, Floor(set - 1, section) - Floor(set, section));
        // Example: floors 200,100 then 100,50, available 240: least 150, range 150, spare 90; the
        // ends are 60 and 90, so the widths are 160 and 80, each column giving up the same share
        // of what it could lose.
        const long long spare = available - least;
        long long rangeSoFar = 0;
        int end = 0;
        for (int section : sections) {
            const int floor = Floor(set, section);
            rangeSoFar += std::max(0, Floor(set - 1, section) - floor);
            // With range 0, every column gets exactly its floor in this set.
            const int nextEnd = range > 0 ? static_cast<int>((rangeSoFar * spare + range / 2) / range) : 0;
            widths.push_back(floor + nextEnd - end);
            end = nextEnd;
        }
        return widths;
    }
    // Not even the last floors fit: every column keeps them, and the view scrolls.
    for (int section : sections)
        widths.push_back(Floor(sets - 1, section));
    return widths;
}

void TColumnFitter::TakeShownWidthsAsGiven()
{
    const QHeaderView* header = m_view->header();
    // Only visible sections take their shown width; hidden ones keep the width they were given.
    for (int section = 0; section < header->count() && section < static_cast<int>(m_given.size()); ++section)
        if (!header->isSectionHidden(section))
            m_given[section] = header->sectionSize(section);
}

bool TColumnFitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Fit();
    // The event is passed on; the fitter only watches it.
    return QObject::eventFilter(watched, event);
}

void TColumnFitter::SectionResized(int logicalIndex, int oldSize, int newSize)
{
    if (m_adjusting)
        return;
    QHeaderView* header = m_view->header();
    // A changed column count resets every given width to the header's default section size.
    if (static_cast<int>(m_given.size()) != header->count())
        m_given.assign(static_cast<std::size_t>(header->count()), header->defaultSectionSize());
    if (!m_view->isVisible()) {
        // While the view is hidden, every nonzero size becomes the given width, as set by design
        // or from stored widths.
        if (newSize > 0)
            m_given[logicalIndex] = newSize;
        return;
    }
    // A size of 0 on either side, as a section is shown or hidden, changes no given width.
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
        // The neighbour is the next stretching column to the right, or to the left for the last
        // one; with fewer than two stretching columns none is changed.
        const int neighbour = (position + 1 != stretching.end()) ? *(position + 1) : *(position - 1);
        // The neighbour takes the opposite of the drag but never goes below its last floor (the
        // header's minimum without floors); the dragged column itself is not held to a floor.
        const int size = std::max(Floor(m_floors.empty() ? 0 : m_floors.size() - 1, neighbour),
                                  header->sectionSize(neighbour) - (newSize - oldSize));
        m_adjusting = true;
        header->resizeSection(neighbour, size);
        m_adjusting = false;
    }
    // The widths now shown become the given ones, so later fits keep the user's proportions.
    TakeShownWidthsAsGiven();
}
