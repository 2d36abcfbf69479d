/*
 * Paints Pascal source in the test editor through DrawSyntaxLine and checks the result by pixels,
 * either by counting one colour in a row or by comparing a whole client-area capture with
 * DrawRunByRun. Show loads text, builds a fresh SyntaxList by calling AddLine on every paragraph
 * with three flags carried from line to line, and repaints. TearDown drops the list and restores
 * default attributes, so changed colours do not leak into the next test. CompareWithRunByRun swaps
 * the OnDrawLine handler, repaints and captures twice, and returns an empty string only when both
 * captures match byte for byte.
 */
#include "spellexpert/SourceView.h"
#include "spellexpert/SyntaxList.h"

#include "editor/tests/ZelEditorTestSupport.h"

#include "IdeHighlightFixture.h"
#include "vcl/Forms.h"
#include "win/Gdi.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace spellexpert;

namespace {

// The rows as they were painted before they were painted in one pass: a fill, then each run of
// one code with its own background, measured to place the next.
void DrawRunByRun(vcl::TCanvas* Canvas, vcl::TRect LineRect, const char* S, int Len, std::int32_t Line, int LinePos,
                  int Count, std::int32_t HBLine, int HBCol, std::int32_t HELine, int HECol, bool& WasDrawn) {
    // Without a syntax list the row is reported as not drawn and left to the editor.
    if (!SyntaxList) {
        WasDrawn = false;
        return;
    }
    WasDrawn = true;
    // The pair 0 and -1 is an empty range, so with no selection the marking loop below runs zero
    // times.
    int selFrom = 0, selTo = -1;
    if (HBLine > 0) {
        if (Line > HBLine && Line < HELine)
            selFrom = 1, selTo = Len;
        else if (Line == HBLine)
            selFrom = HBCol, selTo = HELine == HBLine ? HECol - 1 : Len;
        else if (Line == HELine)
            selFrom = 1, selTo = HECol - 1;
    }
    // The whole row is filled with the current brush first, so the area right of the last run
    // keeps the editor's background.
    Canvas->FillRect(LineRect);
    // The canvas colours and style are saved here and put back at the end, because each run
    // overwrites them.
    const vcl::TColor brush = Canvas->Brush()->Color(), font = Canvas->Font()->Color();
    const vcl::TFontStyles style = Canvas->Font()->Style();
    std::string codes = SyntaxList->GetLineAttributes(Line);
    if (!codes.empty() && Len > 0 && S) {
        // A line longer than its codes repeats the last code to its end; a 2-code list for a
        // 4-character line grows to 4 codes with the last one copied twice.
        if (static_cast<int>(codes.size()) < Len)
            codes.append(static_cast<std::size_t>(Len) - codes.size(), codes.back());
        // Selected columns become code 'h' before runs are grouped, so a selection splits runs at
        // its edges and is painted through FindAttribute like any other code.
        for (int c = std::max(selFrom, 1); c <= std::min(selTo, Len); ++c) codes[static_cast<std::size_t>(c - 1)] = 'h';
        // first is the 0-based index of the leftmost visible character. last stops one past Count
        // characters and is clamped to Len. For example, LinePos 7, Count 20 and Len 15 give
        // indices 7 to 14.
        const int first = std::max(LinePos, 0);
        const int last = std::min(Len, first + std::max(Count, 0) + 1);
        int x = LineRect.left;
        // Each pass extends j while the code stays the same, draws S[i..j) in that code's colours
        // and style, and moves x by the measured width so the next run starts where this one
        // ended.
        for (int i = first; i < last;) {
            int j = i + 1;
            while (j < last && codes[static_cast<std::size_t>(j)] == codes[static_cast<std::size_t>(i)]) ++j;
            const pascal::TSyntaxAttr a = pascal::FindAttribute(codes[static_cast<std::size_t>(i)]);
            const std::string run(S + i, static_cast<std::size_t>(j - i));
            Canvas->Font()->SetColor(a.FontColor);
            Canvas->Font()->SetStyle(a.Style);
            Canvas->Brush()->SetColor(a.BackColor);
            Canvas->TextOut(x, LineRect.top + 1, run);
            x += Canvas->TextWidth(run);
            i = j;
        }
    }
    Canvas->Brush()->SetColor(brush);
    Canvas->Font()->SetColor(font);
    Canvas->Font()->SetStyle(style);
}

class SourceViewTest : public editor_test::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        spellexpert_test::UseIdeHighlight();
        // Every row the editor paints goes through DrawSyntaxLine; CompareWithRunByRun replaces
        // this handler later.
        Editor->OnDrawLine = [](vcl::TObject*, vcl::TCanvas* c, vcl::TRect r, const char* S, int Len, std::int32_t Line,
                                int Pos, int Count, std::int32_t HB, int HBC, std::int32_t HE, int HEC, bool& Drawn) {
            DrawSyntaxLine(c, r, S, Len, Line, Pos, Count, HB, HBC, HE, HEC, Drawn);
        };
    }
    // SyntaxList and the attribute table are global and outlive a test, so both are reset here.
    // Backgrounds set by one case would otherwise colour the next test.
    void TearDown() override {
        SyntaxList.reset();
        pascal::SetDefaultAttributes();
        EditorTest::TearDown();
    }
    // Caret and top line go to 1 so screen row n shows paragraph n. Paragraphs are coloured in
    // order, with b, p and s passing the state AddLine leaves at one line's end into the next.
    // Invalidate, ProcessMessages and Update force the paint to finish before pixels are sampled.
    void Show(const std::string& Text) {
        Editor->ClearText(true);
        ASSERT_EQ(Editor->InsertString(Text), editor::TParaResult::Ok);
        Editor->SetCaretPosition(1, 1);
        Editor->SetTopLine(1);
        SyntaxList = std::make_unique<TSyntaxList>();
        bool b = false, p = false, s = false;
        for (std::int32_t n = 1; n <= Editor->ParaCount(); ++n) SyntaxList->AddLine(b, p, s, Editor->GetPara(n));
        Editor->Invalidate();
        vcl::Application->ProcessMessages();
        Editor->Update();
    }
    void Repaint() {
        Editor->Invalidate();
        vcl::Application->ProcessMessages();
        Editor->Update();
    }
    // Every pixel of the editor's client area, as the bitmap's bytes.
    std::vector<unsigned char> Pixels() {
        // Copies the window's DC into a compatible bitmap and reads its bits. The buffer is sized
        // for 24-bit rows padded to an even byte count (a width of 640 gives 1920 bytes a row) and
        // then trimmed to what GetBitmapBits returned.
        const int w = Editor->ClientWidth(), h = Editor->ClientHeight();
        win::HDC dc = win::GetDC(Editor->Handle());
        win::HDC mem = win::CreateCompatibleDC(dc);
        win::HBITMAP bmp = win::CreateCompatibleBitmap(dc, w, h);
        win::HGDIOBJ old = win::SelectObject(mem, bmp);
        win::BitBlt(mem, 0, 0, w, h, dc, 0, 0, win::SRCCOPY);
        std::vector<unsigned char> out(static_cast<std::size_t>(((w * 24 + 15) / 16) * 2 * h));
        out.resize(static_cast<std::size_t>(win::GetBitmapBits(bmp, static_cast<win::LONG>(out.size()), out.data())));
        // The previous object is selected back before the bitmap is deleted, then both DCs are
        // freed.
        win::SelectObject(mem, old);
        win::DeleteObject(bmp);
        win::DeleteDC(mem);
        win::ReleaseDC(Editor->Handle(), dc);
        return out;
    }
    // The rows painted by the old painter, then by the one-pass painter; the places that differ.
    std::string CompareWithRunByRun() {
        // OnePass is captured by value, so each repaint calls exactly one of the two painters.
        auto paint = [this](bool OnePass) {
            Editor->OnDrawLine = [OnePass](vcl::TObject*, vcl::TCanvas* c, vcl::TRect r, const char* S, int Len,
                                           std::int32_t Line, int Pos, int Count, std::int32_t HB, int HBC,
                                           std::int32_t HE, int HEC, bool& Drawn) {
                (OnePass ? DrawSyntaxLine : DrawRunByRun)(c, r, S, Len, Line, Pos, Count, HB, HBC, HE, HEC, Drawn);
            };
            Repaint();
            return Pixels();
        };
        // The run-by-run capture is taken first and the one-pass capture second, with the same
        // text, selection and scroll.
        const std::vector<unsigned char> before = paint(false), after = paint(true);
        if (before.size() != after.size() || before.empty()) return "no picture";
        // Same row width as in Pixels. A differing byte index i maps to x = i % stride / 3 and y =
        // i / stride; for example, i 3845 at stride 1920 gives (1,2).
        const int stride = ((Editor->ClientWidth() * 24 + 15) / 16) * 2;
        std::string differ;
        int count = 0;
        // Every differing byte is counted, but only the first five positions are listed, which
        // keeps the failure message short.
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i] != after[i] && ++count <= 5)
                differ += "(" + std::to_string(int(i) % stride / 3) + "," + std::to_string(int(i) / stride) + ") ";
        return count ? std::to_string(count) + " pixels differ: " + differ : std::string();
    }
    // Assumes equal rows filling the client area; a height of 460 over 23 visible lines gives 20.
    int LineHeight() { return Editor->ClientHeight() / Editor->GetVisibleLines(); }
    // How many pixels of a row's text area have the colour.
    int CountInRow(int Row, vcl::TColor Colour) {
        // ColorToRGB turns system colours such as clHighlight into the value GetPixel returns, so
        // both kinds compare alike.
        const win::COLORREF want = vcl::ColorToRGB(Colour);
        win::HDC dc = win::GetDC(Editor->Handle());
        int n = 0;
        // Pixels left of the editor's left margin are not counted.
        for (int y = (Row - 1) * LineHeight(); y < Row * LineHeight(); ++y)
            for (int x = Editor->LeftMargin(); x < Editor->ClientWidth(); ++x)
                if (win::GetPixel(dc, x, y) == want) ++n;
        win::ReleaseDC(Editor->Handle(), dc);
        return n;
    }
};

TEST_F(SourceViewTest, RowsArePaintedInTheIdeColours) {
    Show("x := 'abc';\n{ note }\nbegin\nplain");
    EXPECT_GT(CountInRow(1, vcl::clNavy), 10); // the string
    EXPECT_EQ(CountInRow(3, vcl::clNavy), 0);
    EXPECT_GT(CountInRow(2, vcl::clNavy), 10);  // the comment
    EXPECT_GT(CountInRow(3, vcl::clBlack), 10); // the reserved word
    // Bold draws more ink than the same letters plain.
    Show("begin\nbegun");
    EXPECT_GT(CountInRow(1, vcl::clBlack), CountInRow(2, vcl::clBlack));

    // The highlight is navy like the IDE's strings: the selection is tried on plain words.
    Show("alpha beta\nsecond line\nthird");
    // This selects from column 3 of paragraph 1 to before column 4 of paragraph 2. Most of row 1
    // and three characters of row 2 are highlighted, and row 3 is not.
    Editor->SetParaSelection(1, 3, 2, 4, true);
    Repaint();
    EXPECT_GT(CountInRow(1, vcl::clHighlight), 50);
    EXPECT_GT(CountInRow(2, vcl::clHighlight), 20);
    EXPECT_EQ(CountInRow(3, vcl::clHighlight), 0);
    Editor->SetParaSelection(1, 3, 2, 1, true);
    Repaint();
    EXPECT_GT(CountInRow(1, vcl::clHighlight), 50);
    EXPECT_EQ(CountInRow(2, vcl::clHighlight), 0); // the end column is not selected
    // The selection is reduced to one point before the next Show, so no highlight carries into the
    // new text.
    Editor->SetParaSelection(1, 1, 1, 1, true);
    Show("x := 'abc';");
    SyntaxList.reset();
    Editor->Invalidate();
    vcl::Application->ProcessMessages();
    Editor->Update();
    EXPECT_EQ(CountInRow(1, vcl::clNavy), 0); // no list: the editor's plain text
}

TEST_F(SourceViewTest, AFreePascalUnitInTheIdeColours) {
    // The test is skipped when the source is missing. Carriage returns are removed so paragraphs
    // do not end in a stray character.
    std::ifstream in("/usr/share/fpcsrc/3.2.2/rtl/inc/strings.pp");
    if (!in) GTEST_SKIP() << "no Free Pascal sources";
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    // Fixed form and editor sizes keep the screenshot and the visible row count the same from run
    // to run.
    Form->SetBounds(10, 10, 660, 500);
    Editor->SetBounds(0, 0, 640, 460);
    Show(text);
    ASSERT_TRUE(testing_support::TRobot::Screenshot(std::string(SUITE_BINARY_DIR) + "/spellexpert/sourceview.png",
                                                    Form->Handle()));
    int navy = 0;
    for (int row = 1; row <= Editor->GetVisibleLines(); ++row) navy += CountInRow(row, vcl::clNavy);
    EXPECT_GT(navy, 500); // its licence comment
}

// Painting a row in one pass gives the pixels that painting it run by run gave: every code,
// selections within and across lines, a view scrolled sideways, a line longer than its colours,
// TABs, backgrounds of their own, italic runs followed by others, and real Free Pascal sources.
TEST_F(SourceViewTest, ARowPaintedInOnePassIsThePixelsOfTheRunByRunPainting) {
    Form->SetBounds(10, 10, 660, 500);
    Editor->SetBounds(0, 0, 640, 460);
    // The sample mixes all three comment forms, a doubled quote, two high bytes, character
    // constants, TABs, a directive and a brace comment spanning two lines.
    std::string unit = "unit x; { note } (* old *) // line\nconst s = 'it''s \x93q\x94'; n = 42; c = #13;\n"
                       "\tif a<>b then\tWriteLn('x'); {$I inc.inc}\nbegin { open\nstill } end.\n";
    std::ifstream in("/usr/share/fpcsrc/3.2.2/rtl/inc/strings.pp");
    std::stringstream ss;
    ss << in.rdbuf();
    // Only the first 6000 characters are kept, which bounds the painting work for each case.
    std::string fpc = ss.str().substr(0, 6000);
    fpc.erase(std::remove(fpc.begin(), fpc.end(), '\r'), fpc.end());

    struct TCase {
        const char* What;
        std::int32_t FromPara, FromPos, ToPara, ToPos; // selection, none when FromPara is 0
        int Scroll;                                    // columns scrolled sideways
        bool OwnBackgrounds;
    };
    const TCase cases[] = {
        {"plain", 0, 0, 0, 0, 0, false},
        {"a word selected", 2, 12, 2, 16, 0, false},
        {"across lines", 1, 5, 3, 9, 0, false},
        {"to a line's start", 1, 3, 2, 1, 0, false},
        {"scrolled sideways", 2, 3, 2, 30, 7, false},
        {"backgrounds of their own", 1, 9, 1, 14, 0, true},
        {"backgrounds scrolled", 3, 2, 4, 3, 3, true},
    };
    // Every case runs over both texts. Attributes are reset first so the backgrounds of one case
    // do not carry over.
    for (const std::string& text : {unit, fpc}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.What);
            pascal::SetDefaultAttributes();
            if (c.OwnBackgrounds) {
                pascal::AttributeRecord('c').BackColor = vcl::clYellow;
                pascal::AttributeRecord('s').BackColor = vcl::clSilver;
                pascal::AttributeRecord('r').Style = vcl::fsBold | vcl::fsItalic | vcl::fsUnderline;
            }
            Show(text);
            if (c.FromPara) Editor->SetParaSelection(c.FromPara, c.FromPos, c.ToPara, c.ToPos, true);
            // WM_HSCROLL with SB_THUMBPOSITION scrolls sideways, so painting starts at a non-zero
            // LinePos.
            if (c.Scroll) Editor->Perform(win::WM_HSCROLL, win::MAKEWPARAM(win::SB_THUMBPOSITION, c.Scroll), 0);
            EXPECT_EQ(CompareWithRunByRun(), "");
        }
    }
    // A line typed longer after it was coloured goes on in its last code.
    Show("x := 'abc'");
    // The caret goes after the closing quote. Inserting without rebuilding SyntaxList leaves the
    // line longer than its codes.
    Editor->SetCaretPosition(1, 11);
    ASSERT_EQ(Editor->InsertString(" + 'more' { and }"), editor::TParaResult::Ok);
    EXPECT_EQ(CompareWithRunByRun(), "");
}

} // namespace
