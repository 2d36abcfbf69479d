// The declaration scanner's line rules.
#include "declsearch/Scanner.h"

#include "declsearch/LineRules.h"

#include <algorithm>
#include <utility>

namespace declsearch {

namespace {

// A line of visibility words alone ("private", "strict protected", "automated") heads a section
// of a class; it declares no field and continues none.
bool IsVisibilityHeader(std::string_view body) {
    TTokenizer words(body);
    bool any = false;
    for (TToken w = words.NextToken(); !w.Text.empty(); w = words.NextToken()) {
        if (w.Text != "private" && w.Text != "protected" && w.Text != "public" && w.Text != "published" &&
            w.Text != "automated" && w.Text != "strict")
            return false;
        any = true;
    }
    return any;
}

} // namespace

bool TSearchSettings::PlainTextSearch() const {
    return !SearchText.empty() && !Function && !Procedure && !Class && !Constructor && !Destructor && !Field &&
           !ClassFunction && !ClassProcedure && !Property;
}

TLineScanner::TLineScanner(TSearchSettings settings, int tabWidth)
    : FSettings(std::move(settings)), FSearchLow(LowerCase(FSettings.SearchText)), FPlain(FSettings.PlainTextSearch()),
      FTabWidth(tabWidth) {}

void TLineScanner::Reset() { FState = TScanState{}; }

bool TLineScanner::IsMethod(std::string_view keyword) const {
    if (FState.InClass) return true;
    if (FState.InInterface) return false;
    return NameAfterKeyword(FCode, keyword).Text.find('.') != std::string_view::npos;
}

bool TLineScanner::MatchesClassFilter(std::string_view name) const {
    const std::string& filter = FSettings.ClassName;
    if (filter.empty()) return true;
    if (FState.InClass) return SameText(FState.ClassName, filter);
    if (FState.InInterface) return false;
    return SameText(name.substr(0, name.find('.')), filter);
}

void TLineScanner::TrackDeclarationEnd() {
    if (!FState.InInterface) {
        FState.Continuation = false;
        return;
    }
    bool ended = false;
    for (char c : FCode) {
        if (c == '(')
            ++FState.Depth;
        else if (c == ')')
            --FState.Depth;
        else if (c == ';' && FState.Depth == 0)
            ended = true;
    }
    FState.Continuation = !ended;
}

// Column in FLine of a 1-based position in FLow after its comment was removed.
int TLineScanner::LineColumnOfLowPos(int lowPos) const {
    if (FCommentLength > 0 && static_cast<std::size_t>(lowPos - 1) >= FCommentStart)
        return lowPos + static_cast<int>(FCommentLength);
    return lowPos;
}

void TLineScanner::ScanLine(int lineNo, std::string_view line, std::vector<TScanHit>& hits) {
    ScanLine(lineNo, line, ReadLineSigns(line), hits);
}

void TLineScanner::ReadCode() {
    // Most lines hold no comment and no string: their code is the line itself, and a view of FLow
    // stays one, as StripComment changes no line without a comment.
    FCodeLine = FLine;
    FCode = FLow;
    pascal::TCodeReader reader(FState.Comment);
    bool copied = false;
    reader.Read(FLine, [&](const pascal::TCodeSpan& s) {
        if (!copied) {
            FCodeLineBuffer.assign(FLine);
            FCodeBuffer.assign(FLow);
            FCodeLine = FCodeLineBuffer;
            FCode = FCodeBuffer;
            copied = true;
        }
        std::fill_n(FCodeLineBuffer.begin() + static_cast<std::ptrdiff_t>(s.From), s.To - s.From, ' ');
        std::fill_n(FCodeBuffer.begin() + static_cast<std::ptrdiff_t>(s.From), s.To - s.From, ' ');
    });
    FState.Comment = reader.Open();
}

void TLineScanner::FollowComments(std::string_view line) {
    pascal::TCodeReader reader(FState.Comment);
    reader.Skip(line);
    FState.Comment = reader.Open();
}

void TLineScanner::ScanLine(int lineNo, std::string_view line, TLineSigns signs, std::vector<TScanHit>& hits) {
    // Most lines hold no keyword: outside a class body their code moves no state and makes no row.
    const bool code = signs.Keywords != 0 || FState.InClass;
    const bool comments = signs.Comment || FState.Comment != pascal::TOpenComment::None;
    if (!code && !FPlain) {
        // No row and no state but the comments'.
        if (comments) FollowComments(line);
        return;
    }
    // TABs become blanks, which are delimiters as they are: the signs hold for the expanded line.
    FLine = ExpandTabsInto(line, FTabWidth, FTabbed);
    FCommentStart = FCommentLength = 0;
    LowerCaseInto(FLine, FLow);
    FKeywords = 0;
    if (code) {
        // Comments and strings are no code: a keyword in them declares nothing and starts no
        // section. Blanks stand in their place, so every column stays and no two words join.
        ReadCode();
        FKeywords = WholeKeywords(signs.Keywords, FCode);
    } else if (comments) {
        FollowComments(FLine);
    }

    if (int at = (FKeywords & kwInterface) ? SectionKeywordPos("interface", FCode) : 0) {
        AddHit(lineNo, "interface", at, true, hits);
        FState.InInterface = true;
        return;
    }
    if (int at = (FKeywords & kwImplementation) ? SectionKeywordPos("implementation", FCode) : 0) {
        AddHit(lineNo, "implementation", at, true, hits);
        FState.InInterface = false;
        FState.SeenImplementation = true;
        return;
    }
    if ((FState.InInterface && !FSettings.Interface) || (FState.SeenImplementation && !FSettings.Implementation))
        return;

    // A search text is looked for in the line without its one-line comment.
    TRemovedRange removed = signs.Comment ? StripComment(FLow) : TRemovedRange{};
    FCommentStart = removed.Start;
    FCommentLength = removed.Length;

    // A line of comments only declares nothing and continues no declaration.
    if (code && !Trim(FCode).empty()) {
        // A line inside a record of the class body declares no member of the class.
        const bool inRecord = FState.InClass && FState.Records > 0;
        if (FState.InClass) FollowClassEnd();
        if (!inRecord) ApplyRules(lineNo, hits);
    }
    // A plain text search looks at every line; the rules above only moved the state along.
    if (FPlain) AddHit(lineNo, {}, 0, false, hits);
}

// Each word "record" opens a record in the class body and each "end" closes the innermost one,
// or the class when none is open.
void TLineScanner::FollowClassEnd() {
    const std::string_view code = FCode;
    for (std::size_t i = 0; i < code.size();) {
        if (IsDelimiter(code[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < code.size() && !IsDelimiter(code[j])) ++j;
        const std::string_view word = code.substr(i, j - i);
        i = j;
        if (word == "record") {
            ++FState.Records;
        } else if (word == "end") {
            if (FState.Records == 0) {
                FState.InClass = false;
                FState.ClassName.clear();
                return;
            }
            // The record's "end;" ends the member declared with it.
            if (--FState.Records == 0) FState.Continuation = false;
        }
    }
}

void TLineScanner::MemberRule(int lineNo, std::string_view keyword, bool wanted, bool stripPrefix,
                              std::vector<TScanHit>& hits) {
    TrackDeclarationEnd();
    if (!wanted) return;
    TToken name = NameAfterKeyword(FCodeLine, keyword);
    if (!MatchesClassFilter(name.Text)) return;
    std::string_view key = stripPrefix ? StripClassPrefix(name.Text) : name.Text;
    int keyPos = name.Pos + static_cast<int>(name.Text.size() - key.size());
    AddHit(lineNo, key, keyPos, false, hits);
}

void TLineScanner::ApplyRules(int lineNo, std::vector<TScanHit>& hits) {
    const TSearchSettings& s = FSettings;
    // A procedural type names no routine.
    const bool isProcedure = Has(kwProcedure) && !IsProceduralType(FCode, "procedure");
    const bool isFunction = Has(kwFunction) && !IsProceduralType(FCode, "function");

    if (s.Procedure && isProcedure && !IsMethod("procedure")) {
        TToken name = NameAfterKeyword(FCodeLine, "procedure");
        AddHit(lineNo, name.Text, name.Pos, false, hits);
        return;
    }
    if (s.Function && isFunction && !IsMethod("function")) {
        TToken name = NameAfterKeyword(FCodeLine, "function");
        AddHit(lineNo, name.Text, name.Pos, false, hits);
        return;
    }
    if (!FState.InClass && Has(kwClass)) {
        TToken name = NameBeforeKeyword(FCodeLine, "class");
        // A declaration that ends on its line (a forward declaration, a class reference, an
        // exception class without members) opens no body.
        if (!EndsOnLine(FCode, "class")) {
            FState.InClass = true;
            FState.ClassName = std::string(name.Text);
        }
        // The class's own line is the class the filter names, whether or not a body follows.
        if (s.Class && (s.ClassName.empty() || SameText(name.Text, s.ClassName)))
            AddHit(lineNo, name.Text, name.Pos, false, hits);
        return;
    }
    if (Has(kwConstructor)) return MemberRule(lineNo, "constructor", s.Constructor, true, hits);
    if (Has(kwDestructor)) return MemberRule(lineNo, "destructor", s.Destructor, true, hits);
    if (isFunction && IsMethod("function")) return MemberRule(lineNo, "function", s.ClassFunction, true, hits);
    if (isProcedure && IsMethod("procedure")) return MemberRule(lineNo, "procedure", s.ClassProcedure, true, hits);
    if (Has(kwProperty)) return MemberRule(lineNo, "property", s.Property, false, hits);

    if (s.Field && FState.InInterface && FState.InClass && MatchesClassFilter({})) {
        if (FState.Continuation) {
            TrackDeclarationEnd();
            return;
        }
        std::string_view body = Trim(FCode);
        if (!body.empty() && !IsVisibilityHeader(body)) {
            TToken name = FirstToken(FCodeLine);
            AddHit(lineNo, name.Text, name.Pos, false, hits);
            // Its following lines are followed for the end, as those of any member.
            TrackDeclarationEnd();
        }
        return;
    }
    // A plain text search (the last rule) is made by ScanLine for every line.
}

void TLineScanner::AddHit(int lineNo, std::string_view key, int keyPos, bool section, std::vector<TScanHit>& hits) {
    TScanHit hit;
    if (!section && !FSettings.SearchText.empty()) {
        int at;
        if (FSettings.CaseSensitive) {
            at = Pos(FSettings.SearchText, FLine);
        } else {
            at = Pos(FSearchLow, FLow);
            if (at > 0) at = LineColumnOfLowPos(at);
        }
        if (at != 0 && FSettings.WordSearch) {
            // The first occurrence that stands as a whole word, where the text was looked for.
            if (FSettings.CaseSensitive) {
                at = WholeWordPos(FSettings.SearchText, FLine);
            } else {
                at = WholeWordPos(FSearchLow, FLow);
                if (at > 0) at = LineColumnOfLowPos(at);
            }
        }
        if (at <= 0) return;
        hit.Key = FSettings.SearchText;
        hit.Pos = at;
    } else {
        if (key.empty()) return;
        hit.Key = std::string(key);
        hit.Pos = keyPos;
    }
    hit.Line = lineNo;
    hit.Kind = section ? TRowKind::Section : TRowKind::Hit;

    // The shown line, and where the match stands in it.
    std::string& shown = FShown;
    shown.assign(FLine);
    int at = hit.Pos;
    if (FSettings.Comment) {
        TRemovedRange removed = StripComment(shown);
        if (removed.Length > 0 && static_cast<std::size_t>(at - 1) >= removed.Start) {
            if (static_cast<std::size_t>(at - 1) < removed.Start + removed.Length)
                at = 0;
            else
                at -= static_cast<int>(removed.Length);
        }
    }
    std::size_t leading = 0;
    if (FSettings.Indent) {
        leading = shown.size() - TrimLeft(shown).size();
        shown.erase(0, leading);
        if (at > 0) at = static_cast<std::size_t>(at) > leading ? at - static_cast<int>(leading) : 0;
    }
    hit.Text = PadRight(std::to_string(lineNo), 6, ' ');
    hit.Text.append(shown);
    hit.TextPos = at > 0 ? at + 6 : 0;
    hits.push_back(std::move(hit));
}

} // namespace declsearch
