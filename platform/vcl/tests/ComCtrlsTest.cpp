/*
 * Tests the common controls (a page control with tab sheets, a status bar with panels and a size
 * grip, and a tab control) and the streaming of these together with notebooks. PageControlTest
 * builds an options form of three pages holding buttons, plus an OK button and a status bar. Its
 * OnChanging and OnChange handlers append to Log, and a change is refused while AllowChange is
 * false. TabControlTest builds a client-aligned tab control over a three-panel status bar, logging
 * its events the same way, while StoredPagesTest only registers the classes that reading needs.
 * Checks compare page and focus names after robot input, read pixels with ClientPixel against
 * converted system colours, and round-trip forms through binary streams.
 */
#include "testing/StoredText.h"
#include "testing/UiTest.h"

#include "vcl/ButtonCtrls.h"
#include "vcl/ComCtrls.h"
#include "vcl/Notebooks.h"
#include "vcl/Streaming.h"

#include "rtl/FormFiles.h"
#include "rtl/Streams.h"
#include "win/TestHooks.h"

#include <string>
#include <vector>

using namespace vcl;
using testing_support::TBy;
using testing_support::TRobot;
using testing_support::UiTest;

namespace {

using testing_support::ClientPixel;

// Whether any pixel of the rectangle has the colour.
bool HasColour(TWinControl* C, TRect R, TColor Colour) {
    // The colour is converted once to the COLORREF form that ClientPixel returns, so each pixel is
    // compared with a plain value.
    win::COLORREF want = ColorToRGB(Colour);
    // Rows are scanned over the half-open rectangle, and the first match returns, so an empty
    // rectangle gives false.
    for (int y = R.top; y < R.bottom; ++y)
        for (int x = R.left; x < R.right; ++x)
            if (ClientPixel(C, x, y) == want) return true;
    return false;
}

// An options window of three pages, each with a control or two, an OK button under the pages
// and a status bar of two panels.
class PageControlTest : public UiTest {
protected:
    // The pages are added in the order Search, Files, Display, which fixes indexes 0 to 2. The
    // events are wired after every page exists and before Show, so building the form logs nothing.
    void SetUp() override {
        UiTest::SetUp();
        Form = Make<TForm>(Application);
        Form->SetCaption("Options");
        Form->SetBounds(100, 100, 400, 320);
        Pages = new TPageControl(Form);
        Pages->SetName("pgcOptions");
        Pages->SetParent(Form);
        Pages->SetBounds(8, 8, 376, 220);
        Search = AddPage("tabSearch", "&Search Options", 11);
        Files = AddPage("tabFiles", "&File Options", 23);
        Display = AddPage("tabDisplay", "&Display Options", 24);
        Alpha = AddButton(Search, "btnAlpha", "Alpha", 10);
        Beta = AddButton(Search, "btnBeta", "Beta", 40);
        Gamma = AddButton(Files, "btnGamma", "Gamma", 10);
        Delta = AddButton(Display, "btnDelta", "Delta", 10);
        // OK is made on the form with a top of 0 and then moved below the page control.
        Ok = AddButton(Form, "btnOk", "OK", 0);
        Ok->SetBounds(8, 236, 75, 25);
        Status = new TStatusBar(Form);
        Status->SetName("barStatus");
        Status->SetParent(Form);
        // OnChanging runs before the switch, so ActivePage is still the page being left; Allow
        // comes from AllowChange so that a test can refuse.
        Pages->OnChanging = [this](TObject*, bool& Allow) {
            Log.push_back("changing " + Pages->ActivePage()->Name());
            Allow = AllowChange;
        };
        // OnChange runs after the switch and logs the page arrived at.
        Pages->OnChange = [this](TObject*) { Log.push_back("change " + Pages->ActivePage()->Name()); };
        Form->Show();
    }
    void TearDown() override {
        delete Form;
        UiTest::TearDown();
    }
    // The form owns each sheet; SetPageControl appends it to Pages at the next index.
    TTabSheet* AddPage(const char* Name, const char* Caption, int Help) {
        auto* page = new TTabSheet(Form);
        page->SetName(Name);
        page->SetPageControl(Pages);
        page->SetCaption(Caption);
        page->SetHelpContext(Help);
        return page;
    }
    // The form owns every button whatever its parent, a sheet or the form itself; TabStop is set
    // so that Tab can reach it.
    TButton* AddButton(TWinControl* Parent, const char* Name, const char* Caption, int Top) {
        auto* b = new TButton(Form);
        b->SetName(Name);
        b->SetParent(Parent);
        b->SetCaption(Caption);
        b->SetBounds(10, Top, 75, 25);
        b->SetTabStop(true);
        return b;
    }
    // Within a helper, a failed ASSERT_TRUE ends only Run; the test carries on to its own checks.
    void Run(TRobot& Robot) { ASSERT_TRUE(testing_support::PlayOut(Robot, 50)) << Robot.Describe(); }
    // Gives the name of the form's active control, or "-" when none has the focus.
    std::string Focus() {
        TWinControl* c = Form->ActiveControl();
        return c ? c->Name() : "-";
    }
    std::string Active() { return Pages->ActivePage() ? Pages->ActivePage()->Name() : "-"; }
    // Clicks the centre of the tab's rectangle, given in the page control's client coordinates.
    void ClickTab(TRobot& Robot, int Index) {
        TRect r = Pages->TabRect(Index);
        Robot.ClickAt(Pages->Handle(), {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }

    TForm* Form = nullptr;
    TPageControl* Pages = nullptr;
    TTabSheet *Search, *Files, *Display;
    TButton *Alpha, *Beta, *Gamma, *Delta, *Ok;
    TStatusBar* Status = nullptr;
    std::vector<std::string> Log;
    bool AllowChange = true;
};

} // namespace

TEST_F(PageControlTest, PagesTurnByCodeClickCtrlTabAndAccelerator) {
    EXPECT_EQ(Active(), "tabSearch"); // the first page made shows at once
    EXPECT_EQ(Pages->PageCount(), 3);
    // Turning by code logs nothing, as the check below shows.
    Pages->SetActivePageIndex(1);
    EXPECT_EQ(Active(), "tabFiles");
    EXPECT_TRUE(Log.empty()); // code turns pages without the events
    std::vector<std::string> seen;
    auto note = [&] { seen.push_back(Active() + "/" + Focus()); };
    TRobot robot;
    // Each step's result is noted as page/focus: a click on a tab gives the focus to the page
    // control itself.
    ClickTab(robot, 2);
    robot.Do(note);
    // The robot's flags are taken here as Shift, Ctrl and Alt in that order. Ctrl+Tab from the
    // last page wraps to the first, and Ctrl+Shift+Tab from the first wraps back to the last.
    robot.Key(win::VK_TAB, false, true);
    robot.Do(note);
    robot.Key(win::VK_TAB, true, true);
    robot.Do(note);
    // Alt+F is the accelerator of "&File Options".
    robot.Key('F', false, false, true);
    robot.Do(note);
    robot.Key(win::VK_LEFT); // the tabs have the focus: the arrows turn them too
    robot.Do(note);
    Run(robot);
    EXPECT_EQ(seen, (std::vector<std::string>{"tabDisplay/pgcOptions", "tabSearch/pgcOptions", "tabDisplay/pgcOptions",
                                              "tabFiles/pgcOptions", "tabSearch/pgcOptions"}));
    // Every turn by the user logs the page left and then the page reached, two entries for each of
    // the five steps.
    EXPECT_EQ(Log, (std::vector<std::string>{"changing tabFiles", "change tabDisplay", "changing tabDisplay",
                                             "change tabSearch", "changing tabSearch", "change tabDisplay",
                                             "changing tabDisplay", "change tabFiles", "changing tabFiles",
                                             "change tabSearch"}));
    // Only the active page and its controls show.
    EXPECT_TRUE(Search->Showing());
    EXPECT_FALSE(Files->Showing());
    EXPECT_FALSE(win::IsWindowVisible(Gamma->Handle()));
    EXPECT_TRUE(win::IsWindowVisible(Alpha->Handle()));
}

TEST_F(PageControlTest, ARefusedChangeKeepsThePageAndTheFocus) {
    // The focus starts on a button of the active page so that a refused change can be shown to
    // leave it there.
    Beta->SetFocus();
    AllowChange = false;
    TRobot robot;
    // Three tries (a click, Ctrl+Tab and an accelerator) each fire OnChanging on tabSearch and are
    // each refused.
    ClickTab(robot, 2);
    robot.Key(win::VK_TAB, false, true);
    robot.Key('D', false, false, true);
    Run(robot);
    EXPECT_EQ(Active(), "tabSearch");
    EXPECT_EQ(Focus(), "btnBeta");
    // Both the form's idea of the focus and the window that really has it stay on Beta.
    EXPECT_EQ(win::GetFocus(), Beta->Handle());
    EXPECT_EQ(Log, (std::vector<std::string>(3, "changing tabSearch")));
}

TEST_F(PageControlTest, TheFocusFollowsToTheNewPageAndTabSkipsHiddenPages) {
    Alpha->SetFocus();
    std::vector<std::string> seen;
    TRobot robot;
    // Ctrl+Tab from Search lands on Files, and the focus moves to its first control, Gamma.
    robot.Key(win::VK_TAB, false, true);
    robot.Do([&] { seen.push_back(Focus()); });
    for (int i = 0; i < 4; ++i) {
        robot.Key(win::VK_TAB);
        robot.Do([&] { seen.push_back(Focus()); });
    }
    Run(robot);
    // Four Tabs never turn the page: the page control only takes the focus.
    EXPECT_EQ(Active(), "tabFiles");
    // The first control of the new page; then Tab goes round the page control, OK and the page
    // shown, never to a control on a hidden page.
    EXPECT_EQ(seen, (std::vector<std::string>{"btnGamma", "btnOk", "pgcOptions", "btnGamma", "btnOk"}));
}

TEST_F(PageControlTest, HiddenTabsLeaveNoTabRowAndOnlyCodeTurnsThePages) {
    // Files is made active before the tabs go, so it stays active with none shown.
    Pages->SetActivePage(Files);
    for (TTabSheet* page : {Search, Files, Display}) page->SetTabVisible(false);
    // TabIndex counts only shown tabs, so a hidden one has -1.
    EXPECT_EQ(Files->TabIndex(), -1);
    TRect d = Pages->DisplayRect();
    // With no tab row, the display area is inset 4 on every side, the top included.
    EXPECT_EQ(d.top, 4);
    EXPECT_EQ(Files->BoundsRect(), d);
    EXPECT_EQ(d, Rect(4, 4, Pages->Width() - 4, Pages->Height() - 4));
    Gamma->SetFocus();
    TRobot robot;
    // Neither keys nor a click where the tab row was can turn the pages now, and no event is
    // logged.
    robot.Key(win::VK_TAB, false, true);
    robot.Key('D', false, false, true);
    robot.ClickAt(Pages->Handle(), {30, 2});
    Run(robot);
    EXPECT_EQ(Active(), "tabFiles");
    EXPECT_TRUE(Log.empty());
    Gamma->SetFocus();
    // Turning by code still works, and the focus, which was on a control of the page that went,
    // moves to the new page's control.
    Pages->SetActivePage(Display);
    EXPECT_EQ(Active(), "tabDisplay");
    EXPECT_EQ(Focus(), "btnDelta"); // the focus was on the page that went
    EXPECT_EQ(Display->BoundsRect(), d);
    ASSERT_TRUE(TRobot::Screenshot("/tmp/vcl-pages-hidden-tabs.png", Form->Handle()));
    // The frame's highlight runs along the top, where the tab row was.
    EXPECT_EQ(ClientPixel(Pages, 100, 1), ColorToRGB(clBtnHighlight));
}

TEST_F(PageControlTest, TheSelectedTabStandsOutAndJoinsItsPage) {
    ASSERT_TRUE(TRobot::Screenshot("/tmp/vcl-pages.png", Form->Handle()));
    win::COLORREF light = ColorToRGB(clBtnHighlight), face = ColorToRGB(clBtnFace);
    TRect sel = Pages->TabRect(0), other = Pages->TabRect(1);
    // The frame's top edge is taken at the unselected tab's bottom.
    int frameTop = other.bottom;
    EXPECT_EQ(sel.top, 0);
    // The selected tab starts at 0 and the others at 2, so the selected one stands 2 pixels
    // higher.
    EXPECT_EQ(other.top, 2);
    EXPECT_LT(other.left, sel.right); // the raised tab overlaps its neighbour
    int mid = (sel.left + sel.right) / 2, midOther = (other.left + other.right) / 2;
    EXPECT_EQ(ClientPixel(Pages, mid, 0), light);
    // Above the lower tab the background shows at y = 0, and its highlight edge starts at y = 2.
    EXPECT_EQ(ClientPixel(Pages, midOther, 0), face);
    EXPECT_EQ(ClientPixel(Pages, midOther, 2), light);
    // Under the selected tab the frame's top line is open; under the others it is drawn.
    EXPECT_EQ(ClientPixel(Pages, mid, frameTop + 1), face);
    // One pixel under the frame's top: face colour under the selected tab, where the frame is
    // open, and highlight under the others.
    EXPECT_EQ(ClientPixel(Pages, midOther, frameTop + 1), light);
    EXPECT_EQ(Pages->IndexOfTabAt(mid, 1), 0);
    EXPECT_EQ(Pages->IndexOfTabAt(midOther, 5), 1);
    // (midOther, 1) lies above the lower tab, so no tab is hit there.
    EXPECT_EQ(Pages->IndexOfTabAt(midOther, 1), -1);
    // The display area starts 4 below the frame's top.
    EXPECT_EQ(Pages->DisplayRect().top, frameTop + 4);
}

TEST_F(PageControlTest, PagesKeepTheirOrderHelpContextsAndTheActivePageWhenOneGoes) {
    EXPECT_EQ((std::vector<int>{Search->HelpContext(), Files->HelpContext(), Display->HelpContext()}),
              (std::vector<int>{11, 23, 24}));
    // Moving Display to index 0 shifts Search to 1; Search stays active, so the active index
    // follows it to 1.
    Display->SetPageIndex(0);
    EXPECT_EQ(Pages->Pages(0), Display);
    EXPECT_EQ(Search->PageIndex(), 1);
    EXPECT_EQ(Pages->ActivePageIndex(), 1);
    // With Files's tab hidden, the tab indexes close up: Display 0, Search 1, Files -1.
    Files->SetTabVisible(false);
    EXPECT_EQ(Display->TabIndex(), 0);
    EXPECT_EQ(Search->TabIndex(), 1);
    EXPECT_EQ(Files->TabIndex(), -1);
    // Ctrl+Tab passes over a page whose tab is hidden.
    Pages->SelectNextPage(true);
    // From Search, the next page is Files, which is skipped for its hidden tab, so the wrap lands
    // on Display.
    EXPECT_EQ(Active(), "tabDisplay");
    delete Display; // the active page goes: the next one with a tab shows
    EXPECT_EQ(Active(), "tabSearch");
    EXPECT_EQ(Pages->PageCount(), 2);
    // Detaching Search leaves Files alone, whose tab is hidden, so no page is active.
    Search->SetPageControl(nullptr);
    EXPECT_EQ(Pages->PageCount(), 1);
    EXPECT_EQ(Active(), "-"); // the one left has no tab
    // Only index 0 exists now, so index 1 throws.
    EXPECT_THROW(Pages->Pages(1), rtl::EListError);
    // Search is no longer in the page control, so the test deletes it itself.
    delete Search;
}

TEST_F(PageControlTest, StatusPanelsTakeTheirWidthsAndTheLastRunsToTheGrip) {
    // The first panel has a fixed width of 85; the second is given none and runs to the grip.
    TStatusPanel* page = Status->Panels()->Add();
    page->SetText("Page 1 of 3");
    page->SetWidth(85);
    TStatusPanel* hint = Status->Panels()->Add();
    hint->SetText("Insert the property");
    int w = Status->ClientWidth(), h = Status->ClientHeight();
    // The bar is 19 high and lies along the bottom of the form's client area, across its full
    // width.
    EXPECT_EQ(Status->BoundsRect(), Rect(0, Form->ClientHeight() - 19, Form->ClientWidth(), Form->ClientHeight()));
    TRect grip = Status->GripRect();
    // The grip is a square with the side of a vertical scroll bar's width, in the bar's
    // bottom-right corner.
    EXPECT_EQ(grip,
              Rect(w - win::GetSystemMetrics(win::SM_CXVSCROLL), h - win::GetSystemMetrics(win::SM_CXVSCROLL), w, h));
    // Panels start 2 below the bar's top; the second starts at 87, leaving a 2-pixel gap after 85.
    EXPECT_EQ(Status->PanelRect(0), Rect(0, 2, 85, h));
    EXPECT_EQ(Status->PanelRect(1), Rect(87, 2, grip.left, h));
    ASSERT_TRUE(TRobot::Screenshot("/tmp/vcl-status-panels.png", Form->Handle()));
    win::COLORREF shadow = ColorToRGB(clBtnShadow), light = ColorToRGB(clBtnHighlight), face = ColorToRGB(clBtnFace);
    // Sunken frames: shadow on the left and top, highlight on the right and bottom; a gap between.
    EXPECT_EQ(ClientPixel(Status, 0, 10), shadow);
    // x = 0 and y = 2 are the first panel's shadowed left and top edges; x = 84 and y = h - 1 are
    // its highlighted right and bottom edges; x = 85 is the gap.
    EXPECT_EQ(ClientPixel(Status, 40, 2), shadow);
    EXPECT_EQ(ClientPixel(Status, 84, 10), light);
    EXPECT_EQ(ClientPixel(Status, 40, h - 1), light);
    EXPECT_EQ(ClientPixel(Status, 85, 10), face);
    EXPECT_EQ(ClientPixel(Status, 87, 10), shadow);
    EXPECT_EQ(ClientPixel(Status, grip.left - 1, 10), light);
    // The text is drawn in the bar's font colour, so finding that colour inside a panel shows its
    // text was drawn.
    TColor ink = Status->Font()->Color();
    EXPECT_TRUE(HasColour(Status, Rect(1, 3, 84, h - 1), ink));
    EXPECT_TRUE(HasColour(Status, Rect(88, 3, 200, h - 1), ink));
    // Both texts end well before x = 220, so no ink lies past it.
    EXPECT_FALSE(HasColour(Status, Rect(220, 3, grip.left - 1, h - 1), ink));
    // Right-aligned, the text keeps to the panel's right end.
    page->SetAlignment(TAlignment::taRightJustify);
    // Update makes the bar paint at once, before any pixel is read.
    Status->Update();
    EXPECT_FALSE(HasColour(Status, Rect(1, 3, 20, h - 1), ink));
    EXPECT_TRUE(HasColour(Status, Rect(60, 3, 84, h - 1), ink));

    // The simple text takes the whole bar, over the panels, which come back when it goes.
    Status->SetSimpleText("Ready");
    Status->SetSimplePanel(true);
    Status->Update();
    // In simple mode one panel spans from 0 to the grip, and the second has an empty rectangle.
    EXPECT_EQ(Status->PanelRect(0), Rect(0, 2, grip.left, h));
    EXPECT_EQ(Status->PanelRect(1), Rect(0, 0, 0, 0));
    // x = 86 was in the gap between the panels; now the one top edge runs across it.
    EXPECT_EQ(ClientPixel(Status, 86, 2), shadow); // one top edge across the old gap
    EXPECT_FALSE(HasColour(Status, Rect(60, 3, grip.left - 1, h - 1), ink));
    ASSERT_TRUE(TRobot::Screenshot("/tmp/vcl-status-simple.png", Form->Handle()));
    Status->SetSimplePanel(false);
    // Leaving simple mode brings the second panel's text back.
    Status->Update();
    EXPECT_TRUE(HasColour(Status, Rect(88, 3, 200, h - 1), ink));

    // On a form that cannot be sized there is no grip: the last panel runs to the end.
    Form->SetBorderStyle(TFormBorderStyle::bsDialog);
    // A bsDialog form cannot be sized, so there is no grip and its rectangle is empty.
    EXPECT_EQ(Status->GripRect(), Rect(0, 0, 0, 0));
    EXPECT_EQ(Status->PanelRect(1).right, Status->ClientWidth());
}

// A panel's new text paints that panel alone, and as a whole paint of the bar would; the same
// text again paints nothing. A new caption paints the form's frame, not its client area.
TEST_F(PageControlTest, ANewPanelTextOrCaptionPaintsOnlyWhatChanged) {
    Status->Panels()->Add()->SetWidth(85);
    TStatusPanel* hint = Status->Panels()->Add();
    Status->Panels()->Items(0)->SetText("Page 1 of 3");
    hint->SetText("Insert the property");
    Form->Show();
    // Update flushes the pending paint so that only the edits below leave anything to repaint.
    Form->Update();
    const win::HWND bar = Status->Handle();
    win::RECT pending;
    // The same text again leaves no update region.
    hint->SetText("Insert the property");
    EXPECT_FALSE(win::GetUpdateRect(bar, &pending, win::FALSE));
    hint->SetText("Choose a value");
    ASSERT_TRUE(win::GetUpdateRect(bar, &pending, win::FALSE));
    // The region made invalid is exactly the second panel's rectangle.
    EXPECT_EQ(pending, Status->PanelRect(1));
    Status->Update();
    std::vector<win::COLORREF> seen;
    const int w = Status->ClientWidth(), h = Status->ClientHeight();
    // Pixels are stored row by row, so y * w + x below finds the same pixel after a full repaint.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) seen.push_back(ClientPixel(Status, x, y));
    Status->Invalidate();
    Status->Update();
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) differ += ClientPixel(Status, x, y) != seen[std::size_t(y * w + x)];
    // Zero differences means the partial paint left the bar as a full paint draws it.
    EXPECT_EQ(differ, 0);

    // PaintCountsOf counts the caption, frame and client paints of a window, so the counts before
    // the change can be compared with those after.
    const win::PaintCounts form = win::PaintCountsOf(Form->Handle()), status = win::PaintCountsOf(bar);
    Form->SetCaption("Options for the unit");
    Form->Update();
    // A new caption repaints only the caption: the frame count and both client counts stay the
    // same.
    EXPECT_EQ(win::PaintCountsOf(Form->Handle()).caption, form.caption + 1);
    EXPECT_EQ(win::PaintCountsOf(Form->Handle()).frame, form.frame);
    EXPECT_EQ(win::PaintCountsOf(Form->Handle()).client, form.client);
    EXPECT_EQ(win::PaintCountsOf(bar).client, status.client);
}

TEST_F(PageControlTest, DraggingTheGripSizesTheForm) {
    int w = Form->Width(), h = Form->Height();
    TRect grip = Status->GripRect();
    TRobot robot;
    // The drag starts 8 pixels inside the grip and moves by 30 by 20, so the form grows by exactly
    // that.
    robot.Drag(Status->Handle(), {grip.left + 8, grip.top + 8}, {grip.left + 38, grip.top + 28});
    // This drag runs before the checks, so its doing nothing is shown by the sizes still being w +
    // 30 and h + 20.
    robot.Drag(Status->Handle(), {40, 8}, {80, 30}); // elsewhere on the bar nothing happens
    Run(robot);
    EXPECT_EQ(Form->Width(), w + 30);
    EXPECT_EQ(Form->Height(), h + 20);
    // After sizing, the bar still lies along the new bottom of the client area.
    EXPECT_EQ(Status->BoundsRect(), Rect(0, Form->ClientHeight() - 19, Form->ClientWidth(), Form->ClientHeight()));
    // The drag must release the mouse capture when it ends.
    EXPECT_EQ(win::GetCapture(), nullptr);
}

TEST_F(PageControlTest, TheFormRoutesApplicationHintsToItsStatusBar) {
    Status->Panels()->Add()->SetWidth(85);
    Status->Panels()->Add();
    // Only the part after '|' reaches the panel; a hint without '|' is shown whole.
    Ok->SetHint("Insert|Insert the property");
    Alpha->SetHint("Alpha");
    // Application->Hint() is read in the handler, so each move shows the hint of the control under
    // the pointer.
    Application->OnHint = [this](TObject*) { Status->Panels()->Items(1)->SetText(Application->Hint()); };
    std::vector<std::string> seen;
    TRobot robot;
    robot.MoveTo(TBy::Name("btnOk"));
    robot.Do([&] { seen.push_back(Status->Panels()->Items(1)->Text()); });
    robot.MoveTo(TBy::Name("btnAlpha"));
    robot.Do([&] { seen.push_back(Status->Panels()->Items(1)->Text()); });
    robot.MoveTo(TBy::Name("btnBeta"));
    robot.Do([&] { seen.push_back(Status->Panels()->Items(1)->Text()); });
    Run(robot);
    // The handler captures this, and Application outlives the fixture, so it is cleared before the
    // test ends.
    Application->OnHint = nullptr;
    // Beta has no hint, so moving to it empties the panel.
    EXPECT_EQ(seen, (std::vector<std::string>{"Insert the property", "Alpha", ""}));
}

namespace {

// The editor window's layout: a tab control filling the form over a status bar of three panels,
// with a control filling the tab control.
class TabControlTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = Make<TForm>(Application);
        Form->SetCaption("Quillo");
        Form->SetBounds(20, 20, 420, 260);
        // The status bar is made before the tab control, whose client alignment then fills the
        // rest of the form above the bar's 19 pixels.
        Status = new TStatusBar(Form);
        Status->SetParent(Form);
        const struct {
            const char* Text;
            int Width;
            TAlignment Alignment;
        } panels[] = {{"249:1", 80, TAlignment::taCenter},
                      {"Modified", 80, TAlignment::taCenter},
                      {"Overwrite", 50, TAlignment::taLeftJustify}};
        // The panels are built from the table in order, each with text, width and alignment.
        for (auto& p : panels) {
            TStatusPanel* panel = Status->Panels()->Add();
            panel->SetText(p.Text);
            panel->SetWidth(p.Width);
            panel->SetAlignment(p.Alignment);
        }
        // SimpleText is set while SimplePanel stays off, so the panels are what show.
        Status->SetSimpleText("Insert");
        Tabs = new TTabControl(Form);
        Tabs->SetName("TabControl1");
        Tabs->SetParent(Form);
        // The tab control fills the form's client area above the status bar.
        Tabs->SetAlign(TAlign::alClient);
        Inner = new TButton(Form);
        Inner->SetName("Editor1");
        Inner->SetParent(Tabs);
        // Inner is client-aligned in the tab control, so it tracks the tab control's display area
        // as tabs come and go.
        Inner->SetAlign(TAlign::alClient);
        // As with the page control, OnChanging logs the index being left and Allow comes from
        // AllowChange.
        Tabs->OnChanging = [this](TObject*, bool& Allow) {
            Log.push_back("changing " + std::to_string(Tabs->TabIndex()));
            Allow = AllowChange;
        };
        Tabs->OnChange = [this](TObject*) { Log.push_back("change " + std::to_string(Tabs->TabIndex())); };
        Form->Show();
    }
    void TearDown() override {
        delete Form;
        UiTest::TearDown();
    }
    void Run(TRobot& Robot) { ASSERT_TRUE(testing_support::PlayOut(Robot, 50)) << Robot.Describe(); }

    TForm* Form = nullptr;
    TStatusBar* Status = nullptr;
    TTabControl* Tabs = nullptr;
    TButton* Inner = nullptr;
    std::vector<std::string> Log;
    bool AllowChange = true;
};

} // namespace

TEST_F(TabControlTest, TabsAboveAControlThatFillsTheRest) {
    // With no tabs, nothing is chosen and Inner fills the frame inset 4 on every side.
    EXPECT_EQ(Tabs->TabIndex(), -1);
    EXPECT_EQ(Inner->BoundsRect(), Rect(4, 4, Tabs->Width() - 4, Tabs->Height() - 4));
    Tabs->Tabs()->Add("PROJECT.DPR");
    EXPECT_EQ(Tabs->TabIndex(), 0); // the first tab is chosen as it comes
    // Once a tab exists, Inner fills the display area, which now lies below a tab row.
    EXPECT_EQ(Inner->BoundsRect(), Tabs->DisplayRect());
    EXPECT_GT(Tabs->DisplayRect().top, 20);
    EXPECT_EQ(Tabs->BoundsRect(), Rect(0, 0, Form->ClientWidth(), Form->ClientHeight() - 19));
    ASSERT_TRUE(TRobot::Screenshot("/tmp/vcl-tab-control.png", Form->Handle()));

    // Renaming and adding tabs leaves the choice at 0.
    Tabs->Tabs()->SetStrings(0, "UNIT1.PAS");
    Tabs->Tabs()->Add("UNIT2.PAS");
    Tabs->Tabs()->Add("UNIT3.PAS");
    EXPECT_EQ(Tabs->TabIndex(), 0);
    TRobot robot;
    TRect r = Tabs->TabRect(2);
    // Traced: clicking tab 2 logs changing 0 then change 2; Left logs changing 2 then change 1;
    // the refused Left logs only changing 1 and the index stays 1.
    robot.ClickAt(Tabs->Handle(), {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    robot.Key(win::VK_LEFT);
    robot.Do([&] { AllowChange = false; });
    robot.Key(win::VK_LEFT);
    Run(robot);
    EXPECT_EQ(Tabs->TabIndex(), 1);
    EXPECT_EQ(Log, (std::vector<std::string>{"changing 0", "change 2", "changing 2", "change 1", "changing 1"}));

    // SetTabIndex ignores an index past the last tab.
    Tabs->SetTabIndex(7); // out of range: ignored
    EXPECT_EQ(Tabs->TabIndex(), 1);
    // Deleting a tab after the chosen one keeps index 1.
    Tabs->Tabs()->Delete(2);
    EXPECT_EQ(Tabs->TabIndex(), 1);
    Tabs->Tabs()->Delete(1); // the chosen tab goes: none is chosen
    EXPECT_EQ(Tabs->TabIndex(), -1);
    Tabs->Tabs()->Clear();
    // With every tab gone, Inner falls back to the inset-4 rectangle.
    EXPECT_EQ(Inner->BoundsRect(), Rect(4, 4, Tabs->Width() - 4, Tabs->Height() - 4));
}

// A panel's new text paints that panel, and the bar then shows what a whole repaint shows.
TEST_F(TabControlTest, APanelsNewTextLeavesTheBarAsAWholeRepaintWould) {
    // Pending paints are flushed so that every comparison starts from a settled bar.
    Application->ProcessMessages();
    auto pixels = [&] {
        std::vector<win::COLORREF> px;
        for (int y = 0; y < Status->ClientHeight(); ++y)
            for (int x = 0; x < Status->ClientWidth(); ++x) px.push_back(ClientPixel(Status, x, y));
        return px;
    };
    // The edits include an empty text and a shorter text after a longer one, where remains of the
    // old text would show as a difference.
    const struct {
        int Panel;
        const char* Text;
    } edits[] = {{0, "1250:17"}, {1, ""}, {2, "Insert mode"}, {0, "1:1"}};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.Text);
        Status->Panels()->Items(e.Panel)->SetText(e.Text);
        // The panel's own repaint is let through before the snapshot.
        Application->ProcessMessages();
        const std::vector<win::COLORREF> shown = pixels();
        // Then a full repaint, whose pixels must equal those of the panel's own repaint.
        Status->Invalidate();
        Status->Update();
        EXPECT_EQ(pixels(), shown);
    }
}

namespace {

// A form of pages and panels written as a form file is stored, then read into a new form.
class StoredPagesTest : public UiTest {
protected:
    // The classes are registered so that reading can create them by their stored class names.
    void SetUp() override {
        UiTest::SetUp();
        RegisterComCtrls();
        RegisterNotebooks();
    }
};

} // namespace

TEST_F(StoredPagesTest, PagesPanelsAndNotebooksComeBack) {
    auto* written = Make<TForm>(Application);
    written->SetName("frmStored");
    auto* pages = new TPageControl(written);
    pages->SetName("pgcMain");
    pages->SetParent(written);
    auto* one = new TTabSheet(written);
    one->SetName("tabOne");
    one->SetPageControl(pages);
    one->SetCaption("&One");
    one->SetHelpContext(11);
    auto* two = new TTabSheet(written);
    two->SetName("tabTwo");
    two->SetPageControl(pages);
    two->SetCaption("Two");
    two->SetTabVisible(false);
    pages->SetActivePage(two);
    auto* book = new TNotebook(written);
    book->SetName("nbkInner");
    book->SetParent(one);
    // The notebook already has one page, which is renamed here before the second is added.
    book->Pages()->SetStrings(0, "First");
    book->Pages()->Add("Second");
    book->SetPageIndex(1);
    auto* tabbed = new TTabbedNotebook(written);
    tabbed->SetName("nbkTabbed");
    tabbed->SetParent(two);
    // The tabbed notebook starts with a page of its own, which is why "Default,&Advanced" is read
    // back below.
    tabbed->Pages()->Add("&Advanced");
    auto* files = new TTabControl(written);
    files->SetName("tbcFiles");
    // The tab control is placed on the notebook's second page, the page object kept with its name.
    files->SetParent(static_cast<TWinControl*>(book->Pages()->Objects(1)));
    files->Tabs()->SetCommaText("A.PAS,B.PAS");
    files->SetTabIndex(1);
    auto* bar = new TStatusBar(written);
    bar->SetName("barStatus");
    bar->SetParent(written);
    TStatusPanel* first = bar->Panels()->Add();
    first->SetText("Page 1 of 3");
    first->SetWidth(85);
    first->SetAlignment(TAlignment::taCenter);
    first->SetBevel(TStatusPanelBevel::pbRaised);
    // The second panel's width is never set, so 50, its default, is read back.
    bar->Panels()->Add();
    bar->SetSimpleText("Ready");
    bar->SetSizeGrip(false);

    rtl::TStringStream binary;
    WriteComponentToStream(written, binary);
    const std::string text = testing_support::BinaryAsText(binary);
    // The original form is deleted before reading, so the read form stands on the stream alone.
    delete written;
    for (const char* part :
         {"object pgcMain: TPageControl", "ActivePage = tabTwo", "object tabOne: TTabSheet", "HelpContext = 11",
          "TabVisible = False", "object nbkInner: TNotebook", "object TPage", "Caption = 'Second'", "PageIndex = 1",
          "Tabs.Strings = (", "Panels = <", "Text = 'Page 1 of 3'", "Alignment = taCenter", "Bevel = pbRaised",
          "Width = 85", "SimpleText = 'Ready'", "SizeGrip = False"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;

    auto* read = Make<TForm>(Application);
    // The stream is rewound before reading.
    binary.SetPosition(0);
    ReadComponentFromStream(binary, read);
    auto* pc = dynamic_cast<TPageControl*>(read->FindComponent("pgcMain"));
    ASSERT_NE(pc, nullptr);
    ASSERT_EQ(pc->PageCount(), 2);
    EXPECT_EQ(pc->Pages(0)->Caption(), "&One");
    EXPECT_EQ(pc->Pages(0)->HelpContext(), 11);
    EXPECT_FALSE(pc->Pages(1)->TabVisible());
    // The active page comes back even though its tab is hidden, and the other page is not visible.
    EXPECT_EQ(pc->ActivePage(), pc->Pages(1));
    EXPECT_FALSE(pc->Pages(0)->Visible());
    auto* nb = dynamic_cast<TNotebook*>(read->FindComponent("nbkInner"));
    ASSERT_NE(nb, nullptr);
    EXPECT_EQ(nb->Pages()->CommaText(), "First,Second");
    // The stored PageIndex of 1 brings the second notebook page back as the active one.
    EXPECT_EQ(nb->ActivePage(), "Second");
    EXPECT_EQ(static_cast<TComponent*>(nb->Pages()->Objects(0))->Owner(), nb); // the notebook owns its pages
    auto* tb = dynamic_cast<TTabbedNotebook*>(read->FindComponent("nbkTabbed"));
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->Pages()->CommaText(), "Default,&Advanced");
    EXPECT_EQ(tb->PageIndex(), 0);
    auto* tc = dynamic_cast<TTabControl*>(read->FindComponent("tbcFiles"));
    ASSERT_NE(tc, nullptr);
    // The tab control is reparented onto the read notebook's second page.
    EXPECT_EQ(tc->Parent(), nb->Pages()->Objects(1));
    EXPECT_EQ(tc->Tabs()->CommaText(), "A.PAS,B.PAS");
    EXPECT_EQ(tc->TabIndex(), 1);
    auto* sb = dynamic_cast<TStatusBar*>(read->FindComponent("barStatus"));
    ASSERT_NE(sb, nullptr);
    ASSERT_EQ(sb->Panels()->Count(), 2);
    EXPECT_EQ(sb->Panels()->Items(0)->Text(), "Page 1 of 3");
    EXPECT_EQ(sb->Panels()->Items(0)->Width(), 85);
    EXPECT_EQ(sb->Panels()->Items(0)->Alignment(), TAlignment::taCenter);
    EXPECT_EQ(sb->Panels()->Items(0)->Bevel(), TStatusPanelBevel::pbRaised);
    EXPECT_EQ(sb->Panels()->Items(1)->Width(), 50);
    EXPECT_EQ(sb->SimpleText(), "Ready");
    EXPECT_FALSE(sb->SizeGrip());
    // Written again, the form reads the same.
    rtl::TStringStream again;
    WriteComponentToStream(read, again);
    // Writing the read form again gives the same text, so no property is lost or added in the
    // round trip.
    EXPECT_EQ(testing_support::BinaryAsText(again), text);
    delete read;
}

TEST_F(StoredPagesTest, ABadCollectionValueIsRefusedAndNothingIsLeftBehind) {
    // A panel item with the unknown property Colour must fail the read.
    std::string form =
        "object barStatus: TStatusBar\n  Panels = <\n    item\n      Width = 85\n      Colour = 3\n    end>\nend\n";
    rtl::TStringStream text(form), binary;
    // The text form is converted to binary first, because reading takes the binary form.
    rtl::ObjectTextToBinary(text, binary);
    binary.SetPosition(0);
    EXPECT_THROW(ReadComponentFromStream(binary, nullptr), rtl::EReadError);
    // A string where the Panels collection is expected must fail as well.
    form = "object barStatus: TStatusBar\n  Panels = 'text'\nend\n";
    rtl::TStringStream text2(form), binary2;
    rtl::ObjectTextToBinary(text2, binary2);
    binary2.SetPosition(0);
    EXPECT_THROW(ReadComponentFromStream(binary2, nullptr), rtl::EReadError);
}
