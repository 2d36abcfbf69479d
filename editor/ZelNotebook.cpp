/*
 * Implements a tabbed notebook control and its pages, registers the stream properties of both
 * classes, and exposes the pages as a string list. The notebook keeps FPages in tab order and
 * FPageIndex as the shown page. Each page holds a back pointer FNotebook, which AddPage sets and
 * PageGone clears, so deleting a page that is still linked takes it out of the list. Page changes
 * from keys, clicks, accelerators and ShowControl all go through SetPageIndex, which asks
 * OnPageChange, swaps page visibility, reapplies the echoed hint and help, and reports
 * OnPageChanged. While a stream loads, setters store values unchecked, and ReadState and Loaded
 * repair the index and the page visibility afterwards.
 */
#include "editor/ZelNotebook.h"

#include "editor/ZelExceptions.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/StoredControls.h"
#include "vcl/Streaming.h"

#include "rtl/ScopeGuards.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cstring>

namespace editor {

using namespace vcl;

namespace {

// Pages that are not yet placed on a notebook, streamed or made by the string list.
const bool NotebookRegistered = [] {
    using P = TZelNotebookPage;
    // Runs once, when this namespace-scope constant is initialised. The page defaults given here
    // equal the field initialisers of TZelNotebookPage.
    RegisterClass<P>("TZelNotebookPage", "",
                     {
                         StringProperty<P>("Caption", &P::Caption, &P::SetCaption),
                         BooleanProperty<P>("PageEnabled", &P::PageEnabled, &P::SetPageEnabled).WithDefault(1),
                         ColorProperty<P>("TabTextColor", &P::TabTextColor, &P::SetTabTextColor).WithDefault(clBtnText),
                         BooleanProperty<P>("TabVisible", &P::TabVisible, &P::SetTabVisible).WithDefault(1),
                         IntegerProperty<P>("HelpContext", &P::HelpContext, &P::SetHelpContext).WithDefault(0),
                         StringProperty<P>("Hint", &P::Hint, &P::SetHint),
                     });
    using N = TZelNotebook;
    // Starts from the shared windowed-control property list and adjusts it, rather than restating
    // every inherited property.
    auto props = WinControlProperties<N>();
    // The notebook has no caption, and its own 3-D default and Tab stop.
    props.erase(std::remove_if(props.begin(), props.end(), [](const TPropInfo& p) { return p.Name == "Caption"; }),
                props.end());
    // These defaults equal what the notebook constructor sets: Ctl3D off, ParentCtl3D off, TabStop
    // on, ParentColor off.
    for (auto& p : props) {
        if (p.Name == "Ctl3D") p.DefaultValue = 0;
        if (p.Name == "ParentCtl3D") p.DefaultValue = 0;
        if (p.Name == "TabStop") p.DefaultValue = 1;
        if (p.Name == "ParentColor") p.DefaultValue = 0;
    }
    RegisterClass<N>(
        "TZelNotebook", "",
        With<N>(
            std::move(props),
            {
                ClassProperty<N>("ActiveTabFont", &N::ActiveTabFont),
                BooleanProperty<N>("ConserveResources", &N::ConserveResources, &N::SetConserveResources).WithDefault(0),
                IntegerProperty<N>("DefaultPageIndex", &N::DefaultPageIndex, &N::SetDefaultPageIndex).WithDefault(0),
                BooleanProperty<N>("EchoPageHelp", &N::EchoPageHelp, &N::SetEchoPageHelp).WithDefault(0),
                BooleanProperty<N>("EchoPageHint", &N::EchoPageHint, &N::SetEchoPageHint).WithDefault(0),
                ColorProperty<N>("HighlightColor", &N::HighlightColor, &N::SetHighlightColor)
                    .WithDefault(clBtnHighlight),
                ColorProperty<N>("ShadowColor", &N::ShadowColor, &N::SetShadowColor).WithDefault(clBtnShadow),
                BooleanProperty<N>("ShadowedText", &N::ShadowedText, &N::SetShadowedText).WithDefault(0),
                EnumProperty<N>("Style", &N::Style, &N::SetStyle, {"bsAutoDetect", "bsWin31", "bsNew"}).WithDefault(0),
                BooleanProperty<N>("TabAutoHeight", &N::TabAutoHeight, &N::SetTabAutoHeight).WithDefault(1),
                IntegerProperty<N>("TabHeight", &N::TabHeight, &N::SetTabHeight).WithDefault(20),
                IntegerProperty<N>("TabIndent", &N::TabIndent, &N::SetTabIndent).WithDefault(8),
                EnumProperty<N>("TabOrientation", &N::TabOrientation, &N::SetTabOrientation, {"toTop", "toRight"})
                    .WithDefault(0),
                IntegerProperty<N>("TabRowCount", &N::TabRowCount, &N::SetTabRowCount).WithDefault(0),
                IntegerProperty<N>("TabWidth", &N::TabWidth, &N::SetTabWidth).WithDefault(65),
                ColorProperty<N>("TextShadowColor", &N::TextShadowColor, &N::SetTextShadowColor)
                    .WithDefault(clBtnShadow),
            }));
    return true;
}();

// Selects the font into a screen device context to read its text metrics, then puts back the
// previous object before releasing the context. The TMPF_TRUETYPE bit of the pitch-and-family byte
// gives the answer.
bool IsTrueType(TFont* Font) {
    win::HDC dc = win::GetDC(nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, Font->Handle());
    win::TEXTMETRIC tm{};
    win::GetTextMetrics(dc, &tm);
    win::SelectObject(dc, old);
    win::ReleaseDC(nullptr, dc);
    return (tm.tmPitchAndFamily & win::TMPF_TRUETYPE) != 0;
}

} // namespace

// --- Page -----------------------------------------------------------------------------------

TZelNotebookPage::TZelNotebookPage(TComponent* AOwner) : TWinControl(AOwner) {
    // A page is a framed container that accepts child controls. It starts hidden, because the
    // notebook shows only the active page.
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csFramed);
    SetVisible(false);
    SetCtl3D(false);
    SetParentCtl3D(true);
}

TZelNotebookPage::~TZelNotebookPage() {
    // Unlinking through PageGone keeps the notebook from holding a freed pointer and lets it
    // choose a new active page. FNotebook is already null when the notebook itself, or SetPages,
    // is freeing the page.
    Destroying();
    if (FNotebook) FNotebook->PageGone(this);
}

void TZelNotebookPage::SetParentComponent(TComponent* Value) {
    // The stream reader passes the parent here; only a notebook is accepted, and the page is
    // appended after the existing ones. Any other parent is ignored.
    if (auto* notebook = dynamic_cast<TZelNotebook*>(Value)) notebook->AddPage(this, notebook->PageCount());
}

void TZelNotebookPage::SetPageEnabled(bool Value) {
    if (Value == FPageEnabled) return;
    FPageEnabled = Value;
    if (FNotebook) FNotebook->Invalidate();
}

void TZelNotebookPage::SetTabTextColor(TColor Value) {
    if (Value == FTabTextColor) return;
    FTabTextColor = Value;
    // IndexOfObject finds the page through TPageAccess::GetObject, so only this page's tab is
    // repainted.
    if (FNotebook) FNotebook->InvalidateTab(FNotebook->Pages().IndexOfObject(this));
}

void TZelNotebookPage::SetTabVisible(bool Value) {
    if (Value == FTabVisible) return;
    FTabVisible = Value;
    if (FNotebook) FNotebook->Invalidate();
}

void TZelNotebookPage::CMTextChanged(TMessage& Message) {
    TWinControl::CMTextChanged(Message);
    if (FNotebook) FNotebook->InvalidateTab(FNotebook->Pages().IndexOfObject(this));
}

void TZelNotebookPage::WndProc(TMessage& Message) {
    // At run time the mouse reaches what lies beneath the page's own area.
    if (Message.Msg == win::WM_NCHITTEST && !IsDesigning()) {
        Message.Result = win::HTTRANSPARENT;
        return;
    }
    // At design time normal hit testing stays in place, so the page itself receives mouse input.
    TWinControl::WndProc(Message);
}

// --- The string-list view -------------------------------------------------------------------

int TPageAccess::Count() const { return FNotebook->PageCount(); }

std::string TPageAccess::Get(int Index) const {
    TZelNotebookPage* page = FNotebook->Page(Index);
    // Page returns null for any index outside 0..PageCount()-1, which is turned into the
    // string-list error here.
    if (!page) throw rtl::EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
    return page->Caption();
}

void TPageAccess::Put(int Index, std::string_view S) {
    TZelNotebookPage* page = FNotebook->Page(Index);
    if (!page) throw rtl::EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
    page->SetCaption(std::string(S));
}

// Answers null for an out-of-range index instead of raising.
void* TPageAccess::GetObject(int Index) const { return FNotebook->Page(Index); }

void TPageAccess::Insert(int Index, std::string_view S) {
    // Index equal to Count() is allowed and appends. AddPage moves the active index up when the
    // new page lands before it.
    if (Index < 0 || Index > Count())
        throw rtl::EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
    TZelNotebookPage* page = FNotebook->NewPage(std::string(S));
    FNotebook->AddPage(page, Index);
}

void TPageAccess::Delete(int Index) {
    TZelNotebookPage* page = FNotebook->Page(Index);
    if (!page) throw rtl::EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
    // The page destructor calls PageGone, which removes the page from the list and, if it was
    // active, chooses the next usable page.
    delete page;
}

void TPageAccess::Clear() { FNotebook->FreePages(); }

void TPageAccess::Exchange(int Index1, int Index2) {
    // Only the pointers are swapped. FPageIndex follows the page that was shown, so the same page
    // stays visible: with active 0, exchanging 0 and 2 makes the active index 2.
    if (!FNotebook->Page(Index1) || !FNotebook->Page(Index2)) throw rtl::EStringListError("List index out of bounds");
    auto& pages = FNotebook->FPages;
    std::swap(pages[std::size_t(Index1)], pages[std::size_t(Index2)]);
    int& active = FNotebook->FPageIndex;
    if (active == Index1)
        active = Index2;
    else if (active == Index2)
        active = Index1;
    FNotebook->Invalidate();
}

// --- Notebook -------------------------------------------------------------------------------

TZelNotebook::TZelNotebook(TComponent* AOwner)
    : TZelBase(AOwner), FAccess(std::make_unique<TPageAccess>(this)), FActiveTabFont(std::make_unique<TFont>()) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csOpaque);
    FWidth = 220;
    FHeight = 185;
    SetColor(clBtnFace);
    SetParentColor(false);
    SetCtl3D(false);
    SetParentCtl3D(false);
    SetTabStop(true);
    FActiveTabFont->SetName("Courier New");
    FActiveTabFont->SetStyle(fsBold);
    FActiveTabFont->OnChange = [this](TObject*) { ActiveTabFontChanged(); };
    // Three pages are made by default. ReadState frees them before a stream is read, so streamed
    // pages replace them instead of being added.
    for (const char* caption : {"&First", "&Second", "&Third"}) AddPage(NewPage(caption), PageCount());
    // Set after the pages are added because FPageIndex starts at -1 and appending never shifts it.
    FPageIndex = 0;
    FPages[0]->SetVisible(true);
}

TZelNotebook::~TZelNotebook() {
    Destroying();
    // The pages go with the components; none of them may report back to a half-gone list.
    for (TZelNotebookPage* page : FPages) page->FNotebook = nullptr;
    FPages.clear();
}

TZelNotebookPage* TZelNotebook::Page(int Index) const {
    // Callers rely on the null result for -1 and for stale indexes, instead of checking the range
    // themselves.
    return Index >= 0 && Index < PageCount() ? FPages[std::size_t(Index)] : nullptr;
}

TZelNotebookPage* TZelNotebook::NewPage(const std::string& Caption) {
    // The notebook owns the page but it is not yet linked; the caller must pass it to AddPage or
    // set FNotebook and the parent itself.
    auto* page = new TZelNotebookPage(this);
    page->SetShowHint(ShowHint());
    page->SetParentShowHint(ParentShowHint());
    page->SetCaption(Caption);
    return page;
}

void TZelNotebook::AddPage(TZelNotebookPage* Page, int Index) {
    // A page already in this notebook is ignored, so adding it twice cannot list it twice.
    if (Page->FNotebook == this) return;
    Index = std::clamp(Index, 0, PageCount());
    FPages.insert(FPages.begin() + Index, Page);
    Page->FNotebook = this;
    // Streamed pages are owned by the form that was read; a notebook owns its pages.
    if (Page->Owner() != this) {
        if (Page->Owner()) Page->Owner()->RemoveComponent(Page);
        InsertComponent(Page);
    }
    Page->SetParent(this);
    // A page put in front of the shown one moves it up; a stream's pages only append.
    if (!IsLoading() && Index < PageCount() - 1 && FPageIndex >= Index) ++FPageIndex;
    if (!IsLoading()) {
        LayoutTabs();
        SetPageBounds();
        Invalidate();
    }
}

void TZelNotebook::PageGone(TZelNotebookPage* Gone) {
    auto it = std::find(FPages.begin(), FPages.end(), Gone);
    if (it == FPages.end()) return;
    int index = int(it - FPages.begin());
    FPages.erase(it);
    Gone->FNotebook = nullptr;
    // During FreePages, SetPages or destruction the caller settles FPageIndex itself, so only the
    // unlinking above is done.
    if (FFreeingPages || IsDestroying()) return;
    if (index < FPageIndex) {
        --FPageIndex;
    } else if (index == FPageIndex) {
        // The active page went: the next one that can be shown takes its place.
        FPageIndex = -1;
        for (int i = 0; i < PageCount() && FPageIndex < 0; ++i) {
            // The search starts at the page that slid into the freed slot, or at the last page if
            // the last one went. Example: with 4 pages and active index 3 removed, 3 pages remain;
            // the start is min(3,2) = 2, and the candidates are 2, 0, 1. If none is usable,
            // FPageIndex stays -1.
            int candidate = (std::min(index, PageCount() - 1) + i) % PageCount();
            if (PageUsable(candidate)) FPageIndex = candidate;
        }
        if (TZelNotebookPage* shown = Page(FPageIndex)) {
            shown->SetVisible(true);
            shown->BringToFront();
        }
    }
    if (!IsLoading()) {
        LayoutTabs();
        SetPageBounds();
        Invalidate();
    }
}

void TZelNotebook::FreePages() {
    // Each delete runs PageGone, which erases the page from FPages, so the loop ends once the
    // vector is empty. The flag stops PageGone from reselecting on every step.
    FFreeingPages = true;
    while (!FPages.empty()) delete FPages.back();
    FFreeingPages = false;
    FPageIndex = -1;
    Invalidate();
}

bool TZelNotebook::PageUsable(int Index) const {
    TZelNotebookPage* page = Page(Index);
    // At design time a disabled page still counts, but a hidden tab never does.
    return page && (IsDesigning() || page->PageEnabled()) && page->TabVisible();
}

int TZelNotebook::NextUsablePage(int Index) const {
    int n = PageCount();
    if (n == 0) return -1;
    // An invalid Index becomes the last page, so the search begins at page 0. Example: n = 3 with
    // Index -1 tries 0 and then 1. Index itself is never returned, because step stays below n.
    if (Index < 0 || Index >= n) Index = n - 1;
    for (int step = 1; step < n; ++step) {
        int i = (Index + step) % n;
        if (PageUsable(i)) return i;
    }
    return -1;
}

int TZelNotebook::PrevUsablePage(int Index) const {
    int n = PageCount();
    if (n == 0) return -1;
    if (Index < 0 || Index >= n) Index = 0;
    for (int step = 1; step < n; ++step) {
        // The double modulo keeps the result non-negative: Index 0 with n = 3 gives step 1 -> 2
        // and step 2 -> 1. An invalid Index becomes 0, so the search begins at the last page.
        int i = ((Index - step) % n + n) % n;
        if (PageUsable(i)) return i;
    }
    return -1;
}

bool TZelNotebook::UsableAtRunTime(int Index) const { return PageUsable(Index); }

void TZelNotebook::SetPageIndex(int Index) {
    // A streamed index is stored as both current and default without checks; ReadState and Loaded
    // validate it afterwards.
    if (IsLoading()) {
        FDefaultPageIndex = Index;
        FPageIndex = Index;
        return;
    }
    // An unchanged or unusable Index skips the switch. The designer bypasses the OnPageChange
    // veto.
    if (Index != FPageIndex && PageUsable(Index)) {
        if (!IsDesigning()) {
            bool allow = true;
            DoPageChange(Index, allow);
            if (!allow) return;
        }
        TZelNotebookPage* page = FPages[std::size_t(Index)];
        int old = FPageIndex;
        page->SetVisible(true);
        page->BringToFront();
        // If the form's active control lies anywhere inside the notebook, it is cleared before the
        // old page is hidden.
        if (PageUsable(old)) {
            TZelNotebookPage* oldPage = FPages[std::size_t(old)];
            if (TCustomForm* form = ParentForm())
                if (form->ActiveControl() && ContainsControl(form->ActiveControl())) form->SetActiveControl(nullptr);
            oldPage->SetVisible(false);
            if (!IsDesigning() && FConserveResources) oldPage->ReleaseHandle();
        }
        FPageIndex = Index;
        FActiveRow = page->Row();
        ApplyEchoes();
        // Set only by KeyDown, so keyboard navigation leaves the focus on the notebook.
        if (FKeyboardNavigation && CanFocus()) SetFocus();
        TZelNotebookPage* oldShown = Page(old);
        // When both tabs share a row, only those two tabs are repainted and the update is forced
        // at once; otherwise the whole control is repainted.
        if (oldShown && oldShown->Row() == page->Row()) {
            InvalidateTab(old);
            InvalidateTab(Index);
            Update();
        } else {
            Invalidate();
        }
        if (!IsDesigning()) DoPageChanged(Index);
    } else if (!PageUsable(Index)) {
        throw EInvalidPageIndex();
    }
    // Also raises when Index equals the current page but that page is no longer usable.
    if (!PageUsable(FPageIndex)) throw EInvalidPageIndex();
}

std::string TZelNotebook::ActivePageName() const {
    // Empty when the active page is unusable, whereas PageName below answers the caption of any
    // listed active page.
    return PageUsable(FPageIndex) ? FPages[std::size_t(FPageIndex)]->Caption() : std::string();
}

void TZelNotebook::SetActivePageName(const std::string& Value) {
    // The first matching caption wins; an unknown caption leaves the page unchanged without
    // raising.
    int index = FAccess->IndexOf(Value);
    if (index >= 0) SetPageIndex(index);
}

std::string TZelNotebook::PageName() const {
    TZelNotebookPage* page = Page(FPageIndex);
    return page ? page->Caption() : std::string();
}

void TZelNotebook::SetPageName(const std::string& Value) {
    if (TZelNotebookPage* page = Page(FPageIndex)) page->SetCaption(Value);
}

bool TZelNotebook::PageEnabled() const {
    TZelNotebookPage* page = Page(FPageIndex);
    return page && page->PageEnabled();
}

void TZelNotebook::SetPageEnabled(bool Value) {
    // The field is written directly, instead of through the page setter, so only this tab is
    // repainted rather than the whole control.
    if (!PageUsable(FPageIndex)) return;
    TZelNotebookPage* page = FPages[std::size_t(FPageIndex)];
    if (page->PageEnabled() == Value) return;
    page->FPageEnabled = Value;
    InvalidateTab(FPageIndex);
    // At design time, or when enabling, the page stays active. At run time a page just disabled
    // must be left.
    if (IsDesigning() || PageUsable(FPageIndex)) return;
    int previous = PrevUsablePage(FPageIndex);
    // With no other usable page, the change is undone and EInvalidPageIndex is raised, so the
    // notebook keeps a usable active page.
    if (previous < 0) {
        page->FPageEnabled = true;
        InvalidateTab(FPageIndex);
        throw EInvalidPageIndex();
    }
    // The disabled page no longer counts as usable, so it is hidden here, not by the turn.
    int old = FPageIndex;
    bool allow = true;
    DoPageChange(previous, allow);
    // The switch is done here instead of by SetPageIndex, whose final check would raise because
    // the page it leaves is no longer usable.
    FPageIndex = previous;
    TZelNotebookPage* shown = FPages[std::size_t(previous)];
    shown->SetVisible(true);
    shown->BringToFront();
    page->SetVisible(false);
    FActiveRow = shown->Row();
    ApplyEchoes();
    Invalidate();
    (void)old;
    DoPageChanged(previous);
}

TColor TZelNotebook::TabTextColor() const {
    TZelNotebookPage* page = Page(FPageIndex);
    return page ? page->TabTextColor() : clBtnText;
}

void TZelNotebook::SetTabTextColor(TColor Value) {
    if (TZelNotebookPage* page = Page(FPageIndex)) page->SetTabTextColor(Value);
}

int TZelNotebook::PageHelpContextOf(int Index) const {
    TZelNotebookPage* page = Page(Index);
    return page ? page->HelpContext() : 0;
}

void TZelNotebook::SetPageHelpContextOf(int Index, int Value) {
    if (TZelNotebookPage* page = Page(Index)) {
        page->SetHelpContext(Value);
        // With echoing on, a change to the active page's help context is mirrored onto the
        // notebook at once.
        if (Index == FPageIndex && FEchoPageHelp) SetHelpContext(Value);
    }
}

std::string TZelNotebook::PageHintOf(int Index) const {
    TZelNotebookPage* page = Page(Index);
    return page ? page->Hint() : std::string();
}

void TZelNotebook::SetPageHintOf(int Index, const std::string& Value) {
    if (TZelNotebookPage* page = Page(Index)) {
        page->SetHint(Value);
        if (Index == FPageIndex && FEchoPageHint) SetHint(Value);
    }
}

void TZelNotebook::ApplyEchoes() {
    // Without an active page nothing is copied. Turning echoing off later leaves the last copied
    // values in place.
    TZelNotebookPage* page = Page(FPageIndex);
    if (!page) return;
    if (FEchoPageHelp) SetHelpContext(page->HelpContext());
    if (FEchoPageHint) SetHint(page->Hint());
}

void TZelNotebook::SetDefaultPageIndex(int Value) {
    FDefaultPageIndex = Value;
    // While a stream loads at run time the default also becomes the shown page; at design time the
    // current page is kept separate.
    if (IsLoading() && !IsDesigning()) FPageIndex = Value;
}

void TZelNotebook::SetPages(const rtl::TStrings& Value) {
    // Captions are compared with SameText, so case is ignored.
    auto listed = [&Value](const std::string& caption) {
        for (int i = 0; i < Value.Count(); ++i)
            if (rtl::SameText(Value.Get(i), caption)) return true;
        return false;
    };
    TZelNotebookPage* active = Page(FPageIndex);
    // Iterates over a copy, because each delete runs PageGone, which erases from FPages.
    for (TZelNotebookPage* page : std::vector<TZelNotebookPage*>(FPages))
        if (!listed(page->Caption())) {
            if (page == active) active = nullptr;
            FFreeingPages = true;
            delete page;
            FFreeingPages = false;
        }
    // Each string takes the first page of its caption that no earlier string took.
    std::vector<TZelNotebookPage*> old = FPages, ordered;
    // Example: pages "A", "B", "a" with strings "a", "C". "B" was freed above; "a" claims page
    // "A", which keeps its own caption; "C" gets a new page; the leftover "a" page is freed below.
    // The result is [A, C].
    for (int i = 0; i < Value.Count(); ++i) {
        std::string caption = Value.Get(i);
        auto it = std::find_if(old.begin(), old.end(),
                               [&](TZelNotebookPage* p) { return p && rtl::SameText(p->Caption(), caption); });
        if (it != old.end()) {
            ordered.push_back(*it);
            *it = nullptr;
        } else {
            TZelNotebookPage* page = NewPage(caption);
            // Linked by hand instead of through AddPage, because FPages is rebuilt from ordered
            // below, and AddPage would insert into the list being replaced.
            page->FNotebook = this;
            page->SetParent(this);
            ordered.push_back(page);
        }
    }
    // Pages of a caption listed fewer times than they exist go too.
    FFreeingPages = true;
    for (TZelNotebookPage* page : old)
        if (page) {
            if (page == active) active = nullptr;
            // Unlinked first, so the destructor does not call PageGone. FPages still holds these
            // freed pointers until it is reassigned below, so nothing may read it in between.
            page->FNotebook = nullptr;
            delete page;
        }
    FFreeingPages = false;
    FPages = ordered;
    for (TZelNotebookPage* page : FPages)
        if (page != active) page->SetVisible(false);
    // The previously active page is kept if it survived and is still usable; otherwise the first
    // usable page is taken, or -1 if there is none.
    FPageIndex = -1;
    auto it = std::find(FPages.begin(), FPages.end(), active);
    int keep = it == FPages.end() ? -1 : int(it - FPages.begin());
    if (keep >= 0 && PageUsable(keep)) {
        FPageIndex = keep;
    } else {
        for (int i = 0; i < PageCount() && FPageIndex < 0; ++i)
            if (PageUsable(i)) FPageIndex = i;
    }
    if (TZelNotebookPage* shown = Page(FPageIndex)) {
        shown->SetVisible(true);
        shown->BringToFront();
    }
    LayoutTabs();
    SetPageBounds();
    Invalidate();
}

void TZelNotebook::SetConserveResources(bool Value) {
    FConserveResources = Value;
    // Only turning the option on acts at once, releasing the windows of every hidden page. Turning
    // it off lets windows be recreated as pages are shown.
    if (Value && !IsDesigning() && !IsLoading())
        for (int i = 0; i < PageCount(); ++i)
            if (i != FPageIndex) FPages[std::size_t(i)]->ReleaseHandle();
}

void TZelNotebook::SetHighlightColor(TColor Value) {
    if (Value == FHighlightColor) return;
    FHighlightColor = Value;
    Invalidate();
}

void TZelNotebook::SetShadowColor(TColor Value) {
    if (Value == FShadowColor) return;
    FShadowColor = Value;
    Invalidate();
}

void TZelNotebook::SetTextShadowColor(TColor Value) {
    if (Value == FTextShadowColor) return;
    FTextShadowColor = Value;
    Invalidate();
}

void TZelNotebook::SetShadowedText(bool Value) {
    FShadowedText = Value;
    Invalidate();
}

void TZelNotebook::SetStyle(TNotebookStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Invalidate();
}

void TZelNotebook::SetTabAutoHeight(bool Value) {
    FTabAutoHeight = Value;
    // Turning auto height off does not repaint; turning it on, or setting it again, does.
    if (Value) Invalidate();
}

void TZelNotebook::SetTabHeight(int Value) {
    if (Value < 0 || Value == FTabHeight) return;
    FTabHeight = Value;
    // A height set after loading turns auto height off; a streamed height keeps the streamed
    // auto-height value.
    if (!IsLoading()) FTabAutoHeight = false;
    Invalidate();
}

void TZelNotebook::SetTabWidth(int Value) {
    if (Value < 0 || Value == FTabWidth) return;
    FTabWidth = Value;
    Invalidate();
}

void TZelNotebook::SetTabIndent(int Value) {
    // The indent is limited to the larger half of the tab width: with width 65, 65 - 32 = 33 is
    // the largest indent accepted.
    if (Value < 0 || Value == FTabIndent || Value > FTabWidth - FTabWidth / 2) return;
    FTabIndent = Value;
    Invalidate();
}

void TZelNotebook::SetTabRowCount(int Value) {
    // Streamed row counts are stored unchecked. Otherwise a value outside 0..PageCount() is
    // ignored, but the tabs are still laid out, the bounds reapplied and the control repainted.
    if (IsLoading()) {
        FTabRowCount = Value;
        return;
    }
    if (Value != FTabRowCount && Value >= 0 && Value <= PageCount()) FTabRowCount = Value;
    LayoutTabs();
    ReapplyBounds();
    Invalidate();
}

void TZelNotebook::SetTabOrientation(TTabOrientation Value) {
    if (Value == FTabOrientation) return;
    // CheckTabFont returns at once unless the orientation is already toRight, so the new value is
    // set before the check. If a font check raises, the scope guard restores the old orientation;
    // Dismiss keeps the new one.
    if (!IsLoading() && Value == TTabOrientation::toRight) {
        TTabOrientation keep = FTabOrientation;
        FTabOrientation = Value;
        rtl::TScopeExit undo([this, keep] { FTabOrientation = keep; });
        CheckTabFont(Font());
        CheckTabFont(FActiveTabFont.get());
        undo.Dismiss();
    }
    FTabOrientation = Value;
    ReapplyBounds();
    Invalidate();
}

void TZelNotebook::CheckTabFont(TFont* AFont) {
    // The font is renamed both at design time and at run time; only at run time is EInvalidTabFont
    // raised as well.
    if (FTabOrientation != TTabOrientation::toRight || IsTrueType(AFont)) return;
    AFont->SetName("Courier New");
    if (!IsDesigning()) throw EInvalidTabFont();
}

void TZelNotebook::ActiveTabFontChanged() {
    if (IsLoading()) return;
    // Font changes during loading are ignored. Otherwise a CM_FONTCHANGED message is built and
    // handled directly, so the right-edge font check also covers the active tab font.
    TMessage m{CM_FONTCHANGED, 0, 0, 0};
    CMFontChanged(m);
}

void TZelNotebook::CMFontChanged(TMessage& Message) {
    TZelBase::CMFontChanged(Message);
    if (FTabOrientation == TTabOrientation::toRight && !IsLoading()) {
        CheckTabFont(Font());
        CheckTabFont(FActiveTabFont.get());
    }
}

void TZelNotebook::CMParentColorChanged(TMessage& Message) {
    TZelBase::CMParentColorChanged(Message);
    if (!IsLoading()) Invalidate();
}

void TZelNotebook::CMShowHintChanged(TMessage& Message) {
    TZelBase::CMShowHintChanged(Message);
    if (IsLoading()) return;
    // Only ShowHint is passed on; each page's ParentShowHint is left as NewPage set it.
    for (TZelNotebookPage* page : FPages) page->SetShowHint(ShowHint());
}

bool TZelNotebook::NewLook() const {
    // bsAutoDetect defers to the shell look; bsWin31 never gives the new look.
    return FStyle == TNotebookStyle::bsNew || (FStyle == TNotebookStyle::bsAutoDetect && win::NewShellLook());
}

// --- Streaming and life cycle ----------------------------------------------------------------

void TZelNotebook::GetChildren(const std::function<void(TComponent*)>& Proc) const {
    // Pages are streamed in tab order, which SetParentComponent restores by appending on read.
    for (TZelNotebookPage* page : FPages) Proc(page);
}

void TZelNotebook::ReadState(TReader& Reader) {
    // The constructor's default pages are freed first, so the stream's pages are the only ones.
    FreePages();
    TZelBase::ReadState(Reader);
    // Example: a streamed index of 5 with 3 pages makes NextUsablePage start from page 2 and try
    // 0, then 1. If none is usable, the else branch below leaves -1.
    if (!PageUsable(FPageIndex)) FPageIndex = NextUsablePage(FPageIndex);
    if (TZelNotebookPage* page = Page(FPageIndex)) {
        page->SetVisible(true);
        page->BringToFront();
    } else {
        FPageIndex = -1;
    }
}

void TZelNotebook::Loaded() {
    TZelBase::Loaded();
    // Every page except the active one is hidden here, since streamed pages may have been read as
    // visible.
    if (!PageUsable(FPageIndex)) FPageIndex = NextUsablePage(FPageIndex);
    for (int i = 0; i < PageCount(); ++i) {
        TZelNotebookPage* page = FPages[std::size_t(i)];
        if (i == FPageIndex) {
            page->SetVisible(true);
            page->BringToFront();
            continue;
        }
        page->SetVisible(false);
        if (!IsDesigning() && FConserveResources) page->ReleaseHandle();
    }
    ApplyEchoes();
    LayoutTabs();
    ReapplyBounds();
}

void TZelNotebook::CreateParams(TCreateParams& Params) {
    TZelBase::CreateParams(Params);
    // WS_CLIPCHILDREN keeps the notebook's own painting of tabs and frame off the page windows.
    Params.Style |= win::WS_CLIPCHILDREN;
    // Without CS_DBLCLKS, Windows sends a quick second click at run time as a plain button-down,
    // so each click on a tab is handled as a click.
    if (!IsDesigning()) Params.WindowClass.style &= ~win::CS_DBLCLKS;
}

void TZelNotebook::CreateWnd() {
    TZelBase::CreateWnd();
    // At design time the active page is raised again each time the window is recreated.
    if (IsDesigning())
        if (PageUsable(FPageIndex)) {
            FPages[std::size_t(FPageIndex)]->SetVisible(true);
            FPages[std::size_t(FPageIndex)]->BringToFront();
        }
    LayoutTabs();
    SetPageBounds();
}

void TZelNotebook::ShowControl(TControl* AControl) {
    auto it = std::find(FPages.begin(), FPages.end(), AControl);
    // Showing one of the pages selects it through SetPageIndex, which raises if the page is
    // unusable; other controls go straight to the base class.
    if (it != FPages.end()) SetPageIndex(int(it - FPages.begin()));
    TZelBase::ShowControl(AControl);
}

// --- Events ---------------------------------------------------------------------------------

bool TZelNotebook::DrawTab(int Index, const std::string& Title, const TRect& R, bool Enabled, bool Active) {
    // Returning false tells the caller that no handler drew the text.
    if (!OnDrawTab) return false;
    OnDrawTab(this, Index, Title, R, Enabled, Active);
    return true;
}

void TZelNotebook::DoPageChange(int Index, bool& AllowChange) {
    // AllowChange is left as the caller set it when no handler is assigned.
    if (OnPageChange) OnPageChange(this, Index, AllowChange);
}

void TZelNotebook::DoPageChanged(int Index) {
    if (OnPageChanged) OnPageChanged(this, Index);
}

void TZelNotebook::DoTabClick(int Index) {
    if (OnTabClick) OnTabClick(this, Index);
}

void TZelNotebook::DoMouseOverTab(int Index) {
    if (OnMouseOverTab) OnMouseOverTab(this, Index);
}

void TZelNotebook::DoUserCommand(std::uint16_t Command) {
    if (OnUserCommand) OnUserCommand(this, Command);
}

// --- Keys and mouse -------------------------------------------------------------------------

int TZelNotebook::SameRowBack() const {
    // With rows of FTabsPerRow tabs, the page one row back is tried first, and otherwise the same
    // column in the last row. Example: 3 rows of 4 with FPageIndex 2 gives back -2, which is
    // unusable, so (3-1)*4+2 = 10 is tried.
    if (FRowCount <= 1) return -1;
    int back = FPageIndex - FTabsPerRow;
    if (PageUsable(back)) return back;
    int wrapped = (FRowCount - 1) * FTabsPerRow + FPageIndex;
    return PageUsable(wrapped) ? wrapped : -1;
}

void TZelNotebook::KeyDown(unsigned& Key, TShiftState Shift) {
    TZelBase::KeyDown(Key, Shift);
    // A zero key was already consumed by the base class or an OnKeyDown handler; without a
    // controller there are no key bindings.
    if (Key == 0 || !Controller()) return;
    std::uint16_t command = Controller()->EntryCommands().TranslateKey(std::uint8_t(Key), Shift);
    // Commands from 256 upwards are user commands; they go to OnUserCommand and consume the key.
    if (command >= 256) {
        DoUserCommand(command);
        Key = 0;
        return;
    }
    // With tabs on top, Left and Right step through the pages and Up uses SameRowBack. With tabs
    // on the right, Up and Down step, Right uses SameRowBack, and Left does nothing.
    const bool top = FTabOrientation == TTabOrientation::toTop;
    int target = -2;
    switch (command) {
    // The Home key goes to page 0 if usable, else to the next usable page. With no pages,
    // PageUsable(-1) and PrevUsablePage give -1, so nothing changes.
    case ccHome: target = PageUsable(0) ? 0 : NextUsablePage(0); break;
    case ccEnd: target = PageUsable(PageCount() - 1) ? PageCount() - 1 : PrevUsablePage(PageCount() - 1); break;
    case ccLeft: target = top ? PrevUsablePage(FPageIndex) : -1; break;
    case ccRight: target = top ? NextUsablePage(FPageIndex) : SameRowBack(); break;
    case ccUp: target = top ? SameRowBack() : PrevUsablePage(FPageIndex); break;
    case ccDown: target = top ? -1 : NextUsablePage(FPageIndex); break;
    default: return;
    }
    // A bound navigation key is consumed even when there is no page to move to.
    Key = 0;
    if (target < 0 || target == FPageIndex) return;
    FKeyboardNavigation = true;
    // The guard clears the flag even if SetPageIndex raises or is vetoed.
    rtl::TScopeExit done([this] { FKeyboardNavigation = false; });
    SetPageIndex(target);
}

void TZelNotebook::WMGetDlgCode(TMessage& Message) {
    if (IsDesigning()) {
        Message.Result = win::DLGC_STATIC;
        return;
    }
    TZelBase::WMGetDlgCode(Message);
    // Asking for arrow keys stops the dialog manager from using them to move the focus, so they
    // reach KeyDown.
    Message.Result |= win::DLGC_WANTARROWS;
}

void TZelNotebook::CMDialogChar(TMessage& Message) {
    const int n = PageCount();
    if (Enabled() && n > 0) {
        // The accelerator is taken from the low byte of WParam.
        const unsigned key = unsigned(Message.WParam) & 0xFF;
        // The search starts after the active page and wraps, so the active page is tried last.
        // Example: n = 3 with active 1 tries 2, 0, 1; with no active page it starts at 0.
        int start = FPageIndex >= 0 ? FPageIndex : n - 1;
        for (int step = 1; step <= n; ++step) {
            int i = (start + step) % n;
            if (!IsAccel(key, FPages[std::size_t(i)]->Caption())) continue;
            // The first caption that matches decides. If that page cannot be used, or the notebook
            // cannot take the focus, the character goes to the base class.
            if (!PageUsable(i) || !CanFocus()) break;
            bool wasActive = i == FPageIndex;
            if (!wasActive) SetPageIndex(i);
            // A vetoed change leaves FPageIndex unchanged and also passes the character on.
            if (FPageIndex != i) break;
            TWinControl* first = nullptr;
            if (!wasActive) {
                TZelNotebookPage* page = FPages[std::size_t(i)];
                std::vector<TWinControl*> order;
                page->GetTabOrderList(order);
                // Only a tab-stop control placed directly on the newly shown page gets the focus;
                // otherwise the notebook takes it.
                for (TWinControl* c : order)
                    if (c->Parent() == page && c->TabStop() && c->CanFocus()) {
                        first = c;
                        break;
                    }
            }
            if (first)
                first->SetFocus();
            else
                SetFocus();
            // A non-zero result marks the character as handled.
            Message.Result = 1;
            return;
        }
    }
    TZelBase::CMDialogChar(Message);
}

void TZelNotebook::FocusAfterClick() {
    TWinControl* found = nullptr;
    // The notebook's own child controls are searched first, in control order, and then the tab
    // order list.
    for (int i = 0; i < ControlCount() && !found; ++i)
        if (auto* c = dynamic_cast<TWinControl*>(Controls(i)); c && c->CanFocus()) found = c;
    if (!found) {
        std::vector<TWinControl*> all;
        GetTabOrderList(all);
        for (TWinControl* c : all)
            if (c->CanFocus()) {
                found = c;
                break;
            }
    }
    TZelNotebookPage* page = Page(FPageIndex);
    TCustomForm* form = ParentForm();
    // If the only candidate is the active page itself, the notebook takes the focus instead.
    if (found && found != page && form)
        form->SetActiveControl(found);
    else if (CanFocus())
        SetFocus();
}

void TZelNotebook::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == TMouseButton::mbLeft) {
        int index = TabAtPos(X, Y);
        // In the designer any tab selects its page without focus changes or click events.
        if (index >= 0 && IsDesigning()) {
            SetPageIndex(index);
        } else if (index >= 0 && index == FPageIndex) {
            if (CanFocus()) SetFocus();
            DoTabClick(index);
        } else if (index >= 0 && FPages[std::size_t(index)]->PageEnabled()) {
            SetPageIndex(index);
            // When OnPageChange vetoed the switch, the method returns before the base MouseDown
            // runs.
            if (FPageIndex != index) return;
            FocusAfterClick();
            DoTabClick(index);
        } else if (index >= 0) {
            DoTabClick(index);
        }
    }
    TZelBase::MouseDown(Button, Shift, X, Y);
}

void TZelNotebook::MouseMove(TShiftState Shift, int X, int Y) {
    int index = TabAtPos(X, Y);
    // Raised on every mouse move over a tab, not only on entering it.
    if (index >= 0) DoMouseOverTab(index);
    TZelBase::MouseMove(Shift, X, Y);
}

void TZelNotebook::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case win::WM_MOUSEACTIVATE:
        // A negative GetKeyState means the left button is down. Clicking an enabled tab focuses
        // the notebook before the click itself is handled.
        if (!IsDesigning() && win::GetKeyState(win::VK_LBUTTON) < 0) {
            win::POINT p;
            win::GetCursorPos(&p);
            TPoint c = ScreenToClient(p);
            int index = TabAtPos(c.x, c.y);
            if (index >= 0 && FPages[std::size_t(index)]->PageEnabled() && CanFocus()) SetFocus();
        }
        break;
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
        // The active tab is repainted when the focus comes or goes.
        InvalidateTab(FPageIndex);
        // Capture is released only when this notebook's window holds it; without a window handle,
        // null is compared instead.
        if (Message.Msg == win::WM_KILLFOCUS && win::GetCapture() == (HandleAllocated() ? Handle() : nullptr))
            win::ReleaseCapture();
        break;
    }
    TZelBase::WndProc(Message);
}

} // namespace editor
