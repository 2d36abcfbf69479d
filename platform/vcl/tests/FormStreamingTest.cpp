// Forms stored with their events: handlers bound by name, components bound to the form's fields,
// forms laid out from their form resource, and the parts of the controls that forms keep.
#include "testing/StoredText.h"

#include "vcl/ButtonCtrls.h"
#include "vcl/ComCtrls.h"
#include "vcl/EditCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/FontDialogs.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/Streaming.h"
#include "vcl/TestHooks.h"

#include "rtl/FormFiles.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// One log built on first use and shared by the probes and the forms below; each test clears it
// before the calls it checks.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// A component that tells the log when its Loaded runs, and whether its form was still loading.
class TLoadProbe : public TComponent {
public:
    using TComponent::TComponent;
    void Loaded() override {
        // "(loading)" is added while the component still counts as loading, showing that Loaded
        // runs before its form's reading is over.
        Log().push_back("loaded " + Name() + (IsLoading() ? " (loading)" : ""));
        TComponent::Loaded();
    }
};

class TBindForm : public TForm {
public:
    using TForm::TForm;

    TButton* btnOK = nullptr;
    TEdit* edtName = nullptr;
    TLabel* lblName = nullptr;

    // Logs the form's name, so a test can tell which form's handler a stored event reached.
    void btnOKClick(TObject* Sender) {
        Log().push_back(Name() + " clicked by " + static_cast<TComponent*>(Sender)->Name());
    }
    void edtNameChange(TObject*) { Log().push_back(Name() + " changed to " + edtName->Text()); }
    void FormClose(TObject*, TCloseAction& Action) {
        Log().push_back("close");
        // Turns the caFree passed in into caHide; the test checks the change to see that this
        // handler ran.
        Action = TCloseAction::caHide;
    }
};

// Made from its form resource (ResourceForm.dfm).
class TResourceForm : public TForm {
public:
    using TForm::TForm;

    TPanel* pnlTop = nullptr;
    TLabel* lblName = nullptr;
    TEdit* edtName = nullptr;
    TButton* btnOK = nullptr;
    TLoadProbe* First = nullptr;
    TLoadProbe* Second = nullptr;

    void FormCreate(TObject*) {
        // Says "bound" only if every control field is already set when OnCreate runs.
        Log().push_back(std::string("create, fields ") + (pnlTop && lblName && edtName && btnOK ? "bound" : "unbound"));
    }
    void btnOKClick(TObject*) { Log().push_back("ok " + edtName->Text()); }
};

// Inherited from TResourceForm (ResourceChildForm.dfm).
class TResourceChildForm : public TResourceForm {
public:
    using TResourceForm::TResourceForm;

    TButton* btnCancel = nullptr;

    // Replaces btnOKClick as btnOK's OnClick in the inherited form; it logs the edit's text, which
    // is empty there.
    void btnChildOKClick(TObject*) { Log().push_back("child ok " + edtName->Text()); }
};

// A descendant made in code only, with no form or registration of its own.
class TCodeChildForm : public TResourceChildForm {
public:
    using TResourceChildForm::TResourceChildForm;
};

// Runs as a static object before any test, naming each class with its published fields and
// methods; the reader binds components to fields and event names to methods through these names.
struct Registration {
    Registration() {
        RegisterClass<TLoadProbe>("TLoadProbe", "");
        RegisterFormClass<TBindForm>("TBindForm", "TForm",
                                     {
                                         PublishedField("btnOK", &TBindForm::btnOK),
                                         PublishedField("edtName", &TBindForm::edtName),
                                         PublishedField("lblName", &TBindForm::lblName),
                                     },
                                     {
                                         PublishedMethod("btnOKClick", &TBindForm::btnOKClick),
                                         PublishedMethod("edtNameChange", &TBindForm::edtNameChange),
                                         PublishedMethod("FormClose", &TBindForm::FormClose),
                                     });
        RegisterFormClass<TResourceForm>("TResourceForm", "TForm",
                                         {
                                             PublishedField("pnlTop", &TResourceForm::pnlTop),
                                             PublishedField("lblName", &TResourceForm::lblName),
                                             PublishedField("edtName", &TResourceForm::edtName),
                                             PublishedField("btnOK", &TResourceForm::btnOK),
                                             PublishedField("First", &TResourceForm::First),
                                             PublishedField("Second", &TResourceForm::Second),
                                         },
                                         {
                                             PublishedMethod("FormCreate", &TResourceForm::FormCreate),
                                             PublishedMethod("btnOKClick", &TResourceForm::btnOKClick),
                                         });
        // Only the fields and methods new to the descendant are listed; the tests expect the
        // ancestor's to be bound as well, so the ancestor is named as the second argument.
        RegisterFormClass<TResourceChildForm>(
            "TResourceChildForm", "TResourceForm", {PublishedField("btnCancel", &TResourceChildForm::btnCancel)},
            {PublishedMethod("btnChildOKClick", &TResourceChildForm::btnChildOKClick)});
    }
} registration;

// Converts form text to the binary form that ReadComponentFromStream reads; each stream is
// rewound, first for the conversion and then for the caller.
std::unique_ptr<rtl::TMemoryStream> Binary(const std::string& text) {
    rtl::TMemoryStream in;
    in.Write(text.data(), std::int64_t(text.size()));
    in.SetPosition(0);
    auto out = std::make_unique<rtl::TMemoryStream>();
    rtl::ObjectTextToBinary(in, *out);
    out->SetPosition(0);
    return out;
}

using testing_support::StoredText;

// Only btnOK's event lines vary, so each case differs from the others in one place; edtName always
// has OnChange = edtNameChange.
std::string BindFormText(const std::string& ButtonEvents) {
    return "object BindForm: TBindForm\n"
           "  Caption = 'Bind'\n"
           "  object btnOK: TButton\n"
           "    Left = 8\n"
           "    Top = 8\n"
           "    Width = 75\n"
           "    Height = 25\n"
           "    Caption = 'OK'\n" +
           ButtonEvents +
           "  end\n"
           "  object edtName: TEdit\n"
           "    Left = 8\n"
           "    Top = 40\n"
           "    Width = 120\n"
           "    Height = 21\n"
           "    OnChange = edtNameChange\n"
           "  end\n"
           "end\n";
}

TEST(FormEvents, HandlersAreBoundByNameOrRefusedWithTheFormComponentAndHandler) {
    struct Case {
        const char* Events;
        const char* Error; // empty: read
    } cases[] = {
        {"    OnClick = btnOKClick\n", ""},
        {"    OnClick = BTNOKCLICK\n", ""}, // names are matched without regard to case
        {"    OnClick = nil\n", ""},
        {"    OnClick = btnCancelClick\n", "Form BindForm has no handler btnCancelClick for btnOK.OnClick"},
        {"    OnClick = FormClose\n", "Handler FormClose of form BindForm does not fit btnOK.OnClick"},
        {"    OnEnter = FormClose\n", "Handler FormClose of form BindForm does not fit btnOK.OnEnter"},
        {"    OnClick = 12\n", "Invalid property value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Events);
        auto stream = Binary(BindFormText(c.Events));
        std::unique_ptr<TBindForm> form(Make<TBindForm>(nullptr));
        // An empty Error means the read must succeed, and OnClick must be set unless the case
        // names nil.
        if (!*c.Error) {
            ReadComponentFromStream(*stream, form.get());
            ASSERT_NE(form->btnOK, nullptr);
            // nil is read as no handler, so OnClick is empty only in that case.
            EXPECT_EQ(bool(form->btnOK->OnClick), std::string(c.Events).find("nil") == std::string::npos);
            continue;
        }
        try {
            ReadComponentFromStream(*stream, form.get());
            ADD_FAILURE() << "read without error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.Error);
        }
        // Nothing of the failed read stays on the form.
        EXPECT_EQ(form->ComponentCount(), 0);
    }
}

TEST(FormEvents, AFieldOfAnotherClassThanItsComponentIsRefused) {
    auto stream = Binary("object BindForm: TBindForm\n  object btnOK: TLabel\n  end\nend\n");
    std::unique_ptr<TBindForm> form(Make<TBindForm>(nullptr));
    try {
        ReadComponentFromStream(*stream, form.get());
        ADD_FAILURE() << "read without error";
    } catch (const rtl::Exception& e) {
        // btnOK's field is a TButton pointer, so a TLabel named btnOK cannot be put into it.
        EXPECT_EQ(e.Message(), "Form BindForm: component btnOK of class TLabel does not fit its field");
    }
}

TEST(FormEvents, AStoredFormReadIntoANewFormRunsTheNewFormsHandlers) {
    std::unique_ptr<TBindForm> first(Make<TBindForm>(nullptr));
    ReadComponentFromStream(*Binary(BindFormText("    OnClick = btnOKClick\n")), first.get());
    // A handler made with TNamedHandler keeps the name FormClose, which StoredText writes as
    // OnClose = FormClose.
    first->OnClose = std::function<void(TObject*, TCloseAction&)>(TNamedHandler<TObject*, TCloseAction&>{
        "FormClose", [f = first.get()](TObject* s, TCloseAction& a) { f->FormClose(s, a); }});
    // StoredText writes lines ending in CRLF, so the searches below include \r\n.
    const std::string text = StoredText(first.get());
    EXPECT_NE(text.find("    OnClick = btnOKClick\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    OnChange = edtNameChange\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  OnClose = FormClose\r\n"), std::string::npos) << text;
    // A handler set in code has no name to store.
    first->btnOK->OnDblClick = [](TObject*) {};
    // The plain lambda has no name, so OnDblClick is not written and the text stays the same.
    EXPECT_EQ(StoredText(first.get()), text);

    auto stream = Binary(text);
    // The first form is destroyed before the second is read, so only handlers bound to the second
    // form can run.
    first.reset();
    std::unique_ptr<TBindForm> second(Make<TBindForm>(nullptr));
    second->SetName("Second");
    ReadComponentFromStream(*stream, second.get());
    // Set again after the read so the logged name is Second whatever name the read leaves.
    second->SetName("Second");
    Log().clear();
    ASSERT_NE(second->btnOK, nullptr);
    second->btnOK->Click();
    second->edtName->SetText("Ann");
    ASSERT_TRUE(second->edtName->OnChange);
    // The expected log has a single change line, so SetText by code fires no OnChange; the handler
    // is called directly.
    second->edtName->OnChange(second->edtName);
    TCloseAction action = TCloseAction::caFree;
    second->OnClose(second.get(), action);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Second clicked by btnOK", "Second changed to Ann", "close"}));
    // The stored OnClose reached the second form's FormClose, which turned caFree into caHide.
    EXPECT_EQ(action, TCloseAction::caHide);
}

TEST(FormResources, AFormIsLaidOutFromItsResourceBeforeItsOnCreate) {
    Log().clear();
    std::unique_ptr<TResourceForm> form(Make<TResourceForm>(nullptr));
    // Making the form reads its resource: each probe's Loaded runs while the form is still
    // loading, and OnCreate comes last, with every field bound.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"loaded First (loading)", "loaded Second (loading)", "create, fields bound"}));
    EXPECT_EQ(form->Name(), "ResourceForm");
    EXPECT_EQ(form->Caption(), "From the resource");
    EXPECT_EQ(form->ClientWidth(), 240);
    EXPECT_EQ(form->ClientHeight(), 120);
    EXPECT_FALSE(form->IsLoading());
    EXPECT_EQ(form->lblName->Parent(), form->pnlTop);
    EXPECT_EQ(form->lblName->FocusControl(), form->edtName);
    EXPECT_EQ(form->edtName->Text(), "Bob");
    EXPECT_EQ(form->ActiveControl(), form->edtName);
    Log().clear();
    form->btnOK->Click();
    EXPECT_EQ(Log(), std::vector<std::string>{"ok Bob"});
    // The resource is expected to give btnOK a modal result that the click passes on to the form
    // as mrOk.
    EXPECT_EQ(form->ModalResult(), mrOk);
}

TEST(FormResources, AReferenceToAMissingComponentIsRefused) {
    auto stream =
        Binary("object BindForm: TBindForm\n  object lblName: TLabel\n    FocusControl = edtNone\n  end\nend\n");
    std::unique_ptr<TBindForm> form(Make<TBindForm>(nullptr));
    try {
        ReadComponentFromStream(*stream, form.get());
        ADD_FAILURE() << "read without error";
    } catch (const rtl::Exception& e) {
        // References between components are checked, and a name that matches no component refuses
        // the read with the property that named it.
        EXPECT_EQ(e.Message(), "Form BindForm: lblName.FocusControl names no component edtNone");
    }
    EXPECT_EQ(form->ComponentCount(), 0);
}

// The ancestor's resource first, then the descendant's changes and additions; a class made in
// code only from a form class is laid out as that class.
TEST(FormResources, AnInheritedFormReadsItsAncestorsResourceFirst) {
    // The same checks run for the registered child form and for a code-only subclass of it.
    for (bool codeOnly : {false, true}) {
        SCOPED_TRACE(codeOnly ? "made in code" : "registered");
        Log().clear();
        std::unique_ptr<TResourceChildForm> form(codeOnly ? Make<TCodeChildForm>(nullptr)
                                                          : Make<TResourceChildForm>(nullptr));
        // Each probe's Loaded runs twice, once for the ancestor's resource and once for the
        // descendant's, before the single OnCreate.
        EXPECT_EQ(Log(), (std::vector<std::string>{"loaded First (loading)", "loaded Second (loading)",
                                                   "loaded First (loading)", "loaded Second (loading)",
                                                   "create, fields bound"}));
        EXPECT_EQ(form->Name(), "ResourceChildForm");
        EXPECT_EQ(form->Caption(), "Inherited");
        EXPECT_EQ(form->ClientWidth(), 240) << "the ancestor's";
        EXPECT_EQ(form->ClientHeight(), 150);
        EXPECT_EQ(form->lblName->Parent(), form->pnlTop);
        EXPECT_EQ(form->lblName->Left(), 12);
        EXPECT_EQ(form->lblName->Top(), 14) << "the ancestor's";
        EXPECT_EQ(form->edtName->Text(), "") << "set back to empty";
        // Seven components: pnlTop, lblName, edtName, btnOK, First and Second from the ancestor,
        // and btnCancel added by the descendant.
        EXPECT_EQ(form->ComponentCount(), 7);
        ASSERT_NE(form->btnCancel, nullptr);
        EXPECT_EQ(form->btnCancel->Parent(), form.get());
        EXPECT_EQ(form->btnCancel->ModalResult(), mrCancel);
        Log().clear();
        form->btnOK->Click();
        EXPECT_EQ(Log(), std::vector<std::string>{"child ok "}) << "the descendant's handler";
        // The descendant's resource sets btnOK's modal result back to mrNone, so the click leaves
        // the form's modal result at mrNone.
        EXPECT_EQ(form->ModalResult(), mrNone) << "set back to the default";
    }
}

TEST(FormResources, EveryFormResourceReadsBackAsItsFormFile) {
    // Resource names are the class names in upper case; an empty mismatch list means every
    // resource reads back as its form file.
    EXPECT_EQ(FormResourceNames(), (std::vector<std::string>{"TRESOURCEFORM", "TRESOURCECHILDFORM"}));
    EXPECT_EQ(FormResourceMismatches(), std::vector<std::string>{});
}

// Memos, pop-up menus, page controls and panels: their parts and events come back when the
// form is read, and a panel runs no resize handler while it is read.
class TPartsForm : public TForm {
public:
    using TForm::TForm;

    TPanel* pnlLeft = nullptr;
    TPageControl* pgeMain = nullptr;
    TTabSheet* tabFirst = nullptr;
    TMemo* mmoCode = nullptr;
    TPopupMenu* mnuCode = nullptr;
    TFontDialog* dlgFont = nullptr;
    std::vector<std::string> Log;

    // Before every control is made, a resize handler could not do its work.
    void FormResize(TObject*) { Log.push_back(pnlLeft && mmoCode ? "form" : "form too early"); }
    // Like FormResize, this logs "too early" if it runs before the panel and the memo fields are
    // set.
    void pnlLeftResize(TObject*) { Log.push_back(pnlLeft && mmoCode ? "panel" : "panel too early"); }
    void pgeMainChanging(TObject*, bool& AllowChange) {
        Log.push_back("changing");
        // Refuses every page change, so a test can see that the stored handler ran through the
        // flag it clears.
        AllowChange = false;
    }
    void mmoCodeChange(TObject*) { Log.push_back("memo " + mmoCode->Lines().Get(0)); }
};

struct TPartsRegistration {
    TPartsRegistration() {
        using F = TPartsForm;
        RegisterFormClass<F>("TPartsForm", "TForm",
                             {
                                 PublishedField("pnlLeft", &F::pnlLeft),
                                 PublishedField("pgeMain", &F::pgeMain),
                                 PublishedField("tabFirst", &F::tabFirst),
                                 PublishedField("mmoCode", &F::mmoCode),
                                 PublishedField("mnuCode", &F::mnuCode),
                                 PublishedField("dlgFont", &F::dlgFont),
                             },
                             {
                                 PublishedMethod("FormResize", &F::FormResize),
                                 PublishedMethod("pnlLeftResize", &F::pnlLeftResize),
                                 PublishedMethod("pgeMainChanging", &F::pgeMainChanging),
                                 PublishedMethod("mmoCodeChange", &F::mmoCodeChange),
                             });
    }
} partsRegistration;

// The form file of the tests below; Popup names what the memo's pop-up menu is.
std::string PartsText(const std::string& Popup = "mnuCode") {
    // mnuCode is declared after the memo that names it, so the reference must be resolved once the
    // whole form has been read.
    return "object PartsForm: TPartsForm\n"
           "  Caption = 'Parts'\n"
           "  ClientHeight = 200\n"
           "  ClientWidth = 300\n"

           "  OnResize = FormResize\n"
           "  object pnlLeft: TPanel\n"
           "    Width = 100\n"
           "    Align = alLeft\n"
           "    OnResize = pnlLeftResize\n"

           "    object mmoCode: TMemo\n"
           "      Align = alClient\n"
           "      PopupMenu = " +
           Popup +
           "\n"
           "      Lines.Strings = (\n"
           "        'begin'\n"
           "        'end;')\n"
           "      ScrollBars = ssHorizontal\n"
           "      WordWrap = False\n"
           "      OnChange = mmoCodeChange\n"
           "    end\n"
           "  end\n"
           "  object pgeMain: TPageControl\n"
           "    Align = alClient\n"
           "    OnChanging = pgeMainChanging\n"
           "    object tabFirst: TTabSheet\n"
           "      Caption = 'First'\n"
           "    end\n"
           "    object tabSecond: TTabSheet\n"
           "      Caption = 'Second'\n"
           "    end\n"
           "  end\n"
           "  object mnuCode: TPopupMenu\n"
           "    object mnuCodeCut: TMenuItem\n"
           "      Caption = 'Cut'\n"
           "    end\n"
           "  end\n"
           "  object dlgFont: TFontDialog\n"
           "    HelpContext = 7\n"
           "  end\n"
           "end\n";
}

std::unique_ptr<TPartsForm> ReadParts(const std::string& FormText) {
    std::unique_ptr<TPartsForm> form(Make<TPartsForm>(nullptr));
    ReadComponentFromStream(*Binary(FormText), form.get());
    return form;
}

TEST(FormParts, MemoMenuPagesAndPanelsComeBackWithTheirHandlers) {
    std::unique_ptr<TPartsForm> form = ReadParts(PartsText());
    // Resize handlers that ran during the read ran only after the fields were bound, so no entry
    // says "too early".
    for (const std::string& entry : form->Log) EXPECT_EQ(entry.find("too early"), std::string::npos) << entry;
    ASSERT_NE(form->mmoCode, nullptr);
    EXPECT_EQ(form->mmoCode->Lines().Count(), 2);
    EXPECT_EQ(form->mmoCode->Lines().Get(1), "end;");
    EXPECT_EQ(form->mmoCode->ScrollBars(), TScrollStyle::ssHorizontal);
    EXPECT_FALSE(form->mmoCode->WordWrap());
    EXPECT_EQ(form->mmoCode->PopupMenu(), form->mnuCode);
    EXPECT_EQ(form->dlgFont->HelpContext(), 7);
    EXPECT_EQ(form->pgeMain->PageCount(), 2);

    form->Log.clear();
    bool allow = true;
    // Each handler is called directly; the log order follows these calls.
    form->pgeMain->OnChanging(form->pgeMain, allow);
    EXPECT_FALSE(allow);
    form->mmoCode->OnChange(form->mmoCode);
    form->OnResize(form.get());
    form->pnlLeft->OnResize(form->pnlLeft);
    EXPECT_EQ(form->Log, (std::vector<std::string>{"changing", "memo begin", "form", "panel"}));

    // Written back, the form is its file again.
    const std::string written = StoredText(ReadParts(PartsText()).get());
    // Each line is searched for alone, so these checks hold whatever order the other lines are
    // written in.
    for (const char* line : {"      PopupMenu = mnuCode\r\n", "      OnChange = mmoCodeChange\r\n",
                             "  OnResize = FormResize\r\n", "    OnChanging = pgeMainChanging\r\n",
                             "    OnResize = pnlLeftResize\r\n", "        'end;')\r\n", "    HelpContext = 7\r\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line << written;
}

TEST(FormParts, APopupMenuIsOnlyAPopupMenuOfTheForm) {
    struct Case {
        const char* Popup;
        const char* Error;
    } cases[] = {
        {"dlgFont", "Form PartsForm: mmoCode.PopupMenu cannot refer to dlgFont of class TFontDialog"},
        {"mnuNone", "Form PartsForm: mmoCode.PopupMenu names no component mnuNone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Popup);
        try {
            // The read must fail with the message for the memo's PopupMenu: dlgFont is not a
            // pop-up menu and mnuNone names no component.
            ReadParts(PartsText(c.Popup));
            ADD_FAILURE() << "read without error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.Error);
        }
    }
}

} // namespace

namespace {

// A form read from its file and written back is its file again, whatever main menu it has: the
// stored client size is the area below the menu bar, so it does not lose the bar's height.
TEST(FormMenuRoundTrip, AFormKeepsItsClientSizeWithOrWithoutAMainMenu) {
    // Each case puts a different menu after the size lines of the same form text.
    struct Case {
        const char* Name;
        std::string Menu;
    } cases[] = {
        {"no menu", ""},
        {"empty menu", "  Menu = mnuMain\n"
                       "  object mnuMain: TMainMenu\n"
                       "  end\n"},
        {"menu with items", "  Menu = mnuMain\n"
                            "  object mnuMain: TMainMenu\n"
                            "    object mniFile: TMenuItem\n"
                            "      Caption = '&File'\n"
                            "    end\n"
                            "    object mniHelp: TMenuItem\n"
                            "      Caption = '&Help'\n"
                            "    end\n"
                            "  end\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string text = "object MenuForm: TForm\n"
                                 "  Left = 40\n"
                                 "  Top = 30\n"
                                 "  Caption = 'Menu'\n"
                                 "  ClientHeight = 180\n"
                                 "  ClientWidth = 320\n" +
                                 c.Menu + "end\n";
        auto readBack = [](const std::string& stored) {
            std::unique_ptr<TForm> form(Make<TForm>(nullptr));
            ReadComponentFromStream(*Binary(stored), form.get());
            return form;
        };
        std::unique_ptr<TForm> first = readBack(text);
        // The client size read from the file is kept as the area below the menu bar, so 180 stays
        // 180 with a menu.
        EXPECT_EQ(first->ClientHeight(), 180);
        EXPECT_EQ(first->ClientWidth(), 320);
        const std::string once = testing_support::StoredText(first.get());
        EXPECT_NE(once.find("  ClientHeight = 180\r\n"), std::string::npos) << once;
        EXPECT_NE(once.find("  ClientWidth = 320\r\n"), std::string::npos) << once;
        const std::string twice = testing_support::StoredText(readBack(once).get());
        // A second read and write gives the same text, so the size does not drift by the bar's
        // height on each pass.
        EXPECT_EQ(twice, once);
    }
}

} // namespace
