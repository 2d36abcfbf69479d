/*
 * Draws and edits one TEditBuffer at a time as a Win32 control. Each buffer shown gets a
 * TColouring that caches the syntax state each line starts in, along with the horizontal offset. A
 * subscription to the buffer splices that cache on every edit and, for the shown buffer, repaints
 * the rows the edit touched. Keys, mouse and scroll messages change the cursor, top line or text
 * through MoveTo, Edit and ScrollTo, and each of these ends in Sync. Sync compares the buffer with
 * what was last shown, repaints only the difference, and moves the caret and scroll bars.
 */
#include "ide/CodeView.h"

#include "ide/Ide.h"

#include "rtl/ScopeGuards.h"
#include "pascal/SyntaxColour.h"
#include "vcl/Forms.h"

#include <algorithm>
#include <cctype>

namespace ide {

using namespace vcl;

// The start state of each line's colouring, known up to a line; an edit forgets what follows it.
struct TCodeView::TColouring {
    // Weak, so the cache does not keep a closed buffer alive; ShowBuffer drops entries whose
    // buffer has expired.
    std::weak_ptr<TEditBuffer> Buffer;
    // The subscription id that the destructor passes back to Unsubscribe.
    int Listener = 0;
    std::vector<pascal::TSyntaxState> States{1};
    int ValidTo = 1; // States[0 .. ValidTo - 1] hold the start states of lines 1 .. ValidTo
    int Left = 0;    // the first display column shown

    pascal::TSyntaxState StateOf(const TEditBuffer& b, int line) {
        line = std::clamp(line, 1, b.LinesInBuffer());
        // Only grows; Splice is what removes entries when lines go.
        if (States.size() < static_cast<std::size_t>(b.LinesInBuffer()))
            States.resize(static_cast<std::size_t>(b.LinesInBuffer()));
        for (; ValidTo < line; ++ValidTo) {
            pascal::TSyntaxState s = States[static_cast<std::size_t>(ValidTo - 1)];
            pascal::ColourLine(b.Line(ValidTo), s);
            States[static_cast<std::size_t>(ValidTo)] = s;
        }
        return States[static_cast<std::size_t>(line - 1)];
    }

    void Splice(const TTextChange& c) {
        // The start states of lines First + 1 .. OldLast go; NewLast - First new lines come.
        auto at = States.begin() + std::min<std::ptrdiff_t>(c.First, std::ssize(States));
        auto gone = std::min<std::ptrdiff_t>(c.OldLast - c.First, States.end() - at);
        at = States.erase(at, at + gone);
        States.insert(at, static_cast<std::size_t>(c.NewLast - c.First), pascal::TSyntaxState{});
        // Line First's own start state lies before the change and stays good; later lines are
        // recomputed on demand by StateOf.
        ValidTo = std::min(ValidTo, c.First);
    }
};

TCodeView::TCodeView(TComponent* AOwner, TIde& ide) : TCustomControl(AOwner), FIde(ide) {
    SetName("CodeView");
    SetColor(clWindow);
    SetTabStop(true);
    pascal::ReadIDEHighlight();
    std::string face = ide.EditorParamStr("FontName");
    int size = ide.EditorParamInt("FontSize");
    Font()->SetName(face.empty() ? "Courier New" : face);
    Font()->SetSize(size > 0 ? size : 10);
    int tab = ide.EditorParamInt("TabRack");
    // A tab width outside 1 to 32 in the editor settings falls back to 8.
    FTabWidth = tab > 0 && tab <= 32 ? tab : 8;
}

TCodeView::~TCodeView() {
    // Each listener captures this view and its colouring, so it must be removed from every buffer
    // still alive.
    for (auto& [key, c] : FColourings)
        if (auto b = c->Buffer.lock()) b->Unsubscribe(c->Listener);
}

void TCodeView::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // UpdateBars sets the ranges of both bars.
    Params.Style |= win::WS_VSCROLL | win::WS_HSCROLL;
}

void TCodeView::Metrics() {
    // The editor font is fixed for the view's life: measured once.
    if (FMeasured) return;
    Canvas()->SetFont(Font());
    // Clamped to 1 because VisibleRows, PosAt and the scrolling code divide by these.
    FLineHeight = std::max(1, Canvas()->TextHeight("Wg"));
    FCharWidth = std::max(1, Canvas()->TextWidth("W"));
    FMeasured = true;
}

int TCodeView::VisibleRows() {
    Metrics();
    // Example: a client 100 pixels high with 16-pixel lines shows 6 whole rows; a client too small
    // for one still reports 1.
    return std::max(1, ClientHeight() / FLineHeight);
}

int TCodeView::VisibleColumns() {
    Metrics();
    return std::max(1, (ClientWidth() - Margin) / FCharWidth);
}

void TCodeView::ShowBuffer(const std::shared_ptr<TEditBuffer>& buffer) {
    // Returns before Sync, so showing the same buffer again has no effect.
    if (buffer == FBuffer) return;
    // Colourings of closed buffers go.
    for (auto it = FColourings.begin(); it != FColourings.end();)
        it = it->second->Buffer.expired() ? FColourings.erase(it) : std::next(it);
    FBuffer = buffer;
    FColouring = nullptr;
    // These belong to the old buffer: the column that up and down keep, and any pending scroll to
    // an outside edit.
    FWantedColumn = -1;
    FExternalLine = 0;
    if (buffer) {
        // The map is keyed by address, and the pruning above runs first, so a new buffer reusing a
        // closed buffer's address gets a fresh colouring rather than stale states.
        auto& c = FColourings[buffer.get()];
        // A colouring is made once per buffer, so switching back keeps its cached states and
        // horizontal offset.
        if (!c) {
            c = std::make_unique<TColouring>();
            c->Buffer = buffer;
            TColouring* raw = c.get();
            // The listener splices the cache on every change, shown or not, so the states stay
            // aligned with the lines; only the shown buffer repaints. The unique_ptr keeps raw
            // stable while the map changes.
            c->Listener = buffer->Subscribe([this, raw](const TTextChange& change) {
                raw->Splice(change);
                if (FColouring == raw) Changed(change);
            });
        }
        FColouring = c.get();
    }
    Invalidate();
    Sync();
}

void TCodeView::Changed(const TTextChange& change) {
    if (!FBuffer) return;
    // Only the first outside edit since the last Sync is remembered; edits made through Edit set
    // FEditing and are not scrolled to.
    if (!FEditing && !FExternalLine) FExternalLine = change.First;
    // One line changed: the rows after it keep their colours unless the state it ends in moved;
    // a change of the number of lines moves every row below it.
    int last = change.NewLast;
    if (change.OldLast != change.NewLast) {
        last = FBuffer->TopLine() + VisibleRows();
    } else if (change.First < FBuffer->LinesInBuffer() && std::ssize(FColouring->States) > change.First &&
               change.First >= FBuffer->TopLine() - 1 && change.First < FBuffer->TopLine() + VisibleRows()) {
        pascal::TSyntaxState before = FColouring->States[static_cast<std::size_t>(change.First)];
        if (!(FColouring->StateOf(*FBuffer, change.First + 1) == before)) last = FBuffer->TopLine() + VisibleRows();
    }
    InvalidateLines(change.First, last);
}

void TCodeView::InvalidateLines(int first, int last) {
    // Before the window exists there is nothing to invalidate; its first paint draws everything.
    if (!HandleAllocated() || !FBuffer) return;
    int top = FBuffer->TopLine();
    int rows = VisibleRows();
    first = std::max(first, top);
    last = std::min(last, top + rows);
    if (first > last) return;
    win::RECT r{0, (first - top) * FLineHeight, ClientWidth(), (last - top + 1) * FLineHeight};
    win::InvalidateRect(Handle(), &r, false);
}

// Character columns count from 1 and display columns from 0; each column past the line's end
// counts as one cell. Example with tab width 8 for a tab followed by "ab": column 3 gives 9, and
// column 6 gives 10 plus 2 past the end, 12.
int TCodeView::DisplayCol(int line, int col) const {
    const std::string& text = FBuffer->Line(line);
    int d = 0;
    int n = std::min(col - 1, static_cast<int>(text.size()));
    for (int i = 0; i < n; ++i) d = text[static_cast<std::size_t>(i)] == '\t' ? (d / FTabWidth + 1) * FTabWidth : d + 1;
    return d + std::max(0, col - 1 - n);
}

int TCodeView::ColAtDisplay(int line, int display) const {
    // The first column that starts at or after the display column; past the line's end the
    // caret goes on into the blank space, as the IDE's editor lets it.
    const std::string& text = FBuffer->Line(line);
    int d = 0;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        // A display column inside a tab maps to the character after it: for a tab followed by
        // "ab", display 4 gives column 2. Past the end, display 12 gives 3 + 1 + 2 = 6, the
        // inverse of DisplayCol.
        if (d >= display) return i + 1;
        d = text[static_cast<std::size_t>(i)] == '\t' ? (d / FTabWidth + 1) * FTabWidth : d + 1;
    }
    return static_cast<int>(text.size()) + 1 + std::max(0, display - d);
}

TPoint TCodeView::PointOf(TTextPos pos) {
    Metrics();
    // Works with no buffer or colouring, as PlaceCaret needs.
    int top = FBuffer ? FBuffer->TopLine() : 1;
    int left = FColouring ? FColouring->Left : 0;
    int d = FBuffer ? DisplayCol(pos.Line, pos.Col) : 0;
    return {Margin + (d - left) * FCharWidth, (pos.Line - top) * FLineHeight};
}

TTextPos TCodeView::PosAt(int x, int y) {
    if (!FBuffer) return {};
    Metrics();
    // Floor division, so a point above the client while dragging maps to a row above: y = -1 gives
    // row -1, and y = -17 with 16-pixel rows gives -2. The line is then clamped into the buffer.
    int row = y < 0 ? -1 - (-y - 1) / FLineHeight : y / FLineHeight;
    int line = std::clamp(FBuffer->TopLine() + row, 1, FBuffer->LinesInBuffer());
    // The nearest boundary between two cells.
    int display = FColouring->Left + std::max(0, (x - Margin + FCharWidth / 2) / FCharWidth);
    // Example with 8-pixel cells: x = Margin + 11 rounds to display 1 past the offset, and x =
    // Margin + 12 to display 2; points left of the margin give the offset column itself.
    return {line, ColAtDisplay(line, display)};
}

// --- painting

void TCodeView::Paint() {
    PaintRows();
    // Until the first paint a focused caret is only created, not shown (see WM_SETFOCUS), so the
    // paint does not draw over it.
    FPainted = true;
    if (FCaretPending && FHasCaret) {
        FCaretPending = false;
        win::ShowCaret(Handle());
    }
}

void TCodeView::PaintRows() {
    TCanvas* c = Canvas();
    c->SetFont(Font());
    Metrics();
    const pascal::TSyntaxAttr plain = pascal::FindAttribute('d');
    // The region saved in WM_PAINT is used once and then cleared, so a paint with no saved
    // rectangle redraws the whole client.
    win::RECT clip = FPaintRect;
    FPaintRect = {0, 0, 0, 0};
    if (clip.bottom <= clip.top) clip = {0, 0, ClientWidth(), ClientHeight()};
    if (!FBuffer) {
        c->Brush()->SetColor(plain.BackColor);
        c->FillRect(ClientRect());
        return;
    }
    int top = FBuffer->TopLine();
    int firstRow = std::max(0, static_cast<int>(clip.top) / FLineHeight);
    // The last, partly visible row is drawn too, and rows past the buffer's end are filled with
    // the plain background.
    int lastRow = std::min(ClientHeight(), static_cast<int>(clip.bottom)) / FLineHeight;
    for (int row = firstRow; row <= lastRow; ++row) {
        int line = top + row;
        if (line <= FBuffer->LinesInBuffer()) {
            DrawLine(line, row * FLineHeight);
        } else {
            c->Brush()->SetColor(plain.BackColor);
            c->FillRect(Rect(0, row * FLineHeight, ClientWidth(), (row + 1) * FLineHeight));
        }
    }
}

void TCodeView::DrawLine(int line, int y) {
    TCanvas* c = Canvas();
    const std::string& text = FBuffer->Line(line);
    // The cached start state lets any single line be coloured on its own; the codes hold one entry
    // per character of the text.
    pascal::TSyntaxState state = FColouring->StateOf(*FBuffer, line);
    std::string codes = pascal::ColourLine(text, state);
    // Tabs run to their stops; each display cell keeps its character's code.
    std::string shown, cells;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t') {
            // Example with tab width 4: the text a, tab, b shows as "a   b", and the three blank
            // cells take the tab's code.
            std::size_t to =
                (shown.size() / static_cast<std::size_t>(FTabWidth) + 1) * static_cast<std::size_t>(FTabWidth);
            cells.append(to - shown.size(), codes[i]);
            shown.append(to - shown.size(), ' ');
        } else {
            shown += text[i];
            cells += codes[i];
        }
    }
    // The selection's cells, the line break one cell past the text.
    int selFrom = -1, selTo = -1;
    if (FBuffer->HasSelection()) {
        TTextPos s = FBuffer->SelStart(), e = FBuffer->SelEnd();
        // Middle lines of the selection are selected from display 0 through the line break cell;
        // the first and last lines start and stop at their own columns.
        if (line >= s.Line && line <= e.Line) {
            selFrom = line == s.Line ? DisplayCol(line, s.Col) : 0;
            selTo = line == e.Line ? DisplayCol(line, e.Col) : static_cast<int>(shown.size()) + 1;
        }
    }
    const int left = FColouring->Left;
    // Two extra cells, so a partly visible cell at the right edge is drawn.
    const int columns = (ClientWidth() - Margin) / FCharWidth + 2;
    const pascal::TSyntaxAttr plain = pascal::FindAttribute('d');
    const pascal::TSyntaxAttr selected = pascal::FindAttribute('h');
    c->Brush()->SetColor(plain.BackColor);
    c->FillRect(Rect(0, y, ClientWidth(), y + FLineHeight));
    if (selFrom >= 0 && selTo > selFrom) {
        // Text cells paint their own selected background below, so this fills only the part past
        // the text, such as the line break cell: for a 5-character line selected to its end, cells
        // 5 to 6. x0 is clamped to 0 when scrolled sideways.
        int x0 = Margin + (std::max(selFrom, static_cast<int>(shown.size())) - left) * FCharWidth;
        int x1 = Margin + (selTo - left) * FCharWidth;
        if (x1 > x0) {
            c->Brush()->SetColor(selected.BackColor);
            c->FillRect(Rect(std::max(x0, 0), y, x1, y + FLineHeight));
        }
    }
    const int first = std::max(left, 0), last = std::min<int>(static_cast<int>(shown.size()), left + columns);
    // Draws each run of cells sharing a code and a selected state with one TextOut.
    for (int i = first; i < last;) {
        bool inSel = i >= selFrom && i < selTo;
        int j = i + 1;
        while (j < last && cells[static_cast<std::size_t>(j)] == cells[static_cast<std::size_t>(i)] &&
               (j >= selFrom && j < selTo) == inSel)
            ++j;
        pascal::TSyntaxAttr a = pascal::FindAttribute(cells[static_cast<std::size_t>(i)]);
        c->Font()->SetColor(inSel ? selected.FontColor : a.FontColor);
        c->Font()->SetStyle(a.Style);
        c->Brush()->SetColor(inSel ? selected.BackColor : a.BackColor);
        c->TextOut(Margin + (i - left) * FCharWidth, y,
                   shown.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(j - i)));
        i = j;
    }
    // Resets the style so later drawing on the canvas does not inherit the last run's style.
    c->Font()->SetStyle(0);
}

// --- keeping up with the buffer

void TCodeView::Sync() {
    // With no buffer, this acts only on the first call after a buffer was shown.
    if (!FBuffer) {
        if (FShownBuffer) {
            FShownBuffer = nullptr;
            Invalidate();
            UpdateBars();
            PlaceCaret();
            if (OnStateChange) OnStateChange();
        }
        return;
    }
    TEditBuffer& b = *FBuffer;
    int rows = VisibleRows();
    int top = b.TopLine();
    // An edit made elsewhere (a tool's writer) comes into sight when none of it shows.
    if (FExternalLine) {
        if (FExternalLine < top || FExternalLine >= top + rows) top = std::max(1, FExternalLine - rows / 3);
        FExternalLine = 0;
    }
    // A cursor moved elsewhere (a search's Goto, an expert's insertion) shows in the middle, as
    // the IDE's editor does.
    TTextPos cursor = b.Cursor();
    if (cursor != FShownCursor || FShownBuffer != &b) {
        if (cursor.Line < top || cursor.Line >= top + rows) top = std::max(1, cursor.Line - rows / 2);
    }
    // A top past the last line comes back to it.
    top = std::clamp(top, 1, b.LinesInBuffer());
    if (top != b.TopLine()) b.SetTopLine(top);
    // A new buffer or a scroll repaints everything; otherwise only the selection's rows can have
    // changed.
    if (FShownBuffer != &b || top != FShownTop || FColouring->Left != FShownLeft) {
        Invalidate();
    } else if (cursor != FShownCursor || b.Anchor() != FShownAnchor) {
        // The rows of the selection as it was and as it is.
        bool had = FShownAnchor != FShownCursor, has = b.HasSelection();
        if (had || has) {
            int lo = std::min({had ? std::min(FShownAnchor.Line, FShownCursor.Line) : cursor.Line,
                               has ? b.SelStart().Line : cursor.Line});
            int hi = std::max({had ? std::max(FShownAnchor.Line, FShownCursor.Line) : cursor.Line,
                               has ? b.SelEnd().Line : cursor.Line});
            InvalidateLines(lo, hi);
        }
    }
    // OnStateChange fires for a new buffer, a cursor move, an edit (a new version) or a change of
    // the modified flag.
    bool state =
        FShownBuffer != &b || cursor != FShownCursor || b.Version() != FShownVersion || b.Modified() != FShownModified;
    if (FShownBuffer != &b || b.LinesInBuffer() != FShownLines || b.LongestLine() != FShownLongest ||
        top != FShownTop || FColouring->Left != FShownLeft)
        UpdateBars();
    // Recording what was shown makes a second Sync with nothing changed do no more than place the
    // caret.
    FShownBuffer = &b;
    FShownTop = top;
    FShownLeft = FColouring->Left;
    FShownCursor = cursor;
    FShownAnchor = b.Anchor();
    FShownVersion = b.Version();
    FShownModified = b.Modified();
    FShownLines = b.LinesInBuffer();
    FShownLongest = b.LongestLine();
    PlaceCaret();
    if (state && OnStateChange) OnStateChange();
}

void TCodeView::UpdateBars() {
    if (!HandleAllocated()) return;
    win::SCROLLINFO v;
    // SIF_DISABLENOSCROLL keeps a bar shown but disabled when everything fits, so the client size
    // does not change with the content.
    v.fMask = win::SIF_RANGE | win::SIF_PAGE | win::SIF_POS | win::SIF_DISABLENOSCROLL;
    v.nMin = 0;
    v.nMax = FBuffer ? FBuffer->LinesInBuffer() - 1 : 0;
    v.nPage = static_cast<win::UINT>(VisibleRows());
    v.nPos = FBuffer ? FBuffer->TopLine() - 1 : 0;
    win::SetScrollInfo(Handle(), win::SB_VERT, &v, true);
    win::SCROLLINFO h;
    h.fMask = win::SIF_RANGE | win::SIF_PAGE | win::SIF_POS | win::SIF_DISABLENOSCROLL;
    h.nMin = 0;
    // The range is at least 255 columns, or 8 past the longest line, so the view can scroll into
    // the blank space the caret may enter; ScrollTo clamps Left to the same bound. Example: a
    // longest line of 300 gives 308.
    h.nMax = FBuffer ? std::max(FBuffer->LongestLine() + 8, 255) : 0;
    h.nPage = static_cast<win::UINT>(VisibleColumns());
    h.nPos = FColouring ? FColouring->Left : 0;
    win::SetScrollInfo(Handle(), win::SB_HORZ, &h, true);
}

void TCodeView::ScrollTo(int top, int left) {
    if (!FBuffer) return;
    // Not past the last line at the bottom, unless the host put the view further down.
    int rows = VisibleRows();
    // Example with 100 lines and 30 rows: the bound is normally 71. With the top already at 90, a
    // request for 91 stays at 90, while one for 89 goes up.
    int upper = std::max({1, FBuffer->LinesInBuffer() - rows + 1, std::min(FBuffer->TopLine(), top)});
    FBuffer->SetTopLine(std::clamp(top, 1, upper));
    FColouring->Left = std::clamp(left, 0, std::max(FBuffer->LongestLine() + 8, 255));
    Sync();
}

// Scrolls only as far as puts the cursor in view, and does not Sync; MoveTo and Edit call Sync
// after it. Callers check that a buffer is shown.
void TCodeView::MakeCursorVisible() {
    TEditBuffer& b = *FBuffer;
    int rows = VisibleRows(), columns = VisibleColumns();
    TTextPos cursor = b.Cursor();
    int top = b.TopLine();
    if (cursor.Line < top)
        top = cursor.Line;
    else if (cursor.Line >= top + rows)
        top = cursor.Line - rows + 1;
    // Example of the sideways step: 80 columns, offset 0 and the cursor at display 80 make the
    // offset 80 - 80 + 1 + 20 = 21.
    int left = FColouring->Left;
    int d = DisplayCol(cursor.Line, cursor.Col);
    // Sideways in steps, so that typing at the edge does not scroll at every key.
    if (d < left)
        left = std::max(0, d - columns / 4);
    else if (d >= left + columns)
        left = d - columns + 1 + columns / 4;
    // Unlike ScrollTo, this keeps the top within the last full page.
    b.SetTopLine(std::clamp(top, 1, std::max(1, b.LinesInBuffer() - rows + 1)));
    FColouring->Left = left;
}

void TCodeView::PlaceCaret() {
    if (!FHasCaret) return;
    if (!FBuffer) {
        win::SetCaretPos(-100, -100);
        return;
    }
    TPoint p = PointOf(FBuffer->Cursor());
    // Out of sight, the caret is parked off the client rather than hidden.
    if (p.y < 0 || p.y >= ClientHeight() || p.x < Margin - 1 || p.x > ClientWidth()) p = {-100, -100};
    win::SetCaretPos(p.x, p.y);
}

void TCodeView::SetOverwrite(bool value) {
    if (FOverwrite == value) return;
    FOverwrite = value;
    if (FHasCaret) {
        // A Win32 caret's shape is fixed when made, so the mode's shape (a full cell for
        // overwrite, 2 pixels for insert) needs a new caret, which starts hidden until ShowCaret.
        win::DestroyCaret();
        Metrics();
        win::CreateCaret(Handle(), nullptr, FOverwrite ? FCharWidth : 2, FLineHeight);
        PlaceCaret();
        win::ShowCaret(Handle());
    }
    if (OnStateChange) OnStateChange();
}

// --- what the user does

void TCodeView::MoveTo(TTextPos pos, bool extend, bool keepColumn) {
    if (!FBuffer) return;
    // Only the up, down and page keys keep the wanted column; any other move forgets it.
    if (!keepColumn) FWantedColumn = -1;
    FBuffer->SetCursor(pos, extend);
    MakeCursorVisible();
    Sync();
}

void TCodeView::Edit(const std::function<void(TEditBuffer&)>& edit) {
    if (!FBuffer) return;
    FEditing = true;
    {
        // Clears FEditing even if the edit throws, so later outside edits are still noticed.
        rtl::TScopeExit done([this] { FEditing = false; });
        edit(*FBuffer);
    }
    FWantedColumn = -1;
    MakeCursorVisible();
    Sync();
}

namespace {
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
} // namespace

// Example: in "foo  bar" with the cursor before b (column 6), the spaces and then foo are skipped
// back to column 1. At column 1 it goes to the end of the line above.
TTextPos TCodeView::WordLeft(TTextPos pos) const {
    pos = FBuffer->Clamp(pos);
    if (pos.Col == 1)
        return pos.Line > 1 ? TTextPos{pos.Line - 1, static_cast<int>(FBuffer->Line(pos.Line - 1).size()) + 1} : pos;
    const std::string& t = FBuffer->Line(pos.Line);
    int i = pos.Col - 1; // characters before the cursor
    while (i > 0 && !IsWordChar(t[static_cast<std::size_t>(i - 1)])) --i;
    while (i > 0 && IsWordChar(t[static_cast<std::size_t>(i - 1)])) --i;
    return {pos.Line, i + 1};
}

// Example: in "foo  bar" from column 1, foo and then the two spaces are skipped forward to column
// 6. Past the line's end it goes to the start of the next line.
TTextPos TCodeView::WordRight(TTextPos pos) const {
    pos = FBuffer->Clamp(pos);
    const std::string& t = FBuffer->Line(pos.Line);
    int n = static_cast<int>(t.size());
    if (pos.Col > n) return pos.Line < FBuffer->LinesInBuffer() ? TTextPos{pos.Line + 1, 1} : pos;
    int i = pos.Col - 1;
    while (i < n && IsWordChar(t[static_cast<std::size_t>(i)])) ++i;
    while (i < n && !IsWordChar(t[static_cast<std::size_t>(i)])) ++i;
    return {pos.Line, i + 1};
}

void TCodeView::KeyDown(unsigned& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (!FBuffer || Key == 0) return;
    TEditBuffer& b = *FBuffer;
    const bool extend = Shift & ssShift, ctrl = Shift & ssCtrl;
    // Alt combinations, like keys not handled below, pass on untouched; only handled keys are
    // zeroed at the end.
    if (Shift & ssAlt) return;
    TTextPos cur = b.Cursor();
    const int length = static_cast<int>(b.Line(cur.Line).size());
    const int rows = VisibleRows();
    auto upDown = [&](int lines) {
        // The display column is taken on the first vertical move and kept. Example with tab width
        // 8: display 5 becomes column 2 (display 8) on a line starting with a tab, and the next
        // line gets display 5 again.
        if (FWantedColumn < 0) FWantedColumn = DisplayCol(cur.Line, cur.Col);
        int line = std::clamp(cur.Line + lines, 1, b.LinesInBuffer());
        MoveTo({line, ColAtDisplay(line, FWantedColumn)}, extend, true);
    };
    switch (Key) {
    case win::VK_LEFT:
        if (ctrl)
            MoveTo(WordLeft(cur), extend);
        else if (cur.Col > 1)
            MoveTo({cur.Line, cur.Col - 1}, extend);
        else if (cur.Line > 1)
            MoveTo({cur.Line - 1, static_cast<int>(b.Line(cur.Line - 1).size()) + 1}, extend);
        break;
    case win::VK_RIGHT:
        if (ctrl)
            MoveTo(WordRight(cur), extend);
        else if (cur.Col <= length)
            MoveTo({cur.Line, cur.Col + 1}, extend);
        else if (cur.Line < b.LinesInBuffer())
            MoveTo({cur.Line + 1, 1}, extend);
        break;
    case win::VK_UP:
        if (ctrl)
            ScrollTo(b.TopLine() - 1, FColouring->Left);
        else
            upDown(-1);
        break;
    case win::VK_DOWN:
        if (ctrl)
            ScrollTo(b.TopLine() + 1, FColouring->Left);
        else
            upDown(1);
        break;
    case win::VK_HOME: MoveTo(ctrl ? TTextPos{1, 1} : TTextPos{cur.Line, 1}, extend); break;
    case win::VK_END:
        if (ctrl)
            MoveTo({b.LinesInBuffer(), static_cast<int>(b.Line(b.LinesInBuffer()).size()) + 1}, extend);
        else
            MoveTo({cur.Line, length + 1}, extend);
        break;
    case win::VK_PRIOR:
    case win::VK_NEXT: {
        // The view scrolls by a page less one line first, then the cursor moves the same number of
        // lines, so it keeps its row on screen.
        int page = std::max(1, rows - 1) * (Key == win::VK_PRIOR ? -1 : 1);
        FBuffer->SetTopLine(std::clamp(b.TopLine() + page, 1, std::max(1, b.LinesInBuffer() - rows + 1)));
        upDown(page);
        break;
    }
    case win::VK_INSERT:
        if (ctrl)
            FIde.CopySelection();
        else if (extend)
            FIde.PasteClipboard();
        else
            SetOverwrite(!FOverwrite);
        // The clipboard calls go through the IDE and may change the buffer; Sync brings the window
        // up to date.
        Sync();
        break;
    case win::VK_DELETE:
        if (extend) {
            FIde.CutSelection();
            Sync();
            break;
        }
        Edit([&](TEditBuffer& e) {
            if (e.HasSelection()) {
                e.DeleteSelection();
                return;
            }
            // length was measured on the cursor's line before the edit, so a cursor at or past the
            // line's end joins the next line to this one.
            TTextPos at = e.Clamp(cur);
            if (at.Col <= length)
                e.Replace(at, {at.Line, at.Col + 1}, "");
            else if (at.Line < e.LinesInBuffer())
                e.Replace(at, {at.Line + 1, 1}, "");
            e.SetCursor(at);
        });
        break;
    case win::VK_BACK:
        // In the blank space past the end, Backspace only moves left, since there is nothing to
        // delete.
        if (!b.HasSelection() && cur.Col > length + 1) {
            MoveTo({cur.Line, cur.Col - 1}, false);
            break;
        }
        Edit([&](TEditBuffer& e) {
            if (e.HasSelection()) {
                e.DeleteSelection();
            } else if (cur.Col > 1) {
                e.Replace({cur.Line, cur.Col - 1}, cur, "");
                e.SetCursor({cur.Line, cur.Col - 1});
            } else if (cur.Line > 1) {
                TTextPos join{cur.Line - 1, static_cast<int>(e.Line(cur.Line - 1).size()) + 1};
                e.Replace(join, cur, "");
                e.SetCursor(join);
            }
        });
        break;
    case win::VK_RETURN:
        Edit([&](TEditBuffer& e) {
            // The new line starts under the first character of this one.
            const std::string& line = e.Line(cur.Line);
            std::size_t indent = 0;
            // Leading spaces and tabs are copied only up to the cursor: on "    begin" with the
            // cursor at column 3, the indent is 2.
            while (indent < line.size() && indent + 1 < static_cast<std::size_t>(cur.Col) &&
                   (line[indent] == ' ' || line[indent] == '\t'))
                ++indent;
            // The indent is copied out of the line before InsertAtCursor changes the buffer the
            // reference points into.
            e.InsertAtCursor("\r\n" + line.substr(0, indent));
        });
        break;
    case win::VK_TAB:
        // Ctrl+Tab is left unzeroed for the host.
        if (ctrl) return;
        Edit([&](TEditBuffer& e) {
            // Inserts spaces to the next stop, measured from the selection's start when there is
            // one: with tab width 8 at display 3, five spaces.
            int d = DisplayCol(cur.Line, e.HasSelection() ? e.SelStart().Col : cur.Col);
            e.InsertAtCursor(std::string(static_cast<std::size_t>(FTabWidth - d % FTabWidth), ' '), FOverwrite, true);
        });
        break;
    default: return;
    }
    Key = 0;
}

void TCodeView::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    unsigned char c = static_cast<unsigned char>(Key);
    // Control characters and DEL are skipped: Return, Tab and Backspace also arrive as characters,
    // but KeyDown has handled them.
    if (!FBuffer || c < 32 || c == 127) return;
    Edit([&](TEditBuffer& e) { e.InsertAtCursor(std::string(1, Key), FOverwrite, true); });
    Key = 0;
}

void TCodeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (CanFocus() && !Focused()) SetFocus();
    if (Button != TMouseButton::mbLeft || !FBuffer) return;
    MoveTo(PosAt(X, Y), Shift & ssShift);
    FDragging = true;
    // Capture keeps mouse moves arriving once the pointer leaves the window, so the drag can
    // scroll.
    win::SetCapture(Handle());
}

void TCodeView::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FDragging || !FBuffer) return;
    // Dragging past the top or the bottom scrolls a line at each move.
    if (Y < 0)
        ScrollTo(FBuffer->TopLine() - 1, FColouring->Left);
    else if (Y >= ClientHeight())
        ScrollTo(FBuffer->TopLine() + 1, FColouring->Left);
    // Y is clamped into the client, so the selection ends on the top or bottom row.
    MoveTo(PosAt(X, std::clamp(Y, 0, std::max(0, ClientHeight() - 1))), true);
}

void TCodeView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (FDragging) {
        FDragging = false;
        // Releases the capture only if the view holds it.
        if (win::GetCapture() == Handle()) win::ReleaseCapture();
    }
}

void TCodeView::DblClick() {
    TCustomControl::DblClick();
    if (!FBuffer) return;
    TTextPos cur = FBuffer->Clamp(FBuffer->Cursor());
    const std::string& t = FBuffer->Line(cur.Line);
    int from = cur.Col - 1, to = cur.Col - 1;
    while (from > 0 && IsWordChar(t[static_cast<std::size_t>(from - 1)])) --from;
    while (to < static_cast<int>(t.size()) && IsWordChar(t[static_cast<std::size_t>(to)])) ++to;
    // The double click's MouseDown placed the cursor. The word around it is then selected,
    // anchored at its start by a SetCursor that does not extend.
    FDragging = false;
    FBuffer->SetCursor({cur.Line, from + 1});
    MoveTo({cur.Line, to + 1}, true);
}

void TCodeView::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::WM_GETDLGCODE:
        // Claims arrows, tabs and all keys, so the form's dialog navigation does not take them
        // from the editor.
        Message.Result = win::DLGC_WANTARROWS | win::DLGC_WANTTAB | win::DLGC_WANTCHARS | win::DLGC_WANTALLKEYS;
        return;
    // Every row paints its full width, so no background erase is needed.
    case win::WM_ERASEBKGND: Message.Result = 1; return;
    case win::WM_PAINT:
        // Only the rows that changed are drawn again: the region is gone once painting begins.
        if (!win::GetUpdateRect(Handle(), &FPaintRect, false)) FPaintRect = {0, 0, 0, 0};
        break;
    case win::WM_SETFOCUS:
        TCustomControl::Dispatch(Message);
        Metrics();
        win::CreateCaret(Handle(), nullptr, FOverwrite ? FCharWidth : 2, FLineHeight);
        FHasCaret = true;
        PlaceCaret();
        // Not before the window's first paint, which would cover the caret's pixels.
        if (FPainted)
            win::ShowCaret(Handle());
        else
            FCaretPending = true;
        return;
    // Losing focus also ends any drag.
    case win::WM_KILLFOCUS:
        if (FHasCaret) {
            FHasCaret = false;
            FCaretPending = false;
            win::DestroyCaret();
        }
        FDragging = false;
        TCustomControl::Dispatch(Message);
        return;
    case win::WM_SIZE:
        TCustomControl::Dispatch(Message);
        // The page sizes of the bars follow the client size.
        UpdateBars();
        return;
    case win::WM_MOUSEWHEEL: {
        // The high word of WParam is the signed wheel delta, 120 per notch, and each notch scrolls
        // 3 lines, toward the top for positive values. Example: -240 moves the top down 6 lines; a
        // delta under 120 does nothing.
        int delta = static_cast<std::int16_t>(win::HIWORD(static_cast<std::uintptr_t>(Message.WParam)));
        if (FBuffer && delta / 120 != 0) ScrollTo(FBuffer->TopLine() - 3 * (delta / 120), FColouring->Left);
        Message.Result = 0;
        return;
    }
    case win::WM_VSCROLL:
    case win::WM_HSCROLL: {
        if (!FBuffer) return;
        const bool vert = Message.Msg == win::WM_VSCROLL;
        const int page = vert ? std::max(1, VisibleRows() - 1) : std::max(1, VisibleColumns() - 1);
        // at is the bar's position: the top line less one, or the horizontal offset.
        int at = vert ? FBuffer->TopLine() - 1 : FColouring->Left;
        switch (win::LOWORD(static_cast<std::uintptr_t>(Message.WParam))) {
        case win::SB_LINEUP: --at; break;
        case win::SB_LINEDOWN: ++at; break;
        case win::SB_PAGEUP: at -= page; break;
        case win::SB_PAGEDOWN: at += page; break;
        case win::SB_TOP: at = 0; break;
        // ScrollTo clamps these ends into range.
        case win::SB_BOTTOM: at = vert ? FBuffer->LinesInBuffer() : FBuffer->LongestLine(); break;
        case win::SB_THUMBTRACK:
        case win::SB_THUMBPOSITION: {
            win::SCROLLINFO si;
            si.fMask = win::SIF_TRACKPOS;
            win::GetScrollInfo(Handle(), vert ? win::SB_VERT : win::SB_HORZ, &si);
            at = si.nTrackPos;
            break;
        }
        // Other codes, such as the end of a scroll, change nothing.
        default: return;
        }
        if (vert)
            ScrollTo(at + 1, FColouring->Left);
        else
            ScrollTo(FBuffer->TopLine(), at);
        return;
    }
    default: break;
    }
    TCustomControl::Dispatch(Message);
}

} // namespace ide
