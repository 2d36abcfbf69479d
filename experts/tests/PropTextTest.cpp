/*
 * Tests the text builders behind a property insertion: field declarations, access method
 * declarations, the property line, method bodies and the parameter list. Each declaration line is
 * indented four spaces and ends with CRLF, and each body ends with a blank line.
 */
#include "experts/PropText.h"

#include <gtest/gtest.h>

namespace experts {
namespace {

// The Count property of class TFoo, read from a field and written through SetCount.
TPropChoices Count() {
    TPropChoices c;
    c.Name = "Count";
    c.DataType = "Integer";
    c.ClassName = "TFoo";
    c.ReadAccess = atDataField;
    c.WriteAccess = atMethod;
    c.WriteMethod = "SetCount";
    return c;
}

// The field name is F plus the property name. The setter takes Value of the property's type, and
// its body keeps the assignment inside braces so it stays a comment.
TEST(PropText, FieldReadMethodWrite) {
    TPropChoices c = Count();
    EXPECT_EQ(BuildFieldDecls(c), "    FCount: Integer;\r\n");
    EXPECT_EQ(BuildMethodDecls(c), "    procedure SetCount(Value: Integer);\r\n");
    EXPECT_EQ(BuildPropertyLine(c), "    property Count: Integer read FCount write SetCount;\r\n");
    EXPECT_EQ(BuildMethodBodies(c),
              "procedure TFoo.SetCount(Value: Integer);\r\nbegin\r\n  {FCount := Value;}\r\nend;\r\n\r\n");
}

// The index specifier goes between the type and read. The setter takes "Index :Integer" before
// Value, and its body adds a commented case statement whose one label is the index value.
TEST(PropText, IndexedSetter) {
    TPropChoices c = Count();
    c.Index = true;
    c.IndexValue = "3";
    EXPECT_EQ(BuildPropertyLine(c), "    property Count: Integer index 3 read FCount write SetCount;\r\n");
    EXPECT_EQ(BuildMethodDecls(c), "    procedure SetCount(Index :Integer; Value: Integer);\r\n");
    EXPECT_EQ(BuildMethodBodies(c), "procedure TFoo.SetCount(Index :Integer; Value: Integer);\r\n"
                                    "begin\r\n"
                                    "  {FCount := Value;}\r\n"
                                    "  {Case Index of\r\n"
                                    "    3: begin\r\n"
                                    "      //FCount := Value;\r\n"
                                    "    end;\r\n"
                                    "  end;}\r\n"
                                    "end;\r\n\r\n");
}

// With both accessors as methods no field is declared. The array indexes lead each method's
// parameters, the override word follows each declaration but not the bodies, and the getter is a
// function of the property type.
TEST(PropText, ArrayPropertyWithOverride) {
    TPropChoices c;
    c.Name = "Items";
    c.DataType = "string";
    c.ClassName = "TList2";
    c.ReadAccess = c.WriteAccess = atMethod;
    c.ReadMethod = "GetItems";
    c.WriteMethod = "SetItems";
    c.Array = true;
    c.ArrayIndexes = "i: Integer";
    c.OverrideWord = "virtual";
    EXPECT_EQ(BuildFieldDecls(c), "");
    EXPECT_EQ(BuildMethodDecls(c), "    function GetItems(i: Integer): string; virtual;\r\n"
                                   "    procedure SetItems(i: Integer; Value: string); virtual;\r\n");
    EXPECT_EQ(BuildPropertyLine(c), "    property Items[i: Integer]: string read GetItems write SetItems;\r\n");
    EXPECT_EQ(BuildMethodBodies(c),
              "function TList2.GetItems(i: Integer): string;\r\nbegin\r\n  {Result := FItems;}\r\nend;\r\n\r\n"
              "procedure TList2.SetItems(i: Integer; Value: string);\r\nbegin\r\n  {FItems := Value;}\r\nend;\r\n\r\n");
    c.Index = true;
    c.IndexValue = "0";
    // The array indexes come first and the index after them, joined by "; ".
    EXPECT_EQ(BuildParamList(c), "i: Integer; Index :Integer");
}

TEST(PropText, FieldDeclarationTable) {
    struct Case {
        TAccessType read, write;
        std::string readField, writeField;
        bool same;
        std::string expected;
    };
    // Two distinct fields give two lines. A write name equal to the read name once trimmed gives
    // one, and the same-field flag keeps only the read field. Without read access the write field
    // stands alone unless the flag is set, no field access gives nothing, and an empty name falls
    // back to F plus the property name, FX here.
    const Case cases[] = {
        {atDataField, atDataField, "FA", "FB", false, "    FA: Byte;\r\n    FB: Byte;\r\n"},
        {atDataField, atDataField, "FA", " FA ", false, "    FA: Byte;\r\n"},
        {atDataField, atDataField, "FA", "FB", true, "    FA: Byte;\r\n"},
        {atNone, atDataField, "FA", "FB", false, "    FB: Byte;\r\n"},
        {atNone, atDataField, "FA", "FB", true, "    FA: Byte;\r\n"}, // the same-field rule keeps the read name
        {atMethod, atNone, "FA", "FB", true, ""},
        {atDataField, atMethod, "", "", false, "    FX: Byte;\r\n"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        TPropChoices c;
        c.Name = "X";
        c.DataType = "Byte";
        c.ReadAccess = k.read;
        c.WriteAccess = k.write;
        c.ReadField = k.readField;
        c.WriteField = k.writeField;
        c.SameReadWriteField = k.same;
        EXPECT_EQ(BuildFieldDecls(c), k.expected) << "case " << i;
    }
}

TEST(PropText, PropertyLineSpecifiers) {
    TPropChoices c;
    c.Name = "Items";
    c.DataType = "TItem";
    c.ReadAccess = atMethod;
    c.ReadMethod = "GetItem";
    c.WriteAccess = atNone;
    c.Array = true;
    c.ArrayIndexes = "Index: Integer";
    c.Default = true;
    c.DefaultValue = "nil";
    c.Storage = true;
    c.StorageValue = "False";
    c.ArrayDefault = true;
    // Specifiers come in the order read, stored, default, and the array default adds "default;"
    // after the property's own semicolon.
    EXPECT_EQ(BuildPropertyLine(c),
              "    property Items[Index: Integer]: TItem read GetItem stored False default nil; default;\r\n");
    c.ReadAccess = atNone;
    c.Array = c.Default = c.Storage = c.ArrayDefault = false;
    // Without access or specifiers only the name and type remain.
    EXPECT_EQ(BuildPropertyLine(c), "    property Items: TItem;\r\n");
}

} // namespace
} // namespace experts
