// Pascal syntax colouring for the editor window: the IDE's highlight records read from its
// registry, a one-line tokenizer that carries comment state from line to line. Shared by the
// IDE's code editor and the spell checker's editor window, whose list of attribute strings of the
// file shown is spellexpert/SyntaxList.h. Implementations in SyntaxColour.cpp.
#pragma once

#include "vcl/Graphics.h"

#include <string>
#include <string_view>

namespace pascal {

// Codes: 'd' plain text, 'i' identifier, 'r' reserved word, 'c' comment, 's' string,
// 'y' symbol, 'n' number, 'h' selection.
struct TSyntaxAttr {
    char AttrCode = 'd';
    vcl::TColor FontColor = vcl::clBlack;
    vcl::TColor BackColor = vcl::clWhite;
    vcl::TFontStyles Style = 0;
};

// The eight records back to their built-in colours, and the editor font to Courier New 9.
void SetDefaultAttributes();
// The IDE's Highlight values over the records, and its editor font; missing or mistyped values
// keep what is there.
void ReadIDEHighlight();
// One Highlight value ("style,defFg,defBg,fg,bg") into Attr; an empty value or one of fewer
// than five fields leaves it unchanged.
void ReadAttributeValue(TSyntaxAttr& Attr, const std::string& Value);
// A copy of the record of Code; an unknown code gives plain text's.
TSyntaxAttr FindAttribute(char Code);
// The record itself, for the run set-up that restyles the selection.
TSyntaxAttr& AttributeRecord(char Code);
// The IDE's colour of a palette index 0..15; any other index is black.
vcl::TColor IdeColour(int Index);

const std::string& EditorFontName();
int EditorFontSize();

// The comment and string state between characters; strings never carry past their line.
struct TSyntaxState {
    bool InBrace = false;
    bool InParen = false;
    bool InString = false;
    bool operator==(const TSyntaxState&) const = default;
};

// One code per character of Line; State moves to the state at the line's end.
std::string ColourLine(std::string_view Line, TSyntaxState& State);
bool IsReservedWord(std::string_view Word);

} // namespace pascal
