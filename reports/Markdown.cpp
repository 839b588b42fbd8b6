// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Markdown.h"

namespace tw::reports {

void WriteMarkdown(std::ostream& out, const TSearchResult&)
{
    out << "# Twinwatch\n";
}

} // namespace tw::reports
