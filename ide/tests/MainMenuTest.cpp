/*
 * Tests the menu interfaces the IDE hands to experts: inserting an item beside another,
 * dispatching clicks to the callback given at insertion, reference counts on returned objects, and
 * what those objects answer once their item or the whole IDE is gone. TTestExpert plays an expert
 * library, inserting its item in its constructor and destroying it in its destructor. Registering
 * it with RegisterExpertProc hands it to the IDE, which releases it at shutdown while the menu
 * still exists. Exceptions from a click or from an expert's queries become messages.
 */
#include "IdeFixture.h"

#include "host/Expert.h"
#include "host/Interface.h"
#include "host/MenuIntf.h"

#include "rtl/Exceptions.h"

#include <string>
#include <vector>

using namespace ide_test;
using host::TInterfaceRef;

namespace {

// An add-in expert as an expert library writes one: its item goes in after the Tools menu's
// Options item, and its destructor takes it out again.
class TTestExpert : public host::TIExpert {
public:
    // Finds the Options item by name, takes its parent and its index, and inserts one place after
    // it. Two experts built in turn both insert at index 1: First goes to 1, then Second takes 1
    // and pushes First to 2.
    TTestExpert(host::TIToolServices* services, std::string id, std::function<void()> onClick = {})
        : FId(std::move(id)), FOnClick(std::move(onClick)) {
        TInterfaceRef<host::TIMainMenuIntf> menu(services->GetMainMenu());
        TInterfaceRef<host::TIMenuItemIntf> root(menu->GetMenuItems());
        TInterfaceRef<host::TIMenuItemIntf> options(menu->FindMenuItem("ToolsOptionsItem"));
        TInterfaceRef<host::TIMenuItemIntf> parent(options->GetParent());
        FItem.Reset(parent->InsertItem(options->GetIndex() + 1, FId + " Expert", "Tools" + FId + "Item", "Hint", 0, 0,
                                       0, host::mfEnabled | host::mfVisible,
                                       [this](host::TIMenuItemIntf* sender) { MenuClick(sender); }));
    }
    // Destroying the item here is what takes it out of the menu when the IDE releases the expert.
    ~TTestExpert() override { FItem->DestroyMenuItem(); }

    std::string GetName() override { return "Test " + FId; }
    host::TExpertStyle GetStyle() override { return host::esAddIn; }
    std::string GetIDString() override { return "Test." + FId; }

    // A borrowed pointer; FItem holds the reference.
    host::TIMenuItemIntf* Item() const { return FItem.Get(); }
    // Every sender MenuClick receives, recorded before the action runs, so a test can check that
    // the callback gets the very object InsertItem returned.
    std::vector<host::TIMenuItemIntf*> Senders;

private:
    void MenuClick(host::TIMenuItemIntf* sender) {
        Senders.push_back(sender);
        // Runs the test's action only for this expert's own item.
        if (sender == FItem.Get() && FOnClick) FOnClick();
    }

    std::string FId;
    std::function<void()> FOnClick;
    // Holds the reference InsertItem returned, which keeps the interface object alive after its
    // item is destroyed.
    host::TInterfaceRef<host::TIMenuItemIntf> FItem;
};

// Names of the direct children of item, in menu order.
std::vector<std::string> ChildNames(ide::TMenuItem* item) {
    std::vector<std::string> names;
    for (int i = 0; i < item->Count(); ++i) names.push_back(item->Items(i)->Name);
    return names;
}

class MainMenuTest : public IdeFixture {
protected:
    ide::TMenuItem* Tools() { return Ide->Menu().Find("ToolsMenu"); }
};

TEST_F(MainMenuTest, ExpertItemsGoInAfterToolsOptionsAndAClickPassesTheInsertedObject) {
    // Created with new because RegisterExpertProc takes ownership; the IDE releases them at
    // shutdown.
    auto* first = new TTestExpert(Services, "First");
    auto* second = new TTestExpert(Services, "Second");
    EXPECT_TRUE(ide::TIde::RegisterExpertProc(first));
    EXPECT_TRUE(ide::TIde::RegisterExpertProc(second));
    // Second was built after First and also inserted right after Options, so it sits before First.
    EXPECT_EQ(ChildNames(Tools()), (std::vector<std::string>{"ToolsOptionsItem", "ToolsSecondItem", "ToolsFirstItem"}));
    EXPECT_EQ(Tools()->Items(2)->Caption, "First Expert");
    EXPECT_EQ(Tools()->Items(2)->Flags, host::mfEnabled | host::mfVisible);

    ASSERT_EQ(Ide->Experts().size(), 2u);
    EXPECT_EQ(Ide->Experts()[0].Name, "Test First");
    EXPECT_EQ(Ide->Experts()[0].IDString, "Test.First");
    EXPECT_EQ(Ide->Experts()[0].Style, host::esAddIn);

    EXPECT_TRUE(Ide->Menu().ClickByName("ToolsFirstItem"));
    ASSERT_EQ(first->Senders.size(), 1u);
    // The click passes the same object that InsertItem returned.
    EXPECT_EQ(first->Senders[0], first->Item());
    EXPECT_TRUE(second->Senders.empty());
    EXPECT_EQ(first->Item()->GetIndex(), 2);
    EXPECT_EQ(second->Item()->GetIndex(), 1);
}

TEST_F(MainMenuTest, ReleasedExpertsTakeTheirItemsOutAtShutdownWhileTheMenuExists) {
    // The log is cleared after registration so only the shutdown calls remain: the release, then
    // the destroy that the destructor makes.
    ide::TIde::RegisterExpertProc(new TTestExpert(Services, "First"));
    Ide->CallLog().Clear();
    Ide->Shutdown();
    // Tools() still resolves after Shutdown, so the menu outlives the experts.
    EXPECT_EQ(ChildNames(Tools()), (std::vector<std::string>{"ToolsOptionsItem"}));
    std::vector<std::string> calls;
    for (const auto& c : Ide->CallLog().Calls()) calls.push_back(c.Text());
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Expert.Release(Test First)", "MenuItem.DestroyMenuItem(ToolsFirstItem)"}));
    EXPECT_TRUE(Ide->Experts().empty());
}

TEST_F(MainMenuTest, AnExceptionLeavingAClickIsShownAndTheIdeGoesOn) {
    int clicks = 0;
    // Throws a conversion error on each click; the counter shows the action ran.
    auto* failing = new TTestExpert(Services, "Boom", [&] {
        ++clicks;
        throw rtl::EConvertError("'x' is not a valid integer value");
    });
    auto* aborting = new TTestExpert(Services, "Quiet", [&] {
        ++clicks;
        // rtl::Abort raises the silent exception, which counts as a click but shows nothing.
        rtl::Abort();
    });
    ide::TIde::RegisterExpertProc(failing);
    ide::TIde::RegisterExpertProc(aborting);

    EXPECT_TRUE(Ide->Menu().ClickByName("ToolsBoomItem"));
    EXPECT_TRUE(Ide->Menu().ClickByName("ToolsQuietItem"));
    EXPECT_TRUE(Ide->Menu().ClickByName("ToolsBoomItem"));
    // All three clicks ran and returned true, but only the two Boom clicks left messages.
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(Ide->Messages(),
              (std::vector<std::string>{"'x' is not a valid integer value", "'x' is not a valid integer value"}));
}

TEST_F(MainMenuTest, ReturnedObjectsCarryOneMoreReferenceAndOutliveTheirItem) {
    TInterfaceRef<host::TIMainMenuIntf> menu(Services->GetMainMenu());
    EXPECT_EQ(menu->FindMenuItem("NoSuchItem"), nullptr);
    ide::TMenuItem* options = Ide->Menu().Find("toolsoptionsitem");
    ASSERT_NE(options, nullptr);
    // While no expert has asked for it, the menu holds the only reference.
    EXPECT_EQ(options->Intf()->RefCount(), 1);
    {
        TInterfaceRef<host::TIMenuItemIntf> found(menu->FindMenuItem("ToolsOptionsItem"));
        TInterfaceRef<host::TIMenuItemIntf> again(menu->FindMenuItem("ToolsOptionsItem"));
        EXPECT_EQ(found.Get(), again.Get()) << "one interface object per item";
        // Each FindMenuItem hands back the same object with one more reference: 1 + 2 = 3. Leaving
        // the scope drops both.
        EXPECT_EQ(options->Intf()->RefCount(), 3);
        TInterfaceRef<host::TIMenuItemIntf> parent(found->GetParent());
        EXPECT_EQ(parent.Get(), Tools()->Intf());
        EXPECT_EQ(found->GetIndex(), 0);
    }
    EXPECT_EQ(options->Intf()->RefCount(), 1);

    // An index past the end appends; the object of a destroyed item answers nothing.
    TInterfaceRef<host::TIMenuItemIntf> tools(menu->FindMenuItem("ToolsMenu"));
    // Index 99 is past the one existing child, so the item is appended and gets index 1.
    TInterfaceRef<host::TIMenuItemIntf> added(
        tools->InsertItem(99, "Last", "ToolsLastItem", "", 0, 0, 0, host::mfVisible, {}));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetIndex(), 1);
    // The flags hold only mfVisible, so the click is refused and returns false.
    EXPECT_FALSE(Ide->Menu().ClickByName("ToolsLastItem")) << "not enabled";
    EXPECT_TRUE(added->DestroyMenuItem());
    EXPECT_EQ(Ide->Menu().Find("ToolsLastItem"), nullptr);
    // The object stays alive through added, but after its item is destroyed every call fails:
    // false, -1 and nullptr.
    EXPECT_FALSE(added->DestroyMenuItem());
    EXPECT_EQ(added->GetIndex(), -1);
    EXPECT_EQ(added->GetParent(), nullptr);
    EXPECT_EQ(added->InsertItem(0, "x", "x", "", 0, 0, 0, host::mfEnabled, {}), nullptr);

    // The root is reached but has no parent and cannot be destroyed.
    TInterfaceRef<host::TIMenuItemIntf> root(menu->GetMenuItems());
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_FALSE(root->DestroyMenuItem());
}

class TFailingNameExpert : public host::TIExpert {
public:
    // Only GetName is overridden; its throw during registration is shown as a message, yet the
    // expert is still kept.
    std::string GetName() override { throw rtl::EConvertError("Name unavailable"); }
};

TEST_F(MainMenuTest, AnExpertWhoseQueriesFailIsStillKept) {
    EXPECT_TRUE(ide::TIde::RegisterExpertProc(new TFailingNameExpert));
    EXPECT_EQ(Ide->Messages(), (std::vector<std::string>{"Name unavailable"}));
    EXPECT_EQ(Ide->Experts().size(), 1u);
    // A null expert is refused.
    EXPECT_FALSE(ide::TIde::RegisterExpertProc(nullptr));
}

TEST_F(MainMenuTest, RaiseExceptionShowsTheMessage) {
    Services->RaiseException("Expert failed");
    EXPECT_EQ(Ide->Messages(), (std::vector<std::string>{"Expert failed"}));
}

TEST_F(MainMenuTest, ObjectsHeldPastTheIdeDoNothing) {
    TInterfaceRef<host::TIMainMenuIntf> menu(Services->GetMainMenu());
    TInterfaceRef<host::TIMenuItemIntf> item(menu->FindMenuItem("ToolsOptionsItem"));
    // The IDE is destroyed while references are still held; afterwards they answer as a destroyed
    // item does.
    Ide.reset();
    EXPECT_EQ(menu->FindMenuItem("ToolsOptionsItem"), nullptr);
    EXPECT_EQ(item->GetIndex(), -1);
}

} // namespace
