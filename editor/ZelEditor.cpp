// The editor control's model side: properties, positions, caret moves, the selection,
// bookmarks, the ring of views over one paragraph list, and error reporting.
#include "editor/ZelEditor.h"

#include "editor/ZelExceptions.h"
#include "editor/ZelUtils.h"
#include "rtl/ScopeGuards.h"
#include "vcl/Streaming.h"
#include "win/Windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace editor {

namespace {

// A character from this set ends a word for the word moves; letters, digits, the underscore and
// any other byte count as part of a word.
constexpr std::string_view Delimiters = "\t'\r\n ,./?;:`\"<>[]{}-=\\+|()%@&^$#!~*";

// Clamps in 64 bits before narrowing, so a sum such as col + DCol that leaves the 32-bit range is
// still pinned to [lo, hi].
std::int32_t Clamp32(std::int64_t v, std::int32_t lo, std::int32_t hi) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, lo, hi));
}

} // namespace

bool IsDelimiter(char c) { return Delimiters.find(c) != std::string_view::npos; }

// --- construction and the ring ------------------------------------------------------------

TZelCustomEditor::TZelCustomEditor(vcl::TComponent* AOwner) : TZelEditBase(AOwner), FPrevView(this), FNextView(this) {
    // A new view starts with a list it owns and holds alone, so its ring has only itself.
    FList = std::make_shared<TParaList>(static_cast<TParaListOwner*>(this), false, 8192);
    FCaret = std::make_unique<TZelCaretPair>(this);
    FFixedFont = std::make_unique<TZelFixedFont>();
    FFixedFont->OnChange = [this](vcl::TObject* Sender) { FontChanged(Sender); };
    FHighlightColors = std::make_unique<TZelColors>(vcl::clHighlightText, vcl::clHighlight);
    FHighlightColors->OnChange = [this](vcl::TObject*) { InvalidateAll(false); };
    FControlStyle |= vcl::csOpaque | vcl::csDoubleClicks;
    SetCtl3D(true);
    SetCursor(vcl::crIBeam);
    SetBounds(Left(), Top(), 200, 150);
    SetParentColor(false);
    SetParentCtl3D(true);
    SetTabStop(true);
}

// Detach runs last, so ownership of a shared list passes to the next view in the ring before this
// view drops its pointer.
TZelCustomEditor::~TZelCustomEditor() {
    Destroying();
    FCaret.reset();
    Detach();
}

// Unlinks this view from the ring of views that share one list. Example: ring A→B→C→A, detaching B
// leaves A→C→A. Releasing the shared_ptr destroys the list only when no other view still holds it.
void TZelCustomEditor::Detach() {
    if (FNextView != this) {
        FPrevView->FNextView = FNextView;
        FNextView->FPrevView = FPrevView;
        // If this view owned the list, the next view in the ring becomes its owner.
        if (FList && FList->Owner() == static_cast<TParaListOwner*>(this)) FList->SetOwner(FNextView);
        FNextView = FPrevView = this;
    }
    // The list goes with the last view that holds it.
    FList.reset();
}

void TZelCustomEditor::AttachTo(TZelCustomEditor* Editor) {
    // Does nothing for null, for itself, or for a view that already shares this list.
    if (!Editor || Editor == this || Editor->FList == FList) return;
    // Another view of our old list keeps it; only a list we alone hold goes.
    Detach();
    FList = Editor->FList;
    auto* owner = static_cast<TZelCustomEditor*>(FList->Owner());
    // A list created by NewList has no owner; the given editor then anchors the ring.
    if (!owner) owner = Editor;
    // Into the ring just before the owning view, after the last one.
    FPrevView = owner->FPrevView;
    FNextView = owner;
    owner->FPrevView->FNextView = this;
    owner->FPrevView = this;
    // Word wrap forces wrapping at the left edge and turns off scrolling past the end, as
    // SetWordWrap does.
    if (WordWrap()) {
        FWrapAtLeft = true;
        FScrollPastEnd = false;
    }
    ResetView();
    RefreshView(true);
}

// Every view follows, whatever a handler of one raises; the first fault is held by the view
// whose change is in hand (raised when it is complete), or goes to the list, which raises it
// once its own work is done.
template <class F>
void TZelCustomEditor::ForEachView(F f) {
    std::exception_ptr error;
    TZelCustomEditor* v = this;
    do {
        // The next view is read before f runs, so a view whose links change inside f does not cut
        // the walk short.
        TZelCustomEditor* next = v->FNextView;
        try {
            f(*v);
        } catch (...) {
            // Only the first exception is kept; later ones from other views are dropped.
            if (!error) error = std::current_exception();
        }
        v = next;
    } while (v != this);
    if (!error) return;
    v = this;
    do {
        if (v->FChanging) {
            if (!v->FHeldError) v->FHeldError = error;
            return;
        }
        v = v->FNextView;
    } while (v != this);
    std::rethrow_exception(error);
}

void TZelCustomEditor::ReportTopLine(std::int32_t OldTop) {
    if (FTopLine != OldTop) DoOnTopLineChanged(FTopLine);
}

void TZelCustomEditor::NewList(bool WordWrap, std::int32_t UndoSize) {
    FList = std::make_shared<TParaList>(nullptr, WordWrap, UndoSize);
}

// Puts the caret and the top at paragraph 1, position 1, and clears any pending scroll bar
// updates. FKnownLineCount is synced so that the next FollowChange counts only later changes. The
// selection collapses onto the caret without a repaint.
void TZelCustomEditor::ResetView() {
    FCaretLine = FCaretPara = 1;
    FCaretCol = 1;
    FCaretLineOffset = 0;
    FTopLine = FTopPara = 1;
    FTopOffset = 0;
    FHorzOffset = 0;
    FVRangePending = FVThumbPending = FHThumbPending = false;
    FKnownLineCount = FList->LineCount();
    CollapseSelection(false);
}

void TZelCustomEditor::ClearText(bool Repaint) {
    // The old list may go with Detach: its settings are taken first.
    const bool wrap = FList->WordWrap();
    const std::int32_t undoSize = FList->UndoSize();
    const std::int32_t byteLimit = FList->ByteLimit();
    const std::int32_t paraLimit = FList->ParaLimit();
    const std::int32_t paraLengthLimit = FList->ParaLengthLimit();
    const std::int32_t wrapColumn = FList->WrapColumn();
    const std::uint8_t tabSize = FList->TabSize();
    const std::int32_t oldTop = FTopLine;
    // Other views of the old list keep it; this view gets a new list that it owns alone, with the
    // old settings copied onto it.
    Detach();
    NewList(wrap, undoSize);
    FList->SetByteLimit(byteLimit);
    FList->SetParaLimit(paraLimit);
    FList->SetParaLengthLimit(paraLengthLimit);
    FList->SetWrapColumn(wrapColumn);
    FList->SetTabSize(tabSize);
    FList->SetOwner(this);
    ResetView();
    if (oldTop != 1) DoOnTopLineChanged(1);
    if (Repaint) RefreshView(true);
}

// --- what the list reports, followed by every view -----------------------------------------

void TZelCustomEditor::SetEnd(TEnd& End, std::int32_t Para, std::int32_t Pos) {
    End.Para = Para;
    End.Pos = Pos;
    // Line and Col are worked out from Para and Pos by the list; Col is filled through the
    // reference.
    End.Line = FList->ParaPosToLine(Para, Pos, End.Col);
}

void TZelCustomEditor::SetTopFromPara(std::int32_t Para, std::int32_t Pos) {
    Para = std::clamp(Para, 1, FList->ParaCount());
    int col;
    std::int32_t line = FList->ParaPosToLine(Para, std::max(Pos, 1), col);
    FTopLine = line;
    FTopPara = Para;
    // FTopOffset counts the paragraph characters before the top line. Example: position 45 lying
    // at column 5 of its line gives offset 40, so the top line starts at position 41, which
    // FollowChange reads back as FTopOffset + 1.
    FTopOffset = std::max(Pos, 1) - col;
}

template <class F>
std::int32_t TZelCustomEditor::FollowChange(F Adjust, std::int32_t ChangedPara, std::int32_t LastNear) {
    // delta is how many lines the change added (negative if it removed lines), compared with the
    // count seen at the last change.
    const std::int32_t delta = FList->LineCount() - FKnownLineCount;
    FKnownLineCount = FList->LineCount();
    const std::int32_t paras = FList->ParaCount();

    // The top keeps showing the same text.
    const std::int32_t oldTop = FTopLine;
    // A top before the changed paragraph keeps its line number.
    if (FTopPara >= ChangedPara) {
        std::int32_t para = FTopPara, pos = FTopOffset + 1;
        Adjust(para, pos);
        // Lines of a paragraph in the changed range, or of one past the end, may have re-wrapped,
        // so the line is worked out again. Further down, the top only shifts by delta.
        if (FTopPara <= LastNear || para > paras) {
            SetTopFromPara(para, pos);
        } else {
            FTopPara = para;
            FTopLine += delta;
        }
    }
    // A top past the last line moves to the line that holds the end of the last paragraph.
    if (FTopLine > FList->LineCount()) SetTopFromPara(paras, ParaLen(paras) + 1);

    // The view whose change is in hand skips this step and sets its caret and selection itself.
    if (!FChanging) {
        auto follow = [&](std::int32_t& para, std::int32_t& pos, std::int32_t* line, int* col, std::int32_t* offset) {
            if (para < ChangedPara) return;
            const std::int32_t before = para;
            Adjust(para, pos);
            para = std::clamp(para, 1, paras);
            if (!line) return;
            // A position in the changed range gets its line and column worked out again; positions
            // further down keep their column and shift by delta lines.
            if (before <= LastNear) {
                int c;
                *line = FList->ParaPosToLine(para, pos, c);
                if (col) *col = c;
                if (offset) *offset = pos - c;
            } else {
                *line += delta;
            }
        };
        std::int32_t caretPos = CaretPos();
        follow(FCaretPara, caretPos, &FCaretLine, &FCaretCol, &FCaretLineOffset);
        // The column is worked out again from the adjusted position and the line offset that
        // follow left.
        FCaretCol = caretPos - FCaretLineOffset;
        follow(FSelStart.Para, FSelStart.Pos, &FSelStart.Line, &FSelStart.Col, nullptr);
        follow(FSelEnd.Para, FSelEnd.Pos, &FSelEnd.Line, &FSelEnd.Col, nullptr);
        // The caret end holds only a paragraph and a position, so no line is worked out for it.
        follow(FCaretEnd.Para, FCaretEnd.Pos, nullptr, nullptr, nullptr);
    }
    MarkRangesPending();
    return oldTop;
}

void TZelCustomEditor::TextInserted(std::int32_t Para, std::int32_t Pos, std::int32_t Count) {
    ForEachView([&](TZelCustomEditor& v) {
        const std::int32_t oldTop = v.FollowChange(
            [&](std::int32_t& para, std::int32_t& pos) {
                // Example: 3 characters inserted at position 5 of paragraph 2 move 2:7 to 2:10 and
                // leave 2:4 as it is.
                if (para == Para && pos >= Pos) pos += Count;
            },
            Para, Para);
        // Only the line range the list reports as changed is repainted.
        v.InvalidateLines(FList->FirstChangedLine(), FList->LastChangedLine());
        v.ReportTopLine(oldTop);
    });
}

void TZelCustomEditor::TextDeleted(std::int32_t Para, std::int32_t Pos, std::int32_t Count) {
    ForEachView([&](TZelCustomEditor& v) {
        const std::int32_t oldTop =
            v.FollowChange([&](std::int32_t& para,
                               std::int32_t& pos) { TParaList::AdjustPosTextDeleted(Para, Pos, Count, para, pos); },
                           Para, Para);
        v.InvalidateLines(FList->FirstChangedLine(), FList->LastChangedLine());
        v.ReportTopLine(oldTop);
    });
}

void TZelCustomEditor::ParaSplit(std::int32_t Para, std::int32_t Pos, std::int32_t Indent) {
    ForEachView([&](TZelCustomEditor& v) {
        const std::int32_t oldTop = v.FollowChange(
            [&](std::int32_t& para, std::int32_t& pos) {
                // Example: paragraph 4 split at position 10 with Indent 2 moves 4:15 to 5:8 (15 -
                // 10 + 1 + 2) and moves paragraph 6 to 7.
                if (para > Para) {
                    ++para;
                } else if (para == Para && pos >= Pos) {
                    ++para;
                    pos = pos - Pos + 1 + Indent;
                }
            },
            Para, Para);
        v.InvalidateAll(false);
        v.ReportTopLine(oldTop);
    });
}

void TZelCustomEditor::ParasInserted(std::int32_t Para, std::int32_t Count) {
    ForEachView([&](TZelCustomEditor& v) {
        const std::int32_t oldTop = v.FollowChange(
            [&](std::int32_t& para, std::int32_t& pos) {
                // Every valid position is at least 1, so the whole of paragraph Para moves down by
                // Count. Example: 2 paragraphs inserted at 3 move 3:5 to 5:5.
                if (para > Para || (para == Para && pos >= 1)) para += Count;
            },
            Para, Para);
        v.InvalidateAll(false);
        v.ReportTopLine(oldTop);
    });
}

void TZelCustomEditor::ParaDeleted(std::int32_t Para) {
    ForEachView([&](TZelCustomEditor& v) {
        // Checked before the positions move, while the selection ends still name the deleted
        // paragraph.
        const bool inside = v.HasSelection() && v.FSelStart.Para == Para && v.FSelEnd.Para == Para;
        const std::int32_t oldTop = v.FollowChange(
            [&](std::int32_t& para, std::int32_t& pos) {
                // A position in the deleted paragraph goes to position 1 under the same number,
                // which now belongs to the paragraph that followed.
                if (para == Para)
                    pos = 1;
                else if (para > Para)
                    --para;
            },
            Para, Para);
        if (inside && !v.FChanging) v.CollapseSelection(false);
        v.InvalidateAll(false);
        v.ReportTopLine(oldTop);
    });
}

void TZelCustomEditor::ParasJoined(std::int32_t Para, std::int32_t Pos) {
    ForEachView([&](TZelCustomEditor& v) {
        const std::int32_t oldTop = v.FollowChange(
            [&](std::int32_t& para, std::int32_t& pos) {
                // Example: paragraph 3 joined onto paragraph 2 at position 8 moves 3:4 to 2:11 (4
                // + 8 - 1). LastNear is Para + 1, so the lines of both paragraphs are worked out
                // again.
                if (para == Para + 1) {
                    --para;
                    pos += Pos - 1;
                } else if (para > Para + 1) {
                    --para;
                }
            },
            Para, Para + 1);
        v.InvalidateAll(false);
        v.ReportTopLine(oldTop);
    });
}

void TZelCustomEditor::ReWrapped() {
    ForEachView([](TZelCustomEditor& v) { v.FollowReWrap(); });
}

// Re-wrapping can change line numbers anywhere, so every line is worked out again from paragraph
// and position instead of being shifted.
void TZelCustomEditor::FollowReWrap() {
    if (WordWrap()) {
        FWrapAtLeft = true;
        FScrollPastEnd = false;
    }
    const std::int32_t oldTop = FTopLine;
    const std::int32_t paras = FList->ParaCount();
    FCaretPara = std::clamp(FCaretPara, 1, paras);
    std::int32_t pos = CaretPos();
    // Under word wrap the caret may not stay past the end of its paragraph.
    if (WordWrap()) pos = std::min(pos, ParaLen(FCaretPara) + 1);
    int col;
    FCaretLine = FList->ParaPosToLine(FCaretPara, pos, col);
    FCaretCol = col;
    FCaretLineOffset = pos - col;
    SetTopFromPara(FTopPara, FTopOffset + 1);
    SetEnd(FSelStart, std::clamp(FSelStart.Para, 1, paras), FSelStart.Pos);
    SetEnd(FSelEnd, std::clamp(FSelEnd.Para, 1, paras), FSelEnd.Pos);
    FKnownLineCount = FList->LineCount();
    MarkRangesPending();
    RefreshView(false);
    ReportTopLine(oldTop);
}

// --- properties ---------------------------------------------------------------------------

void TZelCustomEditor::SetBorderStyle(TEditorBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // The border is a window style, so a made window is recreated to show the change.
    if (HandleAllocated()) RecreateWnd();
}

void TZelCustomEditor::SetByteLimit(std::int32_t Value) {
    if (Value < 0) return;
    FList->SetByteLimit(Value);
}

void TZelCustomEditor::SetFixedFont(TZelFixedFont* Value) {
    if (Value) FFixedFont->Assign(Value);
}

void TZelCustomEditor::SetHideSelection(bool Value) {
    if (FHideSelection == Value) return;
    FHideSelection = Value;
    InvalidateAll(false);
}

void TZelCustomEditor::SetInsertMode(bool Value) {
    if (FInsertMode == Value) return;
    FInsertMode = Value;
    FCaret->SetInsertMode(Value);
    PositionCaret(0);
}

void TZelCustomEditor::SetLeftMargin(int Value) {
    if (Value < 0 || Value == FLeftMargin) return;
    FLeftMargin = Value;
    UpdateMetrics();
    ApplyWrapToWindow();
    InvalidateAll(false);
}

void TZelCustomEditor::SetRightMargin(int Value) {
    if (Value < 0 || Value == FRightMargin) return;
    FRightMargin = Value;
    UpdateMetrics();
    ApplyWrapToWindow();
    InvalidateAll(false);
}

void TZelCustomEditor::SetParaLengthLimit(int Value) {
    // Only lengths from 1 to 32767 are taken; the horizontal thumb is marked for an update because
    // line widths may now be limited differently.
    if (Value < 1 || Value > 32767) return;
    FList->SetParaLengthLimit(Value);
    FHThumbPending = true;
}

void TZelCustomEditor::SetParaLimit(std::int32_t Value) {
    if (Value <= 0) return;
    FList->SetParaLimit(Value);
}

void TZelCustomEditor::SetScrollBars(TEditorScrollBars Value) {
    if (FScrollBars == Value) return;
    FScrollBars = Value;
    // Without scroll bars the always-shown flag is cleared, and SetScrollBarsAlways keeps it false
    // from then on.
    if (Value == TEditorScrollBars::ssNone) FScrollBarsAlways = false;
    if (HandleAllocated()) RecreateWnd();
}

void TZelCustomEditor::SetScrollBarsAlways(bool Value) {
    if (FScrollBars == TEditorScrollBars::ssNone) Value = false;
    if (FScrollBarsAlways == Value) return;
    FScrollBarsAlways = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TZelCustomEditor::SetScrollPastEnd(bool Value) {
    FScrollPastEnd = Value;
    // Scrolling past the end and word wrap exclude each other: this turns wrap off, and
    // SetWordWrap(true) turns this off.
    if (Value) SetWordWrap(false);
}

void TZelCustomEditor::SetShowBookmarks(bool Value) {
    if (FShowBookmarks == Value) return;
    FShowBookmarks = Value;
    // The glyphs live while bookmarks are shown on a made window, as at window creation.
    if (Value && HandleAllocated() && !IsDesigning())
        LoadGlyphs();
    else if (!Value)
        FGlyphs.reset();
    InvalidateAll(false);
}

void TZelCustomEditor::SetTabSize(std::uint8_t Value) {
    if (Value == 0) return;
    FList->SetTabSize(Value);
    InvalidateAll(false);
}

void TZelCustomEditor::SetTabType(TTabType Value) {
    FTabType = Value;
    InvalidateAll(false);
}

void TZelCustomEditor::SetUndoBufferSize(std::uint16_t Value) { FList->SetUndoSize(Value); }

void TZelCustomEditor::SetWordWrap(bool Value) {
    FList->SetWordWrap(Value);
    // The list's value after the call decides, not Value.
    if (FList->WordWrap()) {
        FWrapAtLeft = true;
        FScrollPastEnd = false;
    }
}

// Wrapping at the left edge stays on whatever Value is while word wrap is on.
void TZelCustomEditor::SetWrapAtLeft(bool Value) { FWrapAtLeft = Value || WordWrap(); }

void TZelCustomEditor::SetWrapColumn(int Value) {
    if (Value <= 0) return;
    FList->SetWrapColumn(Value);
}

void TZelCustomEditor::SetWrapToWindow(bool Value) {
    FWrapToWindow = Value;
    if (HandleAllocated()) ApplyWrapToWindow();
}

void TZelCustomEditor::SetModified(bool Value) {
    // Modified lives on the shared list, so every view repaints.
    if (FList->Modified() == Value) return;
    FList->SetModified(Value);
    ForEachView([](TZelCustomEditor& v) { v.InvalidateAll(false); });
}

void TZelCustomEditor::DefineProperties(vcl::TFiler* Filer) {
    TZelEditBase::DefineProperties(Filer);
    // Margin is obsolete: read into both margins, never written.
    Filer->DefineProperty(
        "Margin",
        [this](vcl::TReader& Reader) {
            const auto v = static_cast<int>(Reader.ReadInteger());
            SetLeftMargin(v);
            SetRightMargin(v);
        },
        nullptr, false);
}

// --- text -----------------------------------------------------------------------------------

std::string_view TZelCustomEditor::LineText(std::int32_t Line) { return FList->FindLine(Line).Text; }

TParaResult TZelCustomEditor::AppendPara(std::string_view S) {
    // Splits S into paragraphs of at most ParaLengthLimit bytes, breaking after the last blank or
    // tab inside the limit, or hard at the limit when there is none. Example with limit 10: "hello
    // world again" gives "hello ", "world ", "again". An empty S adds one empty paragraph. The
    // first result other than Ok ends the loop and is returned.
    const std::int32_t limit = ParaLengthLimit();
    const bool wasPage = LineCount() <= FVisibleLines;
    TParaResult r = FList->CheckLimits(0, 1, static_cast<std::int64_t>(S.size()) + 2);
    bool first = true;
    while (r == TParaResult::Ok) {
        std::string_view part = S;
        if (static_cast<std::int32_t>(S.size()) > limit) {
            std::string_view window = S.substr(0, static_cast<std::size_t>(limit));
            auto blank = window.find_last_of(" \t");
            part = blank == std::string_view::npos ? window : S.substr(0, blank + 1);
        }
        if (!first) {
            r = FList->CheckLimits(0, 1, static_cast<std::int64_t>(part.size()) + 2);
            if (r != TParaResult::Ok) break;
        }
        r = FList->AddPara(part, FTrimWhiteSpace);
        first = false;
        S.remove_prefix(part.size());
        if (S.empty()) break;
    }
    // Appending does not go through FollowChange, so each view syncs its known line count here;
    // otherwise the next change would count these lines in its delta.
    ForEachView([](TZelCustomEditor& v) { v.FKnownLineCount = v.FList->LineCount(); });
    // When the text first grows past one page, the vertical range is marked for an update.
    if (wasPage && LineCount() > FVisibleLines) {
        FVRangePending = true;
        InvalidateAll(false);
    }
    return r;
}

std::string_view TZelCustomEditor::GetPara(std::int32_t Para) {
    if (Para < 1 || Para > ParaCount()) throw EInvalidLineOrPara();
    return FList->ParaText(Para);
}

std::string_view TZelCustomEditor::GetParaPointer(std::int32_t Para, std::uint16_t& Len) {
    std::string_view text = GetPara(Para);
    Len = static_cast<std::uint16_t>(text.size());
    return text;
}

// Copies at most MaxLen characters and a terminating zero, so Dest needs MaxLen + 1 bytes. With a
// null Dest it only returns the count. Tabs are expanded as in GetLine.
int TZelCustomEditor::GetLineText(std::int32_t Line, char* Dest, int MaxLen) {
    std::string s;
    GetLine(Line, s);
    const int n = std::clamp(static_cast<int>(s.size()), 0, std::max(MaxLen, 0));
    if (Dest) {
        std::memcpy(Dest, s.data(), static_cast<std::size_t>(n));
        Dest[n] = 0;
    }
    return n;
}

void TZelCustomEditor::GetLine(std::int32_t Line, std::string& S) {
    if (Line < 1 || Line > LineCount()) throw EInvalidLineOrPara();
    std::string_view text = LineText(Line);
    S = HasTab(text) ? DetabPChar(text, TabSize()) : std::string(text);
}

// Takes a paragraph and position and returns, through the same references, the line and column
// that hold them.
void TZelCustomEditor::ParaToLine(std::int32_t& Para, std::int32_t& Pos) {
    if (Para < 1 || Para > ParaCount()) throw EInvalidLineOrPara();
    int col;
    Para = FList->ParaPosToLine(Para, Pos, col);
    Pos = col;
}

// --- caret ------------------------------------------------------------------------------------

std::int32_t TZelCustomEditor::GetCaretPosition(int& Col) const {
    Col = FCaretCol;
    return FCaretLine;
}

void TZelCustomEditor::SetCaretPosition(std::int32_t Line, int Col) {
    if (Line < 1 || Line > LineCount() || Col < 1) throw EInvalidLineOrPara();
    MoveCaretTo(Line, Col, false);
}

int TZelCustomEditor::CaretScreenColumn() { return FList->PosToColumn(LineText(FCaretLine), FCaretCol); }

// Moves the caret DLine lines and DCol columns, extends or collapses the selection, and scrolls
// only as far as needed. KeepRow holds the caret on its screen row, and applies only when the
// caret's line is in view.
void TZelCustomEditor::MoveCaretBy(int DCol, std::int32_t DLine, bool Absolute, bool Extend, bool KeepRow) {
    const std::int32_t count = LineCount();
    const std::int32_t oldLine = FCaretLine;
    const bool lineVisible = FCaretLine >= FTopLine && FCaretLine < FTopLine + FVisibleLines;
    KeepRow = KeepRow && lineVisible;
    const std::int32_t row = FCaretLine - FTopLine;

    std::int64_t line = std::int64_t{FCaretLine} + DLine;
    if (line < 0) line = DLine < 0 ? 1 : count;
    if (line == 0) line = 1;
    if (line > count) {
        line = count;
        // A move down from the last line changes nothing, selection included.
        if (line == oldLine) return;
    }
    const auto newLine = static_cast<std::int32_t>(line);

    int col = FCaretCol;
    // For a relative move onto another line, the screen column is kept across tabs by converting
    // position to column and back.
    if (newLine != oldLine && !Absolute && oldLine <= count) {
        const std::int32_t screen = FList->PosToColumn(LineText(oldLine), col);
        col = FList->ColumnToPos(LineText(newLine), screen);
    }
    std::string_view text = LineText(newLine);
    const std::int32_t lenLimit = ParaLengthLimit();
    // The caret may go one past the line's end, or up to ParaLengthLimit + 1 when scrolling past
    // the end, but never to a screen column past the limit.
    std::int32_t limit = FScrollPastEnd ? lenLimit + 1 : static_cast<std::int32_t>(text.size()) + 1;
    if (FList->PosToColumn(text, limit) > lenLimit) limit = FList->ColumnToPos(text, lenLimit) + 1;
    FCaretLine = newLine;
    FCaretCol = Clamp32(std::int64_t{col} + DCol, 1, std::max(limit, 1));
    // LineToParaPos also fills FCaretLineOffset.
    FCaretPara = FList->LineToParaPos(newLine, FCaretLineOffset);

    if (Extend)
        ExtendSelection();
    else
        CollapseSelection(true);

    const int screen = CaretScreenColumn();
    const bool visible = FCaretLine >= FTopLine && FCaretLine < FTopLine + FVisibleLines && screen > FHorzOffset &&
                         screen <= FHorzOffset + FVisibleColumns;
    if (!KeepRow && visible) {
        PositionCaret(0);
        return;
    }
    std::int32_t top;
    if (KeepRow)
        top = FCaretLine - row;
    else if (FCaretLine >= FTopLine && FCaretLine < FTopLine + FVisibleLines)
        top = FTopLine;
    else if (FCaretLine >= FTopLine + FVisibleLines)
        top = FCaretLine - (FVisibleLines - 1);
    else
        top = FCaretLine;
    // The top is at least 1 and far enough down that the caret is not below the view.
    top = std::max({top, 1, FCaretLine - FVisibleLines + 1});

    int offset = FHorzOffset;
    // Example: with 80 visible columns and offset 0, screen column 95 gives offset 15; a column
    // left of the view scrolls it into sight, or to 0 when it lies within the first two columns.
    if (screen <= FHorzOffset)
        offset = screen <= 2 ? 0 : screen - 1;
    else if (screen > FHorzOffset + FVisibleColumns)
        offset = screen - FVisibleColumns;
    // A move down that would scroll horizontally goes back to the left edge.
    if (offset != FHorzOffset && FCaretLine > oldLine) offset = 0;
    Scroll(offset - FHorzOffset, top - FTopLine);
}

void TZelCustomEditor::MoveCaretTo(std::int32_t Line, int Col, bool Extend) {
    // Absolute is true, so Col is taken as given and no screen column is kept.
    MoveCaretBy(Col - FCaretCol, Line - FCaretLine, true, Extend, false);
}

void TZelCustomEditor::MoveCaretToPara(std::int32_t Para, std::int32_t Pos, bool Extend) {
    int col;
    const std::int32_t line = FList->ParaPosToLine(Para, Pos, col);
    MoveCaretTo(line, col, Extend);
}

void TZelCustomEditor::MoveLeft(bool Extend) {
    const std::int32_t pos = CaretPos();
    // At position 1 with wrap at left, the caret goes to the end of the previous paragraph;
    // otherwise it stays, but the selection is still extended or collapsed.
    if (pos > 1)
        MoveCaretToPara(FCaretPara, pos - 1, Extend);
    else if (FWrapAtLeft && FCaretLine > 1)
        MoveCaretToPara(FCaretPara - 1, ParaLen(FCaretPara - 1) + 1, Extend);
    else
        MoveCaretBy(0, 0, true, Extend, false);
}

void TZelCustomEditor::MoveRight(bool Extend) {
    const std::int32_t pos = CaretPos();
    // Past the paragraph's end the caret goes to column 1 of the next line, unless scrolling past
    // the end is on.
    if (pos <= ParaLen(FCaretPara) || FScrollPastEnd)
        MoveCaretToPara(FCaretPara, pos + 1, Extend);
    else
        MoveCaretBy(1 - FCaretCol, 1, true, Extend, false);
}

void TZelCustomEditor::MoveHome(bool Extend) { MoveCaretBy(1 - FCaretCol, 0, true, Extend, false); }

void TZelCustomEditor::MoveEnd(bool Extend) {
    TLineRef ref = FList->FindLine(FCaretLine);
    int col = ref.Length();
    // Only on a paragraph's last line does End go past the last character; on other wrapped lines
    // it stops on the last character, whose next position is the following line's first.
    if (ref.Node && ref.LineInPara == ref.Node->LineCount()) ++col;
    MoveCaretBy(col - FCaretCol, 0, true, Extend, false);
}

void TZelCustomEditor::MoveWordLeft(bool Extend) {
    std::string_view text = FList->ParaText(FCaretPara);
    const auto len = static_cast<std::int32_t>(text.size());
    const std::int32_t pos = std::min(CaretPos(), len + 1);
    if (pos <= 1) {
        if (FCaretPara > 1)
            MoveCaretToPara(FCaretPara - 1, ParaLen(FCaretPara - 1) + 1, Extend);
        else
            MoveCaretBy(0, 0, true, Extend, false);
        return;
    }
    // Skips delimiters and then word characters backwards. Example: in "foo  bar" with the caret
    // at 9, i stops at 5 and the caret goes to 6, the 'b'.
    std::int32_t i = pos - 1;
    while (i >= 1 && IsDelimiter(text[static_cast<std::size_t>(i - 1)])) --i;
    while (i >= 1 && !IsDelimiter(text[static_cast<std::size_t>(i - 1)])) --i;
    MoveCaretToPara(FCaretPara, i + 1, Extend);
}

void TZelCustomEditor::MoveWordRight(bool Extend) {
    std::string_view text = FList->ParaText(FCaretPara);
    const auto len = static_cast<std::int32_t>(text.size());
    std::int32_t i = CaretPos();
    // Past the paragraph's end the caret goes to column 1 of the next line.
    if (i > len) {
        MoveCaretBy(1 - FCaretCol, 1, true, Extend, false);
        return;
    }
    while (i <= len && !IsDelimiter(text[static_cast<std::size_t>(i - 1)])) ++i;
    while (i <= len && IsDelimiter(text[static_cast<std::size_t>(i - 1)])) ++i;
    // Skips the rest of the word and then the delimiters. Example: from position 1 in "foo  bar"
    // the caret goes to 6.
    MoveCaretToPara(FCaretPara, i, Extend);
}

// --- selection ------------------------------------------------------------------------------

bool TZelCustomEditor::HasSelection() const { return FSelStart.Para != FSelEnd.Para || FSelStart.Pos != FSelEnd.Pos; }

void TZelCustomEditor::CollapseSelection(bool Repaint) {
    if (Repaint && HasSelection()) InvalidateLines(FSelStart.Line, FSelEnd.Line);
    // The position is limited to one past the paragraph's end, so a caret beyond the text leaves
    // no selection there.
    const std::int32_t pos = std::min(CaretPos(), ParaLen(FCaretPara) + 1);
    FSelStart = {FCaretPara, pos, FCaretLine, pos - FCaretLineOffset};
    FSelEnd = FSelStart;
    FCaretEnd = {FCaretPara, pos};
}

void TZelCustomEditor::ExtendSelection() {
    const std::int32_t pos = std::min(CaretPos(), ParaLen(FCaretPara) + 1);
    // FCaretEnd marks which end moves with the caret; after a swap it still follows the caret.
    const bool atStart = FCaretEnd.Para == FSelStart.Para && FCaretEnd.Pos == FSelStart.Pos;
    TEnd& moved = atStart ? FSelStart : FSelEnd;
    const std::int32_t oldLine = moved.Line;
    moved = {FCaretPara, pos, FCaretLine, pos - FCaretLineOffset};
    if (FSelStart.Para > FSelEnd.Para || (FSelStart.Para == FSelEnd.Para && FSelStart.Pos > FSelEnd.Pos))
        std::swap(FSelStart, FSelEnd);
    FCaretEnd = {FCaretPara, pos};
    // Only the lines between the moved end's old line and the caret are repainted.
    InvalidateLines(std::min(oldLine, FCaretLine), std::max(oldLine, FCaretLine));
}

bool TZelCustomEditor::GetSelection(std::int32_t& Line1, int& Col1, std::int32_t& Line2, int& Col2) const {
    if (!HasSelection()) return false;
    Line1 = FSelStart.Line;
    Col1 = FSelStart.Col;
    Line2 = FSelEnd.Line;
    Col2 = FSelEnd.Col;
    return true;
}

void TZelCustomEditor::SetSelection(std::int32_t Line1, int Col1, std::int32_t Line2, int Col2, bool CaretAtEnd) {
    // An empty text takes no selection.
    if (FList->TextSize() == 0) return;
    const std::int32_t count = LineCount();
    Line1 = std::clamp(Line1, 1, count);
    Line2 = std::clamp(Line2, 1, count);
    Col1 = std::clamp(Col1, 1, static_cast<int>(LineText(Line1).size()) + 1);
    Col2 = std::clamp(Col2, 1, static_cast<int>(LineText(Line2).size()) + 1);
    // The caret is placed at the first point and extended to the second, so swapping leaves the
    // caret at the start.
    if (!CaretAtEnd) {
        std::swap(Line1, Line2);
        std::swap(Col1, Col2);
    }
    // The view moves once, from where it was to where the selection leaves it: a scroll to the
    // start undone by the one to the end would repaint rows that only moved. Then only the rows
    // the selection left and reached change their look.
    const bool held = FViewHeld;
    const std::int32_t oldTop = FTopLine, oldFrom = FSelStart.Line, oldTo = FSelEnd.Line;
    const int oldOffset = FHorzOffset;
    const bool oldSelection = HasSelection();
    FViewHeld = true;
    rtl::TScopeExit release([&] {
        FViewHeld = held;
        // In nested calls only the outermost one moves the view and repaints.
        if (held) return;
        MoveViewPixels(oldTop, oldOffset);
        if (oldSelection) InvalidateLines(oldFrom, oldTo);
        if (HasSelection()) InvalidateLines(FSelStart.Line, FSelEnd.Line);
    });
    MoveCaretTo(Line1, Col1, false);
    MoveCaretTo(Line2, Col2, true);
}

void TZelCustomEditor::SetParaSelection(std::int32_t Para1, std::int32_t Pos1, std::int32_t Para2, std::int32_t Pos2,
                                        bool CaretAtEnd) {
    // Each pair becomes a line and column; a paragraph out of range throws before anything
    // changes.
    ParaToLine(Para1, Pos1);
    ParaToLine(Para2, Pos2);
    SetSelection(Para1, Pos1, Para2, Pos2, CaretAtEnd);
}

// --- bookmarks ------------------------------------------------------------------------------

void TZelCustomEditor::SetMarker(std::uint8_t N) {
    // Markers 0 to 9 are taken; others are ignored. Bookmarks live on the shared list.
    if (N > 9) return;
    FList->SetBookmark(N, FCaretPara, CaretPos());
    InvalidateAll(false);
}

void TZelCustomEditor::SetMarkerAt(std::uint8_t N, std::int32_t Line, int Col) {
    if (N > 9) return;
    if (Line < 1 || Line > LineCount() || Col < 1) throw EInvalidLineOrCol();
    FList->SetBookmarkFromLine(N, Line, Col);
    InvalidateAll(false);
}

void TZelCustomEditor::GotoMarker(std::uint8_t N) {
    if (N > 9) return;
    const TParaList::TBookmark b = FList->Bookmark(N);
    // A bookmark with paragraph or position 0 does not move the caret.
    if (b.Para == 0 || b.Pos == 0) return;
    MoveCaretToPara(b.Para, b.Pos, false);
}

void TZelCustomEditor::ShowSampleText() {
    if (!IsDesigning()) return;
    // Only when designing; existing text of more than one paragraph is cleared first, and 30
    // sample paragraphs are appended.
    if (ParaCount() > 1) ClearText(false);
    char line[64];
    for (int i = 1; i <= 30; ++i) {
        std::snprintf(line, sizeof line, "%i: Editor paragraph.\tTab.", i);
        (void)AppendPara(line);
    }
}

// --- events and errors ------------------------------------------------------------------------

void TZelCustomEditor::DoOnChange() {
    if (OnChange) OnChange(this);
}

void TZelCustomEditor::DoOnError(std::uint16_t Code) {
    // Code 0 is no error. With OnError assigned the handler gets a copy of the code; otherwise the
    // error is thrown.
    if (Code == 0) return;
    if (OnError) {
        std::uint16_t code = Code;
        OnError(this, code);
        return;
    }
    throw MakeEditorError(Code);
}

void TZelCustomEditor::DoOnShowStatus(std::int32_t Line, int Col) {
    if (OnShowStatus) OnShowStatus(this, Line, Col);
}

void TZelCustomEditor::DoOnTopLineChanged(std::int32_t Line) {
    if (OnTopLineChanged) OnTopLineChanged(this, Line);
}

void TZelCustomEditor::DoOnUserCommand(std::uint16_t Cmd) {
    if (OnUserCommand) OnUserCommand(this, Cmd);
}

// --- view -----------------------------------------------------------------------------------

void TZelCustomEditor::SetTopLine(std::int32_t Line) {
    if (Line < 1 || Line > LineCount()) throw EInvalidLineOrPara();
    // Scrolls by the difference between Line and the current top.
    Scroll(0, Line - FTopLine);
}

int TZelCustomEditor::GetVisibleLines() {
    // The window is made first, so the count reflects it.
    HandleNeeded();
    return FVisibleLines;
}

int TZelCustomEditor::GetVisibleColumns() {
    HandleNeeded();
    return FVisibleColumns;
}

} // namespace editor
