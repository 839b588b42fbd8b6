// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/PascalLexer.h"

#include "engine/CheckSum.h"

#include <algorithm>
#include <array>
#include <string>

namespace tw {

namespace {

// Reserved words of Delphi and of Free Pascal's objfpc mode, and the directives that
// shape a declaration (visibility, overriding), upper-cased and sorted. Self, Result and
// type names are identifiers: a renaming may change them.
constexpr std::array<std::string_view, 82> Keywords{
    "ABSTRACT",   "AND",          "ARRAY",     "AS",        "ASM",           "BEGIN",
    "CASE",       "CLASS",        "CONST",     "CONSTRUCTOR", "DESTRUCTOR",  "DISPINTERFACE",
    "DIV",        "DO",           "DOWNTO",    "DYNAMIC",   "ELSE",          "END",
    "EXCEPT",     "EXPORTS",      "FILE",      "FINALIZATION", "FINALLY",    "FOR",
    "FUNCTION",   "GENERIC",      "GOTO",      "IF",        "IMPLEMENTATION", "IN",
    "INHERITED",  "INITIALIZATION", "INLINE",  "INTERFACE", "IS",            "LABEL",
    "LIBRARY",    "MOD",          "NIL",       "NOT",       "OBJECT",        "OF",
    "ON",         "OPERATOR",     "OR",        "OUT",       "OVERLOAD",      "OVERRIDE",
    "PACKED",     "PRIVATE",      "PROCEDURE", "PROGRAM",   "PROPERTY",      "PROTECTED",
    "PUBLIC",     "PUBLISHED",    "RAISE",     "RECORD",    "REINTRODUCE",   "REPEAT",
    "RESOURCESTRING", "SET",      "SHL",       "SHR",       "SPECIALIZE",    "STATIC",
    "STRICT",     "STRING",       "THEN",      "THREADVAR", "TO",            "TRY",
    "TYPE",       "UNIT",         "UNTIL",     "USES",      "VAR",           "VIRTUAL",
    "WHILE",      "WITH",         "XOR",       "ABSOLUTE",
};

std::uint32_t HashText(const char* from, const char* to, bool dropBlanks);

// The keywords by the hash their tokens get, so that a name is looked up by one number.
struct TKeywordTable {
    std::array<std::pair<std::uint32_t, std::string_view>, Keywords.size()> sorted;
    TKeywordTable()
    {
        for (std::size_t k = 0; k < Keywords.size(); ++k)
            sorted[k] = {HashText(Keywords[k].data(), Keywords[k].data() + Keywords[k].size(), false), Keywords[k]};
        std::sort(sorted.begin(), sorted.end());
    }
    // Whether a word with this hash (HashText) is a keyword; Word is compared in any case.
    bool Holds(std::uint32_t hash, std::string_view word) const
    {
        auto at = std::lower_bound(sorted.begin(), sorted.end(), std::pair<std::uint32_t, std::string_view>(hash, {}));
        for (; at != sorted.end() && at->first == hash; ++at)
            if (at->second.size() == word.size()
                && std::equal(word.begin(), word.end(), at->second.begin(), [](char a, char b) { return AnsiUpper(a) == b; }))
                return true;
        return false;
    }
};

const TKeywordTable& KeywordTable()
{
    static const TKeywordTable table;
    return table;
}

// What each byte can be in a token, one table lookup a byte.
enum : std::uint8_t { IdentStartChar = 1, IdentPartChar = 2, DigitChar = 4, HexDigitChar = 8 };

constexpr std::array<std::uint8_t, 256> MakeCharClasses()
{
    std::array<std::uint8_t, 256> classes{};
    for (unsigned c = 0; c < 256; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
        const bool digit = c >= '0' && c <= '9';
        const bool hex = digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        classes[c] = static_cast<std::uint8_t>((letter ? IdentStartChar | IdentPartChar : 0) | (digit ? IdentPartChar | DigitChar : 0)
                                               | (hex ? HexDigitChar : 0));
    }
    return classes;
}
constexpr std::array<std::uint8_t, 256> CharClasses = MakeCharClasses();

bool Is(unsigned char c, std::uint8_t what) { return (CharClasses[c] & what) != 0; }
bool IsIdentStart(unsigned char c) { return Is(c, IdentStartChar); }
bool IsIdentPart(unsigned char c) { return Is(c, IdentPartChar); }
bool IsDigit(unsigned char c) { return Is(c, DigitChar); }
bool IsHexDigit(unsigned char c) { return Is(c, HexDigitChar); }

// FNV-1a over the bytes as they compare: upper-cased, and without blanks where Blanks
// do not count.
std::uint32_t HashText(const char* from, const char* to, bool dropBlanks)
{
    std::uint32_t h = 2166136261u;
    for (const char* p = from; p < to; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (dropBlanks && c <= 32)
            continue;
        h = (h ^ static_cast<unsigned char>(AnsiUpper(static_cast<char>(c)))) * 16777619u;
    }
    return h;
}

// The end of a string literal from P: quoted parts ('' inside stands for a quote) and
// #-codes (#13, #$0D), one after the other. An unclosed quote ends with the line.
const char* StringEnd(const char* p, const char* end)
{
    while (p < end) {
        if (*p == '\'') {
            ++p;
            for (;;) {
                if (p >= end)
                    return end;
                if (*p == '\'') {
                    if (p + 1 < end && p[1] == '\'') {
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                ++p;
            }
        } else if (*p == '#') {
            const char* q = p + 1;
            if (q < end && *q == '$') {
                ++q;
                while (q < end && IsHexDigit(static_cast<unsigned char>(*q)))
                    ++q;
            } else {
                while (q < end && IsDigit(static_cast<unsigned char>(*q)))
                    ++q;
            }
            if (q == p + 1)
                return p; // a lone # is no part of the literal
            p = q;
        } else {
            break;
        }
    }
    return p;
}

// The end of a decimal number from P (a digit): 12, 1.5, 1.5e3, 2E-4; 1..10 is the
// number 1 and then "..".
const char* DecimalEnd(const char* p, const char* end)
{
    while (p < end && IsDigit(static_cast<unsigned char>(*p)))
        ++p;
    if (p + 1 < end && *p == '.' && IsDigit(static_cast<unsigned char>(p[1]))) {
        ++p;
        while (p < end && IsDigit(static_cast<unsigned char>(*p)))
            ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
        if (q < end && IsDigit(static_cast<unsigned char>(*q))) {
            while (q < end && IsDigit(static_cast<unsigned char>(*q)))
                ++q;
            p = q;
        }
    }
    return p;
}

// Two-character operators, compared as one token.
bool IsPairSymbol(char a, char b)
{
    switch (a) {
    case ':': return b == '=';
    case '<': return b == '=' || b == '>' || b == '<';
    case '>': return b == '=' || b == '<' || b == '>';
    case '.': return b == '.';
    case '+': case '-': case '/': return b == '=';
    case '*': return b == '=' || b == '*';
    case '@': return b == '@';
    default: return false;
    }
}

} // namespace

const char* TPascalLexer::Next(const char* p, const char* end, TToken& token)
{
    for (;;) {
        // Inside a comment begun before: skip to its close, or give up the line.
        if (state_ == TState::Brace) {
            const char* close = std::find(p, end, '}');
            if (close == end)
                return nullptr;
            p = close + 1;
            state_ = TState::Code;
        } else if (state_ == TState::ParenStar) {
            const char* q = p;
            while (q + 1 < end && !(q[0] == '*' && q[1] == ')'))
                ++q;
            if (q + 1 >= end)
                return nullptr;
            p = q + 2;
            state_ = TState::Code;
        }
        while (p < end && static_cast<unsigned char>(*p) <= 32)
            ++p;
        if (p >= end)
            return nullptr;
        const char c = *p;
        if (c == '/' && p + 1 < end && p[1] == '/')
            return nullptr;
        const bool brace = c == '{';
        const bool parenStar = c == '(' && p + 1 < end && p[1] == '*';
        if (brace || parenStar) {
            const char* body = p + (brace ? 1 : 2);
            state_ = brace ? TState::Brace : TState::ParenStar;
            if (body < end && *body == '$') {
                // A directive: one token, up to its close or the line's end; what follows
                // on later lines is skipped like a comment.
                const char* close = body;
                if (brace)
                    close = std::find(body, end, '}');
                else
                    while (close + 1 < end && !(close[0] == '*' && close[1] == ')'))
                        ++close;
                const bool closed = brace ? close < end : close + 1 < end;
                const char* tokenEnd = closed ? close + (brace ? 1 : 2) : end;
                if (closed)
                    state_ = TState::Code;
                token.Kind = TTokenKind::Directive;
                token.Text = std::string_view(p, static_cast<std::size_t>(tokenEnd - p));
                token.Hash = HashText(body, closed ? close : end, true);
                return tokenEnd;
            }
            p = body;
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        const char* q = p + 1;
        if (c == '&' && q < end && IsIdentStart(static_cast<unsigned char>(*q))) {
            // &begin: a keyword used as a name.
            const char* name = q;
            while (q < end && IsIdentPart(static_cast<unsigned char>(*q)))
                ++q;
            token.Kind = TTokenKind::Identifier;
            token.Text = std::string_view(p, static_cast<std::size_t>(q - p));
            token.Hash = HashText(name, q, false);
            return q;
        }
        if (IsIdentStart(u)) {
            // The hash as HashText makes it, while the name is scanned.
            std::uint32_t h = (2166136261u ^ static_cast<unsigned char>(AnsiUpper(c))) * 16777619u;
            while (q < end && IsIdentPart(static_cast<unsigned char>(*q))) {
                h = (h ^ static_cast<unsigned char>(AnsiUpper(*q))) * 16777619u;
                ++q;
            }
            token.Text = std::string_view(p, static_cast<std::size_t>(q - p));
            token.Hash = h;
            token.Kind = KeywordTable().Holds(token.Hash, token.Text) ? TTokenKind::Keyword : TTokenKind::Identifier;
            return q;
        }
        if (IsDigit(u) || (c == '$' && q < end && IsHexDigit(static_cast<unsigned char>(*q)))
            || (c == '&' && q < end && *q >= '0' && *q <= '7')
            || (c == '%' && q < end && (*q == '0' || *q == '1'))) {
            if (IsDigit(u)) {
                q = DecimalEnd(p, end);
            } else {
                while (q < end && IsHexDigit(static_cast<unsigned char>(*q)))
                    ++q;
            }
            token.Kind = TTokenKind::Number;
            token.Text = std::string_view(p, static_cast<std::size_t>(q - p));
            token.Hash = HashText(p, q, false);
            return q;
        }
        if (c == '\'' || (c == '#' && q < end && (IsDigit(static_cast<unsigned char>(*q)) || *q == '$'))) {
            q = StringEnd(p, end);
            if (q == p)
                q = p + 1;
            token.Kind = TTokenKind::String;
            token.Text = std::string_view(p, static_cast<std::size_t>(q - p));
            token.Hash = HashText(p, q, true);
            return q;
        }
        if (q < end && IsPairSymbol(c, *q))
            ++q;
        token.Kind = TTokenKind::Symbol;
        token.Text = std::string_view(p, static_cast<std::size_t>(q - p));
        token.Hash = HashText(p, q, false);
        return q;
    }
}

} // namespace tw
