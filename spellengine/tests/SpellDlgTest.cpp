/*
 * Drives the spell-check component over real controls, using the built English dictionary.
 * TScriptedSpellDlg replaces the component's dialog with a TScripted layout, whose
 * FocusReplacement calls Offered whenever the dialog waits on a word. Offered records the word,
 * takes the next TAnswer from a queue and has the robot set a replacement, click a named button,
 * close the window or quit, and answer any message box. CheckMemo fills the memo, loads the queue
 * and runs SpellCheck. Each case then compares the returned code, the offered words, the resulting
 * text, the modified flag and the message-box texts. StoredSpellDlgTest reads components from
 * form-file text to check streamed settings and dialog names.
 */
#include "spellengine/SpellDlg.h"

#include "spellengine/Dictionary.h"
#include "spellengine/EngineMessages.h"
#include "spellengine/MSSpellDlg.h"
#include "spellengine/W96SpellDlg.h"
#include "spellengine/WPSpellDlg.h"
#include "spellengine/WordForm.h"

#include "DctFixture.h"

#include "rtl/FormFiles.h"
#include "rtl/Paths.h"
#include "rtl/SysUtils.h"
#include "vcl/Notebooks.h"
#include "vcl/Streaming.h"
#include "testing/UiTest.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <memory>
#include <set>
#include <typeindex>
#include <optional>
#include <fstream>
#include <sstream>

using namespace spellengine;
using namespace vcl;
using testing_support::TBy;
using testing_support::TRobot;
using testing_support::UiTest;

namespace {

// What the robot does with one offered word: a replacement typed first (when not empty), the
// button it clicks, and the button of a message box that click brings up (when not empty).
struct TAnswer {
    // Either a button name found through TBy::Name or one of the pseudo-names "(close the window)"
    // and "(quit)", which Offered handles itself.
    std::string Button;
    // Left empty, the offered word stays in the box untouched.
    std::string Replacement = {};
    // For example "Yes" or "No" for the box that Add raises when confirmation is on.
    std::string Modal = {};
};

// Declared ahead so that TScripted can hold a pointer to the component before its definition.
class TScriptedSpellDlg;

// A layout that tells the script when it waits for the user on an offered word.
template <class Base>
class TScripted : public Base {
public:
    // Only the owner goes to the layout's constructor; Script may be null, and FocusReplacement
    // checks for that.
    TScripted(TComponent* AOwner, TScriptedSpellDlg* Script) : Base(AOwner), FScript(Script) {}
    void FocusReplacement() override;

private:
    // Not owned; the component outlives its dialog.
    TScriptedSpellDlg* FScript;
};

// The component with a script of answers that the robot gives through the dialog's buttons,
// each queued when its word is offered; it records the offered words and the message boxes.
class TScriptedSpellDlg : public TSpellDlg {
public:
    using TSpellDlg::TSpellDlg;

    // The base call comes first, then whatever dialog Dialog() holds is deleted and a scripted
    // layout of the matching type is adopted under the same owner. This way every word offered
    // later reaches Offered, whichever style is chosen.
    void SetDialogType(TDialogTypes Value) override {
        TSpellDlg::SetDialogType(Value);
        delete Dialog();
        switch (Value) {
        case TDialogTypes::dtWordPerfect: AdoptDialog(Make<TScripted<TWPSpellDlg>>(DialogOwner(), this)); break;
        case TDialogTypes::dtMSWord: AdoptDialog(Make<TScripted<TMSSpellDlg>>(DialogOwner(), this)); break;
        case TDialogTypes::dtWordPro96: AdoptDialog(Make<TScripted<TW96SpellDlg>>(DialogOwner(), this)); break;
        }
    }

    // Runs inside FocusReplacement, while the dialog waits. The robot steps queued here (Do takes
    // a lambda, Click a locator) run afterwards, as the dialog's loop processes messages, and
    // Robot->Done later confirms that all of them ran.
    void Offered(TAbsSpellDialog* D) {
        std::string word;
        D->GetReplacement(word);
        Offers.push_back(word);
        if (OnOffer) OnOffer(D);
        if (Script.empty()) return; // the test's loop then ends idle, which fails it
        TAnswer a = Script.front();
        Script.pop_front();
        if (!a.Replacement.empty()) D->SetReplacement(a.Replacement);
        Robot->Wait(1000); // two clicks on one button are no double click
        if (a.Button == "(close the window)")
            Robot->Do([D] { D->Close(); });
        else if (a.Button == "(quit)")
            Robot->Do([] { Application->Terminate(); });
        else
            Robot->Click(TBy::Name(a.Button));
        // The message box is armed right after the click that raises it, so its answer is in place
        // before it appears.
        if (!a.Modal.empty()) AnswerModal(a.Modal);
        // The closing box, such as "Spell checking complete.", is answered after the last scripted
        // word. When there are no answers at all, CheckMemo arms it instead, because Offered never
        // runs.
        if (Script.empty() && EndMessage) AnswerModal("OK");
    }

    // Registers a hook that stores the box's "Message" text in Messages, then has the robot press
    // Button on the next modal box. Each expected box needs its own call, made before it opens.
    void AnswerModal(const std::string& Button) {
        Robot->OnNextModal([this](win::HWND box) { Messages.push_back(TRobot::ChildText(box, "Message")); });
        Robot->AnswerNextModal(TBy::Name(Button));
    }

    // Stores word@position instead of reporting the word, e.g. "wrold@4" for "see wrold", where
    // the word starts at index 4.
    void DoWordNotFound(TCustomEdit*, const std::string& Word, int Position) override {
        NotFound.push_back(Word + "@" + std::to_string(Position));
    }

    // Set by the fixture after construction; Offered dereferences it without a check.
    TRobot* Robot = nullptr;
    std::vector<std::string> NotFound;
    std::deque<TAnswer> Script;
    // Whether the check ends with a message box, answered after the last scripted answer.
    bool EndMessage = true;
    // One entry per wait, so a word offered twice appears twice.
    std::vector<std::string> Offers;
    std::vector<std::string> Messages;
    // Runs before the scripted answer; cases use it to sample window state while the dialog waits,
    // or to throw out of the check loop.
    std::function<void(TAbsSpellDialog*)> OnOffer;
};

// The base focuses the box first. The word is reported only while the result is still srWaiting,
// so once a button has stored its code, further focus calls do not offer it again.
template <class Base>
void TScripted<Base>::FocusReplacement() {
    Base::FocusReplacement();
    if (this->Result() == srWaiting && FScript) FScript->Offered(this);
}

// Opened in binary mode so that the "\r\n" line ends written to the user list come back unchanged.
std::string ReadFile(const std::string& winName) {
    std::ifstream in(rtl::HostPath(winName), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SpellDlgTest : public UiTest {
protected:
    // The robot is made only after UiTest::SetUp, and before the skip, so TearDown always has one.
    // The form and memo are shown so the check has a visible control, and Spell is owned by the
    // form. The user list lives in the fixture's root folder, so each case starts without added
    // words.
    void SetUp() override {
        UiTest::SetUp();
        Robot.emplace();
        if (!dct_fixture::HaveEnglishDct()) GTEST_SKIP() << "ENGLISH.DCT is not built";
        Form = Make<TForm>(Application);
        Form->SetBounds(20, 300, 400, 200);
        Memo = new TMemo(Form);
        Memo->SetName("Memo");
        Memo->SetParent(Form);
        Memo->SetBounds(8, 8, 380, 150);
        Form->Show();
        Spell = Make<TScriptedSpellDlg>(Form);
        Spell->Robot = &*Robot;
        Spell->SetAutoSuggest(false);
        Spell->SetDictionaryPath(rtl::ExtractFilePath(rtl::WinPath(dct_fixture::EnglishDct())));
        Spell->SetUserDictionary(UserList());
    }
    // A Windows-style path, as the component expects; ReadFile turns it back into a host path.
    std::string UserList() const { return rtl::WinPath(Root.Path()) + "\\USER.DIC"; }

    // Runs a check of the memo over Text with the script.
    int CheckMemo(const std::string& Text, std::vector<TAnswer> Script) {
        Memo->SetText(Text);
        // Clears the flag so that Modified afterwards shows only the changes the check made.
        Memo->SetModified(false);
        Spell->Script.assign(Script.begin(), Script.end());
        if (Script.empty() && Spell->EndMessage) Spell->AnswerModal("OK");
        // Blocks until the scripted answers or a message box end the check.
        int r = Spell->SpellCheck(Memo);
        EXPECT_TRUE(Robot->Done()) << Robot->Describe();
        return r;
    }

    // Made after the window system is reset, which drops message hooks.
    std::optional<TRobot> Robot;
    TForm* Form = nullptr;
    TMemo* Memo = nullptr;
    TScriptedSpellDlg* Spell = nullptr;
};

// The closing text when nothing was replaced, which goes with result 0 in the cases below.
const std::string kNoErrors = "No errors found. Spell checking complete...";
// The closing text after a replacement, which goes with result 1; a closed check (result 2) shows
// neither.
const std::string kComplete = "Spell checking complete.";

} // namespace

// Result codes seen here: 0 when nothing was replaced, 1 after at least one Replace (even one that
// leaves the text as it was), 2 when the check was closed. Single letters and plain numbers are
// passed over, but "q7" is offered.
TEST_F(SpellDlgTest, EachChoiceOverAMemo) {
    const struct Case {
        const char* Name;
        const char* Text;
        std::vector<TAnswer> Script;
        std::vector<std::string> Offers;
        const char* Want;
        int Result;
        bool Modified;
        std::string Message;
    } cases[] = {
        {"skip", "teh cat teh", {{"btnSkip"}, {"btnSkip"}}, {"teh", "teh"}, "teh cat teh", 0, false, kNoErrors},
        {"replace",
         "teh cat teh",
         {{"btnReplace", "the"}, {"btnSkip"}},
         {"teh", "teh"},
         "the cat teh",
         1,
         true,
         kComplete},
        {"replace by the word itself", "Teh cat", {{"btnReplace"}}, {"Teh"}, "Teh cat", 1, false, kComplete},
        {"replace in letter case only", "teh cat", {{"btnReplace", "TEH"}}, {"teh"}, "TEH cat", 1, true, kComplete},
        {"skip all",
         "recieve cat recieve wrold recieve",
         {{"btnSkipAll"}, {"btnSkip"}},
         {"recieve", "wrold"},
         "recieve cat recieve wrold recieve",
         0,
         false,
         kNoErrors},
        {"close", "teh cat wrold", {{"btnClose"}}, {"teh"}, "teh cat wrold", 2, false, ""},
        {"window closed", "teh cat wrold", {{"(close the window)"}}, {"teh"}, "teh cat wrold", 2, false, ""},
        {"replace, then close",
         "teh cat wrold",
         {{"btnReplace", "the"}, {"btnClose"}},
         {"teh", "wrold"},
         "the cat wrold",
         2,
         true,
         ""},
        {"no unknown word", "the cat sat", {}, {}, "the cat sat", 0, false, kNoErrors},
        {"one letter and digits are never offered",
         "x 1996 q7 teh",
         {{"btnSkip"}, {"btnSkip"}},
         {"q7", "teh"},
         "x 1996 q7 teh",
         0,
         false,
         kNoErrors},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Spell->Offers.clear();
        Spell->Messages.clear();
        // An empty Message marks a closed check, which ends without a box to answer.
        Spell->EndMessage = !c.Message.empty();
        EXPECT_EQ(CheckMemo(c.Text, c.Script), c.Result);
        EXPECT_EQ(Spell->Offers, c.Offers);
        EXPECT_EQ(Memo->Text(), c.Want);
        EXPECT_EQ(Memo->Modified(), c.Modified);
        EXPECT_EQ(Spell->Messages, c.Message.empty() ? std::vector<std::string>{} : std::vector{c.Message});
        EXPECT_FALSE(Spell->Dialog()->Visible());
        EXPECT_TRUE(ActiveDictionary()) << "a check leaves the dictionary open";
        // Freeing it makes every case open the dictionary afresh.
        Spell->FreeDictionary();
    }
}

// Replace All and Skip All stay on the component after the check. The second run replaces "teh"
// silently and passes "Wrold" in another case, yet returns 0 with the kNoErrors message even
// though the memo changed.
TEST_F(SpellDlgTest, ChangeAllAndSkipAllLastAsLongAsTheComponent) {
    Spell->SetDialogType(TDialogTypes::dtMSWord);
    EXPECT_EQ(CheckMemo("teh cat wrold teh", {{"btnReplaceAll", "the"}, {"btnSkipAll"}}), 1);
    EXPECT_EQ(Memo->Text(), "the cat wrold the");
    EXPECT_EQ(Spell->Offers, (std::vector<std::string>{"teh", "wrold"}));
    // A later check replaces and passes over silently, and counts nothing as replaced.
    Spell->Offers.clear();
    Spell->Messages.clear();
    EXPECT_EQ(CheckMemo("Wrold teh", {}), 0);
    EXPECT_EQ(Memo->Text(), "Wrold the");
    EXPECT_TRUE(Memo->Modified());
    EXPECT_TRUE(Spell->Offers.empty());
    EXPECT_EQ(Spell->Messages, std::vector<std::string>{kNoErrors});
    // Holds the single pair stored by Replace All.
    EXPECT_EQ(Spell->ChangeFromWords().Count(), 1);
}

// Words passed over with Skip All, many of them over several checks: each is offered once, and
// the list holds them all, sorted, whatever the order they came in.
TEST_F(SpellDlgTest, ManySkipAllWordsAreEachOfferedOnceAndListedSorted) {
    // Makes 78 words, three per letter from 'z' down to 'a' (e.g. "qxzkvj", "qxzbvj", "qxzwvj"),
    // so the input is far from sorted; half is 39.
    std::vector<std::string> words;
    for (char a = 'z'; a >= 'a'; --a)
        for (char b : {'k', 'b', 'w'}) words.push_back(std::string("qx") + a + b + "vj");
    const std::size_t half = words.size() / 2;
    auto text = [&](std::size_t from, std::size_t to) {
        std::string t;
        for (std::size_t i = from; i < to; ++i) t += words[i] + " ";
        return t;
    };
    for (auto [from, to] : {std::pair{std::size_t(0), half}, std::pair{half, words.size()}}) {
        Spell->Offers.clear();
        // Each half is written twice and answered with one Skip All per distinct word. The second
        // copy of each word is never offered, so Offers equals the half in its original order.
        EXPECT_EQ(CheckMemo(text(from, to) + text(from, to), std::vector<TAnswer>(to - from, TAnswer{"btnSkipAll"})),
                  0);
        EXPECT_EQ(Spell->Offers, std::vector<std::string>(words.begin() + long(from), words.begin() + long(to)));
    }
    // A later check passes over all of them, in any letter case.
    Spell->Offers.clear();
    std::string shouted = text(0, words.size());
    // All 78 words in upper case; none is offered, so the Skip All list matches regardless of
    // case.
    for (char& c : shouted) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(CheckMemo(shouted, {}), 0);
    EXPECT_TRUE(Spell->Offers.empty());
    std::vector<std::string> sorted = words;
    std::sort(sorted.begin(), sorted.end());
    // The list comes back sorted even though the words were added in descending first-letter order
    // across two checks.
    const rtl::TStringList& list = Spell->SkipAllWords();
    std::vector<std::string> listed;
    for (int i = 0; i < list.Count(); ++i) listed.push_back(list.Strings(i));
    EXPECT_EQ(listed, sorted);
}

TEST_F(SpellDlgTest, AddWithAndWithoutConfirmation) {
    // Confirmed: the word goes into the user list, and later occurrences are known.
    EXPECT_EQ(CheckMemo("teh cat teh", {{"btnAdd", "", "Yes"}}), 0);
    EXPECT_EQ(Spell->Offers, std::vector<std::string>{"teh"});
    EXPECT_EQ(Spell->Messages, (std::vector<std::string>{"Add \"teh\" to dictionary?", kNoErrors}));
    EXPECT_EQ(ReadFile(UserList()), "teh\r\n");

    // Refused: it stays unknown.
    Spell->Offers.clear();
    Spell->Messages.clear();
    // After "No" the second "wrold" is offered again and is skipped.
    EXPECT_EQ(CheckMemo("wrold wrold", {{"btnAdd", "", "No"}, {"btnSkip"}}), 0);
    EXPECT_EQ(Spell->Offers, (std::vector<std::string>{"wrold", "wrold"}));
    EXPECT_EQ(ReadFile(UserList()), "teh\r\n");

    // Without confirmation it is added at once.
    Spell->SetConfirmAdd(false);
    Spell->Offers.clear();
    Spell->Messages.clear();
    // With no confirmation, no box is armed for the Add; the second "wrold" is already known.
    EXPECT_EQ(CheckMemo("wrold cat wrold", {{"btnAdd"}}), 0);
    EXPECT_EQ(Spell->Offers, std::vector<std::string>{"wrold"});
    EXPECT_EQ(Spell->Messages, std::vector<std::string>{kNoErrors});
    EXPECT_EQ(ReadFile(UserList()), "teh\r\nwrold\r\n");
}

// CheckBuffer works on a buffer made over the given text. Edits show in GetModified, while Source
// keeps the caller's original characters.
TEST_F(SpellDlgTest, PlainTextBuffer) {
    const struct Case {
        const char* Name;
        std::vector<TAnswer> Script;
        int Result;
        bool Modified;
    } cases[] = {
        {"skip", {{"btnSkip"}, {"btnSkip"}}, 0, false},
        {"replace", {{"btnReplace", "the"}, {"btnSkip"}}, 1, true},
        {"replace by the word itself", {{"btnReplace"}, {"btnSkip"}}, 1, false},
        {"close", {{"btnClose"}}, 2, false},
    };
    const char* text = "teh cat wrold";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Spell->Offers.clear();
        // Only a closed check (result 2) skips the closing box.
        Spell->EndMessage = c.Result != 2;
        Spell->Script.assign(c.Script.begin(), c.Script.end());
        auto buffer = TPCharBuffer::NewOnPChar(text);
        EXPECT_EQ(Spell->CheckBuffer(*buffer), c.Result);
        EXPECT_TRUE(Robot->Done()) << Robot->Describe();
        EXPECT_EQ(buffer->GetModified(), c.Modified);
        EXPECT_STREQ(buffer->Source(), "teh cat wrold") << "the caller's text is not changed";
    }
}

// Each line of the list is "from=to". Only the two full pairs are taken: a line without '=' or
// with an empty side adds nothing, as the count of 2 shows. "Teh" becomes "the". The check returns
// 0 even though the memo changed, and loading the same file again does not add the pairs twice.
TEST_F(SpellDlgTest, AutoCorrectionFromAFileReadOncePerFile) {
    const std::string list = rtl::WinPath(Root.Path()) + "\\AUTO.TXT";
    dct_fixture::WriteRaw(rtl::HostPath(list), "teh=the\r\nno equals sign\r\n=empty\r\nempty=\r\nwrold=world\r\n");
    Spell->SetAutoCorrectList(list);
    EXPECT_EQ(CheckMemo("Teh cat wrold", {}), 0);
    EXPECT_EQ(Memo->Text(), "the cat world");
    EXPECT_TRUE(Memo->Modified());
    EXPECT_TRUE(Spell->Offers.empty());
    EXPECT_EQ(CheckMemo("teh", {}), 0);
    EXPECT_EQ(Spell->ChangeFromWords().Count(), 2) << "the pairs are not appended again";

    // A missing file is reported and the check goes on without it.
    Spell->SetAutoCorrectList("MISSING.TXT");
    // The pairs from the earlier file are cleared, so "teh" is unknown again and gets offered.
    Spell->ChangeFromWords().Clear();
    Spell->ChangeToWords().Clear();
    Spell->Messages.clear();
    // Armed for the missing-file box, which appears before the check starts.
    Spell->AnswerModal("OK");
    EXPECT_EQ(CheckMemo("teh", {{"btnSkip"}}), 0);
    EXPECT_EQ(Spell->Messages, (std::vector<std::string>{"MISSING.TXT file not found.", kNoErrors}));
}

// CheckAllFields goes through the form's edit controls in turn: the memo, then Second, then Third.
// Closing on "wrold" stops the walk before Third and shows no message. Unlike SpellCheck, it
// leaves no dictionary open, and ReportResult is true afterwards.
TEST_F(SpellDlgTest, CheckAllFieldsStopsAtTheCancelledOne) {
    auto edit = [&](const char* name, const char* text) {
        auto* e = new TEdit(Form);
        e->SetName(name);
        e->SetParent(Form);
        e->SetBounds(8, 160, 100, 21);
        e->SetText(text);
        return e;
    };
    Memo->SetText("teh cat");
    TEdit* second = edit("Second", "the wrold");
    TEdit* third = edit("Third", "recieve");
    Spell->Script = {{"btnReplace", "the"}, {"btnClose"}};
    Spell->EndMessage = false;
    EXPECT_EQ(Spell->CheckAllFields(Form, true), 2);
    EXPECT_TRUE(Robot->Done()) << Robot->Describe();
    EXPECT_EQ(Spell->Offers, (std::vector<std::string>{"teh", "wrold"}));
    EXPECT_EQ(Memo->Text(), "the cat");
    EXPECT_EQ(second->Text(), "the wrold");
    EXPECT_EQ(third->Text(), "recieve") << "not reached";
    EXPECT_TRUE(Spell->Messages.empty());
    EXPECT_FALSE(ActiveDictionary());
    EXPECT_FALSE(Spell->Dialog()->Visible());
    EXPECT_TRUE(Spell->ReportResult());

    // Done with every field, one closing message for all of them.
    Spell->Offers.clear();
    // The memo now reads "the cat", so only "wrold" and "recieve" are offered, and one kComplete
    // box covers all three fields.
    Spell->Script = {{"btnSkip"}, {"btnReplace", "receive"}};
    Spell->EndMessage = true;
    EXPECT_EQ(Spell->CheckAllFields(Form, true), 1);
    EXPECT_TRUE(Robot->Done()) << Robot->Describe();
    EXPECT_EQ(Spell->Offers, (std::vector<std::string>{"wrold", "recieve"}));
    EXPECT_EQ(third->Text(), "receive");
    EXPECT_EQ(Spell->Messages, std::vector<std::string>{kComplete});
}

// An unopenable folder gives a box with the upper-cased path and the default file name, and result
// 2. The memo's modified flag is left as it was.
TEST_F(SpellDlgTest, DictionaryThatCannotBeOpened) {
    Spell->SetDictionaryPath("c:\\nowhere");
    Memo->SetText("teh");
    Memo->SetModified(true);
    Spell->AnswerModal("OK");
    EXPECT_EQ(Spell->SpellCheck(Memo), 2);
    EXPECT_TRUE(Robot->Done()) << Robot->Describe();
    EXPECT_EQ(Spell->Messages, std::vector<std::string>{"Error opening dictionary C:\\NOWHERE\\ENGLISH.DCT"});
    EXPECT_TRUE(Memo->Modified()) << "unsaved changes still read as such";
    EXPECT_FALSE(ActiveDictionary());
}

TEST_F(SpellDlgTest, FiftyWordCharactersEndTheCheckAsCancelled) {
    Memo->SetText("teh " + std::string(50, 'a') + " wrold");
    // The Skip moves the check on to the 50-character word, which raises the abort box; "OK"
    // answers it, and the check ends as cancelled.
    Spell->Script = {{"btnSkip", "", "OK"}};
    Spell->EndMessage = false;
    EXPECT_EQ(Spell->SpellCheck(Memo), 2);
    EXPECT_TRUE(Robot->Done()) << Robot->Describe();
    EXPECT_EQ(Spell->Offers, std::vector<std::string>{"teh"});
    EXPECT_EQ(Spell->Messages,
              std::vector<std::string>{"Aborting spell check (Invalid word): \r" + std::string(50, 'a')});
    EXPECT_FALSE(Spell->Dialog()->Visible());
}

// With ForceModal set, the form is disabled only while a word is offered; it is enabled again
// after a normal end and after an exception thrown out of SpellCheck.
TEST_F(SpellDlgTest, ForceModalDisablesTheOtherWindowsOnlyWhileTheCheckRuns) {
    Spell->SetForceModal(true);
    bool formEnabledDuringCheck = true;
    Spell->OnOffer = [&](TAbsSpellDialog*) { formEnabledDuringCheck = win::IsWindowEnabled(Form->Handle()); };
    EXPECT_EQ(CheckMemo("teh", {{"btnSkip"}}), 0);
    EXPECT_FALSE(formEnabledDuringCheck);
    EXPECT_TRUE(win::IsWindowEnabled(Form->Handle()));

    // Also when the loop leaves with an exception.
    Spell->OnOffer = [&](TAbsSpellDialog*) { throw rtl::Exception("gone"); };
    Memo->SetText("teh");
    EXPECT_THROW(Spell->SpellCheck(Memo), rtl::Exception);
    EXPECT_TRUE(win::IsWindowEnabled(Form->Handle()));
}

TEST_F(SpellDlgTest, SettingsAndTheDictionaryFolder) {
    Spell->AnswerModal("OK");
    // Zero is refused with a box and stored as 1, in both the component and its dialog.
    Spell->SetSuggestions(0);
    EXPECT_TRUE(Robot->Done()) << Robot->Describe();
    EXPECT_EQ(Spell->Messages, std::vector<std::string>{"Invlid number of suggestions."});
    EXPECT_EQ(Spell->Suggestions(), 1);
    EXPECT_EQ(Spell->Dialog()->Suggestions(), 1);
    Spell->SetSuggestions(25);
    EXPECT_EQ(Spell->Dialog()->Suggestions(), 25);

    std::string folder = rtl::ExtractFilePath(rtl::WinPath(dct_fixture::EnglishDct()));
    // Drops the trailing separator and lowers the case. OpenDictionary stores the folder
    // upper-cased with a trailing "\" and fills an empty name with ENGLISH.DCT.
    folder.pop_back();
    for (char& c : folder) c = char(std::tolower(static_cast<unsigned char>(c)));
    Spell->SetDictionaryPath(folder);
    Spell->SetDictionaryName("");
    ASSERT_TRUE(Spell->OpenDictionary());
    EXPECT_EQ(Spell->DictionaryPath(), rtl::UpperCase(folder) + "\\");
    EXPECT_EQ(Spell->DictionaryName(), "ENGLISH.DCT");
    // Close also closes the active dictionary.
    Spell->Close();
    EXPECT_FALSE(ActiveDictionary());

    // Another layout keeps the settings.
    Spell->SetShowGlyphs(false);
    // The new layout gets the stored Suggestions and ShowGlyphs settings; the bold font is what
    // this layout shows.
    Spell->SetDialogType(TDialogTypes::dtWordPro96);
    auto* w96 = dynamic_cast<TW96SpellDlg*>(Spell->Dialog());
    ASSERT_TRUE(w96);
    EXPECT_EQ(w96->Suggestions(), 25);
    EXPECT_TRUE(w96->btnAdd->Glyph()->Empty());
    EXPECT_TRUE(w96->Font()->Style() & fsBold);

    Spell->Messages.clear();
    Spell->AnswerModal("OK");
    // A form is not a control that can be checked: a box reports it, and the result is 0.
    EXPECT_EQ(Spell->SpellCheck(Form), 0);
    EXPECT_EQ(Spell->Messages, std::vector<std::string>{"Error : Unknown control."});
}

// With AutoShift on, the dialog avoids the offered word. When the word is below the screen's
// middle, the dialog moves to top 10; when the word is near the top, it moves 10 pixels above the
// screen's bottom edge.
TEST_F(SpellDlgTest, AutoShiftMovesTheDialogAwayFromTheWord) {
    Spell->SetAutoShift(true);
    Memo->SetText("cat\r\ncat\r\nteh");
    int top = -1;
    Spell->OnOffer = [&](TAbsSpellDialog* d) {
        top = d->Top();
        d->Update();
        TRobot::Screenshot("/tmp/spell-check.png");
    };
    // The memo's third line lies below the middle of the screen.
    Form->SetTop(Screen->Height() / 2 - 10);
    EXPECT_EQ(CheckMemo(Memo->Text(), {{"btnSkip"}}), 0);
    EXPECT_EQ(top, 10);
    Form->SetTop(20);
    EXPECT_EQ(CheckMemo(Memo->Text(), {{"btnSkip"}}), 0);
    EXPECT_EQ(top, Screen->Height() - Spell->Dialog()->Height() - 10);
}

// CheckTyping looks at the word before the caret only when the key is a space or Enter; 'x' and
// blank text do nothing. With AutoReplace, a word in the change list is swapped and the caret
// stays put, since "teh" and "the" are the same length. Without it, an unknown word goes to
// DoWordNotFound with its start index.
TEST_F(SpellDlgTest, CheckWhileTyping) {
    auto* edit = new TEdit(Form);
    edit->SetParent(Form);
    edit->SetBounds(8, 160, 200, 21);
    Spell->ChangeFromWords().Add("teh");
    Spell->ChangeToWords().Add("the");
    struct Case {
        const char* Text;
        int Caret;
        char Key;
        bool AutoReplace;
        const char* Want;
        int WantCaret;
        std::vector<std::string> NotFound;
    } cases[] = {
        {"see teh", 7, ' ', true, "see the", 7, {}},
        {"see teh, ok", 8, '\r', true, "see the, ok", 8, {}},
        {"see wrold", 9, ' ', false, "see wrold", 9, {"wrold@4"}},
        {"see world", 9, ' ', false, "see world", 9, {}},
        {"see wrold", 9, 'x', false, "see wrold", 9, {}},
        {"  ", 2, ' ', false, "  ", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Spell->NotFound.clear();
        edit->SetText(c.Text);
        edit->SetSelStart(c.Caret);
        char key = c.Key;
        Spell->CheckTyping(edit, c.AutoReplace, key);
        EXPECT_EQ(edit->Text(), c.Want);
        EXPECT_EQ(edit->SelStart(), c.WantCaret);
        EXPECT_EQ(Spell->NotFound, c.NotFound);
    }
}

TEST_F(SpellDlgTest, QuittingTheApplicationCancelsTheCheck) {
    Spell->EndMessage = false;
    // Terminate ends the dialog's wait; the check counts as cancelled, with no closing box.
    EXPECT_EQ(CheckMemo("teh cat", {{"(quit)"}}), 2);
    EXPECT_TRUE(Application->Terminated());
}

// The edit sits on a hidden page of a plain notebook, which lies on a hidden page of a tabbed
// notebook. SpellCheck must select both pages before offering, so the edit is visible at that
// moment and the page indexes are 2 and 1 afterwards.
TEST_F(SpellDlgTest, TheCheckedControlIsBroughtToFrontThroughNotebookPages) {
    // An edit on the second page of a plain notebook that lies on the third page of a tabbed one.
    auto* tabbed = new TTabbedNotebook(Form);
    tabbed->SetParent(Form);
    tabbed->SetBounds(8, 8, 380, 180);
    tabbed->Pages()->Clear();
    for (const char* caption : {"One", "Two", "Three"}) tabbed->Pages()->Add(caption);
    // Objects(2) is the page control behind the "Three" tab.
    auto* outer = static_cast<TWinControl*>(tabbed->Pages()->Objects(2));
    auto* plain = new TNotebook(Form);
    plain->SetParent(outer);
    plain->SetBounds(4, 4, 300, 100);
    plain->Pages()->Add("Second");
    // The added page is taken at index 1, after the notebook's existing page.
    auto* inner = static_cast<TWinControl*>(plain->Pages()->Objects(1));
    auto* edit = new TEdit(Form);
    edit->SetParent(inner);
    edit->SetBounds(4, 4, 200, 21);
    edit->SetText("teh");
    tabbed->SetPageIndex(0);
    plain->SetPageIndex(0);
    Memo->SetVisible(false);
    Application->ProcessMessages();
    ASSERT_FALSE(win::IsWindowVisible(edit->Handle()));

    bool shown = false;
    Spell->OnOffer = [&](TAbsSpellDialog*) { shown = win::IsWindowVisible(edit->Handle()); };
    Spell->Script = {{"btnSkip"}};
    EXPECT_EQ(Spell->SpellCheck(edit), 0);
    EXPECT_TRUE(Robot->Done()) << Robot->Describe();
    EXPECT_TRUE(shown);
    EXPECT_EQ(tabbed->PageIndex(), 2);
    EXPECT_EQ(plain->PageIndex(), 1);
}

namespace {

// Writes the component as a binary stream, then converts it to form-file text, so the properties
// it stores can be searched as lines such as "Suggestions = 5".
std::string StoredText(TComponent* Component) {
    rtl::TMemoryStream binary, text;
    WriteComponentToStream(Component, binary);
    binary.SetPosition(0);
    rtl::ObjectBinaryToText(binary, text);
    return std::string(static_cast<const char*>(text.Memory()), std::size_t(text.Size()));
}

class StoredSpellDlgTest : public UiTest {
protected:
    // A form read from the text of its form file.
    static std::unique_ptr<TForm> FormOf(const std::string& text) {
        // Turns the text into the binary form and reads it into a new form; the unique_ptr deletes
        // the form even though Application is its owner.
        rtl::TMemoryStream in, binary;
        in.Write(text.data(), std::int64_t(text.size()));
        in.SetPosition(0);
        rtl::ObjectTextToBinary(in, binary);
        binary.SetPosition(0);
        std::unique_ptr<TForm> form(Make<TForm>(Application));
        ReadComponentFromStream(binary, form.get());
        return form;
    }
};

// The dialog is made once the whole component is read, so it has the settings stored after
// the style, and the component writes them back.
TEST_F(StoredSpellDlgTest, AComponentReadFromAFormMakesItsDialogWithItsSettings) {
    const struct {
        const char* Style;
        std::type_index Dialog;
    } cases[] = {
        {"dtWordPerfect", typeid(TWPSpellDlg)},
        {"dtMSWord", typeid(TMSSpellDlg)},
        {"dtWordPro96", typeid(TW96SpellDlg)},
    };
    for (const auto& c : cases) {
        // DialogStyle comes before Font.Height and Suggestions. These settings reach the dialog
        // only because it is made once the whole component has been read.
        const std::string text = std::string("object Form1: TForm\n  object Spell1: TSpellDlg\n") +
                                 "    DialogStyle = " + c.Style +
                                 "\n    Font.Height = -15\n    Suggestions = 5\n"
                                 "  end\nend\n";
        std::unique_ptr<TForm> form = FormOf(text);
        auto* spell = dynamic_cast<TSpellDlg*>(form->FindComponent("Spell1"));
        ASSERT_NE(spell, nullptr) << c.Style;
        ASSERT_NE(spell->Dialog(), nullptr) << c.Style;
        EXPECT_EQ(std::type_index(typeid(*spell->Dialog())), c.Dialog) << c.Style;
        EXPECT_EQ(spell->Dialog()->Font()->Height(), -15) << c.Style;
        EXPECT_EQ(spell->Dialog()->Suggestions(), 5) << c.Style;
        const std::string written = StoredText(spell);
        for (const std::string& line : {std::string("DialogStyle = ") + c.Style, std::string("Suggestions = 5"),
                                        std::string("Font.Height = -15")}) {
            if (line == "DialogStyle = dtWordPerfect") continue; // the default is not written
            EXPECT_NE(written.find(line), std::string::npos) << line;
        }
    }
}

// Two spell components on one form, each with every dialog style: the second dialog made under
// the same owner takes a name of its own instead of failing on the first one's.
TEST_F(StoredSpellDlgTest, ASecondComponentOnTheSameFormHasADialogOfItsOwn) {
    // Two components that are read and one made in code, all under the same form. Three distinct
    // names show that each dialog was given its own name instead of clashing with the first.
    for (const char* style : {"dtWordPerfect", "dtMSWord", "dtWordPro96"}) {
        const std::string text = std::string("object Form1: TForm\n") +
                                 "  object Spell1: TSpellDlg\n    DialogStyle = " + style +
                                 "\n  end\n  object Spell2: TSpellDlg\n    DialogStyle = " + style + "\n  end\nend\n";
        std::unique_ptr<TForm> form = FormOf(text);
        auto* one = dynamic_cast<TSpellDlg*>(form->FindComponent("Spell1"));
        auto* two = dynamic_cast<TSpellDlg*>(form->FindComponent("Spell2"));
        ASSERT_TRUE(one && two) << style;
        ASSERT_TRUE(one->Dialog() && two->Dialog()) << style;
        EXPECT_NE(one->Dialog(), two->Dialog()) << style;
        // A third made in code as well; each dialog has a name of its own.
        auto* three = Make<TSpellDlg>(form.get());
        three->SetDialogType(one->DialogStyle());
        ASSERT_NE(three->Dialog(), nullptr) << style;
        const std::set<std::string> names{one->Dialog()->Name(), two->Dialog()->Name(), three->Dialog()->Name()};
        EXPECT_EQ(names.size(), 3u) << style;
    }
}

} // namespace
