// Bitmap and speed buttons: the picture strip with its prepared state images and layout, the
// button face, and the two controls. The stock pictures of the kinds are resources of the class
// library (res/glyphs.list), so they travel with it into every module that links it.
#include "vcl/Buttons.h"

#include "vcl/StoredControls.h"
#include "vcl/Streaming.h"

#include "rtl/ScopeGuards.h"

#include <algorithm>

namespace vcl {

using namespace win;

namespace {

// ROP3 that puts the brush where the (monochrome) source is 1 and keeps the destination where 0.
constexpr DWORD ROP_DSPDxax = 0x00E20746;

// One row per kind: the caption SetKind gives the button, the resource name of its stock picture
// (null for the custom kind, which sets none), and the modal result it sets.
struct TKindInfo {
    const char* Caption;
    const char* Glyph;
    TModalResult Result;
};
// InfoOf indexes this by the kind's integer value, so the rows follow the order of the Kind names
// registered below, bkCustom first and bkAll last.
const TKindInfo KindInfo[] = {
    {"", nullptr, mrNone},
    {"OK", "BBOK", mrOk},
    {"Cancel", "BBCANCEL", mrCancel},
    {"&Help", "BBHELP", mrNone},
    {"&Yes", "BBYES", mrYes},
    {"&No", "BBNO", mrNo},
    {"&Close", "BBCLOSE", mrNone},
    {"Abort", "BBABORT", mrAbort},
    {"&Retry", "BBRETRY", mrRetry},
    {"&Ignore", "BBIGNORE", mrIgnore},
    {"&All", "BBALL", mrAll},
};
// No range check: Kind must be one of the eleven values the table holds.
const TKindInfo& InfoOf(TBitBtnKind Kind) { return KindInfo[int(Kind)]; }

// bsAutoDetect asks NewShellLook on every call, so the look can change from one paint to the next.
bool IsNewStyle(TButtonStyle Style) {
    return Style == TButtonStyle::bsNew || (Style == TButtonStyle::bsAutoDetect && NewShellLook());
}

// Where Bitmap's pixels in Rect have the colour From, paint To (through a monochrome mask).
void ReplaceColor(TBitmap* Bitmap, COLORREF From, TColor To) {
    // Works on the whole bitmap in two passes: a monochrome copy marks the pixels of colour From,
    // then a raster operation paints a brush of To through that mark and leaves every other pixel
    // as it was.
    int w = Bitmap->Width(), h = Bitmap->Height();
    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(w, h);
    HDC src = Bitmap->Canvas()->Handle();
    // When colour is blitted to monochrome, pixels equal to the source's background colour become
    // 1 and all others 0, so the mask is 1 exactly where the bitmap has From.
    COLORREF oldBk = SetBkColor(src, From);
    BitBlt(mask.Canvas()->Handle(), 0, 0, w, h, src, 0, 0, SRCCOPY);
    SetBkColor(src, oldBk);
    HBRUSH brush = CreateSolidBrush(ColorToRGB(To));
    HGDIOBJ oldBrush = SelectObject(src, brush);
    // Black text and white background set how the mask's 0 and 1 bits enter the colour blit, which
    // ROP_DSPDxax needs in order to tell brush pixels from kept ones.
    COLORREF oldText = SetTextColor(src, RGB(0, 0, 0));
    oldBk = SetBkColor(src, RGB(255, 255, 255));
    BitBlt(src, 0, 0, w, h, mask.Canvas()->Handle(), 0, 0, ROP_DSPDxax);
    SetTextColor(src, oldText);
    SetBkColor(src, oldBk);
    // The old brush goes back before the new one is deleted, because a GDI object should not be
    // deleted while it is selected.
    SelectObject(src, oldBrush);
    DeleteObject(brush);
}

} // namespace

// --- The picture strip -----------------------------------------------------------------------

int GlyphCountOf(const TBitmap* Strip) {
    // Guesses how many square images a strip holds, which needs the width to be a whole multiple
    // of the height: 64×16 gives 4, 48×16 gives 3, 80×16 (five squares) gives 1, and 50×16 gives
    // 0, which SetGlyph reads as no guess.
    const int w = Strip->Width(), h = Strip->Height();
    if (w <= 0 || h <= 0 || w % h != 0) return 0;
    return w / h > 4 ? 1 : w / h;
}

// Builds a mask that is 1 where the image starting at Left is black: colour pictures go through
// the background-colour rule with black as background, while monochrome ones are copied inverted
// so their 0 bits become 1.
void MaskOfGlyph(TBitmap* Picture, int Left, int Width, int Height, TBitmap& Mask) {
    Mask.SetMonochrome(true);
    Mask.SetSize(Width, Height);
    HDC src = Picture->Canvas()->Handle();
    if (Picture->Monochrome()) {
        BitBlt(Mask.Canvas()->Handle(), 0, 0, Width, Height, src, Left, 0, NOTSRCCOPY);
    } else {
        COLORREF oldBk = SetBkColor(src, RGB(0, 0, 0));
        BitBlt(Mask.Canvas()->Handle(), 0, 0, Width, Height, src, Left, 0, SRCCOPY);
        SetBkColor(src, oldBk);
    }
}

// Cuts a picture strip into its state images, prepares each on first use and lays picture and
// caption out in a rectangle.
class TButtonGlyph {
public:
    // Both the bitmap and its canvas are hooked, so a new picture and drawing on the old one both
    // reach Changed.
    TButtonGlyph() : FOriginal(std::make_unique<TBitmap>()) { Hook(); }
    // The hooks capture this; they are cleared first so the bitmap, which outlives this body while
    // the members are destroyed, cannot call back into the destroyed glyph.
    ~TButtonGlyph() {
        FOriginal->OnChange = nullptr;
        FOriginal->Canvas()->OnChange = nullptr;
    }
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;

    TBitmap* Glyph() const { return FOriginal.get(); }
    void SetGlyph(TBitmap* Value);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);
    // Drops the image list and every prepared index, so each state is rebuilt from the strip on
    // its next Draw; it must follow any change to the strip, the image count or the system
    // colours.
    void Invalidate() {
        FImages.reset();
        std::fill(std::begin(FIndexes), std::end(FIndexes), -1);
    }
    TRect Draw(TCanvas* Canvas, const TRect& Client, const std::string& Caption, TButtonLayout Layout, int Margin,
               int Spacing, TButtonState State);

    TNotifyEvent OnChange;

private:
    void Hook() {
        FOriginal->OnChange = [this](TObject*) { Changed(); };
        FOriginal->Canvas()->OnChange = [this](TObject*) { Changed(); };
    }
    // The pixel in the bottom-left corner becomes the transparent colour. FQuiet mutes this while
    // the glyph itself is changing the bitmap.
    void Changed() {
        if (FQuiet) return;
        if (!FOriginal->Empty()) FTransparentColor = FOriginal->Canvas()->Pixels(0, FOriginal->Height() - 1);
        Invalidate();
        if (OnChange) OnChange(nullptr);
    }
    int Prepare(TButtonState State);
    void Layout(TCanvas* Canvas, const TRect& Client, const std::string& Caption, TButtonLayout Layout, int Margin,
                int Spacing, TPoint& GlyphPos, TRect& TextBounds);

    // The strip as given, holding NumGlyphs images side by side.
    std::unique_ptr<TBitmap> FOriginal;
    // Created on the first Prepare with that moment's image size; Invalidate drops it so a new
    // size takes effect.
    std::unique_ptr<TImageList> FImages;
    // Image-list index per button state, -1 while that state is not prepared yet.
    int FIndexes[4] = {-1, -1, -1, -1};
    // True for states added with a transparent colour; Draw fills the face colour under these.
    bool FMasked[4] = {};
    // Holds clOlive until the first non-empty picture sets it.
    TColor FTransparentColor = clOlive;
    int FNumGlyphs = 1;
    bool FQuiet = false;
};

// Copies Value into the owned bitmap with Changed muted, then reads the transparent colour and the
// image-count guess once and raises OnChange once. Null empties the strip; a guess of 0 keeps the
// previous NumGlyphs.
void TButtonGlyph::SetGlyph(TBitmap* Value) {
    Invalidate();
    {
        FQuiet = true;
        // Turns FQuiet off again when the block ends, also if Assign throws.
        rtl::TScopeExit loud([this] { FQuiet = false; });
        if (Value)
            FOriginal->Assign(Value);
        else
            FOriginal->SetSize(0, 0);
    }
    if (Value && Value->Height() > 0 && Value->Width() > 0) {
        FTransparentColor = FOriginal->Canvas()->Pixels(0, FOriginal->Height() - 1);
        if (int n = GlyphCountOf(Value)) FNumGlyphs = n;
    }
    if (OnChange) OnChange(nullptr);
}

void TButtonGlyph::SetNumGlyphs(int Value) {
    // 0 becomes 1 and 7 becomes 4; a value equal to the current count after clamping changes
    // nothing and raises no OnChange.
    Value = std::clamp(Value, 1, 4);
    if (Value == FNumGlyphs) return;
    Invalidate();
    FNumGlyphs = Value;
    if (OnChange) OnChange(nullptr);
}

int TButtonGlyph::Prepare(TButtonState State) {
    // A strip with fewer than three images has no pressed picture, so the down state shares the up
    // image and its cache slot.
    if (State == TButtonState::bsDown && FNumGlyphs < 3) State = TButtonState::bsUp;
    int s = int(State);
    // Already prepared: the cached index serves until the next Invalidate.
    if (FIndexes[s] != -1) return s;
    // Each image is one equal share of the strip's width: a 64×16 strip with four images gives
    // 16×16; an empty strip, or one narrower than its image count, gives -1 and nothing is drawn.
    int iw = FOriginal->Width() / FNumGlyphs, ih = FOriginal->Height();
    if (iw <= 0 || ih <= 0) return -1;
    if (!FImages) FImages = std::make_unique<TImageList>(nullptr, iw, ih);
    FQuiet = true;
    TBitmap tmp;
    tmp.SetSize(iw, ih);
    TRect irect = Rect(0, 0, iw, ih);
    // The strip's n-th image serves the state whose integer value is n; a state beyond the strip's
    // end takes image 0.
    int source = s < FNumGlyphs ? s : 0;
    TRect orect = Rect(source * iw, 0, (source + 1) * iw, ih);
    TCanvas* c = tmp.Canvas();
    if (State != TButtonState::bsDisabled) {
        c->CopyRect(irect, FOriginal->Canvas(), orect);
        // AddMasked makes the transparent colour see-through, and FMasked tells Draw to lay the
        // face colour under it.
        FIndexes[s] = FImages->AddMasked(&tmp, FTransparentColor);
        FMasked[s] = true;
    } else if (FNumGlyphs > 1) {
        // The strip's own disabled picture, in the system's colours.
        c->CopyRect(irect, FOriginal->Canvas(), orect);
        // Pure white and mid-grey become the current highlight and shadow and the transparent
        // colour becomes the face, which bakes system colours into the image; CMSysColorChange
        // therefore drops the images.
        ReplaceColor(&tmp, RGB(255, 255, 255), clBtnHighlight);
        ReplaceColor(&tmp, RGB(128, 128, 128), clBtnShadow);
        ReplaceColor(&tmp, ColorToRGB(FTransparentColor), clBtnFace);
        FIndexes[s] = FImages->Add(&tmp, nullptr);
    } else {
        // Made from the picture: its black pixels, embossed in highlight and shadow.
        TBitmap mono;
        // The mask comes from the strip's image for this state, or image 0 when the strip has no
        // such image.
        MaskOfGlyph(FOriginal.get(), orect.left, iw, ih, mono);
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(irect);
        HDC d = c->Handle();
        // Paints Color wherever the mask is 1, with the mask shifted by X and Y.
        auto stamp = [&](int X, int Y, TColor Color) {
            HBRUSH brush = CreateSolidBrush(ColorToRGB(Color));
            HGDIOBJ old = SelectObject(d, brush);
            SetTextColor(d, RGB(0, 0, 0));
            SetBkColor(d, RGB(255, 255, 255));
            BitBlt(d, X, Y, iw, ih, mono.Canvas()->Handle(), 0, 0, ROP_DSPDxax);
            SelectObject(d, old);
            DeleteObject(brush);
        };
        // Highlight goes down first at (1,1) and shadow over it at (0,0), so the shadow wins where
        // they overlap and only a highlight edge shows at the lower right.
        stamp(1, 1, clBtnHighlight);
        stamp(0, 0, clBtnShadow);
        FIndexes[s] = FImages->Add(&tmp, nullptr);
    }
    FQuiet = false;
    return s;
}

// Measures the caption as a single line; an empty caption gives 0×0, which makes Layout drop the
// spacing.
SIZE ButtonCaptionSize(TCanvas* Canvas, const std::string& Caption, int Width) {
    if (Caption.empty()) return {};
    RECT r{0, 0, Width, 0};
    DrawText(Canvas->Handle(), Caption.c_str(), int(Caption.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return {r.right - r.left, r.bottom - r.top};
}

// Along the layout's axis each position is counted from the near or far edge; across it the given
// offsets are used. All is worked out relative to Client and moved by its top-left corner at the
// end. Example, glyph right: w 75, Margin 9, glyph 16 gives glyph.x 50; a 30-wide caption with
// Spacing 9 gives text.x 11.
TGlyphPlaces PlaceGlyphAndCaption(const TRect& Client, TButtonLayout Layout, SIZE Glyph, SIZE Text, int Margin,
                                  int Spacing, int GlyphAcross, int TextAcross) {
    const int w = Client.right - Client.left, h = Client.bottom - Client.top;
    const bool horizontal = Layout == TButtonLayout::blGlyphLeft || Layout == TButtonLayout::blGlyphRight;
    // The cross-axis coordinate is set here; the switch fills in only the coordinate along the
    // axis.
    TPoint glyph = horizontal ? TPoint{0, GlyphAcross} : TPoint{GlyphAcross, 0};
    TPoint text = horizontal ? TPoint{0, TextAcross} : TPoint{TextAcross, 0};
    switch (Layout) {
    case TButtonLayout::blGlyphLeft:
        glyph.x = Margin;
        text.x = glyph.x + Glyph.cx + Spacing;
        break;
    case TButtonLayout::blGlyphRight:
        glyph.x = w - Margin - Glyph.cx;
        text.x = glyph.x - Spacing - Text.cx;
        break;
    case TButtonLayout::blGlyphTop:
        glyph.y = Margin;
        text.y = glyph.y + Glyph.cy + Spacing;
        break;
    case TButtonLayout::blGlyphBottom:
        glyph.y = h - Margin - Glyph.cy;
        text.y = glyph.y - Spacing - Text.cy;
        break;
    }
    const TPoint origin{Client.left, Client.top};
    return {{glyph.x + origin.x, glyph.y + origin.y},
            Rect(text.x + origin.x, text.y + origin.y, text.x + origin.x + Text.cx, text.y + origin.y + Text.cy)};
}

// Picture and caption centred across the layout's axis; along it, Margin from the edge and
// Spacing between them, each -1 for an even share of the room left.
void TButtonGlyph::Layout(TCanvas* Canvas, const TRect& Client, const std::string& Caption, TButtonLayout Layout,
                          int Margin, int Spacing, TPoint& GlyphPos, TRect& TextBounds) {
    // Example with a horizontal layout, 75×25 client, 16×16 picture and 30×13 caption: Margin and
    // Spacing both -1 give 9 each; Margin -1 with Spacing 4 gives Margin (75-50+1)/2 = 13; Margin
    // 4 with Spacing -1 gives Spacing (75-20-30)/2 = 12.
    const int w = Client.right - Client.left, h = Client.bottom - Client.top;
    SIZE glyph{};
    if (!FOriginal->Empty()) glyph = {FOriginal->Width() / FNumGlyphs, FOriginal->Height()};
    const SIZE text = ButtonCaptionSize(Canvas, Caption, w);
    const bool horizontal = Layout == TButtonLayout::blGlyphLeft || Layout == TButtonLayout::blGlyphRight;
    // With only a picture or only a caption there is nothing to space apart, so Spacing cannot
    // push the lone item off centre.
    if (text.cx == 0 || glyph.cx == 0) Spacing = 0;
    const int room = horizontal ? w : h, across = horizontal ? h : w;
    const int gsize = horizontal ? glyph.cx : glyph.cy, tsize = horizontal ? text.cx : text.cy;
    if (Margin == -1) {
        if (Spacing == -1) {
            Margin = (room - gsize - tsize) / 3;
            Spacing = Margin;
        } else {
            Margin = (room - (gsize + Spacing + tsize) + 1) / 2;
        }
    } else if (Spacing == -1) {
        Spacing = (room - (Margin + gsize) - tsize) / 2;
    }
    // The +1 rounds an odd remainder up: across 25 and picture height 16 gives (25-16+1)/2 = 5.
    const int glyphAcross = (across - (horizontal ? glyph.cy : glyph.cx) + 1) / 2;
    const int textAcross = (across - (horizontal ? text.cy : text.cx) + 1) / 2;
    const TGlyphPlaces places =
        PlaceGlyphAndCaption(Client, Layout, glyph, text, Margin, Spacing, glyphAcross, textAcross);
    GlyphPos = places.Glyph;
    TextBounds = places.Text;
}

TRect TButtonGlyph::Draw(TCanvas* Canvas, const TRect& Client, const std::string& Caption, TButtonLayout Layout,
                         int Margin, int Spacing, TButtonState State) {
    // Lays out first, then draws the picture for the state, then the caption, and returns where
    // the caption went.
    TPoint glyphPos{0, 0};
    TRect textBounds{};
    HDC dc = Canvas->Handle();
    // The font is selected before Layout so that the caption is measured in the font it will be
    // drawn with.
    SelectObject(dc, Canvas->Font()->Handle());
    this->Layout(Canvas, Client, Caption, Layout, Margin, Spacing, glyphPos, textBounds);
    // -1 for an empty strip or one Prepare cannot cut, which skips the picture and still draws the
    // caption.
    int s = FOriginal->Empty() ? -1 : Prepare(State);
    if (s >= 0) {
        // The face fill takes the place of the image's transparent pixels. For the latched state
        // the fill is skipped so the checker shows through them.
        if (FMasked[s] && State != TButtonState::bsExclusive) {
            // Transparent parts show the face; on the latched pattern they stay transparent.
            HBRUSH face = CreateSolidBrush(ColorToRGB(clBtnFace));
            RECT r{glyphPos.x, glyphPos.y, glyphPos.x + FImages->Width(), glyphPos.y + FImages->Height()};
            win::FillRect(dc, &r, face);
            DeleteObject(face);
        }
        FImages->Draw(Canvas, glyphPos.x, glyphPos.y, FIndexes[s]);
    }
    if (!Caption.empty()) {
        SelectObject(dc, Canvas->Font()->Handle());
        SetBkMode(dc, TRANSPARENT);
        const unsigned flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        // A disabled caption is drawn twice: highlight offset by one pixel down and right, then
        // shadow in place, which gives an embossed look.
        if (State == TButtonState::bsDisabled) {
            RECT r = textBounds;
            OffsetRect(&r, 1, 1);
            SetTextColor(dc, ColorToRGB(clBtnHighlight));
            DrawText(dc, Caption.c_str(), int(Caption.size()), &r, flags);
            SetTextColor(dc, ColorToRGB(clBtnShadow));
        } else {
            SetTextColor(dc, ColorToRGB(Canvas->Font()->Color()));
        }
        DrawText(dc, Caption.c_str(), int(Caption.size()), &textBounds, flags);
    }
    return textBounds;
}

// --- The face --------------------------------------------------------------------------------

TRect DrawButtonFace(TCanvas* Canvas, const TRect& Client, int BevelWidth, TButtonStyle Style, bool IsRounded,
                     bool IsDown, bool IsFocused) {
    // Draws the face and returns the room left for the content, moved one pixel down and right
    // when pressed so the picture and caption seem to sink.
    TRect r = Client;
    HDC dc = Canvas->Handle();
    if (IsNewStyle(Style)) {
        if (IsDown) {
            DrawEdge(dc, &r, BDR_SUNKENINNER, BF_TOP | BF_LEFT);
            DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_BOTTOM | BF_RIGHT);
            r = Rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
            DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_TOP | BF_LEFT | BF_MIDDLE);
        } else {
            DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_BOTTOM | BF_RIGHT);
            --r.bottom;
            --r.right;
            DrawEdge(dc, &r, BDR_RAISEDINNER, BF_TOP | BF_LEFT);
            ++r.top;
            ++r.left;
            DrawEdge(dc, &r, BDR_RAISEDINNER, BF_BOTTOM | BF_RIGHT | BF_MIDDLE);
        }
        // In the new look the content rectangle keeps one pixel at top and left and two at bottom
        // and right, whatever edges were drawn.
        TRect result = Rect(Client.left + 1, Client.top + 1, Client.right - 2, Client.bottom - 2);
        if (IsDown) OffsetRect(&result, 1, 1);
        return result;
    }
    // The older look: a window-frame outline filled with face colour, an optional second frame for
    // focus, then the bevel.
    Canvas->Pen()->SetColor(clWindowFrame);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(TPenStyle::psSolid);
    Canvas->Brush()->SetColor(clBtnFace);
    Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas->Rectangle(r.left, r.top, r.right, r.bottom);
    // Painting the four corner pixels in face colour cuts the outline's corners off, so it looks
    // rounded.
    if (IsRounded) {
        Canvas->SetPixels(r.left, r.top, clBtnFace);
        Canvas->SetPixels(r.left, r.bottom - 1, clBtnFace);
        Canvas->SetPixels(r.right - 1, r.top, clBtnFace);
        Canvas->SetPixels(r.right - 1, r.bottom - 1, clBtnFace);
    }
    // Every step inward leaves the drawn outline alone: the outline first, then the focus frame.
    InflateRect(&r, -1, -1);
    if (IsFocused) {
        Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        Canvas->Rectangle(r.left, r.top, r.right, r.bottom);
        Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        InflateRect(&r, -1, -1);
    }
    // A bevel wider than the face has room for draws nothing beside it.
    if (IsDown) {
        Canvas->Pen()->SetColor(clBtnShadow);
        // Pressed: BevelWidth shadow lines along the left and top, each one pixel further in,
        // which stop once they reach the far edge.
        for (int i = 0; i < BevelWidth && r.left + i < r.right && r.top + i < r.bottom; ++i) {
            Canvas->MoveTo(r.left + i, r.bottom - 1);
            Canvas->LineTo(r.left + i, r.top + i);
            Canvas->LineTo(r.right, r.top + i);
        }
    } else {
        // Raised: one highlight-and-shadow frame per pass; the loop stops once r is empty.
        for (int i = 0; i < BevelWidth && !IsRectEmpty(&r); ++i)
            Frame3D(dc, &r, ColorToRGB(clBtnHighlight), ColorToRGB(clBtnShadow), 1);
    }
    TRect result = r;
    if (IsDown) OffsetRect(&result, 1, 1);
    return result;
}

// --- TBitBtn ---------------------------------------------------------------------------------

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), FGlyph(std::make_unique<TButtonGlyph>()) {
    // A change to the picture, its count or its contents repaints the button.
    FGlyph->OnChange = [this](TObject*) { Invalidate(); };
}

TBitBtn::~TBitBtn() = default;

TBitmap* TBitBtn::Glyph() const { return FGlyph->Glyph(); }

void TBitBtn::SetGlyph(TBitmap* Value) {
    FGlyph->SetGlyph(Value);
    // FSettingKind tells a stock picture apart from a user's; only a user's picture marks the
    // glyph as modified, which turns Kind into bkCustom.
    if (!FSettingKind) FModifiedGlyph = true;
    Invalidate();
}

int TBitBtn::NumGlyphs() const { return FGlyph->NumGlyphs(); }

void TBitBtn::SetNumGlyphs(int Value) {
    FGlyph->SetNumGlyphs(Value);
    Invalidate();
}

// Lazily falls back to bkCustom once the settings no longer match the kind: a bkOK button whose
// Default was switched off, or that got a user picture, reports bkCustom from then on. The change
// lasts.
TBitBtnKind TBitBtn::Kind() const {
    if (FKind != TBitBtnKind::bkCustom) {
        bool isDefault = FKind == TBitBtnKind::bkOK || FKind == TBitBtnKind::bkYes;
        bool isCancel = FKind == TBitBtnKind::bkCancel || FKind == TBitBtnKind::bkNo;
        if (isDefault != Default() || isCancel != Cancel() || ModalResult() != InfoOf(FKind).Result || FModifiedGlyph)
            FKind = TBitBtnKind::bkCustom;
    }
    return FKind;
}

// Applies the kind's default and cancel flags, caption, modal result and stock two-image picture.
// bkCustom keeps whatever is set and only records the kind.
void TBitBtn::SetKind(TBitBtnKind Value) {
    if (Value == FKind) return;
    if (Value != TBitBtnKind::bkCustom) {
        const TKindInfo& info = InfoOf(Value);
        SetDefault(Value == TBitBtnKind::bkOK || Value == TBitBtnKind::bkYes);
        SetCancel(Value == TBitBtnKind::bkCancel || Value == TBitBtnKind::bkNo);
        // A stored form's own caption, read before the kind, stays.
        if (!IsLoading() || Caption().empty()) SetCaption(info.Caption);
        SetModalResult(info.Result);
        TBitmap stock;
        stock.LoadFromResourceName(nullptr, info.Glyph);
        FSettingKind = true;
        SetGlyph(&stock);
        FSettingKind = false;
        // The stock pictures hold two images, normal and disabled.
        SetNumGlyphs(2);
        // Clears any mark left by an earlier user picture, so the new kind is not read as custom
        // right away.
        FModifiedGlyph = false;
    }
    FKind = Value;
    Invalidate();
}

// Used as the storing test for Caption: a caption equal to its kind's own caption is left out of
// the stored form.
bool TBitBtn::IsCustomCaption() { return Caption() != InfoOf(Kind()).Caption; }

void TBitBtn::SetLayout(TButtonLayout Value) {
    if (Value == FLayout) return;
    FLayout = Value;
    Invalidate();
}

void TBitBtn::SetMargin(int Value) {
    // -1 means an even share of the free room; values below it are ignored.
    if (Value == FMargin || Value < -1) return;
    FMargin = Value;
    Invalidate();
}

void TBitBtn::SetSpacing(int Value) {
    if (Value == FSpacing) return;
    FSpacing = Value;
    Invalidate();
}

void TBitBtn::SetStyle(TButtonStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Invalidate();
}

// Close and Help kinds act without a click event when they can; with no form to close, or no help
// context found, the normal click happens.
void TBitBtn::Click() {
    switch (Kind()) {
    case TBitBtnKind::bkClose:
        if (TCustomForm* form = GetParentForm(this)) {
            form->Close();
            return;
        }
        break;
    case TBitBtnKind::bkHelp: {
        TControl* c = this;
        while (c && c->HelpContext() == 0) c = c->Parent();
        if (c && Application) {
            Application->HelpContext(c->HelpContext());
            return;
        }
        break;
    }
    default: break;
    }
    TButton::Click();
}

// The new look is left to TButton; only the old look is painted here.
void TBitBtn::Paint() {
    if (IsNewStyle(FStyle)) {
        TButton::Paint();
        return;
    }
    TCanvas* c = Canvas();
    // A frame shows while focused, or while this is the active default button of the form that is
    // itself active.
    bool framed = Focused() || (IsActiveDefault() && ParentForm() && ParentForm()->Active());
    // The old look always uses a bevel of 2 and rounded corners, whatever FStyle holds.
    TRect inside = DrawButtonFace(c, ClientRect(), 2, TButtonStyle::bsWin31, true, FPressed, framed);
    PaintContent(c->Handle(), inside);
    if (Focused()) {
        TRect focus = ClientRect();
        // Four pixels in from the edge, which sits inside the frame and bevel.
        InflateRect(&focus, -4, -4);
        win::DrawFocusRect(c->Handle(), &focus);
    }
}

void TBitBtn::PaintContent(HDC, TRect Inside) {
    // Disabled comes before pressed, so a disabled button never shows its pressed image.
    TButtonState state = !Enabled() ? TButtonState::bsDisabled : FPressed ? TButtonState::bsDown : TButtonState::bsUp;
    FGlyph->Draw(Canvas(), Inside, Caption(), FLayout, FMargin, FSpacing, state);
}

void TBitBtn::CMEnabledChanged(TMessage& M) {
    TButton::CMEnabledChanged(M);
    Invalidate();
}

void TBitBtn::CMFontChanged(TMessage& M) {
    TButton::CMFontChanged(M);
    Invalidate();
}

void TBitBtn::CMSysColorChange(TMessage& M) {
    TButton::CMSysColorChange(M);
    // The disabled images have the old system colours baked in, so they are dropped and rebuilt.
    FGlyph->Invalidate();
    Invalidate();
}

// --- TSpeedButton ----------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TButtonGlyph>()) {
    // A change to the picture repaints the button.
    FGlyph->OnChange = [this](TObject*) { Invalidate(); };
    // Clicks come from MouseUp, so that a press let go outside takes the click back.
    FControlStyle = csCaptureMouse | csOpaque | csDoubleClicks;
    // Starts at 25×25 at the parent's origin.
    SetBounds(0, 0, 25, 25);
    SetParentFont(true);
}

TSpeedButton::~TSpeedButton() = default;

TBitmap* TSpeedButton::Glyph() const { return FGlyph->Glyph(); }

void TSpeedButton::SetGlyph(TBitmap* Value) {
    FGlyph->SetGlyph(Value);
    Invalidate();
}

int TSpeedButton::NumGlyphs() const { return FGlyph->NumGlyphs(); }

void TSpeedButton::SetNumGlyphs(int Value) {
    FGlyph->SetNumGlyphs(Value);
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
    if (Value == FLayout) return;
    FLayout = Value;
    Invalidate();
}

void TSpeedButton::SetMargin(int Value) {
    if (Value == FMargin || Value < -1) return;
    FMargin = Value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int Value) {
    if (Value == FSpacing) return;
    FSpacing = Value;
    Invalidate();
}

// Syncs FState with Enabled first: disabling stops any drag, and re-enabling restores exclusive
// for a down button in a group, otherwise up.
void TSpeedButton::Paint() {
    if (!Enabled()) {
        FState = TButtonState::bsDisabled;
        FDragging = false;
    } else if (FState == TButtonState::bsDisabled) {
        FState = FDown && FGroupIndex != 0 ? TButtonState::bsExclusive : TButtonState::bsUp;
    }
    TCanvas* c = Canvas();
    bool pressed = FState == TButtonState::bsDown || FState == TButtonState::bsExclusive;
    TRect paintRect =
        DrawButtonFace(c, Rect(0, 0, Width(), Height()), 1, TButtonStyle::bsAutoDetect, false, pressed, false);
    if (FState == TButtonState::bsExclusive) {
        // The latched look: face and white in a checker.
        TBitmap pattern;
        // An 8×8 tile with white wherever x and y have the same parity, tiled across the face by
        // the brush.
        pattern.SetSize(8, 8);
        TCanvas* p = pattern.Canvas();
        p->Brush()->SetColor(clBtnFace);
        p->FillRect(Rect(0, 0, 8, 8));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (x % 2 == y % 2) p->SetPixels(x, y, clWhite);
        c->Brush()->SetBitmap(&pattern);
        // The fill stays one pixel short on the right and bottom.
        c->FillRect(Rect(paintRect.left, paintRect.top, paintRect.right - 1, paintRect.bottom - 1));
        // The brush drops the pattern before the tile goes out of scope and goes back to solid
        // face colour.
        c->Brush()->SetBitmap(nullptr);
        c->Brush()->SetColor(clBtnFace);
    }
    FGlyph->Draw(c, paintRect, Caption(), FLayout, FMargin, FSpacing, FState);
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft || !Enabled()) return;
    // A button already down keeps its exclusive look while pressed; only an up button shows as
    // pressed.
    if (!FDown) {
        FState = TButtonState::bsDown;
        Repaint();
    }
    // FDragging lets MouseMove and MouseUp know that the press started here with the left button.
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FDragging) return;
    bool inside = X >= 0 && X < Width() && Y >= 0 && Y < Height();
    // A down button stays exclusive while dragged; otherwise the look follows whether the pointer
    // is inside the bounds.
    TButtonState state = FDown ? TButtonState::bsExclusive : inside ? TButtonState::bsDown : TButtonState::bsUp;
    if (state != FState) {
        FState = state;
        Repaint();
    }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    // Only a left-button release ending a press that started here counts.
    if (!FDragging || Button != TMouseButton::mbLeft) return;
    FDragging = false;
    bool doClick = X >= 0 && X < Width() && Y >= 0 && Y < Height();
    // Outside a group the button always springs back up. In a group a release inside toggles Down,
    // while a release outside restores the exclusive look if it was down.
    if (FGroupIndex == 0) {
        FState = TButtonState::bsUp;
        Repaint();
    } else if (doClick) {
        SetDown(!FDown);
    } else {
        if (FDown) FState = TButtonState::bsExclusive;
        Repaint();
    }
    // The click fires only for a release inside, so a press let go outside has no effect.
    if (doClick) Click();
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::WMLButtonDblClk(TMessage& M) {
    // The second press of a double click presses the button again; only a down button reports it.
    TGraphicControl::WMLButtonDown(M);
    // DblClick is raised only while the button is down after the second press.
    if (FDown) DblClick();
}

void TSpeedButton::SetDown(bool Value) {
    // Only grouped buttons can stay down. A down button can be released only if AllowAllUp holds:
    // with GroupIndex 1 and AllowAllUp false, SetDown(false) changes nothing.
    if (FGroupIndex == 0) Value = false;
    if (Value == FDown) return;
    if (FDown && !FAllowAllUp) return;
    FDown = Value;
    FState = Value ? TButtonState::bsExclusive : TButtonState::bsUp;
    Invalidate();
    // Only pressing tells the group, so the other members release.
    if (Value) UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(int Value) {
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    // Also sent when not down, which passes this button's AllowAllUp to the group.
    UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
    if (Value == FAllowAllUp) return;
    FAllowAllUp = Value;
    UpdateExclusive();
}

// Tells every control under the same parent about the group and the sender; group 0 and buttons
// without a parent send nothing.
void TSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !Parent()) return;
    TMessage m{CM_BUTTONPRESSED, WPARAM(FGroupIndex), LPARAM(static_cast<TControl*>(this)), 0};
    Parent()->Broadcast(m);
}

void TSpeedButton::CMButtonPressed(TMessage& M) {
    // Messages for other groups are ignored.
    if (int(M.WParam) != FGroupIndex) return;
    // Other button classes tell their groups with the same message.
    auto* sender = dynamic_cast<TSpeedButton*>(reinterpret_cast<TControl*>(M.LParam));
    if (!sender || sender == this) return;
    // Another member went down, so this one releases without telling the group again.
    if (sender->Down() && FDown) {
        FDown = false;
        FState = TButtonState::bsUp;
        Invalidate();
    }
    // Every member takes the sender's AllowAllUp, so the whole group shares one setting.
    FAllowAllUp = sender->AllowAllUp();
}

void TSpeedButton::CMDialogChar(TMessage& M) {
    // A dialog key matching the caption's accelerator clicks an enabled, visible button, and
    // Result 1 marks the key as used.
    if (IsAccel(unsigned(M.WParam), Caption()) && Enabled() && Visible()) {
        Click();
        M.Result = 1;
    }
}

void TSpeedButton::CMEnabledChanged(TMessage& M) {
    TGraphicControl::CMEnabledChanged(M);
    Invalidate();
}

void TSpeedButton::CMFontChanged(TMessage& M) {
    TGraphicControl::CMFontChanged(M);
    Invalidate();
}

void TSpeedButton::CMTextChanged(TMessage& M) {
    TGraphicControl::CMTextChanged(M);
    Invalidate();
}

void TSpeedButton::CMSysColorChange(TMessage& M) {
    TGraphicControl::CMSysColorChange(M);
    FGlyph->Invalidate();
    Invalidate();
}

// --- Stored forms ----------------------------------------------------------------------------

namespace {

// Layout names shared by both classes' Layout properties.
const std::vector<std::string> LayoutNames = {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"};

// A static object whose constructor registers both classes and their stored properties when the
// module is loaded.
struct TRegistration {
    TRegistration() {
        using B = TBitBtn;
        // Kind-driven settings are stored only while IsCustom holds for the button.
        auto custom = [](TPersistent* o) { return static_cast<B*>(o)->IsCustom(); };
        RegisterClass<B>(
            "TBitBtn", "",
            With<B>(
                WinControlProperties<B>(),
                {
                    StringProperty<B>("Caption", &B::Caption, &B::SetCaption).StoredWhen([](TPersistent* o) {
                        return static_cast<B*>(o)->IsCustomCaption();
                    }),
                    BooleanProperty<B>("Cancel", &B::Cancel, &B::SetCancel).WithDefault(0).StoredWhen(custom),
                    BooleanProperty<B>("Default", &B::Default, &B::SetDefault).WithDefault(0).StoredWhen(custom),
                    IntegerProperty<B>("ModalResult", &B::ModalResult, &B::SetModalResult)
                        .WithDefault(0)
                        .StoredWhen(custom),
                    ClassProperty<B>("Glyph", &B::Glyph).StoredWhen(custom),
                    IntegerProperty<B>("NumGlyphs", &B::NumGlyphs, &B::SetNumGlyphs).WithDefault(1).StoredWhen(custom),
                    EnumProperty<B>("Kind", &B::Kind, &B::SetKind,
                                    {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort",
                                     "bkRetry", "bkIgnore", "bkAll"})
                        .WithDefault(0),
                    EnumProperty<B>("Layout", &B::Layout, &B::SetLayout, LayoutNames).WithDefault(0),
                    IntegerProperty<B>("Margin", &B::Margin, &B::SetMargin).WithDefault(-1),
                    IntegerProperty<B>("Spacing", &B::Spacing, &B::SetSpacing).WithDefault(4),
                    EnumProperty<B>("Style", &B::Style, &B::SetStyle, {"bsAutoDetect", "bsWin31", "bsNew"})
                        .WithDefault(0),
                    // A button starts in the face colour, not its parent's.
                    BooleanProperty<B>("ParentColor", &B::ParentColor, &B::SetParentColor).WithDefault(0),
                }));
        using S = TSpeedButton;
        // Speed-button properties have no storing test beyond their defaults; Glyph is always
        // listed.
        RegisterClass<S>("TSpeedButton", "",
                         With<S>(ControlProperties<S>(),
                                 {
                                     BooleanProperty<S>("AllowAllUp", &S::AllowAllUp, &S::SetAllowAllUp).WithDefault(0),
                                     IntegerProperty<S>("GroupIndex", &S::GroupIndex, &S::SetGroupIndex).WithDefault(0),
                                     BooleanProperty<S>("Down", &S::Down, &S::SetDown).WithDefault(0),
                                     ClassProperty<S>("Glyph", &S::Glyph),
                                     IntegerProperty<S>("NumGlyphs", &S::NumGlyphs, &S::SetNumGlyphs).WithDefault(1),
                                     EnumProperty<S>("Layout", &S::Layout, &S::SetLayout, LayoutNames).WithDefault(0),
                                     IntegerProperty<S>("Margin", &S::Margin, &S::SetMargin).WithDefault(-1),
                                     IntegerProperty<S>("Spacing", &S::Spacing, &S::SetSpacing).WithDefault(4),
                                 }));
    }
} registration;

} // namespace

} // namespace vcl
