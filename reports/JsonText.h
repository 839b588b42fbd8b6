// SPDX-License-Identifier: GPL-3.0-or-later
// JSON text for the reports of twinwatch-cli.
#pragma once

#include <string>
#include <string_view>

namespace tw::reports {

// A JSON string literal, quotes included. Valid UTF-8 is kept as it is. Every byte that
// is not part of valid UTF-8 (a Latin-1 file name from an old archive, say) becomes the
// escape \udcXX of that byte, as Python's "surrogateescape" error handler writes it, so
// two names that differ only in such bytes stay apart and the original bytes can be
// recovered: os.fsencode(json.loads(text)) in Python.
std::string JsonString(std::string_view value);

} // namespace tw::reports
