/*
 * Animates a list of text lines scrolling upward over up to five bouncing closed outlines. Each
 * timer tick draws the frame into an off-screen bitmap and then copies it to the control's canvas.
 * Setting Started puts the text just below the bottom edge and starts a window timer. That timer
 * can only run once a window handle exists, so CreateWnd starts it and DestroyWnd stops it and
 * clears Started. Dispatch sends the timer message to Tick. The lines are streamed through a
 * custom "Credits" property, and RegisterCredits publishes the other properties with their
 * defaults once.
 */
#include "declsearch/Credits.h"

#include "vcl/StoredControls.h"

#include "rtl/Clock.h"

#include <cmath>
#include <cstdlib>

namespace declsearch {

using namespace vcl;

namespace {
// Speed of one vertex step; the added 1 keeps it nonzero when Random yields 0, so a vertex never
// stalls after a bounce.
int Step() { return 1 + rtl::Random(3); }
} // namespace

TCredits::TCredits(TComponent* AOwner)
    : TCustomControl(AOwner), FCredits(std::make_unique<rtl::TStringList>()), FBitmap(std::make_unique<TBitmap>()) {
    // The control paints its whole area itself, so no separate background erase is requested.
    FControlStyle |= csOpaque;
    SetBounds(Left(), Top(), 100, 100);
    Font()->SetColor(clWhite);
    rtl::Randomize();
    // Every vertex of every polygon is seeded inside the initial 100x100 bounds, including
    // polygons beyond NumberPolygons. Bit 0 of dir flips DX and bit 1 flips DY, so dir 2 moves
    // right and up.
    for (auto& polygon : FPolygons)
        for (TVertex& v : polygon) {
            v.X = 1 + rtl::Random(Width());
            v.Y = 1 + rtl::Random(Height());
            int dir = rtl::Random(4);
            v.DX = Step() * ((dir & 1) ? -1 : 1);
            v.DY = Step() * ((dir & 2) ? -1 : 1);
        }
}

TCredits::~TCredits() {
    // Marks the component as being destroyed before the window timer is killed.
    Destroying();
    StopTimer();
}

void TCredits::SetNumberPolygons(int Value) {
    // The count only changes while stopped and must lie in 0..5; other values are ignored
    // silently.
    if (FStarted || Value < 0 || Value > 5) return;
    FNumberPolygons = Value;
}

void TCredits::SetIncrement(int Value) {
    // Pixels the text rises per tick, limited to 1..5.
    if (Value < 1 || Value > 5) return;
    FIncrement = Value;
}

void TCredits::SetBackground(TColor Value) {
    FBackground = Value;
    Invalidate();
}

void TCredits::SetStarted(bool Value) {
    if (Value) {
        // Starting again while already running also resets the offset; StartTimer will not add a
        // second timer.
        FOffset = Height() + 1; // the text enters from below
        FStarted = true;
        StartTimer();
    } else {
        FStarted = false;
        StopTimer();
    }
}

void TCredits::StartTimer() {
    // Guarded by FTimerRunning so that SetStarted and CreateWnd together never install two timers.
    if (!FStarted || FTimerRunning) return;
    // Without a parent there is no window yet; CreateWnd starts it then.
    if (!HandleAllocated() && !Parent() && !ParentWindow()) return;
    // Handle() may create the window here, which is why a parent is required above.
    win::SetTimer(Handle(), TimerId, Interval, nullptr);
    FTimerRunning = true;
}

void TCredits::StopTimer() {
    if (FTimerRunning && HandleAllocated()) win::KillTimer(Handle(), TimerId);
    FTimerRunning = false;
}

void TCredits::CreateWnd() {
    TCustomControl::CreateWnd();
    StartTimer();
}

void TCredits::DestroyWnd() {
    // The animation ends with the window; the lines stay for the next one.
    StopTimer();
    FStarted = false;
    TCustomControl::DestroyWnd();
}

// A font height can be negative, so its magnitude is used as the line pitch.
int TCredits::LineHeight() const { return std::abs(Font()->Height()); }

void TCredits::Dispatch(TMessage& M) {
    // Only this control's timer id is handled here; every other message goes to the base class.
    if (M.Msg == win::WM_TIMER && M.WParam == TimerId) {
        Tick();
        return;
    }
    TCustomControl::Dispatch(M);
}

void TCredits::Tick() {
    // Size and background are refreshed each tick, so a resize shows up on the next frame.
    int w = Width(), h = Height();
    FBitmap->SetSize(w, h);
    TCanvas* c = FBitmap->Canvas();
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(FBackground);
    c->FillRect(Rect(0, 0, w, h));
    // Only the first FNumberPolygons polygons move and are drawn; the rest keep their seeded
    // state.
    for (int i = 0; i < FNumberPolygons; ++i) {
        auto& polygon = FPolygons[std::size_t(i)];
        for (TVertex& v : polygon) {
            v.X += v.DX;
            v.Y += v.DY;
            // A vertex past an edge is put one pixel inside and given a new random speed pointing
            // back in. For example, with w=100, X=99 and DX=3 the vertex reaches 102, then becomes
            // X=99 with a negative DX.
            if (v.X < 0) {
                v.X = 1;
                v.DX = Step();
            }
            if (v.X > w) {
                v.X = w - 1;
                v.DX = -Step();
            }
            if (v.Y < 0) {
                v.Y = 1;
                v.DY = Step();
            }
            if (v.Y > h) {
                v.Y = h - 1;
                v.DY = -Step();
            }
        }
        // Colors repeat by index modulo the color array's size.
        c->Pen()->SetColor(FColors[std::size_t(i) % FColors.size()]);
        c->Pen()->SetWidth(1);
        // Repeating the first point closes the outline through the first four vertices.
        c->Polyline({Point(polygon[0].X, polygon[0].Y), Point(polygon[1].X, polygon[1].Y),
                     Point(polygon[2].X, polygon[2].Y), Point(polygon[3].X, polygon[3].Y),
                     Point(polygon[0].X, polygon[0].Y)});
    }
    int lh = LineHeight();
    FOffset -= FIncrement;
    // Wraps once the last line is 10 pixels past the top. With 4 lines of height 16, the text
    // restarts below once FOffset drops under -74.
    if (FOffset < -(FCredits->Count() * lh) - 10) FOffset = h + 1;
    c->SetFont(Font());
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    for (int i = 0; i < FCredits->Count(); ++i) {
        std::string line = FCredits->Get(i);
        // Centers each line horizontally, rounding half-pixel positions.
        int x = int(std::nearbyint(w / 2.0 - c->TextWidth(line) / 2.0));
        c->TextOut(x, i * lh + FOffset + 3, line);
    }
    // Restores a solid brush, because Paint and the next tick's fill rely on it.
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    // The frame is kept in the bitmap even when there is no window to copy it to.
    if (HandleAllocated()) Canvas()->Draw(0, 0, FBitmap.get());
}

void TCredits::Paint() {
    // Paint shows only the background; shapes and text appear on the next tick.
    FBitmap->SetSize(Width(), Height());
    TCanvas* c = FBitmap->Canvas();
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(FBackground);
    c->FillRect(Rect(0, 0, Width(), Height()));
    Canvas()->Draw(0, 0, FBitmap.get());
}

void TCredits::DefineProperties(TFiler* Filer) {
    TCustomControl::DefineProperties(Filer);
    Filer->DefineProperty(
        "Credits",
        [this](TReader& r) {
            FCredits->Clear();
            r.ReadListBegin();
            while (!r.EndOfList()) FCredits->Add(r.ReadString());
            r.ReadListEnd();
        },
        [this](TWriter& w) {
            w.WriteListBegin();
            for (int i = 0; i < FCredits->Count(); ++i) w.WriteString(FCredits->Get(i));
            w.WriteListEnd();
        },
        FCredits->Count() > 0);
}

void RegisterCredits() {
    // Repeated calls register the class only once.
    static bool done = false;
    if (done) return;
    done = true;
    using T = TCredits;
    RegisterClass<T>(
        "TCredits", "",
        With<T>(ControlProperties<T>(),
                {
                    IntegerProperty<T>("NumberPolygons", &T::NumberPolygons, &T::SetNumberPolygons).WithDefault(5),
                    ColorProperty<T>("Background", &T::Background, &T::SetBackground).WithDefault(clBlack),
                    ColorProperty<T>("Polygon1Color", &T::Polygon1Color, &T::SetPolygon1Color).WithDefault(clBlue),
                    ColorProperty<T>("Polygon2Color", &T::Polygon2Color, &T::SetPolygon2Color).WithDefault(clGreen),
                    ColorProperty<T>("Polygon3Color", &T::Polygon3Color, &T::SetPolygon3Color).WithDefault(clRed),
                    ColorProperty<T>("Polygon4Color", &T::Polygon4Color, &T::SetPolygon4Color).WithDefault(clYellow),
                    ColorProperty<T>("Polygon5Color", &T::Polygon5Color, &T::SetPolygon5Color).WithDefault(clPurple),
                    BooleanProperty<T>("Started", &T::Started, &T::SetStarted).WithDefault(0),
                    IntegerProperty<T>("Increment", &T::Increment, &T::SetIncrement).WithDefault(1),
                }));
}

} // namespace declsearch
