/*
 * Exercises the window-backed controls through the UiTest fixture: when handles are made, how
 * parent properties and notifications spread, focus, painting, help calls, canvases and mouse
 * input. TProbe is shared by several tests; it logs the notifications it receives in Seen and
 * counts window creations in Creates. Each test builds a form with Make or BareForm and adds
 * children before showing it, because Show is what gives the windows their handles. It then checks
 * the result through win calls, pixel reads and TRobot, and deletes the form at the end, which
 * also frees the form's children.
 */
#include "testing/UiTest.h"

#include "vcl/StdCtrls.h"

#include <string>
#include <vector>

using namespace vcl;
using testing_support::TBy;
using testing_support::TRobot;
using testing_support::UiTest;

namespace {

// A control that records the notifications it answers.
class TProbe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // Holds the notifications in the order they arrived. Tests clear it just before the step they
    // check, so messages sent while the control was being set up do not count.
    std::vector<std::string> Seen;
    // Goes up by one on each window creation, so a single RecreateWnd after the first Show leaves
    // it at 2.
    int Creates = 0;

protected:
    // Counts first and then lets the base class make the window, so a creation that fails is still
    // counted.
    void CreateWnd() override {
        ++Creates;
        TCustomControl::CreateWnd();
    }
    // A listed message is logged with break rather than return, so the base handling still runs
    // after it. Only WM_USER + 1 returns early, which keeps the base class from overwriting the
    // Result set here.
    void Dispatch(TMessage& M) override {
        switch (M.Msg) {
        case CM_PARENTFONTCHANGED: Seen.push_back("parent font"); break;
        case CM_PARENTCOLORCHANGED: Seen.push_back("parent colour"); break;
        case CM_PARENTCTL3DCHANGED: Seen.push_back("parent 3d"); break;
        case CM_PARENTSHOWHINTCHANGED: Seen.push_back("parent hint"); break;
        case CM_ENABLEDCHANGED: Seen.push_back("enabled"); break;
        case CM_TEXTCHANGED: Seen.push_back("text"); break;
        case CM_SYSCOLORCHANGE: Seen.push_back("system colours"); break;
        // LParam must carry a live TControl pointer, as the test below builds it; the name is read
        // through that pointer.
        case CM_BUTTONPRESSED: Seen.push_back("pressed by " + reinterpret_cast<TControl*>(M.LParam)->Name()); break;
        case win::WM_USER + 1: M.Result = 42; return;
        }
        TCustomControl::Dispatch(M);
    }
};

} // namespace

// The windows exist only after Show, use the type name as their class name, and can be found by
// the control's Name.
TEST_F(UiTest, HandleIsMadeOnDemandWithTheClassNameAndTheNameForTheRobot) {
    auto* form = Make<TForm>(Application);
    auto* probe = new TProbe(form);
    probe->SetName("pnlProbe");
    probe->SetParent(form);
    probe->SetBounds(10, 10, 100, 50);
    probe->SetCaption("before");
    // The check passes when at least one of the two windows has no handle before Show.
    EXPECT_FALSE(form->HandleAllocated() && probe->HandleAllocated());
    form->Show();
    ASSERT_TRUE(probe->HandleAllocated());
    EXPECT_EQ(win::GetClassName(probe->Handle()), "TProbe");
    EXPECT_EQ(win::GetClassName(form->Handle()), "TForm");
    EXPECT_EQ(TRobot::FindControl(TBy::Name("pnlProbe")), probe->Handle());
    EXPECT_EQ(TRobot::FindControl(TBy::Class("TProbe")), probe->Handle());
    // SendMessage goes through Dispatch, so the answer is the 42 set by TProbe.
    EXPECT_EQ(win::SendMessage(probe->Handle(), win::WM_USER + 1, 0, 0), 42);
    // Recreating keeps the text and the place.
    win::HWND old = probe->Handle();
    // Destroys the window and makes a new one, which is the second CreateWnd call.
    probe->RecreateWnd();
    EXPECT_NE(probe->Handle(), old);
    EXPECT_EQ(probe->Creates, 2);
    EXPECT_EQ(win::GetWindowText(probe->Handle()), "before");
    win::RECT r;
    win::GetWindowRect(probe->Handle(), &r);
    // The window's screen top-left converts back to the client origin (0, 0), so the new window
    // sits at the control's own origin.
    EXPECT_EQ(probe->ScreenToClient(Point(r.left, r.top)), Point(0, 0));
    EXPECT_TRUE(win::IsWindowVisible(probe->Handle()));
    delete form;
    // The old handle was destroyed by the recreate, and it stays invalid once the form is gone.
    EXPECT_FALSE(win::IsWindow(old));
}

TEST_F(UiTest, ParentPropertiesFlowDownAndStopWhereAChildSetsItsOwn) {
    auto* form = Make<TForm>(Application);
    auto* a = new TProbe(form);
    auto* b = new TProbe(form);
    a->SetParent(form);
    b->SetParent(form);
    // Changing any part of a child's font turns its ParentFont off, as the next line checks.
    b->Font()->SetName("Courier New"); // b keeps its own font from now on
    EXPECT_FALSE(b->ParentFont());
    a->Seen.clear();
    b->Seen.clear();
    // Each of these four form changes sends one CM_PARENT notification to a child that still
    // follows the parent, and a logs them in the order of these calls.
    form->Font()->SetSize(12);
    form->SetColor(clWindow);
    form->SetCtl3D(false);
    form->SetShowHint(true);
    std::vector<std::string> want = {"parent font", "parent colour", "parent 3d", "parent hint"};
    EXPECT_EQ(a->Seen, want);
    EXPECT_EQ(a->Font()->Size(), 12);
    EXPECT_EQ(a->Color(), clWindow);
    EXPECT_FALSE(a->Ctl3D());
    EXPECT_TRUE(a->ShowHint());
    EXPECT_EQ(b->Font()->Name(), "Courier New");
    // b stays at its earlier size of 8 instead of following the form's 12.
    EXPECT_EQ(b->Font()->Size(), 8);
    // Turning ParentFont back on copies the whole parent font, so both the name and the size
    // change.
    b->SetParentFont(true);
    EXPECT_EQ(b->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(b->Font()->Size(), 12);
    // The system colour change reaches every control; Broadcast stops at the first that answers.
    a->Seen.clear();
    // The notification reaches a through the form, so Perform on the form passes it on to the
    // children.
    form->Perform(CM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(a->Seen, (std::vector<std::string>{"system colours"}));
    a->SetName("a");
    // The fields are Msg, WParam, LParam and Result. LParam holds a, which TProbe reads to log the
    // sender's name.
    TMessage pressed{CM_BUTTONPRESSED, 0, win::LPARAM(a), 0};
    b->Seen.clear();
    form->Broadcast(pressed);
    EXPECT_EQ(b->Seen, (std::vector<std::string>{"pressed by a"}));
    a->Seen.clear();
    // Each setter sends one notification to the control itself, in the order of the calls.
    a->SetEnabled(false);
    a->SetCaption("x");
    EXPECT_EQ(a->Seen, (std::vector<std::string>{"enabled", "text"}));
    delete form;
}

TEST_F(UiTest, FocusGoesToTheFirstTabStopAndEnterExitFollowIt) {
    auto* form = Make<TForm>(Application);
    std::vector<std::string> log;
    // The handlers capture the button by value and log by reference. log is declared before the
    // form and lives until the test ends, after the form and its buttons are deleted.
    auto add = [&](const char* name, int top) {
        auto* b = new TButton(form);
        b->SetName(name);
        b->SetParent(form);
        b->SetTop(top);
        b->OnEnter = [&log, b](TObject*) { log.push_back("enter " + b->Name()); };
        b->OnExit = [&log, b](TObject*) { log.push_back("exit " + b->Name()); };
        return b;
    };
    auto* one = add("one", 0);
    auto* two = add("two", 30);
    form->Show();
    // On Show the focus goes to the first tab stop, which is the button created first.
    EXPECT_EQ(form->ActiveControl(), one);
    EXPECT_TRUE(one->Focused());
    two->SetFocus();
    EXPECT_EQ(Screen->ActiveControl(), two);
    EXPECT_EQ(Screen->ActiveForm(), form);
    // A control that goes away gives the focus back to the form.
    delete two;
    EXPECT_EQ(form->ActiveControl(), nullptr);
    EXPECT_EQ(Screen->ActiveControl(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"enter one", "exit one", "enter two"}));
    form->Hide();
    // A control on a hidden form cannot take focus, and asking it to throws instead of doing
    // nothing.
    EXPECT_FALSE(one->CanFocus());
    EXPECT_THROW(one->SetFocus(), rtl::EInvalidOperation);
    delete form;
}

TEST_F(UiTest, GraphicControlsPaintOnTheirParentAndGetItsMouse) {
    auto* form = BareForm(0, 0, 200, 100);
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetLeft(20);
    label->SetTop(30);
    label->SetCaption("WWWW");
    label->Font()->SetColor(clRed);
    // AutoSize is on by default, so setting the caption widens the label to fit the four letters.
    EXPECT_GT(label->Width(), 20); // sized to the text
    int clicks = 0;
    label->OnClick = [&](TObject*) { ++clicks; };
    form->Show();
    // Forces the pending paint now, so the pixels read below are already drawn.
    win::UpdateWindow(form->Handle());
    win::HDC dc = win::GetDC(form->Handle());
    int red = 0;
    // Reads the label's area on the form's DC, since the label paints onto its parent.
    for (int x = label->Left(); x < label->Left() + label->Width(); ++x)
        for (int y = label->Top(); y < label->Top() + label->Height(); ++y)
            if (win::GetPixel(dc, x, y) == win::RGB(255, 0, 0)) ++red;
    // The point (5, 5) lies outside the label, so it shows the form's background.
    EXPECT_EQ(win::GetPixel(dc, 5, 5), ColorToRGB(clBtnFace));
    win::ReleaseDC(form->Handle(), dc);
    // Only a lower bound is checked, so any rendering of the text with more than ten red pixels
    // passes.
    EXPECT_GT(red, 10);
    TRobot robot;
    // The click lands on the form's window at the label's position, and the label's OnClick still
    // fires.
    robot.ClickAt(form->Handle(), Point(label->Left() + 2, label->Top() + 2));
    // Pumps messages until the click arrives, at most 20 times.
    for (int i = 0; i < 20 && clicks == 0; ++i) Application->ProcessMessages();
    EXPECT_EQ(clicks, 1);
    delete form;
}

TEST_F(UiTest, HelpCallsAreRecordedWithTheHelpFile) {
    // Registers the file with context 17, so the calls below find it.
    PutHelpFile("C:\\WINDOWS\\QUILLO.HLP", {17});
    Application->SetHelpFile("C:\\WINDOWS\\QUILLO.HLP");
    Application->HelpContext(17);
    Application->HelpCommand(HELP_CONTENTS, 0);
    // For HELP_PARTIALKEY the data is a pointer to the key string, which the recorder reads back
    // as Key.
    Application->HelpCommand(HELP_PARTIALKEY, std::uintptr_t(""));
    Application->HelpCommand(HELP_HELPONHELP, 0);
    Application->HelpCommand(HELP_QUIT, 0);
    auto& calls = RecordedHelpCalls();
    // HelpContext is recorded as a HELP_CONTEXT call, so five requests give five entries, each
    // with the application's help file.
    ASSERT_EQ(calls.size(), 5u);
    unsigned want[] = {HELP_CONTEXT, HELP_CONTENTS, HELP_PARTIALKEY, HELP_HELPONHELP, HELP_QUIT};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].Command, want[i]) << i;
        EXPECT_EQ(calls[i].HelpFile, "C:\\WINDOWS\\QUILLO.HLP") << i;
    }
    EXPECT_EQ(calls[0].Data, 17u);
    EXPECT_EQ(calls[2].Key, "");
}

TEST_F(UiTest, ControlCanvasDrawsOutsidePaintAndLetsTheDCGoWhenIdle) {
    auto* form = BareForm(0, 0, 100, 100);
    auto* box = new TProbe(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 40, 40);
    auto* label = new TLabel(form);
    label->SetParent(form);
    // With AutoSize off, the label keeps its 20 by 20 bounds.
    label->SetAutoSize(false);
    label->SetBounds(60, 60, 20, 20);
    form->Show();
    win::UpdateWindow(form->Handle());
    // Canvas coordinates are relative to the control, so (5, 5) in the box at (10, 10) is (15, 15)
    // on the form.
    box->Canvas()->SetPixels(5, 5, clRed);
    // The point (30, 30) lies past the label's 20 by 20 area, so the form's (90, 90) keeps its
    // background, as checked below.
    label->Canvas()->SetPixels(30, 30, clRed); // outside the label: clipped away
    // Lands at (61, 61) on the form, because the label starts at (60, 60).
    label->Canvas()->SetPixels(1, 1, clBlue);
    EXPECT_TRUE(box->Canvas()->HandleAllocated());
    win::HDC dc = win::GetDC(form->Handle());
    EXPECT_EQ(win::GetPixel(dc, 15, 15), win::RGB(255, 0, 0));
    EXPECT_EQ(win::GetPixel(dc, 61, 61), win::RGB(0, 0, 255));
    EXPECT_EQ(win::GetPixel(dc, 90, 90), ColorToRGB(clBtnFace));
    win::ReleaseDC(form->Handle(), dc);
    // Releases the device contexts the canvases are holding, so a canvas drawn on outside a paint
    // holds a DC only until this call.
    FreeDeviceContexts();
    EXPECT_FALSE(box->Canvas()->HandleAllocated());
    delete form;
}

TEST_F(UiTest, RobotDrivesADragLoopThatReadsTheMouseState) {
    // A control that tracks the mouse in a loop of its own while the button is down.
    struct TTracker : TCustomControl {
        using TCustomControl::TCustomControl;
        // The first point comes from MouseDown, and the rest come from each WM_MOUSEMOVE taken in
        // the loop, all in client coordinates.
        std::vector<TPoint> Path;
        void MouseDown(TMouseButton, TShiftState, int X, int Y) override {
            Path.push_back(Point(X, Y));
            // Capture keeps the mouse messages coming to this window even if the pointer leaves
            // it.
            win::SetCapture(Handle());
            // GetKeyState is negative while the left button is down. When the queue is empty,
            // WaitMessage blocks instead of spinning. Messages removed here are not dispatched.
            while (win::GetKeyState(win::VK_LBUTTON) < 0) {
                win::MSG msg;
                if (!win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
                    win::WaitMessage();
                    continue;
                }
                if (msg.message == win::WM_MOUSEMOVE)
                    Path.push_back(Point(win::GET_X_LPARAM(msg.lParam), win::GET_Y_LPARAM(msg.lParam)));
                // Leaves on the button-up message; the loop also ends once the key state shows the
                // button is released.
                if (msg.message == win::WM_LBUTTONUP) break;
            }
            win::ReleaseCapture();
        }
    };
    auto* form = BareForm(0, 0, 200, 200);
    auto* tracker = new TTracker(form);
    tracker->SetParent(form);
    tracker->SetBounds(0, 0, 200, 200);
    form->Show();
    TRobot robot;
    // Four steps from (10, 10) to (50, 90) give the press point plus four moves, which is five
    // points ending at (50, 90).
    robot.Drag(tracker->Handle(), Point(10, 10), Point(50, 90), 4);
    testing_support::PlayOut(robot, 20);
    ASSERT_FALSE(tracker->Path.empty());
    EXPECT_EQ(tracker->Path.front(), Point(10, 10));
    EXPECT_EQ(tracker->Path.back(), Point(50, 90));
    EXPECT_EQ(tracker->Path.size(), 5u);
    delete form;
}
