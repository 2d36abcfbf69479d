// The code editor as a person uses it: typing, the caret by keys and clicks, selections, the
// clipboard, undo, scrolling, one tab per open file; the host's view and writers on the same
// buffer; and the File and View commands with their questions and dialogs.
#include "IdeUiFixture.h"
#include "ide/CodeView.h"
#include "ide/Ide.h"
#include "ide/IdeWindows.h"
#include "ide/WinNames.h"
#include "testing/Robot.h"
#include "vcl/Clipbrd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using testing_support::TBy;
using testing_support::TRobot;

namespace {

using ide::TTextPos;
using ide_test::DemoDir;

// Shared helpers for the editor tests: Open loads the demo project and makes one unit current, and
// the others read the current buffer or turn a text position into a pixel of the code view.
class CodeEditorTest : public ide_test::IdeUiTest {
protected:
    // The project is opened before the windows are shown and the unit opened after, then messages
    // are processed so the view is laid out before a test reads pixels or positions; failures are
    // only EXPECTs, so a test goes on with whatever did open.
    ide::TIdeWindows& Open(const std::string& unit = "Helpers.pas") {
        EXPECT_TRUE(Ide->OpenProject(DemoDir + "Demo.dpr"));
        ide::TIdeWindows& windows = Ide->ShowWindows();
        EXPECT_TRUE(Ide->OpenFile(DemoDir + unit));
        windows.ProcessMessages();
        return windows;
    }
    // Buffer and Line need a current file, since CurrentBuffer's result is dereferenced as
    // returned.
    ide::TEditBuffer& Buffer() { return *Ide->CurrentBuffer(); }
    std::string Line(int n) { return Buffer().Line(n); }
    win::HWND View() { return Ide->Windows()->CodeView(); }
    // The middle of a character cell's left edge, as a click there lands before it.
    win::POINT At(int line, int col) {
        vcl::TPoint p = Ide->Windows()->View().PointOf({line, col});
        return {p.x + 1, p.y + 6};
    }
    // Every robot script of these tests plays out through this one call, so all share the same
    // settings.
    void RunRobot(TRobot& robot) { PlayOutInIde(robot, 300, 5); }
    // Line i reads "line i" and ends in CR LF; with 200 lines the file ends in a break, so the
    // buffer holds 201 lines, the last empty.
    void WriteUnit(const std::string& name, int lines) {
        std::ofstream out(rtl::HostPath(DemoDir + name), std::ios::binary);
        for (int i = 1; i <= lines; ++i) out << "line " << i << "\r\n";
    }
    // An unreadable file gives "<missing>", so a comparison fails with a readable value rather
    // than matching an empty file.
    std::string DiskText(const std::string& winName) const {
        auto t = ide::ReadWholeFile(winName);
        return t ? *t : std::string("<missing>");
    }
};

TEST_F(CodeEditorTest, TypingMovesTheCaretByKeysAndClicksAndEditsTheBuffer) {
    Open();
    ASSERT_EQ(Line(1), "unit Helpers;");
    ASSERT_EQ(Line(3), "interface");
    TRobot robot;
    // The click puts the caret before "interface", so "xyz" goes in front of it and the caret ends
    // at column 4.
    robot.ClickAt(View(), At(3, 1));
    robot.Type("xyz");
    robot.Do([&] {
        EXPECT_EQ(Line(3), "xyzinterface");
        EXPECT_EQ(Buffer().Cursor(), (TTextPos{3, 4}));
        EXPECT_EQ(win::GetFocus(), View());
    });
    // End and ";" put a semicolon after "interface"; Home and three Shift+Right then select the
    // three typed letters.
    robot.Key(win::VK_END);
    robot.Type(";");
    robot.Key(win::VK_HOME);
    robot.Key(win::VK_RIGHT, true);
    robot.Key(win::VK_RIGHT, true);
    robot.Key(win::VK_RIGHT, true);
    robot.Do([&] { EXPECT_EQ(Buffer().SelText(), "xyz"); });
    robot.Key('X', false, true); // Cut
    robot.Do([&] {
        EXPECT_EQ(Line(3), "interface;");
        std::string clip;
        EXPECT_TRUE(vcl::GetClipboardText(nullptr, clip));
        EXPECT_EQ(clip, "xyz");
    });
    // Ctrl+End goes to the last line of the buffer.
    robot.Key(win::VK_END, false, true);
    robot.Do([&] { EXPECT_EQ(Buffer().Cursor().Line, Buffer().LinesInBuffer()); });
    // From {1,1} a word on skips "unit " (5 characters), landing at column 6, the start of
    // "Helpers".
    robot.Key(win::VK_HOME, false, true);
    robot.Key(win::VK_RIGHT, false, true); // a word on
    robot.Do([&] { EXPECT_EQ(Buffer().Cursor(), (TTextPos{1, 6})); });
    // Down keeps the column, past the end of a shorter line too.
    robot.Key(win::VK_DOWN);
    robot.Do([&] { EXPECT_EQ(Buffer().Cursor(), (TTextPos{2, 6})); });
    robot.Key(win::VK_HOME);
    robot.Key('V', false, true); // Paste on the empty line 2
    robot.Key(win::VK_RETURN);
    robot.Do([&] {
        EXPECT_EQ(Line(2), "xyz");
        EXPECT_EQ(Line(3), "");
        EXPECT_EQ(Line(4), "interface;");
    });
    robot.Key(win::VK_BACK); // joins the lines again
    robot.Key(win::VK_LEFT);
    robot.Key(win::VK_DELETE); // the z
    // Insert switches to overwrite, so after Home the A replaces the x; the second Insert switches
    // back before the Tab.
    robot.Key(win::VK_INSERT); // overwrite
    robot.Key(win::VK_HOME);
    robot.Type("A");
    robot.Key(win::VK_INSERT);
    robot.Key(win::VK_TAB);
    // The Tab, typed in insert mode at column 2, adds seven blanks to reach column 9, giving "A
    // y".
    robot.Do([&] {
        EXPECT_EQ(Line(2), "A       y");
        EXPECT_EQ(Buffer().Cursor(), (TTextPos{2, 9}));
    });
    // Typing in a row is one step: Undo takes back the tab with the A (and the x it
    // overwrote), then the deleted z; Redo deletes the z again.
    robot.Key('Z', false, true);
    robot.Do([&] { EXPECT_EQ(Line(2), "xy"); });
    robot.Key('Z', false, true);
    robot.Do([&] { EXPECT_EQ(Line(2), "xyz"); });
    // Ctrl+Shift+Z is Redo.
    robot.Key('Z', true, true);
    robot.Do([&] { EXPECT_EQ(Line(2), "xy"); });
    // A click past the end of a line puts the caret there, in the blank space; typing there
    // fills the gap with blanks.
    robot.ClickAt(View(), {At(1, 20).x, At(1, 1).y});
    // RunRobot plays everything queued so far; the checks below run after the script has ended.
    RunRobot(robot);
    EXPECT_EQ(Buffer().Cursor(), (TTextPos{1, 20}));
    // The edits left after Undo and Redo keep the buffer modified.
    EXPECT_TRUE(Buffer().Modified());
    // The caret the user sees is the host view's cursor.
    win::POINT caret{};
    win::GetCaretPos(&caret);
    EXPECT_EQ(caret.x, Ide->Windows()->View().PointOf({1, 20}).x);
    EXPECT_EQ(Buffer().Pos(0), (host::TEditPos{20, 1}));
    TRobot more;
    more.Type("x");
    RunRobot(more);
    // "unit Helpers;" is 13 characters, so columns 14 to 19 are filled with six blanks before the
    // x.
    EXPECT_EQ(Line(1), "unit Helpers;      x");
}

TEST_F(CodeEditorTest, DraggingSelectsAndTheWheelBarsAndPageKeysScroll) {
    // 200 lines with a final break, so the buffer has 201 lines and everything below scrolls.
    WriteUnit("Long.pas", 200);
    ide::TIdeWindows& windows = Open("Long.pas");
    int rows = windows.View().VisibleRows();
    ASSERT_GT(rows, 5);
    TRobot robot;
    robot.Drag(View(), At(2, 1), At(4, 3));
    robot.Do([&] {
        EXPECT_EQ(Buffer().SelStart(), (TTextPos{2, 1}));
        EXPECT_EQ(Buffer().SelEnd(), (TTextPos{4, 3}));
        EXPECT_EQ(Buffer().SelText(), "line 2\r\nline 3\r\nli");
    });
    robot.ClickAt(View(), At(5, 2));
    // A wheel delta of -240 is two notches down; at three lines a notch the top line goes from 1
    // to 7.
    robot.Do([&] { win::SendMessage(View(), win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, win::WORD(-240)), 0); });
    robot.Do([&] { EXPECT_EQ(Buffer().TopLine(), 7) << "three lines a notch"; });
    // A page moves the top line by rows - 1.
    robot.Do([&] { win::SendMessage(View(), win::WM_VSCROLL, win::SB_PAGEDOWN, 0); });
    robot.Do([&] { EXPECT_EQ(Buffer().TopLine(), 7 + rows - 1); });
    robot.Do([&] { win::SendMessage(View(), win::WM_VSCROLL, win::SB_LINEUP, 0); });
    robot.Do([&] { EXPECT_EQ(Buffer().TopLine(), 6 + rows - 1); });
    // The scroll bar itself, clicked on its down arrow and below its thumb.
    win::RECT client{};
    win::GetClientRect(View(), &client);
    // Points just right of the client area land on the vertical scroll bar: 4 pixels above the
    // bottom hits the down arrow, which takes back the line up.
    robot.ClickAt(View(), {client.right + 8, client.bottom - 4});
    robot.Do([&] { EXPECT_EQ(Buffer().TopLine(), 7 + rows - 1) << "the down arrow"; });
    // 24 pixels above the bottom is on the track below the thumb, which pages down by rows - 1
    // again.
    robot.ClickAt(View(), {client.right + 8, client.bottom - 24});
    robot.Do([&] { EXPECT_EQ(Buffer().TopLine(), 7 + 2 * (rows - 1)) << "the track below the thumb"; });
    // A page down moves the caret and the view by a page.
    robot.Do([&] { EXPECT_EQ(Buffer().TopLine(), 7 + 2 * (rows - 1)); });
    // The click near the top left puts the caret on the top row, so Page Down moves caret and top
    // line together by rows - 1.
    robot.ClickAt(View(), {10, 3});
    robot.Key(win::VK_NEXT);
    robot.Do([&] {
        EXPECT_EQ(Buffer().Cursor().Line, 7 + 3 * (rows - 1));
        EXPECT_EQ(Buffer().TopLine(), 7 + 3 * (rows - 1));
    });
    robot.Key(win::VK_END, false, true);
    robot.Do([&] {
        EXPECT_EQ(Buffer().Cursor(), (TTextPos{201, 1}));
        EXPECT_EQ(Buffer().TopLine(), 201 - rows + 1) << "the last line at the bottom";
    });
    robot.Key(win::VK_PRIOR, true);
    RunRobot(robot);
    EXPECT_EQ(Buffer().SelText().substr(0, 4), "line");
    // Moving, scrolling and selecting leave the buffer unmodified.
    EXPECT_FALSE(Buffer().Modified());
    win::SCROLLINFO si;
    si.fMask = win::SIF_POS | win::SIF_RANGE | win::SIF_PAGE;
    win::GetScrollInfo(View(), win::SB_VERT, &si);
    // The scroll bar counts from 0 where lines count from 1: its position is the top line minus
    // one, its maximum 200 for 201 lines, and its page the visible rows.
    EXPECT_EQ(si.nPos, Buffer().TopLine() - 1);
    EXPECT_EQ(si.nMax, 200);
    EXPECT_EQ(int(si.nPage), rows);
}

// However the view scrolls, what it shows is what a whole repaint shows, the column cut at the
// right included: no piece of a letter stays where its row was.
TEST_F(CodeEditorTest, EveryScrollShowsWhatAWholeRepaintShows) {
    {
        // 120 long lines: a tab opens every ninth, a comment ends every eleventh, and 90 to 119
        // further characters follow, so rows differ in shape and run past the right edge.
        std::ofstream out(rtl::HostPath(DemoDir + "Long.pas"), std::ios::binary);
        const char letters[] = "abcdefghijklmnopqrstuvwxyzW;:=()";
        for (int i = 1; i <= 120; ++i) {
            out << (i % 9 == 0 ? "\tFCount: Integer; " : "  FCount: Integer; ");
            for (int c = 0; c < 90 + i % 30; ++c) out << (c % 7 == 6 ? ' ' : letters[(i * 5 + c * 3) % 32]);
            out << (i % 11 == 0 ? " { a comment }" : "") << "\r\n";
        }
    }
    ide::TIdeWindows& windows = Open("Long.pas");
    ide::TCodeView& view = windows.View();
    const win::HWND h = View();
    // pixels reads every pixel of the view's client area row by row, so two reads compare exactly.
    auto pixels = [&] {
        std::vector<win::COLORREF> all;
        win::HDC dc = win::GetDC(h);
        for (int y = 0; y < view.ClientHeight(); ++y)
            for (int x = 0; x < view.ClientWidth(); ++x) all.push_back(win::GetPixel(dc, x, y));
        win::ReleaseDC(h, dc);
        return all;
    };
    // vert and horz send scroll-bar codes to the view as if from its bars.
    auto vert = [h](int code) { win::SendMessage(h, win::WM_VSCROLL, win::MAKEWPARAM(code, 0), 0); };
    auto horz = [h](int code) { win::SendMessage(h, win::WM_HSCROLL, win::MAKEWPARAM(code, 0), 0); };
    // keys plays a list of keys, each with Ctrl held or not, through a robot.
    auto keys = [&](std::initializer_list<std::pair<unsigned, bool>> pressed) {
        TRobot robot;
        for (auto [key, ctrl] : pressed) robot.Key(key, false, ctrl);
        RunRobot(robot);
    };
    const int rows = view.VisibleRows();
    ASSERT_GT(rows, 5);
    // Top and Right count line-down steps on each bar before the act, and Cursor is where the
    // caret is placed first; the down-past-the-last-row case puts it on the bottom row, so Down
    // must scroll.
    struct TCase {
        const char* Name;
        int Top, Right; // where the view starts, in lines from the top and columns from the left
        TTextPos Cursor;
        std::function<void()> Act;
    };
    const TCase cases[] = {
        {"bar: a line down", 0, 0, {1, 1}, [&] { vert(win::SB_LINEDOWN); }},
        {"bar: a line up", 9, 0, {12, 1}, [&] { vert(win::SB_LINEUP); }},
        {"bar: a page down", 0, 0, {1, 1}, [&] { vert(win::SB_PAGEDOWN); }},
        {"bar: a column right", 0, 0, {1, 1}, [&] { horz(win::SB_LINERIGHT); }},
        {"bar: a column left", 0, 3, {1, 1}, [&] { horz(win::SB_LINELEFT); }},
        {"bar: a page right", 0, 0, {1, 1}, [&] { horz(win::SB_PAGERIGHT); }},
        {"wheel: a notch down",
         0,
         0,
         {1, 1},
         [&] { win::SendMessage(h, win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, win::WORD(-120)), 0); }},
        {"keys: down past the last row",
         0,
         0,
         {rows, 1},
         [&] {
             keys({{win::VK_DOWN, false}});
         }},
        {"keys: page down",
         0,
         0,
         {1, 1},
         [&] {
             keys({{win::VK_NEXT, false}});
         }},
        {"keys: end of a long line",
         0,
         0,
         {1, 1},
         [&] {
             keys({{win::VK_END, false}});
         }},
        {"keys: the end of the text",
         0,
         0,
         {1, 1},
         [&] {
             keys({{win::VK_END, true}});
         }},
    };
    // Every case starts from the same state: caret placed, both bars at their start, moved by Top
    // and Right steps, then wholly repainted, so the pixels before the act are right.
    for (const TCase& c : cases) {
        Buffer().SetCursor(c.Cursor);
        vert(win::SB_TOP);
        // On a horizontal bar SB_TOP has the value of SB_LEFT and SB_LINEDOWN that of
        // SB_LINERIGHT, so these go to the left edge and one column right.
        horz(win::SB_TOP);
        for (int i = 0; i < c.Top; ++i) vert(win::SB_LINEDOWN);
        for (int i = 0; i < c.Right; ++i) horz(win::SB_LINEDOWN);
        view.Invalidate();
        windows.ProcessMessages();
        // The top line and the x of {1,1} before the act tell afterwards whether the view scrolled
        // down or sideways.
        const int top = Buffer().TopLine();
        const vcl::TPoint at = view.PointOf({1, 1});
        c.Act();
        windows.ProcessMessages();
        // A case that scrolled nothing would compare two equal images and pass, so it must scroll
        // first.
        EXPECT_TRUE(Buffer().TopLine() != top || view.PointOf({1, 1}).x != at.x) << c.Name << ": did not scroll";
        const std::vector<win::COLORREF> shown = pixels();
        // Invalidate and Update force a whole repaint of the same state at once, so any pixel that
        // differs was left by the scroll's partial drawing.
        view.Invalidate();
        view.Update();
        const std::vector<win::COLORREF> fresh = pixels();
        int wrong = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) wrong += shown[i] != fresh[i];
        EXPECT_EQ(wrong, 0) << c.Name << ": pixels differ from a whole repaint";
    }
}

TEST_F(CodeEditorTest, AWritersEditOutOfSightIsScrolledIntoViewAndShowsAtOnce) {
    WriteUnit("Long.pas", 200);
    ide::TIdeWindows& windows = Open("Long.pas");
    // The edit goes through the host's module and editor interfaces, as a tool would, not through
    // the IDE's own buffer.
    host::TInterfaceRef<host::TIModuleInterface> module(Ide->ToolServices()->GetModuleInterface(DemoDir + "Long.pas"));
    host::TInterfaceRef<host::TIEditorInterface> editor(module->GetEditorInterface());
    {
        host::TInterfaceRef<host::TIEditWriter> writer(editor->CreateWriter());
        // Before "line 150".
        std::string before = Buffer().TextBetween({1, 1}, {150, 1});
        writer->CopyTo(int(before.size()));
        writer->Insert("inserted\r\n");
    }
    windows.ProcessMessages();
    int top = Buffer().TopLine();
    EXPECT_LE(top, 150);
    EXPECT_LT(150, top + windows.View().VisibleRows());
    EXPECT_EQ(Buffer().Cursor(), (TTextPos{1, 1})) << "the cursor stays";
    // The row shows the new text: the pixels of line 150's row differ from line 151's.
    auto rowInk = [&](int line) {
        win::HDC dc = win::GetDC(View());
        int y = windows.View().PointOf({line, 1}).y, ink = 0;
        for (int yy = y; yy < y + 12; ++yy)
            for (int x = 0; x < 120; ++x) ink += (win::GetPixel(dc, x, yy) & 0xFFFFFF) != 0xFFFFFF;
        win::ReleaseDC(View(), dc);
        return ink;
    };
    EXPECT_NE(rowInk(150), rowInk(151));
    // Undo takes the tool's edit back like any other.
    Ide->Undo();
    EXPECT_EQ(Buffer().Line(150), "line 150");
}

TEST_F(CodeEditorTest, OneTabPerOpenFileAndAClickOnATabMakesItsFileCurrent) {
    ide::TIdeWindows& windows = Open();
    ASSERT_TRUE(Ide->OpenFile(DemoDir + "Shapes.pas"));
    windows.ProcessMessages();
    // Demo is the project file, then each unit as it was opened, named without its extension.
    EXPECT_EQ(windows.FileTabs(), (std::vector<std::string>{"Demo", "Helpers", "Shapes"}));
    win::HWND tabs = nullptr;
    win::POINT second{};
    // TabPlace gives the tab control and a point inside tab 1, the second tab, "Helpers"; Shapes
    // was current after it opened.
    ASSERT_TRUE(windows.TabPlace(1, tabs, second));
    EXPECT_EQ(tabs, TRobot::FindControl(TBy::Name("FileTabs"), windows.EditWindow()));
    TRobot robot;
    robot.ClickAt(tabs, second);
    RunRobot(robot);
    EXPECT_EQ(Ide->CurrentFile(), DemoDir + "Helpers.pas");
    // The IDE, the tool services and the edit window's caption all agree on the clicked file.
    EXPECT_EQ(Ide->ToolServices()->GetCurrentFile(), DemoDir + "Helpers.pas");
    EXPECT_EQ(win::GetWindowText(windows.EditWindow()), "Helpers.pas");
}

TEST_F(CodeEditorTest, SaveWritesTheBufferAndCloseOfAModifiedFileAsks) {
    Open();
    const std::string disk = DiskText(DemoDir + "Helpers.pas");
    TRobot robot;
    robot.ClickAt(View(), At(1, 1));
    robot.Type("{x}");
    // Save writes the buffer text as it is, CR LF ends included, and clears Modified.
    ChooseMenu(robot, "&File|&Save");
    RunRobot(robot);
    EXPECT_EQ(DiskText(DemoDir + "Helpers.pas"), Buffer().Text());
    EXPECT_EQ(Buffer().Line(1), "{x}unit Helpers;");
    EXPECT_FALSE(Buffer().Modified());

    // Close of a modified file: Cancel keeps it open, No drops the edit, Yes saves it.
    struct Case {
        const char* Answer;
        bool StaysOpen;
        bool Saved;
    } cases[] = {{"Cancel", true, false}, {"No", false, false}, {"Yes", false, true}};
    // Each round reopens the file, since No and Yes close it, and types a blank at the line's end
    // so it is modified again.
    for (const Case& c : cases) {
        ASSERT_TRUE(Ide->OpenFile(DemoDir + "Helpers.pas"));
        const std::string before = DiskText(DemoDir + "Helpers.pas");
        std::string asked;
        TRobot close;
        close.Do([&] { win::SetFocus(View()); });
        close.Key(win::VK_END);
        close.Type(" ");
        ChooseMenu(close, "&File|&Close");
        // OnNextModal reads the question before AnswerNextModal presses the named button in the
        // same box.
        close.OnNextModal([&](win::HWND box) { asked = TRobot::ChildText(box, "Message"); });
        close.AnswerNextModal(TBy::Name(c.Answer));
        RunRobot(close);
        EXPECT_EQ(asked, "Save changes to " + DemoDir + "Helpers.pas?") << c.Answer;
        EXPECT_EQ(Ide->Buffers().Find(DemoDir + "Helpers.pas") != nullptr, c.StaysOpen) << c.Answer;
        EXPECT_EQ(DiskText(DemoDir + "Helpers.pas") != before, c.Saved) << c.Answer;
        if (c.StaysOpen) {
            EXPECT_EQ(Ide->CurrentFile(), DemoDir + "Helpers.pas");
            EXPECT_TRUE(Buffer().Modified());
        } else {
            // After the close the neighbouring tab, the project file, becomes current.
            EXPECT_EQ(Ide->CurrentFile(), DemoDir + "Demo.dpr") << "the tab beside it";
        }
    }
    (void)disk;
}

TEST_F(CodeEditorTest, ExitWithAModifiedBufferAsksAndCancelKeepsTheIde) {
    ide::TIdeWindows& windows = Open();
    const std::string disk = DiskText(DemoDir + "Helpers.pas");
    std::vector<std::string> asked;
    TRobot robot;
    robot.ClickAt(View(), At(1, 1));
    robot.Type("broken");
    // Exit asks once for the one modified buffer, and Cancel stops the exit, so the main window
    // and project remain.
    ChooseMenu(robot, "&File|E&xit");
    robot.OnNextModal([&](win::HWND box) { asked.push_back(TRobot::ChildText(box, "Message")); });
    robot.AnswerNextModal(TBy::Name("Cancel"));
    RunRobot(robot);
    EXPECT_EQ(asked, std::vector<std::string>{"Save changes to " + DemoDir + "Helpers.pas?"});
    EXPECT_TRUE(win::IsWindowVisible(windows.MainWindow()));
    EXPECT_TRUE(Ide->Project().IsOpen());

    // Alt+F4 on the main window asks the same; No leaves the file as it was on disk.
    TRobot again;
    // Alt+F4 with the main window focused closes the IDE; answering No closes it without saving
    // the typed text.
    again.Do([&] { win::SetFocus(windows.MainWindow()); });
    again.Key(win::VK_F4, false, false, true);
    again.OnNextModal([&](win::HWND box) { asked.push_back(TRobot::ChildText(box, "Message")); });
    again.AnswerNextModal(TBy::Name("No"));
    RunRobot(again);
    // One question per attempt, two in all.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(Ide->Project().IsOpen());
    EXPECT_FALSE(win::IsWindowVisible(windows.MainWindow()));
    EXPECT_EQ(DiskText(DemoDir + "Helpers.pas"), disk);
}

TEST_F(CodeEditorTest, ViewCodeEditorAfterAltF4ShowsItAgainAndAGotoLandsInIt) {
    ide::TIdeWindows& windows = Open();
    TRobot robot;
    // Alt+F4 on the code view hides only the edit window; the IDE goes on.
    robot.Do([&] { win::SetFocus(View()); });
    robot.Key(win::VK_F4, false, false, true);
    robot.Do([&] { EXPECT_FALSE(win::IsWindowVisible(windows.EditWindow())); });
    ChooseMenu(robot, "&View|&Code Editor");
    // The wait holds the script until View | Code Editor has shown the window, so the second
    // Alt+F4 acts on the shown editor.
    robot.WaitUntil("the code editor shows", [&] { return win::IsWindowVisible(windows.EditWindow()); });
    robot.Do([&] { win::SetFocus(View()); });
    robot.Key(win::VK_F4, false, false, true);
    RunRobot(robot);
    ASSERT_FALSE(win::IsWindowVisible(windows.EditWindow()));
    // What the hook library's Goto does.
    ASSERT_TRUE(Ide->GotoLine(DemoDir + "Shapes.pas", 20, 3));
    windows.ProcessMessages();
    EXPECT_TRUE(win::IsWindowVisible(windows.EditWindow()));
    EXPECT_EQ(win::GetWindowText(windows.EditWindow()), "Shapes.pas");
    EXPECT_EQ(Buffer().Cursor(), (TTextPos{20, 3}));
    EXPECT_EQ(win::GetFocus(), View());
    win::POINT caret{};
    win::GetCaretPos(&caret);
    EXPECT_EQ(caret.y, windows.View().PointOf({20, 3}).y);
}

TEST_F(CodeEditorTest, OpenThroughTheDialogAndTheProjectManagerMakeAUnitCurrent) {
    ide::TIdeWindows& windows = Open("Demo.dpr");
    TRobot robot;
    ChooseMenu(robot, "&File|&Open...");
    // AnswerOpenDialog fills in the file name of the Open dialog that the menu brings up.
    robot.AnswerOpenDialog("Shapes.pas");
    RunRobot(robot);
    EXPECT_EQ(Ide->ToolServices()->GetCurrentFile(), DemoDir + "Shapes.pas");

    // The Project Manager lists the units; a double click opens one.
    TRobot manager;
    ChooseMenu(manager, "&View|&Project Manager");
    RunRobot(manager);
    ASSERT_TRUE(win::IsWindowVisible(windows.ProjectManager()));
    win::HWND list = TRobot::FindControl(TBy::Name("UnitList"), windows.ProjectManager());
    ASSERT_TRUE(list);
    std::vector<std::string> units;
    // Each item's text is read with LB_GETCOUNT and LB_GETTEXT into units, in list order.
    int count = int(win::SendMessage(list, win::LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[260] = {};
        win::SendMessage(list, win::LB_GETTEXT, win::WPARAM(i), reinterpret_cast<win::LPARAM>(text));
        units.push_back(text);
    }
    ASSERT_GE(units.size(), 3u);
    EXPECT_EQ(units[0], "Demo.dpr");
    // find gives end when Helpers.pas is missing, an index equal to count, which the ASSERT_LT
    // stops.
    int helpers = int(std::find(units.begin(), units.end(), "Helpers.pas") - units.begin());
    ASSERT_LT(helpers, count);
    win::RECT item{};
    // LB_GETITEMRECT gives the item's rectangle in the list's client coordinates; the clicks go 10
    // pixels in and 3 below its top.
    win::SendMessage(list, win::LB_GETITEMRECT, win::WPARAM(helpers), reinterpret_cast<win::LPARAM>(&item));
    // Two clicks in a row on the item are a double click.
    TRobot open;
    open.ClickAt(list, {10, int(item.top) + 3});
    open.ClickAt(list, {10, int(item.top) + 3});
    RunRobot(open);
    EXPECT_EQ(Ide->CurrentFile(), DemoDir + "Helpers.pas");
    EXPECT_TRUE(win::IsWindowVisible(windows.EditWindow()));
}

TEST_F(CodeEditorTest, SaveAsWritesAnotherFileAndOpenProjectAsksAboutTheEdits) {
    Open();
    TRobot robot;
    robot.ClickAt(View(), At(1, 1));
    robot.Type("{copy}");
    // Save As writes the buffer under the new name, which becomes the current file, and leaves
    // Helpers.pas on disk as it was.
    ChooseMenu(robot, "&File|Save &As...");
    robot.AnswerOpenDialog("Copy.pas");
    RunRobot(robot);
    EXPECT_EQ(Ide->CurrentFile(), DemoDir + "Copy.pas");
    EXPECT_EQ(DiskText(DemoDir + "Copy.pas"), Buffer().Text());
    EXPECT_EQ(DiskText(DemoDir + "Helpers.pas").find("{copy}"), std::string::npos);

    // Another project: the edit is asked about before the open one closes.
    std::ofstream(rtl::HostPath(DemoDir + "Other.dpr"), std::ios::binary) << "program Other;\r\nbegin\r\nend.\r\n";
    std::vector<std::string> asked;
    TRobot reopen;
    reopen.Do([&] { win::SetFocus(View()); });
    // The caret is still after "{copy}" at {1,7}, so the "!" makes Copy.pas begin "{copy}!" once
    // saved.
    reopen.Type("!");
    ChooseMenu(reopen, "&File|Open &Project...");
    reopen.AnswerOpenDialog("Other.dpr");
    reopen.OnNextModal([&](win::HWND box) { asked.push_back(TRobot::ChildText(box, "Message")); });
    // Yes saves Copy.pas before the first project closes.
    reopen.AnswerNextModal(TBy::Name("Yes"));
    RunRobot(reopen);
    EXPECT_EQ(asked, std::vector<std::string>{"Save changes to " + DemoDir + "Copy.pas?"});
    EXPECT_EQ(DiskText(DemoDir + "Copy.pas").substr(0, 7), "{copy}!");
    EXPECT_EQ(Ide->CurrentFile(), DemoDir + "Other.dpr");
    // Only the new project's file stays open; the old project's buffers are closed.
    EXPECT_EQ(Ide->Buffers().Buffers().size(), 1u);
}

} // namespace
