/*
 * Tests the alias report by printing it through a PDF printer and reading the PDF back. SetUp
 * writes a three-section INI store, loads it and installs a fresh printer. Each test prints the
 * store, then checks page count, text order and word positions with poppler's pdfinfo and
 * pdftotext, comparing them with the report's own layout values. Words turns pdftotext's
 * bounding-box output into words tagged with their page, and Find picks the Nth match on a page.
 * TOpenReport exposes protected layout steps and lets a test set the font size or throw after the
 * base report begins. Tests skip their PDF checks when poppler is absent.
 */
#include "libconfig/ConfigReport.h"

#include "rtl/Files.h"
#include "rtl/Paths.h"
#include "rtl/WinRoot.h"
#include "testing/Shell.h"
#include "testing/UiTest.h"
#include "vcl/Printers.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>

namespace libconfig {
namespace {

using namespace vcl;

using testing_support::Shell;

// Treats poppler as present when command -v prints anything for pdfinfo or pdftotext.
bool HavePoppler() { return !Shell("command -v pdfinfo pdftotext").empty(); }

// One word of a PDF page as pdftotext places it, in points from the sheet's top left.
struct TWord {
    // Page counts from 1, in the order pdftotext lists the pages.
    int Page;
    // Y1 is the word's top edge and X2 its right edge; Words matches the bottom edge but does not
    // keep it.
    double X1, Y1, X2;
    std::string Text;
};

// Reads pdftotext's bounding-box HTML from stdout and walks it once. At each step it takes
// whichever comes first of the next page tag and the next word tag: a page tag raises the page
// number, and a word tag is cut out and matched whole. The words keep the order in which pdftotext
// writes them.
std::vector<TWord> Words(const std::string& File) {
    std::string html = Shell("pdftotext -bbox '" + File + "' -");
    std::vector<TWord> out;
    std::regex page("<page "),
        word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>");
    int pageNo = 0;
    std::size_t at = 0;
    while (at < html.size()) {
        std::size_t p = html.find("<page ", at), w = html.find("<word ", at);
        if (p == std::string::npos && w == std::string::npos) break;
        // npos is the largest size_t, so when only one kind of tag is left, that kind is taken; a
        // page tag before the next word moves later words onto the next page.
        if (p < w) {
            ++pageNo;
            at = p + 1;
            continue;
        }
        std::smatch m;
        // 7 is the length of "</word>", so the slice runs from the tag's start through its closing
        // tag, and regex_match must cover all of it.
        std::string rest = html.substr(w, html.find("</word>", w) + 7 - w);
        if (std::regex_match(rest, m, word))
            out.push_back({pageNo, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), m[4]});
        // Stepping one past the tag's start keeps the next find from returning the same word.
        at = w + 1;
    }
    return out;
}

// Returns the Nth match, counted from 0, or null when there are fewer matches. Nth only counts
// down on matches, so Nth 1 gives the second match. The pointer points into Ws and stays valid
// only while Ws is unchanged.
const TWord* Find(const std::vector<TWord>& Ws, int Page, const std::string& Text, int Nth = 0) {
    for (const TWord& w : Ws)
        if (w.Page == Page && w.Text == Text && Nth-- == 0) return &w;
    return nullptr;
}

class ConfigReportTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The printer SetPrinter returns is deleted here and again in TearDown, so each test
        // prints with the printer installed here.
        delete SetPrinter(new TPrinter());
        std::filesystem::create_directories(rtl::HostPath("C:\\VORL"));
        // Binary mode keeps the \r\n line ends as written. The three sections cover a two-entry
        // path with two unit aliases, a five-entry path ending in ';' with no unit aliases, and an
        // empty path. Their MapFile values 0, 2 and 3 print as Off, Public and Detailed.
        std::ofstream(rtl::HostPath(StoreName), std::ios::binary)
            << "[Alias1]\r\nAlias=Default\r\nFilename=C:\\DELPHI\\BIN\\CMPLIB32.DCL\r\n"
               "Path=C:\\DELPHI\\LIB;C:\\DELPHI\\SOURCE\\VCL\r\nUnit Aliases=WinTypes=Windows;WinProcs=Windows\r\n"
               "MapFile=0\r\nSaveSource=1\r\nDebugInfo=0\r\nHints=1\r\nWarnings=0\r\n"
               "[Alias2]\r\nAlias=Database\r\nFilename=C:\\DB\\DBLIB.DCL\r\n"
               "Path=C:\\P1;C:\\P2;C:\\P3;C:\\P4;C:\\P5;\r\nUnit Aliases=\r\n"
               "MapFile=2\r\nSaveSource=0\r\nDebugInfo=1\r\nHints=0\r\nWarnings=1\r\n"
               "[Alias3]\r\nAlias=Bare\r\nFilename=C:\\BARE.DCL\r\nPath=\r\nUnit Aliases=Forms=QForms\r\n"
               "MapFile=3\r\nSaveSource=1\r\nDebugInfo=1\r\nHints=1\r\nWarnings=1\r\n";
        // The store is opened only after its file is written, then loaded.
        Store = std::make_unique<TAliasStore>(StoreName);
        Store->LoadAll();
    }
    void TearDown() override {
        delete SetPrinter(nullptr);
        Store.reset();
        UiTest::TearDown();
    }
    void UsePaper(short Paper) {
        win::DEVMODE dm;
        // Only the paper size is marked as set in the device mode.
        dm.dmFields = win::DM_PAPERSIZE;
        dm.dmPaperSize = Paper;
        Printer()->SetPrinter("PDF Printer", "PDF:", dm);
    }
    static std::vector<std::string> Files() {
        std::vector<std::string> out;
        // The error_code form yields an empty list instead of throwing when the printer directory
        // is missing.
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(rtl::PrinterDir(), ec))
            out.push_back(e.path().filename().string());
        return out;
    }
    // The one PDF a report run is expected to leave in the printer directory.
    static std::string PdfFile() { return rtl::PrinterDir() + "/Vorl Report 1.pdf"; }

    const std::string StoreName = "C:\\VORL\\VORL.ini";
    std::unique_ptr<TAliasStore> Store;
};

// A report that shows its layout to the test.
class TOpenReport : public TDelphiConfigReport {
public:
    using TBaseReport::BodyTop;
    using TBaseReport::FooterTop;
    using TBaseReport::LabelStep;
    using TBaseReport::ValueStep;
    // Copied into FFontSize before the base BeginReport runs.
    int Font = 10;
    // When set, BeginReport throws after the base BeginReport returns.
    bool FailAfterBody = false;
    void BeginReport() override {
        FFontSize = Font;
        TDelphiConfigReport::BeginReport();
        if (FailAfterBody) throw std::runtime_error("disk gone");
    }
};

// RoundRatio gives Value * Num / Den rounded to nearest, with halves going to the even integer;
// TruncRatio drops the fraction toward zero. For example, 4663/2 = 2331.5 gives 2332 and 2331,
// -3/2 = -1.5 gives -2 and -1, and 601 * 5/4 = 751.25 gives 751 both ways.
TEST(ConfigReportRounding, HalvesGoToTheEvenNeighbourInIntegers) {
    struct {
        long long Value, Num, Den;
        int Round, Trunc;
    } cases[] = {
        {4661, 1, 2, 2330, 2330}, // A4's printable width: 2330.5, an even centre
        {4663, 1, 2, 2332, 2331}, // 2331.5
        {90, 1, 20, 4, 4},        // 4.5: a float product lies a hair above or below
        {110, 1, 20, 6, 5},       // 5.5
        {600, 1, 80, 8, 7},       // 7.5
        {300, 1, 80, 4, 3},       // 3.75
        {13, 1, 20, 1, 0},        // 0.65
        {10, 1, 20, 0, 0},        // 0.5
        {600, 7000, 2000, 2100, 2100},
        {601, 5, 4, 751, 751}, // 751.25
        {-3, 1, 2, -2, -1},    // -1.5
        {-5, 1, 2, -2, -2},    // -2.5
        {-7, 1, 4, -2, -1},    // -1.75
        {0, 1, 2, 0, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto& c = cases[i];
        EXPECT_EQ(RoundRatio(c.Value, c.Num, c.Den), c.Round) << "case " << i;
        EXPECT_EQ(TruncRatio(c.Value, c.Num, c.Den), c.Trunc) << "case " << i;
    }
    // A known map-file code becomes its word; an unknown code prints as its number.
    EXPECT_EQ(MapFileText(2), "Public");
    EXPECT_EQ(MapFileText(7), "7");
}

TEST_F(ConfigReportTest, ThreeAliasesPrintThreePagesOnLetterAndA4) {
    // Centre is the middle of the printable area in 600-dpi printer pixels. Letter's 8.5 inches
    // are 5100 pixels; less 150 at each side leaves 4800, which halves to 2400. A4's 4661
    // printable pixels halve to 2330.5, which rounds to the even 2330.
    struct {
        short Paper;
        const char* Size;
        int Centre;
    } papers[] = {{win::DMPAPER_LETTER, "612 x 792 pts (letter)", 2400},
                  {win::DMPAPER_A4, "595.276 x 841.89 pts (A4)", 2330}};
    for (auto& paper : papers) {
        SCOPED_TRACE(paper.Size);
        // Clears PDFs left by the earlier pass, so exactly one file is expected per paper.
        for (const std::string& f : Files()) std::filesystem::remove(rtl::PrinterDir() + "/" + f);
        UsePaper(paper.Paper);
        TOpenReport report;
        report.SetAliasStore(Store.get());
        report.PrintReport();
        EXPECT_FALSE(Printer()->Printing());
        EXPECT_EQ(report.PageNumber(), 3);
        EXPECT_EQ(report.HorzResolution(), 600);
        EXPECT_EQ(report.PageCentre(), paper.Centre);
        // The text spans 2100 pixels on each side of the centre: 300 to 4500 on letter.
        EXPECT_EQ(report.LeftMargin(), paper.Centre - 2100);
        EXPECT_EQ(report.LineEnd(), paper.Centre + 2100);
        ASSERT_EQ(Files(), std::vector<std::string>{"Vorl Report 1.pdf"});
        // GTEST_SKIP leaves the test, so without poppler the A4 pass is skipped as well.
        if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";

        // tr -s squeezes pdfinfo's label padding to one space, so the 'Page size: ' search
        // matches.
        std::string info = Shell("pdfinfo '" + PdfFile() + "' | tr -s ' '");
        EXPECT_NE(info.find("Pages: 3\n"), std::string::npos) << info;
        EXPECT_NE(info.find(std::string("Page size: ") + paper.Size), std::string::npos) << info;

        // Each page's texts in reading order. An empty value, such as page 2's unit aliases,
        // leaves its label followed directly by the next label.
        const std::vector<std::vector<std::string>> pages = {
            {"Vorl Report",
             "Alias:",
             "Default",
             "Library Name:",
             "C:\\DELPHI\\BIN\\CMPLIB32.DCL",
             "Search Path:",
             "C:\\DELPHI\\LIB",
             "C:\\DELPHI\\SOURCE\\VCL",
             "Unit Aliases:",
             "WinTypes=Windows",
             "WinProcs=Windows",
             "Map File:",
             "Off",
             "Save Source Code:",
             "Yes",
             "Compile with Debug Info:",
             "No",
             "Show Hints:",
             "Yes",
             "Show Warnings:",
             "No",
             "01 Jan 26 9:00 am",
             "Page 1"},
            {"Vorl Report",
             "Alias:",
             "Database",
             "Library Name:",
             "C:\\DB\\DBLIB.DCL",
             "Search Path:",
             "C:\\P1",
             "C:\\P2",
             "C:\\P3",
             "C:\\P4",
             "C:\\P5",
             "Unit Aliases:",
             "Map File:",
             "Public",
             "Save Source Code:",
             "No",
             "Compile with Debug Info:",
             "Yes",
             "Show Hints:",
             "No",
             "Show Warnings:",
             "Yes",
             "01 Jan 26 9:00 am",
             "Page 2"},
            {"Vorl Report",
             "Alias:",
             "Bare",
             "Library Name:",
             "C:\\BARE.DCL",
             "Search Path:",
             "Unit Aliases:",
             "Forms=QForms",
             "Map File:",
             "Detailed",
             "Save Source Code:",
             "Yes",
             "Compile with Debug Info:",
             "Yes",
             "Show Hints:",
             "Yes",
             "Show Warnings:",
             "Yes",
             "01 Jan 26 9:00 am",
             "Page 3"},
        };
        for (std::size_t p = 0; p < pages.size(); ++p) {
            std::string n = std::to_string(p + 1);
            // -raw keeps the content stream's order, and -f/-l limit the text to page n.
            std::string text = Shell("pdftotext -raw -f " + n + " -l " + n + " '" + PdfFile() + "' -");
            std::size_t at = 0;
            for (const std::string& piece : pages[p]) {
                // Searching from the end of the previous piece checks order, not adjacency, so
                // other text may lie between pieces.
                std::size_t next = text.find(piece, at);
                ASSERT_NE(next, std::string::npos) << "page " << n << ": " << piece << " after " << at << " in\n"
                                                   << text;
                at = next + piece.size();
            }
        }

        // Where things stand, in points on the sheet: a printer pixel is 72/600 of a point, and the
        // printable area starts a quarter inch in.
        auto pt = [](int Px) { return (Px + 150) * 72.0 / 600; };
        std::vector<TWord> ws = Words(PdfFile());
        for (int page = 1; page <= 3; ++page) {
            SCOPED_TRACE(page);
            // pdftotext splits the title into two words. The midpoint of the first word's left
            // edge and the second's right edge must lie within half a point of the centre, which
            // on letter is (2400 + 150) * 72 / 600 = 306 points, half of 612.
            const TWord* title = Find(ws, page, "Vorl");
            const TWord* report2 = Find(ws, page, "Report");
            ASSERT_TRUE(title && report2);
            EXPECT_NEAR((title->X1 + report2->X2) / 2, pt(report.PageCentre()), 0.5);
            const TWord* alias = Find(ws, page, "Alias:");
            ASSERT_TRUE(alias);
            // On letter the left margin is (300 + 150) * 72 / 600 = 54 points.
            EXPECT_NEAR(alias->X1, pt(report.LeftMargin()), 0.3);
            const TWord* pageWord = Find(ws, page, "Page");
            const TWord* number = Find(ws, page, std::to_string(page));
            ASSERT_TRUE(pageWord && number);
            // The page label and the date's "Jan" share a top edge, so both sit on one footer
            // line.
            EXPECT_NEAR(pageWord->Y1, Find(ws, page, "Jan")->Y1, 0.01);
            // Two blanks (of 2.5 points each) short of the line's end.
            EXPECT_NEAR(pt(report.LineEnd()) - number->X2, 5.0, 0.4);
        }
        // Page 2: five entries one value step apart, the next label one label step below the last.
        double value = report.ValueStep() * 72.0 / 600, label = report.LabelStep() * 72.0 / 600;
        const TWord* first = Find(ws, 2, "C:\\P1");
        ASSERT_TRUE(first);
        EXPECT_NEAR(first->Y1, Find(ws, 2, "Search")->Y1, 0.01);
        // Values start 1200 pixels, two inches, right of the left margin, on the label's top line.
        EXPECT_NEAR(first->X1, pt(report.LeftMargin() + 1200), 0.3);
        for (int i = 2; i <= 5; ++i)
            EXPECT_NEAR(Find(ws, 2, "C:\\P" + std::to_string(i))->Y1 - first->Y1, (i - 1) * value, 0.2) << i;
        EXPECT_NEAR(Find(ws, 2, "Unit")->Y1 - Find(ws, 2, "C:\\P5")->Y1, label, 0.2);
        // Page 3: an empty search path takes one label step.
        EXPECT_NEAR(Find(ws, 3, "Unit")->Y1 - Find(ws, 3, "Search")->Y1, label, 0.2);
    }
    // Renders page 2 of the last pass, the A4 one, as a 50-dpi PNG for viewing; nothing is
    // checked.
    Shell("pdftoppm -r 50 -f 2 -l 2 -png '" + PdfFile() + "' /tmp/libconfig-report-page");
}

// An alias longer than a page goes on over the next pages, each with its rules, title and footer,
// until every entry is printed; nothing runs over the footer or past the bottom rule.
TEST_F(ConfigReportTest, AnAliasLongerThanAPageGoesOnOnTheNextPages) {
    std::string path;
    // Seventy entries, each ending in ';', give C:\LIB\E1 to C:\LIB\E70.
    for (int i = 1; i <= 70; ++i) path += "C:\\LIB\\E" + std::to_string(i) + ";";
    // The file is rewritten after SetUp has loaded it, and the checks below expect this content in
    // the report. The second alias has only its name, library and path.
    std::ofstream(rtl::HostPath(StoreName), std::ios::binary)
        << "[Alias1]\r\nAlias=Long\r\nFilename=C:\\L.DCL\r\nPath=" << path
        << "\r\nUnit Aliases=A=B\r\nMapFile=1\r\nSaveSource=1\r\nDebugInfo=1\r\nHints=1\r\nWarnings=1\r\n"
           "[Alias2]\r\nAlias=After\r\nFilename=C:\\A.DCL\r\nPath=C:\\X\r\n";
    UsePaper(win::DMPAPER_LETTER);
    TOpenReport report;
    report.SetAliasStore(Store.get());
    report.PrintReport();
    EXPECT_FALSE(Printer()->Printing());
    const int pages = report.PageNumber();
    EXPECT_GE(pages, 3); // the long alias takes two pages at least, the next one its own
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    std::string info = Shell("pdfinfo '" + PdfFile() + "' | tr -s ' '");
    EXPECT_NE(info.find("Pages: " + std::to_string(pages) + "\n"), std::string::npos) << info;

    auto pt = [](int Px) { return (Px + 150) * 72.0 / 600; };
    // The bottom rule lies 600 pixels, one inch, above the page height; the footer's top comes
    // from the report's own FooterTop.
    const double bottomRule = pt(Printer()->PageHeight() - 600), footer = pt(report.FooterTop());
    std::vector<TWord> ws = Words(PdfFile());
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(Find(ws, page, "Vorl") && Find(ws, page, "Report"));
        EXPECT_TRUE(Find(ws, page, "Page") && Find(ws, page, std::to_string(page)));
        EXPECT_NEAR(Find(ws, page, "Page")->Y1, footer, 0.5);
    }
    int entries = 0, lastPage = 0;
    // Words come in document order, so the nth entry seen must be E n, and every entry's top must
    // lie above the bottom rule. lastPage ends as the page of E70.
    for (const TWord& w : ws) {
        // rfind at position 0 works as a starts-with test.
        if (w.Text.rfind("C:\\LIB\\E", 0) != 0) continue;
        ++entries;
        EXPECT_EQ(w.Text, "C:\\LIB\\E" + std::to_string(entries)) << "in order";
        EXPECT_LT(w.Y1, bottomRule) << w.Text << " on page " << w.Page;
        lastPage = w.Page;
    }
    EXPECT_EQ(entries, 70);
    // The rest of the long alias follows its last entry; the next alias begins a page of its own.
    EXPECT_TRUE(Find(ws, lastPage, "Warnings:") || Find(ws, lastPage + 1, "Warnings:"));
    // The last page holds the second alias and none of the first.
    const TWord* after = Find(ws, pages, "After");
    ASSERT_TRUE(after);
    EXPECT_EQ(Find(ws, pages, "Long"), nullptr);
    // Renders every page at 40 dpi for viewing; nothing is checked.
    Shell("pdftoppm -r 40 -png '" + PdfFile() + "' /tmp/libconfig-long-report");
}

TEST_F(ConfigReportTest, AReportCutShortIsDroppedAndTheErrorReachesTheCaller) {
    // A font too tall for even one alias below the title: nothing filed, the alias named.
    TOpenReport tall;
    // A 1000-point font leaves no room for the first alias. PrintReport throws EReportError naming
    // that alias, and the printer reports the job as aborted.
    tall.Font = 1000;
    tall.SetAliasStore(Store.get());
    try {
        tall.PrintReport();
        ADD_FAILURE() << "no error";
    } catch (const EReportError& e) {
        EXPECT_STREQ(e.what(), "The page is too small to print library alias 'Default'");
    }
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_TRUE(Printer()->Aborted());

    TOpenReport failing;
    // The runtime_error thrown from BeginReport reaches the caller, and the printer is again left
    // aborted.
    failing.FailAfterBody = true;
    failing.SetAliasStore(Store.get());
    EXPECT_THROW(failing.PrintReport(), std::runtime_error);
    EXPECT_TRUE(Printer()->Aborted());

    // A report with no alias store throws EReportError; none of the three failed runs leaves a PDF
    // behind.
    TDelphiConfigReport storeless;
    EXPECT_THROW(storeless.PrintReport(), EReportError);
    EXPECT_TRUE(Files().empty());

    // The printer is ready for the next report, and an empty store prints its one framed page.
    std::ofstream(rtl::HostPath(StoreName), std::ios::trunc);
    TDelphiConfigReport empty;
    empty.SetAliasStore(Store.get());
    empty.PrintReport();
    EXPECT_FALSE(Printer()->Aborted());
    ASSERT_EQ(Files(), std::vector<std::string>{"Vorl Report 1.pdf"});
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    std::string text = Shell("pdftotext -raw '" + PdfFile() + "' -");
    EXPECT_NE(text.find("Vorl Report"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
    EXPECT_EQ(text.find("Alias:"), std::string::npos) << text;
}

} // namespace
} // namespace libconfig
