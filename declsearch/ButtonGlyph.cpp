/*
 * Draws the pictures and captions of bar sections. A TButtonGlyph keeps its own copy of a picture
 * holding up to four equal-width frames, renders the image for each button state once into a
 * TGlyphList, and remembers its index per state; TBitPool tracks which slots of a list are in use.
 * Lists are shared by size through one TGlyphCache, held by every glyph through shared pointers
 * and published by a weak pointer, so the first glyph creates it and the last frees it. Draw runs
 * CalcButtonLayout, then DrawButtonGlyph and DrawButtonText; changing the picture or frame count
 * calls Invalidate, which frees the state images. Frame3D and DrawButtonFace paint the button face
 * beneath.
 */
#include "declsearch/ButtonGlyph.h"

#include "vcl/Buttons.h"

#include <algorithm>

namespace declsearch {

using namespace vcl;

// Auto-detect follows the shell's look.
bool IsNewStyle(TButtonStyle Style) { return Style == bsNew || (Style == bsAutoDetect && win::NewShellLook()); }

// --- Bit pool --------------------------------------------------------------------------------

void TBitPool::SetSize(int Value) {
    // Negative sizes become 0; storage is one 32-bit word per 32 bits rounded up, so 33 bits need
    // 2 words.
    if (Value < 0) Value = 0;
    FWords.resize(std::size_t((Value + 31) / 32), 0);
    // Bits beyond a smaller size must not come back set when it grows again.
    if (Value < FSize && Value % 32 && !FWords.empty()) FWords.back() &= (1u << (Value % 32)) - 1;
    FSize = Value;
}

void TBitPool::SetBit(int Index) {
    if (Index < 0) return;
    // Setting a bit past the end grows the pool to include it.
    if (Index >= FSize) SetSize(Index + 1);
    FWords[std::size_t(Index / 32)] |= 1u << (Index % 32);
}

void TBitPool::ClearBit(int Index) {
    if (Index < 0 || Index >= FSize) return;
    FWords[std::size_t(Index / 32)] &= ~(1u << (Index % 32));
}

bool TBitPool::Bit(int Index) const {
    if (Index < 0 || Index >= FSize) return false;
    return FWords[std::size_t(Index / 32)] & (1u << (Index % 32));
}

// Returns the lowest clear bit below the size, skipping full words, or -1 when every bit is set.
int TBitPool::OpenBit() const {
    for (std::size_t w = 0; w < FWords.size(); ++w) {
        if (FWords[w] == 0xFFFFFFFFu) continue;
        for (int b = 0; b < 32; ++b) {
            int index = int(w) * 32 + b;
            if (index >= FSize) return -1;
            if (!(FWords[w] & (1u << b))) return index;
        }
    }
    return -1;
}

// --- Glyph lists and the cache ---------------------------------------------------------------

TGlyphList::TGlyphList(int AWidth, int AHeight) : FWidth(AWidth), FHeight(AHeight) {}
TGlyphList::~TGlyphList() = default;

int TGlyphList::AllocateIndex() {
    // A freed slot is reused before a new one is added; each slot is its own single-image list of
    // this list's size.
    int index = FUsed.OpenBit();
    if (index < 0) {
        FImages.push_back(std::make_unique<TImageList>(nullptr, FWidth, FHeight));
        index = int(FImages.size()) - 1;
        FUsed.SetSize(index + 1);
    }
    FUsed.SetBit(index);
    ++FCount;
    return index;
}

int TGlyphList::Add(TBitmap* Image) {
    int index = AllocateIndex();
    FImages[std::size_t(index)]->Clear();
    FImages[std::size_t(index)]->Add(Image, nullptr);
    return index;
}

int TGlyphList::AddMasked(TBitmap* Image, TColor MaskColor) {
    int index = AllocateIndex();
    FImages[std::size_t(index)]->Clear();
    FImages[std::size_t(index)]->AddMasked(Image, MaskColor);
    return index;
}

void TGlyphList::Delete(int Index) {
    // Only marks the slot free; its image stays until Add or AddMasked clears it for reuse.
    if (!FUsed.Bit(Index)) return;
    FUsed.ClearBit(Index);
    --FCount;
}

void TGlyphList::Draw(TCanvas* Canvas, int X, int Y, int Index) {
    if (Index < 0 || Index >= int(FImages.size())) return;
    FImages[std::size_t(Index)]->Draw(Canvas, X, Y, 0);
}

TGlyphList* TGlyphCache::GetList(int AWidth, int AHeight) {
    // Searches newest first for a list of the same size and makes one if none exists.
    for (auto it = FLists.rbegin(); it != FLists.rend(); ++it)
        if ((*it)->Width() == AWidth && (*it)->Height() == AHeight) return it->get();
    FLists.push_back(std::make_unique<TGlyphList>(AWidth, AHeight));
    return FLists.back().get();
}

void TGlyphCache::ReturnList(TGlyphList* List) {
    // A list is dropped only once empty; erasing it destroys it.
    if (!List || List->Count() != 0) return;
    auto it = std::find_if(FLists.begin(), FLists.end(), [List](const auto& l) { return l.get() == List; });
    if (it == FLists.end()) return;
    FLists.erase(it);
}

namespace {
// The glyphs own the cache together: made with the first, gone with the last.
std::weak_ptr<TGlyphCache> SharedCache;
// Made on first need; the last section to go frees it.
std::unique_ptr<TBitmap> Pattern;

// The class library's name for a layout; both lists are in the same order.
vcl::TButtonLayout LibraryLayout(TButtonLayout Layout) { return static_cast<vcl::TButtonLayout>(Layout); }
static_assert(static_cast<int>(vcl::TButtonLayout::blGlyphBottom) == blGlyphBottom);
} // namespace

// Null while no glyph exists.
TGlyphCache* GlyphCache() { return SharedCache.lock().get(); }

TBitmap* SectionPattern() {
    // An 8 by 8 checker, white where x and y have equal parity and button face elsewhere, tiled as
    // a brush behind down sections.
    if (!Pattern) {
        Pattern = std::make_unique<TBitmap>();
        Pattern->SetSize(8, 8);
        TCanvas* c = Pattern->Canvas();
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(Rect(0, 0, 8, 8));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if ((x % 2) == (y % 2)) c->SetPixels(x, y, clWhite);
    }
    return Pattern.get();
}

void FreeSectionPattern() { Pattern.reset(); }

// --- The glyph -------------------------------------------------------------------------------

TButtonGlyph::TButtonGlyph(TGlyphOwner* AOwner)
    : FOwner(AOwner), FOriginal(std::make_unique<TBitmap>()), FCache(SharedCache.lock()) {
    FOriginal->OnChange = [this](TObject* Sender) { GlyphChanged(Sender); };
    // Joins the existing cache or makes one and publishes it for later glyphs.
    HookCanvas();
    if (!FCache) {
        FCache = std::make_shared<TGlyphCache>();
        SharedCache = FCache;
    }
}

// Drawing on the picture's canvas is a change of the picture too.
void TButtonGlyph::HookCanvas() {
    FOriginal->Canvas()->OnChange = [this](TObject*) {
        if (!FQuiet) GlyphChanged(FOriginal.get());
    };
}

TButtonGlyph::~TButtonGlyph() {
    // Both handlers capture this glyph, so they are cleared before it goes; Invalidate then frees
    // its slots and returns its list.
    FOriginal->OnChange = nullptr;
    FOriginal->Canvas()->OnChange = nullptr;
    Invalidate();
}

void TButtonGlyph::Invalidate() {
    // Each cached state index is deleted and reset to -1; the list is returned to the cache, which
    // drops it if empty.
    for (int& index : FIndexs) {
        if (index != -1 && FGlyphList) FGlyphList->Delete(index);
        index = -1;
    }
    if (FGlyphList) FCache->ReturnList(FGlyphList);
    FGlyphList = nullptr;
}

void TButtonGlyph::GlyphChanged(TObject* Sender) {
    if (Sender != FOriginal.get()) return;
    // The bottom-left pixel gives the transparent colour.
    if (FOriginal->Height() > 0 && FOriginal->Width() > 0)
        FTransparentColor = FOriginal->Canvas()->Pixels(0, FOriginal->Height() - 1);
    Invalidate();
    if (OnChange) OnChange(nullptr);
}

void TButtonGlyph::SetGlyph(TBitmap* Value) {
    Invalidate();
    // The copy is taken quietly; the count and colour below are what changes.
    auto handler = std::move(FOriginal->OnChange);
    FOriginal->OnChange = nullptr;
    FQuiet = true;
    if (Value)
        FOriginal->Assign(Value);
    else
        FOriginal->SetSize(0, 0);
    FQuiet = false;
    FOriginal->OnChange = std::move(handler);
    HookCanvas();
    if (Value && Value->Height() > 0) {
        FTransparentColor = FOriginal->Canvas()->Pixels(0, FOriginal->Height() - 1);
        // A frame count read from the picture itself, when nonzero, replaces the current one.
        if (int n = vcl::GlyphCountOf(Value)) FNumGlyphs = n;
    }
    if (OnChange) OnChange(nullptr);
}

void TButtonGlyph::SetNumGlyphs(int Value) {
    if (Value == FNumGlyphs || Value <= 0) return;
    Invalidate();
    FNumGlyphs = Value;
    if (OnChange) OnChange(nullptr);
}

int TButtonGlyph::CreateButtonGlyph(TButtonState State) {
    // With fewer than 3 frames the down state reuses the up image; already built states are
    // returned from FIndexs.
    if (State == bsDown && FNumGlyphs < 3) State = bsUp;
    if (FIndexs[State] != -1) return FIndexs[State];
    if (FOriginal->Width() == 0 || FOriginal->Height() == 0) return -1;
    // Each frame is the picture width divided by the count: 64 wide with 4 frames gives 16, frame
    // k spanning x from 16k to 16k+16; a missing frame falls back to frame 0.
    int iw = FOriginal->Width() / FNumGlyphs, ih = FOriginal->Height();
    if (iw <= 0) return -1;
    if (!FGlyphList) FGlyphList = FCache->GetList(iw, ih);
    TBitmap tmp;
    tmp.SetSize(iw, ih);
    TRect irect = Rect(0, 0, iw, ih);
    int source = int(State) < FNumGlyphs ? int(State) : 0;
    TRect orect = Rect(source * iw, 0, (source + 1) * iw, ih);
    TCanvas* c = tmp.Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(irect);
    int index = -1;
    // The exclusive image is added masked by the transparent colour, so the checker pattern shows
    // around it.
    if (State == bsExclusive) {
        c->CopyRect(irect, FOriginal->Canvas(), orect);
        index = FGlyphList->AddMasked(&tmp, FTransparentColor);
    } else if (State == bsDisabled && FNumGlyphs == 1) {
        TBitmap mono;
        vcl::MaskOfGlyph(FOriginal.get(), orect.left, iw, ih, mono);
        win::HDC m = mono.Canvas()->Handle();
        win::HDC d = c->Handle();
        win::SetTextColor(d, win::RGB(255, 255, 255));
        win::SetBkColor(d, win::RGB(0, 0, 0));
        win::BitBlt(d, 1, 1, iw, ih, m, 0, 0, win::MERGEPAINT);
        win::BitBlt(d, 0, 0, iw, ih, m, 0, 0, win::SRCAND);
        win::SetTextColor(d, win::RGB(0, 0, 0));
        win::SetBkColor(d, ColorToRGB(clBtnShadow));
        win::BitBlt(d, 0, 0, iw, ih, m, 0, 0, win::SRCPAINT);
        c->SetCopyMode(cmSrcCopy);
        index = FGlyphList->Add(&tmp);
    } else {
        // Other states have their transparent colour replaced by the button-face background.
        c->BrushCopy(irect, FOriginal.get(), orect, FTransparentColor);
        index = FGlyphList->Add(&tmp);
    }
    FIndexs[State] = index;
    return index;
}

void TButtonGlyph::DrawButtonGlyph(TCanvas* Canvas, TPoint GlyphPos, TButtonState State) {
    if (FOriginal->Width() == 0 || FOriginal->Height() == 0) return;
    int index = CreateButtonGlyph(State);
    if (index >= 0) FGlyphList->Draw(Canvas, GlyphPos.x, GlyphPos.y, index);
}

void TButtonGlyph::DrawButtonText(TCanvas* Canvas, const std::string& Caption, TRect TextBounds, TButtonState State) {
    // Captions are cut to 255 characters.
    std::string text = Caption.substr(0, 255);
    Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    win::HDC dc = Canvas->Handle();
    (void)Canvas->TextWidth("W"); // selects the font before the raw calls
    win::SetBkMode(dc, win::TRANSPARENT);
    // Disabled text is a white copy offset by one pixel under grey text; otherwise the text is
    // single-line, vertically centred, and aligned by the owner, centred when there is no owner.
    if (State == bsDisabled) {
        TRect r = TextBounds;
        win::OffsetRect(&r, 1, 1);
        win::SetTextColor(dc, win::RGB(255, 255, 255));
        win::DrawText(dc, text.c_str(), int(text.size()), &r, win::DT_LEFT | win::DT_TOP);
        win::SetTextColor(dc, win::RGB(128, 128, 128));
        win::DrawText(dc, text.c_str(), int(text.size()), &TextBounds, win::DT_LEFT | win::DT_TOP);
    } else {
        unsigned align = win::DT_CENTER;
        switch (FOwner ? FOwner->GlyphAlignment() : TAlignment::taCenter) {
        case TAlignment::taLeftJustify: align = win::DT_LEFT; break;
        case TAlignment::taRightJustify: align = win::DT_RIGHT; break;
        case TAlignment::taCenter: align = win::DT_CENTER; break;
        }
        win::SetTextColor(dc, ColorToRGB(Canvas->Font()->Color()));
        win::DrawText(dc, text.c_str(), int(text.size()), &TextBounds, win::DT_SINGLELINE | win::DT_VCENTER | align);
    }
    Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
}

void TButtonGlyph::CalcButtonLayout(TCanvas* Canvas, const TRect& Client, const std::string& Caption,
                                    TButtonLayout Layout, int Margin, int Spacing, TPoint& GlyphPos,
                                    TRect& TextBounds) {
    int w = Client.right - Client.left, h = Client.bottom - Client.top;
    int gw = 0, gh = 0;
    // The glyph size is that of one frame; no picture gives 0 by 0.
    if (FOriginal->Width() > 0 && FOriginal->Height() > 0) {
        gw = FOriginal->Width() / FNumGlyphs;
        gh = FOriginal->Height();
    }
    std::string text = Caption.substr(0, 255);
    if (!text.empty()) (void)Canvas->TextWidth("W");
    const win::SIZE textSize = ButtonCaptionSize(Canvas, text, w);
    const int tw = textSize.cx, th = textSize.cy;
    TAlignment align = FOwner ? FOwner->GlyphAlignment() : TAlignment::taCenter;
    bool vertical = Layout == blGlyphTop || Layout == blGlyphBottom;
    // Across the axis: left, right or centred in a column; centred in a row.
    int glyphAcross = h / 2 - gh / 2, textAcross = h / 2 - th / 2;
    if (vertical) {
        switch (align) {
        case TAlignment::taLeftJustify:
            glyphAcross = 1;
            textAcross = 1;
            break;
        case TAlignment::taRightJustify:
            glyphAcross = w - gw - 1;
            textAcross = w - tw - 1;
            break;
        case TAlignment::taCenter:
            glyphAcross = w / 2 - gw / 2;
            textAcross = w / 2 - tw / 2;
            break;
        }
    }
    if (tw == 0 || gw == 0) Spacing = 0;
    // Left alignment favours the near edge for the left layout and the far edge for the right one;
    // right alignment the other way round.
    bool nearEdge = (align == TAlignment::taLeftJustify) == (Layout == blGlyphLeft);
    // Margin or Spacing of -1 is computed. Horizontal and centred, with w 100, gw 16, tw 40 and
    // both -1, each becomes (100-16-40)/3 = 14; with Spacing 4 the margin is 50 - (4+16+40)/2 =
    // 20.
    if (Margin == -1) {
        if (Spacing == -1) {
            if (vertical) {
                Margin = Spacing = (h - gh - th) / 3;
            } else if (align == TAlignment::taCenter) {
                Margin = Spacing = (w - gw - tw) / 3;
            } else {
                Margin = nearEdge ? 1 : w - (gw + tw) - 5;
                Spacing = 4;
            }
        } else {
            if (vertical)
                Margin = h / 2 - (Spacing + gh + th) / 2;
            else if (align == TAlignment::taCenter)
                Margin = w / 2 - (Spacing + gw + tw) / 2;
            else
                Margin = nearEdge ? 1 : w - (Spacing + gw + tw) - 1;
        }
    } else if (Spacing == -1) {
        int r = vertical ? h - Margin - gh : w - Margin - gw;
        if (vertical)
            Spacing = r / 2 - th / 2;
        else if (align == TAlignment::taCenter)
            Spacing = r / 2 - tw / 2;
        else
            Spacing = nearEdge ? 4 : r - tw - 1;
    }
    const TGlyphPlaces places = PlaceGlyphAndCaption(Client, LibraryLayout(Layout), {gw, gh}, textSize, Margin, Spacing,
                                                     glyphAcross, textAcross);
    GlyphPos = places.Glyph;
    TextBounds = places.Text;
}

// Returns the caption bounds the layout chose.
TRect TButtonGlyph::Draw(TCanvas* Canvas, const TRect& Client, TButtonState State, int Spacing, int Margin,
                         TButtonLayout Layout, const std::string& Caption) {
    TPoint glyphPos{0, 0};
    TRect textBounds{};
    CalcButtonLayout(Canvas, Client, Caption, Layout, Margin, Spacing, glyphPos, textBounds);
    DrawButtonGlyph(Canvas, glyphPos, State);
    if (!Caption.empty()) DrawButtonText(Canvas, Caption, textBounds, State);
    return textBounds;
}

// --- Faces and frames ------------------------------------------------------------------------

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopLeft, TColor BottomRight, int Width) {
    TPen* pen = Canvas->Pen();
    pen->SetWidth(1);
    pen->SetStyle(TPenStyle::psSolid);
    // Draws Width rings, shrinking Rect by one pixel per ring so the caller gets the inner area;
    // it stops once Rect is empty. The last line ends at l - 1 because LineTo leaves out its end
    // point.
    for (int i = 0; i < Width; ++i) {
        int l = Rect.left, t = Rect.top, r = Rect.right - 1, b = Rect.bottom - 1;
        if (r < l || b < t) return;
        pen->SetColor(TopLeft);
        Canvas->MoveTo(l, b);
        Canvas->LineTo(l, t);
        Canvas->LineTo(r, t);
        pen->SetColor(BottomRight);
        Canvas->MoveTo(r, t);
        Canvas->LineTo(r, b);
        Canvas->LineTo(l - 1, b);
        win::InflateRect(&Rect, -1, -1);
    }
}

TRect DrawButtonFace(TCanvas* Canvas, const TRect& Client, int BevelWidth, TButtonStyle Style, bool IsRounded,
                     bool IsDown, bool IsFocused) {
    // The new look is a filled face with two one-pixel rings, sunken when down and raised when up.
    if (IsNewStyle(Style)) {
        TRect r = Client;
        Canvas->Brush()->SetColor(clBtnFace);
        Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        Canvas->FillRect(r);
        if (IsDown) {
            Frame3D(Canvas, r, clWindowFrame, clBtnHighlight, 1);
            Frame3D(Canvas, r, clBtnShadow, clBtnShadow, 1);
        } else {
            Frame3D(Canvas, r, clBtnFace, clWindowFrame, 1);
            Frame3D(Canvas, r, clBtnHighlight, clBtnShadow, 1);
        }
    } else {
        // The old look is the class library's own face.
        vcl::DrawButtonFace(Canvas, Client, BevelWidth, vcl::TButtonStyle::bsWin31, IsRounded, IsDown, IsFocused);
    }
    // The sections place their picture and caption the same way in both looks.
    TRect result = Client;
    win::InflateRect(&result, -BevelWidth, -BevelWidth);
    // The content area is inset by BevelWidth and, when down, moved by one pixel so picture and
    // caption follow the press.
    if (IsDown) win::OffsetRect(&result, 1, 1);
    return result;
}

} // namespace declsearch
