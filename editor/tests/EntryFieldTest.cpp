// The entry field through real windows: typing, selection by keys and mouse, scrolling, the
// clipboard, focus checks with their reports, Tab order, and what the field shows.
#include "TestEntryField.h"

#include "editor/ZelExceptions.h"
#include "testing/Clipboard.h"
#include "testing/UiTest.h"
#include "vcl/StdCtrls.h"
#include "win/TestHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace editor;
using editor_test::TTestEntryField;
using testing_support::ClipboardText;
using testing_support::SetClipboardText;
using testing_support::TBy;
using testing_support::TRobot;
using testing_support::UiTest;

namespace {

// Fixture for the tests below. Each test gets a fresh borderless 360 by 220 form and a controller,
// both created in SetUp. TearDown deletes only the form; the controller, fields, labels and
// buttons are all created with the form as their owner argument and are not deleted separately
// here.
class EntryFieldUi : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = vcl::Make<vcl::TForm>(vcl::Application);
        Form->SetBorderStyle(vcl::TFormBorderStyle::bsNone);
        Form->SetBounds(0, 0, 360, 220);
        // The controller is created before any field is added, so every field a test adds already
        // has it on the form.
        Controller = new TZelController(Form);
    }
    void TearDown() override {
        // The form is deleted before the base class tears down.
        delete Form;
        UiTest::TearDown();
    }

    // Every field sits at x 100 with width 150 unless a test asks otherwise. Mode, type and mask
    // go straight to the test field's constructor. The name matters: event and report checks
    // compare sender names such as "efRequired".
    TTestEntryField* AddField(const std::string& Name, std::uint8_t Mode, std::uint8_t Type, const std::string& Mask,
                              int Top, int Width = 150) {
        auto* field = new TTestEntryField(Form, Mode, Type, Mask);
        field->SetName(Name);
        field->SetParent(Form);
        // The field's current height is passed back, so only the position and width change here.
        field->SetBounds(100, Top, Width, field->Height());
        return field;
    }
    // Plays the queued robot steps. On failure the message carries the robot's own description.
    // The ASSERT returns only from this helper, so the calling test still runs its later checks.
    void Run(TRobot& Robot) { ASSERT_TRUE(testing_support::PlayOut(Robot, 100)) << Robot.Describe(); }
    // The client point of a character boundary of the field.
    static win::POINT PointAt(TTestEntryField* Field, int Pos) {
        // x starts one pixel left of the text margin. The width of each character from the first
        // visible one up to Pos is then added. If Pos is not past FirstVisible, x stays at margin
        // minus one. Example: FirstVisible 0 and Pos 1 give margin minus one plus the width of
        // character 0.
        int x = Field->TextMargin() - 1;
        for (int i = Field->FirstVisible(); i < Pos; ++i) {
            win::SIZE size;
            // Each character is measured in its own memory DC with the field's font selected.
            win::HDC dc = win::CreateCompatibleDC(nullptr);
            win::SelectObject(dc, Field->Font()->Handle());
            // Measures one character at index i. Pos must not exceed the length of EditString.
            win::GetTextExtentPoint32(dc, &Field->EditString()[static_cast<std::size_t>(i)], 1, &size);
            win::DeleteDC(dc);
            x += size.cx;
        }
        // y is near the vertical middle of the field, so the click lands on the text row.
        return {x, Field->Height() / 2 - 2};
    }

    vcl::TForm* Form = nullptr;
    TZelController* Controller = nullptr;
};

} // namespace

TEST_F(EntryFieldUi, TypingEditsTheTextWithInsertOverwriteAndDeletion) {
    auto* field = AddField("efName", fmSimple, fdString, "X", 10);
    Form->Show();
    field->SetFocus();
    TRobot robot;
    robot.Type("Hello world");
    robot.Do([&] { EXPECT_EQ(field->EditString(), "Hello world"); });
    // Home then Delete removes the 'H' at 0; the 'J' typed next is inserted there.
    robot.Key(win::VK_HOME);
    robot.Key(win::VK_DELETE);
    robot.Type("J");
    robot.Do([&] { EXPECT_EQ(field->EditString(), "Jello world"); });
    // After the toggle, the 'Y' typed at caret 1 replaces the 'e' instead of pushing it right.
    robot.Key(win::VK_INSERT); // overwrite
    robot.Type("Y");
    robot.Do([&] {
        EXPECT_FALSE(field->InsertMode());
        EXPECT_EQ(field->EditString(), "JYllo world");
    });
    // Insert mode is turned back on before the caret goes to the end.
    robot.Key(win::VK_INSERT);
    robot.Key(win::VK_END);
    // Two backspaces at the end remove "ld". This leaves nine characters with the caret after the
    // last one.
    robot.Key(win::VK_BACK);
    robot.Key(win::VK_BACK);
    robot.Do([&] {
        EXPECT_EQ(field->EditString(), "JYllo wor");
        EXPECT_EQ(field->CaretPos(), 9);
        EXPECT_TRUE(field->GetModified());
    });
    Run(robot);
}

// A printable key bound to a command gives the command and types nothing.
TEST_F(EntryFieldUi, APrintableKeyBoundToACommandDoesNotAlsoType) {
    auto* field = AddField("efName", fmSimple, fdString, "X", 10);
    // Key Q is bound to command 300 in the "Default" set. The lowercase q typed below must reach
    // this binding, not the text.
    Controller->EntryCommands().AddCommand("Default", {'Q', 0, 0, 0, 300});
    std::vector<std::uint16_t> user;
    // Records each command code the field passes on. Exactly one 300 is expected.
    field->OnUserCommand = [&](vcl::TObject*, std::uint16_t c) { user.push_back(c); };
    Form->Show();
    field->SetFocus();
    TRobot robot;
    robot.Type("xqy");
    Run(robot);
    EXPECT_EQ(user, std::vector<std::uint16_t>{300});
    EXPECT_EQ(field->EditString(), "xy");
}

TEST_F(EntryFieldUi, SelectionByKeysAndMouseIsReplacedByTyping) {
    auto* field = AddField("efName", fmSimple, fdString, "X", 10, 200);
    field->SetStrText("alpha beta");
    Form->Show();
    field->SetFocus();
    // Entry by keyboard selects all and puts the caret at the end.
    EXPECT_EQ(field->SelEnd(), 10);
    EXPECT_EQ(field->CaretPos(), 10);
    TRobot robot;
    robot.Key(win::VK_HOME);
    // From position 0 this selects "alpha " including its space, so SelEnd is 6, not 5.
    robot.Key(win::VK_RIGHT, true, true); // Ctrl+Shift+Right: to the next word
    robot.Do([&] {
        EXPECT_EQ(field->SelStart(), 0);
        EXPECT_EQ(field->SelEnd(), 6);
    });
    // Typing over the 0..6 selection replaces it: "alpha " becomes "x".
    robot.Type("x");
    robot.Do([&] { EXPECT_EQ(field->EditString(), "xbeta"); });
    // A click on the boundary after "x" moves the caret there and clears the selection.
    robot.ClickAt(field->Handle(), PointAt(field, 1));
    robot.Do([&] {
        EXPECT_EQ(field->CaretPos(), 1);
        EXPECT_EQ(field->GetSelLength(), 0);
    });
    Run(robot);

    // A drag from the second to the fourth character selects them (late enough not to make
    // the click before a double click).
    TRobot drag;
    drag.Wait(1000);
    // The drag covers boundaries 1 to 4, which are "bet" of "xbeta".
    drag.Drag(field->Handle(), PointAt(field, 1), PointAt(field, 4));
    Run(drag);
    EXPECT_EQ(field->SelStart(), 1);
    EXPECT_EQ(field->SelEnd(), 4);
}

TEST_F(EntryFieldUi, AValueWiderThanTheFieldScrollsWithTheCaret) {
    // An 80 pixel field is far narrower than the 43 characters typed below.
    auto* field = AddField("efLong", fmSimple, fdString, "X", 10, 80);
    // The limit of 60 lets all 43 characters in, so the text has to scroll.
    field->SetMaxLength(60);
    Form->Show();
    field->SetFocus();
    TRobot robot;
    robot.Type("the quick brown fox jumps over the lazy dog");
    Run(robot);
    EXPECT_GT(field->FirstVisible(), 0);
    // The caret stands inside the client area, after the last character shown.
    win::POINT caret;
    win::GetCaretPos(&caret);
    EXPECT_LT(caret.x, field->ClientWidth());
    // The caret sits in the right half of the client area, which shows the text was scrolled to
    // keep the end in view.
    EXPECT_GT(caret.x, field->ClientWidth() / 2);

    TRobot home;
    home.Key(win::VK_HOME);
    Run(home);
    // Home scrolls the text back to its first character.
    EXPECT_EQ(field->FirstVisible(), 0);
    EXPECT_EQ(field->CaretPos(), 0);

    // Right-justified text that does not fit is shown from the caret like any other.
    field->SetRightJustify(true);
    TRobot end;
    end.Key(win::VK_END);
    Run(end);
    // Right justification is not applied while the text overflows. The field still scrolls to the
    // caret at the end.
    EXPECT_FALSE(field->RightJustifiedNow());
    EXPECT_GT(field->FirstVisible(), 0);
}

TEST_F(EntryFieldUi, ClipboardCutCopyAndPasteGoThroughTheSelection) {
    auto* field = AddField("efClip", fmSimple, fdString, "X", 10, 200);
    field->SetMaxLength(20);
    field->SetStrText("copy me");
    Form->Show();
    field->SetFocus(); // selects everything
    TRobot robot;
    // Key's flags are shift, ctrl, alt, so this is Ctrl+C. Focus selected all of "copy me", so all
    // of it is copied.
    robot.Key('C', false, true);
    robot.Do([&] { EXPECT_EQ(ClipboardText(), "copy me"); });
    robot.Key(win::VK_HOME);
    // Selects "copy " (0..5); the Ctrl+X that follows cuts it and leaves "me".
    robot.Key(win::VK_RIGHT, true, true);
    robot.Key('X', false, true);
    robot.Do([&] {
        EXPECT_EQ(ClipboardText(), "copy ");
        EXPECT_EQ(field->EditString(), "me");
    });
    robot.Key(win::VK_END);
    // Ctrl+V at the end appends the cut "copy ".
    robot.Key('V', false, true);
    robot.Do([&] { EXPECT_EQ(field->EditString(), "mecopy "); });
    Run(robot);

    // The standard edit messages reach the same road; a pasted text longer than the field is cut.
    SetClipboardText("0123456789ABCDEFGHIJKLMN");
    // An end of 0xFFFF is past the text, so this selects from 0 to the end.
    win::SendMessage(field->Handle(), win::EM_SETSEL, 0, 0xFFFF);
    // The 24 character clipboard text is pasted with a limit of 20, so only "0123456789ABCDEFGHIJ"
    // goes in.
    win::SendMessage(field->Handle(), win::WM_PASTE, 0, 0);
    EXPECT_EQ(field->EditString(), "0123456789ABCDEFGHIJ");
    EXPECT_EQ(win::GetWindowText(field->Handle()), "0123456789ABCDEFGHIJ");
    win::SendMessage(field->Handle(), win::EM_SETSEL, 2, 4);
    // EM_GETSEL packs the start in the low word and the end in the high word, hence MAKELRESULT(2,
    // 4).
    EXPECT_EQ(win::SendMessage(field->Handle(), win::EM_GETSEL, 0, 0), win::MAKELRESULT(2, 4));
    // WM_CLEAR deletes the selected "23" without touching the clipboard, which still holds the
    // full 24 characters.
    win::SendMessage(field->Handle(), win::WM_CLEAR, 0, 0);
    EXPECT_EQ(field->EditString(), "01456789ABCDEFGHIJ");
    EXPECT_EQ(ClipboardText(), "0123456789ABCDEFGHIJKLMN");
    // Read-only fields refuse editing commands and beep.
    win::ClearRecordedBeeps();
    field->SetReadOnly(true);
    // Sent after the field is made read-only: the text stays as it was and one beep is recorded.
    win::SendMessage(field->Handle(), win::WM_SETTEXT, 0, reinterpret_cast<win::LPARAM>("gone"));
    EXPECT_EQ(field->EditString(), "01456789ABCDEFGHIJ");
    EXPECT_EQ(win::RecordedBeeps().size(), 1u);
}

TEST_F(EntryFieldUi, AFormOfFieldsAsItLooks) {
    auto* label = new vcl::TLabel(Form);
    label->SetParent(Form);
    label->SetBounds(10, 14, 80, 16);
    label->SetCaption("Name:");
    auto* name = AddField("efName", fmSimple, fdString, "X", 10);
    name->SetMaxLength(30);
    name->SetStrText("Ada Lovelace");
    auto* phone = AddField("efPhone", fmPicture, fdString, "(999) 999-9999", 40);
    phone->SetFieldText("(555) 123-4567");
    auto* date = AddField("efDate", fmPicture, fdDate, "mm/dd/yyyy", 70);
    date->SetFieldText("12/10/2026");
    auto* count = AddField("efCount", fmPicture, fdWord, "99999", 100);
    count->SetFieldText("65535");
    count->SetSoftValidation(true);
    // 65535 lies outside 1..10, but with soft validation the check below still returns true.
    count->SetRange("1", "10");
    auto* disabled = AddField("efOff", fmSimple, fdString, "X", 130);
    disabled->SetStrText("disabled");
    disabled->SetEnabled(false);
    Form->Show();
    EXPECT_TRUE(count->Validate(true)); // out of range: marked, the focus may go
    name->SetFocus();
    vcl::Application->ProcessMessages();
    // The screenshot of the whole form is written next to the test binary.
    const std::string png = std::string(SUITE_BINARY_DIR) + "/entryfields.png";
    ASSERT_TRUE(win::SaveScreenshot(png, Form->Handle()));

    EXPECT_EQ(phone->EditString(), "(555) 123-4567");
    EXPECT_EQ(date->EditString(), "12/10/2026");
    // The font's height and 8 for the sunken edge and the margins.
    win::TEXTMETRIC tm;
    // Measures the name field's font in a memory DC, so the expected height follows whatever font
    // the field gets.
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::SelectObject(dc, name->Font()->Handle());
    win::GetTextMetrics(dc, &tm);
    win::DeleteDC(dc);
    EXPECT_EQ(name->Height(), tm.tmHeight + 8);
    // The focused field shows its text selected; the others plain.
    EXPECT_EQ(name->SelEnd(), 12);
}

TEST_F(EntryFieldUi, ARequiredEmptyFieldReportsOnceAndKeepsTheFocus) {
    auto* required = AddField("efRequired", fmSimple, fdString, "X", 10);
    required->SetRequired(true);
    auto* next = AddField("efNext", fmSimple, fdString, "X", 40);
    auto* ok = new vcl::TButton(Form);
    ok->SetParent(Form);
    ok->SetBounds(100, 100, 75, 25);
    ok->SetCaption("OK");
    int okClicks = 0;
    ok->OnClick = [&](vcl::TObject*) { ++okClicks; };
    std::vector<std::pair<std::uint16_t, std::string>> reports;
    // Each report must come from the required field. The code and text are kept to count the
    // reports and check them.
    Controller->OnError = [&](vcl::TObject* sender, std::uint16_t code, const std::string& text) {
        EXPECT_EQ(sender, required);
        reports.emplace_back(code, text);
    };
    Form->Show();
    required->SetFocus();

    TRobot robot;
    // Tab out of the empty required field gives one report and leaves the focus where it was.
    robot.Key(win::VK_TAB);
    Run(robot);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, epRequired);
    EXPECT_EQ(reports[0].second, "A value is required in this field");
    EXPECT_EQ(win::GetFocus(), required->Handle());
    // The report has been delivered, so nothing is pending, but its text stays available as
    // LastErrorText.
    EXPECT_FALSE(Controller->ErrorPending());
    EXPECT_EQ(Controller->LastErrorText(), "A value is required in this field");

    // Clicking a button reports again, and the button does not act.
    TRobot click;
    // Clicking OK while the field is still empty gives a second report, and OnClick never runs.
    click.Click(TBy::Caption("OK"));
    Run(click);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(win::GetFocus(), required->Handle());

    // Once it holds a value the focus may go.
    TRobot fill;
    // Once "x" is typed the field is no longer empty. Tab then reaches efNext without a third
    // report.
    fill.Type("x");
    fill.Key(win::VK_TAB);
    Run(fill);
    EXPECT_EQ(win::GetFocus(), next->Handle());
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(EntryFieldUi, WithoutAnErrorEventTheControllerShowsAnErrorBox) {
    // No OnError handler is set, so the failed check below ends in a modal box.
    auto* field = AddField("efDate", fmPicture, fdDate, "mm/dd/yyyy", 10);
    AddField("efNext", fmSimple, fdString, "X", 40);
    Form->Show();
    field->SetFocus();
    std::string shown;
    TRobot robot;
    // Typed into "mm/dd/yyyy" this gives month 13, which is not a valid date.
    robot.Type("13011999");
    robot.Key(win::VK_TAB);
    // Reads the box's "Message" child, then posts Return to close the box, so the run can finish.
    robot.OnNextModal([&](win::HWND box) {
        shown = TRobot::ChildText(box, "Message");
        win::PostMessage(box, win::WM_KEYDOWN, win::VK_RETURN, 0);
    });
    Run(robot);
    EXPECT_EQ(shown, "Value is not a valid date");
    EXPECT_EQ(win::GetFocus(), field->Handle());
    // The mask's slashes are inserted among the typed digits. The invalid value is kept for
    // correction.
    EXPECT_EQ(field->EditString(), "13/01/1999");
    EXPECT_EQ(field->LastError(), epDate);
}

TEST_F(EntryFieldUi, TheCancelButtonTakesTheFocusWithoutAReport) {
    auto* field = AddField("efRequired", fmSimple, fdString, "X", 10);
    field->SetRequired(true);
    auto* cancel = new vcl::TButton(Form);
    cancel->SetParent(Form);
    cancel->SetBounds(100, 100, 75, 25);
    cancel->SetCaption("Cancel");
    // Registering the button as the controller's cancel button lets the focus leave the empty
    // required field with no check.
    Controller->SetBtnCancel(cancel);
    int reports = 0;
    Controller->OnError = [&](vcl::TObject*, std::uint16_t, const std::string&) { ++reports; };
    Form->Show();
    field->SetFocus();
    TRobot robot;
    robot.Click(TBy::Caption("Cancel"));
    Run(robot);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(win::GetFocus(), cancel->Handle());
}

TEST_F(EntryFieldUi, SoftValidationMarksTheFieldAndLetsTheFocusGo) {
    auto* field = AddField("efCount", fmPicture, fdWord, "99999", 10);
    field->SetSoftValidation(true);
    field->SetRange("1", "10");
    auto* next = AddField("efNext", fmSimple, fdString, "X", 40);
    int reports = 0;
    Controller->OnError = [&](vcl::TObject*, std::uint16_t, const std::string&) { ++reports; };
    Form->Show();
    field->SetFocus();
    TRobot robot;
    // 50 is outside the range 1..10.
    robot.Type("50");
    robot.Key(win::VK_TAB);
    Run(robot);
    EXPECT_EQ(win::GetFocus(), next->Handle());
    EXPECT_EQ(reports, 0);
    // Soft validation records the range error and marks the field instead of reporting it.
    EXPECT_TRUE(field->HasStatus(sfErrorShown));
    EXPECT_EQ(field->LastError(), epRange);
    // Painted in the error colours: red behind black text.
    win::UpdateWindow(field->Handle());
    win::HDC dc = win::GetDC(field->Handle());
    // A point 4 pixels in from the right edge at mid height is read as pure red.
    EXPECT_EQ(win::GetPixel(dc, field->ClientWidth() - 4, field->ClientHeight() / 2), win::RGB(255, 0, 0));
    win::ReleaseDC(field->Handle(), dc);
}

TEST_F(EntryFieldUi, TabMovesThroughTheFieldsInTabOrderWithTheirEditEvents) {
    auto* a = AddField("efA", fmSimple, fdString, "X", 10);
    auto* b = AddField("efB", fmSimple, fdString, "X", 40);
    auto* c = AddField("efC", fmSimple, fdString, "X", 70);
    // Tab order 0 moves c ahead of a and b, so Tab runs c, a, b.
    c->SetTabOrder(0); // c, a, b
    std::vector<std::string> events;
    Controller->OnPreEdit = [&](vcl::TObject* s, vcl::TWinControl* losing) {
        events.push_back("pre " + static_cast<vcl::TComponent*>(s)->Name() + " from " +
                         (losing ? losing->Name() : "-"));
    };
    Controller->OnPostEdit = [&](vcl::TObject* s, vcl::TWinControl* gaining) {
        events.push_back("post " + static_cast<vcl::TComponent*>(s)->Name() + " to " +
                         (gaining ? gaining->Name() : "-"));
    };
    Form->Show();
    c->SetFocus();
    // Drops the events caused by the first focus, so only the Tab moves are compared.
    events.clear();
    TRobot robot;
    robot.Key(win::VK_TAB);
    robot.Do([&] { EXPECT_EQ(win::GetFocus(), a->Handle()); });
    robot.Key(win::VK_TAB);
    robot.Do([&] { EXPECT_EQ(win::GetFocus(), b->Handle()); });
    // Shift+Tab goes back from b to a.
    robot.Key(win::VK_TAB, true);
    robot.Do([&] { EXPECT_EQ(win::GetFocus(), a->Handle()); });
    Run(robot);
    // Each move gives a post event for the field being left, naming the field gaining focus. A pre
    // event then follows for the field gaining focus, naming the one left.
    const std::vector<std::string> expected = {"post efC to efA",  "pre efA from efC", "post efA to efB",
                                               "pre efB from efA", "post efB to efA",  "pre efA from efB"};
    EXPECT_EQ(events, expected);
}

TEST_F(EntryFieldUi, AFailedCheckWhoseFieldCannotTakeTheFocusBackLeavesNoMark) {
    auto* field = AddField("efRequired", fmSimple, fdString, "X", 10);
    field->SetRequired(true);
    auto* other = AddField("efOther", fmSimple, fdString, "X", 40);
    other->SetRequired(true);
    auto* button = new vcl::TButton(Form);
    button->SetParent(Form);
    button->SetBounds(100, 100, 75, 25);
    std::vector<std::string> reports;
    Controller->OnError = [&](vcl::TObject* s, std::uint16_t, const std::string&) {
        reports.push_back(static_cast<vcl::TComponent*>(s)->Name());
    };
    Form->Show();
    field->SetFocus();
    // The field fails on leaving, then is disabled before its refocus request runs.
    button->SetFocus();
    // The field is disabled before messages are processed, so its return of focus cannot happen.
    field->SetEnabled(false);
    vcl::Application->ProcessMessages();
    // The failure is still reported, as efRequired in the list below, but no error is left
    // pending.
    EXPECT_FALSE(Controller->ErrorPending());
    // Another field's failure is still reported.
    other->SetFocus();
    // Leaving efOther, also required and empty, fails too. This time the focus returns to it.
    button->SetFocus();
    vcl::Application->ProcessMessages();
    const std::vector<std::string> expected = {"efRequired", "efOther"};
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(win::GetFocus(), other->Handle());
}

TEST_F(EntryFieldUi, RefocusFromAnotherFormSendsThatFormNoClick) {
    auto* field = AddField("efRequired", fmSimple, fdString, "X", 10);
    auto* other = vcl::Make<vcl::TForm>(vcl::Application);
    other->SetBounds(400, 0, 200, 100);
    auto* button = new vcl::TButton(other);
    button->SetParent(other);
    int ups = 0;
    button->OnMouseUp = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { ++ups; };
    Form->Show();
    other->Show();
    field->SetFocus();
    // Here the field is not marked required; leaving its form is enough to set the pending
    // refocus.
    button->SetFocus(); // the focus leaves the field's form: the field waits to be refocused
    ASSERT_EQ(win::GetFocus(), button->Handle());
    EXPECT_TRUE(field->HasStatus(sfRefocusPending));
    // The focus comes straight from the other form's button, as from another program's window.
    win::SendMessage(field->Handle(), win::WM_SETFOCUS, reinterpret_cast<win::WPARAM>(button->Handle()), 0);
    // The other form's button gets no mouse-up out of the refocus.
    EXPECT_EQ(ups, 0);
    field->SetFocus();
    EXPECT_EQ(win::GetFocus(), field->Handle());
    // The second form is created in this test and deleted here. TearDown deletes only the
    // fixture's form.
    delete other;
}

TEST_F(EntryFieldUi, SelectionAndInsertPositionStayWithinTheText) {
    auto* first = AddField("efFirst", fmSimple, fdString, "X", 40);
    auto* field = AddField("efText", fmSimple, fdString, "X", 10);
    field->SetStrText("0123456789");
    Form->Show();
    first->SetFocus();
    // The field has no focus, so it reports -1 for the insert position.
    EXPECT_EQ(field->GetInsertPos(), -1);
    field->SetInsertPos(3); // without the focus: nothing
    EXPECT_EQ(field->CaretPos(), 0);
    field->SetFocus();

    // Each case gives the start and stop requested, then the selection start and end expected
    // after it.
    struct Case {
        std::uint16_t start, stop;
        int selStart, selEnd;
    };
    // Traced: 5,3 is reversed and gives an empty selection at 10. 0,255 is clamped to 0..10. 2,4
    // is kept as asked. 12,20 lies wholly past the 10 characters and gives 10..10.
    const Case cases[] = {{5, 3, 10, 10}, {0, 255, 0, 10}, {2, 4, 2, 4}, {12, 20, 10, 10}};
    field->SetSelection(10, 10);
    for (const Case& c : cases) {
        // The return value is the requested stop, not the clamped one; for 0,255 it is 255.
        EXPECT_EQ(field->SetSelection(c.start, c.stop), c.stop);
        EXPECT_EQ(field->SelStart(), c.selStart) << c.start << ".." << c.stop;
        EXPECT_EQ(field->SelEnd(), c.selEnd) << c.start << ".." << c.stop;
    }
    field->SetSelStart(3);
    field->SetSelLength(4);
    EXPECT_EQ(field->GetSelStart(), 3);
    EXPECT_EQ(field->GetSelLength(), 4);

    // Positions are clamped to 0..10: -3 gives 0, 11 and 300 give 10, and 4 and 10 stay as they
    // are.
    const std::pair<int, int> positions[] = {{-3, 0}, {4, 4}, {10, 10}, {11, 10}, {300, 10}};
    for (auto [set, expected] : positions) {
        field->SetInsertPos(set);
        EXPECT_EQ(field->GetInsertPos(), expected) << set;
    }

    // A numeric field selects all of its text or nothing.
    field->SetFieldMode(fmNumeric);
    // After the mode change the window is recreated and focused again before the selection is
    // checked.
    field->RecreateWnd();
    field->SetFocus();
    // The partial request 2..3 is widened to the whole text, 0..10.
    field->SetSelection(2, 3);
    EXPECT_EQ(field->SelStart(), 0);
    EXPECT_EQ(field->SelEnd(), 10);
}

TEST_F(EntryFieldUi, RestoreBringsBackTheTextOfEntry) {
    auto* field = AddField("efText", fmSimple, fdString, "X", 10);
    field->SetStrText("before");
    AddField("efNext", fmSimple, fdString, "X", 40);
    int changes = 0;
    field->OnChange = [&](vcl::TObject*) { ++changes; };
    Form->Show();
    field->SetFocus();
    TRobot robot;
    // Focus selected all of "before", so typing replaces it.
    robot.Type("after");
    robot.Do([&] { EXPECT_EQ(field->EditString(), "after"); });
    // Ctrl+Z brings back the text the field had on entry and clears the modified flag.
    robot.Key('Z', false, true); // undo restores
    robot.Do([&] {
        EXPECT_EQ(field->EditString(), "before");
        EXPECT_FALSE(field->GetModified());
    });
    robot.Type("x");
    robot.Key(win::VK_BACK, false, false, true); // Alt+Backspace restores too
    Run(robot);
    EXPECT_EQ(field->EditString(), "before");
    EXPECT_EQ(changes, 8); // five letters, a restore, one letter, a restore
}

TEST_F(EntryFieldUi, ZeroValuesShowAsBlanksWhileTheFieldHasNoFocus) {
    auto* field = AddField("efAmount", fmPicture, fdLongInt, "#####", 10);
    // In mode 1 a zero shows as blanks only while the field is unfocused.
    field->SetZeroDisplay(1);
    field->SetFieldText("0");
    auto* next = AddField("efNext", fmSimple, fdString, "X", 40);
    Form->Show();
    next->SetFocus();
    // The five blanks match the five positions of the "#####" mask.
    EXPECT_EQ(field->GetDisplayString(), "     ");
    field->SetFocus();
    // With focus the zero is shown, right-aligned in the five positions.
    EXPECT_EQ(field->GetDisplayString(), "    0");
    next->SetFocus();
    field->SetFieldText("7");
    // A nonzero value shows without focus.
    EXPECT_EQ(field->GetDisplayString(), "    7");
    // Mode 2 shows the zero once the user has changed the field.
    field->SetZeroDisplay(2);
    field->SetFieldText("0");
    EXPECT_EQ(field->GetDisplayString(), "     ");
    // The modified flag alone is enough to make the zero show in mode 2.
    field->SetModified(true);
    EXPECT_EQ(field->GetDisplayString(), "    0");
}

TEST_F(EntryFieldUi, HeightAndMaskRules) {
    auto* field = AddField("efText", fmPicture, fdString, "!!!!", 10);
    Form->Show();
    int autoHeight = field->Height();
    // A larger font makes the field taller and its text wider.
    field->SetFieldText("WWWW");
    field->SetFocus();
    win::POINT before;
    win::GetCaretPos(&before);
    // The larger font makes the field taller through AutoSize. The caret after the four wide W's
    // moves right.
    field->Font()->SetSize(14);
    EXPECT_GT(field->Height(), autoHeight);
    autoHeight = field->Height();
    win::POINT after;
    win::GetCaretPos(&after);
    EXPECT_GT(after.x, before.x);
    // Loading a stored height keeps AutoSize; a height set by hand switches it off.
    {
        // While the bracket is in scope the form is loading. A height of 30 given during loading
        // leaves AutoSize on.
        vcl::TLoadingBracket loading(Form);
        auto* loaded = new TTestEntryField(Form, fmSimple, fdString, "X");
        loaded->SetBounds(100, 60, 150, 30);
        EXPECT_TRUE(loaded->AutoSize());
    }
    EXPECT_TRUE(field->AutoSize());
    // Setting the height by hand after loading turns AutoSize off.
    field->SetHeight(autoHeight + 6);
    EXPECT_FALSE(field->AutoSize());

    field->SetFieldText("abcd");
    EXPECT_EQ(field->EditString(), "abcd");
    // An empty mask is refused and the old one kept.
    field->SetPictureMask("");
    EXPECT_EQ(field->PictureMask(), "!!!!");
    // A new mask keeps the value.
    field->SetPictureMask("XX-XX");
    // The literal '-' of the new mask is placed between the kept letters: "abcd" becomes "ab-cd".
    EXPECT_EQ(field->EditString(), "ab-cd");
}

TEST_F(EntryFieldUi, ARequiredNumberCountsAsEmptyUntilChanged) {
    auto* field = AddField("efCount", fmPicture, fdWord, "99999", 10);
    field->SetRequired(true);
    std::vector<std::uint16_t> reports;
    Controller->OnError = [&](vcl::TObject*, std::uint16_t code, const std::string&) { reports.push_back(code); };
    Form->Show();
    // Before any value is set the number counts as uninitialized.
    EXPECT_TRUE(field->Uninitialized());
    field->SetFieldText("42");
    // Text set by code, not by the user, still counts as empty for the required check.
    EXPECT_FALSE(field->Validate(false));
    EXPECT_EQ(field->LastError(), epRequired);
    field->SetModified(true);
    // Once the field is marked modified, 42 counts as a value and the check passes.
    EXPECT_TRUE(field->Validate(false));
    vcl::Application->ProcessMessages();
    // After messages are processed, the controller has reported only the one failed check.
    EXPECT_EQ(reports, std::vector<std::uint16_t>{epRequired});
}
