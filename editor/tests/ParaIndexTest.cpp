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

// A paste of many lines goes in as runs of whole paragraphs; it must leave what the same lines
// put in one at a time leave: the text, the line counts, the bookmarks, what the owner is told,
// and the same after undo and redo. Lines with CR LF, tabs, empty lines and lines longer than
// the wrap column; a paste too long for the paragraph limit stops where the limit is reached.
// Each case also as the clipboard's text is pasted: kept whole, its runs' paragraphs pointing
// into it.
TEST(ParaIndex, APasteOfManyLinesLeavesWhatLineByLineInsertsLeave) {
    struct Case {
        int Paragraphs;
        int Pasted;
        bool InsideAParagraph;
        bool Wrap;
        std::int32_t ParaLimit;   // MaxLongInt for none
        std::int32_t LengthLimit; // one line of the paste, two thirds down, is longer
    };
    const Case cases[] = {
        {0, 63, false, false, MaxLongInt, 32767},
        {0, 64, false, true, MaxLongInt, 32767},
        {1, 200, true, true, MaxLongInt, 32767},
        {300, 65, false, true, MaxLongInt, 32767},
        {300, 3000, true, false, MaxLongInt, 32767},
        {300, 500, false, true, 600, 32767},
        // Enough to be cut into parts that are made side by side, with and without a line too long.
        {50, 40000, false, true, MaxLongInt, 32767},
        {50, 40000, true, false, MaxLongInt, 200},
    };
    for (std::size_t k = 0; k < 2 * std::size(cases); ++k) {
        const std::size_t i = k / 2;
        const bool shared = k % 2 == 1;
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i) + (shared ? ", shared" : ""));
        std::string text;
        for (int p = 0; p < c.Paragraphs; ++p) text += (p ? "\n" : "") + std::string(p % 17, 'a') + " para";
        std::string block;
        for (int l = 0; l < c.Pasted; ++l) {
            std::string line = l % 9 == 0 ? "" : "line " + std::to_string(l) + (l % 5 ? " x" : "\tand a tab");
            if (l % 7 == 3) line += " long enough to wrap more than once at the column " + std::string(l % 40, 'w');
            if (l == c.Pasted * 2 / 3 && c.LengthLimit < 32767) line = std::string(c.LengthLimit + 1, 'L');
            block += line + (l % 2 ? "\r\n" : "\n");
        }
        block += "tail";
        struct Side {
            RecordingOwner owner;
            TParaList list{&owner, false, 65535};
        } run, single;
        std::int32_t para = std::max(1, c.Paragraphs / 2), pos = c.InsideAParagraph ? 3 : 1;
        for (Side* s : {&run, &single}) {
            s->list.SetWordWrap(c.Wrap);
            s->list.SetWrapColumn(20);
            s->list.SetParaLimit(c.ParaLimit);
            s->list.SetParaLengthLimit(c.LengthLimit);
            Load(s->list, text);
            s->list.SetBookmark(1, para, 1);
            s->list.SetBookmark(2, s->list.ParaCount(), 1);
            s->owner.Reports.clear();
        }
        std::int32_t runPara = para, runPos = pos;
        TParaResult r;
        if (shared) {
            const TSharedText kept = run.list.ShareCopy(block);
            run.list.ReserveInsert(kept.View());
            r = run.list.InsertBlock(runPara, kept.View(), runPos);
            run.list.EndInsert();
        } else {
            r = run.list.InsertBlock(runPara, block, runPos);
        }
        // The same lines as InsertBlock put them before runs: text, a split, a paragraph before.
        std::int32_t p = para, at = pos;
        TParaResult s = TParaResult::Ok;
        const bool wasOpen = single.list.UndoBuffer().BeginGroup(); // one step back, as InsertBlock is
        for (std::size_t from = 0; from < block.size() && s == TParaResult::Ok;) {
            std::size_t feed = block.find('\n', from);
            std::string_view line(block.data() + from, (feed == std::string::npos ? block.size() : feed) - from);
            from = feed == std::string::npos ? block.size() : feed + 1;
            while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (feed != std::string::npos && at == 1) {
                s = single.list.InsertParaBefore(p, line);
            } else {
                if (!line.empty()) s = single.list.InsertText(p, line, at);
                if (s == TParaResult::Ok) at += static_cast<std::int32_t>(line.size());
                std::int32_t indent = 0;
                if (s == TParaResult::Ok && feed != std::string::npos)
                    s = single.list.SplitPara(p, true, indent, 0, at);
            }
            if (s == TParaResult::Ok && feed != std::string::npos) ++p, at = 1;
        }
        single.list.UndoBuffer().EndGroup(wasOpen);
        EXPECT_EQ(Code(r), Code(s));
        EXPECT_EQ(Text(run.list), Text(single.list));
        EXPECT_EQ(run.list.LineCount(), single.list.LineCount());
        EXPECT_EQ(run.list.TextSize(), single.list.TextSize());
        EXPECT_EQ(run.owner.Reports, single.owner.Reports);
        for (int b : {1, 2}) {
            EXPECT_EQ(run.list.Bookmark(b).Para, single.list.Bookmark(b).Para);
            EXPECT_EQ(run.list.Bookmark(b).Pos, single.list.Bookmark(b).Pos);
        }
        if (r == TParaResult::Ok) {
            EXPECT_EQ(runPara, p);
            EXPECT_EQ(runPos, at);
        }
        std::mt19937 rng(static_cast<unsigned>(i));
        ASSERT_NO_FATAL_FAILURE(CheckAgainstWalk(run.list, rng));
        // Back and forth as far as the history holds (a paste larger than it keeps none).
        std::int32_t up = 0, upPos = 0;
        while (UndoOnce(run.list, up, upPos)) {}
        while (UndoOnce(single.list, up, upPos)) {}
        EXPECT_EQ(Text(run.list), Text(single.list));
        ASSERT_NO_FATAL_FAILURE(CheckAgainstWalk(run.list, rng));
        while (RedoOnce(run.list, up, upPos)) {}
        while (RedoOnce(single.list, up, upPos)) {}
        EXPECT_EQ(Text(run.list), Text(single.list));
        ASSERT_NO_FATAL_FAILURE(CheckAgainstWalk(run.list, rng));
    }
}
