// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SourceKinds.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tw;

TEST(SourceKinds, ExtensionLists)
{
    using List = std::vector<std::string>;
    // Dots and "*." before a name are dropped and blanks around items are trimmed. Letter case is
    // kept, and an inner dot stays part of the extension.
    EXPECT_EQ(ParseExtensionList("pas"), List{"pas"});
    EXPECT_EQ(ParseExtensionList("pas,pp,inc,lpr,dpr,dpk"), (List{"pas", "pp", "inc", "lpr", "dpr", "dpk"}));
    EXPECT_EQ(ParseExtensionList(" PAS , .pp,*.Inc\t"), (List{"PAS", "pp", "Inc"}));
    EXPECT_EQ(ParseExtensionList("pas.bak"), List{"pas.bak"});
    // What comes out reads back as itself, so a list can be stored and read again.
    EXPECT_EQ(ParseExtensionList("*. pas ,. pp"), (List{"pas", "pp"}));

    // Each message is checked as a substring of the invalid_argument text, so only its decisive
    // part is pinned down.
    const struct {
        const char* text;
        const char* message;
    } faults[] = {
        {"", "empty"},
        {"  ", "empty"},
        {"pas,", "holds an empty item"},
        {"pas,,pp", "holds an empty item"},
        {".", "holds an empty item"},
        {"..", "\".\" is no file extension"},
        {"pas,..pp", "\".pp\" is no file extension"},
        {"src/pas", "\"src/pas\" is no file extension"},
        {"p*s", "\"p*s\" is no file extension"},
        {"pa?", "\"pa?\" is no file extension"},
        {"pas pp", "\"pas pp\" holds a blank: separate file extensions with commas"},
        {"pas,inc\tlpr", "\"inc\tlpr\" holds a blank"},
    };
    for (const auto& f : faults) {
        try {
            ParseExtensionList(f.text);
            // ADD_FAILURE, unlike FAIL, does not return from the test, so the cases after an
            // accepted one are still checked.
            ADD_FAILURE() << "accepted \"" << f.text << "\"";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << e.what();
        }
    }
}

TEST(SourceKinds, NameEndingsInAnyLetterCase)
{
    // Endings come out lower-cased with a leading dot. A byte beyond ASCII is lowered too, 0xC4 to
    // 0xE4.
    const auto endings = NameEndings({"pas", "PP", "Inc", "\xC4"});
    EXPECT_EQ(endings, (std::vector<std::string>{".pas", ".pp", ".inc", ".\xE4"}));
    const struct {
        const char* name;
        bool taken;
    } cases[] = {{"a.pas", true},   {"A.PAS", true},    {"unit.Pp", true}, {"x.INC", true},  {".pas", true},
                 {"pas", false},    {"a.pas.bak", false}, {"a.ppx", false}, {"apas", false}, {"b.\xC4", true}};
    for (const auto& c : cases)
        EXPECT_EQ(HasNameEnding(c.name, endings), c.taken) << c.name;
}
