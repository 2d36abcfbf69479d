/*
 * Tests the owner-drawn check box by reading its pixels from the screen and counting its click
 * events. Each test starts from a 200×60 form with one 98×20 box that counts its OnClick calls.
 * The pixel helpers first flush pending painting, then read the form's device context. Box
 * coordinates are moved by the box's position on the form. Colours are compared after ColorToRGB,
 * because system colours such as clBtnFace are not RGB values and GetPixel returns RGB.
 */
#include "declsearch/CheckBox.h"

#include "rtl/BinaryObjects.h"
#include "rtl/Streams.h"
#include "testing/UiTest.h"
#include "vcl/Forms.h"
#include "vcl/Streaming.h"

using namespace vcl;
using namespace declsearch;
using testing_support::TRobot;

namespace {

class CheckBoxTest : public testing_support::UiTest {
protected:
    // Builds a fresh form and box before every test. Deleting the form in TearDown also frees the
    // box, because the form owns it.
    void SetUp() override {
        UiTest::SetUp();
        Form = BareForm(0, 0, 200, 60);
        Box = new TKwCheckBox(Form);
        Box->SetName("Box");
        Box->SetParent(Form);
        Box->SetBounds(10, 10, 98, 20);
        Box->SetCaption("Case sensitive");
        // Counts OnClick calls, which the control fires for changes made in code as well as by the
        // user.
        Box->OnClick = [this](TObject*) { ++Clicks; };
        Form->Show();
    }
    void TearDown() override {
        delete Form;
        UiTest::TearDown();
    }
    // A pixel of the box in client coordinates, as on the screen.
    TColor At(int X, int Y) {
        // Forces any pending WM_PAINT first, so the pixel read shows the result of the setter just
        // called.
        win::UpdateWindow(Form->Handle());
        win::HDC dc = win::GetDC(Form->Handle());
        TColor c = TColor(win::GetPixel(dc, Box->Left() + X, Box->Top() + Y));
        win::ReleaseDC(Form->Handle(), dc);
        return c;
    }
    // Counts the pixels of one colour in a rectangle given in box coordinates. Bottom and right
    // are exclusive, so Rect(3, 6, 12, 15) covers 9×9 = 81 pixels.
    int Count(TColor Colour, const TRect& R) {
        win::UpdateWindow(Form->Handle());
        win::HDC dc = win::GetDC(Form->Handle());
        int n = 0;
        for (int y = R.top; y < R.bottom; ++y)
            for (int x = R.left; x < R.right; ++x)
                if (TColor(win::GetPixel(dc, Box->Left() + x, Box->Top() + y)) == TColor(ColorToRGB(Colour))) ++n;
        win::ReleaseDC(Form->Handle(), dc);
        return n;
    }
    static TColor Rgb(TColor C) { return TColor(ColorToRGB(C)); }
    // Gives twenty rounds to queued messages, such as repaints after robot input.
    void Pump() {
        for (int i = 0; i < 20; ++i) Application->ProcessMessages();
    }

    TForm* Form = nullptr;
    TKwCheckBox* Box = nullptr;
    int Clicks = 0;
};

} // namespace

// A lowered bevel has shadow at the top left and highlight at the bottom right, and a raised one
// swaps them. Aligning right mirrors the box to x 84–96, and without Ctl3D the frame is flat
// black.
TEST_F(CheckBoxTest, BoxAndBevelsArePaintedWhereTheyBelong) {
    // Lowered: box from x 1 to 13, y 4 to 16 in a 20-pixel-high control.
    EXPECT_EQ(At(1, 4), Rgb(clBtnShadow));
    EXPECT_EQ(At(13, 16), Rgb(clBtnHighlight));
    EXPECT_EQ(At(2, 5), Rgb(clBlack)) << "inner line of the lowered box";
    EXPECT_EQ(At(7, 10), Rgb(clWhite)) << "BevelColor fill";
    EXPECT_EQ(At(0, 10), Rgb(Box->Color()));
    Box->SetBevel(kbRaised);
    EXPECT_EQ(At(1, 4), Rgb(clBtnHighlight));
    EXPECT_EQ(At(13, 16), Rgb(clBtnShadow));
    EXPECT_EQ(At(7, 10), Rgb(clBtnFace));
    Box->SetAlignment(1); // box on the right: 84 to 96
    EXPECT_EQ(At(84, 4), Rgb(clBtnHighlight));
    EXPECT_EQ(At(96, 16), Rgb(clBtnShadow));
    // The left spot no longer holds the raised bevel, so the box was moved rather than drawn
    // twice.
    EXPECT_NE(At(1, 4), Rgb(clBtnHighlight));
    Box->SetCtl3D(false);
    EXPECT_EQ(At(84, 4), Rgb(clBlack));
    EXPECT_EQ(At(90, 10), Rgb(Box->Color()));
    TRobot::Screenshot("/tmp/dc/checkbox.png", Form->Handle());
}

// The mark of each style is drawn in CheckColor inside the box interior, x 2–12 and y 5–15. The
// ranges are red-pixel counts per style, and csPoint is exactly 25 pixels.
TEST_F(CheckBoxTest, MarksInCheckColourAndTheGrayedSquare) {
    Box->SetCheckColor(clRed);
    TRect inside = Rect(2, 5, 13, 16);
    EXPECT_EQ(Count(clRed, inside), 0);
    struct Case {
        TKwCheckStyle Style;
        int Min, Max;
    } cases[] = {{csCross, 25, 60}, {csOK, 12, 30}, {csPoint, 25, 25}};
    Box->SetChecked(true);
    for (auto& k : cases) {
        Box->SetCheckStyle(k.Style);
        int n = Count(clRed, inside);
        EXPECT_GE(n, k.Min) << k.Style;
        EXPECT_LE(n, k.Max) << k.Style;
        TRobot::Screenshot("/tmp/dc/checkbox-mark" + std::to_string(k.Style) + ".png", Form->Handle());
    }
    EXPECT_EQ(At(7, 10), Rgb(clRed)) << "the point is in the middle";
    // The grayed state is not checked: the mark disappears and the whole 9×9 inner square is
    // filled with clBtnShadow.
    Box->SetState(kcsGrayed);
    EXPECT_FALSE(Box->Checked());
    EXPECT_EQ(Count(clRed, inside), 0);
    EXPECT_EQ(Count(clBtnShadow, Rect(3, 6, 12, 15)), 81);
    TRobot::Screenshot("/tmp/dc/checkbox-grayed.png", Form->Handle());
}

TEST_F(CheckBoxTest, EveryChangeOfStateAlignmentOrBevelFiresOneClick) {
    Box->SetAlignment(1);
    EXPECT_EQ(Clicks, 1);
    Box->SetAlignment(1);
    Box->SetAlignment(7); // still "on the right", but another value
    EXPECT_EQ(Clicks, 2);
    Box->SetBevel(kbRaised);
    Box->SetChecked(true);
    Box->SetChecked(true);
    EXPECT_EQ(Clicks, 4);
    Box->SetCheckColor(clRed);
    Box->SetCheckStyle(csCross);
    EXPECT_EQ(Clicks, 4);
}

// A click inside toggles on, Space toggles off, and a drag released outside changes nothing, so
// exactly two clicks occur and the box ends unchecked.
TEST_F(CheckBoxTest, MouseReleaseInsideAndSpaceToggle) {
    TRobot robot;
    robot.ClickAt(Box->Handle(), Point(5, 10));
    robot.Key(win::VK_SPACE);
    robot.Drag(Box->Handle(), Point(5, 10), Point(150, 10)); // let go outside: nothing
    testing_support::PlayOut(robot, 50, 0);
    Pump();
    ASSERT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_EQ(Clicks, 2);
    EXPECT_FALSE(Box->Checked());
    EXPECT_TRUE(Box->Focused());
    // The focus rectangle goes around the caption.
    TRect cap = Box->CaptionRect();
    // Counts the pixels in the caption's left column that differ from the control colour. More
    // than two means the focus outline was drawn there.
    int col = cap.bottom - cap.top - Count(Box->Color(), Rect(cap.left, cap.top, cap.left + 1, cap.bottom));
    EXPECT_GT(col, 2);
}

// Enabled text is drawn in clWindowText, while disabled text is drawn only in clGrayText.
TEST_F(CheckBoxTest, DisabledCaptionIsGrey) {
    TRect cap = Box->CaptionRect();
    EXPECT_GT(Count(clWindowText, cap), 10);
    Box->SetEnabled(false);
    EXPECT_EQ(Count(clWindowText, cap), 0);
    EXPECT_GT(Count(clGrayText, cap), 10);
}

// Writes the box to a stream and reads it back as a new component. Registration lets the reader
// create the class from its stored name.
TEST_F(CheckBoxTest, StoredPropertiesComeBack) {
    RegisterDeclsearchControls();
    Box->SetAlignment(1);
    Box->SetBevel(kbRaised);
    Box->SetCheckStyle(csPoint);
    Box->SetCheckColor(clNavy);
    Box->SetState(kcsGrayed);
    rtl::TMemoryStream s;
    WriteComponentToStream(Box, s);
    s.SetPosition(0);
    std::unique_ptr<TComponent> read(ReadComponentFromStream(s, nullptr));
    auto* copy = dynamic_cast<TKwCheckBox*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Alignment(), 1);
    EXPECT_EQ(copy->Bevel(), kbRaised);
    EXPECT_EQ(copy->CheckStyle(), csPoint);
    EXPECT_EQ(copy->CheckColor(), clNavy);
    EXPECT_EQ(copy->State(), kcsGrayed);
    EXPECT_EQ(copy->Caption(), "Case sensitive");
    EXPECT_EQ(copy->Width(), 98);
}
