// SPDX-License-Identifier: GPL-3.0-or-later
// An original unit and an edited copy of it, for the tests of edited copies in every
// program: the copy renames Add and Total, changes every literal, adds a comment and
// rewrites one line (line 10). With renamed identifiers and changed literals the two are a
// renamed pair of lines 4-9; with a gap of one line allowed, a similar pair of lines 4-12
// with line 10 as its gap.
#pragma once

namespace tw::test {

inline constexpr const char* EditedOriginalUnit = "unit a;\ninterface\nimplementation\n"
                                                  "procedure Add;\n"                 // 4
                                                  "begin\n"                          // 5
                                                  "  Total := Total + Price * 2;\n"  // 6
                                                  "  Log('added', Price, Rate);\n"   // 7
                                                  "  if Total > 100 then\n"          // 8
                                                  "    Warn('too much', Total);\n"   // 9
                                                  "  Count := Count + 1;\n"          // 10
                                                  "  Report(Count, Total);\n"        // 11
                                                  "end;\n";                          // 12
inline constexpr const char* EditedCopyUnit = "unit b;\ninterface\nimplementation\n"
                                              "procedure Put;\n"
                                              "begin\n"
                                              "  Sum := Sum + Price * 3; // three\n"
                                              "  Log('put', Price, Rate);\n"
                                              "  if Sum > 250 then\n"
                                              "    Warn('over', Sum);\n"
                                              "  Inc(Count);\n"
                                              "  Report(Count, Sum);\n"
                                              "end;\n";

} // namespace tw::test
