// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON reader the baseline is read with: values, escapes back to the bytes the
// reports wrote, and faults named by line and column.
#include "reports/JsonReader.h"
#include "reports/JsonText.h"

#include <gtest/gtest.h>

using namespace tw::reports;

TEST(JsonReader, ValuesAndMembers)
{
    const TJsonValue doc = ParseJson(" {\"a\": [1, -2.5e1, 0, true, false, null, {}], \"b\": {\"c\": \"x\"}, \"a\": 7}\r\n");
    ASSERT_EQ(doc.Kind, TJsonValue::TKind::Object);
    // Three members even though "a" appears twice. The repeat stays in Members, Find returns the
    // last one (7), and Members[0] still holds the first "a" with its seven items. The trailing CR
    // LF is skipped as whitespace.
    ASSERT_EQ(doc.Members.size(), 3u);
    // A repeated name: the last one counts.
    ASSERT_NE(doc.Find("a"), nullptr);
    EXPECT_EQ(doc.Find("a")->Number, 7);
    const TJsonValue& list = doc.Members[0].Value;
    ASSERT_EQ(list.Items.size(), 7u);
    // -2.5e1, with its sign, fraction and exponent, comes back as -25.
    EXPECT_EQ(list.Items[1].Number, -25);
    EXPECT_EQ(list.Items[3].Kind, TJsonValue::TKind::Bool);
    EXPECT_TRUE(list.Items[3].Bool);
    EXPECT_EQ(list.Items[5].Kind, TJsonValue::TKind::Null);
    EXPECT_EQ(list.Items[6].Kind, TJsonValue::TKind::Object);
    EXPECT_EQ(doc.Find("b")->Find("c")->Text, "x");
    EXPECT_EQ(doc.Find("missing"), nullptr);
}

TEST(JsonReader, StringEscapes)
{
    const struct {
        const char* json;
        std::string bytes;
    } cases[] = {
        {R"("a\"b\\c\/d\b\f\n\r\t")", "a\"b\\c/d\b\f\n\r\t"},
        {R"("\u0041\u00e4\u20AC")", "A\xC3\xA4\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("b\udce4.pas")", "b\xE4.pas"},       // a byte that was not UTF-8
        {"\"raw \xC3\xA4\"", "raw \xC3\xA4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseJson(c.json).Text, c.bytes) << c.json;

    // Every byte string comes back from what JsonString made of it.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Multibyte sequences follow the 256 single bytes, so the round trip through JsonString also
    // covers bytes that belong together.
    all += "\xE2\x82\xAC\xF0\x9F\x98\x80\xED\xA0\x80";
    EXPECT_EQ(ParseJson(JsonString(all)).Text, all);
}

TEST(JsonReader, FaultsAreNamedByLineAndColumn)
{
    const struct {
        std::string json;
        const char* message;
    } cases[] = {
        {"", "line 1, column 1: the document ends early"},
        {"{\"a\": 1,\n \"b\" 2}", "line 2, column 6: expected ':' after a member name"},
        {"[1 2]", "line 1, column 4: expected ',' or ']' in an array"},
        {"[1,]", "line 1, column 4: expected a value"},
        {"{a: 1}", "line 1, column 2: expected a member name in quotes"},
        {"01", "line 1, column 3: malformed number"},
        {"{} x", "line 1, column 4: unexpected text after the end of the document"},
        {"-", "line 1, column 2: malformed number"},
        {"1.", "line 1, column 3: malformed number"},
        {"1e+", "line 1, column 4: malformed number"},
        {"tru", "line 1, column 1: expected a value"},
        {"\"a\nb\"", "line 1, column 3: control character in a string"},
        {"\"abc", "line 1, column 5: a string is not closed"},
        {"\"\\x\"", "line 1, column 3: unknown escape \\x"},
        {"\"\\u12G4\"", "\\u needs four hexadecimal digits"},
        {"\"\\ud800x\"", "a surrogate escape stands alone"},
        {"\"\\ud800\\u0041\"", "a high surrogate is not followed by a low one"},
        {std::string(300, '['), "nested more than 256 levels deep"},
    };
    // Every case must throw TJsonError whose message contains the expected text. Number faults
    // point just past the number's text: "01" at column 3, "-" at column 2, "1e+" at column 4.
    // Three hundred '[' pass the 256-level limit.
    for (const auto& c : cases) {
        try {
            ParseJson(c.json);
            // Reached only when ParseJson accepted the text. A TJsonError skips this line, and the
            // catch checks its message instead.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const TJsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.json << ": " << e.what();
        }
    }
}
