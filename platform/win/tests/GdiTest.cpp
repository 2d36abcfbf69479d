// The GDI pixel rules: line ends, rectangle borders, raster operations, monochrome conversion,
// pattern brushes, the focus rectangle, the screen DC across windows, painting and scrolling.
#include "WinTestSupport.h"

#include <filesystem>
#include <functional>
#include <string>

using namespace wintest;

namespace {

// Each test draws with Win32 GDI, either into a Canvas (a screen-compatible bitmap held in a
// memory DC) or onto real windows and the screen DC, then reads the pixels back with GetPixel and
// compares them with results traced by hand. Canvas turns a bitmap into one string per row, so a
// whole picture can be compared with a single EXPECT_EQ. Several tests draw the same thing twice,
// once plainly and once through an equivalent operation that must take the general path: a white
// pattern ANDed in, R2_MASKPEN onto white, or a one-pixel pattern brush. Those tests require
// identical pixels from both. The Screen tests use the fixture helpers Top, Child, Pump and
// Handlers to make windows and deliver their messages before reading back.
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

// A small colour bitmap in a memory DC, shown as text: '#' black, '.' white, other colours by letter.
class Canvas {
public:
    // The bitmap is made compatible with the screen DC, not the new memory DC, because a fresh
    // memory DC holds a 1 x 1 monochrome bitmap and a bitmap compatible with it would be
    // monochrome. The screen DC is released at once; Fill then gives every pixel a defined colour.
    Canvas(int w, int h, COLORREF fill = kWhite) : FW(w), FH(h) {
        HDC screen = GetDC(nullptr);
        FDC = CreateCompatibleDC(screen);
        FBmp = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        // FOld keeps the DC's original bitmap so the destructor can select it back, which
        // unselects FBmp before FBmp is deleted.
        FOld = SelectObject(FDC, FBmp);
        Fill(fill);
    }
    ~Canvas() {
        SelectObject(FDC, FOld);
        DeleteObject(FBmp);
        DeleteDC(FDC);
    }
    HDC dc() const { return FDC; }
    // The rectangle {0, 0, FW, FH} covers every pixel exactly, because FillRect leaves out the
    // right and bottom edges and those are FW and FH.
    void Fill(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        RECT r{0, 0, FW, FH};
        FillRect(FDC, &r, b);
        DeleteObject(b);
    }
    // Row y of the result is pixel row y, read left to right through Letter. For example, a 6 x 6
    // canvas gives six strings of six characters each.
    std::vector<std::string> Picture() const {
        std::vector<std::string> rows;
        for (int y = 0; y < FH; ++y) {
            std::string row;
            for (int x = 0; x < FW; ++x) row += Letter(GetPixel(FDC, x, y));
            rows.push_back(row);
        }
        return rows;
    }
    // Only an exact COLORREF match gets a letter, so any other colour, including a failed read,
    // shows as '?'.
    static char Letter(COLORREF c) {
        switch (c) {
        case kBlack: return '#';
        case kWhite: return '.';
        case kRed: return 'r';
        case kBlue: return 'b';
        case kGreen: return 'g';
        }
        return '?';
    }

private:
    // The width and height in pixels, fixed at construction and used by Fill and Picture.
    int FW, FH;
    HDC FDC;
    HBITMAP FBmp;
    HGDIOBJ FOld;
};

class Gdi : public WinTest {};

// (0,0)-(4,0) sets x 0..3. The diagonal (0,1)-(3,4) sets (0,1), (1,2) and (2,3) but not (3,4). The
// upward line (5,5)-(5,2) sets y 5, 4 and 3 but not 2.
TEST_F(Gdi, LinesLeaveOutTheirLastPixel) {
    Canvas c(6, 6);
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 4, 0);
    MoveToEx(c.dc(), 0, 1, nullptr);
    LineTo(c.dc(), 3, 4);
    MoveToEx(c.dc(), 5, 5, nullptr);
    LineTo(c.dc(), 5, 2);
    std::vector<std::string> want{
        "####..", "#.....", ".#....", "..#..#", ".....#", ".....#",
    };
    EXPECT_EQ(c.Picture(), want);
    POINT p;
    // The current position still moves to the last LineTo end point, (5, 2), even though that
    // pixel was not drawn.
    GetCurrentPositionEx(c.dc(), &p);
    EXPECT_EQ(p, (POINT{5, 2}));
}

TEST_F(Gdi, RectangleAndFillRectBorders) {
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
        std::vector<std::string> want;
    } cases[] = {
        {"Rectangle: pen on the inside edge, brush within",
         [](HDC dc) {
             HBRUSH b = CreateSolidBrush(kRed);
             HGDIOBJ o = SelectObject(dc, b);
             // The pen outline covers x 1..5 and y 1..4, since right 6 and bottom 5 are excluded;
             // the red brush fills only the interior, x 2..4 and y 2..3.
             Rectangle(dc, 1, 1, 6, 5);
             SelectObject(dc, o);
             DeleteObject(b);
         },
         {".......", ".#####.", ".#rrr#.", ".#rrr#.", ".#####.", "......."}},
        {"Rectangle with a null pen is one pixel smaller",
         [](HDC dc) {
             HBRUSH b = CreateSolidBrush(kRed);
             HGDIOBJ o = SelectObject(dc, b);
             // With no pen the brush alone fills x 1..4 and y 1..3, so the shape loses the pen's
             // last column and row.
             HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
             Rectangle(dc, 1, 1, 6, 5);
             SelectObject(dc, op);
             SelectObject(dc, o);
             DeleteObject(b);
         },
         {".......", ".rrrr..", ".rrrr..", ".rrrr..", ".......", "......."}},
        {"FillRect leaves out right and bottom",
         [](HDC dc) {
             // This fills x 1..3 and y 1..2.
             RECT r{1, 1, 4, 3};
             FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         },
         {".......", ".###...", ".###...", ".......", ".......", "......."}},
        {"FrameRect draws one pixel inside",
         [](HDC dc) {
             // FrameRect covers the same pixels as the pen outline of Rectangle(1, 1, 6, 5) in the
             // first case.
             RECT r{1, 1, 6, 5};
             FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         },
         {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}},
        {"Polyline ends short, Polygon closes",
         [](HDC dc) {
             // The second segment of the polyline stops at y 2, leaving (3, 3) white. The polygon
             // closes back to (5, 1), so its outline covers columns 5 and 6 on rows 1..4;
             // NULL_BRUSH leaves its inside unfilled.
             POINT pl[] = {{0, 0}, {3, 0}, {3, 3}};
             Polyline(dc, pl, 3);
             HGDIOBJ o = SelectObject(dc, GetStockObject(NULL_BRUSH));
             POINT pg[] = {{5, 1}, {6, 1}, {6, 4}, {5, 4}};
             Polygon(dc, pg, 4);
             SelectObject(dc, o);
         },
         {"####...", "...#.##", "...#.##", ".....##", ".....##", "......."}},
        {"InvertRect flips every bit inside",
         [](HDC dc) {
             // On white, inverting gives black on x 2..3 and y 2..3.
             RECT r{2, 2, 4, 4};
             InvertRect(dc, &r);
         },
         {".......", ".......", "..##...", "..##...", ".......", "......."}},
        {"SetPixel",
         [](HDC dc) {
             SetPixel(dc, 0, 0, kBlue);
             // (6, 5) is the last pixel of the 7 x 6 canvas, and x 7 is one past its right edge.
             SetPixel(dc, 6, 5, kGreen);
             SetPixel(dc, 7, 5, kRed); // outside: nothing
         },
         {"b......", ".......", ".......", ".......", ".......", "......g"}},
    };
    for (auto& cs : cases) {
        // Each case gets a fresh white canvas, so no case sees another's drawing.
        Canvas c(7, 6);
        cs.draw(c.dc());
        EXPECT_EQ(c.Picture(), cs.want) << cs.name;
    }
}

TEST_F(Gdi, EllipseStaysInsideItsBoxAndIsSymmetric) {
    Canvas c(12, 9);
    HBRUSH b = CreateSolidBrush(kRed);
    HGDIOBJ o = SelectObject(c.dc(), b);
    // The box covers columns 1..10 and rows 1..7, so row 0, row 8, column 0 and column 11 must
    // stay white. Column x mirrors column 11 - x about the box's centre at 5.5; on the middle row
    // 4, column 1 is the pen edge and column 5 lies inside.
    Ellipse(c.dc(), 1, 1, 11, 8);
    SelectObject(c.dc(), o);
    DeleteObject(b);
    auto pic = c.Picture();
    EXPECT_EQ(pic[0], std::string(12, '.'));
    EXPECT_EQ(pic[8], std::string(12, '.'));
    for (auto& row : pic) {
        EXPECT_EQ(row[0], '.');
        EXPECT_EQ(row[11], '.');
        for (int x = 1; x <= 10; ++x) EXPECT_EQ(row[std::size_t(x)], row[std::size_t(11 - x)]) << row;
    }
    EXPECT_EQ(pic[4][1], '#');
    EXPECT_EQ(pic[4][5], 'r');
}

// Each case fills a 3 x 1 canvas with dst and draws (0,0)-(2,0), which sets pixels 0 and 1 through
// the mix mode. Pixel 2 must stay dst because a line leaves out its last pixel. For example,
// R2_XORPEN gives red ^ yellow = green, and R2_NOT turns blue into yellow whatever the pen.
TEST_F(Gdi, Rop2Modes) {
    struct Case {
        int rop;
        COLORREF pen, dst, want;
    } cases[] = {
        {R2_COPYPEN, kRed, kBlue, kRed},
        {R2_NOT, kRed, kBlue, RGB(255, 255, 0)},
        {R2_XORPEN, kRed, RGB(255, 255, 0), kGreen},
        {R2_MASKPEN, RGB(255, 255, 0), RGB(0, 255, 255), kGreen},
        {R2_MERGEPEN, kRed, kBlue, RGB(255, 0, 255)},
        {R2_NOTCOPYPEN, kRed, kBlue, RGB(0, 255, 255)},
        {R2_BLACK, kRed, kBlue, kBlack},
        {R2_WHITE, kRed, kBlue, kWhite},
        {R2_NOP, kRed, kBlue, kBlue},
    };
    for (auto& cs : cases) {
        Canvas c(3, 1, cs.dst);
        HPEN pen = CreatePen(PS_SOLID, 1, cs.pen);
        HGDIOBJ o = SelectObject(c.dc(), pen);
        SetROP2(c.dc(), cs.rop);
        MoveToEx(c.dc(), 0, 0, nullptr);
        LineTo(c.dc(), 2, 0);
        EXPECT_EQ(GetPixel(c.dc(), 0, 0), cs.want) << "rop2 " << cs.rop;
        EXPECT_EQ(GetPixel(c.dc(), 2, 0), cs.dst) << "rop2 " << cs.rop;
        SelectObject(c.dc(), o);
        DeleteObject(pen);
    }
    // An R2_NOT rubber band drawn twice leaves nothing.
    Canvas c(8, 8, kRed);
    // R2_NOT inverts whatever lies beneath, and inverting twice restores it. NULL_BRUSH limits the
    // drawing to the outline, since a brush fill would also pass through the mix mode.
    SetROP2(c.dc(), R2_NOT);
    HGDIOBJ o = SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(c.dc(), 1, 1, 7, 7);
    // A freshly filled canvas serves as the reference. This check makes sure the first pass
    // changed something, so the final equality is not trivially true.
    EXPECT_NE(c.Picture(), Canvas(8, 8, kRed).Picture());
    Rectangle(c.dc(), 1, 1, 7, 7);
    SelectObject(c.dc(), o);
    EXPECT_EQ(c.Picture(), Canvas(8, 8, kRed).Picture());
}

// A colour picture copied or combined one to one: every pixel as its operation makes it of the
// picture's pixel and the one beneath, inside a clip of several rectangles only; beneath the part
// of the source that lies outside its picture nothing changes.
TEST_F(Gdi, OneToOneBlitsOfAColourPictureGiveEachPixelItsOperation) {
    // The source picture is W x H. The destination is larger so the blit at (4, 3) and the clip
    // around it both fit, leaving untouched margins to check.
    const int W = 23, H = 17, DW = W + 10, DH = H + 6;
    Canvas src(W, H), dst(DW, DH);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) SetPixel(src.dc(), x, y, RGB(x * 11, y * 13, (x * y * 7) & 0xFF));
    auto under = [](int x, int y) { return RGB((x * y * 5) & 0xFF, x * 7, y * 17); };
    struct Case {
        const char* name;
        DWORD rop;
        // op gives the expected result from the source and destination COLORREFs. Bitwise
        // operators on a whole COLORREF act on each colour byte separately.
        COLORREF (*op)(COLORREF s, COLORREF d);
    } cases[] = {
        {"SRCCOPY", SRCCOPY, [](COLORREF s, COLORREF) { return s; }},
        {"SRCAND", SRCAND, [](COLORREF s, COLORREF d) { return s & d; }},
        {"SRCPAINT", SRCPAINT, [](COLORREF s, COLORREF d) { return s | d; }},
        {"SRCINVERT", SRCINVERT, [](COLORREF s, COLORREF d) { return s ^ d; }},
        {"0x220326", 0x00220326, [](COLORREF s, COLORREF d) { return d & ~s & 0xFFFFFF; }},
    };
    // The union of these two rectangles is the clip. clipB runs to the bottom of the destination
    // but stops one column short of its right edge.
    const RECT clipA{2, 1, 20, 12}, clipB{9, 12, DW - 1, DH};
    // The test is half-open, like a RECT.
    auto inside = [](const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
    for (const Case& cs : cases) {
        // Every case repaints the destination, since the previous case's blit changed it.
        for (int y = 0; y < DH; ++y)
            for (int x = 0; x < DW; ++x) SetPixel(dst.dc(), x, y, under(x, y));
        HRGN clip = CreateRectRgnIndirect(&clipA), more = CreateRectRgnIndirect(&clipB);
        // Both regions are deleted right after selection, so the DC must keep its own clip from
        // here on.
        CombineRgn(clip, clip, more, RGN_OR);
        SelectClipRgn(dst.dc(), clip);
        DeleteObject(clip);
        DeleteObject(more);
        // From (3, 2) of the picture: its last three columns and two rows lie outside it.
        EXPECT_TRUE(BitBlt(dst.dc(), 4, 3, W, H, src.dc(), 3, 2, cs.rop)) << cs.name;
        // The clip is dropped so the read-back and the next case's repaint reach the whole bitmap.
        SelectClipRgn(dst.dc(), nullptr);
        int wrong = 0;
        for (int y = 0; y < DH; ++y)
            for (int x = 0; x < DW; ++x) {
                // The source point for a destination pixel is found by removing the destination
                // origin (4, 3) and adding the source origin (3, 2). For example, destination (10,
                // 5) reads source (9, 4). sx and sy are never negative here, since x >= 4 gives sx
                // >= 3.
                const int sx = x - 4 + 3, sy = y - 3 + 2;
                // A pixel changes only if it is inside the clip union, inside the destination
                // extent, and its source point lies inside the picture.
                const bool drawn = (inside(clipA, x, y) || inside(clipB, x, y)) && x >= 4 && x < 4 + W && y >= 3 &&
                                   y < 3 + H && sx < W && sy < H;
                const COLORREF want = drawn ? cs.op(GetPixel(src.dc(), sx, sy), under(x, y)) : under(x, y);
                // wrong counts every bad pixel, but only the first three per case are reported.
                if (GetPixel(dst.dc(), x, y) != want && ++wrong <= 3)
                    ADD_FAILURE() << cs.name << " at " << x << "," << y;
            }
        EXPECT_EQ(wrong, 0) << cs.name;
    }
}

TEST_F(Gdi, Rop3CodesOnPatternSourceAndDestination) {
    // Across P, S and D each colour channel takes a different one of three byte values, so
    // different operations give different results. For example, the red channel for SRCAND is 0xCC
    // & 0xAA = 0x88.
    const COLORREF P = RGB(0xF0, 0xCC, 0xAA), S = RGB(0xCC, 0xAA, 0xF0), D = RGB(0xAA, 0xF0, 0xCC);
    // rgb clears the top byte that ~ sets, so the expectation compares equal with a GetPixel
    // result.
    auto rgb = [](COLORREF c) { return c & 0xFFFFFF; };
    struct Case {
        const char* name;
        DWORD rop;
        COLORREF want;
    } cases[] = {
        {"SRCCOPY", SRCCOPY, S},
        {"SRCAND", SRCAND, S & D},
        {"SRCPAINT", SRCPAINT, S | D},
        {"SRCINVERT", SRCINVERT, S ^ D},
        {"SRCERASE", SRCERASE, rgb(S & ~D)},
        {"NOTSRCCOPY", NOTSRCCOPY, rgb(~S)},
        {"NOTSRCERASE", NOTSRCERASE, rgb(~(S | D))},
        {"MERGECOPY", MERGECOPY, P & S},
        {"MERGEPAINT", MERGEPAINT, rgb(~S | D)},
        {"PATCOPY", PATCOPY, P},
        {"PATPAINT", PATPAINT, rgb(P | ~S | D)},
        {"PATINVERT", PATINVERT, P ^ D},
        {"DSTINVERT", DSTINVERT, rgb(~D)},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
        {"DSPDxax (0xE20746)", 0x00E20746, rgb((D & ~S) | (P & S))},
    };
    for (auto& cs : cases) {
        // The blit covers only pixel (0, 0); pixel (1, 1) must keep D, which checks the extent.
        Canvas src(2, 2, S), dst(2, 2, D);
        // The brush selected into the destination DC is the pattern P used by the operations.
        HBRUSH b = CreateSolidBrush(P);
        HGDIOBJ o = SelectObject(dst.dc(), b);
        EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, cs.rop)) << cs.name;
        EXPECT_EQ(GetPixel(dst.dc(), 0, 0), cs.want) << cs.name;
        EXPECT_EQ(GetPixel(dst.dc(), 1, 1), D) << cs.name;
        SelectObject(dst.dc(), o);
        DeleteObject(b);
    }
}

TEST_F(Gdi, MonochromeAndColourConversionInBlits) {
    // A 4 x 1 monochrome bitmap: black, white, black, white.
    WORD bits[1] = {0x0050}; // first byte in memory: 0101 0000
    // One plane and one bit per pixel make a monochrome bitmap whose rows are padded to a WORD.
    // All four pixels lie in the first byte, where a 1 bit reads as white.
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    ASSERT_TRUE(mono);
    BITMAP bm;
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HDC mdc = CreateCompatibleDC(nullptr);
    HGDIOBJ om = SelectObject(mdc, mono);
    EXPECT_EQ(GetPixel(mdc, 0, 0), kBlack);
    EXPECT_EQ(GetPixel(mdc, 1, 0), kWhite);

    // Mono to colour: 0 bits take the destination's text colour, 1 bits its background colour.
    Canvas c(4, 1, kGreen);
    SetTextColor(c.dc(), kRed);
    SetBkColor(c.dc(), kBlue);
    // Black pixels take the text colour red and white pixels take the background colour blue,
    // which gives rbrb.
    BitBlt(c.dc(), 0, 0, 4, 1, mdc, 0, 0, SRCCOPY);
    EXPECT_EQ(c.Picture(), (std::vector<std::string>{"rbrb"}));

    // Colour to mono: the source's background colour becomes white, everything else black.
    Canvas col(4, 1, kRed);
    SetPixel(col.dc(), 2, 0, kBlue);
    SetBkColor(col.dc(), kBlue);
    // This blit overwrites the mono bitmap: red pixels 0, 1 and 3 become black and blue pixel 2
    // becomes white. The glyph step below depends on this new content.
    BitBlt(mdc, 0, 0, 4, 1, col.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mdc, 0, 0), kBlack);
    EXPECT_EQ(GetPixel(mdc, 2, 0), kWhite);

    // The glyph trick: SRCAND through a mono mask keeps the destination where the mask is white.
    Canvas g(4, 1, kRed);
    SetTextColor(g.dc(), kBlack);
    SetBkColor(g.dc(), kWhite);
    // The mono pixels, now black, black, white, black, convert to black, black, white, black;
    // ANDing those with red leaves black, black, red, black.
    BitBlt(g.dc(), 0, 0, 4, 1, mdc, 0, 0, SRCAND);
    EXPECT_EQ(g.Picture(), (std::vector<std::string>{"##r#"}));

    // A memory DC starts with a 1 x 1 monochrome bitmap, so compatible bitmaps of it are mono.
    HDC fresh = CreateCompatibleDC(nullptr);
    // No bitmap has been selected into fresh, so its compatible bitmap takes the default
    // monochrome format.
    HBITMAP cb = CreateCompatibleBitmap(fresh, 3, 3);
    GetObject(cb, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // A bitmap goes into one memory DC at a time.
    EXPECT_EQ(SelectObject(fresh, mono), nullptr);
    DeleteObject(cb);
    DeleteDC(fresh);
    // mdc gets its original bitmap back first, so mono is no longer selected when it is deleted.
    SelectObject(mdc, om);
    DeleteObject(mono);
    DeleteDC(mdc);
}

// The one-to-one blits of the glyph work take a row at a time; the same operation ANDed with a
// white pattern goes pixel by pixel through the general case, and must leave the same pixels.
TEST_F(Gdi, OneToOneBlitsLeaveWhatTheGeneralCaseLeaves) {
    // An 8 x 4 monochrome source: each row its own bits.
    WORD bits[4] = {0x00A5, 0x003C, 0x00FF, 0x0000};
    // Each row of the 8 x 4 source fills one byte, padded to a WORD.
    HBITMAP mono = CreateBitmap(8, 4, 1, 1, bits);
    HDC monoDc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldMono = SelectObject(monoDc, mono);
    Canvas colour(8, 4, kRed);
    // Two off-colour pixels make the colour source uneven, so a misplaced row or column shows.
    SetPixel(colour.dc(), 1, 1, kBlue);
    SetPixel(colour.dc(), 6, 2, kGreen);
    const struct {
        DWORD Fast, General; // the operation, and it ANDed with the pattern
    } rops[] = {{SRCCOPY, 0x00C00000},
                {SRCAND, 0x00800000},
                {SRCPAINT, 0x00E00000},
                {SRCINVERT, 0x00600000},
                {0x00220326, 0x00200000}};
    // Every pairing of source kind and operation runs on its own pair of canvases.
    for (HDC src : {monoDc, colour.dc()})
        for (const auto& rop : rops) {
            SCOPED_TRACE((src == monoDc ? std::string("mono ") : std::string("colour ")) + std::to_string(rop.Fast));
            Canvas general(12, 6, kGreen), fast(12, 6, kGreen);
            for (Canvas* c : {&general, &fast}) {
                // These seeded pixels give the destination different values where the operation
                // reads it.
                SetPixel(c->dc(), 3, 2, kBlue);
                SetPixel(c->dc(), 5, 3, kBlack);
                // The text and background colours drive the mono-to-colour conversion for the mono
                // source.
                SetTextColor(c->dc(), kBlue);
                SetBkColor(c->dc(), kWhite);
                // The hole covers x 4..5 and y 0..2 and lies inside the blit, which covers x 2..9
                // and y 1..4, so rows 1 and 2 are split around it.
                ExcludeClipRect(c->dc(), 4, 0, 6, 3);
                // A white brush makes the pattern all ones, so ANDing it in leaves each
                // operation's result unchanged.
                SelectObject(c->dc(), GetStockObject(WHITE_BRUSH));
                BitBlt(c->dc(), 2, 1, 8, 4, src, 0, 0, c == &fast ? rop.Fast : rop.General);
                // The clip is dropped before comparing, so the pixels under the hole are compared
                // too.
                SelectClipRgn(c->dc(), nullptr);
            }
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 12; ++x)
                    ASSERT_EQ(GetPixel(fast.dc(), x, y), GetPixel(general.dc(), x, y)) << "at " << x << "," << y;
        }
    SelectObject(monoDc, oldMono);
    DeleteDC(monoDc);
    DeleteObject(mono);
}

TEST_F(Gdi, StretchBltScalesAndMirrors) {
    Canvas src(2, 1);
    SetPixel(src.dc(), 0, 0, kRed);
    SetPixel(src.dc(), 1, 0, kBlue);
    Canvas dst(4, 2);
    // Scaling 2 x 1 up to 4 x 2 doubles each source pixel in both directions.
    StretchBlt(dst.dc(), 0, 0, 4, 2, src.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dst.Picture(), (std::vector<std::string>{"rrbb", "rrbb"}));
    // Starting at x 4 with width -4 covers columns 0..3 in reverse order, and only row 0 because
    // the height is 1.
    StretchBlt(dst.dc(), 4, 0, -4, 1, src.dc(), 0, 0, 2, 1, SRCCOPY); // a negative width mirrors
    EXPECT_EQ(dst.Picture()[0], "bbrr");
    Canvas shrink(1, 1);
    // Shrinking two pixels to one keeps the left source pixel.
    StretchBlt(shrink.dc(), 0, 0, 1, 1, src.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(shrink.Picture()[0], "r");
}

TEST_F(Gdi, PatternBrushesTileFromTheBrushOrigin) {
    WORD rows[8];
    // The rows alternate 0xAA and 0x55. In a mono pattern a 1 bit takes the background colour
    // (blue) and a 0 bit the text colour (red), so row 0 starts blue and row 1 starts red.
    for (int i = 0; i < 8; ++i) rows[i] = (i % 2) ? 0x0055 : 0x00AA; // a checker board
    HBITMAP pat = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH br = CreatePatternBrush(pat);
    Canvas c(4, 2, kGreen);
    SetTextColor(c.dc(), kRed);
    SetBkColor(c.dc(), kBlue);
    HGDIOBJ o = SelectObject(c.dc(), br);
    PatBlt(c.dc(), 0, 0, 4, 2, PATCOPY);
    EXPECT_EQ(c.Picture(), (std::vector<std::string>{"brbr", "rbrb"}));
    // Moving the brush origin to (1, 0) makes canvas column x read pattern column x - 1, so row 0
    // becomes rbrb.
    SetBrushOrgEx(c.dc(), 1, 0, nullptr);
    PatBlt(c.dc(), 0, 0, 4, 1, PATCOPY);
    EXPECT_EQ(c.Picture()[0], "rbrb");
    // Row 0 already holds the shifted pattern rbrb, so pattern XOR destination at (0, 0) is red ^
    // red.
    PatBlt(c.dc(), 0, 0, 4, 2, PATINVERT); // red ^ red = black, blue ^ red = magenta
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), kBlack);
    SelectObject(c.dc(), o);
    DeleteObject(br);
    DeleteObject(pat);
}

// FillRect with a pattern or hatched brush, against the tiling worked out here pixel by pixel:
// a colour pattern of odd width from several brush origins, under a clip of two pieces, and a
// hatched brush opaque and transparent (which leaves the background where the hatch is off).
TEST_F(Gdi, PatternAndHatchedFillsTileExactlyUnderAClip) {
    // Three wide, two high: r g b / b . #
    const COLORREF pattern[2][3] = {{kRed, kGreen, kBlue}, {kBlue, kWhite, kBlack}};
    // Each 24-bit row holds three pixels of three bytes, 9 bytes padded to 10. Every pixel is
    // stored in blue, green, red order.
    BYTE bits[2 * 10] = {}; // rows of nine bytes, each padded to a word
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            BYTE* p = bits + y * 10 + x * 3;
            p[0] = GetBValue(pattern[y][x]);
            p[1] = GetGValue(pattern[y][x]);
            p[2] = GetRValue(pattern[y][x]);
        }
    HBITMAP bmp = CreateBitmap(3, 2, 1, 24, bits);
    HBRUSH patternBrush = CreatePatternBrush(bmp);
    // The bitmap is deleted at once, so every fill below relies on the brush alone.
    DeleteObject(bmp);
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, kRed);
    // The test models HS_DIAGCROSS on an 8 x 8 tile as its two diagonals.
    auto hatchOn = [](int x, int y) { return x == y || x == 7 - y; };
    const struct {
        const char* Name;
        HBRUSH Brush;
        POINT Origin;
        int BkMode;
    } cases[] = {
        {"pattern from 0,0", patternBrush, {0, 0}, OPAQUE},         {"pattern from 2,1", patternBrush, {2, 1}, OPAQUE},
        {"pattern from 7,5", patternBrush, {7, 5}, OPAQUE},         {"hatch opaque from 3,0", hatch, {3, 0}, OPAQUE},
        {"hatch transparent from 1,6", hatch, {1, 6}, TRANSPARENT},
    };
    const int w = 23, h = 9;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Canvas canvas(w, h, kGreen);
        HDC dc = canvas.dc();
        // The background colour fills the gaps of the hatch when the background mode is OPAQUE.
        SetBkColor(dc, kBlue);
        SetBkMode(dc, c.BkMode);
        SetBrushOrgEx(dc, c.Origin.x, c.Origin.y, nullptr);
        // The visible area is the box x 1..20 and y 1..7, minus the hole x 6..10 and y 3..5.
        IntersectClipRect(dc, 1, 1, 21, 8);
        ExcludeClipRect(dc, 6, 3, 11, 6);
        // The rectangle starts left of the canvas and ends past the clip, so only the clip bounds
        // what is drawn.
        RECT r{-2, 0, 22, h};
        ASSERT_TRUE(FillRect(dc, &r, c.Brush));
        SelectClipRgn(dc, nullptr); // pixels outside the clip read back too
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= 1 && x < 21 && y >= 1 && y < 8 && !(x >= 6 && x < 11 && y >= 3 && y < 6);
                // px and py are positions relative to the brush origin. ((v % n) + n) % n wraps
                // negative values into the tile. For example, with origin (7, 5) and x = 2, px =
                // -5 and -5 % 3 = -2, which wraps to 1.
                const int px = x - c.Origin.x, py = y - c.Origin.y;
                COLORREF want = kGreen;
                // A pattern brush always gives a pattern colour. A hatch gives red where it is on,
                // and otherwise blue only when opaque, so transparent mode leaves green.
                if (inside && c.Brush == patternBrush)
                    want = pattern[((py % 2) + 2) % 2][((px % 3) + 3) % 3];
                else if (inside && hatchOn(((px % 8) + 8) % 8, ((py % 8) + 8) % 8))
                    want = kRed;
                else if (inside && c.BkMode == OPAQUE)
                    want = kBlue;
                ASSERT_EQ(GetPixel(dc, x, y), want) << "at " << x << "," << y;
            }
    }
    DeleteObject(patternBrush);
    DeleteObject(hatch);
}

// A solid fill is stored clip rectangle by clip rectangle; a one-pixel pattern of the same colour
// goes through the general brush path pixel by pixel. Both must leave the same pixels.
TEST_F(Gdi, SolidFillsLeaveWhatTheGeneralBrushPathLeaves) {
    // The rectangles include a plain one, one beyond every edge, a one-pixel column, an empty one
    // (left equals right), one with right < left and bottom < top, and one from the last pixel
    // outward. Both brushes must agree on each of them.
    const RECT rects[] = {{2, 1, 19, 8}, {-5, -5, 40, 40}, {7, 0, 8, 9}, {3, 4, 3, 9}, {12, 6, 4, 2}, {20, 8, 60, 60}};
    const struct {
        const char* Name;
        std::function<void(HDC)> Clip;
    } clips[] = {
        {"no clip", [](HDC) {}},
        {"a hole", [](HDC dc) { ExcludeClipRect(dc, 6, 3, 11, 6); }},
        {"two holes in a box",
         [](HDC dc) {
             IntersectClipRect(dc, 1, 1, 21, 8);
             ExcludeClipRect(dc, 3, 2, 5, 7);
             ExcludeClipRect(dc, 9, 0, 14, 4);
         }},
    };
    const COLORREF colour = RGB(10, 200, 30);
    // The single pixel is stored blue, green, red, padded to four bytes, and matches colour.
    BYTE bits[4] = {30, 200, 10, 0};
    HBITMAP one = CreateBitmap(1, 1, 1, 24, bits);
    HBRUSH pattern = CreatePatternBrush(one);
    HBRUSH solid = CreateSolidBrush(colour);
    for (const auto& clip : clips)
        for (std::size_t i = 0; i < std::size(rects); ++i) {
            SCOPED_TRACE(std::string(clip.Name) + ", rectangle " + std::to_string(i));
            Canvas general(23, 9, kBlue), fast(23, 9, kBlue);
            // Both canvases get the same clip before filling.
            for (Canvas* c : {&general, &fast}) clip.Clip(c->dc());
            FillRect(general.dc(), &rects[i], pattern);
            FillRect(fast.dc(), &rects[i], solid);
            // The clip is dropped so pixels outside it are compared as well.
            for (Canvas* c : {&general, &fast}) SelectClipRgn(c->dc(), nullptr); // read back everything
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 23; ++x)
                    ASSERT_EQ(GetPixel(fast.dc(), x, y), GetPixel(general.dc(), x, y)) << "at " << x << "," << y;
        }
    DeleteObject(solid);
    DeleteObject(pattern);
    DeleteObject(one);
}

// Rectangles, upright lines and edges in a copy of the pen are stored a clip rectangle at a time;
// through R2_MASKPEN onto white they go pixel by pixel and must leave the same pixels.
TEST_F(Gdi, SolidShapesLeaveWhatThePixelByPixelPathLeaves) {
    const struct {
        const char* Name;
        std::function<void(HDC)> Draw;
    } shapes[] = {
        {"rectangle", [](HDC dc) { Rectangle(dc, 2, 1, 19, 8); }},
        {"thin rectangle", [](HDC dc) { Rectangle(dc, 4, -3, 6, 30); }},
        {"wide pen",
         [](HDC dc) {
             HPEN pen = CreatePen(PS_SOLID, 3, kRed);
             HGDIOBJ old = SelectObject(dc, pen);
             Rectangle(dc, 1, 0, 22, 9);
             // Selecting the old pen back returns the wide pen, which is then deleted in the same
             // step.
             DeleteObject(SelectObject(dc, old));
         }},
        {"no pen",
         [](HDC dc) {
             HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_PEN));
             Rectangle(dc, -4, 2, 17, 40);
             SelectObject(dc, old);
         }},
        {"upright lines",
         [](HDC dc) {
             MoveToEx(dc, 7, -5, nullptr);
             LineTo(dc, 7, 20);
             MoveToEx(dc, 12, 8, nullptr);
             LineTo(dc, 12, 2);
         }},
        {"edges",
         [](HDC dc) {
             RECT r{0, 0, 23, 9};
             DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
         }},
    };
    const struct {
        const char* Name;
        std::function<void(HDC)> Clip;
    } clips[] = {
        {"no clip", [](HDC) {}},
        {"two holes in a box",
         [](HDC dc) {
             IntersectClipRect(dc, 1, 1, 21, 8);
             ExcludeClipRect(dc, 3, 2, 5, 7);
             ExcludeClipRect(dc, 9, 0, 14, 4);
         }},
    };
    HBRUSH brush = CreateSolidBrush(kBlue);
    for (const auto& clip : clips)
        for (const auto& shape : shapes) {
            SCOPED_TRACE(std::string(clip.Name) + ", " + shape.Name);
            Canvas general(23, 9), fast(23, 9);
            for (Canvas* c : {&general, &fast}) {
                clip.Clip(c->dc());
                SelectObject(c->dc(), brush);
                // On a white canvas R2_MASKPEN gives pen & white, which is the pen itself, so both
                // canvases should come out the same. The blue brush works the same way.
                SetROP2(c->dc(), c == &fast ? R2_COPYPEN : R2_MASKPEN);
                shape.Draw(c->dc());
                SelectClipRgn(c->dc(), nullptr);
                // Stock white replaces the shared blue brush before the canvases are destroyed;
                // the blue brush is deleted after the loops.
                SelectObject(c->dc(), GetStockObject(WHITE_BRUSH));
            }
            EXPECT_EQ(fast.Picture(), general.Picture());
        }
    DeleteObject(brush);
}

TEST_F(Gdi, FocusRectangleTwiceLeavesNothing) {
    Canvas c(6, 5, kRed);
    RECT r{0, 0, 6, 5};
    DrawFocusRect(c.dc(), &r);
    // In the expected first pass, '#' marks an inverted pixel and 'r' an untouched one; inner
    // pixels are not checked.
    std::vector<std::string> once{"#r#r#r", "r????#", "#????r", "r????#", "#r#r#r"};
    auto pic = c.Picture();
    for (auto& row : pic)
        for (int i = 1; i < 5; ++i)
            if (&row != &pic.front() && &row != &pic.back()) row[std::size_t(i)] = '?';
    // Inverted red is cyan, which the picture shows as '?': compare the pattern of changes.
    for (std::size_t y = 0; y < pic.size(); ++y)
        for (std::size_t x = 0; x < pic[y].size(); ++x)
            if (once[y][x] != '?') {
                // Inverted red is not one of Letter's colours, so only the question "is it still
                // red" is compared at each border pixel.
                EXPECT_EQ(pic[y][x] == 'r', once[y][x] == 'r') << x << "," << y;
            }
    // The focus rectangle is drawn by inverting pixels, so a second identical call restores the
    // plain red canvas.
    DrawFocusRect(c.dc(), &r);
    EXPECT_EQ(c.Picture(), Canvas(6, 5, kRed).Picture());
}

TEST_F(Gdi, EdgesAndFrames) {
    Canvas c(4, 4, kRed);
    RECT r{0, 0, 4, 4};
    // As the expectation reads, the first colour takes the top and left edges and the second
    // colour takes the right and bottom edges, including both far corners. r shrinks by the width,
    // 1, on each side.
    Frame3D(c.dc(), &r, kWhite, kBlack, 1);
    EXPECT_EQ(c.Picture(), (std::vector<std::string>{"...#", ".rr#", ".rr#", "####"}));
    EXPECT_EQ(r, (RECT{1, 1, 3, 3}));
    Canvas e(4, 4, kRed);
    RECT q{0, 0, 4, 4};
    // A sunken outer edge puts shadow on the top and left and highlight on the bottom and right.
    // The top-right corner (3, 0) belongs to the right edge. BF_ADJUST shrinks q by the border.
    DrawEdge(e.dc(), &q, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    EXPECT_EQ(GetPixel(e.dc(), 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(e.dc(), 3, 3), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(e.dc(), 3, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(q, (RECT{1, 1, 3, 3}));
}

TEST_F(Gdi, BadHandlesFailWithoutHarm) {
    HDC dc = GetDC(nullptr);
    // The DC is released straight away, so dc is a stale handle for every call below that uses it.
    ReleaseDC(nullptr, dc);
    EXPECT_FALSE(LineTo(dc, 5, 5));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_EQ(CreateBitmap(0, 5, 1, 1, nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 5, 5), nullptr);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 0, 0), nullptr);
    EXPECT_FALSE(BitBlt(screen, 0, 0, 5, 5, dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(std::uintptr_t(0x999))));
    // Deleting a stock object reports success, yet the stock brush can still be obtained
    // afterwards.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(GetStockObject(WHITE_BRUSH) != nullptr);
    // Handles just used, then deleted, name nothing any more.
    HBRUSH brush = CreateSolidBrush(kRed);
    RECT r{0, 0, 2, 2};
    EXPECT_TRUE(FillRect(screen, &r, brush));
    EXPECT_EQ(GetObjectType(brush), DWORD(OBJ_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_FALSE(FillRect(screen, &r, brush));
    HWND w = Top(0, 0, 20, 20);
    HDC wdc = GetDC(w);
    EXPECT_TRUE(IsWindow(w));
    EXPECT_TRUE(DestroyWindow(w));
    EXPECT_FALSE(IsWindow(w));
    // wdc was taken before the window was destroyed, so drawing through it must fail.
    EXPECT_FALSE(LineTo(wdc, 5, 5)) << "a DC of a window that is gone";
    ReleaseDC(w, wdc);
    ReleaseDC(nullptr, screen);
}

TEST_F(Gdi, HugeShapesAndWindowsStayWithinWhatIsStored) {
    HWND huge = Top(0, 0, 100000, 100000, WS_POPUP);
    RECT r;
    GetWindowRect(huge, &r);
    // The window is as big as the window messages carry (16 bits, signed), so that no place
    // plus size overflows; only its pixels are bounded further.
    EXPECT_EQ(r.right, 32767);
    DestroyWindow(huge);
    // Work follows the drawing area, not the coordinates.
    HWND w = Top(0, 0, 200, 200);
    HDC dc = GetDC(w);
    // The rectangle is far larger than the window; only the window's 200 x 200 pixels are reached.
    RECT all{-1000000, -1000000, 1000000, 1000000};
    EXPECT_TRUE(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_TRUE(Ellipse(dc, -1000000, -1000000, 1000000, 1000000));
    POINT tri[] = {{-1000000, 0}, {1000000, 0}, {0, 1000000}};
    EXPECT_TRUE(Polygon(dc, tri, 3));
    EXPECT_TRUE(PatBlt(dc, 0, 0, 1000000, 1000000, DSTINVERT));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1000000, 1000000, dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(ScrollWindow(w, 0, 5, nullptr, nullptr));
    ReleaseDC(w, dc);
    // 100000 x 100000 pixels at 3 bytes each would be 30,000,000,000 bytes, and this request must
    // return null.
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 24, nullptr), nullptr);
}

class Screen : public WinTest {};

// b is made after a and overlaps it on screen x 50..69 and y 30..69. Screen (55, 40) is client (5,
// 10) of b and client (45, 30) of a.
TEST_F(Screen, XorOnTheScreenCrossesWindowsAndComesBack) {
    HWND a = Top(10, 10, 60, 60);
    HWND b = Top(50, 30, 60, 60);
    Pump(); // both painted white (their class background)
    HDC s = GetDC(nullptr);
    COLORREF desk = GetSysColor(COLOR_BACKGROUND);
    EXPECT_EQ(GetPixel(s, 5, 5), desk);
    EXPECT_EQ(GetPixel(s, 20, 20), kWhite);
    // One outline over the desktop, a, and b where b covers a.
    SetROP2(s, R2_NOT);
    HGDIOBJ o = SelectObject(s, GetStockObject(NULL_BRUSH));
    // The first outline spans x 0..119 and y 0..99, so (0, 0) on the desktop is inverted. The
    // second outline's left edge passes through (55, 40), where b's white becomes black.
    Rectangle(s, 0, 0, 120, 100);
    Rectangle(s, 55, 35, 65, 45);
    EXPECT_EQ(GetPixel(s, 0, 0), ~desk & 0xFFFFFF);
    EXPECT_EQ(GetPixel(s, 55, 40), kBlack);
    HDC da = GetDC(a), db = GetDC(b);
    // b's window pixel at screen (55, 40) changed; a's pixel below it did not.
    EXPECT_EQ(GetPixel(db, 5, 10), kBlack);
    EXPECT_EQ(GetPixel(da, 45, 30), kWhite);
    // Drawing both outlines again inverts the same pixels back. Point (119, 50) lies on the
    // desktop right of b, and (10, 10) is a's corner, which neither outline touches.
    Rectangle(s, 0, 0, 120, 100);
    Rectangle(s, 55, 35, 65, 45);
    SelectObject(s, o);
    for (POINT p : {POINT{0, 0}, POINT{55, 40}, POINT{119, 50}, POINT{10, 10}})
        EXPECT_EQ(GetPixel(s, p.x, p.y), p.x == 55 || p.x == 10 ? kWhite : desk) << p.x << "," << p.y;
    ReleaseDC(a, da);
    ReleaseDC(b, db);
    ReleaseDC(nullptr, s);
    auto shot = std::filesystem::temp_directory_path() / "win-screen-xor.png";
    EXPECT_TRUE(SaveScreenshot(shot.string()));
    // The size check only shows that a non-trivial file was written.
    EXPECT_GT(std::filesystem::file_size(shot), 100u);
}

TEST_F(Screen, BeginPaintClipsToTheUpdateRegion) {
    HWND w = Top(0, 0, 40, 40);
    // The window gets its first paint before the black handler is installed, so it starts white.
    Pump();
    Handlers()[w] = [](HWND h, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT all{0, 0, 40, 40};
        // The fill asks for the whole client area, but the paint DC is clipped to the invalid
        // rectangle.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(h, &ps);
        return true;
    };
    RECT r{5, 5, 10, 8};
    // FALSE asks for no background erase, so only the handler paints, over x 5..9 and y 5..7.
    InvalidateRect(w, &r, FALSE);
    UpdateWindow(w);
    HDC dc = GetDC(w);
    EXPECT_EQ(GetPixel(dc, 5, 5), kBlack);
    EXPECT_EQ(GetPixel(dc, 9, 7), kBlack);
    // (10, 7) and (4, 5) sit just right of and just left of the invalidated rectangle, so they
    // keep the white from the first paint.
    EXPECT_EQ(GetPixel(dc, 10, 7), kWhite);
    EXPECT_EQ(GetPixel(dc, 4, 5), kWhite);
    ReleaseDC(w, dc);
}

TEST_F(Screen, ChildrenAndClipChildren) {
    HWND p = Top(0, 0, 60, 60, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    // The child covers x 10..29 and y 10..29 of the parent, which sits at the screen origin, so
    // client and screen coordinates agree.
    HWND c = Child(p, 10, 10, 20, 20);
    Pump();
    HDC pd = GetDC(p);
    RECT all{0, 0, 60, 60};
    // WS_CLIPCHILDREN keeps the parent's fill off the child's area.
    FillRect(pd, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(pd, 15, 15), kWhite); // the child is left alone
    ReleaseDC(p, pd);
    HDC cd = GetDC(c);
    RECT big{-10, -10, 100, 100};
    // The rectangle reaches past the child on every side, but the child's DC confines it to the
    // child's 20 x 20 area.
    FillRect(cd, &big, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    ReleaseDC(c, cd);
    HDC s = GetDC(nullptr);
    EXPECT_EQ(GetPixel(s, 10, 10), RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(s, 29, 29), RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(s, 30, 30), kBlack); // the child's DC stops at its edge
    ReleaseDC(nullptr, s);
}

// A DC kept across changes draws where its window can be seen now: after a sibling shows over
// it, after it moves, and after its clip region is selected and dropped.
TEST_F(Screen, AKeptDcFollowsTheLayoutAndItsClip) {
    HWND p = Top(0, 0, 80, 80, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND c = Child(p, 0, 0, 30, 30, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    // sib starts hidden and overlaps c on x 20..29 and y 0..19. WS_CLIPSIBLINGS on c keeps c's
    // drawing out of sib once sib is shown.
    HWND sib = Child(p, 20, 0, 20, 20, WS_CHILD | WS_CLIPSIBLINGS);
    Pump();
    HDC dc = GetDC(c);
    HDC screen = GetDC(nullptr);
    RECT all{0, 0, 30, 30};
    auto fill = [&](COLORREF colour) {
        HBRUSH b = CreateSolidBrush(colour);
        FillRect(dc, &all, b);
        DeleteObject(b);
    };
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255), grey = RGB(128, 128, 128);
    fill(red);
    // Before sib is shown, c's whole area, including (25, 5), takes the fill.
    EXPECT_EQ(GetPixel(screen, 25, 5), red);
    ShowWindow(sib, SW_SHOWNA);
    fill(green);
    EXPECT_EQ(GetPixel(screen, 5, 5), green);
    EXPECT_NE(GetPixel(screen, 25, 5), green); // the sibling's now
    // c moves to screen x 10..39 and y 40..69. FALSE skips the repaint, so the old area keeps its
    // green.
    MoveWindow(c, 10, 40, 30, 30, FALSE);
    fill(blue);
    EXPECT_EQ(GetPixel(screen, 15, 45), blue);
    EXPECT_EQ(GetPixel(screen, 5, 5), green); // where it was
    // The clip is in c's client coordinates: (0, 0)-(5, 5) is screen x 10..14 and y 40..44. So
    // (12, 42) turns grey while (17, 47), which is client (7, 7), keeps blue.
    HRGN corner = CreateRectRgn(0, 0, 5, 5);
    SelectClipRgn(dc, corner);
    fill(grey);
    EXPECT_EQ(GetPixel(screen, 12, 42), grey);
    EXPECT_EQ(GetPixel(screen, 17, 47), blue);
    // Selecting null removes the clip, so the next fill reaches the whole client area again.
    SelectClipRgn(dc, nullptr);
    DeleteObject(corner);
    fill(red);
    EXPECT_EQ(GetPixel(screen, 17, 47), red);
    ReleaseDC(nullptr, screen);
    ReleaseDC(c, dc);
}

TEST_F(Screen, ScrollWindowMovesPixelsAndInvalidatesTheRest) {
    HWND w = Top(0, 0, 10, 10);
    Pump();
    HDC dc = GetDC(w);
    // Each row of column 3 gets its own red value, y * 20, so a moved row can be told apart.
    for (int y = 0; y < 10; ++y) SetPixel(dc, 3, y, RGB(y * 20, 0, 0));
    ReleaseDC(w, dc);
    // Validating first means the only invalid area afterwards is what the scroll exposes.
    ValidateRect(w, nullptr);
    // Scrolling up by 2 moves row y + 2 into row y and exposes rows 8 and 9. Those rows form the
    // update rectangle checked below.
    ScrollWindow(w, 0, -2, nullptr, nullptr);
    dc = GetDC(w);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(GetPixel(dc, 3, y), RGB((y + 2) * 20, 0, 0)) << y;
    ReleaseDC(w, dc);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u, (RECT{0, 8, 10, 10}));
}

TEST_F(Screen, ScreenshotsOfAWindowAndItsNonClientArea) {
    HWND w = Top(100, 100, 160, 120, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, "TRecorder",
                 "Scroll bars");
    SetScrollRange(w, SB_VERT, 0, 100, FALSE);
    SetScrollRange(w, SB_HORZ, 0, 10, FALSE);
    // Passing TRUE redraws the vertical scroll bar at its new position.
    SetScrollPos(w, SB_VERT, 30, TRUE);
    Pump();
    HDC dc = GetDC(w);
    HGDIOBJ o = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Ellipse(dc, 10, 10, 60, 40);
    SelectObject(dc, o);
    ReleaseDC(w, dc);
    auto shot = std::filesystem::temp_directory_path() / "win-window.png";
    ASSERT_TRUE(SaveScreenshot(shot.string(), w));
    // A handle that names no window makes the screenshot fail.
    EXPECT_FALSE(SaveScreenshot(shot.string(), reinterpret_cast<HWND>(std::uintptr_t(0x55))));
    // The caption is drawn in the active caption colour.
    HDC wd = GetWindowDC(w);
    EXPECT_EQ(GetPixel(wd, 30, 8), GetSysColor(COLOR_ACTIVECAPTION));
    ReleaseDC(w, wd);
}

} // namespace

namespace {

TEST_F(Gdi, BlitsFarOutsideAnyDevice) {
    Canvas c(4, 2);
    // Nothing of these reaches the bitmap, and their extents must not overflow.
    EXPECT_TRUE(PatBlt(c.dc(), 2147483647, 0, 2, 2, BLACKNESS));
    // The negative height counts upward from the smallest int, past where an int can reach.
    EXPECT_TRUE(PatBlt(c.dc(), 0, -2147483647 - 1, 2, -2, BLACKNESS));
    // The source is the canvas itself at (0, 0), but the destination starts far beyond any pixel.
    EXPECT_TRUE(BitBlt(c.dc(), 2147483600, 2147483600, 100, 100, c.dc(), 0, 0, SRCINVERT));
    EXPECT_EQ(c.Picture(), (std::vector<std::string>{"....", "...."}));
    // A pattern fill from far left to far right still covers what is visible.
    EXPECT_TRUE(PatBlt(c.dc(), -2147483647, 1, 2147483647, 1, BLACKNESS));
    EXPECT_TRUE(PatBlt(c.dc(), 0, 1, 2147483647, 1, BLACKNESS));
    EXPECT_EQ(c.Picture(), (std::vector<std::string>{"....", "####"}));
}

} // namespace
