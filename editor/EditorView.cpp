// The editor control's view side: metrics, painting of lines, selection and bookmark glyphs,
// the scroll bars, scrolling, the caret's place, and the keyboard, mouse and focus messages.
#include "editor/ZelEditor.h"

#include "editor/ZelUtils.h"
#include "rtl/ScopeGuards.h"
#include "vcl/Forms.h"
#include "win/Gdi.h"
#include "win/Windows.h"

#include <algorithm>
#include <utility>
#include <cstring>

namespace editor {

namespace {

using vcl::TMessage;

// Timer id for scrolling while a drag is held outside the window; Dispatch sends only WM_TIMER
// with this id to WMTimer.
constexpr win::UINT_PTR AutoScrollTimer = 1;
// Milliseconds between auto-scroll ticks; each tick moves the drag by at most one line.
constexpr unsigned AutoScrollInterval = 50;

// The ten bookmark glyphs: a digit on a dark tag, each 12 x 12.
constexpr int GlyphSize = 12;
// Each digit is five rows of three cells, and LoadGlyphs draws every '#' cell as a 2 x 2 white
// square.
constexpr const char* Digits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", ".##", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
};

// The margin cursor: an arrow leaning right, for selecting whole lines.
constexpr const char* MarginArrow[] = {
    "..........#", ".........##", "........#o#", ".......#oo#", "......#ooo#", ".....#oooo#",
    "....#ooooo#", "...#oooooo#", "..#ooooooo#", ".#oooooooo#", "#######ooo#", "......#oo#.",
    ".....#oo#..", ".....#o#...", "....#o#....", "....##.....",
};

// The cursor is built once, on first use, and the same handle is returned afterwards.
win::HCURSOR MarginCursor() {
    static win::HCURSOR cursor = [] {
        // The planes are 32 x 32 pixels at 4 bytes a row. The AND plane starts all ones and the
        // XOR plane all zeros, which leaves every pixel transparent.
        std::uint8_t andPlane[32 * 4], xorPlane[32 * 4];
        std::memset(andPlane, 0xFF, sizeof andPlane);
        std::memset(xorPlane, 0, sizeof xorPlane);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; MarginArrow[y][x]; ++x) {
                const char c = MarginArrow[y][x];
                // '.' keeps a pixel transparent. '#' clears its AND bit, so it draws black. 'o'
                // also sets its XOR bit, so it draws white.
                if (c == '.') continue;
                // Bit 7 of each byte is the leftmost pixel, so column x lives in byte x / 8 under
                // mask 0x80 >> (x % 8).
                andPlane[y * 4 + x / 8] &= std::uint8_t(~(0x80 >> (x % 8)));
                if (c == 'o') xorPlane[y * 4 + x / 8] |= std::uint8_t(0x80 >> (x % 8));
            }
        // The hot spot is at column 10 of row 0.
        return win::CreateCursor(nullptr, 10, 0, 32, 32, andPlane, xorPlane);
    }();
    return cursor;
}

} // namespace

// --- window ---------------------------------------------------------------------------------

void TZelCustomEditor::CreateParams(vcl::TCreateParams& Params) {
    // Scroll bar styles are added only for the bars the editor has. A single border becomes a
    // sunken client edge under Ctl3D and a plain border otherwise.
    TZelEditBase::CreateParams(Params);
    if (HasHorzBar()) Params.Style |= win::WS_HSCROLL;
    if (HasVertBar()) Params.Style |= win::WS_VSCROLL;
    if (FBorderStyle == TEditorBorderStyle::bsSingle) {
        if (Ctl3D())
            Params.ExStyle |= win::WS_EX_CLIENTEDGE;
        else
            Params.Style |= win::WS_BORDER;
    }
}

// UpdateMetrics needs the window handle, and the wrap column is taken from the visible columns it
// works out, so wrapping is applied after it.
void TZelCustomEditor::CreateWnd() {
    TZelEditBase::CreateWnd();
    if (IsDesigning()) ShowSampleText();
    RenewVertRange();
    RenewHorzRange();
    UpdateMetrics();
    ApplyWrapToWindow();
    // Glyphs are built only at run time with bookmarks shown; DrawGlyph draws nothing while
    // FGlyphs is empty.
    if (FShowBookmarks && !IsDesigning()) LoadGlyphs();
}

// The ten glyphs sit side by side in one strip, glyph n at x = n * GlyphSize, so DrawGlyph can
// copy one by its offset.
void TZelCustomEditor::LoadGlyphs() {
    FGlyphs = std::make_unique<vcl::TBitmap>();
    FGlyphs->SetSize(GlyphSize * 10, GlyphSize);
    vcl::TCanvas* c = FGlyphs->Canvas();
    c->Brush()->SetColor(Color());
    // The strip is first filled with the control's colour, so the one-pixel gap on each side of a
    // tag matches the margin.
    c->FillRect({0, 0, GlyphSize * 10, GlyphSize});
    for (int n = 0; n < 10; ++n) {
        const int x0 = n * GlyphSize;
        c->Brush()->SetColor(vcl::clTeal);
        c->FillRect({x0 + 1, 0, x0 + GlyphSize - 1, GlyphSize});
        c->Brush()->SetColor(vcl::clWhite);
        // Each pattern cell becomes a 2 x 2 square, 3 pixels in from the glyph's left and 1 down
        // from its top.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3; ++x)
                if (Digits[n][y][x] == '#') c->FillRect({x0 + 3 + 2 * x, 1 + 2 * y, x0 + 5 + 2 * x, 3 + 2 * y});
    }
}

void TZelCustomEditor::Dispatch(vcl::TMessage& Message) {
    switch (Message.Msg) {
    // PositionCaret posts this message with the screen column in WParam and the line in LParam.
    case ZM_SHOWSTATUS:
        DoOnShowStatus(static_cast<std::int32_t>(Message.LParam), static_cast<int>(Message.WParam));
        return;
    case win::WM_SIZE:
        // The base class handles the resize first, so the new client rect is in place before
        // metrics and wrapping are worked out again.
        TZelEditBase::Dispatch(Message);
        UpdateMetrics();
        ApplyWrapToWindow();
        return;
    case win::WM_HSCROLL: WMHScroll(Message); return;
    case win::WM_VSCROLL: WMVScroll(Message); return;
    case win::WM_MOUSEACTIVATE: WMMouseActivate(Message); return;
    case win::WM_MOUSEWHEEL: WMMouseWheel(Message); return;
    case win::WM_TIMER:
        // Other timer ids fall through to the base class.
        if (Message.WParam == AutoScrollTimer) {
            WMTimer(Message);
            return;
        }
        break;
    case win::WM_NCHITTEST:
        // At design time, hit testing is left to the default window procedure instead of the base
        // class.
        if (IsDesigning()) {
            Message.Result = win::DefWindowProc(Handle(), Message.Msg, Message.WParam, Message.LParam);
            return;
        }
        break;
    case win::WM_CANCELMODE:
    // Losing capture, or a cancel, ends any drag; the message still goes on to the base class.
    case win::WM_CAPTURECHANGED: EndDrag(); break;
    default: break;
    }
    TZelEditBase::Dispatch(Message);
}

// Reports the background as erased, because Paint fills the margins and every row itself.
void TZelCustomEditor::WMEraseBkgnd(vcl::TMessage& Message) { Message.Result = 1; }

void TZelCustomEditor::FontChanged(vcl::TObject*) {
    // The class library's font-changed notification does the work.
    if (HandleAllocated()) Perform(vcl::CM_FONTCHANGED, 0, 0);
}

// The caret's cell size is updated only while focused; WMSetFocus sets it whenever focus arrives.
void TZelCustomEditor::CMFontChanged(vcl::TMessage& Message) {
    TZelEditBase::CMFontChanged(Message);
    if (IsLoading() || !HandleAllocated()) return;
    UpdateMetrics();
    ApplyWrapToWindow();
    if (!IsDesigning() && Focused()) {
        FCaret->SetCellHeight(FLineHeight);
        FCaret->SetCellWidth(FCharWidth);
        PositionCaret(0);
    }
}

void TZelCustomEditor::CMCtl3DChanged(vcl::TMessage& Message) {
    // The border is a window style chosen in CreateParams, so changing the 3D look with a single
    // border needs a new window.
    if (!IsLoading() && HandleAllocated() && FBorderStyle == TEditorBorderStyle::bsSingle) RecreateWnd();
    TZelEditBase::CMCtl3DChanged(Message);
}

// --- metrics ---------------------------------------------------------------------------------

void TZelCustomEditor::UpdateMetrics() {
    // Without a handle, or when reentered through WM_SIZE, this returns at once; the outer loop
    // below picks up the change instead.
    if (!HandleAllocated() || FInMetrics) return;
    // Showing or hiding a bar resizes the client area, which comes back here through WM_SIZE.
    FInMetrics = true;
    {
        rtl::TScopeExit done([this] { FInMetrics = false; });
        win::HDC dc = win::GetDC(Handle());
        win::HGDIOBJ old = win::SelectObject(dc, FFixedFont->Font().Handle());
        win::TEXTMETRIC tm;
        win::GetTextMetrics(dc, &tm);
        win::SelectObject(dc, old);
        win::ReleaseDC(Handle(), dc);
        // Both metrics are kept at least 1 because they are used as divisors below.
        FCharWidth = std::max<int>(1, tm.tmAveCharWidth);
        // Row height is font height plus external leading plus one pixel; 13 + 0 + 1 gives 14.
        const int lineHeight = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading + 1);
        // Renewing a range can show or hide a bar and change the client area again, so this
        // repeats until columns and lines settle, at most 8 times.
        for (int pass = 0; pass < 8; ++pass) {
            bool changed = false;
            vcl::TRect client = ClientRect();
            // Columns between the margins, at least 1: width 400, margins 20 and 4, char width 8
            // gives 376 / 8 = 47.
            const int cols = std::max(1, (client.right - FLeftMargin - FRightMargin) / FCharWidth);
            if (cols != FVisibleColumns) {
                FVisibleColumns = cols;
                changed = true;
                if (client.right > 0) {
                    RenewHorzRange();
                    RenewHorzThumb();
                    // With no horizontal range left, the view snaps back to column 0.
                    if (FHorzMax == 0) FHorzOffset = 0;
                }
            }
            // The rect is read again because the horizontal bar may just have appeared or gone.
            client = ClientRect();
            FLineHeight = lineHeight;
            const int lines = std::max(1, client.bottom / FLineHeight);
            if (lines != FVisibleLines) {
                FVisibleLines = lines;
                changed = true;
                if (client.bottom > 0) {
                    RenewVertRange();
                    RenewVertThumb();
                }
            }
            if (!changed) break;
        }
    }
    InvalidateAll(false);
}

void TZelCustomEditor::ApplyWrapToWindow() {
    if (FWrapToWindow && WordWrap()) {
        HandleNeeded();
        // Lines wrap two columns short of the visible width; HandleNeeded makes sure the window
        // exists first.
        SetWrapColumn(FVisibleColumns - 2);
    }
}

// Flag is passed on to InvalidateAll, where true also paints at once.
void TZelCustomEditor::RefreshView(bool Flag) {
    if (!HandleAllocated()) return;
    RenewVertRange();
    RenewVertThumb();
    RenewHorzRange();
    RenewHorzThumb();
    UpdateMetrics();
    ApplyWrapToWindow();
    InvalidateAll(Flag);
}

// --- scroll bars -------------------------------------------------------------------------------

void TZelCustomEditor::RenewHorzRange() {
    // Marks the thumb stale; Paint renews it if nothing else does first.
    FHThumbPending = true;
    // The range is the wrap column, or the paragraph length limit when not wrapping, never more
    // than 512.
    int max = std::min(WordWrap() ? WrapColumn() : ParaLengthLimit(), 512);
    if (max <= 0 && FScrollBarsAlways) max = 1;
    // With no bar, or when everything fits, the range is 0 unless bars are always shown.
    if (!HasHorzBar() || (max <= FVisibleColumns && !FScrollBarsAlways)) max = 0;
    FHorzMax = std::max(max, 0);
    if (HandleAllocated() && HasHorzBar()) win::SetScrollRange(Handle(), win::SB_HORZ, 0, FHorzMax, true);
}

void TZelCustomEditor::RenewHorzThumb() {
    FHThumbPending = false;
    if (HandleAllocated() && HasHorzBar()) win::SetScrollPos(Handle(), win::SB_HORZ, FHorzOffset, true);
}

void TZelCustomEditor::RenewVertRange() {
    FVRangePending = false;
    // n counts the possible top lines: 100 lines with 20 visible gives 81.
    const std::int32_t n = std::max(LineCount() - FVisibleLines + 1, 0);
    // Thumb positions travel as 16-bit values, so larger ranges are divided. n 100000 gives
    // divisor (100000 / 32768) * 2 = 6 and max 16666.
    FVertDivisor = n > 32767 ? (n / 32768) * 2 : 1;
    std::int32_t max = n / FVertDivisor;
    // Bars that are always shown get a range of at least 1..2, so they stay usable.
    if (max <= 1 && FScrollBarsAlways) max = 2;
    const bool fits = LineCount() <= FVisibleLines;
    FVertMax = max;
    if (!HandleAllocated() || !HasVertBar()) return;
    if (!fits || FScrollBarsAlways)
        win::SetScrollRange(Handle(), win::SB_VERT, 1, max, true);
    else
        win::SetScrollRange(Handle(), win::SB_VERT, 1, 1, true);
}

void TZelCustomEditor::RenewVertThumb() {
    FVThumbPending = false;
    // The thumb is the top line divided by the same divisor used for the range.
    if (HandleAllocated() && HasVertBar()) win::SetScrollPos(Handle(), win::SB_VERT, FTopLine / FVertDivisor, true);
}

void TZelCustomEditor::WMHScroll(vcl::TMessage& Message) {
    const int code = win::LOWORD(Message.WParam);
    // The thumb position is the signed high word of WParam.
    const int pos = static_cast<std::int16_t>(win::HIWORD(Message.WParam));
    switch (code) {
    case win::SB_LINELEFT: Scroll(-1, 0); break;
    case win::SB_LINERIGHT: Scroll(1, 0); break;
    // A page moves one column less than the visible width, so one column stays in view.
    case win::SB_PAGELEFT: Scroll(1 - FVisibleColumns, 0); break;
    case win::SB_PAGERIGHT: Scroll(FVisibleColumns - 1, 0); break;
    case win::SB_THUMBPOSITION:
    case win::SB_THUMBTRACK:
        if (pos != FHorzOffset) {
            // Negative positions are clamped to 0 before the thumb and view follow.
            FHorzOffset = std::max(pos, 0);
            RenewHorzThumb();
            InvalidateAll(false);
        }
        break;
    default: break;
    }
}

void TZelCustomEditor::WMVScroll(vcl::TMessage& Message) {
    const int code = win::LOWORD(Message.WParam);
    const int pos = static_cast<std::int16_t>(win::HIWORD(Message.WParam));
    switch (code) {
    case win::SB_LINEUP: Scroll(0, -1); break;
    case win::SB_LINEDOWN: Scroll(0, 1); break;
    case win::SB_PAGEUP: Scroll(0, -FVisibleLines); break;
    case win::SB_PAGEDOWN: Scroll(0, FVisibleLines); break;
    case win::SB_THUMBPOSITION:
    case win::SB_THUMBTRACK: {
        std::int64_t top;
        if (pos <= 1)
            top = 1;
        else if (pos >= FVertMax)
            top = std::max(LineCount() - FVisibleLines + 1, 1);
        else
            top = std::int64_t{pos} * FVertDivisor;
        // The line is clamped to the text before SetTopLine, whatever the divisor produced.
        top = std::clamp<std::int64_t>(top, 1, LineCount());
        SetTopLine(static_cast<std::int32_t>(top));
        break;
    }
    default: break;
    }
}

void TZelCustomEditor::WMMouseWheel(vcl::TMessage& Message) {
    // Three lines a notch, as the system's default.
    const int delta = static_cast<std::int16_t>(win::HIWORD(Message.WParam));
    // A notch is 120 units, and a remainder below that is dropped: delta -240 gives -2 notches and
    // scrolls 6 lines down.
    const int notches = delta / 120;
    if (notches != 0) Scroll(0, -3 * notches);
}

// --- painting -------------------------------------------------------------------------------

bool TZelCustomEditor::SelectionShown() { return Enabled() && HasSelection() && (!FHideSelection || Focused()); }

// Returns whether the OnDrawLine handler reported drawing the row; with no handler it is false.
bool TZelCustomEditor::DoDrawLine(vcl::TCanvas* Canvas, vcl::TRect LineRect, const char* S, int Len, std::int32_t Line,
                                  int LinePos, int Count, std::int32_t HBLine, int HBCol, std::int32_t HELine,
                                  int HECol) {
    bool drawn = false;
    if (OnDrawLine)
        OnDrawLine(this, Canvas, LineRect, S, Len, Line, LinePos, Count, HBLine, HBCol, HELine, HECol, drawn);
    return drawn;
}

void TZelCustomEditor::Paint() {
    vcl::TCanvas* canvas = Canvas();
    canvas->SetFont(&FFixedFont->Font());
    canvas->Brush()->SetColor(Color());
    canvas->Font()->SetColor(Enabled() ? FFixedFont->Font().Color() : vcl::clGrayText);
    win::HDC dc = canvas->Handle();

    win::RECT clip;
    win::GetClipBox(dc, &clip);
    // Rows touched by the clip box, 1-based: height 14 with clip 20..50 gives rows 2 to (14 + 49)
    // / 14 = 4.
    const int firstRow = clip.top / FLineHeight + 1;
    int lastRow = (FLineHeight + clip.bottom - 1) / FLineHeight;
    // When the clip reaches the last full row, the partial row below it is cleared as well, after
    // the loop.
    if (lastRow == FVisibleLines) ++lastRow;

    std::int32_t hbLine = 0, heLine = 0;
    int hbCol = 0, heCol = 0;
    // Selection bounds become screen columns, so tabs are counted. With no selection shown hbLine
    // stays 0 and PaintRow highlights nothing.
    if (SelectionShown()) {
        hbLine = FSelStart.Line;
        heLine = FSelEnd.Line;
        hbCol = FList->PosToColumn(LineText(hbLine), FSelStart.Col);
        heCol = FList->PosToColumn(LineText(heLine), FSelEnd.Col);
    }

    const vcl::TRect client = ClientRect();
    // The margins are filled first, and bookmark glyphs are then drawn over the left one.
    canvas->FillRect({client.left, client.top, client.left + FLeftMargin, client.bottom});
    canvas->FillRect({TextRight(), client.top, client.right, client.bottom});
    if (FShowBookmarks)
        for (int row = 1; row <= FVisibleLines; ++row) DrawGlyph(row, FTopLine + row - 1);

    for (int row = 1; row <= FVisibleLines; ++row) {
        if (row < firstRow || row > lastRow) continue;
        // Rows between two that wait (the selection's old row and its new one) are left alone.
        const win::RECT area{client.left, (row - 1) * FLineHeight, client.right, row * FLineHeight};
        // Rows outside the update region are skipped.
        if (!win::RectVisible(dc, &area)) continue;
        PaintRow(row, FTopLine + row - 1, hbLine, hbCol, heLine, heCol);
    }
    if (lastRow > FVisibleLines) {
        canvas->Brush()->SetColor(Color());
        // Clears the strip below the last full row, between the margins.
        canvas->FillRect({FLeftMargin, FVisibleLines * FLineHeight, TextRight(), client.bottom});
    }

    // Clearing the flag lets InvalidateLines and MoveViewPixels work again. Range and thumb
    // updates put off during the change are done now, after the paint.
    FFullRepaintPending = false;
    if (FVRangePending) RenewVertRange();
    if (FVThumbPending) RenewVertThumb();
    if (FHThumbPending) RenewHorzThumb();
    PositionCaret(0);
}

void TZelCustomEditor::PaintRow(int Row, std::int32_t Line, std::int32_t HBLine, int HBCol, std::int32_t HELine,
                                int HECol) {
    vcl::TCanvas* canvas = Canvas();
    const vcl::TRect client = ClientRect();
    const int top = (Row - 1) * FLineHeight;
    const vcl::TRect rect{FLeftMargin, top, TextRight(), std::min(top + FLineHeight, client.bottom)};
    auto fill = [&] {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(rect);
    };

    // Rows past the text are offered to OnDrawLine with an empty string and filled with the
    // background otherwise.
    if (Line < 1 || Line > LineCount()) {
        if (!OnDrawLine ||
            !DoDrawLine(canvas, rect, "", 0, Line, FHorzOffset, FVisibleColumns, HBLine, HBCol, HELine, HECol))
            fill();
        return;
    }

    TLineRef ref = FList->FindLine(Line);
    // Tabbed lines are expanded with DetabPChar at TabSize, and all column arithmetic below uses
    // the expanded text.
    const bool tabbed = HasTab(ref.Text);
    const std::string expanded = tabbed ? DetabPChar(ref.Text, TabSize()) : std::string();
    const std::string_view lineText = tabbed ? std::string_view(expanded) : ref.Text;
    const auto width = static_cast<int>(lineText.size());
    std::string_view part;
    // part is the slice inside the visible columns; it stays empty when the view is scrolled past
    // the line's end.
    if (FHorzOffset < width)
        part = lineText.substr(static_cast<std::size_t>(FHorzOffset),
                               static_cast<std::size_t>(std::min(FVisibleColumns, width - FHorzOffset)));

    if (OnDrawLine) {
        std::string s;
        // The handler gets the expanded line, or the text from this display line's start to its
        // paragraph's end, and only when some of the line is visible.
        if (!part.empty()) {
            if (tabbed) {
                s = expanded;
            } else {
                // From the start of the display line to the end of its paragraph.
                const std::string_view para = ref.Node->Text();
                // The line's offset in its paragraph is a pointer difference, so ref.Text must
                // view into the node's own text.
                s = para.substr(static_cast<std::size_t>(ref.Text.data() - para.data()));
            }
        }
        // len counts up to the first NUL in s.
        const int len = static_cast<int>(std::strlen(s.c_str()));
        if (DoDrawLine(canvas, rect, s.c_str(), len, Line, FHorzOffset, FVisibleColumns, HBLine, HBCol, HELine, HECol))
            return;
        // The handler may have changed the canvas.
        canvas->SetFont(&FFixedFont->Font());
        canvas->Font()->SetColor(Enabled() ? FFixedFont->Font().Color() : vcl::clGrayText);
    }
    if (part.empty()) {
        fill();
        return;
    }

    // Runs in screen columns: before the selection, selected, after it.
    const int first = FHorzOffset + 1;
    const int last = FHorzOffset + static_cast<int>(part.size()); // inclusive
    int selFrom = 0, selTo = -1;                                  // inclusive screen columns
    // HECol is exclusive, so one line selected from column 3 to column 7 gives selFrom 3 and selTo
    // 6; middle lines are selected across their whole width.
    if (HBLine != 0) {
        if (Line > HBLine && Line < HELine)
            selFrom = 1, selTo = width;
        else if (Line == HBLine && Line == HELine)
            selFrom = HBCol, selTo = HECol - 1;
        else if (Line == HBLine)
            selFrom = HBCol, selTo = width;
        else if (Line == HELine)
            selFrom = 1, selTo = HECol - 1;
    }
    // Clipped to the visible columns, an empty range leaves a single unselected run.
    selFrom = std::max(selFrom, first);
    selTo = std::min(selTo, last);
    struct TRun {
        int From, To;
        bool Selected;
    };
    TRun runs[3];
    int count = 0;
    if (selFrom > selTo) {
        runs[count++] = {first, last, false};
    } else {
        if (selFrom > first) runs[count++] = {first, selFrom - 1, false};
        runs[count++] = {selFrom, selTo, true};
        if (selTo < last) runs[count++] = {selTo + 1, last, false};
    }
    // Through the canvas, so that its fixed font and colours are the ones selected.
    const vcl::TColor textColor = canvas->Font()->Color();
    for (int i = 0; i < count; ++i) {
        const TRun& run = runs[i];
        // Run bounds in pixels: column first maps to FLeftMargin, and each column is FCharWidth
        // wide.
        const int x = FLeftMargin + (run.From - first) * FCharWidth;
        const int end = FLeftMargin + (run.To - first + 1) * FCharWidth;
        const std::string chars(
            part.substr(static_cast<std::size_t>(run.From - first), static_cast<std::size_t>(run.To - run.From + 1)));
        canvas->Brush()->SetColor(run.Selected ? FHighlightColors->BackColor() : Color());
        canvas->Font()->SetColor(run.Selected ? FHighlightColors->TextColor() : textColor);
        // The last run also clears the rest of the row; the space right of a line's end is never
        // highlighted.
        const int right = i == count - 1 && !run.Selected ? rect.right : end;
        // TextRect clips to the run's rect and fills it with the brush colour set above.
        canvas->TextRect({x, rect.top, right, rect.bottom}, x, rect.top + 1, chars);
        if (i == count - 1 && run.Selected) {
            canvas->Brush()->SetColor(Color());
            canvas->FillRect({end, rect.top, rect.right, rect.bottom});
        }
    }
    // Restores the row's text colour, which the runs changed.
    canvas->Font()->SetColor(textColor);
}

void TZelCustomEditor::DrawGlyph(int Row, std::int32_t Line) {
    // The first bookmark, in number order, whose place maps to this display line is drawn. A zero
    // paragraph or position, or a paragraph past the text, means the bookmark is unset.
    if (!FGlyphs || Line < 1 || Line > LineCount()) return;
    int n = -1;
    for (int i = 0; i < 10; ++i) {
        const TParaList::TBookmark b = FList->Bookmark(static_cast<std::uint8_t>(i));
        if (b.Para == 0 || b.Pos == 0 || b.Para > ParaCount()) continue;
        int col;
        if (FList->ParaPosToLine(b.Para, b.Pos, col) == Line) {
            n = i;
            break;
        }
    }
    if (n < 0) return;
    const int w = FGlyphs->Width() / 10;
    const int h = FGlyphs->Height();
    // Nothing is drawn when the margin is narrower than a glyph.
    if (w <= 0 || FLeftMargin < w) return;
    int y = (Row - 1) * FLineHeight;
    // The glyph is centred only when the row has at least 2 pixels to spare.
    if (FLineHeight >= h + 2) y += (FLineHeight - h) / 2;
    win::BitBlt(Canvas()->Handle(), 1, y, w, h, FGlyphs->Canvas()->Handle(), n * w, 0, win::SRCCOPY);
}

void TZelCustomEditor::InvalidateAll(bool Update) {
    if (!HandleAllocated()) return;
    // Once a full repaint is pending, further calls only decide whether to paint at once; Update
    // is skipped while painting is deferred.
    if (!FFullRepaintPending) {
        FFullRepaintPending = true;
        win::InvalidateRect(Handle(), nullptr, false);
    }
    if (Update && FPaintDeferred == 0) this->Update();
}

void TZelCustomEditor::InvalidateLines(std::int32_t Line1, std::int32_t Line2) {
    // A pending full repaint already covers these lines; a held view adds nothing.
    if (!HandleAllocated() || FFullRepaintPending || FViewHeld) return;
    if (Line1 > Line2) std::swap(Line1, Line2);
    // Lines are clipped to the visible rows, and a range that reaches the last row extends to the
    // client bottom to cover the partial row.
    const std::int32_t last = FTopLine + FVisibleLines - 1;
    Line1 = std::max(Line1, FTopLine);
    Line2 = std::min(Line2, last);
    if (Line1 > Line2) return;
    const vcl::TRect client = ClientRect();
    win::RECT r{client.left, (Line1 - FTopLine) * FLineHeight, client.right,
                Line2 == last ? client.bottom : (Line2 - FTopLine + 1) * FLineHeight};
    win::InvalidateRect(Handle(), &r, false);
}

// --- scrolling and the caret -----------------------------------------------------------------

void TZelCustomEditor::Scroll(int DCols, std::int32_t DLines) {
    int offset = FHorzOffset + DCols;
    // The offset stops at 0. The top line keeps the last page full and never goes below 1.
    if (DCols < 0 && -DCols > FHorzOffset) offset = 0;
    std::int64_t top = std::int64_t{FTopLine} + DLines;
    top = std::min<std::int64_t>(top, std::int64_t{LineCount()} - FVisibleLines + 1);
    top = std::max<std::int64_t>(top, 1);
    // Even with nothing to move, the caret is placed again and its status posted.
    if (offset == FHorzOffset && top == FTopLine) {
        PositionCaret(0);
        return;
    }
    const std::int32_t oldTop = FTopLine;
    const int oldOffset = FHorzOffset;
    // The guard reports a changed top line on exit, after thumbs, pixels and caret are all
    // updated.
    rtl::TScopeExit notify([this, oldTop] {
        if (FTopLine != oldTop) DoOnTopLineChanged(FTopLine);
    });
    if (top != FTopLine) {
        FTopLine = static_cast<std::int32_t>(top);
        // FTopPara and FTopOffset always follow FTopLine.
        FTopPara = FList->LineToParaPos(FTopLine, FTopOffset);
        RenewVertThumb();
    }
    if (offset != FHorzOffset) {
        FHorzOffset = offset;
        RenewHorzThumb();
    }
    // While the view is held, pixels stay where they are and only state changes.
    if (!FViewHeld) MoveViewPixels(oldTop, oldOffset);
    PositionCaret(0);
}

void TZelCustomEditor::MoveViewPixels(std::int32_t OldTop, int OldOffset) {
    // Nothing is painted here: the window paints once when its messages have run, and what
    // waits to be painted moves with the scrolled pixels. A pending full repaint shows the
    // new place anyway.
    if (!HandleAllocated() || FFullRepaintPending) return;
    const int dx = (OldOffset - FHorzOffset) * FCharWidth;
    const int dy = (OldTop - FTopLine) * FLineHeight;
    if (dx == 0 && dy == 0) return;
    // Shifts of a page or more, or in both directions at once, repaint the whole window instead.
    if (std::abs(dx) >= FVisibleColumns * FCharWidth || std::abs(dy) >= FVisibleLines * FLineHeight ||
        (dx != 0 && dy != 0)) {
        InvalidateAll(false);
    } else if (dy != 0) {
        // The strip right of the text moves with its rows: an OnDrawLine handler may show the
        // column cut there. The margin holds nothing to move but bookmark glyphs.
        win::RECT area{FShowBookmarks ? 0 : FLeftMargin, 0, std::max(ClientRect().right, TextRight()),
                       FVisibleLines * FLineHeight};
        win::ScrollWindow(Handle(), 0, dy, &area, &area);
    } else {
        win::RECT area{FLeftMargin, 0, TextRight(), FVisibleLines * FLineHeight};
        win::ScrollWindow(Handle(), dx, 0, &area, &area);
        // A column cut at the right now shows another letter.
        win::RECT cut{TextRight(), 0, ClientRect().right, FVisibleLines * FLineHeight};
        if (cut.right > cut.left) win::InvalidateRect(Handle(), &cut, false);
    }
}

bool TZelCustomEditor::IsCaretVisible() {
    if (FCaretLine < FTopLine || FCaretLine >= FTopLine + FVisibleLines) return false;
    const int screen = CaretScreenColumn();
    // Screen columns are 1-based, so the caret shows when its column lies in FHorzOffset + 1 ..
    // FHorzOffset + FVisibleColumns.
    return screen > FHorzOffset && screen <= FHorzOffset + FVisibleColumns;
}

void TZelCustomEditor::PositionCaret(int ScreenCol) {
    FCaretLine = std::min(FCaretLine, LineCount());
    const int screen = ScreenCol ? ScreenCol : CaretScreenColumn();
    // 32767 places the caret outside the window while it is not in view.
    int x = 32767, y = 32767;
    if (IsCaretVisible()) {
        x = (screen - FHorzOffset - 1) * FCharWidth + FLeftMargin;
        y = (FCaretLine - FTopLine) * FLineHeight;
    }
    if (!HandleAllocated()) return;
    if (Focused() && FCaret->Linked()) {
        const TZelCaretRef& look = FCaret->CaretType();
        const bool wide = look->Shape() == TZelCaretShape::csBlock || look->Shape() == TZelCaretShape::csHalfBlock ||
                          look->Shape() == TZelCaretShape::csHorzLine || look->CaretWidth() > 4;
        // Thin carets go one pixel further left; wide shapes and the off-screen value are left as
        // they are.
        FCaret->SetPosition(wide || x == 32767 ? x : x - 1, y);
    }
    // Posted, not sent, so the status handler runs from the message queue after the current
    // message; Dispatch hands it to DoOnShowStatus.
    win::PostMessage(Handle(), ZM_SHOWSTATUS, static_cast<win::WPARAM>(screen), static_cast<win::LPARAM>(FCaretLine));
}

// --- keyboard ------------------------------------------------------------------------------

void TZelCustomEditor::WMKeyDown(vcl::TMessage& Message) {
    unsigned key = static_cast<unsigned>(Message.WParam);
    if (IsDialogKey(key, Message.LParam)) return;
    const vcl::TShiftState shift = vcl::KeyDataToShiftState(Message.LParam);
    // A key the OnKeyDown handler clears is translated as no key.
    if (DoKeyDown(key, shift)) key = 0;
    // Keys become commands only with a Controller and a nonzero key; otherwise the command is
    // ccNone.
    const std::uint16_t command =
        Controller() && key ? Controller()->EntryCommands().TranslateKey(static_cast<std::uint8_t>(key), shift)
                            : std::uint16_t{ccNone};
    if (IsCommand(command) && ProcessCommand(command, static_cast<std::uint16_t>(key))) {
        // The key was a command: the character it also makes is not typed.
        FSwallowChar = MakesCharacter(key);
        return;
    }
    if (key == win::VK_TAB && FWantTab) {
        InsertTab();
        return;
    }
    if (key == win::VK_RETURN && FWantEnter) {
        NewLine();
        return;
    }
    // The following WM_CHAR is dropped after the first key of a pair and after Backspace; in every
    // other case the flag is cleared.
    FSwallowChar = command == tkFirstOfPair || key == win::VK_BACK;
}

void TZelCustomEditor::WMSysKeyDown(vcl::TMessage& Message) {
    TZelEditBase::WMSysKeyDown(Message);
    const unsigned key = static_cast<unsigned>(Message.WParam);
    if (key == win::VK_TAB || key == win::VK_MENU || !Controller()) return;
    // Alt is added to the shift state. Tab and Alt itself go only to the base class.
    const vcl::TShiftState shift = vcl::KeyDataToShiftState(Message.LParam) | vcl::ssAlt;
    const std::uint16_t command = Controller()->EntryCommands().TranslateKey(static_cast<std::uint8_t>(key), shift);
    if (IsCommand(command)) ProcessCommand(command, static_cast<std::uint16_t>(key));
}

void TZelCustomEditor::WMChar(vcl::TMessage& Message) {
    char ch = static_cast<char>(Message.WParam);
    // One key down makes one character at most: what it swallowed is swallowed once.
    const bool swallow = std::exchange(FSwallowChar, false);
    if (DoKeyPress(ch)) return;
    if (swallow) return;
    // Only characters from 32 up are typed; control characters are left alone.
    if (static_cast<unsigned char>(ch) >= 32) ProcessCommand(ccChar, static_cast<unsigned char>(ch));
}

void TZelCustomEditor::WMGetDlgCode(vcl::TMessage& Message) {
    // At design time the control asks for no keys. Otherwise it takes arrows, all keys and
    // characters, and Tab only when FWantTab.
    if (IsDesigning()) {
        Message.Result = win::DLGC_STATIC;
        return;
    }
    DefaultHandler(Message);
    Message.Result |= win::DLGC_WANTARROWS | win::DLGC_WANTALLKEYS | win::DLGC_WANTCHARS;
    if (FWantTab) Message.Result |= win::DLGC_WANTTAB;
}

void TZelCustomEditor::CMDialogChar(vcl::TMessage& Message) {
    // Alt+Backspace is reported handled and goes no further, to the base class.
    if (Message.WParam == win::VK_BACK && (vcl::KeyDataToShiftState(Message.LParam) & vcl::ssAlt)) {
        Message.Result = 1;
        return;
    }
    TZelEditBase::CMDialogChar(Message);
}

// --- focus ---------------------------------------------------------------------------------

void TZelCustomEditor::WMSetFocus(vcl::TMessage& Message) {
    // The Controller's insert mode is read before the caret takes it, and the caret is linked,
    // sized and placed before it is shown.
    TZelEditBase::WMSetFocus(Message);
    if (IsDesigning()) return;
    if (Controller()) {
        Controller()->EntryCommands().ResetState();
        SetInsertMode(Controller()->InsertMode());
    }
    FCaret->SetLinked(true);
    FCaret->SetCellHeight(FLineHeight);
    FCaret->SetCellWidth(FCharWidth);
    FCaret->SetInsertMode(FInsertMode);
    PositionCaret(0);
    FCaret->SetVisible(true);
    // With FHideSelection the selection appears only with focus, so everything is repainted.
    if (FHideSelection) InvalidateAll(false);
}

void TZelCustomEditor::WMKillFocus(vcl::TMessage& Message) {
    EndDrag();
    FCaret->SetVisible(false);
    FCaret->SetLinked(false);
    if (FHideSelection) InvalidateAll(false);
    // The insert mode goes back to the Controller; WMSetFocus reads it again.
    if (Controller()) Controller()->SetInsertMode(FInsertMode);
    TZelEditBase::WMKillFocus(Message);
}

// --- mouse -----------------------------------------------------------------------------------

void TZelCustomEditor::WMMouseActivate(vcl::TMessage& Message) {
    if (!IsDesigning() && !Focused()) {
        // Clicking an unfocused editor activates it, except that with an error pending the click
        // is also eaten.
        if (Controller() && Controller()->ErrorPending())
            Message.Result = win::MA_NOACTIVATEANDEAT;
        else
            Message.Result = win::MA_ACTIVATE;
        return;
    }
    TZelEditBase::Dispatch(Message);
}

void TZelCustomEditor::WMSetCursor(vcl::TMessage& Message) {
    FOverMargin = false;
    if (!IsDesigning() && reinterpret_cast<win::HWND>(Message.WParam) == Handle() &&
        win::LOWORD(static_cast<std::uintptr_t>(Message.LParam)) == win::HTCLIENT) {
        win::POINT p;
        win::GetCursorPos(&p);
        win::ScreenToClient(Handle(), &p);
        // x up to FLeftMargin, inclusive, counts as margin; FOverMargin then decides whether the
        // next click selects whole lines.
        if (p.x <= FLeftMargin) {
            win::SetCursor(MarginCursor());
            FOverMargin = true;
            Message.Result = 1;
            return;
        }
    }
    TZelEditBase::WMSetCursor(Message);
}

void TZelCustomEditor::HitTest(int X, int Y, std::int32_t& Line, int& Col) {
    const vcl::TRect client = ClientRect();
    std::int64_t line;
    // Above the window gives the line before the top, below it the line after the last visible
    // row, so a drag outside moves one line a step; the result is clamped to 1..LineCount.
    if (Y < 0)
        line = std::int64_t{FTopLine} - 1;
    else if (Y < client.bottom) {
        line = Y / FLineHeight + std::int64_t{FTopLine};
        // The partial row below the last full one counts as that last full row.
        if (Y >= FVisibleLines * FLineHeight) --line;
    } else
        line = std::int64_t{FTopLine} + FVisibleLines;
    Line = static_cast<std::int32_t>(std::clamp<std::int64_t>(line, 1, LineCount()));

    const std::string_view text = LineText(Line);
    // Half a character width rounds to the nearest boundary: width 8, margin 20, X 35, offset 0
    // gives (35 + 4 - 20) / 8 + 1 = 3.
    const int screen = (X + FCharWidth / 2 - FLeftMargin) / FCharWidth + FHorzOffset + 1;
    Col = screen >= 1 ? FList->ColumnToPos(text, screen) : 1;
    if (Col < 1) Col = 1;
    // Unless the caret may pass the end, the column stops one past the line's last character.
    if (!FScrollPastEnd) Col = std::min(Col, static_cast<int>(text.size()) + 1);
    // The last half column before the right edge maps to the last visible column.
    if (X >= TextRight() - FCharWidth / 2 && X < client.right)
        Col = FList->ColumnToPos(text, FHorzOffset + FVisibleColumns);
}

void TZelCustomEditor::WMLButtonDown(vcl::TMessage& Message) {
    TZelEditBase::WMLButtonDown(Message);
    if (!HandleAllocated()) return;
    if (!Focused() && CanFocus()) SetFocus();
    // An empty text starts no drag; otherwise the mouse is captured and a first step taken.
    if (FList->TextSize() == 0 || !HandleAllocated()) return;
    const int x = win::GET_X_LPARAM(Message.LParam), y = win::GET_Y_LPARAM(Message.LParam);
    std::int32_t line;
    int col;
    HitTest(x, y, line, col);
    FDrag = {};
    FDrag.Active = true;
    // A margin drag selects whole lines. With Shift its anchor is the selection end farther from
    // the clicked line, otherwise the clicked line's start.
    FDrag.Margin = FOverMargin || x <= FLeftMargin;
    FDrag.Shift = (Message.WParam & win::MK_SHIFT) != 0;
    if (FDrag.Margin) {
        if (FDrag.Shift) {
            if (line < FSelStart.Line)
                FDrag.AnchorLine = FSelEnd.Line, FDrag.AnchorCol = FSelEnd.Col;
            else
                FDrag.AnchorLine = FSelStart.Line, FDrag.AnchorCol = FSelStart.Col;
        } else {
            FDrag.AnchorLine = line;
            FDrag.AnchorCol = 1;
        }
    }
    win::SetCapture(Handle());
    DragStep(x, y, true);
}

void TZelCustomEditor::WMMouseMove(vcl::TMessage& Message) {
    TZelEditBase::WMMouseMove(Message);
    if (!FDrag.Active || !HandleAllocated()) return;
    const int x = win::GET_X_LPARAM(Message.LParam), y = win::GET_Y_LPARAM(Message.LParam);
    DragStep(x, y, false);
    // Outside the window the selection goes on growing while the mouse stands still.
    const vcl::TRect client = ClientRect();
    // Only rows above or below the window count as outside; each timer tick then takes another
    // step.
    const bool outside = y < 0 || y >= client.bottom;
    if (outside && !FDrag.TimerOn) {
        win::SetTimer(Handle(), AutoScrollTimer, AutoScrollInterval, nullptr);
        FDrag.TimerOn = true;
    } else if (!outside && FDrag.TimerOn) {
        win::KillTimer(Handle(), AutoScrollTimer);
        FDrag.TimerOn = false;
    }
}

void TZelCustomEditor::WMTimer(vcl::TMessage&) {
    // A tick with no active drag stops the timer.
    if (!FDrag.Active) {
        EndDrag();
        return;
    }
    win::POINT p;
    win::GetCursorPos(&p);
    win::ScreenToClient(Handle(), &p);
    FDrag.LastLine = -1; // every tick moves on by a line
    DragStep(p.x, p.y, false);
}

void TZelCustomEditor::WMLButtonUp(vcl::TMessage& Message) {
    EndDrag();
    TZelEditBase::WMLButtonUp(Message);
}

void TZelCustomEditor::EndDrag() {
    // Works with no drag active: it only kills the timer and releases a capture that the drag
    // took.
    const bool wasActive = FDrag.Active;
    FDrag.Active = false;
    if (!HandleAllocated()) return;
    if (FDrag.TimerOn) {
        win::KillTimer(Handle(), AutoScrollTimer);
        FDrag.TimerOn = false;
    }
    if (wasActive && win::GetCapture() == Handle()) win::ReleaseCapture();
}

void TZelCustomEditor::DragStep(int X, int Y, bool First) {
    std::int32_t line;
    int col;
    HitTest(X, Y, line, col);
    // A step landing where the last one did changes nothing; margin drags compare lines only.
    if (!First && line == FDrag.LastLine && (FDrag.Margin || col == FDrag.LastCol)) return;
    FDrag.LastLine = line;
    FDrag.LastCol = col;
    if (FDrag.Margin) {
        // Above the anchor, or with the pointer above the window, the selection ends at the line's
        // start. Below it, it ends at the next line's start, or on the last line after its last
        // character.
        if (line < FDrag.AnchorLine || Y < 0) {
            SetSelection(FDrag.AnchorLine, FDrag.AnchorCol, line, 1, true);
        } else if (line < LineCount()) {
            SetSelection(FDrag.AnchorLine, FDrag.AnchorCol, line + 1, 1, true);
        } else {
            SetSelection(FDrag.AnchorLine, FDrag.AnchorCol, line, static_cast<int>(LineText(line).size()) + 1, true);
        }
    } else {
        // The first step uses Shift to extend or place; later steps always extend.
        MoveCaretTo(line, col, First ? FDrag.Shift : true);
    }
    // Paints at once, so the selection follows the mouse.
    if (HandleAllocated()) Update();
}

void TZelCustomEditor::WMLButtonDblClk(vcl::TMessage& Message) {
    TZelEditBase::WMLButtonDblClk(Message);
    if (!HandleAllocated() || FList->TextSize() == 0) return;
    const int x = win::GET_X_LPARAM(Message.LParam), y = win::GET_Y_LPARAM(Message.LParam);
    std::int32_t line;
    int col;
    HitTest(x, y, line, col);
    const bool shift = (Message.WParam & win::MK_SHIFT) != 0;
    // The margin double click selects paragraphs, the text double click words.
    if (FOverMargin || x <= FLeftMargin)
        MarginDoubleClick(line, shift);
    else
        TextDoubleClick(line, col, shift);
}

void TZelCustomEditor::MarginDoubleClick(std::int32_t Line, bool Shift) {
    std::int32_t offset;
    const std::int32_t para = FList->LineToParaPos(Line, offset);
    const std::int32_t end = ParaLen(para) + 1;
    // With Shift and a selection that lies outside this paragraph, the selection grows to take in
    // the whole paragraph on the side where it lies.
    if (Shift && HasSelection() && !(FSelStart.Para == para && FSelEnd.Para == para)) {
        if (para > FSelStart.Para)
            SetParaSelection(FSelStart.Para, FSelStart.Pos, para, end, true);
        else
            SetParaSelection(para, 1, FSelEnd.Para, FSelEnd.Pos, false);
        return;
    }
    SetParaSelection(para, 1, para, end, true);
}

void TZelCustomEditor::TextDoubleClick(std::int32_t Line, int Col, bool Shift) {
    std::int32_t offset;
    const std::int32_t para = FList->LineToParaPos(Line, offset);
    const std::string_view text = FList->ParaText(para);
    const auto len = static_cast<std::int32_t>(text.size());
    if (len == 0) return;
    // The start position is the click's place in the paragraph, clamped to 1..len.
    std::int32_t i = std::clamp<std::int32_t>(offset + Col, 1, len);
    // The walk goes back over delimiters under the click, then back to the start of the word.
    auto at = [&](std::int32_t p) { return text[static_cast<std::size_t>(p - 1)]; };
    while (i > 1 && IsDelimiter(at(i))) --i;
    while (i > 1 && !IsDelimiter(at(i - 1))) --i;
    // end walks over the word and then over the spaces and tabs after it: in "foo  bar", a click
    // on "foo" selects 1..6.
    std::int32_t end = i;
    while (end <= len && !IsDelimiter(at(end))) ++end;
    while (end <= len && (at(end) == ' ' || at(end) == '\t')) ++end;
    if (!Shift) {
        SetParaSelection(para, i, para, end, true);
        return;
    }
    // With Shift, a selection that starts before the word is stretched to the word's end;
    // otherwise it is stretched back to the word's start.
    if (FSelStart.Para < para || (FSelStart.Para == para && FSelStart.Pos < i))
        SetParaSelection(FSelStart.Para, FSelStart.Pos, para, end, true);
    else
        SetParaSelection(para, i, FSelEnd.Para, FSelEnd.Pos, false);
}

} // namespace editor
