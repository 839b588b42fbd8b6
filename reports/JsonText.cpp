// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/JsonText.h"

#include "engine/Utf8.h"

#include <cstdio>

namespace tw::reports {

namespace {

void AppendEscape(std::string& out, unsigned code)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", code);
    out += buf;
}

} // namespace

std::string JsonString(std::string_view value)
{
    std::string out = "\"";
    out.reserve(value.size() + 2);
    const auto* s = reinterpret_cast<const unsigned char*>(value.data());
    const std::size_t n = value.size();
    // k advances by one ASCII byte, by a whole valid UTF-8 sequence, or by one byte that does not
    // start a valid sequence.
    for (std::size_t k = 0; k < n;) {
        const unsigned char c = s[k];
        if (c < 0x80) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20)
                    AppendEscape(out, c);
                else
                    out += static_cast<char>(c);
            }
            ++k;
            continue;
        }
        // Utf8SequenceLength gives a nonzero length only for a valid sequence at k; that sequence
        // is copied unchanged.
        if (const std::size_t len = Utf8SequenceLength(s + k, n - k)) {
            out.append(value.substr(k, len));
            k += len;
        } else {
            AppendEscape(out, 0xDC00u + c);
            ++k;
        }
    }
    return out + '"';
}

} // namespace tw::reports
