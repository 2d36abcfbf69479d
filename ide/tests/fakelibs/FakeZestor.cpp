// An expert library with one add-in expert in the Tools menu, for the IDE's loading tests.
#include "host/Expert.h"

#include "rtl/Exceptions.h"

namespace {

// Set once by INITEXPERT0016 and read by the expert's constructor and its menu handler, so it must
// be set before the expert is built.
host::TIToolServices* GServices = nullptr;

class TFakeExpert : public host::TIExpert {
public:
    TFakeExpert() {
        host::TInterfaceRef<host::TIMainMenuIntf> menu(GServices->GetMainMenu());
        host::TInterfaceRef<host::TIMenuItemIntf> options(menu->FindMenuItem("ToolsOptionsItem"));
        host::TInterfaceRef<host::TIMenuItemIntf> parent(options->GetParent());
        // The new item goes at the index after the options item, in the same parent menu, so it
        // sits directly below it.
        FItem.Reset(parent->InsertItem(options->GetIndex() + 1, "Fake Expert", "ToolsFakeItem", "", 0, 0, 0,
                                       host::mfEnabled | host::mfVisible, [](host::TIMenuItemIntf*) {
                                           // Both kinds of error leave the library, as an expert's do.
                                           if (GServices->GetProjectName().empty())
                                               throw rtl::EConvertError("No project to work on");
                                           rtl::Abort();
                                       }));
    }
    // Removes the menu item the constructor inserted, through the interface it kept.
    ~TFakeExpert() override { FItem->DestroyMenuItem(); }
    std::string GetName() override { return "Fake Expert"; }
    host::TExpertStyle GetStyle() override { return host::esAddIn; }
    std::string GetIDString() override { return "Fake.Expert"; }

private:
    host::TInterfaceRef<host::TIMenuItemIntf> FItem;
};

void Terminate() {}

} // namespace

extern "C" __attribute__((visibility("default"))) bool INITEXPERT0016(host::TIToolServices* services,
                                                                      host::TExpertRegisterProc registerProc,
                                                                      host::TExpertTerminateProc* terminate) {
    // A second initialisation is refused with false and registers no second expert.
    if (GServices) return false;
    GServices = services;
    *terminate = &Terminate;
    // Built only after GServices is set, since the constructor reaches the main menu through it.
    registerProc(new TFakeExpert);
    return true;
}
