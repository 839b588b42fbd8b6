// SPDX-License-Identifier: GPL-3.0-or-later
// The Pascal lexer: which tokens a line gives, comments that span lines, and which texts
// compare equal.
#include "engine/PascalLexer.h"
#include "engine/TokenLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tw;

namespace {

// Tokens of some lines as "Kind:text", one string per line.
std::vector<std::string> Lex(const std::vector<std::string>& lines)
{
    // Looked up by the kind's integer value, so this order must follow the kinds' declared order;
    // the tables read them as identifier, keyword, number, string, directive and punctuation.
    static const char* const names[] = {"I", "K", "N", "S", "D", "P"};
    // One lexer for all the lines, so a comment left open on one line carries into the next.
    TPascalLexer lexer;
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        // A line with no tokens, such as one wholly inside a comment, gives an empty string.
        std::string tokens;
        lexer.Line(line, [&](const TToken& token) {
            // Tokens are joined with single spaces, none before the first.
            if (!tokens.empty())
                tokens += ' ';
            tokens += names[static_cast<int>(token.Kind)];
            tokens += ':';
            tokens += token.Text;
        });
        out.push_back(tokens);
    }
    return out;
}

struct LexCase {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> tokens;
};

class PascalLexerTable : public ::testing::TestWithParam<LexCase> {};

} // namespace

TEST_P(PascalLexerTable, GivesTheTokensOfEachLine)
{
    EXPECT_EQ(Lex(GetParam().lines), GetParam().tokens) << GetParam().what;
}

// Blank lines and comments give no tokens; a comment's closing line keeps only what follows the
// close.
INSTANTIATE_TEST_SUITE_P(
    Cases, PascalLexerTable,
    ::testing::Values(
        LexCase{"statement", {"x := a + 1;"}, {"I:x P::= I:a P:+ N:1 P:;"}},
        LexCase{"keywords in any case, Self and Result are names",
                {"If Self.Result then BEGIN end"}, {"K:If I:Self P:. I:Result K:then K:BEGIN K:end"}},
        LexCase{"a brace comment across lines ends where it closes",
                {"a := 1; { one", "two", "three } b := 2;"}, {"I:a P::= N:1 P:;", "", "I:b P::= N:2 P:;"}},
        LexCase{"a paren-star comment across lines", {"(* x", "y *) z"}, {"", "I:z"}},
        LexCase{"a brace inside (* *) opens nothing, nor (* inside { }", {"(* { *) a; { (* } b;"}, {"I:a P:; I:b P:;"}},
        LexCase{"brace comment then its close on a // line", {"{ open", "// } c;"}, {"", "I:c P:;"}},
        LexCase{"strings with doubled quotes", {"s := 'it''s';"}, {"I:s P::= S:'it''s' P:;"}},
        LexCase{"char codes and mixed literals are one string",
                {"s := #13#10; t := 'a'#9'b'; u := #$0D;"},
                {"I:s P::= S:#13#10 P:; I:t P::= S:'a'#9'b' P:; I:u P::= S:#$0D P:;"}},
        LexCase{"a subrange is two numbers and ..", {"a: 1..10;"}, {"I:a P:: N:1 P:.. N:10 P:;"}},
        LexCase{"numbers of every base", {"$FF &17 %101 1.5e3 2E-4 3.14"},
                {"N:$FF N:&17 N:%101 N:1.5e3 N:2E-4 N:3.14"}},
        LexCase{"&begin is an identifier", {"&begin := &end;"}, {"I:&begin P::= I:&end P:;"}},
        LexCase{"directives stay as tokens", {"{$IFDEF WINDOWS} x; (*$R+*)"}, {"D:{$IFDEF WINDOWS} I:x P:; D:(*$R+*)"}},
        LexCase{"a directive across lines is one token on its first", {"{$IFDEF A", "  B} x;"}, {"D:{$IFDEF A", "I:x P:;"}},
        LexCase{"// inside a string is no comment", {"s := 'http://x'; // gone"}, {"I:s P::= S:'http://x' P:;"}},
        LexCase{"an unclosed string ends with the line", {"s := 'abc", "x;"}, {"I:s P::= S:'abc", "I:x P:;"}},
        LexCase{"two-character operators", {"a<>b<=c>=d+=e**f@@g"},
                {"I:a P:<> I:b P:<= I:c P:>= I:d P:+= I:e P:** I:f P:@@ I:g"}}));

TEST(PascalLexer, CarriesAnOpenCommentUntilReset)
{
    TPascalLexer lexer;
    // The line leaves a brace comment open.
    lexer.Line("a; { open", [](const TToken&) {});
    EXPECT_TRUE(lexer.InComment());
    // Reset clears the carried comment state so the next line starts outside any comment.
    lexer.Reset();
    EXPECT_FALSE(lexer.InComment());
}

namespace {

// The keys TTokenLine gives one line, plus the identifier values it collected.
struct TKeys {
    std::uint32_t shape;
    std::uint32_t exact;
    std::vector<std::uint32_t> idents;
};

// A fresh lexer on each call, so no comment state carries from one compared line to the other.
TKeys KeysOf(const std::string& line, TTokenForm form)
{
    TPascalLexer lexer;
    TTokenLine keys(form);
    TKeys out;
    // Identifiers are collected into out.idents; the second slot is left null.
    keys.Begin(&out.idents, nullptr);
    lexer.Line(line, [&](const TToken& token) { keys.Add(token); });
    out.shape = keys.Shape();
    out.exact = keys.Exact();
    return out;
}

struct SameCase {
    const char* a;
    const char* b;
    // In the cases below, the second flag lets identifiers differ and the third lets literals of
    // one kind differ.
    TTokenForm form;
    bool same;
};

class TokenLineTable : public ::testing::TestWithParam<SameCase> {};

} // namespace

TEST_P(TokenLineTable, ComparesLinesAsTheFormSays)
{
    const SameCase& c = GetParam();
    EXPECT_EQ(KeysOf(c.a, c.form).shape == KeysOf(c.b, c.form).shape, c.same) << c.a << " / " << c.b;
}

// Comments, blanks and letter case never count; with the third flag numbers of any base match each
// other and strings match strings, but a number never matches a string, and a directive's text
// still counts under every flag shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenLineTable,
    ::testing::Values(
        SameCase{"x:=a+1; // one", "X := A + 1;  { two }", {true, false, false}, true},
        SameCase{"s := 'a b';", "S := 'A B';", {true, false, false}, true},
        // Strings compare as the line search compares text: without blanks.
        SameCase{"s := 'ab';", "s := 'a b';", {true, false, false}, true},
        SameCase{"s := 'ab';", "s := 'ac';", {true, false, false}, false},
        SameCase{"x := a + 1;", "y := b + 1;", {true, false, false}, false},
        SameCase{"x := a + 1;", "y := b + 1;", {true, true, false}, true},
        SameCase{"x := a + 1;", "x := a - 1;", {true, true, false}, false},
        SameCase{"if x then", "while x do", {true, true, false}, false},
        SameCase{"x := 12;", "x := $FF;", {true, false, true}, true},
        SameCase{"s := 'it''s';", "s := #13#10;", {true, false, true}, true},
        SameCase{"x := 12;", "x := 'a';", {true, false, true}, false},
        SameCase{"x := 12;", "x := y;", {true, true, true}, false},
        SameCase{"{$IFDEF A}", "{$IFDEF B}", {true, true, true}, false}));

TEST(TokenLine, ListsTheIdentifiersWhenTheyAreRenamed)
{
    // The four identifiers are Result, Foo, Bar, Foo in order; both Foo give the same value, so a
    // repeated name is recognised by its value.
    const TKeys keys = KeysOf("Result := Foo(Bar, Foo);", TTokenForm{true, true, false});
    ASSERT_EQ(keys.idents.size(), 4u);
    EXPECT_EQ(keys.idents[1], keys.idents[3]);
    EXPECT_NE(keys.idents[0], keys.idents[1]);
    // Letter case does not count for a name.
    EXPECT_EQ(KeysOf("foo;", TTokenForm{true, true, false}).idents, KeysOf("FOO;", TTokenForm{true, true, false}).idents);
}
