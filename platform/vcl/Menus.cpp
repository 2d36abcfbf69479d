// Shortcut values and texts; menu items, main and pop-up menus; the pop-up menus' window.
#include "vcl/Menus.h"

#include "vcl/Forms.h"
#include "vcl/Streaming.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace vcl {

using namespace win;

namespace {

// Gives the display name of a key code, or an empty string for a key with no name, which
// TextToShortCut uses to skip codes. Digits and capital letters stand for themselves, F1 to F12
// are counted from VK_F1 (so VK_F1 + 4 gives "F5"), and numpad digits give names such as "Num 3".
std::string KeyName(unsigned key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key));
    if (key >= VK_F1 && key <= VK_F1 + 11) return "F" + std::to_string(key - VK_F1 + 1);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return "Num " + std::to_string(key - VK_NUMPAD0);
    switch (key) {
    case VK_BACK: return "BkSp";
    case VK_TAB: return "Tab";
    case VK_RETURN: return "Enter";
    case VK_ESCAPE: return "Esc";
    case VK_SPACE: return "Space";
    case VK_PRIOR: return "PgUp";
    case VK_NEXT: return "PgDn";
    case VK_END: return "End";
    case VK_HOME: return "Home";
    case VK_LEFT: return "Left";
    case VK_UP: return "Up";
    case VK_RIGHT: return "Right";
    case VK_DOWN: return "Down";
    case VK_INSERT: return "Ins";
    case VK_DELETE: return "Del";
    case VK_OEM_1: return ";";
    case VK_OEM_PLUS: return "=";
    case VK_OEM_COMMA: return ",";
    case VK_OEM_MINUS: return "-";
    case VK_OEM_PERIOD: return ".";
    case VK_OEM_2: return "/";
    case VK_OEM_3: return "`";
    case VK_OEM_4: return "[";
    case VK_OEM_5: return "\\";
    case VK_OEM_6: return "]";
    case VK_OEM_7: return "'";
    default: return {};
    }
}

// Compares word with text from index at, ignoring case byte by byte, and gives false when fewer
// than word.size() characters remain. Callers keep at within text, because at only grows by the
// length of a prefix that has already matched.
bool SameTextPrefix(const std::string& text, std::size_t at, const std::string& word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != std::tolower(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

} // namespace

// Packs a key and the Shift, Ctrl and Alt states into one value. A key with any bit above the low
// byte can't be packed and gives scNone, and all other shift states are dropped.
TShortCut ShortCut(unsigned Key, TShiftState Shift) {
    if (Key & 0xFF00) return scNone;
    TShortCut result = TShortCut(Key & 0xFF);
    if (Shift & ssShift) result |= scShift;
    if (Shift & ssCtrl) result |= scCtrl;
    if (Shift & ssAlt) result |= scAlt;
    return result;
}

// Does the reverse of ShortCut: the low byte comes back as the key, and each modifier flag maps
// back to its shift state.
void ShortCutToKey(TShortCut Value, unsigned& Key, TShiftState& Shift) {
    Key = Value & 0xFF;
    Shift = 0;
    if (Value & scShift) Shift |= ssShift;
    if (Value & scCtrl) Shift |= ssCtrl;
    if (Value & scAlt) Shift |= ssAlt;
}

// The modifiers always come in Shift, Ctrl, Alt order, so 'S' with scShift|scCtrl gives
// "Shift+Ctrl+S". A key without a name gives an empty text even when modifiers are set.
std::string ShortCutToText(TShortCut Value) {
    std::string name = KeyName(Value & 0xFF);
    if (name.empty()) return {};
    std::string prefix;
    if (Value & scShift) prefix += "Shift+";
    if (Value & scCtrl) prefix += "Ctrl+";
    if (Value & scAlt) prefix += "Alt+";
    return prefix + name;
}

// Reads the form that ShortCutToText writes, in any case and with modifiers in any order or
// repeated. For example, "ctrl+alt+del" gives VK_DELETE | scCtrl | scAlt.
TShortCut TextToShortCut(const std::string& Text) {
    TShortCut shift = 0;
    std::size_t at = 0;
    for (;;) {
        if (SameTextPrefix(Text, at, "Shift+")) {
            shift |= scShift;
            at += 6;
        } else if (SameTextPrefix(Text, at, "Ctrl+")) {
            shift |= scCtrl;
            at += 5;
        } else if (SameTextPrefix(Text, at, "Alt+")) {
            shift |= scAlt;
            at += 4;
        } else
            break;
    }
    std::string rest = Text.substr(at);
    // A text of modifiers only, such as "Ctrl+", names no key and gives scNone.
    if (rest.empty()) return scNone;
    // Each code's whole name is compared with the whole rest, with sizes checked first, so "F1"
    // never matches "F10". The lowest code whose name matches wins, and an unknown name gives
    // scNone.
    for (unsigned key = 0x08; key <= 0xFF; ++key) {
        std::string name = KeyName(key);
        if (!name.empty() && name.size() == rest.size() && SameTextPrefix(rest, 0, name)) return TShortCut(key | shift);
    }
    return scNone;
}

// --- Menu items ---------------------------------------------------------------------------

namespace {

// Command ids of the live menu items, kept ordered so that NewCommand can find the first gap by
// walking from the start.
std::set<unsigned>& UsedCommands() {
    static std::set<unsigned> used;
    return used;
}

// Hands out the smallest free id from 1 up. With 1, 2 and 4 in use, the walk stops at 4 != 3 and
// returns 3. An id freed by a destroyed item is given out again.
unsigned NewCommand() {
    auto& used = UsedCommands();
    unsigned id = 1;
    for (unsigned u : used) {
        if (u != id) break;
        ++id;
    }
    used.insert(id);
    return id;
}

// Every live pop-up menu in order of construction; the TPopupMenu constructor adds to it and the
// destructor removes from it.
std::vector<TPopupMenu*>& PopupMenus() {
    static std::vector<TPopupMenu*> list;
    return list;
}

// Exceptions thrown inside the window procedure are passed to the application rather than let out
// through the system's callback.
void Report() {
    if (Application) Application->HandleException(Application);
}

// The pop-up menus' commands, drop-downs and selections come to this window.
LRESULT CALLBACK_PopupListProc(HWND Wnd, unsigned Msg, WPARAM WParam, LPARAM LParam) {
    try {
        switch (Msg) {
        case WM_COMMAND:
            // The list is copied first, so a click handler that creates or frees a pop-up menu
            // can't disturb the walk. The first menu that owns the command id handles it.
            for (TPopupMenu* m : std::vector<TPopupMenu*>(PopupMenus()))
                if (m->DispatchCommand(LOWORD(WParam))) return 0;
            return 0;
        // A submenu about to open is matched by its handle, and the owning item's OnClick runs
        // through DispatchPopup before the submenu shows.
        case WM_INITMENUPOPUP:
            for (TPopupMenu* m : std::vector<TPopupMenu*>(PopupMenus()))
                if (m->DispatchPopup(reinterpret_cast<HMENU>(WParam))) return 0;
            return 0;
        case WM_MENUSELECT: {
            TPopupMenu* owner = nullptr;
            for (TPopupMenu* m : PopupMenus()) {
                // A closing notice (flags 0xFFFF, no menu) takes the first listed menu as owner.
                // Otherwise the owner is the menu that owns the handle in LParam, and no owner is
                // found when no menu owns it.
                bool closing = HIWORD(WParam) == 0xFFFF && LParam == 0;
                if (closing || m->FindItem(std::uintptr_t(LParam), TFindItemKind::fkHandle)) owner = m;
                if (owner) break;
            }
            MenuSelectHint(owner, WParam, LParam);
            return 0;
        }
        }
    } catch (...) {
        Report();
        return 0;
    }
    // Any message that the switch doesn't return from goes to the default processing.
    return DefWindowProc(Wnd, Msg, WParam, LParam);
}

// One hidden pop-up window is made on first use, and made again if it has been destroyed;
// TrackPopupMenu sends the pop-up menus' messages to it. The class is registered only when no
// class of that name belongs to this module.
HWND PopupListWindow() {
    static HWND wnd = nullptr;
    if (wnd && IsWindow(wnd)) return wnd;
    static const char* className = "TPopupList";
    WNDCLASS wc;
    if (!GetClassInfo(ModuleInstance(), className, &wc) || wc.hInstance != ModuleInstance()) {
        WNDCLASS made;
        made.lpfnWndProc = &CALLBACK_PopupListProc;
        made.hInstance = ModuleInstance();
        made.lpszClassName = className;
        RegisterClass(&made);
    }
    wnd = CreateWindowEx(0, className, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, ModuleInstance(), nullptr);
    return wnd;
}

} // namespace

// Calling both accessors constructs their statics now. By the language's rule, statics constructed
// later are destroyed before them.
void detail::MakeMenuState() {
    UsedCommands();
    PopupMenus();
}

// Every item takes its own command id when it is constructed, so no two live items share one.
TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(NewCommand()) {}

// The item leaves its parent first, so the parent's menu is rebuilt without it. Each child's
// destructor removes that child from FItems through Remove, so the loop shrinks the vector from
// the back until it is empty. The menu handle and the command id are released last.
TMenuItem::~TMenuItem() {
    Destroying();
    if (FParent) FParent->Remove(this);
    while (!FItems.empty()) delete FItems.back();
    if (FHandle && IsMenu(FHandle)) DestroyMenu(FHandle);
    UsedCommands().erase(FCommand);
}

// These setters do nothing for an unchanged value; otherwise MenuChanged redraws this item's entry
// in its parent's menu.
void TMenuItem::SetCaption(const std::string& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    MenuChanged();
}

void TMenuItem::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    MenuChanged();
}

void TMenuItem::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    MenuChanged();
}

void TMenuItem::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    MenuChanged();
}

void TMenuItem::SetShortCut(TShortCut Value) {
    if (Value == FShortCut) return;
    FShortCut = Value;
    MenuChanged();
}

TMenuItem* TMenuItem::Items(int Index) const {
    // Out-of-range indexes throw EListError rather than reading past the vector.
    if (Index < 0 || Index >= Count()) throw rtl::EListError("Menu index out of range");
    return FItems[std::size_t(Index)];
}

int TMenuItem::IndexOf(TMenuItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

// A null item is ignored, and an item that already has a parent throws. The walk up from this
// throws when Item is this item or one of its ancestors, since that would make a loop. The index
// is clamped, so -5 inserts first and 99 inserts last.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    if (Item->FParent) throw EMenuError("Menu inserted twice");
    for (TMenuItem* p = this; p; p = p->FParent)
        if (p == Item) throw EMenuError("Menu inserted into itself");
    Index = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    // An item that gets its first item becomes a drop-down in its parent's menu.
    if (FParent && Count() == 1) FParent->RebuildHandle();
    RebuildHandle();
    if (TMenu* m = RootMenu()) m->MenuChanged();
}

// The item is only detached, not freed; the caller keeps it. Items throws for a bad index before
// anything changes.
void TMenuItem::Delete(int Index) {
    TMenuItem* item = Items(Index);
    FItems.erase(FItems.begin() + Index);
    item->FParent = nullptr;
    // An item that loses its last child stops being a drop-down in its parent's menu.
    if (FParent && Count() == 0) FParent->RebuildHandle();
    RebuildHandle();
    if (TMenu* m = RootMenu()) m->MenuChanged();
}

void TMenuItem::Remove(TMenuItem* Item) {
    int i = IndexOf(Item);
    if (i < 0) throw EMenuError("Menu item not found");
    Delete(i);
}

bool TMenuItem::HandleAllocated() const { return FHandle && IsMenu(FHandle); }

// The handle is made lazily. Only an item whose FMenu is a bar menu gets a menu bar, and every
// other item gets a pop-up menu; Populate then fills it.
win::HMENU TMenuItem::Handle() {
    if (FHandle && !IsMenu(FHandle)) FHandle = nullptr; // gone with the window that showed it
    if (!FHandle) {
        TMenu* root = FMenu;
        FHandle = root && root->Bar() ? CreateMenu() : CreatePopupMenu();
        Populate();
    }
    return FHandle;
}

// Hidden items are skipped and a caption of "-" becomes a separator. A shortcut's text follows a
// tab, so the system shows it in its own column. An item with children is added as a submenu
// through its own Handle, which builds that submenu on demand.
void TMenuItem::Populate() {
    for (TMenuItem* item : FItems) {
        if (!item->FVisible) continue;
        if (item->FCaption == "-") {
            AppendMenu(FHandle, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING | (item->FEnabled ? MF_ENABLED : MF_GRAYED) | (item->FChecked ? MF_CHECKED : 0);
        std::string text = item->FCaption;
        if (item->FShortCut) text += "\t" + ShortCutToText(item->FShortCut);
        if (item->Count())
            AppendMenu(FHandle, flags | MF_POPUP, UINT_PTR(item->Handle()), text.c_str());
        else
            AppendMenu(FHandle, flags, item->FCommand, text.c_str());
    }
}

void TMenuItem::RebuildHandle() {
    if (!HandleAllocated()) return;
    // The items' own menus stay theirs; only the entries are made again.
    while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
    Populate();
}

void TMenuItem::MenuChanged() {
    // Only the parent's entries are rebuilt, because this item's caption and state appear as an
    // entry in its parent's menu.
    if (FParent) FParent->RebuildHandle();
    if (TMenu* m = RootMenu()) m->MenuChanged();
}

// Gives the menu of the topmost item, or nullptr for a tree that no menu holds.
TMenu* TMenuItem::RootMenu() const {
    const TMenuItem* top = this;
    while (top->FParent) top = top->FParent;
    return top->FMenu;
}

void TMenuItem::Click() {
    // A copy, so that a handler that frees the item finishes safely.
    TNotifyEvent handler = OnClick;
    if (handler) handler(this);
}

void TMenuItem::GetChildren(const std::function<void(TComponent*)>& Proc) const {
    for (TMenuItem* item : FItems) Proc(item);
}

void TMenuItem::SetParentComponent(TComponent* Value) {
    // Used when a stored form is read. The item leaves its current parent and is appended to a
    // menu's root or to an item; any other kind of value leaves it without a parent.
    if (FParent) FParent->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(Value))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(Value))
        item->Add(this);
}

// --- Menus ----------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner, bool Bar) : TComponent(AOwner), FItems(new TMenuItem(nullptr)), FBar(Bar) {
    // RootMenu and Handle find this menu through its root item's FMenu.
    FItems->FMenu = this;
}

TMenu::~TMenu() {
    Destroying();
    // FMenu is cleared before the root is deleted, so the children removing themselves find no
    // root menu and don't call back into this half-destroyed menu.
    FItems->FMenu = nullptr;
    delete FItems;
}

void TMenu::SetWindowHandle(win::HWND Value) {
    FWindowHandle = Value;
    // Attaching to a window installs or redraws the menu at once through MenuChanged.
    MenuChanged();
}

// Searches depth first, checking each item before its children, and returns the first hit. For
// handles the root's own menu also counts.
TMenuItem* TMenu::FindItem(std::uintptr_t Value, TFindItemKind Kind) {
    std::function<TMenuItem*(TMenuItem*)> walk = [&](TMenuItem* item) -> TMenuItem* {
        for (TMenuItem* child : item->FItems) {
            bool hit = false;
            switch (Kind) {
            case TFindItemKind::fkCommand: hit = child->FCommand == Value; break;
            case TFindItemKind::fkHandle: hit = child->FHandle && std::uintptr_t(child->FHandle) == Value; break;
            // A zero shortcut never matches, and neither does a null handle (checked the line
            // before), so unset values never find an item.
            case TFindItemKind::fkShortCut: hit = child->FShortCut && child->FShortCut == Value; break;
            }
            if (hit) return child;
            if (TMenuItem* found = walk(child)) return found;
        }
        return nullptr;
    };
    if (Kind == TFindItemKind::fkHandle && FItems->FHandle && std::uintptr_t(FItems->FHandle) == Value) return FItems;
    return walk(FItems);
}

bool TMenu::DispatchCommand(unsigned Command) {
    TMenuItem* item = FindItem(Command, TFindItemKind::fkCommand);
    if (!item) return false;
    item->Click();
    return true;
}

bool TMenu::DispatchPopup(win::HMENU Menu) {
    TMenuItem* item = FindItem(std::uintptr_t(Menu), TFindItemKind::fkHandle);
    if (!item) return false;
    // Opening the root's own menu runs no click; a submenu opening runs OnClick of the item that
    // owns it.
    if (item != FItems) item->Click();
    return true;
}

bool TMenu::IsShortCut(unsigned Key, TShiftState Shift) {
    // Shift states other than Shift, Ctrl and Alt are masked out before packing, so the lookup
    // isn't blocked by them.
    TShortCut sc = ShortCut(Key, Shift & (ssShift | ssCtrl | ssAlt));
    if (!sc) return false;
    TMenuItem* item = FindItem(sc, TFindItemKind::fkShortCut);
    if (!item) return false;
    // The item and each ancestor below the root must be enabled and visible. Otherwise the key is
    // not taken and false is returned, so it goes on to its normal use.
    for (TMenuItem* p = item; p && p != FItems; p = p->FParent)
        if (!p->Enabled() || !p->Visible()) return false;
    item->Click();
    return true;
}

void TMenu::GetChildren(const std::function<void(TComponent*)>& Proc) const { FItems->GetChildren(Proc); }

void TMainMenu::MenuChanged() {
    // A main menu acts only once it is attached to a live window. A changed bar handle is set on
    // the window; an unchanged one is only redrawn.
    HWND wnd = WindowHandle();
    if (!wnd || !IsWindow(wnd)) return;
    HMENU bar = Handle();
    if (GetMenu(wnd) != bar)
        ::win::SetMenu(wnd, bar);
    else
        DrawMenuBar(wnd);
}

// Joining the list lets the pop-up window route commands and submenu openings to this menu.
TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner, false) { PopupMenus().push_back(this); }

TPopupMenu::~TPopupMenu() {
    auto& list = PopupMenus();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TPopupMenu::Popup(int X, int Y) {
    // OnPopup runs before Handle is called, so changes it makes show in the menu that appears.
    if (OnPopup) OnPopup(this);
    UINT flags = TPM_RIGHTBUTTON;
    if (FAlignment == TPopupAlignment::paRight)
        flags |= TPM_RIGHTALIGN;
    else if (FAlignment == TPopupAlignment::paCenter)
        flags |= TPM_CENTERALIGN;
    // The alignment maps onto TrackPopupMenu flags, with left alignment as the default. Messages
    // from the menu go to the shared pop-up window.
    TrackPopupMenu(Handle(), flags, X, Y, 0, PopupListWindow(), nullptr);
}

bool IsMenuKey(TWinControl* Control, unsigned Key, TShiftState Shift) {
    // Pop-up menus of the control and then of each parent are tried, nearest first, before the
    // form's own shortcuts.
    for (TControl* c = Control; c; c = c->Parent())
        if (auto* menu = dynamic_cast<TPopupMenu*>(c->PopupMenu()); menu && menu->IsShortCut(Key, Shift)) return true;
    TCustomForm* form = GetParentForm(Control);
    return form && form->IsShortCut(Key, Shift);
}

// X and Y are client coordinates of Control. The result is false when there is no pop-up menu or
// AutoPopup is off, so the caller can handle the click itself.
bool AutoPopupMenu(TControl* Control, int X, int Y) {
    auto* menu = dynamic_cast<TPopupMenu*>(Control->PopupMenu());
    if (!menu || !menu->AutoPopup()) return false;
    menu->SetPopupComponent(Control);
    TPoint p = Control->ClientToScreen(Point(X, Y));
    menu->Popup(p.x, p.y);
    return true;
}

void MenuSelectHint(TMenu* Menu, WPARAM WParam, LPARAM LParam) {
    if (!Application) return;
    TMenuItem* item = nullptr;
    unsigned flags = HIWORD(WParam), id = LOWORD(WParam);
    // For a submenu, id is its position in the menu passed in LParam, so the item is found by the
    // handle of the submenu at that position. For a command, id is the command id. Closing, or an
    // item that can't be found, clears the hint.
    if (Menu && !(flags == 0xFFFF && LParam == 0)) {
        if (flags & MF_POPUP) {
            HMENU sub = GetSubMenu(reinterpret_cast<HMENU>(LParam), int(id));
            item = Menu->FindItem(std::uintptr_t(sub), TFindItemKind::fkHandle);
        } else {
            item = Menu->FindItem(id, TFindItemKind::fkCommand);
        }
    }
    Application->SetHint(item ? item->Hint() : std::string());
}

namespace {

struct MenuClasses {
    MenuClasses() {
        // Runs at static initialisation through menuClasses. A property equal to its WithDefault
        // value is not written, and Hint is written only when it isn't empty.
        RegisterClass<TMenuItem>(
            "TMenuItem", "",
            {
                StringProperty<TMenuItem>("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption),
                BooleanProperty<TMenuItem>("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).WithDefault(0),
                BooleanProperty<TMenuItem>("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).WithDefault(1),
                IntegerProperty<TMenuItem>("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex)
                    .WithDefault(0),
                IntegerProperty<TMenuItem>("HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext)
                    .WithDefault(0),
                StringProperty<TMenuItem>("Hint", &TMenuItem::Hint, &TMenuItem::SetHint).StoredWhen([](TPersistent* o) {
                    return !static_cast<TMenuItem*>(o)->Hint().empty();
                }),
                IntegerProperty<TMenuItem>("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).WithDefault(0),
                BooleanProperty<TMenuItem>("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).WithDefault(1),
                EventProperty<TMenuItem>("OnClick", &TMenuItem::OnClick),
            });
        RegisterClass<TMainMenu>("TMainMenu", "");
        RegisterClass<TPopupMenu>(
            "TPopupMenu", "",
            {
                EnumProperty<TPopupMenu>("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment,
                                         {"paLeft", "paRight", "paCenter"})
                    .WithDefault(0),
                BooleanProperty<TPopupMenu>("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup)
                    .WithDefault(1),
                EventProperty<TPopupMenu>("OnPopup", &TPopupMenu::OnPopup),
            });
    }
} menuClasses;

} // namespace

} // namespace vcl
