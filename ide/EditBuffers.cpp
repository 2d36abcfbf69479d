/*
 * Keeps each open file's text as a vector of lines without their breaks, with a byte count as if
 * the lines were joined by CR LF, the longest line seen, undo and redo stacks, the cursor, anchor
 * and top positions, and change listeners. Edits go through Replace into RawReplace, which splices
 * lines, fixes the counts, drops the cached flat text and tells the listeners. Undo and Redo
 * replay stored steps through RawReplace directly. TEditBuffers shares the buffers out by full
 * file name. The host interface classes hold only weak pointers, so once a buffer is gone they
 * return empty results, and the writer's insertions go in through SetText when it is destroyed.
 */
#include "ide/EditBuffers.h"

#include "ide/CallLog.h"
#include "ide/WinNames.h"

#include "rtl/Files.h"
#include "rtl/Paths.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace ide {

namespace {

// The lines of a text whose breaks are CR LF, LF or CR.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    // Only LF is counted, so text broken by lone CRs reserves one slot and the vector grows as
    // usual.
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // A CR followed by LF is one break, so the LF is skipped and gives no empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // The piece after the last break is always added, so empty text gives one empty line and a
    // trailing break gives a trailing empty line: "a\r\nb\n" gives {"a", "b", ""}.
    lines.emplace_back(text.substr(start));
    return lines;
}

// Older steps go once there are this many.
constexpr std::size_t UndoLimit = 10000;

} // namespace

TEditBuffer::TEditBuffer(std::string fileName, std::string_view diskText)
    : FFileName(std::move(fileName)), FLines(SplitLines(diskText)) {
    for (const std::string& l : FLines) {
        // Each line counts two more bytes for the CR LF that Text puts after it.
        FSize += l.size() + 2;
        FLongest = std::max(FLongest, static_cast<int>(l.size()));
    }
    // There is always at least one line, so this takes back the break after the last one: "ab\ncd"
    // counts 4 + 4 - 2 = 6, the size of "ab\r\ncd".
    FSize -= 2;
}

// Every lone CR, lone LF and CR LF pair becomes one CR LF: "a\nb\r" gives "a\r\nb\r\n". The
// reserve adds a sixteenth for the CRs that get added.
std::string TEditBuffer::ToCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

const std::string& TEditBuffer::Text() const {
    // The flat text is rebuilt only after RawReplace has cleared FFlatValid, so a returned
    // reference is good only until the next edit followed by another call.
    if (!FFlatValid) {
        FFlat.clear();
        FFlat.reserve(FSize);
        for (std::size_t i = 0; i < FLines.size(); ++i) {
            if (i) FFlat += "\r\n";
            FFlat += FLines[i];
        }
        FFlatValid = true;
    }
    return FFlat;
}

const std::string& TEditBuffer::Line(int n) const {
    static const std::string none;
    // Lines are numbered from 1, and any number out of range gives a shared empty string.
    return n >= 1 && n <= LinesInBuffer() ? FLines[static_cast<std::size_t>(n - 1)] : none;
}

void TEditBuffer::SetText(std::string_view text) {
    // Only the part that differs is replaced, so that the lines around it, the view's colouring
    // and an undo step stay small whatever the caller hands over.
    std::string now = ToCrLf(text);
    const std::string& old = Text();
    // The prefix is the count of leading bytes that match: old "abc" and new "abXc" share 2.
    std::size_t prefix = 0, limit = std::min(old.size(), now.size());
    while (prefix < limit && old[prefix] == now[prefix]) ++prefix;
    // The suffix is capped at limit - prefix so the two matched ends never overlap. For "abc" and
    // "abXc" it is 1 ("c"), which leaves the middle "X" to insert at offset 2.
    std::size_t suffix = 0;
    while (suffix < limit - prefix && old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix]) ++suffix;
    // Never inside a CR LF pair of the old text.
    while (prefix > 0 && prefix < old.size() && old[prefix - 1] == '\r' && old[prefix] == '\n') --prefix;
    // The end of the replaced range likewise moves back so that it does not fall between a CR and
    // its LF.
    while (suffix > 0 && old.size() - suffix > prefix && old[old.size() - suffix] == '\n' &&
           old[old.size() - suffix - 1] == '\r')
        --suffix;
    // Byte offsets in the flat text become line and column positions for Replace.
    TTextPos from = PosOfOffset(prefix), to = PosOfOffset(old.size() - suffix);
    std::string middle = now.substr(prefix, now.size() - suffix - prefix);
    // When the texts are equal nothing is replaced and no undo step is made, but the buffer is
    // still marked modified.
    if (from != to || !middle.empty()) Replace(from, to, middle);
    FModified = true;
    // Setting the cursor and top line again clamps them to the new line count and collapses any
    // selection.
    SetPos(0, Pos(0));
    SetPos(1, FTop);
}

// Walks the lines, counting len + 2 bytes per line. With lines "ab" and "cd", offset 4 gives
// {2,1}. An offset between a CR and its LF lands at the end of its line, and an offset past the
// end lands at the end of the last line.
TTextPos TEditBuffer::PosOfOffset(std::size_t offset) const {
    std::size_t at = 0;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        std::size_t len = FLines[i].size();
        if (offset <= at + len || i + 1 == FLines.size())
            return {static_cast<int>(i) + 1, static_cast<int>(std::min(offset - at, len)) + 1};
        at += len + 2;
    }
    // Reached only when there are no lines.
    return {1, 1};
}

TTextPos TEditBuffer::Clamp(TTextPos pos) const {
    pos.Line = std::clamp(pos.Line, 1, LinesInBuffer());
    // The column may sit one past the last character, where text is appended.
    pos.Col = std::clamp(pos.Col, 1, static_cast<int>(Line(pos.Line).size()) + 1);
    return pos;
}

std::string TEditBuffer::TextBetween(TTextPos from, TTextPos to) const {
    from = Clamp(from);
    to = Clamp(to);
    // Either order is accepted. The text between is joined with CR LF, as Text holds it.
    if (to < from) std::swap(from, to);
    const std::string& first = Line(from.Line);
    if (from.Line == to.Line)
        return first.substr(static_cast<std::size_t>(from.Col - 1), static_cast<std::size_t>(to.Col - from.Col));
    std::string out = first.substr(static_cast<std::size_t>(from.Col - 1));
    for (int l = from.Line + 1; l < to.Line; ++l) out += "\r\n" + Line(l);
    out += "\r\n" + Line(to.Line).substr(0, static_cast<std::size_t>(to.Col - 1));
    return out;
}

// Gives the position just after text inserted at from: from {3,5}, "ab" gives {3,7} and "x\r\nyz"
// gives {4,3}. Undo, Redo and the merging of typing steps use it to find the end of an earlier
// insertion.
TTextPos TEditBuffer::EndOf(TTextPos from, std::string_view text) const {
    std::vector<std::string> pieces = SplitLines(text);
    if (pieces.size() == 1) return {from.Line, from.Col + static_cast<int>(pieces[0].size())};
    return {from.Line + static_cast<int>(pieces.size()) - 1, static_cast<int>(pieces.back().size()) + 1};
}

// Expects from and to already clamped and in order, as Replace, Undo and Redo give them. The first
// piece takes the head of the first line and the last piece takes the tail of the last line. Then
// the common lines are overwritten and the rest inserted or erased. Replacing {1,2} to {1,4} of
// "hello" with "X" gives "hXlo" and returns {1,3}.
TTextPos TEditBuffer::RawReplace(TTextPos from, TTextPos to, std::string_view text) {
    std::vector<std::string> pieces = SplitLines(text);
    const std::size_t first = static_cast<std::size_t>(from.Line - 1), last = static_cast<std::size_t>(to.Line - 1);
    // The tail is copied before any line is overwritten.
    std::string tail = FLines[last].substr(static_cast<std::size_t>(to.Col - 1));
    // The column in the result where the inserted text ends. On a single-line insert it counts the
    // kept head of the first line.
    const std::size_t endCol = pieces.back().size() + (pieces.size() == 1 ? static_cast<std::size_t>(from.Col - 1) : 0);
    for (std::size_t i = first; i <= last; ++i) FSize -= FLines[i].size() + 2;
    pieces.front().insert(0, FLines[first], 0, static_cast<std::size_t>(from.Col - 1));
    pieces.back() += tail;
    const std::size_t oldCount = last - first + 1, newCount = pieces.size();
    const std::size_t common = std::min(oldCount, newCount);
    for (std::size_t i = 0; i < common; ++i) FLines[first + i] = std::move(pieces[i]);
    if (newCount > oldCount)
        FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(first + common),
                      std::make_move_iterator(pieces.begin() + static_cast<std::ptrdiff_t>(common)),
                      std::make_move_iterator(pieces.end()));
    else if (oldCount > newCount)
        FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(first + common),
                     FLines.begin() + static_cast<std::ptrdiff_t>(first + oldCount));
    // Only the new lines are added back to the size. FLongest is only raised here and never
    // lowered when long lines go.
    for (std::size_t i = first; i < first + newCount; ++i) {
        FSize += FLines[i].size() + 2;
        FLongest = std::max(FLongest, static_cast<int>(FLines[i].size()));
    }
    FFlatValid = false;
    ++FVersion;
    FModified = true;
    // The top line stays in the text.
    FTop.Line = std::clamp(FTop.Line, 1, LinesInBuffer());
    // The change gives the first line, the last line before the edit and the last line after it.
    Notify({from.Line, to.Line, from.Line + static_cast<int>(newCount) - 1});
    return {from.Line + static_cast<int>(newCount) - 1, static_cast<int>(endCol) + 1};
}

TTextPos TEditBuffer::Replace(TTextPos from, TTextPos to, std::string_view text, bool typing) {
    from = Clamp(from);
    to = Clamp(to);
    if (to < from) std::swap(from, to);
    std::string normal = ToCrLf(text);
    // The step keeps the text removed and the text inserted, both in CR LF, and the cursor and
    // anchor from before the edit.
    TStep step{from, TextBetween(from, to), normal, FCursor, FAnchor, {}, typing};
    TTextPos end = RawReplace(from, to, normal);
    step.CursorAfter = end;
    // Any new edit ends the redo history.
    FRedo.clear();
    // Typing in a row is one step: each piece goes on where the one before ended.
    if (typing && !FUndo.empty() && FUndo.back().Typing && step.Inserted.find('\n') == std::string::npos &&
        EndOf(FUndo.back().From, FUndo.back().Inserted) == from) {
        FUndo.back().Inserted += step.Inserted;
        FUndo.back().Removed += step.Removed;
        FUndo.back().CursorAfter = end;
    } else {
        FUndo.push_back(std::move(step));
        // Past the limit the oldest step is dropped from the front.
        if (FUndo.size() > UndoLimit) FUndo.erase(FUndo.begin());
    }
    return end;
}

bool TEditBuffer::Undo() {
    if (FUndo.empty()) return false;
    TStep step = std::move(FUndo.back());
    FUndo.pop_back();
    // Takes out the range the insertion filled and puts back what it removed, then restores the
    // selection from before, clamped to the text as it is now.
    RawReplace(step.From, EndOf(step.From, step.Inserted), step.Removed);
    FAnchor = Clamp(step.AnchorBefore);
    FCursor = Clamp(step.CursorBefore);
    FRedo.push_back(std::move(step));
    return true;
}

bool TEditBuffer::Redo() {
    if (FRedo.empty()) return false;
    TStep step = std::move(FRedo.back());
    FRedo.pop_back();
    // Takes out the range the restored text filled and puts the insertion back, leaving the cursor
    // at its end with no selection.
    TTextPos end = RawReplace(step.From, EndOf(step.From, step.Removed), step.Inserted);
    FAnchor = FCursor = end;
    FUndo.push_back(std::move(step));
    return true;
}

host::TEditPos TEditBuffer::Pos(int index) const {
    // Index 0 is the cursor, with its column capped to fit the host's 16-bit column. Index 1 is
    // the top line, and any other index gives a default position.
    if (index == 0) return {static_cast<std::int16_t>(std::min(FCursor.Col, 32767)), FCursor.Line};
    if (index == 1) return FTop;
    return {};
}

void TEditBuffer::SetPos(int index, host::TEditPos pos) {
    if (index != 0 && index != 1) return;
    // The line is clamped to the text, but the column is only kept at least 1, so the cursor may
    // lie past the end of its line.
    pos.Line = std::clamp<std::int32_t>(pos.Line, 1, LinesInBuffer());
    if (pos.Col < 1) pos.Col = 1;
    if (index == 0)
        FAnchor = FCursor = {pos.Line, pos.Col};
    else
        FTop = pos;
}

// With extend the anchor stays put, so the selection reaches from it to the new cursor. The column
// may lie past the line's end.
void TEditBuffer::SetCursor(TTextPos pos, bool extend) {
    pos.Line = std::clamp(pos.Line, 1, LinesInBuffer());
    pos.Col = std::max(pos.Col, 1);
    FCursor = pos;
    if (!extend) FAnchor = pos;
}

void TEditBuffer::SetTopLine(int line) { FTop.Line = std::clamp(line, 1, LinesInBuffer()); }

void TEditBuffer::SelectAll() {
    FAnchor = {1, 1};
    // Clamping a huge column gives the end of the last line.
    FCursor = Clamp({LinesInBuffer(), std::numeric_limits<int>::max()});
}

void TEditBuffer::InsertAtCursor(std::string_view text, bool overwrite, bool typing) {
    TTextPos from = SelStart(), to = SelEnd();
    if (!HasSelection()) {
        const std::string& line = Line(FCursor.Line);
        int length = static_cast<int>(line.size());
        std::string padded;
        // When the cursor lies past the end of its line, spaces fill the gap: on line "ab" with
        // the cursor at column 5, two spaces go in at column 3, so the text starts at column 5.
        if (FCursor.Col > length + 1) {
            padded.assign(static_cast<std::size_t>(FCursor.Col - length - 1), ' ');
            from = to = {FCursor.Line, length + 1};
        } else if (overwrite && text.find_first_of("\r\n") == std::string_view::npos) {
            to.Col = std::min(length + 1, from.Col + static_cast<int>(text.size()));
        }
        if (!padded.empty()) {
            TTextPos end = Replace(from, to, padded + std::string(text), typing);
            FAnchor = FCursor = end;
            return;
        }
    }
    TTextPos end = Replace(from, to, text, typing);
    FAnchor = FCursor = end;
}

void TEditBuffer::DeleteSelection() {
    if (!HasSelection()) return;
    TTextPos end = Replace(SelStart(), SelEnd(), "");
    FAnchor = FCursor = end;
}

// Ids count up from FNextListener, and the id returned is the one Unsubscribe takes.
int TEditBuffer::Subscribe(std::function<void(const TTextChange&)> listener) {
    FListeners.emplace_back(FNextListener, std::move(listener));
    return FNextListener++;
}

void TEditBuffer::Unsubscribe(int id) {
    std::erase_if(FListeners, [id](const auto& l) { return l.first == id; });
}

void TEditBuffer::Notify(const TTextChange& change) {
    // The size is read again on each pass, so a listener added during a notice is also called.
    for (std::size_t i = 0; i < FListeners.size(); ++i) FListeners[i].second(change);
}

bool TEditBuffer::Save() {
    if (!WriteWholeFile(FFileName, Text())) return false;
    // The modified flag is cleared only when the write succeeds.
    FModified = false;
    return true;
}

bool TEditBuffer::SaveAs(const std::string& fileName) {
    if (!WriteWholeFile(fileName, Text())) return false;
    // After a successful write the buffer takes the full form of the new name.
    FFileName = FullWinName(fileName);
    FModified = false;
    return true;
}

std::shared_ptr<TEditBuffer> TEditBuffers::Find(std::string_view fileName) const {
    if (fileName.empty()) return nullptr;
    std::string full = FullWinName(fileName);
    for (const auto& b : FBuffers)
        if (SameWinName(b->FileName(), fileName) || SameWinName(b->FileName(), full)) return b;
    return nullptr;
}

std::shared_ptr<TEditBuffer> TEditBuffers::Open(const std::string& fileName) {
    std::string full = FullWinName(fileName);
    // A file already open returns its existing buffer. A missing or unreadable file gives null.
    if (auto b = Find(full)) return b;
    if (!rtl::FileExists(full)) return nullptr;
    auto text = ReadWholeFile(full);
    if (!text) return nullptr;
    auto b = std::make_shared<TEditBuffer>(full, *text);
    FBuffers.push_back(b);
    return b;
}

void TEditBuffers::Close(std::string_view fileName) {
    // The buffer leaves the list, but other shared holders keep it alive. The host interfaces hold
    // weak pointers and see it as gone only when the last holder lets go.
    if (auto b = Find(fileName)) std::erase(FBuffers, b);
}

void TEditBuffers::CloseAll() { FBuffers.clear(); }

namespace {

class TEditReader final : public host::TIEditReader {
public:
    explicit TEditReader(std::weak_ptr<TEditBuffer> buffer) : FBuffer(std::move(buffer)) {}

    // Copies up to count bytes of the CR LF flat text from position and returns how many were
    // copied, adding no terminator. It returns 0 at or past the end, for bad arguments, or once
    // the buffer is gone.
    int GetText(int position, char* buffer, int count) override {
        // Every host call is recorded with its name and arguments before it acts.
        RecordCall("Reader.GetText", {std::to_string(position), std::to_string(count)});
        auto b = FBuffer.lock();
        if (!b || !buffer || count <= 0 || position < 0) return 0;
        const std::string& text = b->Text();
        if (static_cast<size_t>(position) >= text.size()) return 0;
        size_t n = std::min(static_cast<size_t>(count), text.size() - static_cast<size_t>(position));
        std::memcpy(buffer, text.data() + position, n);
        return static_cast<int>(n);
    }

private:
    std::weak_ptr<TEditBuffer> FBuffer;
};

// Moves forward only over the text as it was when the writer was made; the insertions enter the
// buffer when the last reference goes.
class TEditWriter final : public host::TIEditWriter {
public:
    explicit TEditWriter(std::weak_ptr<TEditBuffer> buffer) : FBuffer(std::move(buffer)) {
        if (auto b = FBuffer.lock())
            FLength = static_cast<int>(std::min<size_t>(b->Text().size(), std::numeric_limits<int>::max()));
    }

    ~TEditWriter() override {
        auto b = FBuffer.lock();
        if (!b || FInserts.empty()) return;
        // Insertions are applied in the order they were made to a copy of the text. The shift
        // moves each offset past the earlier pieces, since the offsets refer to the text as it
        // was: "abcdefg" with "X" at 2 and "YY" at 5 gives "abXcdeYYfg". SetText then swaps in
        // only the part that differs.
        std::string text = b->Text();
        size_t shift = 0;
        for (const auto& [offset, piece] : FInserts) {
            size_t at = std::min(text.size(), static_cast<size_t>(offset) + shift);
            text.insert(at, piece);
            shift += piece.size();
        }
        b->SetText(text);
    }

    bool CopyTo(int position) override {
        RecordCall("Writer.CopyTo", {std::to_string(position)});
        // The position only moves forward: a position at or before the current one is refused, and
        // a position past the end stops at the end. Copying leaves the text as it is.
        if (position <= FPos) return false;
        FPos = std::min(position, FLength);
        return true;
    }

    bool Insert(const char* text) override {
        RecordCall("Writer.Insert", {text ? std::string(text) : std::string()});
        // An empty string is accepted but records nothing.
        if (!text || FBuffer.expired()) return false;
        if (*text) {
            // CR LF as the buffer holds it, so offsets stay right for the writer's next moves.
            FInserts.emplace_back(FPos, TEditBuffer::ToCrLf(text));
        }
        return true;
    }

private:
    std::weak_ptr<TEditBuffer> FBuffer;
    int FLength = 0;
    int FPos = 0;
    std::vector<std::pair<int, std::string>> FInserts;
};

class TEditView final : public host::TIEditView {
public:
    explicit TEditView(std::weak_ptr<TEditBuffer> buffer) : FBuffer(std::move(buffer)) {}

    host::TEditPos GetPos(int index) override {
        RecordCall("View.GetPos", {std::to_string(index)});
        auto b = FBuffer.lock();
        // Once the buffer is gone, a default position is returned and SetPos does nothing.
        return b ? b->Pos(index) : host::TEditPos{};
    }

    void SetPos(int index, host::TEditPos pos) override {
        RecordCall("View.SetPos", {std::to_string(index), std::to_string(pos.Line), std::to_string(pos.Col)});
        if (auto b = FBuffer.lock()) b->SetPos(index, pos);
    }

private:
    std::weak_ptr<TEditBuffer> FBuffer;
};

class TEditorIntf final : public host::TIEditorInterface {
public:
    explicit TEditorIntf(std::weak_ptr<TEditBuffer> buffer) : FBuffer(std::move(buffer)) {}

    host::TInterfaceRef<host::TIEditReader> CreateReader() override {
        RecordCall("Editor.CreateReader");
        return host::TInterfaceRef<host::TIEditReader>(new TEditReader(FBuffer));
    }
    host::TInterfaceRef<host::TIEditWriter> CreateWriter() override {
        RecordCall("Editor.CreateWriter");
        return host::TInterfaceRef<host::TIEditWriter>(new TEditWriter(FBuffer));
    }
    // Gives 0 once the buffer is gone.
    int LinesInBuffer() override {
        RecordCall("Editor.LinesInBuffer");
        auto b = FBuffer.lock();
        return b ? b->LinesInBuffer() : 0;
    }
    host::TIEditView* GetView(int index) override {
        RecordCall("Editor.GetView", {std::to_string(index)});
        // Only view 0 exists.
        if (index != 0 || FBuffer.expired()) return nullptr;
        return new TEditView(FBuffer);
    }

private:
    std::weak_ptr<TEditBuffer> FBuffer;
};

class TModuleIntf final : public host::TIModuleInterface {
public:
    explicit TModuleIntf(std::weak_ptr<TEditBuffer> buffer) : FBuffer(std::move(buffer)) {}

    host::TIEditorInterface* GetEditorInterface() override {
        RecordCall("Module.GetEditorInterface");
        // Gives no editor once the buffer is gone.
        if (FBuffer.expired()) return nullptr;
        return new TEditorIntf(FBuffer);
    }

private:
    std::weak_ptr<TEditBuffer> FBuffer;
};

} // namespace

host::TIModuleInterface* NewModuleInterface(const std::shared_ptr<TEditBuffer>& buffer) {
    // A null buffer gives no interface.
    return buffer ? new TModuleIntf(buffer) : nullptr;
}

} // namespace ide
