// Tab controls, page controls and status bars in the three-dimensional look of the system.
#include "vcl/ComCtrls.h"

#include "vcl/StoredControls.h"

#include "rtl/SysUtils.h"

#include <algorithm>

namespace vcl {

using namespace win;

namespace {

// Space between a tab's caption and its sides.
constexpr int TabPadding = 6;
// Where the first tab begins; the selected tab stands out this far on each side.
constexpr int TabsLeft = 2;
// TabRaise is also the top of the tab row, so the selected tab, raised by this much, reaches y 0.
constexpr int TabRaise = 2;
// The frame and the margin inside it.
constexpr int FrameInset = 4;
// Status panels: the space above them, and between two of them.
constexpr int PanelTop = 2;
constexpr int PanelGap = 2;

// A solid brush made for this one fill and deleted straight after; FillRect does not need it
// selected into the DC.
void Fill(HDC DC, const TRect& R, TColor Color) {
    HBRUSH brush = CreateSolidBrush(ColorToRGB(Color));
    win::FillRect(DC, &R, brush);
    DeleteObject(brush);
}

// A line from (X1, Y1) up to, but without, (X2, Y2).
void Line(HDC DC, int X1, int Y1, int X2, int Y2, TColor Color) {
    HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(Color));
    HGDIOBJ old = SelectObject(DC, pen);
    MoveToEx(DC, X1, Y1, nullptr);
    LineTo(DC, X2, Y2);
    // The old pen goes back into the DC before DeleteObject, so the pen being deleted is no longer
    // selected.
    SelectObject(DC, old);
    DeleteObject(pen);
}

// The size a caption takes in a font, its '&' markers left out.
SIZE MeasureCaption(TFont* Font, const std::string& Text) {
    // A memory DC compatible with the screen, used only to measure and deleted before returning.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font->Handle());
    RECT r{0, 0, 0, 0};
    // An empty caption is measured as a space so the height is still one line of the font; its
    // width is then reported as 0.
    std::string text = Text.empty() ? std::string(" ") : Text;
    DrawText(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{Text.empty() ? 0 : r.right - r.left, r.bottom - r.top};
}

// A caption drawn in the font's colour, or embossed grey for a disabled control.
void DrawCaptionText(HDC DC, const std::string& Text, RECT R, unsigned Flags, TFont* Font, bool Enabled) {
    SelectObject(DC, Font->Handle());
    SetBkMode(DC, TRANSPARENT);
    if (!Enabled) {
        // Disabled text is drawn twice: first in highlight, one pixel down and right, then in
        // shadow at R, so the light copy shows as an edge under the grey text.
        RECT shadow = R;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(DC, ColorToRGB(clBtnHighlight));
        DrawText(DC, Text.c_str(), int(Text.size()), &shadow, Flags);
        SetTextColor(DC, ColorToRGB(clBtnShadow));
    } else {
        SetTextColor(DC, ColorToRGB(Font->Color()));
    }
    DrawText(DC, Text.c_str(), int(Text.size()), &R, Flags);
}

bool FocusWithin(TWinControl* Control) {
    if (Control->Focused()) return true;
    HWND focus = GetFocus();
    // Also true when any window inside the control has the focus, so Ctrl+Tab works from a child
    // of the current page; this is only checked once the control has a window.
    return focus && Control->HandleAllocated() && IsChild(Control->Handle(), focus);
}

} // namespace

bool TurnPage(TWinControl* Book, TWinControl* OldPage, TWinControl* NewPage) {
    TCustomForm* form = GetParentForm(Book);
    // Focus needs moving only when the form is showing and its active control lies inside the old
    // page.
    bool focusOnOld =
        form && form->Showing() && OldPage && form->ActiveControl() && OldPage->ContainsControl(form->ActiveControl());
    if (focusOnOld) {
        form->SetActiveControl(OldPage);
        // The focus is first moved onto the old page itself; if the form refuses that, the pages
        // stay as they are and false tells the caller not to record the change.
        if (form->ActiveControl() != OldPage) return false;
    }
    if (NewPage) {
        // The new page is raised and shown before the old one is hidden; the focus goes to the new
        // page, or to the book when the page cannot take it.
        NewPage->BringToFront();
        NewPage->SetVisible(true);
        if (focusOnOld) form->SetActiveControl(NewPage->CanFocus() ? NewPage : Book);
    }
    if (OldPage) OldPage->SetVisible(false);
    if (focusOnOld && NewPage && form->ActiveControl() == NewPage)
        if (TWinControl* first = NewPage->FindNextControl(nullptr, true, true, false)) first->SetFocus();
    return true;
}

// --- TCustomTabControl ------------------------------------------------------------------------

TCustomTabControl::TCustomTabControl(TComponent* AOwner) : TCustomControl(AOwner) {
    // csAcceptsControls lets pages and other controls be placed on the control.
    FControlStyle = csAcceptsControls | csDoubleClicks | csOpaque | csClickEvents;
    SetColor(clBtnFace);
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
}

// "Wg" has both a tall capital and a descender; with a font 13 pixels high the row is 19 and
// FrameTop is 2 + 19 = 21.
int TCustomTabControl::TabRowHeight() { return MeasureCaption(Font(), "Wg").cy + 6; }

// Without tabs there is no tab row, and the frame starts at the top.
int TCustomTabControl::FrameTop() { return TabCount() > 0 ? TabRaise + TabRowHeight() : 0; }

TRect TCustomTabControl::DisplayRect() {
    TRect c = ClientRect();
    // For a 289 by 193 client with FrameTop 21 this gives (4, 25, 285, 189). The max calls turn a
    // control too small for its frame into an empty rectangle rather than an inverted one.
    TRect r = Rect(FrameInset, FrameTop() + FrameInset, c.right - FrameInset, c.bottom - FrameInset);
    r.right = std::max(r.left, r.right);
    r.bottom = std::max(r.top, r.bottom);
    return r;
}

TRect TCustomTabControl::TabRect(int Index) {
    int n = TabCount();
    if (Index < 0 || Index >= n) return Rect(0, 0, 0, 0);
    int x = TabsLeft;
    // Each tab is its caption width plus 12. With captions 30 and 40 wide, tab 0 spans 2..44 and
    // tab 1 spans 44..96; measuring starts again from the first tab on every call.
    for (int i = 0; i < Index; ++i) x += MeasureCaption(Font(), TabCaption(i)).cx + 2 * TabPadding;
    TRect r = Rect(x, TabRaise, x + MeasureCaption(Font(), TabCaption(Index)).cx + 2 * TabPadding, FrameTop());
    // The selected tab grows by TabRaise to the left, right and top, and one pixel down. Selected,
    // tab 1 above becomes 42..98, from y 0.
    if (Index == SelectedTab()) {
        r.left -= TabRaise;
        r.right += TabRaise;
        r.top -= TabRaise;
        r.bottom += 1;
    }
    return r;
}

int TCustomTabControl::IndexOfTabAt(int X, int Y) {
    POINT p{X, Y};
    int selected = SelectedTab();
    TRect r = TabRect(selected);
    // The selected tab is tried first because its widened sides overlap its neighbours; a click on
    // the overlap goes to the tab drawn on top. TabRect(-1) is empty, so the guard also covers
    // having no selection.
    if (selected >= 0 && PtInRect(&r, p)) return selected;
    for (int i = 0; i < TabCount(); ++i) {
        r = TabRect(i);
        if (PtInRect(&r, p)) return i;
    }
    return -1;
}

// Out-of-range indices and vetoed changes give false; the current tab gives true without calling
// CanChange or Change. Change runs only after SelectTab.
bool TCustomTabControl::UserSelect(int Index) {
    if (Index < 0 || Index >= TabCount()) return false;
    if (Index == SelectedTab()) return true;
    if (!CanChange(Index)) return false;
    SelectTab(Index);
    Change();
    return true;
}

void TCustomTabControl::TabsChanged() {
    Invalidate();
    // The display rectangle depends on the tab count and the font, so children are laid out again,
    // though not while the control is loading or being destroyed.
    if (!IsLoading() && !IsDestroying()) Realign();
}

void TCustomTabControl::AlignControls(TControl* AControl, TRect& R) {
    // The incoming rectangle is replaced, so aligned children such as alClient pages fill only the
    // inside of the frame.
    R = DisplayRect();
    TCustomControl::AlignControls(AControl, R);
}

void TCustomTabControl::DrawTab(HDC DC, int Index, bool Selected) {
    TRect r = TabRect(Index);
    int frameTop = FrameTop();
    // The selected tab runs down over the frame's top lines, so that it joins the page.
    int bottom = Selected ? frameTop + 2 : frameTop;
    // The fill leaves one pixel on each side for the outline. The single pixels at the top corners
    // round them off: highlight on the left, dark shadow on the right.
    Fill(DC, Rect(r.left + 1, r.top + 1, r.right - 2, bottom), Color());
    Line(DC, r.left, bottom, r.left, r.top + 1, clBtnHighlight);
    SetPixel(DC, r.left + 1, r.top + 1, ColorToRGB(clBtnHighlight));
    Line(DC, r.left + 2, r.top, r.right - 2, r.top, clBtnHighlight);
    SetPixel(DC, r.right - 2, r.top + 1, ColorToRGB(cl3DDkShadow));
    Line(DC, r.right - 2, r.top + 2, r.right - 2, bottom, clBtnShadow);
    Line(DC, r.right - 1, r.top + 2, r.right - 1, bottom, cl3DDkShadow);
    // The caption is centred between the tab's top and the frame, not the tab's own bottom, so the
    // selected tab's extra pixel does not move it.
    RECT text{r.left, r.top, r.right, frameTop};
    std::string caption = TabCaption(Index);
    DrawCaptionText(DC, caption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, Font(), Enabled());
    if (Selected && Focused()) {
        SIZE size = MeasureCaption(Font(), caption);
        int cx = (text.left + text.right) / 2, cy = (text.top + text.bottom) / 2;
        // The focus rectangle stands 3 pixels beyond the caption at left and right and 1 above and
        // below. A 40 by 13 caption centred at (70, 11) gives (47, 4, 93, 19).
        RECT focus{cx - size.cx / 2 - 3, cy - size.cy / 2 - 1, 0, 0};
        focus.right = focus.left + size.cx + 6;
        focus.bottom = focus.top + size.cy + 2;
        win::DrawFocusRect(DC, &focus);
    }
}

void TCustomTabControl::Paint() {
    HDC dc = Canvas()->Handle();
    TRect client = ClientRect();
    Fill(dc, client, Color());
    RECT frame{0, FrameTop(), client.right, client.bottom};
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    int selected = SelectedTab();
    for (int i = 0; i < TabCount(); ++i)
        if (i != selected) DrawTab(dc, i, false);
    if (selected >= 0 && selected < TabCount()) DrawTab(dc, selected, true);
}

void TCustomTabControl::WndProc(TMessage& M) {
    if (M.Msg == WM_LBUTTONDOWN) {
        int index = IndexOfTabAt(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
        // A refused change leaves the focus where it was, too.
        if (index >= 0 && !UserSelect(index)) {
            // Calling TControl::WndProc directly passes by TCustomControl's handling of the click
            // and that of the classes between them. Clicks beside the tabs, and accepted changes,
            // take the normal path.
            TControl::WndProc(M);
            return;
        }
    }
    TCustomControl::WndProc(M);
}

void TCustomTabControl::KeyDown(unsigned& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // The base class or an OnKeyDown handler may already have consumed the key by zeroing it; Ctrl
    // and Alt combinations are left alone.
    if (Key == 0 || (Shift & (ssCtrl | ssAlt))) return;
    int selected = SelectedTab(), next;
    if (Key == VK_LEFT || Key == VK_UP)
        next = selected - 1;
    else if (Key == VK_RIGHT || Key == VK_DOWN)
        next = selected + 1;
    else
        return;
    // With no tab selected, any arrow goes to tab 0.
    if (selected < 0) next = 0;
    if (next >= 0 && next < TabCount()) UserSelect(next);
    // Arrows at either end do not wrap: Left on tab 0 asks for -1, which is ignored, yet the key
    // is still consumed.
    Key = 0;
}

void TCustomTabControl::WMGetDlgCode(TMessage& M) { M.Result = DLGC_WANTARROWS; }

void TCustomTabControl::CMDialogKey(TMessage& M) {
    int count = TabCount();
    // A negative GetKeyState means the key is down. TPageControl's constructor switches
    // FCtrlTabTurns on.
    if (FCtrlTabTurns && M.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && count > 0 && FocusWithin(this)) {
        bool forward = GetKeyState(VK_SHIFT) >= 0;
        int selected = SelectedTab();
        // Ctrl+Tab goes forward and Ctrl+Shift+Tab goes back, wrapping round: with 3 tabs, back
        // from 0 gives (0 + 2) % 3 = 2.
        int next = selected < 0 ? (forward ? 0 : count - 1) : (selected + (forward ? 1 : count - 1)) % count;
        UserSelect(next);
        // Result 1 tells the dialog the key is handled, whether or not UserSelect allowed the
        // change.
        M.Result = 1;
        return;
    }
    TCustomControl::CMDialogKey(M);
}

void TCustomTabControl::CMDialogChar(TMessage& M) {
    if (CanFocus())
        for (int i = 0; i < TabCount(); ++i)
            if (IsAccel(unsigned(M.WParam), TabCaption(i))) {
                M.Result = 1;
                UserSelect(i);
                return;
            }
    TCustomControl::CMDialogChar(M);
}

void TCustomTabControl::CMEnter(TMessage& M) {
    TCustomControl::CMEnter(M);
    // Paint draws the focus rectangle only while focused, so entering and leaving repaint.
    Invalidate();
}

void TCustomTabControl::CMExit(TMessage& M) {
    TCustomControl::CMExit(M);
    Invalidate();
}

void TCustomTabControl::CMFontChanged(TMessage& M) {
    TCustomControl::CMFontChanged(M);
    // A new font changes the tab row height and the tab widths, so the children are laid out
    // again, not just repainted.
    TabsChanged();
}

void TCustomTabControl::CMEnabledChanged(TMessage& M) {
    TCustomControl::CMEnabledChanged(M);
    Invalidate();
}

// --- TTabControl -------------------------------------------------------------------------------

TTabControl::TTabControl(TComponent* AOwner) : TCustomTabControl(AOwner), FTabs(std::make_unique<rtl::TStringList>()) {
    // The string list reports every edit here, so adding or deleting tab strings keeps the
    // selection valid.
    FTabs->OnChange = [this](rtl::TStringList&) { TabsEdited(); };
}

void TTabControl::TabsEdited() {
    int count = FTabs->Count();
    bool wasEmpty = FLastCount == 0;
    // The count is stored even while loading, so later edits compare against the loaded count.
    FLastCount = count;
    // A stored form's tab index waits for its tabs.
    if (IsLoading()) return;
    // The first tab is chosen as it comes; a chosen tab that goes leaves none chosen.
    if (FTabIndex >= count) FTabIndex = -1;
    // Example: adding "A" to an empty list moves the index from -1 to 0; with index 2, deleting
    // down to two tabs gives -1.
    if (FTabIndex < 0 && wasEmpty && count > 0) FTabIndex = 0;
    TabsChanged();
}

void TTabControl::SetTabIndex(int Value) {
    if (IsLoading()) {
        // While loading, the tabs may not be read yet, so the index is stored unchecked and
        // checked in Loaded.
        FTabIndex = Value;
        return;
    }
    // Invalid values are ignored without error; -1 means no tab. Setting the index in code calls
    // neither OnChanging nor OnChange.
    if (Value < -1 || Value >= FTabs->Count() || Value == FTabIndex) return;
    FTabIndex = Value;
    TabsChanged();
}

bool TTabControl::CanChange(int) {
    bool allow = true;
    // OnChanging may set allow to false to veto; the new index is not used.
    if (OnChanging) OnChanging(this, allow);
    return allow;
}

void TTabControl::Change() {
    if (OnChange) OnChange(this);
}

void TTabControl::DefineProperties(TFiler* Filer) {
    TCustomTabControl::DefineProperties(Filer);
    // The tab strings are stored as a string list named "Tabs".
    DefineStrings(Filer, "Tabs", *FTabs);
}

void TTabControl::Loaded() {
    TCustomTabControl::Loaded();
    // The stored index is now checked against the loaded tabs; out of range it becomes -1.
    if (FTabIndex < -1 || FTabIndex >= FTabs->Count()) FTabIndex = -1;
    TabsChanged();
}

// --- TTabSheet ---------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    FControlStyle |= csAcceptsControls;
    // alClient makes a page fill its page control's display rectangle; it stays hidden until
    // TurnPage shows it.
    SetAlign(TAlign::alClient);
    SetVisible(false);
}

TTabSheet::~TTabSheet() {
    Destroying();
    // Leaving the page control before destruction takes this sheet out of FPages and moves the
    // active page on.
    if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* Value) { SetParent(Value); }

// Parenting through SetPageControl and through SetParent both come here, so the page list follows
// the window parent.
void TTabSheet::SetParent(TWinControl* AParent) {
    auto* pages = dynamic_cast<TPageControl*>(AParent);
    if (FPageControl && FPageControl != pages) FPageControl->RemovePage(this);
    TWinControl::SetParent(AParent);
    // Reparenting to the same page control leaves the list alone; a parent that is not a page
    // control only removes the page from its old one.
    if (pages && FPageControl != pages) pages->InsertPage(this);
}

int TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    auto& pages = FPageControl->FPages;
    // The position among all pages, hidden tabs included; TabIndex counts visible tabs only. With
    // pages A, B (tab hidden) and C, C has PageIndex 2 and TabIndex 1.
    return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int Value) {
    // MovePage clamps the index, so out-of-range values move the page to an end.
    if (FPageControl) FPageControl->MovePage(this, Value);
}

int TTabSheet::TabIndex() const {
    if (!FPageControl || !FTabVisible) return -1;
    auto tabs = FPageControl->VisibleTabs();
    return int(std::find(tabs.begin(), tabs.end(), this) - tabs.begin());
}

void TTabSheet::SetTabVisible(bool Value) {
    if (Value == FTabVisible) return;
    FTabVisible = Value;
    // A shown or hidden tab changes the tab row and which tab is selected.
    if (FPageControl) FPageControl->TabsChanged();
}

void TTabSheet::CMTextChanged(TMessage& M) {
    TWinControl::CMTextChanged(M);
    // A new caption changes the tab's width, so the row is measured again.
    if (FPageControl) FPageControl->TabsChanged();
}

// --- TPageControl ------------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) { FCtrlTabTurns = true; }

TPageControl::~TPageControl() {
    Destroying();
    // The pages go with the control's children; none of them need come back to it.
    for (TTabSheet* page : FPages) page->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(int Index) const {
    if (Index < 0 || Index >= PageCount())
        throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FPages[std::size_t(Index)];
}

std::vector<TTabSheet*> TPageControl::VisibleTabs() const {
    // Built anew on each call, in page order, skipping pages whose tab is hidden; tab indices map
    // to pages through this list.
    std::vector<TTabSheet*> tabs;
    for (TTabSheet* page : FPages)
        if (page->TabVisible()) tabs.push_back(page);
    return tabs;
}

int TPageControl::TabCount() { return int(VisibleTabs().size()); }

// at() throws std::out_of_range for an index outside the visible tabs.
std::string TPageControl::TabCaption(int Index) { return VisibleTabs().at(std::size_t(Index))->Caption(); }

// An active page with a hidden tab gives -1 too, so no tab is drawn selected.
int TPageControl::SelectedTab() { return FActivePage ? FActivePage->TabIndex() : -1; }

void TPageControl::SelectTab(int Index) { ChangeActivePage(VisibleTabs().at(std::size_t(Index))); }

bool TPageControl::CanChange(int) {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    return allow;
}

void TPageControl::Change() {
    if (OnChange) OnChange(this);
}

void TPageControl::InsertPage(TTabSheet* Page) {
    // New pages go at the end of the list.
    FPages.push_back(Page);
    Page->FPageControl = this;
    // Built in code, the first page shows at once; a stored form names its active page itself.
    if (!FActivePage && !IsLoading() && !Page->IsLoading()) ChangeActivePage(Page);
    TabsChanged();
}

void TPageControl::RemovePage(TTabSheet* Page) {
    if (Page == FActivePage) {
        // Outside design mode, only pages with visible tabs can take over; FindNextPage returns
        // the page itself when it is the only candidate, and then no page stays active. With A, B
        // and C, removing active B makes C active, and removing active C wraps to A.
        TTabSheet* next = FindNextPage(Page, true, !IsDesigning());
        // The active page is changed while the page is still in the list, so the search can start
        // from its position.
        ChangeActivePage(next == Page ? nullptr : next);
    }
    FPages.erase(std::remove(FPages.begin(), FPages.end(), Page), FPages.end());
    Page->FPageControl = nullptr;
    TabsChanged();
}

void TPageControl::MovePage(TTabSheet* Page, int NewIndex) {
    // Clamped to the existing positions: with 3 pages, moving A to 5 makes it last.
    NewIndex = std::clamp(NewIndex, 0, PageCount() - 1);
    FPages.erase(std::remove(FPages.begin(), FPages.end(), Page), FPages.end());
    FPages.insert(FPages.begin() + NewIndex, Page);
    TabsChanged();
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const {
    int count = PageCount();
    if (count == 0) return nullptr;
    auto it = std::find(FPages.begin(), FPages.end(), CurPage);
    // An unknown CurPage starts the search just before the first page going forward, or just after
    // the last going back.
    int start = it == FPages.end() ? (GoForward ? count - 1 : 0) : int(it - FPages.begin());
    int i = start;
    for (int n = 0; n < count; ++n) {
        // count steps visit every page once and end on the start itself. With 3 pages and start 1,
        // forward gives 2, then 0, then 1.
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* page = FPages[std::size_t(i)];
        if (!CheckTabVisible || page->TabVisible()) return page;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward) {
    TTabSheet* page = FindNextPage(FActivePage, GoForward, true);
    // Only pages with visible tabs are considered; OnChanging is asked with the new page's tab
    // index.
    if (page && page != FActivePage && CanChange(page->TabIndex())) {
        ChangeActivePage(page);
        Change();
    }
}

void TPageControl::SetActivePage(TTabSheet* Value) {
    // Pages of other controls are ignored; nullptr is accepted and hides the active page without
    // showing another. No events are called.
    if (Value && Value->FPageControl != this) return;
    ChangeActivePage(Value);
}

int TPageControl::ActivePageIndex() const {
    auto it = std::find(FPages.begin(), FPages.end(), FActivePage);
    return it == FPages.end() ? -1 : int(it - FPages.begin());
}

void TPageControl::SetActivePageIndex(int Value) {
    SetActivePage(Value >= 0 && Value < PageCount() ? FPages[std::size_t(Value)] : nullptr);
}

void TPageControl::ChangeActivePage(TTabSheet* Page) {
    if (Page == FActivePage) return;
    // When TurnPage refuses because the focus cannot leave the old page, FActivePage stays; the
    // tabs are repainted either way.
    if (TurnPage(this, FActivePage, Page)) FActivePage = Page;
    TabsChanged();
}

void TPageControl::ShowControl(TControl* AControl) {
    // Showing a control that is one of this control's pages turns to that page first.
    if (auto* page = dynamic_cast<TTabSheet*>(AControl); page && page->FPageControl == this) SetActivePage(page);
    TCustomTabControl::ShowControl(AControl);
}

void TPageControl::SetActivePageName(const std::string& Value) {
    if (IsLoading()) {
        // While loading, the named sheet may not be read yet, so the name waits for Loaded.
        FActivePageName = Value;
        return;
    }
    for (TTabSheet* page : FPages)
        if (rtl::SameText(page->Name(), Value)) {
            SetActivePage(page);
            return;
        }
}

void TPageControl::Loaded() {
    TCustomTabControl::Loaded();
    std::string name = FActivePageName;
    // The name is cleared before use, so it is not kept once the load is done.
    FActivePageName.clear();
    if (!name.empty()) SetActivePageName(name);
    // The pages are laid out once after loading, since TabsChanged skips Realign while loading.
    Realign();
}

void TPageControl::DefineProperties(TFiler* Filer) {
    TCustomTabControl::DefineProperties(Filer);
    Filer->DefineProperty(
        "ActivePage",
        [this](TReader& Reader) {
            // Accepts an identifier or a string when reading; when writing it is an identifier.
            // The last argument decides whether the property is written: only when the active page
            // has a name.
            SetActivePageName(Reader.NextValue() == rtl::vaIdent ? Reader.ReadIdent() : Reader.ReadString());
        },
        [this](TWriter& Writer) { Writer.WriteIdent(FActivePage->Name()); },
        FActivePage && !FActivePage->Name().empty());
}

void TPageControl::GetChildren(const std::function<void(TComponent*)>& Proc) const {
    // Pages are written in page order, hidden tabs included, so a stored form keeps the order of
    // its pages.
    for (TTabSheet* page : FPages) Proc(page);
}

// --- TStatusBar --------------------------------------------------------------------------------

void TStatusPanel::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TStatusPanel*>(Source);
    // Sources that are not status panels go to the base class.
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    FText = other->FText;
    FWidth = other->FWidth;
    FAlignment = other->FAlignment;
    FBevel = other->FBevel;
    Changed(false);
}

void TStatusPanel::SetText(const std::string& Value) {
    if (Value == FText) return;
    FText = Value;
    Changed(false);
}

void TStatusPanel::SetWidth(int Value) {
    if (Value == FWidth) return;
    FWidth = Value;
    // A new width passes true and the other setters false: a width moves every later panel, while
    // text, alignment and bevel stay inside this panel's own rectangle, as Update makes use of.
    Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value) {
    if (Value == FBevel) return;
    FBevel = Value;
    Changed(false);
}

TStatusPanels::TStatusPanels(TStatusBar* StatusBar)
    : TCollection([](TCollection* c) -> TCollectionItem* { return new TStatusPanel(c); }), FStatusBar(StatusBar) {}

void TStatusPanels::Update(TCollectionItem* Item) {
    // A panel's own text, alignment or bevel shows only within its frame.
    if (Item && !FStatusBar->SimplePanel() && FStatusBar->HandleAllocated()) {
        // A panel passed with the bar in panel mode and a window already made repaints just that
        // panel; a missing item, simple mode or no window repaints the whole bar.
        const TRect r = FStatusBar->PanelRect(Item->Index());
        win::InvalidateRect(FStatusBar->Handle(), &r, TRUE);
    } else {
        FStatusBar->Invalidate();
    }
}

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner), FPanels(std::make_unique<TStatusPanels>(this)) {
    FControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque;
    SetColor(clBtnFace);
    SetBounds(0, 0, 150, 19);
    // alBottom docks the bar along the bottom of its parent.
    SetAlign(TAlign::alBottom);
}

TStatusBar::~TStatusBar() {
    Destroying();
    // The panels are freed right after Destroying, while the bar they point back to still exists.
    FPanels.reset();
}

void TStatusBar::SetSimplePanel(bool Value) {
    if (Value == FSimplePanel) return;
    FSimplePanel = Value;
    Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& Value) {
    if (Value == FSimpleText) return;
    FSimpleText = Value;
    // The simple text shows only in simple mode, so otherwise nothing is repainted.
    if (FSimplePanel) Invalidate();
}

void TStatusBar::SetSizeGrip(bool Value) {
    if (Value == FSizeGrip) return;
    FSizeGrip = Value;
    Invalidate();
}

TRect TStatusBar::GripRect() {
    auto* form = dynamic_cast<TCustomForm*>(Parent());
    // The grip appears only on a sizeable form that is not maximised, and only when the bar's
    // direct parent is that form.
    if (!FSizeGrip || !form || form->BorderStyle() != TFormBorderStyle::bsSizeable ||
        form->WindowState() == TWindowState::wsMaximized)
        return Rect(0, 0, 0, 0);
    TRect c = ClientRect();
    int size = GetSystemMetrics(SM_CXVSCROLL);
    // A square as wide as a vertical scroll bar in the bottom right corner. With a 150 by 19
    // client and a width of 17 it is (133, 2, 150, 19); max keeps it inside a smaller bar.
    return Rect(std::max(0, c.right - size), std::max(0, c.bottom - size), c.right, c.bottom);
}

TRect TStatusBar::PanelRect(int Index) {
    TRect c = ClientRect();
    TRect grip = GripRect();
    // Panels stop where the grip begins.
    int end = grip.right > grip.left ? grip.left : c.right;
    int count = FSimplePanel ? 1 : FPanels->Count();
    if (Index < 0 || Index >= count) return Rect(0, 0, 0, 0);
    if (FSimplePanel) return Rect(0, PanelTop, end, c.bottom);
    // Each panel ends where the widths so far add up to; the last runs to the end.
    int left = 0, right = 0;
    for (int i = 0; i <= Index; ++i) {
        left = i == 0 ? 0 : right + PanelGap;
        // With widths 50 and 60, three panels and an end of 133: panel 0 is 0..50, panel 1 is
        // 52..110 (the gap comes out of its width), and panel 2 is 112..133. max keeps a panel
        // that starts past the end empty.
        right = i == count - 1 ? end : right + FPanels->Items(i)->Width();
    }
    return Rect(left, PanelTop, std::max(left, right), c.bottom);
}

void TStatusBar::DrawPanel(HDC DC, TRect R, const std::string& Text, TAlignment Alignment, TStatusPanelBevel Bevel) {
    if (R.right <= R.left) return;
    if (Bevel == TStatusPanelBevel::pbLowered)
        Frame3D(DC, &R, ColorToRGB(clBtnShadow), ColorToRGB(clBtnHighlight), 1);
    else if (Bevel == TStatusPanelBevel::pbRaised)
        Frame3D(DC, &R, ColorToRGB(clBtnHighlight), ColorToRGB(clBtnShadow), 1);
    else
        InflateRect(&R, -1, -1);
    if (Text.empty()) return;
    RECT text{R.left + 2, R.top, R.right - 2, R.bottom};
    unsigned align = Alignment == TAlignment::taCenter         ? DT_CENTER
                     : Alignment == TAlignment::taRightJustify ? DT_RIGHT
                                                               : DT_LEFT;
    SaveDC(DC);
    // The clip stops long text from running into the next panel; RestoreDC(DC, -1) drops it again.
    // DT_NOPREFIX shows '&' as it is.
    IntersectClipRect(DC, R.left, R.top, R.right, R.bottom);
    DrawCaptionText(DC, Text, text, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Font(), true);
    RestoreDC(DC, -1);
}

void TStatusBar::Paint() {
    HDC dc = Canvas()->Handle();
    // A panel's new text repaints that panel alone: the others are not drawn into nothing.
    RECT paint{};
    // Only the clip box is filled, and RectVisible skips panels outside it.
    GetClipBox(dc, &paint);
    Fill(dc, paint, Color());
    if (FSimplePanel) {
        DrawPanel(dc, PanelRect(0), FSimpleText, TAlignment::taLeftJustify, TStatusPanelBevel::pbLowered);
    } else {
        for (int i = 0; i < FPanels->Count(); ++i) {
            TStatusPanel* p = FPanels->Items(i);
            const TRect r = PanelRect(i);
            if (RectVisible(dc, &r)) DrawPanel(dc, r, p->Text(), p->Alignment(), p->Bevel());
        }
    }
    TRect grip = GripRect();
    if (grip.right <= grip.left || !RectVisible(dc, &grip)) return;
    // Diagonal ridges towards the corner: a light line, two dark ones, a gap.
    int right = grip.right, bottom = grip.bottom, size = grip.right - grip.left;
    for (int d = 1; d < size - 1; ++d) {
        // With a 17-pixel grip, d runs 1..15: d 1 is light, 2 and 3 are dark, 4 is skipped, 5 is
        // light again, and so on.
        int phase = d % 4;
        if (phase == 0) continue;
        TColor c = phase == 1 ? clBtnHighlight : clBtnShadow;
        Line(dc, right - d, bottom - 1, right, bottom - 1 - d, c);
    }
}

void TStatusBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TRect grip = GripRect();
    POINT p{X, Y};
    TCustomForm* form = GetParentForm(this);
    if (Button == TMouseButton::mbLeft && form && PtInRect(&grip, p)) {
        FSizing = true;
        // The press is stored in screen coordinates along with the form's size, and the capture
        // keeps the moves coming when the mouse leaves the bar.
        FSizeFrom = ClientToScreen(Point(X, Y));
        FFormWidth = form->Width();
        FFormHeight = form->Height();
        SetCapture(Handle());
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TStatusBar::MouseMove(TShiftState Shift, int X, int Y) {
    if (FSizing) {
        if (TCustomForm* form = GetParentForm(this)) {
            TPoint p = ClientToScreen(Point(X, Y));
            // The new size is the starting size plus how far the mouse has moved on screen:
            // started at 400 by 300 from (500, 400), the mouse at (520, 390) gives 420 by 290.
            form->SetBounds(form->Left(), form->Top(), FFormWidth + p.x - FSizeFrom.x, FFormHeight + p.y - FSizeFrom.y);
        }
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TStatusBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FSizing && Button == TMouseButton::mbLeft) {
        FSizing = false;
        // The capture is released only if this bar still holds it.
        if (GetCapture() == Handle()) ReleaseCapture();
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TStatusBar::WMSetCursor(TMessage& M) {
    POINT p;
    GetCursorPos(&p);
    TPoint local = ScreenToClient(p);
    TRect grip = GripRect();
    if (PtInRect(&grip, local)) {
        win::SetCursor(LoadCursor(nullptr, IDC_SIZENWSE));
        // Result 1 keeps the default handling from replacing the diagonal sizing cursor over the
        // grip.
        M.Result = 1;
        return;
    }
    TCustomControl::WMSetCursor(M);
}

void TStatusBar::WMSize(TMessage& M) {
    TCustomControl::WMSize(M);
    // The last panel stretches and the grip moves with the size, so the whole bar is repainted;
    // OnResize is not called while loading.
    Invalidate();
    if (OnResize && !IsLoading()) OnResize(this);
}

void TStatusBar::CMFontChanged(TMessage& M) {
    TCustomControl::CMFontChanged(M);
    Invalidate();
}

// --- Registration for stored forms -----------------------------------------------------------

void RegisterComCtrls() {
    static bool done = false;
    // The static flag lets RegisterComCtrls be called from elsewhere as well as from the static
    // object, with each class registered once.
    if (done) return;
    done = true;
    using TC = TTabControl;
    RegisterClass<TC>("TTabControl", "",
                      With<TC>(WinControlProperties<TC>(),
                               {
                                   IntegerProperty<TC>("TabIndex", &TC::TabIndex, &TC::SetTabIndex).WithDefault(-1),
                                   EventProperty<TC>("OnChange", &TC::OnChange),
                               }));
    using S = TTabSheet;
    RegisterClass<S>("TTabSheet", "",
                     With<S>(WinControlProperties<S>(),
                             {
                                 BooleanProperty<S>("TabVisible", &S::TabVisible, &S::SetTabVisible).WithDefault(1),
                             }));
    using PC = TPageControl;
    // ActivePage is not listed here; DefineProperties reads and writes it by name.
    RegisterClass<PC>("TPageControl", "",
                      With<PC>(WinControlProperties<PC>(), {
                                                               EventProperty<PC>("OnChange", &PC::OnChange),
                                                               EventProperty<PC>("OnChanging", &PC::OnChanging),
                                                           }));
    using SP = TStatusPanel;
    RegisterClass<SP>("TStatusPanel", "",
                      {
                          EnumProperty<SP>("Alignment", &SP::Alignment, &SP::SetAlignment,
                                           {"taLeftJustify", "taRightJustify", "taCenter"})
                              .WithDefault(int(TAlignment::taLeftJustify)),
                          EnumProperty<SP>("Bevel", &SP::Bevel, &SP::SetBevel, {"pbNone", "pbLowered", "pbRaised"})
                              .WithDefault(int(TStatusPanelBevel::pbLowered)),
                          StringProperty<SP>("Text", &SP::Text, &SP::SetText),
                          IntegerProperty<SP>("Width", &SP::Width, &SP::SetWidth),
                      });
    using B = TStatusBar;
    RegisterClass<B>("TStatusBar", "",
                     With<B>(ControlProperties<B>(),
                             {
                                 ClassProperty<B>("Panels", &B::Panels),
                                 BooleanProperty<B>("SimplePanel", &B::SimplePanel, &B::SetSimplePanel).WithDefault(0),
                                 StringProperty<B>("SimpleText", &B::SimpleText, &B::SetSimpleText),
                                 BooleanProperty<B>("SizeGrip", &B::SizeGrip, &B::SetSizeGrip).WithDefault(1),
                             }));
}

namespace {
struct TComCtrlsRegistration {
    // A static object, so the classes are registered when the program starts, before any stored
    // form is read.
    TComCtrlsRegistration() { RegisterComCtrls(); }
} registration;
} // namespace

} // namespace vcl
