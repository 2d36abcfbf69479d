#include "spellexpert/WordFilter.h"

#include "spellexpert/SyntaxList.h"

#include "spellengine/DCTFile.h"
#include "spellengine/MessagePacing.h"

#include "editor/ZelEditor.h"
#include "rtl/CodePages.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace spellexpert {

using editor::TZelCustomEditor;

TMyBuffer::TMyBuffer() : FSavedWordChars(spellengine::WordChars()) {}

TMyBuffer::~TMyBuffer() { spellengine::WordChars() = FSavedWordChars; }

std::unique_ptr<TMyBuffer> TMyBuffer::NewOnEditor(TZelCustomEditor* Editor) { return New<TMyBuffer>(Editor); }

void TMyBuffer::Create(vcl::TControl* AControl) {
    TCalvexEditor::Create(AControl);
    SetMode(fmStrings);
    FInside = false;
}

void TMyBuffer::SetMode(std::uint8_t Value) {
    if (Value != fmStrings && Value != fmComments) return;
    FMode = static_cast<TFilterMode>(Value);
    spellengine::TCharSet& chars = spellengine::WordChars();
    chars = FSavedWordChars;
    chars.set('&');
    // Apostrophes delimit the strings being walked.
    if (FMode == fmStrings) chars.reset('\'');
}

char TMyBuffer::AttrAt(std::int32_t Pos) const {
    const TSyntaxStr* entry = SyntaxList ? SyntaxList->Entry(FCurrentPara) : nullptr;
    if (!entry || entry->Attributes.empty() || Pos < 1 || Pos >= FTextLength) return 0;
    const auto i = std::min<std::size_t>(static_cast<std::size_t>(Pos), entry->Attributes.size()) - 1;
    return entry->Attributes[i];
}

std::int32_t TMyBuffer::SkipOutside(std::int32_t Pos) const {
    if (FMode == fmStrings) {
        // The next apostrophe of the paragraph's own text; none ends the paragraph.
        const auto from = static_cast<std::size_t>(std::max(Pos, 1) - 1);
        const std::size_t at = from < FAnsiText.size() ? FAnsiText.find('\'', from) : std::string::npos;
        return at == std::string::npos ? FTextLength : std::min(static_cast<std::int32_t>(at) + 1, FTextLength);
    }
    // The next character coloured as a comment; past its entry a line goes on in its last code,
    // which is not one when the search reaches there.
    const TSyntaxStr* entry = SyntaxList ? SyntaxList->Entry(FCurrentPara) : nullptr;
    if (!entry || entry->Attributes.empty() || Pos < 1) return FTextLength;
    const std::size_t at = entry->Attributes.find('c', static_cast<std::size_t>(Pos - 1));
    return at == std::string::npos ? FTextLength : std::min(static_cast<std::int32_t>(at) + 1, FTextLength);
}

bool TMyBuffer::NextParagraph() {
    TZelCustomEditor* editor = Editor();
    while (FCurrentPara < editor->ParaCount()) {
        ++FCurrentPara;
        Reset();
        LoadText();
        if (FTextLength <= 1) continue;
        // Strings end with their line; comments are read from the colouring of each character.
        FInside = false;
        return true;
    }
    return false;
}

char TMyBuffer::AnsiAt(std::int32_t Pos) const {
    return Pos >= 1 && Pos <= static_cast<std::int32_t>(FAnsiText.size()) ? FAnsiText[static_cast<std::size_t>(Pos - 1)]
                                                                          : 0;
}

void TMyBuffer::LoadText() {
    TCalvexEditor::LoadText();
    TZelCustomEditor* editor = Editor();
    if (FCurrentPara >= 1 && FCurrentPara <= editor->ParaCount())
        FAnsiText = editor->GetPara(FCurrentPara);
    else
        FAnsiText.clear();
}

bool TMyBuffer::WalkToWord() {
    const spellengine::TCharSet& wordChars = spellengine::WordChars();
    for (;;) {
        spellengine::PaceMessages();
        // The window closed meanwhile: its syntax list is gone and the walk ends as cancelled.
        if (!SyntaxList) {
            FAborted = true;
            return false;
        }
        if (FPosition >= FTextLength) {
            if (!NextParagraph()) return false;
            continue;
        }
        // Where strings and comments lie is read from the text as it stands, never from its OEM
        // form: typographic quotes become apostrophes there. A comment is what the colouring
        // made one, whatever closers of the other kind it holds.
        if (FMode == fmComments) FInside = AttrAt(FPosition) == 'c';
        // Outside what is walked only a comment's start, or an apostrophe, can change anything:
        // the characters before it are passed over at once.
        if (!FInside) {
            const std::int32_t from = FPosition;
            FPosition = SkipOutside(FPosition);
            if (FPosition > from) {
                // What was passed over counts towards the next look at the queue as if walked.
                spellengine::PaceMessages(FPosition - from - 1);
                continue;
            }
        }
        if (FInside && wordChars[CharAt(FPosition)]) return true;
        if (FMode == fmStrings && AnsiAt(FPosition) == '\'' && AttrAt(FPosition) == 's') FInside = !FInside;
        ++FPosition;
    }
}

std::string TMyBuffer::TextOfWord() const {
    const auto from = static_cast<std::size_t>(std::max(FWordStart, 1) - 1);
    if (from >= FAnsiText.size() || FWordEnd <= FWordStart) return {};
    return FAnsiText.substr(from, static_cast<std::size_t>(FWordEnd - FWordStart));
}

void TMyBuffer::GetNextWord(std::string& Word) {
    for (;;) {
        Word.clear();
        FAmpPos = 0;
        FAmpChar = 0;
        FFoundWord.clear();
        FAborted = false;
        if (!WalkToWord()) return;
        // A run too long to be a word (a key, a code) is passed over rather than ending the check.
        std::int32_t end = FPosition;
        while (end < FTextLength && spellengine::WordChars()[CharAt(end)]) ++end;
        if (end - FPosition >= static_cast<std::int32_t>(spellengine::MaxWordLength)) {
            FPosition = end;
            continue;
        }
        TPCharBuffer::GetNextWord(Word);
        if (Word.empty()) return;
        const auto amp = Word.find('&');
        if (Word.size() >= 2 && amp != std::string::npos) {
            if (amp + 1 < Word.size() && Word[amp + 1] == '&') continue; // "&&" stands for itself: not a word to check
            if (amp + 1 == Word.size()) {
                // Nothing follows the mark: it stays in the text, outside the word.
                Word.pop_back();
                --FWordEnd;
                --FPosition;
            } else {
                FFoundWord = TextOfWord();
                Word.erase(amp, 1);
                FAmpPos = static_cast<int>(amp) + 1;
                FAmpChar = Word[amp];
                return;
            }
        }
        FFoundWord = TextOfWord();
        return;
    }
}

void TMyBuffer::ReplaceWord(std::string_view NewWord) {
    std::string word(NewWord);
    // The mark goes back before the same character place; a different letter there is the
    // user's to confirm.
    if (word.find('&') == std::string::npos && FAmpPos > 0 && FAmpPos <= static_cast<int>(word.size())) {
        word.insert(static_cast<std::size_t>(FAmpPos - 1), 1, '&');
        // The letter as the text holds it: its OEM form may be a best fit of another letter.
        const auto mark = static_cast<std::size_t>(FAmpPos - 1);
        const char oldChar = mark + 1 < FFoundWord.size() ? FFoundWord[mark + 1] : FAmpChar;
        if (word[static_cast<std::size_t>(FAmpPos)] != oldChar) {
            std::string edited = word;
            word = vcl::InputQuery("Replace Word", "Replace With:", edited) ? edited : FFoundWord;
        }
    }
    // The word kept as it stands (the question cancelled) is not written at all: the text and
    // its modified flag stay as they are, and the walk goes on after the word.
    if (word == FFoundWord && !FFoundWord.empty()) return;
    // Inside a string literal (of a source or of a form's text) an apostrophe is written twice,
    // or the replacement would end the string and break the file.
    if (FMode == fmStrings) {
        std::string quoted;
        for (char c : word) {
            quoted += c;
            if (c == '\'') quoted += c;
        }
        word = std::move(quoted);
    }
    const std::int32_t para = FCurrentPara;
    TCalvexEditor::ReplaceWord(word);
    if (SyntaxList) {
        TZelCustomEditor* editor = Editor();
        SyntaxList->Recolour(para, [editor](std::int32_t n) { return std::string(editor->GetPara(n)); });
    }
}

} // namespace spellexpert
