// Reading the IDE's library registry key into a configuration and writing one back.
#include "libconfig/IdeSettings.h"
#include "libconfig/IdeWindows.h"

#include "rtl/Registry.h"
#include "rtl/SysUtils.h"

#include <utility>
#include <vector>

namespace libconfig {
namespace {

// The store's and the key's integer form: decimal, or hexadecimal after "0x"; anything else 0.
int ParseInt(const std::string& text) {
    const std::string s = rtl::Trim(text);
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return rtl::StrToIntDef("$" + s.substr(2), 0);
    return rtl::StrToIntDef(s, 0);
}

std::string KeyName() { return std::string("HKEY_CURRENT_USER\\") + LibraryKey; }

// Opens the library key for one read or write and closes it at once, also when an error passes.
// A key that cannot be opened raises, so that nothing is read from or written to another.
class TLibraryKey {
public:
    TLibraryKey() {
        if (!FReg.OpenKey(std::string("\\") + LibraryKey, true))
            throw rtl::ERegistryException("Unable to open registry key " + KeyName());
    }
    ~TLibraryKey() { FReg.CloseKey(); }
    rtl::TRegistry& operator*() { return FReg; }
    rtl::TRegistry* operator->() { return &FReg; }

private:
    rtl::TRegistry FReg;
};

// A number the IDE keeps as text or as a number (a DWORD), whichever way it was written.
int ReadNumber(rtl::TRegistry& key, const std::string& name) {
    if (key.ValueExists(name) && key.GetDataType(name) == rtl::TRegDataType::rdInteger) return key.ReadInteger(name);
    return ParseInt(key.ReadString(name));
}

} // namespace

void ReadIDESettings(TAliasValues& values) {
    TLibraryKey key;
    const std::string searchPath = key->ReadString("SearchPath");
    const std::string library = key->ReadString("ComponentLibrary");
    const bool saveSource = ReadNumber(*key, "SaveLibrarySource") != 0;
    const int mapFile = ReadNumber(*key, "MapFile");
    const bool debugInfo = ReadNumber(*key, "DebugInfo") != 0;
    const bool warnings = ReadNumber(*key, "ShowWarnings") != 0;
    const bool hints = ReadNumber(*key, "ShowHints") != 0;
    const std::string unitAliases = key->ReadString("UnitAliases");

    values.LibraryFile = library;
    values.UnitAliases = unitAliases;
    values.SearchPath = SplitText(searchPath, ';');
    if (mapFile >= 0 && mapFile <= 3) values.MapFile = mapFile;
    values.SaveSource = saveSource;
    values.DebugInfo = debugInfo;
    values.Warnings = warnings;
    values.Hints = hints;
}

TApplyResult ApplyToIDE(const TAliasValues& v) {
    if (IsIDERunning()) return {true, false, "Delphi IDE is running, library configuration cannot be changed!"};
    // One change of the registry: a failure or a kill on the way leaves the key as it was, never
    // with values of two configurations.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"ComponentLibrary", v.LibraryFile},
        {"SearchPath", JoinText(v.SearchPath)},
        {"UnitAliases", v.UnitAliases},
        {"SaveLibrarySource", std::to_string(BoolToInt(v.SaveSource))},
        {"MapFile", std::to_string(v.MapFile)},
        {"DebugInfo", std::to_string(BoolToInt(v.DebugInfo))},
        {"ShowWarnings", std::to_string(BoolToInt(v.Warnings))},
        {"ShowHints", std::to_string(BoolToInt(v.Hints))},
    };
    try {
        TLibraryKey key;
        key->WriteStrings(values);
    } catch (const rtl::ERegistryException& e) {
        std::string message = e.Message();
        if (message.rfind("Unable to open", 0) != 0)
            message = "Unable to write to registry key " + KeyName() + " (" + message + ")";
        return {false, true, message + ".\nThe library configuration was not changed."};
    }
    return {false, false, "Registry updated. New library configuration\nwill take effect next time you start Delphi."};
}

} // namespace libconfig
