/*
 * Drives the declaration search's result model end to end on files written under a temporary drive
 * C:. The free tests call ScanFiles with explicit file names and check the joined visible rows,
 * the counts, the selection and the callbacks. The DeclSearchStore fixture instead writes options
 * into a store and calls Search, so the scope, the file list and the display settings come from
 * the store and the current file. Headers show the path upper-cased, and each hit shows its line
 * number left-aligned in six columns followed by the line's text.
 */
#include "declsearch/Results.h"

#include "declsearch/IdeHooks.h"
#include "declsearch/OptionsStore.h"
#include "rtl/Paths.h"

#include "rtl/WinRoot.h"
#include "testing/TempWinRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "TestFiles.h"

using namespace declsearch;
namespace fs = std::filesystem;

namespace {

using declsearch_test::Write;

// Joins the Text of each visible row with "|" and no leading separator, so rows "A" and "B" give
// "A|B" and no rows give an empty string.
std::string VisibleTexts(const TResultsModel& m) {
    std::string out;
    for (const TVisibleRow& r : m.Visible()) out += (out.empty() ? "" : "|") + r.Text;
    return out;
}

} // namespace

TEST(DeclSearch, ScanFilesBuildsRowsPerFile) {
    testing_support::TempWinRoot root;
    fs::path proj = fs::path(rtl::DriveCDir()) / "proj";
    Write(proj / "Unit1.pas", "unit Unit1;\r\ninterface\r\nprocedure A;\r\nimplementation\r\nprocedure A;\r\n"
                              "begin\r\nend;\r\nend.\r\n");
    Write(proj / "empty.pas", "unit Empty;\r\ninterface\r\nimplementation\r\nend.\r\n");
    std::string big;
    for (int i = 1; i <= 250; ++i) big += i == 120 ? "function Deep: Integer;\n" : "x\n";
    Write(proj / "big.inc", big);

    TResultsModel m;
    int pumps = 0, listChanges = 0;
    m.OnProcessMessages = [&] { ++pumps; };
    m.OnListChanged = [&] { ++listChanges; };
    // The names are lower case while the disk holds Unit1.pas; empty.pas has section lines but no
    // declaration and gets no rows at all, and gone.pas does not exist.
    m.ScanFiles({"C:\\proj\\unit1.pas", "C:\\proj\\empty.pas", "C:\\proj\\gone.pas", "C:\\proj\\big.inc"},
                TSearchSettings{}, 0);

    // A hit reads "2     interface": the line number fills six columns, so 120 is followed by
    // three blanks.
    EXPECT_EQ(VisibleTexts(m), "C:\\PROJ\\UNIT1.PAS|2     interface|3     procedure A;|4     implementation|"
                               "5     procedure A;|C:\\PROJ\\GONE.PAS: File could not be opened|C:\\PROJ\\BIG.INC|"
                               "120   function Deep: Integer;");
    EXPECT_EQ(pumps, 2); // lines 100 and 200 of big.inc
    EXPECT_GT(listChanges, 0);
    // Only unit1.pas and big.inc count; the empty file and the unreadable one add no file.
    EXPECT_EQ(m.FileCount(), 2);
    EXPECT_EQ(m.HitCount(), 3); // section rows are not hits
    EXPECT_TRUE(m.ListEnabled());
    ASSERT_EQ(m.ItemIndex(), 1); // the first row after the first header
    EXPECT_EQ(m.SelectedRow()->Key, "interface");
    // Rows keep the name as it was passed, while the header shows it upper-cased.
    EXPECT_EQ(m.SelectedRow()->FileName, "C:\\proj\\unit1.pas");
    EXPECT_EQ(m.StatusFileName(), "C:\\proj\\unit1.pas");
    EXPECT_EQ(m.GotoLine(), -1);

    // Index 5 is the error header after unit1.pas's header and its four rows; it carries no file
    // name and a Pos of -1.
    const TProcLine& error = m.Results()[5].Row;
    EXPECT_EQ(error.Kind, TRowKind::Error);
    EXPECT_TRUE(error.FileName.empty());
    EXPECT_EQ(error.Pos, -1);
}

TEST(DeclSearch, NothingFoundIsOneDisabledRow) {
    testing_support::TempWinRoot root;
    Write(fs::path(rtl::DriveCDir()) / "a.pas", "unit A;\ninterface\nimplementation\nend.\n");
    TResultsModel m;
    // Section lines alone give no rows, so a single "Nothing found" row stands at index 0 with the
    // list disabled and no file menu items.
    m.ScanFiles({"C:\\a.pas"}, TSearchSettings{}, 0);
    EXPECT_EQ(VisibleTexts(m), "Nothing found");
    EXPECT_EQ(m.ItemIndex(), 0);
    EXPECT_FALSE(m.ListEnabled());
    EXPECT_EQ(m.FileCount(), 0);
    EXPECT_EQ(m.HitCount(), 0);
    EXPECT_TRUE(m.StatusFileName().empty());
    EXPECT_FALSE(m.GotoSelected());
    EXPECT_TRUE(m.FileMenuItems().empty());

    // The next search starts from nothing.
    Write(fs::path(rtl::DriveCDir()) / "b.pas", "procedure B;\n");
    // The second scan replaces the first result rather than adding to it, and the list is enabled
    // again.
    m.ScanFiles({"C:\\b.pas"}, TSearchSettings{}, 0);
    EXPECT_EQ(VisibleTexts(m), "C:\\B.PAS|1     procedure B;");
    EXPECT_TRUE(m.ListEnabled());
}

namespace {

// A project folder on drive C: and the store the search reads.
class DeclSearchStore : public ::testing::Test {
protected:
    // The files differ from the names used later only in case, notes.txt falls outside a *.pas
    // mask, and the current file is given in lower case.
    void SetUp() override {
        proj = fs::path(rtl::DriveCDir()) / "Proj";
        Write(proj / "Unit1.pas", "unit Unit1;\r\ninterface\r\nprocedure One;\r\nimplementation\r\nend.\r\n");
        Write(proj / "Unit2.PAS", "procedure Two;\r\nprocedure\tTabbed;\r\n");
        Write(proj / "notes.txt", "procedure Notes;\r\n");
        store = OpenOptionsStore();
        model.SetCurrentFile("C:\\proj\\unit1.pas");
    }

    // Reads Results rather than Visible and keeps every header row, which includes error headers
    // and the "Nothing found" row.
    std::vector<std::string> Headers() const {
        std::vector<std::string> names;
        for (const TResultRow& r : model.Results())
            if (r.Row.IsHeader()) names.push_back(r.Text);
        return names;
    }

    // root is declared first, so it is constructed before and destroyed after every other member.
    testing_support::TempWinRoot root;
    fs::path proj;
    std::unique_ptr<TKwRegIniFile> store;
    TIdeHooks noHooks;
    TResultsModel model;
};

} // namespace

TEST_F(DeclSearchStore, ScopeGivesTheFileList) {
    struct Case {
        const char* name;
        int option; // 0: none stored
        std::vector<std::string> units;
        std::vector<std::string> headers;
    } cases[] = {
        {"current file by default", 0, {}, {"C:\\PROJ\\UNIT1.PAS"}},
        {"project units",
         2,
         {"c:/proj/UNIT2.pas", "C:\\Proj\\Unit1.pas"},
         {"C:/PROJ/UNIT2.PAS", "C:\\PROJ\\UNIT1.PAS"}},
        {"project without units: the current file", 2, {}, {"C:\\PROJ\\UNIT1.PAS"}},
        {"folder by mask", 3, {}, {"C:\\PROJ\\UNIT1.PAS", "C:\\PROJ\\UNIT2.PAS"}},
        {"another scope: no file", 7, {}, {"Nothing found"}},
    };
    // The mask for the "folder by mask" case: the mixed-case Unit2.PAS matches it, notes.txt does
    // not.
    store->WriteString("User Defined", "Path", "C:\\PROJ\\*.pas");
    for (const Case& c : cases) {
        // The store is shared by all cases, so a written Option stays for the next case; 0 writes
        // nothing and means "none stored" only because it runs first.
        if (c.option) store->WriteInteger("Files", "Option", c.option);
        model.SetProjectUnits(c.units);
        model.Search(*store, noHooks);
        // Headers keep the separators each name was given with: "c:/proj/UNIT2.pas" shows as
        // "C:/PROJ/UNIT2.PAS".
        EXPECT_EQ(Headers(), c.headers) << c.name;
    }
}

TEST_F(DeclSearchStore, ChosenFilesKeepTheirCaseOnDisk) {
    store->WriteString("User Defined", "Path", "c:/proj/*.*");
    // File entries are read from File0 upward; File3 is missing, so reading stops there and
    // notes.txt in File4 is never listed.
    store->WriteString("User Defined", "File0", "unit2.pas");
    store->WriteString("User Defined", "File1", "unit1.pas");
    store->WriteString("User Defined", "File2", "gone.pas");
    store->WriteString("User Defined", "File4", "notes.txt"); // after the first empty one
    model.Search(*store, noHooks);
    EXPECT_EQ(Headers(), (std::vector<std::string>{"C:/PROJ/UNIT2.PAS", "C:/PROJ/UNIT1.PAS",
                                                   "C:/PROJ/GONE.PAS: File could not be opened"}));
    // The row's file name joins the Path's folder as written with the name as found on disk:
    // "c:/proj/" plus "Unit2.PAS".
    EXPECT_EQ(model.Results()[0].Row.FileName, "c:/proj/Unit2.PAS");
    EXPECT_EQ(model.FileCount(), 2);
}

TEST_F(DeclSearchStore, SettingsDisplayAndHourglass) {
    store->WriteBool("Options Last", "Function", false);
    store->WriteString("Interface", "Font Name", "Fixedsys");
    store->WriteString("Interface", "Font Size", "12");
    // An unreadable colour leaves MatchColor at 255, as checked below.
    store->WriteString("Interface", "Color", "not a colour");
    std::vector<bool> busy;
    int displays = 0;
    model.OnBusy = [&](bool b) { busy.push_back(b); };
    model.OnDisplaySettings = [&] { ++displays; };
    model.SetCurrentFile("C:\\proj\\unit2.pas");
    model.Search(*store, noHooks);
    // OnBusy gets true before the search and false after it, and the display settings are
    // announced once.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(displays, 1);
    EXPECT_EQ(model.FontName(), "Fixedsys");
    EXPECT_EQ(model.FontSize(), 12);
    EXPECT_EQ(model.MatchColor(), 255u);
    // Without the hook library a TAB is 8 blanks.
    ASSERT_EQ(model.Visible().size(), 3u);
    EXPECT_EQ(model.Visible()[1].Text, "1     procedure Two;");
    // "procedure" is followed by exactly eight blanks, not padded out to a tab stop.
    EXPECT_EQ(model.Visible()[2].Text, "2     procedure        Tabbed;");

    TIdeHooks hooks; // the test library answers a TAB width of 4
    ASSERT_TRUE(hooks.Load(rtl::WinPath(DECLSEARCH_HOOK_FIXTURE_DIR) + "\\libdelvo32.so"));
    model.Search(*store, hooks);
    ASSERT_EQ(model.Visible().size(), 3u);
    EXPECT_EQ(model.Visible()[2].Text, "2     procedure    Tabbed;");
    // Pos counts in the expanded text: nine letters and four blanks put Tabbed at position 14.
    EXPECT_EQ(model.Results()[2].Row.Pos, 14);

    // An error in the middle still restores the cursor.
    busy.clear();
    model.OnProcessMessages = [] { throw std::runtime_error("stop"); };
    std::string many;
    for (int i = 0; i < 150; ++i) many += "x\n";
    Write(proj / "many.pas", many);
    model.SetCurrentFile("C:\\proj\\many.pas");
    EXPECT_THROW(model.Search(*store, hooks), std::runtime_error);
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
}

TEST_F(DeclSearchStore, WithoutACurrentFileOneErrorRow) {
    model.SetCurrentFile("");
    model.Search(*store, noHooks);
    ASSERT_EQ(model.Visible().size(), 1u);
    // The error text is the empty name followed by the message; unlike "Nothing found" the list
    // stays enabled, yet GotoSelected still fails on the row.
    EXPECT_EQ(model.Visible()[0].Text, ": File could not be opened");
    EXPECT_TRUE(model.ListEnabled());
    EXPECT_FALSE(model.GotoSelected());
}
