// The paragraph index against a plain walk of the list (CheckAgainstWalk): after random
// changes, undos and redos, every paragraph and every display line must be the one the walk
// finds.
#include "ParaListTestSupport.h"

#include "editor/ParaList.h"

#include <gtest/gtest.h>

#include <random>

using namespace editor;
using namespace editor_test;

TEST(ParaIndex, FindsEveryParagraphAndLineAsAWalkDoes) {
    struct Case {
        unsigned Seed;
        bool Wrap;
        std::int32_t Column;
        int Paragraphs; // loaded before the edits
        std::int32_t UndoSize;
        bool Bulk; // pastes of many lines at one place and deletions of many paragraphs
    };
    const Case cases[] = {
        {1, true, 7, 0, 8192, false},     {2, true, 12, 300, 8192, false}, {3, false, 80, 300, 2000, false},
        {4, true, 5, 40, 65535, false},   {5, true, 30, 1000, 600, false}, {6, true, 9, 400, 65535, true},
        {7, false, 80, 600, 65535, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("case with seed " + std::to_string(c.Seed));
        TParaList list(nullptr, c.Wrap, c.UndoSize);
        list.SetWrapColumn(c.Column);
        std::string text = "the quick brown fox jumps over the lazy dog\n\nsome-hyphenated-words\tand tabs";
        for (int i = 0; i < c.Paragraphs; ++i)
            text += "\nline " + std::to_string(i) + std::string(i % 37, 'x') + " end";
        Load(list, text);
        RandomEditor editor(list, c.Seed);
        std::mt19937 rng(c.Seed);
        std::int32_t para = 0, pos = 0;
        for (int step = 0; step < 250; ++step) {
            switch (editor.Below(8)) {
            case 0: EXPECT_OK(list.Undo(para, pos)); break;
            case 1: EXPECT_OK(list.Redo(para, pos)); break;
            case 2: // paragraphs added at the end, as a load does, between other changes
                for (int i = editor.Below(30); i > 0; --i) EXPECT_OK(list.AddPara(editor.Word(20), false));
                break;
            case 3:
                if (c.Bulk) {
                    // Enough paragraphs in one place to outgrow what the index keeps together,
                    // or to empty what it had.
                    std::int32_t p = 1 + editor.Below(list.ParaCount());
                    if (editor.Below(2)) {
                        std::string block;
                        for (int i = 70 + editor.Below(150); i > 0; --i) block += editor.Word(12) + "\n";
                        std::int32_t at = 1 + editor.Below(list.ParaLength(p) + 1);
                        EXPECT_OK(list.InsertBlock(p, block, at));
                    } else {
                        const std::int32_t last = std::min(list.ParaCount(), p + 40 + editor.Below(300));
                        EXPECT_OK(list.DeleteRegion(p, 1 + editor.Below(3), last, 1 + editor.Below(3)));
                    }
                    break;
                }
                [[fallthrough]];
            default: editor.Edit(); break;
            }
            SCOPED_TRACE("step " + std::to_string(step));
            ASSERT_NO_FATAL_FAILURE(CheckAgainstWalk(list, rng));
        }
        // Every way back and forth through the history lands on an indexed list too.
        while (UndoOnce(list, para, pos)) {}
        ASSERT_NO_FATAL_FAILURE(CheckAgainstWalk(list, rng));
        while (RedoOnce(list, para, pos)) {}
        ASSERT_NO_FATAL_FAILURE(CheckAgainstWalk(list, rng));
    }
}

// Pastes of many lines at one place, into texts of several sizes at their start, middle and end:
// the index keeps the paragraphs it is not asked about in long groups until the next look-up,
// which must find what a plain walk finds, after one paste and after two before any look-up.
TEST(ParaIndex, PastesOfManyLinesAnywhereAreFoundAsAWalkFindsThem) {
    enum Place { Start, Middle, End, InsideAParagraph };
    struct Case {
        int Paragraphs; // in the text before the paste
        int Pasted;     // lines pasted
        Place At;
        bool Wrap;
        bool Twice; // a second paste elsewhere before anything is looked up
    };
    const Case cases[] = {
        {0, 1, Start, false, false},         {0, 65, Start, false, false},
        {0, 5000, End, true, false},         {1, 64, InsideAParagraph, true, false},
        {100, 33, Middle, false, false},     {100, 200, Middle, true, true},
        {3000, 65, Start, false, false},     {3000, 1000, Middle, true, false},
        {3000, 4097, End, false, true},      {3000, 777, InsideAParagraph, true, true},
        {5000, 20000, Middle, false, false},
    };
    std::mt19937 rng(57);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        TParaList list(nullptr, c.Wrap, 65535);
        list.SetWrapColumn(11);
        std::string text;
        for (int p = 0; p < c.Paragraphs; ++p)
            text += (p ? "\n" : "") + std::string(p % 29, 'a') + " word " + std::to_string(p);
        Load(list, text);
        std::string block;
        for (int l = 0; l < c.Pasted; ++l)
            block += "pasted line " + std::to_string(l) + std::string(l % 23, 'b') + "\n";
        auto paste = [&](std::int32_t para) {
            std::int32_t at = 1;
            switch (c.At) {
            case Start: at = 1; break;
            case Middle: at = 1; break;
            case End: para = list.ParaCount(), at = list.ParaLength(para) + 1; break;
            case InsideAParagraph: at = 1 + list.ParaLength(para) / 2; break;
            }
            EXPECT_OK(list.InsertBlock(para, block, at));
        };
        const std::int32_t first = c.At == Start ? 1 : std::max(1, list.ParaCount() / 2);
        paste(first);
        if (c.Twice) paste(std::max(1, list.ParaCount() / 5));
        ASSERT_EQ(list.ParaCount(), std::max(1, c.Paragraphs) + c.Pasted * (c.Twice ? 2 : 1));
        ASSERT_NO_FATAL_FAILURE(CheckAgainstWalk(list, rng));
        // And back, as far as the history holds: many paragraphs taken out at once.
        std::int32_t para = 0, pos = 0;
        while (UndoOnce(list, para, pos)) {}
        ASSERT_NO_FATAL_FAILURE(CheckAgainstWalk(list, rng));
    }
}
