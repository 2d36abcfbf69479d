/*
 * Tests TCodeParser, which reads the IDE's current unit line by line through an editor reader and
 * checks at construction that the file kind suits its mode. The fixture's ReadAll shows the order
 * a caller needs: build the parser, take a reader from it, set position 0, reset the reader, then
 * call ReadLine with that reader until AtEnd. The tests check how lines are split, how text that
 * crosses a block edge is joined, and the line length limit. The last tests clear or replace the
 * global ToolServices to see how construction fails and what it gives back.
 */
#include "experts/CodeParser.h"

#include "UnitFixture.h"
#include "host/Interface.h"

namespace experts {
namespace {

using experts_test::UnitFixture;

class CodeParserTest : public UnitFixture {
protected:
    // Builds its own parser for the mode, so each call starts from the unit as it is now. The one
    // reader it creates is passed to every ReadLine.
    std::vector<std::string> ReadAll(TParserMode mode = pmProperty) {
        TCodeParser parser(mode);
        host::TInterfaceRef<host::TIEditReader> reader(parser.CreateReader());
        parser.SetPosition(0);
        parser.ResetReader();
        std::vector<std::string> lines;
        while (!parser.AtEnd()) lines.push_back(parser.ReadLine(reader.Get()));
        return lines;
    }
};

// The CR of each CR LF is dropped and the LF opens the next line, so "unit
// A;\r\ninterface\r\nend." gives three lines and only the first has no LF in front.
TEST_F(CodeParserTest, LinesCarryTheLeadingLineFeed) {
    OpenUnit("unit A;\r\ninterface\r\nend.");
    EXPECT_EQ(ReadAll(), (std::vector<std::string>{"unit A;", "\ninterface", "\nend."}));
}

TEST_F(CodeParserTest, BlocksJoinAcrossTheEdge) {
    // Lines that straddle the 2,000-character block edge, a CR LF pair split by it among them.
    std::string text;
    std::vector<std::string> expected;
    // Line i is "line", its number and i mod 17 x's, so line16 ends with 16 x's and line17 with
    // none. The whole text is about 4,955 characters, so it crosses the 2,000-character edge
    // twice, each time at a different offset within a line.
    for (int i = 0; i < 300; ++i) {
        std::string line = "line" + std::to_string(i) + std::string(i % 17, 'x');
        expected.push_back((i ? "\n" : "") + line);
        text += line + (i + 1 < 300 ? "\r\n" : "");
    }
    OpenUnit(text);
    EXPECT_EQ(ReadAll(), expected);
}

TEST_F(CodeParserTest, LineLengthLimit) {
    // 498 b's plus the leading LF make 499 characters, which still pass. 499 b's make 500 and
    // raise the error, so the limit counts the LF.
    OpenUnit("a\r\n" + std::string(498, 'b') + "\r\nc");
    EXPECT_EQ(ReadAll()[1].size(), 499u); // 498 characters and the leading LF
    OpenUnit("a\r\n" + std::string(499, 'b') + "\r\nc", "C:\\SRC\\Unit2.pas");
    try {
        ReadAll();
        FAIL() << "no error";
    } catch (const ECodeParseError& e) {
        EXPECT_STREQ(e.what(), "Code line exceeds 499 characters in length");
    }
}

TEST_F(CodeParserTest, FileKinds) {
    struct Case {
        const char* name;
        TParserMode mode;
        const char* error;
    };
    // In these cases pmProperty takes a .pas file but refuses a .dpr, while pmCode takes both and
    // refuses a .dfm. Each refusal carries the message listed.
    const Case cases[] = {
        {"C:\\SRC\\u.pas", pmProperty, nullptr},
        {"C:\\SRC\\p.dpr", pmProperty, "You can only insert a property into a Unit file"},
        {"C:\\SRC\\p.dpr", pmCode, nullptr},
        {"C:\\SRC\\u.pas", pmCode, nullptr},
        {"C:\\SRC\\f.dfm", pmCode, "You can only insert code into a Unit or Project file"},
    };
    for (const Case& c : cases) {
        OpenUnit("unit u;", c.name);
        try {
            TCodeParser parser(c.mode);
            // Reached only when the constructor did not throw, so the case must expect no error.
            EXPECT_EQ(c.error, nullptr) << c.name;
            EXPECT_EQ(parser.FileName(), Ide->CurrentFile());
        } catch (const ECodeParseError& e) {
            ASSERT_NE(c.error, nullptr) << c.name << ": " << e.what();
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST_F(CodeParserTest, NoToolServicesIsAFileKindError) {
    OpenUnit("unit u;");
    // A missing ToolServices throws the same exception type as a wrong file kind.
    ToolServices = nullptr;
    EXPECT_THROW(TCodeParser parser(pmProperty), ECodeParseError);
}

} // namespace
} // namespace experts

namespace experts {
namespace {

// With the buffer closed and the file deleted from disk, construction throws "Could not open"
// followed by the IDE's current file name.
TEST_F(CodeParserTest, FileTheIdeCannotOpen) {
    OpenUnit("unit u;", "C:\\SRC\\Gone.pas");
    const std::string name = Ide->CurrentFile();
    Ide->Buffers().Close(name);
    std::filesystem::remove(rtl::HostPath(name));
    try {
        TCodeParser parser(pmProperty);
        FAIL() << "no error";
    } catch (const ECodeParseError& e) {
        EXPECT_EQ(std::string(e.what()), "Could not open " + name);
    }
}

} // namespace
} // namespace experts

namespace experts {
namespace {

// The IDE's answers, but for a module that hands out no editor and tells how often it is let go.
class TNoEditorServices : public host::TIToolServices {
public:
    // Each override below except GetModuleInterface passes straight to the real services.
    explicit TNoEditorServices(host::TIToolServices* real) : FReal(real) {}
    class TModule : public host::TIModuleInterface {
    public:
        // Holds a reference to the services' Releases, which outlives every module handed out.
        explicit TModule(int& releases) : FReleases(releases) {}
        host::TIEditorInterface* GetEditorInterface() override { return nullptr; }
        int Release() override {
            ++FReleases;
            return TIModuleInterface::Release();
        }

    private:
        int& FReleases;
    };
    int Releases = 0;

    bool CloseProject() override { return FReal->CloseProject(); }
    bool OpenProject(const std::string& name) override { return FReal->OpenProject(name); }
    bool SaveProject() override { return FReal->SaveProject(); }
    bool SaveFile(const std::string& name) override { return FReal->SaveFile(name); }
    bool OpenFile(const std::string& name) override { return FReal->OpenFile(name); }
    host::THandle GetParentHandle() override { return FReal->GetParentHandle(); }
    std::string GetProjectName() override { return FReal->GetProjectName(); }
    int GetUnitCount() override { return FReal->GetUnitCount(); }
    std::string GetUnitName(int index) override { return FReal->GetUnitName(index); }
    std::string GetCurrentFile() override { return FReal->GetCurrentFile(); }
    // A fresh module on each call, with no editor behind it.
    host::TIModuleInterface* GetModuleInterface(const std::string&) override { return new TModule(Releases); }
    host::TIMainMenuIntf* GetMainMenu() override { return FReal->GetMainMenu(); }
    void RaiseException(const std::string& message) override { FReal->RaiseException(message); }

private:
    host::TIToolServices* FReal;
};

// The parser gets a module with no editor and throws. A count of exactly 1 shows that the module's
// Release ran once on that path.
TEST_F(CodeParserTest, AModuleWithoutAnEditorIsReleasedWhenTheParserGivesUp) {
    OpenUnit("unit u;");
    TNoEditorServices services(ToolServices);
    ToolServices = &services;
    EXPECT_THROW(TCodeParser parser(pmProperty), ECodeParseError);
    EXPECT_EQ(services.Releases, 1);
}

} // namespace
} // namespace experts
