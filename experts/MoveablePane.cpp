// The moveable pane.
#include "experts/MoveablePane.h"

#include "vcl/Forms.h"
#include "vcl/StoredControls.h"

#include <algorithm>

namespace experts {

using namespace vcl;

// At run time the rubber band's events call back into LimitCheck and Resize, and the pane's mouse
// events drive the band's drag. While the owner is designing, there is no band, so RubberBand()
// returns null.
TMoveablePane::TMoveablePane(TComponent* AOwner) : vcl::TCustomPanel(AOwner) {
    // The screen knows no splitter cursors of its own: the sizing arrows stand for them.
    if (Screen) {
        Screen->SetCursors(crHSplit, win::LoadCursor(nullptr, win::IDC_SIZEWE));
        Screen->SetCursors(crVSplit, win::LoadCursor(nullptr, win::IDC_SIZENS));
    }
    if (!(AOwner && AOwner->IsDesigning())) {
        FRubberBand = std::make_unique<TRBandComponent>(nullptr);
        FRubberBand->SetControl(this);
        // The band works in the parent's coordinates, so the rectangles it passes to LimitCheck
        // and Resize can be compared with the form's client size and the control's Left and Top.
        FRubberBand->SetCoordSpace(TCoordSpace::rbParent);
        FRubberBand->BeforeMove = [this](TObject* S, TRect R, bool& A) { LimitCheck(S, R, A); };
        FRubberBand->AfterDrag = [this](TObject* S, TRect R) { Resize(S, R); };
        OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X, int Y) { FRubberBand->DragStart(X, Y); };
        OnMouseMove = [this](TObject*, TShiftState, int X, int Y) { FRubberBand->DragMove(X, Y); };
        OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int X, int Y) { FRubberBand->DragEnd(X, Y); };
    }
    // The pane starts 5 by 5 pixels at its current place; its alignment then stretches one of the
    // two sides.
    SetBounds(Left(), Top(), 5, 5);
    SetCaption("");
    SetBevelInner(vcl::TPanelBevel::bvNone);
    SetBevelOuter(vcl::TPanelBevel::bvNone);
    // Only while designing does the setter run here; at run time it runs when the form is read.
    if (AOwner && AOwner->IsDesigning()) SetAlignSide(TAlignSide::saLeft);
}

TMoveablePane::~TMoveablePane() {
    Destroying();
    // The band's events point back at this pane: it goes first.
    FRubberBand.reset();
}

// The table is indexed by the enum's order, so Value must be one of the four sides. Left and right
// get the horizontal cursor and constraint, top and bottom the vertical ones. For example, saTop
// gives alTop, crVSplit and rbVertical.
void TMoveablePane::SetAlignSide(TAlignSide Value) {
    FAlignSide = Value;
    static constexpr struct {
        TAlign Align;
        TCursor Cursor;
        TRBConstraint Constraint;
    } sides[] = {
        {TAlign::alLeft, crHSplit, TRBConstraint::rbHorizontal},
        {TAlign::alTop, crVSplit, TRBConstraint::rbVertical},
        {TAlign::alRight, crHSplit, TRBConstraint::rbHorizontal},
        {TAlign::alBottom, crVSplit, TRBConstraint::rbVertical},
    };
    const auto& s = sides[int(Value)];
    SetAlign(s.Align);
    SetCursor(s.Cursor);
    // There is no band while designing, so only the align and cursor change then.
    if (FRubberBand) FRubberBand->SetConstraint(s.Constraint);
}

void TMoveablePane::SetControl(TControl* Value) {
    FControl = Value;
    // Asking for a free notification makes Notification clear FControl when the control is freed,
    // so Resize never touches a freed control.
    if (Value) Value->FreeNotification(this);
}

void TMoveablePane::Notification(TComponent* AComponent, TOperation Operation) {
    vcl::TCustomPanel::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FControl) FControl = nullptr;
}

// The pane's window keeps the mouse while the button is held, so the outline follows it off the
// pane's few pixels.
void TMoveablePane::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (HandleAllocated()) win::SetCapture(Handle());
    vcl::TCustomPanel::MouseDown(Button, Shift, X, Y);
}

void TMoveablePane::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Capture is released only if this pane holds it, so another window's capture is left alone.
    if (HandleAllocated() && win::GetCapture() == Handle()) win::ReleaseCapture();
    vcl::TCustomPanel::MouseUp(Button, Shift, X, Y);
}

// Both form sizes are 0 when the pane has no parent form.
int TMoveablePane::FormClientWidth() {
    TCustomForm* f = GetParentForm(this);
    return f ? f->ClientWidth() : 0;
}

int TMoveablePane::FormClientHeight() {
    TCustomForm* f = GetParentForm(this);
    return f ? f->ClientHeight() : 0;
}

void TMoveablePane::LimitCheck(TObject*, TRect R, bool& Action) {
    if (FAlignSide == TAlignSide::saLeft || FAlignSide == TAlignSide::saRight) {
        if (R.right < 0 || R.left > FormClientWidth()) Action = false;
    } else if (R.bottom < 0 || R.top > FormClientHeight()) {
        Action = false;
    }
}

void TMoveablePane::Resize(TObject*, TRect R) {
    TControl* c = FControl;
    if (!c) return;
    const int cw = FormClientWidth(), ch = FormClientHeight();
    switch (FAlignSide) {
    case TAlignSide::saLeft:
        // If the outline's right edge is past cw - 2, the whole outline shifts back. For example,
        // with cw 400 and R.right 420, R.left moves 22 to the left. With the control's Left at 0
        // and R.left at 150, the width becomes 150. An outline left of the control gives a width
        // of 4.
        if (R.right > cw - 2) R.left -= R.right - (cw - 2);
        c->SetWidth(R.left < c->Left() ? 4 : R.left - c->Left());
        break;
    case TAlignSide::saTop:
        if (R.bottom > ch - 2) R.top -= R.bottom - (ch - 2);
        c->SetHeight(R.top < c->Top() ? 4 : R.top - c->Top());
        break;
    case TAlignSide::saRight:
        // R.right is kept at 6 or more, and the control takes the width from the outline to the
        // form's edge. For example, with cw 400, a control at Left 300 with Width 100, and R.right
        // 250, the width becomes 150. An outline past the control's right edge gives 4.
        R.right = std::max<int>(R.right, 6);
        c->SetWidth(c->Left() + c->Width() - 1 < R.right ? 4 : cw - R.right);
        break;
    case TAlignSide::saBottom:
        R.bottom = std::max<int>(R.bottom, 6);
        c->SetHeight(c->Top() + c->Height() - 1 < R.bottom ? 4 : ch - R.bottom);
        break;
    }
}

namespace {

// The side has no default, so it is always stored and its setter runs when the form is read.
struct TRegistration {
    TRegistration() {
        using P = TMoveablePane;
        RegisterClass<P>(
            "TMoveablePane", "",
            With<P>(WinControlProperties<P>(),
                    {
                        EnumProperty<P>("AlignSide", &P::AlignSide, &P::SetAlignSide,
                                        {"saLeft", "saTop", "saRight", "saBottom"}),
                        ComponentProperty<P>("Control", &P::Control, &P::SetControl),
                        // A pane starts in the face colour, not its parent's.
                        BooleanProperty<P>("ParentColor", &P::ParentColor, &P::SetParentColor).WithDefault(0),
                    }));
    }
} registration;

} // namespace

} // namespace experts
