/*
 * Exercises the help-window support from end to end. Each test writes a small help source into
 * C:\APP and registers it as the application's help file. It then drives WinHelp calls, keys and
 * clicks, and checks which topic ShownHelpTopic reports and which windows exist. Robot steps that
 * act on a dialog or message box opened during a WinHelp call are queued before that call; Run
 * plays out the rest afterwards and reports what went wrong. FindPixel and LowestInk read the
 * drawn help view to check the link colour and the line wrapping.
 */
#include "testing/UiTest.h"

#include "vcl/Dialogs.h"
#include "vcl/EditCtrls.h"
#include "vcl/ListCtrls.h"

#include "rtl/Files.h"

using namespace vcl;
using testing_support::PlayOut;
using testing_support::TBy;
using testing_support::TRobot;
using testing_support::UiTest;
using win::HWND;

namespace {

// Two topics with links both ways, one long enough to wrap, keywords shared and not.
const char* const Fixture = "@help Fixture Help\r\n"
                            "# a comment\r\n"
                            "@topic contents Fixture Contents\r\n"
                            "@keywords contents\r\n"
                            "See [[first]] and [[second|the second one]].\r\n"
                            "@topic first The First Topic\r\n"
                            "@context 10 11\r\n"
                            "@keywords shared; first\r\n"
                            "words words words words words words words words words words words words words words\r\n"
                            "words words words words words words words words words words words words words words\r\n"
                            "\r\n"
                            "- an item that goes on\r\n"
                            "  on its next line\r\n"
                            "Back to [[contents]].\r\n"
                            "@topic second The Second Topic\r\n"
                            "@context 20\r\n"
                            "@keywords shared; second\r\n"
                            "**Bold** text.\r\n";

// Looks a window up by caption. The help window takes its caption from the title after @help in
// the file, so "Fixture Help" names the fixture's window; nullptr means it is not open.
HWND HelpWindow(const char* Caption) { return TRobot::FindWindow(TBy::Caption(Caption)); }

// Gives every test a freshly written help file at File before any WinHelp call is made.
class HelpWindowsTest : public UiTest {
protected:
    // The folder must exist before WriteFileAtomic writes into it. Registering the file with
    // Application is what lets the F1 test reach it without naming it.
    void SetUp() override {
        UiTest::SetUp();
        rtl::ForceDirectories("C:\\APP");
        rtl::WriteFileAtomic(File, Fixture);
        Application->SetHelpFile(File);
    }
    // Plays out the robot's queued steps and, when PlayOut reports false, attaches the robot's own
    // description to the failure.
    static void Run(TRobot& Robot) { EXPECT_TRUE(PlayOut(Robot, 200, 2)) << Robot.Describe(); }

    // The failure test's expected messages name only the bare "FIXTURE.HLP" part of this path.
    const std::string File = "C:\\APP\\FIXTURE.HLP";
};

} // namespace

// Contexts 10 and 11 both reach "first" because its @context line lists both numbers. After each
// call the test checks the shown topic, the single window reused across calls, that this window is
// in front, and that its THelpView control carries the topic title as its text.
TEST_F(HelpWindowsTest, EachCommandShowsItsTopicInTheFilesOneWindow) {
    // Data is the context number for HELP_CONTEXT. For the key commands the address of Key is sent
    // in its place.
    struct Case {
        unsigned Command;
        std::uintptr_t Data;
        const char* Key; // for the key commands
        const char* Topic;
    } cases[] = {
        {HELP_CONTEXT, 10, nullptr, "The First Topic"},
        {HELP_CONTEXT, 11, nullptr, "The First Topic"},
        {HELP_CONTEXT, 20, nullptr, "The Second Topic"},
        {HELP_CONTENTS, 0, nullptr, "Fixture Contents"},
        {HELP_FINDER, 0, nullptr, "Fixture Contents"},
        {HELP_KEY, 0, "second", "The Second Topic"}, // one topic: shown at once
        {HELP_KEY, 0, "FIRST", "The First Topic"},   // keywords match without regard to case
        {HELP_PARTIALKEY, 0, "contents", "Fixture Contents"},
    };
    // Holds the first case's window so each later case can check it gets the same HWND.
    HWND window = nullptr;
    for (const Case& c : cases) {
        // For HELP_KEY and HELP_PARTIALKEY the string's pointer travels in the data argument;
        // every other command passes its number directly.
        std::uintptr_t data = c.Key ? std::uintptr_t(c.Key) : c.Data;
        EXPECT_TRUE(WinHelp(nullptr, File, c.Command, data)) << c.Topic;
        EXPECT_EQ(ShownHelpTopic(File), c.Topic) << c.Command << " " << c.Data;
        HWND now = HelpWindow("Fixture Help");
        ASSERT_NE(now, nullptr);
        if (window) {
            EXPECT_EQ(now, window) << "one window for the file";
        }
        window = now;
        EXPECT_EQ(win::GetForegroundWindow(), window) << "brought forward";
        EXPECT_EQ(TRobot::TextOf(TRobot::FindControl(TBy::Class("THelpView"), window)), c.Topic);
    }
    // The file named otherwise (case, no folder but found in the current one) is the same file.
    rtl::SetCurrentDir("C:\\APP");
    // With the current folder set to C:\APP, the bare lower-case name resolves to the same file,
    // so the open window is reused rather than a second one being made.
    EXPECT_TRUE(WinHelp(nullptr, "fixture.hlp", HELP_CONTEXT, 20));
    EXPECT_EQ(HelpWindow("Fixture Help"), window);
    EXPECT_EQ(ShownHelpTopic(File), "The Second Topic");
    // Help on help is the help system's own file, in a window of its own.
    EXPECT_TRUE(WinHelp(nullptr, File, HELP_HELPONHELP, 0));
    // HELP_HELPONHELP writes the help system's own file into that folder, then shows it in a
    // window titled by that file.
    EXPECT_TRUE(rtl::FileExists("C:\\WINDOWS\\WINHELP.HLP")) << "the help system's file is put into Windows' folder";
    EXPECT_EQ(ShownHelpTopic("WINHELP.HLP"), "How to Use Help");
    EXPECT_NE(HelpWindow("How to Use Help"), nullptr);
    // Quit closes the file's window and leaves the other.
    EXPECT_TRUE(WinHelp(nullptr, File, HELP_QUIT, 0));
    // The shown topic is cleared as soon as HELP_QUIT returns. The window checks come after
    // ProcessMessages so that any closing done through queued messages has run.
    EXPECT_EQ(ShownHelpTopic(File), "");
    Application->ProcessMessages();
    EXPECT_EQ(HelpWindow("Fixture Help"), nullptr);
    EXPECT_NE(HelpWindow("How to Use Help"), nullptr);
}

// "Shared" matches the "shared" keyword of two topics, so the Search dialog opens instead of a
// topic. The robot reads both of its lists, moves down one entry and presses Enter.
TEST_F(HelpWindowsTest, TheSearchListsTheKeywordsAndGoesToTheChosenTopic) {
    // A keyword of two topics opens the search with them listed; the second is chosen.
    TRobot robot;
    std::vector<std::string> keywords, topics;
    // Holds back the later steps until the Search dialog exists, which happens only once the
    // WinHelp call below is made.
    robot.WaitUntil("the search", [] { return TRobot::FindWindow(TBy::Caption("Search")) != nullptr; });
    robot.Do([&] {
        // FindControl maps the dialog's handle back to its form object, so the named list boxes
        // can be read through Items().
        auto* form = dynamic_cast<TForm*>(FindControl(TRobot::FindWindow(TBy::Caption("Search"))));
        ASSERT_NE(form, nullptr);
        auto* list = dynamic_cast<TListBox*>(form->FindComponent("Keywords"));
        auto* found = dynamic_cast<TListBox*>(form->FindComponent("Topics"));
        ASSERT_TRUE(list && found);
        for (int i = 0; i < list->Items()->Count(); ++i) keywords.push_back(list->Items()->Strings(i));
        for (int i = 0; i < found->Items()->Count(); ++i) topics.push_back(found->Items()->Strings(i));
    });
    // Down then Enter picks the second entry of the topics list; the last expectation shows that
    // this entry is The Second Topic.
    robot.Key(win::VK_DOWN);
    robot.Key(win::VK_RETURN);
    EXPECT_TRUE(WinHelp(nullptr, File, HELP_KEY, std::uintptr_t("Shared")));
    Run(robot);
    // Every keyword of the file is listed once, sorted, even though two topics carry "shared".
    EXPECT_EQ(keywords, (std::vector<std::string>{"contents", "first", "second", "shared"}));
    EXPECT_EQ(topics, (std::vector<std::string>{"The First Topic", "The Second Topic"}));
    EXPECT_EQ(ShownHelpTopic(File), "The Second Topic");

    // With nothing given the user types a word's first letters, shows its topics and goes.
    TRobot again;
    // The letters go into the Search dialog that the empty partial key opens. "fi" reaches the
    // keyword "first", ShowTopics lists its one topic, and GoTo shows that topic.
    again.Type("fi");
    again.Click(TBy::Name("ShowTopics"), TBy::Caption("Search"));
    again.Click(TBy::Name("GoTo"), TBy::Caption("Search"));
    EXPECT_TRUE(WinHelp(nullptr, File, HELP_PARTIALKEY, std::uintptr_t("")));
    Run(again);
    EXPECT_EQ(ShownHelpTopic(File), "The First Topic");

    // The window's Search button, then Cancel: the topic stays.
    TRobot cancel;
    // The help window's Search button opens the dialog modally, and AnswerNextModal presses its
    // Cancel, so the topic shown before must still be shown afterwards.
    cancel.Click(TBy::Name("Search"), TBy::Caption("Fixture Help"));
    cancel.AnswerNextModal(TBy::Name("Cancel"));
    Run(cancel);
    EXPECT_EQ(ShownHelpTopic(File), "The First Topic");
}

// The first point of a colour in a control's client area, scanning rows from the top.
bool FindPixel(TWinControl* Control, win::COLORREF Colour, win::POINT& At) {
    // Rows are scanned top to bottom and each row left to right, so At gets the top-most, then
    // left-most match. When the colour is absent the function returns false and At is left
    // untouched.
    TRect r = Control->ClientRect();
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            if (testing_support::ClientPixel(Control, x, y) == Colour) {
                At = {x, y};
                return true;
            }
    return false;
}

// The lowest row with a dark pixel, and whether any dark pixel lies right of Limit (below Top).
int LowestInk(TWinControl* Control, int Top, int Limit, bool& PastLimit) {
    TRect r = Control->ClientRect();
    int lowest = -1;
    PastLimit = false;
    // Rows above Top are skipped so that the title band does not count. lowest stays -1 when no
    // dark pixel is found.
    for (int y = Top; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x) {
            win::COLORREF c = testing_support::ClientPixel(Control, x, y);
            // Dark means red below 128, green below 160 and blue below 128, so the green link
            // colour RGB(0, 128, 0) counts as ink along with black text.
            if (win::GetRValue(c) < 128 && win::GetGValue(c) < 160 && win::GetBValue(c) < 128) {
                lowest = y;
                // Any dark pixel at or past column Limit, in any scanned row, sets PastLimit.
                if (x >= Limit) PastLimit = true;
            }
        }
    return lowest;
}

// seen records the topic after each step, in the order the steps are played out: keyboard link,
// Back, mouse link, Contents, and Back twice.
TEST_F(HelpWindowsTest, LinksBackContentsAndKeysMoveBetweenTopics) {
    ASSERT_TRUE(WinHelp(nullptr, File, HELP_CONTENTS, 0));
    HWND window = HelpWindow("Fixture Help");
    auto* view = dynamic_cast<TWinControl*>(FindControl(TRobot::FindControl(TBy::Class("THelpView"), window)));
    ASSERT_NE(view, nullptr);
    // Links are drawn green.
    view->Update();
    win::POINT link;
    // The top-most, left-most green pixel lies in the first link of the contents line, so a click
    // just to its right goes to The First Topic, as seen's third entry expects.
    ASSERT_TRUE(FindPixel(view, win::RGB(0, 128, 0), link));
    std::vector<std::string> seen;
    TRobot robot;
    // note queues a step rather than reading the topic at once, so the topic is taken at this
    // point in the played-out sequence.
    auto note = [&] { robot.Do([&] { seen.push_back(ShownHelpTopic(File)); }); };
    // The second link of the contents ("the second one") by Tab, Tab, Enter.
    robot.Key(win::VK_TAB);
    robot.Key(win::VK_TAB);
    robot.Key(win::VK_RETURN);
    note();
    // Back returns from The Second Topic to the contents, which is seen's second entry.
    robot.Click(TBy::Name("Back"), TBy::Caption("Fixture Help"));
    note();
    // Over a link the pointer is a hand, elsewhere it is not; a click on the link jumps.
    win::HCURSOR overText = nullptr, overLink = nullptr;
    // Posts a mouse move at a client point turned into screen coordinates, then reads the cursor
    // in a later step, after the move has been handled.
    auto pointAt = [&](win::POINT p, win::HCURSOR& Seen) {
        robot.Do([&, p] {
            win::POINT at = p;
            win::ClientToScreen(view->Handle(), &at);
            win::PostMouseInput(win::WM_MOUSEMOVE, at);
        });
        robot.Do([&] { Seen = win::GetCursor(); });
    };
    // Below the one-line contents topic, in the link's column, lies plain area with no link, which
    // gives the cursor over text.
    pointAt({link.x + 2, view->ClientRect().bottom - 5}, overText);
    pointAt({link.x + 2, link.y}, overLink);
    // The click lands two pixels right of the link's first green pixel, inside the link.
    robot.ClickAt(view->Handle(), {link.x + 2, link.y});
    note();
    robot.Click(TBy::Name("Contents"), TBy::Caption("Fixture Help"));
    note();
    // The history is now contents, second, contents, first, contents. The first Back returns to
    // The First Topic and the second to the contents, which gives seen's last entry.
    robot.Click(TBy::Name("Back"), TBy::Caption("Fixture Help"));
    robot.Click(TBy::Name("Back"), TBy::Caption("Fixture Help"));
    note();
    // Escape closes the window.
    robot.Key(win::VK_ESCAPE);
    Run(robot);
    EXPECT_EQ(seen, (std::vector<std::string>{"The Second Topic", "Fixture Contents", "The First Topic",
                                              "Fixture Contents", "Fixture Contents"}));
    EXPECT_EQ(HelpWindow("Fixture Help"), nullptr);
    // The pointer over the link must be set, must differ from the one over text, and must not be
    // the standard arrow.
    EXPECT_NE(overLink, nullptr);
    EXPECT_NE(overLink, overText);
    EXPECT_NE(overLink, win::LoadCursor(nullptr, win::IDC_ARROW));
}

TEST_F(HelpWindowsTest, TextWrapsToTheWindowsWidth) {
    // Context 10 shows The First Topic, whose long paragraph is the text that wraps.
    ASSERT_TRUE(WinHelp(nullptr, File, HELP_CONTEXT, 10));
    HWND window = HelpWindow("Fixture Help");
    auto* form = dynamic_cast<TForm*>(FindControl(window));
    auto* view = dynamic_cast<TWinControl*>(FindControl(TRobot::FindControl(TBy::Class("THelpView"), window)));
    ASSERT_TRUE(form && view);
    int lowest[2];
    for (int i = 0; i < 2; ++i) {
        // First 460 pixels wide, then 300. A narrower view must wrap the same paragraph into more
        // rows, so its lowest ink lies further down.
        form->SetBounds(form->Left(), form->Top(), i == 0 ? 460 : 300, form->Height());
        view->Update();
        bool past = true;
        // Below the title band; the margin at the right stays clear of text.
        lowest[i] = LowestInk(view, 40, view->ClientRect().right - 10, past);
        EXPECT_FALSE(past) << "text stays inside the margin at width " << form->Width();
        // Saves one picture per width next to the test binary, named by the loop index.
        TRobot::Screenshot(SUITE_BINARY_DIR "/help-window-" + std::to_string(i) + ".png", window);
    }
    EXPECT_GT(lowest[1], lowest[0]) << "a narrower window wraps into more lines";
}

// Each case writes the given content, or deletes the file when Content is null. It then expects
// WinHelp to return false, one modal box whose Message text names the file by its bare name, and
// no help window left open. A link to the missing topic "nowhere" and an unclosed "**" both count
// as damage, just as an empty file does.
TEST_F(HelpWindowsTest, AMissingTopicADamagedFileAndNoFileAreToldByTheFilesName) {
    struct Case {
        const char* Content; // nullptr: no file
        unsigned Command;
        std::uintptr_t Data;
        const char* Told;
    } cases[] = {
        {Fixture, HELP_CONTEXT, 99, "The FIXTURE.HLP file has no topic for the help context 99."},
        {"", HELP_CONTENTS, 0, "The FIXTURE.HLP file is not a Windows help file, or it is damaged."},
        {"@help T\r\n@topic a A\r\n[[nowhere]]\r\n", HELP_CONTENTS, 0,
         "The FIXTURE.HLP file is not a Windows help file, or it is damaged."},
        {"@help T\r\n@topic a A\r\n**open\r\n", HELP_CONTENTS, 0,
         "The FIXTURE.HLP file is not a Windows help file, or it is damaged."},
        {nullptr, HELP_CONTEXT, 10, "Cannot find the FIXTURE.HLP file."},
    };
    for (const Case& c : cases) {
        if (c.Content)
            rtl::WriteFileAtomic(File, c.Content);
        else
            rtl::DeleteFile(File);
        TRobot robot;
        std::string told;
        // Both robot steps are set before WinHelp because the message box appears during that
        // call. robot.Done() is checked right after the call returns, with no Run in between.
        robot.OnNextModal([&](win::HWND box) { told = TRobot::ChildText(box, "Message"); });
        robot.AnswerNextModal(TBy::Caption("OK"));
        EXPECT_FALSE(WinHelp(nullptr, File, c.Command, c.Data)) << c.Told;
        EXPECT_TRUE(robot.Done()) << robot.Describe();
        EXPECT_EQ(told, c.Told);
        EXPECT_EQ(HelpWindow("Fixture Help"), nullptr) << "no window for a call that fails";
    }
}

// For each form context, 0 and then 10, F1 is pressed first in the edit with context 20 and then
// in the plain edit. The edit's own context wins. A control without a context falls back to the
// form's, and with neither set the contents are shown. This gives Second, Contents, Second, First.
TEST_F(HelpWindowsTest, F1AsksForTheFocusedControlsContextElseTheFormsElseTheContents) {
    auto* form = Make<TForm>(Application);
    form->SetBounds(10, 10, 300, 200);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 100, 21);
    edit->SetHelpContext(20);
    auto* plain = new TEdit(form);
    plain->SetParent(form);
    plain->SetBounds(10, 40, 100, 21);
    form->Show();
    std::vector<std::string> seen;
    TRobot robot;
    for (int formContext : {0, 10})
        for (TEdit* e : {edit, plain}) {
            // The form's context and the focus are changed inside robot steps, so each change
            // takes effect in order with its F1 key.
            robot.Do([&, e, formContext] {
                form->SetHelpContext(formContext);
                e->SetFocus();
            });
            robot.Key(win::VK_F1);
            robot.Do([&] { seen.push_back(ShownHelpTopic(File)); });
        }
    Run(robot);
    EXPECT_EQ(seen, (std::vector<std::string>{"The Second Topic", "Fixture Contents", "The Second Topic",
                                              "The First Topic"}));
    delete form;
}
