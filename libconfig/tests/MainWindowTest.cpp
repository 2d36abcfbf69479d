/*
 * UI tests for the main window TForm1, which edits a file of named aliases and applies one of them
 * to the IDE's registry key. The fixture builds a fake drive under the UiTest root, points the
 * window at a store file there, and Open shows the window. Offer reads which toolbar buttons, Save
 * and Cancel, and alias box are enabled, checking that each menu item agrees with its button.
 * Tests record TRobot steps (clicks, menu choices, typing, answers to the next modal box, Do
 * callbacks) and Run plays them out, so checks in Do run between steps while modal loops are live.
 * Stored rereads the file, and rtl::SetWriteFailureHook forces write failures.
 */
#include "libconfig/Vormain.h"

#include "ForeignWindow.h"
#include "libconfig/IdeSettings.h"
#include "libconfig/Vorabout.h"
#include "libconfig/Vororder.h"
#include "libconfig/Vorpath.h"

#include "rtl/Files.h"
#include "rtl/HelpFiles.h"
#include "rtl/Modules.h"
#include "rtl/Paths.h"
#include "rtl/Registry.h"
#include "rtl/StringLists.h"
#include "rtl/TestHooks.h"
#include "rtl/WinRoot.h"
#include "testing/Shell.h"
#include "testing/UiTest.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace libconfig {
namespace {

using namespace vcl;
using testing_support::TBy;
using testing_support::TRobot;
namespace fs = std::filesystem;

// Returns the whole file as bytes; when the file is missing the stream yields nothing and the
// result is empty.
std::string ReadFile(const std::string& HostPath) {
    std::ifstream in(HostPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// What the window offers: each toolbar button with its menu item, Save and Cancel, the alias box.
struct TOffer {
    // One flag for each command the window offers; Apply stands for the Select button.
    bool Apply, New, Refresh, Delete, Print, Help, SaveCancel;
    bool AliasList, AliasEnabled;
    // Defaulted equality lets EXPECT_EQ compare whole states, and the operator<< below prints both
    // sides when they differ.
    bool operator==(const TOffer&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TOffer& o) {
    return os << "apply " << o.Apply << " new " << o.New << " refresh " << o.Refresh << " delete " << o.Delete
              << " print " << o.Print << " help " << o.Help << " save/cancel " << o.SaveCancel << " list "
              << o.AliasList << " box " << o.AliasEnabled;
}

// Empty store: only New and Help are on, and the alias box is an enabled pick list.
constexpr TOffer EmptyState{false, true, false, false, false, true, false, true, true};
constexpr TOffer BrowseState{true, true, true, true, true, true, false, true, true};
// New: the alias box becomes editable (not a pick list), Save and Cancel come on, and every other
// command except Help goes off.
constexpr TOffer NewState{false, false, false, false, false, true, true, false, true};
// Refresh: the box stays a pick list but is disabled, so the shown alias can't change mid-edit.
constexpr TOffer RefreshState{false, false, false, false, false, true, true, true, false};
// A search path edited while browsing: the same as Refresh except that the alias box stays
// enabled.
constexpr TOffer PathEditedWhileBrowsing{false, false, false, false, false, true, true, true, true};

class MainWindowTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        fs::path c = fs::path(Root.Path()) / "drive_c";
        for (const char* dir : {"Vorl", "Delphi/Lib", "Delphi/Source", "Mine"}) fs::create_directories(c / dir);
        // StoreHost is the host path of the file that the window knows as StoreName,
        // C:\Vorl\vorl.ini.
        StoreHost = (c / "Vorl/vorl.ini").string();
    }
    void TearDown() override {
        // The form goes before UiTest::TearDown, and the write hook is cleared so a failing test
        // can't leak it into the next one.
        Form.reset();
        rtl::SetWriteFailureHook({});
        UiTest::TearDown();
    }

    void WriteStore(const std::string& Text) { std::ofstream(StoreHost, std::ios::binary) << Text; }
    // Builds one [AliasN] section with CRLF line ends and fixed switches: SaveSource and Hints on,
    // DebugInfo and Warnings off. For example Alias(1, "One", "C:\\A") gives Alias=One,
    // Filename=C:\One.DCL, Path=C:\A and MapFile=0.
    static std::string Alias(int N, const std::string& Name, const std::string& Path, int Map = 0) {
        std::string s = "Alias" + std::to_string(N);
        return "[" + s + "]\r\nAlias=" + Name + "\r\nFilename=C:\\" + Name + ".DCL\r\nPath=" + Path +
               "\r\nUnit Aliases=WinTypes=Windows\r\nMapFile=" + std::to_string(Map) +
               "\r\nSaveSource=1\r\nDebugInfo=0\r\nHints=1\r\nWarnings=0\r\n";
    }
    // Writes all eight IDE values as text. UnitAliases "A=B" and the switches (SaveLibrarySource
    // 0, DebugInfo 1, ShowWarnings 1, ShowHints 0) are fixed, and the New test checks that these
    // reach the saved alias.
    static void SetIDE(const std::string& Path, const std::string& Library, const std::string& Map) {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(std::string("\\") + LibraryKey, true));
        reg.WriteString("SearchPath", Path);
        reg.WriteString("ComponentLibrary", Library);
        reg.WriteString("UnitAliases", "A=B");
        reg.WriteString("MapFile", Map);
        reg.WriteString("SaveLibrarySource", "0");
        reg.WriteString("DebugInfo", "1");
        reg.WriteString("ShowWarnings", "1");
        reg.WriteString("ShowHints", "0");
    }
    // A fresh read of the store file, as the next start would see it.
    std::vector<TAliasValues> Stored() {
        // A new TAliasStore each time, so what is checked is the file on disk and not the window's
        // copy in memory.
        TAliasStore store(StoreName);
        store.LoadAll();
        std::vector<TAliasValues> out;
        for (int i = 0; i < store.Aliases().Count(); ++i) out.push_back(ValuesOf(*store.Record(i)));
        return out;
    }

    void Open() {
        Form.reset(Make<TForm1>(Application, StoreName));
        Form->Show();
        // Handles the messages from showing the window before any check reads its state.
        Application->ProcessMessages();
    }
    TOffer Offer() const {
        TOffer o{Form->ebSelect->Enabled(),  Form->ebNew->Enabled(),
                 Form->ebRefresh->Enabled(), Form->ebDelete->Enabled(),
                 Form->ebPrint->Enabled(),   Form->ebHelp->Enabled(),
                 Form->btnSave->Enabled(),   Form->comboAlias->Style() == TComboBoxStyle::csDropDownList,
                 Form->comboAlias->Enabled()};
        // Each menu item goes with its button, and Cancel with Save.
        EXPECT_EQ(Form->Select1->Enabled(), o.Apply);
        EXPECT_EQ(Form->New1->Enabled(), o.New);
        EXPECT_EQ(Form->Refresh1->Enabled(), o.Refresh);
        EXPECT_EQ(Form->Delete1->Enabled(), o.Delete);
        EXPECT_EQ(Form->Print1->Enabled(), o.Print);
        EXPECT_EQ(Form->Help1->Enabled(), o.Help);
        EXPECT_EQ(Form->btnC1->Enabled(), o.SaveCancel);
        return o;
    }
    std::vector<std::string> Path() const {
        std::vector<std::string> out;
        for (int i = 0; i < Form->lbSearchPath->Items()->Count(); ++i)
            out.push_back(Form->lbSearchPath->Items()->Get(i));
        return out;
    }

    void Tool(TRobot& Robot, TExplorerButton* Button) {
        // Coordinates are the panel's, so the click lands 27,21 inside the button's rectangle,
        // near the middle of a 55x43 button.
        Robot.ClickAt(Form->DrawPanel1->Handle(), {Button->Left() + 27, Button->Top() + 21});
    }
    // The search path's pop-up menu, opened by a right click on the list, and one of its items.
    void PathMenu(TRobot& Robot, const std::string& Item) {
        // A right-button-down on the search path list opens its pop-up menu, and ChooseMenu then
        // picks the item by caption.
        Robot.ClickAt(Form->lbSearchPath->Handle(), {300, 80}, win::WM_RBUTTONDOWN);
        Robot.ChooseMenu(Item);
    }
    void Answer(TRobot& Robot, const char* Button, std::string* Message = nullptr) {
        // The hook reads the box's "Message" child before the answer closes it.
        if (Message) Robot.OnNextModal([Message](win::HWND box) { *Message = TRobot::ChildText(box, "Message"); });
        Robot.AnswerNextModal(TBy::Name(Button));
    }
    // A play-out that does not finish fails the test and prints the robot's description.
    static void Run(TRobot& Robot) { EXPECT_TRUE(testing_support::PlayOut(Robot, 400, 0)) << Robot.Describe(); }

    const std::string StoreName = "C:\\Vorl\\vorl.ini";
    std::string StoreHost;
    std::unique_ptr<TForm1> Form;
};

TEST_F(MainWindowTest, FirstStartWithNoStoreOffersOnlyNewAndHelp) {
    Open();
    EXPECT_EQ(Form->Caption(), " Vorl");
    EXPECT_EQ(Form->Width(), 401);
    EXPECT_EQ(Form->Height(), 469) << "held to the tracking size";
    EXPECT_EQ(Form->DrawPanel1->Height(), 53);
    // Centring is checked against a 1024x768 screen.
    EXPECT_EQ(Form->Left(), (1024 - 401) / 2) << "centred on the screen";
    EXPECT_EQ(Form->Top(), (768 - 469) / 2);
    EXPECT_EQ(Form->ebExit->Left(), 331);
    EXPECT_EQ(Form->ebExit->Width(), 55);
    EXPECT_EQ(Form->ebExit->Height(), 43);
    EXPECT_EQ(Form->comboAlias->Items()->Count(), 0);
    EXPECT_EQ(Offer(), EmptyState);
    EXPECT_TRUE(Form->rbNoMap->Checked());
    EXPECT_FALSE(fs::exists(StoreHost)) << "nothing is written at start";
    EXPECT_EQ(Application->HelpFile(), rtl::ExtractFilePath(rtl::GetModuleFileName()) + "vorl.hlp");
    // The default store name is the program file's name with ".ini" added.
    EXPECT_EQ(rtl::ExtractFileName(ProgramAliasStoreName()), rtl::ExtractFileName(rtl::GetModuleFileName()) + ".ini");
    TRobot::Screenshot("/tmp/vorl-empty.png", Form->Handle());

    // No alias: nothing to edit a search path of.
    Form->PopupMenu1Popup(nullptr);
    EXPECT_FALSE(Form->Add1->Enabled());
    EXPECT_FALSE(Form->Delete2->Enabled());
}

TEST_F(MainWindowTest, EveryStateOffersItsCommands) {
    WriteStore(Alias(1, "Standard", "C:\\Delphi\\Lib;C:\\Mine", 2) + Alias(2, "Mine", ""));
    // The IDE's values differ from the alias's, so Refresh visibly changes the fields.
    SetIDE("C:\\Delphi\\Lib", "C:\\NEW.DCL", "1");
    Open();
    EXPECT_EQ(Offer(), BrowseState);
    EXPECT_EQ(Form->comboAlias->Text(), "Standard");
    EXPECT_EQ(Path(), (std::vector<std::string>{"C:\\Delphi\\Lib", "C:\\Mine"}));
    // A MapFile of 2 shows as rbPublics; after Refresh the IDE's "1" shows as rbSegments.
    EXPECT_TRUE(Form->rbPublics->Checked());
    EXPECT_TRUE(Form->cbSaveSource->Checked());
    EXPECT_TRUE(Form->cbShowHints->Checked());
    EXPECT_FALSE(Form->cbDebugInfo->Checked());
    TRobot::Screenshot("/tmp/vorl-browse.png", Form->Handle());

    TRobot robot;
    // Refresh: the box keeps its name but is off.
    robot.ChooseMenu(TBy::Caption(" Vorl"), "&Library|&Refresh");
    Run(robot);
    EXPECT_EQ(Offer(), RefreshState);
    EXPECT_EQ(Form->comboAlias->Text(), "Standard");
    EXPECT_EQ(Form->etLibFilename->Text(), "C:\\NEW.DCL");
    EXPECT_TRUE(Form->rbSegments->Checked());
    TRobot::Screenshot("/tmp/vorl-refresh.png", Form->Handle());

    // Cancel puts back the alias's own values from the store.
    robot.Click(TBy::Name("btnC1"));
    Run(robot);
    EXPECT_EQ(Offer(), BrowseState);
    EXPECT_EQ(Form->etLibFilename->Text(), "C:\\Standard.DCL");

    // New: an empty editable box, the IDE's values.
    Tool(robot, Form->ebNew);
    Run(robot);
    EXPECT_EQ(Offer(), NewState);
    EXPECT_EQ(Form->comboAlias->Text(), "");
    // While New is on, the box has no OnChange handler; after a saved New it has one again.
    EXPECT_FALSE(Form->comboAlias->OnChange);
    EXPECT_EQ(Path(), (std::vector<std::string>{"C:\\Delphi\\Lib"}));
    TRobot::Screenshot("/tmp/vorl-new.png", Form->Handle());
    // A path edit during New keeps it one.
    Form->lbSearchPath->SetItemIndex(0);
    PathMenu(robot, "&Delete");
    Run(robot);
    EXPECT_EQ(Offer(), NewState);
    EXPECT_EQ(Form->EditKind(), TForm1::TEditKind::ekNew);
    EXPECT_TRUE(Path().empty());

    // A path edit while browsing.
    robot.Click(TBy::Name("btnC1"));
    Run(robot);
    Form->lbSearchPath->SetItemIndex(1);
    PathMenu(robot, "&Delete");
    Run(robot);
    EXPECT_EQ(Offer(), PathEditedWhileBrowsing);
    EXPECT_EQ(Path(), (std::vector<std::string>{"C:\\Delphi\\Lib"}));
    // Deleting entry 1 of two leaves the remaining entry 0 selected.
    EXPECT_EQ(Form->lbSearchPath->ItemIndex(), 0);
    TRobot::Screenshot("/tmp/vorl-pathedited.png", Form->Handle());

    // Choosing another alias drops the edit.
    Form->comboAlias->SetItemIndex(1);
    // Setting ItemIndex from code does not fire OnChange, so the test calls the handler itself.
    Form->comboAlias->OnChange(Form->comboAlias);
    EXPECT_EQ(Offer(), BrowseState);
    EXPECT_TRUE(Path().empty());
}

TEST_F(MainWindowTest, NewFromTheIdeSavesAnAliasAndCancelWritesNothing) {
    WriteStore(Alias(1, "Standard", "C:\\Delphi\\Lib"));
    // Empty parts and the trailing ';' are dropped: the saved alias has two entries.
    SetIDE("C:\\Delphi\\Lib;;C:\\Delphi\\Source;", "C:\\DELPHI\\CMPLIB32.DCL", "3");
    Open();
    const std::string before = ReadFile(StoreHost);

    TRobot robot;
    // New then Cancel shows the alias selected before and writes nothing.
    Tool(robot, Form->ebNew);
    robot.Click(TBy::Name("btnC1"));
    // Do runs between recorded steps, after the Cancel has been handled.
    robot.Do([&] {
        EXPECT_EQ(Offer(), BrowseState);
        EXPECT_EQ(Form->comboAlias->Text(), "Standard");
        EXPECT_EQ(Form->etLibFilename->Text(), "C:\\Standard.DCL");
        EXPECT_EQ(ReadFile(StoreHost), before);
    });
    // A blank name is refused and the edit goes on.
    std::string blank;
    robot.ChooseMenu(TBy::Caption(" Vorl"), "&Library|&New");
    robot.Click(TBy::Name("btnSave"));
    // A Save with no name raises a message box; its OK is answered and the window stays in New.
    Answer(robot, "OK", &blank);
    robot.Do([&] {
        EXPECT_EQ(Offer(), NewState);
        EXPECT_EQ(ReadFile(StoreHost), before);
    });
    // Save after New adds the alias without asking.
    robot.Type("Delphi Two");
    robot.Click(TBy::Name("btnSave"));
    Run(robot);
    EXPECT_EQ(blank, "Library alias must not be blank!");
    EXPECT_EQ(Offer(), BrowseState);
    EXPECT_EQ(Form->comboAlias->Items()->Count(), 2);
    // The new alias is added after the existing one, gets index 1, and its section is named
    // [Alias2].
    EXPECT_EQ(Form->comboAlias->ItemIndex(), 1);
    EXPECT_EQ(Form->comboAlias->Text(), "Delphi Two");
    EXPECT_TRUE(Form->comboAlias->OnChange);

    auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].AliasName, "Delphi Two");
    EXPECT_EQ(stored[1].LibraryFile, "C:\\DELPHI\\CMPLIB32.DCL");
    EXPECT_EQ(stored[1].SearchPath, (std::vector<std::string>{"C:\\Delphi\\Lib", "C:\\Delphi\\Source"}));
    EXPECT_EQ(stored[1].UnitAliases, "A=B");
    EXPECT_EQ(stored[1].MapFile, 3);
    EXPECT_TRUE(stored[1].DebugInfo);
    EXPECT_TRUE(stored[1].Warnings);
    EXPECT_FALSE(stored[1].Hints);
    EXPECT_FALSE(stored[1].SaveSource);
    EXPECT_NE(ReadFile(StoreHost).find("[Alias2]"), std::string::npos);
}

TEST_F(MainWindowTest, RefreshAsksBeforeOverwritingItsOwnSection) {
    WriteStore(Alias(1, "One", "C:\\Mine") + Alias(2, "Two", "C:\\Mine"));
    SetIDE("C:\\Delphi\\Lib", "C:\\FRESH.DCL", "2");
    Open();
    const std::string before = ReadFile(StoreHost);

    TRobot robot;
    std::string question;
    robot.Do([&] {
        Form->comboAlias->SetItemIndex(1);
        Form->comboAlias->OnChange(Form->comboAlias);
    });
    Tool(robot, Form->ebRefresh);
    robot.Click(TBy::Name("btnSave"));
    // Declining the overwrite keeps the Refresh edit open and leaves the file byte for byte as it
    // was.
    Answer(robot, "No", &question);
    robot.Do([&] {
        EXPECT_EQ(Offer(), RefreshState) << "declined: the edit goes on";
        EXPECT_EQ(ReadFile(StoreHost), before);
    });
    robot.Click(TBy::Name("btnSave"));
    Answer(robot, "Yes");
    Run(robot);
    EXPECT_EQ(question, "Ok to overwrite library configuration for \n'Two'?");
    EXPECT_EQ(Offer(), BrowseState);
    EXPECT_EQ(Form->comboAlias->Text(), "Two");
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    // Only the shown alias's section is rewritten; "One" keeps its library file.
    EXPECT_EQ(stored[0].LibraryFile, "C:\\One.DCL");
    EXPECT_EQ(stored[1].AliasName, "Two");
    EXPECT_EQ(stored[1].LibraryFile, "C:\\FRESH.DCL");
    EXPECT_EQ(stored[1].MapFile, 2);
}

// A path edit while browsing is one of the shown alias, also after an earlier New; the list gets
// its first entry and loses its last.
TEST_F(MainWindowTest, PathEditsWhileBrowsingRefreshTheShownAlias) {
    WriteStore(Alias(1, "Empty", "") + Alias(2, "Two", "C:\\Mine"));
    SetIDE("C:\\Delphi\\Lib", "C:\\X.DCL", "0");
    Open();

    TRobot robot;
    // An earlier New, saved, leaves the kind at new; the path edit after it must not add.
    Tool(robot, Form->ebNew);
    robot.Type("Third");
    robot.Click(TBy::Name("btnSave"));
    robot.Do([&] {
        Form->comboAlias->SetItemIndex(0);
        Form->comboAlias->OnChange(Form->comboAlias);
        Form->PopupMenu1Popup(nullptr);
        // An empty path only allows Add; Change, Delete and Order need entries.
        EXPECT_TRUE(Form->Add1->Enabled()) << "an empty path takes its first entry";
        EXPECT_FALSE(Form->Change1->Enabled());
        EXPECT_FALSE(Form->Delete2->Enabled());
        EXPECT_FALSE(Form->Order1->Enabled());
    });
    PathMenu(robot, "&Add");
    robot.OnNextModal([](win::HWND edit) { TRobot::Screenshot("/tmp/vorl-addpath.png", edit); });
    robot.Type("C:\\Delphi\\Source");
    robot.Click(TBy::Name("btnOk"));
    robot.Do([&] {
        EXPECT_EQ(Path(), (std::vector<std::string>{"C:\\Delphi\\Source"}));
        EXPECT_EQ(Form->lbSearchPath->ItemIndex(), 0);
        // The path edit turned the kind from new to ekExisting, so Save overwrites "Empty" instead
        // of adding.
        EXPECT_EQ(Form->EditKind(), TForm1::TEditKind::ekExisting);
    });
    std::string question;
    robot.Click(TBy::Name("btnSave"));
    Answer(robot, "Yes", &question);
    robot.Do([&] {
        auto stored = Stored();
        ASSERT_EQ(stored.size(), 3u) << "no alias added";
        EXPECT_EQ(stored[0].AliasName, "Empty");
        EXPECT_EQ(stored[0].SearchPath, (std::vector<std::string>{"C:\\Delphi\\Source"}));
        EXPECT_EQ(Offer(), BrowseState);
        // A single entry can go.
        Form->lbSearchPath->SetItemIndex(0);
        Form->PopupMenu1Popup(nullptr);
        EXPECT_TRUE(Form->Change1->Enabled());
        EXPECT_TRUE(Form->Delete2->Enabled());
        EXPECT_FALSE(Form->Order1->Enabled());
    });
    PathMenu(robot, "&Delete");
    robot.Click(TBy::Name("btnSave"));
    Answer(robot, "Yes");
    Run(robot);
    EXPECT_EQ(question, "Ok to overwrite library configuration for \n'Empty'?");
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    // Deleting the single entry is saved as an empty path, and the other two aliases keep theirs.
    EXPECT_TRUE(stored[0].SearchPath.empty());
    EXPECT_EQ(stored[1].SearchPath, (std::vector<std::string>{"C:\\Mine"}));
    EXPECT_EQ(stored[2].AliasName, "Third");
}

TEST_F(MainWindowTest, ChangeAndOrderTheSearchPathWithTheirWindowsFreedAfterUse) {
    WriteStore(Alias(1, "One", "C:\\Delphi\\Lib;C:\\Mine;C:\\Delphi\\Source"));
    Open();
    // The component count taken now shows that every path window is freed after it closes.
    const int components = Form->ComponentCount();

    TRobot robot;
    Form->lbSearchPath->SetItemIndex(1);
    Form->PopupMenu1Popup(nullptr);
    EXPECT_TRUE(Form->Order1->Enabled());
    std::string caption, shown;
    PathMenu(robot, "&Change");
    // The hook reads what the change window shows and replaces the text before OK is clicked.
    robot.OnNextModal([&](win::HWND) {
        auto* edit = dynamic_cast<TfrmPathEdit*>(FindControl(TRobot::ModalWindow()));
        ASSERT_TRUE(edit);
        caption = edit->Caption();
        shown = edit->Edit1->Text();
        edit->Edit1->SetText("C:\\Delphi");
    });
    robot.Click(TBy::Name("btnOk"));
    Run(robot);
    EXPECT_EQ(caption, " Change Search Path");
    EXPECT_EQ(shown, "C:\\Mine");
    EXPECT_EQ(Path(), (std::vector<std::string>{"C:\\Delphi\\Lib", "C:\\Delphi", "C:\\Delphi\\Source"}));
    EXPECT_EQ(Form->lbSearchPath->ItemIndex(), 1);
    EXPECT_EQ(Form->ComponentCount(), components) << "the path-edit window is freed";

    // Order: the last entry moved to the top.
    PathMenu(robot, "&Order");
    robot.OnNextModal([&](win::HWND) {
        auto* order = dynamic_cast<TfrmPathOrder*>(FindControl(TRobot::ModalWindow()));
        ASSERT_TRUE(order);
        order->lbSearchPath->SetItemIndex(2);
        // Two moves up take the selected entry from index 2 to index 0.
        order->MoveItem(-1);
        order->MoveItem(-1);
        TRobot::Screenshot("/tmp/vorl-order.png", order->Handle());
    });
    robot.Click(TBy::Name("btnOk"));
    Run(robot);
    EXPECT_EQ(Form->ComponentCount(), components) << "the path-order window is freed after each use";
    // Order cancelled: nothing changes, the first line is selected all the same.
    Form->lbSearchPath->SetItemIndex(2);
    PathMenu(robot, "&Order");
    robot.Click(TBy::Name("btnCancel"));
    Run(robot);
    EXPECT_EQ(Path(), (std::vector<std::string>{"C:\\Delphi\\Source", "C:\\Delphi\\Lib", "C:\\Delphi"}));
    EXPECT_EQ(Form->lbSearchPath->ItemIndex(), 0);
    EXPECT_EQ(Form->ComponentCount(), components);
    EXPECT_EQ(Offer(), PathEditedWhileBrowsing);
}

TEST_F(MainWindowTest, DeleteAsksAndRewritesTheStore) {
    WriteStore(Alias(1, "One", "C:\\A") + Alias(2, "Two", "C:\\B"));
    Open();
    TRobot robot;
    std::string question;
    Tool(robot, Form->ebDelete);
    // "No" deletes nothing; the same question comes from both the toolbar and the menu.
    Answer(robot, "No", &question);
    robot.Do([&] { EXPECT_EQ(Stored().size(), 2u); });
    robot.ChooseMenu(TBy::Caption(" Vorl"), "&Library|&Delete");
    Answer(robot, "Yes");
    robot.Do([&] {
        auto stored = Stored();
        ASSERT_EQ(stored.size(), 1u);
        // Deleting the first alias shows the one after it.
        EXPECT_EQ(stored[0].AliasName, "Two");
        EXPECT_EQ(Form->comboAlias->Text(), "Two");
        EXPECT_EQ(Offer(), BrowseState);
    });
    Tool(robot, Form->ebDelete);
    Answer(robot, "Yes");
    Run(robot);
    EXPECT_EQ(question, "Delete the selected library configuration entry?");
    EXPECT_TRUE(Stored().empty());
    // Deleting the last alias returns the window to the empty state with blank fields.
    EXPECT_EQ(Offer(), EmptyState);
    EXPECT_TRUE(Form->etLibFilename->Text().empty());
}

TEST_F(MainWindowTest, AFailedWriteShowsTheStoresErrorAndKeepsTheEdit) {
    SetIDE("C:\\Delphi\\Lib", "C:\\X.DCL", "0");
    Open();
    TRobot robot;
    std::string error;
    Tool(robot, Form->ebNew);
    robot.Type("Kept");
    // From this step on every write fails with ENOSPC, so the Save below fails with the store's
    // own message.
    robot.Do([] { rtl::SetWriteFailureHook([](std::string_view) { return ENOSPC; }); });
    robot.Click(TBy::Name("btnSave"));
    Answer(robot, "OK", &error);
    robot.Do([&] {
        EXPECT_EQ(Offer(), NewState);
        EXPECT_EQ(Form->comboAlias->Text(), "Kept");
        // The failed Save adds nothing to the box and keeps the typed name and the New state.
        EXPECT_EQ(Form->comboAlias->Items()->Count(), 0);
        rtl::SetWriteFailureHook({});
    });
    // Once the disk takes it, the same edit saves.
    robot.Click(TBy::Name("btnSave"));
    Run(robot);
    EXPECT_EQ(error, "Unable to write to " + StoreName + ".");
    EXPECT_EQ(Offer(), BrowseState);
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].AliasName, "Kept");
}

TEST_F(MainWindowTest, ApplyIsRefusedWhileAnIdeWindowIsOpenAndDoneAfter) {
    WriteStore(Alias(1, "One", "C:\\Delphi\\Lib;C:\\Mine", 3));
    Open();
    std::string refused, done;
    {
        // The scope ends the foreign window before the second Apply, which then goes through.
        ForeignWindow ide("TPropertyInspector");
        ASSERT_TRUE(ide.Ready());
        TRobot robot;
        Tool(robot, Form->ebSelect);
        Answer(robot, "OK", &refused);
        Run(robot);
        rtl::TRegistry reg;
        EXPECT_FALSE(reg.OpenKey(std::string("\\") + LibraryKey, false)) << "nothing written";
    }
    TRobot robot;
    robot.ChooseMenu(TBy::Caption(" Vorl"), "&Library|&Select");
    Answer(robot, "OK", &done);
    Run(robot);
    EXPECT_EQ(refused, "Delphi IDE is running, library configuration cannot be changed!");
    EXPECT_EQ(done, "Registry updated. New library configuration\nwill take effect next time you start Delphi.");
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(std::string("\\") + LibraryKey, false));
    // The applied alias's switches come out as "1" and "0" strings next to its path, library file
    // and unit aliases.
    EXPECT_EQ(reg.ReadString("SearchPath"), "C:\\Delphi\\Lib;C:\\Mine");
    EXPECT_EQ(reg.ReadString("ComponentLibrary"), "C:\\One.DCL");
    EXPECT_EQ(reg.ReadString("UnitAliases"), "WinTypes=Windows");
    EXPECT_EQ(reg.ReadString("MapFile"), "3");
    EXPECT_EQ(reg.ReadString("SaveLibrarySource"), "1");
    EXPECT_EQ(reg.ReadString("DebugInfo"), "0");
    EXPECT_EQ(reg.ReadString("ShowHints"), "1");
    EXPECT_EQ(reg.ReadString("ShowWarnings"), "0");
}

// Apply whose registry key cannot be opened or written says so, and writes nothing anywhere else.
TEST_F(MainWindowTest, AFailedApplySaysSoAndWritesNothingElsewhere) {
    WriteStore(Alias(1, "One", "C:\\Delphi\\Lib;C:\\Mine", 3));
    Open();
    const std::string keyName = "HKEY_CURRENT_USER\\Software\\Borland\\Delphi\\2.0\\Library";
    // The key's values that reached the root of HKEY_CURRENT_USER instead.
    auto rootValues = [] {
        rtl::TRegistry root;
        std::string found;
        if (root.OpenKey("\\", false))
            for (const char* name : {"ComponentLibrary", "SearchPath", "UnitAliases", "SaveLibrarySource", "MapFile",
                                     "DebugInfo", "ShowWarnings", "ShowHints"})
                if (root.ValueExists(name)) found += std::string(name) + " ";
        return found;
    };
    // The hook lets the first PassCommits commits pass, then fails the next FailCommits of them,
    // then lets the rest pass. With -1 the count is never decremented, so every later commit
    // fails: {0,1} fails only the first, {1,-1} passes the first and fails all the others.
    struct {
        const char* Label;
        bool KeyThere;   // the IDE's key exists before
        int PassCommits; // how many of the registry's next commits go through
        int FailCommits; // how many fail after them (-1 all)
        std::string Message;
    } cases[] = {
        // The lock held past its time, or the disk refusing: the key is not made.
        {"open", false, 0, 1,
         "Unable to open registry key " + keyName + ".\nThe library configuration was not changed."},
        {"first write", true, 0, -1,
         "Unable to write to registry key " + keyName +
             " (Failed to set data for 'ComponentLibrary').\nThe library configuration was not changed."},
        // Every value goes in with the first commit; none is left for a later one to miss.
        {"one commit", true, 1, -1,
         "Registry updated. New library configuration\nwill take effect next time you start Delphi."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        {
            rtl::TRegistry reg;
            // Each case starts with no key, and gets the old values only when KeyThere is set.
            reg.DeleteKey(std::string("\\") + LibraryKey);
        }
        if (c.KeyThere) SetIDE("C:\\OLD", "C:\\OLD.DCL", "1");
        int pass = c.PassCommits, left = c.FailCommits;
        rtl::SetWriteFailureHook([&pass, &left](std::string_view) {
            if (pass > 0) return --pass, 0;
            if (left == 0) return 0;
            if (left > 0) --left;
            return EAGAIN;
        });
        std::string shown;
        win::HWND box = nullptr;
        TRobot robot;
        Tool(robot, Form->ebSelect);
        robot.OnNextModal([&](win::HWND b) {
            box = b;
            shown = TRobot::ChildText(b, "Message");
            TRobot::Screenshot(std::string("/tmp/vorl-apply-failed-") + c.Label + ".png", b);
        });
        robot.AnswerNextModal(TBy::Name("OK"));
        Run(robot);
        rtl::SetWriteFailureHook({});
        EXPECT_EQ(shown, c.Message);
        EXPECT_NE(box, nullptr);
        EXPECT_EQ(rootValues(), "") << "nothing written into the root";
        rtl::TRegistry reg;
        if (c.KeyThere) {
            ASSERT_TRUE(reg.OpenKey(std::string("\\") + LibraryKey, false));
            // With no commit passed the old values stay; with one, all the new values are there.
            EXPECT_EQ(reg.ReadString("SearchPath"), c.PassCommits ? "C:\\Delphi\\Lib;C:\\Mine" : "C:\\OLD");
            EXPECT_EQ(reg.ReadString("ComponentLibrary"), c.PassCommits ? "C:\\One.DCL" : "C:\\OLD.DCL");
            EXPECT_EQ(reg.ReadString("MapFile"), c.PassCommits ? "3" : "1");
        } else {
            EXPECT_FALSE(reg.OpenKey(std::string("\\") + LibraryKey, false));
        }
    }
    // New reads the key it asks for or says why not; it reads nothing from the root.
    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\", false));
        reg.WriteString("SearchPath", "C:\\ROOT");
        reg.DeleteKey(std::string("\\") + LibraryKey);
    }
    rtl::SetWriteFailureHook([](std::string_view) { return EAGAIN; });
    std::string failedNew;
    {
        TRobot robot;
        Tool(robot, Form->ebNew);
        Answer(robot, "OK", &failedNew);
        Run(robot);
    }
    rtl::SetWriteFailureHook({});
    EXPECT_EQ(failedNew, "Unable to open registry key " + keyName + ".");
    // The failed New leaves the path list and the window's state untouched.
    EXPECT_EQ(Path(), (std::vector<std::string>{"C:\\Delphi\\Lib", "C:\\Mine"}));
    EXPECT_EQ(Offer(), BrowseState) << "the window stays as it was";
    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\", false));
        // The root value is removed so rootValues is empty again for the final check.
        reg.DeleteValue("SearchPath");
    }

    // Once the registry takes it, the same Apply writes the key.
    std::string done;
    TRobot robot;
    Tool(robot, Form->ebSelect);
    Answer(robot, "OK", &done);
    Run(robot);
    EXPECT_EQ(done, "Registry updated. New library configuration\nwill take effect next time you start Delphi.");
    rtl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(std::string("\\") + LibraryKey, false));
    EXPECT_EQ(reg.ReadString("SearchPath"), "C:\\Delphi\\Lib;C:\\Mine");
    EXPECT_EQ(rootValues(), "");
}

// The IDE keeps some of its switches as numbers: New reads them in either form. A New that cannot
// read the IDE's settings says why and leaves the window as it was.
TEST_F(MainWindowTest, NewReadsTheIdesNumbersInEitherFormAndAFailedNewChangesNothing) {
    WriteStore(Alias(1, "One", "C:\\A;C:\\B", 1));
    SetIDE("C:\\IDE", "C:\\IDE.DCL", "0");
    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(std::string("\\") + LibraryKey, false));
        // The switches are replaced with integers; the window must read 2 as rbPublics and 1 as
        // on.
        reg.WriteInteger("MapFile", 2);
        reg.WriteInteger("DebugInfo", 0);
        reg.WriteInteger("ShowHints", 1);
    }
    Open();
    {
        std::string message;
        TRobot robot;
        Tool(robot, Form->ebNew);
        Run(robot);
        EXPECT_EQ(Path(), std::vector<std::string>{"C:\\IDE"});
        EXPECT_TRUE(Form->rbPublics->Checked());
        EXPECT_FALSE(Form->cbDebugInfo->Checked());
        EXPECT_TRUE(Form->cbShowHints->Checked());
        EXPECT_EQ(Form->comboAlias->Style(), TComboBoxStyle::csDropDown);
        robot.Click(TBy::Name("btnC1"));
        Run(robot);
        EXPECT_EQ(Offer(), BrowseState);
    }
    {
        rtl::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(std::string("\\") + LibraryKey, false));
        reg.WriteInteger("SearchPath", 5); // no form the IDE's settings have
    }
    // New and Refresh both read the IDE's key, and both must fail with the type error and leave
    // alias "One" shown with its values.
    for (TExplorerButton* button : {Form->ebNew, Form->ebRefresh}) {
        std::string message;
        TRobot robot;
        Tool(robot, button);
        Answer(robot, "OK", &message);
        Run(robot);
        EXPECT_NE(message.find("Invalid data type for 'SearchPath'"), std::string::npos) << message;
        EXPECT_EQ(Offer(), BrowseState);
        EXPECT_EQ(Form->comboAlias->Text(), "One");
        EXPECT_EQ(Path(), (std::vector<std::string>{"C:\\A", "C:\\B"}));
        EXPECT_TRUE(Form->rbSegments->Checked());
    }
}

// A read-only store is refused by the one rule of every rewrite, with the store's own message.
TEST_F(MainWindowTest, AReadOnlyStoreIsNotWritten) {
    WriteStore(Alias(1, "One", "C:\\A"));
    // Read permission only, for owner, group and others.
    fs::permissions(StoreHost, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = ReadFile(StoreHost);
    Open();
    std::string error;
    TRobot robot;
    Tool(robot, Form->ebRefresh);
    robot.Click(TBy::Name("btnSave"));
    // The first box asks to overwrite and the second one reports the failure.
    Answer(robot, "Yes");
    Answer(robot, "OK", &error);
    Run(robot);
    EXPECT_EQ(error, "Unable to write to " + StoreName + ".");
    EXPECT_EQ(ReadFile(StoreHost), before);
}

TEST_F(MainWindowTest, PrintAsksThenPrintsOnePageAnAlias) {
    WriteStore(Alias(1, "One", "C:\\A") + Alias(2, "Two", "C:\\B") + Alias(3, "Three", ""));
    Open();
    auto files = [] {
        std::vector<std::string> out;
        std::error_code ec;
        // A missing printer directory sets ec and yields an empty list instead of throwing.
        for (auto& e : fs::directory_iterator(rtl::PrinterDir(), ec)) out.push_back(e.path().string());
        return out;
    };
    TRobot robot;
    Tool(robot, Form->ebPrint);
    Answer(robot, "No");
    robot.Do([&] { EXPECT_TRUE(files().empty()); });
    robot.ChooseMenu(TBy::Caption(" Vorl"), "&File|&Print");
    Answer(robot, "Yes");
    Run(robot);
    // The cursor is back to default once printing ends.
    EXPECT_EQ(Screen->Cursor(), crDefault);
    auto printed = files();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(fs::path(printed[0]).filename(), "Vorl Report 1.pdf");
    // The page count is checked only when pdfinfo runs and prints a "Pages:" line; three aliases
    // give three pages.
    if (FILE* p = popen(("pdfinfo '" + printed[0] + "' 2>/dev/null").c_str(), "r")) {
        char line[256];
        std::string pages;
        while (fgets(line, sizeof line, p))
            if (std::string(line).rfind("Pages:", 0) == 0) pages = line;
        pclose(p);
        if (!pages.empty()) {
            // substr(6) drops "Pages:", and stoi skips the spaces before the number.
            EXPECT_EQ(std::stoi(pages.substr(6)), 3);
        }
    }
}

TEST_F(MainWindowTest, HelpAboutPrinterSetupAndExit) {
    Open();
    const std::string own = Application->HelpFile();
    EXPECT_EQ(own, rtl::ExtractFilePath(rtl::GetModuleFileName()) + "vorl.hlp");
    TRobot robot;
    std::vector<std::string> shown;
    // Queues a step that records the title of the topic shown from vorl.hlp at that moment.
    auto note = [&] { robot.Do([&] { shown.push_back(ShownHelpTopic("vorl.hlp")); }); };
    // The toolbar's Help shows the contents.
    Tool(robot, Form->ebHelp);
    note();
    // Search for Help On... opens the keyword search: a word typed, its topics, one gone to.
    robot.ChooseMenu(TBy::Caption(" Vorl"), "&Help|&Search for Help On...");
    std::string search;
    robot.OnNextModal([&](win::HWND dlg) { search = win::GetWindowText(dlg); });
    robot.Type("Delphi");
    // The second selector picks the button inside the window captioned "Search".
    robot.Click(TBy::Name("ShowTopics"), TBy::Caption("Search"));
    robot.Click(TBy::Name("GoTo"), TBy::Caption("Search"));
    note();
    // F1 on a control shows its context's topic, whatever has the focus before.
    const std::pair<TWinControl*, const char*> fields[] = {
        {Form->comboAlias, "Library alias"},
        {Form->etLibFilename, "Library filename"},
        {Form->lbSearchPath, "Search path"},
        {Form->etUnitAliases, "Unit Aliases"},
        {Form->rbSegments, "Map file"},
        {Form->cbDebugInfo, "Compiler switches"},
        {Form->cbShowWarnings, "Compiler switches"},
    };
    for (const auto& [control, title] : fields) {
        // The init-capture copies the control, since a structured binding cannot be captured
        // directly before C++20.
        robot.Do([&, control = control] { control->SetFocus(); });
        robot.Key(win::VK_F1);
        note();
    }
    // How to Use Help shows the help system's own file, and the program's file is its own again.
    robot.ChooseMenu(TBy::Caption(" Vorl"), "&Help|&How to Use Help");
    robot.WaitUntil("the help on help", [] { return !ShownHelpTopic("WINHELP.HLP").empty(); });
    robot.Do([&] { shown.push_back(ShownHelpTopic("WINHELP.HLP")); });
    robot.ChooseMenu(TBy::Caption(" Vorl"), "&Help|&About...");
    bool about = false;
    robot.OnNextModal([&](win::HWND) { about = dynamic_cast<TfrmAbout*>(FindControl(TRobot::ModalWindow())); });
    robot.Click(TBy::Caption("OK"), TBy::Caption(" About"));
    Run(robot);
    EXPECT_TRUE(about);
    EXPECT_EQ(search, "Search");
    // Expected order: contents, the topic reached through the search, one topic for each field,
    // then the help system's own file.
    std::vector<std::string> want = {"Vorl Help Contents", "Applying an alias to Delphi"};
    for (const auto& field : fields) want.push_back(field.second);
    want.push_back("How to Use Help");
    EXPECT_EQ(shown, want);
    EXPECT_EQ(Application->HelpFile(), own);
    // The first call opens the contents, the second is a keyword search with an empty key, and the
    // last opens winhelp.hlp's contents.
    const auto& calls = RecordedHelpCalls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].Command, HELP_CONTENTS);
    EXPECT_EQ(calls[0].HelpFile, own);
    EXPECT_EQ(calls[1].Command, HELP_PARTIALKEY);
    EXPECT_EQ(calls[1].Key, "");
    EXPECT_EQ(calls.back().Command, HELP_CONTENTS);
    EXPECT_EQ(calls.back().HelpFile, "winhelp.hlp");

    // Printer setup is the class library's dialog.
    bool setup = false;
    robot.ChooseMenu(TBy::Caption(" Vorl"), "&File|Printer &Setup");
    robot.OnNextModal(
        [&](win::HWND dialog) { setup = TRobot::FindControl(TBy::Name("LandscapeButton"), dialog) != nullptr; });
    robot.AnswerNextModal(TBy::Name("Cancel"));
    Run(robot);
    EXPECT_TRUE(setup);

    // Exit ends the program's message loop.
    Application->SetMainForm(Form.get());
    robot.ChooseMenu(TBy::Caption(" Vorl"), "&File|E&xit");
    Application->Run();
    EXPECT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_FALSE(Form->Visible());
    // Destroying the window sends HELP_QUIT and closes its help window.
    Form.reset();
    EXPECT_EQ(RecordedHelpCalls().back().Command, HELP_QUIT);
    EXPECT_EQ(ShownHelpTopic("vorl.hlp"), "") << "quitting closes the program's help window";
}

// The program on its own: started with a machine root, it shows its window with the alias store
// beside it, writes the screenshot and ends cleanly.
TEST(VorlProgram, ShowsItsWindowAndExits) {
    testing_support::TempWinRoot root;
    fs::path folder = fs::path(root.Path()) / "drive_c" / "Tools";
    fs::create_directories(folder);
    // VORL_PROGRAM_FILE is supplied by the build; the copy gets an execute bit so the shell can
    // start it.
    fs::copy_file(VORL_PROGRAM_FILE, folder / "vorl");
    fs::permissions(folder / "vorl", fs::perms::owner_exec, fs::perm_options::add);
    // The store lies next to the program, which is where it is expected to look for it.
    std::ofstream(folder / "vorl.ini", std::ios::binary)
        << "[Alias1]\r\nAlias=Beside\r\nFilename=C:\\BESIDE.DCL\r\nPath=C:\\Tools\r\nMapFile=1\r\n";
    const std::string png = root.Path() + "/vorl.png";
    const std::string command = "env WINROOT='" + root.Path() + "' '" + (folder / "vorl").string() +
                                "' --headless --screenshot '" + png + "' 2>&1";
    int status = -1;
    std::string output = testing_support::Shell(command, &status);
    EXPECT_EQ(status, 0) << output;
    // A clean run prints nothing to stdout or stderr.
    EXPECT_EQ(output, "");
    ASSERT_TRUE(fs::exists(png));
    fs::copy_file(png, "/tmp/vorl-program.png", fs::copy_options::overwrite_existing);
    // Bytes 1 to 3 of a PNG file's signature are "PNG".
    EXPECT_EQ(ReadFile(png).substr(1, 3), "PNG");
    // No store was written at the drive's root.
    EXPECT_FALSE(fs::exists(root.Path() + "/drive_c/vorl.ini"));
}

} // namespace
} // namespace libconfig

// Every help context the program's windows carry (the main window's controls, the toolbar, the
// path window's buttons, the about window) has its topic in the help file beside the program.
TEST(VorlHelpFile, EveryContextOfTheWindowsHasItsTopic) {
    // SUITE_BINARY_DIR comes from the build, which places vorl.hlp there.
    std::ifstream in(SUITE_BINARY_DIR "/libconfig/vorl.hlp", std::ios::binary);
    ASSERT_TRUE(in) << "the build puts vorl.hlp beside vorl";
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rtl::THelpFile file = rtl::THelpFile::Parse(text);
    EXPECT_EQ(file.Title(), "Vorl Help");
    // Each context id must lead to a topic with the given title; several ids share one topic.
    const std::pair<unsigned, const char*> contexts[] = {
        {1, "Library alias"},     {2, "Library filename"},     {3, "Search path"},          {4, "Map file"},
        {5, "Unit Aliases"},      {6, "Compiler switches"},    {7, "Compiler switches"},    {8, "Compiler switches"},
        {9, "Compiler switches"}, {11, "Save, Cancel and Ok"}, {12, "Save, Cancel and Ok"}, {13, "The toolbar"},
        {21, "The About window"},
    };
    for (const auto& [context, title] : contexts) {
        int topic = file.FindContext(context);
        // FindContext returns a negative index when the id has no topic.
        ASSERT_GE(topic, 0) << context;
        EXPECT_EQ(file.Topics()[std::size_t(topic)].Title, title) << context;
    }
    // The keyword search has words to offer.
    EXPECT_GT(file.Keywords().size(), 50u);
}
