// The editor control's command side: the dispatcher, the editing operations, the clipboard,
// undo and redo.
#include "editor/ZelEditor.h"

#include "editor/ZelUtils.h"
#include "rtl/ScopeGuards.h"
#include "vcl/Clipbrd.h"
#include "win/Windows.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace editor {

namespace {

// Only space and tab count as blanks; any other character stops the scans that use this.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// InsertString hands the list its text in parts of this size.
constexpr std::size_t InsertPart = 61440;

} // namespace

// --- dispatcher -------------------------------------------------------------------------------

bool TZelCustomEditor::ProcessCommand(std::uint16_t Cmd, std::uint16_t Ch) {
    // Codes from 256 up belong to the user: they go to DoOnUserCommand, count as handled and raise
    // no change event.
    if (Cmd >= 256) {
        DoOnUserCommand(Cmd);
        return true;
    }
    // A page move keeps one line of overlap: 20 visible lines move the caret 19, and a single
    // visible line still moves it 1.
    const std::int32_t page = std::max(FVisibleLines - 1, 1);
    // For the marker commands Ch holds the digit: '3' gives 3, while any other character falls
    // outside 0..9 and the command does nothing.
    const int marker = static_cast<int>(Ch) - '0';
    // Set by the editing commands; DoOnChange then fires after the switch even when nothing
    // changed, such as ccDel on a read-only editor.
    bool changes = false;
    switch (Cmd) {
    case ccBack:
        BackChar();
        changes = true;
        break;
    case ccBotOfPage: GoBottomOfPage(false); break;
    case ccCopy:
        if (HasSelection()) CopyToClipboard();
        break;
    case ccCtrlChar: break;
    case ccCut:
        CutToClipboard();
        changes = true;
        break;
    case ccDel:
        if (!GetReadOnly()) DeleteChar();
        changes = true;
        break;
    case ccDelEol:
        DeleteToEndOfLine();
        changes = true;
        break;
    case ccDelLine:
        DeleteLine();
        changes = true;
        break;
    case ccDelWord:
        DeleteWord();
        changes = true;
        break;
    case ccDown:
    case ccExtendDown: MoveCaretBy(0, 1, false, Cmd == ccExtendDown, false); break;
    case ccUp:
    case ccExtendUp: MoveCaretBy(0, -1, false, Cmd == ccExtendUp, false); break;
    case ccEnd:
    case ccExtendEnd: MoveEnd(Cmd == ccExtendEnd); break;
    case ccHome:
    case ccExtendHome: MoveHome(Cmd == ccExtendHome); break;
    case ccLeft:
    case ccExtendLeft: MoveLeft(Cmd == ccExtendLeft); break;
    case ccRight:
    case ccExtendRight: MoveRight(Cmd == ccExtendRight); break;
    case ccNextPage:
    case ccExtendPgDn: MoveCaretBy(0, page, false, Cmd == ccExtendPgDn, true); break;
    case ccPrevPage:
    case ccExtendPgUp: MoveCaretBy(0, -page, false, Cmd == ccExtendPgUp, true); break;
    case ccExtBotOfPage: GoBottomOfPage(true); break;
    case ccFirstPage:
    case ccExtFirstPage: MoveCaretTo(1, 1, Cmd == ccExtFirstPage); break;
    case ccLastPage:
    // The caret goes one past the last character of the last line.
    case ccExtLastPage: MoveCaretTo(LineCount(), FList->LineLength(LineCount()) + 1, Cmd == ccExtLastPage); break;
    case ccExtTopOfPage: GoTopOfPage(true); break;
    case ccWordLeft:
    case ccExtWordLeft: MoveWordLeft(Cmd == ccExtWordLeft); break;
    case ccWordRight:
    case ccExtWordRight: MoveWordRight(Cmd == ccExtWordRight); break;
    case ccGotoMarker0:
    case ccGotoMarker1:
    case ccGotoMarker2:
    case ccGotoMarker3:
    case ccGotoMarker4:
    case ccGotoMarker5:
    case ccGotoMarker6:
    case ccGotoMarker7:
    case ccGotoMarker8:
    case ccGotoMarker9:
        if (marker >= 0 && marker <= 9) GotoMarker(static_cast<std::uint8_t>(marker));
        break;
    case ccIns: SetInsertMode(!FInsertMode); break;
    case ccNewLine:
        NewLine();
        changes = true;
        break;
    case ccPaste:
        PasteFromClipboard();
        changes = true;
        break;
    case ccRedo:
        Redo();
        changes = true;
        break;
    case ccScrollDown: Scroll(0, 1); break;
    case ccScrollUp: Scroll(0, -1); break;
    case ccSetMarker0:
    case ccSetMarker1:
    case ccSetMarker2:
    case ccSetMarker3:
    case ccSetMarker4:
    case ccSetMarker5:
    case ccSetMarker6:
    case ccSetMarker7:
    case ccSetMarker8:
    case ccSetMarker9:
        if (marker >= 0 && marker <= 9) SetMarker(static_cast<std::uint8_t>(marker));
        break;
    case ccTab:
        InsertTab();
        changes = true;
        break;
    case ccTopOfPage: GoTopOfPage(false); break;
    case ccUndo:
        Undo();
        changes = true;
        break;
    case ccChar:
        if (!GetReadOnly()) TypeChar(static_cast<char>(Ch));
        changes = true;
        break;
    // An unknown command returns false so the caller can handle it itself.
    default: return false;
    }
    if (changes) DoOnChange();
    return true;
}

void TZelCustomEditor::GoTopOfPage(bool Extend) {
    // The caret is on the page when its line lies from FTopLine to FTopLine + FVisibleLines - 1.
    const bool onPage = FCaretLine >= FTopLine && FCaretLine < FTopLine + FVisibleLines;
    if (!onPage) {
        // Off the page, a plain move scrolls the caret's line to the top and leaves the caret
        // where it is; an extending move does nothing.
        if (!Extend) Scroll(0, FCaretLine - FTopLine);
        return;
    }
    // On the page the caret moves up to the top line: with top 10 and caret 14 it moves by -4.
    MoveCaretBy(0, FTopLine - FCaretLine, false, Extend, false);
}

void TZelCustomEditor::GoBottomOfPage(bool Extend) {
    const bool onPage = FCaretLine >= FTopLine && FCaretLine < FTopLine + FVisibleLines;
    if (!onPage) {
        if (!Extend) Scroll(0, std::max(FCaretLine - FVisibleLines + 1, 1) - FTopLine);
        return;
    }
    const std::int32_t last = std::min(FTopLine + FVisibleLines - 1, LineCount());
    MoveCaretBy(0, last - FCaretLine, false, Extend, false);
}

// --- editing ----------------------------------------------------------------------------------

TParaResult TZelCustomEditor::DeleteSelection() {
    // Without a selection there is nothing to delete, and that counts as success.
    if (!HasSelection()) return TParaResult::Ok;
    const TEnd start = FSelStart, end = FSelEnd;
    TParaResult r;
    if (start.Para == end.Para) {
        // Within one paragraph the count is the difference of positions: 3 to 7 removes four
        // characters starting at 3.
        r = FList->DeleteText(start.Para, end.Pos - start.Pos, start.Pos);
    } else {
        r = FList->DeleteRegion(start.Para, start.Pos, end.Para, end.Pos);
        // Deleting across paragraphs changes the line layout, so the whole view is invalidated.
        FVRangePending = true;
        InvalidateAll(false);
    }
    // On failure the caret stays where it was and the error goes back to the caller.
    if (r != TParaResult::Ok) return r;
    MoveCaretToPara(start.Para, start.Pos, false);
    // Repaints at once only when FGroupDepth is zero and a window handle exists.
    if (FGroupDepth == 0 && HandleAllocated()) Update();
    return TParaResult::Ok;
}

void TZelCustomEditor::TypeChar(char Ch) {
    if (GetReadOnly()) return;
    TChangeScope scope(*this);
    // Only a deleted selection makes a group: typed characters merge into one undo record.
    std::optional<TUndoGroup> group;
    // Replacing a selection always inserts, even in overwrite mode.
    const bool replacing = HasSelection();
    if (replacing) group.emplace(*this);
    if (TParaResult r = DeleteSelection(); r != TParaResult::Ok) {
        DoOnError(r);
        return;
    }
    const std::int32_t para = FCaretPara;
    const std::int32_t pos = CaretPos();
    const std::string_view text(&Ch, 1);
    // Overwrite replaces a character only inside the paragraph: in "abc" a caret at 2 replaces
    // 'b', while at 4, past the end, the character is appended.
    const TParaResult r = replacing || FInsertMode || pos > ParaLen(para) ? FList->InsertText(para, text, pos)
                                                                          : FList->ReplaceText(para, text, 1, pos);
    if (r != TParaResult::Ok) {
        DoOnError(r);
        return;
    }
    if (FList->LastChangedLine() == MaxLongInt) FVRangePending = true;
    const std::int32_t oldLine = FCaretLine;
    MoveCaretToPara(para, pos + 1, false);
    // When the character pushed the caret onto a later line, the view scrolls left by its whole
    // horizontal offset.
    if (FCaretLine > oldLine && FHorzOffset != 0) Scroll(-FHorzOffset, 0);
}

void TZelCustomEditor::DeleteChar() {
    // Makes no read-only check of its own; ccDel and BackChar check before calling it.
    TChangeScope scope(*this);
    if (HasSelection()) {
        DoOnError(DeleteSelection());
        return;
    }
    const std::int32_t para = FCaretPara;
    const std::int32_t pos = CaretPos();
    TParaResult r;
    // A caret past the paragraph's end joins the next paragraph at that position, and the changed
    // layout needs a full invalidate.
    if (pos > ParaLen(para)) {
        r = FList->JoinParas(para, pos);
        if (r == TParaResult::Ok) {
            FVRangePending = true;
            InvalidateAll(false);
        }
    } else {
        r = FList->DeleteText(para, 1, pos);
    }
    if (r != TParaResult::Ok) {
        DoOnError(r);
        return;
    }
    MoveCaretToPara(para, pos, false);
    if (FGroupDepth == 0 && HandleAllocated()) Update();
}

void TZelCustomEditor::BackChar() {
    if (GetReadOnly()) {
        MoveLeft(false);
        return;
    }
    if (HasSelection()) {
        TChangeScope scope(*this);
        DoOnError(DeleteSelection());
        return;
    }
    // At the very start of the text there is nothing to the left to delete.
    if (FCaretLine == 1 && FCaretCol == 1) return;
    const std::int32_t para = FCaretPara;
    const std::int32_t pos = CaretPos();
    const bool pastEnd = pos > ParaLen(para) + 1;
    MoveLeft(false);
    // Over the space past a line's end the caret only moves; with nothing to its left (no
    // wrapping back to the line above) nothing is deleted.
    if (pastEnd || (FCaretPara == para && CaretPos() == pos)) return;
    // The caret now stands where the character to its left was, so DeleteChar removes that
    // character, or joins two paragraphs when the caret wrapped past a paragraph end.
    DeleteChar();
}

void TZelCustomEditor::DeleteToEndOfLine() {
    if (GetReadOnly()) return;
    // Works on the screen line, not the paragraph, so a wrapped paragraph loses only the rest of
    // this line.
    const auto len = static_cast<std::int32_t>(LineText(FCaretLine).size());
    // With the caret past the line's text nothing is deleted and any selection is only dropped.
    if (FCaretCol > len) {
        CollapseSelection(true);
        return;
    }
    TChangeScope scope(*this);
    CollapseSelection(true);
    // The end is the line's start within its paragraph plus its length plus one: a line at offset
    // 80 with 40 characters ends at position 121.
    SetEnd(FSelEnd, FCaretPara, FCaretLineOffset + len + 1);
    DoOnError(DeleteSelection());
}

void TZelCustomEditor::DeleteLine() {
    if (GetReadOnly()) return;
    TChangeScope scope(*this);
    TUndoGroup group(*this);
    const std::int32_t para = FCaretPara;
    const std::int32_t start = FCaretLineOffset + 1;
    // The last line has no break after it, so only its text is selected, and an empty last line
    // leaves nothing to do.
    if (FCaretLine == LineCount()) {
        const auto len = static_cast<std::int32_t>(LineText(FCaretLine).size());
        if (len == 0) return;
        SetEnd(FSelStart, para, start);
        SetEnd(FSelEnd, para, start + len);
    } else {
        std::int32_t offset = 0;
        // Otherwise the selection runs to the start of the next line, taking the break or wrap
        // point with it.
        const std::int32_t next = FList->LineToParaPos(FCaretLine + 1, offset);
        SetEnd(FSelStart, para, start);
        SetEnd(FSelEnd, next, offset + 1);
    }
    FCaretEnd = {FSelEnd.Para, FSelEnd.Pos};
    DoOnError(DeleteSelection());
}

void TZelCustomEditor::DeleteWord() {
    if (GetReadOnly()) return;
    TChangeScope scope(*this);
    if (!HasSelection()) {
        std::string_view text = FList->ParaText(FCaretPara);
        const auto len = static_cast<std::int32_t>(text.size());
        const std::int32_t pos = CaretPos();
        std::int32_t i = pos;
        while (i <= len && !IsDelimiter(text[static_cast<std::size_t>(i - 1)])) ++i;
        while (i <= len && IsBlank(text[static_cast<std::size_t>(i - 1)])) ++i;
        // The range covers the run of non-delimiters from the caret and the blanks after it; when
        // both scans stop at once the range is empty and nothing is deleted.
        if (i == pos) return;
        SetEnd(FSelStart, FCaretPara, pos);
        SetEnd(FSelEnd, FCaretPara, i);
        FCaretEnd = {FSelEnd.Para, FSelEnd.Pos};
    }
    DoOnError(DeleteSelection());
}

void TZelCustomEditor::NewLine() {
    TChangeScope scope(*this);
    // Only insert mode splits the paragraph; in overwrite mode or when read-only Enter just moves
    // the caret.
    const bool split = FInsertMode && !GetReadOnly();
    // A selection is deleted in an undo group of its own, and never in a read-only editor.
    if (!GetReadOnly() && HasSelection()) {
        TUndoGroup group(*this);
        if (TParaResult r = DeleteSelection(); r != TParaResult::Ok) {
            DoOnError(r);
            return;
        }
    }
    const std::int32_t para = FCaretPara;
    std::int32_t chars = 0;
    if (split) {
        std::int32_t indent = 0;
        if (FAutoIndent) {
            std::string_view line = LineText(FCaretLine);
            // Auto-indent takes the leading blanks of the part of the line left of the caret,
            // measured as screen width so a tab counts at its expanded size.
            line = line.substr(0, std::min<std::size_t>(line.size(), static_cast<std::size_t>(FCaretCol - 1)));
            std::size_t n = 0;
            while (n < line.size() && IsBlank(line[n])) ++n;
            indent = TextWidth(line.substr(0, n), TabSize());
        }
        // The split runs only when CheckLimits reports Ok; either failure is reported and the
        // caret stays.
        TParaResult r = FList->CheckLimits(0, 1, std::int64_t{indent} + 2);
        if (r == TParaResult::Ok)
            r = FList->SplitPara(para, FTrimWhiteSpace, indent, FTabType == TTabType::ttReal ? TabSize() : 0,
                                 CaretPos());
        if (r != TParaResult::Ok) {
            DoOnError(r);
            return;
        }
        chars = indent;
        FVRangePending = true;
        InvalidateAll(false);
    }
    // After a split the caret goes after the indent on the new paragraph; without one it moves to
    // the next paragraph's start, or to the end of the last line when none follows.
    if (split || para < ParaCount())
        MoveCaretToPara(para + 1, chars + 1, false);
    else
        MoveCaretTo(LineCount(), FList->LineLength(LineCount()) + 1, false);
}

void TZelCustomEditor::InsertTab() {
    if (GetReadOnly()) return;
    TChangeScope scope(*this);
    std::optional<TUndoGroup> group;
    if (HasSelection()) group.emplace(*this);
    if (TParaResult r = DeleteSelection(); r != TParaResult::Ok) {
        DoOnError(r);
        return;
    }
    if (FTabType == TTabType::ttReal) {
        TypeChar('\t');
        return;
    }
    const int tab = TabSize();
    const int column = CaretScreenColumn();
    // Blanks up to the next tab stop: tab size 4 at column 6 gives 4*(5/4+1) - 6 + 1 = 3, reaching
    // column 9; at column 1 it gives 4.
    int count = tab * ((column - 1) / tab + 1) - column + 1;
    if (FTabType == TTabType::ttSmart) {
        std::string model;
        auto expanded = [&](std::int32_t line) {
            std::string_view t = LineText(line);
            return HasTab(t) ? DetabPChar(t, tab) : std::string(t);
        };
        // The line above is the model, with tabs expanded so columns match the screen; when it is
        // empty or absent the line below is used.
        if (FCaretPara > 1) model = expanded(FCaretLine - 1);
        if (model.empty() && FCaretLine < LineCount()) model = expanded(FCaretLine + 1);
        int reached = column;
        // From the caret's column the scan skips the rest of a word and then blanks: with model
        // "if  x" and the caret at column 1 it reaches column 5, giving 4 blanks.
        if (static_cast<int>(model.size()) >= column) {
            std::size_t i = static_cast<std::size_t>(column - 1);
            while (i < model.size() && !IsBlank(model[i])) ++i;
            while (i < model.size() && IsBlank(model[i])) ++i;
            reached = static_cast<int>(i) + 1;
        }
        // When the model offers no point right of the caret, the tab-stop count stands.
        if (reached > column) count = reached - column;
    }
    DoOnError(InsertBlanks(count));
}

TParaResult TZelCustomEditor::InsertBlanks(int Count) {
    const std::int32_t para = FCaretPara;
    const std::int32_t pos = CaretPos();
    // Limits are checked before any change, so a refusal leaves the text untouched.
    TParaResult r = FList->CheckLimits(para, 0, Count);
    if (r != TParaResult::Ok) return r;
    const std::string blanks(static_cast<std::size_t>(Count), ' ');
    {
        std::optional<TUndoGroup> group;
        // Overwrite mode first removes as many characters as it inserts, inside one undo group so
        // both steps undo together.
        if (!FInsertMode) {
            group.emplace(*this);
            r = FList->DeleteText(para, Count, pos);
        }
        if (r == TParaResult::Ok) r = FList->InsertText(para, blanks, pos);
    }
    if (r != TParaResult::Ok) return r;
    MoveCaretToPara(para, pos + Count, false);
    return TParaResult::Ok;
}

TParaResult TZelCustomEditor::InsertString(std::string_view S) {
    // A read-only editor ignores the text and reports success.
    if (GetReadOnly()) return TParaResult::Ok;
    TChangeScope scope(*this);
    TParaResult r = TParaResult::Ok;
    std::int32_t para, pos;
    {
        std::optional<TUndoGroup> group;
        // The undo group spans the selection's deletion and every inserted part.
        if (HasSelection()) group.emplace(*this);
        r = DeleteSelection();
        // An empty string still deletes the selection.
        if (r != TParaResult::Ok || S.empty()) return r;
        para = FCaretPara;
        pos = CaretPos();
        FList->ReserveInsert(S);
        // EndInsert pairs with ReserveInsert and runs however the block is left, including an
        // error return or an exception.
        rtl::TScopeExit endInsert([&] { FList->EndInsert(); });
        std::size_t at = 0;
        // Inserting stops at the first failing part; that result is returned after the view is
        // updated.
        while (at < S.size() && r == TParaResult::Ok) {
            // With 61440-byte parts, a CR LF starting at offset 61440 makes the first part 61442
            // bytes.
            std::size_t n = std::min(InsertPart, S.size() - at);
            // A line break is never cut between two parts.
            while (at + n < S.size() && (S[at + n] == '\r' || S[at + n] == '\n')) ++n;
            r = FList->InsertBlock(para, S.substr(at, n), pos);
            at += n;
        }
    }
    FVRangePending = true;
    // Only the lines the list reports as changed are invalidated.
    InvalidateLines(FList->FirstChangedLine(), FList->LastChangedLine());
    MoveCaretToPara(para, pos, false);
    if (HandleAllocated()) Update();
    return r;
}

// --- clipboard --------------------------------------------------------------------------------

std::string TZelCustomEditor::SelectedText() {
    std::string text;
    if (!HasSelection()) return text;
    TParaNode* node = FList->FindPara(FSelStart.Para);
    for (std::int32_t para = FSelStart.Para; node && para <= FSelEnd.Para; ++para, node = node->Next()) {
        std::string_view t = node->Text();
        const auto len = static_cast<std::int32_t>(t.size());
        // Positions are clamped to one past the text, since a selection end may lie beyond a
        // paragraph's end.
        const std::int32_t from = para == FSelStart.Para ? std::min(FSelStart.Pos, len + 1) : 1;
        const std::int32_t to = para == FSelEnd.Para ? std::min(FSelEnd.Pos, len + 1) : len + 1;
        text.append(t.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from)));
        // Paragraphs are joined with CRLF: "abcd" from position 3 and "xyz" up to position 2 give
        // "cd\r\nx".
        if (para != FSelEnd.Para) text.append("\r\n");
    }
    return text;
}

bool TZelCustomEditor::CopySelection() {
    if (!HasSelection()) return false;
    // Without a window handle the clipboard gets a null owner.
    const vcl::TClipboardResult r = vcl::PutClipboardText(HandleAllocated() ? Handle() : nullptr, SelectedText());
    // Only running out of memory is reported; any other failure just returns false.
    if (r == vcl::TClipboardResult::crOutOfMemory) DoOnError(TParaResult::OutOfMemory);
    return r == vcl::TClipboardResult::crOk;
}

void TZelCustomEditor::CopyToClipboard() { CopySelection(); }

void TZelCustomEditor::CutToClipboard() {
    if (!HasSelection() || GetReadOnly()) return;
    // What could not be copied is not deleted.
    if (!CopySelection()) return;
    {
        TChangeScope scope(*this);
        FVRangePending = true;
        DoOnError(DeleteSelection());
    }
    Scroll(0, 0);
}

void TZelCustomEditor::PasteFromClipboard() {
    if (GetReadOnly()) return;
    // One copy of the clipboard's text, which the pasted paragraphs keep and point into.
    TSharedText text;
    // A failed read returns without change, and an allocation failure while copying is reported as
    // out of memory.
    try {
        if (!vcl::ReadClipboardText(HandleAllocated() ? Handle() : nullptr,
                                    [&](std::string_view clip) { text = FList->ShareCopy(clip); }))
            return;
    } catch (const std::bad_alloc&) {
        DoOnError(TParaResult::OutOfMemory);
        return;
    }
    {
        // EndInsert runs when this block ends, also if InsertString throws.
        rtl::TScopeExit unshare([&] { FList->EndInsert(); });
        DoOnError(InsertString(text.View()));
    }
    FVRangePending = true;
    Scroll(0, 0);
}

// --- undo and redo ------------------------------------------------------------------------------

bool TZelCustomEditor::CanUndo() const { return !FReadOnly && FList->CanUndo(); }

// Both answer false for a read-only editor, whatever the history holds.
bool TZelCustomEditor::CanRedo() const { return !FReadOnly && FList->CanRedo(); }

void TZelCustomEditor::PlaceCaretAfterReplay(std::int32_t Para, std::int32_t Pos) {
    // The paragraph is clamped to 1..ParaCount before it is used.
    FCaretPara = std::clamp(Para, 1, ParaCount());
    int col;
    FCaretLine = FList->ParaPosToLine(FCaretPara, Pos, col);
    FCaretCol = col;
    // The line offset is position minus column: position 90 in column 10 means the line starts at
    // offset 80 of its paragraph.
    FCaretLineOffset = Pos - col;
}

void TZelCustomEditor::Undo() {
    if (GetReadOnly()) return; // read-only blocks it silently
    // With nothing to undo the editor beeps.
    if (!CanUndo()) {
        win::MessageBeep(0);
        return;
    }
    std::int32_t para = FCaretPara, pos = CaretPos();
    // The caret is placed before a handler's fault, held meanwhile, goes to the caller.
    TChangeScope scope(*this);
    // Undo moves para and pos to where the caret belongs after the replay.
    const TParaResult r = FList->Undo(para, pos);
    // A replay that fails leaves the text and the history as they were.
    if (r != TParaResult::Ok) {
        DoOnError(r);
        return;
    }
    PlaceCaretAfterReplay(para, pos);
    CollapseSelection(false);
    FVRangePending = true;
    InvalidateAll(false);
    Scroll(0, 0);
    if (!IsCaretVisible()) MoveCaretTo(FCaretLine, FCaretCol, false);
}

void TZelCustomEditor::Redo() {
    if (GetReadOnly()) return; // read-only blocks it silently
    if (!CanRedo()) {
        win::MessageBeep(0);
        return;
    }
    std::int32_t para = FCaretPara, pos = CaretPos();
    TChangeScope scope(*this);
    // As in Undo, the replay updates para and pos, and the caret is placed there with the
    // selection dropped.
    const TParaResult r = FList->Redo(para, pos);
    // A replay that fails leaves the text and the history as they were.
    if (r != TParaResult::Ok) {
        DoOnError(r);
        return;
    }
    PlaceCaretAfterReplay(para, pos);
    CollapseSelection(false);
    InvalidateAll(false);
    if (!IsCaretVisible()) MoveCaretTo(FCaretLine, FCaretCol, false);
}

} // namespace editor
