// The syntax colours of the file shown in the editor window, one attribute string a line, coloured
// by the shared Pascal colouring (pascal/SyntaxColour.h). The word filter reads the same list to
// know whether a character lies in a string or a comment. Implementations in SyntaxList.cpp.
#pragma once

#include "pascal/SyntaxColour.h"
#include "spellengine/LinkedList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spellexpert {

class TSyntaxStr : public spellengine::TLinkedListNode {
public:
    std::string Attributes;
    // The state the line starts in, kept so that a changed line is recoloured from it.
    pascal::TSyntaxState StartState;
    pascal::TSyntaxState EndState;
    std::int32_t Length() const { return static_cast<std::int32_t>(Attributes.size()); }
};

class TSyntaxList : public spellengine::TLinkedList {
public:
    void AddLine(bool& InBrace, bool& InParen, bool& InString, std::string_view Text);
    // Line counts from 1; a line without entry gives 255 plain-text codes.
    std::string GetLineAttributes(std::int32_t Line) const;
    const TSyntaxStr* Entry(std::int32_t Line) const;
    std::int32_t LineCount() const { return static_cast<std::int32_t>(FLines.size()); }
    // Line's text changed: colour it again from the state it starts in, then the lines after
    // it for as long as the state they start in changes. LineText(n) gives line n's text.
    void Recolour(std::int32_t Line, const std::function<std::string(std::int32_t)>& LineText);

private:
    std::vector<TSyntaxStr*> FLines; // the list's nodes by line, for lookups without a walk
};

// The list of the file shown, none when no file is shown.
extern std::unique_ptr<TSyntaxList> SyntaxList;

} // namespace spellexpert
