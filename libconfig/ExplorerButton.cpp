// The flat toolbar button.
#include "libconfig/ExplorerButton.h"

#include "rtl/Resources.h"
#include "vcl/Forms.h"
#include "vcl/StoredControls.h"
#include "vcl/Streaming.h"

#include <algorithm>
#include <memory>

namespace libconfig {

using namespace vcl;

namespace {

// The dotted fill of a down button, shared by all buttons; made again after any button goes.
std::unique_ptr<TBitmap> PatternBitmap;

// Built on first use as an 8 by 8 checkerboard: a pixel is highlight where x and y are both even
// or both odd, e.g. (0,0) and (1,1), and face colour otherwise, e.g. (1,0); Paint tiles it at
// 8-pixel steps.
TBitmap* Pattern() {
    if (!PatternBitmap) {
        PatternBitmap = std::make_unique<TBitmap>();
        PatternBitmap->SetSize(8, 8);
        TCanvas* c = PatternBitmap->Canvas();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) c->SetPixels(x, y, (x % 2) == (y % 2) ? clBtnHighlight : clBtnFace);
    }
    return PatternBitmap.get();
}

// Adds the red, green and blue bytes of a colour, giving 0 to 765; white gives 765 and a grey of
// (128,128,128) gives 384.
int Sum(win::COLORREF c) { return int(c & 0xFF) + int((c >> 8) & 0xFF) + int((c >> 16) & 0xFF); }

} // namespace

// A graphic control's capture is its parent window's. While a button holds it, the parent's
// window procedure is replaced so that every mouse message reaches the button, also those
// outside its area.
struct TCaptureHook {
    // Only one button at a time holds the hook, since all three fields are static and Hook unhooks
    // any earlier button first.
    static inline TExplorerButton* Button = nullptr;
    static inline win::HWND Wnd = nullptr;
    // The parent's procedure from before the hook; Proc passes it every message it does not take,
    // and Unhook puts it back.
    static inline win::WNDPROC Original = nullptr;

    static win::LRESULT Proc(win::HWND H, win::UINT Msg, win::WPARAM WParam, win::LPARAM LParam) {
        // Taken before the message is handled, so the later pass-on uses the procedure in effect
        // when the message arrived.
        win::WNDPROC original = Original;
        if (Button && H == Wnd) {
            if (Msg >= win::WM_MOUSEFIRST && Msg <= win::WM_MOUSELAST) {
                // Mouse positions come in the parent's client coordinates and are made relative to
                // the button: a point (130,20) over a button at Left 100, Top 10 becomes (30,10),
                // and points left of or above it become negative.
                TMessage m{Msg, WParam,
                           win::MAKELPARAM(win::GET_X_LPARAM(LParam) - Button->Left(),
                                           win::GET_Y_LPARAM(LParam) - Button->Top()),
                           0};
                // As the class library's own window procedure does: an error of the click's
                // handler is the application's to report, never the end of the message loop.
                TExplorerButton* button = Button;
                try {
                    button->WndProc(m);
                } catch (...) {
                    if (vcl::Application) vcl::Application->HandleException(button);
                    m.Result = 0;
                }
                // Mouse messages handled for the button never reach the parent's own procedure.
                return m.Result;
            }
            // The message's lParam is the window gaining capture; only another window taking it
            // tells the button, not a capture set again on the parent itself.
            if (Msg == win::WM_CAPTURECHANGED && win::HWND(LParam) != H) Button->CaptureTaken();
        }
        return win::CallWindowProc(original, H, Msg, WParam, LParam);
    }
    static void Hook(TExplorerButton* B, win::HWND H) {
        // Unhooking first means Original is read from the parent's plain procedure rather than
        // from Proc, which would otherwise end up calling itself.
        Unhook();
        Original = reinterpret_cast<win::WNDPROC>(win::GetWindowLongPtr(H, win::GWL_WNDPROC));
        win::SetWindowLongPtr(H, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(&Proc));
        Button = B;
        Wnd = H;
    }
    static void Unhook() {
        // The procedure is put back only while Proc is still installed on a live window; Button
        // and Wnd are cleared in any case, so Proc then passes everything on.
        if (Wnd && win::IsWindow(Wnd) &&
            win::GetWindowLongPtr(Wnd, win::GWL_WNDPROC) == reinterpret_cast<win::LONG_PTR>(&Proc))
            win::SetWindowLongPtr(Wnd, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(Original));
        Button = nullptr;
        Wnd = nullptr;
    }
};

// Each '&' that has a following character is dropped and that character kept, so "&Open" gives
// "Open" and "&&" gives "&"; a trailing '&' stays.
std::string StripAccelChars(const std::string& Text) {
    std::string out;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '&' && i + 1 < Text.size()) ++i;
        out += Text[i];
    }
    return out;
}

// Picks one of four tones from a colour sum by the limits row of the shading type, indexed by its
// enum value; with the first row, a sum of 300 gives white and 100 gives the shadow colour.
TColor MonoTone(int S, TShadingType Shading) {
    struct TLimits {
        int High, Middle, Low;
    };
    static constexpr TLimits limits[] = {{205, 127, 68}, {553, 231, 57}, {335, 274, 175}};
    const TLimits& l = limits[int(Shading)];
    if (S > l.High) return clWhite;
    if (S > l.Middle) return clBtnHighlight;
    if (S > l.Low) return clBtnShadow;
    return clBlack;
}

TExplorerButton::TExplorerButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FNoFocusBitmap(std::make_unique<TBitmap>()), FBitmap(std::make_unique<TBitmap>()),
      FDisabledBitmap(std::make_unique<TBitmap>()), FMonoBitmap(std::make_unique<TBitmap>()) {
    // Clicks are the button's own: fired on the release, only while hot.
    FControlStyle &= ~TControlStyle(csClickEvents | csDoubleClicks);
    // A new button is 50 by 40 pixels until a form or the designer sets its bounds.
    SetBounds(0, 0, 50, 40);
    std::uint32_t version = rtl::GetVersion();
    // The version counts as that family when its high bit is set or it is zero; TextFlags reads
    // this flag alone to add an end ellipsis to captions.
    FWin95Family = (version & 0x80000000u) != 0 || version == 0;
    if (AOwner && AOwner->IsDesigning()) SetCaption("ExplorerButton");
}

TExplorerButton::~TExplorerButton() {
    // Capture is given back and the parent's window procedure restored before the button goes, so
    // TCaptureHook never keeps a pointer to a destroyed button.
    if (FCaptured) LoseCapture();
    PatternBitmap.reset();
}

void TExplorerButton::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    Invalidate();
}

// The flag is copied to every other button of the same parent and nonzero group, so the whole
// group agrees on whether all may be up.
void TExplorerButton::SetAllowAllUp(bool Value) {
    FAllowAllUp = Value;
    if (FGroupIndex != 0 && Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TExplorerButton*>(Parent()->Controls(i));
                b && b != this && b->FGroupIndex == FGroupIndex)
                b->FAllowAllUp = Value;
    Invalidate();
}

void TExplorerButton::SetBevelStyle(TButtonBevel Value) {
    FBevelStyle = Value;
    Invalidate();
}

void TExplorerButton::SetNoFocusBitmap(TBitmap* Value) {
    // Assign copies the given picture into the button's own bitmap; BitmapChanged then rebuilds
    // the mono copy that depends on it.
    FNoFocusBitmap->Assign(Value);
    BitmapChanged();
}

void TExplorerButton::SetBitmap(TBitmap* Value) {
    FBitmap->Assign(Value);
    BitmapChanged();
}

void TExplorerButton::SetDisabledBitmap(TBitmap* Value) {
    FDisabledBitmap->Assign(Value);
    // The disabled picture is painted only while the button is disabled, so only then is a repaint
    // needed.
    if (!Enabled()) Invalidate();
}

void TExplorerButton::BitmapChanged() {
    RebuildMonoIfNeeded();
    Invalidate();
}

void TExplorerButton::RebuildMonoIfNeeded() {
    // A mono copy is made only when there is a Bitmap and no NoFocusBitmap, since Paint prefers
    // the latter; otherwise it is left empty.
    if (!FBitmap->Empty() && FNoFocusBitmap->Empty())
        CreateMonoBitmap();
    else
        FMonoBitmap = std::make_unique<TBitmap>();
}

// The top-left pixel's colour counts as transparent and is kept, so DrawTransparentBitmap still
// skips it; every other pixel becomes its MonoTone.
void TExplorerButton::CreateMonoBitmap() {
    auto mono = std::make_unique<TBitmap>();
    mono->Assign(FBitmap.get());
    if (!mono->Empty()) {
        TCanvas* c = mono->Canvas();
        TColor transparent = c->Pixels(0, 0);
        for (int y = 0; y < mono->Height(); ++y)
            for (int x = 0; x < mono->Width(); ++x) {
                TColor p = c->Pixels(x, y);
                if (p != transparent) c->SetPixels(x, y, MonoTone(Sum(win::COLORREF(p)), FShadingType));
            }
    }
    FMonoBitmap = std::move(mono);
}

void TExplorerButton::SetGroupIndex(int Value) {
    FGroupIndex = Value;
    // Group 0 is a plain button, which cannot stay down.
    if (Value == 0) FDown = false;
    Invalidate();
}

void TExplorerButton::SetDown(bool Value) {
    // Down is ignored on a plain button and when unchanged; putting one down raises the others, so
    // at most one of a group stays down.
    if (Value == FDown || FGroupIndex == 0) return;
    FDown = Value;
    if (Value) RaiseOthersOfGroup();
    Invalidate();
}

void TExplorerButton::RaiseOthersOfGroup() {
    // Only siblings on the same parent count as the group.
    if (!Parent()) return;
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TExplorerButton*>(Parent()->Controls(i));
            b && b != this && b->FGroupIndex == FGroupIndex && b->FDown) {
            b->FDown = false;
            b->Invalidate();
        }
}

void TExplorerButton::SetDropDownMenu(TPopupMenu* Value) {
    if (Value == FDropDownMenu) return;
    FDropDownMenu = Value;
    // FreeNotification makes the menu's destruction reach Notification, which clears the pointer.
    if (Value) Value->FreeNotification(this);
    // The menu matters to the picture only when the mark option shows it.
    if (FOptions & boPopupMark) Invalidate();
}

void TExplorerButton::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

void TExplorerButton::SetEnabled(bool Value) {
    if (Value == Enabled()) return;
    TGraphicControl::SetEnabled(Value);
    // Pressed and hot states are dropped so a button disabled in mid-press does not stay sunken; a
    // grouped button keeps its Down state.
    if (FGroupIndex == 0) FDown = false;
    FPressed = false;
    FHot = false;
    Invalidate();
}

void TExplorerButton::SetLayout(TButtonLayout Value) {
    FLayout = Value;
    Invalidate();
}

void TExplorerButton::SetOptions(TButtonOptions Value) {
    FOptions = Value;
    std::string plain = StripAccelChars(Caption());
    // In the picture-only look the caption's plain text becomes the hint, but only when no hint is
    // set.
    if (Value & boIconOnly) {
        if (Hint().empty()) {
            SetHint(plain);
            SetShowHint(true);
        }
    } else if (!Hint().empty() && Hint() == plain) {
        // Only the hint this button made for a picture-only look goes with it.
        SetHint("");
        SetShowHint(false);
    }
    Invalidate();
}

void TExplorerButton::SetShadingType(TShadingType Value) {
    if (Value == FShadingType) return;
    FShadingType = Value;
    // The mono tones depend on the shading type, so the copy is made again.
    RebuildMonoIfNeeded();
    Invalidate();
}

void TExplorerButton::SetShowDownPattern(bool Value) {
    FShowDownPattern = Value;
    Invalidate();
}

void TExplorerButton::SetUnselectedFontColor(TColor Value) {
    FUnselectedFontColor = Value;
    Invalidate();
}

void TExplorerButton::SetWordWrap(bool Value) {
    FWordWrap = Value;
    Invalidate();
}

void TExplorerButton::Loaded() {
    TGraphicControl::Loaded();
    // Bitmap and NoFocusBitmap are registered with getters only, so loading fills them without
    // BitmapChanged; the mono copy is built here once loading ends.
    RebuildMonoIfNeeded();
}

void TExplorerButton::CMTextChanged(TMessage& Message) {
    (void)Message;
    // The caption is not drawn in the picture-only look, so the hint follows it instead.
    if (FOptions & boIconOnly)
        SetHint(StripAccelChars(Caption()));
    else
        Invalidate();
}

// --- Mouse ----------------------------------------------------------------------------------

bool TExplorerButton::WindowActive() const {
    TCustomForm* form = ParentForm();
    // True only when the parent form's window is the active window, so hovering over a button on
    // an inactive form does not light it.
    return form && form->HandleAllocated() && win::GetActiveWindow() == form->Handle();
}

bool TExplorerButton::PointerOver() const {
    if (!Parent() || !Parent()->HandleAllocated()) return false;
    win::POINT p;
    win::GetCursorPos(&p);
    // The cursor is taken to the parent's client coordinates, the ones BoundsRect uses; PtInRect
    // leaves out the right and bottom edges.
    win::ScreenToClient(Parent()->Handle(), &p);
    TRect r = BoundsRect();
    return win::PtInRect(&r, p);
}

void TExplorerButton::TakeCapture() {
    // Without a parent window nothing is captured and FCaptured stays false, so the next move
    // tries again.
    if (!Parent() || !Parent()->HandleAllocated()) return;
    win::HWND h = Parent()->Handle();
    win::SetCapture(h);
    TCaptureHook::Hook(this, h);
    FCaptured = true;
}

void TExplorerButton::LoseCapture() {
    FCaptured = false;
    // Only the button holding the hook gives it up, and capture is released only while the parent
    // still has it.
    if (TCaptureHook::Button == this) {
        win::HWND h = TCaptureHook::Wnd;
        TCaptureHook::Unhook();
        if (win::GetCapture() == h) win::ReleaseCapture();
    }
}

void TExplorerButton::CaptureTaken() {
    FCaptured = false;
    // Another window has capture now, so the hook goes without ReleaseCapture.
    TCaptureHook::Unhook();
    if (FHot) {
        FHot = false;
        Invalidate();
    }
}

void TExplorerButton::WMMouseMove(TMessage& Message) {
    int x = win::GET_X_LPARAM(Message.LParam), y = win::GET_Y_LPARAM(Message.LParam);
    // The first move over the button takes capture so that it later sees the pointer leave; it
    // lights only on an active form.
    if (!FCaptured) {
        TakeCapture();
        if (Enabled() && Visible() && WindowActive() && !FHot) {
            FHot = true;
            Invalidate();
        }
    } else {
        // Coordinates are relative to the button: with Width 50, x of 50 is already outside.
        bool inside = x >= 0 && y >= 0 && x < Width() && y < Height();
        if (!inside) {
            if (FHot) {
                FHot = false;
                Invalidate();
            }
            // Dragging out with the left button held keeps capture, so the release outside is
            // still seen and no click fires.
            if (!(Message.WParam & win::MK_LBUTTON)) LoseCapture();
        } else if (!FHot && Enabled() && Visible()) {
            FHot = true;
            Invalidate();
        }
    }
    TGraphicControl::WMMouseMove(Message);
}

void TExplorerButton::WMLButtonDown(TMessage& Message) {
    TCustomForm* form = ParentForm();
    // A click on an inactive form activates it as well as pressing the button.
    if (form && form->HandleAllocated() && !WindowActive()) win::SetActiveWindow(form->Handle());
    if (Enabled() && Visible()) {
        if (!FCaptured) TakeCapture();
        FPressed = true;
        FHot = true;
        Invalidate();
        MouseDown(TMouseButton::mbLeft, ssLeft, win::GET_X_LPARAM(Message.LParam), win::GET_Y_LPARAM(Message.LParam));
        if (FDropDownMenu) {
            // The menu's loop takes the mouse: the button lets go of it first, so that it stays
            // pressed and hot, and shows its sunken face under the open menu.
            LoseCapture();
            // Repaint draws the sunken face at once, before the menu opens over it.
            Repaint();
            // The button's bottom-left corner in screen coordinates, so the menu opens just below
            // it.
            TPoint corner = ClientToScreen(Point(0, Height()));
            FDropDownMenu->SetPopupComponent(this);
            FDropDownMenu->Popup(corner.x, corner.y);
            AfterMenu();
        }
    }
}

// A quick second click is a press of its own.
void TExplorerButton::WMLButtonDblClk(TMessage& Message) { WMLButtonDown(Message); }

void TExplorerButton::AfterMenu() {
    win::MSG msg;
    // Mouse messages queued while the menu was open are dropped, so the click that closed it does
    // not press buttons again; hot is then taken from where the cursor is.
    while (win::PeekMessage(&msg, nullptr, win::WM_MOUSEFIRST, win::WM_MOUSELAST, win::PM_REMOVE)) {}
    LoseCapture();
    FHot = PointerOver();
    FPressed = false;
    Invalidate();
}

void TExplorerButton::WMLButtonUp(TMessage& Message) {
    if (FPressed) {
        FPressed = false;
        // A grouped button released inside goes down and raises the others; a down one comes up
        // again only when AllowAllUp is set.
        if (FHot && FGroupIndex != 0) {
            if (!FDown) {
                FDown = true;
                RaiseOthersOfGroup();
            } else if (FAllowAllUp) {
                FDown = false;
            }
        }
        LoseCapture();
        if (FHot) {
            FHot = false;
            Invalidate();
            // A button with a drop-down menu fires no click, since its press already opened the
            // menu.
            if (!FDropDownMenu) Click();
        }
    }
    // MouseUp is reported on every release, pressed or not.
    MouseUp(TMouseButton::mbLeft, 0, win::GET_X_LPARAM(Message.LParam), win::GET_Y_LPARAM(Message.LParam));
}

void TExplorerButton::WMRButtonUp(TMessage& Message) {
    TGraphicControl::WMRButtonUp(Message);
    // The base class shows the popup menu; the same cleanup as after the drop-down menu follows.
    if (PopupMenu()) AfterMenu();
}

void TExplorerButton::CMDialogChar(TMessage& Message) {
    // An accelerator plays a press and a release at the button's centre; ProcessMessages between
    // them lets the sunken face paint, and a Result of 1 marks the key as handled.
    if (!IsAccel(unsigned(Message.WParam), Caption()) || !Enabled() || !Visible()) return;
    FHot = true;
    TMessage down{win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MAKELPARAM(Width() / 2, Height() / 2), 0};
    WndProc(down);
    if (Application) Application->ProcessMessages();
    TMessage up{win::WM_LBUTTONUP, 0, win::MAKELPARAM(Width() / 2, Height() / 2), 0};
    WndProc(up);
    if (Application) Application->ProcessMessages();
    if (!PointerOver()) {
        FHot = false;
        Invalidate();
    }
    Message.Result = 1;
}

// --- Painting -------------------------------------------------------------------------------

unsigned TExplorerButton::TextFlags() const {
    // Measuring and drawing the caption both use these flags, so the measured box matches what is
    // drawn.
    unsigned flags = 0;
    switch (FAlignment) {
    case TAlignment::taLeftJustify: flags = win::DT_LEFT; break;
    case TAlignment::taRightJustify: flags = win::DT_RIGHT; break;
    case TAlignment::taCenter: flags = win::DT_CENTER; break;
    }
    if (FWordWrap) flags |= win::DT_WORDBREAK;
    if (FWin95Family) flags |= win::DT_END_ELLIPSIS;
    return flags;
}

void TExplorerButton::DrawCaption(const std::string& Text, TRect R, TColor Colour) {
    win::HDC dc = Canvas()->Handle();
    win::SelectObject(dc, Canvas()->Font()->Handle());
    // A transparent background lets the down pattern show around the letters.
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, ColorToRGB(Colour));
    win::DrawText(dc, Text.c_str(), int(Text.size()), &R, TextFlags());
}

void TExplorerButton::DrawBevel(bool Raised) {
    bool lightFirst = Raised;
    // The lowered style swaps the colours, so such a button looks sunken when hot and raised when
    // pressed.
    if (FBevelStyle == TButtonBevel::bsLowered) lightFirst = !lightFirst;
    TRect r = ClientRect();
    win::Frame3D(Canvas()->Handle(), &r, ColorToRGB(lightFirst ? clBtnHighlight : clBtnShadow),
                 ColorToRGB(lightFirst ? clBtnShadow : clBtnHighlight), 1);
}

void TExplorerButton::DrawTransparentBitmap(TBitmap* Picture, int X, int Y) {
    if (Picture->Empty()) return;
    win::HDC src = Picture->Canvas()->Handle();
    win::HDC dst = Canvas()->Handle();
    // The picture's top-left pixel sets the transparent colour; all other pixels are copied one by
    // one.
    win::COLORREF transparent = win::GetPixel(src, 0, 0);
    for (int y = 0; y < Picture->Height(); ++y)
        for (int x = 0; x < Picture->Width(); ++x) {
            win::COLORREF c = win::GetPixel(src, x, y);
            if (c != transparent) win::SetPixel(dst, X + x, Y + y, c);
        }
}

void TExplorerButton::DrawDisabledImage(TBitmap* Picture, int X, int Y) {
    if (Picture->Empty()) return;
    win::HDC src = Picture->Canvas()->Handle();
    win::HDC dst = Canvas()->Handle();
    win::COLORREF transparent = win::GetPixel(src, 0, 0);
    // The dark half of the picture makes the embossed shape.
    auto dark = [&](int x, int y) {
        win::COLORREF c = win::GetPixel(src, x, y);
        return c != transparent && Sum(c) < 384;
    };
    // The highlight copy is drawn one pixel right and down, then the shadow copy in place on top,
    // which gives the embossed look.
    for (int pass = 0; pass < 2; ++pass) {
        int off = pass == 0 ? 1 : 0;
        win::COLORREF colour = ColorToRGB(pass == 0 ? clBtnHighlight : clBtnShadow);
        for (int y = 0; y < Picture->Height(); ++y)
            for (int x = 0; x < Picture->Width(); ++x)
                if (dark(x, y)) win::SetPixel(dst, X + x + off, Y + y + off, colour);
    }
}

// Draws a downward triangle of rows 7, 5, 3 and 1 pixels wide, centred on X + 3 and starting one
// row above Y.
void TExplorerButton::DrawDropDownMark(int X, int Y, TColor Colour) {
    win::HDC dc = Canvas()->Handle();
    win::COLORREF c = ColorToRGB(Colour);
    for (int row = 0; row < 4; ++row)
        for (int x = row; x < 7 - row; ++x) win::SetPixel(dc, X + x, Y - 1 + row, c);
}

void TExplorerButton::Paint() {
    if (!Visible() && !IsDesigning()) return;
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    const int W = Width(), H = Height();
    win::HDC dc = canvas->Handle();
    win::SelectObject(dc, canvas->Font()->Handle());

    // The pattern goes down first, so bevel, caption and picture are drawn over it.
    if (FDown && FShowDownPattern)
        for (int y = 0; y < H; y += 8)
            for (int x = 0; x < W; x += 8) canvas->Draw(x, y, Pattern());

    std::string text = Caption();
    int w = 0, h = 0, gap = 0;
    // The caption is measured against the width less 4 pixels and capped to it; the 2-pixel gap to
    // the picture applies only when there is text.
    if (!(FOptions & boIconOnly) && !text.empty()) {
        TRect r = Rect(0, 0, W - 4, 0);
        std::string measured = FWordWrap ? text + " " : text;
        win::DrawText(dc, measured.c_str(), int(measured.size()), &r, TextFlags() | win::DT_CALCRECT);
        w = std::min<int>(r.right - r.left, W - 4);
        h = r.bottom - r.top;
        gap = 2;
    }
    const bool mark = (FOptions & boPopupMark) && FDropDownMenu;
    const bool picture = !FBitmap->Empty();
    // The picture's width includes 10 pixels for the mark beside it, so a 16-pixel picture with a
    // mark takes 26.
    const int pw = FBitmap->Width() + (mark ? 10 : 0), ph = FBitmap->Height();
    // With W of 50 and width 26: left gives 3, right gives 21 and centre gives 12.
    auto alignLeft = [&](int width) {
        switch (FAlignment) {
        case TAlignment::taLeftJustify: return 3;
        case TAlignment::taRightJustify: return W - width - 3;
        default: return (W - width) / 2;
        }
    };
    int textLeft = 0, textTop = 0, picLeft = 0, picTop = 0, textW = w;
    if (!picture) {
        if (mark) {
            // Without a picture the mark follows the text, so the text is held to W − 14 to leave
            // room for the mark's 10 pixels.
            textW = std::min(w, W - 14);
            w = textW + 10;
        }
        textTop = (H - h) / 2;
        textLeft = alignLeft(w);
    } else if (FLayout == TButtonLayout::blBitmapTop || FLayout == TButtonLayout::blBitmapBottom) {
        // Picture and text are stacked and the block centred: with H 40, h 13, ph 16 and gap 2,
        // first is 4, so the top-picture layout puts it at 4 and the text at 22.
        int first = (H - h - ph - gap) / 2;
        if (FLayout == TButtonLayout::blBitmapTop) {
            picTop = first;
            textTop = first + ph + gap;
        } else {
            textTop = first;
            picTop = first + h + gap;
        }
        picLeft = alignLeft(pw);
        textLeft = alignLeft(w);
    } else {
        // Side by side the text shrinks so picture, gap and text fit W − 4: with W 50 and pw 16,
        // text is at most 28, total 46, and the centred start is 2.
        w = std::min(w, W - 4 - pw - gap);
        textW = w;
        picTop = (H - ph) / 2;
        textTop = (H - h) / 2;
        int total = pw + gap + w;
        int start = FAlignment == TAlignment::taLeftJustify    ? 3
                    : FAlignment == TAlignment::taRightJustify ? W - 3 - total
                                                               : (W - total) / 2;
        if (FLayout == TButtonLayout::blBitmapLeft) {
            picLeft = start;
            textLeft = start + pw + gap;
        } else {
            textLeft = start;
            picLeft = start + w + gap;
        }
    }

    if (IsDesigning()) {
        // In the designer a black frame shows the bounds of a flat button, which otherwise has no
        // edge until hot.
        canvas->Brush()->SetColor(clBlack);
        canvas->FrameRect(ClientRect());
    }

    TRect box = Rect(textLeft, textTop, textLeft + textW, textTop + h);
    // A wrapped caption is kept at least 5 pixels inside the right edge.
    if (FWordWrap) box.right = std::min<int>(box.right, W - 5);
    auto moved = [](TRect r, int d) {
        win::OffsetRect(&r, d, d);
        return r;
    };
    bool sunken = false;
    // A disabled button shows the DisabledBitmap or else an embossed form of Bitmap, with an
    // etched caption, and returns before the mark is drawn.
    if (!Enabled()) {
        if (FDown) DrawBevel(false);
        if (!FDisabledBitmap->Empty())
            DrawTransparentBitmap(FDisabledBitmap.get(), picLeft, picTop);
        else
            DrawDisabledImage(FBitmap.get(), picLeft, picTop);
        if (h > 0) {
            DrawCaption(text, moved(box, 1), clBtnHighlight);
            DrawCaption(text, box, clBtnShadow);
        }
        return;
    }
    // Sunken while pressed with the pointer inside, or while down; the picture moves one pixel
    // right and down, the caption only with the raised bevel style.
    if ((FPressed && FHot) || FDown) {
        sunken = true;
        DrawBevel(false);
        if (h > 0) DrawCaption(text, moved(box, FBevelStyle == TButtonBevel::bsRaised ? 1 : 0), Font()->Color());
        DrawTransparentBitmap(FBitmap.get(), picLeft + 1, picTop + 1);
    } else {
        if (FHot) DrawBevel(true);
        if (h > 0)
            DrawCaption(text, moved(box, FBevelStyle == TButtonBevel::bsLowered ? 1 : 0),
                        FHot ? Font()->Color() : FUnselectedFontColor);
        TBitmap* shown = FBitmap.get();
        // Out of hover in mono display, NoFocusBitmap is shown when set, else the generated mono
        // copy.
        if (!FHot && (FOptions & boMonoDisplay))
            shown = !FNoFocusBitmap->Empty() ? FNoFocusBitmap.get() : FMonoBitmap.get();
        DrawTransparentBitmap(shown, picLeft, picTop);
    }
    if (mark) {
        // The mark sits 3 pixels right of the picture or text, at its vertical middle, and moves
        // with the sunken face.
        int d = sunken ? 1 : 0;
        if (picture)
            DrawDropDownMark(picLeft + FBitmap->Width() + 3 + d, picTop + ph / 2 + d, Font()->Color());
        else
            DrawDropDownMark(textLeft + textW + 3 + d, textTop + h / 2 + d, Font()->Color());
    }
}

namespace {

// The properties a stored form keeps of the button, besides a control's own; GroupIndex comes
// before Down, which needs it.
struct TRegistration {
    TRegistration() {
        using B = TExplorerButton;
        auto control = ControlProperties<B>();
        // Caption is taken out of the control's list and placed before Options, whose setter reads
        // the caption to build the picture-only hint.
        std::erase_if(control, [](const TPropInfo& p) { return p.Name == "Caption"; });
        RegisterClass<B>(
            "TExplorerButton", "",
            With<B>(
                std::move(control),
                {
                    EnumProperty<B>("Alignment", &B::Alignment, &B::SetAlignment,
                                    {"taLeftJustify", "taRightJustify", "taCenter"})
                        .WithDefault(int(TAlignment::taCenter)),
                    BooleanProperty<B>("AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp).WithDefault(0),
                    EnumProperty<B>("BevelStyle", &B::BevelStyle, &B::SetBevelStyle, {"bsLowered", "bsRaised"})
                        .WithDefault(int(TButtonBevel::bsRaised)),
                    StringProperty<B>("Caption", &B::Caption, &B::SetCaption),
                    IntegerProperty<B>("GroupIndex", &B::GroupIndex, &B::SetGroupIndex).WithDefault(0),
                    BooleanProperty<B>("Down", &B::Down, &B::SetDown).WithDefault(0),
                    EnumProperty<B>("Layout", &B::Layout, &B::SetLayout,
                                    {"blBitmapTop", "blBitmapBottom", "blBitmapLeft", "blBitmapRight"})
                        .WithDefault(0),
                    SetProperty<B>("Options", &B::Options, &B::SetOptions,
                                   {"boMonoDisplay", "boIconOnly", "boPopupMark"})
                        .WithDefault(boMonoDisplay | boPopupMark),
                    EnumProperty<B>("ShadingType", &B::ShadingType, &B::SetShadingType,
                                    {"stLight", "stMedium", "stDark"})
                        .WithDefault(int(TShadingType::stMedium)),
                    BooleanProperty<B>("ShowDownPattern", &B::ShowDownPattern, &B::SetShowDownPattern).WithDefault(1),
                    ColorProperty<B>("UnselectedFontColor", &B::UnselectedFontColor, &B::SetUnselectedFontColor)
                        .WithDefault(clWindowText),
                    BooleanProperty<B>("WordWrap", &B::WordWrap, &B::SetWordWrap).WithDefault(0),
                    ClassProperty<B>("Bitmap", &B::Bitmap),
                    ClassProperty<B>("NoFocusBitmap", &B::NoFocusBitmap),
                    ClassProperty<B>("DisabledBitmap", &B::DisabledBitmap),
                    ComponentProperty<B>("DropDownMenu", &B::DropDownMenu, &B::SetDropDownMenu),
                }));
    }
} registration;

} // namespace

} // namespace libconfig
