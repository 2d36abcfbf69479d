/*
 * Exercises the graphics layer: fonts, pens, bitmaps and their canvases, image lists, colour
 * resolution and the screen object. Most tests run under the UiTest fixture and check results by
 * reading pixels back through Canvas()->Pixels. Pictures are built up in steps on a canvas, then
 * inspected. Bad input is expected to raise a named exception, such as EInvalidGraphic,
 * EConvertError, EListError or EResNotFound, and a failed load should leave the earlier picture in
 * place.
 */
#include "testing/UiTest.h"

#include "vcl/Controls.h"
#include "vcl/Graphics.h"

using namespace vcl;
using testing_support::UiTest;

TEST_F(UiTest, FontSizeAndHeightFollowThePixelsPerInch) {
    // Height is the negative pixel height for a point size. The numbers fit 96 pixels per inch: 8
    // points is 8 * 96 / 72 = 10.67, rounded to 11, so the height is -11. Converting back with
    // SetHeight must give the same size again.
    struct Case {
        int Size, Height;
    } cases[] = {{8, -11}, {10, -13}, {12, -16}, {24, -32}};
    for (auto& c : cases) {
        TFont font;
        font.SetSize(c.Size);
        EXPECT_EQ(font.Height(), c.Height) << c.Size;
        font.SetHeight(c.Height);
        EXPECT_EQ(font.Size(), c.Size) << c.Size;
    }
    // OnChange should fire once for each setter that really alters the font.
    int changes = 0;
    TFont font;
    font.OnChange = [&](TObject*) { ++changes; };
    font.SetStyle(fsBold | fsItalic);
    font.SetColor(clRed);
    font.SetName("Courier New");
    // Setting the same name a second time changes nothing, so only three changes are counted.
    font.SetName("Courier New");
    EXPECT_EQ(changes, 3);
    TFont copy;
    copy.Assign(&font);
    EXPECT_EQ(copy.Name(), "Courier New");
    EXPECT_EQ(copy.Style(), TFontStyles(fsBold | fsItalic));
    TPen pen;
    // Assign across unrelated graphics types is refused with a conversion error rather than
    // copying part of the font.
    EXPECT_THROW(pen.Assign(&font), rtl::EConvertError);
}

// Sizes read from stored values may be anything: they are kept to what a page can show, and the
// text drawn and measured in them stays within what the platform keeps.
TEST_F(UiTest, HostileFontSizesAreKeptInRangeAndTextStillMeasures) {
    // Each extreme or negative size must clamp to a height magnitude of at most 16384. After that,
    // measuring and drawing text on a small bitmap must still work.
    struct Case {
        int Size;
        int Height;
    } cases[] = {{0x7fffffff, -16384}, {-0x7fffffff - 1, 16384}, {100000, -16384}, {0, 0}, {-8, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Size);
        TBitmap bitmap;
        bitmap.SetWidth(40);
        bitmap.SetHeight(20);
        bitmap.Canvas()->Font()->SetSize(c.Size);
        EXPECT_EQ(bitmap.Canvas()->Font()->Height(), c.Height);
        EXPECT_GE(bitmap.Canvas()->TextWidth("Wide"), 0);
        bitmap.Canvas()->TextOut(0, 0, "Wide");
    }
    TFont font;
    // The height clamps in the same way when it is set directly.
    font.SetHeight(0x7fffffff);
    EXPECT_EQ(font.Height(), 16384);
    // A resolution of 0 must still give a finite size when the size is recomputed from the height.
    font.SetPixelsPerInch(0);
    EXPECT_EQ(font.Size(), -12287) << "no division by a stored resolution of 0";
}

TEST_F(UiTest, CanvasDrawsOnABitmapWithTheWindowsPixelRules) {
    TBitmap bmp;
    bmp.SetSize(20, 10);
    TCanvas* c = bmp.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, 20, 10));
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clYellow);
    // The outline uses the pen and the inside uses the brush. The right and bottom edges are
    // exclusive, so pixels 2 to 7 are drawn and 8 is left white.
    c->Rectangle(2, 2, 8, 8);
    struct Case {
        int X, Y;
        TColor Want;
    } cases[] = {
        {2, 2, clBlack}, {7, 7, clBlack}, {8, 8, clWhite}, {4, 4, clYellow}, {0, 0, clWhite},
    };
    for (auto& k : cases) EXPECT_EQ(c->Pixels(k.X, k.Y), k.Want) << k.X << "," << k.Y;
    c->MoveTo(10, 1);
    c->LineTo(15, 1);
    EXPECT_EQ(c->Pixels(14, 1), clBlack);
    EXPECT_EQ(c->Pixels(15, 1), clWhite); // the last point is left out
    // The pen position moves to the end point even though that pixel is not painted.
    EXPECT_EQ(c->PenPos(), Point(15, 1));
    // This sets the bottom-right pixel. The transparent colour is still read from the bottom-left
    // pixel, so it stays white.
    c->SetPixels(19, 9, clBlue);
    EXPECT_EQ(bmp.TransparentColor(), clWhite); // the bottom-left pixel
    EXPECT_GT(c->TextWidth("WWW"), c->TextWidth("i"));
    // Resizing keeps what fits; a copy owns its own pixels.
    bmp.SetSize(25, 12);
    EXPECT_EQ(bmp.Canvas()->Pixels(4, 4), clYellow);
    TBitmap copy;
    // Assign makes a deep copy. Later drawing on the original must not show up in the copy.
    copy.Assign(&bmp);
    bmp.Canvas()->SetPixels(4, 4, clRed);
    EXPECT_EQ(copy.Canvas()->Pixels(4, 4), clYellow);
    // A negative dimension throws instead of giving an empty bitmap.
    EXPECT_THROW(bmp.SetSize(-1, 3), EInvalidGraphic);
}

TEST_F(UiTest, MonochromeBitmapsAndBmpDataWithBadInputRefused) {
    TBitmap mono;
    mono.SetMonochrome(true);
    mono.SetSize(8, 8);
    mono.Canvas()->Brush()->SetColor(clBlack);
    // A monochrome bitmap holds only black and white. The left half is filled black and the rest
    // stays white.
    mono.Canvas()->FillRect(Rect(0, 0, 4, 8));
    EXPECT_EQ(mono.Canvas()->Pixels(1, 1), clBlack);
    EXPECT_EQ(mono.Canvas()->Pixels(6, 1), clWhite);
    // A 2 x 1 24-bit .bmp: blue then red (bottom-up rows, BGR).
    unsigned char file[] = {'B', 'M', 62, 0, 0, 0, 0, 0,  0, 0, 54, 0, 0,   0, 40, 0, 0, 0,   2, 0, 0,
                            0,   1,   0,  0, 0, 1, 0, 24, 0, 0, 0,  0, 0,   8, 0,  0, 0, 0,   0, 0, 0,
                            0,   0,   0,  0, 0, 0, 0, 0,  0, 0, 0,  0, 255, 0, 0,  0, 0, 255, 0, 0};
    TBitmap bmp;
    bmp.LoadFromBytes(file, sizeof file);
    EXPECT_EQ(bmp.Width(), 2);
    EXPECT_EQ(bmp.Canvas()->Pixels(0, 0), clBlue);
    EXPECT_EQ(bmp.Canvas()->Pixels(1, 0), clRed);
    // Only 40 of the bytes is too short for the header and pixel data, so the load fails.
    EXPECT_THROW(bmp.LoadFromBytes(file, 40), EInvalidGraphic);    // truncated
    EXPECT_THROW(bmp.LoadFromBytes("GIF89a", 6), EInvalidGraphic); // not a bitmap
    // Both failed loads keep the bitmap loaded earlier, so its width is still 2.
    EXPECT_EQ(bmp.Width(), 2);                                     // the old picture stays
}

TEST_F(UiTest, ImageListDrawsMaskedPicturesOverTheBackground) {
    TBitmap strip;
    strip.SetSize(8, 4); // two 4 x 4 pictures: fuchsia stands for transparent
    strip.Canvas()->Brush()->SetColor(clFuchsia);
    strip.Canvas()->FillRect(Rect(0, 0, 8, 4));
    strip.Canvas()->Brush()->SetColor(clGreen);
    strip.Canvas()->FillRect(Rect(1, 1, 3, 3));
    strip.Canvas()->Brush()->SetColor(clNavy);
    strip.Canvas()->FillRect(Rect(4, 0, 8, 4));
    TImageList images(nullptr, 4, 4);
    // The 8 x 4 strip is cut into two 4 x 4 images. AddMasked returns the index of the first one.
    EXPECT_EQ(images.AddMasked(&strip, clFuchsia), 0);
    EXPECT_EQ(images.Count(), 2);
    // Adding the strip again appends images 2 and 3, and returns 2.
    EXPECT_EQ(images.Add(&strip, nullptr), 2); // without a mask: drawn as it is
    TBitmap target;
    target.SetSize(12, 4);
    target.Canvas()->Brush()->SetColor(clSilver);
    target.Canvas()->FillRect(Rect(0, 0, 12, 4));
    images.Draw(target.Canvas(), 0, 0, 0);
    images.Draw(target.Canvas(), 4, 0, 1);
    images.Draw(target.Canvas(), 8, 0, 2);
    EXPECT_EQ(target.Canvas()->Pixels(0, 0), clSilver); // transparent
    EXPECT_EQ(target.Canvas()->Pixels(1, 1), clGreen);
    EXPECT_EQ(target.Canvas()->Pixels(5, 0), clNavy);
    EXPECT_EQ(target.Canvas()->Pixels(8, 0), clFuchsia); // no mask
    // An explicit mask: white where the background shows through.
    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(4, 4);
    mask.Canvas()->Brush()->SetColor(clWhite);
    mask.Canvas()->FillRect(Rect(0, 0, 4, 4));
    mask.Canvas()->Brush()->SetColor(clBlack);
    mask.Canvas()->FillRect(Rect(1, 1, 3, 3));
    TBitmap first;
    first.SetSize(4, 4);
    first.Canvas()->CopyRect(Rect(0, 0, 4, 4), strip.Canvas(), Rect(0, 0, 4, 4));
    // Images 0 to 3 already exist, so this single picture gets index 4.
    EXPECT_EQ(images.Add(&first, &mask), 4);
    images.Draw(target.Canvas(), 8, 0, 4);
    // Where the mask is white, the destination shows through. At (8, 0) that is the fuchsia that
    // image 2 drew there without a mask.
    EXPECT_EQ(target.Canvas()->Pixels(8, 0), clFuchsia); // the earlier picture shows through
    EXPECT_EQ(target.Canvas()->Pixels(9, 1), clGreen);
    // The mask is 4 x 4 and the strip is 8 wide, so the add is refused and the count stays 5.
    EXPECT_THROW(images.Add(&strip, &mask), EInvalidGraphic); // the mask covers half of it
    EXPECT_EQ(images.Count(), 5);
    // Index 9 is past the five images, so Delete raises a list error.
    EXPECT_THROW(images.Delete(9), rtl::EListError);
}

TEST(ColorTest, SystemColoursResolveWhenDrawn) {
    // A system colour is looked up from the platform when it is converted. Plain colours convert
    // straight to their RGB value.
    EXPECT_EQ(ColorToRGB(clBtnFace), win::GetSysColor(win::COLOR_BTNFACE));
    EXPECT_EQ(ColorToRGB(clRed), win::RGB(255, 0, 0));
    EXPECT_EQ(ColorToRGB(clNavy), win::RGB(0, 0, 128));
}

TEST_F(UiTest, BitmapLoadsFromTheCallingModulesResources) {
    TBitmap bmp;
    // A null module means the resources of the calling module are searched.
    bmp.LoadFromResourceName(nullptr, "RedTop");
    EXPECT_EQ(bmp.Width(), 4);
    EXPECT_EQ(bmp.Height(), 2);
    EXPECT_EQ(bmp.Canvas()->Pixels(3, 0), clRed);
    EXPECT_EQ(bmp.Canvas()->Pixels(3, 1), clWhite);
    EXPECT_THROW(bmp.LoadFromResourceName(nullptr, "NOSUCH"), rtl::EResNotFound);
}

TEST_F(UiTest, PatternBrushesAndBrushCopyReplaceTheTransparentColour) {
    TBitmap pattern;
    pattern.SetMonochrome(true);
    pattern.SetSize(8, 8);
    pattern.Canvas()->Brush()->SetColor(clBlack);
    pattern.Canvas()->FillRect(Rect(0, 0, 8, 4)); // top half 0 bits
    TBitmap target;
    target.SetSize(8, 8);
    TCanvas* c = target.Canvas();
    // A monochrome pattern brush draws 0 bits in the text colour and 1 bits in the background
    // colour of the device context.
    c->Brush()->SetBitmap(&pattern);
    win::SetTextColor(c->Handle(), win::RGB(255, 0, 0)); // 0 bits take the text colour
    win::SetBkColor(c->Handle(), win::RGB(0, 0, 255));
    win::HDC dc = c->Handle();
    win::RECT all{0, 0, 8, 8};
    // The fill goes through the platform call with the brush handle, so the colours set on the
    // handle above apply.
    win::FillRect(dc, &all, c->Brush()->Handle());
    EXPECT_EQ(c->Pixels(2, 1), clRed);
    EXPECT_EQ(c->Pixels(2, 6), clBlue);

    TBitmap glyph;
    glyph.SetSize(4, 4);
    glyph.Canvas()->Brush()->SetColor(clOlive);
    glyph.Canvas()->FillRect(Rect(0, 0, 4, 4));
    glyph.Canvas()->SetPixels(1, 1, clBlack);
    TBitmap dest;
    dest.SetSize(4, 4);
    dest.Canvas()->Brush()->SetColor(clAqua);
    // Pixels in the glyph that match clOlive are replaced by the destination brush colour, aqua.
    // Every other pixel is copied unchanged.
    dest.Canvas()->BrushCopy(Rect(0, 0, 4, 4), &glyph, Rect(0, 0, 4, 4), clOlive);
    EXPECT_EQ(dest.Canvas()->Pixels(0, 0), clAqua);
    EXPECT_EQ(dest.Canvas()->Pixels(1, 1), clBlack);
}

TEST_F(UiTest, ScreenListsTheWindowsFacesAndItsSize) {
    rtl::TStrings* fonts = Screen->Fonts();
    for (const char* face : {"Arial", "Courier New", "MS Sans Serif", "Times New Roman"})
        EXPECT_GE(fonts->IndexOf(face), 0) << face;
    // The screen reports a 1024 x 768 size at 96 pixels per inch.
    EXPECT_EQ(Screen->Width(), 1024);
    EXPECT_EQ(Screen->Height(), 768);
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
}
