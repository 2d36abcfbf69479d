// Components written to and read from the binary object format.
#include "vcl/Streaming.h"

#include "vcl/Graphics.h"

#include "rtl/FormFiles.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// Streamed by name, in the order given to EnumProperty, so stCircle is index 0, which is the
// registered default.
enum class TShape { stCircle, stSquare, stTriangle };

// A component with a property of each kind, a defined and a binary property, an obsolete one
// that is read and dropped, and children that are the components it was read under.
class TStreamWidget : public TComponent {
public:
    explicit TStreamWidget(TComponent* AOwner) : TComponent(AOwner) {}

    int Count() const { return FCount; }
    void SetCount(int Value) { FCount = Value; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    TShape Shape() const { return FShape; }
    void SetShape(TShape Value) { FShape = Value; }
    char Mark() const { return FMark; }
    void SetMark(char Value) { FMark = Value; }
    unsigned Options() const { return FOptions; }
    void SetOptions(unsigned Value) { FOptions = Value; }
    TFont* Font() const { return FFont.get(); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value) { FParentFont = Value; }

    // Not a registered property: DefineProperties writes it as "Secret", and only when it is not
    // empty.
    std::string Secret;
    // Raw bytes, written through DefineBinaryProperty; the text form shows them as hex, for
    // example 0100FF.
    std::string Blob;
    // The component this one nests under in the stream, which is separate from its owner; the
    // reader sets it through SetParentComponent, and GetChildren uses it to choose what is written
    // inside this component.
    TComponent* Parent = nullptr;
    std::vector<std::string> LoadedLog; // on the root: who ran Loaded and whether still loading
    // Set when SetParentComponent is called during a read; the round-trip test expects it on a
    // nested child.
    bool ReadingSeen = false;

    // Every widget is owned by the root, however deep it nests, so the children of any widget are
    // found by scanning the root's components for those whose Parent is this one. In Sample, Inner
    // is owned by Panel1 but is written inside Child1.
    void GetChildren(const std::function<void(TComponent*)>& Proc) const override {
        TComponent* root = Owner() ? Owner() : const_cast<TStreamWidget*>(this);
        for (int i = 0; i < root->ComponentCount(); ++i) {
            auto* w = dynamic_cast<TStreamWidget*>(root->Components(i));
            if (w && w->Parent == this) Proc(w);
        }
    }
    // The reader calls this with the component being read around the new one; the csReading flag
    // is recorded to show it is still set at that point.
    void SetParentComponent(TComponent* Value) override {
        Parent = Value;
        ReadingSeen = ComponentState() & csReading;
    }
    // Each widget logs into the root's list, and IsLoading tells whether csLoading is still set;
    // the round-trip test expects every entry to read "loading", so Loaded runs for all of them
    // before any flag is cleared.
    void Loaded() override {
        auto* root = dynamic_cast<TStreamWidget*>(Owner() ? Owner() : this);
        root->LoadedLog.push_back(Name() + (IsLoading() ? " loading" : " done"));
        TComponent::Loaded();
    }

protected:
    // The last argument decides whether the value is written, so Secret and Blob appear only when
    // not empty. Margin has no writer and false, so a stored Margin is read and discarded and
    // never written back.
    void DefineProperties(TFiler* Filer) override {
        Filer->DefineProperty(
            "Secret", [this](TReader& r) { Secret = r.ReadString(); }, [this](TWriter& w) { w.WriteString(Secret); },
            !Secret.empty());
        Filer->DefineBinaryProperty(
            "Blob",
            [this](rtl::TStream& s) {
                // The stream holds only this property's bytes, so its size is the blob's length: 3
                // in Sample.
                Blob.assign(static_cast<std::size_t>(s.Size()), '\0');
                s.Read(Blob.data(), s.Size());
            },
            [this](rtl::TStream& s) { s.Write(Blob.data(), static_cast<std::int64_t>(Blob.size())); }, !Blob.empty());
        Filer->DefineProperty(
            "Margin", [](TReader& r) { r.ReadInteger(); }, nullptr, false);
    }

private:
    int FCount = 0;
    std::string FCaption;
    bool FEnabled = true;
    TShape FShape = TShape::stCircle;
    char FMark = '*';
    // Bit 0 is opOne, bit 1 opTwo and bit 2 opThree, following the names given at registration, so
    // 1 | 4 is [opOne, opThree] and SetOptions(2) is written as [opTwo]. This must match the
    // registered default, or a fresh widget would write Options.
    unsigned FOptions = 1 | 4;
    std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
    bool FParentFont = true;
};

// Inherits the widget's properties and adds one.
class TStreamPanel : public TStreamWidget {
public:
    explicit TStreamPanel(TComponent* AOwner) : TStreamWidget(AOwner) {}
    int Depth() const { return FDepth; }
    void SetDepth(int Value) { FDepth = Value; }

private:
    int FDepth = 3;
};

// SetUp calls this before every test, so registering the same class under the same name again is
// accepted; the last test shows a different class is refused a name that is taken. The Font is
// stored only while ParentFont is false, however the font was changed.
void RegisterTestClasses() {
    RegisterClass<TStreamWidget>(
        "TStreamWidget", "",
        {
            IntegerProperty<TStreamWidget>("Count", &TStreamWidget::Count, &TStreamWidget::SetCount).WithDefault(0),
            StringProperty<TStreamWidget>("Caption", &TStreamWidget::Caption, &TStreamWidget::SetCaption),
            BooleanProperty<TStreamWidget>("Enabled", &TStreamWidget::Enabled, &TStreamWidget::SetEnabled)
                .WithDefault(1),
            EnumProperty<TStreamWidget>("Shape", &TStreamWidget::Shape, &TStreamWidget::SetShape,
                                        {"stCircle", "stSquare", "stTriangle"})
                .WithDefault(0),
            CharProperty<TStreamWidget>("Mark", &TStreamWidget::Mark, &TStreamWidget::SetMark).WithDefault('*'),
            SetProperty<TStreamWidget>("Options", &TStreamWidget::Options, &TStreamWidget::SetOptions,
                                       {"opOne", "opTwo", "opThree"})
                .WithDefault(1 | 4),
            ClassProperty<TStreamWidget>("Font", &TStreamWidget::Font).StoredWhen([](TPersistent* p) {
                return !static_cast<TStreamWidget*>(p)->ParentFont();
            }),
            BooleanProperty<TStreamWidget>("ParentFont", &TStreamWidget::ParentFont, &TStreamWidget::SetParentFont)
                .WithDefault(1),
        });
    // "TStreamWidget" as parent name gives the panel every widget property before its own Depth.
    RegisterClass<TStreamPanel>(
        "TStreamPanel", "TStreamWidget",
        {
            IntegerProperty<TStreamPanel>("Depth", &TStreamPanel::Depth, &TStreamPanel::SetDepth).WithDefault(3),
        });
}

class Streaming : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestClasses(); }

    static std::string Bytes(rtl::TMemoryStream& s) {
        std::string out(static_cast<std::size_t>(s.Size()), '\0');
        // Rewinds before reading, so a stream just written can be read whole from its start.
        s.SetPosition(0);
        s.Read(out.data(), s.Size());
        return out;
    }
    static void Load(rtl::TMemoryStream& s, const std::string& bytes) {
        // Clearing first lets one stream be reused with shorter content, as the test that reads
        // twice into a given root does; the final rewind makes the reader start at the signature.
        s.SetSize(0);
        s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        s.SetPosition(0);
    }
    static std::string ToText(const std::string& binary) {
        rtl::TMemoryStream in, out;
        Load(in, binary);
        rtl::ObjectBinaryToText(in, out);
        return Bytes(out);
    }
    static std::string ToBinary(const std::string& text) {
        rtl::TMemoryStream in, out;
        Load(in, text);
        rtl::ObjectTextToBinary(in, out);
        return Bytes(out);
    }
    static std::string Write(TComponent* c) {
        rtl::TMemoryStream s;
        WriteComponentToStream(c, s);
        return Bytes(s);
    }
    // With a null root the reader creates the root from the class named in the stream; the
    // unique_ptr owns it, and it owns the children.
    static std::unique_ptr<TComponent> Read(const std::string& binary) {
        rtl::TMemoryStream s;
        Load(s, binary);
        return std::unique_ptr<TComponent>(ReadComponentFromStream(s, nullptr));
    }

    // A panel with every property off its default, a defined and a binary property, and
    // children two levels deep.
    static std::unique_ptr<TStreamPanel> Sample() {
        auto root = std::make_unique<TStreamPanel>(nullptr);
        root->SetName("Panel1");
        // -70000 needs more than 16 bits, and "It's" shows a quote, which the text form doubles.
        root->SetCount(-70000);
        root->SetCaption("It's");
        root->SetEnabled(false);
        root->SetShape(TShape::stTriangle);
        // A byte above 0x7F, to check that a Mark character passes unchanged.
        root->SetMark('\xE9');
        root->SetOptions(2);
        root->SetParentFont(false);
        root->Font()->SetName("Arial");
        // 0x123456 is 1193046 in decimal, as the text form shows it.
        root->Font()->SetColor(0x123456);
        root->Font()->SetStyle(fsBold | fsStrikeOut);
        root->SetDepth(9);
        root->Secret = "hidden";
        root->Blob = std::string("\x01\x00\xFF", 3);
        // All three children are owned by root; only the Parent assignments make Inner nest inside
        // Child1.
        auto* a = new TStreamWidget(root.get());
        a->SetName("Child1");
        a->Parent = root.get();
        a->SetCount(5);
        a->SetParentFont(false);
        // A named colour, which the text form writes by its name, clBtnFace.
        a->Font()->SetColor(clBtnFace);
        auto* b = new TStreamPanel(root.get());
        b->SetName("Inner");
        b->Parent = a;
        auto* c = new TStreamWidget(root.get());
        c->SetName("Child2");
        c->Parent = root.get();
        return root;
    }
};

TEST_F(Streaming, TextFormShowsStoredPropertiesDefinedDataAndChildren) {
    auto root = Sample();
    // Properties come in registration order, inherited ones before Depth, then the defined Secret
    // and Blob, then the children. Font.Height appears although it was never set, because the
    // whole font is stored once ParentFont is false.
    EXPECT_EQ(ToText(Write(root.get())), "object Panel1: TStreamPanel\r\n"
                                         "  Count = -70000\r\n"
                                         "  Caption = 'It''s'\r\n"
                                         "  Enabled = False\r\n"
                                         "  Shape = stTriangle\r\n"
                                         "  Mark = '\xE9'\r\n"
                                         "  Options = [opTwo]\r\n"
                                         "  Font.Color = 1193046\r\n"
                                         "  Font.Height = -11\r\n"
                                         "  Font.Name = 'Arial'\r\n"
                                         "  Font.Style = [fsBold, fsStrikeOut]\r\n"
                                         "  ParentFont = False\r\n"
                                         "  Depth = 9\r\n"
                                         "  Secret = 'hidden'\r\n"
                                         "  Blob = {\r\n"
                                         "    0100FF}\r\n"
                                         "  object Child1: TStreamWidget\r\n"
                                         "    Count = 5\r\n"
                                         "    Font.Color = clBtnFace\r\n"
                                         "    Font.Height = -11\r\n"
                                         "    Font.Name = 'MS Sans Serif'\r\n"
                                         "    Font.Style = []\r\n"
                                         "    ParentFont = False\r\n"
                                         "    object Inner: TStreamPanel\r\n"
                                         "    end\r\n"
                                         "  end\r\n"
                                         "  object Child2: TStreamWidget\r\n"
                                         "  end\r\n"
                                         "end\r\n");
}

TEST_F(Streaming, DefaultsAndUnstoredPropertiesAreLeftOut) {
    TStreamPanel plain(nullptr);
    // An unnamed component is written with its class name alone, and a fresh panel stores nothing.
    EXPECT_EQ(ToText(Write(&plain)), "object TStreamPanel\r\nend\r\n");
    // The font is not stored while the parent's is used, however it was changed.
    plain.Font()->SetName("Courier New");
    plain.SetOptions(0);
    EXPECT_EQ(ToText(Write(&plain)), "object TStreamPanel\r\n  Options = []\r\nend\r\n");
}

TEST_F(Streaming, RoundTripGivesBackEveryValueAndRunsLoadedAfterReading) {
    auto original = Sample();
    std::string binary = Write(original.get());
    auto read = Read(binary);
    auto* root = dynamic_cast<TStreamPanel*>(read.get());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Panel1");
    EXPECT_EQ(root->Count(), -70000);
    EXPECT_EQ(root->Caption(), "It's");
    EXPECT_FALSE(root->Enabled());
    EXPECT_EQ(root->Shape(), TShape::stTriangle);
    EXPECT_EQ(root->Mark(), '\xE9');
    EXPECT_EQ(root->Options(), 2u);
    EXPECT_FALSE(root->ParentFont());
    EXPECT_EQ(root->Font()->Name(), "Arial");
    EXPECT_EQ(root->Font()->Style(), unsigned(fsBold | fsStrikeOut));
    EXPECT_EQ(root->Depth(), 9);
    EXPECT_EQ(root->Secret, "hidden");
    EXPECT_EQ(root->Blob, std::string("\x01\x00\xFF", 3));

    // Inner counts among the root's three components, not Child1's, because ownership is restored
    // along with the nesting.
    ASSERT_EQ(root->ComponentCount(), 3);
    auto* child1 = dynamic_cast<TStreamWidget*>(root->FindComponent("Child1"));
    auto* inner = dynamic_cast<TStreamPanel*>(root->FindComponent("Inner"));
    ASSERT_TRUE(child1 && inner);
    EXPECT_EQ(child1->Parent, root);
    EXPECT_EQ(inner->Parent, child1);
    EXPECT_EQ(child1->Count(), 5);
    EXPECT_EQ(child1->Font()->Color(), clBtnFace);
    EXPECT_EQ(root->Font()->Color(), 0x123456);
    EXPECT_TRUE(inner->ReadingSeen);
    // The root's Loaded comes first, then the children in the order they were written, each still
    // loading.
    EXPECT_EQ(root->LoadedLog,
              (std::vector<std::string>{"Panel1 loading", "Child1 loading", "Inner loading", "Child2 loading"}));
    // After the read returns, no component keeps csLoading or csReading.
    for (int i = 0; i < root->ComponentCount(); ++i)
        EXPECT_EQ(root->Components(i)->ComponentState() & (csLoading | csReading), 0u);

    // Written again, the copy gives the same bytes.
    EXPECT_EQ(Write(root), binary);
}

TEST_F(Streaming, ReadingIntoAGivenRootUpdatesComponentsItAlreadyHas) {
    TStreamWidget root(nullptr);
    auto* existing = new TStreamWidget(&root);
    existing->SetName("Child1");
    rtl::TMemoryStream s;
    // "inherited" tells the reader to update the root's existing Child1 instead of creating one;
    // the root takes the stream's name, Form1.
    Load(s, ToBinary("object Form1: TStreamWidget\n  Count = 2\n"
                     "  inherited Child1: TStreamWidget\n    Caption = 'kept'\n  end\n"
                     "  object Child2: TStreamWidget\n  end\nend\n"));
    EXPECT_EQ(ReadComponentFromStream(s, &root), &root);
    EXPECT_EQ(root.Name(), "Form1");
    EXPECT_EQ(root.Count(), 2);
    ASSERT_EQ(root.ComponentCount(), 2);
    // The existing component keeps index 0, and Child2 is appended after it.
    EXPECT_EQ(root.Components(0), existing);
    EXPECT_EQ(existing->Caption(), "kept");
    // Parent was never set on this component before, so the reader also calls SetParentComponent
    // on components it updates.
    EXPECT_EQ(existing->Parent, &root);
    EXPECT_EQ(root.Components(1)->Name(), "Child2");

    // A child not marked inherited is a new one and may not take a name in use.
    Load(s, ToBinary("object Form1: TStreamWidget\n  object Child1: TStreamWidget\n  end\nend\n"));
    EXPECT_THROW(ReadComponentFromStream(s, &root), EComponentError);
    // The failed read leaves the root's two components as they were.
    EXPECT_EQ(root.ComponentCount(), 2);
}

TEST_F(Streaming, ObsoletePropertyIsReadAndDropped) {
    auto read = Read(ToBinary("object TStreamWidget\n  Margin = 4\n  Count = 1\nend\n"));
    auto* w = dynamic_cast<TStreamWidget*>(read.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Count(), 1);
    // Margin was read and dropped, so it does not come back when the widget is written again.
    EXPECT_EQ(ToText(Write(w)), "object TStreamWidget\r\n  Count = 1\r\nend\r\n");
}

TEST_F(Streaming, BadPropertiesAndClassesAreReportedAndWhatWasMadeIsFreed) {
    struct Case {
        const char* body;
        const char* message;
        bool classError;
    } cases[] = {
        {"  Bogus = 1\n", "Property Bogus does not exist", false},
        {"  Font.Bogus = 1\n", "Property Font.Bogus does not exist", false},
        {"  Nothing.Count = 1\n", "Property Nothing.Count does not exist", false},
        {"  Count = 'x'\n", "Invalid property value", false},
        {"  Caption = 12\n", "Invalid property value", false},
        {"  Enabled = stCircle\n", "Invalid property value", false},
        {"  Shape = stOval\n", "Invalid property value", false},
        {"  Options = [opFour]\n", "Invalid property value", false},
        {"  Mark = 'ab'\n", "Invalid property value", false},
        {"  Font.Color = clNoSuchColour\n", "Invalid property value", false},
        {"  Font = 3\n", "Invalid property value", false},
        {"  Secret = 3\n", "Invalid property value", false},
        {"  Blob = 'text'\n", "Invalid property value", false},
        {"  object X: TNoSuchClass\n  end\n", "Class TNoSuchClass not found", true},
        {"  inherited X: TStreamWidget\n  end\n", "Ancestor for 'X' not found", false},
    };
    // Each bad body is placed in B after A has been read; whatever the error, A and B must be
    // freed, leaving the root with only "Own" and without loading or reading flags.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Components read before the failure go again; the given root keeps what it had.
        std::string text = std::string("object Form1: TStreamWidget\n  object A: TStreamWidget\n  end\n") +
                           "  object B: TStreamWidget\n  " + c.body + "  end\nend\n";
        TStreamWidget root(nullptr);
        auto* own = new TStreamWidget(&root);
        own->SetName("Own");
        rtl::TMemoryStream s;
        Load(s, ToBinary(text));
        try {
            ReadComponentFromStream(s, &root);
            ADD_FAILURE() << "no error";
        } catch (const EClassNotFound& e) {
            EXPECT_TRUE(c.classError);
            EXPECT_STREQ(e.what(), c.message);
        } catch (const rtl::EReadError& e) {
            EXPECT_FALSE(c.classError);
            EXPECT_STREQ(e.what(), c.message);
        }
        ASSERT_EQ(root.ComponentCount(), 1);
        EXPECT_EQ(root.Components(0), own);
        EXPECT_FALSE(root.ComponentState() & (csLoading | csReading));
    }
    // A root made from an unknown class.
    try {
        // Here the unknown class is the root's own, so nothing exists yet to keep.
        Read(ToBinary("object X: TNoSuchClass\nend\n"));
        ADD_FAILURE() << "no error";
    } catch (const EClassNotFound& e) {
        EXPECT_STREQ(e.what(), "Class TNoSuchClass not found");
    }
}

TEST_F(Streaming, TruncatedOrCorruptStreamsRaiseReadErrors) {
    std::string good = Write(Sample().get());
    // Every proper prefix of a valid stream, the empty one included, must raise EReadError.
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(Read(good.substr(0, n)), rtl::EReadError);
    }
    // An unknown value type where a property's value starts.
    std::string text = ToBinary("object TStreamWidget\n  Count = 1\nend\n");
    // Adding 5, the length of "Count", lands on the value-type tag that follows the name; it holds
    // vaInt8 for the value 1, and 0x7F is put in its place as an unknown tag.
    std::size_t at = text.find("Count") + 5;
    ASSERT_EQ(text[at], char(rtl::vaInt8));
    text[at] = char(0x7F);
    EXPECT_THROW(Read(text), rtl::EReadError);
    // Four bytes that are not a valid stream are refused too.
    EXPECT_THROW(Read("XPF0"), rtl::EReadError);

    // Children nested far deeper than any form.
    rtl::TMemoryStream deep;
    rtl::TBinaryObjectWriter w(deep);
    w.WriteSignature();
    // Each header is followed by one list end that closes its empty property list, so the next
    // header starts a child of it; the 1000 list ends after the loop close those child lists.
    for (int i = 0; i < 1000; ++i) {
        w.WriteObjectHeader(0, 0, "TStreamWidget", "");
        w.WriteListEnd();
    }
    for (int i = 0; i < 1000; ++i) w.WriteListEnd();
    try {
        Read(Bytes(deep));
        ADD_FAILURE() << "no error";
    } catch (const rtl::EReadError& e) {
        EXPECT_NE(std::string(e.what()).find("nested too deeply"), std::string::npos) << e.what();
    }
}

TEST_F(Streaming, RegistryKnowsInheritedPropertiesAndRefusesATakenName) {
    // Property lookup ignores case, as "caption" shows, and includes the properties of parent
    // classes; Depth exists only on the panel.
    EXPECT_NE(GetPropInfo("TStreamPanel", "caption"), nullptr);
    EXPECT_NE(GetPropInfo("TStreamPanel", "Depth"), nullptr);
    EXPECT_EQ(GetPropInfo("TStreamWidget", "Depth"), nullptr);
    EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
    // FindClass ignores case as well and throws EClassNotFound where GetClass returns nullptr.
    EXPECT_EQ(FindClass("tstreampanel").Name, "TStreamPanel");
    EXPECT_THROW(FindClass("TNoSuchClass"), EClassNotFound);
    // Registering a different class under a name that is taken throws EFilerError.
    EXPECT_THROW(RegisterClass<TStreamPanel>("TStreamWidget", ""), EFilerError);
}

} // namespace
