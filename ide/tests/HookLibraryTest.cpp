/*
 * Loads the hook library with dlopen, the way a client library would, and binds each of its
 * procedures by name into a host::TIDEHookProcs table. The fixture tests then drive those
 * procedures against a running IDE: the exports, shortcut parsing, key-hook menu items and their
 * callbacks, settings lookups, going to a line, activation, and the order in which the IDE's call
 * log records these calls. A separate test checks that the procedures answer nothing when no IDE
 * exists. A last test checks that TCallLog keeps only its newest entries.
 */
#include "IdeFixture.h"

#include "host/HookLibrary.h"
#include "vcl/Menus.h"

#include <dlfcn.h>
#include <string>
#include <vector>

using namespace ide_test;

namespace {

// The hook library as a library binds it: by file name, each procedure by name.
class THookLibrary {
public:
    // RTLD_NOW resolves every symbol at load time, so a missing one makes dlopen fail here and not
    // at a later call. Procedures are bound only after a successful load; otherwise Procs is left
    // unbound and Loaded() reports false.
    THookLibrary() : FHandle(::dlopen(DUVIV32_FILE, RTLD_NOW | RTLD_LOCAL)) {
        if (FHandle) host::BindIDEHooks(Procs, [this](const char* name) { return ::dlsym(FHandle, name); });
    }
    // The bound pointers in Procs belong to the library, so each test keeps its THookLibrary alive
    // for as long as it calls them.
    ~THookLibrary() {
        if (FHandle) ::dlclose(FHandle);
    }
    bool Loaded() const { return FHandle != nullptr; }
    host::TIDEHookProcs Procs;

private:
    void* FHandle;
};

struct TCallbackLog {
    std::vector<std::string> Names;
};

// Has the shape of a key-hook callback: object is the user pointer handed to SetIDEKeyHook, cast
// back to the log, and name is the item's name, which is recorded in call order.
int Callback(void* object, const char* name) {
    static_cast<TCallbackLog*>(object)->Names.push_back(name);
    return 0;
}

// The code the class library's TextToShortCut gives for "Ctrl+Alt+X": 0x58 for X, plus 0x4000 for
// Ctrl and 0x8000 for Alt.
constexpr int CtrlAltX = 0xC058;

class HookLibraryTest : public IdeFixture {};

TEST_F(HookLibraryTest, EveryProcedureIsExportedByName) {
    THookLibrary hooks;
    ASSERT_TRUE(hooks.Loaded()) << ::dlerror();
    const auto& p = hooks.Procs;
    const void* all[] = {
        reinterpret_cast<const void*>(p.SetIDEKeyHook),  reinterpret_cast<const void*>(p.SetIDEMacroHook),
        reinterpret_cast<const void*>(p.SetIDEWordHook), reinterpret_cast<const void*>(p.SetIDEMenuHook),
        reinterpret_cast<const void*>(p.GetIDEParamStr), reinterpret_cast<const void*>(p.GetIDEParamInt),
        reinterpret_cast<const void*>(p.GotoIDELine),    reinterpret_cast<const void*>(p.DeleteIDEText),
        reinterpret_cast<const void*>(p.InsertIDEText),  reinterpret_cast<const void*>(p.GetIDEShortCut),
        reinterpret_cast<const void*>(p.GetIDECaption),  reinterpret_cast<const void*>(p.GetIDEMenu),
        reinterpret_cast<const void*>(p.FreeIDEMenu),    reinterpret_cast<const void*>(p.IDEActivate),
    };
    // The failure message comes from IDEHookNames by index, so all[] must list the procedures in
    // that same order.
    for (int i = 0; i < host::IDEHookCount; ++i) EXPECT_NE(all[i], nullptr) << host::IDEHookNames[i];

    // The eight that nobody needs answer 0.
    EXPECT_EQ(p.SetIDEMacroHook(), 0);
    EXPECT_EQ(p.SetIDEWordHook(), 0);
    EXPECT_EQ(p.SetIDEMenuHook(), 0);
    EXPECT_EQ(p.DeleteIDEText(), 0);
    EXPECT_EQ(p.InsertIDEText(), 0);
    EXPECT_EQ(p.GetIDECaption(), 0);
    EXPECT_EQ(p.GetIDEMenu(), 0);
    EXPECT_EQ(p.FreeIDEMenu(), 0);
}

TEST_F(HookLibraryTest, ShortCutTextsGiveTheClassLibrarysValues) {
    THookLibrary hooks;
    ASSERT_TRUE(hooks.Loaded()) << ::dlerror();
    // This mixes well-formed texts, case and modifier-order variants, and unreadable texts. For
    // each one the library must give exactly what vcl::TextToShortCut gives.
    const char* texts[] = {"Ctrl+Alt+X", "alt+ctrl+x",       "Shift+F5", "Ctrl+Del", "Ctrl+Shift+PgDn",
                           "F12",        "Ctrl+Shift+Alt+Z", "Ctrl+A",   "Ins",      "Ctrl+",
                           "Ctrl+Foo",   "Hyper+X",          "",         "+"};
    for (const char* text : texts)
        EXPECT_EQ(hooks.Procs.GetIDEShortCut(text), static_cast<int>(vcl::TextToShortCut(text))) << text;
    EXPECT_EQ(hooks.Procs.GetIDEShortCut("Ctrl+Alt+X"), CtrlAltX);
    // Unreadable texts give no shortcut.
    for (const char* text : {"Ctrl+", "Ctrl+Foo", "Hyper+X", "", "+"})
        EXPECT_EQ(hooks.Procs.GetIDEShortCut(text), 0) << text;
    // A null pointer is checked apart from the texts and must give 0.
    EXPECT_EQ(hooks.Procs.GetIDEShortCut(nullptr), 0);
}

TEST_F(HookLibraryTest, KeyHookItemsAppearInTheMenuAndCallBackWithTheirName) {
    THookLibrary hooks;
    ASSERT_TRUE(hooks.Loaded());
    TCallbackLog log;
    EXPECT_NE(hooks.Procs.SetIDEKeyHook("SearchExecute", "Search Execute", CtrlAltX, &Callback, &log), 0);
    // A null name with caption "-" adds a nameless separator with no callback. Items are appended
    // in call order, which gives the three items checked below.
    hooks.Procs.SetIDEKeyHook(nullptr, "-", 0, nullptr, nullptr);
    hooks.Procs.SetIDEKeyHook("SearchOptions", "Search Options", 0, &Callback, &log);

    ide::TMenuItem* search = Ide->Menu().Find("SearchMenu");
    ASSERT_EQ(search->Count(), 3);
    EXPECT_EQ(search->Items(0)->Caption, "Search Execute");
    EXPECT_EQ(search->Items(0)->ShortCut, CtrlAltX);
    EXPECT_EQ(search->Items(1)->Caption, "-");
    EXPECT_EQ(search->Items(1)->Name, "");

    EXPECT_TRUE(Ide->Menu().Click(search->Items(0)));
    // Clicking the separator still reports true, but it adds nothing to the log.
    EXPECT_TRUE(Ide->Menu().Click(search->Items(1))); // a separator calls nothing
    EXPECT_TRUE(Ide->PressShortCut(CtrlAltX));
    // 0x4041 is Ctrl+A in the same encoding, and no item has it, so nothing handles it.
    EXPECT_FALSE(Ide->PressShortCut(0x4041));
    EXPECT_TRUE(Ide->Menu().ClickByName("SearchOptions"));
    // One entry each for the menu click, the shortcut and the click by name.
    EXPECT_EQ(log.Names, (std::vector<std::string>{"SearchExecute", "SearchExecute", "SearchOptions"}));
}

TEST_F(HookLibraryTest, SettingsGotoAndActivation) {
    THookLibrary hooks;
    ASSERT_TRUE(hooks.Loaded());
    const auto& p = hooks.Procs;

    // The value starts as "stale" to show that the result replaces the string's contents.
    std::string s = "stale";
    p.GetIDEParamStr(&s, "FontName");
    EXPECT_EQ(s, "Courier New");
    p.GetIDEParamStr(&s, "FontSize");
    EXPECT_EQ(s, "10");
    s.clear();
    p.GetIDEParamStr(&s, "NoSuchSetting");
    EXPECT_EQ(s, "");
    // A null destination must be tolerated, yet the call still shows in the log as a second
    // FontName lookup.
    p.GetIDEParamStr(nullptr, "FontName");
    EXPECT_EQ(p.GetIDEParamInt("TabRack"), 8);
    EXPECT_EQ(p.GetIDEParamInt("FontName"), 0);
    EXPECT_EQ(p.GetIDEParamInt(nullptr), 0);

    p.GotoIDELine((DemoDir + "MAIN.PAS").c_str(), 13, 5);
    EXPECT_EQ(Ide->CurrentFile(), DemoDir + "Main.pas");
    EXPECT_EQ(Ide->CurrentBuffer()->Pos(0), (host::TEditPos{5, 13}));
    // An unknown file leaves the current file unchanged.
    p.GotoIDELine((DemoDir + "Nowhere.pas").c_str(), 2, 2);
    EXPECT_EQ(Ide->CurrentFile(), DemoDir + "Main.pas");
    p.GotoIDELine(nullptr, 1, 1);

    p.IDEActivate(0);
    EXPECT_FALSE(Ide->Active());
    p.IDEActivate(1);
    EXPECT_TRUE(Ide->Active());

    // The log records arguments as passed: the path spelled as given, and an empty text for each
    // null pointer.
    EXPECT_EQ(Ide->CallLog().Texts(), (std::vector<std::string>{
                                          "GetIDEParamStr(FontName)",
                                          "GetIDEParamStr(FontSize)",
                                          "GetIDEParamStr(NoSuchSetting)",
                                          "GetIDEParamStr(FontName)",
                                          "GetIDEParamInt(TabRack)",
                                          "GetIDEParamInt(FontName)",
                                          "GetIDEParamInt()",
                                          "GotoIDELine(C:\\PROJECTS\\Demo\\MAIN.PAS, 13, 5)",
                                          "GotoIDELine(C:\\PROJECTS\\Demo\\Nowhere.pas, 2, 2)",
                                          "GotoIDELine(, 1, 1)",
                                          "IDEActivate(0)",
                                          "IDEActivate(1)",
                                      }));
}

// With no current IDE, the key hook reports failure, string output stays empty, and the other
// procedures must simply return.
TEST(HookLibraryWithoutIde, EveryProcedureDoesNothing) {
    THookLibrary hooks;
    ASSERT_TRUE(hooks.Loaded());
    ASSERT_EQ(ide::TIde::Current(), nullptr);
    const auto& p = hooks.Procs;
    EXPECT_EQ(p.SetIDEKeyHook("A", "A", 0, &Callback, nullptr), 0);
    std::string s;
    p.GetIDEParamStr(&s, "FontName");
    EXPECT_EQ(s, "");
    EXPECT_EQ(p.GetIDEParamInt("TabRack"), 0);
    p.GotoIDELine("C:\\X.PAS", 1, 1);
    p.IDEActivate(0);
}

} // namespace

// The IDE keeps only the latest calls, however long it runs.
TEST(CallLog, KeepsTheLatestCallsUpToItsCapacity) {
    ide::TCallLog log;
    const std::size_t many = ide::TCallLog::DefaultCapacity + 1000;
    // Adding DefaultCapacity + 1000 entries drops the 1000 oldest, so the front entry is the one
    // numbered 1000.
    for (std::size_t i = 0; i < many; ++i) log.Add(true, "GetCurrentFile", {std::to_string(i)});
    ASSERT_EQ(log.Calls().size(), ide::TCallLog::DefaultCapacity);
    EXPECT_EQ(log.Calls().front().Text(), "GetCurrentFile(1000)");
    EXPECT_EQ(log.Calls().back().Text(), "GetCurrentFile(" + std::to_string(many - 1) + ")");
    // Shrinking the capacity keeps the newest entries: many - 2 and many - 1.
    log.SetCapacity(2);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"GetCurrentFile(" + std::to_string(many - 2) + ")",
                                                     "GetCurrentFile(" + std::to_string(many - 1) + ")"}));
    // Even with capacity 0, the call just added is kept, so the size is 1.
    log.SetCapacity(0);
    log.Add(false, "Load", {"libdelvo32.so"});
    EXPECT_EQ(log.Calls().size(), 1u);
    EXPECT_EQ(log.Texts(false), std::vector<std::string>{"Load(libdelvo32.so)"});
}
