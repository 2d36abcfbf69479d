/*
 * Exercises vcl forms and controls on the window layer reached through the win namespace: where a
 * form is placed, activation, modal loops, close actions, focus, mnemonics, key preview,
 * alignment, hints, timers, exceptions in handlers, frames and help. Most tests queue steps on a
 * TRobot and then make a blocking call such as ShowModal or Run, so the robot's clicks, keys and
 * Do checks run inside that loop while it pumps messages. Other tests drive the robot without a
 * modal loop, through ProcessMessages or PlayOut. Two test forms, TfrmSample and TfrmWizardPage,
 * build their controls inside a TLoadingBracket and keep what their handlers saw in public fields
 * that the tests read afterwards. Pixel and paint-count helpers turn what a window drew into short
 * strings, and the tests compare those strings with tables of expected cases.
 */
#include "testing/UiTest.h"

#include "vcl/ButtonCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/EditCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ListCtrls.h"
#include "vcl/StdCtrls.h"
#include "win/TestHooks.h"

#include <functional>
#include <string>
#include <vector>

using namespace vcl;
using testing_support::ClientPixel;
using testing_support::PlayOut;
using testing_support::TBy;
using testing_support::TRobot;
using testing_support::UiTest;

namespace {

// A dialog built in code as the suite's forms are: controls made inside the loading bracket,
// events bound to handlers of the same name.
class TfrmSample : public TForm {
public:
    // Every control is made while the TLoadingBracket lives, so, as the align test shows, layout
    // waits until the bracket's destructor runs at the end of the constructor. OK is the default
    // button with mrOk and Cancel is the cancel button with mrCancel, so Enter and Escape end a
    // modal loop with those results. Each form event appends its own word to Log, and the tests
    // compare Log as one ordered sequence.
    explicit TfrmSample(TComponent* AOwner) : TForm(AOwner) {
        TLoadingBracket loading(this);
        SetName("frmSample");
        SetCaption("Sample");
        SetBorderStyle(TFormBorderStyle::bsDialog);
        SetPosition(TPosition::poScreenCenter);
        SetClientSize(260, 120);
        lblName = new TLabel(this);
        lblName->SetName("lblName");
        lblName->SetParent(this);
        lblName->SetBounds(8, 12, 60, 13);
        lblName->SetCaption("&Name:");
        // The three buttons sit in one row, 75 wide with 8 between them: 8 + 75 + 8 = 91 for Apply
        // and 91 + 75 + 8 = 174 for Cancel.
        btnOk = AddButton("btnOk", "OK", 8);
        btnOk->SetDefault(true);
        btnOk->SetModalResult(mrOk);
        btnApply = AddButton("btnApply", "&Apply", 91);
        btnCancel = AddButton("btnCancel", "Cancel", 174);
        btnCancel->SetCancel(true);
        btnCancel->SetModalResult(mrCancel);
        OnCreate = [this](TObject*) { Log.push_back("create"); };
        OnShow = [this](TObject*) { Log.push_back("show"); };
        OnActivate = [this](TObject*) { Log.push_back("activate"); };
        OnDeactivate = [this](TObject*) { Log.push_back("deactivate"); };
        OnHide = [this](TObject*) { Log.push_back("hide"); };
        // CanClose is taken from AllowClose, so a test can refuse the close by clearing that field
        // before the form is closed.
        OnCloseQuery = [this](TObject*, bool& CanClose) {
            Log.push_back("closequery");
            CanClose = AllowClose;
        };
        // The close action comes from the CloseAction field, caHide unless a test sets it, so the
        // close-action test can try each value on the same form.
        OnClose = [this](TObject*, TCloseAction& Action) {
            Log.push_back("close");
            Action = CloseAction;
        };
        // ModalResult is read inside the click handler, so the logged number shows whether the
        // button's modal result was already set when OnClick ran; the order test expects 1 here.
        btnOk->OnClick = [this](TObject*) { Log.push_back("click ok, result " + std::to_string(ModalResult())); };
        btnApply->OnClick = [this](TObject*) {
            Log.push_back("apply");
            // The exception leaves the click handler; the exception test expects the application
            // to show it in an error box and the modal loop to keep running.
            if (ApplyThrows) throw rtl::Exception("The settings cannot be applied");
        };
    }

    // Every button made here lands on the row at top 80 with a size of 75 by 25. The method is
    // public, so a test can add buttons after construction, as the tab-order test does.
    TButton* AddButton(const char* name, const char* caption, int left) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetParent(this);
        b->SetCaption(caption);
        b->SetBounds(left, 80, 75, 25);
        return b;
    }

    // Public fields let tests reach the controls directly, both to change them and to compare them
    // with ActiveControl.
    TLabel* lblName;
    TButton *btnOk, *btnApply, *btnCancel;
    // Filled by the form and click handlers in the order they fire.
    std::vector<std::string> Log;
    // Read by OnCloseQuery: while false, every close is refused.
    bool AllowClose = true;
    // When true, a click on Apply throws after it has logged "apply".
    bool ApplyThrows = false;
    TCloseAction CloseAction = TCloseAction::caHide;
};

} // namespace

// A place read from a stored value (a desktop file made on a larger screen, a value edited by
// hand): the window is shown where its caption and border icons can be reached, and no sum of a
// place and a size overflows on the way.
TEST_F(UiTest, AFormPlacedOffTheScreenIsShownOnIt) {
    // The screen size is read once, because the expected rectangles of the edge cases are built
    // from it.
    const int sw = win::GetSystemMetrics(win::SM_CXSCREEN), sh = win::GetSystemMetrics(win::SM_CYSCREEN);
    struct Case {
        const char* Name;
        int Left, Top, Width, Height;
        TRect Shown;
    } cases[] = {
        {"on the screen", 100, 50, 300, 200, Rect(100, 50, 400, 250)},
        {"beyond the right and bottom", 900, 700, 300, 200, Rect(sw - 300, sh - 200, sw, sh)},
        {"above and left of it", -500, -400, 300, 200, Rect(0, 0, 300, 200)},
        {"larger than the screen", 10, 10, 3000, 2000, Rect(0, 0, sw, sh)},
        {"the largest numbers", 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff, Rect(0, 0, sw, sh)},
        {"the smallest numbers", -0x7fffffff - 1, -0x7fffffff - 1, 300, 200, Rect(0, 0, 300, 200)},
    };
    // Each case gets a new form that is deleted at the end, so one case's placement cannot carry
    // into the next. Both the form's own BoundsRect and the system's window rectangle must match.
    // For "above and left of it", a form at -500, -400 of size 300 by 200 is expected at 0, 0 to
    // 300, 200. For the largest numbers, 0x7fffffff plus an equal width would overflow an int, and
    // the form is expected to fill the screen exactly.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* form = Make<TForm>(Application);
        form->SetBounds(c.Left, c.Top, c.Width, c.Height);
        form->Show();
        EXPECT_EQ(form->BoundsRect(), c.Shown);
        win::RECT r;
        win::GetWindowRect(form->Handle(), &r);
        EXPECT_EQ(r, c.Shown);
        delete form;
    }
}

// Minimized by its box, a form hands the activation on: its small caption is drawn inactive and
// only the form that now has the focus shows an active one.
TEST_F(UiTest, AfterMinimizingOnlyTheFormWithTheFocusHasAnActiveCaption) {
    auto* main = Make<TForm>(Application);
    main->SetBounds(0, 0, 500, 100);
    main->Show();
    auto* other = Make<TForm>(Application);
    other->SetBounds(100, 150, 300, 200);
    // Aligned to the bottom, the panel would be moved if alignment ran against the empty client
    // area of the minimized window; the check after the minimize compares its Top with the value
    // taken before.
    auto* bar = Make<TPanel>(other); // aligned to a client area the minimized window does not have
    bar->SetParent(other);
    bar->SetHeight(19);
    bar->SetAlign(TAlign::alBottom);
    other->Show();
    // Several rounds of message processing let showing and activation settle before the active
    // window is checked.
    for (int i = 0; i < 5; ++i) Application->ProcessMessages();
    ASSERT_EQ(win::GetActiveWindow(), other->Handle());
    const int barTop = bar->Top();
    win::RECT r;
    win::GetWindowRect(other->Handle(), &r);
    win::POINT box{};
    // Scans the caption row 12 pixels below the window's top edge from right to left, asking the
    // window through WM_NCHITTEST which part lies at each x. The scan stops as soon as box.x is
    // set, at the first spot that reports the minimize button. The click point is 3 pixels further
    // left, inside that button.
    for (int x = r.right - 1; x > r.left && !box.x; --x)
        if (win::SendMessage(other->Handle(), win::WM_NCHITTEST, 0, win::MAKELPARAM(x, r.top + 12)) == win::HTMINBUTTON)
            box = win::POINT{x - 3, r.top + 12};
    ASSERT_NE(box.x, 0);
    // The click is posted as mouse input instead of being sent with Perform, so it passes through
    // the system's handling of the caption and box just as a user's click would.
    win::PostMouseInput(win::WM_LBUTTONDOWN, box);
    win::PostMouseInput(win::WM_LBUTTONUP, box);
    for (int i = 0; i < 10; ++i) Application->ProcessMessages();
    ASSERT_TRUE(win::IsIconic(other->Handle()));
    EXPECT_EQ(win::GetActiveWindow(), main->Handle());
    // Reads through the window DC, which covers the caption area; a client DC could not reach
    // those pixels. The point 300, 10 lies in the 500-wide main form's caption, and 60, 10 lies in
    // the minimized form's small caption.
    auto captionAt = [](win::HWND h, int x, int y) {
        win::HDC dc = win::GetWindowDC(h);
        win::COLORREF c = win::GetPixel(dc, x, y);
        win::ReleaseDC(h, dc);
        return c;
    };
    EXPECT_EQ(captionAt(main->Handle(), 300, 10), win::GetSysColor(win::COLOR_ACTIVECAPTION));
    EXPECT_EQ(captionAt(other->Handle(), 60, 10), win::GetSysColor(win::COLOR_INACTIVECAPTION));
    EXPECT_EQ(bar->Top(), barTop) << "the aligned control keeps its place for the restoring";
    delete other;
    delete main;
}

// The robot's steps run only once ShowModal starts its loop: first the screenshot, then the click
// on OK. The expected Log puts create, show and activate before the click, then closequery and
// close, and hide before deactivate at the very end.
TEST_F(UiTest, ModalResultIsSetBeforeOnClickAndFormEventsRunInOrder) {
    auto* form = Make<TfrmSample>(Application);
    TRobot robot;
    robot.Do([&] { TRobot::Screenshot("/tmp/vcl-sample-form.png", form->Handle()); });
    robot.Click(TBy::Name("btnOk"), TBy::Caption("Sample"));
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_EQ(form->Log, (std::vector<std::string>{"create", "show", "activate", "click ok, result 1", "closequery",
                                                   "close", "hide", "deactivate"}));
    EXPECT_FALSE(form->Visible());
}

// With AllowClose false, the click on Cancel reaches OnCloseQuery, which refuses. The Do step then
// expects the form still visible with ModalResult back at mrNone, and it allows closing. After
// that, Escape ends the loop with mrCancel.
TEST_F(UiTest, RefusedCloseQueryKeepsTheModalLoopRunning) {
    auto* form = Make<TfrmSample>(Application);
    form->AllowClose = false;
    TRobot robot;
    robot.Click(TBy::Name("btnCancel"));
    robot.Do([&] {
        EXPECT_TRUE(form->Visible());
        EXPECT_EQ(form->ModalResult(), mrNone);
        form->AllowClose = true;
    });
    robot.Key(win::VK_ESCAPE);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(robot.Done()) << robot.Describe();
}

// The dialog's parent window is the main form's handle. OnNextModal runs once the modal window is
// up, and records whether the main form was disabled at that moment. After the loop the main form
// must be enabled again.
TEST_F(UiTest, ShowModalDisablesTheOtherWindowsUntilItEnds) {
    auto* main = Make<TForm>(Application);
    main->SetCaption("Main");
    main->Show();
    auto* dialog = Make<TfrmSample>(Application);
    dialog->SetParentWindow(main->Handle());
    TRobot robot;
    bool sawDisabled = false;
    robot.OnNextModal([&](win::HWND modal) {
        EXPECT_EQ(modal, dialog->Handle());
        EXPECT_EQ(win::GetParent(modal), main->Handle());
        sawDisabled = !win::IsWindowEnabled(main->Handle());
    });
    robot.Key(win::VK_RETURN); // the default button
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(sawDisabled);
    EXPECT_TRUE(win::IsWindowEnabled(main->Handle()));
    // ShowModal on a form that is already showing throws EInvalidOperation instead of starting a
    // second loop.
    EXPECT_THROW({ main->ShowModal(); }, rtl::EInvalidOperation); // already visible
}

// While the modal dialog itself is disabled, a passing form is shown and then hidden. No enabled
// window is left to take the activation, so none is active when the loop ends. The main form must
// still be active after ShowModal returns.
TEST_F(UiTest, TheWindowActiveBeforeAModalFormIsActiveAfterIt) {
    auto* main = Make<TForm>(Application);
    main->SetCaption("Main");
    main->Show();
    ASSERT_EQ(win::GetActiveWindow(), main->Handle());
    auto* dialog = Make<TfrmSample>(Application);
    dialog->SetParentWindow(main->Handle());
    TRobot robot;
    // A window of the loop's own that hides while every other is disabled leaves none active.
    robot.OnNextModal([&](win::HWND modal) {
        auto* passing = Make<TForm>(Application);
        passing->Show();
        win::EnableWindow(modal, false);
        passing->Hide();
        win::EnableWindow(modal, true);
        EXPECT_EQ(win::GetActiveWindow(), nullptr);
        delete passing;
        // The loop ends from code, with no click that would activate the dialog.
        dialog->SetModalResult(mrOk);
        // The loop is ended from code, so this posted empty message gives it something to wake on
        // and notice the ModalResult that was just set.
        win::PostMessage(modal, win::WM_NULL, 0, 0);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_EQ(win::GetActiveWindow(), main->Handle());
}

// Table of close action against the expected state after Close. caHide hides the form, caNone
// keeps it shown, caMinimize keeps it Visible but minimized, and caFree destroys it.
TEST_F(UiTest, CloseActionsOfAModelessForm) {
    struct Case {
        TCloseAction Action;
        bool Visible, Freed;
    } cases[] = {
        {TCloseAction::caHide, false, false},
        {TCloseAction::caNone, true, false},
        {TCloseAction::caMinimize, true, false},
        {TCloseAction::caFree, false, true},
    };
    for (auto& c : cases) {
        auto* form = Make<TfrmSample>(Application);
        bool freed = false;
        // OnDestroy is the only sign that caFree destroyed the form, because the pointer must not
        // be touched after that.
        form->OnDestroy = [&](TObject*) { freed = true; };
        form->CloseAction = c.Action;
        form->Show();
        form->Close();
        Application->ProcessMessages(); // a freed form goes once the queued messages ran
        EXPECT_EQ(freed, c.Freed) << int(c.Action);
        // Only forms that were not freed are deleted here; a caFree form is already gone.
        if (!freed) {
            EXPECT_EQ(form->Visible(), c.Visible) << int(c.Action);
            if (c.Action == TCloseAction::caMinimize) {
                EXPECT_EQ(form->WindowState(), TWindowState::wsMinimized);
            }
            delete form;
        }
    }
}

// Starting order: btnLast (tab order 0), btnOk, btnApply (disabled), btnCancel, btnHidden (not
// visible). Focus starts on btnLast. Three Tabs give btnOk, then btnCancel because Apply is
// skipped, then btnLast because the hidden button is skipped and the order wraps. Shift+Tab goes
// back to btnCancel.
TEST_F(UiTest, TabMovesThroughFocusableControlsInTabOrderBothWays) {
    auto* form = Make<TfrmSample>(Application);
    auto* hidden = form->AddButton("btnHidden", "Hidden", 8);
    hidden->SetVisible(false);
    form->btnApply->SetEnabled(false);
    auto* last = form->AddButton("btnLast", "Last", 8);
    last->SetTop(40);
    // Setting tab order 0 moves btnLast ahead of the buttons made before it.
    last->SetTabOrder(0); // first in the order now
    std::vector<std::string> seen;
    TRobot robot;
    // The focus is read inside a robot step, so each entry shows the focus at that point of the
    // key sequence, with "-" when no control is active.
    auto note = [&] {
        robot.Do([&] { seen.push_back(Screen->ActiveControl() ? Screen->ActiveControl()->Name() : "-"); });
    };
    note();
    for (int i = 0; i < 3; ++i) {
        robot.Key(win::VK_TAB);
        note();
    }
    // The second argument is the Shift flag, so this is Shift+Tab.
    robot.Key(win::VK_TAB, true);
    note();
    robot.Key(win::VK_ESCAPE);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(seen, (std::vector<std::string>{"btnLast", "btnOk", "btnCancel", "btnLast", "btnCancel"}));
}

// Alt+A both moves the focus to Apply and clicks it, which is the first "apply". Enter with Apply
// focused clicks Apply again, the second one, and does not go to the default. Once OK has the
// focus, Enter clicks OK and ends the loop with mrOk.
TEST_F(UiTest, EnterClicksTheFocusedButtonElseTheDefaultAndAltLetterItsAccelerator) {
    auto* form = Make<TfrmSample>(Application);
    TRobot robot;
    robot.Key('A', false, false, true); // Alt+A: &Apply
    robot.Do([&] { EXPECT_EQ(form->ActiveControl(), form->btnApply); });
    robot.Key(win::VK_RETURN); // Apply has the focus: it takes Enter
    robot.Do([&] { form->btnOk->SetFocus(); });
    robot.Key(win::VK_RETURN);
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(std::count(form->Log.begin(), form->Log.end(), "apply"), 2);
}

// A page of a wizard: labels whose mnemonics name the control made after them, and buttons that
// share their letters.
class TfrmWizardPage : public TForm {
public:
    // Each label is made just before the control it names, inside pnlPage. The class combo box is
    // a drop-down list, the type combo box is editable and holds "Integer", and the Back and Next
    // buttons have mnemonics of their own. Next counts its clicks in NextClicks. The form opens
    // with the focus on edtName.
    explicit TfrmWizardPage(TComponent* AOwner) : TForm(AOwner) {
        TLoadingBracket loading(this);
        SetName("frmWizardPage");
        SetCaption("Wizard");
        SetBorderStyle(TFormBorderStyle::bsDialog);
        SetClientSize(300, 200);
        pnlPage = Add<TPanel>(this, "pnlPage", 0, 0, 300, 150);
        Add<TLabel>(pnlPage, "lblClass", 8, 8, 60, 13)->SetCaption("&Class:");
        cbxClass = Add<TComboBox>(pnlPage, "cbxClass", 80, 8, 120, 21);
        cbxClass->SetStyle(TComboBoxStyle::csDropDownList);
        Add<TLabel>(pnlPage, "lblName", 8, 40, 60, 13)->SetCaption("&Name:");
        edtName = Add<TEdit>(pnlPage, "edtName", 80, 40, 120, 21);
        Add<TLabel>(pnlPage, "lblType", 8, 72, 60, 13)->SetCaption("&Type:");
        cbxType = Add<TComboBox>(pnlPage, "cbxType", 80, 72, 120, 21);
        auto* hidden = Add<TPanel>(pnlPage, "pnlHidden", 8, 100, 100, 40);
        Add<TLabel>(hidden, "lblHidden", 4, 4, 60, 13)->SetCaption("&Hidden:");
        Add<TEdit>(hidden, "edtHidden", 4, 20, 60, 21);
        // The panel is hidden after its children are made, so the &Hidden label and its edit
        // cannot be reached.
        hidden->SetVisible(false);
        btnBack = Add<TButton>(this, "btnBack", 60, 160, 75, 25);
        btnBack->SetCaption("&Back");
        btnNext = Add<TButton>(this, "btnNext", 140, 160, 75, 25);
        btnNext->SetCaption("&Next");
        btnNext->OnClick = [this](TObject*) { ++NextClicks; };
        auto* cancel = Add<TButton>(this, "btnCancel", 220, 160, 75, 25);
        cancel->SetCaption("Cancel");
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        cbxType->SetText("Integer");
        SetActiveControl(edtName);
    }

    // Every control is owned by the form, whatever parent it gets, so deleting the form frees all
    // of them.
    template <class C>
    C* Add(TWinControl* Parent, const char* Name, int L, int T, int W, int H) {
        auto* c = new C(this);
        c->SetName(Name);
        c->SetParent(Parent);
        c->SetBounds(L, T, W, H);
        return c;
    }

    TPanel* pnlPage = nullptr;
    TComboBox* cbxClass = nullptr;
    TEdit* edtName = nullptr;
    TComboBox* cbxType = nullptr;
    TButton* btnBack = nullptr;
    TButton* btnNext = nullptr;
    int NextClicks = 0;
};

// The cases run one after another in a single modal loop. A null FocusBefore keeps the focus where
// the previous case left it. For example, from cbxClass, Alt+N meets lblName before btnNext and
// goes to edtName. From edtName, the next taker of N is btnNext, which is clicked and raises
// NextClicks to 1.
TEST_F(UiTest, MnemonicsGoToTheFirstTakerAfterTheFocusAndLabelsHandOnToTheirControl) {
    auto* form = Make<TfrmWizardPage>(Application);
    struct TCase {
        const char* What;
        TWinControl* FocusBefore; // null: where the step before left it
        char Key;
        bool Alt;
        TWinControl* FocusAfter;
        int NextClicks;
    } cases[] = {
        {"Alt+C on a label goes to the control after it", form->edtName, 'C', true, form->cbxClass, 0},
        {"Alt+N from the class box: the name label comes first", nullptr, 'N', true, form->edtName, 0},
        {"Alt+N from the name edit: the Next button comes first", nullptr, 'N', true, form->btnNext, 1},
        {"Alt+T goes to the editable combo box", form->btnBack, 'T', true, form->cbxType, 1},
        {"Alt+H of a hidden label does nothing", form->edtName, 'H', true, form->edtName, 1},
        {"a plain letter on a button is its mnemonic", form->btnBack, 'N', false, form->btnNext, 2},
        {"a plain letter on a button reaches a label too", form->btnBack, 'C', false, form->cbxClass, 2},
        {"a plain letter in an edit is typed", form->edtName, 'N', false, form->edtName, 2},
    };
    std::vector<std::string> wrong;
    TRobot robot;
    for (const TCase& c : cases) {
        // The target control is captured by value, because the step runs later, once ShowModal is
        // pumping.
        if (c.FocusBefore) robot.Do([f = c.FocusBefore] { f->SetFocus(); });
        robot.Key(unsigned(c.Key), false, false, c.Alt);
        // Mismatches are collected into wrong with each case's name, so a failure names the step
        // that went astray; wrong is checked only after the loop.
        robot.Do([&, c] {
            TWinControl* now = form->ActiveControl();
            if (now != c.FocusAfter || form->NextClicks != c.NextClicks)
                wrong.push_back(std::string(c.What) + ": focus on " + (now ? now->Name() : "-") + ", " +
                                std::to_string(form->NextClicks) + " clicks of Next");
        });
    }
    // The last case typed a plain 'n' into edtName, and no other case typed into it, so its text
    // is exactly "n".
    robot.Do([&] { EXPECT_EQ(form->edtName->Text(), "n"); });
    robot.Key(win::VK_ESCAPE);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

// Alt+B clicks Back, whose handler opens a confirmation box that runs its own modal loop, so the
// next key goes to the box. A plain N answers No. The second Alt+B opens the box again, and Alt+Y
// answers Yes. Escape then closes the wizard, and the answers are mrNo then mrYes.
TEST_F(UiTest, AMnemonicWorksInTheBoxThatAMnemonicOpened) {
    auto* form = Make<TfrmWizardPage>(Application);
    std::vector<int> answers;
    form->btnBack->OnClick = [&](TObject*) {
        answers.push_back(MessageDlg("Go back?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0));
    };
    TRobot robot;
    robot.Key('B', false, false, true); // Alt+B: Back, which asks
    robot.Key('N');                     // a plain N in the box
    robot.Key('B', false, false, true);
    robot.Key('Y', false, false, true); // Alt+Y in the box
    robot.Key(win::VK_ESCAPE);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_EQ(answers, (std::vector<int>{mrNo, mrYes}));
}

// Tab from edtName reaches cbxType and selects all of its text, "Integer", so typing "Word"
// replaces it. Alt+N clicks Next and takes the focus, and Alt+T comes back to the combo box with
// its new text, "Word", selected.
TEST_F(UiTest, TabOrAMnemonicIntoAnEditableComboBoxChoosesItsText) {
    auto* form = Make<TfrmWizardPage>(Application);
    TRobot robot;
    robot.Key(win::VK_TAB); // from the name edit
    robot.Do([&] {
        EXPECT_EQ(form->ActiveControl(), form->cbxType);
        EXPECT_EQ(form->cbxType->SelText(), "Integer");
    });
    robot.Type("Word");
    robot.Do([&] { EXPECT_EQ(form->cbxType->Text(), "Word"); });
    robot.Key('N', false, false, true);
    robot.Key('T', false, false, true);
    robot.Do([&] { EXPECT_EQ(form->cbxType->SelText(), "Word"); });
    robot.Key(win::VK_ESCAPE);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(robot.Done()) << robot.Describe();
}

// With wParam 0 the message moves the focus forward, from OK to Apply. With 1 it moves back to OK.
// With lParam 1, wParam is taken as the handle of the control to focus, here Cancel.
TEST_F(UiTest, NextDialogControlMessageMovesTheFocusLikeTab) {
    auto* form = Make<TfrmSample>(Application);
    form->Show();
    EXPECT_TRUE(Application->Active());
    EXPECT_EQ(form->ActiveControl(), form->btnOk);
    win::SendMessage(form->Handle(), win::WM_NEXTDLGCTL, 0, 0);
    EXPECT_EQ(form->ActiveControl(), form->btnApply);
    win::SendMessage(form->Handle(), win::WM_NEXTDLGCTL, 1, 0);
    EXPECT_EQ(form->ActiveControl(), form->btnOk);
    win::SendMessage(form->Handle(), win::WM_NEXTDLGCTL, win::WPARAM(form->btnCancel->Handle()), 1);
    EXPECT_TRUE(form->btnCancel->Focused());
    delete form;
}

// With KeyPreview on, the form's OnKeyPress sees each key before the focused button. The form
// zeroes 'x', so the button logs 'a' and never gets 'x'.
TEST_F(UiTest, KeyPreviewLetsTheFormSeeAndSwallowKeysFirst) {
    auto* form = Make<TfrmSample>(Application);
    std::vector<std::string> log;
    form->SetKeyPreview(true);
    form->OnKeyPress = [&](TObject*, char& Key) {
        log.push_back(std::string("form ") + Key);
        if (Key == 'x') Key = 0;
    };
    form->btnApply->OnKeyPress = [&](TObject*, char& Key) { log.push_back(std::string("button ") + Key); };
    TRobot robot;
    robot.Do([&] { form->btnApply->SetFocus(); });
    robot.Type("ax");
    robot.Key(win::VK_ESCAPE);
    form->ShowModal();
    EXPECT_EQ(log, (std::vector<std::string>{"form a", "button a", "form x"}));
}

// Each case fixes a child's expected rectangle before and after the form grows from 400 by 300 to
// 500 by 400. Children align in the order made: top takes 0 to 30, bottom 280 to 300, left the
// strip 0 to 50 between them, and right 340 to 400. Client fills the rest, 50, 30 to 340, 280.
TEST_F(UiTest, AlignPlacesChildrenSideBySideAndFollowsTheParentSize) {
    auto* form = BareForm(0, 0, 400, 300);
    struct Case {
        const char* Name;
        TAlign Align;
        int Size;
        TRect Want, WantAfterResize;
    } cases[] = {
        {"top", TAlign::alTop, 30, Rect(0, 0, 400, 30), Rect(0, 0, 500, 30)},
        {"bottom", TAlign::alBottom, 20, Rect(0, 280, 400, 300), Rect(0, 380, 500, 400)},
        {"left", TAlign::alLeft, 50, Rect(0, 30, 50, 280), Rect(0, 30, 50, 380)},
        {"right", TAlign::alRight, 60, Rect(340, 30, 400, 280), Rect(440, 30, 500, 380)},
        {"client", TAlign::alClient, 0, Rect(50, 30, 340, 280), Rect(50, 30, 440, 380)},
    };
    std::vector<TControl*> made;
    {
        TLoadingBracket loading(form);
        for (auto& c : cases) {
            auto* child = new TCustomControl(form);
            child->SetName(c.Name);
            // Every child starts at 5, 5 with its Size as both width and height, so the top child
            // is 5, 5 to 35, 35 until alignment runs.
            child->SetBounds(5, 5, c.Size, c.Size);
            child->SetAlign(c.Align);
            child->SetParent(form);
            made.push_back(child);
        }
        // Nothing moves while loading.
        EXPECT_EQ(made[0]->BoundsRect(), Rect(5, 5, 35, 35));
    }
    form->Show();
    for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->BoundsRect(), cases[i].Want) << cases[i].Name;
    form->SetBounds(0, 0, 500, 400);
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->BoundsRect(), cases[i].WantAfterResize) << cases[i].Name;
    // Hiding the top control gives its room to the others.
    made[0]->SetVisible(false);
    EXPECT_EQ(made[2]->BoundsRect(), Rect(0, 0, 50, 380));
}

// No modal loop runs here. The robot's click is answered while the test pumps ProcessMessages
// itself, and the cap of 1000 rounds lets the test fail rather than spin forever if the click
// never comes.
TEST_F(UiTest, PollingWaitIsAnsweredByTheRobot) {
    auto* form = Make<TfrmSample>(Application);
    form->Show();
    bool applied = false;
    form->btnApply->OnClick = [&](TObject*) { applied = true; };
    TRobot robot;
    robot.Click(TBy::Caption("Apply"));
    int polls = 0;
    while (!applied && polls < 1000) {
        Application->ProcessMessages();
        ++polls;
    }
    EXPECT_TRUE(applied);
    delete form;
}

// The Apply handler throws. The robot reads the error box's caption and message text, answers it
// with OK, and then clicks btnOk. ShowModal returning mrOk proves the loop survived the exception.
// The test expects the message with a full stop added and the caption "Tests".
TEST_F(UiTest, ExceptionInAHandlerShowsTheErrorBoxAndTheLoopGoesOn) {
    auto* form = Make<TfrmSample>(Application);
    form->ApplyThrows = true;
    std::string boxText, boxCaption;
    TRobot robot;
    robot.Click(TBy::Name("btnApply"));
    robot.OnNextModal([&](win::HWND box) {
        boxCaption = win::GetWindowText(box);
        boxText = TRobot::ChildText(box, "Message");
    });
    robot.AnswerNextModal(TBy::Caption("OK"));
    robot.Click(TBy::Name("btnOk"));
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(boxText, "The settings cannot be applied.");
    EXPECT_EQ(boxCaption, "Tests");
    // A silent abort shows nothing; OnException takes over the box.
    std::string handled;
    // From here on, OnException receives exceptions from handlers in place of the error box, so no
    // box needs an answer in the rest of the test.
    Application->OnException = [&](TObject*, const std::exception& E) { handled = E.what(); };
    // Abort is silent: the test expects it to reach neither a box nor OnException, so handled
    // stays empty.
    form->btnApply->OnClick = [](TObject*) { rtl::Abort(); };
    robot.Click(TBy::Name("btnApply"));
    robot.Click(TBy::Name("btnOk"));
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(handled, "");
    // An ordinary exception goes to OnException, which records its what() text.
    form->btnApply->OnClick = [](TObject*) { throw rtl::EConvertError("bad number"); };
    robot.Click(TBy::Name("btnApply"));
    robot.Click(TBy::Name("btnOk"));
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(handled, "bad number");
}

TEST_F(UiTest, HourglassCursorShowsAtOnceAndGoesBack) {
    // The cursor is read right after each SetCursor, with no messages pumped in between, so the
    // change has to show at once.
    auto cursorId = [] {
        win::CursorInfo info;
        win::GetCursorInfoOf(win::GetCursor(), &info);
        return info.stockId;
    };
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(cursorId(), 32514);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(cursorId(), 32512);
}

// The hint splits at '|': the short part goes to the hint window, and the long part is what
// Application->Hint holds when OnHint runs. After 400 ms on the button no hint may show yet. After
// 200 ms more the hint window must be visible with "Apply now".
TEST_F(UiTest, HintShowsAfterThePauseAndOnHintGetsTheLongText) {
    auto* form = Make<TfrmSample>(Application);
    form->btnApply->SetHint("Apply now|Applies the settings without closing");
    form->btnApply->SetShowHint(true);
    std::vector<std::string> hints;
    Application->OnHint = [&](TObject*) { hints.push_back(Application->Hint()); };
    form->Show();
    TRobot robot;
    robot.MoveTo(TBy::Name("btnApply"));
    robot.Wait(400);
    // The flag starts true, so the expectation also fails if the Do step never ran.
    bool early = true;
    robot.Do([&] { early = Application->HintWindow() && win::IsWindowVisible(Application->HintWindow()->Handle()); });
    robot.Wait(200);
    robot.Do([] {});
    ASSERT_TRUE(testing_support::PlayOut(robot, 50)) << robot.Describe();
    EXPECT_FALSE(early);
    ASSERT_NE(Application->HintWindow(), nullptr);
    EXPECT_TRUE(win::IsWindowVisible(Application->HintWindow()->Handle()));
    EXPECT_EQ(Application->HintWindow()->Caption(), "Apply now");
    EXPECT_EQ(hints, (std::vector<std::string>{"Applies the settings without closing"}));
    delete form;
}

// The timer follows the test clock, not real time. Advancing 250 ms covers two 100 ms intervals
// yet gives one tick, since only one tick is pending at a time. Another 100 ms gives the second.
// Once the timer is disabled, 500 ms add nothing.
TEST_F(UiTest, TimerRunsOnTheTestClock) {
    int ticks = 0;
    auto* timer = new TTimer(Application);
    timer->SetInterval(100);
    timer->SetOnTimer([&](TObject*) { ++ticks; });
    TRobot::AdvanceClock(250);
    Application->ProcessMessages();
    EXPECT_EQ(ticks, 1); // one pending tick at a time
    TRobot::AdvanceClock(100);
    Application->ProcessMessages();
    EXPECT_EQ(ticks, 2);
    timer->SetEnabled(false);
    TRobot::AdvanceClock(500);
    Application->ProcessMessages();
    EXPECT_EQ(ticks, 2);
}

// A window made with the default window procedure becomes the application's handle, and the test
// expects forms shown afterwards to have it as their parent window. The tracking limits clamp the
// size: asking for 1000 by 50 gives a width of 400 (the maximum) and a height of 150 (the
// minimum).
TEST_F(UiTest, FormsBelongToTheApplicationWindowAndKeepTheirLimits) {
    // The host's main window, made by another program's code.
    win::WNDCLASS wc;
    wc.lpfnWndProc = &win::DefWindowProc;
    wc.lpszClassName = "THostWindow";
    win::RegisterClass(&wc);
    win::HWND host = win::CreateWindowEx(0, "THostWindow", "Host", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 0, 0,
                                         600, 400, nullptr, nullptr, nullptr, nullptr);
    Application->SetHandle(host); // a library's application takes the host's window
    auto* form = Make<TfrmSample>(Application);
    form->SetBorderStyle(TFormBorderStyle::bsSizeable);
    form->SetTrackingLimits(200, 150, 400, 300);
    form->SetFormStyle(TFormStyle::fsStayOnTop);
    form->Show();
    EXPECT_EQ(win::GetParent(form->Handle()), host);
    EXPECT_TRUE(win::GetWindowLong(form->Handle(), win::GWL_EXSTYLE) & win::WS_EX_TOPMOST);
    form->SetBounds(0, 0, 1000, 50);
    EXPECT_EQ(form->Width(), 400);
    EXPECT_EQ(form->Height(), 150);
    // Screen centre for the dialog.
    auto* centred = Make<TfrmSample>(nullptr);
    centred->Show();
    EXPECT_EQ(centred->Left(), (Screen->Width() - centred->Width()) / 2);
    delete centred;
    delete form;
    // The application's handle is cleared before the host window is destroyed, so later tests do
    // not use a dead window.
    Application->SetHandle(nullptr);
    win::DestroyWindow(host);
}

// The first form made by CreateForm becomes MainForm, and Run pumps until it closes. The robot
// maximizes the form, and the first idle call checks the maximized state and closes the form. That
// ends Run, and OnIdle is called only once. Setting Done to false does not bring another idle
// call.
TEST_F(UiTest, RunEndsWhenTheMainFormClosesAndIdlesBetweenMessages) {
    auto* main = Application->CreateForm<TfrmSample>();
    EXPECT_EQ(Application->MainForm(), main);
    std::vector<std::string> sizes;
    main->OnResize = [&](TObject*) { sizes.push_back(std::to_string(main->ClientWidth())); };
    int idles = 0;
    // Once everything waiting has run, the loop idles; the idle handler closes the main form.
    Application->OnIdle = [&](TObject*, bool& Done) {
        if (++idles == 1) {
            EXPECT_EQ(main->WindowState(), TWindowState::wsMaximized);
            main->Close();
        }
        Done = false;
    };
    TRobot robot;
    robot.Do([&] { main->SetWindowState(TWindowState::wsMaximized); });
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_EQ(idles, 1);
    EXPECT_FALSE(sizes.empty());
    EXPECT_EQ(main->Log.front(), "create");
}

// TPage records every ShowControl call and passes it on to the base. Showing the hidden button
// asks its parent inner with the button, and inner in turn asks outer with inner, so each parent
// is asked about its direct child.
TEST_F(UiTest, ShowControlAsksEveryParentToBringTheControlForward) {
    struct TPage : TCustomControl {
        using TCustomControl::TCustomControl;
        std::vector<TControl*> Asked;
        void ShowControl(TControl* AControl) override {
            Asked.push_back(AControl);
            TCustomControl::ShowControl(AControl);
        }
    };
    auto* form = Make<TForm>(Application);
    auto* outer = new TPage(form);
    outer->SetParent(form);
    auto* inner = new TPage(form);
    inner->SetParent(outer);
    auto* button = new TButton(form);
    button->SetParent(inner);
    button->SetVisible(false);
    button->Show();
    EXPECT_TRUE(button->Visible());
    EXPECT_EQ(inner->Asked, (std::vector<TControl*>{button}));
    EXPECT_EQ(outer->Asked, (std::vector<TControl*>{inner}));
    delete form;
}

// Each case lists the style bits and extended bits that must be set and those that must be clear.
// NotWantedEx defaults to 0, so most cases forbid no extended bit. The help cases show that the
// sizeable form with a minimize box gets no context help, and that without biSystemMenu there is
// neither a system menu nor help.
TEST_F(UiTest, BorderStylesAndIconsGiveTheWindowItsFrame) {
    using namespace win;
    struct Case {
        TFormBorderStyle Style;
        TBorderIcons Icons;
        DWORD Want, WantEx, NotWanted, NotWantedEx = 0;
    } cases[] = {
        {TFormBorderStyle::bsNone, biSystemMenu, WS_POPUP, 0, WS_CAPTION | WS_THICKFRAME},
        {TFormBorderStyle::bsSingle, biSystemMenu | biMinimize, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0,
         WS_THICKFRAME | WS_MAXIMIZEBOX},
        {TFormBorderStyle::bsSizeable, biSystemMenu | biMinimize | biMaximize,
         WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, WS_POPUP},
        {TFormBorderStyle::bsDialog, biSystemMenu | biMinimize, WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME,
         WS_THICKFRAME | WS_MINIMIZEBOX},
        {TFormBorderStyle::bsToolWindow, biSystemMenu, WS_CAPTION, WS_EX_TOOLWINDOW, WS_THICKFRAME},
        {TFormBorderStyle::bsSizeable, 0, WS_CAPTION | WS_THICKFRAME, 0, WS_SYSMENU | WS_MINIMIZEBOX},
        // "?" only where neither minimize nor maximize stands, and only with the system menu.
        {TFormBorderStyle::bsDialog, biSystemMenu | biHelp, WS_CAPTION | WS_SYSMENU,
         WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP, WS_THICKFRAME},
        {TFormBorderStyle::bsDialog, biSystemMenu | biMinimize | biHelp, WS_CAPTION | WS_SYSMENU,
         WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP, WS_MINIMIZEBOX},
        {TFormBorderStyle::bsSingle, biSystemMenu | biHelp, WS_CAPTION | WS_SYSMENU, WS_EX_CONTEXTHELP,
         WS_MINIMIZEBOX | WS_MAXIMIZEBOX},
        {TFormBorderStyle::bsSizeable, biSystemMenu | biMinimize | biHelp, WS_MINIMIZEBOX, 0, 0, WS_EX_CONTEXTHELP},
        {TFormBorderStyle::bsSingle, biHelp, WS_CAPTION, 0, WS_SYSMENU, WS_EX_CONTEXTHELP},
    };
    for (auto& c : cases) {
        auto* form = Make<TForm>(nullptr);
        form->SetBorderStyle(c.Style);
        form->SetBorderIcons(c.Icons);
        form->SetCaption("Frame");
        form->Show();
        DWORD style = DWORD(GetWindowLong(form->Handle(), GWL_STYLE));
        DWORD ex = DWORD(GetWindowLong(form->Handle(), GWL_EXSTYLE));
        EXPECT_EQ(style & c.Want, c.Want) << int(c.Style) << " icons " << c.Icons;
        EXPECT_EQ(ex & c.WantEx, c.WantEx) << int(c.Style);
        EXPECT_EQ(style & c.NotWanted, 0u) << int(c.Style) << " icons " << c.Icons;
        EXPECT_EQ(ex & c.NotWantedEx, 0u) << int(c.Style) << " icons " << c.Icons;
        // Changing the style afterwards makes the window again, still showing.
        form->SetBorderStyle(TFormBorderStyle::bsSingle);
        EXPECT_TRUE(IsWindowVisible(form->Handle()));
        EXPECT_EQ(GetWindowText(form->Handle()), "Frame");
        delete form;
    }
}

TEST_F(UiTest, TheHelpBoxThenAClickOnAControlOpensItsHelpContext) {
    using namespace win;
    // The help file is registered with contexts 10 and 55, and the help calls the application
    // makes are recorded for the checks at the end.
    PutHelpFile("C:\\APP\\APP.HLP", {10, 55});
    Application->SetHelpFile("C:\\APP\\APP.HLP");
    auto* form = Make<TForm>(Application);
    form->SetBorderStyle(TFormBorderStyle::bsDialog);
    form->SetBorderIcons(biSystemMenu | biHelp);
    form->SetBounds(100, 100, 300, 200);
    form->SetHelpContext(10);
    auto* edit = new TButton(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 75, 25);
    edit->SetHelpContext(55);
    auto* plain = new TButton(form);
    plain->SetParent(form);
    plain->SetBounds(10, 50, 75, 25);
    form->Show();
    RECT r;
    GetWindowRect(form->Handle(), &r);
    TRobot robot;
    // "?" sits left of the close box; then a click on each button in turn.
    for (TButton* target : {edit, plain}) {
        robot.Do([&, target] {
            PostMouseInput(WM_LBUTTONDOWN, POINT{r.left + 269, r.top + 12});
            PostMouseInput(WM_LBUTTONUP, POINT{r.left + 269, r.top + 12});
            RECT b;
            GetWindowRect(target->Handle(), &b);
            PostMouseInput(WM_LBUTTONDOWN, POINT{b.left + 5, b.top + 5});
            PostMouseInput(WM_LBUTTONUP, POINT{b.left + 5, b.top + 5});
        });
        robot.Wait(1000);
    }
    EXPECT_TRUE(PlayOut(robot, 20)) << robot.Describe();
    const auto& calls = RecordedHelpCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Command, HELP_CONTEXT);
    EXPECT_EQ(calls[0].Data, 55u);
    // edit has context 55, and plain has none, so it falls back to the form's 10.
    EXPECT_EQ(calls[1].Data, 10u) << "a control without a context takes its form's";
    delete form;
}

TEST_F(UiTest, TabAndArrowsShowTheFocusWhereItIsAndTheDefaultButtonMovesWithIt) {
    using namespace win;
    auto* form = Make<TForm>(Application);
    form->SetBorderStyle(TFormBorderStyle::bsDialog);
    form->SetBounds(100, 100, 320, 160);
    // Every button sits in the row at top 90, and its name is also its caption.
    auto button = [&](const char* name, int left, bool isDefault) {
        auto* b = new TButton(form);
        b->SetName(name);
        b->SetParent(form);
        b->SetCaption(name);
        b->SetBounds(left, 90, 75, 25);
        b->SetDefault(isDefault);
        return b;
    };
    TButton* ok = button("OK", 10, true);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 120, 21);
    auto* check = new TCheckBox(form);
    check->SetParent(form);
    check->SetCaption("Backup");
    check->SetBounds(10, 40, 100, 17);
    TButton* cancel = button("Cancel", 90, false);
    TButton* help = button("Help", 170, false);
    // The tab order runs OK, edit, check, Cancel, Help.
    ok->SetTabOrder(0);
    form->Show();
    Application->ProcessMessages();

    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // A button's state from its pixels: 'F' focus rectangle and frame, 'D' the default's frame
    // alone, '-' neither.
    auto buttonState = [&](TButton* b) {
        bool frame = ClientPixel(b, 0, 0) == RGB(0, 0, 0);
        bool focus = ClientPixel(b, 4, 4) != face || ClientPixel(b, 5, 4) != face;
        return std::string(1, focus ? (frame ? 'F' : '?') : (frame ? 'D' : '-'));
    };
    // The check box's focus rectangle runs above its caption.
    auto checkFocus = [&] {
        for (int x = 16; x < 40; ++x)
            if (ClientPixel(check, x, 1) != face) return std::string("F");
        return std::string("-");
    };
    auto state = [&] { return buttonState(ok) + checkFocus() + buttonState(cancel) + buttonState(help); };
    // Which buttons painted, 'O', 'C', 'H' or '-' each: only those whose look changed.
    auto paints = [&] {
        std::vector<int> n;
        for (TButton* b : {ok, cancel, help}) n.push_back(PaintCountsOf(b->Handle()).client);
        return n;
    };
    // A button counts as painted when its client paint count changed since the counts in before
    // were taken; the letter comes from "OCH" by the button's position.
    auto painted = [&](const std::vector<int>& before) {
        const std::vector<int> after = paints();
        std::string s;
        for (std::size_t i = 0; i < after.size(); ++i) s += after[i] == before[i] ? '-' : "OCH"[i];
        return s;
    };
    struct Step {
        UINT Key;
        bool Shift;
        TWinControl* Focused;
        const char* Shows;   // OK, check box, Cancel, Help
        const char* Painted; // OK, Cancel, Help
    };
    // Read each step as focus, look and repaints. Tab from OK to edit turns OK from 'F' to 'D',
    // and only OK repaints. Tab to Cancel moves the default frame along with the focus, so OK
    // loses its frame and OK and Cancel repaint. Left from Cancel to the check box gives the frame
    // back to OK.
    const Step steps[] = {
        {0, false, ok, "F---", "---"},          {VK_TAB, false, edit, "D---", "O--"},
        {VK_TAB, false, check, "DF--", "---"},  {VK_TAB, false, cancel, "--F-", "OC-"},
        {VK_TAB, false, help, "---F", "-CH"},   {VK_TAB, false, ok, "F---", "O-H"},
        {VK_TAB, true, help, "---F", "O-H"},    {VK_UP, false, cancel, "--F-", "-CH"},
        {VK_LEFT, false, check, "DF--", "OC-"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        const std::vector<int> before = paints();
        // Step 0 presses no key; it checks the state right after showing.
        if (s.Key) {
            TRobot robot;
            robot.Key(s.Key, s.Shift);
            PlayOut(robot, 5);
        }
        EXPECT_EQ(form->ActiveControl(), s.Focused) << "step " << i;
        EXPECT_EQ(state(), s.Shows) << "step " << i;
        EXPECT_EQ(painted(before), s.Painted) << "step " << i;
    }
    // Disabled while it has the focus, the check box loses its rectangle.
    check->SetEnabled(false);
    Application->ProcessMessages();
    EXPECT_EQ(state(), "D---");
    delete form;
}

// Each case moves the focus and compares paint counts and every client pixel of both buttons with
// their state before the move. Moving away and back inside one call, or pressing the mouse on
// Other and releasing it outside, must paint nothing. A real move to Other must repaint both
// buttons and change both faces.
TEST_F(UiTest, AFocusThatOnlyPassesThroughAButtonPaintsNothingAndLeavesItsFaceAsItWas) {
    using namespace win;
    auto* form = Make<TForm>(Application);
    form->SetBorderStyle(TFormBorderStyle::bsDialog);
    form->SetBounds(100, 100, 320, 160);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 120, 21);
    auto button = [&](const char* name, int left, bool isDefault) {
        auto* b = new TButton(form);
        b->SetParent(form);
        b->SetCaption(name);
        b->SetBounds(left, 90, 75, 25);
        b->SetDefault(isDefault);
        return b;
    };
    TButton* ok = button("OK", 10, true);
    TButton* other = button("Other", 90, false);
    form->Show();
    form->SetActiveControl(edit);
    Application->ProcessMessages();
    auto face = [](TButton* b) {
        std::vector<COLORREF> px;
        for (int y = 0; y < b->Height(); ++y)
            for (int x = 0; x < b->Width(); ++x) px.push_back(ClientPixel(b, x, y));
        return px;
    };
    const std::vector<COLORREF> okFace = face(ok), otherFace = face(other);
    struct Case {
        const char* Name;
        std::function<void()> Move;
        bool Painted; // both buttons, and each shows another face until the focus is back
    };
    const Case cases[] = {
        {"through the other button", [&] { form->SetActiveControl(other), form->SetActiveControl(edit); }, false},
        {"pressed and let go unseen",
         [&] {
             other->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
             // The button goes up at x 500, outside the 75-wide button, so the press ends without
             // a click.
             other->Perform(WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
             form->SetActiveControl(edit);
         },
         false},
        {"to the other button", [&] { form->SetActiveControl(other); }, true},
    };
    for (const Case& c : cases) {
        const int okPaints = PaintCountsOf(ok->Handle()).client, otherPaints = PaintCountsOf(other->Handle()).client;
        c.Move();
        Application->ProcessMessages();
        EXPECT_EQ(PaintCountsOf(ok->Handle()).client != okPaints, c.Painted) << c.Name;
        EXPECT_EQ(PaintCountsOf(other->Handle()).client != otherPaints, c.Painted) << c.Name;
        EXPECT_EQ(face(ok) != okFace, c.Painted) << c.Name;
        EXPECT_EQ(face(other) != otherFace, c.Painted) << c.Name;
        // Back where it was, each face is as it was first painted.
        form->SetActiveControl(edit);
        Application->ProcessMessages();
        EXPECT_EQ(face(ok), okFace) << c.Name;
        EXPECT_EQ(face(other), otherFace) << c.Name;
    }
    delete form;
}
