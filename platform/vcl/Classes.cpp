// Components: ownership, names, notifications and the loading bracket.
#include "vcl/Classes.h"

#include "rtl/ScopeGuards.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace vcl {

namespace {

// The components of the open loading brackets, in creation order.
struct LoadingState {
    // Count of open TLoadingBracket objects. While it is above 0, each new component is marked
    // csLoading and queued in Order.
    int Depth = 0;
    // Components still waiting for Loaded. Order is filled by the constructor and by bracket
    // constructors, and emptied front-first when the outermost bracket closes.
    std::vector<TComponent*> Order;
};
// A function-local static, so every bracket and component shares one state, built on first use.
LoadingState& Loading() {
    static LoadingState state;
    return state;
}

// Case-insensitive match on equal lengths. The unsigned char cast keeps tolower defined for bytes
// above 127, so "Button1" matches "BUTTON1".
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// An ASCII letter or underscore first, then letters, digits or underscores: "_a1" passes, while
// "1a" and "" fail.
bool IsValidIdent(const std::string& Ident) {
    if (Ident.empty()) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(Ident[0])) return false;
    return std::all_of(Ident.begin(), Ident.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

// A component built inside a bracket waits for Loaded, and one built under a designing owner is
// designing too. Insertion into the owner comes last, after the state bits are set.
TComponent::TComponent(TComponent* AOwner) {
    auto& loading = Loading();
    if (loading.Depth > 0) {
        FComponentState |= csLoading;
        loading.Order.push_back(this);
    }
    if (AOwner) {
        if (AOwner->IsDesigning()) FComponentState |= csDesigning;
        AOwner->InsertComponent(this);
    }
}

// Destroying marks the whole tree first, and leaving Order keeps a closing bracket from calling
// Loaded on freed memory. Children are freed before this object leaves its owner.
TComponent::~TComponent() {
    Destroying();
    auto& order = Loading().Order;
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
    // Those that asked are told while this object can still be compared and looked up.
    while (!FFreeNotifies.empty()) {
        // Popping before the calls means each partner is handled once. RemoveFreeNotification then
        // stops the partner from later notifying this dead object.
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        other->RemoveFreeNotification(this);
        other->Notification(this, TOperation::opRemove);
    }
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

// Throws EListError outside 0 to ComponentCount()-1 instead of reading out of range.
TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount())
        throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FComponents[std::size_t(Index)];
}

// A linear search; -1 when there is no owner.
int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

// An empty name never matches, so unnamed children cannot be found. The first match in insertion
// order wins.
TComponent* TComponent::FindComponent(const std::string& AName) const {
    if (AName.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, AName)) return c;
    return nullptr;
}

// Renaming "Edit1" to "EDIT1" passes: FindComponent finds this same object, which is allowed. An
// empty name is never checked, so it unnames the component.
void TComponent::SetName(const std::string& Value) {
    if (Value == FName) return;
    if (!Value.empty()) {
        if (!IsValidIdent(Value)) throw EComponentError("'" + Value + "' is not a valid component name");
        if (FOwner) {
            TComponent* same = FOwner->FindComponent(Value);
            if (same && same != this) throw EComponentError("A component named " + Value + " already exists");
        }
    }
    SetNameValue(Value);
}

// Recurses, so every descendant takes the same designing state.
void TComponent::SetDesigning(bool Value) {
    if (Value)
        FComponentState |= csDesigning;
    else
        FComponentState &= ~TComponentState(csDesigning);
    for (TComponent* c : FComponents) c->SetDesigning(Value);
}

// The duplicate check comes before detaching from the old owner, so a throw leaves the component
// where it was.
void TComponent::InsertComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->FOwner == this) return;
    if (!AComponent->FName.empty()) {
        TComponent* same = FindComponent(AComponent->FName);
        if (same) throw EComponentError("A component named " + AComponent->FName + " already exists");
    }
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    Notification(AComponent, TOperation::opInsert);
}

// Notifies before removal, so handlers still see the component in FComponents.
void TComponent::RemoveComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->FOwner != this) return;
    Notification(AComponent, TOperation::opRemove);
    Remove(AComponent);
}

// Unlinks without notifying. Callers decide whether and when to notify.
void TComponent::Remove(TComponent* AComponent) {
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), AComponent), FComponents.end());
    AComponent->FOwner = nullptr;
}

// Remove clears the child's FOwner first, so its destructor's RemoveComponent call does nothing.
// Because the child is off the list, it is not told of its own removal.
void TComponent::DestroyComponents() {
    // Last created goes first, as each one leaves the list when it is freed.
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        Remove(c);
        Notification(c, TOperation::opRemove);
        delete c;
    }
}

// The link goes both ways, so whichever is freed first tells the other. Siblings are skipped
// because their owner's Notification already reaches both. Each list gets at most one entry per
// partner.
void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    if (FOwner && AComponent->FOwner == FOwner) return; // the shared owner tells both already
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
        AComponent->FFreeNotifies.end())
        AComponent->FFreeNotifies.push_back(this);
}

// Clears only this side's list. The partner's list is left as it is.
void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent), FFreeNotifies.end());
}

// Drops any free link to a removed component, then passes the notice down to every owned
// component, recursively through the tree.
void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == TOperation::opRemove && AComponent) RemoveFreeNotification(AComponent);
    // A handler may free components: walk a copy and skip those gone meanwhile.
    std::vector<TComponent*> owned = FComponents;
    for (TComponent* c : owned)
        if (std::find(FComponents.begin(), FComponents.end(), c) != FComponents.end())
            c->Notification(AComponent, Operation);
}

void TComponent::Destroying() {
    // The flag stops repeated work when a subtree was already marked by an ancestor.
    if (FComponentState & csDestroying) return;
    FComponentState |= csDestroying;
    for (TComponent* c : FComponents) c->Destroying();
}

// Clears csLoading; called once per queued component by the outermost bracket.
void TComponent::Loaded() { FComponentState &= ~TComponentState(csLoading); }

// Depth goes up even with a null Root, which keeps it balanced with the destructor. Only Root and
// its direct children are marked; a component already queued keeps its place.
TLoadingBracket::TLoadingBracket(TComponent* Root) {
    auto& loading = Loading();
    ++loading.Depth;
    if (!Root) return;
    auto mark = [&](TComponent* c) {
        if (std::find(loading.Order.begin(), loading.Order.end(), c) != loading.Order.end()) return;
        c->FComponentState |= csLoading;
        loading.Order.push_back(c);
    };
    mark(Root);
    for (TComponent* c : Root->FComponents) mark(c);
}

// Only the outermost bracket runs Loaded. noexcept(false) lets a failure from Loaded escape this
// destructor.
TLoadingBracket::~TLoadingBracket() noexcept(false) {
    auto& loading = Loading();
    if (--loading.Depth > 0) return;
    // Loaded may create or free components; each is taken off the list before it runs.
    std::exception_ptr failure;
    while (!loading.Order.empty()) {
        TComponent* c = loading.Order.front();
        // Taken off before Loaded runs, so components that Loaded frees or creates leave no stale
        // entries. With Depth at 0, new ones are not queued.
        loading.Order.erase(loading.Order.begin());
        try {
            c->Loaded();
        } catch (...) {
            // A failing component still leaves the loading state, and the rest still get Loaded.
            // Only the first exception is kept.
            c->FComponentState &= ~TComponentState(csLoading);
            if (!failure) failure = std::current_exception();
        }
    }
    // Rethrows only when no exception is already unwinding, since throwing then would terminate
    // the program.
    if (failure && !std::uncaught_exceptions()) std::rethrow_exception(failure);
}

// --- Collections ------------------------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

// Leaving the collection here is what lets Clear's delete loop shrink FItems.
TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

// FCollection is set only by InsertItem and RemoveItem, and each of them calls Changed.
void TCollectionItem::SetCollection(TCollection* Value) {
    if (Value == FCollection) return;
    if (FCollection) FCollection->RemoveItem(this);
    if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
    if (!FCollection) return -1;
    auto& items = FCollection->FItems;
    // Returns Count() if the item is somehow absent from the list.
    return int(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
    // Out-of-range values are clamped by MoveItem.
    if (FCollection && Value != Index()) FCollection->MoveItem(this, Value);
}

// Silent during an update; EndUpdate sends one whole-collection Update afterwards. AllItems passes
// nullptr, meaning the whole collection.
void TCollectionItem::Changed(bool AllItems) {
    if (!FCollection || FCollection->FUpdateCount > 0) return;
    FCollection->Update(AllItems ? nullptr : this);
}

TCollection::TCollection(TItemFactory MakeItem) : FMakeItem(std::move(MakeItem)) {}

TCollection::~TCollection() {
    // This FUpdateCount is never lowered, so no Changed ever runs.
    ++FUpdateCount; // the owner may be half gone: no Update while the items go
    Clear();
}

TCollectionItem* TCollection::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems[std::size_t(Index)];
}

TCollectionItem* TCollection::Add() {
    // The factory may attach the item itself; otherwise it is attached here. Either way it ends up
    // last.
    TCollectionItem* item = FMakeItem(this);
    if (item->Collection() != this) item->SetCollection(this);
    return item;
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    // Each delete removes the item through its destructor. The update bracket turns one Changed
    // per item into one at the end.
    BeginUpdate();
    while (!FItems.empty()) delete FItems.back();
    EndUpdate();
}

void TCollection::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TCollection*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    // Without this, Clear would delete the very items about to be copied.
    if (other == this) return;
    rtl::TUpdateGuard update(*this);
    Clear();
    for (TCollectionItem* item : other->FItems) Add()->Assign(item);
}

void TCollection::EndUpdate() {
    // Nested Begin/End pairs: only the outermost EndUpdate calls Changed.
    if (--FUpdateCount == 0) Changed();
}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item) {
    FItems.push_back(Item);
    Item->FCollection = this;
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
    FItems.erase(std::remove(FItems.begin(), FItems.end(), Item), FItems.end());
    Item->FCollection = nullptr;
    Changed();
}

void TCollection::MoveItem(TCollectionItem* Item, int NewIndex) {
    // With Count 3, NewIndex 7 becomes 2 and -1 becomes 0. Insertion happens into the shortened
    // list, so index 2 makes the item last.
    NewIndex = std::clamp(NewIndex, 0, Count() - 1);
    FItems.erase(std::remove(FItems.begin(), FItems.end(), Item), FItems.end());
    FItems.insert(FItems.begin() + NewIndex, Item);
    Changed();
}

} // namespace vcl
