/*
 * Checks the host-side building blocks without an IDE: reference counting in TInterface and the
 * scope-bound TInterfaceRef, the empty defaults of TIExpert's operations, and BindIDEHooks filling
 * the hook table by name lookup. Counted objects record their destruction in an int the test owns,
 * so each test sees exactly when the last release deletes.
 */
#include "host/Expert.h"
#include "host/HookLibrary.h"
#include "host/Interface.h"
#include "host/LibraryExports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// Adds one to the caller's int when destroyed; that int must outlive the object.
class TCounted : public host::TInterface {
public:
    explicit TCounted(int& destroyed) : FDestroyed(destroyed) {}
    ~TCounted() override { ++FDestroyed; }

private:
    int& FDestroyed;
};

// One AddRef, then two Releases: the count goes 1, 2, 1, 0, and only the release that reaches 0
// runs the destructor.
TEST(TInterface, LastReleaseDestroysAndOnlyThat) {
    int destroyed = 0;
    auto* obj = new TCounted(destroyed);
    EXPECT_EQ(obj->RefCount(), 1);
    EXPECT_EQ(obj->AddRef(), 2);
    EXPECT_EQ(obj->Release(), 1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(obj->Release(), 0);
    EXPECT_EQ(destroyed, 1);
}

TEST(TInterfaceRef, ReleasesAtScopeEndAlsoOnException) {
    int destroyed = 0;
    try {
        // The throw unwinds this scope, so the holder's destructor releases the only reference and
        // destroys the object.
        host::TInterfaceRef<TCounted> ref(new TCounted(destroyed));
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(destroyed, 1);

    auto* obj = new TCounted(destroyed);
    {
        host::TInterfaceRef<TCounted> ref(obj);
        host::TInterfaceRef<TCounted> moved(std::move(ref));
        EXPECT_FALSE(ref);
        // Detach hands the reference back unreleased, so the scope end destroys nothing and the
        // explicit Release below does the deletion.
        EXPECT_EQ(moved.Detach(), obj);
    }
    EXPECT_EQ(destroyed, 1);
    obj->Release();
    EXPECT_EQ(destroyed, 2);
}

// Overrides only GetName, so every other TIExpert operation falls back to its base default.
class TNamedOnly : public host::TIExpert {
public:
    std::string GetName() override { return "Only a name"; }
};

TEST(TIExpert, OperationsWithoutBodyAnswerEmpty) {
    host::TInterfaceRef<host::TIExpert> e(new TNamedOnly);
    EXPECT_EQ(e->GetName(), "Only a name");
    EXPECT_EQ(e->GetAuthor(), "");
    EXPECT_EQ(e->GetComment(), "");
    EXPECT_EQ(e->GetPage(), "");
    EXPECT_EQ(e->GetGlyph(), 0u);
    EXPECT_EQ(e->GetStyle(), host::esStandard);
    EXPECT_EQ(e->GetState(), 0);
    EXPECT_EQ(e->GetIDString(), "");
    EXPECT_EQ(e->GetMenuText(), "");
    e->Execute();
}

// Stands in for an exported hook: 8 for TabRack, 0 for any other name.
int FakeParamInt(const char* name) { return std::strcmp(name, "TabRack") == 0 ? 8 : 0; }
void FakeActivate(int) {}

TEST(BindIDEHooks, MissingProceduresStayNull) {
    std::map<std::string, void*> exported = {
        {"GetIDEParamInt", reinterpret_cast<void*>(&FakeParamInt)},
        {"IDEActivate", reinterpret_cast<void*>(&FakeActivate)},
    };
    std::vector<std::string> asked;
    host::TIDEHookProcs procs;
    host::BindIDEHooks(procs, [&](const char* name) -> void* {
        asked.push_back(name);
        auto it = exported.find(name);
        return it == exported.end() ? nullptr : it->second;
    });
    // The lookup is asked once for each of the 14 names, in the order of IDEHookNames.
    ASSERT_EQ(asked.size(), 14u);
    for (int i = 0; i < host::IDEHookCount; ++i) EXPECT_EQ(asked[i], host::IDEHookNames[i]) << i;
    ASSERT_NE(procs.GetIDEParamInt, nullptr);
    EXPECT_EQ(procs.GetIDEParamInt("TabRack"), 8);
    EXPECT_NE(procs.IDEActivate, nullptr);
    // Names absent from the map give null, so those slots stay null.
    EXPECT_EQ(procs.SetIDEKeyHook, nullptr);
    EXPECT_EQ(procs.GetIDEShortCut, nullptr);
}

} // namespace
