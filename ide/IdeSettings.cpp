/*
 * Puts the IDE's default editor, highlight and library settings into the registry wherever a value
 * is missing, then makes the IDE's files, and reads editor settings back for callers as text or as
 * a number. Values that are already present are never overwritten. Editor values are written one
 * by one, with the size and tab width as integers; highlight and library values are gathered and
 * written as texts in one call for each key.
 */
#include "ide/IdeSettings.h"

#include "rtl/Registry.h"

#include <charconv>
#include <string>
#include <utility>
#include <vector>

namespace ide {

namespace {

const std::string EditorKey = std::string(IdeRegistryKey) + "\\Editor";
const std::string HighlightKey = std::string(IdeRegistryKey) + "\\Highlight";
const std::string LibraryKey = std::string(IdeRegistryKey) + "\\Library";

// Style letters, default-foreground flag, default-background flag, foreground and background
// colour indexes of the IDE's sixteen.
struct THighlightDefault {
    const char* Name;
    const char* Value;
};
constexpr THighlightDefault HighlightDefaults[] = {
    {"Plain_text", ",0,0,0,15"}, {"Identifier", ",1,1,0,15"}, {"Reserved_word", "B,1,1,0,15"},
    {"Comment", "I,0,1,4,15"},   {"String", ",0,1,4,15"},     {"Symbol", ",1,1,0,15"},
    {"Number", ",1,1,0,15"},
};

// The library settings of a fresh installation, all kept as texts.
struct TLibraryDefault {
    const char* Name;
    const char* Value;
};
constexpr TLibraryDefault LibraryDefaults[] = {
    {"SearchPath", "C:\\BORLAND\\DELPHI 2.0\\LIB"},
    {"ComponentLibrary", "C:\\BORLAND\\DELPHI 2.0\\BIN\\CMPLIB32.DCL"},
    {"UnitAliases", "WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE"},
    {"MapFile", "0"},
    {"SaveLibrarySource", "0"},
    {"DebugInfo", "1"},
    {"ShowHints", "1"},
    {"ShowWarnings", "1"},
};

// The whole text must be a decimal integer: "12" gives 12, while "12px", "", " 12" or a number too
// large for int give 0.
int ToInt(const std::string& s) {
    int n = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && p == s.data() + s.size() ? n : 0;
}

} // namespace

void EnsureIdeDefaults() {
    {
        rtl::TRegistry reg;
        // Opening with true creates the key when it is missing.
        if (reg.OpenKey(EditorKey, true)) {
            if (!reg.ValueExists("FontName")) reg.WriteString("FontName", "Courier New");
            if (!reg.ValueExists("FontSize")) reg.WriteInteger("FontSize", 10);
            if (!reg.ValueExists("TabRack")) reg.WriteInteger("TabRack", 8);
        }
    }
    // The missing values of a key in one change, so that a fresh registry is written once a key.
    auto fillIn = [](const std::string& key, const auto& defaults) {
        rtl::TRegistry reg;
        if (!reg.OpenKey(key, true)) return;
        std::vector<std::pair<std::string, std::string>> missing;
        for (const auto& d : defaults)
            if (!reg.ValueExists(d.Name)) missing.emplace_back(d.Name, d.Value);
        reg.WriteStrings(missing);
    };
    fillIn(HighlightKey, HighlightDefaults);
    fillIn(LibraryKey, LibraryDefaults);
    EnsureIdeFiles();
}

// Opens without creating, so reading never makes the key. An integer comes back as decimal text (a
// TabRack of 8 gives "8"); an empty name, a missing value or any other data type gives "".
std::string ReadEditorParamStr(const std::string& name) {
    rtl::TRegistry reg;
    if (name.empty() || !reg.OpenKey(EditorKey, false) || !reg.ValueExists(name)) return {};
    if (reg.GetDataType(name) == rtl::TRegDataType::rdInteger) return std::to_string(reg.ReadInteger(name));
    if (reg.GetDataType(name) == rtl::TRegDataType::rdString) return reg.ReadString(name);
    return {};
}

// The counterpart of the text reader: a stored text "8" gives 8, non-numeric text gives 0, so 0
// also stands for a missing value.
int ReadEditorParamInt(const std::string& name) {
    rtl::TRegistry reg;
    if (name.empty() || !reg.OpenKey(EditorKey, false) || !reg.ValueExists(name)) return 0;
    if (reg.GetDataType(name) == rtl::TRegDataType::rdInteger) return reg.ReadInteger(name);
    if (reg.GetDataType(name) == rtl::TRegDataType::rdString) return ToInt(reg.ReadString(name));
    return 0;
}

} // namespace ide
