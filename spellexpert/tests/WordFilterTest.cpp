/*
 * Drives TMyBuffer over the shared test editor and checks which words it yields in string mode and
 * in comment mode, how it handles '&' marks, and how ReplaceWord edits the text. Show loads text
 * and rebuilds the global SyntaxList line by line; the filter depends on that list, since a walk
 * whose list is reset ends aborted. Filter creates a filter on the editor and sets its mode, and
 * Words calls GetNextWord until it returns an empty string. The last test compares each walk with
 * filter_oracle's reading of the same paragraphs.
 */
#include "spellexpert/WordFilter.h"
#include "spellexpert/SyntaxList.h"

#include "spellengine/WordBuffers.h"

#include "spellexpert/tests/FilterOracle.h"

#include "editor/tests/ZelEditorTestSupport.h"
#include "testing/Robot.h"
#include "win/Windows.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace spellexpert;

namespace {

// The misspellings sit only inside strings and comments, alongside doubled quotes, '&' marks, #13,
// '&&', a (* comment spanning two lines, a {$I} directive and an empty line.
const char* const kUnit = "unit Sample;\n"
                          "{ Shows a greting }\n"
                          "interface\n"
                          "\n"
                          "const Caption = 'Hello wrold'; // the titel\n"
                          "  Menu = 'E&xit'#13'Save && Close'; (* acelerator\n"
                          "  marks *) Done = 'it''s';\n"
                          "{$I defs.inc}\n"
                          "implementation\n"
                          "(* one *) x := 'don''t'; { two }\n"
                          "end.";

class WordFilterTest : public editor_test::EditorTest {
protected:
    // SyntaxList is global, so it is dropped after each test.
    void TearDown() override {
        SyntaxList.reset();
        EditorTest::TearDown();
    }

    void Show(const std::string& Text) {
        Editor->ClearText(true);
        ASSERT_EQ(Editor->InsertString(Text), editor::TParaResult::Ok);
        SyntaxList = std::make_unique<TSyntaxList>();
        bool b = false, p = false, s = false;
        for (std::int32_t n = 1; n <= Editor->ParaCount(); ++n) SyntaxList->AddLine(b, p, s, Editor->GetPara(n));
    }

    // SetMode follows creation, so each test picks strings or comments on a filter it owns.
    std::unique_ptr<TMyBuffer> Filter(std::uint8_t Mode) {
        auto f = TMyBuffer::NewOnEditor(Editor);
        f->SetMode(Mode);
        return f;
    }

    // An empty word ends the walk, so a text without matching words gives an empty vector.
    static std::vector<std::string> Words(TMyBuffer& F) {
        std::vector<std::string> words;
        for (std::string w;;) {
            F.GetNextWord(w);
            if (w.empty()) return words;
            words.push_back(w);
        }
    }
};

TEST_F(WordFilterTest, StringAndCommentWordsOfAUnit) {
    Show(kUnit);
    {
        // 'E&xit' comes back as Exit, '&&' only separates Save and Close, and the doubled quote of
        // 'it''s' splits it into it and s.
        auto f = Filter(TMyBuffer::fmStrings);
        EXPECT_EQ(Words(*f),
                  (std::vector<std::string>{"Hello", "wrold", "Exit", "Save", "Close", "it", "s", "don", "t"}));
    }
    {
        auto f = Filter(TMyBuffer::fmComments);
        EXPECT_EQ(Words(*f), (std::vector<std::string>{"Shows", "a", "greting", "the", "titel", "acelerator", "marks",
                                                       "I", "defs", "inc", "one", "two"}));
    }
}

// A delimiter of the other kind is plain text: a quote in a brace comment, braces in a string, and
// a closer that does not match its opener. An unclosed string stops at its line's end, while a
// comment goes on to following lines.
TEST_F(WordFilterTest, QuotesAndBracketsOfTheOtherKindDoNotCount) {
    const struct {
        const char* Text;
        std::uint8_t Mode;
        std::vector<std::string> Want;
    } cases[] = {
        {"x := 1; { it's a coment } y := 'ok';", TMyBuffer::fmStrings, {"ok"}},
        {"s := '{ not a comment }'; // real one", TMyBuffer::fmComments, {"real", "one"}},
        {"s := 'open\nnext line'", TMyBuffer::fmStrings, {"open"}},
        {"// first\nsecond", TMyBuffer::fmComments, {"first"}},
        {"{ first\n\n second } third", TMyBuffer::fmComments, {"first", "second"}},
        {"(* a { b *) c", TMyBuffer::fmComments, {"a", "b"}},
        {"{ a *) b } c", TMyBuffer::fmComments, {"a", "b"}},
        {"{\nbody }", TMyBuffer::fmComments, {"body"}},
        // A brace comment ends at its brace, whatever it holds.
        {"{ see (* } s := 'ok';", TMyBuffer::fmStrings, {"ok"}},
        {"{ see (* } x := y; // tail", TMyBuffer::fmComments, {"see", "tail"}},
        {"", TMyBuffer::fmComments, {}},
    };
    // Every case gets a fresh text and a fresh filter, so no walk carries into the next.
    for (const auto& c : cases) {
        Show(c.Text);
        auto f = Filter(c.Mode);
        EXPECT_EQ(Words(*f), c.Want) << c.Text;
    }
}

TEST_F(WordFilterTest, AcceleratorMarks) {
    // A lone '&' after a word comes back as a word of its own, while '&&' yields no mark.
    Show("a := 'E&xit &File Sav&e Save&'#13'Save && Close &'");
    auto f = Filter(TMyBuffer::fmStrings);
    const struct {
        const char* Word;
        const char* Found;
        int AmpPos;
        char AmpChar;
    } want[] = {
        {"Exit", "E&xit", 2, 'x'}, {"File", "&File", 1, 'F'}, {"Save", "Sav&e", 4, 'e'},
        {"Save", "Save", 0, 0},    {"&", "&", 0, 0}, // the trailing mark, outside the word
        {"Save", "Save", 0, 0},    {"Close", "Close", 0, 0},  {"&", "&", 0, 0},
    };
    // FoundWord is the word as written, AmpPos is the 1-based position of its mark (0 if none),
    // and AmpChar is the letter after the mark; Sav&e gives 4 and 'e'.
    std::string w;
    for (const auto& x : want) {
        f->GetNextWord(w);
        EXPECT_EQ(w, x.Word);
        EXPECT_EQ(f->FoundWord(), x.Found) << x.Found;
        EXPECT_EQ(f->AmpPos(), x.AmpPos) << x.Found;
        EXPECT_EQ(f->AmpChar(), x.AmpChar) << x.Found;
    }
    f->GetNextWord(w);
    EXPECT_EQ(w, "");
}

TEST_F(WordFilterTest, ReplacementsKeepColoursAndTheWalk) {
    Show("s := 'Helo wrold'; { a coment here }\nt := 'E&xti';");
    auto f = Filter(TMyBuffer::fmStrings);
    std::string w;
    f->GetNextWord(w);
    ASSERT_EQ(w, "Helo");
    // The two-word replacement lengthens paragraph 1, yet the next call finds wrold, so the walk
    // resumes after the inserted text.
    f->ReplaceWord("Hello there");
    EXPECT_EQ(Editor->GetPara(1), "s := 'Hello there wrold'; { a coment here }");
    pascal::TSyntaxState st;
    // ColourLine from an empty state gives the codes paragraph 1 should now have, so equality
    // shows the list was recoloured.
    EXPECT_EQ(SyntaxList->GetLineAttributes(1), pascal::ColourLine(Editor->GetPara(1), st));
    f->GetNextWord(w);
    EXPECT_EQ(w, "wrold");
    f->ReplaceWord("world");
    f->GetNextWord(w);
    ASSERT_EQ(w, "Exti");
    // The same letter after the mark: put back without asking.
    f->ReplaceWord("Exit");
    EXPECT_EQ(Editor->GetPara(2), "t := 'E&xit';");
    f->GetNextWord(w);
    EXPECT_EQ(w, "");

    // A new comment-mode filter starts from the top, where the first word is a and the second is
    // coment.
    auto c = Filter(TMyBuffer::fmComments);
    c->GetNextWord(w);
    c->GetNextWord(w);
    ASSERT_EQ(w, "coment");
    c->ReplaceWord("comment");
    EXPECT_EQ(Editor->GetPara(1), "s := 'Hello there world'; { a comment here }");
    st = {};
    EXPECT_EQ(SyntaxList->GetLineAttributes(1), pascal::ColourLine(Editor->GetPara(1), st));
    c->GetNextWord(w);
    EXPECT_EQ(w, "here");
    c->GetNextWord(w);
    EXPECT_EQ(w, "");
}

// The apostrophe is doubled only in string mode, which keeps the string closed; in the comment it
// is written as given.
TEST_F(WordFilterTest, AnApostropheOfAReplacementIsDoubledInsideAStringOnly) {
    Show("s := 'dont go'; { dont }");
    auto f = Filter(TMyBuffer::fmStrings);
    std::string w;
    f->GetNextWord(w);
    ASSERT_EQ(w, "dont");
    f->ReplaceWord("don't");
    EXPECT_EQ(Editor->GetPara(1), "s := 'don''t go'; { dont }");
    // The walk goes on inside the same string.
    f->GetNextWord(w);
    EXPECT_EQ(w, "go");
    f->GetNextWord(w);
    EXPECT_EQ(w, "");
    auto c = Filter(TMyBuffer::fmComments);
    c->GetNextWord(w);
    ASSERT_EQ(w, "dont");
    c->ReplaceWord("don't");
    EXPECT_EQ(Editor->GetPara(1), "s := 'don''t go'; { don't }");
}

TEST_F(WordFilterTest, AMarkBeforeAnotherLetterIsTheUsersToConfirm) {
    Show("a := 'E&xit';\nb := 'E&xit';");
    auto f = Filter(TMyBuffer::fmStrings);
    testing_support::TRobot robot;
    std::string prompt, proposed;
    // The handler reads the box caption and its Edit text before OK is pressed. The proposal keeps
    // the mark at position 2 (E&xit becomes Q&uit) because the letter after it changed.
    robot.OnNextModal([&](win::HWND box) {
        prompt = win::GetWindowText(box);
        proposed = testing_support::TRobot::ChildText(box, "Edit");
    });
    robot.AnswerNextModal(testing_support::TBy::Caption("OK"));
    std::string w;
    f->GetNextWord(w);
    ASSERT_EQ(w, "Exit");
    f->ReplaceWord("Quit");
    EXPECT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_EQ(prompt, "Replace Word");
    EXPECT_EQ(proposed, "Q&uit");
    EXPECT_EQ(Editor->GetPara(1), "a := 'Q&uit';");
    // Cancelled: the text keeps its word, mark and all.
    robot.AnswerNextModal(testing_support::TBy::Caption("Cancel"));
    // The queued Cancel answers the box for paragraph 2.
    f->GetNextWord(w);
    ASSERT_EQ(w, "Exit");
    f->ReplaceWord("Quit");
    EXPECT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_EQ(Editor->GetPara(2), "b := 'E&xit';");
}

TEST_F(WordFilterTest, WordCharactersComeBackAsTheyWere) {
    Show("x := 'a';");
    // Creating a filter changes the global word characters. '&' counts in string mode, and the
    // apostrophe counts only in comment mode. Destroying the filter, also during unwinding from an
    // exception, restores the set captured here.
    const spellengine::TCharSet before = spellengine::WordChars();
    {
        auto f = Filter(TMyBuffer::fmStrings);
        EXPECT_TRUE(spellengine::WordChars()['&']);
        EXPECT_FALSE(spellengine::WordChars()['\'']);
        f->SetMode(TMyBuffer::fmComments);
        EXPECT_TRUE(spellengine::WordChars()['\'']);
        // An unknown mode value leaves the current mode in place.
        f->SetMode(7);
        EXPECT_EQ(f->Mode(), TMyBuffer::fmComments);
    }
    EXPECT_EQ(spellengine::WordChars(), before);
    try {
        auto f = Filter(TMyBuffer::fmStrings);
        throw std::runtime_error("out");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(spellengine::WordChars(), before);
}

TEST_F(WordFilterTest, AWalkWhoseSyntaxListGoesAwayEndsAborted) {
    Show("a := 'one two three';");
    auto f = Filter(TMyBuffer::fmStrings);
    std::string w;
    f->GetNextWord(w);
    ASSERT_EQ(w, "one");
    // Dropping the global list mid-walk makes the next GetNextWord return empty with Aborted set.
    SyntaxList.reset();
    f->GetNextWord(w);
    EXPECT_EQ(w, "");
    EXPECT_TRUE(f->Aborted());
}

// Every word inside a string (or a comment) of real units is given once, whole and in order,
// and no other: the filter against a plain reading of the same text, over the units of the
// fixtures and a choice of Free Pascal's own sources.
TEST_F(WordFilterTest, TheWordsOfRealUnitsAreTheStringAndCommentWordsAndNoOthers) {
    // Words from the oracle and from the filter are both tagged with their paragraph number, so a
    // right word on the wrong line also fails.
    std::vector<std::pair<std::string, std::string>> units;
    for (const auto& u : filter_oracle::RealUnits) units.emplace_back(u.Name, u.Text);
    for (const char* name : {"rtl/inc/strings.pp", "rtl/objpas/sysutils/sysstr.inc", "rtl/objpas/classes/classesh.inc",
                             "rtl/objpas/sysutils/filutil.inc", "packages/fcl-base/src/inifiles.pp"}) {
        const std::filesystem::path path = std::filesystem::path("/usr/share/fpcsrc/3.2.2") / name;
        std::ifstream in(path, std::ios::binary);
        // Missing sources are skipped, so only the fixture units are checked on a machine without
        // Free Pascal.
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        units.emplace_back(name, text.str());
    }
    for (const auto& [name, text] : units) {
        Show(text);
        std::vector<std::string> paras;
        for (std::int32_t n = 1; n <= Editor->ParaCount(); ++n) paras.emplace_back(Editor->GetPara(n));
        for (std::uint8_t mode : {TMyBuffer::fmStrings, TMyBuffer::fmComments}) {
            std::vector<std::string> want, got;
            for (const auto& w : filter_oracle::Words(paras, mode))
                want.push_back(std::to_string(w.Para) + ":" + w.Word);
            auto f = Filter(mode);
            for (std::string w;;) {
                f->GetNextWord(w);
                if (w.empty()) break;
                got.push_back(std::to_string(f->CurrentPara()) + ":" + w);
            }
            // This guards against a unit with no words of that kind, which would match an empty
            // walk trivially.
            EXPECT_FALSE(want.empty()) << name;
            EXPECT_EQ(got, want) << name << (mode == TMyBuffer::fmStrings ? " strings" : " comments");
        }
    }
}

} // namespace
