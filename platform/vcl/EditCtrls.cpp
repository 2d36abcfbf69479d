// Edit boxes and memos. The text lives in the control; rows are the lines of the text, or the
// pieces of them that fit the width when the memo wraps words.
#include "vcl/EditCtrls.h"

#include "vcl/StoredControls.h"

#include "rtl/LineSplitter.h"
#include "rtl/ScopeGuards.h"
#include "rtl/SysUtils.h"

#include "vcl/Clipbrd.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace vcl {

using namespace win;

namespace {

// The gap in pixels between the client edge and the text, on the left and the right.
constexpr int kMargin = 2;

// A screen DC with the control's font, for measuring before and after the window exists.
class TMeasureDC {
public:
    // The font is selected on construction, and the old object is restored and the DC released on
    // destruction. Copying is deleted, so the DC is released once.
    explicit TMeasureDC(TFont* Font) : FDC(GetDC(nullptr)), FOld(SelectObject(FDC, Font->Handle())) {}
    ~TMeasureDC() {
        SelectObject(FDC, FOld);
        ReleaseDC(nullptr, FDC);
    }
    TMeasureDC(const TMeasureDC&) = delete;
    TMeasureDC& operator=(const TMeasureDC&) = delete;
    HDC DC() const { return FDC; }

private:
    HDC FDC;
    HGDIOBJ FOld;
};

// Word movement sees blanks, line breaks, punctuation and word characters as separate kinds.
int CharKind(char C) {
    // The unsigned value keeps isalnum defined for bytes above 127, which count as word
    // characters.
    unsigned char u = static_cast<unsigned char>(C);
    // 0 is a blank, 1 a line break, 3 a word character, and 2 anything else. Callers only compare
    // kinds for equality.
    if (C == ' ' || C == '\t') return 0;
    if (C == '\r' || C == '\n') return 1;
    if (std::isalnum(u) || C == '_' || u >= 0x80) return 3;
    return 2;
}

// Lone CR or LF become CR LF, as the multi-line window keeps its text.
std::string NormalizeBreaks(const std::string& S) {
    // Each line that ended with any break gets CR LF. A last line with no break gets none, so the
    // text's final form is kept.
    std::string out;
    out.reserve(S.size());
    rtl::TLineSplitter lines(S);
    for (std::string_view line; lines.Next(line);) {
        out += line;
        if (!lines.Break().empty()) out += "\r\n";
    }
    return out;
}

// Sign-extends a pointer-sized message parameter, so a -1 sent in WParam reads back as -1.
int SignedParam(std::uintptr_t V) { return int(static_cast<std::intptr_t>(V)); }

} // namespace

// --- TCustomEdit ----------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque;
    SetBounds(0, 0, 121, 25);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // The window is made without a caption; the text is held in FBuf.
    Params.Caption.clear();
    Params.ExStyle |= WS_EX_CLIENTEDGE;
    if (FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth) Params.Style |= WS_VSCROLL;
    if (FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth) Params.Style |= WS_HSCROLL;
    // Shows the I-beam pointer over the box.
    Params.WindowClass.hCursor = LoadCursor(nullptr, IDC_IBEAM);
}

std::string TCustomEdit::GetText() { return FBuf; }

// With a window, the text goes through WM_SETTEXT, so WMSetText fills the buffer and sends the
// change notification. Without one, the buffer is set silently.
void TCustomEdit::SetTextValue(const std::string& Value) {
    if (HandleAllocated())
        SendMessage(Handle(), WM_SETTEXT, 0, LPARAM(Value.c_str()));
    else
        SetBuffer(Value, false);
}

std::string TCustomEdit::InCase(const std::string& Value) const {
    switch (FCharCase) {
    case TEditCharCase::ecUpperCase: return rtl::AnsiUpperCase(Value);
    case TEditCharCase::ecLowerCase: return rtl::AnsiLowerCase(Value);
    default: return Value;
    }
}

// The buffer is reset only when the new case actually alters the text. The selection is restored
// afterwards because SetBuffer puts the caret at 0. A change is notified only when a window
// exists.
void TCustomEdit::SetCharCase(TEditCharCase Value) {
    if (Value == FCharCase) return;
    FCharCase = Value;
    std::string turned = InCase(FBuf);
    if (turned == FBuf) return;
    int anchor = FAnchor, caret = FCaret;
    SetBuffer(turned, HandleAllocated());
    SetSel(anchor, caret, false);
}

void TCustomEdit::SetBuffer(const std::string& Value, bool Notify) {
    // Breaks are normalised before the case is applied, and only in a memo. The selection,
    // scrolling and modified flag all start over.
    FBuf = InCase(FMultiLine ? NormalizeBreaks(Value) : Value);
    FAnchor = FCaret = 0;
    FTopRow = FLeftPx = 0;
    FGoalX = -1;
    FModified = false;
    // The rows must be rebuilt before the caret is placed, because its position is read from them.
    Relayout();
    UpdateCaret();
    Invalidate();
    BufferChanged();
    if (Notify) NotifyChange();
}

void TCustomEdit::CMTextChanged(TMessage&) { Invalidate(); }

// A line height of 0 makes LoadMetrics read the new font's height and advance table again. A shown
// caret is remade at the new line height.
void TCustomEdit::CMFontChanged(TMessage& M) {
    TCustomControl::CMFontChanged(M);
    FLineHeight = 0;
    Relayout();
    if (FHasCaret) {
        DestroyCaret();
        CreateCaret(Handle(), nullptr, 1, LineHeight());
        ShowCaret(Handle());
    }
    UpdateCaret();
}

void TCustomEdit::WMSize(TMessage& M) {
    TCustomControl::WMSize(M);
    // A size change caused by UpdateScrollBars showing or hiding a bar is skipped here, so laying
    // out does not run inside itself.
    if (FInScrollBars) return;
    Relayout();
    UpdateCaret();
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::NotifyChange() {
    HWND parent = HandleAllocated() ? GetParent(Handle()) : nullptr;
    // The parent hands the notification back to the control, which then runs OnChange.
    if (parent && TWinControl::FromHandle(parent))
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Handle()), int(EN_CHANGE)), LPARAM(Handle()));
    else
        Change();
}

// --- Geometry -------------------------------------------------------------------------------

RECT TCustomEdit::TextRect() {
    // Without a window, the control's own size is used as the client area.
    RECT r{0, 0, Width(), Height()};
    if (HandleAllocated()) GetClientRect(Handle(), &r);
    r.left += kMargin;
    // The right edge stays at least one pixel past the left, so the text width is never zero or
    // negative. For example, a 117-pixel client area gives 2 to 115.
    r.right = std::max(r.left + 1, r.right - kMargin - FRightSpace);
    r.top += 1;
    return r;
}

void TCustomEdit::SetRightSpace(int Value) {
    Value = std::max(0, Value);
    if (Value == FRightSpace) return;
    FRightSpace = Value;
    Relayout();
    ScrollCaret();
    Invalidate();
}

int TCustomEdit::LineHeight() {
    LoadMetrics();
    return FLineHeight;
}

int TCustomEdit::VisibleRows() {
    RECT r = TextRect();
    // For example, a text area 20 high with 13-pixel lines holds 1 row. The result is never below
    // 1.
    return std::max(1, int((r.bottom - r.top) / LineHeight()));
}

void TCustomEdit::LoadMetrics() {
    // Loaded once per font; a line height of 0 means the metrics are not loaded yet.
    if (FLineHeight > 0) return;
    TMeasureDC m(Font());
    TEXTMETRIC tm{};
    GetTextMetrics(m.DC(), &tm);
    FLineHeight = std::max(1, int(tm.tmHeight));
    FAveCharWidth = std::max(1, int(tm.tmAveCharWidth));
    // Text is as wide as the sum of its characters' advances, so one table serves all measuring.
    GetCharWidth(m.DC(), 0, 255, FAdvance.data());
}

int TCustomEdit::Measure(const char* Text, int Count) {
    LoadMetrics();
    int w = 0;
    // Each byte of the text indexes the 256-entry advance table directly.
    for (int i = 0; i < Count; ++i) w += FAdvance[static_cast<unsigned char>(Text[i])];
    return w;
}

int TCustomEdit::TextWidth(int Start, int Count) { return Measure(FBuf.data() + Start, Count); }

// A single-line box is one row holding all the text. A memo has one row per line, and more where
// word wrap breaks a line.
void TCustomEdit::Relayout() {
    FRows.clear();
    if (!FMultiLine) {
        FRows.push_back({0, int(FBuf.size())});
        FWidest = TextWidth(0, int(FBuf.size()));
    } else {
        FWidest = 0;
        RECT tr = TextRect();
        int avail = tr.right - tr.left;
        rtl::TLineSplitter lines(FBuf);
        // A last line break, or no text at all, leaves an empty row for the caret.
        bool open = true;
        for (std::string_view line; lines.Next(line); open = !lines.Break().empty()) {
            // Offsets come from the string_view's pointer into FBuf, so the splitter must view
            // FBuf itself, not a copy.
            const int lineEnd = int(line.data() - FBuf.data() + line.size());
            int s = int(line.data() - FBuf.data());
            int whole = TextWidth(s, lineEnd - s);
            // Without wrap, the widest line sets the horizontal scroll range. With wrap, FWidest
            // stays 0.
            if (!FWordWrap)
                FWidest = std::max(FWidest, whole);
            else if (whole > avail) {
                // Peels rows off the front of the line while the rest is too wide. The last piece
                // that fits is pushed after the loop.
                while (s < lineEnd && TextWidth(s, lineEnd - s) > avail) {
                    // The longest piece that fits, broken after a blank where there is one.
                    int fit = s + 1;
                    for (int w = TextWidth(s, 1);
                         fit < lineEnd && w + FAdvance[static_cast<unsigned char>(FBuf[std::size_t(fit)])] <= avail;
                         ++fit)
                        w += FAdvance[static_cast<unsigned char>(FBuf[std::size_t(fit)])];
                    // The break goes just after the last blank in the piece that fits, or at the
                    // fit itself when there is none. For example, "hello world" with room for 8
                    // characters fits "hello wo", backs up to after the blank, and gives the row
                    // "hello " and the rest "world".
                    int brk = fit;
                    while (brk > s && FBuf[std::size_t(brk - 1)] != ' ') --brk;
                    if (brk == s) brk = fit;
                    FRows.push_back({s, brk - s});
                    s = brk;
                }
            }
            FRows.push_back({s, lineEnd - s});
        }
        // Adds the empty row at the end of the buffer that the comment above describes.
        if (open) FRows.push_back({int(FBuf.size()), 0});
    }
    // Keeps the top row inside the new row count.
    FTopRow = std::clamp(FTopRow, 0, std::max(0, RowCount() - 1));
    UpdateScrollBars();
}

int TCustomEdit::Clamp(int Pos) const {
    int n = int(FBuf.size());
    Pos = std::clamp(Pos, 0, n);
    // Never between the two characters of a line break.
    if (FMultiLine && Pos > 0 && Pos < n && FBuf[std::size_t(Pos - 1)] == '\r' && FBuf[std::size_t(Pos)] == '\n') --Pos;
    return Pos;
}

int TCustomEdit::RowOf(int Pos) const {
    // Rows are sorted by Start, and the search finds the last row starting at or before Pos. A
    // position equal to the start of a wrapped row belongs to that later row.
    auto it = std::upper_bound(FRows.begin(), FRows.end(), Pos, [](int p, const TRow& r) { return p < r.Start; });
    return std::max(0, int(it - FRows.begin()) - 1);
}

int TCustomEdit::XOf(int Pos) {
    const TRow& r = FRows[std::size_t(RowOf(Pos))];
    // The width from the row's start to Pos, capped at the row's end.
    return TextWidth(r.Start, std::min(Pos, r.Start + r.Length) - r.Start);
}

// Cell: the character whose cell holds X, rather than the boundary nearest to X.
int TCustomEdit::PosAt(int Row, int X, bool Cell) {
    Row = std::clamp(Row, 0, RowCount() - 1);
    const TRow& r = FRows[std::size_t(Row)];
    LoadMetrics();
    int prev = 0;
    for (int k = 1; k <= r.Length; ++k) {
        int w = prev + FAdvance[static_cast<unsigned char>(FBuf[std::size_t(r.Start + k - 1)])];
        // In boundary mode, X lands before a character when it is left of the character's middle.
        // For example, with advances of 6 and 8 the middles are 3 and 10, so X of 0 to 2 gives the
        // row start, 3 to 9 the next position, and 10 or more the row end. In cell mode the limits
        // are 6 and 14.
        if (X < (Cell ? w : (prev + w) / 2)) return r.Start + k - 1;
        prev = w;
    }
    int end = r.Start + r.Length;
    // A wrapped row ends where the next begins; the caret stays on this row before its last blank.
    if (Row + 1 < RowCount() && FRows[std::size_t(Row) + 1].Start == end && end > r.Start) --end;
    return end;
}

int TCustomEdit::PosFromPoint(int X, int Y, bool Cell) {
    RECT tr = TextRect();
    // A Y above the text goes to the row before the top one, which PosAt clamps to 0.
    int row = FTopRow + (Y - tr.top < 0 ? -1 : (Y - tr.top) / LineHeight());
    return PosAt(row, X - tr.left + FLeftPx, Cell);
}

std::pair<int, int> TCustomEdit::WordSpan(int Pos) const {
    int n = int(FBuf.size());
    auto breakAt = [&](int p) { return p < 0 || p >= n || CharKind(FBuf[std::size_t(p)]) == 1; };
    // Past the end of a row the last character of the row is meant.
    if (breakAt(Pos)) {
        // With a break or the buffer's edge on both sides, there is no word, and the span is empty
        // at the clamped position.
        if (breakAt(Pos - 1)) return {Clamp(Pos), Clamp(Pos)};
        --Pos;
    }
    int kind = CharKind(FBuf[std::size_t(Pos)]);
    int s = Pos, e = Pos + 1;
    while (s > 0 && CharKind(FBuf[std::size_t(s - 1)]) == kind) --s;
    while (e < n && CharKind(FBuf[std::size_t(e)]) == kind) ++e;
    return {s, e};
}

std::pair<int, int> TCustomEdit::RowSpan(int Pos) const {
    const TRow& r = FRows[std::size_t(RowOf(Pos))];
    return {r.Start, r.Start + r.Length};
}

std::pair<int, int> TCustomEdit::SpanAt(int X, int Y) {
    int pos = PosFromPoint(X, Y, true);
    // Word selection uses the character under the pointer, so a click on the right half of a
    // letter still picks its word. Row selection uses the nearest boundary.
    if (FSelectUnit == TSelectUnit::Rows) return RowSpan(PosFromPoint(X, Y));
    return WordSpan(pos);
}

// Dragging after a double or triple click keeps the first span and takes in whole spans up to
// the pointer, on either side of it.
void TCustomEdit::ExtendBySpans(int X, int Y) {
    auto [s, e] = SpanAt(X, Y);
    auto [os, oe] = FSelectOrigin;
    // A pointer before the first span keeps that span's end as the anchor and moves the caret
    // back. Otherwise the anchor is the span's start and the caret goes to whichever end lies
    // further on.
    if (s < os)
        SetSel(oe, s);
    else
        SetSel(os, std::max(e, oe));
}

// Moves to the start of the next word. A line break is stepped over whole, CR LF counting as one.
// Otherwise the rest of the current run is skipped, then any blanks. For example, in "ab, cd"
// position 0 goes to 2, and 2 goes to 4.
int TCustomEdit::WordRight(int Pos) const {
    int n = int(FBuf.size());
    if (Pos >= n) return n;
    int kind = CharKind(FBuf[std::size_t(Pos)]);
    if (kind == 1)
        return Clamp(Pos +
                     (FBuf[std::size_t(Pos)] == '\r' && Pos + 1 < n && FBuf[std::size_t(Pos) + 1] == '\n' ? 2 : 1));
    if (kind != 0)
        while (Pos < n && CharKind(FBuf[std::size_t(Pos)]) == kind) ++Pos;
    while (Pos < n && CharKind(FBuf[std::size_t(Pos)]) == 0) ++Pos;
    return Pos;
}

// The mirror of WordRight: it skips blanks to the left, then one line break or one run of a single
// kind.
int TCustomEdit::WordLeft(int Pos) const {
    while (Pos > 0 && CharKind(FBuf[std::size_t(Pos - 1)]) == 0) --Pos;
    if (Pos == 0) return 0;
    int kind = CharKind(FBuf[std::size_t(Pos - 1)]);
    if (kind == 1)
        return Clamp(Pos -
                     (Pos >= 2 && FBuf[std::size_t(Pos - 2)] == '\r' && FBuf[std::size_t(Pos - 1)] == '\n' ? 2 : 1));
    while (Pos > 0 && CharKind(FBuf[std::size_t(Pos - 1)]) == kind) --Pos;
    return Pos;
}

// --- Selection and scrolling ----------------------------------------------------------------

void TCustomEdit::SetSel(int Anchor, int Caret, bool Scroll) {
    Anchor = Clamp(Anchor);
    Caret = Clamp(Caret);
    // An unchanged selection needs no repaint, but the caret is still scrolled into view when
    // asked.
    if (Anchor == FAnchor && Caret == FCaret) {
        if (Scroll) ScrollCaret();
        return;
    }
    FAnchor = Anchor;
    FCaret = Caret;
    if (Scroll) ScrollCaret();
    UpdateCaret();
    Invalidate();
}

// The anchor may lie after the caret when the selection was made backwards.
int TCustomEdit::SelStart() { return std::min(FAnchor, FCaret); }
int TCustomEdit::SelLength() { return std::abs(FCaret - FAnchor); }
void TCustomEdit::SetSelStart(int Value) { SetSel(Value, Value); }
void TCustomEdit::SetSelLength(int Value) {
    int s = SelStart();
    SetSel(s, s + std::max(0, Value));
}
std::string TCustomEdit::SelText() { return FBuf.substr(std::size_t(SelStart()), std::size_t(SelLength())); }
void TCustomEdit::SetSelText(const std::string& Value) { ReplaceSelection(Value, false); }
void TCustomEdit::SelectAll() { SetSel(0, int(FBuf.size()), false); }
void TCustomEdit::ClearSelection() {
    // With a window, clearing goes through WM_CLEAR, which refuses on a read-only box.
    if (HandleAllocated())
        SendMessage(Handle(), WM_CLEAR, 0, 0);
    else if (!FReadOnly)
        ReplaceSelection("", false);
}

// 0, which is also what negative values become, means no limit, because ReplaceSelection applies a
// limit only when it is above 0.
void TCustomEdit::SetMaxLength(int Value) { FMaxLength = std::max(0, Value); }

void TCustomEdit::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    FReadOnly = Value;
    Invalidate();
}

void TCustomEdit::SetHideSelection(bool Value) {
    if (Value == FHideSelection) return;
    FHideSelection = Value;
    Invalidate();
}

// Scrolls only as far as needed vertically. Horizontally it jumps by a quarter of the width. For
// example, with a width of 200, a caret at x = 250 from left 0 moves left to 100, and a caret at
// 90 then moves left to 40.
void TCustomEdit::ScrollCaret() {
    int row = RowOf(FCaret);
    int top = FTopRow;
    int vis = VisibleRows();
    if (row < top)
        top = row;
    else if (row >= top + vis)
        top = row - vis + 1;
    int left = FLeftPx;
    if (!FWordWrap) {
        RECT tr = TextRect();
        int width = tr.right - tr.left;
        int x = XOf(FCaret);
        if (x < left)
            left = std::max(0, x - width / 4);
        else if (x > left + width - 1)
            left = x - width + width / 4;
    }
    ScrollTo(top, left);
}

void TCustomEdit::ScrollTo(int TopRow, int LeftPx) {
    // A single-line box never scrolls vertically. A memo's last page is kept full.
    int maxTop = FMultiLine ? std::max(0, RowCount() - VisibleRows()) : 0;
    TopRow = std::clamp(TopRow, 0, maxTop);
    LeftPx = std::max(0, LeftPx);
    if (TopRow == FTopRow && LeftPx == FLeftPx) return;
    FTopRow = TopRow;
    FLeftPx = LeftPx;
    UpdateScrollBars();
    UpdateCaret();
    Invalidate();
}

void TCustomEdit::UpdateScrollBars() {
    // FInScrollBars guards against running inside itself, and it also tells WMSize to skip the
    // layout.
    if (!HandleAllocated() || FInScrollBars || FScrollBars == TScrollStyle::ssNone) return;
    FInScrollBars = true;
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    if (FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth) {
        si.nMin = 0;
        si.nMax = RowCount() - 1;
        si.nPage = UINT(VisibleRows());
        si.nPos = FTopRow;
        SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
    }
    if (FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth) {
        RECT tr = TextRect();
        si.nMin = 0;
        // With word wrap the range is 0, so the bar is shown disabled (SIF_DISABLENOSCROLL).
        si.nMax = FWordWrap ? 0 : FWidest;
        si.nPage = UINT(std::max(1, int(tr.right - tr.left)));
        si.nPos = FLeftPx;
        SetScrollInfo(Handle(), SB_HORZ, &si, TRUE);
    }
    FInScrollBars = false;
}

void TCustomEdit::UpdateCaret() {
    if (!FHasCaret || !HandleAllocated()) return;
    RECT tr = TextRect();
    int row = RowOf(FCaret);
    // The caret sits at the text's left edge plus the width up to the caret, less the horizontal
    // scroll, on its row counted from the top row.
    SetCaretPos(tr.left + XOf(FCaret) - FLeftPx, tr.top + (row - FTopRow) * LineHeight());
}

// --- Changing the text ----------------------------------------------------------------------

void TCustomEdit::ReplaceSelection(const std::string& Value, bool ByUser) {
    // Only user edits are refused on a read-only box; SetSelText and EM_REPLACESEL still edit it.
    if (ByUser && FReadOnly) {
        MessageBeep(0);
        return;
    }
    std::string text = InCase(Value);
    if (FMultiLine) {
        text = NormalizeBreaks(text);
    } else if (auto br = text.find_first_of("\r\n"); br != std::string::npos) {
        // A single-line box keeps only the part before the first break.
        text.resize(br); // one line only, as pasted into a single-line box
    }
    int s = SelStart();
    int len = SelLength();
    if (FMaxLength > 0) {
        // The room is the limit minus what remains after the selection is removed. For example, a
        // limit of 10, a buffer of 8 and a 3-character selection leave room for 5.
        int room = std::max(0, FMaxLength - (int(FBuf.size()) - len));
        if (int(text.size()) > room) {
            text.resize(std::size_t(room));
            // A cut that would leave a CR without its LF drops the CR as well.
            if (!text.empty() && text.back() == '\r') text.pop_back();
            MessageBeep(0);
        }
    }
    // When nothing is inserted and nothing removed, no change is notified.
    if (text.empty() && len == 0) return;
    FBuf.replace(std::size_t(s), std::size_t(len), text);
    // The selection collapses to just after the inserted text.
    FAnchor = FCaret = s + int(text.size());
    FGoalX = -1;
    FModified = true;
    Relayout();
    ScrollCaret();
    UpdateCaret();
    Invalidate();
    BufferChanged();
    NotifyChange();
}

void TCustomEdit::CopyToClipboard() {
    if (HandleAllocated()) SendMessage(Handle(), WM_COPY, 0, 0);
}
void TCustomEdit::CutToClipboard() {
    if (HandleAllocated()) SendMessage(Handle(), WM_CUT, 0, 0);
}
void TCustomEdit::PasteFromClipboard() {
    if (HandleAllocated()) SendMessage(Handle(), WM_PASTE, 0, 0);
}

// --- Messages -------------------------------------------------------------------------------

void TCustomEdit::Dispatch(TMessage& M) {
    switch (M.Msg) {
    case WM_SETTEXT: WMSetText(M); return;
    case EM_GETSEL: EMGetSel(M); return;
    case EM_SETSEL: EMSetSel(M); return;
    case EM_LINEFROMCHAR: EMLineFromChar(M); return;
    case EM_LINEINDEX: EMLineIndex(M); return;
    case EM_LINELENGTH: EMLineLength(M); return;
    case EM_GETLINECOUNT: EMGetLineCount(M); return;
    case EM_GETFIRSTVISIBLELINE: EMGetFirstVisibleLine(M); return;
    case EM_LINESCROLL: EMLineScroll(M); return;
    case EM_SCROLLCARET: EMScrollCaret(M); return;
    case EM_REPLACESEL: EMReplaceSel(M); return;
    case EM_GETMODIFY: EMGetModify(M); return;
    case EM_SETMODIFY: EMSetModify(M); return;
    case EM_LIMITTEXT: EMLimitText(M); return;
    case EM_SETREADONLY: EMSetReadOnly(M); return;
    case WM_COPY: WMCopy(M); return;
    case WM_CUT: WMCut(M); return;
    case WM_PASTE: WMPaste(M); return;
    case WM_CLEAR: WMClear(M); return;
    case WM_VSCROLL:
    case WM_HSCROLL: WMScroll(M); return;
    case CM_WANTSPECIALKEY: CMWantSpecialKey(M); return;
    case CN_COMMAND: CNCommand(M); return;
    default: TCustomControl::Dispatch(M);
    }
}

void TCustomEdit::WMSetText(TMessage& M) {
    // A null LParam empties the text. Setting text this way always notifies a change.
    SetBuffer(M.LParam ? std::string(reinterpret_cast<const char*>(M.LParam)) : std::string(), true);
    M.Result = TRUE;
}

void TCustomEdit::EMGetSel(TMessage& M) {
    int s = SelStart(), e = s + SelLength();
    if (M.WParam) *reinterpret_cast<DWORD*>(M.WParam) = DWORD(s);
    if (M.LParam) *reinterpret_cast<DWORD*>(M.LParam) = DWORD(e);
    // The packed result stops at 0xFFFF; the pointers in WParam and LParam get the full values.
    M.Result = MAKELRESULT(std::min(s, 0xFFFF), std::min(e, 0xFFFF));
}

void TCustomEdit::EMSetSel(TMessage& M) {
    // A start of -1 removes the selection. Any other negative end selects to the end of the text.
    int s = SignedParam(M.WParam), e = SignedParam(M.LParam);
    if (s == -1)
        s = e = FCaret; // takes the selection away, the caret stays
    else if (e < 0)
        e = int(FBuf.size());
    SetSel(s, e, false);
    M.Result = 0;
}

void TCustomEdit::EMLineFromChar(TMessage& M) {
    int i = SignedParam(M.WParam);
    // -1 or 0xFFFF means the row holding the selection's start.
    M.Result = (i == -1 || i == 0xFFFF) ? RowOf(SelStart()) : RowOf(Clamp(i));
}

void TCustomEdit::EMLineIndex(TMessage& M) {
    int line = SignedParam(M.WParam);
    // -1 or 0xFFFF means the caret's row. A row outside the range answers -1.
    if (line == -1 || line == 0xFFFF) line = RowOf(FCaret);
    M.Result = (line < 0 || line >= RowCount()) ? -1 : FRows[std::size_t(line)].Start;
}

void TCustomEdit::EMLineLength(TMessage& M) {
    int i = SignedParam(M.WParam);
    if (i == -1 || i == 0xFFFF) {
        // The characters of the selection's lines that are not selected.
        int s = SelStart(), e = s + SelLength();
        const TRow& a = FRows[std::size_t(RowOf(s))];
        const TRow& b = FRows[std::size_t(RowOf(e))];
        // For example, a selection from 5 to 12 whose first row starts at 2 and whose last row
        // ends at 20 gives 3 + 8 = 11.
        M.Result = (s - a.Start) + std::max(0, b.Start + b.Length - e);
    } else {
        M.Result = FRows[std::size_t(RowOf(Clamp(i)))].Length;
    }
}

void TCustomEdit::EMGetLineCount(TMessage& M) { M.Result = RowCount(); }

// A single-line box answers the first visible character instead of a row.
void TCustomEdit::EMGetFirstVisibleLine(TMessage& M) { M.Result = FMultiLine ? FTopRow : PosAt(0, FLeftPx); }

void TCustomEdit::EMLineScroll(TMessage& M) {
    if (!FMultiLine) {
        M.Result = FALSE;
        return;
    }
    LoadMetrics();
    // The WParam counts characters at the font's average width. A wrapped memo does not scroll
    // sideways.
    ScrollTo(FTopRow + SignedParam(M.LParam), FWordWrap ? 0 : FLeftPx + SignedParam(M.WParam) * FAveCharWidth);
    M.Result = TRUE;
}

void TCustomEdit::EMScrollCaret(TMessage& M) {
    ScrollCaret();
    M.Result = TRUE;
}

void TCustomEdit::EMReplaceSel(TMessage& M) {
    ReplaceSelection(M.LParam ? std::string(reinterpret_cast<const char*>(M.LParam)) : std::string(), false);
    M.Result = 0;
}

void TCustomEdit::EMGetModify(TMessage& M) { M.Result = FModified; }

void TCustomEdit::EMSetModify(TMessage& M) {
    FModified = M.WParam != 0;
    M.Result = 0;
}

void TCustomEdit::EMLimitText(TMessage& M) {
    SetMaxLength(SignedParam(M.WParam));
    M.Result = 0;
}

void TCustomEdit::EMSetReadOnly(TMessage& M) {
    SetReadOnly(M.WParam != 0);
    M.Result = TRUE;
}

void TCustomEdit::WMCopy(TMessage& M) {
    if (SelLength() > 0) PutClipboardText(Handle(), SelText());
    M.Result = 0;
}

void TCustomEdit::WMCut(TMessage& M) {
    // Nothing leaves the text unless it is on the clipboard.
    if (SelLength() > 0 && !FReadOnly && PutClipboardText(Handle(), SelText()) == TClipboardResult::crOk)
        ReplaceSelection("", true);
    M.Result = 0;
}

void TCustomEdit::WMPaste(TMessage& M) {
    std::string text;
    // Reads the clipboard only when the box is editable, and the paste goes through the user's
    // path, so the case, break and length rules all apply.
    if (!FReadOnly && GetClipboardText(Handle(), text)) ReplaceSelection(text, true);
    M.Result = 0;
}

void TCustomEdit::WMClear(TMessage& M) {
    if (!FReadOnly && SelLength() > 0) ReplaceSelection("", true);
    M.Result = 0;
}

void TCustomEdit::WMScroll(TMessage& M) {
    bool vert = M.Msg == WM_VSCROLL;
    int code = LOWORD(M.WParam);
    // A page is the visible rows vertically, or the text width in pixels horizontally. A line is 1
    // row or 8 pixels.
    int page = vert ? VisibleRows() : std::max(1, int(TextRect().right - TextRect().left));
    int line = vert ? 1 : 8;
    int pos = vert ? FTopRow : FLeftPx;
    switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    // The thumb position is read as a signed 16-bit value.
    case SB_THUMBPOSITION: pos = SHORT(HIWORD(M.WParam)); break;
    case SB_TOP: pos = 0; break;
    // RowCount is more than the range; ScrollTo clamps it down to the last full page.
    case SB_BOTTOM: pos = vert ? RowCount() : pos; break;
    default: break;
    }
    if (vert)
        ScrollTo(pos, FLeftPx);
    else
        ScrollTo(FTopRow, pos);
    M.Result = 0;
}

void TCustomEdit::CMWantSpecialKey(TMessage& M) {
    // A memo keeps Enter for new lines; Escape still reaches the form's Cancel button.
    M.Result = FMultiLine && M.WParam == VK_RETURN;
}

void TCustomEdit::CNCommand(TMessage& M) {
    // The EN_CHANGE that NotifyChange sent to the parent comes back here and runs OnChange.
    if (HIWORD(M.WParam) == EN_CHANGE) Change();
    M.Result = 0;
}

void TCustomEdit::WMGetDlgCode(TMessage& M) { M.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL; }

void TCustomEdit::WMSetFocus(TMessage& M) {
    TCustomControl::WMSetFocus(M);
    if (!HandleAllocated()) return;
    // The caret is made on each focus and destroyed when the focus leaves, since the system keeps
    // a single caret at a time.
    CreateCaret(Handle(), nullptr, 1, LineHeight());
    FHasCaret = true;
    UpdateCaret();
    ShowCaret(Handle());
    // Repaints a selection that may have been hidden while the box was unfocused.
    if (SelLength() > 0) Invalidate();
}

void TCustomEdit::WMKillFocus(TMessage& M) {
    if (FHasCaret) {
        FHasCaret = false;
        DestroyCaret();
    }
    // Losing the focus ends any selection drag in progress.
    FSelecting = false;
    TCustomControl::WMKillFocus(M);
    if (SelLength() > 0 && FHideSelection) Invalidate();
}

// --- Keyboard and mouse ---------------------------------------------------------------------

void TCustomEdit::KeyDown(unsigned& Key, TShiftState Shift) {
    // The base runs first, so a key that OnKeyDown zeroed is not handled here.
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0) return;
    bool shift = Shift & ssShift;
    bool ctrl = Shift & ssCtrl;
    int n = int(FBuf.size());
    int s = SelStart(), e = s + SelLength();
    // With Shift held, the anchor stays and the selection grows. KeepGoal is for moves up and
    // down, which must keep the remembered column.
    auto moveTo = [&](int Pos, bool KeepGoal = false) {
        if (!KeepGoal) FGoalX = -1;
        SetSel(shift ? FAnchor : Pos, Pos);
    };
    // In a memo, a CR LF pair is stepped over as one.
    auto step = [&](int Pos, int Dir) {
        if (Dir < 0)
            return Clamp(Pos - ((Pos >= 2 && FBuf[std::size_t(Pos - 2)] == '\r' && FBuf[std::size_t(Pos - 1)] == '\n' &&
                                 FMultiLine)
                                    ? 2
                                    : 1));
        return Clamp(
            Pos + ((Pos + 1 < n && FBuf[std::size_t(Pos)] == '\r' && FBuf[std::size_t(Pos) + 1] == '\n' && FMultiLine)
                       ? 2
                       : 1));
    };
    // The goal column stays through a series of moves up and down, so passing a short row does not
    // lose the column. moveTo would clear it, so it is put back afterwards.
    auto vertical = [&](int Rows) {
        if (FGoalX < 0) FGoalX = XOf(FCaret);
        int goal = FGoalX;
        moveTo(PosAt(RowOf(FCaret) + Rows, goal), true);
        FGoalX = goal;
    };
    switch (Key) {
    case VK_LEFT:
        // Without Shift, a selection collapses to its start before any stepping.
        if (ctrl)
            moveTo(WordLeft(FCaret));
        else if (!shift && s != e)
            moveTo(s);
        else
            moveTo(step(FCaret, -1));
        break;
    case VK_RIGHT:
        if (ctrl)
            moveTo(WordRight(FCaret));
        else if (!shift && s != e)
            moveTo(e);
        else
            moveTo(step(FCaret, 1));
        break;
    case VK_UP:
        if (FMultiLine)
            vertical(-1);
        else
            moveTo(step(FCaret, -1));
        break;
    case VK_DOWN:
        if (FMultiLine)
            vertical(1);
        else
            moveTo(step(FCaret, 1));
        break;
    case VK_PRIOR:
        if (FMultiLine) vertical(-VisibleRows());
        break;
    case VK_NEXT:
        if (FMultiLine) vertical(VisibleRows());
        break;
    case VK_HOME: moveTo(ctrl ? 0 : FRows[std::size_t(RowOf(FCaret))].Start); break;
    case VK_END: {
        if (ctrl) {
            moveTo(n);
            break;
        }
        int row = RowOf(FCaret);
        // A very large X makes PosAt return the row's end, which on a wrapped row is just before
        // its last blank.
        moveTo(PosAt(row, 1 << 28));
        break;
    }
    case VK_DELETE:
        if (shift)
            SendMessage(Handle(), WM_CUT, 0, 0);
        else if (FReadOnly)
            MessageBeep(0);
        else {
            // With no selection, the next character, or the whole CR LF pair, is selected so that
            // the replace removes it.
            if (s == e) SetSel(s, step(s, 1), false);
            ReplaceSelection("", true);
        }
        break;
    case VK_INSERT:
        if (ctrl)
            SendMessage(Handle(), WM_COPY, 0, 0);
        else if (shift)
            SendMessage(Handle(), WM_PASTE, 0, 0);
        break;
    default:
        if (ctrl && !shift && (Key == 'C' || Key == 'X' || Key == 'V')) {
            SendMessage(Handle(), Key == 'C' ? WM_COPY : Key == 'X' ? WM_CUT : WM_PASTE, 0, 0);
            break;
        }
        // Other keys are left unhandled, and Key is kept for the rest of the chain.
        return;
    }
    // Handled keys are zeroed so nothing else acts on them.
    Key = 0;
}

void TCustomEdit::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    if (Key == 0) return;
    unsigned char k = static_cast<unsigned char>(Key);
    if (k == '\b') {
        if (FReadOnly)
            MessageBeep(0);
        else {
            int s = SelStart();
            if (SelLength() == 0 && s > 0) {
                // Backspace after a CR LF removes both characters.
                int back =
                    (FMultiLine && s >= 2 && FBuf[std::size_t(s - 2)] == '\r' && FBuf[std::size_t(s - 1)] == '\n') ? 2
                                                                                                                   : 1;
                SetSel(s - back, s, false);
            }
            ReplaceSelection("", true);
        }
    } else if (k == '\r') {
        // A single-line box leaves Enter unhandled, so it can reach the form's default button.
        if (FMultiLine)
            ReplaceSelection("\r\n", true);
        else
            return;
    } else if (k >= 32 && k != 127) {
        ReplaceSelection(std::string(1, Key), true);
    } else {
        return;
    }
    Key = 0;
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft) return;
    if (CanFocus() && !Focused()) SetFocus();
    FGoalX = -1;
    FSelecting = true;
    // Takes the press in screen coordinates to compare with the next press. X and Y are used for
    // text positions.
    DWORD pos = GetMessagePos();
    POINT at{GET_X_LPARAM(LPARAM(pos)), GET_Y_LPARAM(LPARAM(pos))};
    if (Shift & ssDouble) {
        FDoubleClicked = true;
        FDoubleClickTime = GetMessageTime();
        FDoubleClickPos = at;
        FSelectUnit = TSelectUnit::Words;
    } else {
        // A third press soon after a double click, where it was, takes in the row.
        bool third = FDoubleClicked && FMultiLine && GetMessageTime() - FDoubleClickTime <= GetDoubleClickTime() &&
                     std::abs(at.x - FDoubleClickPos.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                     std::abs(at.y - FDoubleClickPos.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        FDoubleClicked = false;
        FSelectUnit = third ? TSelectUnit::Rows : TSelectUnit::Chars;
    }
    if (FSelectUnit == TSelectUnit::Chars) {
        int p = PosFromPoint(X, Y);
        // Shift-click extends the selection from the existing anchor.
        SetSel((Shift & ssShift) ? FAnchor : p, p);
        return;
    }
    // The span clicked becomes the origin that ExtendBySpans keeps while dragging.
    FSelectOrigin = SpanAt(X, Y);
    SetSel(FSelectOrigin.first, FSelectOrigin.second);
}

void TCustomEdit::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FSelecting) return;
    if (FSelectUnit == TSelectUnit::Chars)
        SetSel(FAnchor, PosFromPoint(X, Y));
    else
        ExtendBySpans(X, Y);
}

void TCustomEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == TMouseButton::mbLeft && FSelecting) {
        FSelecting = false;
        if (FSelectUnit == TSelectUnit::Chars)
            SetSel(FAnchor, PosFromPoint(X, Y));
        else
            ExtendBySpans(X, Y);
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// --- Painting -------------------------------------------------------------------------------

void TCustomEdit::Paint() {
    HDC dc = Canvas()->Handle();
    RECT client = ClientRect();
    // The whole client area is filled with the control's colour on every paint.
    HBRUSH back = CreateSolidBrush(ColorToRGB(Color()));
    win::FillRect(dc, &client, back);
    DeleteObject(back);
    SelectObject(dc, Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    RECT tr = TextRect();
    int lh = LineHeight();
    int s = SelStart(), e = s + SelLength();
    // The selection is hidden when the box is unfocused and HideSelection is set.
    bool showSel = s != e && (Focused() || !FHideSelection);
    COLORREF text = ColorToRGB(Enabled() ? Font()->Color() : clGrayText);
    int saved = SaveDC(dc);
    // Clips to the space between the margins, so text scrolled sideways does not draw over them.
    IntersectClipRect(dc, tr.left, 0, tr.right, client.bottom);
    for (int row = FTopRow, y = tr.top; row < RowCount() && y < client.bottom; ++row, y += lh) {
        const TRow& r = FRows[std::size_t(row)];
        int x0 = tr.left - FLeftPx;
        // The selection is clipped to the row. Each row is drawn as up to three runs: before the
        // selection, selected, and after it.
        int a = std::clamp(s, r.Start, r.Start + r.Length);
        int b = std::clamp(e, r.Start, r.Start + r.Length);
        // With no selection shown, the whole row is drawn in the first run.
        if (!showSel) a = b = r.Start + r.Length;
        const char* base = FBuf.data();
        SetTextColor(dc, text);
        TextOut(dc, x0, y, base + r.Start, a - r.Start);
        int xa = x0 + TextWidth(r.Start, a - r.Start);
        int xb = x0 + TextWidth(r.Start, b - r.Start);
        if (b > a) {
            RECT hl{xa, y, xb, y + lh};
            HBRUSH brush = CreateSolidBrush(ColorToRGB(clHighlight));
            win::FillRect(dc, &hl, brush);
            DeleteObject(brush);
            SetTextColor(dc, ColorToRGB(clHighlightText));
            TextOut(dc, xa, y, base + a, b - a);
            SetTextColor(dc, text);
        }
        TextOut(dc, xb, y, base + b, r.Start + r.Length - b);
    }
    RestoreDC(dc, saved);
}

// --- TCustomMemo ----------------------------------------------------------------------------

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner) {
    FMultiLine = true;
    FWordWrap = true;
    SetBounds(0, 0, 185, 89);
    // Edits made through Lines are pushed into the control's text.
    FLines.OnChange = [this](rtl::TStringList&) { LinesChanged(); };
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
    if (Value == FScrollBars) return;
    FScrollBars = Value;
    // The scroll bars are window styles set in CreateParams, so the window must be made again.
    if (HandleAllocated()) RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    Relayout();
    Invalidate();
}

void TCustomMemo::BufferChanged() {
    // FSyncing stops the two directions from feeding each other: Lines.SetText fires OnChange,
    // LinesChanged sees the flag and returns, and the scope guard clears the flag even on an
    // exception.
    if (FSyncing) return;
    FSyncing = true;
    rtl::TScopeExit synced([this] { FSyncing = false; });
    FLines.SetText(Buffer());
}

void TCustomMemo::LinesChanged() {
    if (FSyncing) return;
    std::string text = FLines.Text();
    // The window's text has no break after its last line.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    {
        FSyncing = true;
        rtl::TScopeExit synced([this] { FSyncing = false; });
        SetTextValue(text);
    }
    // Marks the text as changed once the syncing flag is cleared.
    Perform(CM_TEXTCHANGED, 0, 0);
}

namespace {

// The properties stored forms keep of edit boxes.
struct TEditRegistration {
    // A static object runs this when the module loads, adding the edit box and memo with the
    // properties stored forms read and write.
    TEditRegistration() {
        using E = TEdit;
        RegisterClass<E>(
            "TEdit", "",
            With<E>(TextControlProperties<E>(),
                    {
                        EnumProperty<E>("CharCase", &E::CharCase, &E::SetCharCase,
                                        {"ecNormal", "ecUpperCase", "ecLowerCase"})
                            .WithDefault(0),
                        BooleanProperty<E>("HideSelection", &E::HideSelection, &E::SetHideSelection).WithDefault(1),
                        IntegerProperty<E>("MaxLength", &E::MaxLength, &E::SetMaxLength).WithDefault(0),
                        BooleanProperty<E>("ReadOnly", &E::ReadOnly, &E::SetReadOnly).WithDefault(0),
                        StringProperty<E>("Text", &E::Text, &E::SetText),
                        EventProperty<E>("OnChange", &E::OnChange),
                    }));
        using M = TMemo;
        RegisterClass<M>("TMemo", "",
                         With<M>(TextControlProperties<M>(),
                                 {
                                     StringsProperty<M>("Lines", &M::Lines),
                                     IntegerProperty<M>("MaxLength", &M::MaxLength, &M::SetMaxLength).WithDefault(0),
                                     BooleanProperty<M>("ReadOnly", &M::ReadOnly, &M::SetReadOnly).WithDefault(0),
                                     EnumProperty<M>("ScrollBars", &M::ScrollBars, &M::SetScrollBars,
                                                     {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"})
                                         .WithDefault(0),
                                     BooleanProperty<M>("WordWrap", &M::WordWrap, &M::SetWordWrap).WithDefault(1),
                                     EventProperty<M>("OnChange", &M::OnChange),
                                 }));
    }
} editRegistration;

} // namespace

} // namespace vcl
