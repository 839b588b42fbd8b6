// SPDX-License-Identifier: GPL-3.0-or-later
// Pascal tokens, line by line: what the token search compares instead of a line's text.
#pragma once

#include <cstdint>
#include <string_view>

namespace tw {

enum class TTokenKind : std::uint8_t {
    Identifier, // also an escaped keyword such as &begin, and Self, Result, True, Integer
    Keyword,    // a reserved word of Delphi or of Free Pascal's objfpc mode
    Number,     // 12, $FF, &17, %101, 1.5e3
    String,     // 'it''s', #13#10, 'a'#9'b': one token however many parts
    Directive,  // {$...} or (*$...*)
    Symbol,     // operators and punctuation, := and .. as one
};

struct TToken {
    TTokenKind Kind = TTokenKind::Symbol;
    // The token's text in the line, as written (a directive or string cut at the line's end).
    std::string_view Text;
    // A hash of the text as it compares: letter case left out everywhere, and blanks in
    // strings and directives too, as the line search leaves them out.
    std::uint32_t Hash = 0;
};

// Splits lines into tokens, carrying a comment or directive that spans lines over to the
// next line. Comments give no tokens; a directive gives one token on the line it starts.
class TPascalLexer {
public:
    // Calls Fn(const TToken&) for every token of one line (without its line break).
    template <class Fn>
    void Line(std::string_view line, Fn&& fn)
    {
        const char* p = line.data();
        const char* const end = p + line.size();
        TToken token;
        while ((p = Next(p, end, token)) != nullptr)
            fn(static_cast<const TToken&>(token));
    }
    // Forgets an open comment: for a new file.
    void Reset() { state_ = TState::Code; }
    // Whether a comment (or directive) begun on an earlier line is still open.
    bool InComment() const { return state_ != TState::Code; }

private:
    enum class TState : std::uint8_t { Code, Brace, ParenStar };
    // Reads the next token from P into Token and returns where it ends; null when the
    // line holds no more tokens.
    const char* Next(const char* p, const char* end, TToken& token);

    TState state_ = TState::Code;
};

} // namespace tw
