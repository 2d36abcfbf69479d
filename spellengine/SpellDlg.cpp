// The spell-check component and its check loop; the engine's messages and the word count
// bound to the class library's windows.
#include "spellengine/SpellDlg.h"

#include "spellengine/Dictionary.h"
#include "spellengine/EngineMessages.h"
#include "spellengine/MSSpellDlg.h"
#include "spellengine/MessagePacing.h"
#include "spellengine/Suggestions.h"
#include "spellengine/W96SpellDlg.h"
#include "spellengine/WPSpellDlg.h"
#include "spellengine/WordForm.h"

#include "rtl/Clock.h"
#include "rtl/CodePages.h"
#include "rtl/Files.h"
#include "rtl/Modules.h"
#include "rtl/Paths.h"
#include "rtl/ScopeGuards.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Notebooks.h"
#include "vcl/Streaming.h"

#include <algorithm>

namespace spellengine {

using namespace vcl;

namespace {

// The language tables, one row per language.
constexpr const char* kBaseNames[] = {"English"};
// Each table is indexed by the label language's number in CheckBuffer and CheckAllFields, so a
// language needs a row at the same place in every table.
constexpr const char* kWordFound[] = {"Word found:"};
constexpr const char* kNotFound[] = {"Not found:"};
constexpr const char* kNoErrors[] = {"No errors found. Spell checking complete..."};
constexpr const char* kComplete[] = {"Spell checking complete."};
constexpr const char* kAddWord[] = {"Add \"%s\" to dictionary?"};
constexpr const char* kInDictionary[] = {"\"%s\" already in dictionary."};

// Milliseconds between two updates of the dialog with the word being checked.
constexpr std::uint64_t kFollowInterval = 50;

// Only the first "%s" is replaced, and the pattern must hold one, since a failed find gives npos
// and std::string::replace then throws; Format("Add \"%s\" to dictionary?", "teh") gives Add "teh"
// to dictionary?.
std::string Format(const char* Pattern, const std::string& Word) {
    std::string out = Pattern;
    out.replace(out.find("%s"), 2, Word);
    return out;
}

// Lowers A to Z only, as the dictionary compares.
std::string LowerAZ(std::string_view S) {
    // "CaT" becomes "cat"; bytes outside A to Z, accented OEM letters among them, stay as they
    // are, and the change-all and skip-all lookups compare these lowered forms.
    std::string out(S);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return out;
}

// Modal boxes with OK only: ErrorBox receives the engine's messages and the load errors, InfoBox
// the reports and notices.
void ErrorBox(const std::string& Text) { MessageDlg(Text, TMsgDlgType::mtError, mbOK, 0); }
void InfoBox(const std::string& Text) { MessageDlg(Text, TMsgDlgType::mtInformation, mbOK, 0); }

// The engine's messages go to the class library's error box, and word counts show in the
// word-count window.
void InitUnit() {
    SetEngineMessageProc(ErrorBox);
    SetWordCountStart(TWordForm::CountStarted);
    SetWordCountProgress(TWordForm::CountProgress);
}

rtl::TUnitInit unit(&InitUnit);

} // namespace

// At design time the three word lists stay null, so the check, auto-correct, Skip All and typing
// methods need a component made outside the designer.
TSpellDlg::TSpellDlg(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    FFont->SetName("MS Sans Serif");
    FFont->SetSize(8);
    FFont->SetStyle(fsBold);
    if (!IsDesigning()) {
        FSkipAllWords = std::make_unique<rtl::TStringList>();
        // Looked up for every unknown word and grown by every Skip All: kept sorted, so that a
        // long check does not slow down with each word skipped.
        FSkipAllWords->SetSorted(true);
        FChangeFromWords = std::make_unique<rtl::TStringList>();
        FChangeToWords = std::make_unique<rtl::TStringList>();
    }
}

// This runs after every constructor has finished, so the virtual SetDialogType reaches a
// descendant's override; while a form is read it only records the style and Loaded makes the
// dialog.
void TSpellDlg::AfterConstruction() {
    TComponent::AfterConstruction();
    SetDialogType(FDialogStyle);
}

void TSpellDlg::Loaded() {
    TComponent::Loaded();
    // Read from a stored form: the dialog is made with every setting read.
    if (!FDialog) SetDialogType(FDialogStyle);
}

// The dialog belongs to DialogOwner and is not deleted here, only hidden; the windows disabled for
// ForceModal are enabled first, so none stays disabled once the component is gone.
TSpellDlg::~TSpellDlg() {
    Destroying();
    FreeDictionary();
    if (FDialog) {
        EnableTaskWindows();
        if (FDialog->HandleAllocated()) FDialog->Hide();
    }
}

// AdoptDialog asked for this notice, so a dialog freed by its owner leaves FDialog null, which the
// check loop and WaitForChoice test before each use.
void TSpellDlg::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FDialog) FDialog = nullptr;
}

TComponent* TSpellDlg::DialogOwner() const { return Owner() ? Owner() : Application; }

void TSpellDlg::SetDialogType(TDialogTypes Value) {
    // While a stored form is read the dialog waits for the settings after the style (Loaded).
    if (IsDesigning() || IsLoading()) {
        FDialogStyle = Value;
        return;
    }
    // FDialog is cleared before the old dialog is deleted, so a remove notice sent during the
    // deletion finds no match and nothing reads the dialog being destroyed.
    delete std::exchange(FDialog, nullptr);
    FDialogStyle = Value;
    // A value outside the three layouts leaves FDialog null after the old dialog is gone.
    switch (Value) {
    case TDialogTypes::dtWordPerfect: AdoptDialog(Make<TWPSpellDlg>(DialogOwner())); break;
    case TDialogTypes::dtMSWord: AdoptDialog(Make<TMSSpellDlg>(DialogOwner())); break;
    case TDialogTypes::dtWordPro96: AdoptDialog(Make<TW96SpellDlg>(DialogOwner())); break;
    }
}

void TSpellDlg::AdoptDialog(TAbsSpellDialog* Value) {
    FDialog = Value;
    // Ties the dialog's destruction to Notification; the settings that follow are pushed so a new
    // layout starts with what was set on the old one.
    FDialog->FreeNotification(this);
    if (!FShowGlyphs) FDialog->HideGlyphs();
    FDialog->Font()->Assign(FFont.get());
    FDialog->SetAccentIcons(FAccentIcons);
    FDialog->SetSuggestions(FSuggestions);
    FDialog->SetHelpContext(FHelpContext);
}

// Each of these setters stores the value and passes it on only when a dialog exists; a value set
// before the dialog is made reaches it through AdoptDialog.
void TSpellDlg::SetAccentIcons(TAccentSet Value) {
    FAccentIcons = Value;
    if (FDialog) FDialog->SetAccentIcons(Value);
}

void TSpellDlg::SetExclusionList(const std::string& Value) {
    FExclusionList = Value;
    // An empty name only clears the stored name; the open dictionary is not told.
    if (ActiveDictionary() && !Value.empty()) ActiveDictionary()->OpenExclude(Value);
}

void TSpellDlg::SetFont(TFont* Value) {
    FFont->Assign(Value);
    if (FDialog) FDialog->Font()->Assign(FFont.get());
}

void TSpellDlg::SetHelpContext(int Value) {
    FHelpContext = Value;
    if (FDialog) FDialog->SetHelpContext(Value);
}

void TSpellDlg::SetLabelLanguage(TLanguages Value) {
    FLabelLanguage = Value;
    if (FDialog) FDialog->SetLabelLanguage(Value);
}

// 0 shows the message and becomes 1, -5 becomes 1 without a message, and 300 becomes 255.
void TSpellDlg::SetSuggestions(int Value) {
    if (Value == 0) {
        InfoBox("Invlid number of suggestions.");
        Value = 1;
    }
    FSuggestions = std::clamp(Value, 1, 255);
    if (FDialog) FDialog->SetSuggestions(FSuggestions);
}

// --- The dictionary ---------------------------------------------------------------------------

bool TSpellDlg::OpenDictionary() {
    // With an empty name and English, the name becomes "ENGLISH.DCT". The path is upper-cased
    // first, so "ApplicationPath" also matches, and "c:\dict" becomes "C:\DICT\"; an empty path
    // stays empty and the bare name is opened.
    if (FDictionaryName.empty())
        FDictionaryName = rtl::UpperCase(std::string(kBaseNames[std::size_t(FDictionaryType)]) + ".DCT");
    FDictionaryPath = rtl::UpperCase(FDictionaryPath);
    if (FDictionaryPath == "APPLICATIONPATH") {
        char name[1024] = {};
        rtl::GetModuleFileName(nullptr, name, int(sizeof name));
        FDictionaryPath = rtl::ExtractFilePath(name);
    } else if (!FDictionaryPath.empty() && FDictionaryPath.back() != '\\') {
        FDictionaryPath += '\\';
    }
    // The dictionary object is made once and reused by later opens; after a failed main open it is
    // freed, so the next IsWordOK or Open tries again.
    if (!ActiveDictionary()) SetActiveDictionary(std::make_unique<TDictionary>());
    if (!ActiveDictionary()->OpenMain(FDictionaryPath + FDictionaryName)) {
        FreeDictionary();
        return false;
    }
    // The user dictionary and exclusion names are passed as they stand, not joined to
    // FDictionaryPath.
    ActiveDictionary()->OpenCustom(FUserDictionary);
    if (!FExclusionList.empty()) ActiveDictionary()->OpenExclude(FExclusionList);
    if (!FAutoCorrectList.empty()) LoadAutoCorrectList();
    return true;
}

void TSpellDlg::FreeDictionary() { SetActiveDictionary(nullptr); }

// Close on failure also hides a dialog left showing.
bool TSpellDlg::Open() {
    if (OpenDictionary()) return true;
    ErrorBox("Error opening dictionary " + FDictionaryPath + FDictionaryName);
    Close();
    return false;
}

void TSpellDlg::Close() {
    if (FDialog) HideDialog();
    FreeDictionary();
}

// A pair already in the lists is not added again, so that opening the dictionary for every
// check does not grow them.
void TSpellDlg::LoadAutoCorrectList() {
    // The name is tried as given, then inside the dictionary folder. Each line is cut to 255
    // characters and split at its first '=': "teh=the" gives the OEM from-word "teh" and the
    // replacement "the", while "=x", "x=" and lines with no '=' are skipped.
    std::string name = FAutoCorrectList;
    if (!rtl::FileExists(name)) name = FDictionaryPath + FAutoCorrectList;
    if (!rtl::FileExists(name)) {
        ErrorBox(FAutoCorrectList + " file not found.");
        return;
    }
    rtl::TStringList lines;
    lines.LoadFromFile(name);
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines.Strings(i).substr(0, 255);
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == line.size()) continue;
        const std::string from = rtl::AnsiToOem(line.substr(0, eq));
        const std::string to = line.substr(eq + 1);
        const int at = FChangeFromWords->IndexOf(from);
        if (at >= 0 && FChangeToWords->Strings(at) == to) continue;
        FChangeFromWords->Add(from);
        FChangeToWords->Add(to);
    }
}

// The word is cut to 255 characters. OpenDictionary shows no error here, and while no dictionary
// can be opened every word reads unknown.
bool TSpellDlg::IsWordOK(const std::string& Word) {
    if (!ActiveDictionary()) OpenDictionary();
    if (!ActiveDictionary()) return false;
    return ActiveDictionary()->IsKnownWord(std::string_view(Word).substr(0, 255));
}

// --- The dialog -------------------------------------------------------------------------------

void TSpellDlg::ShiftDialog(int WordY) {
    // With a 768-pixel screen and a 300-pixel dialog, WordY 500 (lower half) puts the dialog at
    // 10, and WordY 200 puts it at 768 - 300 - 10 = 458. The cursor moves by the same amount, so
    // it stays over the same button.
    if (WordY == 0 || !FDialog) return;
    const int old = FDialog->Top();
    const int top = WordY > Screen->Height() / 2 ? 10 : Screen->Height() - FDialog->Height() - 10;
    if (top == old) return;
    FDialog->SetTop(top);
    win::POINT p{};
    win::GetCursorPos(&p);
    win::SetCursorPos(p.x, p.y + (top - old));
}

void TSpellDlg::PrepareDialog() {
    FDialog->SetLeft(Screen->Width() / 2 - FDialog->Width() / 2);
    // 10 counts as a word at the top of the screen, so a dialog shown first goes to the bottom.
    if (FAutoShift) ShiftDialog(10);
    FDialog->Show();
    if (!FShowGlyphs) FDialog->HideGlyphs();
    FDialog->Font()->Assign(FFont.get());
}

void TSpellDlg::HideDialog() {
    EnableTaskWindows();
    if (FDialog) FDialog->Hide();
}

void TSpellDlg::DisableTaskWindows() {
    // The flag keeps a second call from replacing the saved list, which would lose the windows to
    // enable again; EnableTaskWindows empties the list, so later calls find nothing saved.
    if (FWindowsDisabled) return;
    FDisabledWindows = vcl::DisableTaskWindows(FDialog->Handle());
    FWindowsDisabled = true;
}

void TSpellDlg::EnableTaskWindows() {
    vcl::EnableTaskWindows(FDisabledWindows);
    FDisabledWindows.clear();
    FWindowsDisabled = false;
}

TSpellDialogResult TSpellDlg::WaitForChoice() {
    for (;;) {
        // Messages run before each look, so a choice whose click is already queued is seen;
        // WaitMessage then blocks until a new message instead of spinning.
        Application->ProcessMessages();
        // A quitting application cancels, rather than waiting on a queue that stays empty.
        if (!FDialog || !FDialog->Visible() || Application->Terminated()) return srClose;
        if (FDialog->Result() != srWaiting) return FDialog->Result();
        win::WaitMessage();
    }
}

// --- Skip All ---------------------------------------------------------------------------------

bool TSpellDlg::TTextOrder::operator()(const std::string& A, const std::string& B) const {
    // Letter case is ignored, so the pending set is ordered as the sorted list is, and two words
    // differing only in case are one entry.
    return rtl::AnsiCompareText(A, B) < 0;
}

rtl::TStringList& TSpellDlg::SkipAllWords() {
    // Pending words are merged first, so callers see every Skip All word.
    MergeSkipAll();
    return *FSkipAllWords;
}

bool TSpellDlg::IsSkippedAll(const std::string& Lower) const {
    return FSkipAllPending.count(Lower) != 0 || FSkipAllWords->IndexOf(Lower) >= 0;
}

// With 400 words in the list, the pending words merge when they pass 16 + 400 / 4 = 116; with an
// empty list, the seventeenth pending word merges.
void TSpellDlg::AddSkipAll(const std::string& Lower) {
    if (IsSkippedAll(Lower)) return;
    FSkipAllPending.insert(Lower);
    if (FSkipAllPending.size() > 16 + std::size_t(FSkipAllWords->Count()) / 4) MergeSkipAll();
}

void TSpellDlg::MergeSkipAll() {
    if (FSkipAllPending.empty()) return;
    // Appended unsorted, then sorted once.
    FSkipAllWords->BeginUpdate();
    // The guard sorts once and ends the update on every way out, even when an Add throws, so the
    // list is left sorted for IndexOf.
    rtl::TScopeExit sorted([this] {
        FSkipAllWords->SetSorted(true);
        FSkipAllWords->EndUpdate();
    });
    // Unsorted, Add appends instead of inserting each word in place.
    FSkipAllWords->SetSorted(false);
    for (const std::string& word : FSkipAllPending) FSkipAllWords->Add(word);
    FSkipAllPending.clear();
}

// --- The check loop ---------------------------------------------------------------------------

TSpellCheckResult TSpellDlg::CheckBuffer(TAbsBuffer& Buffer) {
    const bool wasModified = Buffer.GetModified();
    bool changed = false;
    bool nothingReplaced = true;
    bool cancelled = false;
    // On every way out the buffer reads modified when it was, or when this check changed it.
    rtl::TScopeExit modified([&] { Buffer.SetModified(wasModified || changed); });
    // Cleared so that any change that sets the buffer's modified flag during the check shows at
    // the top of the loop and has the text read again.
    Buffer.SetModified(false);
    Buffer.SetSupportHTML(FSupportHTML);
    // A failed open returns before the loop guard below; the modified guard still puts the flag
    // back.
    if (!Open()) return scCancelled;

    // The cursor and the windows disabled for ForceModal come back on every way out.
    rtl::TScopeExit loopEnded([this] {
        Screen->SetCursor(crDefault);
        EnableTaskWindows();
    });

    // The handle must exist before DisableTaskWindows, which passes it to keep the dialog enabled.
    FDialog->HandleNeeded();
    if (FForceModal) DisableTaskWindows();
    FDialog->Show();
    // A result left from an earlier check, srClose say, would otherwise end this one at the first
    // look.
    FDialog->SetResult(srWaiting);
    FDialog->ClearSuggestions();

    const std::size_t lang = std::size_t(FLabelLanguage);
    bool followed = false;
    std::uint64_t lastFollow = 0;
    std::string word;
    // Starts the pacing interval at the check's start, with the counters reset.
    RunMessagesNow();
    for (;;) {
        // Messages run between words, paced so that the dialog's buttons answer at once while
        // looking for them does not slow the check down.
        PaceMessages();
        if (!FDialog || FDialog->Result() == srClose) {
            cancelled = true;
            HideDialog();
            break;
        }
        Screen->SetCursor(crHourGlass);
        if (Buffer.GetModified()) {
            changed = true;
            // Read again only once per change; the guard sets the flag back at the end.
            Buffer.SetModified(false);
            Buffer.LoadText();
            Buffer.MoveToWordStart();
        }
        Buffer.GetNextWord(word);
        // An empty word with no abort is the text's end; it falls through to the break after the
        // word's handling.
        if (word.empty() && Buffer.Aborted()) {
            cancelled = true;
            HideDialog();
            break;
        }
        const std::string w = word.substr(0, MaxWordLength);
        // Words shorter than two characters, like "a", and all-digit words, like "1999", are not
        // looked up.
        if (w.size() >= 2 && !Buffer.AllDigits() && !IsWordOK(w)) {
            const std::string lower = LowerAZ(w);
            const int changeAt = FChangeFromWords->IndexOf(lower);
            // A change-all word is replaced without the dialog. This does not clear
            // nothingReplaced, so a check whose only changes come from this list ends as
            // scNothingReplaced.
            if (changeAt >= 0) {
                Buffer.SelectWord();
                Buffer.ReplaceWord(FChangeToWords->Strings(changeAt));
            } else if (!IsSkippedAll(lower)) {
                Screen->SetCursor(crDefault);
                BringControlToFront(Buffer.Control());
                Buffer.SelectWord();
                const bool wasShown = FDialog->Visible();
                if (!wasShown) PrepareDialog();
                const int wasTop = FDialog->Top();
                if (FAutoShift) ShiftDialog(Buffer.GetWordScreenY());
                // A dialog just shown or moved is let settle first. Otherwise the word is shown
                // once with what is said of it, by the messages run before its suggestions are
                // looked for (or here, without them): nobody sees a pass between.
                if (!wasShown || FDialog->Top() != wasTop) Application->ProcessMessages();
                // The buffer's words are OEM; the dialog shows and returns ANSI text.
                const std::string ansi = OemToAnsiWord(w);
                FDialog->SetStatusText(kNotFound[lang]);
                FDialog->SetBadWord(ansi);
                FDialog->SetReplacement(ansi);
                if (FAutoSuggest)
                    FDialog->ShowSuggestions();
                else
                    Application->ProcessMessages();
                // A close that came while the word was being offered (the checked window
                // closed, say) is not written over by the wait.
                if (!FDialog || FDialog->Result() == srClose) {
                    cancelled = true;
                    HideDialog();
                    break;
                }
                // Set again so that a result given while the word was offered is not taken as the
                // choice for it.
                FDialog->SetResult(srWaiting);
                FDialog->FocusReplacement();
                const TSpellDialogResult choice = WaitForChoice();
                std::string replacement;
                switch (choice) {
                case srClose: cancelled = true; break;
                case srReplace:
                case srReplaceAll:
                    // Any Replace counts as a replacement for the final result, even one that
                    // leaves the word as it was.
                    nothingReplaced = false;
                    FDialog->GetReplacement(replacement);
                    // A replacement equal to the word changes nothing; one that differs only in
                    // letter case is written.
                    if (replacement != ansi) {
                        if (choice == srReplaceAll) {
                            // The pair lives as long as the component, so later checks also
                            // replace this word silently.
                            FChangeFromWords->Add(lower);
                            FChangeToWords->Add(replacement);
                        }
                        Buffer.ReplaceWord(replacement);
                        changed = true;
                        FDialog->SetReplacement("");
                    }
                    break;
                case srAdd:
                    // A word already known gets a notice only. The message boxes run messages, so
                    // the dialog may be gone afterwards, hence the test below.
                    if (IsWordOK(w)) {
                        InfoBox(Format(kInDictionary[lang], ansi));
                    } else if (!FConfirmAdd || MessageDlg(Format(kAddWord[lang], ansi), TMsgDlgType::mtConfirmation,
                                                          mbYes | mbNo, 0) == mrYes) {
                        if (ActiveDictionary()) ActiveDictionary()->AddWord(w);
                    }
                    if (FDialog) FDialog->FocusReplacement();
                    break;
                case srSkip: break;
                // Later occurrences, in this check and later ones, are passed over through
                // IsSkippedAll.
                case srSkipAll: AddSkipAll(lower); break;
                default: break;
                }
                if (cancelled) {
                    HideDialog();
                    break;
                }
                if (FDialog) FDialog->ClearSuggestions();
            }
        } else if (!w.empty()) {
            // The dialog follows the check, redrawn a few times a second rather than per word,
            // which would cost far more than the lookup.
            const std::uint64_t now = rtl::GetTickCount64();
            // The first found word shows at once; after that at most one every 50 ms, so words at
            // ticks 1000, 1020 and 1060 show the first and the third.
            if (!followed || now - lastFollow >= kFollowInterval) {
                const std::string ansi = OemToAnsiWord(w);
                FDialog->SetStatusText(kWordFound[lang]);
                FDialog->SetBadWord(ansi);
                FDialog->SetReplacement(ansi);
                followed = true;
                lastFollow = now;
            }
        }
        if (w.empty()) break;
    }

    Screen->SetCursor(crDefault);
    // Words added are saved even when the check was cancelled.
    if (ActiveDictionary()) ActiveDictionary()->SaveCustom();
    TSpellCheckResult result = scReplaced;
    std::string message;
    if (cancelled) {
        result = scCancelled;
    } else if (nothingReplaced) {
        result = scNothingReplaced;
        message = kNoErrors[lang];
    } else {
        message = kComplete[lang];
    }
    // With reporting off, the dialog stays shown for the next field, while the loop's guard has
    // already enabled the other windows.
    if (!FReportResult) return result;
    if (!message.empty()) InfoBox(message);
    HideDialog();
    return result;
}

// --- Controls ---------------------------------------------------------------------------------

// A page is turned to by its place among the notebook's pages, which is the page its caption
// names unless two pages share one.
void TSpellDlg::BringControlToFront(TControl* Control) {
    // Each page or notebook sheet on the way up is turned to, and the walk stops at the first
    // parent whose window is visible, since every window above it is then showing too.
    for (TWinControl* p = Control ? Control->Parent() : nullptr; p; p = p->Parent()) {
        if (auto* page = dynamic_cast<TTabPage*>(p)) {
            if (auto* notebook = dynamic_cast<TTabbedNotebook*>(page->Parent())) {
                const int at = notebook->Pages()->IndexOfObject(page);
                if (at >= 0) notebook->SetPageIndex(at);
            }
        } else if (auto* sheet = dynamic_cast<TPage*>(p)) {
            if (auto* notebook = dynamic_cast<TNotebook*>(sheet->Parent())) {
                const int at = notebook->Pages()->IndexOfObject(sheet);
                if (at >= 0) notebook->SetPageIndex(at);
            }
        }
        if (p->HandleAllocated() && win::IsWindowVisible(p->Handle())) break;
    }
}

TSpellCheckResult TSpellDlg::SpellCheck(TControl* Control) {
    auto* edit = dynamic_cast<TCustomEdit*>(Control);
    if (!edit) {
        ErrorBox("Error : Unknown control.");
        return scNothingReplaced;
    }
    const int selStart = edit->SelStart();
    const int selLength = edit->SelLength();
    const bool hideSelection = edit->HideSelection();
    // The selected bad word stays visible while focus is on the dialog; the guard restores
    // selection and setting on every way out.
    edit->SetHideSelection(false);
    rtl::TScopeExit restore([=] {
        edit->SetSelStart(selStart);
        edit->SetSelLength(selLength);
        edit->SetHideSelection(hideSelection);
    });
    auto buffer = TCEBuffer::NewOnEdit(edit);
    return CheckBuffer(*buffer);
}

// The dictionary opens once for all fields; each field's CheckBuffer opens it again, reusing the
// same object. Reporting is off per field, and the guard sets it back to true, not to its earlier
// value.
TSpellCheckResult TSpellDlg::CheckAllFields(TComponent* AOwner, bool Report) {
    if (!Open()) return scCancelled;
    rtl::TScopeExit reported([this] { FReportResult = true; });
    FReportResult = false;
    TSpellCheckResult result = scNothingReplaced;
    // A null owner checks nothing and ends as scNothingReplaced. Components go in ownership order,
    // and any field with a replacement makes the whole result scReplaced.
    for (int i = 0; AOwner && i < AOwner->ComponentCount(); ++i) {
        TComponent* component = AOwner->Components(i);
        if (!IsCheckable(component)) continue;
        // The cast holds for IsCheckable's own answer, which admits only edit boxes.
        const TSpellCheckResult r = SpellCheck(static_cast<TControl*>(component));
        if (r == scCancelled) {
            result = scCancelled;
            break;
        }
        if (r == scReplaced) result = scReplaced;
    }
    Close();
    if (Report && result != scCancelled)
        InfoBox(result == scNothingReplaced ? kNoErrors[std::size_t(FLabelLanguage)]
                                            : kComplete[std::size_t(FLabelLanguage)]);
    if (FDialog && FDialog->Visible()) HideDialog();
    return result;
}

bool TSpellDlg::IsCheckable(TComponent* Component) const { return dynamic_cast<TCustomEdit*>(Component); }

void TSpellDlg::WordCount(TControl* Control, int& Total, int& Unique) {
    auto* edit = dynamic_cast<TCustomEdit*>(Control);
    // A control that is not an edit box leaves Total and Unique as they were.
    if (!edit) return;
    auto buffer = TCEBuffer::NewOnEdit(edit);
    buffer->CountWords(Total, Unique);
}

// Does nothing here; a descendant overrides it to mark or report the word.
void TSpellDlg::DoWordNotFound(TCustomEdit*, const std::string&, int) {}

void TSpellDlg::GetWordBeforeCaret(TCustomEdit* Edit, int& Position, std::string& Word) {
    Word.clear();
    Position = 0;
    const std::string text = rtl::AnsiToOem(Edit->Text());
    int end = std::min(Edit->SelStart(), int(text.size()));
    const TCharSet& chars = WordChars();
    while (end > 0 && !chars[static_cast<unsigned char>(text[std::size_t(end - 1)])]) --end;
    int start = end;
    while (start > 0 && chars[static_cast<unsigned char>(text[std::size_t(start - 1)])]) --start;
    Position = start;
    Word = rtl::OemToAnsi(text.substr(std::size_t(start), std::size_t(end - start)));
}

void TSpellDlg::CheckTyping(TCustomEdit* Edit, bool AutoReplace, char& Key) {
    // The dictionary is opened on any key, not only on Enter and space.
    if (!ActiveDictionary()) OpenDictionary();
    if (Key != '\r' && Key != ' ') return;
    int start = 0;
    std::string word;
    GetWordBeforeCaret(Edit, start, word);
    if (word.empty()) return;
    const std::string oem = AnsiToOemWord(word);
    // Lowered to match the change-all list; with AutoReplace off nothing is looked up.
    const int at = AutoReplace ? FChangeFromWords->IndexOf(LowerAZ(oem)) : -1;
    if (at >= 0) {
        const std::string to = FChangeToWords->Strings(at);
        const int selStart = Edit->SelStart(), selLength = Edit->SelLength();
        Edit->SetSelStart(start);
        Edit->SetSelLength(int(word.size()));
        Edit->SetSelText(to);
        // "dont" at 0 replaced by "don't" gives shift 1, so a caret at 4 goes back to 5, after the
        // new word.
        const int shift = int(to.size()) - int(word.size());
        Edit->SetSelStart(selStart + shift);
        Edit->SetSelLength(selLength);
    } else if (!IsWordOK(oem)) {
        DoWordNotFound(Edit, word, start);
    }
}

namespace {

// A form keeps its spell-check component with the settings it was designed with.
struct TSpellDlgRegistration {
    TSpellDlgRegistration() {
        using S = TSpellDlg;
        // Each WithDefault given matches the field's initial value, like Suggestions 10,
        // AutoSuggest and ShowGlyphs 1 and ForceModal 0; the DialogStyle names follow the enum's
        // order.
        RegisterClass<S>(
            "TSpellDlg", "",
            {
                SetProperty<S>("AccentIcons", &S::AccentIcons, &S::SetAccentIcons, {"acSpanish"}).WithDefault(0),
                StringProperty<S>("AutoCorrectList", &S::AutoCorrectList, &S::SetAutoCorrectList),
                BooleanProperty<S>("AutoShift", &S::AutoShift, &S::SetAutoShift).WithDefault(0),
                BooleanProperty<S>("AutoSuggest", &S::AutoSuggest, &S::SetAutoSuggest).WithDefault(1),
                BooleanProperty<S>("ConfirmAdd", &S::ConfirmAdd, &S::SetConfirmAdd).WithDefault(1),
                EnumProperty<S>("DialogStyle", &S::DialogStyle, &S::SetDialogType,
                                {"dtWordPerfect", "dtMSWord", "dtWordPro96"})
                    .WithDefault(int(TDialogTypes::dtWordPerfect)),
                StringProperty<S>("DictionaryName", &S::DictionaryName, &S::SetDictionaryName),
                StringProperty<S>("DictionaryPath", &S::DictionaryPath, &S::SetDictionaryPath),
                EnumProperty<S>("DictionaryType", &S::DictionaryType, &S::SetDictionaryType, {"lgEnglish"})
                    .WithDefault(0),
                StringProperty<S>("ExclusionList", &S::ExclusionList, &S::SetExclusionList),
                ClassProperty<S>("Font", &S::Font),
                BooleanProperty<S>("ForceModal", &S::ForceModal, &S::SetForceModal).WithDefault(0),
                IntegerProperty<S>("HelpContext", &S::HelpContext, &S::SetHelpContext).WithDefault(0),
                EnumProperty<S>("LabelLanguage", &S::LabelLanguage, &S::SetLabelLanguage, {"lgEnglish"}).WithDefault(0),
                IntegerProperty<S>("Suggestions", &S::Suggestions, &S::SetSuggestions).WithDefault(10),
                BooleanProperty<S>("ShowGlyphs", &S::ShowGlyphs, &S::SetShowGlyphs).WithDefault(1),
                BooleanProperty<S>("SupportHTML", &S::SupportHTML, &S::SetSupportHTML).WithDefault(0),
                StringProperty<S>("UserDictionary", &S::UserDictionary, &S::SetUserDictionary),
            });
    }
} spellDlgRegistration;

} // namespace

} // namespace spellengine
