// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/HtmlReport.h"

namespace tw::reports {

void WriteHtml(std::ostream& out, const TSearchResult&)
{
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Twinwatch</title></head><body></body></html>\n";
}

} // namespace tw::reports
