/*
 * Tests how a Pascal unit is scanned for one class and how a property is inserted into it. The
 * fixture opens a unit's text. ScanClass records where the class, its visibility sections, its end
 * and the unit's end lie. InsertProperty uses that result to write the field, the access method
 * declaration, the property line and the method body, and BufferText returns the edited unit with
 * CRLF breaks. The tests compare whole results, check the line breaks, the scan's errors and type
 * lists, and compile each result when fpc is on the path.
 */
#include "experts/PropScan.h"

#include "experts/CodeParser.h"
#include "UnitFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace experts {
namespace {

using experts_test::UnitFixture;

// Puts a CR before each LF, so "a\nb\n" becomes "a\r\nb\r\n". It expects LF-only text, since a
// CRLF already present would gain a second CR.
std::string Crlf(const std::string& lf) {
    std::string out;
    for (char c : lf) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Builds the property every scan test inserts: Count of type Integer, read straight from a field
// and written through SetCount. Visibilities arrive as ints so tests can loop over them. In the
// expected texts below, 0 puts the property in private and 1 in protected, and a method visibility
// of 0 or 1 puts the setter in private or protected.
TPropChoices Choice(const std::string& cls, int visibility, int methodVisibility = 0) {
    TPropChoices c;
    c.Name = "Count";
    c.DataType = "Integer";
    c.ClassName = cls;
    c.ReadAccess = atDataField;
    c.WriteAccess = atMethod;
    c.WriteMethod = "SetCount";
    c.Visibility = static_cast<TVisibility>(visibility);
    c.MethodVisibility = static_cast<TMethodVisibility>(methodVisibility);
    return c;
}

class PropScanTest : public UnitFixture {
protected:
    // The scan runs on the unit just opened because InsertProperty writes at the positions that
    // scan found. The result is the whole buffer after this one insertion.
    std::string Insert(const std::string& unit, const TPropChoices& c) {
        OpenUnit(unit);
        TScanResult scan = ScanClass(c.ClassName);
        InsertProperty(scan, c);
        return BufferText();
    }
};

// A class with no visibility section, so the insertion has to create one.
const char* const kNoSections = "unit U;\n"
                                "interface\n"
                                "type\n"
                                "  TFoo = class(TObject)\n"
                                "  end;\n"
                                "implementation\n"
                                "end.\n";

// With no section to join, a private header is added above the class's end and holds the field,
// the setter declaration and the property, in that order. The setter body keeps its assignment
// inside braces, goes in front of end. and is followed by a blank line.
TEST_F(PropScanTest, ClassWithoutSectionsGetsPrivate) {
    EXPECT_EQ(Insert(kNoSections, Choice("TFoo", 0)), Crlf("unit U;\n"
                                                           "interface\n"
                                                           "type\n"
                                                           "  TFoo = class(TObject)\n"
                                                           "  private\n"
                                                           "    FCount: Integer;\n"
                                                           "    procedure SetCount(Value: Integer);\n"
                                                           "    property Count: Integer read FCount write SetCount;\n"
                                                           "  end;\n"
                                                           "implementation\n"
                                                           "procedure TFoo.SetCount(Value: Integer);\n"
                                                           "begin\n"
                                                           "  {FCount := Value;}\n"
                                                           "end;\n"
                                                           "\n"
                                                           "end.\n"));
}

// Every section is present, the private header ends in a blank, published is empty and each
// existing body sits on one line.
const char* const kSections = "unit U;\n"
                              "interface\n"
                              "type\n"
                              "  TFoo = class(TPersistent)\n"
                              "  private \n"
                              "    FName: string;\n"
                              "    procedure SetName(const V: string);\n"
                              "  protected\n"
                              "    procedure Changed;\n"
                              "  public\n"
                              "    property Name: string read FName write SetName;\n"
                              "  published\n"
                              "  end;\n"
                              "implementation\n"
                              "procedure TFoo.SetName(const V: string); begin FName := V; end;\n"
                              "procedure TFoo.Changed; begin end;\n"
                              "end.\n";

// Slots are read as 0 private, 1 protected, 2 public. Private holds a method line but no property,
// protected holds Changed, and public holds Name but no method; a zero slot means no such line was
// found.
TEST_F(PropScanTest, SectionsAndSlots) {
    OpenUnit(kSections);
    TScanResult scan = ScanClass("TFoo");
    for (TScanMark m : {smClass, smPrivate, smProtected, smPublic, smPublished, smEndClass, smEndUnit})
        EXPECT_TRUE(scan.Has(m)) << m;
    EXPECT_FALSE(scan.Has(smAutomated));
    EXPECT_EQ(scan.Len[smPrivate], 9); // "  private", the trailing blank trimmed
    EXPECT_NE(scan.MethodSlot[0], 0);
    EXPECT_EQ(scan.PropertySlot[0], 0);
    EXPECT_NE(scan.MethodSlot[1], 0);
    EXPECT_NE(scan.PropertySlot[2], 0);
    EXPECT_EQ(scan.MethodSlot[2], 0);
}

// The field joins FName in private although the property is protected. The setter declaration
// follows Changed and the property follows it, and the blank after private survives untouched.
TEST_F(PropScanTest, HeaderWithTrailingBlankKeepsLineBreaksWhole) {
    // A protected property with protected methods into a class whose private header has a blank.
    std::string result = Insert(kSections, Choice("TFoo", 1, 1));
    EXPECT_EQ(result, Crlf("unit U;\n"
                           "interface\n"
                           "type\n"
                           "  TFoo = class(TPersistent)\n"
                           "  private \n"
                           "    FName: string;\n"
                           "    FCount: Integer;\n"
                           "    procedure SetName(const V: string);\n"
                           "  protected\n"
                           "    procedure Changed;\n"
                           "    procedure SetCount(Value: Integer);\n"
                           "    property Count: Integer read FCount write SetCount;\n"
                           "  public\n"
                           "    property Name: string read FName write SetName;\n"
                           "  published\n"
                           "  end;\n"
                           "implementation\n"
                           "procedure TFoo.SetName(const V: string); begin FName := V; end;\n"
                           "procedure TFoo.Changed; begin end;\n"
                           "procedure TFoo.SetCount(Value: Integer);\n"
                           "begin\n"
                           "  {FCount := Value;}\n"
                           "end;\n"
                           "\n"
                           "end.\n"));
}

// Runs 2 units by 5 visibilities by 2 method visibilities, 20 insertions in all. Each CR must be
// followed by LF and each LF preceded by CR, so no insertion splits a CRLF or leaves a bare break.
TEST_F(PropScanTest, NoLoneLineBreakAfterAnyInsertion) {
    for (const char* unit : {kNoSections, kSections}) {
        for (int vis = 0; vis <= 4; ++vis) {
            for (int mvis = 0; mvis <= 1; ++mvis) {
                std::string text = Insert(unit, Choice("TFoo", vis, mvis));
                for (size_t i = 0; i < text.size(); ++i) {
                    if (text[i] == '\r') {
                        ASSERT_EQ(text[i + 1], '\n') << vis << mvis << " at " << i;
                    }
                    if (text[i] == '\n') {
                        ASSERT_EQ(text[i - 1], '\r') << vis << mvis << " at " << i;
                    }
                }
            }
        }
    }
}

TEST_F(PropScanTest, BodiesGoBeforeInitialization) {
    std::string unit = std::string(kNoSections);
    // Replaces the five characters "end.\n" with an initialization section followed by end., so
    // the setter body must come before initialization rather than just before end.
    unit.replace(unit.find("end.\n"), 5, "initialization\n  X := 1;\nend.\n");
    std::string result = Insert(unit, Choice("TFoo", 0));
    EXPECT_LT(result.find("procedure TFoo.SetCount"), result.find("initialization"));
}

// Each case must throw ECodeParseError with its exact message. kNoSections declares TFoo, not
// TBar. The second unit closes TBar but has no end., and big has neither an end for the class nor
// an implementation section.
TEST_F(PropScanTest, ScanRules) {
    struct Case {
        const char* name;
        std::string unit;
        const char* error;
    };
    std::string big = "unit U;\ninterface\ntype\n  TBar = class\n";
    for (int i = 0; i < 150; ++i) big += "    F" + std::to_string(i) + ": Integer;\n";
    const Case cases[] = {
        {"class not found", kNoSections, "Could not find the start of the class"},
        {"nested record ends the class", "unit U;\ninterface\ntype\n  TBar = class\n  end;\nimplementation\n",
         "Could not find the end of the unit"},
        {"no implementation and no end", big, "Could not find the end of the class"},
    };
    // Reaching FAIL means the scan returned instead of throwing.
    for (const Case& c : cases) {
        OpenUnit(c.unit);
        try {
            ScanClass("TBar");
            FAIL() << c.name;
        } catch (const ECodeParseError& e) {
            EXPECT_STREQ(e.what(), c.error) << c.name;
        }
    }
}

TEST_F(PropScanTest, ProcedureFieldAndSectionWordLines) {
    // Field names that begin with the words Procedure and Private, in a unit with two end. lines.
    OpenUnit("unit U;\ninterface\ntype\n  TFoo = class\n  private\n    FProcedureList: TList;\n"
             "    FPrivateData: Integer;\n  public\n  end;\nimplementation\nend.\nend.\n");
    TScanResult scan = ScanClass("TFoo");
    EXPECT_NE(scan.MethodSlot[0], 0); // the field counts as a method line
    EXPECT_TRUE(scan.Has(smPublic));
    EXPECT_FALSE(scan.Has(smProtected));
    // The bodies go in front of the last END.
    EXPECT_EQ(scan.Pos[smEndUnit], scan.BodiesPos);
}

// Holds a forward declaration, a class reference type, an enumeration, a method pointer type and a
// class after implementation. Only TFoo's full definition and TBar come out as classes, in
// declaration order, and each list's text ends every name with CRLF.
TEST_F(PropScanTest, TypeLists) {
    OpenUnit("unit U;\ninterface\ntype\n  TFoo = class;\n  TFooClass = class of TFoo;\n"
             "  TKind = (kOne, kTwo);\n  TFoo = class(TBar)\n  end;\n  TEv = procedure(S: TObject) of object;\n"
             "  TBar = class\n  end;\nimplementation\n  TLate = class\n");
    auto classes = ListClasses(tkClassTypes);
    EXPECT_EQ(classes->Text(), "TFoo\r\nTBar\r\n");
    EXPECT_EQ(ListClasses(tkEnumTypes)->Text(), "TKind\r\n");
    EXPECT_EQ(ListClasses(tkEventTypes)->Text(), "TEv\r\n");
}

// Every insertion must compile: properties of each visibility but automated, with the methods
// private and protected, into fixture classes, each result compiled with fpc.
TEST_F(PropScanTest, InsertionsCompileWithFpc) {
    // command -v exits non-zero when fpc is not found, which skips the test instead of failing it.
    if (std::system("command -v fpc >/dev/null 2>&1") != 0) GTEST_SKIP() << "fpc not installed";
    // The first unit turns on {$M+} so the class may take a published section. The second is
    // kSections with Classes in uses for TPersistent, plus initialization and finalization
    // sections.
    const std::string units[] = {
        "unit U;\n{$M+}\ninterface\ntype\n  TFoo = class(TObject)\n  end;\nimplementation\nend.\n",
        "unit U;\ninterface\nuses Classes;\ntype\n  TFoo = class(TPersistent)\n  private \n    FName: string;\n"
        "    procedure SetName(const V: string);\n  protected\n    procedure Changed;\n  public\n"
        "    property Name: string read FName write SetName;\n  published\n  end;\nimplementation\n"
        "procedure TFoo.SetName(const V: string); begin FName := V; end;\nprocedure TFoo.Changed; begin end;\n"
        "initialization\nfinalization\nend.\n",
    };
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(Root.Path()) / "fpc";
    fs::create_directories(dir);
    int n = 0;
    for (const std::string& unit : units) {
        for (int vis = 0; vis <= 3; ++vis) {
            for (int mvis = 0; mvis <= 1; ++mvis) {
                TPropChoices c = Choice("TFoo", vis, mvis);
                // n counts every insertion, so read access alternates between the field and
                // GetCount from one case to the next, and each unit meets both kinds.
                c.ReadAccess = (n % 2) ? atMethod : atDataField;
                c.ReadMethod = "GetCount";
                std::string text = Insert(unit, c);
                const fs::path file = dir / "u.pas";
                // Binary mode hands the CRLF breaks to the compiler as they are, and every case
                // overwrites the same u.pas.
                std::ofstream(file, std::ios::binary) << text;
                // The compiler's messages go to fpc.log; system returns 0 only when the shell
                // reports success, and on failure the unit text is printed.
                std::string cmd = "cd '" + dir.string() + "' && fpc -Mdelphi -vw u.pas >fpc.log 2>&1";
                EXPECT_EQ(std::system(cmd.c_str()), 0) << "vis " << vis << " mvis " << mvis << "\n" << text;
                ++n;
            }
        }
    }
}

// Classes that hold records declared in place (variant parts, nested and packed ones) and units
// whose comments and strings say "implementation": the property goes into the class itself, and
// the unit still compiles.
TEST_F(PropScanTest, InsertionsIntoClassesWithRecordsCompileWithFpc) {
    if (std::system("command -v fpc >/dev/null 2>&1") != 0) GTEST_SKIP() << "fpc not installed";
    struct Unit {
        std::string text;
        std::vector<std::string> records; // each record's lines, which must stay as they are
    } units[] = {
        {"unit U;\ninterface\ntype\n  TFoo = class\n  private\n    FOptions: record\n      A: Integer;\n    end;\n"
         "  end;\nimplementation\nend.\n",
         {"    FOptions: record\n      A: Integer;\n    end;\n"}},
        {"unit U;\n{ This unit holds the implementation of TFoo's options. }\ninterface\ntype\n"
         "  TFoo = class(TObject)\n  private\n    FOptions: record\n      Width, Height: Integer;\n"
         "      Inner: record\n        A: Byte;\n      end;\n    end;\n  public\n    FKind: record\n"
         "      case Tag: Integer of\n        0: (I: Integer);\n        1: (D: Double; P: packed record X, Y: Word; "
         "end);\n"
         "    end; { of FKind }\n    procedure Reset;\n  end;\nimplementation\n"
         "procedure TFoo.Reset; begin FOptions.Width := 0; end;\nend.\n",
         {"    FOptions: record\n      Width, Height: Integer;\n      Inner: record\n        A: Byte;\n      end;\n    "
          "end;\n",
          "    FKind: record\n      case Tag: Integer of\n        0: (I: Integer);\n"
          "        1: (D: Double; P: packed record X, Y: Word; end);\n    end; { of FKind }\n"}},
        {"unit U;\ninterface\nconst\n  SNote = 'see the implementation';\ntype\n  TFoo = class\n"
         "    FPoint: record X, Y: Integer; end;\n    FState: packed record\n"
         "      Busy: Boolean; // the implementation is busy\n    end; // state\n  end; // TFoo\n"
         "(* the implementation\n   follows *)\nimplementation\nend.\n",
         {"    FState: packed record\n      Busy: Boolean; // the implementation is busy\n    end; // state\n"}},
    };
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(Root.Path()) / "fpc";
    fs::create_directories(dir);
    int n = 0;
    for (const Unit& unit : units) {
        for (int vis = 0; vis <= 3; ++vis) {
            for (int mvis = 0; mvis <= 1; ++mvis) {
                TPropChoices c = Choice("TFoo", vis, mvis);
                c.ReadAccess = (n % 2) ? atMethod : atDataField;
                c.ReadMethod = "GetCount";
                std::string text = Insert(unit.text, c);
                // Nothing was written into a record.
                for (const std::string& record : unit.records)
                    EXPECT_NE(text.find(Crlf(record)), std::string::npos) << record << "\n" << text;
                // Together with the record check above and the compile below, finding the property
                // shows it landed in the class body itself.
                EXPECT_NE(text.find("property Count"), std::string::npos) << text;
                const fs::path file = dir / "u.pas";
                std::ofstream(file, std::ios::binary) << text;
                std::string cmd = "cd '" + dir.string() + "' && fpc -Mdelphi -vw u.pas >fpc.log 2>&1";
                EXPECT_EQ(std::system(cmd.c_str()), 0) << "vis " << vis << " mvis " << mvis << "\n" << text;
                ++n;
            }
        }
    }
}

} // namespace
} // namespace experts
