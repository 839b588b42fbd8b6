#include "JsonText.h"

#include <cstdio>

namespace tw::cli {

namespace {

// Length of the valid UTF-8 sequence at the start of S, or 0 when there is none.
std::size_t Utf8SequenceLength(const unsigned char* s, std::size_t available)
{
    const unsigned char c = s[0];
    // Lead bytes 80 to C1 and F5 to FF never start a sequence, so len is 0 for them.
    const std::size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (len == 0 || len > available)
        return 0;
    for (std::size_t m = 1; m < len; ++m)
        if ((s[m] & 0xC0) != 0x80)
            return 0;
    if (len == 3) {
        // The lead byte and the first continuation byte are enough for the bounds: they reject
        // overlong three-byte forms (E0 80..9F), surrogates (ED A0..BF), overlong four-byte forms
        // (F0 80..8F) and code points above 10FFFF (F4 90 and up).
        const unsigned cp = ((c & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6);
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
            return 0;
    } else if (len == 4) {
        const unsigned cp = ((c & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12);
        if (cp < 0x10000 || cp > 0x10FFFF)
            return 0;
    }
    return len;
}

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

} // namespace tw::cli
