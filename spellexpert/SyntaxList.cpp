/*
 * Keeps one colour-code string per source line, with the scanner state before and after that line,
 * so that an edit can be recoloured from its line onward. AddLine threads the state from line to
 * line, and Recolour stops as soon as a line's start state matches the previous line's end state.
 */
#include "spellexpert/SyntaxList.h"

namespace spellexpert {

std::unique_ptr<TSyntaxList> SyntaxList;

// The three flags are in-out: they carry the state left by the previous line and return this
// line's end state for the next call.
void TSyntaxList::AddLine(bool& InBrace, bool& InParen, bool& InString, std::string_view Text) {
    auto s = std::make_unique<TSyntaxStr>();
    pascal::TSyntaxState st{InBrace, InParen, InString};
    s->StartState = st;
    s->Attributes = pascal::ColourLine(Text, st);
    s->EndState = st;
    InBrace = st.InBrace;
    InParen = st.InParen;
    InString = st.InString;
    FLines.push_back(s.get());
    Append(std::move(s));
}

const TSyntaxStr* TSyntaxList::Entry(std::int32_t Line) const {
    if (Line < 1 || Line > LineCount()) return nullptr;
    return FLines[static_cast<std::size_t>(Line - 1)];
}

std::string TSyntaxList::GetLineAttributes(std::int32_t Line) const {
    const TSyntaxStr* s = Entry(Line);
    // A line outside the list reads as 255 'd' codes, the code that DrawSyntaxLine uses for plain
    // text.
    return s ? s->Attributes : std::string(255, 'd');
}

void TSyntaxList::Recolour(std::int32_t Line, const std::function<std::string(std::int32_t)>& LineText) {
    for (std::int32_t n = Line; n >= 1 && n <= LineCount(); ++n) {
        TSyntaxStr* s = FLines[static_cast<std::size_t>(n - 1)];
        if (n > Line) {
            const pascal::TSyntaxState& before = FLines[static_cast<std::size_t>(n - 2)]->EndState;
            // From the second line on, an unchanged start state means this line and all later ones
            // colour as before, so the walk ends.
            if (s->StartState == before) break;
            s->StartState = before;
        }
        pascal::TSyntaxState st = s->StartState;
        s->Attributes = pascal::ColourLine(LineText(n), st);
        s->EndState = st;
    }
}

} // namespace spellexpert
