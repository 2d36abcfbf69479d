/*
 * Checks TLineScanner, which reads a unit one line at a time and reports section and declaration
 * rows as TScanHit values, carrying state across lines: the section it is in, whether it is inside
 * a class and which, and whether a declaration runs on. Settings pick the declaration kinds,
 * narrow the class by name, switch off a unit part and add a search text. Each case feeds its
 * lines, numbered from 1, to one scanner and compares a compact description of every row, so both
 * the order of rows and their lines count.
 */
#include "declsearch/Scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace declsearch;

namespace {

// A fresh scanner for each call, so no state passes between cases.
std::vector<TScanHit> Scan(const TSearchSettings& settings, int tabWidth, const std::vector<std::string>& lines) {
    TLineScanner scanner(settings, tabWidth);
    std::vector<TScanHit> hits;
    for (std::size_t i = 0; i < lines.size(); ++i) scanner.ScanLine(static_cast<int>(i) + 1, lines[i], hits);
    return hits;
}

// "line:S|H:key@pos" for every row, blank-separated.
std::string Describe(const std::vector<TScanHit>& hits) {
    std::string out;
    for (const TScanHit& h : hits) {
        if (!out.empty()) out += ' ';
        // Only Section prints as S; every other kind prints as H.
        out += std::to_string(h.Line) + (h.Kind == TRowKind::Section ? ":S:" : ":H:") + h.Key + "@" +
               std::to_string(h.Pos);
    }
    return out;
}

// Turns on every class member kind except fields, which cases add themselves.
void AllClassParts(TSearchSettings& s) {
    s.Class = s.Constructor = s.Destructor = s.ClassFunction = s.ClassProcedure = s.Property = true;
}

// Free functions and procedures give rows under default settings, so this leaves a search text or
// class kinds as the only source of hits.
void NoEntities(TSearchSettings& s) { s.Function = s.Procedure = false; }

// A null setup keeps the default settings. With tabWidth 0 each TAB counts as one column; with a
// width each TAB becomes that many blanks, not a move to a tab stop.
struct LineCase {
    const char* name;
    std::function<void(TSearchSettings&)> setup;
    int tabWidth;
    std::vector<std::string> lines;
    const char* expected;
};

// With every member kind on, the class line and each member line give rows; with defaults only
// Free1, after end;, does.
const std::vector<std::string> kClassBody = {
    "interface",
    "type",
    "  TFoo = class(TObject)",
    "    procedure Paint;",
    "    function Count: Integer;",
    "    constructor Create;",
    "    destructor Destroy; override;",
    "    property Name: string read FName;",
    "  end;",
    "procedure Free1;",
};

// Two classes with one method each and their bodies in the implementation; tbar.B checks that the
// class filter ignores case, and the constructor heading in the interface outside any class gives
// no row.
const std::vector<std::string> kFilterUnit = {
    "interface",
    "TFoo = class",
    "  procedure A;",
    "end;",
    "TBar = class",
    "  procedure B;",
    "end;",
    "constructor TBar.Create;",
    "implementation",
    "procedure TFoo.A;",
    "procedure tbar.B;",
    "constructor TBar.Create;",
};

// One routine before any section and one in each part; the section rows are still reported when
// either part is off.
const std::vector<std::string> kUnitParts = {
    "procedure Before;", "interface", "procedure A;", "implementation", "procedure B;",
};

} // namespace

TEST(DeclScanner, LineRules) {
    // Pos is the 1-based column where the key starts: in 'procedure Proc;' nine letters and a
    // blank put Proc at 11.
    const LineCase cases[] = {
        {"free routines before any section",
         nullptr,
         0,
         {"procedure Proc;", "function Bar(x: Integer): Boolean;"},
         "1:H:Proc@11 2:H:Bar@10"},
        {"Class.Method in the implementation is a method",
         nullptr,
         0,
         {"implementation", "procedure TFoo.Bar;", "function TFoo.Count: Integer;"},
         "1:S:implementation@1"},
        {"methods listed without their class prefix",
         [](TSearchSettings& s) { s.ClassProcedure = s.ClassFunction = true; },
         0,
         {"implementation", "procedure TFoo.Bar;", "function TFoo.Count: Integer;"},
         "1:S:implementation@1 2:H:Bar@16 3:H:Count@15"},
        {"a dotted name in the interface outside a class is a free procedure",
         nullptr,
         0,
         {"interface", "procedure TFoo.Bar;"},
         "1:S:interface@1 2:H:TFoo.Bar@11"},
        {"every member kind inside a class", AllClassParts, 0, kClassBody,
         "1:S:interface@1 3:H:TFoo@3 4:H:Paint@15 5:H:Count@14 6:H:Create@17 7:H:Destroy@16 8:H:Name@14 "
         "10:H:Free1@11"},
        {"members of a class are not free routines", nullptr, 0, kClassBody, "1:S:interface@1 10:H:Free1@11"},
        {"class methods declared in a class body",
         [](TSearchSettings& s) { s.ClassFunction = s.Destructor = true; },
         0,
         {"interface", "TFoo = class", "  class function Make: TFoo;", "end;", "implementation",
          "destructor TFoo.Destroy;", "function TFoo.Make: TFoo;"},
         "1:S:interface@1 3:H:Make@18 5:S:implementation@1 6:H:Destroy@17 7:H:Make@15"},
        {"constructor implemented as Class.Create",
         [](TSearchSettings& s) { s.Constructor = true; },
         0,
         {"implementation", "constructor TFoo.Create;"},
         "1:S:implementation@1 2:H:Create@18"},
        {"a line starting with class opens a nameless class until end;",
         [](TSearchSettings& s) { s.Class = s.ClassProcedure = true; },
         0,
         {"implementation", "class procedure TFoo.Make;", "procedure Helper;", "end;", "procedure Helper2;"},
         "1:S:implementation@1 3:H:Helper@11 5:H:Helper2@11"},
        {"fields of a class in the interface, continued lines followed",
         [](TSearchSettings& s) { s.Field = true; },
         0,
         {"interface", "  TFoo = class", "  private", "    FName: string;", "    FOnX: procedure(A,",
          "      B: Integer) of object;", "    FNext: Integer;", "  public", "    { comment only }", "  end;",
          "  X: Integer;"},
         "1:S:interface@1 4:H:FName@5 5:H:FOnX@5 7:H:FNext@5"},
        {"a member declaration continued on the next line is not a field",
         [](TSearchSettings& s) { s.Field = true; },
         0,
         {"interface", "TFoo = class", "  property Items[I: Integer]: TItem", "    read GetItem; default;",
          "  FNext: Integer;", "end;"},
         "1:S:interface@1 5:H:FNext@3"},
        {"no fields outside the interface part",
         [](TSearchSettings& s) { s.Field = true; },
         0,
         {"implementation", "TFoo = class", "  FName: string;", "end;"},
         "1:S:implementation@1"},
        {"end; inside a longer word does not end the class",
         [](TSearchSettings& s) { s.Field = true; },
         0,
         {"interface", "TFoo = class", "  FBackend;", "  FOther: Integer;"},
         "1:S:interface@1 3:H:FBackend@3 4:H:FOther@3"},
        {"class filter inside and outside classes",
         [](TSearchSettings& s) {
             // Only B inside TBar's body, tbar.B and TBar.Create in the implementation give rows;
             // TFoo's method and bodies give none.
             s.ClassName = "TBar";
             s.ClassProcedure = s.Constructor = true;
         },
         0, kFilterUnit, "1:S:interface@1 6:H:B@13 9:S:implementation@1 11:H:B@16 12:H:Create@18"},
        {"interface part switched off", [](TSearchSettings& s) { s.Interface = false; }, 0, kUnitParts,
         "1:H:Before@11 2:S:interface@1 4:S:implementation@1 5:H:B@11"},
        {"implementation part switched off", [](TSearchSettings& s) { s.Implementation = false; }, 0, kUnitParts,
         "1:H:Before@11 2:S:interface@1 3:H:A@11 4:S:implementation@1"},
        {"search text narrows declarations and is highlighted",
         [](TSearchSettings& s) { s.SearchText = "count"; },
         0,
         {"function Count: Integer;", "procedure Paint;", "function Recount: Integer; { count }"},
         "1:H:count@10 3:H:count@12"},
        {"case-sensitive search text",
         [](TSearchSettings& s) {
             s.SearchText = "Count";
             s.CaseSensitive = true;
         },
         0,
         {"function Count: Integer;", "function Recount: Integer; { count }"},
         "1:H:Count@10"},
        {"search text in a comment is not found without case",
         [](TSearchSettings& s) { s.SearchText = "find"; },
         0,
         {"procedure A; { find me }"},
         ""},
        {"search text in a comment is found with case",
         [](TSearchSettings& s) {
             // Only this case-sensitive search reaches into the comment: without case the same
             // line gives no row, here find stands at column 16.
             s.SearchText = "find";
             s.CaseSensitive = true;
         },
         0,
         {"procedure A; { find me }"},
         "1:H:find@16"},
        {"whole-word search finds the first occurrence that stands alone",
         [](TSearchSettings& s) {
             s.SearchText = "count";
             s.WordSearch = true;
         },
         0,
         {"function Count: Integer;", "function CountAll: Integer; { count }",
          "function Total(Count: Integer): Integer;", "function CountOf(Count: Integer): Integer;"},
         "1:H:count@10 3:H:count@16 4:H:count@18"},
        {"case-sensitive whole-word search",
         [](TSearchSettings& s) {
             // Lower-case count fails the case test and Counter is no whole word, so the parameter
             // Count at column 25 is the row.
             s.SearchText = "Count";
             s.WordSearch = s.CaseSensitive = true;
         },
         0,
         {"function count(Counter, Count: Integer): Integer;"},
         "1:H:Count@25"},
        {"plain text search looks at lines the class rules take",
         [](TSearchSettings& s) {
             // With no routine kinds, each line holding the text gives a row, the class and
             // constructor lines included; the key is the search text as typed, at its first place
             // in the line, such as 15 inside Recreate.
             NoEntities(s);
             s.SearchText = "create";
         },
         0,
         {"interface", "TCreateList = class", "  constructor Create;", "  procedure Recreate;", "end;",
          "var Created: Boolean;"},
         "1:S:interface@1 2:H:create@2 3:H:create@15 4:H:create@15 6:H:create@5"},
        {"plain text search skips a switched-off part",
         [](TSearchSettings& s) {
             // The switched-off implementation part drops x2, though its section row stays.
             NoEntities(s);
             s.SearchText = "x";
             s.Implementation = false;
         },
         0,
         {"interface", "x1", "implementation", "x2"},
         "1:S:interface@1 2:H:x@1 3:S:implementation@1"},
        {"a section keyword as a whole word in code",
         nullptr,
         0,
         {"{ see the interface below }", "IInterface = interface", "  implementationX: Integer;", "interface"},
         "4:S:interface@1"},
        {"a search for a section keyword gives a hit row",
         [](TSearchSettings& s) {
             // Without the search this line gives no row; with it the hit comes from the first
             // place the text stands, column 2 inside IInterface.
             NoEntities(s);
             s.SearchText = "interface";
         },
         0,
         {"IInterface = interface"},
         "1:H:interface@2"},
        {"TABs become a fixed count of blanks", nullptr, 3, {"x\t\tprocedure Foo;"}, "1:H:Foo@18"},
        {"a TAB separates words whatever the width", nullptr, 0, {"\tprocedure\tFoo;"}, "1:H:Foo@12"},
        {"declarations after and inside comments",
         nullptr,
         0,
         {"(* note *) procedure Foo;", "{ a } (* b *) procedure X;", "{ procedure Hidden; }",
          "procedure Open; { not closed"},
         "1:H:Foo@22 2:H:X@25 4:H:Open@11"},
    };
    // Positions count in the line as given, comments included: '(* note *) procedure Foo;' puts
    // Foo at 22; with width 3, 'x\t\tprocedure Foo;' puts Foo at 1 + 3 + 3 + 10 + 1 = 18.
    for (const LineCase& c : cases) {
        TSearchSettings settings;
        if (c.setup) c.setup(settings);
        // A method heading's key is the part after the dot: 'procedure TFoo.Bar;' gives Bar at 16,
        // while in the interface outside a class the whole dotted name is the key, at 11.
        EXPECT_EQ(Describe(Scan(settings, c.tabWidth, c.lines)), c.expected) << c.name;
    }
}

TEST(DeclScanner, RowTextAndMatchPositionInIt) {
    // Text is the line number left-aligned in a six-character field, then the line; TextPos is the
    // key's 1-based place in that text, 0 when the match stood in a removed comment. Comment and
    // Indent set to true remove the comment and the leading blanks.
    struct Case {
        const char* name;
        bool comment, indent, caseSensitive;
        const char* searchText;
        int lineNo;
        const char* line;
        const char* text;
        int textPos;
    } cases[] = {
        {"indent removed", true, true, false, "", 1, "    procedure Foo;   ", "1     procedure Foo;   ", 17},
        {"indent kept", true, false, false, "", 1, "    procedure Foo;", "1         procedure Foo;", 21},
        {"comment removed", true, true, false, "", 12, "(* note *) procedure Foo;", "12    procedure Foo;", 17},
        {"comment kept", false, true, false, "", 12, "(* note *) procedure Foo;", "12    (* note *) procedure Foo;",
         28},
        {"match inside the removed comment", true, true, true, "find", 3, "procedure A; { find me }",
         "3     procedure A; ", 0},
        {"long line number cut", true, true, false, "", 1234567, "procedure Foo;", "123456procedure Foo;", 17},
    };
    // Worked: '1     procedure Foo;   ' puts Foo at 6 + 10 + 1 = 17, trailing blanks kept; four
    // kept indent blanks give 21, a kept '(* note *) ' adds eleven for 28; 1234567 is cut to six
    // digits with no blank after.
    for (const Case& c : cases) {
        TSearchSettings s;
        s.Comment = c.comment;
        s.Indent = c.indent;
        s.CaseSensitive = c.caseSensitive;
        s.SearchText = c.searchText;
        TLineScanner scanner(s, 0);
        std::vector<TScanHit> hits;
        scanner.ScanLine(c.lineNo, c.line, hits);
        ASSERT_EQ(hits.size(), 1u) << c.name;
        EXPECT_EQ(hits[0].Text, c.text) << c.name;
        EXPECT_EQ(hits[0].TextPos, c.textPos) << c.name;
        EXPECT_EQ(hits[0].Line, c.lineNo) << c.name;
    }
}

TEST(DeclScanner, StateMovesAlongAndResetsPerFile) {
    TSearchSettings s;
    NoEntities(s);
    s.SearchText = "zzz"; // plain text search: the rules still move the state
    TLineScanner scanner(s, 0);
    std::vector<TScanHit> hits;
    scanner.ScanLine(1, "interface", hits);
    scanner.ScanLine(2, "  TFoo = class(TObject)", hits);
    EXPECT_TRUE(scanner.State().InInterface);
    EXPECT_TRUE(scanner.State().InClass);
    EXPECT_EQ(scanner.State().ClassName, "TFoo");
    // The bracket left open sets Continuation, and Depth counts that one open bracket.
    scanner.ScanLine(3, "  procedure P(A: Integer;", hits);
    EXPECT_TRUE(scanner.State().Continuation);
    EXPECT_EQ(scanner.State().Depth, 1);
    // end; closes the class and clears its name; zzz stands in no line, so the interface section
    // is the only row.
    scanner.ScanLine(4, "  end;", hits);
    EXPECT_FALSE(scanner.State().InClass);
    EXPECT_TRUE(scanner.State().ClassName.empty());
    EXPECT_TRUE(hits.size() == 1 && hits[0].Kind == TRowKind::Section);

    // Reset must come between files, or a file would start inside the last one's section or class.
    scanner.Reset();
    EXPECT_FALSE(scanner.State().InInterface);
    EXPECT_EQ(scanner.State().Depth, 0);
}

// Lines as they stand in the Free Pascal sources, each with what the rules used to get wrong.
TEST(DeclScanner, RealPascalLines) {
    const LineCase cases[] = {
        {"an exception class on one line opens no body (rtl/objpas/math.pp)",
         [](TSearchSettings& s) { s.Class = true; },
         0,
         {"interface", "       EInvalidArgument = class(ematherror);", "       TValueRelationship = -1..1;",
          "function MinIntValue(const Data: array of Integer): Integer;"},
         "1:S:interface@1 2:H:EInvalidArgument@8 4:H:MinIntValue@10"},
        {"forward class declarations (rtl/objpas/classes/classesh.inc)",
         nullptr,
         0,
         {"interface", "  TStream = class;", "  TFiler = class;", "function LineStart(Buffer, BufPos: PChar): PChar;"},
         "1:S:interface@1 4:H:LineStart@10"},
        {"a class reference type (rtl/objpas/classes/classesh.inc)",
         nullptr,
         0,
         {"interface", "  TPersistentClass = class of TPersistent;",
          "procedure RegisterClass(AClass: TPersistentClass);"},
         "1:S:interface@1 3:H:RegisterClass@11"},
        {"a class whose name holds \"class\" (packages/fcl-base/src/contnrs.pp)",
         [](TSearchSettings& s) {
             // Free routine kinds are off, so Add and First, at column 14, come from the class
             // rule alone.
             s.ClassName = "TClassList";
             s.ClassFunction = true;
             s.Function = s.Procedure = false;
         },
         0,
         {"interface", "  TClassList = class(TList)", "  public", "    Function Add(AClass: TClass): Integer;",
          "    Function First: TClass;", "  end;"},
         "1:S:interface@1 4:H:Add@14 5:H:First@14"},
        {"its methods are no free routines (packages/fcl-base/src/contnrs.pp)",
         nullptr,
         0,
         {"interface", "  TClassList = class(TList)", "    Function Add(AClass: TClass): Integer;", "  end;"},
         "1:S:interface@1"},
        {"a procedural type is no routine (packages/fcl-base/src/contnrs.pp)",
         nullptr,
         0,
         {"interface", "  TObjectListCallback = Procedure(data:TObject;arg:pointer) of object;",
          "  TObjectListStaticCallback = Procedure(data:TObject;arg:pointer);"},
         "1:S:interface@1"},
        {"a routine taking a procedural type is one (packages/fcl-base/src/contnrs.pp)",
         nullptr,
         0,
         {"implementation", "Procedure TFPObjectList.ForEachCall(proc2call:TObjectListCallback;arg:pointer);",
          "procedure Walk(cb: procedure);"},
         "1:S:implementation@1 3:H:Walk@11"},
        {"an interface type is no section",
         [](TSearchSettings& s) { s.Interface = false; },
         0,
         {"implementation", "  IFoo = interface(IUnknown)", "procedure Local;"},
         "1:S:implementation@1 3:H:Local@11"},
        {"a TAB after the keyword with no width known (packages/ide/wchmhwrap.pas)",
         nullptr,
         0,
         {"function\t  LoadIndex(id:integer):boolean;"},
         "1:H:LoadIndex@12"},
    };
    // With width 0 each TAB is one column: function, a TAB and two blanks put LoadIndex at 12.
    for (const LineCase& c : cases) {
        TSearchSettings settings;
        if (c.setup) c.setup(settings);
        EXPECT_EQ(Describe(Scan(settings, c.tabWidth, c.lines)), c.expected) << c.name;
    }
}

// The interface part of objpas's math unit: its routine headings, counted by hand, are lines 169
// to 667; two more (176, 177) stand in a comment of several lines and declare nothing. The
// exception class at line 138 must not swallow them.
TEST(DeclScanner, InterfaceOfTheMathUnit) {
    // The test reads a fixed path and is skipped where the file is missing.
    const char* const kMath = "/usr/share/fpcsrc/3.2.2/rtl/objpas/math.pp";
    std::ifstream in(kMath, std::ios::binary);
    if (!in) GTEST_SKIP() << "no Free Pascal sources at " << kMath;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // getline splits on LF only, so a CR left by CRLF endings is dropped before the scanner
        // sees the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    TSearchSettings settings;
    // Only the interface part is searched, with TAB width 8; only Hit rows are kept, each as line
    // number and key.
    settings.Implementation = false;
    std::vector<TScanHit> hits = Scan(settings, 8, lines);
    std::vector<std::string> routines;
    for (const TScanHit& h : hits)
        if (h.Kind == TRowKind::Hit) routines.push_back(std::to_string(h.Line) + " " + h.Key);
    ASSERT_EQ(routines.size(), 226u);
    EXPECT_EQ(routines.front(), "169 MinIntValue");
    EXPECT_EQ(routines.back(), "667 ClearExceptions");
    // The whole 'line key' string is searched, so the Min and Max rows on their earlier lines do
    // not hide a row at the commented ones.
    for (const char* hidden : {"176 Min", "177 Max"})
        EXPECT_EQ(std::find(routines.begin(), routines.end(), hidden), routines.end()) << hidden;
    for (const char* expected : {"173 Min", "174 Max", "202 EnsureRange", "316 RadToDeg", "408 Ceil64", "505 MinValue",
                                 "597 MomentSkewKurtosis", "650 RandomFrom<T>", "666 SetExceptionMask"})
        EXPECT_NE(std::find(routines.begin(), routines.end(), expected), routines.end()) << expected;
}

// Fragments as real units hold them, each with the rows it must give.
TEST(DeclScanner, FragmentsOfRealUnits) {
    // Adds fields to AllClassParts so a filter case sees every member kind.
    auto everyKind = [](TSearchSettings& s) {
        AllClassParts(s);
        s.Field = true;
    };
    const LineCase cases[] = {
        {"a one-line exception class under its own filter (fcl-base/src/syncobjs.pp)",
         [&](TSearchSettings& s) {
             // Only ELockException's one-line class gives a row; its siblings and TSynchroObject
             // are other classes.
             everyKind(s);
             s.ClassName = "ELockException";
         },
         0,
         {"interface", "type", "   ESyncObjectException = Class(Exception);",
          "   ELockException = Class(ESyncObjectException);",
          "   ELockRecursionException = Class(ESyncObjectException);", "   TSynchroObject = class(TObject)",
          "      procedure Acquire;virtual;", "   end;"},
         "1:S:interface@1 4:H:ELockException@4"},
        {"a forward declaration and its class under the filter (fcl-base/src/eventlog.pp)",
         [](TSearchSettings& s) {
             // 'teventlog' matches TEventLog without case; the forward declaration and the class
             // line both give rows, and FActive inside it one more.
             s.Class = s.Field = true;
             s.ClassName = "teventlog";
         },
         0,
         {"interface", "type", "  TEventLog = Class;", "  TLogType = (etInfo,etWarning);",
          "  TEventLog = Class(TComponent)", "  Private", "    FActive : Boolean;", "  end;"},
         "1:S:interface@1 3:H:TEventLog@3 5:H:TEventLog@3 7:H:FActive@5"},
        {"a class reference type under its own filter",
         [](TSearchSettings& s) {
             // The class reference type is reported under its own name; TPersistent does not match
             // the filter and gives nothing.
             s.Class = true;
             s.ClassName = "TPersistentClass";
         },
         0,
         {"interface", "  TPersistentClass = class of TPersistent;", "  TPersistent = class(TObject)", "  end;"},
         "1:S:interface@1 2:H:TPersistentClass@3"},
        {"comment lines and commented headers in a class body",
         [](TSearchSettings& s) { s.Field = true; },
         0,
         {"interface", "type", "  TNotebook = class(TCustomControl)", "  private", "    // the pages, in tab order",
          "    FPages: TList;", "    { index of the page shown }", "    FPageIndex: Integer;", "    (* event *)",
          "    FOnChange: TNotifyEvent;", "  public // what users call",
          "    FCount: Integer; // number of procedure calls", "  strict private", "    FHidden: Boolean;", "  end;"},
         "1:S:interface@1 6:H:FPages@5 8:H:FPageIndex@5 10:H:FOnChange@5 12:H:FCount@5 14:H:FHidden@5"},
        {"a comment of several lines in a class declares nothing",
         [](TSearchSettings& s) { s.Field = s.ClassProcedure = true; },
         0,
         {"interface", "  TList = class", "    { the handlers, each a", "      procedure Handler; of its own }",
          "    FList: TList;", "  end;"},
         "1:S:interface@1 5:H:FList@5"},
        {"section words in comments and strings of the implementation part",
         [](TSearchSettings& s) { s.ClassProcedure = true; },
         0,
         {"implementation", "// Set interface font", "procedure TForm1.SetFont;", "{ the interface part ends above }",
          "procedure Helper;", "const Msg = 'see interface';", "procedure TForm1.Click;"},
         "1:S:implementation@1 3:H:SetFont@18 5:H:Helper@11 7:H:Click@18"},
        {"the word implementation in a string or comment of the interface part",
         [](TSearchSettings& s) { s.Implementation = false; },
         0,
         {"interface", "const SImpl = 'no implementation yet';", "procedure A; // implementation below",
          "implementation", "procedure B;"},
         "1:S:interface@1 3:H:A@11 4:S:implementation@1"},
        {"keywords in strings declare nothing",
         [](TSearchSettings& s) { s.Class = true; },
         0,
         {"implementation", "  Caption := 'Select a class';", "  S := 'procedure Fake;';"},
         "1:S:implementation@1"},
        {"a class commented out over several lines",
         [](TSearchSettings& s) { s.Class = true; },
         0,
         {"{", "  TOld = class", "  end;", "}", "procedure X;"},
         "5:H:X@11"},
        {"\"(*)\" opens a comment and does not close it",
         nullptr,
         0,
         {"(*) procedure Hidden; *)", "procedure Shown;"},
         "2:H:Shown@11"},
        {"a field of a record type declared in the class, and a type whose name ends in \"end\"",
         [](TSearchSettings& s) { s.Field = s.ClassProcedure = true; },
         0,
         {"interface", "type", "  TFoo = class(TObject)", "  private", "    FData: record", "      X: Integer;",
          "      case Integer of", "        0: (Y: Word);", "    end;", "    FPair: packed record A, B: Byte; end;",
          "    FBackend: TBackend;", "    FAfter: Integer;", "  public", "    procedure Go;", "  end;",
          "  TBar = record", "    Z: Integer;", "  end;"},
         "1:S:interface@1 5:H:FData@5 10:H:FPair@5 11:H:FBackend@5 12:H:FAfter@5 14:H:Go@15"},
        {"TABs before and after the keyword (packages/ide)", nullptr, 8, {"\tprocedure\tTabProc;"}, "1:H:TabProc@26"},
        {"TAB-indented class with fields",
         [](TSearchSettings& s) { s.Class = s.Field = true; },
         4,
         {"interface", "\tTFoo = class", "\t\tFBar: Integer;", "\tend;"},
         "1:S:interface@1 2:H:TFoo@5 3:H:FBar@9"},
    };
    // Worked for the TAB cases: with width 4 '\tTFoo' puts TFoo at 5 and '\t\tFBar' puts FBar at
    // 9; with width 8 '\tprocedure\tTabProc;' gives 8 + 9 + 8 + 1 = 26.
    for (const LineCase& c : cases) {
        TSearchSettings settings;
        if (c.setup) c.setup(settings);
        EXPECT_EQ(Describe(Scan(settings, c.tabWidth, c.lines)), c.expected) << c.name;
    }
}
