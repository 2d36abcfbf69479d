/*
 * Keeps the IDE's menu tree and the interface objects through which libraries read and change it.
 * Each TMenuItem owns its children and holds its own TMenuItemIntf. Destroying an item detaches
 * that object, so later calls on it return null, -1 or false. Main-menu objects reach the menu
 * through a shared anchor that the menu clears when it is destroyed. Changes made through an
 * interface object are announced through the current IDE's menu, and Click sends a handler's
 * errors to OnError.
 */
#include "ide/MainMenu.h"

#include "ide/CallLog.h"
#include "ide/Ide.h"

#include "rtl/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace ide {

namespace {

// Compares byte by byte, case-insensitively, after checking that the lengths match, so "File" and
// "FILE" agree while "File" and "Files" never do.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Interface objects know only their item, so the change is announced through the current IDE; with
// no current IDE nothing is sent.
void MenuChanged() {
    if (TIde* ide = TIde::Current()) ide->Menu().Changed();
}

class TMainMenuIntf final : public host::TIMainMenuIntf {
public:
    explicit TMainMenuIntf(std::shared_ptr<TMainMenu*> anchor) : FAnchor(std::move(anchor)) {}

    // Returns null once the menu is destroyed, because its destructor clears the anchor; otherwise
    // returns the root's object with a reference added for the caller.
    host::TIMenuItemIntf* GetMenuItems() override {
        RecordCall("MainMenu.GetMenuItems");
        TMainMenu* menu = *FAnchor;
        if (!menu) return nullptr;
        auto* intf = menu->Root().Intf();
        intf->AddRef();
        return intf;
    }

    // Returns null both when the menu is gone and when no item has the name.
    host::TIMenuItemIntf* FindMenuItem(const std::string& name) override {
        RecordCall("MainMenu.FindMenuItem", {name});
        TMainMenu* menu = *FAnchor;
        TMenuItem* item = menu ? menu->Find(name) : nullptr;
        if (!item) return nullptr;
        item->Intf()->AddRef();
        return item->Intf();
    }

private:
    std::shared_ptr<TMainMenu*> FAnchor;
};

} // namespace

TMenuItem::TMenuItem(std::string name, std::string caption)
    : Name(std::move(name)), Caption(std::move(caption)), FIntf(new TMenuItemIntf(this)) {}

// Objects the libraries still hold do nothing once the item is gone; the holder then releases
// the item's own reference.
TMenuItem::~TMenuItem() {
    // The children go first, and each one detaches its own object, before this item's object is
    // detached.
    FItems.clear();
    FIntf->Detach();
}

int TMenuItem::Index() const {
    if (!FParent) return -1;
    for (size_t i = 0; i < FParent->FItems.size(); ++i)
        if (FParent->FItems[i].get() == this) return static_cast<int>(i);
    return -1;
}

TMenuItem* TMenuItem::Insert(int index, std::unique_ptr<TMenuItem> item) {
    // With three children, index 10 becomes 3 (an append) and -1 becomes 0.
    index = std::clamp(index, 0, Count());
    item->FParent = this;
    TMenuItem* raw = item.get();
    FItems.insert(FItems.begin() + index, std::move(item));
    return raw;
}

TMenuItem* TMenuItem::Add(std::string name, std::string caption) {
    return Insert(Count(), std::make_unique<TMenuItem>(std::move(name), std::move(caption)));
}

void TMenuItem::Remove(TMenuItem* child) {
    auto it = std::find_if(FItems.begin(), FItems.end(), [&](const auto& p) { return p.get() == child; });
    if (it == FItems.end()) return;
    // Out of the tree first, so that the tree is whole while the item's objects are torn down.
    std::unique_ptr<TMenuItem> gone = std::move(*it);
    FItems.erase(it);
}

TMenuItem* TMenuItem::Find(std::string_view name) {
    // The root's empty name never matches, and no non-empty name matches an empty one, so Find("")
    // returns null; among duplicates the first in depth-first order wins.
    if (!Name.empty() && SameText(Name, name)) return this;
    for (const auto& child : FItems)
        if (TMenuItem* found = child->Find(name)) return found;
    return nullptr;
}

TMenuItem* TMenuItem::FindByShortCut(int shortCut) {
    // Zero means no shortcut, and the parent check keeps the root from matching; among duplicates
    // the first in depth-first order wins.
    if (shortCut == 0) return nullptr;
    if (ShortCut == shortCut && FParent) return this;
    for (const auto& child : FItems)
        if (TMenuItem* found = child->FindByShortCut(shortCut)) return found;
    return nullptr;
}

TMainMenu::TMainMenu() : FRoot(std::make_unique<TMenuItem>("", "")), FAnchor(std::make_shared<TMainMenu*>(this)) {}

TMainMenu::~TMainMenu() { *FAnchor = nullptr; }

void TMainMenu::Changed() {
    if (OnChange) OnChange();
}

bool TMainMenu::Click(TMenuItem* item) {
    // A null item, such as a name that ClickByName did not find, or one without mfEnabled is not
    // clicked.
    if (!item || !(item->Flags & host::mfEnabled)) return false;
    // Held for the click, so that an item destroyed by its own handler stays a valid Sender.
    host::TInterfaceRef<TMenuItemIntf> sender(item->Intf());
    sender->AddRef();
    // The handler is taken into a local before the call, so the call does not read the item again,
    // which its handler may destroy.
    host::TIMenuClickEvent handler = item->OnClick;
    // An enabled item without a handler still counts as clicked, as does one whose handler threw.
    if (!handler) return true;
    auto report = [&](const std::string& message) {
        if (OnError) OnError(message);
    };
    try {
        handler(sender.Get());
    } catch (const rtl::EAbort&) {
    } catch (const rtl::Exception& e) {
        // An rtl exception whose class name is EAbort is also passed over without a report.
        if (std::strcmp(e.ClassName(), "EAbort") != 0) report(e.Message());
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("Unknown error");
    }
    return true;
}

bool TMainMenu::ClickByName(std::string_view name) { return Click(Find(name)); }

host::TIMainMenuIntf* TMainMenu::NewIntf() { return new TMainMenuIntf(FAnchor); }

bool TMenuItemIntf::DestroyMenuItem() {
    // The call is logged before the checks, so calls on a detached object are recorded too, with
    // an empty name.
    RecordCall("MenuItem.DestroyMenuItem", {FItem ? FItem->Name : std::string()});
    // The root has no parent and cannot be destroyed this way.
    if (!FItem || !FItem->Parent()) return false;
    FItem->Parent()->Remove(FItem); // detaches this object
    MenuChanged();
    return true;
}

int TMenuItemIntf::GetIndex() {
    RecordCall("MenuItem.GetIndex", {FItem ? FItem->Name : std::string()});
    return FItem ? FItem->Index() : -1;
}

host::TIMenuItemIntf* TMenuItemIntf::GetParent() {
    RecordCall("MenuItem.GetParent", {FItem ? FItem->Name : std::string()});
    if (!FItem || !FItem->Parent()) return nullptr;
    auto* intf = FItem->Parent()->Intf();
    intf->AddRef();
    return intf;
}

host::TIMenuItemIntf* TMenuItemIntf::InsertItem(int index, const std::string& caption, const std::string& name,
                                                const std::string& hint, int shortCut, int context, int groupIndex,
                                                host::TIMenuFlags flags, host::TIMenuClickEvent eventHandler) {
    RecordCall("MenuItem.InsertItem",
               {FItem ? FItem->Name : std::string(), std::to_string(index), caption, name, hint,
                std::to_string(shortCut), std::to_string(context), std::to_string(groupIndex), std::to_string(flags)});
    if (!FItem) return nullptr;
    auto item = std::make_unique<TMenuItem>(name, caption);
    item->Hint = hint;
    item->ShortCut = shortCut;
    item->Context = context;
    item->GroupIndex = groupIndex;
    item->Flags = flags;
    item->OnClick = std::move(eventHandler);
    TMenuItem* inserted = FItem->Insert(index, std::move(item));
    MenuChanged();
    inserted->Intf()->AddRef();
    return inserted->Intf();
}

} // namespace ide
