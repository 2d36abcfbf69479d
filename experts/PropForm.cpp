// The Property Expert's wizard window.
#include "experts/PropForm.h"

#include "rtl/Exceptions.h"
#include "vcl/Dialogs.h"
#include "vcl/Streaming.h"

#include <set>

namespace experts {

using namespace vcl;

namespace {

// The simple types are the data types offered by default. The enum and event lists go before the
// unit's own types of those kinds.
const char* const kSimpleTypes[] = {"string",   "Boolean", "Integer",  "ShortInt", "SmallInt", "LongInt",
                                    "Byte",     "Word",    "Cardinal", "Char",     "ByteBool", "WordBool",
                                    "LongBool", "Single",  "Double",   "Extended", "Comp",     "Currency"};
const char* const kEnumTypes[] = {"TAlignment", "TColor"};
const char* const kEventTypes[] = {"TNotifyEvent", "TKeyEvent",      "TKeyPressEvent", "TMouseEvent", "TCloseEvent",
                                   "TCloseQuery",  "TDragDropEvent", "TDragOverEvent", "THelpEvent"};
// The order gives the index held in FVisibility and saved in the defaults, which is why ClampIndex
// checks it against 5.
const char* const kVisibilities[] = {"private", "protected", "public", "published", "automated"};
// Indexes 0 to 2 match the none, direct and method radio buttons in PrepareWizard's read and write
// arrays.
const char* const kAccessTypes[] = {"none", "direct", "method"};
const char* const kMethodVisibilities[] = {"private", "protected"};
// Index 0 is the empty word: no override directive.
const char* const kOverrides[] = {"", "virtual", "dynamic", "override"};

template <std::size_t N>
void Fill(TComboBox* Box, const char* const (&Items)[N]) {
    Box->Items()->Clear();
    for (const char* item : Items) Box->Items()->Add(item);
}

// An index outside 0 to Count - 1 becomes -1, which leaves the combo box with no selection. For
// example, (7, 5) gives -1 and (2, 5) gives 2.
int ClampIndex(int Value, int Count) { return Value >= 0 && Value < Count ? Value : -1; }

} // namespace

// Laid out by its form file, PropForm.dfm.
TfrmProperties::TfrmProperties(TComponent* AOwner) : TForm(AOwner), FDefaults(std::make_unique<TPropDefault>()) {
    // The defaults are read once, here. The options page edits this same object and saves it in
    // btnOKClick.
    LoadDefaults(*FDefaults);
}

TfrmProperties::~TfrmProperties() {
    // The hint handler installed in FormCreate holds this form, so whatever handler is installed
    // is cleared before the form goes.
    if (Application && Application->OnHint) Application->OnHint = nullptr;
}

// The options data-type box gets all three lists, because a saved default may be of any kind. The
// wizard's box starts with the simple list only, and optTypeSimpleClick rebuilds it.
void TfrmProperties::FormCreate(TObject*) {
    Application->OnHint = [this](TObject* S) { ShowHint(S); };
    SetMode(pfWizard);
    pgeProperties->SetActivePage(tabName);
    Fill(cbxVisibility, kVisibilities);
    Fill(cbxOptVisibility, kVisibilities);
    Fill(cbxOptReadAccessType, kAccessTypes);
    Fill(cbxOptWriteAccessType, kAccessTypes);
    Fill(cbxMethodVisibility, kMethodVisibilities);
    Fill(cbxOptMethodVisibility, kMethodVisibilities);
    Fill(cbxOverride, kOverrides);
    Fill(cbxOptMethodOverride, kOverrides);
    Fill(cbxOptDataType, kSimpleTypes);
    for (const char* t : kEnumTypes) cbxOptDataType->Items()->Add(t);
    for (const char* t : kEventTypes) cbxOptDataType->Items()->Add(t);
    Fill(cbxDataType, kSimpleTypes);
}

// Status panel 1 shows the long part of the application's current hint.
void TfrmProperties::ShowHint(TObject*) { barStatus->Panels()->Items(1)->SetText(GetLongHint(Application->Hint())); }

// Back always starts disabled. In wizard mode OK stays off until btnNextClick reaches the last
// page.
void TfrmProperties::SetMode(TPropFormMode Mode) {
    FMode = Mode;
    btnOptions->SetEnabled(Mode == pfWizard);
    btnNext->SetEnabled(Mode == pfWizard);
    btnBack->SetEnabled(false);
    btnOK->SetEnabled(Mode == pfOptions);
    btnOK->SetCaption(Mode == pfOptions ? "Save" : "Insert");
    btnOK->SetHint(Mode == pfOptions ? "Save property defaults" : "Insert the property");
    btnCancel->SetHint(Mode == pfOptions ? "Quit the expert without saving defaults"
                                         : "Quit the expert without inserting a property");
}

void TfrmProperties::ShowPageText() {
    TTabSheet* page = pgeProperties->ActivePage();
    std::string text = page == tabName     ? "Page 1 of 3"
                       : page == tabAccess ? "Page 2 of 3"
                       : page == tabOther  ? "Page 3 of 3"
                                           : "Options Page";
    barStatus->Panels()->Items(0)->SetText(text);
}

// The wizard's controls are reset from the defaults. If the unit has no classes, the method throws
// before any control but the mode is touched.
void TfrmProperties::PrepareWizard() {
    SetMode(pfWizard);
    std::unique_ptr<rtl::TStringList> classes = ListClasses(tkClassTypes);
    if (classes->Count() == 0) throw EPropExpertError("There are no classes in this unit");
    // FTurning tells pgePropertiesChanging to skip validation, so page turns made in code are
    // never refused.
    FTurning = true;
    pgeProperties->SetActivePage(tabName);
    FTurning = false;
    ShowPageText();
    btnBack->SetEnabled(false);
    btnNext->SetEnabled(true);
    btnOK->SetEnabled(false);
    btnCancel->SetEnabled(true);
    cbxClass->Items()->Assign(*classes);
    cbxClass->SetItemIndex(-1);
    edtName->SetText("");

    // The click handler runs here so the dependent controls follow the box. It checks both method
    // buttons, but the access defaults applied further down override that.
    chkArray->SetChecked(FDefaults->ArrayProp);
    chkArrayClick(chkArray);
    chkArrayDefault->SetChecked(false);
    edtArrayIndexes->SetText(chkArray->Checked() ? FDefaults->ArrayIndex : std::string());

    optTypeSimple->SetChecked(true);
    optTypeSimpleClick(optTypeSimple);
    cbxDataType->SetText(FDefaults->DataType);
    // A saved visibility out of range becomes -1, which shows no selection, and PageComplete then
    // refuses page 1 until one is picked.
    FVisibility = static_cast<TVisibility>(ClampIndex(FDefaults->Visibility, 5));
    cbxVisibility->SetItemIndex(FVisibility);

    FReadField.clear();
    FWriteField.clear();
    FReadMethod.clear();
    FWriteMethod.clear();
    chkSameReadWriteField->SetChecked(true);

    TRadioButton* read[] = {optReadNone, optReadDirect, optReadMethod};
    TRadioButton* write[] = {optWriteNone, optWriteDirect, optWriteMethod};
    // An access type above 2, such as the 255 saved for no selection, falls back to 1, direct. The
    // matching handler then runs so the edits and method boxes follow.
    int r = FDefaults->ReadAccessType <= 2 ? FDefaults->ReadAccessType : 1;
    read[r]->SetChecked(true);
    if (r == 0)
        optReadNoneClick(read[r]);
    else if (r == 1)
        optReadDirectClick(read[r]);
    else
        optReadMethodClick(read[r]);
    // The edits are cleared after the handlers have run; edtNameExit fills them once a name is
    // entered.
    edtReadField->SetText("");
    edtReadMethod->SetText("");
    int w = FDefaults->WriteAccessType <= 2 ? FDefaults->WriteAccessType : 1;
    write[w]->SetChecked(true);
    if (w == 0)
        optWriteNoneClick(write[w]);
    else if (w == 1)
        optWriteDirectClick(write[w]);
    else
        optWriteMethodClick(write[w]);
    edtWriteField->SetText("");
    edtWriteMethod->SetText("");

    // Any saved value other than protected gives private.
    FMethodVisibility = FDefaults->MethodVisibility == mvProtected ? mvProtected : mvPrivate;
    cbxMethodVisibility->SetItemIndex(FMethodVisibility);
    // An override index above 3 gives 0, the empty word.
    int o = FDefaults->MethodOverride <= 3 ? FDefaults->MethodOverride : 0;
    cbxOverride->SetItemIndex(o);
    FOverride = kOverrides[o];

    // The optional specifiers start unchecked, and their handlers disable the matching edits.
    for (TCheckBox* c : {chkDefault, chkIndex, chkStorage}) c->SetChecked(false);
    for (TEdit* e : {edtDefault, edtIndex, edtStorage}) e->SetText("");
    chkDefaultClick(chkDefault);
    chkIndexClick(chkIndex);
    chkStorageClick(chkStorage);
}

// In options mode the form opens on the options page, otherwise on page 1.
void TfrmProperties::FormShow(TObject*) {
    FTurning = true;
    pgeProperties->SetActivePage(FMode == pfOptions ? tabOptions : tabName);
    FTurning = false;
    ShowPageText();
    if (FMode == pfWizard && edtName->CanFocus()) edtName->SetFocus();
}

// An array property needs a name first, so the array box is enabled only when the name is not
// empty.
void TfrmProperties::edtNameChange(TObject*) { chkArray->SetEnabled(!edtName->Text().empty()); }

// Each selected access kind gets a new name made from its prefix and the property name, replacing
// whatever the edit held. For example, with a field prefix F and the name Size, a direct read gets
// FSize.
void TfrmProperties::edtNameExit(TObject*) {
    const std::string name = edtName->Text();
    if (FReadAccess == atDataField) SetReadField(FDefaults->DataFieldPrefix + name);
    if (FWriteAccess == atDataField) SetWriteField(FDefaults->DataFieldPrefix + name);
    if (FReadAccess == atMethod) {
        FReadMethod = FDefaults->ReadMethodPrefix + name;
        edtReadMethod->SetText(FReadMethod);
    }
    if (FWriteAccess == atMethod) {
        FWriteMethod = FDefaults->WriteMethodPrefix + name;
        edtWriteMethod->SetText(FWriteMethod);
    }
}

// SetReadField and SetWriteField call each other while the same-field box is checked. The second
// call finds the other field already equal and stops. For example, SetReadField("FX") calls
// SetWriteField("FX"), which sees FReadField is already "FX".
void TfrmProperties::SetReadField(const std::string& Name) {
    FReadField = Name;
    edtReadField->SetText(Name);
    if (chkSameReadWriteField->Checked() && FWriteField != Name) SetWriteField(Name);
}

void TfrmProperties::SetWriteField(const std::string& Name) {
    FWriteField = Name;
    edtWriteField->SetText(Name);
    if (chkSameReadWriteField->Checked() && FReadField != Name) SetReadField(Name);
}

// With no selection, the stored value is -1.
void TfrmProperties::cbxVisibilityExit(TObject*) { FVisibility = static_cast<TVisibility>(cbxVisibility->ItemIndex()); }
void TfrmProperties::cbxMethodVisibilityExit(TObject*) {
    FMethodVisibility = static_cast<TMethodVisibility>(cbxMethodVisibility->ItemIndex());
}
// With no selection, no override word is used.
void TfrmProperties::cbxOverrideExit(TObject*) {
    int i = cbxOverride->ItemIndex();
    FOverride = i >= 0 ? kOverrides[i] : "";
}

// All three type buttons share this handler, and the Sender picks the list. Built-in names come
// first, then the unit's own; a repeated name is dropped after its first appearance, so a unit
// type also named TColor is listed once.
void TfrmProperties::optTypeSimpleClick(TObject* Sender) {
    auto* items = cbxDataType->Items();
    items->Clear();
    if (Sender == optTypeEnum) {
        for (const char* t : kEnumTypes) items->Add(t);
        std::unique_ptr<rtl::TStringList> own = ListClasses(tkEnumTypes);
        for (int i = 0; i < own->Count(); ++i) items->Add(own->Get(i));
    } else if (Sender == optTypeProc) {
        for (const char* t : kEventTypes) items->Add(t);
        std::unique_ptr<rtl::TStringList> own = ListClasses(tkEventTypes);
        for (int i = 0; i < own->Count(); ++i) items->Add(own->Get(i));
    } else {
        for (const char* t : kSimpleTypes) items->Add(t);
    }
    std::set<std::string> seen;
    // The index moves on only when an item is kept, because Delete shifts the later items down.
    for (int i = 0; i < items->Count();)
        if (!seen.insert(items->Get(i)).second)
            items->Delete(i);
        else
            ++i;
}

// Both method buttons are checked whether the box is being checked or cleared.
void TfrmProperties::chkArrayClick(TObject*) {
    const bool array = chkArray->Checked();
    if (array && edtArrayIndexes->Text().empty()) edtArrayIndexes->SetText(FDefaults->ArrayIndex);
    optReadMethod->SetChecked(true);
    optReadMethodClick(optReadMethod);
    optWriteMethod->SetChecked(true);
    optWriteMethodClick(optWriteMethod);
    // The none and direct buttons, the same-field box and the default box are usable only for a
    // non-array property.
    for (TControl* c : std::initializer_list<TControl*>{optReadNone, optReadDirect, optWriteNone, optWriteDirect,
                                                        chkSameReadWriteField, chkDefault})
        c->SetEnabled(!array);
    chkArrayDefault->SetEnabled(array);
    edtArrayIndexes->SetEnabled(array);
    // The default edit needs its box both checked and enabled, so an array property never takes a
    // default, even if the box was left checked.
    edtDefault->SetEnabled(chkDefault->Checked() && chkDefault->Enabled());
}

// Method visibility and override matter only while read or write uses a method.
void TfrmProperties::MethodButtonsChanged() {
    const bool method = optReadMethod->Checked() || optWriteMethod->Checked();
    cbxMethodVisibility->SetEnabled(method);
    cbxOverride->SetEnabled(method);
}

void TfrmProperties::optReadNoneClick(TObject*) {
    FReadAccess = atNone;
    edtReadField->SetEnabled(false);
    edtReadMethod->SetEnabled(false);
    MethodButtonsChanged();
}

void TfrmProperties::optReadDirectClick(TObject*) {
    FReadAccess = atDataField;
    edtReadField->SetEnabled(true);
    edtReadMethod->SetEnabled(false);
    // The field name is generated only when the edit is empty, so a name the user typed is kept.
    if (edtReadField->Text().empty()) SetReadField(FDefaults->DataFieldPrefix + edtName->Text());
    MethodButtonsChanged();
}

void TfrmProperties::optReadMethodClick(TObject*) {
    FReadAccess = atMethod;
    const std::string text = edtReadMethod->Text();
    // The name is regenerated when the edit is empty or holds only the prefix, which is the case
    // when it was made while the property name was blank.
    if (text.empty() || text == FDefaults->ReadMethodPrefix) {
        FReadMethod = FDefaults->ReadMethodPrefix + edtName->Text();
        edtReadMethod->SetText(FReadMethod);
    }
    edtReadField->SetEnabled(false);
    edtReadMethod->SetEnabled(true);
    MethodButtonsChanged();
}

void TfrmProperties::optWriteNoneClick(TObject*) {
    FWriteAccess = atNone;
    edtWriteField->SetEnabled(false);
    edtWriteMethod->SetEnabled(false);
    MethodButtonsChanged();
}

void TfrmProperties::optWriteDirectClick(TObject*) {
    FWriteAccess = atDataField;
    edtWriteField->SetEnabled(true);
    edtWriteMethod->SetEnabled(false);
    if (edtWriteField->Text().empty()) SetWriteField(FDefaults->DataFieldPrefix + edtName->Text());
    MethodButtonsChanged();
}

void TfrmProperties::optWriteMethodClick(TObject*) {
    FWriteAccess = atMethod;
    const std::string text = edtWriteMethod->Text();
    if (text.empty() || text == FDefaults->WriteMethodPrefix) {
        FWriteMethod = FDefaults->WriteMethodPrefix + edtName->Text();
        edtWriteMethod->SetText(FWriteMethod);
    }
    edtWriteField->SetEnabled(false);
    edtWriteMethod->SetEnabled(true);
    MethodButtonsChanged();
}

// Field edits go through the setters so the shared read and write field stays in step; method
// edits only update the cached name.
void TfrmProperties::edtReadFieldExit(TObject*) { SetReadField(edtReadField->Text()); }
void TfrmProperties::edtWriteFieldExit(TObject*) { SetWriteField(edtWriteField->Text()); }
void TfrmProperties::edtReadMethodExit(TObject*) { FReadMethod = edtReadMethod->Text(); }
void TfrmProperties::edtWriteMethodExit(TObject*) { FWriteMethod = edtWriteMethod->Text(); }

void TfrmProperties::chkDefaultClick(TObject*) {
    edtDefault->SetEnabled(chkDefault->Checked() && chkDefault->Enabled());
}
void TfrmProperties::chkIndexClick(TObject*) { edtIndex->SetEnabled(chkIndex->Checked()); }
void TfrmProperties::chkStorageClick(TObject*) { edtStorage->SetEnabled(chkStorage->Checked()); }

void TfrmProperties::Refuse(const std::string& Text) {
    MessageDlg("Property Expert\r\n" + Text, TMsgDlgType::mtInformation, mbOK, 0);
}

// Only pages 1 and 2 are checked; any other page passes. A specific refusal is followed by the
// general message at the end, so the user sees two boxes.
bool TfrmProperties::PageComplete(TTabSheet* Page) {
    bool ok = true;
    if (Page == tabName) {
        if (cbxClass->ItemIndex() < 0 || edtName->Text().empty() || cbxDataType->Text().empty() ||
            cbxVisibility->ItemIndex() < 0)
            ok = false;
        else if (chkArray->Checked() && edtArrayIndexes->Text().empty()) {
            Refuse("You must supply array indexes for an array property");
            ok = false;
        }
    } else if (Page == tabAccess) {
        if (optReadNone->Checked() && optWriteNone->Checked()) {
            Refuse("You must select at least one access type");
            ok = false;
        } else if ((optReadDirect->Checked() && edtReadField->Text().empty()) ||
                   (optReadMethod->Checked() && edtReadMethod->Text().empty()) ||
                   (optWriteDirect->Checked() && edtWriteField->Text().empty()) ||
                   (optWriteMethod->Checked() && edtWriteMethod->Text().empty()))
            ok = false;
    }
    if (!ok) Refuse("You must complete all the information on this page");
    return ok;
}

// Only turns made by the user are checked, against the page being left.
void TfrmProperties::pgePropertiesChanging(TObject*, bool& AllowChange) {
    if (!FTurning) AllowChange = PageComplete(pgeProperties->ActivePage());
}

void TfrmProperties::btnNextClick(TObject*) {
    TTabSheet* page = pgeProperties->ActivePage();
    // EAbort ends the click quietly after PageComplete's message. Page 1 goes to page 2, and any
    // other page to page 3.
    if (!PageComplete(page)) throw rtl::EAbort("Change not allowed");
    FTurning = true;
    pgeProperties->SetActivePage(page == tabName ? tabAccess : tabOther);
    FTurning = false;
    btnBack->SetEnabled(true);
    if (pgeProperties->ActivePage() == tabOther) {
        btnNext->SetEnabled(false);
        btnOK->SetEnabled(true);
    }
    ShowPageText();
}

void TfrmProperties::btnBackClick(TObject*) {
    TTabSheet* page = pgeProperties->ActivePage();
    FTurning = true;
    // Page 3 goes back to page 2, and any other page to page 1.
    pgeProperties->SetActivePage(page == tabOther ? tabAccess : tabName);
    FTurning = false;
    btnNext->SetEnabled(true);
    btnOK->SetEnabled(false);
    if (pgeProperties->ActivePage() == tabName) btnBack->SetEnabled(false);
    ShowPageText();
}

// The field and method names come from the cached members that the exit handlers update, not from
// the edits directly.
TPropChoices TfrmProperties::Choices() {
    TPropChoices c;
    c.Name = edtName->Text();
    c.DataType = cbxDataType->Text();
    c.ClassName = cbxClass->Text();
    c.ReadAccess = FReadAccess;
    c.WriteAccess = FWriteAccess;
    c.ReadMethod = FReadMethod;
    c.WriteMethod = FWriteMethod;
    c.ReadField = FReadField;
    c.WriteField = FWriteField;
    c.DataFieldPrefix = FDefaults->DataFieldPrefix;
    c.OverrideWord = FOverride;
    c.Array = chkArray->Checked();
    c.ArrayIndexes = edtArrayIndexes->Text();
    c.ArrayDefault = chkArrayDefault->Checked();
    c.Index = chkIndex->Checked();
    c.IndexValue = edtIndex->Text();
    c.Default = chkDefault->Checked();
    c.DefaultValue = edtDefault->Text();
    c.Storage = chkStorage->Checked();
    c.StorageValue = edtStorage->Text();
    c.SameReadWriteField = chkSameReadWriteField->Checked();
    c.Visibility = FVisibility;
    c.MethodVisibility = FMethodVisibility;
    return c;
}

void TfrmProperties::btnOKClick(TObject*) {
    // Options mode saves the options page only; the wizard's pages are not the user's to fix there.
    if (FMode == pfWizard) {
        // The first failing check shows its message, sets the modal result to mrNone so the dialog
        // stays open, and aborts. Only if none fails is the class scanned and the property
        // inserted.
        struct TCheck {
            bool Fails;
            const char* Text;
            const char* Abort;
        } checks[] = {
            {chkArray->Checked() && chkDefault->Checked(), "You can't specify a default value for an array property",
             "EAbort.  Can't set default value for array property"},
            {chkDefault->Checked() && edtDefault->Text().empty(), "You must supply a default value",
             "EAbort. Property Default value not supplied"},
            {chkIndex->Checked() && edtIndex->Text().empty(), "You must supply an index value",
             "EAbort.  Property Index value not supplied"},
            {chkStorage->Checked() && edtStorage->Text().empty(), "You must supply a storage specifier",
             "EAbort.  Property store specifier not supplied"},
        };
        for (const TCheck& c : checks)
            if (c.Fails) {
                Refuse(c.Text);
                SetModalResult(mrNone);
                throw rtl::EAbort(c.Abort);
            }
        FScan = ScanClass(cbxClass->Text());
        InsertProperty(FScan, Choices());
        if (chkDefault->Checked()) Refuse("Don't forget to set the default value in the constructor");
        SetModalResult(mrOk);
        return;
    }
    // No selection is saved as 255. Reading it back, PrepareWizard turns it into direct access, no
    // visibility, private or no override, and btnOptionsClick shows it as no selection.
    auto index = [](TComboBox* Box) {
        return static_cast<std::uint8_t>(Box->ItemIndex() < 0 ? 255 : Box->ItemIndex());
    };
    FDefaults->DataType = cbxOptDataType->Text();
    FDefaults->Visibility = index(cbxOptVisibility);
    FDefaults->ArrayProp = chkOptArray->Checked();
    FDefaults->ArrayIndex = edtOptArrayIndex->Text();
    FDefaults->DataFieldPrefix = edtOptDataFieldPrefix->Text();
    FDefaults->ReadMethodPrefix = edtOptReadMethodPrefix->Text();
    FDefaults->WriteMethodPrefix = edtOptWriteMethodPrefix->Text();
    FDefaults->ReadAccessType = index(cbxOptReadAccessType);
    FDefaults->WriteAccessType = index(cbxOptWriteAccessType);
    FDefaults->MethodVisibility = index(cbxOptMethodVisibility);
    FDefaults->MethodOverride = index(cbxOptMethodOverride);
    SaveDefaults(*FDefaults);
    SetModalResult(mrOk);
}

void TfrmProperties::btnCancelClick(TObject*) { SetModalResult(mrCancel); }

// The saved defaults fill the options page, and the form switches to options mode, where OK saves
// them.
void TfrmProperties::btnOptionsClick(TObject*) {
    cbxOptDataType->SetText(FDefaults->DataType);
    cbxOptVisibility->SetItemIndex(ClampIndex(FDefaults->Visibility, 5));
    chkOptArray->SetChecked(FDefaults->ArrayProp);
    edtOptArrayIndex->SetText(FDefaults->ArrayIndex);
    cbxOptReadAccessType->SetItemIndex(ClampIndex(FDefaults->ReadAccessType, 3));
    edtOptReadMethodPrefix->SetText(FDefaults->ReadMethodPrefix);
    cbxOptWriteAccessType->SetItemIndex(ClampIndex(FDefaults->WriteAccessType, 3));
    edtOptWriteMethodPrefix->SetText(FDefaults->WriteMethodPrefix);
    edtOptDataFieldPrefix->SetText(FDefaults->DataFieldPrefix);
    cbxOptMethodVisibility->SetItemIndex(ClampIndex(FDefaults->MethodVisibility, 2));
    cbxOptMethodOverride->SetItemIndex(ClampIndex(FDefaults->MethodOverride, 4));
    SetMode(pfOptions);
    FTurning = true;
    pgeProperties->SetActivePage(tabOptions);
    FTurning = false;
    ShowPageText();
}

namespace {

// The fields and handlers are registered by name so that reading the form file can bind its
// components and events to them.
struct TPropertiesRegistration {
    TPropertiesRegistration() {
        using F = TfrmProperties;
        RegisterFormClass<F>("TfrmProperties", "TForm",
                             {
                                 VCL_PUBLISHED_FIELD(F, pgeProperties),
                                 VCL_PUBLISHED_FIELD(F, tabName),
                                 VCL_PUBLISHED_FIELD(F, tabAccess),
                                 VCL_PUBLISHED_FIELD(F, tabOther),
                                 VCL_PUBLISHED_FIELD(F, tabOptions),
                                 VCL_PUBLISHED_FIELD(F, btnBack),
                                 VCL_PUBLISHED_FIELD(F, btnNext),
                                 VCL_PUBLISHED_FIELD(F, btnCancel),
                                 VCL_PUBLISHED_FIELD(F, btnOK),
                                 VCL_PUBLISHED_FIELD(F, btnOptions),
                                 VCL_PUBLISHED_FIELD(F, barStatus),
                                 VCL_PUBLISHED_FIELD(F, cbxClass),
                                 VCL_PUBLISHED_FIELD(F, edtName),
                                 VCL_PUBLISHED_FIELD(F, cbxVisibility),
                                 VCL_PUBLISHED_FIELD(F, cbxDataType),
                                 VCL_PUBLISHED_FIELD(F, optTypeSimple),
                                 VCL_PUBLISHED_FIELD(F, optTypeEnum),
                                 VCL_PUBLISHED_FIELD(F, optTypeProc),
                                 VCL_PUBLISHED_FIELD(F, chkArray),
                                 VCL_PUBLISHED_FIELD(F, edtArrayIndexes),
                                 VCL_PUBLISHED_FIELD(F, chkArrayDefault),
                                 VCL_PUBLISHED_FIELD(F, optReadNone),
                                 VCL_PUBLISHED_FIELD(F, optReadDirect),
                                 VCL_PUBLISHED_FIELD(F, optReadMethod),
                                 VCL_PUBLISHED_FIELD(F, edtReadField),
                                 VCL_PUBLISHED_FIELD(F, edtReadMethod),
                                 VCL_PUBLISHED_FIELD(F, optWriteNone),
                                 VCL_PUBLISHED_FIELD(F, optWriteDirect),
                                 VCL_PUBLISHED_FIELD(F, optWriteMethod),
                                 VCL_PUBLISHED_FIELD(F, edtWriteField),
                                 VCL_PUBLISHED_FIELD(F, edtWriteMethod),
                                 VCL_PUBLISHED_FIELD(F, chkSameReadWriteField),
                                 VCL_PUBLISHED_FIELD(F, cbxMethodVisibility),
                                 VCL_PUBLISHED_FIELD(F, cbxOverride),
                                 VCL_PUBLISHED_FIELD(F, chkDefault),
                                 VCL_PUBLISHED_FIELD(F, edtDefault),
                                 VCL_PUBLISHED_FIELD(F, chkIndex),
                                 VCL_PUBLISHED_FIELD(F, edtIndex),
                                 VCL_PUBLISHED_FIELD(F, chkStorage),
                                 VCL_PUBLISHED_FIELD(F, edtStorage),
                                 VCL_PUBLISHED_FIELD(F, cbxOptDataType),
                                 VCL_PUBLISHED_FIELD(F, cbxOptVisibility),
                                 VCL_PUBLISHED_FIELD(F, chkOptArray),
                                 VCL_PUBLISHED_FIELD(F, edtOptArrayIndex),
                                 VCL_PUBLISHED_FIELD(F, cbxOptReadAccessType),
                                 VCL_PUBLISHED_FIELD(F, edtOptReadMethodPrefix),
                                 VCL_PUBLISHED_FIELD(F, cbxOptWriteAccessType),
                                 VCL_PUBLISHED_FIELD(F, edtOptWriteMethodPrefix),
                                 VCL_PUBLISHED_FIELD(F, edtOptDataFieldPrefix),
                                 VCL_PUBLISHED_FIELD(F, cbxOptMethodVisibility),
                                 VCL_PUBLISHED_FIELD(F, cbxOptMethodOverride),
                             },
                             {
                                 VCL_PUBLISHED_METHOD(F, FormCreate),
                                 VCL_PUBLISHED_METHOD(F, FormShow),
                                 VCL_PUBLISHED_METHOD(F, pgePropertiesChanging),
                                 VCL_PUBLISHED_METHOD(F, btnNextClick),
                                 VCL_PUBLISHED_METHOD(F, btnBackClick),
                                 VCL_PUBLISHED_METHOD(F, btnOKClick),
                                 VCL_PUBLISHED_METHOD(F, btnCancelClick),
                                 VCL_PUBLISHED_METHOD(F, btnOptionsClick),
                                 VCL_PUBLISHED_METHOD(F, edtNameChange),
                                 VCL_PUBLISHED_METHOD(F, edtNameExit),
                                 VCL_PUBLISHED_METHOD(F, cbxVisibilityExit),
                                 VCL_PUBLISHED_METHOD(F, cbxMethodVisibilityExit),
                                 VCL_PUBLISHED_METHOD(F, cbxOverrideExit),
                                 VCL_PUBLISHED_METHOD(F, optTypeSimpleClick),
                                 VCL_PUBLISHED_METHOD(F, chkArrayClick),
                                 VCL_PUBLISHED_METHOD(F, optReadNoneClick),
                                 VCL_PUBLISHED_METHOD(F, optReadDirectClick),
                                 VCL_PUBLISHED_METHOD(F, optReadMethodClick),
                                 VCL_PUBLISHED_METHOD(F, optWriteNoneClick),
                                 VCL_PUBLISHED_METHOD(F, optWriteDirectClick),
                                 VCL_PUBLISHED_METHOD(F, optWriteMethodClick),
                                 VCL_PUBLISHED_METHOD(F, edtReadFieldExit),
                                 VCL_PUBLISHED_METHOD(F, edtWriteFieldExit),
                                 VCL_PUBLISHED_METHOD(F, edtReadMethodExit),
                                 VCL_PUBLISHED_METHOD(F, edtWriteMethodExit),
                                 VCL_PUBLISHED_METHOD(F, chkDefaultClick),
                                 VCL_PUBLISHED_METHOD(F, chkIndexClick),
                                 VCL_PUBLISHED_METHOD(F, chkStorageClick),
                             });
    }
} registration;

} // namespace

} // namespace experts
