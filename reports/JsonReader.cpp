// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/JsonReader.h"

#include "engine/Utf8.h"

#include <algorithm>
#include <charconv>

namespace tw::reports {

namespace {

// Deep enough for any report; a hostile document cannot exhaust the stack.
constexpr int MaxDepth = 256;

// Recursive-descent parser over a borrowed view: pos_ is the only state, and each Value call
// consumes exactly one value and leaves pos_ just past it, so the caller's text must outlive the
// parser.
class TJsonParser {
public:
    explicit TJsonParser(std::string_view text) : text_(text) {}

    TJsonValue Document()
    {
        // Parses at depth 0, then allows only blanks to follow, so "1 2" is rejected at the second
        // value rather than read as 1.
        TJsonValue value = Value(0);
        SkipBlanks();
        if (pos_ < text_.size())
            Fail("unexpected text after the end of the document");
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        // Line and column are found by rescanning from the start up to pos_, only when failing;
        // the column counts bytes, so a two-byte UTF-8 character advances it by 2.
        std::size_t line = 1, column = 1;
        for (std::size_t k = 0; k < pos_ && k < text_.size(); ++k) {
            if (text_[k] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw TJsonError("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what);
    }

    void SkipBlanks()
    {
        // Exactly the four JSON whitespace bytes; anything else, such as a form feed, stops the
        // skip.
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n'
                                       || text_[pos_] == '\r'))
            ++pos_;
    }

    bool Take(char c)
    {
        // Consumes c only when it is the very next byte; unlike Expect it skips no blanks first.
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void Expect(char c, const char* what)
    {
        SkipBlanks();
        // Tells an early end of text apart from a wrong byte, so a cut-off file says so rather
        // than "expected ':'".
        if (!Take(c))
            Fail(pos_ < text_.size() ? std::string("expected ") + what : "the document ends early");
    }

    TJsonValue Value(int depth)
    {
        // Checked before reading anything, so recursion never goes more than MaxDepth + 1 calls
        // deep, whatever the nesting in the text.
        if (depth > MaxDepth)
            Fail("nested more than " + std::to_string(MaxDepth) + " levels deep");
        SkipBlanks();
        if (pos_ >= text_.size())
            Fail("the document ends early");
        TJsonValue value;
        const char c = text_[pos_];
        if (c == '{') {
            value.Kind = TJsonValue::TKind::Object;
            ++pos_;
            SkipBlanks();
            // An empty object returns here; without it the loop below would demand a member name
            // and fail on "{}".
            if (Take('}'))
                return value;
            do {
                SkipBlanks();
                // After a comma the next member must start with a quote, so a trailing comma as in
                // {"a":1,} fails here.
                if (pos_ >= text_.size() || text_[pos_] != '"')
                    Fail("expected a member name in quotes");
                TJsonMember member;
                member.Name = String();
                Expect(':', "':' after a member name");
                member.Value = Value(depth + 1);
                // Repeated names are all kept in document order; Find resolves them to the last.
                value.Members.push_back(std::move(member));
                SkipBlanks();
            } while (Take(','));
            Expect('}', "',' or '}' in an object");
        } else if (c == '[') {
            value.Kind = TJsonValue::TKind::Array;
            ++pos_;
            SkipBlanks();
            if (Take(']'))
                return value;
            do {
                // A trailing comma as in [1,] fails inside this call with "expected a value".
                value.Items.push_back(Value(depth + 1));
                SkipBlanks();
            } while (Take(','));
            Expect(']', "',' or ']' in an array");
        } else if (c == '"') {
            value.Kind = TJsonValue::TKind::String;
            value.Text = String();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            value.Kind = TJsonValue::TKind::Number;
            value.Number = Number();
        } else if (Word("true")) {
            value.Kind = TJsonValue::TKind::Bool;
            value.Bool = true;
        } else if (Word("false")) {
            // Bool already defaults to false, so only the kind is set.
            value.Kind = TJsonValue::TKind::Bool;
        } else if (!Word("null")) {
            Fail("expected a value");
        }
        return value;
    }

    bool Word(std::string_view word)
    {
        // pos_ is below the text size here (Value checked it), so substr cannot throw and only
        // clamps at the end.
        if (text_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }

    double Number()
    {
        // The JSON number grammar is checked by scanning first; only the checked span is handed to
        // from_chars.
        const std::size_t start = pos_;
        auto digits = [&] {
            const std::size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
                ++pos_;
            return pos_ - from;
        };
        Take('-');
        const std::size_t intStart = pos_;
        const std::size_t intDigits = digits();
        // Rejects a missing integer part ("-" alone) and a leading zero ("01"), while "0" and
        // "-0.5" pass.
        if (intDigits == 0 || (intDigits > 1 && text_[intStart] == '0'))
            Fail("malformed number");
        // A dot needs at least one digit after it: "1." fails.
        if (Take('.') && digits() == 0)
            Fail("malformed number");
        if (Take('e') || Take('E')) {
            // The exponent sign is optional: '+' or else '-'.
            if (!Take('+'))
                Take('-');
            if (digits() == 0)
                Fail("malformed number");
        }
        double value = 0;
        // The span starts at the minus sign if there is one, which from_chars accepts for a
        // double.
        std::from_chars(text_.data() + start, text_.data() + pos_, value);
        return value;
    }

    unsigned Hex4()
    {
        unsigned code = 0;
        const char* first = text_.data() + pos_;
        // The range is clamped to the text's end, and all four bytes must be hex digits: "12G4"
        // stops after two and fails, as does a string ending after two digits.
        const auto [end, error] = std::from_chars(first, text_.data() + std::min(pos_ + 4, text_.size()), code, 16);
        if (error != std::errc() || end != first + 4)
            Fail("\\u needs four hexadecimal digits");
        pos_ += 4;
        return code;
    }

    std::string String()
    {
        // Precondition: pos_ is on the opening quote. Bytes are copied as they are, with no UTF-8
        // check.
        ++pos_; // opening quote
        std::string out;
        for (;;) {
            if (pos_ >= text_.size())
                Fail("a string is not closed");
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return out;
            }
            // Raw bytes below 0x20 are refused; the unsigned cast keeps bytes 0x80 and above out
            // of this test.
            if (c < 0x20)
                Fail("control character in a string");
            ++pos_;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (pos_ >= text_.size())
                Fail("a string is not closed");
            const char escape = text_[pos_++];
            switch (escape) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': Unicode(out); break;
            // Steps back so the reported column points at the unknown escape letter.
            default: --pos_; Fail(std::string("unknown escape \\") + escape);
            }
        }
    }

    void Unicode(std::string& out)
    {
        const unsigned code = Hex4();
        if (code >= 0xD800 && code <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
            pos_ += 2;
            const unsigned low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF)
                Fail("a high surrogate is not followed by a low one");
            AppendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
        } else if (code >= 0xDC80 && code <= 0xDCFF) {
            out += static_cast<char>(code - 0xDC00);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            Fail("a surrogate escape stands alone");
        } else {
            AppendUtf8(out, code);
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

const TJsonValue* TJsonValue::Find(std::string_view key) const
{
    // Scans from the back so the last of repeated names wins; on a non-object Members is empty and
    // the result is null.
    for (auto member = Members.rbegin(); member != Members.rend(); ++member)
        if (member->Name == key)
            return &member->Value;
    return nullptr;
}

TJsonValue ParseJson(std::string_view text)
{
    // A fresh parser for each call, so no state carries over between documents.
    return TJsonParser(text).Document();
}

} // namespace tw::reports
