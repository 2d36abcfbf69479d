/*
 * Drives the IDE's library loader against a folder of fake libraries and checks, through the call
 * log, the order in which the IDE and each library call each other from load to shutdown. The
 * first test follows three libraries through entry, expert registration, menu insertion, clicks
 * and unload. The second builds its own folder with one real library and one broken file, and
 * checks that loading skips the broken one with a message naming it. The log is cleared before
 * shutdown, so the second comparison holds only that phase.
 */
#include "IdeFixture.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace ide_test;

namespace {

class LibrariesTest : public IdeFixture {
protected:
    // Flattens the call log into strings prefixed "lib: " when the library made the call and "ide:
    // " otherwise, so each expectation pins both the call text and its direction.
    std::vector<std::string> AllCalls() const {
        std::vector<std::string> calls;
        for (const auto& c : Ide->CallLog().Calls()) calls.push_back((c.FromLibrary ? "lib: " : "ide: ") + c.Text());
        return calls;
    }
};

TEST_F(LibrariesTest, EachLibraryIsEnteredThroughItsExportsAndShutDownInOrder) {
    // LoadLibraries returns how many libraries it loaded; all three fake libraries in the folder
    // load here.
    EXPECT_EQ(Ide->LoadLibraries(FAKE_LIBRARY_DIR), 3);
    EXPECT_EQ(AllCalls(), (std::vector<std::string>{
                              "ide: Load(libdelvo32.so)",
                              "ide: Initialize()",
                              "lib: GetParentHandle()",
                              "ide: Load(libzestor.so)",
                              "ide: INITEXPERT0016()",
                              "lib: GetMainMenu()",
                              "lib: MainMenu.FindMenuItem(ToolsOptionsItem)",
                              "lib: MenuItem.GetParent(ToolsOptionsItem)",
                              "lib: MenuItem.GetIndex(ToolsOptionsItem)",
                              "lib: MenuItem.InsertItem(ToolsMenu, 1, Fake Expert, ToolsFakeItem, , 0, 0, 0, 6)",
                              "lib: RegisterProc()",
                              "ide: Expert.GetName()",
                              "ide: Expert.GetIDString()",
                              "ide: Expert.GetStyle()",
                              "ide: Load(libquillor.so)",
                          }));
    // Only the zestor library registers an expert, so there is exactly one entry, holding the ID
    // string that library reported.
    ASSERT_EQ(Ide->Experts().size(), 1u);
    EXPECT_EQ(Ide->Experts()[0].IDString, "Fake.Expert");
    ide::TMenuItem* tools = Ide->Menu().Find("ToolsMenu");
    // Options sits at 0, the fake expert's item at 1 (the logged InsertItem index), and the
    // spell-check item at 2.
    ASSERT_EQ(tools->Count(), 3);
    EXPECT_EQ(tools->Items(1)->Name, "ToolsFakeItem");
    EXPECT_EQ(tools->Items(2)->Name, "ToolsQuilloCheckItem");

    // An error leaving the library's click is shown; an abort is not.
    EXPECT_TRUE(Ide->Menu().ClickByName("ToolsFakeItem"));
    EXPECT_EQ(Ide->Messages(), (std::vector<std::string>{"No project to work on"}));

    // The spell-check command calls the export and keeps its result.
    EXPECT_EQ(Ide->RunQuilloCheck(), 1);
    ASSERT_TRUE(OpenDemo());
    EXPECT_TRUE(Ide->Menu().ClickByName("ToolsQuilloCheckItem"));
    EXPECT_EQ(Ide->LastQuilloResult(), 2);
    EXPECT_TRUE(Ide->Menu().ClickByName("ToolsFakeItem"));
    // With the demo open, the second click of the fake item adds no message, so only the earlier
    // one remains.
    EXPECT_EQ(Ide->Messages().size(), 1u);

    // After this clear the log holds only shutdown: the expert is released and its item destroyed
    // while the menu still exists, then the terminate hooks run, then the libraries unload in
    // reverse of load order.
    Ide->CallLog().Clear();
    Ide->Shutdown();
    EXPECT_EQ(AllCalls(), (std::vector<std::string>{
                              "ide: Expert.Release(Fake Expert)",
                              "lib: MenuItem.DestroyMenuItem(ToolsFakeItem)",
                              "ide: Terminate()",
                              "ide: CloseUp()",
                              "lib: GetCurrentFile()",
                              "ide: Unload(libquillor.so)",
                              "ide: Unload(libzestor.so)",
                              "ide: Unload(libdelvo32.so)",
                          }));
    EXPECT_EQ(Ide->Menu().Find("ToolsFakeItem"), nullptr);
    EXPECT_FALSE(Ide->IsLoaded(ide::TLibraryKind::Delvo));
}

TEST_F(LibrariesTest, MissingOrBrokenLibrariesAreSkipped) {
    namespace fs = std::filesystem;
    // A private folder under the fixture's root, so the shared fake library folder is never
    // changed.
    fs::path dir = fs::path(Root.Path()) / "libs";
    fs::create_directories(dir);
    fs::copy_file(fs::path(FAKE_LIBRARY_DIR) / "libzestor.so", dir / "libzestor.so");
    // A file with a library's name but plain text inside, which the loader has to fail on.
    std::ofstream(dir / "libquillor.so") << "not a library";

    // A folder that does not exist loads nothing and returns 0.
    EXPECT_EQ(Ide->LoadLibraries((dir / "none").string()), 0);
    EXPECT_EQ(Ide->LoadLibraries(dir.string()), 1);
    EXPECT_TRUE(Ide->IsLoaded(ide::TLibraryKind::Zestor));
    EXPECT_FALSE(Ide->IsLoaded(ide::TLibraryKind::Quillor));
    // The broken file gives exactly one message, and that message names it.
    ASSERT_EQ(Ide->Messages().size(), 1u);
    EXPECT_NE(Ide->Messages()[0].find("libquillor.so"), std::string::npos) << Ide->Messages()[0];
    // With Quillor not loaded, the spell-check command has no result at all.
    EXPECT_EQ(Ide->RunQuilloCheck(), std::nullopt);
}

} // namespace
