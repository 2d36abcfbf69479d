/*
 * Checks the message and input dialogs, MessageBox, shortcut text conversion and WinHelp. A dialog
 * call blocks until its box closes, so each test scripts a TRobot first. OnNextModal inspects the
 * box when it appears, AnswerNextModal presses a named button, and Key, Type and Click queue
 * input. Done and Describe tell whether the script was used up. Help requests are not carried out
 * but recorded by the fixture. PutHelpFile makes a help file count as present, and
 * RecordedHelpCalls lists each request with its command, data, key and file.
 */
#include "testing/UiTest.h"

#include "vcl/Dialogs.h"
#include "vcl/Menus.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace vcl;
using testing_support::PlayOut;
using testing_support::TBy;
using testing_support::TRobot;
using testing_support::UiTest;

TEST_F(UiTest, MessageDlgAnswersTheButtonTheRobotPresses) {
    struct Case {
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
        const char* Press;
        int Want;
        // Caption is the box title expected for the type. Shot names the screenshot file, or is
        // nullptr to take none.
        const char* Caption;
        const char* Shot;
    } cases[] = {
        {TMsgDlgType::mtInformation, mbOK, "OK", mrOk, "Information", "information"},
        {TMsgDlgType::mtWarning, mbOKCancel, "Cancel", mrCancel, "Warning", "warning"},
        {TMsgDlgType::mtError, mbOK | mbHelp, "OK", mrOk, "Error", "error"},
        {TMsgDlgType::mtConfirmation, mbYesNoCancel, "No", mrNo, "Confirm", "confirmation"},
        {TMsgDlgType::mtConfirmation, mbYes | mbNo, "Yes", mrYes, "Confirm", nullptr},
    };
    for (auto& c : cases) {
        TRobot robot;
        std::string caption, text;
        // Runs when the box appears and before it is answered, so the title and the text of the
        // child named Message can still be read.
        robot.OnNextModal([&](win::HWND box) {
            caption = win::GetWindowText(box);
            text = TRobot::ChildText(box, "Message");
            if (c.Shot) TRobot::Screenshot(std::string("/tmp/vcl-msgdlg-") + c.Shot + ".png", box);
        });
        // Presses the button whose component name is Press, which makes MessageDlg return the
        // matching modal result.
        robot.AnswerNextModal(TBy::Name(c.Press));
        EXPECT_EQ(MessageDlg("Save changes to the file?", c.Type, c.Buttons, 0), c.Want) << c.Caption;
        EXPECT_TRUE(robot.Done()) << robot.Describe();
        EXPECT_EQ(caption, c.Caption);
        EXPECT_EQ(text, "Save changes to the file?");
    }
}

// A box of another colour has each kind's icon on that colour, the icon itself the same, and a
// box after it the icon as before.
TEST_F(UiTest, AMessageBoxIconStandsOnItsBoxsColour) {
    for (TMsgDlgType type :
         {TMsgDlgType::mtError, TMsgDlgType::mtWarning, TMsgDlgType::mtInformation, TMsgDlgType::mtConfirmation}) {
        std::vector<std::vector<win::COLORREF>> icons;
        // The second box checks a plain redraw, the third a different colour, and the fourth that
        // the default colour gives the first icon again.
        for (TColor colour : {clBtnFace, clBtnFace, clTeal, clBtnFace}) {
            // The unique_ptr frees each box even when an ASSERT leaves the loop early.
            std::unique_ptr<TForm> box(CreateMessageDialog("Overwrite?", type, mbOK));
            box->SetColor(colour);
            box->Show();
            // Paints now, so the pixels can be read straight away.
            box->Update();
            TControl* image = dynamic_cast<TControl*>(box->FindComponent("Image"));
            ASSERT_NE(image, nullptr);
            std::vector<win::COLORREF> icon;
            win::HDC dc = win::GetDC(box->Handle());
            // Reads a 32 by 32 block from the image control's top-left corner on the box's DC.
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) icon.push_back(win::GetPixel(dc, image->Left() + x, image->Top() + y));
            win::ReleaseDC(box->Handle(), dc);
            box->Hide();
            ASSERT_EQ(icon.size(), 32u * 32u);
            // The icon's corner shows the box colour, so the icon is drawn over the background
            // rather than on a fixed fill.
            EXPECT_EQ(icon[0], ColorToRGB(colour)) << "the corner";
            icons.push_back(icon);
        }
        EXPECT_EQ(icons[1], icons[0]) << "drawn again";
        EXPECT_EQ(icons[3], icons[0]) << "after another colour";
        // A pixel counts when the teal box and the default box disagree on whether it is
        // background, or when it is not background in the teal box but differs from the default
        // icon. A pixel that is background in both, or the same icon colour in both, adds 0.
        int differ = 0;
        for (std::size_t i = 0; i < icons[0].size(); ++i)
            differ += (icons[2][i] == ColorToRGB(clTeal)) != (icons[0][i] == ColorToRGB(clBtnFace)) ||
                      (icons[2][i] != ColorToRGB(clTeal) && icons[2][i] != icons[0][i]);
        EXPECT_EQ(differ, 0) << "the icon itself";
    }
}

// Each box is made at the size of its own text and buttons, whatever the box before it was.
TEST_F(UiTest, EachMessageBoxFitsItsTextAndButtons) {
    struct Case {
        const char* Text;
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
    } cases[] = {
        {"Short.", TMsgDlgType::mtInformation, mbOK},
        {"A longer text, on more lines than the icon is high:\nthe second line,\nthe third\nand the fourth line.",
         TMsgDlgType::mtWarning, mbOKCancel},
        {"Many buttons", TMsgDlgType::mtCustom, mbYesNoCancel | mbHelp},
        {"Short.", TMsgDlgType::mtInformation, mbOK},
    };
    std::vector<std::pair<int, int>> sizes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        std::unique_ptr<TForm> box(CreateMessageDialog(c.Text, c.Type, c.Buttons));
        // Makes the window without showing it, so the client and window rectangles can be read.
        box->HandleNeeded();
        win::RECT client{}, window{};
        win::GetClientRect(box->Handle(), &client);
        win::GetWindowRect(box->Handle(), &window);
        EXPECT_EQ(window.right - window.left, box->Width());
        EXPECT_EQ(window.bottom - window.top, box->Height());
        int right = 0, bottom = 0;
        // Finds the right and bottom edges furthest out among all child controls.
        for (int i = 0; i < box->ControlCount(); ++i) {
            TControl* control = box->Controls(i);
            right = std::max(right, control->Left() + control->Width());
            bottom = std::max(bottom, control->Top() + control->Height());
        }
        // The client area ends exactly 8 pixels below the lowest control but may reach more than 8
        // past the rightmost one.
        EXPECT_EQ(client.bottom, bottom + 8);
        EXPECT_GE(client.right, right + 8);
        sizes.emplace_back(box->Width(), box->Height());
    }
    // The last box repeats the first case and must match its size, although larger boxes came
    // between them.
    EXPECT_EQ(sizes.back(), sizes.front());
    // The four-line text makes the box taller than the one-line case.
    EXPECT_GT(sizes[1].second, sizes[0].second);
}

TEST_F(UiTest, APlainLetterPressesTheMessageBoxButtonItMarks) {
    struct TCase {
        const char* What;
        std::function<int()> Show;
        char Key;
        int Want;
    } cases[] = {
        {"N on Yes No Cancel",
         [] { return MessageDlg("Save changes to x.pas?", TMsgDlgType::mtConfirmation, mbYesNoCancel, 0); }, 'N', mrNo},
        {"Y on Yes No",
         [] { return MessageDlg("x.pas already exists. Overwrite?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0); },
         'Y', mrYes},
        {"R on Abort Retry Ignore", [] { return MessageDlg("m", TMsgDlgType::mtError, mbAbortRetryIgnore, 0); }, 'R',
         mrRetry},
        {"N on the system's box", [] { return MessageBox(nullptr, "Really?", "Check", MB_YESNO); }, 'N', IDNO},
        {"a letter no button has", [] { return MessageDlg("m", TMsgDlgType::mtWarning, mbOKCancel, 0); }, 'Q',
         mrCancel},
    };
    for (const TCase& c : cases) {
        TRobot robot;
        // Both keys are queued before the blocking call. Escape answers the box only when the
        // letter matched no button, as with Q on OK and Cancel.
        robot.Key(unsigned(c.Key));
        robot.Key(win::VK_ESCAPE); // answers the box when the letter did not
        EXPECT_EQ(c.Show(), c.Want) << c.What;
    }
}

TEST_F(UiTest, MessageBoxKeysAndTheHelpButton) {
    TRobot robot;
    // Escape on a Yes, No and Cancel box gives IDCANCEL.
    robot.Key(win::VK_ESCAPE);
    EXPECT_EQ(MessageBox(nullptr, "Nothing to do", "", MB_YESNOCANCEL | win::MB_ICONQUESTION), IDCANCEL);
    auto* owner = Make<TForm>(Application);
    owner->Show();
    win::HWND boxOwner = nullptr;
    robot.OnNextModal([&](win::HWND box) { boxOwner = win::GetParent(box); });
    // MB_DEFBUTTON2 makes No the default button, so Return gives IDNO.
    robot.Key(win::VK_RETURN); // the second button is the default
    EXPECT_EQ(MessageBox(owner->Handle(), "Really?", "Check", MB_YESNO | MB_DEFBUTTON2), IDNO);
    // A box given the owner's handle has that window as its parent.
    EXPECT_EQ(boxOwner, owner->Handle());
    // Help shows the context and leaves the box open.
    PutHelpFile("C:\\APP\\APP.HLP", {120});
    Application->SetHelpFile("C:\\APP\\APP.HLP");
    // Pressing Help records one HELP_CONTEXT call with the dialog's context 120 and leaves the box
    // open, so the queued Click on OK is what closes it.
    robot.AnswerNextModal(TBy::Name("Help"));
    robot.Click(TBy::Name("OK"));
    EXPECT_EQ(MessageDlg("Read the help", TMsgDlgType::mtInformation, mbOK | mbHelp, 120), mrOk);
    ASSERT_EQ(RecordedHelpCalls().size(), 1u);
    EXPECT_EQ(RecordedHelpCalls()[0].Command, HELP_CONTEXT);
    EXPECT_EQ(RecordedHelpCalls()[0].Data, 120u);
    EXPECT_EQ(RecordedHelpCalls()[0].HelpFile, "C:\\APP\\APP.HLP");
}

TEST_F(UiTest, ShowMessageUsesTheTitleAndInputQueryReturnsTheTypedText) {
    TRobot robot;
    std::string caption;
    robot.OnNextModal([&](win::HWND box) { caption = win::GetWindowText(box); });
    // The queued Return closes the box, so ShowMessage returns.
    robot.Key(win::VK_RETURN);
    ShowMessage("Quillo Checking Complete.");
    EXPECT_EQ(caption, "Tests");

    std::string value = "old";
    robot.OnNextModal([](win::HWND box) { TRobot::Screenshot("/tmp/vcl-inputquery.png", box); });
    // The text is typed into the box's edit before OK is pressed, and on OK the value becomes that
    // text.
    robot.Type("New name");
    robot.AnswerNextModal(TBy::Caption("OK"));
    EXPECT_TRUE(InputQuery("Rename", "Name:", value));
    EXPECT_EQ(value, "New name");
    // Escape cancels the box, so InputQuery returns false and leaves the value unchanged.
    robot.Type("ignored");
    robot.Key(win::VK_ESCAPE);
    EXPECT_FALSE(InputQuery("Rename", "Name:", value));
    EXPECT_EQ(value, "New name");
}

TEST_F(UiTest, AModalLoopWithNobodyToAnswerEndsInsteadOfHanging) {
    // With no scripted input, the modal loop goes idle and throws instead of waiting forever.
    EXPECT_THROW(MessageDlg("Nobody answers", TMsgDlgType::mtWarning, mbOK, 0), win::EMessageLoopIdle);
    // Everything is enabled again and the box is gone.
    EXPECT_EQ(TRobot::ModalWindow(), nullptr);
    EXPECT_EQ(Screen->FormCount(), 0);
}

// Parsing ignores case and the order of modifiers. Output always orders the modifiers Shift, Ctrl
// and Alt, and text that does not parse gives 0, which prints as an empty string.
TEST(ShortCutTest, TextsBothWays) {
    struct Case {
        const char* Text;
        TShortCut Value;
        const char* Canonical;
    } cases[] = {
        {"Ctrl+Alt+X", TShortCut('X' | scCtrl | scAlt), "Ctrl+Alt+X"},
        {"alt+ctrl+x", TShortCut('X' | scCtrl | scAlt), "Ctrl+Alt+X"},
        {"Shift+F5", TShortCut((win::VK_F1 + 4) | scShift), "Shift+F5"},
        {"Ctrl+Del", TShortCut(win::VK_DELETE | scCtrl), "Ctrl+Del"},
        {"Ctrl+Shift+PgDn", TShortCut(win::VK_NEXT | scCtrl | scShift), "Shift+Ctrl+PgDn"},
        {"F12", TShortCut(win::VK_F12), "F12"},
        {"Ctrl+", 0, ""},
        {"Ctrl+Foo", 0, ""},
        {"", 0, ""},
    };
    for (auto& c : cases) {
        EXPECT_EQ(TextToShortCut(c.Text), c.Value) << c.Text;
        EXPECT_EQ(ShortCutToText(c.Value), c.Canonical) << c.Text;
    }
    // ShortCut builds the value from shift-state flags, and ShortCutToKey splits it back into the
    // key and the shift state.
    EXPECT_EQ(ShortCut('K', ssCtrl | ssShift), TShortCut('K' | scCtrl | scShift));
    unsigned key = 0;
    TShiftState shift = 0;
    ShortCutToKey(TShortCut('K' | scAlt), key, shift);
    EXPECT_EQ(key, unsigned('K'));
    EXPECT_EQ(shift, TShiftState(ssAlt));
}

TEST_F(UiTest, EscapeAnswersOkOrCancelAndIsIgnoredByBoxesThatAskYesOrNo) {
    // Escape first, then Enter for the default button: a box Escape closed never sees the Enter.
    struct Case {
        const char* What;
        std::function<int()> Show;
        int Want;
    };
    // OK-only and OK-with-Cancel boxes close on Escape. Yes or No boxes and the Abort, Retry and
    // Ignore box ignore it, so the Enter after it picks their default button.
    const Case cases[] = {
        {"MessageDlg OK", [] { return MessageDlg("m", TMsgDlgType::mtInformation, mbOK, 0); }, mrOk},
        {"MessageDlg OK Help", [] { return MessageDlg("m", TMsgDlgType::mtInformation, mbOK | mbHelp, 0); }, mrOk},
        {"MessageDlg OK Cancel", [] { return MessageDlg("m", TMsgDlgType::mtWarning, mbOKCancel, 0); }, mrCancel},
        {"MessageDlg Yes No Cancel", [] { return MessageDlg("m", TMsgDlgType::mtConfirmation, mbYesNoCancel, 0); },
         mrCancel},
        {"MessageDlg Yes No", [] { return MessageDlg("m", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0); }, mrYes},
        {"MessageBox OK", [] { return MessageBox(nullptr, "m", "c", win::MB_OK); }, IDOK},
        {"MessageBox OK Cancel", [] { return MessageBox(nullptr, "m", "c", MB_OKCANCEL); }, IDCANCEL},
        {"MessageBox Retry Cancel", [] { return MessageBox(nullptr, "m", "c", MB_RETRYCANCEL); }, IDCANCEL},
        {"MessageBox Yes No", [] { return MessageBox(nullptr, "m", "c", MB_YESNO); }, IDYES},
        {"MessageBox Abort Retry Ignore", [] { return MessageBox(nullptr, "m", "c", MB_ABORTRETRYIGNORE); }, IDABORT},
    };
    for (const Case& c : cases) {
        TRobot robot;
        robot.Key(win::VK_ESCAPE);
        robot.Key(win::VK_RETURN);
        EXPECT_EQ(c.Show(), c.Want) << c.What;
        // What the box did not take goes to nobody.
        PlayOut(robot, 4);
        rtl::AdvanceClock(1000);
    }
}

TEST_F(UiTest, WinHelpNamesAMissingHelpFileAndFails) {
    TRobot robot;
    std::string caption, text;
    robot.OnNextModal([&](win::HWND box) {
        caption = win::GetWindowText(box);
        text = TRobot::ChildText(box, "Message");
    });
    robot.AnswerNextModal(TBy::Caption("OK"));
    // Shows a Windows Help error box for the missing file and returns false once that box is
    // answered.
    EXPECT_FALSE(WinHelp(nullptr, "C:\\NOWHERE\\GONE.HLP", HELP_CONTENTS, 0));
    EXPECT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_EQ(caption, "Windows Help");
    // The error names only the file, not its folder.
    EXPECT_EQ(text, "Cannot find the GONE.HLP file.") << "the file by its name, not the machine's folders";
    // A name without a folder is found in Windows' folder; quitting needs no file.
    PutHelpFile("C:\\WINDOWS\\THERE.HLP");
    // A bare file name is looked up in the Windows folder, where PutHelpFile has put it.
    EXPECT_TRUE(WinHelp(nullptr, "there.hlp", HELP_CONTENTS, 0));
    // HELP_QUIT succeeds even though the file does not exist.
    EXPECT_TRUE(WinHelp(nullptr, "C:\\NOWHERE\\GONE.HLP", HELP_QUIT, 0));
    // All three calls are recorded, the failed one included.
    EXPECT_EQ(RecordedHelpCalls().size(), 3u) << "every call is kept, the failed one too";
}
