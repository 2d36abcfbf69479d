// The IDE's hook library, libduviv32.so: the 14 procedures a library loads by name, each reaching
// the running IDE through ide_core. Without a running IDE each does nothing and gives 0.
#include "host/HookLibrary.h"
#include "ide/CallLog.h"
#include "ide/Ide.h"
#include "vcl/LibraryEdge.h"
#include "vcl/Menus.h"

#include <string>

// Default visibility together with C linkage exports each procedure under its plain name, which is
// how a library finds it.
#define DUVIV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Null C strings become empty strings, so neither the call log nor the IDE ever sees a null.
std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

// No exception leaves the library, and none is shown: the hook library has no application of
// its own, and a failed call answers 0 or leaves the result as it was.
void Quietly() {}

// Serves the procedures that have no behaviour here: the call is logged by name and the answer is
// 0.
int Unused(const char* name) {
    ide::RecordCall(name);
    return 0;
}

} // namespace

DUVIV_EXPORT int SetIDEKeyHook(const char* name, const char* caption, int shortCut, host::TIDEHookCallback callback,
                               void* object) {
    // The 0 after the body is the answer a failing body gives.
    return vcl::Guarded(
        [&] {
            ide::RecordCall("SetIDEKeyHook", {Text(name), Text(caption), std::to_string(shortCut)});
            ide::TIde* ide = ide::TIde::Current();
            // Current is null when no IDE is running, and then the answer is 0; otherwise whatever
            // AddHookItem returns is passed back.
            return ide ? ide->AddHookItem(name, caption, shortCut, callback, object) : 0;
        },
        0, Quietly);
}

DUVIV_EXPORT int SetIDEMacroHook() {
    return vcl::Guarded([] { return Unused("SetIDEMacroHook"); }, 0, Quietly);
}
DUVIV_EXPORT int SetIDEWordHook() {
    return vcl::Guarded([] { return Unused("SetIDEWordHook"); }, 0, Quietly);
}
DUVIV_EXPORT int SetIDEMenuHook() {
    return vcl::Guarded([] { return Unused("SetIDEMenuHook"); }, 0, Quietly);
}

// The result string belongs to the caller and is left as it was when it is null or no IDE is
// running.
DUVIV_EXPORT void GetIDEParamStr(std::string* result, const char* name) {
    vcl::Guarded(
        [&] {
            ide::RecordCall("GetIDEParamStr", {Text(name)});
            ide::TIde* ide = ide::TIde::Current();
            if (result && ide) *result = ide->EditorParamStr(Text(name));
        },
        Quietly);
}

DUVIV_EXPORT int GetIDEParamInt(const char* name) {
    return vcl::Guarded(
        [&] {
            ide::RecordCall("GetIDEParamInt", {Text(name)});
            ide::TIde* ide = ide::TIde::Current();
            return ide ? ide->EditorParamInt(Text(name)) : 0;
        },
        0, Quietly);
}

DUVIV_EXPORT void GotoIDELine(const char* fileName, int line, int column) {
    vcl::Guarded(
        [&] {
            ide::RecordCall("GotoIDELine", {Text(fileName), std::to_string(line), std::to_string(column)});
            if (ide::TIde* ide = ide::TIde::Current()) ide->GotoTabbedColumn(Text(fileName), line, column);
        },
        Quietly);
}

DUVIV_EXPORT int DeleteIDEText() {
    return vcl::Guarded([] { return Unused("DeleteIDEText"); }, 0, Quietly);
}
DUVIV_EXPORT int InsertIDEText() {
    return vcl::Guarded([] { return Unused("InsertIDEText"); }, 0, Quietly);
}

DUVIV_EXPORT int GetIDEShortCut(const char* text) {
    return vcl::Guarded(
        [&] {
            ide::RecordCall("GetIDEShortCut", {Text(text)});
            // The shortcut is computed from the text alone and never consults the IDE, so it
            // answers even when no IDE is running.
            return static_cast<int>(vcl::TextToShortCut(Text(text)));
        },
        0, Quietly);
}

DUVIV_EXPORT int GetIDECaption() {
    return vcl::Guarded([] { return Unused("GetIDECaption"); }, 0, Quietly);
}
DUVIV_EXPORT int GetIDEMenu() {
    return vcl::Guarded([] { return Unused("GetIDEMenu"); }, 0, Quietly);
}
DUVIV_EXPORT int FreeIDEMenu() {
    return vcl::Guarded([] { return Unused("FreeIDEMenu"); }, 0, Quietly);
}

DUVIV_EXPORT void IDEActivate(int active) {
    vcl::Guarded(
        [&] {
            ide::RecordCall("IDEActivate", {std::to_string(active)});
            // Any nonzero value counts as active.
            if (ide::TIde* ide = ide::TIde::Current()) ide->SetActive(active != 0);
        },
        Quietly);
}

// The signatures above are the ones callers bind.
static_assert(std::is_same_v<decltype(&SetIDEKeyHook), host::TSetIDEKeyHook>);
static_assert(std::is_same_v<decltype(&GetIDEParamStr), host::TGetIDEParamStr>);
static_assert(std::is_same_v<decltype(&GetIDEParamInt), host::TGetIDEParamInt>);
static_assert(std::is_same_v<decltype(&GotoIDELine), host::TGotoIDELine>);
static_assert(std::is_same_v<decltype(&GetIDEShortCut), host::TGetIDEShortCut>);
static_assert(std::is_same_v<decltype(&IDEActivate), host::TIDEActivate>);
