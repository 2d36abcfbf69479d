// Search and replace: directions, start points, regions, whole words, case, replace once and
// everywhere, read-only editors and errors of the paragraph list.
#include "ZelEditorTestSupport.h"

namespace editor_test {
namespace {

// The fixture adds nothing to EditorTest; it only groups the search tests under their own name.
class EditorSearchTest : public EditorTest {};

TEST_F(EditorSearchTest, FindAndReplaceOptions) {
    // One row of the table: Before and After are editor states in the form Load takes and State
    // returns, Options ors the fr flags together, and Replaced and Found are the result the call
    // must give. For example, "replace all from the caret" replaces only the two hits after the
    // caret in "x x| x x" because frWholeText is absent. "replace all backward" finds "X" in
    // lower-case text because frMatchCase is not set.
    struct Case {
        const char* Name;
        const char* Before;
        const char* Find;
        const char* Replace;
        std::uint8_t Options;
        const char* After;
        std::int32_t Replaced;
        bool Found;
    } cases[] = {
        {"replace all in the whole text", "a x b x c x|", "x", "yy", frWholeText | frReplaceAll, "a yy b yy c yy|", 3,
         true},
        {"absent", "a b |c", "x", "", frWholeText, "a b |c", 0, false},
        {"a hit is selected", "|one two one", "one", "", 0, "{one|} two one", 0, true},
        {"forward skips hits before the caret", "one t|wo one", "one", "", 0, "one two {one|}", 0, true},
        {"forward skips a hit around the caret", "o|ne two", "one", "", 0, "o|ne two", 0, false},
        {"backward", "one two |one", "one", "", frBackward, "{|one} two one", 0, true},
        {"backward skips a hit ending after the caret", "one two on|e", "one", "", frBackward, "{|one} two one", 0,
         true},
        {"whole text backward", "|one two one", "one", "", frBackward | frWholeText, "one two {|one}", 0, true},
        {"whole words", "|someone one", "one", "", frWholeWords, "someone {one|}", 0, true},
        {"whole words at paragraph edges", "|xone\none", "one", "", frWholeWords, "xone\n{one|}", 0, true},
        {"whole words backward", "one someone|", "one", "", frWholeWords | frBackward, "{|one} someone", 0, true},
        {"case ignored", "|One one", "one", "", 0, "{One|} one", 0, true},
        {"case matched", "|One one", "one", "", frMatchCase, "One {one|}", 0, true},
        {"no hit across paragraphs", "|on\ne", "one", "", frWholeText, "|on\ne", 0, false},
        {"empty selection", "one |one", "one", "", frInSelection, "one |one", 0, false},
        {"within the selection", "one {two one} one", "one", "", frInSelection, "one two {one|} one", 0, true},
        {"replace all within the selection", "x {x x} x", "x", "yy", frInSelection | frReplaceAll, "x {|yy yy} x", 2,
         true},
        {"replace once: the selection, then the next hit", "{one|} two one", "one", "1", frReplace, "1 two {one|}", 1,
         true},
        {"replace all backward", "x x x|", "X", "y", frBackward | frReplaceAll, "y y y|", 3, true},
        {"replace all from the caret", "x x| x x", "x", "y", frReplaceAll, "x x| y y", 2, true},
        {"a replacement holding the pattern", "|ab ab", "ab", "abab", frReplaceAll, "|abab abab", 2, true},
        {"an empty pattern", "|abc", "", "", frWholeText, "|abc", 0, false},
    };
    // Each case loads its own text, so no caret, selection or option carries over from the one
    // before; SCOPED_TRACE puts the case name on any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(*Editor, c.Before);
        const TFindReplaceResult r = Editor->FindReplace(c.Find, c.Replace, c.Options);
        EXPECT_EQ(State(*Editor), c.After);
        EXPECT_EQ(r.Replaced, c.Replaced);
        EXPECT_EQ(r.Found, c.Found);
        // Not finding, an empty pattern and an empty selection all still report Ok, so Error stays
        // free for failures of the paragraph list.
        EXPECT_EQ(r.Error, TParaResult::Ok);
    }
}

TEST_F(EditorSearchTest, AReadOnlyEditorFindsButNeverReplaces) {
    Load(*Editor, "{one|} two one");
    Editor->SetReadOnly(true);
    // The selection already holds a hit, so frReplace would replace it; read-only, the call only
    // moves on to the next hit and still reports it found.
    TFindReplaceResult r = Editor->FindReplace("one", "1", frReplace);
    EXPECT_EQ(State(*Editor), "one two {one|}");
    EXPECT_EQ(r.Replaced, 0);
    EXPECT_TRUE(r.Found);
    Editor->SetReadOnly(false);
    Load(*Editor, "|one two one");
    Editor->SetReadOnly(true);
    // With frWholeText the search starts from the top, so the first "one" is selected and nothing
    // is replaced.
    r = Editor->FindReplace("one", "1", frReplaceAll | frWholeText);
    EXPECT_EQ(State(*Editor), "{one|} two one");
    EXPECT_EQ(r.Replaced, 0);
}

TEST_F(EditorSearchTest, ReplaceAllIsOneUndoStepAndCountsBeyond255) {
    std::string text;
    // 300 paragraphs of "w x" and a final "end" paragraph: paragraph 300 is the last one holding
    // an x, and the count goes past 255.
    for (int i = 0; i < 300; ++i) text += "w x\n";
    Load(*Editor, "|" + text + "end");
    const TFindReplaceResult r = Editor->FindReplaceStr("x", "y", frWholeText | frReplaceAll);
    EXPECT_EQ(r.Replaced, 300);
    EXPECT_EQ(r.Error, TParaResult::Ok);
    EXPECT_EQ(Editor->GetPara(300), "w y");
    EXPECT_TRUE(Editor->GetModified());
    // A single Undo restores both the first and the last paragraph, so all 300 replacements form
    // one undo step.
    Editor->Undo();
    EXPECT_EQ(Editor->GetPara(300), "w x");
    EXPECT_EQ(Editor->GetPara(1), "w x");
}

TEST_F(EditorSearchTest, AnErrorOfTheListStopsAndIsReportedApartFromTheCount) {
    // "a a" grows to 8 characters after one replacement, whichever hit goes first; a second would
    // make it 13, past the limit, so the count stops at 1. The paragraph "b" holds no hit.
    Editor->SetParaLengthLimit(8);
    Load(*Editor, "|a a\nb");
    std::vector<std::uint16_t> errors;
    // The handler records every code it is given, so the test can check that the error is raised
    // exactly once and with the code returned in r.Error.
    Editor->OnError = [&](vcl::TObject*, std::uint16_t& Code) { errors.push_back(Code); };
    const TFindReplaceResult r = Editor->FindReplace("a", "aaaaaa", frWholeText | frReplaceAll);
    EXPECT_EQ(r.Replaced, 1);
    EXPECT_NE(r.Error, TParaResult::Ok);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], Code(r.Error));
}

TEST_F(EditorSearchTest, LongTextsAreCutAt255) {
    // The pattern is longer than the 255-character paragraph, so it can only be found after being
    // cut to 255 characters, which then match the whole paragraph.
    const std::string pattern(300, 'q');
    Load(*Editor, "|" + std::string(255, 'q'));
    const TFindReplaceResult r = Editor->FindReplaceStr(pattern, "", frWholeText);
    EXPECT_TRUE(r.Found);
}

} // namespace
} // namespace editor_test
