/*
 * Shows the search results as an owner-drawn list and turns the user's clicks and keys into calls
 * on the model FModel. The model reports back through callbacks set in the constructor: a changed
 * list reaches SyncList, which reloads the list box only when its rows differ, a changed status
 * reaches SyncStatus, and changed display settings reach ApplyDisplaySettings. ListBoxDrawItem
 * paints each row from the model's results, with the key word in bold. Buttons close the modal
 * form with a next action for the caller, and the window's place and size go to the store on
 * hiding and come back when the form is created.
 */
#include "declsearch/MainDlg.h"

#include "declsearch/LineRules.h"
#include "declsearch/OptionsStore.h"

#include "rtl/Resources.h"
#include "vcl/Streaming.h"

#include <algorithm>
#include <climits>

namespace declsearch {

using namespace vcl;

namespace {

// A picture the library lacks is not an error: the bitmap is left empty.
bool LoadPicture(TBitmap& Bitmap, const char* Name) {
    const std::string_view data = rtl::LoadBitmapData(nullptr, rtl::TResId(Name));
    // An empty resource also sets the size to 0 by 0, so the bitmap reads as empty and its width
    // counts as 0 in FormCreate's indent.
    if (data.empty()) {
        Bitmap.SetSize(0, 0);
        return false;
    }
    Bitmap.LoadFromBytes(data.data(), data.size());
    return true;
}

} // namespace

// Laid out by its form file, MainDlg.dfm; what needs the store or the library's pictures is done
// when the form is created.
TMainDlg::TMainDlg(TComponent* AOwner, TKwRegIniFile* Store)
    : TForm(AOwner), FStore(Store), FBookClosed(std::make_unique<TBitmap>()), FBookOpen(std::make_unique<TBitmap>()) {
    RegisterDeclsearchControls();
    // The model's list and status changes are pushed into the controls through these callbacks,
    // which capture this and so are detached in the destructor.
    FModel.OnListChanged = [this] { SyncList(); };
    FModel.OnStatusChanged = [this] { SyncStatus(); };
    FModel.OnDisplaySettings = [this] { ApplyDisplaySettings(); };
    // During a long search the model switches to the hourglass cursor and lets pending window
    // messages be handled through these two.
    FModel.OnBusy = [](bool busy) { Screen->SetCursor(busy ? crHourGlass : crDefault); };
    FModel.OnProcessMessages = [] { Application->ProcessMessages(); };
}

TMainDlg::~TMainDlg() {
    // The two callbacks that touch controls are detached before the results are cleared, so
    // clearing cannot reach a form that is being destroyed.
    FModel.OnListChanged = nullptr;
    FModel.OnStatusChanged = nullptr;
    FModel.ClearResults();
}

void TMainDlg::FormCreate(TObject*) {
    SetTrackingLimits(580, 100, 0, 0);
    {
        TBitmap help;
        if (LoadPicture(help, "BBHELP"))
            BtnHelp->SetGlyph(&help);
        else
            BtnHelp->SetCaption("?");
    }
    ApplyDisplaySettings();
    ReadPlacement();
    // A missing picture leaves its room empty.
    for (auto [bmp, name] : {std::pair{FBookClosed.get(), "BOOKCLS"}, std::pair{FBookOpen.get(), "BOOKOPEN"}})
        LoadPicture(*bmp, name);
    // Text starts right of the wider book picture: widths 16 and 18 give an indent of 20, and with
    // both pictures missing the indent is 2.
    FTextIndent = std::max(FBookClosed->Width(), FBookOpen->Width()) + 2;
    // Until a button chooses otherwise the next action is cmdNone, so closing the form by other
    // means asks the caller for nothing.
    FModel.SetNextAction(cmdNone);
    SyncStatus();
}

// Each change of the text re-runs the model's speed search with the case box's current state.
void TMainDlg::EditChange(TObject*) { FModel.SpeedSearch(Edit->Text(), cbCase->Checked()); }

void TMainDlg::btnBackClick(TObject*) { CloseWith(cmdOptions); }

void TMainDlg::BtnFindClick(TObject*) {
    // The form closes with mrOk only when the model could go to the selected row; otherwise it
    // stays open.
    if (FModel.GotoSelected()) SetModalResult(mrOk);
}

void TMainDlg::BtnCloseClick(TObject*) { CloseWith(cmdNone); }

void TMainDlg::BtnHelpClick(TObject*) { Help(HelpContext()); }

void TMainDlg::ListBoxClick(TObject*) {
    // Set while SyncList moves the selection itself, so its own ItemIndex change is not taken for
    // the user's click.
    if (FSyncing) return;
    // Only the selection moves: the lines need no comparing.
    FSelecting = true;
    FModel.SetItemIndex(ListBox->ItemIndex());
    FSelecting = false;
    FModel.UpdateStatus();
}

void TMainDlg::ListBoxDblClick(TObject*) {
    // The model's selection is set first, since ActivateSelected acts on it; mrOk closes the form
    // only when activation succeeded.
    FModel.SetItemIndex(ListBox->ItemIndex());
    if (FModel.ActivateSelected()) SetModalResult(mrOk);
}

void TMainDlg::mnuExpandClick(TObject*) { FModel.ExpandAll(true); }

void TMainDlg::mnuCollapseClick(TObject*) { FModel.ExpandAll(false); }

void TMainDlg::FileMenuItemClick(TObject* Sender) {
    // Each file item carries its key in Hint, set in ListBoxMnuPopup; any other sender is ignored.
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) FModel.FileMenuItemClick(item->Hint());
}

void TMainDlg::ReadPlacement() {
    // A form made without a store, as the registration makes it, keeps its designed place and
    // size.
    if (!FStore) return;
    const char* section = "Main Coords";
    int state = FStore->ReadInteger(section, "WindowState", int(WindowState()));
    // A stored state of 2 maximizes the window and skips the stored place and size.
    if (state == 2) {
        SetWindowState(TWindowState::wsMaximized);
        return;
    }
    // Without a stored place the window keeps its centred position; its size may still be stored.
    constexpr int none = INT_MIN;
    // INT_MIN marks a missing value, so a stored position of 0 or below still counts; both Left
    // and Top must be present.
    const int left = FStore->ReadInteger(section, "Left", none), top = FStore->ReadInteger(section, "Top", none);
    if (left != none && top != none) {
        SetPosition(TPosition::poDesigned);
        SetBounds(left, top, Width(), Height());
    }
    // Width and Height fall back to the current size, so a stored size applies whether or not a
    // place was stored.
    SetBounds(Left(), Top(), FStore->ReadInteger(section, "Width", Width()),
              FStore->ReadInteger(section, "Height", Height()));
}

void TMainDlg::FormHide(TObject*) {
    if (!FStore) return;
    const char* section = "Main Coords";
    FStore->WriteInteger(section, "Left", Left());
    FStore->WriteInteger(section, "Top", Top());
    FStore->WriteInteger(section, "Width", Width());
    FStore->WriteInteger(section, "Height", Height());
    // The state is written last and read first by ReadPlacement.
    FStore->WriteInteger(section, "WindowState", int(WindowState()));
}

// The form is hidden, not freed, so it stays for its next showing; hiding runs FormHide, which
// stores the placement.
void TMainDlg::FormClose(TObject*, TCloseAction& Action) { Action = TCloseAction::caHide; }

void TMainDlg::ApplyDisplaySettings() {
    ListBox->Font()->SetName(FModel.FontName());
    ListBox->Font()->SetSize(FModel.FontSize());
    ListBox->Canvas()->Font()->Assign(ListBox->Font());
    // Row height follows the font's text height, at least 1 so a font that measures 0 still leaves
    // visible rows.
    ListBox->SetItemHeight(std::max(1, ListBox->Canvas()->TextHeight("W")));
    ListBox->Invalidate();
}

void TMainDlg::Search(const TIdeHooks& Hooks) {
    if (!FStore) return;
    // FReload makes SyncList rebuild the list box even when its rows match the old ones; the
    // SyncList call at the end does that when the model did not call back.
    FReload = true;
    FModel.Search(*FStore, Hooks);
    FReload = true;
    SyncList();
}

void TMainDlg::SyncList() {
    const auto& visible = FModel.Visible();
    rtl::TStringList* items = ListBox->Items();
    // A change of the selection alone leaves the lines as they are.
    bool same = FSelecting || (!FReload && items->Count() == int(visible.size()));
    for (std::size_t i = 0; same && i < visible.size(); ++i)
        same = reinterpret_cast<std::intptr_t>(items->Objects(int(i))) == visible[i].Index;
    // FSyncing covers the selection and enabling below, so a click they cause is ignored by
    // ListBoxClick.
    FSyncing = true;
    if (!same) {
        FReload = false;
        items->BeginUpdate();
        items->Clear();
        for (const TVisibleRow& r : visible)
            items->AddObject(r.Text, reinterpret_cast<void*>(static_cast<std::intptr_t>(r.Index)));
        items->EndUpdate();
    }
    ListBox->SetItemIndex(FModel.ItemIndex());
    ListBox->SetEnabled(FModel.ListEnabled());
    FSyncing = false;
}

void TMainDlg::SyncStatus() {
    FileNameText->SetCaption(FModel.StatusFileName());
    FileText->SetCaption(std::to_string(FModel.FileCount()));
    HitText->SetCaption(std::to_string(FModel.HitCount()));
    // Repaint is asked only once the caption's parent has a window handle; before that the new
    // caption is simply kept.
    if (FileNameText->Parent() && FileNameText->Parent()->HandleAllocated()) FileNameText->Repaint();
}

void TMainDlg::ListBoxDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    const auto& visible = FModel.Visible();
    // An index outside the visible rows is skipped.
    if (Index < 0 || Index >= int(visible.size())) return;
    ++FRowsPainted;
    // The visible row holds an index into Results, where the row's text and parsed line live.
    const TResultRow& result = FModel.Results()[std::size_t(visible[std::size_t(Index)].Index)];
    const TProcLine& row = result.Row;
    const std::string& text = result.Text;
    TCanvas* c = ListBox->Canvas();
    c->Font()->Assign(ListBox->Font());
    bool selected = State & odSelected;
    // Rows that cannot be gone to are drawn like headers.
    bool header = row.IsHeader();
    TBitmap* picture = nullptr;
    if (header && row.Kind == TRowKind::FileHeader) picture = row.Expanded ? FBookOpen.get() : FBookClosed.get();
    TColor back = clWindow, fore = clWindowText;
    if (!header && selected) {
        back = clHighlight;
        fore = clHighlightText;
    }
    // Interface and implementation rows keep the plain text colour for their key word, which is
    // only made bold.
    bool section = SameText(row.Key, "interface") || SameText(row.Key, "implementation");

    // The match is looked for after the six-character number column; a row without it is drawn
    // whole in the normal style.
    std::string head = text, match, rest;
    if (!row.Key.empty() && text.size() > 6) {
        // Both sides are lower-cased so the key is found in any case. Example: "   12 procedure
        // Foo;" with key "procedure" gives head "   12 ", match "procedure" and rest " Foo;".
        std::size_t at = LowerCase(text.substr(6)).find(LowerCase(row.Key));
        if (at != std::string::npos) {
            std::size_t start = at + 6;
            head = text.substr(0, start);
            match = text.substr(start, row.Key.size());
            std::size_t after = std::min(text.size(), start + row.Key.size());
            // The rest is cut to 100 characters.
            rest = text.substr(after, 100);
        }
    }

    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(back);
    c->FillRect(Rect);
    if (picture && !picture->Empty()) {
        int y = Rect.top + (Rect.bottom - Rect.top - picture->Height()) / 2;
        // clWhite is the transparent colour: white pixels of the picture take the row's
        // background.
        c->BrushCopy(vcl::Rect(Rect.left + 2, y, Rect.left + 2 + picture->Width(), y + picture->Height()), picture,
                     vcl::Rect(0, 0, picture->Width(), picture->Height()), clWhite);
    }
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->Font()->SetColor(fore);
    int x = Rect.left + FTextIndent + 2;
    c->TextOut(x, Rect.top, head);
    if (match.empty()) return;
    x += c->TextWidth(head);
    c->Font()->SetStyle(fsBold);
    // A selected row keeps the highlight text colour for its match.
    if (!section && !selected) c->Font()->SetColor(TColor(FModel.MatchColor()));
    c->TextOut(x, Rect.top, match);
    x += c->TextWidth(match);
    c->Font()->SetStyle(0);
    c->Font()->SetColor(fore);
    c->TextOut(x, Rect.top, rest);
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
}

void TMainDlg::ListBoxMnuPopup(TObject*) {
    TMenuItem* root = ListBoxMnu->Items();
    // Items past the first three are the file items of the last popup; they are deleted before the
    // model's current list is added, so they do not pile up.
    while (root->Count() > 3) {
        TMenuItem* m = root->Items(3);
        root->Delete(3);
        delete m;
    }
    for (const TFileMenuItem& f : FModel.FileMenuItems()) {
        auto* m = new TMenuItem(this);
        m->SetName(f.Name);
        m->SetCaption(f.Caption);
        m->SetHint(f.Hint);
        m->OnClick = [this](TObject* Sender) { FileMenuItemClick(Sender); };
        root->Add(m);
    }
}

void TMainDlg::CloseWith(TCommand Next) {
    // The next action is set in the model before the modal result ends the dialog, so the caller
    // can read it afterwards.
    FModel.SetNextAction(Next);
    SetModalResult(mrCancel);
}

void TMainDlg::Help(int Context) {
    // A context of 0, or one the help system cannot show, falls back to the contents page.
    if (Context == 0 || !Application->HelpContext(Context)) Application->HelpCommand(HELP_CONTENTS, 0);
}

void TMainDlg::FormKeyDown(TObject*, unsigned& Key, TShiftState Shift) {
    // Escape, Enter and F1 act only with no Shift, Ctrl or Alt held; Key is set to 0 so the
    // focused control does not act on it too.
    bool none = (Shift & (ssShift | ssCtrl | ssAlt)) == 0;
    switch (Key) {
    case win::VK_ESCAPE:
        if (!none) return;
        Key = 0;
        BtnClose->Click();
        return;
    case win::VK_RETURN:
        if (!none) return;
        Key = 0;
        BtnFind->Click();
        return;
    case win::VK_F1: {
        if (!none) return;
        Key = 0;
        TWinControl* focused = ActiveControl();
        Help(focused && focused->HelpContext() ? focused->HelpContext() : HelpContext());
        return;
    }
    case win::VK_LEFT:
    case win::VK_RIGHT:
        // In the edit box the arrows move the caret; elsewhere they collapse or expand the
        // selected row, and the key is consumed only when the model did so.
        if (!none || ActiveControl() == Edit) return;
        if (Key == win::VK_LEFT ? FModel.CollapseSelected() : FModel.ExpandSelected()) Key = 0;
        return;
    case win::VK_UP:
    case win::VK_DOWN:
    case win::VK_PRIOR:
    case win::VK_NEXT:
        // Paging keys pressed in another control move the focus to the list and are passed on to
        // it.
        if (ActiveControl() != ListBox && ListBox->CanFocus()) {
            ListBox->SetFocus();
            win::SendMessage(ListBox->Handle(), win::WM_KEYDOWN, Key, 0);
            Key = 0;
        }
        return;
    default: return;
    }
}

void TMainDlg::FormKeyPress(TObject*, char& Key) {
    // A printable character typed outside the edit box is sent to it, so typing anywhere extends
    // the search text.
    if (static_cast<unsigned char>(Key) >= 32 && ActiveControl() != Edit) {
        Edit->SetFocus();
        win::SendMessage(Edit->Handle(), win::WM_CHAR, static_cast<unsigned char>(Key), 0);
        Key = 0;
    }
}

namespace {

// This static object registers the form class when the program loads, so the streaming system can
// bind published fields and handlers by name.
struct TMainDlgRegistration {
    TMainDlgRegistration() {
        using F = TMainDlg;
        RegisterFormClass<F>("TMainDlg", "TForm",
                             {
                                 VCL_PUBLISHED_FIELD(F, ListBox),      VCL_PUBLISHED_FIELD(F, TopBar),
                                 VCL_PUBLISHED_FIELD(F, Edit),         VCL_PUBLISHED_FIELD(F, cbCase),
                                 VCL_PUBLISHED_FIELD(F, btnBack),      VCL_PUBLISHED_FIELD(F, BtnFind),
                                 VCL_PUBLISHED_FIELD(F, BtnClose),     VCL_PUBLISHED_FIELD(F, BtnHelp),
                                 VCL_PUBLISHED_FIELD(F, BottomBar),    VCL_PUBLISHED_FIELD(F, FileNameCaption),
                                 VCL_PUBLISHED_FIELD(F, FileNameText), VCL_PUBLISHED_FIELD(F, FileCaption),
                                 VCL_PUBLISHED_FIELD(F, FileText),     VCL_PUBLISHED_FIELD(F, HitCaption),
                                 VCL_PUBLISHED_FIELD(F, HitText),      VCL_PUBLISHED_FIELD(F, ListBoxMnu),
                                 VCL_PUBLISHED_FIELD(F, mnuExpand),    VCL_PUBLISHED_FIELD(F, mnuCollapse),
                                 VCL_PUBLISHED_FIELD(F, N1),
                             },
                             {
                                 VCL_PUBLISHED_METHOD(F, FormCreate),
                                 VCL_PUBLISHED_METHOD(F, FormHide),
                                 VCL_PUBLISHED_METHOD(F, FormClose),
                                 VCL_PUBLISHED_METHOD(F, FormKeyDown),
                                 VCL_PUBLISHED_METHOD(F, FormKeyPress),
                                 VCL_PUBLISHED_METHOD(F, EditChange),
                                 VCL_PUBLISHED_METHOD(F, btnBackClick),
                                 VCL_PUBLISHED_METHOD(F, BtnFindClick),
                                 VCL_PUBLISHED_METHOD(F, BtnCloseClick),
                                 VCL_PUBLISHED_METHOD(F, BtnHelpClick),
                                 VCL_PUBLISHED_METHOD(F, ListBoxClick),
                                 VCL_PUBLISHED_METHOD(F, ListBoxDblClick),
                                 VCL_PUBLISHED_METHOD(F, ListBoxDrawItem),
                                 VCL_PUBLISHED_METHOD(F, ListBoxMnuPopup),
                                 VCL_PUBLISHED_METHOD(F, mnuExpandClick),
                                 VCL_PUBLISHED_METHOD(F, mnuCollapseClick),
                                 VCL_PUBLISHED_METHOD(F, FileMenuItemClick),
                             },
                             {},
                             // Made without a store, as a designer makes it.
                             [](TComponent* Owner) -> TComponent* { return Make<F>(Owner, nullptr); });
    }
} mainDlgRegistration;

} // namespace

} // namespace declsearch
