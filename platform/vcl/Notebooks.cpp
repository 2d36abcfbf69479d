// The plain and the tabbed notebook, and the list of pages they share.
#include "vcl/Notebooks.h"

#include "vcl/StoredControls.h"

#include <algorithm>

namespace vcl {

// The pages of a notebook and the one that shows, as both kinds of notebook keep them; seen
// from outside as the list of the pages' captions.
class TNotebookPages : public rtl::TStrings {
public:
    using TMakePage = std::function<TWinControl*(TWinControl* Book)>;
    // MakePage must build a page and Adopt it, since Insert then looks it up in FList. Turned runs
    // after each successful change of the shown page.
    TNotebookPages(TWinControl* Book, TMakePage MakePage, std::function<void()> Turned)
        : FBook(Book), FMakePage(std::move(MakePage)), FTurned(std::move(Turned)) {}

    int Count() const override { return int(FList.size()); }
    std::string Get(int Index) const override { return Page(Index)->Caption(); }
    // Lines are the pages' captions, so writing a line renames the page.
    void Put(int Index, std::string_view S) override {
        Page(Index)->SetCaption(std::string(S));
        Edited();
    }
    void* GetObject(int Index) const override { return Page(Index); }
    // Index may equal Count, which appends. When the page goes in at or before the shown one, the
    // shown index moves up: with page 2 shown, an insert at 1 makes it 3.
    void Insert(int Index, std::string_view S) override {
        if (Index < 0 || Index > Count()) ListIndexError(Index);
        TWinControl* page = FMakePage(FBook);
        page->SetCaption(std::string(S));
        // The page made itself the last one; it moves to where it was asked for.
        FList.erase(std::find(FList.begin(), FList.end(), page));
        FList.insert(FList.begin() + Index, page);
        if (FIndex >= Index) ++FIndex;
        // The first page shows at once.
        if (FIndex < 0 && !FBook->IsLoading()) SetIndex(Index);
        Edited();
    }
    // Freeing the page is enough, because its destructor calls Forget, which takes it out of
    // FList; Clear shrinks the list the same way.
    void Delete(int Index) override { delete Page(Index); }
    void Clear() override {
        while (!FList.empty()) delete FList.back();
    }
    void Move(int CurIndex, int NewIndex) override {
        // The shown page is remembered by pointer and found again afterwards. Moving page 0 to 2
        // while page 1 shows makes FIndex 0.
        TWinControl* shown = Shown();
        TWinControl* page = Page(CurIndex);
        if (NewIndex < 0 || NewIndex >= Count()) ListIndexError(NewIndex);
        FList.erase(FList.begin() + CurIndex);
        FList.insert(FList.begin() + NewIndex, page);
        FIndex = IndexOfPage(shown);
        Edited();
    }

    TWinControl* Page(int Index) const {
        if (Index < 0 || Index >= Count()) ListIndexError(Index);
        return FList[std::size_t(Index)];
    }
    int IndexOfPage(const TWinControl* Page) const {
        auto it = std::find(FList.begin(), FList.end(), Page);
        return it == FList.end() ? -1 : int(it - FList.begin());
    }
    // Gives nullptr for an index out of range, including -1.
    TWinControl* Shown() const { return FIndex >= 0 && FIndex < Count() ? FList[std::size_t(FIndex)] : nullptr; }
    int Index() const { return FIndex; }

    // While loading only the number is kept; Loaded shows that page.
    void SetIndex(int Value) {
        if (FBook->IsLoading()) {
            FIndex = Value;
            return;
        }
        // Setting the same index again, or one out of range, is ignored. When TurnPage returns
        // false, neither FIndex nor the notification changes.
        if (Value == FIndex || Value < 0 || Value >= Count()) return;
        if (!TurnPage(FBook, Shown(), Page(Value))) return;
        FIndex = Value;
        FTurned();
    }
    // An unknown caption gives -1, which is ignored unless loading, when it is stored.
    void SetCaption(const std::string& Caption) { SetIndex(IndexOf(Caption)); }

    // A page made for, or read into, the book joins the list at its end.
    void Adopt(TWinControl* Page) {
        // A page owned by anything else is moved into the book's components, so the book owns
        // every page it lists.
        if (Page->Owner() != FBook) FBook->InsertComponent(Page);
        FList.push_back(Page);
        Page->SetParent(FBook);
        Edited();
    }
    // A page that goes: the shown one gives way to its neighbour.
    void Forget(TWinControl* Page) {
        // A page that isn't in the list is ignored. With three pages and page 2 shown, removing it
        // shows min(2, 1) = 1.
        int index = IndexOfPage(Page);
        if (index < 0) return;
        FList.erase(FList.begin() + index);
        if (index < FIndex) {
            --FIndex;
        } else if (index == FIndex) {
            FIndex = -1;
            if (!FList.empty() && !FBook->IsDestroying()) SetIndex(std::min(index, Count() - 1));
        }
        Edited();
    }
    // Every page hidden but the one of the index; an index out of range shows none.
    void ShowIndex() {
        // A stored index past the last page shows none and becomes -1.
        if (FIndex >= Count()) FIndex = -1;
        for (int i = 0; i < Count(); ++i) {
            TWinControl* page = FList[std::size_t(i)];
            page->SetVisible(i == FIndex);
            if (i == FIndex) page->BringToFront();
        }
        Edited();
    }
    // Drops every pointer without deleting any page, so the list no longer refers to the pages
    // while the book is destroyed.
    void Forsake() { FList.clear(); }
    // The stored pages replace those the book was made with; the first shows unless the stored
    // form says otherwise.
    void ReadingPages() {
        // Clear deletes the pages the constructor made. Index 0 shows the first page read unless a
        // stored PageIndex overrides it.
        Clear();
        FIndex = 0;
    }

private:
    // Only the tabbed notebook draws tabs, so only it repaints; it skips Realign while loading or
    // being destroyed.
    void Edited() {
        if (auto* tabs = dynamic_cast<TTabbedNotebook*>(FBook)) {
            tabs->Invalidate();
            if (!tabs->IsLoading() && !tabs->IsDestroying()) tabs->Realign();
        }
    }

    TWinControl* FBook;
    TMakePage FMakePage;
    std::function<void()> FTurned;
    std::vector<TWinControl*> FList;
    int FIndex = -1;
};

// --- TPagedControl ----------------------------------------------------------------------------

template <class TBase>
TPagedControl<TBase>::~TPagedControl() {
    this->Destroying();
    // Forsake comes after Destroying, so the pages' destructors see the book destroying and skip
    // Forget.
    FPages->Forsake();
}

template <class TBase>
rtl::TStrings* TPagedControl<TBase>::Pages() const {
    return FPages.get();
}
template <class TBase>
void TPagedControl<TBase>::SetPages(const rtl::TStrings& Value) {
    FPages->Assign(Value);
}
template <class TBase>
std::string TPagedControl<TBase>::ActivePage() const {
    return FPages->Shown() ? FPages->Shown()->Caption() : std::string();
}
template <class TBase>
void TPagedControl<TBase>::SetActivePage(const std::string& Value) {
    FPages->SetCaption(Value);
}
template <class TBase>
int TPagedControl<TBase>::PageIndex() const {
    return FPages->Index();
}
template <class TBase>
void TPagedControl<TBase>::SetPageIndex(int Value) {
    FPages->SetIndex(Value);
}

template <class TBase>
void TPagedControl<TBase>::GetChildren(const std::function<void(TComponent*)>& Proc) const {
    for (int i = 0; i < FPages->Count(); ++i) Proc(FPages->Page(i));
}

template <class TBase>
void TPagedControl<TBase>::ReadState(TReader& Reader) {
    // The list is emptied before the base reads the children, so the stored pages don't add to the
    // default ones.
    FPages->ReadingPages();
    TBase::ReadState(Reader);
}

template <class TBase>
void TPagedControl<TBase>::Loaded() {
    TBase::Loaded();
    // Pages and PageIndex are all read by now, so ShowIndex can make the stored page the only
    // visible one.
    FPages->ShowIndex();
}

// Both bases are instantiated explicitly because the template's members are defined only in this
// file.
template class TPagedControl<TCustomControl>;
template class TPagedControl<TCustomTabControl>;

// --- TNotebook ---------------------------------------------------------------------------------

TPage::TPage(TComponent* AOwner) : TCustomControl(AOwner) {
    // Every page starts hidden and fills the book; only the shown page is made visible.
    FControlStyle |= csAcceptsControls;
    SetVisible(false);
    SetAlign(TAlign::alClient);
}

TPage::~TPage() {
    Destroying();
    // A page freed while its notebook lives takes itself out of the list; during the book's own
    // destruction the list is forsaken instead.
    if (auto* book = dynamic_cast<TNotebook*>(Parent()); book && !book->IsDestroying()) book->FPages->Forget(this);
}

void TPage::SetParentComponent(TComponent* Value) {
    // When read from a stored form, a page whose parent is a notebook joins the page list through
    // Adopt instead of plain parenting.
    if (auto* book = dynamic_cast<TNotebook*>(Value))
        book->FPages->Adopt(this);
    else
        TCustomControl::SetParentComponent(Value);
}

TNotebook::TNotebook(TComponent* AOwner) : TPagedControl(AOwner) {
    FPages = std::make_unique<TNotebookPages>(
        this,
        [](TWinControl* Book) -> TWinControl* {
            auto* page = new TPage(Book);
            static_cast<TNotebook*>(Book)->FPages->Adopt(page);
            return page;
        },
        [this] {
            if (OnPageChanged) OnPageChanged(this);
        });
    FControlStyle |= csAcceptsControls;
    SetBounds(0, 0, 150, 150);
    // Add goes through Insert, which shows this first page unless loading; while loading, index 0
    // is stored for Loaded to apply.
    FPages->Add("Default");
    if (IsLoading()) FPages->SetIndex(0);
}

// --- TTabbedNotebook ---------------------------------------------------------------------------

TTabPage::TTabPage(TComponent* AOwner) : TWinControl(AOwner) {
    FControlStyle |= csAcceptsControls;
    SetVisible(false);
    SetAlign(TAlign::alClient);
}

TTabPage::~TTabPage() {
    Destroying();
    if (auto* book = dynamic_cast<TTabbedNotebook*>(Parent()); book && !book->IsDestroying())
        book->FPages->Forget(this);
}

void TTabPage::SetParentComponent(TComponent* Value) {
    if (auto* book = dynamic_cast<TTabbedNotebook*>(Value))
        book->FPages->Adopt(this);
    else
        TWinControl::SetParentComponent(Value);
}

void TTabPage::CMTextChanged(TMessage& M) {
    TWinControl::CMTextChanged(M);
    // The tabs with the captions are drawn by the notebook, so a new caption repaints the parent.
    if (Parent()) Parent()->Invalidate();
}

TTabbedNotebook::TTabbedNotebook(TComponent* AOwner) : TPagedControl(AOwner) {
    FPages = std::make_unique<TNotebookPages>(
        this,
        [](TWinControl* Book) -> TWinControl* {
            auto* page = new TTabPage(Book);
            static_cast<TTabbedNotebook*>(Book)->FPages->Adopt(page);
            return page;
        },
        [this] { TabsChanged(); });
    FCtrlTabTurns = true;
    SetBounds(0, 0, 300, 250);
    FPages->Add("Default");
    if (IsLoading()) FPages->SetIndex(0);
}

int TTabbedNotebook::TabCount() { return FPages->Count(); }
std::string TTabbedNotebook::TabCaption(int Index) { return FPages->Get(Index); }

bool TTabbedNotebook::CanChange(int NewTab) {
    // OnChange can set allow to false to keep the current tab; NewTab is the index asked for.
    bool allow = true;
    if (OnChange) OnChange(this, NewTab, allow);
    return allow;
}

void TTabbedNotebook::Loaded() {
    TPagedControl::Loaded();
    // Realign runs after loading because Edited skips it while loading.
    Realign();
}

// --- Registration for stored forms -----------------------------------------------------------

void RegisterNotebooks() {
    // The flag makes repeated calls register the classes once; the registration object below makes
    // the first call at static initialisation.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass<TPage>("TPage", "", ControlProperties<TPage>());
    using N = TNotebook;
    RegisterClass<N>("TNotebook", "",
                     With<N>(WinControlProperties<N>(),
                             {
                                 IntegerProperty<N>("PageIndex", &N::PageIndex, &N::SetPageIndex).WithDefault(0),
                             }));
    RegisterClass<TTabPage>("TTabPage", "", WinControlProperties<TTabPage>());
    using T = TTabbedNotebook;
    RegisterClass<T>("TTabbedNotebook", "",
                     With<T>(WinControlProperties<T>(),
                             {
                                 IntegerProperty<T>("PageIndex", &T::PageIndex, &T::SetPageIndex).WithDefault(0),
                             }));
}

namespace {
struct TNotebooksRegistration {
    TNotebooksRegistration() { RegisterNotebooks(); }
} registration;
} // namespace

} // namespace vcl
