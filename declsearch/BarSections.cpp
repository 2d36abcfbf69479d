// The sections a control bar holds: the shared base with its picture and place, the button
// section and the information section.
#include "declsearch/ControlBar.h"

#include "vcl/Dialogs.h"

#include <algorithm>
#include <cmath>

namespace declsearch {

using namespace vcl;

namespace {

// Number of live TKWCustomSection objects; when it drops to zero the shared section pattern bitmap
// is freed.
int Living = 0;

// Modal error box with an OK button only; the place checks call it only outside form reading.
void ShowError(const char* Text) { MessageDlg(Text, TMsgDlgType::mtError, mbOK, 0); }

} // namespace

int TKWCustomSection::LivingSections() { return Living; }

// The glyph's change handler repaints the section, so a new picture or glyph count shows at once.
TKWCustomSection::TKWCustomSection(TComponent* AOwner)
    : TGraphicControl(AOwner), TPlacedSection(this), FGlyph(std::make_unique<TButtonGlyph>(this)) {
    FGlyph->OnChange = [this](TObject*) { Invalidate(); };
    SetParentFont(true);
    ++Living;
}

// The glyph goes first; the last section alive then frees the pattern, which SectionPattern makes
// again on next need.
TKWCustomSection::~TKWCustomSection() {
    FGlyph.reset();
    if (--Living == 0) FreeSectionPattern();
}

// Null when the parent is missing or is not a control bar.
TCustomControlBar* TKWCustomSection::Bar() const { return dynamic_cast<TCustomControlBar*>(Parent()); }

// Group 0 means no group, and without a parent no siblings exist to tell. The broadcast carries
// the group index in WParam and this section in LParam; each sibling's CMButtonPressed compares
// the group and raises itself if needed.
void TKWCustomSection::UpdateExclusive() {
    if (FGroupIndex == 0 || !Parent()) return;
    TMessage m{CM_BUTTONPRESSED, win::WPARAM(FGroupIndex), win::LPARAM(this), 0};
    Parent()->Broadcast(m);
}

// An ungrouped section can never be down, and a down section can be raised only when AllowAllUp is
// set: with FDown true and AllowAllUp false, SetDown(false) changes nothing. Going down tells the
// group so the other down member rises.
void TKWCustomSection::SetDown(bool Value) {
    if (FGroupIndex == 0) Value = false;
    if (Value == FDown) return;
    if (FDown && !FAllowAllUp) return;
    FDown = Value;
    FState = Value ? bsExclusive : bsUp;
    Invalidate();
    if (Value) UpdateExclusive();
}

// The broadcast lets the group's other sections copy the new AllowAllUp value.
void TKWCustomSection::SetAllowAllUp(bool Value) {
    if (Value == FAllowAllUp) return;
    FAllowAllUp = Value;
    UpdateExclusive();
}

// The broadcast under the new index raises a down sibling in that group if this section is down,
// and shares AllowAllUp.
void TKWCustomSection::SetGroupIndex(int Value) {
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    UpdateExclusive();
}

void TKWCustomSection::SetGlyph(TBitmap* Value) {
    FGlyph->SetGlyph(Value);
    Invalidate();
}

void TKWCustomSection::SetNumGlyphs(int Value) {
    // Glyph counts are kept between 1 and 4: 7 becomes 4 and 0 becomes 1.
    Value = std::clamp(Value, 1, 4);
    if (Value == FGlyph->NumGlyphs()) return;
    FGlyph->SetNumGlyphs(Value);
    Invalidate();
}

void TKWCustomSection::SetLayout(TButtonLayout Value) {
    if (Value == FLayout) return;
    FLayout = Value;
    Invalidate();
}

void TKWCustomSection::SetMargin(int Value) {
    // -1 asks the layout to compute the margin; anything below -1 is ignored.
    if (Value == FMargin || Value < -1) return;
    FMargin = Value;
    Invalidate();
}

void TKWCustomSection::SetSpacing(int Value) {
    if (Value == FSpacing) return;
    FSpacing = Value;
    Invalidate();
}

void TKWCustomSection::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Invalidate();
}

void TKWCustomSection::SetStyle(TButtonStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Invalidate();
}

void TKWCustomSection::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Outside form reading the requested size is first clamped to the place's limits; FitWidth and
    // FitHeight change the arguments in place.
    if (!ReadingForm()) {
        FPlace.FitWidth(AWidth);
        FPlace.FitHeight(AHeight);
    }
    // Compared before the base call, since afterwards Left(), Width() and the rest already hold
    // the new values.
    bool moved = ALeft != Left() || ATop != Top() || AWidth != Width() || AHeight != Height();
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (moved) FPlace.Moved();
}

void TKWListSection::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (!(ComponentState() & csReading)) {
        // Width is fitted whenever it changes, height only when the place auto-resizes.
        if (AWidth != Width()) FPlace.FitWidth(AWidth);
        if (AHeight != Height() && FPlace.AutoResize()) FPlace.FitHeight(AHeight);
    }
    bool moved = ALeft != Left() || ATop != Top() || AWidth != Width() || AHeight != Height();
    TComboBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (moved) FPlace.Moved();
}

TCustomControlBar* TSectionPlace::Bar() const { return dynamic_cast<TCustomControlBar*>(FControl->Parent()); }

bool TSectionPlace::Reading() const { return FControl->ComponentState() & csReading; }

// Realigns the bar, then passes null to AlignSections so every section is placed again.
void TSectionPlace::RealignBar() const {
    if (TCustomControlBar* bar = Bar()) {
        bar->Realign();
        bar->AlignSections(nullptr);
    }
}

void TSectionPlace::Moved() const {
    // Only a section with some alignment makes the bar place the sections again after it moves.
    if (FHAlign != haNone || FVAlign != vaNone)
        if (TCustomControlBar* bar = Bar()) bar->AlignSections(FControl);
}

bool TSectionPlace::CheckBar() const {
    if (Bar()) return true;
    // Silent during reading, since a stored section may be read before it is given its bar.
    if (!Reading()) ShowError(ParentTypeError);
    return false;
}

bool TSectionPlace::CheckAutoResize() const {
    if (FAutoResize) return true;
    if (!Reading()) ShowError(AutoResizeError);
    return false;
}

void TSectionPlace::SetAutoResize(bool Value) {
    // A stored form may name the section's bar only later; its value is kept.
    if (!Reading() && !CheckBar()) return;
    if (Value == FAutoResize) return;
    FAutoResize = Value;
    // Switching auto-resize off resets all four limits to -1, meaning no limit.
    if (!Value) FMaxWidth = FMaxHeight = FMinWidth = FMinHeight = -1;
}

void TSectionPlace::SetMaxWidth(int Value) {
    // Stored values are taken as they are. Afterwards a change needs auto-resize and a bar, -1
    // removes the limit, and a maximum below the minimum is ignored.
    if (Reading()) {
        FMaxWidth = Value;
        return;
    }
    if (!CheckAutoResize() || !Bar() || Value == FMaxWidth) return;
    if (Value != -1 && FMinWidth != -1 && Value < FMinWidth) return;
    // The maximum is never below the current width: with Width 100, a maximum of 80 is stored as
    // 100.
    FMaxWidth = Value != -1 ? std::max(Value, FControl->Width()) : Value;
}

void TSectionPlace::SetMaxHeight(int Value) {
    if (Reading()) {
        FMaxHeight = Value;
        return;
    }
    if (!CheckAutoResize() || !Bar() || Value == FMaxHeight) return;
    if (Value != -1 && FMinHeight != -1 && Value < FMinHeight) return;
    FMaxHeight = Value != -1 ? std::max(Value, FControl->Height()) : Value;
}

void TSectionPlace::SetMinWidth(int Value) {
    if (Reading()) {
        FMinWidth = Value;
        return;
    }
    if (!CheckAutoResize() || !Bar() || Value == FMinWidth) return;
    if (Value != -1 && FMaxWidth != -1 && Value > FMaxWidth) return;
    // The minimum is never above the current width: with Width 100, a minimum of 120 is stored as
    // 100, keeping the present size inside the limits.
    FMinWidth = Value != -1 ? std::min(Value, FControl->Width()) : Value;
}

void TSectionPlace::SetMinHeight(int Value) {
    if (Reading()) {
        FMinHeight = Value;
        return;
    }
    if (!CheckAutoResize() || !Bar() || Value == FMinHeight) return;
    if (Value != -1 && FMaxHeight != -1 && Value > FMaxHeight) return;
    FMinHeight = Value != -1 ? std::min(Value, FControl->Height()) : Value;
}

void TSectionPlace::SetHAlign(THAlign Value) {
    // Outside form reading, alignment needs a bar; the bar is realigned after each change.
    if (Value == FHAlign || (!Bar() && !Reading())) return;
    FHAlign = Value;
    RealignBar();
}

void TSectionPlace::SetVAlign(TVAlign Value) {
    if (Value == FVAlign || (!Bar() && !Reading())) return;
    FVAlign = Value;
    RealignBar();
}

void TSectionPlace::SetFixed(bool Value) {
    if (!Reading() && !CheckBar()) return;
    if (Value == FFixed) return;
    FFixed = Value;
    RealignBar();
}

void TSectionPlace::FitWidth(int& Width) const {
    // The maximum is applied before the minimum, so the minimum wins if stored limits cross. With
    // max 200 and min 50, a width of 300 becomes 200 and 20 becomes 50.
    if (FMaxWidth != -1) Width = std::min(Width, FMaxWidth);
    if (FMinWidth != -1) Width = std::max(Width, FMinWidth);
}

void TSectionPlace::FitHeight(int& Height) const {
    if (FMaxHeight != -1) Height = std::min(Height, FMaxHeight);
    if (FMinHeight != -1) Height = std::max(Height, FMinHeight);
}

// Enabled state, font and caption all show in the painted face, hence each handler repaints after
// the base class.
void TKWCustomSection::CMEnabledChanged(TMessage& M) {
    TGraphicControl::CMEnabledChanged(M);
    Invalidate();
}
void TKWCustomSection::CMFontChanged(TMessage& M) {
    TGraphicControl::CMFontChanged(M);
    Invalidate();
}
void TKWCustomSection::CMTextChanged(TMessage& M) {
    TGraphicControl::CMTextChanged(M);
    Invalidate();
}
void TKWCustomSection::CMSysColorChange(TMessage& M) {
    TGraphicControl::CMSysColorChange(M);
    // Cached state images were rendered on the button-face colour, so they are dropped and remade
    // in the new colours.
    FGlyph->Invalidate();
    Invalidate();
}

TKWControlSection::TKWControlSection(TComponent* AOwner) : TKWCustomSection(AOwner) {
    // The section reports its clicks itself, after the down state has changed.
    FControlStyle = csCaptureMouse | csOpaque | csSetCaption;
    // Default size 25 by 25.
    SetBounds(0, 0, 25, 25);
}

void TKWControlSection::Click() { TKWCustomSection::Click(); }

void TKWControlSection::Paint() {
    // The disabled look applies only at run time; when re-enabled, the state comes back from
    // FDown.
    if (!Enabled() && !IsDesigning()) {
        FState = bsDisabled;
        FDragging = false;
    } else if (FState == bsDisabled) {
        FState = FDown ? bsExclusive : bsUp;
    }
    TCanvas* c = Canvas();
    TRect face = DrawButtonFace(c, Rect(0, 0, Width(), Height()), 1, FStyle, false,
                                FState == bsDown || FState == bsExclusive, false);
    // A down section's face is tiled with the checkered pattern; the brush bitmap and colour are
    // then reset so later fills are plain.
    if (FState == bsExclusive) {
        c->Brush()->SetBitmap(SectionPattern());
        c->FillRect(face);
        c->Brush()->SetBitmap(nullptr);
        c->Brush()->SetColor(clBtnFace);
    }
    c->SetFont(Font());
    FGlyph->Draw(c, face, FState, FSpacing, FMargin, FLayout, Caption());
}

void TKWControlSection::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKWCustomSection::MouseDown(Button, Shift, X, Y);
    // A left press on an enabled section shows it pressed unless it is already down; FDragging
    // marks that the press started here.
    if (Button == TMouseButton::mbLeft && Enabled()) {
        if (!FDown) {
            FState = bsDown;
            Repaint();
        }
        FDragging = true;
    }
}

void TKWControlSection::MouseMove(TShiftState Shift, int X, int Y) {
    TKWCustomSection::MouseMove(Shift, X, Y);
    if (!FDragging) return;
    bool inside = X >= 0 && X < Width() && Y >= 0 && Y < Height();
    // While dragging, a down section stays exclusive; otherwise it looks pressed only with the
    // pointer inside, e.g. X = -3 shows it up.
    TButtonState next = FDown ? bsExclusive : (inside ? bsDown : bsUp);
    if (next != FState) {
        FState = next;
        Invalidate();
    }
}

void TKWControlSection::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKWCustomSection::MouseUp(Button, Shift, X, Y);
    if (!FDragging || Button != TMouseButton::mbLeft) return;
    FDragging = false;
    bool inside = X >= 0 && X < Width() && Y >= 0 && Y < Height();
    FState = bsUp;
    // An ungrouped section only returns to up, a release inside a grouped section toggles it, and
    // a release outside restores the down look. Click fires only for a release inside.
    if (FGroupIndex == 0) {
        Invalidate();
    } else if (inside) {
        SetDown(!FDown);
        // A down section that could not be raised shows as down again.
        if (FDown) FState = bsExclusive;
        Invalidate();
    } else {
        if (FDown) FState = bsExclusive;
        Invalidate();
    }
    if (inside) Click();
}

void TKWControlSection::WMLButtonDblClk(TMessage& M) {
    // The second press of a double click is a press like the first.
    TKWCustomSection::WMLButtonDown(M);
    // DblClick is reported only when the section is down after the press.
    if (FDown) DblClick();
}

void TKWControlSection::CMButtonPressed(TMessage& M) {
    auto* sender = reinterpret_cast<TKWCustomSection*>(M.LParam);
    // Ignores other groups, its own broadcast and a null sender.
    if (int(M.WParam) != FGroupIndex || sender == this || !sender) return;
    // A sender going down raises this section; the sender's AllowAllUp is copied so the group
    // keeps one setting.
    if (sender->Down() && FDown) {
        FDown = false;
        FState = bsUp;
        Invalidate();
    }
    FAllowAllUp = sender->AllowAllUp();
}

void TKWControlSection::CMDialogChar(TMessage& M) {
    // An accelerator key from the caption clicks the section; Result 1 marks the key handled.
    if (IsAccel(unsigned(M.WParam), Caption()) && Enabled() && Visible()) {
        Click();
        M.Result = 1;
    }
}

TKWInfoSection::TKWInfoSection(TComponent* AOwner) : TKWCustomSection(AOwner) {
    // The base class generates clicks and double clicks here; default size 185 by 41 with its own
    // button-face colour.
    FControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque | csSetCaption;
    SetBounds(0, 0, 185, 41);
    SetParentColor(false);
    SetColor(clBtnFace);
}

void TKWInfoSection::SetBevelInner(TKWBevelCut Value) {
    if (Value == FBevelInner) return;
    FBevelInner = Value;
    Invalidate();
}
void TKWInfoSection::SetBevelOuter(TKWBevelCut Value) {
    if (Value == FBevelOuter) return;
    FBevelOuter = Value;
    Invalidate();
}
void TKWInfoSection::SetBevelWidth(int Value) {
    // Negative widths are ignored.
    if (Value == FBevelWidth || Value < 0) return;
    FBevelWidth = Value;
    Invalidate();
}
void TKWInfoSection::SetBorderWidth(int Value) {
    if (Value == FBorderWidth || Value < 0) return;
    FBorderWidth = Value;
    Invalidate();
}
void TKWInfoSection::SetBorderStyle(TKWBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    Invalidate();
}
void TKWInfoSection::SetOptions(TKWFrameOptions Value) {
    // Only the four side flags are kept; the bar is realigned as well as repainted.
    Value &= foLeft | foRight | foTop | foBottom;
    if (Value == FOptions) return;
    FOptions = Value;
    Invalidate();
    FPlace.RealignBar();
}
void TKWInfoSection::SetBorderColor(TColor Value) {
    if (Value == FBorderColor) return;
    FBorderColor = Value;
    Invalidate();
}

void TKWInfoSection::Paint() {
    if (!Enabled() && !IsDesigning())
        FState = bsDisabled;
    else if (FState == bsDisabled)
        FState = bsUp;
    TCanvas* c = Canvas();
    TRect outer = Rect(0, 0, Width(), Height());
    TRect r = outer;
    // Draws the bevels and border and shrinks r to the area inside them.
    DrawPanelFrames(c, r, IsNewStyle(FStyle), FBevelOuter, FBevelInner, FBevelWidth, FBorderWidth, FBorderColor);
    // Sides left out of Options lose their frames to the fill.
    TRect fill = r;
    if (!(FOptions & foLeft)) fill.left = outer.left;
    if (!(FOptions & foRight)) fill.right = outer.right;
    if (!(FOptions & foTop)) fill.top = outer.top;
    if (!(FOptions & foBottom)) fill.bottom = outer.bottom;
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(fill);
    c->SetFont(Font());
    int th = c->TextHeight("W");
    TRect text = r;
    // A band one "W" high centred in r: with r from 2 to 39 and th 16, it runs from 12 to 28.
    text.top = (r.top + r.bottom) / 2 - th / 2;
    text.bottom = text.top + th;
    // A caption too long for the section stays inside it, off its neighbours.
    win::HDC dc = c->Handle();
    int saved = win::SaveDC(dc);
    win::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    FGlyph->Draw(c, text, FState, FSpacing, FMargin, FLayout, Caption());
    win::RestoreDC(dc, saved);
}

} // namespace declsearch
