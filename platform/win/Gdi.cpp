// GDI: objects, device contexts (window, screen and memory), pens and brushes, a DC's state,
// and the drawing primitives with their Windows pixel rules, worked directly on the pixels of
// the stores. Regions and clipping are in Regions.cpp, bitmaps and blits in Bitmaps.cpp.
#include "win/GdiInternal.h"
#include "win/TestHooks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace win {
using namespace detail;

namespace {

// Holds every GDI object and DC of the process behind integer handles, with the stock objects made
// once. It is reached only through G(), so it is built on first use.
struct GdiState {
    // Pens, brushes, fonts, bitmaps and regions, keyed by the handle value AddObj hands out.
    THandleTable<GdiObject> objects;
    THandleTable<DC> dcs;
    // Next handle values for objects and for DCs. Each grows by 4 per handle and neither is reset,
    // not even by ResetGdi, so a handle value is not reused while the process runs.
    std::uintptr_t nextObj = 0x20000, nextDc = 0x800000;
    // Indexed by the stock constants. GetStockObject rejects any index outside 0..19, so slots
    // InitStock leaves unset read back as null.
    HGDIOBJ stock[20] = {};
    HGDIOBJ stockBitmap = nullptr;
    // System colour brushes, made on demand by GetSysColorBrush for indices 0..24 only, so slots
    // 25..31 stay null.
    HGDIOBJ sysBrushes[32] = {};
};

// Asked for by every handle lookup, so inlined: what is left of it is the check that it was made.
[[gnu::always_inline]] inline GdiState& G() {
    // A function-local static, constructed on the first call to G(); the stock objects in it are
    // made separately by InitStock.
    static GdiState g;
    return g;
}

// Registers an object and returns its handle; the table takes ownership of it.
HGDIOBJ AddObj(std::unique_ptr<GdiObject> o) {
    auto h = G().nextObj;
    G().nextObj += 4;
    G().objects.Add(h, std::move(o));
    return reinterpret_cast<HGDIOBJ>(h);
}

// Builds an object flagged stock, so DeleteObject leaves it alone and ResetGdi keeps it, and lets
// init fill its logical data before it is registered.
HGDIOBJ MakeStock(int type, const std::function<void(GdiObject&)>& init) {
    auto o = std::make_unique<GdiObject>();
    o->type = type;
    o->stock = true;
    init(*o);
    return AddObj(std::move(o));
}

// Makes the stock objects once. It is called lazily from Obj, DefaultState and GetStockObject, so
// no explicit start-up call is needed.
void InitStock() {
    auto& g = G();
    // The black pen slot marks the set as made: it is null only before the first run.
    if (g.stock[BLACK_PEN]) return;
    auto brush = [](COLORREF c, UINT style = BS_SOLID) {
        return [=](GdiObject& o) {
            o.brush.lbStyle = style;
            o.brush.lbColor = c;
        };
    };
    g.stock[WHITE_BRUSH] = MakeStock(OBJ_BRUSH, brush(RGB(255, 255, 255)));
    g.stock[LTGRAY_BRUSH] = MakeStock(OBJ_BRUSH, brush(RGB(192, 192, 192)));
    g.stock[GRAY_BRUSH] = MakeStock(OBJ_BRUSH, brush(RGB(128, 128, 128)));
    g.stock[DKGRAY_BRUSH] = MakeStock(OBJ_BRUSH, brush(RGB(64, 64, 64)));
    g.stock[BLACK_BRUSH] = MakeStock(OBJ_BRUSH, brush(RGB(0, 0, 0)));
    // The hollow brush keeps colour 0; BrushPixel and the fill paths check BS_NULL before they
    // read any colour.
    g.stock[NULL_BRUSH] = MakeStock(OBJ_BRUSH, brush(0, BS_NULL));
    auto pen = [](COLORREF c, UINT style = PS_SOLID) {
        return [=](GdiObject& o) {
            o.pen.lopnStyle = style;
            o.pen.lopnColor = c;
            o.pen.lopnWidth.x = 1;
        };
    };
    g.stock[WHITE_PEN] = MakeStock(OBJ_PEN, pen(RGB(255, 255, 255)));
    // Stock pens are cosmetic and one pixel wide; only NULL_PEN differs, by style.
    g.stock[BLACK_PEN] = MakeStock(OBJ_PEN, pen(0));
    g.stock[NULL_PEN] = MakeStock(OBJ_PEN, pen(0, PS_NULL));
    auto font = [](const char* face, int height, int weight) {
        return [=](GdiObject& o) {
            std::strncpy(o.font.lfFaceName, face, LF_FACESIZE - 1);
            o.font.lfHeight = height;
            o.font.lfWeight = weight;
        };
    };
    g.stock[OEM_FIXED_FONT] = MakeStock(OBJ_FONT, font("Terminal", 12, FW_NORMAL));
    g.stock[ANSI_FIXED_FONT] = MakeStock(OBJ_FONT, font("Courier", 13, FW_NORMAL));
    g.stock[ANSI_VAR_FONT] = MakeStock(OBJ_FONT, font("MS Sans Serif", 13, FW_NORMAL));
    g.stock[SYSTEM_FONT] = MakeStock(OBJ_FONT, font("System", 16, FW_BOLD));
    g.stock[DEVICE_DEFAULT_FONT] = MakeStock(OBJ_FONT, font("System", 16, FW_BOLD));
    g.stock[SYSTEM_FIXED_FONT] = MakeStock(OBJ_FONT, font("Fixedsys", 15, FW_NORMAL));
    // Negative height is the LOGFONT form for a character height without internal leading, unlike
    // the cell heights of the other stock fonts.
    g.stock[DEFAULT_GUI_FONT] = MakeStock(OBJ_FONT, font("MS Sans Serif", -11, FW_NORMAL));
    // The default bitmap of every memory DC is 1x1 and monochrome (the third Pixels argument is
    // the mono flag, as in CreatePatternBrush), so a fresh memory DC reports itself monochrome
    // through DestMono.
    g.stockBitmap = MakeStock(OBJ_BITMAP, [](GdiObject& o) { o.bitmap = std::make_shared<Pixels>(1, 1, true, 0); });
}

// State of every new DC: black pen, white brush, system font; the other fields come from DcState's
// own defaults.
DcState DefaultState() {
    InitStock();
    DcState s;
    s.pen = G().stock[BLACK_PEN];
    s.brush = G().stock[WHITE_BRUSH];
    s.font = G().stock[SYSTEM_FONT];
    return s;
}

// Registers a DC in its own table, apart from the objects, and returns its handle.
HDC AddDc(std::unique_ptr<DC> dc) {
    auto h = G().nextDc;
    G().nextDc += 4;
    G().dcs.Add(h, std::move(dc));
    return reinterpret_cast<HDC>(h);
}

// Combines pen pixel p with destination d by a binary raster operation. Anything not listed,
// R2_COPYPEN included, yields p. For example R2_XORPEN with p = 0xFF0000 and d = 0x00FF00 gives
// 0xFFFF00.
std::uint32_t Rop2(int rop, std::uint32_t p, std::uint32_t d) {
    std::uint32_t r;
    switch (rop) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(d | p); break;
    case R2_MASKNOTPEN: r = d & ~p; break;
    case R2_NOTCOPYPEN: r = ~p; break;
    case R2_MASKPENNOT: r = p & ~d; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = d ^ p; break;
    case R2_NOTMASKPEN: r = ~(d & p); break;
    case R2_MASKPEN: r = d & p; break;
    case R2_NOTXORPEN: r = ~(d ^ p); break;
    case R2_NOP: r = d; break;
    case R2_MERGENOTPEN: r = d | ~p; break;
    case R2_MERGEPENNOT: r = p | ~d; break;
    case R2_MERGEPEN: r = d | p; break;
    case R2_WHITE: r = 0xFFFFFF; break;
    default: r = p; break;
    }
    // The bitwise NOT cases set the top byte, so the result is cut back to 24 bits of colour.
    return r & 0xFFFFFF;
}

} // namespace

namespace detail {

// Win32 lets a brush be given as a system colour index plus one. Handle values 1..32 become
// GetSysColorBrush(value - 1), and values 26..32 give null because that call only accepts 0..24.
HBRUSH ResolveBrush(HBRUSH b) {
    auto v = std::uintptr_t(b);
    // For example, 6 (COLOR_WINDOW + 1) resolves to the brush of system colour 5.
    if (v > 0 && v <= 32) return GetSysColorBrush(int(v) - 1);
    return b;
}

// Works out the brush pixel at device point (x, y), reduced with MonoOf when the target is
// monochrome. It returns false where the brush leaves the destination as it is: no brush, BS_NULL,
// or a hatch gap in TRANSPARENT mode.
bool BrushPixel(DC& dc, GdiObject* b, int x, int y, bool mono, std::uint32_t* out) {
    if (!b || b->brush.lbStyle == BS_NULL) return false;
    std::uint32_t p;
    // A pattern of width 0, which CreatePatternBrush makes from an empty bitmap, drops through to
    // the solid colour branch.
    if (b->brush.lbStyle == BS_PATTERN && b->pattern && b->pattern->width > 0) {
        const Pixels& pat = *b->pattern;
        // The double modulo keeps the index in range for points left of the brush origin. For
        // example x = 3, origin 5, width 8: (-2 % 8 + 8) % 8 = 6.
        int px = ((x - dc.st.brushOrg.x) % pat.width + pat.width) % pat.width;
        int py = ((y - dc.st.brushOrg.y) % pat.height + pat.height) % pat.height;
        p = pat.At(px, py);
        // A monochrome pattern drawn on colour pixels takes the DC's colours: set bits become the
        // background colour and clear bits the text colour.
        if (pat.mono && !mono) p = p ? ToPix(dc.st.bk) : ToPix(dc.st.text);
    } else if (b->brush.lbStyle == BS_HATCHED) {
        // Hatches repeat on an 8x8 cell anchored at the brush origin.
        int px = ((x - dc.st.brushOrg.x) % 8 + 8) % 8, py = ((y - dc.st.brushOrg.y) % 8 + 8) % 8;
        bool on = false;
        switch (int(b->brush.lbHatch)) {
        case HS_HORIZONTAL: on = py == 0; break;
        case HS_VERTICAL: on = px == 0; break;
        case HS_FDIAGONAL: on = px == py; break;
        case HS_BDIAGONAL: on = px == 7 - py; break;
        case HS_CROSS: on = px == 0 || py == 0; break;
        case HS_DIAGCROSS: on = px == py || px == 7 - py; break;
        }
        // An unknown hatch value leaves on false, so such a brush draws only its background, and
        // only when the DC is OPAQUE.
        if (on)
            p = ToPix(b->brush.lbColor);
        else if (dc.st.bkMode == OPAQUE)
            p = ToPix(dc.st.bk);
        else
            return false;
    } else {
        p = ToPix(b->brush.lbColor);
    }
    *out = mono ? MonoOf(p) : p;
    return true;
}

} // namespace detail

namespace {

// Width 0 or negative counts as 1, the cosmetic pen.
int PenWidth(GdiObject* pen) { return pen ? std::max<int>(1, pen->pen.lopnWidth.x) : 1; }

// A missing pen object is treated like PS_NULL, so callers draw no outline.
bool PenNull(GdiObject* pen) { return !pen || pen->pen.lopnStyle == PS_NULL; }

// The dash pattern of a cosmetic pen: true where the pen draws at step i.
bool PenOn(GdiObject* pen, int i) {
    // Run lengths in pixels, alternating on and off and starting with on. Styles without a
    // pattern, such as solid, inside-frame or wide pens that CreatePenIndirect made solid, are
    // always on.
    static const int dash[] = {18, 6}, dot[] = {3, 3}, dashdot[] = {9, 6, 3, 6}, dashdotdot[] = {9, 3, 3, 3, 3, 3};
    const int* pat = nullptr;
    int n = 0;
    switch (pen->pen.lopnStyle) {
    case PS_DASH:
        pat = dash;
        n = 2;
        break;
    case PS_DOT:
        pat = dot;
        n = 2;
        break;
    case PS_DASHDOT:
        pat = dashdot;
        n = 4;
        break;
    case PS_DASHDOTDOT:
        pat = dashdotdot;
        n = 6;
        break;
    default: return true;
    }
    // The period is the sum of the runs. For example, dash-dot is 9 + 6 + 3 + 6 = 24, and step 10
    // falls 1 pixel into the first gap, so it is off.
    int total = 0;
    for (int k = 0; k < n; ++k) total += pat[k];
    i %= total;
    // Even-numbered runs are the on runs.
    for (int k = 0; k < n; ++k) {
        if (i < pat[k]) return (k & 1) == 0;
        i -= pat[k];
    }
    return true;
}

// Plots one Bresenham step of a pen. A wide pen is a w x w square around the point, and an off
// dash step is drawn in the background colour only in OPAQUE mode.
void PenPixel(DC& dc, const std::vector<Piece>& ps, GdiObject* pen, int x, int y, int step) {
    int w = PenWidth(pen);
    bool on = PenOn(pen, step);
    if (!on && dc.st.bkMode != OPAQUE) return;
    std::uint32_t c = ToPix(on ? pen->pen.lopnColor : dc.st.bk);
    int rop = dc.st.rop2;
    // The square is centred with any extra pixel to the right and below. For w = 3 it covers
    // x-1..x+1, and for w = 4 it covers x-1..x+2.
    int x0 = x - (w - 1) / 2, y0 = y - (w - 1) / 2;
    for (int yy = y0; yy < y0 + w; ++yy)
        Span(ps, yy, x0, x0 + w,
             [&](int, int, std::uint32_t d, bool mono) { return Rop2(rop, mono ? MonoOf(c) : c, d); });
}

// A level or upright line of one pixel from a to b, the last point left out, in one colour
// through the DC's ROP2: whole spans rather than pixel by pixel.
void StraightLine(DC& dc, const std::vector<Piece>& ps, POINT a, POINT b, std::uint32_t c) {
    // The pen's part of a line with one colour and the DC's ROP2. Plain copy takes the SolidSpan
    // or SolidRect fast paths; other raster operations go through Span one row at a time.
    int rop = dc.st.rop2;
    auto ink = [&](int, int, std::uint32_t d, bool mono) { return Rop2(rop, mono ? MonoOf(c) : c, d); };
    if (a.y == b.y) {
        // Half-open in the direction of travel. From 4 to 10 it covers [4, 10); from 10 to 4 it
        // covers [5, 11), so pixel 4, the end point, is left out either way.
        int x0 = a.x < b.x ? a.x : b.x + 1, x1 = a.x < b.x ? b.x : a.x + 1;
        if (rop == R2_COPYPEN)
            SolidSpan(ps, a.y, x0, x1, c);
        else
            Span(ps, a.y, x0, x1, ink);
        return;
    }
    int y0 = a.y < b.y ? a.y : b.y + 1, y1 = a.y < b.y ? b.y : a.y + 1;
    // A copy-mode vertical line is a one-pixel-wide rectangle, which SolidRect clips in one go.
    if (rop == R2_COPYPEN) return SolidRect(ps, RECT{a.x, y0, a.x + 1, y1}, c);
    RECT pb = PiecesBounds(ps);
    // With another ROP2, a column outside every piece's bounds is dropped, and the rows are cut to
    // those bounds before they are walked.
    if (a.x < pb.left || a.x >= pb.right) return;
    for (int y = std::max<int>(y0, pb.top); y < std::min<int>(y1, pb.bottom); ++y) Span(ps, y, a.x, a.x + 1, ink);
}

// Bresenham from a to b, the last point left out, in device coordinates.
void DeviceLine(DC& dc, const std::vector<Piece>& ps, POINT a, POINT b, int* step) {
    // Draws with the DC's current pen. *step is the running dash position, so it can carry on
    // across the segments of one figure.
    GdiObject* pen = Obj(dc.st.pen, OBJ_PEN);
    if (PenNull(pen)) return;
    // A 1-pixel solid or inside-frame pen on an axis-aligned segment skips the per-pixel path for
    // StraightLine's spans.
    if ((a.x == b.x || a.y == b.y) && PenWidth(pen) == 1 &&
        (pen->pen.lopnStyle == PS_SOLID || pen->pen.lopnStyle == PS_INSIDEFRAME)) {
        // A zero-length segment draws nothing and leaves the dash position as it is.
        if (a.x == b.x && a.y == b.y) return;
        StraightLine(dc, ps, a, b, ToPix(pen->pen.lopnColor));
        *step += std::abs(b.x - a.x) + std::abs(b.y - a.y);
        return;
    }
    // Integer Bresenham for all octants: dy is kept negative so that one error term err = dx + dy
    // decides both the x and the y step.
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    int x = a.x, y = a.y;
    // The loop stops on reaching b before plotting it, so joined segments do not draw their shared
    // points twice. For a = b it plots nothing.
    while (!(x == b.x && y == b.y)) {
        PenPixel(dc, ps, pen, x, y, (*step)++);
        // Comparing 2*err with dy and dx avoids halves. On a diagonal both tests pass and x and y
        // step together.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// One row [x0, x1) of a shape's interior in the current brush. A solid brush in copy mode is
// stored directly; anything else is worked out per pixel and combined through ROP2.
void FillShape(DC& dc, const std::vector<Piece>& ps, int y, int x0, int x1) {
    GdiObject* br = Obj(dc.st.brush, OBJ_BRUSH);
    if (!br || br->brush.lbStyle == BS_NULL) return;
    int rop = dc.st.rop2;
    if (br->brush.lbStyle == BS_SOLID && rop == R2_COPYPEN) return SolidSpan(ps, y, x0, x1, ToPix(br->brush.lbColor));
    // Where BrushPixel declines (a hatch gap when transparent), the destination pixel is returned
    // unchanged.
    Span(ps, y, x0, x1, [&](int x, int yy, std::uint32_t d, bool mono) {
        std::uint32_t p;
        if (!BrushPixel(dc, br, x, yy, mono, &p)) return d;
        return Rop2(rop, p, d);
    });
}

// A pattern or hatched brush repeats along a row and down the rows: its pixels are worked out
// once for each row of the pattern and kind of pixels, and copied along every row of the fill
// that falls on it, rather than looked up pixel by pixel (the scroll bar's track).
bool PeriodicBrushRect(DC& dc, GdiObject* br, const std::vector<Piece>& ps, int y0, int y1, int x0, int x1) {
    // Returns false when the brush has no period this path can cache, and the caller then works
    // pixel by pixel. Unlike FillShape it does not apply ROP2: every pixel is either brush or kept
    // destination.
    int period = 0, rows = 0;
    if (br->brush.lbStyle == BS_HATCHED) {
        period = rows = 8;
    } else if (br->brush.lbStyle == BS_PATTERN && br->pattern) {
        period = br->pattern->width;
        rows = br->pattern->height;
    }
    constexpr int kMaxPeriod = 64;
    // The cache rows are fixed arrays of 64, so patterns wider or taller than that go the slow
    // way.
    if (period <= 0 || period > kMaxPeriod || rows <= 0 || rows > kMaxPeriod) return false;
    // An empty or reversed width still counts as done.
    if (x1 <= x0) return true;
    struct TRow {
        bool made = false;
        std::uint32_t value[kMaxPeriod];
        bool on[kMaxPeriod];
    };
    // Two cache rows per pattern phase, for colour and for monochrome stores, because the same
    // brush pixel reduces differently on each.
    std::vector<TRow> made(std::size_t(rows) * 2); // colour and monochrome pixels
    const int orgY = dc.st.brushOrg.y;
    for (int y = y0; y < y1; ++y) {
        // Phase is the pattern row this device row falls on, kept positive for rows above the
        // brush origin. Rows of the same phase reuse one cached row.
        const int phase = ((y - orgY) % rows + rows) % rows;
        for (const Piece& p : ps) {
            const int py = y + p.org.y;
            if (py < 0 || py >= p.px->height) continue;
            const bool mono = p.px->mono;
            // Index phase * 2 + mono: with rows = 8, phase 3 on a monochrome store uses entry 7.
            TRow& pattern = made[std::size_t(phase) * 2 + (mono ? 1 : 0)];
            if (!pattern.made) {
                // Cached values start at device column x0, so value[i] is the brush at x0 + i. The
                // brush depends on x only through its period, so one period is enough.
                for (int i = 0; i < period; ++i) {
                    std::uint32_t v = 0;
                    // v starts at 0 so that pixels BrushPixel declines store a defined value; they
                    // are marked off and never written.
                    pattern.on[i] = BrushPixel(dc, br, x0 + i, y, mono, &v);
                    v &= 0xFFFFFF;
                    pattern.value[i] = mono ? MonoOf(v) : v;
                }
                pattern.made = true;
            }
            std::uint32_t* row = p.px->Row(py);
            for (const RECT& r : p.clip.Rects()) {
                if (py < r.top || py >= r.bottom) continue;
                const int a = std::max<int>(x0 + p.org.x, r.left), b = std::min<int>(x1 + p.org.x, r.right);
                if (a >= b) continue;
                // Starting index for the clipped run: a is in store coordinates, so it is taken
                // back to device space and measured from x0. For example x0 = 5 with the run
                // starting at device column 12 and period 8 gives i = 7.
                int i = (a - p.org.x - x0) % period;
                for (int px = a; px < b; ++px) {
                    if (pattern.on[i]) {
                        row[px] = pattern.value[i];
                    } else {
                        // An off pixel keeps its destination, reduced to 24 bits or monochrome
                        // like any pixel this path writes.
                        const std::uint32_t d = row[px] & 0xFFFFFF;
                        row[px] = mono ? MonoOf(d) : d;
                    }
                    if (++i == period) i = 0;
                }
            }
        }
    }
    return true;
}

// One row of an outline in the pen's colour through ROP2. Style and width are not read here;
// callers pick the pixels.
void OutlineSpan(DC& dc, const std::vector<Piece>& ps, int y, int x0, int x1) {
    GdiObject* pen = Obj(dc.st.pen, OBJ_PEN);
    if (PenNull(pen)) return;
    std::uint32_t c = ToPix(pen->pen.lopnColor);
    int rop = dc.st.rop2;
    // Copy mode stores the colour directly, with no Rop2 call per pixel.
    if (rop == R2_COPYPEN) return SolidSpan(ps, y, x0, x1, c);
    Span(ps, y, x0, x1, [&](int, int, std::uint32_t d, bool mono) { return Rop2(rop, mono ? MonoOf(c) : c, d); });
}

// The brush over the rectangle [x0, x1) x [y0, y1), or the pen with Outline: a solid copy in one
// go, anything else row by row.
void ShapeRect(DC& dc, const std::vector<Piece>& ps, RECT r, bool Outline) {
    // Only rows are cut to the pieces' bounds; columns are clipped later by the span and rect
    // helpers.
    RECT pb = PiecesBounds(ps);
    r.top = std::max(r.top, pb.top);
    r.bottom = std::min(r.bottom, pb.bottom);
    if (r.top >= r.bottom || r.left >= r.right) return;
    // Only plain copy can fill the whole rectangle at once, and for the brush only when it is
    // solid; pattern, hatch and other ROP2 cases go row by row.
    if (dc.st.rop2 == R2_COPYPEN) {
        if (Outline) {
            GdiObject* pen = Obj(dc.st.pen, OBJ_PEN);
            if (PenNull(pen)) return;
            return SolidRect(ps, r, ToPix(pen->pen.lopnColor));
        }
        GdiObject* br = Obj(dc.st.brush, OBJ_BRUSH);
        if (!br || br->brush.lbStyle == BS_NULL) return;
        if (br->brush.lbStyle == BS_SOLID) return SolidRect(ps, r, ToPix(br->brush.lbColor));
    }
    // Each row goes through FillShape or OutlineSpan, which apply brush patterns and ROP2 per
    // pixel.
    for (int y = r.top; y < r.bottom; ++y) {
        if (Outline)
            OutlineSpan(dc, ps, y, r.left, r.right);
        else
            FillShape(dc, ps, y, r.left, r.right);
    }
}

POINT Dev(DC& dc, int x, int y) { return ToDevice(dc, x, y); }

} // namespace

namespace detail {

HGDIOBJ NewObject(std::unique_ptr<GdiObject> o) { return AddObj(std::move(o)); }

// Every new window, screen or printer DC made through here starts from the default state.
HDC NewDc(std::unique_ptr<DC> dc) {
    dc->st = DefaultState();
    return AddDc(std::move(dc));
}

// Finds an object by handle and, when type is nonzero, only of that type. A handle of another type
// gives null. The stock set is made first, so stock handles always resolve.
GdiObject* Obj(HGDIOBJ h, int type) {
    InitStock();
    GdiObject* o = G().objects.Find(reinterpret_cast<std::uintptr_t>(h));
    if (!o || (type && o->type != type)) return nullptr;
    return o;
}

// A window DC whose window has been destroyed no longer resolves, so every call on it fails.
// ReleaseDC looks such DCs up directly so that they can still be freed.
DC* Dc(HDC h) {
    DC* dc = G().dcs.Find(reinterpret_cast<std::uintptr_t>(h));
    if (!dc || (dc->kind == DcKind::Window && !W(dc->hwnd))) return nullptr;
    return dc;
}

// The bitmap selected in the DC; only memory DCs are given one, by CreateCompatibleDC and
// SelectObject.
Pixels* BitmapOf(DC& dc) {
    GdiObject* b = Obj(dc.st.bitmap, OBJ_BITMAP);
    return b ? b->bitmap.get() : nullptr;
}

// Only a memory DC with a monochrome bitmap draws in black and white; window, screen and printer
// DCs are treated as colour.
bool DestMono(DC& dc) {
    if (dc.kind != DcKind::Memory) return false;
    Pixels* p = BitmapOf(dc);
    return p && p->mono;
}

// Device-space size of the drawing surface: the selected bitmap, the screen, the printer's page,
// or the window. A window DC covers the whole window when whole is set and the client area
// otherwise.
RECT DeviceBounds(DC& dc) {
    switch (dc.kind) {
    case DcKind::Memory: {
        Pixels* p = BitmapOf(dc);
        return p ? RECT{0, 0, p->width, p->height} : RECT{};
    }
    case DcKind::Screen: return RECT{0, 0, LONG(ScreenWidth()), LONG(ScreenHeight())};
    case DcKind::Printer: return PrinterBounds(dc);
    case DcKind::Window: {
        Window* w = W(dc.hwnd);
        if (!w) return RECT{};
        if (dc.whole) return RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
        return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    }
    }
    return RECT{};
}

namespace {
// Stores one value over [p, p + n): eight at a time, which the compiler turns into wide stores
// (a plain fill is stored pixel by pixel), then the rest.
void FillPixels(std::uint32_t* p, std::size_t n, std::uint32_t v) {
    for (; n >= 8; n -= 8, p += 8)
        for (int k = 0; k < 8; ++k) p[k] = v;
    for (; n > 0; --n) *p++ = v;
}
} // namespace

// Stores one pixel value over device row y, [x0, x1), in every piece, cut to each piece's clip
// rectangles. Rows outside a piece's store are skipped.
void SolidSpan(const std::vector<Piece>& ps, int y, int x0, int x1, std::uint32_t pix) {
    if (x1 <= x0) return;
    for (const Piece& p : ps) {
        int py = y + p.org.y;
        if (py < 0 || py >= p.px->height) continue;
        std::uint32_t* row = p.px->Row(py);
        // The colour is reduced once per piece, to monochrome or to 24 bits, not once per pixel.
        std::uint32_t v = p.px->mono ? MonoOf(pix) : (pix & 0xFFFFFF);
        for (const RECT& r : p.clip.Rects()) {
            if (py < r.top || py >= r.bottom) continue;
            // Each piece's org shifts device coordinates into its store, where its clip rectangles
            // live.
            int a = std::max<int>(x0 + p.org.x, r.left), b = std::min<int>(x1 + p.org.x, r.right);
            if (a < b) FillPixels(row + a, static_cast<std::size_t>(b - a), v);
        }
    }
}

// The union, in device coordinates, of what the pieces may draw on. Callers use it to cut loops
// short, and it is empty when every clip is empty.
RECT PiecesBounds(const std::vector<Piece>& ps) {
    RECT b{};
    for (const Piece& p : ps) {
        RECT r = p.clip.Bounds();
        if (RectEmpty(r)) continue;
        // Clip bounds are in store coordinates, so they are shifted back by the piece's origin.
        OffsetRect(&r, -p.org.x, -p.org.y);
        UnionRect(&b, &b, &r);
    }
    return b;
}

void FillDeviceRect(DC& dc, const std::vector<Piece>& ps, RECT r, COLORREF c) {
    if (dc.kind == DcKind::Printer) return PrinterFillColor(dc, r, c);
    SolidRect(ps, r, ToPix(c));
}

// Fills a device rectangle with one pixel value in every piece. A reversed or empty rectangle
// draws nothing.
void SolidRect(const std::vector<Piece>& ps, RECT r, std::uint32_t pix) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    // Each clip rectangle is met once, not once for every row of the fill.
    for (const Piece& p : ps) {
        // Moved into store coordinates and cut to the store, so the clip rectangles below cannot
        // reach outside it.
        RECT in{r.left + p.org.x, r.top + p.org.y, r.right + p.org.x, r.bottom + p.org.y};
        in = Intersection(in, RECT{0, 0, p.px->width, p.px->height});
        if (RectEmpty(in)) continue;
        const std::uint32_t v = p.px->mono ? MonoOf(pix) : (pix & 0xFFFFFF);
        for (const RECT& clip : p.clip.Rects()) {
            const RECT f = Intersection(in, clip);
            if (RectEmpty(f)) continue;
            for (int y = f.top; y < f.bottom; ++y)
                FillPixels(p.px->Row(y) + f.left, static_cast<std::size_t>(f.right - f.left), v);
        }
    }
}

// Reads a device pixel straight from the backing pixels without applying the DC's clip. It returns
// false outside the surface and for printers.
bool ReadDevicePixel(DC& dc, int x, int y, std::uint32_t* pix) {
    switch (dc.kind) {
    case DcKind::Memory: {
        Pixels* p = BitmapOf(dc);
        if (!p || !p->Inside(x, y)) return false;
        *pix = p->At(x, y);
        return true;
    }
    case DcKind::Window: {
        Window* w = W(dc.hwnd);
        Window* top = TopOf(w);
        if (!w || !top || !top->store) return false;
        // Device coordinates of a window DC start at the window's or client area's corner inside
        // its top-level window's store.
        POINT o = dc.whole ? WindowOrgInStore(w) : ClientOrgInStore(w);
        if (!top->store->Inside(x + o.x, y + o.y)) return false;
        *pix = top->store->At(x + o.x, y + o.y);
        return true;
    }
    case DcKind::Screen: {
        if (x < 0 || y < 0 || x >= int(ScreenWidth()) || y >= int(ScreenHeight())) return false;
        // The first visible top-level window in TopLevelsInZOrder's order whose rectangle and
        // store hold the point gives the pixel; each store starts at its window's top-left corner.
        for (Window* t : TopLevelsInZOrder()) {
            if (!(t->style & WS_VISIBLE) || !t->store) continue;
            if (!PtInRect(&t->rect, POINT{x, y})) continue;
            int sx = x - t->rect.left, sy = y - t->rect.top;
            if (!t->store->Inside(sx, sy)) continue;
            *pix = t->store->At(sx, sy);
            return true;
        }
        *pix = Desktop()->store->At(x, y);
        return true;
    }
    case DcKind::Printer: return false;
    }
    return false;
}

// Scan-converts a polygon into solid spans with the DC's fill mode, testing pixel centres. The
// edge from the last point back to the first closes the shape.
void FillPolygonDevice(DC& dc, const std::vector<Piece>& ps, const std::vector<POINT>& pts, std::uint32_t pix) {
    if (dc.kind == DcKind::Printer) return PrinterFillColor(dc, pts, ToColor(pix));
    // Fewer than three points enclose no area.
    if (pts.size() < 3) return;
    int ymin = pts[0].y, ymax = pts[0].y;
    for (auto& p : pts) {
        ymin = std::min<int>(ymin, p.y);
        ymax = std::max<int>(ymax, p.y);
    }
    RECT pb = PiecesBounds(ps);
    ymin = std::max<int>(ymin, pb.top);
    ymax = std::min<int>(ymax, pb.bottom);
    // The rows cover [ymin, ymax), cut to the pieces' bounds.
    for (int y = ymin; y < ymax; ++y) {
        // Each row is sampled at its centre line, so a crossing on a vertex is always measured
        // half a pixel away from it.
        double cy = y + 0.5;
        std::vector<std::pair<double, int>> xs;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            POINT a = pts[i], b = pts[(i + 1) % pts.size()];
            if (a.y == b.y) continue;
            // Direction is taken before the points are put in order: +1 for a downward edge, -1
            // for an upward one. The winding rule adds these up.
            int dir = a.y < b.y ? 1 : -1;
            if (a.y > b.y) std::swap(a, b);
            // Half-open in y: a shared vertex counts for only one of its two edges, and horizontal
            // edges were skipped before.
            if (cy < a.y || cy >= b.y) continue;
            xs.push_back({a.x + (cy - a.y) * (b.x - a.x) / double(b.y - a.y), dir});
        }
        // Crossings are sorted by x; each pair of neighbours bounds a candidate span.
        std::sort(xs.begin(), xs.end());
        int wind = 0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            wind += xs[i].second;
            // Winding fills where the running sum is nonzero. Alternate fills every other gap,
            // counting from the first crossing.
            bool in = dc.st.polyFill == WINDING ? wind != 0 : (i % 2) == 0;
            if (!in) continue;
            // Pixels whose centres lie in [left, right). For crossings at 2.3 and 6.5, x0 =
            // ceil(1.8) = 2 and x1 = ceil(6.0) = 6, so pixels 2..5 are filled, whose centres
            // 2.5..5.5 lie inside.
            int x0 = int(std::ceil(xs[i].first - 0.5)), x1 = int(std::ceil(xs[i + 1].first - 0.5));
            SolidSpan(ps, y, x0, x1, pix);
        }
    }
}

// Frees every BeginPaint DC still open on a window, with CaretAfterPaint called once for each one
// freed.
void DropPaintDcs(HWND hwnd) {
    // Gathered first: the caret drawn back after each may make a DC of its own.
    std::vector<std::uintptr_t> left;
    for (const auto& [h, dc] : G().dcs)
        if (dc->paint && dc->hwnd == hwnd) left.push_back(h);
    for (std::uintptr_t h : left) {
        G().dcs.Erase(h);
        if (Window* w = W(hwnd)) CaretAfterPaint(w);
    }
}

// Drops every DC and every non-stock object. Stock objects and system colour brushes, which are
// flagged stock, stay, with their selection records cleared because no DC holds them any longer.
void ResetGdi() {
    auto& g = G();
    g.dcs.Clear();
    g.objects.EraseIf([](std::uintptr_t, GdiObject& o) {
        if (!o.stock) return true;
        o.selected = 0;
        o.selectedIn = nullptr;
        return false;
    });
}

} // namespace detail

namespace {

// The DC's points (pen position, brush and mapping origins): one set, handing back the one
// before when asked, or one read.
BOOL SwapPoint(HDC h, POINT DcState::*Field, POINT Value, POINT* Old) {
    // Old may be null when the previous value is not wanted.
    DC* dc = Dc(h);
    if (!dc) return FALSE;
    if (Old) *Old = dc->st.*Field;
    dc->st.*Field = Value;
    return TRUE;
}

// Fails when either the DC or the out pointer is missing.
BOOL ReadPoint(HDC h, POINT DcState::*Field, POINT* P) {
    DC* dc = Dc(h);
    if (!dc || !P) return FALSE;
    *P = dc->st.*Field;
    return TRUE;
}

} // namespace

// --- Device contexts ------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC) {
    // The reference DC is not read: every memory DC starts the same way, in colour-neutral state
    // with the 1x1 monochrome stock bitmap.
    auto dc = std::make_unique<DC>();
    dc->kind = DcKind::Memory;
    dc->st = DefaultState();
    // The stock bitmap is selected without counting or an owner, as stock bitmaps never record
    // one.
    dc->st.bitmap = G().stockBitmap;
    return AddDc(std::move(dc));
}

// Frees a memory or printer DC after dropping the selection records of its four objects. Window
// and screen DCs are refused here; ReleaseDC and EndPaint free those.
BOOL DeleteDC(HDC h) {
    DC* dc = Dc(h);
    // A printer's DC takes its open job with it.
    if (!dc || (dc->kind != DcKind::Memory && dc->kind != DcKind::Printer)) return FALSE;
    // Deselects what the DC holds so that DeleteObject no longer sees it as in use.
    auto release = [](HGDIOBJ o) {
        if (GdiObject* g = Obj(o)) {
            if (g->selected > 0) --g->selected;
            if (g->type == OBJ_BITMAP) g->selectedIn = nullptr;
        }
    };
    release(dc->st.pen);
    release(dc->st.brush);
    release(dc->st.font);
    release(dc->st.bitmap);
    G().dcs.Erase(reinterpret_cast<std::uintptr_t>(h));
    return TRUE;
}

// Pushes a copy of the whole state and returns the new depth, 1 for the first save. It returns 0
// for a bad DC.
int SaveDC(HDC h) {
    DC* dc = Dc(h);
    if (!dc) return 0;
    dc->saved.push_back(dc->st);
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC h, int saved) {
    DC* dc = Dc(h);
    if (!dc) return FALSE;
    int n = int(dc->saved.size());
    // Positive numbers are depths as SaveDC returned them; negative numbers count back from the
    // newest. With 3 saves, -1 and 3 both select index 2, and 2 selects index 1.
    int idx = saved < 0 ? n + saved : saved - 1;
    if (idx < 0 || idx >= n) return FALSE;
    HGDIOBJ bmp = dc->st.bitmap;
    // Compared before the state is overwritten, so the clip is rebuilt only if the clip or the
    // bitmap actually changes.
    const bool sameClip = dc->st.clip.has_value() == dc->saved[std::size_t(idx)].clip.has_value() &&
                          (!dc->st.clip || *dc->st.clip == *dc->saved[std::size_t(idx)].clip);
    dc->st = dc->saved[std::size_t(idx)];
    // ClipChanged is told when the clip or the bitmap differs; a new bitmap also changes the
    // surface the clip is measured against.
    if (!sameClip || dc->st.bitmap != bmp) dc->ClipChanged();
    if (dc->st.bitmap != bmp) {
        // The bitmap selection moves back with the state.
        if (GdiObject* b = Obj(bmp, OBJ_BITMAP)) b->selectedIn = nullptr;
        if (GdiObject* b = Obj(dc->st.bitmap, OBJ_BITMAP)) b->selectedIn = h;
    }
    // The restored entry and every newer one are discarded, so a second RestoreDC with the same
    // positive number fails.
    dc->saved.resize(std::size_t(idx));
    return TRUE;
}

HWND WindowFromDC(HDC h) {
    DC* dc = Dc(h);
    return dc && dc->kind == DcKind::Window ? dc->hwnd : nullptr;
}

// Printers answer for themselves. Every other DC reports the screen, with only the bit depth
// following a monochrome memory bitmap.
int GetDeviceCaps(HDC h, int index) {
    DC* dc = Dc(h);
    if (!dc) return 0;
    if (dc->kind == DcKind::Printer) return PrinterCaps(*dc, index);
    bool mono = DestMono(*dc);
    switch (index) {
    case HORZRES: return int(ScreenWidth());
    case VERTRES: return int(ScreenHeight());
    // Millimetres from pixels: width * 25.4 / dpi, kept in integers. For example 1024 pixels at 96
    // dpi gives 260096 / 960 = 270.
    case HORZSIZE: return int(ScreenWidth() * 254 / (ScreenDpi() * 10));
    case VERTSIZE: return int(ScreenHeight() * 254 / (ScreenDpi() * 10));
    case BITSPIXEL: return mono ? 1 : 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY: return ScreenDpi();
    case SIZEPALETTE: return 0;
    }
    return 0;
}

// Null or the desktop gives a screen DC. A window gets a client-area DC that starts with the
// window's font.
HDC GetDC(HWND h) {
    auto dc = std::make_unique<DC>();
    dc->st = DefaultState();
    if (!h || h == GetDesktopWindow()) {
        dc->kind = DcKind::Screen;
    } else {
        Window* w = W(h);
        if (!w) return nullptr;
        dc->kind = DcKind::Window;
        dc->hwnd = h;
        if (w->font) dc->st.font = w->font;
        // Paired with CaretAfterPaint in ReleaseDC, which is only called there for DCs that are
        // not whole-window.
        CaretBeforePaint(w);
    }
    return AddDc(std::move(dc));
}

// A whole-window DC that covers the non-client area. The caret is not touched here, and ReleaseDC
// skips the caret for these DCs.
HDC GetWindowDC(HWND h) {
    if (!h || h == GetDesktopWindow()) return GetDC(nullptr);
    Window* w = W(h);
    if (!w) return nullptr;
    auto dc = std::make_unique<DC>();
    dc->st = DefaultState();
    dc->kind = DcKind::Window;
    dc->hwnd = h;
    dc->whole = true;
    return AddDc(std::move(dc));
}

// The window argument is not read; the DC alone decides. Memory DCs are refused because DeleteDC
// frees those.
int ReleaseDC(HWND, HDC h) {
    const auto key = reinterpret_cast<std::uintptr_t>(h);
    // Looked up directly rather than through Dc so that a DC whose window was already destroyed
    // can still be freed.
    DC* dc = G().dcs.Find(key);
    if (!dc || dc->kind == DcKind::Memory) return 0;
    HWND hwnd = dc->hwnd;
    bool whole = dc->whole;
    G().dcs.Erase(key);
    // The caret call is skipped if the window is gone.
    if (Window* w = W(hwnd); w && !whole) CaretAfterPaint(w);
    return 1;
}

// Starts client painting. Any pending frame paint is sent first, then the update region is taken
// off the window and becomes the new DC's paint clip, so repainting during paint starts a fresh
// update.
HDC BeginPaint(HWND h, PAINTSTRUCT* ps) {
    Window* w = W(h);
    if (!w || !ps) return nullptr;
    if (w->ncDirty) {
        SendNcPaint(w);
        // Sending the frame paint can destroy the window, so the window is looked up again.
        if (!(w = W(h))) return nullptr;
    }
    CaretBeforePaint(w);
    ++w->clientPaints;
    // Copied before it is cleared; the DC keeps it as paintClip and rcPaint gets its bounds.
    Region upd = w->update;
    bool erase = w->erase;
    w->update.Clear();
    w->erase = false;
    w->internalPaint = false;
    auto dc = std::make_unique<DC>();
    dc->st = DefaultState();
    if (w->font) dc->st.font = w->font;
    dc->kind = DcKind::Window;
    dc->hwnd = h;
    dc->paint = true;
    dc->paintClip = upd;
    HDC hdc = AddDc(std::move(dc));
    *ps = PAINTSTRUCT{};
    ps->hdc = hdc;
    ps->rcPaint = upd.Bounds();
    ps->fErase = FALSE;
    // fErase tells the painter to erase itself: TRUE only when erasing was asked for and
    // WM_ERASEBKGND returned zero. An empty update sends no erase message.
    if (erase && !upd.Empty()) ps->fErase = SendMessage(h, WM_ERASEBKGND, WPARAM(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

// Frees the paint DC named in ps, whether or not it belongs to h, and brings the caret back for h
// if that window still exists.
BOOL EndPaint(HWND h, const PAINTSTRUCT* ps) {
    if (!ps) return FALSE;
    const auto key = reinterpret_cast<std::uintptr_t>(ps->hdc);
    if (!G().dcs.Find(key)) return FALSE;
    G().dcs.Erase(key);
    if (Window* w = W(h)) CaretAfterPaint(w);
    return TRUE;
}

BOOL LockWindowUpdate(HWND) { return TRUE; }

// --- Objects --------------------------------------------------------------------------------

HGDIOBJ GetStockObject(int index) {
    // The stock set is made on first request, so stock handles exist before any DC does.
    InitStock();
    if (index < 0 || index >= 20) return nullptr;
    return G().stock[index];
}

// Puts the object into the DC slot of its type and returns what it replaces. Selection counts, and
// for bitmaps the owning DC, are kept so that DeleteObject can tell whether the object is in use.
HGDIOBJ SelectObject(HDC h, HGDIOBJ obj) {
    DC* dc = Dc(h);
    GdiObject* o = Obj(obj);
    if (!dc || !o) return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (o->type) {
    case OBJ_PEN: slot = &dc->st.pen; break;
    case OBJ_BRUSH: slot = &dc->st.brush; break;
    case OBJ_FONT: slot = &dc->st.font; break;
    case OBJ_BITMAP:
        // Only memory DCs draw into bitmaps.
        if (dc->kind != DcKind::Memory) return nullptr;
        // A non-stock bitmap already in another DC is refused. Stock bitmaps may sit in any number
        // of DCs.
        if (o->selectedIn && o->selectedIn != h && !o->stock) return nullptr;
        slot = &dc->st.bitmap;
        break;
    // A region is not held in a slot: its clip is applied, and the region type from SelectClipRgn
    // comes back cast to a handle.
    case OBJ_REGION: {
        int r = SelectClipRgn(h, obj);
        return reinterpret_cast<HGDIOBJ>(std::uintptr_t(r));
    }
    default: return nullptr;
    }
    HGDIOBJ old = *slot;
    // The object being replaced loses one selection, and its owner record if this DC held it.
    if (GdiObject* prev = Obj(old)) {
        if (prev->selected > 0) --prev->selected;
        if (prev->type == OBJ_BITMAP && prev->selectedIn == h) prev->selectedIn = nullptr;
    }
    *slot = obj;
    // A new bitmap is a new surface, so the clip has to be worked out again.
    if (o->type == OBJ_BITMAP) dc->ClipChanged();
    ++o->selected;
    if (o->type == OBJ_BITMAP && !o->stock) o->selectedIn = h;
    return old;
}

// Counts objects the program made and has not deleted; stock objects and system colour brushes are
// left out.
std::size_t LiveGdiObjects() {
    std::size_t n = 0;
    for (const auto& [h, o] : G().objects) {
        if (o->stock) continue;
        if (std::find(std::begin(G().sysBrushes), std::end(G().sysBrushes), reinterpret_cast<HGDIOBJ>(h)) !=
            std::end(G().sysBrushes))
            continue;
        ++n;
    }
    return n;
}

// Stock objects report success without being deleted.
BOOL DeleteObject(HGDIOBJ obj) {
    GdiObject* o = Obj(obj);
    if (!o) return FALSE;
    // System colour brushes are flagged stock, so they also end here.
    if (o->stock) return TRUE;
    if (o->selected > 0) {
        // Still selected: only window and screen DCs, which do not outlive their use, may hold
        // it; memory DCs keep it alive until it is selected out.
        bool inMemory = false;
        // One memory DC still holding the object makes the delete fail, and the object stays
        // whole.
        for (auto& [hd, dc] : G().dcs) {
            DcState& s = dc->st;
            if (s.pen == obj || s.brush == obj || s.font == obj || s.bitmap == obj) {
                if (dc->kind == DcKind::Memory) inMemory = true;
            }
        }
        if (inMemory) return FALSE;
        // Window and screen DCs fall back to their default pen, brush or font, so nothing points
        // at a deleted handle.
        for (auto& [hd, dc] : G().dcs) {
            DcState& s = dc->st;
            if (s.pen == obj) s.pen = G().stock[BLACK_PEN];
            if (s.brush == obj) s.brush = G().stock[WHITE_BRUSH];
            if (s.font == obj) s.font = G().stock[SYSTEM_FONT];
        }
    }
    for (int i = 0; i < 32; ++i)
        if (G().sysBrushes[i] == obj) return TRUE; // system colour brushes stay
    G().objects.Erase(reinterpret_cast<std::uintptr_t>(obj));
    return TRUE;
}

// Object handles are tried first, then DC handles, which report memory or ordinary DC.
DWORD GetObjectType(HGDIOBJ obj) {
    if (GdiObject* o = Obj(obj)) return DWORD(o->type);
    if (DC* dc = Dc(reinterpret_cast<HDC>(obj))) return dc->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    return 0;
}

HGDIOBJ GetCurrentObject(HDC h, UINT type) {
    DC* dc = Dc(h);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->st.pen;
    case OBJ_BRUSH: return dc->st.brush;
    case OBJ_FONT: return dc->st.font;
    case OBJ_BITMAP: return dc->st.bitmap;
    }
    return nullptr;
}

// Builds the LOGPEN for CreatePenIndirect, which does the checking.
HPEN CreatePen(int style, int width, COLORREF color) {
    LOGPEN lp;
    lp.lopnStyle = UINT(style);
    lp.lopnWidth.x = width;
    lp.lopnColor = color;
    return CreatePenIndirect(&lp);
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    // Any style above inside-frame, the last one supported, is refused.
    if (!lp || lp->lopnStyle > PS_INSIDEFRAME) return nullptr;
    auto o = std::make_unique<GdiObject>();
    o->type = OBJ_PEN;
    o->pen = *lp;
    // Dash patterns apply only to one-pixel pens. For example a 3-pixel PS_DOT is stored as
    // PS_SOLID, and GetObject reports that style.
    if (o->pen.lopnWidth.x > 1 && o->pen.lopnStyle != PS_INSIDEFRAME && o->pen.lopnStyle != PS_NULL)
        o->pen.lopnStyle = PS_SOLID; // wide pens draw solid
    return AddObj(std::move(o));
}

// The colour is cut to its 24 bits before the brush is made.
HBRUSH CreateSolidBrush(COLORREF c) {
    LOGBRUSH lb;
    lb.lbStyle = BS_SOLID;
    lb.lbColor = c & 0xFFFFFF;
    return CreateBrushIndirect(&lb);
}

// Styles outside horizontal..diagonal cross give null rather than a brush that would draw no
// hatch.
HBRUSH CreateHatchBrush(int hatch, COLORREF c) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    LOGBRUSH lb;
    lb.lbStyle = BS_HATCHED;
    lb.lbColor = c & 0xFFFFFF;
    lb.lbHatch = std::uintptr_t(hatch);
    return CreateBrushIndirect(&lb);
}

// Copies at most the top-left 8x8 pixels of the bitmap, so later drawing into the bitmap does not
// change the brush, and deleting it leaves the brush working.
HBRUSH CreatePatternBrush(HBITMAP bmp) {
    GdiObject* b = Obj(bmp, OBJ_BITMAP);
    if (!b) return nullptr;
    auto o = std::make_unique<GdiObject>();
    o->type = OBJ_BRUSH;
    o->brush.lbStyle = BS_PATTERN;
    // The bitmap handle is kept in lbHatch, so GetObject returns it as a LOGBRUSH would.
    o->brush.lbHatch = std::uintptr_t(bmp);
    const Pixels& src = *b->bitmap;
    // A bitmap smaller than 8x8 keeps its own size, and the brush repeats with that period.
    int w = std::min(8, src.width), h = std::min(8, src.height);
    o->pattern = std::make_shared<Pixels>(w, h, src.mono);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) o->pattern->Row(y)[x] = src.At(x, y);
    return AddObj(std::move(o));
}

// Pattern brushes go through CreatePatternBrush so that the pixels are copied. Other styles above
// BS_PATTERN give null.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    if (lb->lbStyle == BS_PATTERN) return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    if (lb->lbStyle > BS_PATTERN) return nullptr;
    auto o = std::make_unique<GdiObject>();
    o->type = OBJ_BRUSH;
    o->brush = *lb;
    return AddObj(std::move(o));
}

BOOL SetBrushOrgEx(HDC h, int x, int y, POINT* old) { return SwapPoint(h, &DcState::brushOrg, POINT{x, y}, old); }

BOOL GetBrushOrgEx(HDC h, POINT* p) { return ReadPoint(h, &DcState::brushOrg, p); }

// A null out asks for the size needed. A buffer too small gives 0 and nothing is written.
int GetObject(HGDIOBJ obj, int size, void* out) {
    GdiObject* o = Obj(obj);
    if (!o) return 0;
    switch (o->type) {
    case OBJ_BITMAP: {
        BITMAP bm;
        bm.bmWidth = o->bitmap->width;
        bm.bmHeight = o->bitmap->height;
        bm.bmBitsPixel = o->bitmap->mono ? 1 : 24;
        // Bytes per row, rounded up to a multiple of 2. Width 10 at 24 bits gives (240 + 15) / 16
        // * 2 = 30; at 1 bit it gives (10 + 15) / 16 * 2 = 2.
        bm.bmWidthBytes = ((bm.bmWidth * bm.bmBitsPixel + 15) / 16) * 2;
        if (!out) return int(sizeof bm);
        if (size < int(sizeof bm)) return 0;
        std::memcpy(out, &bm, sizeof bm);
        return int(sizeof bm);
    }
    case OBJ_PEN:
        if (!out) return int(sizeof(LOGPEN));
        if (size < int(sizeof(LOGPEN))) return 0;
        std::memcpy(out, &o->pen, sizeof(LOGPEN));
        return int(sizeof(LOGPEN));
    case OBJ_BRUSH:
        if (!out) return int(sizeof(LOGBRUSH));
        if (size < int(sizeof(LOGBRUSH))) return 0;
        std::memcpy(out, &o->brush, sizeof(LOGBRUSH));
        return int(sizeof(LOGBRUSH));
    case OBJ_FONT:
        if (!out) return int(sizeof(LOGFONT));
        if (size < int(sizeof(LOGFONT))) return 0;
        std::memcpy(out, &o->font, sizeof(LOGFONT));
        return int(sizeof(LOGFONT));
    }
    return 0;
}

// --- State ----------------------------------------------------------------------------------

// A setter refuses, with Fail, a value for which Valid (an expression of v) is false.
#define DC_CHECKED_SETTER(Name, Type, field, Fail, Valid)                                                              \
    Type Name(HDC h, Type v) {                                                                                         \
        DC* dc = Dc(h);                                                                                                \
        if (!dc || !(Valid)) return Fail;                                                                              \
        Type old = Type(dc->st.field);                                                                                 \
        dc->st.field = v;                                                                                              \
        return old;                                                                                                    \
    }
// A setter that accepts any value.
#define DC_SETTER(Name, Type, field, Fail) DC_CHECKED_SETTER(Name, Type, field, Fail, true)
// Reads one field of the DC state, or returns Fail for a bad DC.
#define DC_GETTER(Name, Type, field, Fail)                                                                             \
    Type Name(HDC h) {                                                                                                 \
        DC* dc = Dc(h);                                                                                                \
        return dc ? Type(dc->st.field) : Fail;                                                                         \
    }

// Setters return the previous value. Checked setters refuse bad input, such as a ROP2 outside
// black..white or a fill mode other than alternate and winding, without changing anything. Map
// mode is stored but only read back.
DC_SETTER(SetTextColor, COLORREF, text, CLR_INVALID)
DC_GETTER(GetTextColor, COLORREF, text, CLR_INVALID)
DC_SETTER(SetBkColor, COLORREF, bk, CLR_INVALID)
DC_GETTER(GetBkColor, COLORREF, bk, CLR_INVALID)
DC_GETTER(GetBkMode, int, bkMode, 0)
DC_GETTER(GetROP2, int, rop2, 0)
DC_GETTER(GetStretchBltMode, int, stretch, 0)
DC_GETTER(GetMapMode, int, mapMode, 0)
DC_GETTER(GetTextAlign, UINT, align, 0)
DC_SETTER(SetTextAlign, UINT, align, 0)
DC_CHECKED_SETTER(SetBkMode, int, bkMode, 0, v == OPAQUE || v == TRANSPARENT)
DC_CHECKED_SETTER(SetROP2, int, rop2, 0, v >= R2_BLACK && v <= R2_WHITE)
DC_CHECKED_SETTER(SetStretchBltMode, int, stretch, 0, v >= BLACKONWHITE && v <= HALFTONE)
DC_CHECKED_SETTER(SetPolyFillMode, int, polyFill, 0, v == ALTERNATE || v == WINDING)
DC_SETTER(SetMapMode, int, mapMode, 0)
DC_SETTER(SetTextCharacterExtra, int, charExtra, int(0x80000000))

BOOL SetWindowOrgEx(HDC h, int x, int y, POINT* old) { return SwapPoint(h, &DcState::winOrg, POINT{x, y}, old); }

BOOL GetWindowOrgEx(HDC h, POINT* p) { return ReadPoint(h, &DcState::winOrg, p); }

BOOL SetViewportOrgEx(HDC h, int x, int y, POINT* old) { return SwapPoint(h, &DcState::vpOrg, POINT{x, y}, old); }

BOOL GetViewportOrgEx(HDC h, POINT* p) { return ReadPoint(h, &DcState::vpOrg, p); }

// Adds to the viewport origin and hands back the one before, like SetViewportOrgEx.
BOOL OffsetViewportOrgEx(HDC h, int dx, int dy, POINT* old) {
    DC* dc = Dc(h);
    if (!dc) return FALSE;
    if (old) *old = dc->st.vpOrg;
    dc->st.vpOrg.x += dx;
    dc->st.vpOrg.y += dy;
    return TRUE;
}

// Converts each logical point in place with ToDevice, as drawing does. A count of 0 or less
// converts nothing and still succeeds.
BOOL LPtoDP(HDC h, POINT* pts, int n) {
    DC* dc = Dc(h);
    if (!dc || !pts) return FALSE;
    for (int i = 0; i < n; ++i) pts[i] = Dev(*dc, pts[i].x, pts[i].y);
    return TRUE;
}

// Only the origins are undone here: each point is moved by winOrg - vpOrg, whatever the map mode.
BOOL DPtoLP(HDC h, POINT* pts, int n) {
    DC* dc = Dc(h);
    if (!dc || !pts) return FALSE;
    for (int i = 0; i < n; ++i) {
        pts[i].x += dc->st.winOrg.x - dc->st.vpOrg.x;
        pts[i].y += dc->st.winOrg.y - dc->st.vpOrg.y;
    }
    return TRUE;
}

// A monochrome memory DC answers with the colour its pixel would become. Other DCs give the colour
// cut to 24 bits.
COLORREF GetNearestColor(HDC h, COLORREF c) {
    DC* dc = Dc(h);
    if (!dc) return CLR_INVALID;
    return DestMono(*dc) ? ToColor(MonoOf(ToPix(c))) : (c & 0xFFFFFF);
}

// --- Drawing --------------------------------------------------------------------------------

COLORREF SetPixel(HDC h, int x, int y, COLORREF c) {
    DC* dc = Dc(h);
    if (!dc) return CLR_INVALID;
    POINT p = Dev(*dc, x, y);
    // A printer takes it as a 1x1 fill and reports the colour asked for.
    if (dc->kind == DcKind::Printer) {
        PrinterFillColor(*dc, RECT{p.x, p.y, p.x + 1, p.y + 1}, c);
        return c & 0xFFFFFF;
    }
    const auto& ps = Pieces(*dc);
    bool hit = false;
    std::uint32_t set = ToPix(c);
    // The callback runs only for pixels that some piece covers, so hit records whether anything
    // was drawn.
    Span(ps, p.y, p.x, p.x + 1, [&](int, int, std::uint32_t, bool mono) {
        hit = true;
        if (mono) set = MonoOf(set);
        return set;
    });
    return hit ? ToColor(set) : CLR_INVALID;
}

// Reads from the backing pixels, not through the pieces. The DC's own clip region, when it has
// one, is tested here instead.
COLORREF GetPixel(HDC h, int x, int y) {
    DC* dc = Dc(h);
    if (!dc) return CLR_INVALID;
    POINT p = Dev(*dc, x, y);
    if (dc->st.clip && !dc->st.clip->Contains(p.x, p.y)) return CLR_INVALID;
    std::uint32_t v;
    if (!ReadDevicePixel(*dc, p.x, p.y, &v)) return CLR_INVALID;
    return ToColor(v);
}

BOOL MoveToEx(HDC h, int x, int y, POINT* old) { return SwapPoint(h, &DcState::pos, POINT{x, y}, old); }

BOOL GetCurrentPositionEx(HDC h, POINT* p) { return ReadPoint(h, &DcState::pos, p); }

// Draws from the current position to (x, y), leaving out the end point, and moves the position
// there in logical coordinates.
BOOL LineTo(HDC h, int x, int y) {
    DC* dc = Dc(h);
    if (!dc) return FALSE;
    if (dc->kind == DcKind::Printer) PrinterLines(*dc, {Dev(*dc, dc->st.pos.x, dc->st.pos.y), Dev(*dc, x, y)}, false);
    const auto& ps = Pieces(*dc);
    // The dash pattern restarts at each LineTo, unlike the segments within one Polyline call.
    int step = 0;
    DeviceLine(*dc, ps, Dev(*dc, dc->st.pos.x, dc->st.pos.y), Dev(*dc, x, y), &step);
    dc->st.pos = POINT{x, y};
    return TRUE;
}

// Draws n - 1 connected segments. The current position is neither used nor moved.
BOOL Polyline(HDC h, const POINT* pts, int n) {
    DC* dc = Dc(h);
    if (!dc || !pts || n < 2) return FALSE;
    if (dc->kind == DcKind::Printer) {
        std::vector<POINT> dev;
        for (int i = 0; i < n; ++i) dev.push_back(Dev(*dc, pts[i].x, pts[i].y));
        PrinterLines(*dc, dev, false);
        return TRUE;
    }
    const auto& ps = Pieces(*dc);
    // One dash counter for all segments, so the pattern flows around corners.
    int step = 0;
    for (int i = 1; i < n; ++i)
        DeviceLine(*dc, ps, Dev(*dc, pts[i - 1].x, pts[i - 1].y), Dev(*dc, pts[i].x, pts[i].y), &step);
    return TRUE;
}

// Each point goes through LineTo, so the current position ends at the last point and dashes
// restart per segment.
BOOL PolylineTo(HDC h, const POINT* pts, int n) {
    DC* dc = Dc(h);
    if (!dc || !pts || n < 1) return FALSE;
    for (int i = 0; i < n; ++i) LineTo(h, pts[i].x, pts[i].y);
    return TRUE;
}

// Fills the interior with the brush and then outlines the closed figure with the pen. With 2
// points only the line, drawn there and back, is made.
BOOL Polygon(HDC h, const POINT* pts, int n) {
    DC* dc = Dc(h);
    if (!dc || !pts || n < 2) return FALSE;
    const auto& ps = Pieces(*dc);
    std::vector<POINT> dev;
    for (int i = 0; i < n; ++i) dev.push_back(Dev(*dc, pts[i].x, pts[i].y));
    if (dc->kind == DcKind::Printer) {
        PrinterPolygon(*dc, dev);
        return TRUE;
    }
    GdiObject* br = Obj(dc->st.brush, OBJ_BRUSH);
    // Fewer than 3 points, or a null brush, leave only the outline.
    if (br && br->brush.lbStyle != BS_NULL && n >= 3) {
        // Fill through a scratch mask so that pattern brushes and ROP2 apply per pixel.
        int ymin = dev[0].y, ymax = dev[0].y, xmin = dev[0].x, xmax = dev[0].x;
        for (auto& p : dev) {
            ymin = std::min<int>(ymin, p.y);
            ymax = std::max<int>(ymax, p.y);
            xmin = std::min<int>(xmin, p.x);
            xmax = std::max<int>(xmax, p.x);
        }
        RECT pb = PiecesBounds(ps);
        xmin = std::max<int>(xmin, pb.left);
        ymin = std::max<int>(ymin, pb.top);
        xmax = std::min<int>(xmax, pb.right);
        ymax = std::min<int>(ymax, pb.bottom);
        // A box clipped away entirely still gets a one-pixel mask. Its corner lies outside every
        // piece, so any fill it finds is clipped away again.
        if (xmax < xmin || ymax < ymin) xmax = xmin - 1;
        // The mask is a colour store of zeros, the size of the clipped bounding box, where set
        // pixels mark the interior.
        Pixels mask(std::max(1, xmax - xmin + 1), std::max(1, ymax - ymin + 1), false, 0);
        // Origin -xmin, -ymin shifts device coordinates so that the box corner lands on mask pixel
        // (0, 0).
        std::vector<Piece> mp{Piece{&mask, POINT{-xmin, -ymin}, Region(RECT{0, 0, mask.width, mask.height})}};
        // Scan conversion writes white into the mask; pixel values then only mean in or out.
        FillPolygonDevice(*dc, mp, dev, 0xFFFFFF);
        // Runs of set mask pixels become brush spans back in device coordinates, so brush patterns
        // and ROP2 apply as in any fill.
        for (int y = 0; y < mask.height; ++y) {
            int x = 0;
            while (x < mask.width) {
                while (x < mask.width && !mask.At(x, y)) ++x;
                int s = x;
                while (x < mask.width && mask.At(x, y)) ++x;
                if (x > s) FillShape(*dc, ps, y + ymin, s + xmin, x + xmin);
            }
        }
    }
    int step = 0;
    // The outline includes the closing edge from the last point back to the first, with one dash
    // counter round the whole figure.
    for (int i = 0; i < n; ++i) DeviceLine(*dc, ps, dev[std::size_t(i)], dev[std::size_t((i + 1) % n)], &step);
    return TRUE;
}

// Draws a box in device space whatever the order of the corners. The pen lies inside the box, and
// the right and bottom edges are exclusive.
BOOL Rectangle(HDC h, int l, int t, int r, int b) {
    DC* dc = Dc(h);
    if (!dc) return FALSE;
    POINT a = Dev(*dc, l, t), c = Dev(*dc, r, b);
    // The corners are put in order, so (10, 10, 0, 0) draws the same box as (0, 0, 10, 10).
    int x0 = std::min(a.x, c.x), x1 = std::max(a.x, c.x), y0 = std::min(a.y, c.y), y1 = std::max(a.y, c.y);
    if (dc->kind == DcKind::Printer) {
        // Without a pen the brush stops short of the right and bottom edges, as on the screen.
        int shrink = PenNull(Obj(dc->st.pen, OBJ_PEN)) ? 1 : 0;
        PrinterBox(*dc, RECT{x0, y0, x1 - shrink, y1 - shrink}, 0, 0, false);
        return TRUE;
    }
    const auto& ps = Pieces(*dc);
    GdiObject* pen = Obj(dc->st.pen, OBJ_PEN);
    // Without a pen the brush stops one pixel short on the right and bottom. (0, 0, 10, 10) fills
    // a 9x9 block.
    if (PenNull(pen)) {
        ShapeRect(*dc, ps, RECT{x0, y0, x1 - 1, y1 - 1}, false);
        return TRUE;
    }
    int w = PenWidth(pen);
    // A box no wider or no taller than two pen widths is all pen. With w = 2, a 4-pixel-wide box
    // is painted solid in the pen colour.
    if (x1 - x0 <= 2 * w || y1 - y0 <= 2 * w) {
        ShapeRect(*dc, ps, RECT{x0, y0, x1, y1}, true);
        return TRUE;
    }
    // The interior is the box inset by the pen width. For (0, 0, 10, 10) with w = 2 it is [2, 8) x
    // [2, 8).
    ShapeRect(*dc, ps, RECT{x0 + w, y0 + w, x1 - w, y1 - w}, false);
    // One-pixel styled pens trace the edge with dashes that continue around the corners. The end
    // points are the inclusive corners, as DeviceLine leaves out each end.
    if (w == 1 && pen->pen.lopnStyle != PS_SOLID && pen->pen.lopnStyle != PS_INSIDEFRAME) {
        int step = 0;
        POINT p0{x0, y0}, p1{x1 - 1, y0}, p2{x1 - 1, y1 - 1}, p3{x0, y1 - 1};
        DeviceLine(*dc, ps, p0, p1, &step);
        DeviceLine(*dc, ps, p1, p2, &step);
        DeviceLine(*dc, ps, p2, p3, &step);
        DeviceLine(*dc, ps, p3, p0, &step);
        return TRUE;
    }
    // Top and bottom bands take the full width; the side bands fill between them, so no corner
    // pixel is drawn twice under ROP2.
    ShapeRect(*dc, ps, RECT{x0, y0, x1, y0 + w}, true);
    ShapeRect(*dc, ps, RECT{x0, y1 - w, x1, y1}, true);
    ShapeRect(*dc, ps, RECT{x0, y0 + w, x0 + w, y1 - w}, true);
    ShapeRect(*dc, ps, RECT{x1 - w, y0 + w, x1, y1 - w}, true);
    return TRUE;
}

namespace {

// Pixels of a rounded shape on the box [x0, x1) x [y0, y1), corner ellipse ew x eh.
struct RoundShape {
    // The box edges, right and bottom exclusive, and the full width and height of the corner
    // ellipse.
    int x0, y0, x1, y1;
    double ew, eh;
    // Tests the pixel's centre against the shape shrunk by inset pixels on every side. The rounded
    // corners shrink by the same amount, which is how a thick outline's inner edge is found.
    bool In(int x, int y, int inset) const {
        double l = x0 + inset, t = y0 + inset, r = x1 - inset, b = y1 - inset;
        // Pixel centres: pixel 0 of a box starting at 0 is tested at 0.5.
        double cx = x + 0.5, cy = y + 0.5;
        if (cx < l || cx > r || cy < t || cy > b) return false;
        double rx = std::max(0.0, ew / 2 - inset), ry = std::max(0.0, eh / 2 - inset);
        // Corners shrunk to nothing leave a plain rectangle.
        if (rx <= 0 || ry <= 0) return true;
        // The nearest point of the inner straight-edged core. Inside the core the distance is
        // zero, so only the corner areas are tested against the ellipse.
        double ex = cx < l + rx ? l + rx : (cx > r - rx ? r - rx : cx);
        double ey = cy < t + ry ? t + ry : (cy > b - ry ? b - ry : cy);
        double dx = (cx - ex) / rx, dy = (cy - ey) / ry;
        return dx * dx + dy * dy <= 1.0;
    }
};

// Draws a rounded box or ellipse row by row, sending each run of pixels to the pen (outline) or
// the brush (interior).
void DrawRound(DC& dc, const RoundShape& s, bool ellipse) {
    if (dc.kind == DcKind::Printer) return PrinterBox(dc, RECT{s.x0, s.y0, s.x1, s.y1}, s.ew, s.eh, ellipse);
    const auto& ps = Pieces(dc);
    GdiObject* pen = Obj(dc.st.pen, OBJ_PEN);
    // Width 0 means no outline, and every pixel inside is interior.
    int w = PenNull(pen) ? 0 : PenWidth(pen);
    RECT pb = PiecesBounds(ps);
    // Columns and rows are cut to the pieces' bounds to keep the per-pixel tests short.
    int xa = std::max<int>(s.x0, pb.left), xb = std::min<int>(s.x1, pb.right);
    for (int y = std::max<int>(s.y0, pb.top); y < std::min<int>(s.y1, pb.bottom); ++y) {
        int x = xa;
        while (x < xb) {
            // Runs of the same kind: outside, outline or inside.
            auto kind = [&](int xx) {
                // 0 is outside, 1 is outline, 2 is interior.
                if (!s.In(xx, y, 0)) return 0;
                if (w == 0) return 2;
                // A thin outline is every pixel inside the shape with a 4-neighbour outside it, so
                // the line has no gaps and only diagonal steps.
                if (w == 1) {
                    if (!s.In(xx - 1, y, 0) || !s.In(xx + 1, y, 0) || !s.In(xx, y - 1, 0) || !s.In(xx, y + 1, 0))
                        return 1;
                    return 2;
                }
                // A thick outline is what lies inside the shape but not inside the shape shrunk by
                // w.
                return s.In(xx, y, w) ? 2 : 1;
            };
            // Runs of one kind are passed whole, so each span call covers as many pixels as
            // possible.
            int k = kind(x), st = x;
            while (x < xb && kind(x) == k) ++x;
            if (k == 1) OutlineSpan(dc, ps, y, st, x);
            if (k == 2) FillShape(dc, ps, y, st, x);
        }
    }
}

} // namespace

// Fills and outlines the ellipse inscribed in the box. Its corner ellipse is the whole box.
BOOL Ellipse(HDC h, int l, int t, int r, int b) {
    DC* dc = Dc(h);
    if (!dc) return FALSE;
    POINT a = Dev(*dc, l, t), c = Dev(*dc, r, b);
    RoundShape s{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y), 0, 0};
    // As with Rectangle, without a pen the shape is one pixel smaller on the right and bottom.
    if (PenNull(Obj(dc->st.pen, OBJ_PEN))) {
        s.x1 -= 1;
        s.y1 -= 1;
    }
    s.ew = s.x1 - s.x0;
    s.eh = s.y1 - s.y0;
    DrawRound(*dc, s, true);
    return TRUE;
}

// Negative corner sizes count by their size, and a corner larger than the box is cut to the box,
// which then draws an ellipse.
BOOL RoundRect(HDC h, int l, int t, int r, int b, int ew, int eh) {
    DC* dc = Dc(h);
    if (!dc) return FALSE;
    POINT a = Dev(*dc, l, t), c = Dev(*dc, r, b);
    RoundShape s{std::min(a.x, c.x), std::min(a.y, c.y),   std::max(a.x, c.x),
                 std::max(a.y, c.y), double(std::abs(ew)), double(std::abs(eh))};
    if (PenNull(Obj(dc->st.pen, OBJ_PEN))) {
        s.x1 -= 1;
        s.y1 -= 1;
    }
    s.ew = std::min(s.ew, double(s.x1 - s.x0));
    s.eh = std::min(s.eh, double(s.y1 - s.y0));
    DrawRound(*dc, s, false);
    return TRUE;
}

// Fills the rectangle with the given brush, which may be a system colour index plus one. It
// ignores the DC's pen, brush and ROP2, and draws nothing when the right or bottom edge is not
// past the left or top.
int FillRect(HDC h, const RECT* r, HBRUSH brush) {
    DC* dc = Dc(h);
    // Looked up before the DC is checked, so both failures give 0.
    GdiObject* br = Obj(ResolveBrush(brush), OBJ_BRUSH);
    if (!dc || !r || !br) return 0;
    POINT a = Dev(*dc, r->left, r->top), c = Dev(*dc, r->right, r->bottom);
    if (dc->kind == DcKind::Printer) {
        PrinterFillRect(*dc, RECT{a.x, a.y, c.x, c.y}, br);
        return 1;
    }
    const auto& ps = Pieces(*dc);
    // Solid brushes are copied without any per-pixel work.
    if (br->brush.lbStyle == BS_SOLID) {
        SolidRect(ps, RECT{a.x, a.y, c.x, c.y}, ToPix(br->brush.lbColor));
        return 1;
    }
    RECT pb = PiecesBounds(ps);
    a.y = std::max<LONG>(a.y, pb.top);
    c.y = std::min<LONG>(c.y, pb.bottom);
    // Hatch and pattern brushes try the cached-row path first; it declines only for periods over
    // 64 or brushes without a period.
    if (PeriodicBrushRect(*dc, br, ps, a.y, c.y, a.x, c.x)) return 1;
    // Per-pixel fallback. Pixels the brush leaves alone keep the destination, and no raster
    // operation applies.
    for (int y = a.y; y < c.y; ++y)
        Span(ps, y, a.x, c.x, [&](int x, int yy, std::uint32_t d, bool mono) {
            std::uint32_t p;
            return BrushPixel(*dc, br, x, yy, mono, &p) ? p : d;
        });
    return 1;
}

// A one-pixel frame of four FillRect strips. An empty rectangle draws nothing and reports only
// whether the DC exists.
int FrameRect(HDC h, const RECT* r, HBRUSH brush) {
    // Bad or empty input stops here; a failing first strip below also gives 0.
    if (!r || r->right <= r->left || r->bottom <= r->top) return Dc(h) ? 1 : 0;
    RECT top{r->left, r->top, r->right, r->top + 1}, bottom{r->left, r->bottom - 1, r->right, r->bottom};
    RECT left{r->left, r->top + 1, r->left + 1, r->bottom - 1},
        right{r->right - 1, r->top + 1, r->right, r->bottom - 1};
    // The top strip is the one checked for a bad DC or brush; later strips are drawn only as the
    // size allows.
    if (!FillRect(h, &top, brush)) return 0;
    // Height 1 draws only the top strip. Height 2 adds the bottom, and the sides start from height
    // 3.
    if (r->bottom - r->top > 1) FillRect(h, &bottom, brush);
    // The side strips sit between top and bottom, so no pixel is filled twice. A rectangle 1 pixel
    // wide gets only the left one.
    if (r->bottom - r->top > 2) {
        FillRect(h, &left, brush);
        if (r->right - r->left > 1) FillRect(h, &right, brush);
    }
    return 1;
}

// Inverts every pixel in the rectangle, bit by bit; doing it twice restores the pixels.
BOOL InvertRect(HDC h, const RECT* r) {
    DC* dc = Dc(h);
    if (!dc || !r) return FALSE;
    POINT a = Dev(*dc, r->left, r->top), c = Dev(*dc, r->right, r->bottom);
    const auto& ps = Pieces(*dc);
    RECT pb = PiecesBounds(ps);
    // Rows are cut to the pieces' bounds; Span handles the columns.
    for (int y = std::max<LONG>(a.y, pb.top); y < std::min<LONG>(c.y, pb.bottom); ++y)
        Span(ps, y, a.x, c.x, [](int, int, std::uint32_t d, bool) { return ~d; });
    return TRUE;
}

// A dotted frame drawn by inversion, so a second call with the same rectangle erases it.
BOOL DrawFocusRect(HDC h, const RECT* r) {
    DC* dc = Dc(h);
    if (!dc || !r) return FALSE;
    POINT a = Dev(*dc, r->left, r->top), c = Dev(*dc, r->right, r->bottom);
    if (c.x <= a.x || c.y <= a.y) return TRUE;
    const auto& ps = Pieces(*dc);
    // Every other pixel is inverted, chosen by the parity of x + y as Span hands them in, so the
    // dots line up across the four sides.
    auto inv = [](int x, int y, std::uint32_t d, bool) { return ((x + y) & 1) == 0 ? ~d : d; };
    Span(ps, a.y, a.x, c.x, inv);
    // The bottom row and the right column are only drawn when they differ from the top and the
    // left, so no pixel is inverted twice.
    if (c.y - 1 > a.y) Span(ps, c.y - 1, a.x, c.x, inv);
    for (int y = a.y + 1; y < c.y - 1; ++y) {
        Span(ps, y, a.x, a.x + 1, inv);
        if (c.x - 1 > a.x) Span(ps, y, c.x - 1, c.x, inv);
    }
    return TRUE;
}

// --- 3-D edges ------------------------------------------------------------------------------

namespace {
// A 1-pixel line in colour c that leaves the current position at its end, as LineTo would.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF c) {
    // On pixels the edge's lines are drawn straight away, with no pen made for each.
    if (DC* d = Dc(dc); d && d->kind != DcKind::Printer && (x0 == x1 || y0 == y1)) {
        if (x0 != x1 || y0 != y1) StraightLine(*d, Pieces(*d), Dev(*d, x0, y0), Dev(*d, x1, y1), ToPix(c));
        // The fast path moves the position itself, as it skips MoveToEx and LineTo.
        d->st.pos = POINT{x1, y1};
        return;
    }
    // Other lines use a temporary pen, selected and deleted around the drawing, so the DC's own
    // pen is unchanged afterwards.
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// One ring of an edge: top-left in tl, bottom-right in br, as DrawEdge lays its lines.
void Ring(HDC dc, RECT& r, COLORREF tl, COLORREF br, UINT flags) {
    // Bottom and right go first in the lower colour and take the corners they share with the top
    // and left lines.
    if (flags & BF_BOTTOM) Line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, br);
    if (flags & BF_RIGHT) Line(dc, r.right - 1, r.top, r.right - 1, r.bottom, br);
    // The top line stops short of the right edge's column when that edge is drawn, leaving the
    // corner to the shadow.
    if (flags & BF_TOP) Line(dc, r.left, r.top, r.right - ((flags & BF_RIGHT) ? 1 : 0), r.top, tl);
    if (flags & BF_LEFT) Line(dc, r.left, r.top, r.left, r.bottom - ((flags & BF_BOTTOM) ? 1 : 0), tl);
    // The rectangle shrinks on the flagged sides only, so an unflagged side stays where it was for
    // the next ring.
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
}
} // namespace

// Draws up to two rings and optionally fills what remains. The caller's rectangle changes only
// with BF_ADJUST.
BOOL DrawEdge(HDC h, RECT* rect, UINT edge, UINT flags) {
    if (!Dc(h) || !rect) return FALSE;
    RECT r = *rect;
    COLORREF light = GetSysColor(COLOR_3DLIGHT), hi = GetSysColor(COLOR_BTNHIGHLIGHT),
             shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    // A flat edge draws both rings in the window frame colour.
    if (flags & BF_MONO) light = hi = shadow = dark = GetSysColor(COLOR_WINDOWFRAME);
    // A ring is drawn only when exactly one of its raised or sunken bits is set; both or neither
    // draws nothing for that ring.
    UINT outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER), inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
    // Raised outer: light at top-left and darkest shadow at bottom-right. Sunken outer: shadow
    // against highlight.
    if (outer == BDR_RAISEDOUTER)
        Ring(h, r, light, dark, flags);
    else if (outer == BDR_SUNKENOUTER)
        Ring(h, r, shadow, hi, flags);
    if (inner == BDR_RAISEDINNER)
        Ring(h, r, hi, shadow, flags);
    else if (inner == BDR_SUNKENINNER)
        Ring(h, r, dark, light, flags);
    // The middle is what the rings left, filled with the button face brush.
    if (flags & BF_MIDDLE) FillRect(h, &r, GetSysColorBrush(COLOR_BTNFACE));
    // With BF_ADJUST the caller gets the inside rectangle left by the rings.
    if (flags & BF_ADJUST) *rect = r;
    return TRUE;
}

// Draws width rings of a 3-D frame with temporary pens and shrinks the rectangle by width on each
// side. For example {0, 0, 10, 10} with width 2 becomes {2, 2, 8, 8}.
void Frame3D(HDC dc, RECT* rect, COLORREF topLeft, COLORREF bottomRight, int width) {
    if (!rect || !Dc(dc)) return;
    RECT& r = *rect;
    // Right and bottom are made inclusive so that the polyline points name real pixels; the two
    // lines after the loop undo this.
    --r.bottom;
    --r.right;
    for (int i = 0; i < width; ++i) {
        HPEN tl = CreatePen(PS_SOLID, 1, topLeft), brp = CreatePen(PS_SOLID, 1, bottomRight);
        HGDIOBJ old = SelectObject(dc, tl);
        // Top-left leg: from bottom-left up to top-right. The last point is left out, so the
        // top-right corner goes to the other leg.
        POINT a[3] = {{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}};
        Polyline(dc, a, 3);
        SelectObject(dc, brp);
        // Bottom-right leg: down from top-right and along to one past the left edge, so that the
        // bottom-left pixel is drawn despite the end point being left out.
        POINT b[3] = {{r.right, r.top}, {r.right, r.bottom}, {r.left - 1, r.bottom}};
        Polyline(dc, b, 3);
        SelectObject(dc, old);
        DeleteObject(tl);
        DeleteObject(brp);
        // Each further ring sits one pixel inside the one before.
        InflateRect(&r, -1, -1);
    }
    ++r.bottom;
    ++r.right;
}

// --- Scrolling ------------------------------------------------------------------------------

namespace {

// The x runs of a region on one row within [x0, x1), in order and merged.
void RowSpans(const Region& r, int y, int x0, int x1, std::vector<std::pair<int, int>>& out) {
    // The intervals of region r on row y cut to [x0, x1), sorted and merged where they overlap or
    // touch. For example (0,5), (3,8), (8,10) becomes the single run (0,10).
    out.clear();
    for (const RECT& c : r.Rects())
        if (y >= c.top && y < c.bottom) {
            int a = std::max<int>(c.left, x0), b = std::min<int>(c.right, x1);
            if (a < b) out.push_back({a, b});
        }
    // Sorted by left edge, so a run can only merge with the last run kept.
    std::sort(out.begin(), out.end());
    std::size_t k = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (k && out[i].first <= out[k - 1].second)
            out[k - 1].second = std::max(out[k - 1].second, out[i].second);
        else
            out[k++] = out[i];
    }
    out.resize(k);
}

// Both inputs must be sorted and disjoint, as RowSpans makes them. The output lists in order the
// parts covered by both.
void IntersectSpans(const std::vector<std::pair<int, int>>& a, const std::vector<std::pair<int, int>>& b,
                    std::vector<std::pair<int, int>>& out) {
    out.clear();
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        int l = std::max(a[i].first, b[j].first), r = std::min(a[i].second, b[j].second);
        if (l < r) out.push_back({l, r});
        // The run that ends first can meet nothing further in the other list, so it is the one
        // dropped.
        if (a[i].second < b[j].second)
            ++i;
        else
            ++j;
    }
}

} // namespace

// Scrolls pixels of a window's client area inside its top-level store, works out what needs
// repainting, shifts the pending update, and can move the child windows. Coordinates are
// client-relative.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN update,
                   RECT* updateRect, UINT flags) {
    Window* w = W(hwnd);
    if (!w) return ERROR;
    // The scroll and clip rectangles are both cut to the client area.
    RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    RECT src = scrollRect ? Intersection(*scrollRect, client) : client;
    RECT clip = clipRect ? Intersection(*clipRect, client) : client;
    CaretBeforePaint(w);
    Window* top = TopOf(w);
    Region exposed;
    // Pixels are moved only when the window is visible and has a store to read; otherwise the
    // whole scrolled area counts as exposed.
    if (top && top->store && Visible(w)) {
        POINT o = ClientOrgInStore(w);
        // Visibility in store coordinates is brought to client coordinates so that it matches src
        // and dest.
        Region vis = VisibleInStore(w, false);
        vis.Offset(-o.x, -o.y);
        RECT dest = src;
        OffsetRect(&dest, dx, dy);
        dest = Intersection(dest, clip);
        // The client-relative rectangle the store covers. fromStore is that same area moved by
        // (dx, dy), so work holds only targets whose source pixel is also in the store.
        RECT inStore{-o.x, -o.y, top->store->width - o.x, top->store->height - o.y};
        RECT fromStore = inStore;
        OffsetRect(&fromStore, dx, dy);
        RECT work = Intersection(Intersection(dest, inStore), fromStore);
        // Whole runs of a row: where the pixel and its source are both visible. Rows go in the
        // order that reads each source row before it is written.
        std::vector<std::pair<int, int>> here, there, both;
        std::vector<std::uint32_t> line;
        Pixels& px = *top->store;
        // The store is told the whole area about to be written.
        px.Damage(RECT{work.left + o.x, work.top + o.y, work.right + o.x, work.bottom + o.y});
        for (int n = 0; n < work.bottom - work.top; ++n) {
            // Scrolling down walks rows from the bottom up, so each source row is read before it
            // is overwritten. Scrolling up or sideways walks top down.
            int y = dy > 0 ? work.bottom - 1 - n : work.top + n;
            RowSpans(vis, y, work.left, work.right, here);
            // The source row's visible runs are moved by dx into target coordinates, so both lists
            // describe target pixels.
            RowSpans(vis, y - dy, work.left - dx, work.right - dx, there);
            for (auto& t : there) {
                t.first += dx;
                t.second += dx;
            }
            IntersectSpans(here, there, both);
            if (both.empty()) continue;
            const std::uint32_t* from = px.Row(y - dy + o.y);
            // The source row is copied whole into a buffer first, so sideways scrolls within one
            // row do not read pixels already overwritten.
            line.assign(from, from + px.width);
            std::uint32_t* to = px.Row(y + o.y);
            for (auto [l, r] : both)
                std::copy(line.begin() + (l - dx + o.x), line.begin() + (r - dx + o.x), to + l + o.x);
        }
        // Exposed is the scrolled area, clipped, minus where its content landed.
        exposed.Add(Intersection(src, clip));
        exposed.Subtract(dest);
        // Pixels whose source was hidden have to be painted anew too.
        Region hidden(dest);
        Region visSrc = vis;
        visSrc.Offset(dx, dy);
        hidden.Subtract(visSrc);
        exposed.Add(hidden);
    } else {
        exposed.Add(Intersection(src, clip));
    }
    // The pending update moves with the pixels.
    if (!w->update.Empty()) {
        // The update region is split into the part inside the scrolled area, which moves by (dx,
        // dy) and is cut to the clip, and the part outside, which stays.
        Region inside = w->update;
        inside.Intersect(src);
        Region outside = w->update;
        outside.Subtract(src);
        inside.Offset(dx, dy);
        inside.Intersect(clip);
        w->update = outside;
        w->update.Add(inside);
    }
    // Children move with SW_SCROLLCHILDREN, or in the classic call when neither rectangle is
    // given.
    if ((flags & SW_SCROLLCHILDREN) || (!scrollRect && !clipRect && flags == 0xFFFF))
        for (Window* c : std::vector<Window*>(w->children)) {
            HWND ch = c->handle;
            SetWindowPos(ch, nullptr, c->rect.left + dx, c->rect.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    // Moving children sends window messages, which can destroy the window, so it is looked up
    // again.
    if (!(w = W(hwnd))) return ERROR;
    for (const RECT& r : exposed.Rects()) {
        // Repainting is only asked for with SW_INVALIDATE or the classic call; erasing needs
        // SW_ERASE or the classic call.
        if (flags & SW_INVALIDATE || flags == 0xFFFF) InvalidateRect(hwnd, &r, (flags & SW_ERASE) || flags == 0xFFFF);
    }
    // The caller's rectangle and region receive the exposed area even when nothing was
    // invalidated.
    if (updateRect) *updateRect = exposed.Bounds();
    if (GdiObject* o = Obj(update, OBJ_REGION)) o->region = exposed;
    CaretAfterPaint(w);
    // A non-empty result is reported as SIMPLEREGION even when the exposed area holds several
    // rectangles.
    return exposed.Empty() ? NULLREGION : SIMPLEREGION;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
    // 0xFFFF: the classic call, which invalidates with erasing and moves children when it
    // scrolls the whole client area.
    return ScrollWindowEx(hwnd, dx, dy, scrollRect, clipRect, nullptr, nullptr, 0xFFFF) != ERROR;
}

// One shared brush per system colour, made on first request and flagged stock so that DeleteObject
// and ResetGdi keep it. Indices above 24 give null.
HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index > 24) return nullptr;
    auto& b = G().sysBrushes[index];
    if (!b) {
        b = CreateSolidBrush(GetSysColor(index));
        if (GdiObject* o = Obj(b)) o->stock = true;
    }
    // The colour is refreshed on every call, so a brush handed out earlier draws the current
    // system colour from then on.
    if (GdiObject* o = Obj(b)) o->brush.lbColor = GetSysColor(index); // follows SetSysColors
    return b;
}

} // namespace win
