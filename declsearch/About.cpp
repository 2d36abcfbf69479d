/*
 * Reads a module's version strings and shows some of them on the about box; it also gathers the
 * screen's fixed-pitch font names. ReadVersionInfo fills a list with "name=value" lines, ValueOf
 * picks single values back out, and FormShow uses both to set the window caption and two labels
 * each time the box appears. A static registration object records the dialog's published fields
 * and FormShow by name with the class library's streaming.
 */
#include "declsearch/About.h"

#include "declsearch/CheckBox.h"

#include "rtl/Resources.h"
#include "vcl/Streaming.h"

#include <algorithm>
#include <vector>

namespace declsearch {

using namespace vcl;

// Global handle to the open about box; the destructor clears it only when it still points at the
// dying dialog.
TAboutDlg* AboutDlg = nullptr;

namespace {

// The version keys queried, in this order; a key the module lacks is simply left out of the list.
const char* const VersionNames[] = {"CompanyName",    "FileDescription",  "FileVersion", "InternalName",
                                    "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"};

// Font enumeration callback: param carries the target list, the low two bits of lfPitchAndFamily
// hold the pitch, and returning 1 keeps the enumeration going.
int CollectFixedFace(const win::LOGFONT* lf, const win::TEXTMETRIC*, win::DWORD, win::LPARAM param) {
    if ((lf->lfPitchAndFamily & 3) == win::FIXED_PITCH) reinterpret_cast<rtl::TStrings*>(param)->Add(lf->lfFaceName);
    return 1;
}

// The value of a name in "name=value" lines, or empty.
std::string ValueOf(const rtl::TStrings& List, const std::string& Name) {
    // The first matching line wins; the character after the name must be '=', so "FileVersionX=2"
    // does not match "FileVersion", and "FileVersion=" yields the same empty result as a missing
    // name.
    for (int i = 0; i < List.Count(); ++i) {
        std::string line = List.Get(i);
        if (line.size() > Name.size() && line.compare(0, Name.size(), Name) == 0 && line[Name.size()] == '=')
            return line.substr(Name.size() + 1);
    }
    return {};
}

} // namespace

std::string GetModulePath(const void* Caller) {
    std::string path = rtl::GetModuleFileName(nullptr, Caller);
    // Paths longer than 254 characters are cut to 254.
    if (path.size() > 254) path.resize(254);
    return path;
}

bool ReadVersionInfo(rtl::TStrings& List, const void* Caller) {
    // Cleared first, so on any failure the caller gets an empty list.
    List.Clear();
    std::string file = GetModulePath(Caller);
    unsigned handle = 0;
    unsigned size = rtl::GetFileVersionInfoSize(file, &handle);
    if (size == 0) return false;
    std::vector<char> block(size);
    if (!rtl::GetFileVersionInfo(file, handle, size, block.data())) return false;
    for (const char* name : VersionNames) {
        const void* value = nullptr;
        unsigned len = 0;
        // Each found value becomes a "name=value" line, the form ValueOf reads back.
        if (rtl::VerQueryValue(block.data(), std::string("\\StringFileInfo\\040904E4\\") + name, &value, &len) && value)
            List.Add(std::string(name) + "=" + static_cast<const char*>(value));
    }
    return true;
}

void GetFixedPitchFonts(rtl::TStrings& List) {
    List.Clear();
    // The screen device of the active window: one screen here, whichever window is active.
    win::HDC dc = win::GetDC(nullptr);
    if (!dc) return;
    win::EnumFontFamilies(dc, nullptr, &CollectFixedFace, reinterpret_cast<win::LPARAM>(&List));
    win::ReleaseDC(nullptr, dc);
}

// Laid out by its form file, About.dfm; out of line, so that a module making the box links its
// registration too.
TAboutDlg::TAboutDlg(TComponent* AOwner) : TForm(AOwner) { RegisterDeclsearchControls(); }

TAboutDlg::~TAboutDlg() {
    // Clears the global only if it refers to this dialog, so closing another instance leaves it
    // alone.
    if (AboutDlg == this) AboutDlg = nullptr;
}

void TAboutDlg::FormShow(TObject*) {
    // Each caption below is replaced only when its value exists, so the form file's texts remain
    // otherwise; e.g. ProductName "Search" with ProductVersion "2.0" gives "About Search 2.0 ...".
    Credits1->SetStarted(true);
    rtl::TStringList info;
    ReadVersionInfo(info);
    std::string product = ValueOf(info, "ProductName");
    if (!product.empty()) SetCaption("About " + product + " " + ValueOf(info, "ProductVersion") + " ...");
    std::string description = ValueOf(info, "FileDescription");
    if (!description.empty()) FileDescription->SetCaption(description);
    std::string version = ValueOf(info, "FileVersion");
    if (!version.empty()) FileVersion->SetCaption(version);
}

namespace {

// Built during static initialization; the field and method lists let a stored form bind its
// components and its OnShow handler to these members by name.
struct TAboutRegistration {
    TAboutRegistration() {
        using F = TAboutDlg;
        RegisterFormClass<F>("TAboutDlg", "TForm",
                             {
                                 VCL_PUBLISHED_FIELD(F, Panel1),
                                 VCL_PUBLISHED_FIELD(F, FileDescription),
                                 VCL_PUBLISHED_FIELD(F, VerLabel),
                                 VCL_PUBLISHED_FIELD(F, FileVersion),
                                 VCL_PUBLISHED_FIELD(F, Credits1),
                                 VCL_PUBLISHED_FIELD(F, OKButton),
                             },
                             {VCL_PUBLISHED_METHOD(F, FormShow)});
    }
} aboutRegistration;

} // namespace

} // namespace declsearch
