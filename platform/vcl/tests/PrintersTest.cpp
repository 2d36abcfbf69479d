/*
 * Runs print jobs and the printer setup dialog against a global TPrinter whose only printer writes
 * each finished job as a PDF into a printer folder. SetUp installs a fresh TPrinter and TearDown
 * frees it, so every test starts in portrait on the default paper and no setting carries over from
 * an earlier test. DrawPage puts the same layout on each page, sized from the device's dots per
 * inch. Results are checked by listing the folder with Files and, when the poppler tools are
 * found, by reading the PDF back with pdfinfo and pdftotext.
 */
#include "testing/Shell.h"
#include "testing/UiTest.h"

#include "vcl/ListCtrls.h"
#include "vcl/PrintDialogs.h"
#include "vcl/Printers.h"

#include "rtl/Files.h"
#include "rtl/WinRoot.h"
#include "rtl/TestHooks.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

using namespace vcl;
using testing_support::TBy;
using testing_support::TRobot;

namespace {

class PrinterTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // SetPrinter hands back the printer it replaces, which is deleted here, so a landscape
        // page left by the setup test cannot leak into the next test.
        delete SetPrinter(new TPrinter());
    }
    void TearDown() override {
        // Installing nullptr and deleting what comes back frees this test's printer before the
        // base class tears down.
        delete SetPrinter(nullptr);
        UiTest::TearDown();
    }

    // Only file names are kept, sorted so a comparison with a vector does not depend on directory
    // order; the error_code overload gives an empty list instead of throwing if the folder is
    // missing.
    static std::vector<std::string> Files() {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(rtl::PrinterDir(), ec))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

using testing_support::Shell;

// Any output means command -v found at least one of the two tools; empty output is taken as the
// tools being absent.
bool HavePoppler() { return !Shell("command -v pdfinfo pdftotext").empty(); }

std::string PdfInfo(const std::string& file) {
    // The path is single-quoted so a title with spaces such as "Vorl Report 1.pdf" stays one
    // argument, and tr squeezes pdfinfo's column padding so searches like "Page size: 612 x 792"
    // match exactly.
    return Shell("pdfinfo '" + rtl::PrinterDir() + "/" + file + "' | tr -s ' '");
}

// A page as a report draws it: rules with a wide pen, a title in bold, labelled lines.
void DrawPage(TPrinter* p, const std::string& value) {
    TCanvas* c = p->Canvas();
    // Every position is a multiple of the device dpi: at 600 dpi the centre is 2400, so the 7-inch
    // rule starts 2100 pixels left of it, at 300.
    int dpi = win::GetDeviceCaps(p->Handle(), win::LOGPIXELSX);
    int centre = p->PageWidth() / 2, left = centre - int(3.5 * dpi);
    // dpi / 40 gives 15 pixels at 600 dpi for the rule; the box below uses dpi / 80, which is 7.
    c->Pen()->SetWidth(dpi / 40);
    c->MoveTo(left, dpi);
    c->LineTo(left + 7 * dpi, dpi);
    c->Pen()->SetWidth(dpi / 80);
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->Rectangle(left, p->PageHeight() - 2 * dpi, left + 7 * dpi, p->PageHeight() - dpi);
    c->Font()->SetName("Times New Roman");
    // Taking the printer's vertical dpi makes point sizes come out in printer pixels, which the
    // first test checks as 10 points giving a height of -83.
    c->Font()->SetPixelsPerInch(win::GetDeviceCaps(p->Handle(), win::LOGPIXELSY));
    c->Font()->SetSize(12);
    c->Font()->SetStyle(fsBold);
    c->TextOut(centre - c->TextWidth("Vorl Report") / 2, dpi / 4, "Vorl Report");
    c->Font()->SetSize(10);
    c->TextOut(left, dpi * 5 / 4, "Alias:");
    c->TextOut(left + 2 * dpi, dpi * 5 / 4, value);
    c->Font()->SetStyle(0);
    // PageNumber is read when the page is drawn, so the second page of a job prints "Page 2".
    c->TextOut(left, p->PageHeight() - dpi / 2, "Page " + std::to_string(p->PageNumber()));
}

} // namespace

TEST_F(PrinterTest, AJobPrintsItsPagesIntoOnePdf) {
    TPrinter* p = Printer();
    ASSERT_EQ(p->Printers()->Count(), 1);
    EXPECT_EQ(p->Printers()->Strings(0), "PDF Printer on PDF:");
    EXPECT_EQ(p->PrinterIndex(), 0);
    EXPECT_EQ(p->Orientation(), TPrinterOrientation::poPortrait);
    // Letter at 600 dpi, a quarter inch out of reach on each side.
    EXPECT_EQ(p->PageWidth(), 4800);
    // 11 inches less a quarter inch at top and bottom, at 600 dpi: 10.5 × 600 = 6300.
    EXPECT_EQ(p->PageHeight(), 6300);
    EXPECT_FALSE(p->Printing());
    // Outside a job, EndDoc and NewPage are refused with EPrinter.
    EXPECT_THROW(p->EndDoc(), EPrinter);
    EXPECT_THROW(p->NewPage(), EPrinter);

    p->SetTitle("Vorl Report");
    p->BeginDoc();
    EXPECT_TRUE(p->Printing());
    EXPECT_EQ(p->PageNumber(), 1);
    // Once a job has begun, a second BeginDoc and a change of orientation are both refused.
    EXPECT_THROW(p->BeginDoc(), EPrinter);
    EXPECT_THROW(p->SetOrientation(TPrinterOrientation::poLandscape), EPrinter);
    DrawPage(p, "Delphi 2.0 default");
    // The canvas's font measures in printer pixels: 10 points is 83 pixels high.
    EXPECT_EQ(p->Canvas()->Font()->Height(), -83);
    // TextHeight counts the leading above the characters, so it exceeds the 83 pixels of the
    // font's character height.
    EXPECT_GT(p->Canvas()->TextHeight("Alias:"), 83);
    p->NewPage();
    EXPECT_EQ(p->PageNumber(), 2);
    DrawPage(p, "Project with DB");
    p->EndDoc();
    EXPECT_FALSE(p->Printing());
    EXPECT_FALSE(p->Aborted());
    // EndDoc sets the page number back to 0, and the file name is the title followed by " 1".
    EXPECT_EQ(p->PageNumber(), 0);
    ASSERT_EQ(Files(), std::vector<std::string>{"Vorl Report 1.pdf"});

    // Everything above has already been checked; only the read-back of the PDF depends on the
    // poppler tools.
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    std::string info = PdfInfo("Vorl Report 1.pdf");
    EXPECT_NE(info.find("Pages: 2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size: 612 x 792 pts (letter)"), std::string::npos) << info;
    std::string file = rtl::PrinterDir() + "/Vorl Report 1.pdf";
    std::string text = Shell("pdftotext -layout '" + file + "' -");
    std::size_t at = 0;
    // Each search starts one character past the previous match, so the words must occur in this
    // order, and the second "Vorl Report" must be a separate occurrence on page 2.
    for (const char* word :
         {"Vorl Report", "Alias:", "Delphi 2.0 default", "Page 1", "Vorl Report", "Project with DB", "Page 2"}) {
        std::size_t next = text.find(word, at);
        ASSERT_NE(next, std::string::npos) << word << " after " << at << " in\n" << text;
        at = next + 1;
    }
    // These renderings of page 1, whole at 60 dpi and a 1400 × 500 corner at 300 dpi, are written
    // to /tmp for inspection; nothing here asserts on them.
    Shell("pdftoppm -r 60 -f 1 -l 1 -png '" + file + "' /tmp/vcl-printer-page");
    Shell("pdftoppm -r 300 -f 1 -l 1 -x 0 -y 0 -W 1400 -H 500 -png '" + file + "' /tmp/vcl-printer-detail");
}

TEST_F(PrinterTest, AnAbortedJobOrOneCutShortByAnErrorLeavesNoFile) {
    TPrinter* p = Printer();
    p->SetTitle("Dropped");
    p->BeginDoc();
    DrawPage(p, "never");
    p->Abort();
    EXPECT_TRUE(p->Aborted());
    EXPECT_FALSE(p->Printing());

    // EndDoc from a handler that passes the error on, and from a guard while unwinding.
    EXPECT_THROW(
        {
            p->BeginDoc();
            try {
                DrawPage(p, "half");
                throw std::runtime_error("the store failed");
            } catch (...) {
                // Calling EndDoc while an exception is in flight ends the job as aborted and
                // writes no half file.
                p->EndDoc();
                throw;
            }
        },
        std::runtime_error);
    EXPECT_TRUE(p->Aborted());
    // The guard's destructor calls EndDoc while the stack unwinds; EndDoc must not throw here,
    // because throwing from a destructor during unwinding ends the program.
    struct TEnd {
        TPrinter* P;
        ~TEnd() { P->EndDoc(); }
    };
    EXPECT_THROW(
        {
            p->BeginDoc();
            TEnd end{p};
            DrawPage(p, "half");
            throw std::runtime_error("the store failed");
        },
        std::runtime_error);
    EXPECT_TRUE(p->Aborted());
    EXPECT_FALSE(p->Printing());
    EXPECT_TRUE(Files().empty());

    // A full disk: EndDoc reports it and the job is gone, half a file nowhere.
    rtl::SetWriteFailureHook([](std::string_view) { return 28; });
    p->BeginDoc();
    DrawPage(p, "lost");
    // The write failure comes out of EndDoc as rtl::Exception, and the job still ends: Printing
    // turns false and no partial file stays in the folder.
    EXPECT_THROW(p->EndDoc(), rtl::Exception);
    rtl::SetWriteFailureHook({});
    EXPECT_FALSE(p->Printing());
    EXPECT_TRUE(Files().empty());

    // The printer is ready for the next job.
    p->BeginDoc();
    DrawPage(p, "whole");
    p->EndDoc();
    // The file is numbered 1 although three earlier jobs had the same title, because none of them
    // left a file.
    EXPECT_EQ(Files(), std::vector<std::string>{"Dropped 1.pdf"});
}

TEST_F(PrinterTest, PrinterSetupChangesTheNextJobsPaperAndOrientation) {
    TPrinterSetupDialog dialog(Application);
    // Robot steps are queued before Execute because Execute blocks in the dialog's modal loop;
    // Done reports whether every queued step ran.
    TRobot robot;
    // Cancel keeps what was there.
    robot.Click(TBy::Name("LandscapeButton"));
    robot.AnswerNextModal(TBy::Name("Cancel"));
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_EQ(Printer()->Orientation(), TPrinterOrientation::poPortrait);

    std::string paper, where, place;
    robot.Click(TBy::Name("PaperBox"));
    // Two steps down from the current paper select the A4 entry that is checked below.
    robot.Key(win::VK_DOWN);
    robot.Key(win::VK_DOWN);
    robot.Key(win::VK_RETURN);
    robot.Click(TBy::Name("LandscapeButton"));
    robot.OnNextModal([&](win::HWND) {});
    // While the dialog is open, this reads the selected paper, the text shown by the WhereText
    // label and the label's hint, and saves a screenshot.
    robot.Do([&] {
        auto* box = dynamic_cast<TComboBox*>(FindControl(TRobot::FindControl(TBy::Name("PaperBox"))));
        if (box && box->ItemIndex() >= 0) paper = box->Items()->Strings(box->ItemIndex());
        where = TRobot::ChildText(TRobot::ModalWindow(), "WhereText");
        if (auto* form = dynamic_cast<TForm*>(FindControl(TRobot::ModalWindow())))
            if (auto* label = dynamic_cast<TControl*>(form->FindComponent("WhereText"))) place = label->Hint();
        TRobot::Screenshot("/tmp/vcl-print-setup.png", TRobot::ModalWindow());
    });
    robot.Click(TBy::Name("OK"));
    EXPECT_TRUE(dialog.Execute());
    EXPECT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_EQ(paper, "A4 210 x 297 mm");
    // "Where:" shows the folder the PDF files go to, whole in its hint, shortened in the middle
    // when the label is too narrow for it.
    EXPECT_EQ(place, rtl::WinPath(rtl::PrinterDir()));
    // The label must start with the same three characters as the full path and end in "\printer",
    // which shows it was shortened in the middle, not cut at one end.
    ASSERT_GE(where.size(), 10u);
    EXPECT_EQ(where.substr(0, 3), place.substr(0, 3));
    EXPECT_EQ(where.substr(where.size() - 8), "\\printer");

    EXPECT_EQ(Printer()->Orientation(), TPrinterOrientation::poLandscape);
    // A4 at 600 dpi is 4961 × 7016 pixels; landscape swaps the sides, and a quarter inch on each
    // side removes 300, leaving 6716 × 4661.
    EXPECT_EQ(Printer()->PageWidth(), 7016 - 300);
    EXPECT_EQ(Printer()->PageHeight(), 4961 - 300);
    Printer()->SetTitle("Setup");
    Printer()->BeginDoc();
    DrawPage(Printer(), "lying");
    Printer()->EndDoc();
    ASSERT_EQ(Files(), std::vector<std::string>{"Setup 1.pdf"});
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    std::string info = PdfInfo("Setup 1.pdf");
    // In landscape the PDF page is wider than it is tall: 841.89 × 595.276 points.
    EXPECT_NE(info.find("Page size: 841.89 x 595.276 pts (A4)"), std::string::npos) << info;
}
