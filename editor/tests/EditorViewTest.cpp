// The editor control on the screen: painting with OnDrawLine, bookmark glyphs, the scroll bars
// and their divisor, scrolling by keys and bars, clicks, double clicks and drag selection.
#include "ZelEditorTestSupport.h"

#include "vcl/Forms.h"
#include "win/Gdi.h"
#include "win/TestHooks.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace editor_test {
namespace {

using vcl::Application;

std::string Lines(int n, const char* word = "line") {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        if (i > 1) s += '\n';
        s += std::string(word) + " " + std::to_string(i) + " of the text";
    }
    return s;
}

class EditorViewTest : public EditorTest {
protected:
    // Plays the robot's queued input and fails the test, adding the robot's own description, when
    // PlayOut reports failure.
    void Run(testing_support::TRobot& Robot) { ASSERT_TRUE(testing_support::PlayOut(Robot, 200)) << Robot.Describe(); }
    win::COLORREF Pixel(int x, int y) {
        // Update first flushes any pending paint, so the pixel read is what the editor has drawn
        // rather than what it is still waiting to draw.
        Editor->Update();
        win::HDC dc = win::GetDC(Editor->Handle());
        const win::COLORREF c = win::GetPixel(dc, x, y);
        win::ReleaseDC(Editor->Handle(), dc);
        return c;
    }
    // How many pixels of a row of the text area have the colour.
    int CountInRow(int row, win::COLORREF colour) {
        Editor->Update();
        win::HDC dc = win::GetDC(Editor->Handle());
        int n = 0;
        // Rows are 1-based: row 2 covers y from one line height up to just under two. x starts at
        // the left margin, so margin glyphs never count.
        const int lh = LineHeight();
        for (int y = (row - 1) * lh; y < row * lh; ++y)
            for (int x = Editor->LeftMargin(); x < 280; ++x)
                if (win::GetPixel(dc, x, y) == colour) ++n;
        win::ReleaseDC(Editor->Handle(), dc);
        return n;
    }
    int LineHeight() { return Editor->LineHeight(); }
};

TEST_F(EditorViewTest, LinesSelectionAndOnDrawLineArePainted) {
    Editor->SetFocus();
    Load(*Editor, Lines(300));
    Editor->SetParaSelection(3, 1, 3, 7, true);
    std::vector<std::int32_t> asked;
    Editor->OnDrawLine = [&](vcl::TObject*, vcl::TCanvas* c, vcl::TRect r, const char* S, int Len, std::int32_t Line,
                             int, int Count, std::int32_t HB, int, std::int32_t HE, int, bool& Drawn) {
        asked.push_back(Line);
        EXPECT_EQ(Count, Editor->GetVisibleColumns());
        if (Line == 3) {
            EXPECT_TRUE(HB == 3 && HE == 3);
        }
        if (Line == 2) {
            EXPECT_EQ(std::string(S, static_cast<std::size_t>(Len)), "line 2 of the text");
            c->Brush()->SetColor(vcl::clRed);
            c->FillRect(r);
            Drawn = true;
        }
    };
    Editor->Invalidate();
    Application->ProcessMessages();
    ASSERT_TRUE(testing_support::TRobot::Screenshot("editor_view.png", Editor->Handle()));
    const win::COLORREF red = win::RGB(255, 0, 0);
    const win::COLORREF black = win::RGB(0, 0, 0);
    const win::COLORREF highlight = vcl::ColorToRGB(vcl::clHighlight);
    // One call per visible row: the handler is asked for exactly the lines on the page.
    EXPECT_EQ(asked.size(), static_cast<std::size_t>(Editor->GetVisibleLines()));
    EXPECT_GT(CountInRow(2, red), 1000); // the handler's row
    EXPECT_EQ(CountInRow(1, red), 0);
    EXPECT_GT(CountInRow(1, black), 20);     // the editor's own text
    EXPECT_GT(CountInRow(3, highlight), 50); // "line 3" selected ...
    EXPECT_EQ(CountInRow(4, highlight), 0);  // ... and nothing else
}

TEST_F(EditorViewTest, AHiddenSelectionShowsOnlyWithTheFocus) {
    Load(*Editor, Lines(10));
    Editor->SetParaSelection(2, 1, 2, 7, true);
    // The second editor exists only to take the focus away from the first.
    auto* other = NewEditor();
    other->SetTop(210);
    other->SetHeight(60);
    other->SetFocus();
    Application->ProcessMessages();
    const win::COLORREF highlight = vcl::ColorToRGB(vcl::clHighlight);
    EXPECT_EQ(CountInRow(2, highlight), 0);
    Editor->SetFocus();
    Application->ProcessMessages();
    EXPECT_GT(CountInRow(2, highlight), 50);
    other->SetFocus();
    // Once selection hiding is off, the highlight stays even though the focus is elsewhere.
    Editor->SetHideSelection(false);
    Application->ProcessMessages();
    EXPECT_GT(CountInRow(2, highlight), 50);
    // A disabled editor draws its text grey and shows no selection.
    Editor->SetEnabled(false);
    Application->ProcessMessages();
    EXPECT_EQ(CountInRow(2, highlight), 0);
    EXPECT_EQ(CountInRow(1, win::RGB(0, 0, 0)), 0);
    EXPECT_GT(CountInRow(1, vcl::ColorToRGB(vcl::clGrayText)), 20);
}

TEST_F(EditorViewTest, BookmarkGlyphsStandInTheMargin) {
    Load(*Editor, Lines(20));
    // The checks below find the glyphs on rows 4 and 2, which, with the top line at 1, are the
    // lines given as the second argument of these calls.
    Editor->SetMarkerAt(3, 4, 1);
    Editor->SetMarkerAt(7, 2, 5);
    Application->ProcessMessages();
    ASSERT_TRUE(testing_support::TRobot::Screenshot("editor_glyphs.png", Editor->Handle()));
    const win::COLORREF teal = vcl::ColorToRGB(vcl::clTeal);
    auto marginTeal = [&](int row) {
        Editor->Update();
        win::HDC dc = win::GetDC(Editor->Handle());
        int n = 0;
        for (int y = (row - 1) * LineHeight(); y < row * LineHeight(); ++y)
            for (int x = 0; x < Editor->LeftMargin(); ++x) n += win::GetPixel(dc, x, y) == teal;
        win::ReleaseDC(Editor->Handle(), dc);
        return n;
    };
    EXPECT_GT(marginTeal(4), 20);
    EXPECT_GT(marginTeal(2), 20);
    EXPECT_EQ(marginTeal(1), 0);
    EXPECT_EQ(marginTeal(3), 0);
    // Switched off at run time the glyphs go; switched on again they are loaded and shown.
    Editor->SetShowBookmarks(false);
    Application->ProcessMessages();
    EXPECT_EQ(marginTeal(4), 0);
    EXPECT_FALSE(Editor->HasBookmarkGlyphs());
    Editor->SetShowBookmarks(true);
    Application->ProcessMessages();
    EXPECT_TRUE(Editor->HasBookmarkGlyphs());
    EXPECT_GT(marginTeal(4), 20);
    // A margin narrower than a glyph shows none.
    Editor->SetLeftMargin(8);
    Application->ProcessMessages();
    EXPECT_EQ(marginTeal(4), 0);
}

TEST_F(EditorViewTest, BookmarksSwitchedOnAtRunTimeShowTheirGlyphs) {
    // The fixture's editor is replaced by one whose bookmarks are off before its window exists, so
    // no glyphs are loaded when the handle is made.
    delete Editor;
    Editor = new TZelCustomEditor(Form);
    Editor->SetShowBookmarks(false);
    Editor->SetParent(Form);
    Editor->SetBounds(0, 0, 300, 200);
    Editor->HandleNeeded(); // a window made while bookmarks were off
    Load(*Editor, Lines(20));
    Editor->SetMarkerAt(3, 4, 1);
    Application->ProcessMessages();
    EXPECT_FALSE(Editor->HasBookmarkGlyphs());
    Editor->SetShowBookmarks(true);
    Application->ProcessMessages();
    const win::COLORREF teal = vcl::ColorToRGB(vcl::clTeal);
    int n = 0;
    for (int y = 3 * LineHeight(); y < 4 * LineHeight(); ++y)
        for (int x = 0; x < Editor->LeftMargin(); ++x) n += Pixel(x, y) == teal;
    EXPECT_GT(n, 20);
}

TEST_F(EditorViewTest, TheVerticalBarDividesLongTexts) {
    std::string text = Lines(100000, "l");
    Load(*Editor, text);
    const int v = Editor->GetVisibleLines();
    Application->ProcessMessages();
    // n counts the distinct top lines, from 1 up to the one that shows the last page. The divisor
    // is twice the number of whole 32768s in n: with 13 visible lines n is 99988, 99988 / 32768 is
    // 3, so the divisor is 6 and the bar's range is 1 to 16664.
    const int n = 100000 - v + 1;
    const int divisor = (n / 32768) * 2;
    int lo, hi;
    win::GetScrollRange(Editor->Handle(), win::SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, n / divisor);
    // The thumb at the end shows the last page; elsewhere position x divisor.
    win::SendMessage(Editor->Handle(), win::WM_VSCROLL, win::MAKEWPARAM(win::SB_THUMBTRACK, hi), 0);
    EXPECT_EQ(Editor->GetTopLine(), 100000 - v + 1);
    win::SendMessage(Editor->Handle(), win::WM_VSCROLL, win::MAKEWPARAM(win::SB_THUMBPOSITION, 1000), 0);
    // Away from the end, the top line is the position times the divisor (6000 in the example), and
    // the bar keeps the position it was sent.
    EXPECT_EQ(Editor->GetTopLine(), 1000 * divisor);
    EXPECT_EQ(win::GetScrollPos(Editor->Handle(), win::SB_VERT), 1000);
    win::SendMessage(Editor->Handle(), win::WM_VSCROLL, win::MAKEWPARAM(win::SB_THUMBTRACK, 1), 0);
    EXPECT_EQ(Editor->GetTopLine(), 1);
}

TEST_F(EditorViewTest, BarsOfShortTextsAndTheHorizontalRange) {
    Load(*Editor, Lines(3));
    Application->ProcessMessages();
    int lo, hi;
    win::GetScrollRange(Editor->Handle(), win::SB_VERT, &lo, &hi);
    // hi equals lo when all three lines fit, so the vertical bar has nothing to scroll.
    EXPECT_EQ(hi, lo); // everything fits: no bar
    win::GetScrollRange(Editor->Handle(), win::SB_HORZ, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 512);
    // Two one-column steps right give offset 2, the page step left stops at 0 instead of going
    // negative, and the thumb sets the offset directly.
    win::SendMessage(Editor->Handle(), win::WM_HSCROLL, win::MAKEWPARAM(win::SB_LINERIGHT, 0), 0);
    win::SendMessage(Editor->Handle(), win::WM_HSCROLL, win::MAKEWPARAM(win::SB_LINERIGHT, 0), 0);
    EXPECT_EQ(Editor->HorizontalOffset(), 2);
    win::SendMessage(Editor->Handle(), win::WM_HSCROLL, win::MAKEWPARAM(win::SB_PAGELEFT, 0), 0);
    EXPECT_EQ(Editor->HorizontalOffset(), 0);
    win::SendMessage(Editor->Handle(), win::WM_HSCROLL, win::MAKEWPARAM(win::SB_THUMBTRACK, 40), 0);
    EXPECT_EQ(Editor->HorizontalOffset(), 40);
    // With the text wrapped at 20 columns no line is wider than the view, so the horizontal range
    // falls to 0.
    Editor->SetWordWrap(true);
    Editor->SetWrapColumn(20);
    Editor->RefreshView(true);
    win::GetScrollRange(Editor->Handle(), win::SB_HORZ, &lo, &hi);
    EXPECT_EQ(hi, 0); // twenty columns fit
}

TEST_F(EditorViewTest, KeysAndBarsScrollTheView) {
    Editor->SetFocus();
    Load(*Editor, Lines(300));
    std::vector<std::int32_t> tops;
    Editor->OnTopLineChanged = [&](vcl::TObject*, std::int32_t Line) { tops.push_back(Line); };
    const int v = Editor->GetVisibleLines();
    testing_support::TRobot Robot;
    // Each Page Down moves the caret and the top line by one page less a line, so two of them take
    // both from 1 to 1 + 2(v - 1), which is 25 with 13 visible lines.
    Robot.Key(win::VK_NEXT);
    Robot.Key(win::VK_NEXT);
    Run(Robot);
    int col;
    EXPECT_EQ(Editor->GetCaretPosition(col), 1 + 2 * (v - 1));
    EXPECT_EQ(Editor->GetTopLine(), 1 + 2 * (v - 1));
    Robot.Key(win::VK_END, false, true);
    Run(Robot);
    EXPECT_EQ(Editor->GetCaretPosition(col), 300);
    EXPECT_EQ(Editor->GetTopLine(), 300 - v + 1);
    EXPECT_EQ(win::GetScrollPos(Editor->Handle(), win::SB_VERT), 300 - v + 1);
    // The bar moves the view, not the caret.
    win::SendMessage(Editor->Handle(), win::WM_VSCROLL, win::MAKEWPARAM(win::SB_PAGEUP, 0), 0);
    EXPECT_EQ(Editor->GetTopLine(), 300 - 2 * v + 1);
    win::SendMessage(Editor->Handle(), win::WM_VSCROLL, win::MAKEWPARAM(win::SB_LINEUP, 0), 0);
    EXPECT_EQ(Editor->GetTopLine(), 300 - 2 * v);
    EXPECT_EQ(Editor->GetCaretPosition(col), 300);
    ASSERT_FALSE(tops.empty());
    EXPECT_EQ(tops.back(), 300 - 2 * v);
    // A one-line scroll shifts the pixels: the new top row shows its own line.
    Application->ProcessMessages();
    ASSERT_TRUE(testing_support::TRobot::Screenshot("editor_scrolled.png", Editor->Handle()));
    Robot.Key(win::VK_HOME, false, true);
    Run(Robot);
    EXPECT_EQ(Editor->GetTopLine(), 1);
    // The wheel: three lines a notch, the caret staying.
    win::POINT centre{100, 50};
    win::ClientToScreen(Editor->Handle(), &centre);
    win::PostWheelInput(-240, centre);
    Application->ProcessMessages();
    EXPECT_EQ(Editor->GetTopLine(), 7);
    win::PostWheelInput(120, centre);
    Application->ProcessMessages();
    EXPECT_EQ(Editor->GetTopLine(), 4);
    EXPECT_EQ(Editor->GetCaretPosition(col), 1);
}

// Scrolls and selection moves only invalidate: the window paints once when its messages have
// run, and what was waiting to be painted when the pixels moved lands where it belongs.
TEST_F(EditorViewTest, ScrollsPaintOnceWhenTheMessagesHaveRunAsAWholeRepaintWould) {
    Load(*Editor, Lines(300));
    Editor->SetHideSelection(false);
    // The shown selection and the marker give rows painted unlike plain text, so pixels moved to
    // the wrong place show up in the comparison.
    Editor->SetMarkerAt(2, 5, 1);
    const win::HWND h = Editor->Handle();
    auto vert = [h](int code, int pos = 0) { win::SendMessage(h, win::WM_VSCROLL, win::MAKEWPARAM(code, pos), 0); };
    auto horz = [h](int code, int pos = 0) { win::SendMessage(h, win::WM_HSCROLL, win::MAKEWPARAM(code, pos), 0); };
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"three lines down",
         [&] {
             for (int i = 0; i < 3; ++i) vert(win::SB_LINEDOWN);
         }},
        {"a page down and a line up",
         [&] {
             vert(win::SB_PAGEDOWN);
             vert(win::SB_LINEUP);
         }},
        {"right, then down, then left",
         [&] {
             horz(win::SB_LINERIGHT);
             vert(win::SB_LINEDOWN);
             horz(win::SB_LINELEFT);
         }},
        {"the thumb dragged along",
         [&] {
             horz(win::SB_THUMBTRACK, 3);
             horz(win::SB_THUMBTRACK, 1);
         }},
        {"an edited row scrolled away",
         [&] {
             win::SendMessage(h, win::WM_CHAR, 'x', 0);
             vert(win::SB_LINEDOWN);
             vert(win::SB_LINEDOWN);
         }},
        {"a selection far down",
         [&] {
             Editor->SetParaSelection(150, 1, 150, 5, true);
             Editor->RefreshView(false);
         }},
        {"a selection a line below the page",
         [&] { Editor->SetParaSelection(Editor->GetVisibleLines() + 1, 2, Editor->GetVisibleLines() + 1, 6, true); }},
    };
    for (const auto& [name, act] : cases) {
        Editor->SetCaretPosition(1, 1);
        Editor->SetTopLine(1);
        horz(win::SB_THUMBTRACK, 0);
        Application->ProcessMessages();
        // before is the paint count once the reset view has settled. The first check catches a
        // paint made inside act itself; the second catches a missing or doubled paint.
        const int before = win::PaintCountsOf(h).client;
        act();
        EXPECT_EQ(win::PaintCountsOf(h).client, before) << name << ": painted at once";
        Application->ProcessMessages();
        EXPECT_EQ(win::PaintCountsOf(h).client, before + 1) << name;
        // The pixels left by that one paint are compared with those of a forced full repaint of
        // the same view.
        const std::vector<win::COLORREF> shown = ClientPixels(*Editor);
        Editor->Invalidate();
        Editor->Update();
        EXPECT_TRUE(shown == ClientPixels(*Editor)) << name << ": differs from a whole repaint";
    }
}

// A row drawn by OnDrawLine may show the column that is cut at the right, past its rectangle,
// as the spell checker's source view does. Whatever way the view scrolls, the pixels it keeps
// and the ones it paints anew add up to what a whole repaint shows, piece of a letter included.
TEST_F(EditorViewTest, EveryScrollShowsWhatAWholeRepaintShows) {
    // Long rows whose every column differs from the row's neighbours, a tab here and there.
    std::string text;
    // Each column takes letters[(i * 5 + c * 3) % 32], so neighbouring rows differ column by
    // column. Every seventh column is a blank, every ninth row starts with a tab, row lengths vary
    // with i % 30, and a short line ends the text.
    const char letters[] = "abcdefghijklmnopqrstuvwxyzW;:=()";
    for (int i = 1; i <= 120; ++i) {
        if (i > 1) text += '\n';
        std::string row = i % 9 == 0 ? "\tFCount: Integer; " : "  FCount: Integer; ";
        for (int c = 0; c < 90 + i % 30; ++c) row += c % 7 == 6 ? ' ' : letters[(i * 5 + c * 3) % 32];
        text += row;
    }
    text += "\nshort";
    Editor->SetFocus();
    Load(*Editor, text);
    const win::HWND h = Editor->Handle();
    const std::vector<std::pair<
        const char*, std::function<bool(vcl::TObject*, vcl::TCanvas*, vcl::TRect, const char*, int, int, int)>>>
        painters = {
            {"own painting", nullptr},
            {"a painter showing the cut column",
             [](vcl::TObject*, vcl::TCanvas* c, vcl::TRect r, const char* S, int Len, int LinePos, int Count) {
                 // Draws from the first visible column through Count + 1 characters, one more than
                 // fits, so the cut column spills past the rectangle; with LinePos 5, Count 30 and
                 // Len 100 it shows characters 5 to 35.
                 c->FillRect(r);
                 const int first = std::max(LinePos, 0), last = std::min(Len, first + Count + 1);
                 if (first < last)
                     c->TextOut(r.left, r.top + 1, std::string(S + first, static_cast<std::size_t>(last - first)));
                 return true;
             }},
        };
    auto vert = [h](int code, int pos = 0) { win::SendMessage(h, win::WM_VSCROLL, win::MAKEWPARAM(code, pos), 0); };
    auto horz = [h](int code, int pos = 0) { win::SendMessage(h, win::WM_HSCROLL, win::MAKEWPARAM(code, pos), 0); };
    // Each tuple is a key with its shift and ctrl flags, played through a fresh robot.
    auto keys = [this](std::initializer_list<std::tuple<unsigned, bool, bool>> pressed) {
        testing_support::TRobot Robot;
        for (auto [key, shift, ctrl] : pressed) Robot.Key(key, shift, ctrl);
        Run(Robot);
    };
    // The wheel input is posted at client point 100, 50 turned into screen coordinates, and the
    // messages are run at once.
    auto wheel = [h](int delta) {
        win::POINT centre{100, 50};
        win::ClientToScreen(h, &centre);
        win::PostWheelInput(delta, centre);
        Application->ProcessMessages();
    };
    // rows is read before the cases so that "down past the last row" can put the caret on the last
    // visible row, where Down must scroll.
    const int rows = Editor->GetVisibleLines();
    // Top, Offset, CaretLine and CaretCol set up the view before Act, and each Act must scroll
    // from there. For example, "home on a line scrolled right" starts 30 columns in with the caret
    // at column 40.
    struct TCase {
        const char* Name;
        std::int32_t Top, CaretLine;
        int Offset, CaretCol;
        std::function<void()> Act;
    };
    const TCase cases[] = {
        {"bar: a line down", 1, 1, 0, 1, [&] { vert(win::SB_LINEDOWN); }},
        {"bar: a line up", 10, 10, 0, 1, [&] { vert(win::SB_LINEUP); }},
        {"bar: a page down", 1, 1, 0, 1, [&] { vert(win::SB_PAGEDOWN); }},
        {"bar: a page up", 40, 40, 0, 1, [&] { vert(win::SB_PAGEUP); }},
        {"bar: the thumb a few lines on", 1, 1, 0, 1, [&] { vert(win::SB_THUMBTRACK, 4); }},
        {"bar: a column right", 1, 1, 0, 1, [&] { horz(win::SB_LINERIGHT); }},
        {"bar: a column left", 1, 1, 5, 6, [&] { horz(win::SB_LINELEFT); }},
        {"bar: a page right", 1, 1, 0, 1, [&] { horz(win::SB_PAGERIGHT); }},
        {"bar: the thumb dragged right", 1, 1, 0, 1, [&] { horz(win::SB_THUMBTRACK, 7); }},
        {"bar: down, then right", 1, 1, 0, 1,
         [&] {
             vert(win::SB_LINEDOWN);
             horz(win::SB_LINERIGHT);
         }},
        {"wheel: a notch down", 1, 1, 0, 1, [&] { wheel(-120); }},
        {"wheel: a notch up", 20, 20, 0, 1, [&] { wheel(120); }},
        {"keys: down past the last row", 1, rows, 0, 1,
         [&] {
             keys({{win::VK_DOWN, false, false}});
         }},
        {"keys: up past the first row", 10, 10, 0, 1,
         [&] {
             keys({{win::VK_UP, false, false}});
         }},
        {"keys: page down", 1, 1, 0, 1,
         [&] {
             keys({{win::VK_NEXT, false, false}});
         }},
        {"keys: page up", 40, 40, 0, 1,
         [&] {
             keys({{win::VK_PRIOR, false, false}});
         }},
        {"keys: the start of the text", 40, 40, 0, 1,
         [&] {
             keys({{win::VK_HOME, false, true}});
         }},
        {"keys: end of a long line", 1, 1, 0, 1,
         [&] {
             keys({{win::VK_END, false, false}});
         }},
        {"keys: right past the last column", 1, 1, 0, Editor->GetVisibleColumns(),
         [&] {
             keys({{win::VK_RIGHT, false, false}, {win::VK_RIGHT, false, false}});
         }},
        {"keys: home on a line scrolled right", 1, 1, 30, 40,
         [&] {
             keys({{win::VK_HOME, false, false}});
         }},
        {"keys: the end of the text", 1, 1, 0, 1,
         [&] {
             keys({{win::VK_END, false, true}});
         }},
    };
    for (const auto& [painter, paint] : painters) {
        // The adapter hands the painter's result to Drawn; a null painter leaves OnDrawLine unset,
        // so the editor paints every row itself.
        if (paint)
            Editor->OnDrawLine = [paint](vcl::TObject* Sender, vcl::TCanvas* c, vcl::TRect r, const char* S, int Len,
                                         std::int32_t, int LinePos, int Count, std::int32_t, int, std::int32_t, int,
                                         bool& Drawn) { Drawn = paint(Sender, c, r, S, Len, LinePos, Count); };
        else
            Editor->OnDrawLine = nullptr;
        for (const TCase& c : cases) {
            // The offset is set first, then the top line and the caret, and a full repaint
            // follows, so the starting pixels are complete before the act.
            horz(win::SB_THUMBTRACK, c.Offset);
            Editor->SetTopLine(c.Top);
            Editor->SetCaretPosition(c.CaretLine, c.CaretCol);
            Editor->Invalidate();
            Application->ProcessMessages();
            const std::int32_t top = Editor->GetTopLine();
            const int offset = Editor->HorizontalOffset();
            c.Act();
            Application->ProcessMessages();
            // A case that did not scroll would test nothing, so it fails here before the pixel
            // check.
            EXPECT_TRUE(Editor->GetTopLine() != top || Editor->HorizontalOffset() != offset)
                << painter << ", " << c.Name << ": did not scroll";
            EXPECT_EQ(PixelsOffAWholeRepaint(*Editor), 0)
                << painter << ", " << c.Name << ": pixels differ from a whole repaint";
        }
    }
}

// A checker selects one word after another. Only the rows whose look changed are painted: the
// row the selection left and the one it reached, plus what a scroll brought in; and a scroll to
// a word's start undone by the one to its end moves nothing.
TEST_F(EditorViewTest, ASelectionMovedToTheNextWordPaintsTheRowsItChangedAsAWholeRepaintWould) {
    std::string text;
    for (int i = 1; i <= 200; ++i) {
        if (i > 1) text += '\n';
        std::string row = i % 7 == 0 ? "\t(* comment " : "  // note ";
        for (int c = 0; c < 150; ++c) row += c % 6 == 5 ? ' ' : char('a' + (i + c) % 26);
        text += row;
    }
    Load(*Editor, text);
    Editor->SetHideSelection(false);
    int painted = 0;
    // Counts each row drawn and paints its text one column past the cut, as in the test above, but
    // leaves Drawn false.
    Editor->OnDrawLine = [&](vcl::TObject*, vcl::TCanvas* c, vcl::TRect r, const char* S, int Len, std::int32_t,
                             int LinePos, int Count, std::int32_t, int, std::int32_t, int, bool& Drawn) {
        ++painted;
        c->FillRect(r);
        const int first = std::max(LinePos, 0), last = std::min(Len, first + Count + 1);
        if (first < last) c->TextOut(r.left, r.top + 1, std::string(S + first, static_cast<std::size_t>(last - first)));
        Drawn = false; // the editor's own painting, selection included, goes on top
    };
    const int rows = Editor->GetVisibleLines();
    const int cols = Editor->GetVisibleColumns();
    struct TSel {
        std::int32_t Para, From, To;
    };
    // Was is the selection before the move and Next the one after it; a Next whose To is below its
    // From reaches into the following paragraph.
    struct TCase {
        const char* Name;
        TSel Was, Next;
        int Rows; // painted after the move; -1 when a scroll makes it more
    } cases[] = {
        {"the same row", {3, 5, 9}, {3, 14, 18}, 1},
        {"the row below", {3, 5, 9}, {4, 2, 6}, 2},
        {"a row further down the page", {2, 5, 9}, {rows - 1, 2, 6}, 2},
        {"the row below the page", {rows, 2, 6}, {rows + 1, 2, 6}, -1},
        {"past the right edge, below a word as far right", {5, cols + 20, cols + 26}, {6, cols + 20, cols + 26}, 2},
        {"past the right edge from the start of a row", {5, 2, 6}, {6, cols + 20, cols + 26}, -1},
        {"back to the start from the right", {5, cols + 20, cols + 26}, {6, 2, 6}, -1},
        {"far down", {5, 2, 6}, {150, 3, 8}, -1},
        {"across rows", {5, 2, 6}, {7, 30, 4}, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Editor->SetCaretPosition(1, 1);
        Editor->SetTopLine(1);
        // The starting selection is set and the whole window repainted before painted is reset, so
        // only the rows of the move are counted.
        Editor->SetParaSelection(c.Was.Para, c.Was.From, c.Was.Para, c.Was.To, true);
        Editor->Invalidate();
        Application->ProcessMessages();
        painted = 0;
        const TSel& n = c.Next;
        // Across rows: {7, 30, 4} selects from paragraph 7, column 30, to paragraph 8, column 4.
        if (n.To < n.From)
            Editor->SetParaSelection(n.Para, n.From, n.Para + 1, n.To, true);
        else
            Editor->SetParaSelection(n.Para, n.From, n.Para, n.To, true);
        // Update paints what the move invalidated right away, so painted holds just those rows.
        Editor->Update();
        if (c.Rows >= 0) EXPECT_EQ(painted, c.Rows);
        // Even when a scroll paints more, no case may paint more than one row beyond the visible
        // line count.
        EXPECT_LE(painted, rows + 1);
        EXPECT_EQ(PixelsOffAWholeRepaint(*Editor), 0) << "pixels differ from a whole repaint";
    }
}

TEST_F(EditorViewTest, TypedKeysEditTheText) {
    Editor->SetFocus();
    Load(*Editor, "ab|c");
    testing_support::TRobot Robot;
    // Types XY after "ab" and splits the paragraph with Return; the two backspaces then remove the
    // break and the Y, leaving "abX|c".
    Robot.Type("XY");
    Robot.Key(win::VK_RETURN);
    Robot.Key(win::VK_BACK);
    Robot.Key(win::VK_BACK);
    Run(Robot);
    EXPECT_EQ(State(*Editor), "abX|c");
}

TEST_F(EditorViewTest, ClicksDoubleClicksAndDragsSelect) {
    Editor->SetFocus();
    Load(*Editor, Lines(300));
    Application->ProcessMessages();
    const int lh = LineHeight();
    // cw is the width of one column; at() aims one pixel into the column and half a line down into
    // the row, both counted from 1.
    const int cw = (280 - Editor->LeftMargin() - Editor->RightMargin()) / Editor->GetVisibleColumns();
    auto at = [&](int row, int col) {
        return win::POINT{Editor->LeftMargin() + (col - 1) * cw + 1, (row - 1) * lh + lh / 2};
    };
    testing_support::TRobot Robot;
    Robot.ClickAt(Editor->Handle(), at(3, 6));
    Run(Robot);
    int col;
    EXPECT_EQ(Editor->GetCaretPosition(col), 3);
    EXPECT_EQ(col, 6);

    // A drag from line 2 to line 4.
    Robot.Drag(Editor->Handle(), at(2, 3), at(4, 5));
    Run(Robot);
    std::int32_t l1, l2;
    int c1, c2;
    ASSERT_TRUE(Editor->GetSelection(l1, c1, l2, c2));
    EXPECT_EQ(l1, 2);
    EXPECT_EQ(c1, 3);
    EXPECT_EQ(l2, 4);
    EXPECT_EQ(c2, 5);
    // The drag must leave no mouse capture behind once the button is up.
    EXPECT_EQ(win::GetCapture(), nullptr);

    // A double click selects the word with its trailing blank.
    Robot.ClickAt(Editor->Handle(), at(5, 10));
    Robot.ClickAt(Editor->Handle(), at(5, 10));
    Run(Robot);
    ASSERT_TRUE(Editor->GetSelection(l1, c1, l2, c2));
    EXPECT_EQ(l1, 5);
    EXPECT_EQ(c1, 8); // "of "
    EXPECT_EQ(c2, 11);

    // The margin: a click on line 5, then dragging up to line 2.
    Robot.Drag(Editor->Handle(), win::POINT{3, at(5, 1).y}, win::POINT{3, at(2, 1).y});
    Run(Robot);
    ASSERT_TRUE(Editor->GetSelection(l1, c1, l2, c2));
    EXPECT_EQ(l1, 2);
    EXPECT_EQ(c1, 1);
    EXPECT_EQ(l2, 5);
    EXPECT_EQ(c2, 1);
    EXPECT_EQ(Editor->GetCaretPosition(col), 2);
    EXPECT_EQ(col, 1);
}

TEST_F(EditorViewTest, MarginDoubleClicksShiftClicksAndClearedKeys) {
    Editor->SetFocus();
    Load(*Editor, "alpha beta\ngamma\ndelta");
    Application->ProcessMessages();
    const int lh = LineHeight();
    auto send = [&](unsigned msg, int x, int row, unsigned keys = 0) {
        // Messages go straight to the window, with y in the middle of the 1-based row and keys
        // passed as the wParam flags.
        win::SendMessage(Editor->Handle(), msg, keys, win::MAKELPARAM(x, (row - 1) * lh + lh / 2));
    };
    // A double click in the margin selects the paragraph.
    send(win::WM_LBUTTONDOWN, 3, 2);
    send(win::WM_LBUTTONUP, 3, 2);
    send(win::WM_LBUTTONDBLCLK, 3, 2);
    send(win::WM_LBUTTONUP, 3, 2);
    // The paragraph is selected without its line break: the selection ends at the end of "gamma".
    EXPECT_EQ(State(*Editor), "alpha beta\n{gamma|}\ndelta");
    // In the text a word is taken with the blanks after it, tabs as well as spaces.
    const int cw0 = (280 - Editor->LeftMargin() - Editor->RightMargin()) / Editor->GetVisibleColumns();
    struct Case {
        const char* text;
        int col; // screen column of the click on line 1
        const char* expected;
    } cases[] = {
        {"alpha beta", 2, "{alpha |}beta"},
        {"alpha\t beta", 2, "{alpha\t |}beta"},
        {"alpha\t\tbeta", 3, "{alpha\t\t|}beta"},
        {"one\ttwo", 10, "one\t{two|}"}, // past the tab, on "two"
    };
    for (const Case& c : cases) {
        Load(*Editor, c.text);
        const int x = Editor->LeftMargin() + (c.col - 1) * cw0 + 1;
        send(win::WM_LBUTTONDOWN, x, 1);
        send(win::WM_LBUTTONUP, x, 1);
        send(win::WM_LBUTTONDBLCLK, x, 1);
        send(win::WM_LBUTTONUP, x, 1);
        EXPECT_EQ(State(*Editor), c.expected) << c.text;
    }
    // Shift and a click extend the selection from its anchor.
    Load(*Editor, "alpha| beta\ngamma\ndelta");
    const int cw = (280 - Editor->LeftMargin() - Editor->RightMargin()) / Editor->GetVisibleColumns();
    send(win::WM_LBUTTONDOWN, Editor->LeftMargin() + 2 * cw + 1, 3, win::MK_SHIFT | win::MK_LBUTTON);
    send(win::WM_LBUTTONUP, Editor->LeftMargin() + 2 * cw + 1, 3);
    EXPECT_EQ(State(*Editor), "alpha{ beta\ngamma\nde|}lta");
    // A key that OnKeyDown clears does nothing, and its character is still typed.
    Load(*Editor, "ab|c");
    // Clearing Key to 0 makes the editor ignore Left; the character of the typed x still arrives
    // and is inserted.
    Editor->OnKeyDown = [](vcl::TObject*, unsigned& Key, vcl::TShiftState) {
        if (Key == win::VK_LEFT) Key = 0;
    };
    testing_support::TRobot Robot;
    Robot.Key(win::VK_LEFT);
    Robot.Type("x");
    Run(Robot);
    EXPECT_EQ(State(*Editor), "abx|c");
}

TEST_F(EditorViewTest, DraggingBelowTheWindowScrollsUntilReleased) {
    Editor->SetFocus();
    Load(*Editor, Lines(300));
    Application->ProcessMessages();
    const int v = Editor->GetVisibleLines();
    // The press lands on row 1, and the pointer then leaves the client area 30 pixels below its
    // bottom with the button held.
    win::POINT in{40, 5}, below{40, Editor->ClientHeight() + 30};
    win::ClientToScreen(Editor->Handle(), &in);
    win::ClientToScreen(Editor->Handle(), &below);
    win::PostMouseInput(win::WM_MOUSEMOVE, in);
    win::PostMouseInput(win::WM_LBUTTONDOWN, in);
    win::PostMouseInput(win::WM_MOUSEMOVE, below);
    Application->ProcessMessages();
    const std::int32_t first = Editor->GetTopLine();
    // Each 60 ms clock step must scroll at least a line: ten steps give nine lines or more beyond
    // where the first move left the view.
    for (int i = 0; i < 10; ++i) {
        testing_support::TRobot::AdvanceClock(60);
        Application->ProcessMessages();
    }
    EXPECT_GE(Editor->GetTopLine(), first + 9);
    win::PostMouseInput(win::WM_LBUTTONUP, below);
    Application->ProcessMessages();
    const std::int32_t top = Editor->GetTopLine();
    // After the release the clock runs on, but the top line stays put, so the scrolling stopped
    // with the button.
    testing_support::TRobot::AdvanceClock(500);
    Application->ProcessMessages();
    EXPECT_EQ(Editor->GetTopLine(), top);
    int col;
    EXPECT_EQ(Editor->GetCaretPosition(col), top + v - 1);
    std::int32_t l1, l2;
    int c1, c2;
    ASSERT_TRUE(Editor->GetSelection(l1, c1, l2, c2));
    EXPECT_EQ(l1, 1);
    EXPECT_EQ(l2, top + v - 1);
}

TEST_F(EditorViewTest, AnEditorFreedDuringADragLeavesNothingBehind) {
    Editor->SetFocus();
    Load(*Editor, Lines(100));
    Application->ProcessMessages();
    win::POINT in{40, 5}, below{40, Editor->ClientHeight() + 30};
    win::ClientToScreen(Editor->Handle(), &in);
    win::ClientToScreen(Editor->Handle(), &below);
    win::PostMouseInput(win::WM_LBUTTONDOWN, in);
    win::PostMouseInput(win::WM_MOUSEMOVE, below);
    Application->ProcessMessages();
    // The editor is freed mid-drag with the button still down; the clock then moves on and the
    // messages run, and no capture may remain.
    delete Editor;
    Editor = nullptr;
    testing_support::TRobot::AdvanceClock(200);
    Application->ProcessMessages();
    EXPECT_EQ(win::GetCapture(), nullptr);
}

} // namespace
} // namespace editor_test
