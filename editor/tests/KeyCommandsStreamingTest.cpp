// The processor's tables stored with a form and read back.
#include "editor/KeyCommands.h"

#include "vcl/Streaming.h"

#include "rtl/FormFiles.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace editor;

namespace {

// A component that stores a processor as its sub-object, as the controller does.
class TCommandHost : public vcl::TComponent {
public:
    // The host is only a container that owns one processor and publishes it as the sub-object
    // EntryCommands. Its properties therefore appear in stored forms with the "EntryCommands."
    // prefix.
    explicit TCommandHost(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
    TZelCommandProcessor* EntryCommands() const { return FCommands.get(); }

private:
    // The processor lives and dies with the host. A newly built one holds the default tables that
    // MalformedTableListLeavesTheTables compares against.
    std::unique_ptr<TZelCommandProcessor> FCommands = std::make_unique<TZelCommandProcessor>();
};

class KeyCommandsStreaming : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration runs before each test so that reading and writing can find TCommandHost and
        // its EntryCommands property.
        vcl::RegisterClass<TCommandHost>(
            "TCommandHost", "",
            {
                vcl::ClassProperty<TCommandHost>("EntryCommands", &TCommandHost::EntryCommands),
            });
    }

    static std::string Bytes(rtl::TMemoryStream& s) {
        // The whole stream is copied from position 0, whatever the current position is.
        std::string out(static_cast<std::size_t>(s.Size()), '\0');
        s.SetPosition(0);
        s.Read(out.data(), s.Size());
        return out;
    }
    static std::string Write(TCommandHost& host) {
        rtl::TMemoryStream s;
        vcl::WriteComponentToStream(&host, s);
        return Bytes(s);
    }
    static void Read(const std::string& binary, TCommandHost& host) {
        rtl::TMemoryStream s;
        s.Write(binary.data(), static_cast<std::int64_t>(binary.size()));
        s.SetPosition(0);
        vcl::ReadComponentFromStream(s, &host);
    }
    static std::string ToText(const std::string& binary) {
        // ToText and ToBinary convert between the binary form and the text form, so tests can
        // compare readable text and also build input from text.
        rtl::TMemoryStream in, out;
        in.Write(binary.data(), static_cast<std::int64_t>(binary.size()));
        in.SetPosition(0);
        rtl::ObjectBinaryToText(in, out);
        return Bytes(out);
    }
    static std::string ToBinary(const std::string& text) {
        rtl::TMemoryStream in, out;
        in.Write(text.data(), static_cast<std::int64_t>(text.size()));
        in.SetPosition(0);
        rtl::ObjectTextToBinary(in, out);
        return Bytes(out);
    }
    // Tables are compared in order by name, active flag and every item. SCOPED_TRACE names the
    // table in any failure message.
    static void ExpectSameTables(const TZelCommandProcessor& a, const TZelCommandProcessor& b) {
        ASSERT_EQ(a.TableCount(), b.TableCount());
        for (int i = 0; i < a.TableCount(); ++i) {
            SCOPED_TRACE(a.Table(i).Name());
            EXPECT_EQ(a.Table(i).Name(), b.Table(i).Name());
            EXPECT_EQ(a.Table(i).Active(), b.Table(i).Active());
            ASSERT_EQ(a.Table(i).Count(), b.Table(i).Count());
            for (int k = 0; k < a.Table(i).Count(); ++k) EXPECT_EQ(a.Table(i).Item(k), b.Table(i).Item(k));
        }
    }
};

TEST_F(KeyCommandsStreaming, TablesRoundTripThroughTheStoredForm) {
    TCommandHost host(nullptr);
    TZelCommandProcessor& p = *host.EntryCommands();
    auto& def = *p.GetTable("Default");
    // Each kind of change is made once: a binding deleted, the first item replaced, an existing
    // table activated, an inactive table added with a two-key binding, and an empty active table
    // added.
    def.Delete(def.IndexOf(TKeyBinding{90, 4, 0, 0, 0})); // Ctrl+Z
    def.Replace(0, {37, 0, 0, 0, ccHome});
    p.GetTable("Grid")->SetActive(true);
    p.CreateTable("Custom", false);
    p.AddCommand("Custom", {'A', 4, 'B', 128, 300});
    p.CreateTable("Empty", true);

    std::string binary = Write(host);
    TCommandHost copy(nullptr);
    // The copy's tables are cleared first, so the equal result shows that reading rebuilt them
    // rather than keeping defaults.
    copy.EntryCommands()->LoadTables({}); // reading replaces whatever was there
    Read(binary, copy);
    ExpectSameTables(p, *copy.EntryCommands());
    // Key 37 with no modifiers now maps to ccHome through the replaced first item of "Default".
    EXPECT_EQ(copy.EntryCommands()->TranslateKey(37, 0), ccHome);
    // Writing the copy again must give the identical bytes.
    EXPECT_EQ(Write(copy), binary);
}

TEST_F(KeyCommandsStreaming, TextFormListsTablesWithTheirDifferences) {
    TCommandHost host(nullptr);
    TZelCommandProcessor& p = *host.EntryCommands();
    // Keys are stored packed as key | modifiers << 8, so 90 | 4 << 8 = 1114 and 'A' | 4 << 8 = 65
    // + 1024 = 1089. An empty table such as "None" ends after its active flag, with no item list.
    p.LoadTables({{"Default", true, {{90 | 4 << 8, 0}}}, {"Mine", false, {{'A' | 4 << 8, 300}}}, {"None", true, {}}});
    EXPECT_EQ(ToText(Write(host)), "object TCommandHost\r\n"
                                   "  EntryCommands.TableList = (\r\n"
                                   "    'Default'\r\n"
                                   "    True\r\n"
                                   "    (\r\n"
                                   "      1114\r\n"
                                   "      0)\r\n"
                                   "    'Mine'\r\n"
                                   "    False\r\n"
                                   "    (\r\n"
                                   "      1089\r\n"
                                   "      300)\r\n"
                                   "    'None'\r\n"
                                   "    True)\r\n"
                                   "end\r\n");

    // Without tables nothing is written.
    p.LoadTables({});
    EXPECT_EQ(ToText(Write(host)), "object TCommandHost\r\nend\r\n");
}

TEST_F(KeyCommandsStreaming, MalformedTableListLeavesTheTables) {
    const char* bodies[] = {
        "('Default')",                  // no Active flag
        "('Default' 1)",                // Active not a Boolean
        "(3 True)",                     // name not a string
        "('Mine' True (1089))",         // a key sequence without its command
        "('Mine' True (4294967296 1))", // beyond 32 bits
        "'Default'",                    // not a list
    };
    // Every malformed body must raise EReadError and leave the host with the same tables as a
    // newly built processor.
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        TCommandHost host(nullptr);
        TZelCommandProcessor before;
        EXPECT_THROW(
            Read(ToBinary(std::string("object TCommandHost\n  EntryCommands.TableList = ") + body + "\nend\n"), host),
            rtl::EReadError);
        ExpectSameTables(before, *host.EntryCommands());
    }
}

} // namespace
