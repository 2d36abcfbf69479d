// The timer component over the window system's timers.
#include "vcl/ExtCtrls.h"

#include "vcl/Forms.h"
#include "vcl/StoredControls.h"

#include <unordered_map>

namespace vcl {

using namespace win;

namespace {
// The map ties each live system timer id to the TTimer that started it. These timers have no
// window, so the system chooses the id and the callback gets nothing else to find its object by.
// Being a function-local static, the map is built on first use, before UpdateTimer or the callback
// can reach it.
std::unordered_map<UINT_PTR, TTimer*>& Timers() {
    static std::unordered_map<UINT_PTR, TTimer*> map;
    return map;
}
} // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

// FEnabled is cleared first so that UpdateTimer only kills the system timer and drops its map
// entry without starting a new one. After that, the callback finds no entry for this object.
TTimer::~TTimer() {
    FEnabled = false;
    UpdateTimer();
}

// The system calls this on each tick. The id is looked up rather than trusted, so a tick for a
// timer that has since been killed finds no entry and does nothing. Exceptions from the handler
// must not unwind into the system's caller: they go to the application's handler, or are dropped
// when there is no application.
void TTimer::CALLBACK_Timer(HWND, unsigned, UINT_PTR Id, DWORD) {
    auto it = Timers().find(Id);
    if (it == Timers().end()) return;
    TTimer* timer = it->second;
    try {
        timer->Timer();
    } catch (...) {
        if (Application) Application->HandleException(timer);
    }
}

// Every change rebuilds the timer from nothing: any old system timer is killed and unmapped, then
// a new one starts only when all the conditions hold. A change therefore restarts the count. For
// example, a 1000 ms timer set to 500 ms after 800 ms fires 500 ms later. With no OnTimer no timer
// is made.
void TTimer::UpdateTimer() {
    if (FId) {
        KillTimer(nullptr, FId);
        Timers().erase(FId);
        FId = 0;
    }
    // While loading, the timer waits for Loaded, so that OnTimer is bound first.
    if (FEnabled && FInterval > 0 && OnTimer && !IsLoading() && !IsDesigning()) {
        FId = SetTimer(nullptr, 0, FInterval, &CALLBACK_Timer);
        // A zero id means the system refused. FId stays 0 and the map is unchanged, so a later
        // change tries again.
        if (!FId) throw EOutOfResources("Not enough timers available");
        Timers()[FId] = this;
    }
}

void TTimer::SetEnabled(bool Value) {
    // An unchanged value returns early, so a repeated set does not restart the count.
    if (Value == FEnabled) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
    if (Value == FInterval) return;
    FInterval = Value;
    UpdateTimer();
}

// There is no equality check here: each assignment restarts the count, and an empty handler kills
// the timer.
void TTimer::SetOnTimer(TNotifyEvent Value) {
    OnTimer = std::move(Value);
    UpdateTimer();
}

void TTimer::Timer() {
    if (OnTimer) OnTimer(this);
}

void TTimer::Loaded() {
    TComponent::Loaded();
    // A timer held back while the form was read is started here, after the inherited Loaded.
    UpdateTimer();
}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    // A panel takes child controls and paints its whole area. It starts 185 by 41 pixels.
    FControlStyle |= csAcceptsControls | csOpaque;
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
}

void TCustomPanel::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel Value) {
    if (Value == FBevelInner) return;
    FBevelInner = Value;
    // Realign comes before the repaint because the bevels set the inset that AlignControls takes
    // off the client rectangle.
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel Value) {
    if (Value == FBevelOuter) return;
    FBevelOuter = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int Value) {
    // A bevel width below 1, like a border width below 0, is ignored without error.
    if (Value == FBevelWidth || Value < 1) return;
    FBevelWidth = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderWidth(int Value) {
    if (Value == FBorderWidth || Value < 0) return;
    FBorderWidth = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    // The border is a window style chosen in CreateParams, so only a new window shows the change.
    RecreateWnd();
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (FBorderStyle != TBorderStyle::bsSingle) return;
    // A single border is a sunken client edge under the new look with Ctl3D, and a flat line
    // otherwise.
    if (Ctl3D() && win::NewShellLook())
        Params.ExStyle |= win::WS_EX_CLIENTEDGE;
    else
        Params.Style |= win::WS_BORDER;
}

void TCustomPanel::CMCtl3DChanged(TMessage& Message) {
    TCustomControl::CMCtl3DChanged(Message);
    // Ctl3D feeds the choice in CreateParams, so only a single-border panel needs a new window.
    if (FBorderStyle == TBorderStyle::bsSingle) RecreateWnd();
}

void TCustomPanel::WMSize(TMessage& Message) {
    TCustomControl::WMSize(Message);
    // While the form is read its handler's controls may not be made yet.
    if (OnResize && !IsLoading()) OnResize(this);
}

void TCustomPanel::AlignControls(TControl* AControl, TRect& Rect) {
    // For example, a border width of 2, a raised outer bevel, no inner bevel and a bevel width of
    // 1 give 3 pixels off each side before the children are aligned.
    int inset = FBorderWidth;
    if (FBevelOuter != TPanelBevel::bvNone) inset += FBevelWidth;
    if (FBevelInner != TPanelBevel::bvNone) inset += FBevelWidth;
    win::InflateRect(&Rect, -inset, -inset);
    TCustomControl::AlignControls(AControl, Rect);
}

void TCustomPanel::CMTextChanged(TMessage& Message) {
    TCustomControl::CMTextChanged(Message);
    Invalidate();
}

void TCustomPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    win::HDC dc = c->Handle();
    auto bevel = [&](TPanelBevel b) {
        if (b == TPanelBevel::bvNone) return;
        bool raised = b == TPanelBevel::bvRaised;
        win::Frame3D(dc, &r, ColorToRGB(raised ? clBtnHighlight : clBtnShadow),
                     ColorToRGB(raised ? clBtnShadow : clBtnHighlight), FBevelWidth);
    };
    // The frames go on the same rectangle from the outside in: the outer bevel, the border in the
    // panel's own colour, then the inner bevel, and the fill comes after them.
    bevel(FBevelOuter);
    win::Frame3D(dc, &r, ColorToRGB(Color()), ColorToRGB(Color()), FBorderWidth);
    bevel(FBevelInner);
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->FillRect(r);
    std::string text = Caption();
    if (text.empty()) return;
    c->SetFont(Font());
    win::SelectObject(dc, c->Font()->Handle());
    // One line high, across the middle.
    int lineHeight = c->TextHeight("W");
    // For a client area from 0 to 41 and a text 13 pixels high, top is (41 + 0 - 13) / 2 = 14 and
    // bottom is 27.
    r.top = (r.bottom + r.top - lineHeight) / 2;
    r.bottom = r.top + lineHeight;
    unsigned align = FAlignment == TAlignment::taLeftJustify    ? win::DT_LEFT
                     : FAlignment == TAlignment::taRightJustify ? win::DT_RIGHT
                                                                : win::DT_CENTER;
    // The text is drawn over the fill without a background of its own.
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, ColorToRGB(Font()->Color()));
    win::DrawText(dc, text.c_str(), int(text.size()), &r, win::DT_EXPANDTABS | win::DT_VCENTER | align);
}

// --- TImage ---------------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    FControlStyle |= csReplicatable;
    // Each change to the picture resizes the image, when AutoSize is on, and repaints it.
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
    SetBounds(0, 0, 105, 105);
}

// The handler is cleared before the picture member is destroyed, so that destroying it cannot call
// back into an image that is being torn down.
TImage::~TImage() { FPicture->OnChange = nullptr; }

void TImage::PictureChanged() {
    // Only a picture with both sides above zero resizes the control, so an empty picture leaves
    // the bounds as they were.
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
    Invalidate();
}

void TImage::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    PictureChanged();
}

void TImage::SetCenter(bool Value) {
    if (Value == FCenter) return;
    FCenter = Value;
    Invalidate();
}

void TImage::SetStretch(bool Value) {
    if (Value == FStretch) return;
    FStretch = Value;
    Invalidate();
}

void TImage::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    Invalidate();
}

TRect TImage::DestRect() {
    int w = FPicture->Width(), h = FPicture->Height();
    // Stretch wins over Center. Centered, a 45-pixel picture in a 105-pixel control gives x = 30
    // and spans 30 to 75. A picture larger than the control gets a negative offset and is cut
    // evenly on both sides.
    if (FStretch) return Rect(0, 0, Width(), Height());
    if (FCenter) {
        int x = (Width() - w) / 2, y = (Height() - h) / 2;
        return Rect(x, y, x + w, y + h);
    }
    return Rect(0, 0, w, h);
}

void TImage::Paint() {
    TGraphic* graphic = FPicture->Graphic();
    if (!graphic || graphic->Empty()) return;
    TRect dest = DestRect();
    auto* bitmap = dynamic_cast<TBitmap*>(graphic);
    // Non-bitmaps, and any picture when Transparent is off, are drawn straight into the target
    // rectangle.
    if (!FTransparent || !bitmap) {
        Canvas()->StretchDraw(dest, graphic);
        return;
    }
    // The transparent colour's pixels are masked out, then the rest is ORed on.
    const int w = bitmap->Width(), h = bitmap->Height();
    const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(w, h);
    win::HDC src = bitmap->Canvas()->Handle();
    // Copying a colour bitmap to a monochrome one turns pixels of the source's background colour
    // white and all others black. The background is set to the transparent colour for that copy
    // and then put back.
    win::COLORREF oldBk = win::SetBkColor(src, ColorToRGB(bitmap->TransparentColor()));
    win::BitBlt(mask.Canvas()->Handle(), 0, 0, w, h, src, 0, 0, win::SRCCOPY);
    win::SetBkColor(src, oldBk);
    TBitmap cleared;
    cleared.Assign(bitmap);
    win::HDC c = cleared.Canvas()->Handle();
    // With text black and background white, the mask's white bits clear the transparent pixels of
    // the copy to black.
    win::SetTextColor(c, win::RGB(0, 0, 0));
    win::SetBkColor(c, win::RGB(255, 255, 255));
    win::BitBlt(c, 0, 0, w, h, mask.Canvas()->Handle(), 0, 0, 0x00220326); // D and not S
    win::HDC dc = Canvas()->Handle();
    // The destination colours are set to black and white so that the mask ANDs white (keep) where
    // the picture is transparent and black (clear) elsewhere. The cleared copy is then ORed on,
    // adding nothing where it is black. The colours are restored afterwards.
    win::COLORREF oldText = win::SetTextColor(dc, win::RGB(0, 0, 0));
    oldBk = win::SetBkColor(dc, win::RGB(255, 255, 255));
    win::StretchBlt(dc, dest.left, dest.top, dw, dh, mask.Canvas()->Handle(), 0, 0, w, h, win::SRCAND);
    win::StretchBlt(dc, dest.left, dest.top, dw, dh, c, 0, 0, w, h, win::SRCPAINT);
    win::SetTextColor(dc, oldText);
    win::SetBkColor(dc, oldBk);
}

namespace {

// The properties a stored form keeps of a panel.
struct TPanelRegistration {
    // The object's constructor runs at static initialization and registers the class with its
    // stored properties.
    TPanelRegistration() { RegisterClass<TPanel>("TPanel", "", PanelProperties<TPanel>()); }
} panelRegistration;

// The properties a stored form keeps of an image; its picture as "Picture.Data".
struct TImageRegistration {
    TImageRegistration() {
        using I = TImage;
        RegisterClass<I>(
            "TImage", "",
            With<I>(ControlProperties<I>(),
                    {
                        BooleanProperty<I>("AutoSize", &I::AutoSize, &I::SetAutoSize).WithDefault(0),
                        BooleanProperty<I>("Center", &I::Center, &I::SetCenter).WithDefault(0),
                        ClassProperty<I>("Picture", &I::Picture),
                        BooleanProperty<I>("Stretch", &I::Stretch, &I::SetStretch).WithDefault(0),
                        BooleanProperty<I>("Transparent", &I::Transparent, &I::SetTransparent).WithDefault(0),
                    }));
    }
} imageRegistration;

} // namespace

} // namespace vcl
