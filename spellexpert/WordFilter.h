// The word filter of the source check: the editor's words that lie inside string literals, or
// inside comments, judged by the syntax list of the file shown. Accelerator marks ("E&xit") are
// taken out before a word is looked up and put back when it is replaced.
// Implementations in WordFilter.cpp.
#pragma once

#include "spellexpert/ZelSpellDlg.h"

#include <cstdint>
#include <memory>
#include <string>

namespace spellexpert {

class TMyBuffer : public TCalvexEditor {
public:
    // The words walked, by the codes the walk is started with.
    enum TFilterMode : std::uint8_t { fmStrings = 0, fmComments = 1 };

    // A filter over the editor in strings mode; SetMode changes it.
    static std::unique_ptr<TMyBuffer> NewOnEditor(editor::TZelCustomEditor* Editor);
    // Gives the library's word characters back as they were before this filter.
    ~TMyBuffer() override;

    void Create(vcl::TControl* AControl) override;
    // 0 strings, 1 comments; other values change nothing.
    void SetMode(std::uint8_t Value);
    // An empty word ends the text; it also ends when the shown file's syntax list goes away
    // (the window closed), which reads as an aborted walk.
    void GetNextWord(std::string& Word) override;
    void MoveToWordStart() override {}
    // Keeps the paragraph's own text beside its OEM form.
    void LoadText() override;
    void ReplaceWord(std::string_view NewWord) override;

    TFilterMode Mode() const { return FMode; }
    bool Inside() const { return FInside; }
    int AmpPos() const { return FAmpPos; }
    char AmpChar() const { return FAmpChar; }
    const std::string& FoundWord() const { return FFoundWord; }

protected:
    TMyBuffer();
    friend class spellengine::TAbsBuffer;

private:
    // The code at Pos of the current paragraph (past its entry: the entry's last); 0 for none.
    char AttrAt(std::int32_t Pos) const;
    // The paragraph's own (ANSI) character at Pos; 0 outside it.
    char AnsiAt(std::int32_t Pos) const;
    // The first place from Pos on where the walk can come inside what it walks (FTextLength for
    // none in the paragraph), for a walk that is outside.
    std::int32_t SkipOutside(std::int32_t Pos) const;
    // The current word as the editor holds it, so that what is written back unchanged is the
    // same bytes.
    std::string TextOfWord() const;
    bool NextParagraph();
    bool WalkToWord();

    spellengine::TCharSet FSavedWordChars;
    TFilterMode FMode = fmStrings;
    bool FInside = false;
    int FAmpPos = 0;
    char FAmpChar = 0;
    std::string FFoundWord;
    std::string FAnsiText;
};

} // namespace spellexpert
