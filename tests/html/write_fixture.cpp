// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the source tree the browser test reports on into the folder named as its
// argument: an original unit with an edited copy of it and a plain copy
// (tests/engine/EditedCopyFixture.h), and in sub/ a block that two files share, one of
// them named with "<", "&", quotes and a byte that is not UTF-8. The block's lines hold
// markup, Windows-1252 letters and a line longer than a page shows.
#include "tests/engine/EditedCopyFixture.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

void Write(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: html_fixture FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder / "sub");
        Write(folder / "a.pas", tw::test::EditedOriginalUnit);
        Write(folder / "b.pas", tw::test::EditedCopyUnit);
        Write(folder / "c.pas", tw::test::EditedOriginalUnit);
        const std::string block = "procedure Show;\n"
                                  "begin\n"
                                  "  Msg := '</script><b>bold & \"q\"</b> <!--';\n"
                                  "  Note('caf\xe9 costs 5 \x80', Msg);\n"
                                  "  Long := '" + std::string(12000, 'x') + "';\n"
                                  "  Done(Msg, Long);\n"
                                  "end;\n";
        Write(folder / "sub" / "we<ird & \"q\" 'x' \xe4.pas", "unit weird;\ninterface\nimplementation\n" + block);
        Write(folder / "sub" / "plain.pas", "unit plain;\ninterface\nimplementation\nvar Count: Integer;\n" + block);
    } catch (const std::exception& error) {
        std::cerr << "html_fixture: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
