// Search and replace in the editor's paragraphs: forwards or backwards, from the caret, over the
// whole text or within the selection, by whole words, with or without regard to case.
#include "editor/ZelEditor.h"

#include "editor/ZelUtils.h"
#include "rtl/ScopeGuards.h"
#include "vcl/Forms.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace editor {

namespace {

constexpr std::size_t MaxSearchText = 255;

struct TPos {
    std::int32_t Para, Pos;
};
bool Before(TPos a, TPos b) { return a.Para < b.Para || (a.Para == b.Para && a.Pos < b.Pos); }

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = UpCaseChar(c);
    return out;
}

} // namespace

TFindReplaceResult TZelCustomEditor::FindReplaceStr(std::string_view FindText, std::string_view ReplaceText,
                                                    std::uint8_t Options) {
    // FindReplace reads its texts as C strings, so both views are cut to MaxSearchText and copied
    // into NUL-terminated strings that live until the call returns.
    const std::string find(FindText.substr(0, std::min(FindText.size(), MaxSearchText)));
    const std::string replace(ReplaceText.substr(0, std::min(ReplaceText.size(), MaxSearchText)));
    return FindReplace(find.c_str(), replace.c_str(), Options);
}

// An empty or null FindText, or a replace request with no ReplaceText, returns the default result
// with nothing searched, no cursor change and no error reported.
TFindReplaceResult TZelCustomEditor::FindReplace(const char* FindText, const char* ReplaceText, std::uint8_t Options) {
    TFindReplaceResult result;
    if (!FindText || !*FindText) return result;
    const bool replaceMode = (Options & (frReplace | frReplaceAll)) != 0;
    if (replaceMode && !ReplaceText) return result;
    const std::string_view find(FindText, ::strnlen(FindText, MaxSearchText));
    const std::string_view replacement =
        ReplaceText ? std::string_view(ReplaceText, ::strnlen(ReplaceText, MaxSearchText)) : std::string_view();
    const bool matchCase = Options & frMatchCase;
    const bool backward = Options & frBackward;
    const bool inSelection = Options & frInSelection;
    const bool wholeWords = Options & frWholeWords;
    // A read-only editor finds but never replaces.
    const bool readOnly = GetReadOnly();
    const bool replaceAll = (Options & frReplaceAll) && !readOnly;
    // Without frMatchCase the pattern is upper-cased once here, and candidate text is upper-cased
    // as well, by same and by BMSearchUC.
    const std::string pattern = matchCase ? std::string(find) : UpperCase(find);
    const auto patLen = static_cast<std::int32_t>(pattern.size());
    // How far a replacement shifts the text after it: replacing "cat" with "mouse" gives delta 5 -
    // 3 = 2.
    const auto delta = static_cast<std::int32_t>(replacement.size()) - patLen;
    auto same = [&](std::string_view text) { return matchCase ? text == pattern : UpperCase(text) == pattern; };
    // Stores the error, passes it to DoOnError and returns the result for an early exit; the scope
    // guard below still restores the cursor on that path.
    auto report = [&](TParaResult r) {
        result.Error = r;
        DoOnError(r);
        return result;
    };

    if (vcl::Screen) vcl::Screen->SetCursor(vcl::crHourGlass);
    rtl::TScopeExit restore([] {
        if (vcl::Screen) vcl::Screen->SetCursor(vcl::crDefault);
    });

    // One undo step for all the replacements.
    std::optional<TUndoGroup> group;
    // The group is ended by group.reset() after the search loops, so all replacements form one
    // undo step before the selection or caret is moved.
    if (replaceAll) group.emplace(*this);

    // A selection that is the text sought is replaced first.
    if (replaceMode && !readOnly && HasSelection() && FSelStart.Para == FSelEnd.Para &&
        FSelEnd.Pos - FSelStart.Pos == patLen &&
        same(FList->ParaText(FSelStart.Para)
                 .substr(static_cast<std::size_t>(FSelStart.Pos - 1), static_cast<std::size_t>(patLen)))) {
        // This runs for single Replace and Replace All alike, before the search starts, so the
        // search below goes on to the next occurrence.
        if (TParaResult r = InsertString(replacement); r != TParaResult::Ok) return report(r);
        result.Replaced = 1;
        result.Found = true;
    }

    const std::int32_t paras = ParaCount();
    // start is the selection's far end for the chosen direction, the caret clamped to one past its
    // paragraph's end, or with frWholeText the very end or very start of the text.
    TPos start;
    if (inSelection)
        start = backward ? TPos{FSelEnd.Para, FSelEnd.Pos} : TPos{FSelStart.Para, FSelStart.Pos};
    else if (!(Options & frWholeText))
        start = {FCaretPara, std::min(CaretPos(), ParaLen(FCaretPara) + 1)};
    else
        start = backward ? TPos{paras, ParaLen(paras) + 1} : TPos{1, 1};
    TPos regionStart, regionEnd;
    // Taken before any replacement, so a selection restored after Replace All keeps the caret at
    // the same end it had.
    const bool caretAtSelEnd = FCaretEnd.Para == FSelEnd.Para && FCaretEnd.Pos == FSelEnd.Pos;
    // regionEnd {paras + 1, 1} lies past every paragraph, so a hit ending at the last character of
    // the text still falls inside the region.
    if (inSelection)
        regionStart = {FSelStart.Para, FSelStart.Pos}, regionEnd = {FSelEnd.Para, FSelEnd.Pos};
    else if (Options & frWholeText)
        regionStart = {1, 1}, regionEnd = {paras + 1, 1};
    else if (!backward)
        regionStart = start, regionEnd = {paras + 1, 1};
    else
        regionStart = {1, 1}, regionEnd = start;

    // The table is built once from the pattern and reused for every paragraph and every retry.
    const TBMTable table = BMMakeTable(pattern);
    // at receives the 0-based offset of the hit within the view passed in, as both loops use it.
    auto search = [&](std::string_view text, std::size_t& at) {
        return matchCase ? BMSearch(text, table, pattern, at) : BMSearchUC(text, table, pattern, at);
    };
    // hit is 1-based, so text[hit - 2] is the character before the match and text[end - 1] the one
    // after it. For "ab" at hit 3 in "x ab y": text[1] and text[4] are spaces. A match at a
    // paragraph's start or end needs no delimiter on that side.
    auto wholeWord = [&](std::string_view text, std::int32_t hit) {
        if (!wholeWords) return true;
        const std::int32_t end = hit + patLen;
        if (hit > 1 && !IsDelimiter(text[static_cast<std::size_t>(hit - 2)])) return false;
        if (end <= static_cast<std::int32_t>(text.size()) && !IsDelimiter(text[static_cast<std::size_t>(end - 1)]))
            return false;
        return true;
    };
    // A hit counts only if it starts at or after regionStart and ends, at hit + patLen, no later
    // than regionEnd.
    auto inRegion = [&](std::int32_t para, std::int32_t hit) {
        return !Before(TPos{para, hit}, regionStart) && !Before(regionEnd, TPos{para, hit + patLen});
    };
    // After a replacement in the region's last paragraph, regionEnd moves by delta so later hits
    // and the restored selection still match the changed text.
    auto replaceAt = [&](std::int32_t para, std::int32_t hit) {
        TParaResult r = FList->ReplaceText(para, replacement, patLen, hit);
        if (r != TParaResult::Ok) return r;
        ++result.Replaced;
        if (regionEnd.Para == para && regionEnd.Pos >= hit + patLen) regionEnd.Pos += delta;
        return r;
    };

    bool selected = false;
    if (!backward) {
        // Each pass searches the paragraph from pos on. A miss moves to the next paragraph's
        // start, and a hit that fails the word or region test is retried one character later.
        std::int32_t para = start.Para, pos = start.Pos;
        while (!selected && para <= std::min(regionEnd.Para, ParaCount())) {
            const std::string_view text = FList->ParaText(para);
            const auto len = static_cast<std::int32_t>(text.size());
            std::size_t at = 0;
            // Skips the search when fewer than patLen characters remain: len 10, pos 9, patLen 3
            // gives 10 - 9 + 1 = 2 < 3.
            if (len - pos + 1 < patLen || !search(text.substr(static_cast<std::size_t>(pos - 1)), at)) {
                ++para;
                pos = 1;
                continue;
            }
            const std::int32_t hit = pos + static_cast<std::int32_t>(at);
            if (!wholeWord(text, hit) || !inRegion(para, hit)) {
                pos = hit + 1;
                continue;
            }
            if (replaceAll) {
                if (TParaResult r = replaceAt(para, hit); r != TParaResult::Ok) return report(r);
                // Continues after the inserted text, so a replacement that contains the pattern,
                // such as "a" to "aa", is never matched again.
                pos = hit + static_cast<std::int32_t>(replacement.size());
                continue;
            }
            SetParaSelection(para, hit, para, hit + patLen, true);
            selected = true;
        }
    } else {
        // In this loop pos is how many leading characters of the paragraph may hold a hit, so the
        // window ends just before the start place.
        std::int32_t para = std::min(start.Para, ParaCount()), pos = start.Pos - 1;
        while (!selected && para >= std::max(regionStart.Para, 1)) {
            const std::string_view text = FList->ParaText(para);
            // Clamping pos to 0..size keeps the window inside the paragraph even when pos comes
            // from a longer paragraph or falls below zero.
            const std::string_view window = text.substr(
                0, static_cast<std::size_t>(std::clamp<std::int32_t>(pos, 0, static_cast<std::int32_t>(text.size()))));
            // The last hit that lies entirely within the characters up to the position.
            std::int32_t hit = 0;
            std::size_t from = 0, at = 0;
            // Visits every hit in the window, stepping one character past each, and keeps the
            // last. For pattern "aa" in window "aaa" there are hits at 1 and 2, so hit ends as 2.
            while (from + static_cast<std::size_t>(patLen) <= window.size() && search(window.substr(from), at)) {
                hit = static_cast<std::int32_t>(from + at) + 1;
                from += at + 1;
            }
            if (hit == 0) {
                --para;
                if (para >= 1) pos = ParaLen(para);
                continue;
            }
            if (!wholeWord(text, hit) || !inRegion(para, hit)) {
                // The window shrinks to the characters before the rejected hit, so the next
                // candidate ends before that hit starts.
                pos = hit - 1;
                continue;
            }
            if (replaceAll) {
                if (TParaResult r = replaceAt(para, hit); r != TParaResult::Ok) return report(r);
                // Text before the hit is unchanged by the replacement, so the window can end just
                // before it without any shift.
                pos = hit - 1;
                continue;
            }
            SetParaSelection(para, hit, para, hit + patLen, false);
            selected = true;
        }
    }
    group.reset();

    // The selection is restored to the region, which replaceAt has already adjusted; otherwise the
    // caret is clamped to its paragraph's new length. Then everything is repainted.
    if (replaceAll && result.Replaced > 0) {
        if (inSelection) {
            SetParaSelection(regionStart.Para, regionStart.Pos, regionEnd.Para, regionEnd.Pos, caretAtSelEnd);
        } else {
            MoveCaretToPara(FCaretPara, std::min(CaretPos(), ParaLen(FCaretPara) + 1), false);
        }
        InvalidateAll(false);
    }
    // Found also counts a selection that was replaced before the search began.
    result.Found = result.Found || selected || result.Replaced > 0;
    return result;
}

} // namespace editor
