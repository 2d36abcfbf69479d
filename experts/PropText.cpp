// Text builders of the Property Expert. Every line ends with CR LF.
#include "experts/PropText.h"

#include <algorithm>

namespace experts {
namespace {

// Every builder ends each line with this, so the inserted text matches the CR LF line ends of the
// headers that PropScan writes.
const std::string kEol = "\r\n";

// Drops every character at or below space from both ends. For example, "  FName\t" gives "FName".
// An all-blank string leaves first past last, so the result is empty.
std::string Trimmed(const std::string& s) {
    auto first = std::find_if(s.begin(), s.end(), [](unsigned char c) { return c > ' '; });
    auto last = std::find_if(s.rbegin(), s.rend(), [](unsigned char c) { return c > ' '; }).base();
    return first < last ? std::string(first, last) : std::string();
}

// An override word of "virtual" gives " virtual;". This is appended after the declaration's own
// semicolon, as in "function GetX: Integer; virtual;".
std::string OverrideSuffix(const TPropChoices& c) {
    return c.OverrideWord.empty() ? std::string() : " " + c.OverrideWord + ";";
}

// The whole case statement sits inside a brace comment, and the statement itself is also commented
// with "//". With IndexValue "1", it reads "Case Index of / 1: begin / //Result := FX;".
std::string CaseBlock(const TPropChoices& c, const std::string& statement) {
    return "  {Case Index of" + kEol + "    " + c.IndexValue + ": begin" + kEol + "      //" + statement + kEol +
           "    end;" + kEol + "  end;}" + kEol;
}

} // namespace

// With the default prefix "F" and Name "Color", an empty ReadField gives "FColor".
std::string TPropChoices::ReadFieldName() const { return ReadField.empty() ? DataFieldPrefix + Name : ReadField; }
std::string TPropChoices::WriteFieldName() const { return WriteField.empty() ? DataFieldPrefix + Name : WriteField; }

// ArrayIndexes "I: Integer" with Index set gives "I: Integer; Index :Integer". With neither set
// the result is empty, and the callers then leave out the parentheses.
std::string BuildParamList(const TPropChoices& c) {
    std::string p;
    if (c.Array) {
        p = c.ArrayIndexes;
        if (c.Index) p += "; ";
    }
    if (c.Index) p += "Index :Integer";
    return p;
}

// Returns an empty string when neither side uses a data field. When both sides name the same field
// after trimming, or SameReadWriteField is set, the read declaration alone stands for both.
std::string BuildFieldDecls(const TPropChoices& c) {
    std::string readDecl = "    " + c.ReadFieldName() + ": " + c.DataType + ";" + kEol;
    std::string result;
    if (c.ReadAccess == atDataField) result = readDecl;
    if (c.WriteAccess == atDataField) result += "    " + c.WriteFieldName() + ": " + c.DataType + ";" + kEol;
    if (result.empty()) return result;
    if (c.SameReadWriteField || Trimmed(c.ReadFieldName()) == Trimmed(c.WriteFieldName())) result = readDecl;
    return result;
}

// GetItem with parameters "I: Integer" and type string gives "function GetItem(I: Integer):
// string;". The setter always takes Value last, as in "procedure SetItem(I: Integer; Value:
// string);".
std::string BuildMethodDecls(const TPropChoices& c) {
    const std::string p = BuildParamList(c);
    std::string result;
    if (c.ReadAccess == atMethod) {
        result = "    function " + c.ReadMethod;
        if (!p.empty()) result += "(" + p + ")";
        result += ": " + c.DataType + ";" + OverrideSuffix(c) + kEol;
    }
    if (c.WriteAccess == atMethod) {
        result += "    procedure " + c.WriteMethod + "(";
        if (!p.empty()) result += p + "; ";
        result += "Value: " + c.DataType + ");" + OverrideSuffix(c) + kEol;
    }
    return result;
}

// Specifiers follow in a fixed order: brackets, type, index, read, write, stored, default. atNone
// adds no read or write specifier. ArrayDefault gives "...write SetItem; default;".
std::string BuildPropertyLine(const TPropChoices& c) {
    std::string s = "    property " + c.Name;
    if (c.Array) s += "[" + c.ArrayIndexes + "]";
    s += ": " + c.DataType;
    if (c.Index) s += " index " + c.IndexValue;
    if (c.ReadAccess == atDataField)
        s += " read " + c.ReadFieldName();
    else if (c.ReadAccess == atMethod)
        s += " read " + c.ReadMethod;
    if (c.WriteAccess == atDataField)
        s += " write " + c.WriteFieldName();
    else if (c.WriteAccess == atMethod)
        s += " write " + c.WriteMethod;
    // The compiler takes the stored specifier before the default one.
    if (c.Storage) s += " stored " + c.StorageValue;
    if (c.Default) s += " default " + c.DefaultValue;
    if (c.ArrayDefault) s += "; default";
    return s + ";" + kEol;
}

// Each method name is qualified with ClassName, and each body's assignment sits inside braces, so
// the method compiles with an empty body. A blank line separates the methods.
std::string BuildMethodBodies(const TPropChoices& c) {
    const std::string p = BuildParamList(c);
    std::string result;
    if (c.ReadAccess == atMethod) {
        result = "function " + c.ClassName + "." + c.ReadMethod;
        if (!p.empty()) result += "(" + p + ")";
        result += ": " + c.DataType + ";" + kEol + "begin" + kEol + "  {Result := " + c.ReadFieldName() + ";}" + kEol;
        if (c.Index) result += CaseBlock(c, "Result := " + c.ReadFieldName() + ";");
        result += "end;" + kEol + kEol;
    }
    if (c.WriteAccess == atMethod) {
        result += "procedure " + c.ClassName + "." + c.WriteMethod + "(";
        if (!p.empty()) result += p + "; ";
        result +=
            "Value: " + c.DataType + ");" + kEol + "begin" + kEol + "  {" + c.WriteFieldName() + " := Value;}" + kEol;
        if (c.Index) result += CaseBlock(c, c.WriteFieldName() + " := Value;");
        result += "end;" + kEol + kEol;
    }
    return result;
}

} // namespace experts
