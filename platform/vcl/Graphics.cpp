// Fonts, pens, brushes, the canvas and bitmaps over the window system's GDI.
#include "vcl/Graphics.h"

#include "vcl/Streaming.h"

#include "rtl/CodePages.h"
#include "rtl/Paths.h"
#include "rtl/Resources.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <endian.h>
#include <fstream>
#include <iterator>

namespace vcl {

using namespace win;

// Negative values stand for system colours: the low byte is the index handed to GetSysColor. Any
// other value is cut to 24 bits, so 0x02FF0000 comes out as 0x00FF0000.
COLORREF ColorToRGB(TColor Color) {
    if (Color < 0) return GetSysColor(int(Color & 0xFF));
    return COLORREF(Color) & 0x00FFFFFF;
}

// Only the single OnChange listener is told. The canvas sets this listener on its own font, pen
// and brush, so each change reaches the canvas through here.
void TGraphicsObject::Changed() {
    if (OnChange) OnChange(this);
}

// --- TFont ----------------------------------------------------------------------------------

TFont::TFont() {
    // The screen's vertical resolution is read once. Size and SetSize convert between points and
    // pixel heights with it, and a failed or non-positive reading falls back to 96.
    HDC dc = GetDC(nullptr);
    FPixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    if (FPixelsPerInch <= 0) FPixelsPerInch = 96;
    // At 96 ppi, 8 points gives (8 * 96 + 36) / 72 = 11, so the height is set to -11.
    SetSize(8);
    FHandle = nullptr;
}

TFont::~TFont() {
    if (FHandle) DeleteObject(FHandle);
}

// Every field is copied, the resolution included, and Change runs once even if nothing differs, so
// the cached handle is always rebuilt on the next Handle call. A source of another class goes to
// the base Assign.
void TFont::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        FName = f->FName;
        FHeight = f->FHeight;
        FStyle = f->FStyle;
        FColor = f->FColor;
        FPitch = f->FPitch;
        FPixelsPerInch = f->FPixelsPerInch;
        Change();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TFont::Change() {
    // Those told of the change select the old handle out first: a DC refuses to let go of an
    // object still selected into it, and the handle would live on unowned.
    HGDIOBJ old = FHandle;
    // The handle is cleared before the listeners run, so a listener that asks for Handle during
    // the notification gets a fresh font built from the new values.
    FHandle = nullptr;
    Changed();
    // The old handle is deleted only after the listeners have selected it out of their DCs.
    if (old) DeleteObject(old);
}

// An empty name is ignored, so a font always keeps some face name.
void TFont::SetName(const std::string& Value) {
    if (Value.empty() || Value == FName) return;
    FName = Value;
    Change();
}

int TFont::Size() const {
    // Rounded as the class library does: -Height * 72 / ppi, to the nearest point.
    const int ppi = FPixelsPerInch > 0 ? FPixelsPerInch : 96;
    // Example: height -11 at 96 ppi gives (792 + 48) / 96 = 8, which matches the value SetSize(8)
    // was given.
    return int((-FHeight * 72 + ppi / 2) / ppi);
}

// Heights beyond what any screen or page shows are kept to it, so that no size overflows.
constexpr int kMaxFontHeight = 16384;

void TFont::SetSize(int Value) {
    // Here 36 is half of 72, so the result is rounded to the nearest pixel. The 64-bit product
    // keeps a huge point size from overflowing before the clamp. For example, 10 points at 120 ppi
    // gives (1200 + 36) / 72 = 17, stored as -17.
    const std::int64_t height = (std::int64_t(Value) * (FPixelsPerInch > 0 ? FPixelsPerInch : 96) + 36) / 72;
    SetHeight(-int(std::clamp<std::int64_t>(height, -kMaxFontHeight, kMaxFontHeight)));
}

void TFont::SetHeight(int Value) {
    // Per LOGFONT, a negative height is the character height and a positive one the cell height. A
    // value that is still equal after clamping changes nothing.
    Value = std::clamp(Value, -kMaxFontHeight, kMaxFontHeight);
    if (Value == FHeight) return;
    FHeight = Value;
    Change();
}

void TFont::SetStyle(TFontStyles Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Change();
}

void TFont::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    // Only Changed runs, and the handle is kept. The canvas still unselects its font on this, so
    // its next Require selects the font again and applies the new text colour with SetTextColor.
    Changed(); // the colour is not part of the GDI font
}

void TFont::SetPitch(TFontPitch Value) {
    if (Value == FPitch) return;
    FPitch = Value;
    Change();
}

HFONT TFont::Handle() {
    // The GDI font is built lazily from the fields, and each style flag maps onto its own LOGFONT
    // field.
    if (!FHandle) {
        LOGFONT lf;
        lf.lfHeight = FHeight;
        lf.lfWeight = (FStyle & fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (FStyle & fsItalic) ? 1 : 0;
        lf.lfUnderline = (FStyle & fsUnderline) ? 1 : 0;
        lf.lfStrikeOut = (FStyle & fsStrikeOut) ? 1 : 0;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = DEFAULT_QUALITY;
        lf.lfPitchAndFamily = FPitch == TFontPitch::fpFixed      ? FIXED_PITCH
                              : FPitch == TFontPitch::fpVariable ? VARIABLE_PITCH
                                                                 : DEFAULT_PITCH;
        // Face names longer than the LOGFONT field allows are cut to fit it.
        std::strncpy(lf.lfFaceName, FName.c_str(), LF_FACESIZE - 1);
        FHandle = CreateFontIndirect(&lf);
        // On failure FHandle stays empty, so the next call tries again.
        if (!FHandle) throw EOutOfResources("Out of system resources");
    }
    return FHandle;
}

// --- TPen -----------------------------------------------------------------------------------

TPen::~TPen() {
    if (FHandle) DeleteObject(FHandle);
}

// The mode is copied as well. Change runs even when every value is equal, so the pen handle is
// always rebuilt.
void TPen::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TPen*>(Source)) {
        FColor = p->FColor;
        FWidth = p->FWidth;
        FStyle = p->FStyle;
        FMode = p->FMode;
        Change();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TPen::Change() {
    // Those told of the change select the old handle out first: a DC refuses to let go of an
    // object still selected into it, and the handle would live on unowned.
    HGDIOBJ old = FHandle;
    FHandle = nullptr;
    Changed();
    if (old) DeleteObject(old);
}

void TPen::SetColor(TColor Value) {
    if (Value != FColor) {
        FColor = Value;
        Change();
    }
}
void TPen::SetWidth(int Value) {
    // Negative widths are ignored, and the old width stays.
    if (Value != FWidth && Value >= 0) {
        FWidth = Value;
        Change();
    }
}
void TPen::SetStyle(TPenStyle Value) {
    if (Value != FStyle) {
        FStyle = Value;
        Change();
    }
}
void TPen::SetMode(TPenMode Value) {
    // The mode is a raster operation set on the DC in Require, not part of the GDI pen. So the
    // handle is kept, and Changed only makes the canvas unselect the pen, which makes the next
    // Require set the new ROP2.
    if (Value != FMode) {
        FMode = Value;
        Changed();
    }
}

HPEN TPen::Handle() {
    if (!FHandle) {
        // The table is indexed by the TPenStyle value, so its order must follow the enum's.
        static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        FHandle = CreatePen(styles[int(FStyle)], FWidth, ColorToRGB(FColor));
        if (!FHandle) throw EOutOfResources("Out of system resources");
    }
    return FHandle;
}

// --- TBrush ---------------------------------------------------------------------------------

TBrush::~TBrush() {
    if (FHandle) DeleteObject(FHandle);
}

void TBrush::Assign(TPersistent* Source) {
    if (auto* b = dynamic_cast<TBrush*>(Source)) {
        FColor = b->FColor;
        FStyle = b->FStyle;
        // Only the pointer is copied, so both brushes then use the same TBitmap object.
        FBitmap = b->FBitmap;
        Change();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TBrush::Change() {
    // Those told of the change select the old handle out first: a DC refuses to let go of an
    // object still selected into it, and the handle would live on unowned.
    HGDIOBJ old = FHandle;
    FHandle = nullptr;
    Changed();
    if (old) DeleteObject(old);
}

void TBrush::SetColor(TColor Value) {
    // A clear brush given a colour becomes solid even when the colour is unchanged. For example,
    // SetColor(clRed) on a clear red brush still makes it solid and rebuilds the handle.
    if (Value == FColor && FStyle != TBrushStyle::bsClear) return;
    FColor = Value;
    if (FStyle == TBrushStyle::bsClear) FStyle = TBrushStyle::bsSolid;
    Change();
}
void TBrush::SetStyle(TBrushStyle Value) {
    if (Value != FStyle) {
        FStyle = Value;
        Change();
    }
}
void TBrush::SetBitmap(TBitmap* Value) {
    // There is no equality test, so setting the same bitmap again still rebuilds the brush handle
    // from the bitmap's current picture.
    FBitmap = Value;
    Change();
}

HBRUSH TBrush::Handle() {
    if (!FHandle) {
        // A non-empty bitmap wins over colour and style and gives a pattern brush.
        if (FBitmap && !FBitmap->Empty()) {
            FHandle = CreatePatternBrush(FBitmap->Handle());
        } else {
            LOGBRUSH lb;
            lb.lbColor = ColorToRGB(FColor);
            switch (FStyle) {
            case TBrushStyle::bsSolid: lb.lbStyle = BS_SOLID; break;
            case TBrushStyle::bsClear: lb.lbStyle = BS_NULL; break;
            // The hatch number is the style's distance from bsHorizontal. So the hatched styles
            // must follow bsHorizontal in the enum, in the window system's hatch order.
            default: lb.lbStyle = BS_HATCHED; lb.lbHatch = std::uintptr_t(int(FStyle) - int(TBrushStyle::bsHorizontal));
            }
            FHandle = CreateBrushIndirect(&lb);
        }
        if (!FHandle) throw EOutOfResources("Out of system resources");
    }
    return FHandle;
}

// --- TCanvas --------------------------------------------------------------------------------

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
    // A changed object's handle is about to be deleted: the DC gets back what it had before.
    FFont->OnChange = [this](TObject*) { Unselect(stFont, FOldFont); };
    FPen->OnChange = [this](TObject*) { Unselect(stPen, FOldPen); };
    FBrush->OnChange = [this](TObject*) { Unselect(stBrush, FOldBrush); };
}

// The DC gets its own objects back in the destructor body. The font, pen and brush members are
// destroyed only after it, so their handles are no longer selected when they are deleted.
TCanvas::~TCanvas() { SetHandle(nullptr); }

// CreateHandle is virtual, and the bitmap canvas makes its memory DC there. If no DC results,
// drawing is refused with an exception.
HDC TCanvas::DeviceHandle() {
    if (!FHandle) CreateHandle();
    if (!FHandle) throw EInvalidGraphicOperation("Canvas does not allow drawing");
    return FHandle;
}

HDC TCanvas::Handle() {
    // The handle given out holds the canvas's font, pen and brush, so that drawing on it straight
    // through the window system uses them.
    HDC dc = DeviceHandle();
    // When the brush is already selected, the background colour and mode are left as they are
    // rather than set again.
    if (!(FSelected & stBrush)) Require(stBrush);
    Require(stFont | stPen);
    return dc;
}

void TCanvas::SetHandle(HDC Value) {
    // Before it moves to another DC, the canvas puts the old DC's own objects back, so none of its
    // handles stays selected in a DC it no longer tracks.
    if (Value == FHandle) return;
    Deselect();
    FHandle = Value;
}

// The originals are restored in font, pen, brush order. The records are cleared even when there is
// no DC, so the next Require starts fresh.
void TCanvas::Deselect() {
    if (FHandle) {
        if (FOldFont) SelectObject(FHandle, FOldFont);
        if (FOldPen) SelectObject(FHandle, FOldPen);
        if (FOldBrush) SelectObject(FHandle, FOldBrush);
    }
    FOldFont = FOldPen = FOldBrush = nullptr;
    FSelected = 0;
}

void TCanvas::Unselect(unsigned State, HGDIOBJ Old) {
    // Only the one original is put back, and FOld* is kept. The next Require then selects the new
    // object but keeps the first original for Deselect.
    if ((FSelected & State) && FHandle && Old) SelectObject(FHandle, Old);
    FSelected &= ~State;
}

void TCanvas::Require(unsigned State) {
    HDC dc = DeviceHandle();
    if ((State & stFont) && !(FSelected & stFont)) {
        HGDIOBJ old = SelectObject(dc, FFont->Handle());
        // Only the first SelectObject answers the DC's own object. Later ones answer the canvas's
        // previous handle, which must not be restored at the end.
        if (!FOldFont) FOldFont = old;
        SetTextColor(dc, ColorToRGB(FFont->Color()));
        FSelected |= stFont;
    }
    if ((State & stPen) && !(FSelected & stPen)) {
        HGDIOBJ old = SelectObject(dc, FPen->Handle());
        if (!FOldPen) FOldPen = old;
        // The table is indexed by the TPenMode value, so its order must follow the enum's.
        static const int rops[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                                   R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                   R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                                   R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
        SetROP2(dc, rops[int(FPen->Mode())]);
        FSelected |= stPen;
    }
    if (State & stBrush) {
        // The background colour and mode follow the brush each time: text may have changed them.
        if (!(FSelected & stBrush)) {
            HGDIOBJ old = SelectObject(dc, FBrush->Handle());
            if (!FOldBrush) FOldBrush = old;
            FSelected |= stBrush;
        }
        SetBkColor(dc, ColorToRGB(FBrush->Color()));
        // Every style but bsSolid, hatches included, draws text and hatches transparent, so what
        // lies beneath shows through the gaps.
        SetBkMode(dc, FBrush->Style() == TBrushStyle::bsSolid ? OPAQUE : TRANSPARENT);
    }
}

// Each drawing method calls Changing before it draws and Changed after. MoveTo, PenPos and the
// text measures draw nothing and call neither.
void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}
void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

TPoint TCanvas::PenPos() {
    TPoint p;
    // Going through Handle selects the canvas's font, pen and brush into the DC as a side effect.
    GetCurrentPositionEx(Handle(), &p);
    return p;
}

TColor TCanvas::Pixels(int X, int Y) {
    // GetPixel answers CLR_INVALID, for example outside the clipping region, and this turns it
    // into -1.
    COLORREF c = GetPixel(Handle(), X, Y);
    return c == CLR_INVALID ? TColor(-1) : TColor(c);
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
    Changing();
    SetPixel(Handle(), X, Y, ColorToRGB(Value));
    Changed();
}

void TCanvas::MoveTo(int X, int Y) { MoveToEx(Handle(), X, Y, nullptr); }

void TCanvas::LineTo(int X, int Y) {
    Changing();
    Require(stPen | stBrush);
    // Require has already made the DC through DeviceHandle, so FHandle can be used directly.
    win::LineTo(FHandle, X, Y);
    Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    Changing();
    Require(stPen | stBrush);
    // The pen draws the outline and the selected brush fills the inside.
    win::Rectangle(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    Changing();
    Require(stPen | stBrush);
    win::Ellipse(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::FillRect(const TRect& Rect) {
    Changing();
    Require(stBrush);
    // FillRect takes the brush handle as an argument and, as GDI does, leaves out the right and
    // bottom edges.
    win::FillRect(FHandle, &Rect, FBrush->Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& Rect) {
    Changing();
    Require(stBrush);
    // The one-unit border is drawn with the brush, not the pen.
    win::FrameRect(FHandle, &Rect, FBrush->Handle());
    Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
    // An empty point list draws nothing and sends no change notices.
    if (Points.empty()) return;
    Changing();
    Require(stPen | stBrush);
    win::Polygon(FHandle, Points.data(), int(Points.size()));
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
    if (Points.empty()) return;
    Changing();
    Require(stPen | stBrush);
    win::Polyline(FHandle, Points.data(), int(Points.size()));
    Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
    Changing();
    Require(stFont | stBrush);
    // The bytes go out as they are. The brush's background colour and mode decide whether the
    // character cells are filled.
    win::TextOut(FHandle, X, Y, Text.data(), int(Text.size()));
    Changed();
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const std::string& Text) {
    Changing();
    Require(stFont | stBrush);
    // ETO_CLIPPED keeps the text inside Rect. ETO_OPAQUE fills Rect with the background colour
    // only for a solid brush, to match the mode Require set.
    UINT options = ETO_CLIPPED | (FBrush->Style() == TBrushStyle::bsSolid ? ETO_OPAQUE : 0);
    ExtTextOut(FHandle, X, Y, options, &Rect, Text.data(), UINT(Text.size()), nullptr);
    Changed();
}

win::SIZE TCanvas::TextExtent(const std::string& Text) {
    // Only the font is needed to measure text, and nothing is drawn.
    Require(stFont);
    win::SIZE s;
    GetTextExtentPoint32(FHandle, Text.data(), int(Text.size()), &s);
    return s;
}

int TCanvas::TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
int TCanvas::TextHeight(const std::string& Text) { return TextExtent(Text).cy; }

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    Changing();
    // The size comes from the graphic itself. For example, a 32 x 32 graphic drawn at (10, 20)
    // fills (10, 20, 42, 52).
    Graphic->Draw(this, Rect(X, Y, X + Graphic->Width(), Y + Graphic->Height()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    Changing();
    // The graphic is scaled to fill Rect.
    Graphic->Draw(this, Rect);
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
    Changing();
    Require(stBrush);
    // The source canvas's Handle also selects its own objects. StretchBlt scales when the sizes
    // differ, so a 50 x 50 Source into a 100 x 100 Dest is doubled.
    HDC src = Canvas->Handle();
    StretchBlt(FHandle, Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, src, Source.left,
               Source.top, Source.right - Source.left, Source.bottom - Source.top, FCopyMode);
    Changed();
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
    // While copying, every pixel of Color in the Source part of the bitmap is replaced by the
    // canvas brush, and the result is scaled to Dest.
    if (!Bitmap || Bitmap->Empty()) return;
    Changing();
    Require(stBrush);
    int w = Dest.right - Dest.left, h = Dest.bottom - Dest.top;
    int sw = Source.right - Source.left, sh = Source.bottom - Source.top;
    HDC src = Bitmap->Canvas()->Handle();
    // A mask with 1 where the bitmap has Color, then: picture where 0, brush where 1.
    HDC maskDC = CreateCompatibleDC(nullptr);
    HBITMAP mask = CreateBitmap(sw, sh, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDC, mask);
    // When a colour DC is blitted to a monochrome one, pixels equal to the source's background
    // colour become 1 and all others 0. So the background colour is set to Color for the copy and
    // put back after it.
    COLORREF oldBk = SetBkColor(src, ColorToRGB(Color));
    BitBlt(maskDC, 0, 0, sw, sh, src, Source.left, Source.top, SRCCOPY);
    SetBkColor(src, oldBk);
    HDC tmpDC = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    // The scaled picture is built in a screen-compatible bitmap of Dest's size, so the final step
    // is a single plain copy.
    HBITMAP tmp = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldTmp = SelectObject(tmpDC, tmp);
    StretchBlt(tmpDC, 0, 0, w, h, src, Source.left, Source.top, sw, sh, SRCCOPY);
    HGDIOBJ oldBrush = SelectObject(tmpDC, FBrush->Handle());
    // When a monochrome bitmap is blitted onto a colour one, 0 bits take the text colour and 1
    // bits the background. Black and white make the stretched mask all-zero or all-one per pixel.
    SetTextColor(tmpDC, RGB(0, 0, 0));
    SetBkColor(tmpDC, RGB(255, 255, 255));
    // Where the mask is 1 the brush, elsewhere the picture: (P & M) | (D & ~M).
    StretchBlt(tmpDC, 0, 0, w, h, maskDC, 0, 0, sw, sh, 0x00E20746);
    SelectObject(tmpDC, oldBrush);
    // The composed result reaches the canvas in one blit.
    BitBlt(FHandle, Dest.left, Dest.top, w, h, tmpDC, 0, 0, SRCCOPY);
    // Each temporary DC gets its own bitmap back before the bitmaps and DCs are deleted, because
    // GDI will not delete a bitmap still selected into a DC.
    SelectObject(tmpDC, oldTmp);
    DeleteObject(tmp);
    DeleteDC(tmpDC);
    SelectObject(maskDC, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDC);
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& Rect) {
    Changing();
    Require(stBrush);
    // The rectangle is drawn by XOR, so drawing it twice with the same rectangle removes it.
    win::DrawFocusRect(FHandle, &Rect);
    Changed();
}

// --- TGraphic, TBitmap ----------------------------------------------------------------------

void TGraphic::Changed() {
    if (OnChange) OnChange(this);
}

// A canvas over a memory DC that holds its owner bitmap. The DC is made only on first use through
// DeviceHandle.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* Owner) : FBitmap(Owner) {}
    ~TBitmapCanvas() override { FreeContext(); }
    void FreeContext() {
        // SetHandle(nullptr) first restores the font, pen and brush originals. Then the DC's own
        // bitmap goes back in, so the image is no longer selected and can be deleted or selected
        // elsewhere.
        HDC dc = HandleAllocated() ? Handle() : nullptr;
        if (!dc) return;
        SetHandle(nullptr);
        if (FOld) SelectObject(dc, FOld);
        FOld = nullptr;
        DeleteDC(dc);
    }

protected:
    void CreateHandle() override {
        HDC dc = CreateCompatibleDC(nullptr);
        if (!dc) throw EOutOfResources("Out of system resources");
        // An empty bitmap grows to 1 x 1 so that there is something to select.
        if (FBitmap->Empty()) FBitmap->SetSize(1, 1);
        // FOld keeps the DC's default bitmap for FreeContext.
        FOld = SelectObject(dc, FBitmap->Handle());
        SetHandle(dc);
    }

private:
    TBitmap* FBitmap;
    HGDIOBJ FOld = nullptr;
};

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() { FreeImage(); }

void TBitmap::FreeImage() {
    // The context is freed first because GDI will not delete a bitmap still selected into a DC.
    // FWidth and FHeight are kept, so Handle can rebuild a blank image of the same size.
    if (FCanvas) static_cast<TBitmapCanvas*>(FCanvas.get())->FreeContext();
    if (FHandle) DeleteObject(FHandle);
    FHandle = nullptr;
}

// A new image is made, filled white, and as much of the old picture as fits is copied into its
// top-left corner. For example, going from 100 x 50 to 60 x 80 copies 60 x 50, and rows 50 to 79
// stay white.
void TBitmap::Rebuild(int AWidth, int AHeight, bool AMono) {
    HBITMAP made = nullptr;
    if (AWidth > 0 && AHeight > 0) {
        if (AMono) {
            made = CreateBitmap(AWidth, AHeight, 1, 1, nullptr);
        } else {
            HDC screen = GetDC(nullptr);
            made = CreateCompatibleBitmap(screen, AWidth, AHeight);
            ReleaseDC(nullptr, screen);
        }
        if (!made) throw EOutOfResources("Out of system resources");
        // Keep what fits of the old picture, the rest white.
        HDC dst = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dst, made);
        PatBlt(dst, 0, 0, AWidth, AHeight, WHITENESS);
        if (FHandle) {
            // The old bitmap may be selected into the canvas's DC, and a bitmap can be selected
            // into only one DC at a time. So that DC is used as the source, and a temporary DC is
            // made only when there is none.
            HDC src = FCanvas && FCanvas->HandleAllocated() ? FCanvas->Handle() : nullptr;
            HDC own = nullptr;
            HGDIOBJ srcOld = nullptr;
            if (!src) {
                own = src = CreateCompatibleDC(nullptr);
                srcOld = SelectObject(own, FHandle);
            }
            BitBlt(dst, 0, 0, std::min(AWidth, FWidth), std::min(AHeight, FHeight), src, 0, 0, SRCCOPY);
            if (own) {
                SelectObject(own, srcOld);
                DeleteDC(own);
            }
        }
        SelectObject(dst, old);
        DeleteDC(dst);
    }
    // The old image and its canvas DC are freed only after the copy. The next use of the canvas
    // makes a DC over the new bitmap.
    FreeImage();
    FHandle = made;
    // With a zero side nothing is made, so both sizes become 0.
    FWidth = made ? AWidth : 0;
    FHeight = made ? AHeight : 0;
    FMonochrome = AMono;
    Changed();
}

void TBitmap::SetSize(int AWidth, int AHeight) {
    if (AWidth < 0 || AHeight < 0) throw EInvalidGraphic("Invalid bitmap size");
    // A zero size empties the bitmap. For example, SetSize(0, 10) leaves Width and Height both 0.
    if (AWidth == FWidth && AHeight == FHeight) return;
    Rebuild(AWidth, AHeight, FMonochrome);
}

void TBitmap::SetMonochrome(bool Value) {
    if (Value == FMonochrome) return;
    // An empty bitmap only records the flag, and the next Rebuild uses it. Otherwise Rebuild
    // converts the picture by copying it.
    if (Empty()) {
        FMonochrome = Value;
        return;
    }
    Rebuild(FWidth, FHeight, Value);
}

TColor TBitmap::TransparentColor() {
    if (FTransparentColor != clDefault) return FTransparentColor;
    if (Empty()) return clDefault;
    // With no colour set, the colour of the bottom-left pixel is used. Reading it makes the canvas
    // DC if there is none yet.
    return Canvas()->Pixels(0, FHeight - 1);
}

TCanvas* TBitmap::Canvas() {
    if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(this);
    return FCanvas.get();
}

HBITMAP TBitmap::Handle() {
    // A handle freed while the sizes were kept comes back as a blank white image.
    if (!FHandle && FWidth > 0 && FHeight > 0) Rebuild(FWidth, FHeight, FMonochrome);
    return FHandle;
}

void TBitmap::SetHandle(HBITMAP Value) {
    if (Value == FHandle) return;
    BITMAP info;
    // The bitmap then belongs to this object and FreeImage deletes it. Its size and bit depth come
    // from GetObject, and a handle GetObject rejects throws before anything is changed.
    if (Value && GetObject(Value, sizeof info, &info) == 0) throw EInvalidGraphic("Invalid bitmap");
    FreeImage();
    FHandle = Value;
    FWidth = Value ? info.bmWidth : 0;
    FHeight = Value ? info.bmHeight : 0;
    FMonochrome = Value && info.bmBitsPixel == 1;
    Changed();
}

HBITMAP TBitmap::ReleaseHandle() {
    // The caller then owns the handle. The sizes are zeroed so that Handle does not build a new
    // one.
    if (FCanvas) static_cast<TBitmapCanvas*>(FCanvas.get())->FreeContext();
    HBITMAP h = FHandle;
    FHandle = nullptr;
    FWidth = FHeight = 0;
    return h;
}

void TBitmap::Assign(TPersistent* Source) {
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        // Assigning a bitmap to itself changes nothing. An empty source leaves this bitmap empty,
        // with the source's monochrome flag.
        if (b == this) return;
        FTransparentColor = b->FTransparentColor;
        if (b->Empty()) {
            FreeImage();
            FWidth = FHeight = 0;
            FMonochrome = b->FMonochrome;
            Changed();
            return;
        }
        // With no handle left, Rebuild starts from plain white at the source's size, and the copy
        // below then fills in the pixels.
        FreeImage();
        FWidth = FHeight = 0;
        FMonochrome = b->FMonochrome;
        Rebuild(b->FWidth, b->FHeight, b->FMonochrome);
        // Each bitmap blits through its own memory DC.
        BitBlt(Canvas()->Handle(), 0, 0, FWidth, FHeight, b->Canvas()->Handle(), 0, 0, SRCCOPY);
        return;
    }
    TGraphic::Assign(Source);
}

void TBitmap::LoadFromBytes(const void* Data, std::size_t Size) {
    const auto* p = static_cast<const unsigned char*>(Data);
    auto u16 = [&](std::size_t at) { return unsigned(p[at]) | (unsigned(p[at + 1]) << 8); };
    auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at)) | (std::uint32_t(u16(at + 2)) << 16); };
    // The bytes are read by hand as little-endian. At least 54 bytes are needed: the 14-byte file
    // header and a 40-byte BITMAPINFOHEADER.
    if (!p || Size < 54 || p[0] != 'B' || p[1] != 'M') throw EInvalidGraphic("Bitmap image is not valid");
    // The offsets follow the BMP layout: 10 is where the pixels start, 14 the info header size, 18
    // and 22 the width and height, 28 the bits per pixel, 30 the compression and 46 the colours
    // used.
    std::uint32_t bitsAt = u32(10), headerSize = u32(14);
    std::int32_t width = std::int32_t(u32(18)), height = std::int32_t(u32(22));
    unsigned bpp = u16(28), compression = u32(30), used = u32(46);
    // A negative height, which means rows stored top-down, is accepted. Only uncompressed images
    // with these depths load.
    if (headerSize < 40 || width <= 0 || height == 0 || compression != BI_RGB ||
        (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32))
        throw EInvalidGraphic("Bitmap image is not valid");
    // For example, a 4-bit image with 0 colours used has a 16-entry palette.
    std::size_t colours = bpp <= 8 ? (used ? used : (1u << bpp)) : 0;
    // Rows are padded to 4 bytes. For example, 10 pixels at 24 bits need 30 bytes and take 32.
    std::size_t rowBytes = ((std::size_t(width) * bpp + 31) / 32) * 4;
    std::size_t rows = std::size_t(height < 0 ? -std::int64_t(height) : height);
    // bitsAt is checked against Size first, so Size - bitsAt cannot wrap around.
    if (14 + headerSize + colours * 4 > Size || bitsAt > Size || Size - bitsAt < rowBytes * rows)
        throw EInvalidGraphic("Bitmap image is not valid");
    // The vector is zero-filled, so every header field not set here is 0.
    std::vector<unsigned char> infoBytes(sizeof(BITMAPINFO) + colours * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(infoBytes.data());
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biBitCount = WORD(bpp);
    info->bmiHeader.biClrUsed = DWORD(colours);
    // The palette follows the info header at its stated size, so files with larger headers still
    // find their colours.
    std::memcpy(info->bmiColors, p + 14 + headerSize, colours * 4);
    HDC screen = GetDC(nullptr);
    HBITMAP made = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, p + bitsAt, info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (!made) throw EInvalidGraphic("Bitmap image is not valid");
    // The new handle is taken over only after the checks and CreateDIBitmap succeed, so a bad file
    // leaves the old image in place.
    SetHandle(made);
}

void TBitmap::LoadFromFile(const std::string& FileName) {
    // The whole file is read into memory and parsed by LoadFromBytes.
    std::ifstream in(rtl::HostPath(FileName), std::ios::binary);
    if (!in) throw rtl::EFOpenError("Cannot open file " + FileName);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LoadFromBytes(bytes.data(), bytes.size());
}

void TBitmap::LoadFromResourceName(void* Instance, const std::string& ResName) {
    std::string_view data = rtl::LoadBitmapData(static_cast<rtl::HMODULE>(Instance), rtl::TResId(ResName));
    // Empty resource data is treated as a resource that is not there.
    if (data.empty()) throw rtl::EResNotFound("Resource " + ResName + " not found");
    LoadFromBytes(data.data(), data.size());
}

void TBitmap::LoadFromResourceID(void* Instance, int ResID) {
    std::string_view data = rtl::LoadBitmapData(static_cast<rtl::HMODULE>(Instance), rtl::TResId(ResID));
    if (data.empty()) throw rtl::EResNotFound("Resource " + std::to_string(ResID) + " not found");
    LoadFromBytes(data.data(), data.size());
}

std::string TBitmap::SaveToBytes() {
    // An empty bitmap saves as no bytes at all. WriteData then writes a length of 0, and ReadData
    // turns that back into an empty bitmap.
    if (Empty()) return {};
    const int w = FWidth, h = FHeight;
    // Only 1-bit and 24-bit files are written.
    const unsigned bpp = FMonochrome ? 1 : 24;
    const std::size_t rowBytes = ((std::size_t(w) * bpp + 31) / 32) * 4;
    const std::size_t colours = FMonochrome ? 2 : 0;
    // The rows come out bottom-up as 24-bit BGR; a monochrome picture is packed to bits.
    BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biBitCount = 24;
    const std::size_t rgbRow = ((std::size_t(w) * 24 + 31) / 32) * 4;
    std::vector<unsigned char> rgb(rgbRow * std::size_t(h));
    HDC screen = GetDC(nullptr);
    int got = GetDIBits(screen, Handle(), 0, UINT(h), rgb.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (got <= 0) throw EInvalidGraphic("Bitmap image is not valid");
    // The output buffer is zero-filled, so monochrome packing only has to set the 1 bits.
    std::vector<unsigned char> bits(rowBytes * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const unsigned char* in = &rgb[std::size_t(y) * rgbRow];
        unsigned char* out = &bits[std::size_t(y) * rowBytes];
        if (!FMonochrome) {
            std::memcpy(out, in, std::size_t(w) * 3);
            continue;
        }
        // Any pixel that is not black counts as white. Pixel x goes to byte x / 8, bit 7 - x % 8,
        // so x = 10 sets 0x20 in byte 1.
        for (int x = 0; x < w; ++x)
            if (in[x * 3] | in[x * 3 + 1] | in[x * 3 + 2]) out[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
    // The pixel data starts at offset 54 for 24-bit files, and at 62 for monochrome ones after the
    // two-entry palette.
    const std::size_t bitsAt = 14 + 40 + colours * 4, size = bitsAt + bits.size();
    std::string file(size, '\0');
    auto put16 = [&](std::size_t at, unsigned v) {
        file[at] = char(v & 0xFF);
        file[at + 1] = char((v >> 8) & 0xFF);
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    file[0] = 'B';
    file[1] = 'M';
    // The fields written go to the same offsets that LoadFromBytes reads.
    put32(2, std::uint32_t(size));
    put32(10, std::uint32_t(bitsAt));
    put32(14, 40);
    put32(18, std::uint32_t(w));
    put32(22, std::uint32_t(h));
    put16(26, 1);
    put16(28, bpp);
    put32(34, std::uint32_t(bits.size()));
    put32(46, std::uint32_t(colours));
    if (FMonochrome) put32(54 + 4, 0x00FFFFFF); // black, then white
    std::memcpy(&file[bitsAt], bits.data(), bits.size());
    return file;
}

void TBitmap::ReadData(rtl::TStream& Stream) {
    std::uint32_t size = 0;
    // Each image is stored as a 4-byte little-endian length followed by the BMP file bytes.
    if (Stream.Size() - Stream.Position() < 4 || Stream.Read(&size, 4) != 4)
        throw EInvalidGraphic("Bitmap image is not valid");
    size = le32toh(size);
    // The length is checked against what is left in the stream before anything is allocated.
    if (std::int64_t(size) > Stream.Size() - Stream.Position()) throw EInvalidGraphic("Bitmap image is not valid");
    if (size == 0) {
        // A length of 0 gives an empty bitmap, to match SaveToBytes.
        SetHandle(nullptr);
        return;
    }
    std::string bytes(size, '\0');
    if (Stream.Read(bytes.data(), size) != std::int64_t(size)) throw EInvalidGraphic("Bitmap image is not valid");
    LoadFromBytes(bytes.data(), bytes.size());
}

void TBitmap::WriteData(rtl::TStream& Stream) {
    std::string bytes = SaveToBytes();
    // htole32 keeps the prefix little-endian on any host, to match the le32toh in ReadData.
    std::uint32_t size = htole32(std::uint32_t(bytes.size()));
    Stream.Write(&size, 4);
    Stream.Write(bytes.data(), std::int64_t(bytes.size()));
}

void TBitmap::DefineProperties(TFiler* Filer) {
    // The last argument makes the data stored only for a non-empty bitmap.
    Filer->DefineBinaryProperty(
        "Data", [this](rtl::TStream& Stream) { ReadData(Stream); }, [this](rtl::TStream& Stream) { WriteData(Stream); },
        !Empty());
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& R) {
    // The whole bitmap is scaled into R with the target canvas's copy mode.
    HDC src = Canvas()->Handle();
    HDC dst = ACanvas->Handle();
    StretchBlt(dst, R.left, R.top, R.right - R.left, R.bottom - R.top, src, 0, 0, FWidth, FHeight, ACanvas->CopyMode());
}

// --- TIcon ----------------------------------------------------------------------------------

TIcon::TIcon() = default;

TIcon::~TIcon() { FreeHandle(); }

void TIcon::FreeHandle() {
    // Icons are freed with DestroyIcon, not DeleteObject.
    if (FHandle) DestroyIcon(FHandle);
    FHandle = nullptr;
}

void TIcon::Assign(TPersistent* Source) {
    if (auto* icon = dynamic_cast<TIcon*>(Source)) {
        if (icon == this) return;
        FreeHandle();
        // The file bytes and the decoded bits are copied, and the handle is rebuilt lazily by
        // Handle.
        FData = icon->FData;
        FWidth = icon->FWidth;
        FHeight = icon->FHeight;
        FColourBits = icon->FColourBits;
        FMaskBits = icon->FMaskBits;
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

void TIcon::LoadFromBytes(const void* Data, std::size_t Size) {
    const auto* p = static_cast<const unsigned char*>(Data);
    auto invalid = [] { throw EInvalidGraphic("Icon image is not valid"); };
    auto u16 = [&](std::size_t at) { return unsigned(p[at]) | (unsigned(p[at + 1]) << 8); };
    auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at)) | (std::uint32_t(u16(at + 2)) << 16); };
    // The ICO layout is a 6-byte header (reserved 0, type 1, image count) followed by 16-byte
    // directory entries. A file with no images is refused.
    if (!p || Size < 6 || u16(0) != 0 || u16(2) != 1 || u16(4) == 0) invalid();
    const unsigned count = u16(4);
    if (Size < 6 + std::size_t(count) * 16) invalid();
    // The 32 x 32 image when there is one, else the first.
    std::size_t entry = 6;
    for (unsigned i = 0; i < count; ++i)
        if (p[6 + i * 16] == 32 && p[6 + i * 16 + 1] == 32) {
            entry = 6 + std::size_t(i) * 16;
            break;
        }
    // Entry offset 8 holds the image's length and offset 12 its position. The check below tests at
    // against Size first so that Size - at cannot wrap around.
    const std::size_t at = u32(entry + 12), length = u32(entry + 8);
    if (at >= Size || length > Size - at || length < 40) invalid();
    const unsigned char* img = p + at;
    auto i16 = [&](std::size_t o) { return unsigned(img[o]) | (unsigned(img[o + 1]) << 8); };
    auto i32 = [&](std::size_t o) { return std::uint32_t(i16(o)) | (std::uint32_t(i16(o + 2)) << 16); };
    const std::uint32_t header = i32(0);
    // The header's height covers the colour image and the AND mask together, so it must be even
    // and is halved.
    const std::int32_t width = std::int32_t(i32(4)), doubled = std::int32_t(i32(8));
    const unsigned bpp = i16(14), compression = i32(16), used = i32(32);
    if (header < 40 || header > length || width <= 0 || width > 256 || doubled <= 0 || doubled % 2 ||
        doubled / 2 > 256 || compression != BI_RGB || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32))
        invalid();
    const int w = width, h = doubled / 2;
    const std::size_t colours = bpp <= 8 ? (used ? used : (1u << bpp)) : 0;
    if (colours > 256) invalid();
    // Both bitmaps in the file have rows padded to 4 bytes. For example, 32 pixels at 4 bits give
    // 16 bytes for the colour row and 4 bytes for the mask row.
    const std::size_t xorStride = ((std::size_t(w) * bpp + 31) / 32) * 4, andStride = ((std::size_t(w) + 31) / 32) * 4;
    const std::size_t tableAt = header, xorAt = tableAt + colours * 4, andAt = xorAt + xorStride * std::size_t(h);
    // The palette and the colour rows come before the mask, so this one bound check covers all
    // three.
    if (andAt + andStride * std::size_t(h) > length) invalid();
    auto colourAt = [&](int x, int row) -> std::uint32_t {
        const unsigned char* line = img + xorAt + xorStride * std::size_t(row);
        std::size_t index = 0;
        switch (bpp) {
        // At 1 bit the highest bit is the leftmost pixel, and at 4 bits the high nibble comes
        // first.
        case 1: index = (line[x / 8] >> (7 - x % 8)) & 1; break;
        case 4: index = (line[x / 2] >> (x % 2 ? 0 : 4)) & 15; break;
        case 8: index = line[x]; break;
        default: {
            const unsigned char* px = line + std::size_t(x) * (bpp / 8);
            // At 24 and 32 bits the bytes are the colour itself, and a fourth byte is ignored.
            return std::uint32_t(px[0]) | std::uint32_t(px[1]) << 8 | std::uint32_t(px[2]) << 16;
        }
        }
        // An index past the palette gives black.
        if (index >= colours) return 0;
        const unsigned char* q = img + tableAt + index * 4;
        return std::uint32_t(q[0]) | std::uint32_t(q[1]) << 8 | std::uint32_t(q[2]) << 16;
    };
    // Rows top-down, padded to 16 bits, as the window system's bitmaps take them.
    const std::size_t rgbStride = ((std::size_t(w) * 24 + 15) / 16) * 2, maskStride = ((std::size_t(w) + 15) / 16) * 2;
    std::vector<unsigned char> colour(rgbStride * std::size_t(h)), mask(maskStride * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        // The file stores rows bottom-up, so output row y comes from file row h - 1 - y.
        const int row = h - 1 - y;
        const unsigned char* andLine = img + andAt + andStride * std::size_t(row);
        for (int x = 0; x < w; ++x) {
            std::uint32_t bgr = colourAt(x, row);
            unsigned char* out = &colour[std::size_t(y) * rgbStride + std::size_t(x) * 3];
            out[0] = static_cast<unsigned char>(bgr);
            out[1] = static_cast<unsigned char>(bgr >> 8);
            out[2] = static_cast<unsigned char>(bgr >> 16);
            // AND-mask bits are copied as they are, and a set bit marks a transparent pixel.
            if (andLine[x / 8] & (0x80 >> (x % 8)))
                mask[std::size_t(y) * maskStride + std::size_t(x) / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        }
    }
    // The object is changed only after every check has passed, so a bad file leaves the old icon
    // whole. FData keeps the whole file for WriteData.
    FreeHandle();
    FData.assign(reinterpret_cast<const char*>(p), Size);
    FWidth = w;
    FHeight = h;
    FColourBits = std::move(colour);
    FMaskBits = std::move(mask);
    Changed();
}

HICON TIcon::Handle() {
    if (!FHandle && !Empty()) {
        ICONINFO info;
        // Both bitmaps are made from the stored bits. They are deleted after CreateIconIndirect,
        // which takes copies of them.
        info.hbmMask = CreateBitmap(FWidth, FHeight, 1, 1, FMaskBits.data());
        info.hbmColor = CreateBitmap(FWidth, FHeight, 1, 24, FColourBits.data());
        FHandle = CreateIconIndirect(&info);
        DeleteObject(info.hbmMask);
        DeleteObject(info.hbmColor);
        if (!FHandle) throw EOutOfResources("Out of system resources");
    }
    return FHandle;
}

void TIcon::LoadFromFile(const std::string& FileName) {
    std::ifstream in(rtl::HostPath(FileName), std::ios::binary);
    if (!in) throw rtl::EFOpenError("Cannot open file " + FileName);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LoadFromBytes(bytes.data(), bytes.size());
}

void TIcon::LoadFromResourceName(void* Instance, const std::string& ResName) {
    std::string_view data = rtl::LoadIconData(static_cast<rtl::HMODULE>(Instance), rtl::TResId(ResName));
    if (data.empty()) throw rtl::EResNotFound("Resource " + ResName + " not found");
    LoadFromBytes(data.data(), data.size());
}

void TIcon::LoadFromResourceID(void* Instance, int ResID) {
    std::string_view data = rtl::LoadIconData(static_cast<rtl::HMODULE>(Instance), rtl::TResId(ResID));
    if (data.empty()) throw rtl::EResNotFound("Resource " + std::to_string(ResID) + " not found");
    LoadFromBytes(data.data(), data.size());
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& R) {
    // DrawIconEx scales the icon to the size of R.
    DrawIconEx(ACanvas->Handle(), R.left, R.top, Handle(), R.right - R.left, R.bottom - R.top, 0, nullptr, DI_NORMAL);
}

void TIcon::ReadData(rtl::TStream& Stream) {
    // The rest of the stream is taken to be the icon file, with no length prefix, so icon data
    // must end its stream.
    std::string bytes(static_cast<std::size_t>(Stream.Size() - Stream.Position()), '\0');
    if (!bytes.empty() && Stream.Read(bytes.data(), std::int64_t(bytes.size())) != std::int64_t(bytes.size()))
        throw EInvalidGraphic("Icon image is not valid");
    LoadFromBytes(bytes.data(), bytes.size());
}

// The icon's original file bytes are written unchanged, so an empty icon writes nothing.
void TIcon::WriteData(rtl::TStream& Stream) { Stream.Write(FData.data(), std::int64_t(FData.size())); }

// --- TPicture -------------------------------------------------------------------------------

TPicture::TPicture() = default;

TPicture::~TPicture() {
    // The callback is cleared so that the graphic, destroyed after this body, cannot call back
    // into a picture that is going away.
    if (FGraphic) FGraphic->OnChange = nullptr;
}

void TPicture::Changed() {
    if (OnChange) OnChange(this);
}

void TPicture::Take(std::unique_ptr<TGraphic> Graphic) {
    // The old graphic's callback is cleared before the move destroys it. The new graphic's changes
    // are then passed on as the picture's own, and Changed always runs.
    if (FGraphic) FGraphic->OnChange = nullptr;
    FGraphic = std::move(Graphic);
    if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::Assign(TPersistent* Source) {
    if (!Source) {
        Take(nullptr);
        return;
    }
    if (auto* picture = dynamic_cast<TPicture*>(Source)) {
        // A picture with no graphic passes null here, which reaches the first branch and clears
        // this picture.
        if (picture != this) Assign(picture->Graphic());
        return;
    }
    std::unique_ptr<TGraphic> copy;
    if (dynamic_cast<TBitmap*>(Source))
        copy = std::make_unique<TBitmap>();
    else if (dynamic_cast<TIcon*>(Source))
        copy = std::make_unique<TIcon>();
    else {
        TPersistent::Assign(Source);
        return;
    }
    // The copy is of the source's own class, and it is taken over only once its Assign has
    // succeeded.
    copy->Assign(Source);
    Take(std::move(copy));
}

TBitmap* TPicture::Bitmap() {
    // Any other graphic, an icon for example, is dropped and replaced by an empty bitmap.
    if (!dynamic_cast<TBitmap*>(FGraphic.get())) Take(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

TIcon* TPicture::Icon() {
    if (!dynamic_cast<TIcon*>(FGraphic.get())) Take(std::make_unique<TIcon>());
    return static_cast<TIcon*>(FGraphic.get());
}

void TPicture::LoadFromFile(const std::string& FileName) {
    std::string ext;
    // The extension counts only when no slash comes after the last dot. For example, "a/b.bmp"
    // gives ".BMP", while "x.v2/photo" gives no extension and so the error.
    if (auto dot = FileName.find_last_of('.');
        dot != std::string::npos && FileName.find_first_of("\\/", dot) == std::string::npos)
        ext = rtl::CharUpperStr(FileName.substr(dot));
    std::unique_ptr<TGraphic> made;
    if (ext == ".BMP") {
        auto b = std::make_unique<TBitmap>();
        b->LoadFromFile(FileName);
        made = std::move(b);
    } else if (ext == ".ICO") {
        auto i = std::make_unique<TIcon>();
        i->LoadFromFile(FileName);
        made = std::move(i);
    } else {
        throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
    }
    // The new graphic is loaded before it is taken over, so a failed load leaves the current
    // picture as it was.
    Take(std::move(made));
}

void TPicture::DefineProperties(TFiler* Filer) {
    Filer->DefineBinaryProperty(
        "Data",
        [this](rtl::TStream& Stream) {
            // The stored format is one length byte, the graphic's class name, and then the
            // graphic's own data: a length-prefixed file for a bitmap, or the rest of the stream
            // for an icon.
            unsigned char length = 0;
            if (Stream.Read(&length, 1) != 1) throw EInvalidGraphic("Invalid picture data");
            std::string name(length, '\0');
            if (length && Stream.Read(name.data(), length) != length) throw EInvalidGraphic("Invalid picture data");
            std::unique_ptr<TGraphic> made;
            if (name == "TBitmap")
                made = std::make_unique<TBitmap>();
            else if (name == "TIcon")
                made = std::make_unique<TIcon>();
            else
                throw EInvalidGraphic("Unknown picture class " + name);
            made->ReadData(Stream);
            Take(std::move(made));
        },
        [this](rtl::TStream& Stream) {
            // The class name written must be one of the two names the reader accepts.
            std::string name = FGraphic->ClassName();
            unsigned char length = static_cast<unsigned char>(name.size());
            Stream.Write(&length, 1);
            Stream.Write(name.data(), length);
            FGraphic->WriteData(Stream);
        },
        FGraphic && !FGraphic->Empty());
}

} // namespace vcl
