#include "spellexpert/SyntaxList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spellexpert {
namespace {

TEST(SyntaxList, AddLineCarriesTheStateFromLineToLine) {
    TSyntaxList list;
    bool b = false, p = false, s = false;
    for (const char* l : {"a { open", "still } b", "(* one"}) list.AddLine(b, p, s, l);
    EXPECT_EQ(list.GetLineAttributes(1), "iicccccc");
    EXPECT_EQ(list.GetLineAttributes(2), "cccccccii");
    EXPECT_EQ(list.Entry(3)->StartState, pascal::TSyntaxState{});
    EXPECT_EQ((pascal::TSyntaxState{b, p, s}), (pascal::TSyntaxState{false, true, false}));
}

TEST(SyntaxList, LookupsAndRecolouring) {
    std::vector<std::string> text = {"a := 'x';", "b := 1;", "c;", "d;"};
    TSyntaxList list;
    bool b = false, p = false, s = false;
    for (const auto& l : text) list.AddLine(b, p, s, l);
    EXPECT_EQ(list.GetLineAttributes(0), std::string(255, 'd'));
    EXPECT_EQ(list.GetLineAttributes(5), std::string(255, 'd'));
    EXPECT_EQ(list.Count(), 4);

    int coloured = 0;
    auto lineText = [&](int n) {
        ++coloured;
        return text[static_cast<std::size_t>(n - 1)];
    };
    // A replacement that opens a comment colours the following lines until it closes.
    text[1] = "b := 1; { open";
    list.Recolour(2, lineText);
    EXPECT_EQ(list.GetLineAttributes(2), "iiyyynyycccccc");
    EXPECT_EQ(list.GetLineAttributes(3), "cc");
    EXPECT_EQ(list.GetLineAttributes(4), "cc");
    EXPECT_EQ(coloured, 3);
    // Closing it again on line 3 gives line 4 back; nothing beyond is touched.
    text[2] = "c } ;";
    coloured = 0;
    list.Recolour(3, lineText);
    EXPECT_EQ(list.GetLineAttributes(3), "ccciy");
    EXPECT_EQ(list.GetLineAttributes(4), "iy");
    EXPECT_EQ(coloured, 2);
    // A change that leaves the state alone recolours its own line only.
    text[0] = "aa := 'xy';";
    coloured = 0;
    list.Recolour(1, lineText);
    EXPECT_EQ(list.GetLineAttributes(1), "iiiyyyssssy");
    EXPECT_EQ(coloured, 1);
}

} // namespace
} // namespace spellexpert
