// The class registry and the reader and writer of stored components.
#include "vcl/Streaming.h"

#include "vcl/ButtonCtrls.h"
#include "vcl/Buttons.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"
#include "vcl/TestHooks.h"

#include "rtl/CodePages.h"
#include "rtl/FormFiles.h"
#include "rtl/Resources.h"
#include "rtl/ScopeGuards.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace vcl {

namespace {

// The deepest level ReadComponent accepts. The 201st nested object makes the read throw instead of
// recursing further.
constexpr int MaxNesting = 200;

// The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values. Every
// class key and name comparison in the registry goes through this fold, so all of them ignore
// ASCII case.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Compares two names ignoring case, for class, property, method, field and component names alike.
bool SameName(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

// A function-local static is constructed on first use. This lets registrations made from other
// objects' static constructors, such as the StandardClasses object below, find the map already
// built. Keys are upper-cased class names.
std::map<std::string, TClassInfo>& Registry() {
    static std::map<std::string, TClassInfo> classes;
    return classes;
}

} // namespace

// Registering a name that is already present is a no-op when the type matches. A different type
// under the same name, in any case, throws EFilerError and leaves the first registration in place.
void RegisterClassInfo(TClassInfo Info) {
    auto& classes = Registry();
    std::string key = Upper(Info.Name);
    auto it = classes.find(key);
    if (it != classes.end()) {
        if (it->second.Type == Info.Type) return;
        throw EFilerError("A class named " + Info.Name + " already exists");
    }
    classes.emplace(std::move(key), std::move(Info));
}

// Returns null for an unregistered name. The pointer stays valid after later registrations,
// because std::map nodes do not move on insertion.
const TClassInfo* GetClass(const std::string& ClassName) {
    auto& classes = Registry();
    auto it = classes.find(Upper(ClassName));
    return it == classes.end() ? nullptr : &it->second;
}

// The throwing form of GetClass, for callers that cannot go on without the class.
const TClassInfo& FindClass(const std::string& ClassName) {
    const TClassInfo* info = GetClass(ClassName);
    if (!info) throw EClassNotFound("Class " + ClassName + " not found");
    return *info;
}

namespace {

// A class and its parents, the class first; a parent chain that loops back is cut where it
// repeats.
std::vector<const TClassInfo*> ClassChain(const std::string& ClassName) {
    // Each step looks up the previous class's Parent by name. The walk stops at an empty Parent,
    // at a parent that is not registered, or at a class already in the chain. Example: A with
    // parent B and B with parent A gives [A, B]. An unregistered ClassName gives an empty chain.
    std::vector<const TClassInfo*> chain;
    for (const TClassInfo* info = GetClass(ClassName); info; info = GetClass(info->Parent)) {
        if (std::find(chain.begin(), chain.end(), info) != chain.end()) break;
        chain.push_back(info);
        if (info->Parent.empty()) break;
    }
    return chain;
}

} // namespace

namespace {

// The registered classes Root is one of, its farthest ancestor first, and its own class last
// even when it is not registered.
std::vector<std::string> ClassesOf(const TPersistent* Root) {
    // Every registration with an IsInstance test is asked about Root. Sorting by chain length puts
    // a class whose chain has one entry before a descendant whose chain has three. The stable sort
    // keeps upper-cased map order among equal lengths.
    std::vector<std::pair<std::size_t, std::string>> found;
    for (const auto& [key, info] : Registry())
        if (info.IsInstance && info.IsInstance(Root)) found.emplace_back(ClassChain(info.Name).size(), info.Name);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (auto& f : found) names.push_back(std::move(f.second));
    // Root's own class is appended last when no registered class of that name matched.
    const std::string own = Root->ClassName();
    if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, own); }))
        names.push_back(own);
    return names;
}

// The registered class whose properties an object is stored with and whose published fields and
// handlers a root's stream binds: its own, or for a class made in code only, the nearest
// registered one it descends from.
std::string RegisteredClassOf(const TPersistent* Root) {
    // For an unregistered class, ClassesOf ends with the class's own name, so the entry before it
    // is the deepest registered one. Example: [TForm, TMyForm, TMyFormCopy] gives TMyForm. With no
    // registered match at all the own name comes back, and GetPropList then finds no properties
    // for it.
    const std::string own = Root->ClassName();
    if (GetClass(own)) return own;
    std::vector<std::string> classes = ClassesOf(Root);
    return classes.size() > 1 ? classes[classes.size() - 2] : own;
}

} // namespace

// The class is searched before its ancestors, so a descendant's handler hides a parent's handler
// of the same name. Matching ignores case.
const TMethodInfo* FindMethod(const std::string& ClassName, const std::string& MethodName) {
    for (const TClassInfo* info : ClassChain(ClassName))
        for (const TMethodInfo& m : info->Methods)
            if (SameName(m.Name, MethodName)) return &m;
    return nullptr;
}

// The same search as FindMethod, over published fields.
const TFieldInfo* FindField(const std::string& ClassName, const std::string& FieldName) {
    for (const TClassInfo* info : ClassChain(ClassName))
        for (const TFieldInfo& f : info->Fields)
            if (SameName(f.Name, FieldName)) return &f;
    return nullptr;
}

// The chain is walked from the farthest ancestor, so base properties come first. A redefinition
// keeps the base's position while pointing at the descendant's entry. The pointers are into
// registry entries and stay valid because map nodes are stable.
std::vector<const TPropInfo*> GetPropList(const std::string& ClassName) {
    std::vector<const TClassInfo*> chain = ClassChain(ClassName);
    std::vector<const TPropInfo*> props;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const TPropInfo& p : (*it)->Properties) {
            // A descendant that registers a name again replaces the parent's entry.
            auto same =
                std::find_if(props.begin(), props.end(), [&](const TPropInfo* q) { return SameName(q->Name, p.Name); });
            if (same != props.end())
                *same = &p;
            else
                props.push_back(&p);
        }
    return props;
}

// Rebuilds the whole list on each call and returns the first entry whose name matches, ignoring
// case.
const TPropInfo* GetPropInfo(const std::string& ClassName, const std::string& PropName) {
    for (const TPropInfo* p : GetPropList(ClassName))
        if (SameName(p->Name, PropName)) return p;
    return nullptr;
}

namespace {

// The class library's own persistent classes that forms store as sub-objects.
struct StandardClasses {
    // Runs during static initialisation of this file. TFont is registered with no parent. Its
    // Color, Height and non-empty Name have no defaults, so they are written on every save unless
    // an ancestor matches.
    StandardClasses() {
        RegisterClass<TFont>(
            "TFont", "",
            {
                ColorProperty<TFont>("Color", &TFont::Color, &TFont::SetColor),
                IntegerProperty<TFont>("Height", &TFont::Height, &TFont::SetHeight),
                StringProperty<TFont>("Name", &TFont::Name, &TFont::SetName),
                EnumProperty<TFont>("Pitch", &TFont::Pitch, &TFont::SetPitch, {"fpDefault", "fpVariable", "fpFixed"})
                    .WithDefault(0),
                SetProperty<TFont>("Style", &TFont::Style, &TFont::SetStyle,
                                   {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}),
            });
    }
} standardClasses;

} // namespace

namespace {

struct ColorName {
    TColor Color;
    const char* Name;
};
// Where two names share a value the first is the one written.
constexpr ColorName ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
};

} // namespace

// Returns false and leaves Ident untouched for a value no entry has, so a caller can fall back to
// writing the number.
bool ColorToIdent(std::int64_t Color, std::string& Ident) {
    for (const ColorName& c : ColorNames)
        if (c.Color == Color) {
            Ident = c.Name;
            return true;
        }
    return false;
}

// The match ignores case, so "clwindow" gives clWindow. On no match Color is left unchanged and
// false is returned.
bool IdentToColor(const std::string& Ident, std::int64_t& Color) {
    for (const ColorName& c : ColorNames)
        if (SameName(Ident, c.Name)) {
            Color = c.Color;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Reading

namespace {
// Forms are read on the user-interface thread only. These are plain statics, not thread-local:
// this code is linked into libraries the IDE unloads, and a thread's storage block of an unloaded
// library is left dangling for the sanitizers' leak check at exit.
// The class of a root a reader is making, which must not read its resource itself.
const std::type_index* sReadingRootType = nullptr;
// The next form read from its resource is read as a designer reads it: its events do not run.
bool sDesignNextForm = false;
} // namespace

namespace {

// Supplies the names used in error messages: "(none)" for null, and the class name for a component
// that has no Name.
std::string NameOf(const TComponent* Component) {
    if (!Component) return "(none)";
    return Component->Name().empty() ? Component->ClassName() : Component->Name();
}

} // namespace

TReader::TReader(rtl::TStream& Stream) : FReader(Stream), FStream(Stream) {}

// Always throws. The switch defaults and tag checks below depend on it never returning.
void TReader::InvalidValue() { throw rtl::EReadError("Invalid property value"); }

rtl::TValueType TReader::NextValue() { return FReader.NextValue(); }

// Only the four integer tags are accepted. The tag just read decides how many bytes follow.
std::int64_t TReader::ReadInteger() {
    rtl::TValueType t = FReader.ReadValue();
    if (t != rtl::vaInt8 && t != rtl::vaInt16 && t != rtl::vaInt32 && t != rtl::vaInt64) InvalidValue();
    return FReader.ReadInteger(t);
}

// Every string encoding in the stream comes back as an ANSI string. UTF-8 is converted whole, and
// wide strings are converted one UTF-16 unit at a time.
std::string TReader::ReadString() {
    rtl::TValueType t = FReader.ReadValue();
    switch (t) {
    case rtl::vaString:
    case rtl::vaLString: return FReader.ReadString(t);
    case rtl::vaUTF8String: return rtl::Utf8ToAnsi(FReader.ReadString(t));
    case rtl::vaWString:
    case rtl::vaUString: {
        std::u16string wide = FReader.ReadWideString(t);
        std::string s;
        s.reserve(wide.size());
        for (char16_t u : wide) s += rtl::UnicodeToAnsi(u);
        return s;
    }
    default: InvalidValue();
    }
}

bool TReader::ReadBoolean() {
    rtl::TValueType t = FReader.ReadValue();
    if (t == rtl::vaTrue) return true;
    if (t == rtl::vaFalse) return false;
    InvalidValue();
}

// The false, true and nil value tags come back as the words "False", "True" and "nil", so an
// enumeration or reference read through here sees them as identifiers.
std::string TReader::ReadIdent() {
    rtl::TValueType t = FReader.ReadValue();
    switch (t) {
    case rtl::vaIdent: return FReader.ReadString(t);
    case rtl::vaFalse: return "False";
    case rtl::vaTrue: return "True";
    case rtl::vaNil: return "nil";
    default: InvalidValue();
    }
}

void TReader::ReadListBegin() {
    if (FReader.ReadValue() != rtl::vaList) InvalidValue();
}

bool TReader::EndOfList() { return FReader.EndOfList(); }

void TReader::ReadListEnd() { FReader.ReadListEnd(); }

// Each object's DefineProperties offers all of its defined properties. Only the first whose name
// matches FPropName, set by ReadProperty, consumes the value, and FPropRead reports that back. The
// writer callback and HasData are ignored when reading.
void TReader::DefineProperty(const std::string& Name, const std::function<void(TReader&)>& ReadData,
                             const std::function<void(TWriter&)>&, bool) {
    if (FPropRead || !ReadData || !SameName(Name, FPropName)) return;
    FPropRead = true;
    ReadData(*this);
}

void TReader::DefineBinaryProperty(const std::string& Name, const std::function<void(rtl::TStream&)>& ReadData,
                                   const std::function<void(rtl::TStream&)>&, bool) {
    if (FPropRead || !ReadData || !SameName(Name, FPropName)) return;
    FPropRead = true;
    // The value must carry the binary tag. The bytes are copied into a memory stream rewound to 0,
    // so the callback reads from their start.
    if (FReader.ReadValue() != rtl::vaBinary) InvalidValue();
    rtl::TMemoryStream data;
    std::string bytes = FReader.ReadBinary();
    data.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    data.SetPosition(0);
    ReadData(data);
}

void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo& Prop) {
    switch (Prop.Kind) {
    case TPropKind::Integer: {
        // An identifier in place of a number goes through the property's IdentToInt, for example a
        // colour name. A property without that mapping, or an unknown name, throws.
        if (FReader.NextValue() == rtl::vaIdent) {
            std::string ident = ReadIdent();
            std::int64_t v = 0;
            if (!Prop.IdentToInt || !Prop.IdentToInt(ident, v)) InvalidValue();
            Prop.SetOrd(Instance, v);
        } else {
            Prop.SetOrd(Instance, ReadInteger());
        }
        break;
    }
    case TPropKind::Char: {
        std::string c = ReadString();
        // The byte is stored unsigned, so a character above 127 gives 128 to 255 rather than a
        // negative ordinal.
        if (c.size() != 1) InvalidValue();
        Prop.SetOrd(Instance, static_cast<unsigned char>(c[0]));
        break;
    }
    case TPropKind::Boolean: Prop.SetOrd(Instance, ReadBoolean() ? 1 : 0); break;
    case TPropKind::Enumeration: {
        std::string ident = ReadIdent();
        // The ordinal is the name's index, matched ignoring case. Example: "alclient" against
        // Align's list gives 5.
        auto it = std::find_if(Prop.Names.begin(), Prop.Names.end(),
                               [&](const std::string& n) { return SameName(n, ident); });
        if (it == Prop.Names.end()) InvalidValue();
        Prop.SetOrd(Instance, it - Prop.Names.begin());
        break;
    }
    case TPropKind::Set: {
        if (FReader.ReadValue() != rtl::vaSet) InvalidValue();
        std::int64_t mask = 0;
        for (const std::string& element : FReader.ReadSet()) {
            auto it = std::find_if(Prop.Names.begin(), Prop.Names.end(),
                                   [&](const std::string& n) { return SameName(n, element); });
            if (it == Prop.Names.end()) InvalidValue();
            // Each element sets the bit at its index. Example: Font.Style [fsBold, fsUnderline]
            // gives 1 | 4 = 5. An unknown element throws.
            mask |= std::int64_t{1} << (it - Prop.Names.begin());
        }
        Prop.SetOrd(Instance, mask);
        break;
    }
    case TPropKind::String: Prop.SetStr(Instance, ReadString()); break;
    case TPropKind::Method: ReadMethod(Instance, Prop); break;
    case TPropKind::Component: {
        if (FReader.NextValue() == rtl::vaNil) {
            FReader.ReadValue();
            Prop.SetComponent(Instance, nullptr);
            break;
        }
        // The component may come later in the stream.
        std::string name = ReadIdent();
        // The reference is resolved in ResolveReferences once the whole root is read. The last
        // field holds the "Owner.Property" text used in its error messages.
        FReferences.push_back({Instance, &Prop, name, NameOf(FCurrent) + "." + Prop.Name});
        break;
    }
    case TPropKind::Class: {
        // Only a collection is stored as the value of its property; other objects by their parts.
        auto* collection = dynamic_cast<TCollection*>(Prop.GetObject(Instance));
        // Any other object, or a value without the collection tag, throws. The sub-objects' values
        // arrive as dotted names handled by ReadProperty.
        if (!collection || FReader.ReadValue() != rtl::vaCollection) InvalidValue();
        ReadCollection(collection);
        break;
    }
    }
}

// Nil clears the event. Any other name must be a handler registered on the root's class chain,
// with the same signature as the event, and it is bound to the root. Without a root no handler can
// be found, so any handler name throws.
void TReader::ReadMethod(TPersistent* Instance, const TPropInfo& Prop) {
    if (FReader.NextValue() == rtl::vaNil) {
        FReader.ReadValue();
        Prop.SetMethod(Instance, std::any());
        return;
    }
    const std::string handler = ReadIdent();
    const std::string event = NameOf(FCurrent) + "." + Prop.Name;
    const std::string form = NameOf(FRoot);
    const TMethodInfo* method = FRoot ? FindMethod(FRootClass, handler) : nullptr;
    if (!method) throw EFilerError("Form " + form + " has no handler " + handler + " for " + event);
    if (method->Signature != Prop.Signature)
        throw EFilerError("Handler " + handler + " of form " + form + " does not fit " + event);
    Prop.SetMethod(Instance, method->Bind(FRoot));
}

void TReader::ResolveReferences() {
    // The queue is taken out and emptied before the work starts, so it is empty after the call
    // however it ends.
    std::vector<TReference> references = std::move(FReferences);
    FReferences.clear();
    for (const TReference& r : references) {
        TComponent* found = nullptr;
        // The root itself matches by name, ignoring case. Anything else is looked up among the
        // components the root owns, which is every component ReadComponent makes.
        if (FRoot) found = SameName(FRoot->Name(), r.Name) ? FRoot : FRoot->FindComponent(r.Name);
        if (!found) throw EFilerError("Form " + NameOf(FRoot) + ": " + r.Where + " names no component " + r.Name);
        if (!r.Prop->SetComponent(r.Instance, found))
            throw EFilerError("Form " + NameOf(FRoot) + ": " + r.Where + " cannot refer to " + r.Name + " of class " +
                              found->ClassName());
    }
}

void TReader::BindField(TComponent* Component) {
    // The root and unnamed components are never bound. A named component with no matching field is
    // allowed, but a field whose setter refuses the component throws.
    if (!FRoot || Component == FRoot || Component->Name().empty()) return;
    const TFieldInfo* field = FindField(FRootClass, Component->Name());
    if (field && !field->Set(FRoot, Component))
        throw EFilerError("Form " + NameOf(FRoot) + ": component " + Component->Name() + " of class " +
                          Component->ClassName() + " does not fit its field");
}

void TReader::ReadCollection(TCollection* Collection) {
    // The update guard brackets clearing and refilling. The collection ends with exactly the
    // stream's items, in stream order.
    rtl::TUpdateGuard update(*Collection);
    Collection->Clear();
    while (!FReader.EndOfList()) {
        rtl::TValueType t = FReader.NextValue();
        // The optional integer in front of an item is read and discarded. Items are added in the
        // order they appear.
        if (t == rtl::vaInt8 || t == rtl::vaInt16 || t == rtl::vaInt32) ReadInteger(); // the order
        if (FReader.ReadValue() != rtl::vaList) InvalidValue();
        ReadProperties(Collection->Add());
    }
    FReader.ReadListEnd();
}

void TReader::ReadProperty(TPersistent* Instance) {
    const std::string fullName = FReader.ReadStr();
    // "Font.Style": each part before the last names a sub-object property.
    TPersistent* target = Instance;
    std::string name = fullName;
    // Each part before the last must be a Class property of the current target. Example:
    // "Font.Style" on a label moves the target to its font and looks up "Style" in TFont's list.
    // Any other kind of part, or an unknown part, makes the target null.
    for (std::size_t dot; target && (dot = name.find('.')) != std::string::npos;) {
        const TPropInfo* sub = GetPropInfo(RegisteredClassOf(target), name.substr(0, dot));
        target = sub && sub->Kind == TPropKind::Class ? sub->GetObject(target) : nullptr;
        name = name.substr(dot + 1);
    }
    if (target) {
        const TPropInfo* prop = GetPropInfo(RegisteredClassOf(target), name);
        if (prop) {
            ReadPropValue(target, *prop);
            return;
        }
        // A name that is not registered is offered to the target's DefineProperties under its last
        // part.
        FPropName = name;
        FPropRead = false;
        target->DefineProperties(this);
        FPropName.clear();
        if (FPropRead) return;
    }
    // "Tabs.Strings": a dotted name the instance defines itself.
    if (fullName.find('.') != std::string::npos) {
        // The whole dotted name is offered to the original instance, which is how a name that
        // DefineStrings registers as "Name.Strings" is found.
        FPropName = fullName;
        FPropRead = false;
        Instance->DefineProperties(this);
        FPropName.clear();
        if (FPropRead) return;
    }
    throw rtl::EReadError("Property " + fullName + " does not exist");
}

void TReader::ReadProperties(TPersistent* Instance) {
    while (!FReader.EndOfList()) ReadProperty(Instance);
    FReader.ReadListEnd();
}

void TReader::ReadData(TComponent* Instance) {
    {
        // FCurrent names the object in reference and handler messages. It is restored before the
        // children are read, because each child's ReadData sets it again for itself.
        rtl::TScopeExit restore([this, saved = FCurrent] { FCurrent = saved; });
        FCurrent = Instance;
        ReadProperties(Instance);
    }
    while (!FReader.EndOfList()) ReadComponent(Instance);
    FReader.ReadListEnd();
}

void TComponent::ReadState(TReader& Reader) { Reader.ReadData(this); }

TComponent* TReader::ReadComponent(TComponent* Parent) {
    // Each level is a call deeper; a corrupt stream must not run the stack out.
    ++FDepth;
    rtl::TScopeExit level([this] { --FDepth; });
    if (FDepth > MaxNesting)
        throw rtl::EReadError("Invalid stream format: objects nested too deeply at offset " +
                              std::to_string(FStream.Position()));
    int flags = 0;
    std::int64_t childPos = 0;
    std::string className, name;
    FReader.ReadObjectHeader(flags, childPos, className, name);
    // The root owns every component read, however deep. Parent only sets the parent component.
    TComponent* owner = FRoot;
    // An inherited child is one the root made already; any other is made here.
    TComponent* component = nullptr;
    if (flags & rtl::ffInherited) {
        // An inherited object must already exist in the root under the same name, made by the
        // root's ancestor stream. An empty name never matches.
        component = name.empty() ? nullptr : owner->FindComponent(name);
        if (!component) throw rtl::EReadError("Ancestor for '" + name + "' not found");
    } else {
        // FindClass throws for an unregistered class. A registered class with no Create throws as
        // well.
        const TClassInfo& info = FindClass(className);
        if (!info.Create) throw EClassNotFound("Class " + className + " not found");
        component = info.Create(owner);
        // FMade records each component made here, so ReadRootComponent can delete them if the read
        // fails.
        FMade.push_back(component);
        if (owner && owner->IsDesigning()) component->SetDesigning(true);
        component->SetName(name);
    }
    // The field is bound before the component's properties are read.
    BindField(component);
    // csReading is cleared by the guard on every exit, including a throw part way through the
    // component's state.
    component->FComponentState |= csReading;
    rtl::TScopeExit read([component] { component->FComponentState &= ~TComponentState(csReading); });
    component->SetParentComponent(Parent);
    component->ReadState(*this);
    return component;
}

namespace {

// A form made twice under one owner cannot take its stored name twice: the second is Name_1,
// the next Name_2, as the designer names copies.
std::string UniqueRootName(TComponent* Root, const std::string& Name) {
    // Only the owner's other components count as taken. Example: if the owner already holds
    // MainForm and MainForm_1, the root becomes MainForm_2. A root with no owner keeps its name.
    TComponent* owner = Root->Owner();
    auto taken = [&](const std::string& candidate) {
        TComponent* same = owner ? owner->FindComponent(candidate) : nullptr;
        return same && same != Root;
    };
    if (!taken(Name)) return Name;
    for (int i = 1;; ++i)
        if (std::string candidate = Name + "_" + std::to_string(i); !taken(candidate)) return candidate;
}

} // namespace

// With a null Root, the header is read only to learn the class, and the stream is rewound to just
// after the signature. The header is then read again below. sReadingRootType lets
// InitInheritedComponent, called while the new form is constructed, skip its own resource.
TComponent* TReader::ReadRootComponent(TComponent* Root) {
    FReader.ReadSignature();
    std::int64_t start = FStream.Position();
    FMade.clear();
    TComponent* root = Root;
    if (!root) {
        int flags = 0;
        std::int64_t childPos = 0;
        std::string className, name;
        FReader.ReadObjectHeader(flags, childPos, className, name);
        const TClassInfo& info = FindClass(className);
        if (!info.Create) throw EClassNotFound("Class " + className + " not found");
        FStream.SetPosition(start);
        // The stream is the root's layout: the new form does not read its own resource as well.
        rtl::TScopeExit restore([saved = sReadingRootType] { sReadingRootType = saved; });
        sReadingRootType = &info.Type;
        root = info.Create(nullptr);
    }
    // Deletes a root made by this call if anything later throws. A caller's Root is never deleted
    // here.
    rtl::TScopeExit dropRoot([&] {
        if (!Root) delete root;
    });
    {
        TLoadingBracket loading(root);
        FRoot = root;
        FRootClass = RegisteredClassOf(root);
        // Guards run in reverse order of declaration, so dropMade still sees FMade before this
        // guard clears it and FRoot on every exit.
        rtl::TScopeExit done([this] {
            FRoot = nullptr;
            FMade.clear();
        });
        // On failure this clears pending references and the root's csReading flag, then frees
        // every component this read made.
        rtl::TScopeExit dropMade([&] {
            FReferences.clear();
            root->FComponentState &= ~TComponentState(csReading);
            // Freed last made first, so that a child goes before the one it was read under.
            for (auto it = FMade.rbegin(); it != FMade.rend(); ++it) delete *it;
        });
        int flags = 0;
        std::int64_t childPos = 0;
        std::string className, name;
        FReader.ReadObjectHeader(flags, childPos, className, name);
        root->FComponentState |= csReading;
        // The stored name is applied only when the stream has one, made unique among the owner's
        // components.
        if (!name.empty()) root->SetName(UniqueRootName(root, name));
        root->ReadState(*this);
        // References are resolved only after the whole tree is read, so a property may name a
        // component stored after it.
        ResolveReferences();
        root->FComponentState &= ~TComponentState(csReading);
        // On success, the components made stay with the root that owns them.
        dropMade.Dismiss();
    }
    dropRoot.Dismiss();
    return root;
}

// ---------------------------------------------------------------------------------------------
// Writing

TWriter::TWriter(rtl::TStream& Stream) : FWriter(Stream), FStream(Stream) {}

void TWriter::WriteInteger(std::int64_t Value) { FWriter.WriteInteger(Value); }
void TWriter::WriteString(const std::string& Value) { FWriter.WriteString(Value); }
void TWriter::WriteBoolean(bool Value) { FWriter.WriteBoolean(Value); }
void TWriter::WriteIdent(const std::string& Value) { FWriter.WriteIdent(Value); }
// Writes the list tag that ReadListBegin expects.
void TWriter::WriteListBegin() { FWriter.WriteValue(rtl::vaList); }
void TWriter::WriteListEnd() { FWriter.WriteListEnd(); }

// Encodes one value through a scratch writer and returns its bytes. FRoot is shared, so component
// references inside the value are judged against the same root. The bytes are compared with an
// ancestor's, or copied after the property name.
std::string TWriter::ValueBytes(const std::function<void(TWriter&)>& Write) {
    rtl::TMemoryStream data;
    TWriter scratch(data);
    scratch.FRoot = FRoot;
    Write(scratch);
    return std::string(static_cast<const char*>(data.Memory()), std::size_t(data.Size()));
}

// Runs the object's DefineProperties on a writer that only records name-to-bytes pairs and writes
// nothing. Its root is the ancestor's root, so references inside the ancestor's values are judged
// against that root. FCapture points at the local map only for the duration of this call.
TWriter::TDefinedValues TWriter::DefinedValues(TPersistent* Instance) {
    rtl::TMemoryStream unused;
    TWriter capture(unused);
    capture.FRoot = FRootAncestor;
    TDefinedValues values;
    capture.FCapture = &values;
    Instance->DefineProperties(&capture);
    return values;
}

void TWriter::DefineProperty(const std::string& Name, const std::function<void(TReader&)>&,
                             const std::function<void(TWriter&)>& WriteData, bool HasData) {
    // A property reporting no data is neither captured nor written, so a reader never sees it.
    if (!HasData || !WriteData) return;
    const std::string value = ValueBytes(WriteData);
    if (FCapture) {
        (*FCapture)[Name] = value;
        return;
    }
    // A defined value whose bytes equal the ancestor's value of the same name is left out of a
    // descendant's stream.
    if (FAncestorDefined) {
        auto same = FAncestorDefined->find(Name);
        if (same != FAncestorDefined->end() && same->second == value) return;
    }
    // The path prefix puts a sub-object's defined property under its dotted name. The value is
    // already encoded, so its bytes are copied as they are.
    FWriter.WriteStr(FPropPath + Name);
    FStream.Write(value.data(), std::int64_t(value.size()));
}

void TWriter::DefineBinaryProperty(const std::string& Name, const std::function<void(rtl::TStream&)>&,
                                   const std::function<void(rtl::TStream&)>& WriteData, bool HasData) {
    if (!HasData || !WriteData) return;
    rtl::TMemoryStream data;
    // The callback fills a memory stream. Its whole contents become the value, compared and
    // captured the same way as in DefineProperty.
    WriteData(data);
    std::string bytes(static_cast<const char*>(data.Memory()), std::size_t(data.Size()));
    if (FCapture) {
        (*FCapture)[Name] = bytes;
        return;
    }
    if (FAncestorDefined) {
        auto same = FAncestorDefined->find(Name);
        if (same != FAncestorDefined->end() && same->second == bytes) return;
    }
    FWriter.WriteStr(FPropPath + Name);
    FWriter.WriteBinary(bytes.data(), bytes.size());
}

void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo& Prop, TPersistent* Ancestor) {
    // A property whose stored predicate returns false is skipped before any comparison.
    if (Prop.StoredProc && !Prop.StoredProc(Instance)) return;
    const std::string name = FPropPath + Prop.Name;
    switch (Prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Char:
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
    case TPropKind::Set: {
        std::int64_t v = Prop.GetOrd(Instance);
        // Against an ancestor its value counts, not the default: the ancestor's form set it.
        if (Ancestor ? Prop.GetOrd(Ancestor) == v : Prop.DefaultValue && *Prop.DefaultValue == v) return;
        FWriter.WriteStr(name);
        if (Prop.Kind == TPropKind::Boolean) {
            FWriter.WriteBoolean(v != 0);
        } else if (Prop.Kind == TPropKind::Char) {
            FWriter.WriteString(std::string(1, static_cast<char>(v)));
        } else if (Prop.Kind == TPropKind::Enumeration) {
            // An ordinal outside the name list throws rather than write a name the reader could
            // not match.
            if (v < 0 || v >= std::int64_t(Prop.Names.size()))
                throw rtl::EWriteError("Invalid value of property " + name);
            FWriter.WriteIdent(Prop.Names[std::size_t(v)]);
        } else if (Prop.Kind == TPropKind::Set) {
            std::vector<std::string> elements;
            // Only the first 64 names can map to bits of the 64-bit value. Example: 5 with
            // Font.Style's names writes [fsBold, fsUnderline].
            for (std::size_t i = 0; i < Prop.Names.size() && i < 64; ++i)
                if (v & (std::int64_t{1} << i)) elements.push_back(Prop.Names[i]);
            FWriter.WriteSet(elements);
        } else {
            std::string ident;
            // An integer with a name mapping, such as a colour, is written as that identifier.
            // Otherwise the number itself is written.
            if (Prop.IntToIdent && Prop.IntToIdent(v, ident))
                FWriter.WriteIdent(ident);
            else
                FWriter.WriteInteger(v);
        }
        break;
    }
    case TPropKind::Component: {
        TComponent* c = Prop.GetComponent(Instance);
        // Only the root and what it owns can be named in its stream.
        if (!c || !FRoot || (c != FRoot && c->Owner() != FRoot) || c->Name().empty()) return;
        if (Ancestor) {
            // The ancestor's root stands for this root.
            TComponent* a = Prop.GetComponent(Ancestor);
            // A reference to the ancestor's own root matches a reference to this root. Any other
            // reference matches by component name, compared case-sensitively here.
            if (a && (a == FRootAncestor ? c == FRoot : a->Name() == c->Name())) return;
        }
        FWriter.WriteStr(name);
        FWriter.WriteIdent(c->Name());
        break;
    }
    case TPropKind::Method: {
        std::string handler = Prop.GetMethodName(Instance);
        // An empty handler name is never written, so an unassigned event takes no room in the
        // stream.
        if (handler.empty() || (Ancestor && Prop.GetMethodName(Ancestor) == handler)) return;
        FWriter.WriteStr(name);
        FWriter.WriteIdent(handler);
        break;
    }
    case TPropKind::String: {
        std::string s = Prop.GetStr(Instance);
        // With an ancestor, a string is written whenever it differs, even when empty. A descendant
        // that clears an inherited caption therefore stores "".
        if (Ancestor ? Prop.GetStr(Ancestor) == s : s.empty()) return;
        FWriter.WriteStr(name);
        FWriter.WriteString(s);
        break;
    }
    case TPropKind::Class: {
        // The ancestor's first: a string list's storage is one object, bound to the list last asked for.
        TPersistent* ancestorSub = Ancestor ? Prop.GetObject(Ancestor) : nullptr;
        TDefinedValues ancestorDefined;
        // Components and collections get no captured values. Those are handled by their own
        // comparisons below.
        if (ancestorSub && !dynamic_cast<TComponent*>(ancestorSub) && !dynamic_cast<TCollection*>(ancestorSub))
            ancestorDefined = DefinedValues(ancestorSub);
        TPersistent* sub = Prop.GetObject(Instance);
        // A component is stored by itself, not inside the one that refers to it.
        if (!sub || dynamic_cast<TComponent*>(sub)) return;
        // The two collections are encoded whole under the same name and compared byte for byte.
        // Any difference writes the entire collection, never single items.
        if (auto* collection = dynamic_cast<TCollection*>(sub)) {
            if (auto* same = dynamic_cast<TCollection*>(ancestorSub)) {
                auto items = [this, &name](TCollection* c) {
                    return ValueBytes([&](TWriter& w) { w.WriteCollection(name, c); });
                };
                if (items(same) == items(collection)) return;
            }
            WriteCollection(name, collection);
            return;
        }
        // The sub-object's values go out under dotted names such as "Font.Style". The path is
        // restored after the sub-object's values are written.
        rtl::TScopeExit restore([this, saved = FPropPath] { FPropPath = saved; });
        FPropPath = name + ".";
        WriteObjectProperties(sub, ancestorSub, ancestorSub ? &ancestorDefined : nullptr);
        break;
    }
    }
}

void TWriter::WriteCollection(const std::string& Name, TCollection* Collection) {
    FWriter.WriteStr(Name);
    // The layout is the name, the collection tag, one list per item holding its properties, and a
    // closing end marker. No order integer is written before an item, and ReadCollection accepts
    // its absence.
    FWriter.WriteValue(rtl::vaCollection);
    // An item's properties go under their own names, not under the collection's.
    {
        rtl::TScopeExit restore([this, saved = FPropPath] { FPropPath = saved; });
        FPropPath.clear();
        for (int i = 0; i < Collection->Count(); ++i) {
            FWriter.WriteValue(rtl::vaList);
            WriteObjectProperties(Collection->Items(i));
            FWriter.WriteListEnd();
        }
    }
    FWriter.WriteListEnd();
}

void TWriter::WriteObjectProperties(TPersistent* Instance, TPersistent* Ancestor,
                                    const TDefinedValues* AncestorDefined) {
    // The events after the values, so that reading sets every value before a handler is bound.
    std::vector<const TPropInfo*> props = GetPropList(RegisteredClassOf(Instance));
    for (const TPropInfo* p : props)
        if (p->Kind != TPropKind::Method) WriteProperty(Instance, *p, Ancestor);
    for (const TPropInfo* p : props)
        if (p->Kind == TPropKind::Method) WriteProperty(Instance, *p, Ancestor);
    // FAncestorDefined applies only to this object's own DefineProperties. Nested objects written
    // above are not affected, and the caller's value comes back on exit.
    rtl::TScopeExit restore([this, saved = FAncestorDefined] { FAncestorDefined = saved; });
    FAncestorDefined = AncestorDefined;
    Instance->DefineProperties(this);
}

void TWriter::WriteProperties(TPersistent* Instance) {
    // Clears any leftover path so the values are written under their plain names.
    FPropPath.clear();
    WriteObjectProperties(Instance);
}

void TWriter::WriteComponent(TComponent* Component) {
    // In a descendant, a component its ancestor has too is the ancestor's, changed.
    TComponent* ancestor = nullptr;
    // The root maps to the ancestor root. Any other component maps to the ancestor's component of
    // the same name, and an unnamed one maps to nothing.
    if (FRootAncestor)
        ancestor = Component == FRoot          ? FRootAncestor
                   : Component->Name().empty() ? nullptr
                                               : FRootAncestor->FindComponent(Component->Name());
    Component->FComponentState |= csWriting;
    rtl::TScopeExit written([Component] { Component->FComponentState &= ~TComponentState(csWriting); });
    // The inherited flag tells ReadComponent to find this component in the root rather than make
    // it.
    FWriter.WriteObjectHeader(ancestor ? rtl::ffInherited : 0, 0, Component->ClassName(), Component->Name());
    FPropPath.clear();
    if (ancestor) {
        const TDefinedValues defined = DefinedValues(ancestor);
        WriteObjectProperties(Component, ancestor, &defined);
    } else {
        WriteObjectProperties(Component);
    }
    // The first end marker closes the property list, the second closes the children, matching the
    // two list ends ReadData consumes.
    FWriter.WriteListEnd();
    // The component's GetChildren decides which children are stored and in what order.
    Component->GetChildren([this](TComponent* child) { WriteComponent(child); });
    FWriter.WriteListEnd();
}

void TWriter::WriteRootComponent(TComponent* Root) {
    // FRoot is set before anything is written and cleared on any exit.
    FRoot = Root;
    FWriter.WriteSignature();
    rtl::TScopeExit done([this] { FRoot = nullptr; });
    WriteComponent(Root);
}

void TWriter::WriteDescendent(TComponent* Root, TComponent* Ancestor) {
    // Values are compared against Ancestor for the duration of the write only.
    FRootAncestor = Ancestor;
    rtl::TScopeExit done([this] { FRootAncestor = nullptr; });
    WriteRootComponent(Root);
}

// One object serves every call, and each call rebinds it. A pointer obtained earlier therefore
// describes the list from the latest call.
TStringsStorage* TStringsStorage::For(rtl::TStrings* Strings) {
    // Not thread-local: one with a destructor would keep a library that streamed a list from
    // ever being unloaded. Forms are streamed on the user-interface thread only.
    static TStringsStorage storage;
    storage.FStrings = Strings;
    return &storage;
}

void TStringsStorage::DefineProperties(TFiler* Filer) {
    rtl::TStrings* strings = FStrings;
    // An unbound storage defines nothing. An empty list passes no data, so nothing is written for
    // it.
    if (!strings) return;
    Filer->DefineProperty(
        "Strings",
        [strings](TReader& Reader) {
            // Read whole before the list changes, so a bad value leaves the lines as they were.
            std::vector<std::string> lines;
            Reader.ReadListBegin();
            while (!Reader.EndOfList()) lines.push_back(Reader.ReadString());
            Reader.ReadListEnd();
            rtl::TUpdateGuard update(*strings);
            strings->Clear();
            for (const std::string& line : lines) strings->Add(line);
        },
        [strings](TWriter& Writer) {
            Writer.WriteListBegin();
            for (int i = 0; i < strings->Count(); ++i) Writer.WriteString(strings->Get(i));
            Writer.WriteListEnd();
        },
        strings->Count() > 0);
}

void DefineStrings(TFiler* Filer, const std::string& Name, rtl::TStrings& Strings) {
    // Lines are added to the cleared list as they are read.
    Filer->DefineProperty(
        Name + ".Strings",
        [&Strings](TReader& Reader) {
            rtl::TUpdateGuard update(Strings);
            Strings.Clear();
            Reader.ReadListBegin();
            while (!Reader.EndOfList()) Strings.Add(Reader.ReadString());
            Reader.ReadListEnd();
        },
        [&Strings](TWriter& Writer) {
            Writer.WriteListBegin();
            for (int i = 0; i < Strings.Count(); ++i) Writer.WriteString(Strings.Get(i));
            Writer.WriteListEnd();
        },
        Strings.Count() > 0);
}

void WriteComponentToStream(TComponent* Component, rtl::TStream& Stream) {
    TWriter writer(Stream);
    writer.WriteRootComponent(Component);
}

void WriteDescendentToStream(TComponent* Component, TComponent* Ancestor, rtl::TStream& Stream) {
    TWriter writer(Stream);
    writer.WriteDescendent(Component, Ancestor);
}

// With a null Root, a new root is made from the stream's class and returned for the caller to own.
TComponent* ReadComponentFromStream(rtl::TStream& Stream, TComponent* Root) {
    TReader reader(Stream);
    return reader.ReadRootComponent(Root);
}

namespace {

// A form resource is one at least four bytes long that starts with the binary form signature.
bool IsFormStream(rtl::HRSRC Resource) { return Resource->Size >= 4 && std::memcmp(Resource->Data, "TPF0", 4) == 0; }

} // namespace

bool InitInheritedComponent(TComponent* Root, const void* Caller) {
    // A root that a reader is making from a stream reads no resource of its own. The marker is
    // cleared so later forms of the same type still load.
    if (sReadingRootType && *sReadingRootType == std::type_index(typeid(*Root))) {
        sReadingRootType = nullptr;
        return false;
    }
    // The design flag is consumed on every call, so it affects only one form.
    const bool design = std::exchange(sDesignNextForm, false);
    std::vector<rtl::HRSRC> resources;
    // Resources are read farthest ancestor first, all into the same Root. Each descendant's stream
    // then applies only what differs from its ancestor's stream. No form resource at all returns
    // false.
    for (const std::string& name : ClassesOf(Root)) {
        rtl::HRSRC resource = rtl::FindResource(nullptr, Upper(name), rtl::RT_RCDATA, Caller);
        if (resource && IsFormStream(resource)) resources.push_back(resource);
    }
    if (resources.empty()) return false;
    if (design) Root->SetDesigning(true);
    for (rtl::HRSRC resource : resources) {
        rtl::TMemoryStream stream;
        stream.Write(resource->Data, static_cast<std::int64_t>(resource->Size));
        stream.SetPosition(0);
        TReader reader(stream);
        reader.ReadRootComponent(Root);
    }
    return true;
}

std::vector<std::string> FormResourceNames(const void* Caller) {
    std::vector<std::string> names;
    for (rtl::HRSRC r : rtl::EnumResources(nullptr, rtl::RT_RCDATA, Caller))
        if (r->Name && IsFormStream(r)) names.push_back(r->Name);
    return names;
}

namespace {

std::string AsText(rtl::TStream& Binary) {
    rtl::TMemoryStream text;
    // The conversion always starts from the beginning of the binary stream.
    Binary.SetPosition(0);
    rtl::ObjectBinaryToText(Binary, text);
    return std::string(static_cast<const char*>(text.Memory()), std::size_t(text.Size()));
}

// As a designer makes it: what its OnCreate sets at run time is not the form file's.
TComponent* MakeDesigned(const TClassInfo& Info) {
    sDesignNextForm = true;
    // The guard clears the flag even when construction throws or never consumes it.
    rtl::TScopeExit designed([] { sDesignNextForm = false; });
    return Info.Create(nullptr);
}

bool IsInheritedStream(rtl::TStream& Binary) {
    Binary.SetPosition(0);
    rtl::TBinaryObjectReader reader(Binary);
    reader.ReadSignature();
    int flags = 0;
    std::int64_t childPos = 0;
    // Only the signature and the root header's prefix are read, which is enough for its flags.
    reader.ReadPrefix(flags, childPos);
    return (flags & rtl::ffInherited) != 0;
}

// Example: Want "a\nbc\n" and Have "a\nbd\n" first differ at index 3. Searching back from index 2
// finds '\n' at 1, so the line starts at 2 and ends at the '\n' at 4. The result is "bc" against
// "bd".
std::string FirstDifference(const std::string& Want, const std::string& Have) {
    std::size_t at = 0;
    while (at < Want.size() && at < Have.size() && Want[at] == Have[at]) ++at;
    auto lineAt = [at](const std::string& s) {
        std::size_t begin = s.rfind('\n', at ? at - 1 : 0);
        begin = begin == std::string::npos || at == 0 ? 0 : begin + 1;
        std::size_t end = s.find_first_of("\r\n", at);
        return s.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    };
    return "form file has \"" + lineAt(Want) + "\", the form writes \"" + lineAt(Have) + "\"";
}

} // namespace

// Each form resource is compared with what its class, made as a designer makes it, writes back.
// Both sides are compared as text.
std::vector<std::string> FormResourceMismatches(const void* Caller) {
    std::vector<std::string> problems;
    for (const std::string& name : FormResourceNames(Caller)) {
        try {
            rtl::HRSRC resource = rtl::FindResource(nullptr, name, rtl::RT_RCDATA, Caller);
            rtl::TMemoryStream stored;
            stored.Write(resource->Data, static_cast<std::int64_t>(resource->Size));
            const std::string want = AsText(stored);
            const TClassInfo* info = GetClass(name);
            if (!info || !info->Create) {
                problems.push_back(name + ": no form class of that name is registered");
                continue;
            }
            std::unique_ptr<TComponent> form(MakeDesigned(*info));
            // An inherited form file lists what differs from a form of its parent class.
            std::unique_ptr<TComponent> ancestor;
            // An inherited stream is checked by writing the new form against a fresh form of the
            // parent class.
            if (IsInheritedStream(stored)) {
                const TClassInfo* parent = GetClass(info->Parent);
                if (!parent || !parent->Create) {
                    problems.push_back(name + ": an inherited form whose parent class " + info->Parent +
                                       " is not a registered form class");
                    continue;
                }
                ancestor.reset(MakeDesigned(*parent));
            }
            rtl::TMemoryStream written;
            if (ancestor)
                WriteDescendentToStream(form.get(), ancestor.get(), written);
            else
                WriteComponentToStream(form.get(), written);
            const std::string have = AsText(written);
            if (have != want) problems.push_back(name + ": " + FirstDifference(want, have));
        } catch (const std::exception& e) {
            // Each form's failure is recorded under its name, and the remaining forms are still
            // checked.
            problems.push_back(name + ": " + e.what());
        }
    }
    return problems;
}

namespace {

// The text a control shows: '&' marks the accelerator, "&&" stands for one '&'.
std::string ShownText(const std::string& Caption, bool Accel) {
    // Example: "Save && &Exit" shows as "Save & Exit". A trailing lone '&' is dropped.
    if (!Accel) return Caption;
    std::string out;
    for (std::size_t i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == '&' && i + 1 < Caption.size())
            ++i;
        else if (Caption[i] == '&')
            continue;
        out += Caption[i];
    }
    return out;
}

int TextWidth(TControl* Control, const std::string& Text) {
    // The control's font is selected into a screen DC, and the previous font is restored before
    // the DC is released.
    win::HDC dc = win::GetDC(nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, Control->Font()->Handle());
    win::SIZE size{};
    win::GetTextExtentPoint32(dc, Text.data(), int(Text.size()), &size);
    win::SelectObject(dc, old);
    win::ReleaseDC(nullptr, dc);
    return size.cx;
}

void CheckLayout(TWinControl* Parent, const std::string& Form, std::vector<std::string>& Problems) {
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        if (!c->Visible()) continue;
        const std::string where = Form + "." + c->Name();
        // The room a caption has where the control does not size itself.
        int text = 0, room = -1;
        if (auto* label = dynamic_cast<TLabel*>(c)) {
            // A word-wrapped label is left out, since its text may take more lines than one.
            if (label->WordWrap()) continue;
            text = TextWidth(c, ShownText(c->Caption(), label->ShowAccelChar()));
            room = c->Width();
            // The ink of the label, where it stands in its box.
            int left = c->Left();
            // Example: Left 10, Width 100, text 60 puts the ink at 50 when right-justified and at
            // 30 when centred. The ink is never wider than the label.
            if (label->Alignment() == TAlignment::taRightJustify)
                left = c->Left() + c->Width() - text;
            else if (label->Alignment() == TAlignment::taCenter)
                left = c->Left() + (c->Width() - text) / 2;
            const TRect ink = Rect(left, c->Top(), left + std::min(text, c->Width()), c->Top() + c->Height());
            for (int j = 0; j < Parent->ControlCount(); ++j) {
                auto* other = dynamic_cast<TWinControl*>(Parent->Controls(j));
                if (!other || !other->Visible()) continue;
                const TRect r = other->BoundsRect();
                // Only windowed siblings are tested, and edges that merely touch do not count as
                // covering.
                if (ink.left < r.right && r.left < ink.right && ink.top < r.bottom && r.top < ink.bottom)
                    Problems.push_back(where + ": \"" + c->Caption() + "\" is covered by " + other->Name());
            }
        } else if (auto* bit = dynamic_cast<TBitBtn*>(c)) {
            text = TextWidth(c, ShownText(c->Caption(), true));
            int glyph = 0;
            const bool beside =
                bit->Layout() == TButtonLayout::blGlyphLeft || bit->Layout() == TButtonLayout::blGlyphRight;
            if (TBitmap* g = bit->Glyph(); beside && g && !g->Empty())
                glyph = g->Width() / std::max(1, bit->NumGlyphs()) + std::max(0, bit->Spacing());
            room = c->Width() - 4 - glyph;
        } else if (dynamic_cast<TButton*>(c)) {
            text = TextWidth(c, ShownText(c->Caption(), true));
            room = c->Width() - 4;
        } else if (dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c)) {
            text = TextWidth(c, ShownText(c->Caption(), true));
            room = c->Width() - 17;
        } else if (dynamic_cast<TGroupBox*>(c)) {
            text = TextWidth(c, ShownText(c->Caption(), true));
            room = c->Width() - 16;
        }
        // Room stays -1 for controls of no listed kind, so their captions are never reported.
        if (room >= 0 && text > room)
            Problems.push_back(where + ": \"" + c->Caption() + "\" is " + std::to_string(text) +
                               " wide, its control has room for " + std::to_string(room));
        // Windowed children are checked in turn, under the same form name.
        if (auto* w = dynamic_cast<TWinControl*>(c)) CheckLayout(w, Form, Problems);
    }
}

} // namespace

std::vector<std::string> FormLayoutProblems(const void* Caller) {
    std::vector<std::string> problems;
    for (const std::string& name : FormResourceNames(Caller)) {
        const TClassInfo* info = GetClass(name);
        // Resources without a registered creatable class are skipped here. FormResourceMismatches
        // reports those.
        if (!info || !info->Create) continue;
        try {
            std::unique_ptr<TComponent> made(MakeDesigned(*info));
            if (auto* form = dynamic_cast<TWinControl*>(made.get())) CheckLayout(form, name, problems);
        } catch (const std::exception& e) {
            problems.push_back(name + ": " + e.what());
        }
    }
    return problems;
}

} // namespace vcl
