// The colour grid, drawn cell by cell with the chosen colours marked.
#include "vcl/ColorGrd.h"

#include "vcl/StoredControls.h"

#include <algorithm>

namespace vcl {

using namespace win;

namespace {
// Cell i always shows Palette[i]; every index setter clamps to 0..15, so an index can never reach
// past these 16 entries.
constexpr TColor Palette[16] = {clBlack, clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clSilver,
                                clGray,  clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
} // namespace

TColorGrid::TColorGrid(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = csOpaque | csCaptureMouse | csClickEvents;
    SetBounds(0, 0, 100, 100);
    SetTabStop(true);
}

// Out-of-range indices take the nearest end: ColorOf(-3) is clBlack and ColorOf(99) is clWhite.
TColor TColorGrid::ColorOf(int Index) { return Palette[std::clamp(Index, 0, 15)]; }

int TColorGrid::Columns() const {
    switch (FGridOrdering) {
    case TGridOrdering::go16x1: return 16;
    case TGridOrdering::go8x2: return 8;
    case TGridOrdering::go2x8: return 2;
    case TGridOrdering::go1x16: return 1;
    // go4x4 has no case of its own and lands here, with four columns.
    default: return 4;
    }
}

void TColorGrid::SetGridOrdering(TGridOrdering Value) {
    if (Value == FGridOrdering) return;
    FGridOrdering = Value;
    Invalidate();
}

void TColorGrid::SetForegroundIndex(int Value) {
    // Clamped first, so SetForegroundIndex(20) stores 15; OnChange fires only when the stored
    // index really moves.
    Value = std::clamp(Value, 0, 15);
    if (Value == FForegroundIndex) return;
    FForegroundIndex = Value;
    Invalidate();
    Change();
}

void TColorGrid::SetBackgroundIndex(int Value) {
    // Same rules as the foreground: clamp to 0..15, then repaint and call OnChange only on a real
    // change.
    Value = std::clamp(Value, 0, 15);
    if (Value == FBackgroundIndex) return;
    FBackgroundIndex = Value;
    Invalidate();
    Change();
}

void TColorGrid::SetForegroundEnabled(bool Value) {
    if (Value == FForegroundEnabled) return;
    FForegroundEnabled = Value;
    Invalidate();
}

void TColorGrid::SetBackgroundEnabled(bool Value) {
    if (Value == FBackgroundEnabled) return;
    FBackgroundEnabled = Value;
    Invalidate();
}

void TColorGrid::SetSelection(int Value) {
    Value = std::clamp(Value, 0, 15);
    if (Value == FSelection) return;
    // The selection is the cell with the focus rectangle; moving it repaints but calls no
    // OnChange.
    FSelection = Value;
    Invalidate();
}

void TColorGrid::Change() {
    if (OnChange) OnChange(this);
}

TRect TColorGrid::CellRect(int Index) {
    TRect r = ClientRect();
    int cols = Columns(), rows = Rows();
    // Indices run along the rows: with 4 columns, index 5 is column 1, row 1. On a client 101
    // pixels wide the columns span 0..25, 25..50, 50..75 and 75..101.
    int col = Index % cols, row = Index / cols;
    // Cells share the width and height; the last ones take what does not divide evenly.
    return Rect(r.right * col / cols, r.bottom * row / rows, r.right * (col + 1) / cols, r.bottom * (row + 1) / rows);
}

int TColorGrid::CellAt(int X, int Y) {
    TRect r = ClientRect();
    // Points outside the client area give -1 without testing any cell.
    if (X < 0 || Y < 0 || X >= r.right || Y >= r.bottom) return -1;
    for (int i = 0; i < 16; ++i) {
        TRect c = CellRect(i);
        if (X >= c.left && X < c.right && Y >= c.top && Y < c.bottom) return i;
    }
    return -1;
}

void TColorGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The grid takes the focus first, so the arrow keys work on it after a click.
    if (CanFocus() && !Focused()) SetFocus();
    int cell = CellAt(X, Y);
    if (cell >= 0) {
        // Left picks the foreground and right the background, each only while enabled; the
        // selection moves to the cell in either case.
        if (Button == TMouseButton::mbLeft && FForegroundEnabled) {
            SetSelection(cell);
            SetForegroundIndex(cell);
        } else if (Button == TMouseButton::mbRight && FBackgroundEnabled) {
            SetSelection(cell);
            SetBackgroundIndex(cell);
        }
    }
    // The base call runs for every click, including those outside any cell or with a disabled
    // button.
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TColorGrid::KeyDown(unsigned& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    int cols = Columns();
    int next;
    switch (Key) {
    case VK_LEFT: next = (FSelection + 15) % 16; break;
    case VK_RIGHT: next = (FSelection + 1) % 16; break;
    // Up and Down wrap round the whole grid: with 4 columns, Up from cell 1 gives (1 - 4 + 16) %
    // 16 = 13, the same column in the bottom row. Left from 0 gives 15.
    case VK_UP: next = (FSelection - cols + 16) % 16; break;
    case VK_DOWN: next = (FSelection + cols) % 16; break;
    case VK_HOME: next = 0; break;
    case VK_END: next = 15; break;
    default: return;
    }
    SetSelection(next);
    // The keys choose the colour the user can choose: the foreground first.
    if (FForegroundEnabled)
        SetForegroundIndex(next);
    else if (FBackgroundEnabled)
        SetBackgroundIndex(next);
    // A zero key is marked handled and goes no further.
    Key = 0;
}

// The dialog leaves the arrow keys to the grid instead of moving the focus with them.
void TColorGrid::WMGetDlgCode(TMessage& M) { M.Result = DLGC_WANTARROWS; }

void TColorGrid::WMSetFocus(TMessage& M) {
    TCustomControl::WMSetFocus(M);
    // The repaint makes Paint's focus rectangle appear; the kill-focus handler repaints to remove
    // it.
    Invalidate();
}

void TColorGrid::WMKillFocus(TMessage& M) {
    TCustomControl::WMKillFocus(M);
    Invalidate();
}

void TColorGrid::Paint() {
    TCanvas* c = Canvas();
    HDC dc = c->Handle();
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    for (int i = 0; i < 16; ++i) {
        TRect cell = CellRect(i);
        RECT edge = cell;
        // BF_ADJUST shrinks edge to the inside of the sunken border, so the colour fills only
        // within it.
        DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        c->Brush()->SetColor(Palette[i]);
        c->FillRect(edge);
        bool fg = FForegroundEnabled && i == FForegroundIndex;
        bool bg = FBackgroundEnabled && i == FBackgroundIndex;
        if (fg || bg) {
            // The mark in black on light colours, in white on dark ones.
            COLORREF rgb = ColorToRGB(Palette[i]);
            // Red, green and blue are weighted 3, 6 and 1, so the sum is at most 2550 and 1280 is
            // about half. A mid grey of 128, 128, 128 gives 1280 and takes a black mark.
            int light = GetRValue(rgb) * 3 + GetGValue(rgb) * 6 + GetBValue(rgb);
            c->Font()->Assign(Font());
            c->Font()->SetColor(light >= 1280 ? clBlack : clWhite);
            c->Brush()->SetStyle(TBrushStyle::bsClear);
            // "FB" marks a cell that holds both choices.
            std::string mark = fg && bg ? "FB" : fg ? "FG" : "BG";
            c->TextOut((edge.left + edge.right - c->TextWidth(mark)) / 2,
                       (edge.top + edge.bottom - c->TextHeight(mark)) / 2, mark);
            // The brush goes back to solid so the next cell's FillRect paints its colour.
            c->Brush()->SetStyle(TBrushStyle::bsSolid);
        }
    }
    if (Focused()) {
        TRect sel = CellRect(FSelection);
        // The focus rectangle sits one pixel inside the selected cell.
        InflateRect(&sel, -1, -1);
        c->Brush()->SetColor(clWhite);
        c->DrawFocusRect(sel);
    }
}

namespace {

struct TColorGridRegistration {
    // A static object, so the class and its stored properties are registered once at program
    // start; these names and defaults are what stored forms read and write.
    TColorGridRegistration() {
        using G = TColorGrid;
        RegisterClass<G>(
            "TColorGrid", "",
            With<G>(
                WinControlProperties<G>(),
                {
                    EnumProperty<G>("GridOrdering", &G::GridOrdering, &G::SetGridOrdering,
                                    {"go16x1", "go8x2", "go4x4", "go2x8", "go1x16"})
                        .WithDefault(int(TGridOrdering::go4x4)),
                    IntegerProperty<G>("ForegroundIndex", &G::ForegroundIndex, &G::SetForegroundIndex).WithDefault(0),
                    IntegerProperty<G>("BackgroundIndex", &G::BackgroundIndex, &G::SetBackgroundIndex).WithDefault(15),
                    BooleanProperty<G>("ForegroundEnabled", &G::ForegroundEnabled, &G::SetForegroundEnabled)
                        .WithDefault(1),
                    BooleanProperty<G>("BackgroundEnabled", &G::BackgroundEnabled, &G::SetBackgroundEnabled)
                        .WithDefault(1),
                    IntegerProperty<G>("Selection", &G::Selection, &G::SetSelection).WithDefault(0),
                    EventProperty<G>("OnChange", &G::OnChange),
                }));
    }
} colorGridRegistration;

} // namespace

} // namespace vcl
