// The text model and its views when a top-line handler raises in the middle of a change: each
// compound edit, undo and redo is run with the handler failing at each of its calls in turn,
// and after every step the text, the history and the views are held against a plain copy that
// ran the same steps without a failing handler.
#include "editor/tests/ZelEditorTestSupport.h"

#include "editor/KeyCommands.h"
#include "rtl/Exceptions.h"

#include <functional>
#include <string>
#include <vector>

using namespace editor;

namespace {

class HandlerFault : public editor_test::EditorTest {
protected:
    struct TPair {
        TZelCustomEditor* Main;
        TZelCustomEditor* Second; // a second view of the same text
    };

    TPair NewPair() {
        // The view edited shows every line the steps touch, so that its caret never scrolls it;
        // the second one shows a few rows further down, so that each paragraph added or taken
        // away above them moves its top line, and its handler runs inside the change.
        TZelCustomEditor* main = NewEditor();
        main->SetBounds(0, 0, 300, 200);
        TZelCustomEditor* second = NewEditor();
        second->SetBounds(0, 205, 300, 60);
        std::string text;
        for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + (i < 30 ? "\n" : "");
        Load(*main, text);
        second->AttachTo(main);
        second->SetTopLine(14);
        return {main, second};
    }

    static std::string Text(TZelCustomEditor& e) {
        std::string out;
        for (std::int32_t p = 1; p <= e.ParaCount(); ++p) out.append(e.GetPara(p)).append("\n");
        return out;
    }
    static std::string Caret(TZelCustomEditor& e) {
        int col = 0;
        const std::int32_t line = e.GetCaretPosition(col);
        return std::to_string(line) + ":" + std::to_string(col);
    }
};

using TStep = std::function<void(TZelCustomEditor&)>;

TStep At(std::int32_t Line, int Col) {
    return [=](TZelCustomEditor& e) { e.SetCaretPosition(Line, Col); };
}
TStep Command(std::uint16_t Cmd, char Ch = 0) {
    return [=](TZelCustomEditor& e) { e.ProcessCommand(Cmd, static_cast<unsigned char>(Ch)); };
}
TStep Undo() {
    return [](TZelCustomEditor& e) { e.Undo(); };
}
TStep Redo() {
    return [](TZelCustomEditor& e) { e.Redo(); };
}

} // namespace

TEST_F(HandlerFault, EveryEditUndoAndRedoSurvivesAFailingTopLineHandler) {
    const struct {
        const char* Name;
        std::vector<TStep> Steps;
    } cases[] = {
        {"delete a line", {At(5, 1), Command(ccDelLine), Undo(), Undo(), Redo(), Undo()}},
        {"backspace joins, then typing",
         {At(6, 1), Command(ccBack), At(5, 3), Command(ccChar, 'x'), Undo(), Undo(), Redo(), Redo(), Undo(), Undo()}},
        {"enter splits", {At(5, 3), Command(ccNewLine), At(2, 1), Command(ccNewLine), Undo(), Undo(), Redo(), Undo()}},
        {"a region deleted",
         {[](TZelCustomEditor& e) { e.SetSelection(3, 3, 8, 2, true); }, Command(ccDel), Undo(), Redo(), Undo()}},
        {"a block inserted",
         {At(4, 2), [](TZelCustomEditor& e) { (void)e.InsertString("one\r\ntwo\r\nthree\r\n"); }, Undo(), Redo(),
          Undo()}},
        {"two lines deleted",
         {At(3, 1), Command(ccDelLine), At(7, 1), Command(ccDelLine), Undo(), Undo(), Redo(), Redo(), Undo(), Undo()}},
    };
    for (const auto& c : cases) {
        for (int failAt = 1;; ++failAt) {
            ASSERT_LT(failAt, 500) << c.Name;
            const TPair plain = NewPair();
            const TPair tried = NewPair();
            int calls = 0, raised = 0;
            auto handler = [&](vcl::TObject*, std::int32_t) {
                if (++calls == failAt) throw rtl::Exception("the handler failed");
            };
            tried.Main->OnTopLineChanged = handler;
            tried.Second->OnTopLineChanged = handler;
            for (std::size_t i = 0; i < c.Steps.size(); ++i) {
                c.Steps[i](*plain.Main);
                try {
                    c.Steps[i](*tried.Main);
                } catch (const rtl::Exception&) {
                    ++raised;
                }
                const std::string where =
                    std::string(c.Name) + ", step " + std::to_string(i) + ", failing at call " + std::to_string(failAt);
                ASSERT_EQ(Text(*tried.Main), Text(*plain.Main)) << where;
                ASSERT_EQ(tried.Main->CanUndo(), plain.Main->CanUndo()) << where;
                ASSERT_EQ(tried.Main->CanRedo(), plain.Main->CanRedo()) << where;
                ASSERT_EQ(Caret(*tried.Main), Caret(*plain.Main)) << where;
                for (TZelCustomEditor* v : {tried.Main, tried.Second}) {
                    int col = 0;
                    const std::int32_t line = v->GetCaretPosition(col);
                    ASSERT_GE(line, 1) << where;
                    ASSERT_LE(line, v->LineCount()) << where;
                    ASSERT_GE(v->GetTopLine(), 1) << where;
                    ASSERT_LE(v->GetTopLine(), v->LineCount()) << where;
                }
            }
            delete plain.Second;
            delete plain.Main;
            delete tried.Second;
            delete tried.Main;
            if (calls < failAt) { // every call has failed once
                EXPECT_GT(failAt, 2) << c.Name << ": the handler hardly ran";
                break;
            }
            EXPECT_EQ(raised, 1) << c.Name << ", failing at call " << failAt;
        }
    }
}
