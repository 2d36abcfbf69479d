// Fonts and text: the Windows faces' types and pitches, metrics and extents, DrawText's flags and
// "&" prefixes, rotated text, text colours and backgrounds.
#include "WinTestSupport.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace wintest;

namespace {

class Text : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        screen = GetDC(nullptr);
        mem = CreateCompatibleDC(screen);
        bmp = CreateCompatibleBitmap(screen, 200, 60);
        oldBmp = SelectObject(mem, bmp);
        Clear();
    }
    // The bitmap and the font are taken out of the DC before DeleteObject, with the stock
    // SYSTEM_FONT standing in for the font, since a GDI object still selected into a DC should not
    // be deleted. Then the DC is deleted and the screen DC released.
    void TearDown() override {
        SelectObject(mem, oldBmp);
        if (font) {
            SelectObject(mem, GetStockObject(SYSTEM_FONT));
            DeleteObject(font);
        }
        DeleteObject(bmp);
        DeleteDC(mem);
        ReleaseDC(nullptr, screen);
        WinTest::TearDown();
    }
    // Paints the whole 200 by 60 bitmap with the stock white brush. That size must match the
    // bitmap and the loops of Pixels and Ink, and Ink counts anything not white as ink.
    void Clear() {
        RECT r{0, 0, 200, 60};
        FillRect(mem, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // Keeps at most one created font: the previous one is swapped out for SYSTEM_FONT and deleted
    // before the next is made. The height follows CreateFont, where a negative value asks for the
    // em height and a positive one for the cell height, as MetricsAndExtents checks. The
    // escapement, in tenths of a degree, is also passed as the orientation, so 900 writes upwards.
    void Use(const char* face, int height, int weight = FW_NORMAL, int escapement = 0, bool underline = false) {
        if (font) {
            SelectObject(mem, GetStockObject(SYSTEM_FONT));
            DeleteObject(font);
        }
        font = CreateFont(height, 0, escapement, escapement, weight, 0, underline, 0, 0, 0, 0, 0, 0, face);
        SelectObject(mem, font);
    }
    // Every pixel of the bitmap, row by row.
    std::vector<COLORREF> Pixels() {
        // Pixel (x, y) lands at index y * 200 + x; TextUnderAClipWithHolesIsTheWholeTextCutToIt
        // indexes the vectors that way.
        std::vector<COLORREF> out;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x) out.push_back(GetPixel(mem, x, y));
        return out;
    }
    // Columns and rows holding any non-white pixel.
    RECT Ink() {
        // Starts inverted, so a bitmap with no ink answers {1000, 1000, -1, -1}. Right and bottom
        // are exclusive, one past the last inked column and row: ink only at (10, 12) gives {10,
        // 12, 11, 13}.
        RECT r{1000, 1000, -1, -1};
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x)
                if (GetPixel(mem, x, y) != RGB(255, 255, 255)) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
    // The advance width of s in the currently selected font; s must be NUL-terminated because its
    // length comes from strlen.
    int Width(const char* s) {
        SIZE sz;
        GetTextExtentPoint32(mem, s, int(strlen(s)), &sz);
        return sz.cx;
    }
    // font stays null until the first Use, which TearDown and Use test before deleting it.
    HDC screen{}, mem{};
    HBITMAP bmp{};
    HGDIOBJ oldBmp{};
    HFONT font{};
};

// Each face must be enumerated with the listed type and pitch. Selected at 13 pixels to the em, it
// must then report the same through GetTextMetrics and its own name through GetTextFace.
TEST_F(Text, WindowsFacesReportTheirTypeAndPitch) {
    struct Case {
        const char* face;
        DWORD type;
        bool fixed;
    } cases[] = {
        {"MS Sans Serif", RASTER_FONTTYPE, false}, {"System", RASTER_FONTTYPE, false},
        {"Courier", RASTER_FONTTYPE, true},        {"Courier New", TRUETYPE_FONTTYPE, true},
        {"Arial", TRUETYPE_FONTTYPE, false},       {"Times New Roman", TRUETYPE_FONTTYPE, false},
    };
    // Keyed by face name, so a family reported more than once keeps only its last entry.
    struct Seen {
        std::map<std::string, std::pair<DWORD, BYTE>> faces;
    } seen;
    // A null family asks for one callback per family. The captureless lambda converts to the
    // callback pointer and reaches seen through the LPARAM, and returning 1 keeps the enumeration
    // going.
    EnumFontFamilies(
        mem, nullptr,
        [](const LOGFONT* lf, const TEXTMETRIC* tm, DWORD type, LPARAM p) {
            reinterpret_cast<Seen*>(p)->faces[lf->lfFaceName] = {type, tm->tmPitchAndFamily};
            return 1;
        },
        LPARAM(&seen));
    for (auto& c : cases) {
        // ASSERT ends this case before operator[] below could insert an empty entry for a face
        // that was never reported.
        ASSERT_TRUE(seen.faces.count(c.face)) << c.face;
        EXPECT_EQ(seen.faces[c.face].first, c.type) << c.face;
        // TMPF_FIXED_PITCH set means a variable pitch.
        EXPECT_EQ((seen.faces[c.face].second & TMPF_FIXED_PITCH) == 0, c.fixed) << c.face;
        Use(c.face, -13);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(mem, &tm));
        // TMPF_TRUETYPE in the selected font's metrics must agree with the TRUETYPE_FONTTYPE that
        // the enumeration gave.
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0, c.type == TRUETYPE_FONTTYPE) << c.face;
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixed) << c.face;
        char name[LF_FACESIZE];
        GetTextFace(mem, LF_FACESIZE, name);
        EXPECT_STREQ(name, c.face);
    }
    // Naming a family enumerates its styles instead of the families; only their count is checked,
    // and Arial must give four.
    int styles = 0;
    EnumFontFamilies(
        mem, "Arial",
        [](const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM p) {
            ++*reinterpret_cast<int*>(p);
            return 1;
        },
        LPARAM(&styles));
    EXPECT_EQ(styles, 4);
}

TEST_F(Text, MetricsAndExtents) {
    Use("Arial", -16);
    TEXTMETRIC tm;
    GetTextMetrics(mem, &tm);
    // From the face's design metrics (usWinAscent, usWinDescent) at 16 pixels to the em.
    EXPECT_EQ(tm.tmAscent, 14);
    EXPECT_EQ(tm.tmDescent, 3);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // With an ascent of 14 and a descent of 3 the cell is 17 pixels, so 1 pixel of internal
    // leading sits on top of the 16-pixel em.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 16);
    EXPECT_GT(tm.tmAveCharWidth, 5);
    SIZE sz;
    GetTextExtentPoint32(mem, "Hello", 5, &sz);
    // The extent's height is the full cell height, whatever letters the string holds.
    EXPECT_EQ(sz.cy, tm.tmHeight);
    EXPECT_EQ(sz.cx, Width("He") + Width("llo")); // whole pixels per character
    Use("Arial", 20);                             // a cell height
    GetTextMetrics(mem, &tm);
    // A positive height is matched against the cell itself, so tmHeight is exactly 20 and the em
    // is smaller.
    EXPECT_EQ(tm.tmHeight, 20);
    Use("Courier New", -13);
    // Fixed pitch: four narrow letters and four wide ones advance the same distance.
    EXPECT_EQ(Width("iiii"), Width("WWWW"));
    GetTextMetrics(mem, &tm);
    // For a fixed-pitch face the average width equals the advance of any single character.
    EXPECT_EQ(tm.tmAveCharWidth, Width("x"));
    Use("Arial", -13, FW_BOLD);
    GetTextMetrics(mem, &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
}

TEST_F(Text, TextOutDrawsSolidPixelsWithItsBackground) {
    Use("Arial", -16);
    SetTextColor(mem, RGB(0, 0, 0));
    SetBkColor(mem, RGB(255, 0, 0));
    // The red background colour is set, but in TRANSPARENT mode it must not appear: only the black
    // glyphs change the white bitmap.
    SetBkMode(mem, TRANSPARENT);
    TextOut(mem, 10, 10, "Wg", 2);
    RECT ink = Ink();
    TEXTMETRIC tm;
    GetTextMetrics(mem, &tm);
    EXPECT_GE(ink.left, 10);
    // The extra column allows ink that overhangs the advance width by one pixel.
    EXPECT_LE(ink.right, 10 + Width("Wg") + 1);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + tm.tmHeight);
    // Every pixel must be pure black or pure white, so no grey levels come from smoothing the
    // glyph edges.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            COLORREF c = GetPixel(mem, x, y);
            ASSERT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 255, 255)) << "no antialiasing: " << x << "," << y;
        }
    Clear();
    // In OPAQUE mode the whole text cell is filled, from the reference point across the extent's
    // width and the cell's height.
    SetBkMode(mem, OPAQUE);
    TextOut(mem, 10, 10, "Wg", 2);
    EXPECT_EQ(GetPixel(mem, 10, 10), RGB(255, 0, 0)); // the cell is filled
    // The bottom-right pixel of the cell, (10 + width - 1, 10 + tmHeight - 1), is red too, while
    // the column just past the cell stays white.
    EXPECT_EQ(GetPixel(mem, 10 + Width("Wg") - 1, 10 + tm.tmHeight - 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(mem, 10 + Width("Wg"), 10), RGB(255, 255, 255));
    Clear();
    // With TA_RIGHT | TA_BASELINE, (100, 30) is the right end of the baseline. The ink ends by
    // column 100, so its exclusive right edge is at most 101, and it rises above row 30.
    SetTextAlign(mem, TA_RIGHT | TA_BASELINE);
    SetBkMode(mem, TRANSPARENT);
    TextOut(mem, 100, 30, "Wg", 2);
    ink = Ink();
    EXPECT_LE(ink.right, 101);
    EXPECT_LT(ink.top, 30);
    EXPECT_GT(ink.bottom, 30); // the descender of g
    // The alignment stays set on the DC, so it is put back to the default before the next drawing.
    SetTextAlign(mem, TA_LEFT | TA_TOP);
    Clear();
    RECT clip{10, 10, 20, 40};
    // The text starts at x 5, left of the rectangle, so its first columns are cut away. The
    // background colour set above, red, is what fills the rectangle and counts as ink.
    ExtTextOut(mem, 5, 10, ETO_OPAQUE | ETO_CLIPPED, &clip, "WWWW", 4, nullptr);
    ink = Ink();
    EXPECT_EQ(ink, clip); // filled in the background colour, drawn only inside
}

// Text drawn where one rectangle clips it (its glyphs stored straight) has the pixels of the same
// text where the same area is clipped by a region of several rectangles (each span clipped to
// every one): faces, bold and underlined, cuts through the glyphs, the bitmap's edge.
TEST_F(Text, TextClippedByOneRectangleIsThePixelsOfTheSameAreaInPieces) {
    // Draws the same two strings into the cleared bitmap under one rectangular region, or under
    // the same area built from three rectangles. It answers all the pixels and leaves the DC
    // without a clip region.
    auto draw = [this](const RECT& area, bool pieces) {
        Clear();
        HRGN clip = CreateRectRgn(area.left, area.top, area.right, area.bottom);
        if (pieces) {
            // The same area as three rectangles, cut across the rows and the columns.
            const int midX = (area.left + area.right) / 2, midY = (area.top + area.bottom) / 2;
            HRGN a = CreateRectRgn(area.left, area.top, midX, midY);
            HRGN b = CreateRectRgn(midX, area.top, area.right, midY);
            HRGN c = CreateRectRgn(area.left, midY, area.right, area.bottom);
            CombineRgn(clip, a, b, RGN_OR);
            CombineRgn(clip, clip, c, RGN_OR);
            DeleteObject(a);
            DeleteObject(b);
            DeleteObject(c);
        }
        SelectClipRgn(mem, clip);
        DeleteObject(clip);
        SetBkMode(mem, TRANSPARENT);
        SetTextColor(mem, RGB(0, 0, 128));
        // Starting at x -3 cuts the first glyph at the bitmap's left edge, and the second string,
        // at x 150, runs off the right edge.
        TextOut(mem, -3, 2, "Quick fox jumps", 15);
        TextOut(mem, 150, 30, "edge of it", 10);
        SelectClipRgn(mem, nullptr);
        return Pixels();
    };
    // The whole bitmap, two boxes that cut across the first line's glyphs, and a strip at the
    // right edge that holds part of the second string.
    const RECT areas[] = {{0, 0, 200, 60}, {7, 5, 180, 21}, {20, 9, 90, 50}, {160, 0, 200, 60}};
    for (const char* face : {"Courier New", "MS Sans Serif", "Arial"})
        for (bool underline : {false, true})
            for (const RECT& area : areas) {
                SCOPED_TRACE(std::string(face) + (underline ? " underlined" : ""));
                // Underlined runs are also bold, so bold is covered only together with the
                // underline.
                Use(face, -14, underline ? FW_BOLD : FW_NORMAL, 0, underline);
                EXPECT_EQ(draw(area, false), draw(area, true)) << area.left << "," << area.top;
            }
}

// Text under a clip with holes leaves the pixels of the same text drawn whole wherever the clip
// lets it draw, and the background everywhere else.
TEST_F(Text, TextUnderAClipWithHolesIsTheWholeTextCutToIt) {
    // Draws the text whole, or under a box with three holes cut in it. The clip is cleared
    // afterwards so the next call starts unclipped.
    auto draw = [this](bool clipped) {
        Clear();
        if (clipped) {
            // The box {2, 1, 190, 50} with the holes {20, 0, 31, 60}, {60, 8, 75, 14} and {100,
            // 20, 140, 40}. inClip below must describe the same region.
            IntersectClipRect(mem, 2, 1, 190, 50);
            ExcludeClipRect(mem, 20, 0, 31, 60);
            ExcludeClipRect(mem, 60, 8, 75, 14);
            ExcludeClipRect(mem, 100, 20, 140, 40);
        }
        SetBkMode(mem, TRANSPARENT);
        SetTextColor(mem, RGB(0, 0, 128));
        TextOut(mem, -3, 2, "Quick brown fox jumps", 21);
        TextOut(mem, 90, 25, "over the lazy dog", 17);
        SelectClipRgn(mem, nullptr);
        return Pixels();
    };
    // The clip as a pixel test, with the right and bottom edges exclusive as for the rectangles.
    // The first hole runs the bitmap's full height, so it needs no test of y.
    auto inClip = [](int x, int y) {
        const bool box = x >= 2 && x < 190 && y >= 1 && y < 50;
        const bool hole = (x >= 20 && x < 31) || (x >= 60 && x < 75 && y >= 8 && y < 14) ||
                          (x >= 100 && x < 140 && y >= 20 && y < 40);
        return box && !hole;
    };
    for (const char* face : {"Courier New", "MS Sans Serif"})
        for (bool underline : {false, true}) {
            SCOPED_TRACE(std::string(face) + (underline ? " underlined" : ""));
            Use(face, -14, FW_NORMAL, 0, underline);
            // The whole text is drawn first, then the cut one, into the same bitmap. Each cut
            // pixel must equal the whole one inside the clip and be white outside it.
            const std::vector<COLORREF> whole = draw(false), cut = draw(true);
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 200; ++x) {
                    const COLORREF want = inClip(x, y) ? whole[std::size_t(y * 200 + x)] : RGB(255, 255, 255);
                    ASSERT_EQ(cut[std::size_t(y * 200 + x)], want) << "at " << x << "," << y;
                }
        }
}

TEST_F(Text, RotatedText) {
    // An escapement of 900 is 90 degrees, so the text reads upwards from (20, 55). Its ink is
    // taller than wide and stays, give or take one pixel, at and above that row and right of that
    // column.
    Use("Arial", -16, FW_NORMAL, 900); // reading upwards
    SetBkMode(mem, TRANSPARENT);
    TextOut(mem, 20, 55, "Hello", 5);
    RECT ink = Ink();
    EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
    EXPECT_LE(ink.bottom, 56);
    EXPECT_GE(ink.left, 19);
    // The rest copies the rotated text, then a bold underlined line over part of it, into a
    // window, and saves a screenshot of that window to the temp directory; only the save's success
    // is checked.
    auto shot = std::filesystem::temp_directory_path() / "win-text-rotated.png";
    HWND w = Top(0, 0, 200, 60);
    Pump();
    HDC wd = GetDC(w);
    BitBlt(wd, 0, 0, 200, 60, mem, 0, 0, SRCCOPY);
    Use("Times New Roman", -14, FW_BOLD, 0, true);
    SetBkMode(mem, TRANSPARENT);
    Clear();
    TextOut(mem, 0, 0, "Underlined", 10);
    // Copies the top-left 150 by 20 pixels of the bitmap to (40, 10) in the window, over the
    // rotated text already there.
    BitBlt(wd, 40, 10, 150, 20, mem, 0, 0, SRCCOPY);
    ReleaseDC(w, wd);
    EXPECT_TRUE(SaveScreenshot(shot.string(), w));
}

TEST_F(Text, DrawTextFlags) {
    Use("Arial", -13);
    TEXTMETRIC tm;
    GetTextMetrics(mem, &tm);
    // The cell height is the height of each DrawText line, so n lines measure n * lh.
    int lh = tm.tmHeight;
    struct Case {
        const char* name;
        const char* text;
        UINT flags;
        RECT in;
        RECT want; // after DT_CALCRECT
        // What DrawText answers: the height of the text, 0 for the empty string.
        int height;
    };
    int wAbc = Width("abc"), wLong = Width("one two"), wOne = Width("one"), wThree = Width("three");
    // After DT_CALCRECT each rectangle keeps its left and top and takes the text's size. "a&bc"
    // measures as "abc" because the & only marks the next character, and "a&&bc" as "a&bc". A word
    // wider than its box, "three" in 5 pixels, is not split and widens the rectangle, and a box
    // just wider than "one" puts each word on a line of its own. The tab expands to eight average
    // character widths before the b.
    Case cases[] = {
        {"single line", "abc", DT_SINGLELINE, {5, 5, 100, 50}, {5, 5, 5 + wAbc, 5 + lh}, lh},
        {"prefix removed", "a&bc", DT_SINGLELINE, {0, 0, 100, 50}, {0, 0, wAbc, lh}, lh},
        {"no prefix keeps &", "a&bc", DT_SINGLELINE | DT_NOPREFIX, {0, 0, 100, 50}, {0, 0, Width("a&bc"), lh}, lh},
        {"double && is one", "a&&bc", DT_SINGLELINE, {0, 0, 100, 50}, {0, 0, Width("a&bc"), lh}, lh},
        {"lines", "one\r\nthree", 0, {0, 0, 100, 50}, {0, 0, wThree, 2 * lh}, 2 * lh},
        {"word break", "one two three", DT_WORDBREAK, {0, 0, wLong + 2, 100}, {0, 0, wLong, 2 * lh}, 2 * lh},
        {"a long word stays whole", "three", DT_WORDBREAK, {0, 0, 5, 100}, {0, 0, wThree, lh}, lh},
        {"narrow word break",
         "one two",
         DT_WORDBREAK,
         {0, 0, wOne + 1, 100},
         {0, 0, Width("two") > wOne ? Width("two") : wOne, 2 * lh},
         2 * lh},
        {"empty", "", DT_SINGLELINE, {3, 3, 50, 50}, {3, 3, 3, 3}, 0},
        {"tabs expand",
         "a\tb",
         DT_SINGLELINE | DT_EXPANDTABS,
         {0, 0, 200, 50},
         {0, 0, 8 * tm.tmAveCharWidth + Width("b"), lh},
         lh},
    };
    for (auto& c : cases) {
        RECT r = c.in;
        // A count of -1 makes DrawText measure up to the NUL. DT_CALCRECT only sets r and draws
        // nothing.
        int h = DrawText(mem, c.text, -1, &r, c.flags | DT_CALCRECT);
        EXPECT_EQ(r, c.want) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
    }
    // Drawing: centring, right alignment, vertical centring and its answer.
    SetBkMode(mem, TRANSPARENT);
    RECT r{0, 0, 200, 60};
    int h = DrawText(mem, "abc", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // DT_VCENTER puts the line's top at (60 - lh) / 2, and the answer is the text's bottom: for lh
    // 15 that is 22 + 15 = 37.
    EXPECT_EQ(h, (60 - lh) / 2 + lh);
    RECT ink = Ink();
    // The centre of the ink must lie within 2 pixels across, and 3 down, of the rectangle's
    // centre.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 2);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30, 3);
    Clear();
    DrawText(mem, "abc", -1, &r, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    ink = Ink();
    // DT_RIGHT | DT_BOTTOM: the ink ends within 2 pixels of the right edge and no lower than the
    // bottom.
    EXPECT_LE(ink.right, 200);
    EXPECT_GE(ink.right, 200 - 2);
    EXPECT_LE(ink.bottom, 60);
    // Clipped to the rectangle unless DT_NOCLIP.
    Clear();
    // The box is 5 pixels wide, too narrow for the four W's, so without DT_NOCLIP the ink must
    // stop at its right edge.
    RECT small{10, 10, 15, 30};
    DrawText(mem, "WWWW", -1, &small, DT_SINGLELINE);
    ink = Ink();
    EXPECT_LE(ink.right, 15);
    Clear();
    DrawText(mem, "WWWW", -1, &small, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(Ink().right, 15);
}

TEST_F(Text, PrefixUnderlinesItsCharacterAndEllipsisFits) {
    Use("Arial", -13);
    TEXTMETRIC tm;
    GetTextMetrics(mem, &tm);
    SetBkMode(mem, TRANSPARENT);
    RECT r{0, 0, 200, 60};
    DrawText(mem, "ab&cd", -1, &r, DT_SINGLELINE);
    // The row just below the baseline, where the underline of the marked character is expected.
    int y = tm.tmAscent + 1;
    // The underline spans exactly the advance of "c", from Width("ab") to that plus Width("c"). It
    // is white two pixels before that span and one pixel after it.
    int x0 = Width("ab"), x1 = x0 + Width("c");
    for (int x = x0; x < x1; ++x) EXPECT_EQ(GetPixel(mem, x, y), RGB(0, 0, 0)) << x;
    EXPECT_EQ(GetPixel(mem, x0 - 2, y), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mem, x1 + 1, y), RGB(255, 255, 255));
    Clear();
    // "&&" draws a single & and marks no character.
    DrawText(mem, "ab&&cd", -1, &r, DT_SINGLELINE);
    for (int x = 0; x < 200; ++x) EXPECT_EQ(GetPixel(mem, x, y), RGB(255, 255, 255)) << x; // nothing underlined

    // Half the text's width. With DT_END_ELLIPSIS the measured rectangle must fit within it yet be
    // wider than "..." alone, so some letters stay in front of the ellipsis.
    int limit = Width("abcdefghij") / 2;
    RECT e{0, 0, limit, 20};
    RECT calc = e;
    DrawText(mem, "abcdefghij", -1, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(calc.right, limit);
    EXPECT_GT(calc.right, Width("..."));
}

TEST_F(Text, StockAndWindowFonts) {
    SelectObject(mem, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(mem, &tm);
    // The stock SYSTEM_FONT is expected to be bold with a 16-pixel cell.
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    LOGFONT lf;
    // GetObject on a font fills a LOGFONT and answers the number of bytes written, which must be
    // the whole structure.
    ASSERT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), int(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    // The value 8 names no DC, so GetTextMetrics must fail.
    EXPECT_FALSE(GetTextMetrics(reinterpret_cast<HDC>(std::uintptr_t(8)), &tm));
}

} // namespace
