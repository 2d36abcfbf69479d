/*
 * Keeps track of which items of a list are checked, and provides an owner-drawn list box that
 * shows a check picture beside each item. An item's key is its entry in Values at the same index
 * when there is one, and its text otherwise. The checked keys sit in a case-insensitive list in
 * item order. A change to that list goes to CheckedChanged, which repaints and fires OnChange
 * unless a batch or an update is running; in that case EndCheck fires a single OnChange at the
 * end. The list control passes its own Items to the check tracker, routes clicks, double clicks,
 * the space key and accelerators into toggles, and draws pictures prepared by colour replacement
 * from user bitmaps or from defaults chosen by the 3D look. It also streams a byte that says which
 * pictures the user supplied.
 */
#include "declsearch/CheckList.h"

#include "vcl/StdCtrls.h"
#include "vcl/StoredControls.h"

#include "rtl/Resources.h"

#include <algorithm>

namespace declsearch {

using namespace vcl;

// FItems is declared before FItemsRef, so it is already built when FItemsRef takes FItems.get().
// The own list exists only when no AItems is given.
TKwCheckItems::TKwCheckItems(TObject* ASender, rtl::TStringList* AItems)
    : FSender(ASender), FItems(AItems ? nullptr : std::make_unique<rtl::TStringList>()),
      FChecked(std::make_unique<rtl::TStringList>()), FValues(std::make_unique<rtl::TStringList>()),
      FItemsRef(AItems ? AItems : FItems.get()) {
    // All three lists ignore letter case, so an IndexOf lookup of a key matches whatever its case.
    for (auto* list : {FItemsRef, FChecked.get(), FValues.get()}) list->SetCaseSensitive(false);
    // Only the checked list reports its changes here. A change to Values does not call
    // CheckedChanged.
    FChecked->OnChange = [this](rtl::TStringList&) { CheckedChanged(); };
}

TKwCheckItems::~TKwCheckItems() {
    // The handlers capture this. Clearing them here keeps any notification raised while the member
    // lists are destroyed after this body from calling into this object.
    FChecked->OnChange = nullptr;
    FValues->OnChange = nullptr;
}

// Without a batch or an update, the whole control is repainted (-1) and OnChange fired. Otherwise
// the change is only recorded in FChanged.
void TKwCheckItems::CheckedChanged() {
    FChanged = true;
    if (FBatch > 0 || FUpdating) return;
    FChanged = false;
    if (OnRedraw) OnRedraw(-1);
    if (OnChange) OnChange(FSender);
}

void TKwCheckItems::BeginCheck() { ++FBatch; }

void TKwCheckItems::EndCheck() {
    // An EndCheck without a matching BeginCheck is ignored. Only the outermost one reports, and
    // only if something changed in between.
    if (FBatch == 0) return;
    if (--FBatch > 0) return;
    if (FChanged) {
        FChanged = false;
        if (OnChange) OnChange(FSender);
    }
}

void TKwCheckItems::SetValues(const rtl::TStrings& Value) {
    FValues->Assign(Value);
    BeginCheck();
    // The loop walks backwards so a deletion cannot shift an entry that has not been visited yet.
    // A key is dropped when it is neither an item text nor a value.
    for (int i = FChecked->Count() - 1; i >= 0; --i) {
        std::string key = FChecked->Get(i);
        if (FItemsRef->IndexOf(key) < 0 && FValues->IndexOf(key) < 0) FChecked->Delete(i);
    }
    EndCheck();
}

// Example: items "a.pas" and "b.pas" with values ["A"] give key "A" for item 0 and "b.pas" for
// item 1. An index out of range gives an empty key.
std::string TKwCheckItems::ItemKey(int Index) const {
    if (Index < 0 || Index >= FItemsRef->Count()) return {};
    if (Index < FValues->Count()) return FValues->Get(Index);
    return FItemsRef->Get(Index);
}

bool TKwCheckItems::IsItemChecked(int Index) const {
    if (Index < 0 || Index >= FItemsRef->Count()) return false;
    return FChecked->IndexOf(ItemKey(Index)) >= 0;
}

void TKwCheckItems::SetItemChecked(int Index, bool Value) {
    if (Index < 0 || Index >= FItemsRef->Count()) return;
    std::string key = ItemKey(Index);
    int at = FChecked->IndexOf(key);
    if (!Value) {
        if (at >= 0) FChecked->Delete(at);
        return;
    }
    // A key that is already checked is not added again, so a key appears at most once.
    if (at >= 0) return;
    // After the nearest checked item before it, so that the keys follow the item order.
    int insert = 0;
    // Example: with items 0 to 3 and keys [k0, k3] checked, checking item 2 looks at item 1 (not
    // found), then finds k0 at position 0, and inserts at 1, giving [k0, k2, k3]. With no checked
    // item before the index, the key goes first.
    for (int j = Index - 1; j >= 0; --j) {
        int prev = FChecked->IndexOf(ItemKey(j));
        if (prev >= 0) {
            insert = prev + 1;
            break;
        }
    }
    FChecked->Insert(insert, key);
}

void TKwCheckItems::Check(int Index, bool Value) {
    BeginCheck();
    // OnCheck gets a reference to the local Value, so a handler can change the state that is
    // applied next. The batch defers the list's change report, so only this item is redrawn and
    // EndCheck fires one OnChange.
    if (OnCheck) OnCheck(FSender, Index, Value);
    SetItemChecked(Index, Value);
    if (OnRedraw) OnRedraw(Index);
    EndCheck();
}

void TKwCheckItems::ToggleItem(int Index) {
    if (Index < 0 || Index >= FItemsRef->Count()) return;
    Check(Index, !IsItemChecked(Index));
}

bool TKwCheckItems::IsCheckedByName(const std::string& Name) const { return FChecked->IndexOf(Name) >= 0; }

void TKwCheckItems::SetCheckedByName(const std::string& Name, bool Value) {
    // A name found among the values counts only when an item exists at that index. Otherwise the
    // name is looked up as item text, and an unknown name does nothing.
    int index = FValues->IndexOf(Name);
    if (index < 0 || index >= FItemsRef->Count()) index = FItemsRef->IndexOf(Name);
    if (index < 0) return;
    Check(index, Value);
}

void PrepareCheckPicture(TBitmap* Source, TBitmap* Dest, TColor ControlColor, TColor ControlKey, TColor WindowKey) {
    if (!Source || !Dest) return;
    int w = Source->Width(), h = Source->Height();
    Dest->SetSize(w, h);
    // A source with no pixels leaves Dest empty, and DrawItem then draws no picture.
    if (w == 0 || h == 0) return;
    TRect r = Rect(0, 0, w, h);
    TCanvas* c = Dest->Canvas();
    c->Brush()->SetColor(clWindow);
    // BrushCopy replaces the pixels of the given colour with the brush colour. The first pass
    // turns WindowKey pixels into the window colour. Its result is copied to step so the second
    // pass has a separate source, and that pass turns ControlKey pixels into ControlColor.
    c->BrushCopy(r, Source, r, WindowKey);
    TBitmap step;
    step.Assign(Dest);
    c->Brush()->SetColor(ControlColor);
    c->BrushCopy(r, &step, r, ControlKey);
}

// --- The check list control -------------------------------------------------------------------

TKwCustomCheckList::TKwCustomCheckList(TComponent* AOwner) : TCustomListBox(AOwner), FItemsCheck(this, Items()) {
    // Each state, unchecked (0) and checked (1), has a source picture and the prepared copy made
    // from it.
    for (int i = 0; i < 2; ++i) {
        FSource[i] = std::make_unique<TBitmap>();
        FPrepared[i] = std::make_unique<TBitmap>();
    }
    FItemsCheck.OnCheck = [this](TObject* Sender, int Index, bool& Value) {
        if (OnCheck) OnCheck(Sender, Index, Value);
    };
    FItemsCheck.OnChange = [this](TObject* Sender) {
        if (OnChange) OnChange(Sender);
    };
    FItemsCheck.OnRedraw = [this](int Index) {
        // Without a handle there is nothing to repaint.
        if (!HandleAllocated()) return;
        if (Index < 0) {
            Invalidate();
        } else {
            TRect r = ItemRect(Index);
            // Only the item's rectangle is invalidated, without erasing, because DrawItem fills
            // the whole item itself.
            win::InvalidateRect(Handle(), &r, false);
        }
    };
    // The style is set first. Then the 3D flag is computed and the default pictures are loaded and
    // prepared.
    ApplyStyle();
    Recompute3D(false);
}

TKwCustomCheckList::~TKwCustomCheckList() {
    FItemsCheck.OnRedraw = nullptr;
    FItemsCheck.OnChange = nullptr;
}

void TKwCustomCheckList::ApplyStyle() {
    // Word wrap needs the variable owner-draw style so that MeasureItem is asked for each item's
    // height.
    SetStyle(FWordWrap ? TListBoxStyle::lbOwnerDrawVariable : TListBoxStyle::lbOwnerDrawFixed);
}

void TKwCustomCheckList::CreateParams(TCreateParams& Params) {
    TCustomListBox::CreateParams(Params);
    // The style is applied again whenever the window's parameters are built.
    ApplyStyle();
}

void TKwCustomCheckList::Recompute3D(bool ColorChanged) {
    // The 3D pictures are used only with Ctl3D on and a background that is not white.
    F3D = Ctl3D() && Color() != clWhite;
    LoadDefaults();
    // User pictures are prepared again only when the colour changes, because their key colours are
    // replaced by the control's colour. LoadDefaults already prepares the default ones.
    if (ColorChanged)
        for (int i = 0; i < 2; ++i)
            if (FUserPictures & (1u << i)) Prepare(i);
    Invalidate();
}

void TKwCustomCheckList::LoadDefaults() {
    // The picture names are indexed by [3D][checked].
    static const char* const names[2][2] = {{"KW_UNCHECK", "KW_CHECK"}, {"KW_UNCHECK3D", "KW_CHECK3D"}};
    for (int i = 0; i < 2; ++i) {
        if (FUserPictures & (1u << i)) continue;
        // A module without the default pictures draws no marks.
        const std::string_view data = rtl::LoadBitmapData(nullptr, rtl::TResId(names[F3D ? 1 : 0][i]));
        // An empty source gives an empty prepared picture, and DrawItem skips empty pictures.
        if (data.empty())
            FSource[i]->SetSize(0, 0);
        else
            FSource[i]->LoadFromBytes(data.data(), data.size());
        Prepare(i);
    }
}

void TKwCustomCheckList::Prepare(int Which) {
    bool user = FUserPictures & (1u << Which);
    // The default pictures mark their areas in fuchsia (window) and olive (control).
    PrepareCheckPicture(FSource[Which].get(), FPrepared[Which].get(), Color(), user ? FPictureControlColor : clOlive,
                        user ? FPictureWindowColor : clFuchsia);
    // The width reserved for pictures is the wider of the two, so the text starts at the same
    // place for checked and unchecked items.
    FPictureWidth = std::max(FPrepared[0]->Width(), FPrepared[1]->Width());
}

void TKwCustomCheckList::SetPicture(int Which, TBitmap* Value) {
    // A null or empty bitmap clears the user bit, and LoadDefaults then reloads only the pictures
    // that are not the user's.
    if (Value && !Value->Empty()) {
        FSource[Which]->Assign(Value);
        FUserPictures |= 1u << Which;
        Prepare(Which);
    } else {
        FUserPictures &= ~(1u << Which);
        LoadDefaults();
    }
    Invalidate();
}

void TKwCustomCheckList::SetPictureControlColor(TColor Value) {
    if (Value == FPictureControlColor) return;
    FPictureControlColor = Value;
    // Only user pictures use these key colours; the defaults always use olive and fuchsia. So only
    // user pictures are prepared again.
    for (int i = 0; i < 2; ++i)
        if (FUserPictures & (1u << i)) Prepare(i);
    Invalidate();
}

void TKwCustomCheckList::SetPictureWindowColor(TColor Value) {
    if (Value == FPictureWindowColor) return;
    FPictureWindowColor = Value;
    for (int i = 0; i < 2; ++i)
        if (FUserPictures & (1u << i)) Prepare(i);
    Invalidate();
}

void TKwCustomCheckList::SetTextAlign(TKwHAlignment Value) {
    FTextAlign = Value;
    Invalidate();
}

void TKwCustomCheckList::SetBmpHAlign(TKwLeftRight Value) {
    FBmpHAlign = Value;
    Invalidate();
}

void TKwCustomCheckList::SetBmpVAlign(TKwVAlignment Value) {
    FBmpVAlign = Value;
    Invalidate();
}

void TKwCustomCheckList::SetExpandTabs(bool Value) {
    FExpandTabs = Value;
    Invalidate();
}

void TKwCustomCheckList::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    // The style changes, but no repaint is requested here.
    ApplyStyle();
}

void TKwCustomCheckList::DefineProperties(TFiler* Filer) {
    TCustomListBox::DefineProperties(Filer);
    // Which pictures the user gave; the others are the defaults and are not stored.
    Filer->DefineBinaryProperty(
        "Data",
        [this](rtl::TStream& S) {
            // Only the low two bits are kept, one per picture.
            unsigned char b = 0;
            if (S.Read(&b, 1) == 1) FUserPictures = b & 3u;
        },
        [this](rtl::TStream& S) {
            unsigned char b = static_cast<unsigned char>(FUserPictures);
            // The byte is written only while some picture is the user's, because the stored flag
            // is FUserPictures != 0.
            S.WriteBuffer(&b, 1);
        },
        FUserPictures != 0);
}

void TKwCustomCheckList::Loaded() {
    TCustomListBox::Loaded();
    // After loading, the streamed user bits tell which sources came from the stream. Defaults are
    // loaded for the others, and the user pictures are prepared with the loaded key colours.
    F3D = Ctl3D() && Color() != clWhite;
    LoadDefaults();
    for (int i = 0; i < 2; ++i)
        if (FUserPictures & (1u << i)) Prepare(i);
}

TRect TKwCustomCheckList::TextRect(const TRect& Item) const {
    TRect r = Item;
    // Example: with a picture width of 13 and an item from 0 to 200, the text spans 19..198 when
    // the picture is on the left, and 2..181 when it is on the right.
    if (FBmpHAlign == kwLeft) {
        r.left = Item.left + FPictureWidth + 6;
        r.right = Item.right - 2;
    } else {
        r.left = Item.left + 2;
        r.right = Item.right - FPictureWidth - 6;
    }
    return r;
}

namespace {

unsigned TextFormat(TKwHAlignment Align, bool ExpandTabs, bool WordWrap) {
    // Because of DT_NOPREFIX an ampersand is shown as it is. Expanding tabs forces a single line,
    // so word wrap applies only without tab expansion.
    unsigned f = win::DT_NOCLIP | win::DT_NOPREFIX;
    f |= Align == kwaRight ? win::DT_RIGHT : Align == kwaCenter ? win::DT_CENTER : win::DT_LEFT;
    if (ExpandTabs)
        f |= win::DT_EXPANDTABS | win::DT_SINGLELINE | win::DT_VCENTER;
    else if (WordWrap)
        f |= win::DT_WORDBREAK;
    else
        f |= win::DT_SINGLELINE | win::DT_VCENTER;
    return f;
}

} // namespace

void TKwCustomCheckList::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* c = Canvas();
    // The picture is chosen by the item's checked state.
    TBitmap* pic = FPrepared[IsItemChecked(Index) ? 1 : 0].get();
    bool selected = State & odSelected;
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(Color());
    if (!Enabled())
        c->Font()->SetColor(clGrayText);
    else if (selected)
        c->Font()->SetColor(clHighlightText);
    else
        c->Font()->SetColor(clWindowText);
    // The font colours are set before OnDrawItem, so a handler that draws the item itself finds
    // them ready. Setting handled skips the rest of the drawing.
    if (OnDrawItem) {
        bool handled = false;
        OnDrawItem(this, Index, Rect, State, handled);
        if (handled) return;
    }
    c->FillRect(Rect);
    TRect tr = TextRect(Rect);
    if (selected && Enabled()) c->Brush()->SetColor(clHighlight);
    // Only the text area, plus 2 pixels to its left, takes the highlight. The picture stays on the
    // plain background.
    c->FillRect(vcl::Rect(tr.left - 2, Rect.top, tr.right, Rect.bottom));
    std::string text = Index >= 0 && Index < Items()->Count() ? Items()->Get(Index) : std::string();
    // An empty text is measured as a single space, so it still gets one line's height.
    if (text.empty()) text = " ";
    unsigned format = TextFormat(FTextAlign, FExpandTabs, FWordWrap);
    TRect measure = tr;
    int h = win::DrawText(c->Handle(), text.c_str(), int(text.size()), &measure, format | win::DT_CALCRECT);
    TRect draw = tr;
    // A text shorter than the item is centred vertically. Example: an item 16 high with text 13
    // high starts 1 pixel down.
    if (h < Rect.bottom - Rect.top) {
        draw.top = Rect.top + (Rect.bottom - Rect.top - h) / 2;
        draw.bottom = draw.top + h;
    }
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    win::DrawText(c->Handle(), text.c_str(), int(text.size()), &draw, format);
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    if (!pic->Empty()) {
        int x = FBmpHAlign == kwLeft ? Rect.left + 2 : Rect.right - pic->Width() - 2;
        int lineH = c->TextHeight("W");
        // The picture is centred on the first line, on the last line, or on the middle of the
        // whole text block.
        int mid = FBmpVAlign == kwvTop      ? draw.top + lineH / 2
                  : FBmpVAlign == kwvBottom ? draw.bottom - lineH / 2
                                            : (draw.top + draw.bottom) / 2;
        c->Draw(x, mid - pic->Height() / 2, pic);
    }
    if (State & odFocused) c->DrawFocusRect(tr);
}

void TKwCustomCheckList::MeasureItem(int Index, int& Height) {
    // Only the variable style (word wrap) asks for heights, so nothing is measured otherwise.
    if (!FWordWrap) return;
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    std::string text = Index >= 0 && Index < Items()->Count() ? Items()->Get(Index) : std::string();
    if (text.empty()) text = " ";
    TRect tr = TextRect(vcl::Rect(0, 0, ClientWidth(), ItemHeight()));
    int h = win::DrawText(c->Handle(), text.c_str(), int(text.size()), &tr,
                          win::DT_CALCRECT | win::DT_WORDBREAK | win::DT_NOPREFIX);
    int lineH = std::max(1, c->TextHeight("W"));
    Height = std::max(1, h / lineH) * ItemHeight();
}

void TKwCustomCheckList::ToggleSelected() {
    // The batch turns all the toggles into a single OnChange.
    BeginCheck();
    for (int i = 0; i < Items()->Count(); ++i) {
        bool selected = MultiSelect() ? Selected(i) : i == ItemIndex();
        if (!selected) continue;
        ToggleItem(i);
        if (i != ItemIndex() && MultiSelect()) SetSelected(i, false);
    }
    EndCheck();
}

void TKwCustomCheckList::Dispatch(TMessage& M) {
    switch (M.Msg) {
    case win::WM_LBUTTONUP:
    case win::WM_RBUTTONUP: {
        // The base handles the release first, so the selection is up to date before the toggle is
        // decided.
        TCustomListBox::Dispatch(M);
        if (FCheckMode != cmClick) return;
        int index = ItemAtPos(Point(win::GET_X_LPARAM(M.LParam), win::GET_Y_LPARAM(M.LParam)), true);
        bool over = index >= 0 && (MultiSelect() ? Selected(index) : index == ItemIndex());
        // In click mode a left or right release toggles when it is over a selected item. With more
        // than one item selected, it toggles wherever the release happens.
        if (over || (MultiSelect() && SelCount() > 1)) ToggleSelected();
        return;
    }
    case win::WM_LBUTTONDBLCLK: {
        TCustomListBox::Dispatch(M);
        if (FCheckMode != cmDblClick) return;
        int index = ItemAtPos(Point(win::GET_X_LPARAM(M.LParam), win::GET_Y_LPARAM(M.LParam)), true);
        // In double-click mode only a double click on a selected item toggles, even when several
        // items are selected.
        if (index >= 0 && (MultiSelect() ? Selected(index) : index == ItemIndex())) ToggleSelected();
        return;
    }
    default: break;
    }
    TCustomListBox::Dispatch(M);
}

void TKwCustomCheckList::KeyPress(char& Key) {
    if (Key == ' ' && FCheckMode != cmNone) {
        ToggleSelected();
        // The key is set to zero and not passed to the base, so the space key only toggles.
        Key = 0;
        return;
    }
    TCustomListBox::KeyPress(Key);
}

void TKwCustomCheckList::CMDialogChar(TMessage& M) {
    if (!Enabled() || !Visible()) return;
    unsigned key = unsigned(M.WParam);
    // When the accelerator is in the control's own text, the control is focused. Otherwise the
    // first item whose text has the accelerator is made current and toggled. Result 1 reports the
    // key as used; when nothing matches, Result is left as it was.
    if (IsAccel(key, GetText()) && CanFocus()) {
        SetFocus();
        M.Result = 1;
        return;
    }
    for (int i = 0; i < Items()->Count(); ++i) {
        if (!IsAccel(key, Items()->Get(i))) continue;
        if (CanFocus()) SetFocus();
        SetItemIndex(i);
        ToggleItem(i);
        M.Result = 1;
        return;
    }
}

void TKwCustomCheckList::CMColorChanged(TMessage& M) {
    TCustomListBox::CMColorChanged(M);
    // A colour change prepares the user pictures again as well.
    Recompute3D(true);
}

void TKwCustomCheckList::CMCtl3DChanged(TMessage& M) {
    TCustomListBox::CMCtl3DChanged(M);
    // A change of the 3D look, the control's own or its parent's, reloads the defaults but keeps
    // the user pictures as they are.
    Recompute3D(false);
}

void TKwCustomCheckList::CMParentCtl3DChanged(TMessage& M) {
    TCustomListBox::CMParentCtl3DChanged(M);
    Recompute3D(false);
}

void TKwCustomCheckList::CMEnabledChanged(TMessage& M) {
    TCustomListBox::CMEnabledChanged(M);
    Invalidate();
}

void RegisterCheckList() {
    static bool done = false;
    if (done) return;
    done = true;
    using L = TKwCheckList;
    // Each picture property is stored only while that picture is the user's.
    auto user = [](int which) {
        return [which](TPersistent* o) { return static_cast<L*>(o)->UserPicture(which == 1); };
    };
    RegisterClass<L>(
        "TKwCheckList", "",
        With<L>(TextControlProperties<L>(),
                {
                    IntegerProperty<L>("ItemHeight", &L::ItemHeight, &L::SetItemHeight),
                    StringsProperty<L>("Items", &L::Items),
                    BooleanProperty<L>("MultiSelect", &L::MultiSelect, &L::SetMultiSelect).WithDefault(0),
                    BooleanProperty<L>("ExtendedSelect", &L::ExtendedSelect, &L::SetExtendedSelect).WithDefault(1),
                    BooleanProperty<L>("Sorted", &L::Sorted, &L::SetSorted).WithDefault(0),
                    StringsProperty<L>("Checked", &L::Checked),
                    StringsProperty<L>("Values", &L::Values),
                    ClassProperty<L>("PictureUnchecked", &L::PictureUnchecked).StoredWhen(user(0)),
                    ClassProperty<L>("PictureChecked", &L::PictureChecked).StoredWhen(user(1)),
                    ColorProperty<L>("PictureControlColor", &L::PictureControlColor, &L::SetPictureControlColor)
                        .WithDefault(clOlive),
                    ColorProperty<L>("PictureWindowColor", &L::PictureWindowColor, &L::SetPictureWindowColor)
                        .WithDefault(clFuchsia),
                    EnumProperty<L>("CheckMode", &L::CheckMode, &L::SetCheckMode, {"cmNone", "cmClick", "cmDblClick"})
                        .WithDefault(cmClick),
                    EnumProperty<L>("TextAlign", &L::TextAlign, &L::SetTextAlign, {"kwaLeft", "kwaRight", "kwaCenter"})
                        .WithDefault(kwaLeft),
                    EnumProperty<L>("BmpHAlign", &L::BmpHAlign, &L::SetBmpHAlign, {"kwLeft", "kwRight"})
                        .WithDefault(kwLeft),
                    EnumProperty<L>("BmpVAlign", &L::BmpVAlign, &L::SetBmpVAlign, {"kwaCenter", "kwaTop", "kwaBottom"})
                        .WithDefault(kwvCenter),
                    BooleanProperty<L>("ExpandTabs", &L::ExpandTabs, &L::SetExpandTabs).WithDefault(0),
                    BooleanProperty<L>("WordWrap", &L::WordWrap, &L::SetWordWrap).WithDefault(0),
                }));
}

} // namespace declsearch
