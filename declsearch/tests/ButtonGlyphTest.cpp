/*
 * Tests a button glyph and the pieces around it: a bit pool that gives out slots, the image count
 * derived from the strip's width, the transparent colour taken from the bottom-left pixel, and
 * glyph lists shared by image size through a global cache that is freed together with its last
 * glyph. They also check which strip image each button state draws, the embossed disabled image,
 * how picture and caption are laid out, and the frame colours from DrawButtonFace. Each glyph
 * reads its alignment from a TOwner.
 */
#include "declsearch/ButtonGlyph.h"

#include "testing/UiTest.h"

#include <memory>

using namespace vcl;
using namespace declsearch;

namespace {

// The owner's alignment is a plain field, so each layout case can set its own.
struct TOwner : TGlyphOwner {
    TAlignment Align = TAlignment::taCenter;
    TAlignment GlyphAlignment() const override { return Align; }
};

// A strip of Count images of Size x Size: image i filled with Colors[i], bottom-left pixel
// olive (the transparent colour) and a black pixel at (2, 2).
std::unique_ptr<TBitmap> Strip(int Count, int Size, std::vector<TColor> Colors = {clRed, clBlue, clLime, clYellow}) {
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetSize(Count * Size, Size);
    TCanvas* c = bmp->Canvas();
    for (int i = 0; i < Count; ++i) {
        // The colour index wraps, so strips of more than four images reuse the colours from the
        // first.
        c->Brush()->SetColor(Colors[std::size_t(i) % Colors.size()]);
        c->FillRect(Rect(i * Size, 0, (i + 1) * Size, Size));
        c->SetPixels(i * Size, Size - 1, clOlive);
        c->SetPixels(i * Size + 2, 2, clBlack);
    }
    return bmp;
}

class GlyphTest : public testing_support::UiTest {};

} // namespace

// OpenBit gives -1 both for an empty pool and for a full one. Setting bit 70 in a 40-bit pool
// grows it to 71 bits, and the new bits are clear. Shrinking to 10 and growing back to 64 leaves
// bit 33 clear.
TEST(BitPool, FindsTheFirstClearBitAndGrowsZeroFilled) {
    TBitPool pool;
    EXPECT_EQ(pool.OpenBit(), -1);
    pool.SetSize(40);
    for (int i = 0; i < 40; ++i) pool.SetBit(i);
    EXPECT_EQ(pool.OpenBit(), -1);
    pool.ClearBit(33);
    EXPECT_EQ(pool.OpenBit(), 33);
    pool.SetBit(70); // grows
    EXPECT_EQ(pool.Size(), 71);
    EXPECT_FALSE(pool.Bit(69));
    EXPECT_EQ(pool.OpenBit(), 33);
    pool.SetSize(10);
    pool.SetSize(64);
    EXPECT_FALSE(pool.Bit(33)) << "bits dropped by shrinking stay clear";
}

// With 3 images requested, a width that is 4 or 2 times the height gives 4 or 2 images (64 and 32
// over 16). 80 over 16 (five) gives 1, and 17 over 16 keeps the 3.
TEST_F(GlyphTest, StripWidthGivesTheNumberOfImages) {
    struct Case {
        int W, H;
        int Images;
    } cases[] = {{64, 16, 4}, {80, 16, 1}, {32, 16, 2}, {16, 16, 1}, {17, 16, 3} /* not a multiple: kept */};
    for (auto& k : cases) {
        TOwner owner;
        TButtonGlyph glyph(&owner);
        glyph.SetNumGlyphs(3);
        TBitmap bmp;
        bmp.SetSize(k.W, k.H);
        glyph.SetGlyph(&bmp);
        EXPECT_EQ(glyph.NumGlyphs(), k.Images) << k.W << "x" << k.H;
    }
    TOwner owner;
    TButtonGlyph glyph(&owner);
    // A request for zero images reads back as one.
    glyph.SetNumGlyphs(0);
    EXPECT_EQ(glyph.NumGlyphs(), 1);
}

// Olive is the colour before any glyph is set. Changing the bottom-left pixel of the glyph's own
// bitmap afterwards moves the colour and raises OnChange.
TEST_F(GlyphTest, TransparentColourFollowsTheBottomLeftPixel) {
    TOwner owner;
    TButtonGlyph glyph(&owner);
    EXPECT_EQ(glyph.TransparentColor(), clOlive);
    auto strip = Strip(1, 16);
    strip->Canvas()->SetPixels(0, 15, clTeal);
    glyph.SetGlyph(strip.get());
    EXPECT_EQ(glyph.TransparentColor(), clTeal);
    int changes = 0;
    glyph.OnChange = [&](TObject*) { ++changes; };
    glyph.Glyph()->Canvas()->SetPixels(0, 15, clMaroon);
    EXPECT_EQ(glyph.TransparentColor(), clMaroon);
    EXPECT_GE(changes, 1);
}

// a and b use one 16-pixel list and c an 8-pixel list, so the cache holds two lists. a and b still
// get different image slots in the shared list.
TEST_F(GlyphTest, GlyphsOfOneSizeShareAListThatGoesWithTheLastUser) {
    TOwner owner;
    TBitmap canvasBmp;
    canvasBmp.SetSize(60, 30);
    auto a = std::make_unique<TButtonGlyph>(&owner);
    auto b = std::make_unique<TButtonGlyph>(&owner);
    auto c = std::make_unique<TButtonGlyph>(&owner);
    auto s16 = Strip(2, 16);
    auto s8 = Strip(1, 8);
    a->SetGlyph(s16.get());
    b->SetGlyph(s16.get());
    c->SetGlyph(s8.get());
    for (auto* g : {a.get(), b.get(), c.get()})
        g->Draw(canvasBmp.Canvas(), Rect(0, 0, 60, 30), bsUp, 4, -1, blGlyphLeft, "");
    ASSERT_NE(a->List(), nullptr);
    EXPECT_EQ(a->List(), b->List());
    EXPECT_NE(a->List(), c->List());
    EXPECT_EQ(GlyphCache()->ListCount(), 2);
    EXPECT_NE(a->ImageIndex(bsUp), b->ImageIndex(bsUp));
    TGlyphList* shared = b->List();
    int bIndex = b->ImageIndex(bsUp);
    a.reset();
    EXPECT_EQ(shared->Count(), 1);
    // Freeing a leaves b's slot where it was.
    EXPECT_EQ(b->ImageIndex(bsUp), bIndex);
    // The freed slot is taken again before the list grows.
    b->Draw(canvasBmp.Canvas(), Rect(0, 0, 60, 30), bsExclusive, 4, -1, blGlyphLeft, "");
    // b's exclusive image takes the slot a freed, so the list stays at two images instead of
    // three.
    EXPECT_EQ(shared->ImageCount(), 2);
    b.reset();
    EXPECT_EQ(GlyphCache()->ListCount(), 1);
    c.reset();
    EXPECT_EQ(GlyphCache(), nullptr);
}

// In a two-image strip, image 0 (red) serves the up state and image 1 (blue) the disabled state.
// The down state has no image of its own and is drawn from image 0.
TEST_F(GlyphTest, StateImagesComeFromTheirPlaceInTheStrip) {
    TOwner owner;
    TButtonGlyph glyph(&owner);
    auto strip = Strip(2, 16);
    glyph.SetGlyph(strip.get());
    TBitmap out;
    out.SetSize(16, 16);
    TRect client = Rect(0, 0, 16, 16);
    glyph.Draw(out.Canvas(), client, bsDown, 0, 0, blGlyphLeft, "");
    EXPECT_EQ(glyph.ImageIndex(bsDown), -1) << "a two-image strip has no down image";
    EXPECT_EQ(out.Canvas()->Pixels(8, 8), clRed);
    // Transparent pixels take the face.
    EXPECT_EQ(ColorToRGB(out.Canvas()->Pixels(0, 15)), ColorToRGB(clBtnFace));
    glyph.Draw(out.Canvas(), client, bsDisabled, 0, 0, blGlyphLeft, "");
    EXPECT_EQ(out.Canvas()->Pixels(8, 8), clBlue) << "second image for disabled";
    // Exclusive draws through its mask: the transparent pixel keeps what was there.
    out.Canvas()->Brush()->SetColor(clAqua);
    out.Canvas()->FillRect(client);
    glyph.Draw(out.Canvas(), client, bsExclusive, 0, 0, blGlyphLeft, "");
    EXPECT_EQ(out.Canvas()->Pixels(0, 15), clAqua);
    EXPECT_EQ(out.Canvas()->Pixels(8, 8), clRed);
}

// A single white image with a black pixel at (2, 2) is drawn disabled both as a colour bitmap and
// as a monochrome one. The dark pixel becomes shadow at (2, 2) with white one pixel down and
// right, and the white area becomes face.
TEST_F(GlyphTest, SingleImageDisabledIsEmbossedFromItsDarkPixels) {
    for (bool mono : {false, true}) {
        TOwner owner;
        TButtonGlyph glyph(&owner);
        auto strip = Strip(1, 16, {clWhite});
        if (mono) strip->SetMonochrome(true);
        glyph.SetGlyph(strip.get());
        TBitmap out;
        out.SetSize(16, 16);
        glyph.Draw(out.Canvas(), Rect(0, 0, 16, 16), bsDisabled, 0, 0, blGlyphLeft, "");
        TCanvas* c = out.Canvas();
        EXPECT_EQ(ColorToRGB(c->Pixels(2, 2)), ColorToRGB(clBtnShadow)) << mono;
        EXPECT_EQ(ColorToRGB(c->Pixels(3, 3)), win::RGB(255, 255, 255)) << mono;
        EXPECT_EQ(ColorToRGB(c->Pixels(8, 8)), ColorToRGB(clBtnFace)) << mono;
    }
}

// The client runs from 10 to 110, 100 wide, and the glyph is 16. For left justify with the glyph
// left and both margin and spacing at -1, the text starts at 10 + 1 + 16 + 4 = 31. Centred with
// spacing -1, the free 100 - 16 - tw is split into thirds.
TEST_F(GlyphTest, LayoutPlacesPictureAndCaptionByAlignment) {
    TBitmap out;
    out.SetSize(200, 40);
    TCanvas* c = out.Canvas();
    int tw = c->TextWidth("Go");
    auto strip = Strip(1, 16);
    struct Case {
        TAlignment Align;
        TButtonLayout Layout;
        int Margin, Spacing;
        int TextLeft;
    } cases[] = {
        {TAlignment::taLeftJustify, blGlyphLeft, -1, -1, 10 + 1 + 16 + 4},
        {TAlignment::taLeftJustify, blGlyphRight, -1, -1, 10 + 1},
        {TAlignment::taRightJustify, blGlyphLeft, -1, -1, 10 + 100 - (16 + tw) - 5 + 16 + 4},
        {TAlignment::taCenter, blGlyphLeft, -1, -1, 10 + (100 - 16 - tw) / 3 * 2 + 16},
        {TAlignment::taCenter, blGlyphLeft, -1, 2, 10 + 50 - (2 + 16 + tw) / 2 + 16 + 2},
        {TAlignment::taLeftJustify, blGlyphLeft, 3, -1, 10 + 3 + 16 + 4},
        {TAlignment::taLeftJustify, blGlyphTop, -1, -1, 10 + 1},
        {TAlignment::taRightJustify, blGlyphBottom, -1, -1, 10 + 100 - tw - 1},
    };
    for (auto& k : cases) {
        TOwner owner;
        owner.Align = k.Align;
        TButtonGlyph glyph(&owner);
        glyph.SetGlyph(strip.get());
        TRect r = glyph.Draw(c, Rect(10, 0, 110, 40), bsUp, k.Spacing, k.Margin, k.Layout, "Go");
        EXPECT_EQ(r.left, k.TextLeft) << int(k.Align) << " " << k.Layout << " " << k.Margin << " " << k.Spacing;
        EXPECT_EQ(r.right - r.left, tw);
    }
}

// In the new look, a face with the sixth argument false is inset to left 1 and bottom 19, framed
// at (19, 19), highlighted at (1, 1) and shadowed at (18, 18). With the sixth argument true the
// inset is 2 and the frame and highlight corners swap.
TEST_F(GlyphTest, ButtonFaceInOldAndNewLook) {
    TBitmap out;
    out.SetSize(20, 20);
    TCanvas* c = out.Canvas();
    auto rgb = [&](int x, int y) { return c->Pixels(x, y); };
    auto sys = [](TColor col) { return TColor(ColorToRGB(col)); };
    TRect r = DrawButtonFace(c, Rect(0, 0, 20, 20), 1, bsNew, false, false, false);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 19);
    EXPECT_EQ(rgb(0, 0), sys(clBtnFace));
    EXPECT_EQ(rgb(19, 19), sys(clWindowFrame));
    EXPECT_EQ(rgb(1, 1), sys(clBtnHighlight));
    EXPECT_EQ(rgb(18, 18), sys(clBtnShadow));
    r = DrawButtonFace(c, Rect(0, 0, 20, 20), 1, bsNew, false, true, false);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(rgb(0, 0), sys(clWindowFrame));
    EXPECT_EQ(rgb(19, 19), sys(clBtnHighlight));
    EXPECT_EQ(rgb(18, 18), sys(clBtnShadow));
    r = DrawButtonFace(c, Rect(0, 0, 20, 20), 1, bsWin31, true, false, false);
    EXPECT_EQ(r.left, 1);
    // The old look leaves the corner pixel as face and draws the frame one step in, at (5, 0).
    EXPECT_EQ(rgb(0, 0), sys(clBtnFace)) << "rounded corner";
    EXPECT_EQ(rgb(5, 0), sys(clWindowFrame));
    EXPECT_EQ(rgb(1, 5), sys(clBtnHighlight));
    EXPECT_EQ(rgb(18, 5), sys(clBtnShadow));
    DrawButtonFace(c, Rect(0, 0, 20, 20), 1, bsWin31, false, true, false);
    EXPECT_EQ(rgb(1, 5), sys(clBtnShadow));
    EXPECT_EQ(rgb(18, 5), sys(clBtnFace));
    // Auto-detect follows the shell look.
    win::SetNewShellLook(false);
    DrawButtonFace(c, Rect(0, 0, 20, 20), 1, bsAutoDetect, false, false, false);
    EXPECT_EQ(rgb(19, 5), sys(clWindowFrame));
    EXPECT_EQ(rgb(0, 5), sys(clWindowFrame));
    win::SetNewShellLook(true);
    DrawButtonFace(c, Rect(0, 0, 20, 20), 1, bsAutoDetect, false, false, false);
    EXPECT_EQ(rgb(0, 5), sys(clBtnFace));
}
