/*
 * Tests of bit buttons and speed buttons: the captions, results and keys each kind implies, the
 * pictures drawn for each state, grouping, storing in a form, and drawing. Every test starts from
 * a fresh form made in SetUp and adds controls with Add or Speed. A TRobot queues input that Run
 * plays through the message loop. Each test then checks control state, the recorded help calls,
 * the click log or the form's pixels. Pictures come from Strip, whose cells each hold one coloured
 * square on olive, so a pixel at a cell's centre shows which picture a button drew.
 */
#include "testing/StoredText.h"
#include "testing/UiTest.h"

#include "vcl/Buttons.h"
#include "vcl/DialogBuilding.h"
#include "vcl/EditCtrls.h"
#include "vcl/Streaming.h"

#include "rtl/FormFiles.h"
#include "rtl/Streams.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace vcl;
using testing_support::TBy;
using testing_support::TRobot;
using testing_support::UiTest;

namespace {

// Background of every Strip cell; the tests treat it as the transparent part of a picture and
// expect the face to show through it.
constexpr TColor Olive = clOlive;

// A strip of Count 16 x 16 pictures on olive, each a square of its colour at 4..11.
std::unique_ptr<TBitmap> Strip(std::vector<TColor> Colors) {
    // Example: three colours give a 48 x 16 bitmap, and colour i fills x 16i+4..16i+11 and y
    // 4..11, since FillRect stops short of its right and bottom edges; pixel (8, 8) is the first
    // square, while (0, 15) stays olive.
    auto b = std::make_unique<TBitmap>();
    b->SetSize(16 * int(Colors.size()), 16);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(Olive);
    c->FillRect(Rect(0, 0, b->Width(), 16));
    for (std::size_t i = 0; i < Colors.size(); ++i) {
        c->Brush()->SetColor(Colors[i]);
        c->FillRect(Rect(int(i) * 16 + 4, 4, int(i) * 16 + 12, 12));
    }
    return b;
}

class ButtonsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Deleted in TearDown before the base class tears down, so no test leaves a form behind
        // for the next.
        Form = Make<TForm>(Application);
        Form->SetCaption("Buttons");
        Form->SetBounds(100, 100, 360, 200);
    }
    void TearDown() override {
        delete Form;
        UiTest::TearDown();
    }
    template <class T>
    T* Add(const char* Name, int Left, int Top, int Width, int Height, TWinControl* Parent = nullptr) {
        return AddControl<T>(Form, Parent ? Parent : Form, Name, Left, Top, Width, Height);
    }
    // Every speed button is 25 x 25 at top 8. Group 0 means no group, and such a button cannot be
    // held down. Each click appends Name to Log, which the tests compare in order.
    TSpeedButton* Speed(const char* Name, int Left, int Group = 0) {
        auto* b = Add<TSpeedButton>(Name, Left, 8, 25, 25);
        b->SetGroupIndex(Group);
        b->OnClick = [this, Name](TObject*) { Log.push_back(Name); };
        return b;
    }
    win::COLORREF Pixel(int X, int Y) { return testing_support::ClientPixel(Form, X, Y); }
    // Fails the test, with the robot's own account, when playing the queued steps does not
    // succeed.
    void Run(TRobot& Robot) { ASSERT_TRUE(testing_support::PlayOut(Robot, 50)) << Robot.Describe(); }
    // Point (12, 12) is the middle of a 25 x 25 speed button, given in the form's client
    // coordinates.
    void ClickSpeed(TRobot& Robot, TSpeedButton* B) { Robot.ClickAt(Form->Handle(), {B->Left() + 12, B->Top() + 12}); }

    TForm* Form = nullptr;
    std::vector<std::string> Log;
};

} // namespace

// Each stock kind must give a 36 x 18 glyph holding two pictures of 18 x 18, one up and one
// disabled.
TEST_F(ButtonsTest, EachKindBringsItsCaptionResultKeysAndTwoStatePicture) {
    using K = TBitBtnKind;
    struct Case {
        K Kind;
        const char* Caption;
        TModalResult Result;
        bool Default, Cancel;
    } cases[] = {
        {K::bkOK, "OK", mrOk, true, false},
        {K::bkCancel, "Cancel", mrCancel, false, true},
        {K::bkHelp, "&Help", mrNone, false, false},
        {K::bkYes, "&Yes", mrYes, true, false},
        {K::bkNo, "&No", mrNo, false, true},
        {K::bkClose, "&Close", mrNone, false, false},
        {K::bkAbort, "Abort", mrAbort, false, false},
        {K::bkRetry, "&Retry", mrRetry, false, false},
        {K::bkIgnore, "&Ignore", mrIgnore, false, false},
        {K::bkAll, "&All", mrAll, false, false},
    };
    for (const Case& c : cases) {
        TBitBtn b(nullptr);
        b.SetKind(c.Kind);
        SCOPED_TRACE(c.Caption);
        EXPECT_EQ(b.Kind(), c.Kind);
        EXPECT_EQ(b.Caption(), c.Caption);
        EXPECT_EQ(b.ModalResult(), c.Result);
        EXPECT_EQ(b.Default(), c.Default);
        EXPECT_EQ(b.Cancel(), c.Cancel);
        EXPECT_EQ(b.Glyph()->Width(), 36);
        EXPECT_EQ(b.Glyph()->Height(), 18);
        EXPECT_EQ(b.NumGlyphs(), 2);
        EXPECT_FALSE(b.IsCustomCaption());
    }
    // Changing what the kind implies makes the button a custom one; a caption of its own does not.
    TBitBtn b(nullptr);
    b.SetKind(K::bkOK);
    b.SetCaption("&Go");
    EXPECT_EQ(b.Kind(), K::bkOK);
    EXPECT_TRUE(b.IsCustomCaption());
    // OK implies Default; turning that off departs from the kind, so Kind drops to bkCustom,
    // whereas the caption "&Go" alone kept bkOK.
    b.SetDefault(false);
    EXPECT_EQ(b.Kind(), K::bkCustom);
    TBitBtn g(nullptr);
    g.SetKind(K::bkYes);
    // A glyph of one's own also leaves the kind, and the one-cell strip brings NumGlyphs down to
    // 1.
    g.SetGlyph(Strip({clRed}).get());
    EXPECT_EQ(g.Kind(), K::bkCustom);
    EXPECT_EQ(g.NumGlyphs(), 1);
}

// Each case makes and deletes its own dialog, so that the default and cancel buttons of one case
// cannot answer the key of the next.
TEST_F(ButtonsTest, EnterAndEscapeCloseAModalFormWithTheKindsResults) {
    struct Case {
        TBitBtnKind DefaultKind, CancelKind;
        unsigned Key;
        TModalResult Expected;
    } cases[] = {
        {TBitBtnKind::bkOK, TBitBtnKind::bkCancel, win::VK_RETURN, mrOk},
        {TBitBtnKind::bkOK, TBitBtnKind::bkCancel, win::VK_ESCAPE, mrCancel},
        {TBitBtnKind::bkYes, TBitBtnKind::bkNo, win::VK_RETURN, mrYes},
        {TBitBtnKind::bkYes, TBitBtnKind::bkNo, win::VK_ESCAPE, mrNo},
    };
    for (const Case& c : cases) {
        auto* dialog = Make<TForm>(Application);
        dialog->SetCaption("Ask");
        dialog->SetBounds(50, 50, 300, 120);
        auto* edit = new TEdit(dialog);
        edit->SetParent(dialog);
        edit->SetBounds(8, 8, 120, 21);
        auto* yes = new TBitBtn(dialog);
        yes->SetParent(dialog);
        yes->SetBounds(8, 50, 75, 25);
        yes->SetKind(c.DefaultKind);
        auto* no = new TBitBtn(dialog);
        no->SetParent(dialog);
        no->SetBounds(100, 50, 75, 25);
        no->SetKind(c.CancelKind);
        TRobot robot;
        // The key is queued before ShowModal, and the modal loop plays it; Done confirms the robot
        // used up its step.
        robot.Key(c.Key);
        EXPECT_EQ(dialog->ShowModal(), c.Expected) << int(c.DefaultKind) << " key " << c.Key;
        EXPECT_TRUE(robot.Done()) << robot.Describe();
        delete dialog;
    }
}

TEST_F(ButtonsTest, CloseKindClosesTheFormAndHelpKindOpensTheNearestContext) {
    // A form that is merely shown, not shown modally, so a Close kind can only hide it, which
    // Visible checks.
    auto* close = Add<TBitBtn>("btnClose", 8, 8, 75, 25);
    close->SetKind(TBitBtnKind::bkClose);
    auto* help = Add<TBitBtn>("btnHelp", 100, 8, 75, 25);
    help->SetKind(TBitBtnKind::bkHelp);
    help->OnClick = [this](TObject*) { Log.push_back("help clicked"); };
    Form->SetHelpContext(42);
    Form->Show();
    TRobot robot;
    // With the form's help context of 42, the help button should make exactly one HELP_CONTEXT
    // call with Data 42, in place of its OnClick.
    robot.Click(TBy::Name("btnHelp"));
    robot.Click(TBy::Name("btnClose"));
    Run(robot);
    ASSERT_EQ(RecordedHelpCalls().size(), 1u);
    EXPECT_EQ(RecordedHelpCalls()[0].Command, HELP_CONTEXT);
    EXPECT_EQ(RecordedHelpCalls()[0].Data, 42u);
    EXPECT_TRUE(Log.empty()) << "a help button with a context runs no OnClick";
    EXPECT_FALSE(Form->Visible());

    // Without any help context it clicks as any button.
    Form->SetHelpContext(0);
    // Shown again because the close click hid it.
    Form->Show();
    TRobot again;
    again.Click(TBy::Name("btnHelp"));
    Run(again);
    EXPECT_EQ(Log, (std::vector<std::string>{"help clicked"}));
}

TEST_F(ButtonsTest, AStripOfFourPicturesShowsOnePerState) {
    // With four pictures the order is up, disabled, pressed, latched: red, green, blue, yellow.
    auto strip = Strip({clRed, clGreen, clBlue, clYellow});
    auto* up = Speed("sbUp", 8);
    auto* off = Speed("sbOff", 40);
    // Group 1, so that SetDown below can hold it down; ungrouped buttons spring back.
    auto* latched = Speed("sbLatched", 72, 1);
    for (TSpeedButton* b : {up, off, latched}) b->SetGlyph(strip.get());
    EXPECT_EQ(up->NumGlyphs(), 4);
    off->SetEnabled(false);
    latched->SetDown(true);
    auto* pressed = Speed("sbPressed", 104);
    pressed->SetGlyph(strip.get());
    Form->Show();
    Form->Update();
    // No caption: the picture is centred in the face, 4 pixels in from the button's top left
    // corner, one pixel further down and right when pressed.
    auto centre = [&](TSpeedButton* b, int shift) {
        // Example: a button at Left 8 puts its 16-pixel picture at 12..27, and its centre at 8+4+8
        // = 20; a latched or pressed face moves it to 21.
        return Pixel(b->Left() + 4 + 8 + shift, b->Top() + 4 + 8 + shift);
    };
    EXPECT_EQ(centre(up, 0), ColorToRGB(clRed));
    EXPECT_EQ(centre(off, 0), ColorToRGB(clGreen));
    EXPECT_EQ(centre(latched, 1), ColorToRGB(clYellow));
    // Transparent parts show the face, on a latched button the checkered pattern.
    EXPECT_EQ(Pixel(up->Left() + 4, up->Top() + 5), ColorToRGB(clBtnFace));
    // Two neighbouring pixels of the latched face's olive area; sorting makes the check hold
    // whichever of the two gets the face colour and which the white of the checker.
    std::vector<win::COLORREF> checker = {Pixel(latched->Left() + 5, latched->Top() + 6),
                                          Pixel(latched->Left() + 6, latched->Top() + 6)};
    std::sort(checker.begin(), checker.end());
    EXPECT_EQ(checker, (std::vector<win::COLORREF>{ColorToRGB(clBtnFace), ColorToRGB(clWhite)}));

    std::vector<win::COLORREF> whilePressed;
    TRobot robot;
    // The button is pressed and never released, so the next step still sees it held down.
    robot.Do([&] {
        win::POINT p{pressed->Left() + 12, pressed->Top() + 12};
        win::ClientToScreen(Form->Handle(), &p);
        win::PostMouseInput(win::WM_MOUSEMOVE, p);
        win::PostMouseInput(win::WM_LBUTTONDOWN, p);
    });
    robot.Do([&] {
        Form->Update();
        whilePressed.push_back(centre(pressed, 1));
        // The face's leftmost column at mid height, expected dark while pressed.
        whilePressed.push_back(Pixel(pressed->Left(), pressed->Top() + 10));
    });
    Run(robot);
    // A strip of four has its own pressed picture; the face's left edge is dark while pressed.
    ASSERT_EQ(whilePressed.size(), 2u);
    EXPECT_EQ(whilePressed[0], ColorToRGB(clBlue));
    EXPECT_EQ(whilePressed[1], ColorToRGB(cl3DDkShadow));
}

TEST_F(ButtonsTest, FewerPicturesStandInForTheMissingStates) {
    // One cell stands for every state; two cells give the up and disabled pictures only.
    auto one = Strip({clBlack});
    auto two = Strip({clRed, clGreen});
    auto* single = Speed("sbSingle", 8);
    single->SetGlyph(one.get());
    single->SetEnabled(false);
    auto* pair = Speed("sbPair", 40, 2);
    pair->SetGlyph(two.get());
    pair->SetDown(true);
    auto* pairOff = Speed("sbPairOff", 72);
    pairOff->SetGlyph(two.get());
    pairOff->SetEnabled(false);
    Form->Show();
    Form->Update();
    // Top left corner of the single button's picture; the square spans gx+4..gx+11.
    int gx = single->Left() + 4, gy = single->Top() + 4;

    // A single picture disabled: its black pixels in the shadow colour, with a highlight copy
    // one pixel right and down.
    EXPECT_EQ(Pixel(gx + 8, gy + 8), ColorToRGB(clBtnShadow));
    // One pixel right of the square's last column: only the highlight copy, offset by one, reaches
    // it; gy+12 below is the same case downwards.
    EXPECT_EQ(Pixel(gx + 12, gy + 8), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Pixel(gx + 8, gy + 12), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Pixel(gx + 2, gy + 2), ColorToRGB(clBtnFace));
    // A latched button with only up and disabled pictures shows the up one.
    EXPECT_EQ(Pixel(pair->Left() + 4 + 8 + 1, pair->Top() + 4 + 8 + 1), ColorToRGB(clRed));
    // Disabled with two pictures, it uses the second, green, unshifted.
    EXPECT_EQ(Pixel(pairOff->Left() + 4 + 8, pairOff->Top() + 4 + 8), ColorToRGB(clGreen));
}

TEST_F(ButtonsTest, GroupedSpeedButtonsKeepOneDownAndUngroupedOnesSpringBack) {
    auto* edit = Add<TEdit>("edtFocus", 8, 100, 100, 21);
    auto* left = Speed("sbLeft", 8, 1);
    auto* centre = Speed("sbCentre", 40, 1);
    auto* right = Speed("sbRight", 72, 1);
    auto* add = Speed("sbAdd", 150);
    // The group starts with its left button down, and the focus is in the edit, away from every
    // speed button.
    left->SetDown(true);
    Form->Show();
    edit->SetFocus();
    std::vector<std::vector<bool>> seen;
    auto snapshot = [&] { seen.push_back({left->Down(), centre->Down(), right->Down()}); };
    TRobot robot;
    ClickSpeed(robot, centre);
    robot.Do(snapshot);
    ClickSpeed(robot, centre); // the down one of a group that must keep one stays down
    robot.Do(snapshot);
    // Set on the right button but read back from the left at the end, so it must apply to the
    // whole group.
    robot.Do([&] { right->SetAllowAllUp(true); });
    ClickSpeed(robot, centre); // now it goes up and leaves the group empty
    robot.Do(snapshot);
    // An ungrouped click logs and springs back up, leaving State bsUp.
    ClickSpeed(robot, add);
    Run(robot);
    EXPECT_EQ(seen,
              (std::vector<std::vector<bool>>{{false, true, false}, {false, true, false}, {false, false, false}}));
    EXPECT_TRUE(left->AllowAllUp()) << "AllowAllUp is shared by the group";
    // Every click runs OnClick, including the one that left centre down and changed nothing.
    EXPECT_EQ(Log, (std::vector<std::string>{"sbCentre", "sbCentre", "sbCentre", "sbAdd"}));
    EXPECT_FALSE(add->Down());
    EXPECT_EQ(add->State(), TButtonState::bsUp);
    add->SetDown(true); // a button of no group cannot be held down
    EXPECT_FALSE(add->Down());
    EXPECT_TRUE(edit->Focused()) << "speed buttons do not take the focus";

    // The caption's accelerator runs its OnClick, and the focus stays where it was.
    right->SetCaption("&Right");
    TRobot keys;
    keys.Key('R', false, false, true);
    Run(keys);
    EXPECT_EQ(Log.back(), "sbRight");
    EXPECT_TRUE(edit->Focused());
}

// Group 3 with AllowAllUp, so a click can both put it down and take it up again.
TEST_F(ButtonsTest, ASpeedButtonPressLetGoOutsideIsNoClickAndADoubleClickReportsOnlyWhenDown) {
    auto* b = Speed("sbOne", 8, 3);
    b->SetAllowAllUp(true);
    int doubles = 0;
    b->OnDblClick = [&](TObject*) { ++doubles; };
    Form->Show();
    TRobot robot;
    // Pressed at (20, 20), inside the button at 8..33, and let go at (200, 120), outside it: no
    // click, and the button returns to up.
    robot.Drag(Form->Handle(), {20, 20}, {200, 120});
    Run(robot);
    EXPECT_TRUE(Log.empty());
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(b->State(), TButtonState::bsUp);

    win::POINT p{20, 20};
    win::ClientToScreen(Form->Handle(), &p);
    // Two seconds pass, so that the drag's press and the first press below are not taken as a
    // double click.
    TRobot::AdvanceClock(2000); // the drag's press is no first half of a double click
    TRobot twice;
    twice.Do([&] {
        win::PostMouseInput(win::WM_MOUSEMOVE, p);
        win::PostMouseInput(win::WM_LBUTTONDOWN, p);
        win::PostMouseInput(win::WM_LBUTTONUP, p);
        win::PostMouseInput(win::WM_LBUTTONDOWN, p);
        win::PostMouseInput(win::WM_LBUTTONUP, p);
    });
    Run(twice);
    // One double click, and two entries in the log, since each of the two clicks runs OnClick; the
    // first click puts it down and the second takes it up.
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(Log.size(), 2u);
    EXPECT_FALSE(b->Down()) << "down with the first click, up with the second";
}

TEST_F(ButtonsTest, AStoredFormBringsTheButtonsBack) {
    auto* ok = Add<TBitBtn>("btnOk", 8, 140, 75, 25);
    ok->SetKind(TBitBtnKind::bkOK);
    auto* close = Add<TBitBtn>("btnCancel", 100, 140, 90, 25);
    close->SetKind(TBitBtnKind::bkCancel);
    close->SetCaption("Close");
    auto* custom = Add<TBitBtn>("btnGo", 200, 140, 90, 30);
    custom->SetCaption("&Go");
    auto strip = Strip({clRed, clGreen});
    custom->SetGlyph(strip.get());
    custom->SetLayout(TButtonLayout::blGlyphTop);
    custom->SetMargin(2);
    custom->SetModalResult(mrRetry);
    auto* sb = Speed("sbBold", 8, 4);
    sb->SetCaption("B");
    sb->SetGlyph(strip.get());
    sb->SetAllowAllUp(true);
    sb->SetDown(true);
    sb->SetSpacing(-1);

    rtl::TMemoryStream binary;
    // Writes the whole form; BinaryAsText gives the text form the checks search in.
    WriteComponentToStream(Form, binary);
    const std::string shown = testing_support::BinaryAsText(binary);
    EXPECT_NE(shown.find("Kind = bkOK"), std::string::npos) << shown;
    // The OK caption comes from the kind and is left out, while the Cancel button's "Close"
    // differs from its kind and is stored.
    EXPECT_EQ(shown.find("Caption = 'OK'"), std::string::npos) << "the stock caption is not stored";
    EXPECT_NE(shown.find("Caption = 'Close'"), std::string::npos);
    EXPECT_NE(shown.find("Glyph.Data"), std::string::npos);

    auto* copy = Make<TForm>(Application);
    binary.SetPosition(0);
    // Read back into a new form; controls are then looked up by the names they were given.
    ReadComponentFromStream(binary, copy);
    auto* ok2 = dynamic_cast<TBitBtn*>(copy->FindComponent("btnOk"));
    auto* close2 = dynamic_cast<TBitBtn*>(copy->FindComponent("btnCancel"));
    auto* custom2 = dynamic_cast<TBitBtn*>(copy->FindComponent("btnGo"));
    auto* sb2 = dynamic_cast<TSpeedButton*>(copy->FindComponent("sbBold"));
    ASSERT_TRUE(ok2 && close2 && custom2 && sb2);
    EXPECT_EQ(ok2->Parent(), copy);
    EXPECT_EQ(ok2->Kind(), TBitBtnKind::bkOK);
    EXPECT_EQ(ok2->Caption(), "OK");
    EXPECT_TRUE(ok2->Default());
    EXPECT_EQ(ok2->BoundsRect().left, 8);
    EXPECT_EQ(close2->Kind(), TBitBtnKind::bkCancel);
    EXPECT_EQ(close2->Caption(), "Close");
    EXPECT_EQ(close2->ModalResult(), mrCancel);
    EXPECT_EQ(custom2->Kind(), TBitBtnKind::bkCustom);
    EXPECT_EQ(custom2->ModalResult(), mrRetry);
    EXPECT_EQ(custom2->Layout(), TButtonLayout::blGlyphTop);
    EXPECT_EQ(custom2->Margin(), 2);
    EXPECT_EQ(custom2->NumGlyphs(), 2);
    ASSERT_EQ(custom2->Glyph()->Width(), 32);
    // Cell 0's square is at (8, 8) and cell 1's at (24, 8); (0, 15) shows that the olive border
    // came through the stream too.
    EXPECT_EQ(custom2->Glyph()->Canvas()->Pixels(8, 8), clRed);
    EXPECT_EQ(custom2->Glyph()->Canvas()->Pixels(24, 8), clGreen);
    EXPECT_EQ(custom2->Glyph()->Canvas()->Pixels(0, 15), Olive);
    EXPECT_TRUE(sb2->Down());
    EXPECT_TRUE(sb2->AllowAllUp());
    EXPECT_EQ(sb2->GroupIndex(), 4);
    // A spacing of -1 must survive writing and reading.
    EXPECT_EQ(sb2->Spacing(), -1);
    EXPECT_EQ(sb2->Caption(), "B");
    EXPECT_EQ(sb2->Glyph()->Width(), 32);
    delete copy;
}

TEST_F(ButtonsTest, TheButtonsDrawTheirFacesPicturesAndFocus) {
    auto* ok = Add<TBitBtn>("btnOk", 8, 60, 90, 28);
    ok->SetKind(TBitBtnKind::bkOK);
    auto* cancel = Add<TBitBtn>("btnCancel", 110, 60, 90, 28);
    cancel->SetKind(TBitBtnKind::bkCancel);
    auto* help = Add<TBitBtn>("btnHelp", 210, 60, 90, 28);
    help->SetKind(TBitBtnKind::bkHelp);
    help->SetEnabled(false);
    auto* top = Add<TBitBtn>("btnTop", 8, 100, 90, 50);
    top->SetKind(TBitBtnKind::bkRetry);
    top->SetLayout(TButtonLayout::blGlyphTop);
    auto strip = Strip({clRed, clGreen, clBlue, clYellow});
    auto* a = Speed("sbA", 8, 1);
    auto* b = Speed("sbB", 33, 1);
    a->SetGlyph(strip.get());
    b->SetCaption("&B");
    b->SetDown(true);
    Form->Show();
    // Focus moves to Cancel, away from OK, which as the kind's default might otherwise draw the
    // dark frame.
    cancel->SetFocus();
    Form->Update();
    // Writes the form's image to a file before the pixel checks.
    ASSERT_TRUE(TRobot::Screenshot("/tmp/vcl-buttons.png", Form->Handle()));
    // The focused button has the dark frame and the dotted focus rectangle; the stock picture of
    // OK is green, that of a disabled button grey.
    EXPECT_EQ(Pixel(cancel->Left(), cancel->Top() + 10), ColorToRGB(clWindowFrame));
    // Counts the pixels of one colour inside a control's rectangle, given in the form's client
    // coordinates.
    auto count = [&](TControl* c, win::COLORREF colour) {
        int n = 0;
        for (int x = c->Left(); x < c->Left() + c->Width(); ++x)
            for (int y = c->Top(); y < c->Top() + c->Height(); ++y) n += Pixel(x, y) == colour;
        return n;
    };
    EXPECT_GT(count(ok, ColorToRGB(clGreen)), 20);
    EXPECT_GT(count(cancel, ColorToRGB(clRed)), 20);
    EXPECT_EQ(count(help, ColorToRGB(clBlue)), 0);
    // Disabled, the help picture has no blue at all and is drawn instead with more than 40 shadow
    // pixels.
    EXPECT_GT(count(help, ColorToRGB(clBtnShadow)), 40);
}

TEST_F(ButtonsTest, AnOldLookFaceTooSmallForItsBevelDrawsNothingOutsideIt) {
    // Each face is narrower or lower than its frame and a three-pixel bevel need.
    const TRect faces[] = {Rect(8, 8, 8, 8), Rect(8, 8, 9, 12), Rect(8, 8, 12, 10), Rect(8, 8, 13, 13)};
    for (std::size_t i = 0; i < std::size(faces); ++i) {
        const TRect& face = faces[i];
        for (bool down : {false, true}) {
            TBitmap out;
            out.SetSize(20, 20);
            out.Canvas()->Brush()->SetColor(clRed);
            out.Canvas()->FillRect(Rect(0, 0, 20, 20));
            // The old look, with bevel 3, drawn both up and down for each face.
            DrawButtonFace(out.Canvas(), face, 3, TButtonStyle::bsWin31, false, down, false);
            int outside = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    if ((x < face.left || x >= face.right || y < face.top || y >= face.bottom) &&
                        out.Canvas()->Pixels(x, y) != clRed)
                        ++outside;
            EXPECT_EQ(outside, 0) << "face " << i << (down ? " down" : " up");
        }
    }
}
