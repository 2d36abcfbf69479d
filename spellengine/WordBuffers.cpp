/*
 * Steps word by word through text kept in a byte buffer, for the spell checker. TAbsBuffer holds
 * the copy and its 1-based read position, and CharAt gives 0 outside the loaded text. TPCharBuffer
 * loads from a C string, and TCEBuffer loads from an edit control, converting ANSI to OEM and
 * writing replacements back into it. Create must come first: it sets the control, sizes the
 * buffer, resets the position and loads the text. GetNextWord then advances until it returns an
 * empty word. CountWords runs this loop, reporting through two shared callbacks.
 */
#include "spellengine/WordBuffers.h"

#include "spellengine/DCTFile.h"
#include "spellengine/EngineMessages.h"

#include "vcl/EditCtrls.h"
#include "win/Gdi.h"
#include "win/Windows.h"

#include "rtl/CodePages.h"
#include "rtl/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>

namespace spellengine {
namespace {

// The apostrophe, digits, ASCII letters and bytes 128–165 count as word characters; everything
// else separates words.
TCharSet MakeWordChars() {
    TCharSet s;
    s.set('\'');
    for (int c = '0'; c <= '9'; ++c) s.set(std::size_t(c));
    for (int c = 'A'; c <= 'Z'; ++c) s.set(std::size_t(c)), s.set(std::size_t(c + 32));
    for (int c = 128; c <= 165; ++c) s.set(std::size_t(c));
    return s;
}

TCharSet MakeDigits() {
    TCharSet s;
    for (int c = '0'; c <= '9'; ++c) s.set(std::size_t(c));
    return s;
}

// Function-local statics, so the setters and CountWords share one callback each. Both start empty,
// which is why CountWords tests them before calling.
TWordCountProgress& CountProgress() {
    static TWordCountProgress proc;
    return proc;
}

TWordCountStart& CountStart() {
    static TWordCountStart proc;
    return proc;
}

// Base methods that subclasses must override throw this error if they are reached.
[[noreturn]] void AbstractCall() { throw rtl::EAbstractError("Abstract Error"); }

// The base protocol's text length, which a plain text buffer keeps.
constexpr int kDefaultTextLength = 28671;

} // namespace

TCharSet& WordChars() {
    static TCharSet chars = MakeWordChars();
    return chars;
}

const TCharSet& DigitChars() {
    static const TCharSet digits = MakeDigits();
    return digits;
}

// Returns the previous callback so the caller can put it back.
TWordCountProgress SetWordCountProgress(TWordCountProgress Proc) {
    return std::exchange(CountProgress(), std::move(Proc));
}

TWordCountStart SetWordCountStart(TWordCountStart Proc) { return std::exchange(CountStart(), std::move(Proc)); }

bool TAbsBuffer::GetModified() const { AbstractCall(); }
void TAbsBuffer::SetModified(bool) { AbstractCall(); }
int TAbsBuffer::GetWordScreenY() const { return 0; }

// FControl is set first because TCEBuffer's GetTextLength reads the edit through it. The buffer
// holds the text length, at least 1, plus BufferSlack; Reset precedes LoadText so reading starts
// at position 1.
void TAbsBuffer::Create(vcl::TControl* AControl) {
    FControl = AControl;
    FBuffer.assign(std::size_t(std::max(GetTextLength(), 1) + BufferSlack), '\0');
    Reset();
    LoadText();
}

int TAbsBuffer::GetTextLength() const { return kDefaultTextLength; }
void TAbsBuffer::GetNextWord(std::string&) { AbstractCall(); }
void TAbsBuffer::MoveToWordStart() { AbstractCall(); }
void TAbsBuffer::LoadText() { AbstractCall(); }
void TAbsBuffer::SelectWord() {}
void TAbsBuffer::ReplaceWord(std::string_view) { AbstractCall(); }

// Words are compared after raising their ASCII letters, so "The" and "the" count once. An empty
// word ends the loop, whether at the end of the text or after an over-long word aborts the scan.
// The progress callback also sees that last empty step; if it returns false, both counts come back
// 0.
void TAbsBuffer::CountWords(int& Total, int& Unique) {
    Reset();
    LoadText();
    Total = 0;
    Unique = 0;
    std::unordered_set<std::string> distinct;
    if (CountStart()) CountStart()();
    std::string word;
    for (;;) {
        GetNextWord(word);
        std::string upper = word;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = char(c - 32);
        if (!upper.empty()) {
            ++Total;
            distinct.insert(upper);
        }
        if (CountProgress() && !CountProgress()(Total, int(distinct.size()))) {
            Total = 0;
            distinct.clear();
            break;
        }
        if (upper.empty()) break;
    }
    Unique = int(distinct.size());
}

void TAbsBuffer::Reset() {
    FTextLength = 0;
    FPosition = 1;
}

// Only grows, with BufferSlack to spare; the pointer is invalidated by the next growth.
char* TAbsBuffer::TextStore(std::size_t Bytes) {
    if (FBuffer.size() < Bytes) FBuffer.resize(Bytes + BufferSlack, '\0');
    return FBuffer.data();
}

unsigned char TAbsBuffer::CharAt(std::int32_t Pos) const {
    // Returns 0 outside 1..FTextLength, and 0 is no word character, so scans stop there.
    if (Pos < 1 || Pos > FTextLength || std::size_t(Pos) > FBuffer.size()) return 0;
    return static_cast<unsigned char>(FBuffer[std::size_t(Pos - 1)]);
}

std::unique_ptr<TPCharBuffer> TPCharBuffer::NewOnPChar(const char* Text) {
    std::unique_ptr<TPCharBuffer> buffer(new TPCharBuffer());
    buffer->CreateOnPChar(Text);
    return buffer;
}

// Only the pointer is kept, and LoadText copies from it again on every call, so Text must stay
// valid while the buffer is used.
void TPCharBuffer::CreateOnPChar(const char* Text) {
    FSource = Text;
    FModified = false;
    TAbsBuffer::Create(nullptr);
}

void TPCharBuffer::Create(vcl::TControl* AControl) {
    TAbsBuffer::Create(AControl);
    FModified = false;
}

void TPCharBuffer::GetNextWord(std::string& Word) {
    const TCharSet& wordChars = WordChars();
    FWordStart = FPosition;
    FWordEnd = FPosition;
    Word.clear();
    FAllDigits = true;
    FAborted = false;
    bool inMarkup = false;
    // Skips separators and, when FSupportHTML is set, everything from '<' through the matching
    // '>'.
    while ((!wordChars[CharAt(FPosition)] || inMarkup) && FPosition < FTextLength) {
        if (FSupportHTML) {
            if (inMarkup) {
                if (CharAt(FPosition) == '>') inMarkup = false;
            } else if (CharAt(FPosition) == '<') {
                inMarkup = true;
            }
        }
        ++FPosition;
    }
    // FTextLength counts the terminating NUL, so reaching it yields an empty word, which callers
    // take as the end of the text.
    if (FPosition >= FTextLength) return;
    FWordStart = FPosition;
    // For "hi there" (length 9), the first call returns "hi" with FWordStart 1 and FWordEnd 3,
    // leaving FPosition at 3.
    while (wordChars[CharAt(FPosition)] && FPosition < FTextLength) {
        unsigned char c = CharAt(FPosition);
        Word.push_back(char(c));
        ++FPosition;
        if (!DigitChars()[c]) FAllDigits = false;
        FWordEnd = FPosition;
        // A run of MaxWordLength word characters aborts the scan: the message is shown, the word
        // is emptied and FAborted is set.
        if (FWordEnd == FWordStart + std::int32_t(MaxWordLength)) {
            EngineMessage("Aborting spell check (Invalid word): \r" + rtl::OemToAnsi(Word));
            Word.clear();
            FAborted = true;
            return;
        }
    }
}

// Lands on the separator just before the word, or on position 1, and GetNextWord then skips that
// separator.
void TPCharBuffer::MoveToWordStart() {
    while (WordChars()[CharAt(FPosition)] && FPosition >= 2) --FPosition;
}

void TPCharBuffer::LoadText() {
    const char* text = FSource ? FSource : "";
    const std::size_t length = std::strlen(text) + 1;
    std::memcpy(TextStore(length), text, length);
    FTextLength = static_cast<std::int32_t>(length);
}

// Rereads the source without applying NewWord, and leaves the position where it was.
void TPCharBuffer::ReplaceWord(std::string_view) { LoadText(); }

std::unique_ptr<TCEBuffer> TCEBuffer::NewOnEdit(vcl::TCustomEdit* Edit) { return New<TCEBuffer>(Edit); }

vcl::TCustomEdit* TCEBuffer::Edit() const { return static_cast<vcl::TCustomEdit*>(FControl); }

bool TCEBuffer::GetModified() const { return Edit()->Modified(); }

void TCEBuffer::SetModified(bool Value) { Edit()->SetModified(Value); }

int TCEBuffer::GetWordScreenY() const {
    // A memo reports the caret line's Y; a single-line edit reports the top of its client area.
    if (auto* memo = dynamic_cast<vcl::TCustomMemo*>(Edit())) return CaretScreenY(memo);
    return Edit()->ClientOrigin().y;
}

// The extra 1 leaves room for the terminating NUL that LoadText copies.
int TCEBuffer::GetTextLength() const { return int(Edit()->Text().size()) + 1; }

void TCEBuffer::LoadText() {
    const std::string text = Edit()->Text();
    const std::size_t length = text.size() + 1;
    char* store = TextStore(length);
    rtl::AnsiToOemBuff(text.c_str(), store, length);
    FTextLength = static_cast<std::int32_t>(length);
}

void TCEBuffer::SelectWord() {
    vcl::TCustomEdit* edit = Edit();
    // Buffer positions are 1-based while SelStart is 0-based: a word at 5..8 (FWordEnd 9) selects
    // from 4 for 4 characters.
    edit->SetSelStart(FWordStart - 1);
    edit->SetSelLength(FWordEnd - FWordStart);
    edit->Update();
}

// Focus is taken first so the selection applies to the visible edit. FPosition moves back by the
// old word's length and forward by the new one's, so scanning resumes right after the replacement;
// "colour" to "color" moves back 6 and forward 5. The reload picks up the edited text.
void TCEBuffer::ReplaceWord(std::string_view NewWord) {
    vcl::TCustomEdit* edit = Edit();
    if (edit->CanFocus()) edit->SetFocus();
    SelectWord();
    FPosition -= FWordEnd - FWordStart;
    edit->SetSelText(std::string(NewWord));
    FPosition += static_cast<std::int32_t>(NewWord.size());
    LoadText();
}

TLineCol CaretLineCol(vcl::TCustomEdit* Edit) {
    // Uses the end of the selection, where the caret sits. EM_LINEFROMCHAR gives its zero-based
    // line, and EM_LINEINDEX gives that line's first character index; the column is the offset
    // between them.
    const int caret = Edit->SelStart() + Edit->SelLength();
    TLineCol at;
    at.Line = int(Edit->Perform(win::EM_LINEFROMCHAR, win::WPARAM(caret), 0));
    at.Col = caret - int(Edit->Perform(win::EM_LINEINDEX, win::WPARAM(at.Line), 0));
    return at;
}

int CaretScreenY(vcl::TCustomMemo* Memo) {
    const int first = int(Memo->Perform(win::EM_GETFIRSTVISIBLELINE, 0, 0));
    const int line = CaretLineCol(Memo).Line;
    // The memo's own line height: its font's cell height, as the memo lays out its rows.
    win::HDC dc = win::GetDC(nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, Memo->Font()->Handle());
    win::TEXTMETRIC tm{};
    win::GetTextMetrics(dc, &tm);
    win::SelectObject(dc, old);
    win::ReleaseDC(nullptr, dc);
    const int height = std::max(1, int(tm.tmHeight));
    return height * (line - first) + Memo->ClientOrigin().y;
}

} // namespace spellengine
