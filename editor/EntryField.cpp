// The entry fields' base class: typing, caret, selection, scrolling, painting and focus; the
// value road and the checks are in EntryFieldValues.cpp.
#include "editor/EntryField.h"

#include "editor/ZelExceptions.h"
#include "rtl/ScopeGuards.h"
#include "rtl/Streams.h"
#include "vcl/Forms.h"
#include "vcl/Streaming.h"
#include "win/Windows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace editor {

using namespace win;
using vcl::TMessage;

namespace {

// The font's height in its text metrics, as the screen measures it.
int FontHeight(HFONT font) {
    // A memory DC compatible with the screen does the measuring, so no window is needed. The
    // previously selected object goes back into the DC before the DC is deleted.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    return tm.tmHeight;
}

// These are the commands that would change the text or bring back its saved form. In a read-only
// field, RunCommand beeps and drops them. Every command not listed here returns false and still
// runs, including ccCopy.
bool IsReadOnlyRefused(std::uint16_t Command) {
    switch (Command) {
    case ccBack:
    case ccCtrlChar:
    case ccCut:
    case ccDec:
    case ccDel:
    case ccDelBol:
    case ccDelEol:
    case ccDelLine:
    case ccDelWord:
    case ccInc:
    case ccIns:
    case ccPaste:
    case ccRestore:
    case ccChar: return true;
    default: return false;
    }
}

} // namespace

// Works out how far below the client top the text line starts, from the font height compared with
// the control height. The result can be zero or negative when the font nearly fills the control.
int TopTextMargin(vcl::TFont* Font, bool Border, int Height, bool Ctl3D) {
    // The smaller of the system font and the field's font decides, so a font larger than the
    // system font does not push the text further up.
    const int i = std::min(FontHeight(GetStockObject(SYSTEM_FONT)), FontHeight(Font->Handle()));
    const int h = Height;
    // The system draws with the new control look.
    if (!Border) return h - 2 <= i ? (h - i - 2) / 2 - ((h - i) % 2) : 0;
    // With a border and room to spare, a fixed one-pixel margin is used. For example, h=25 and
    // i=16 gives 21 > 16, so it returns 1.
    if (h - 4 > i) return 1;
    // A tight fit with a border, for example h=20 and i=16. In 3D this gives (20-16-4)/2-1 = -1;
    // flat, it gives 0/2 - (4%2) = 0.
    return Ctl3D ? (h - i - 4) / 2 - 1 : (h - i - 4) / 2 - ((h - i) % 2);
}

// --- Creation -------------------------------------------------------------------------------

TZelBaseEntryField::TZelBaseEntryField(vcl::TComponent* AOwner)
    : TZelBase(AOwner), FErrorColors(std::make_unique<TZelColors>(vcl::clBlack, vcl::clRed)),
      FHighlightColors(std::make_unique<TZelColors>(vcl::clHighlightText, vcl::clHighlight)),
      FIntlSupport(&DefaultIntlSup()), FUserData(&DefaultUserData()), FCaret(std::make_unique<TZelCaretPair>(this)) {
    // Mouse capture, click, double-click and opaque painting are enabled. The opaque flag matches
    // Paint, which fills every pixel itself.
    FControlStyle = vcl::csCaptureMouse | vcl::csClickEvents | vcl::csOpaque | vcl::csDoubleClicks;
    SetCursor(vcl::crIBeam);
    // Calls the base SetBounds directly. The field's own override would switch AutoSize off on a
    // height change and try to place the caret before anything exists.
    TZelBase::SetBounds(0, 0, 130, 25);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(vcl::clWindow);
    // Both colour sets report changes through ColorsChanged. The lambdas capture this. The colour
    // objects belong to the field and are reset in its destructor, so the callbacks cannot outlive
    // it.
    FErrorColors->OnChange = [this](vcl::TObject* s) { ColorsChanged(s); };
    FHighlightColors->OnChange = [this](vcl::TObject* s) { ColorsChanged(s); };
}

TZelBaseEntryField::~TZelBaseEntryField() {
    // Destroying() runs while the caret, the colours and the saved text still exist. They are then
    // released explicitly, caret first, rather than left to member destruction after this body.
    Destroying();
    FCaret.reset();
    FErrorColors.reset();
    FHighlightColors.reset();
    FSavedText.reset();
}

void TZelBaseEntryField::CreateParams(vcl::TCreateParams& Params) {
    TZelBase::CreateParams(Params);
    // The window is created with no caption. The text lives only in FEditString and reaches the
    // window through WM_SETTEXT.
    Params.Caption.clear();
    // A single border becomes a sunken client edge when Ctl3D is on and a plain WS_BORDER
    // otherwise. CMCtl3DChanged recreates the window because of this choice.
    if (FBorderStyle == TZelBorderStyle::bsSingle) {
        if (Ctl3D())
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    Params.WindowClass.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    // A MaxLength of zero means "as long as the picture". It is filled in once here, each time the
    // window parameters are built.
    if (FMaxLength == 0) FMaxLength = PictureLength();
    // FStatus is assigned, not or-ed. Every other status flag is cleared whenever the parameters
    // are built, including on RecreateWnd; CreateWnd sets the mode flags again afterwards.
    FStatus = sfInsertMode | sfAcceptChars;
}

void TZelBaseEntryField::CreateWnd() {
    TZelBase::CreateWnd();
    // A new window starts with no scrolling, the caret at the start and an empty selection.
    FFirstVisible = FCaretPos = FSelStart = FSelEnd = 0;
    // Zeroing the cache forces DataSize() to recompute from the type, MaxLength and picture, which
    // may have been streamed in since the last computation.
    FDataSize = 0;
    DataSize();
    const std::uint8_t type = DataType();
    // A required field whose type lies in fdChar..fdComp starts out flagged as uninitialized.
    if (FRequired && type >= fdChar && type <= fdComp) FUninitialized = true;
    // Letters in the picture mask choose the number base. If more than one is present, NumberBase
    // prefers binary, then octal, then hex.
    const bool hex = FPictureMask.find('K') != std::string::npos;
    const bool oct = FPictureMask.find('O') != std::string::npos;
    const bool bin = FPictureMask.find('b') != std::string::npos;
    SetStatus(sfHexEntry, hex);
    SetStatus(sfOctalEntry, oct);
    SetStatus(sfBinaryEntry, bin);
    SetStatus(sfNumericMode, FFieldMode == fmNumeric);
    SetStatus(sfWindowCreated, true);
    // The order matters. The option rules clear flags first; AdjustHeight may then change Height;
    // ComputeTextTop reads that height, so it must come last.
    ApplyOptionRules();
    AdjustHeight();
    ComputeTextTop();
    FRightJustifiedNow = FRightJustify;
}

void TZelBaseEntryField::Loaded() {
    // Streamed properties such as the font and the height are only all in place after loading, so
    // the text top is measured again.
    TZelBase::Loaded();
    ComputeTextTop();
}

// --- Properties -----------------------------------------------------------------------------

void TZelBaseEntryField::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    // Turning AutoSize on resizes at once. Turning it off leaves the current height alone.
    FAutoSize = Value;
    if (Value) AdjustHeight();
}

void TZelBaseEntryField::SetBorderStyle(TZelBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    // The border is a window style, so an existing window is recreated. Without a handle,
    // CreateParams picks up the new style later.
    if (HandleAllocated()) RecreateWnd();
}

void TZelBaseEntryField::SetControlCharColor(vcl::TColor Value) {
    FControlCharColor = Value;
    RepaintField();
}

int TZelBaseEntryField::EffectiveEpoch() const {
    // A nonzero epoch set on the field wins; otherwise the controller's epoch is used. With
    // neither, the result is 0.
    if (FEpoch != 0) return FEpoch;
    return Controller() ? Controller()->Epoch() : 0;
}

void TZelBaseEntryField::SetIntlSupport(TZelIntlSup* Value) {
    // A null pointer selects the shared default object, so FIntlSupport is never null.
    FIntlSupport = Value ? Value : &DefaultIntlSup();
    RepaintField();
}

// As with SetIntlSupport, a null value falls back to the default, so FUserData is never null.
void TZelBaseEntryField::SetUserData(TZelUserData* Value) { FUserData = Value ? Value : &DefaultUserData(); }

void TZelBaseEntryField::SetMaxLength(std::uint16_t Value) {
    // The length is capped at MaxEditLength, and the cached value size is discarded because it
    // depends on MaxLength.
    FMaxLength = std::min<std::uint16_t>(Value, MaxEditLength);
    FDataSize = 0;
    // Existing text longer than the new limit is cut through SetEditString, which also pulls the
    // caret and selection back inside. For example, MaxLength 5 turns "abcdefg" into "abcde". A
    // limit of 0 cuts nothing.
    if (FMaxLength > 0 && FEditString.size() > FMaxLength) SetEditString(FEditString.substr(0, FMaxLength));
}

void TZelBaseEntryField::SetRightJustify(bool Value) {
    FRightJustify = Value;
    // The current right-justify state is reset with the setting. PlaceCaret later turns it off
    // again while the text is too wide for the field.
    FRightJustifiedNow = Value;
    RepaintField();
}

void TZelBaseEntryField::SetSoftValidation(bool Value) {
    FSoftValidation = Value;
    // While loading, the rules wait, because the data type and field mode may not be read yet.
    if (!IsLoading()) ApplyOptionRules();
}

void TZelBaseEntryField::SetTextMargin(int Value) {
    // Negative margins are treated as 0.
    FTextMargin = std::max(Value, 0);
    RepaintField();
}

void TZelBaseEntryField::SetUninitialized(bool Value) {
    FUninitialized = Value;
    if (!IsLoading()) ApplyOptionRules();
}

void TZelBaseEntryField::SetZeroDisplay(std::uint8_t Value) {
    // Values above 2 become 2. GetDisplayString treats 1 as "always blank the zero value when
    // unfocused" and 2 as "blank it only while the field is unmodified".
    FZeroDisplay = std::min<std::uint8_t>(Value, 2);
    RepaintField();
}

void TZelBaseEntryField::SetZeroDisplayValue(double Value) {
    FZeroDisplayValue = Value;
    RepaintField();
}

std::uint16_t TZelBaseEntryField::DataSize() {
    // Zero marks the cache as empty. SetMaxLength, SetDataType and CreateWnd reset it so the next
    // call recomputes.
    if (FDataSize == 0) FDataSize = ValueSize(FTypeByte, FMaxLength, FPictureMask, FStripLiterals);
    return FDataSize;
}

void TZelBaseEntryField::SetDataType(std::uint8_t TypeByte) {
    FTypeByte = TypeByte;
    // The type byte feeds the value size, so the cached size is dropped.
    FDataSize = 0;
}

void TZelBaseEntryField::SetStatus(std::uint32_t Flags, bool On) {
    if (On)
        FStatus |= Flags;
    else
        FStatus &= ~Flags;
}

void TZelBaseEntryField::SetEditString(std::string S) {
    // Text beyond MaxEditLength is dropped before it is stored.
    if (S.size() > MaxEditLength) S.resize(MaxEditLength);
    FEditString = std::move(S);
    const int length = static_cast<int>(FEditString.size());
    // Every position is pulled back inside the new text, because PlaceCaret, Paint and
    // CopyToClipboard take substrings at these offsets. For example, caret 10 with new text "abc"
    // becomes caret 3.
    FCaretPos = std::min(FCaretPos, length);
    FSelStart = std::min(FSelStart, length);
    FSelEnd = std::min(FSelEnd, length);
    FFirstVisible = std::min(FFirstVisible, length);
}

void TZelBaseEntryField::SetSelRange(int Start, int End) {
    const int length = static_cast<int>(FEditString.size());
    // The two ends may come in either order and are clamped to the text. For example, (8, 2) on a
    // 5-character text gives 2..5. Unlike SetSelection, nothing is repainted.
    FSelStart = std::clamp(std::min(Start, End), 0, length);
    FSelEnd = std::clamp(std::max(Start, End), 0, length);
}

void TZelBaseEntryField::MarkModified() { FStatus |= sfModified | sfChanged; }

void TZelBaseEntryField::Beep() {
    if (FBeepOnError) MessageBeep(0);
}

void TZelBaseEntryField::RepaintField() {
    // Without a window there is nothing to invalidate. The next paint after creation draws the
    // current state anyway.
    if (HandleAllocated()) Invalidate();
}

TZelNumberBase TZelBaseEntryField::NumberBase() const {
    // Checked in a fixed order, so a mask with several base letters resolves to the first match
    // here.
    if (HasStatus(sfBinaryEntry)) return TZelNumberBase::Binary;
    if (HasStatus(sfOctalEntry)) return TZelNumberBase::Octal;
    if (HasStatus(sfHexEntry)) return TZelNumberBase::Hexadecimal;
    return TZelNumberBase::Decimal;
}

void TZelBaseEntryField::ApplyOptionRules() {
    // Clears option flags that mean nothing for the current field mode and data type. Choice types
    // are fdChar..fdYesNo and numbers are fdLongInt..fdComp.
    if (IsLoading()) return;
    const std::uint8_t type = DataType();
    // Types from fdChar to fdYesNo count as choices, which lose every caret, insert and trim
    // option below.
    const bool choice = type >= fdChar && type <= fdYesNo;
    auto clearChoiceOptions = [&] {
        FCaretToEnd = FOptionFlag2 = FForceInsert = FForceOvertype = FTrimBlanks = false;
        FOptionFlag4 = FStripLiterals = false;
    };
    switch (FFieldMode) {
    case fmSimple:
        // A simple string field keeps its caret, insert and trim options; only FOptionFlag4 and
        // literal stripping are cleared.
        if (type == fdString) {
            FOptionFlag4 = FStripLiterals = false;
        } else if (choice) {
            clearChoiceOptions();
        } else if (type >= fdLongInt && type <= fdComp) {
            FTrimBlanks = FOptionFlag4 = FStripLiterals = false;
        }
        break;
    case fmPicture:
        if (choice) {
            clearChoiceOptions();
        } else if (type >= fdLongInt && type <= fdComp) {
            FTrimBlanks = FStripLiterals = false;
        } else if (type == fdDate || type == fdTime) {
            FTrimBlanks = FOptionFlag4 = FStripLiterals = false;
        }
        break;
    // Any mode other than simple or picture clears every option, right justification included.
    default:
        FCaretToEnd = FForceInsert = FForceOvertype = FOptionFlag2 = FTrimBlanks = false;
        FOptionFlag4 = FStripLiterals = FRightJustify = false;
        break;
    }
    // At design time a required field of a type in fdChar..fdComp is shown as uninitialized at
    // once.
    if (IsDesigning() && FRequired && type >= fdChar && type <= fdComp) FUninitialized = true;
}

// --- Caret and selection --------------------------------------------------------------------

void TZelBaseEntryField::CaretToEndOfText() { FCaretPos = static_cast<int>(FEditString.size()); }

void TZelBaseEntryField::CaretToStart() {
    FCaretPos = 0;
    // Moving to the start also scrolls back to the first character.
    FFirstVisible = 0;
}

void TZelBaseEntryField::CaretToEntryPosition() {
    // FCaretToEnd picks where the caret lands when the field is entered from the keyboard.
    if (FCaretToEnd)
        CaretToEndOfText();
    else
        CaretToStart();
}

bool TZelBaseEntryField::IsEmpty() {
    // Text made only of spaces counts as empty, and so does text with no characters at all.
    return std::all_of(FEditString.begin(), FEditString.end(), [](char c) { return c == ' '; });
}

std::uint16_t TZelBaseEntryField::SetSelection(std::uint16_t Start, std::uint16_t Stop) {
    // A reversed range changes nothing. Stop comes back unchanged, as it does on success even when
    // the text is shorter.
    if (Stop < Start) return Stop;
    const int length = static_cast<int>(FEditString.size());
    int start = std::min<int>(Start, length);
    int stop = std::min<int>(Stop, length);
    // A numeric field selects all of its text or nothing, and never beyond the text.
    if (HasStatus(sfNumericMode) && start != stop) {
        start = 0;
        stop = length;
    }
    FSelStart = start;
    FSelEnd = stop;
    RepaintField();
    return Stop;
}

void TZelBaseEntryField::SetSelStart(int Value) {
    const int v = std::clamp(Value, 0, static_cast<int>(FEditString.size()));
    // Setting the start collapses the selection there.
    FSelStart = FSelEnd = v;
    RepaintField();
}

void TZelBaseEntryField::SetSelLength(int Value) {
    // A negative length gives an empty selection, and the end never passes the text. For example,
    // start 3, length 10 on 5 characters gives end 5.
    FSelEnd = std::clamp(FSelStart + Value, FSelStart, static_cast<int>(FEditString.size()));
    RepaintField();
}

// -1 tells callers that the field has no focus and so no caret.
int TZelBaseEntryField::GetInsertPos() const { return HasStatus(sfHasFocus) ? FCaretPos : -1; }

void TZelBaseEntryField::SetInsertPos(int Value) {
    // Without focus the caret position is left untouched.
    if (!HasStatus(sfHasFocus)) return;
    // The caret stays within the text: one past its end has no character to stand before.
    FCaretPos = std::clamp(Value, 0, static_cast<int>(FEditString.size()));
    // PlaceCaret reports whether the view scrolled; only then does the whole field need
    // repainting.
    if (PlaceCaret(true)) RepaintField();
}

void TZelBaseEntryField::SetModified(bool Value) {
    // Setting marks both sfModified and sfChanged. Clearing drops only sfModified, so sfChanged
    // survives.
    if (Value)
        MarkModified();
    else
        SetStatus(sfModified, false);
}

// --- Measuring, caret placement and scrolling -----------------------------------------------

void TZelBaseEntryField::LoadMetrics() {
    // The metrics stay cached until CMFontChanged clears FMetricsValid.
    if (FMetricsValid) return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    // A height of at least 1 keeps the caret cell from collapsing.
    FTextHeight = std::max<int>(tm.tmHeight, 1);
    // Text is as wide as the sum of its characters' advances: one table serves all measuring
    // while the user types.
    GetCharWidth(dc, 0, 255, FAdvance.data());
    SelectObject(dc, old);
    DeleteDC(dc);
    FMetricsValid = true;
}

// Widths come from the cached advance table, not from a DC, so no kerning or overhang is counted.
// For example, "ab" measures FAdvance['a'] + FAdvance['b'].
int TZelBaseEntryField::TextWidth(const std::string& S) {
    LoadMetrics();
    int width = 0;
    for (char c : S) width += FAdvance[static_cast<unsigned char>(c)];
    return width;
}

bool TZelBaseEntryField::PlaceCaret(bool Scroll) {
    // Returns false and moves nothing while the field has no focus or no window.
    if (!HasStatus(sfHasFocus) || !HandleAllocated()) return false;
    const int oldFirst = FFirstVisible;
    const int length = static_cast<int>(FEditString.size());
    FCaretPos = std::clamp(FCaretPos, 0, length);
    if (Scroll) {
        // A caret at the home position or one after it scrolls the view fully back, so the leading
        // text shows again.
        if ((FCaretPos == HomePosition() || FCaretPos == HomePosition() + 1) && FFirstVisible != 0)
            FFirstVisible = 0;
        else if (FCaretPos < FFirstVisible)
            FFirstVisible = FCaretPos;
    }
    const std::string display = GetDisplayString();
    // The usable width excludes the left text margin and one pixel.
    const int room = ClientWidth() - FTextMargin - 1;
    // Right justification applies only while the whole display string fits. A longer text is shown
    // left-aligned and scrolled.
    FRightJustifiedNow = FRightJustify && TextWidth(display) < room;
    if (FRightJustifiedNow) FFirstVisible = 0;
    const bool numeric = HasStatus(sfNumericMode);
    int width = 0;
    // Scrolls one character at a time until the text from FFirstVisible to the caret fits. For
    // example, 10-pixel characters, room 100, caret 15, first 0: widths 150, 140 and so on down to
    // first 6, where 90 < 100 stops the loop.
    for (;;) {
        if (FRightJustifiedNow)
            width = TextWidth(display.substr(static_cast<std::size_t>(FCaretPos)));
        else
            width = FFirstVisible < FCaretPos
                        ? TextWidth(display.substr(static_cast<std::size_t>(FFirstVisible),
                                                   static_cast<std::size_t>(FCaretPos - FFirstVisible)))
                        : 0;
        // Numeric fields, calls without Scroll and a caret at the view's left edge measure once
        // and never scroll.
        if (width < room || numeric || !Scroll || FFirstVisible >= FCaretPos) break;
        ++FFirstVisible;
    }

    const std::string under =
        FCaretPos < length ? display.substr(static_cast<std::size_t>(FCaretPos), 1) : std::string(" ");
    int cellWidth = std::max(TextWidth(under), 1);
    const TZelCaretShape shape = FCaret->CaretType()->Shape();
    // Block-like shapes and cells wider than 4 pixels are adjusted by a pixel: one narrower when
    // right-justified, one wider otherwise.
    if (shape == TZelCaretShape::csBlock || shape == TZelCaretShape::csHalfBlock ||
        shape == TZelCaretShape::csHorzLine || cellWidth > 4)
        cellWidth += FRightJustifiedNow ? -1 : 1;
    FCaret->SetCellHeight(FTextHeight);
    FCaret->SetCellWidth(std::max(cellWidth, 1));

    int x;
    // A numeric field keeps the caret at the right edge, where Paint draws its right-aligned text.
    if (numeric)
        x = ClientWidth() - FTextMargin - 1;
    else if (FRightJustifiedNow)
        x = ClientWidth() - width - FTextMargin - 2;
    else
        x = width + FTextMargin - 2;
    // Negative coordinates are clamped to 0, because TopTextMargin can return a negative top.
    FCaret->SetPosition(std::max(x, 0), std::max(FTextTop, 0));
    return FFirstVisible != oldFirst;
}

int TZelBaseEntryField::PositionAt(int X) {
    // Maps a client x-coordinate to a character index, rounding at each character's midpoint. For
    // example, margin 3 (x0 = 2) and 10-pixel characters: X=8 is past the first midpoint at 7 but
    // before the next at 17, so it returns first+1.
    const std::string display = GetDisplayString();
    const int length = static_cast<int>(display.size());
    int x0 = FTextMargin - 1;
    int first = FFirstVisible;
    if (FRightJustifiedNow) {
        // Right-justified text is laid out from the right edge, so the origin moves left by the
        // text's width and scrolling is ignored.
        x0 = ClientWidth() - TextWidth(display) - FTextMargin - 1;
        first = 0;
    }
    int left = x0;
    for (int i = first; i < length; ++i) {
        const int w = TextWidth(display.substr(static_cast<std::size_t>(i), 1));
        if (X < left + w / 2) return i;
        left += w;
    }
    // A point beyond the last character gives the text length, placing the caret at the end.
    return length;
}

void TZelBaseEntryField::ComputeTextTop() {
    // Before the window exists the top is 0. CreateWnd and Loaded compute it again.
    FTextTop =
        HandleAllocated() ? TopTextMargin(Font(), FBorderStyle == TZelBorderStyle::bsSingle, Height(), Ctl3D()) : 0;
}

void TZelBaseEntryField::AdjustHeight() {
    if (!FAutoSize) return;
    const int fieldHeight = FontHeight(Font()->Handle());
    // For example, a 16-pixel font in 3D gives a height of 24. A flat field adds six system border
    // heights instead.
    const int extra = Ctl3D() ? 8 : 6 * GetSystemMetrics(SM_CYBORDER);
    // The flag tells SetBounds that this height change comes from AutoSize itself. The scope guard
    // clears it again even if SetHeight throws.
    FAdjustingHeight = true;
    rtl::TScopeExit adjusted([this] { FAdjustingHeight = false; });
    SetHeight(fieldHeight + extra);
}

void TZelBaseEntryField::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // A height set from outside, other than during loading or by AdjustHeight, switches AutoSize
    // off so the user's height stays.
    if (FAutoSize && AHeight != Height() && !IsLoading() && !FAdjustingHeight) FAutoSize = false;
    TZelBase::SetBounds(ALeft, ATop, AWidth, AHeight);
    ComputeTextTop();
    // The margin and width may have changed, so the caret is placed again without scrolling.
    if (HasStatus(sfHasFocus)) PlaceCaret(false);
    RepaintField();
}

// --- Display --------------------------------------------------------------------------------

std::string TZelBaseEntryField::GetDisplayString() {
    std::string s = FEditString;
    // Control characters are shown as the letter 64 codes above them. For example, code 1 appears
    // as 'A'. The length stays the same, so indexes still match FEditString.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32) c = static_cast<char>(c + 64);
    const std::uint8_t type = DataType();
    // Blanking applies only to numeric types while the field is unfocused. Mode 1 always blanks;
    // mode 2 blanks only until the field is modified or changed.
    const bool zeroBlank = type >= fdLongInt && type <= fdComp && !HasStatus(sfHasFocus) &&
                           (FZeroDisplay == 1 || (FZeroDisplay == 2 && !HasStatus(sfModified | sfChanged)));
    if (zeroBlank) {
        long double v = 0;
        if (NumberTextToExtended(FEditString, v) && v == static_cast<long double>(FZeroDisplayValue))
            s.assign(s.size(), ' ');
    }
    return s;
}

std::string TZelBaseEntryField::GetDesignPicture() {
    std::string p = EffectivePicture(FFieldMode, FPictureMask, FMaxLength);
    // The picture is cut to MaxLength so the designer shows no more than the field accepts.
    if (p.size() > FMaxLength) p.resize(FMaxLength);
    return p;
}

void TZelBaseEntryField::Paint() {
    const int width = ClientWidth(), height = ClientHeight();
    // A zero-sized client area cannot hold a bitmap, so nothing is drawn.
    if (width <= 0 || height <= 0) return;
    // Everything is drawn into an off-screen bitmap and copied in one BitBlt. Together with
    // WMEraseBkgnd's empty handling, this keeps the field from flickering.
    vcl::TBitmap bitmap;
    bitmap.SetSize(width, height);
    HDC dc = bitmap.Canvas()->Handle();
    HGDIOBJ oldFont = SelectObject(dc, Font()->Handle());

    const bool design = IsDesigning();
    const bool enabled = Enabled();
    const bool focused = HasStatus(sfHasFocus);
    std::string text = design ? GetDesignPicture() : GetDisplayString();
    // The scroll offset is clamped to the text so the substrings below stay in range. The designer
    // always shows the picture from its start.
    const int first = design ? 0 : std::min(FFirstVisible, static_cast<int>(text.size()));
    const std::string visible = text.substr(static_cast<std::size_t>(first));
    // raw keeps the real characters at the same offsets as visible, so control characters can
    // still be found after GetDisplayString has mapped them to letters.
    const std::string raw = design ? visible : FEditString.substr(static_cast<std::size_t>(first));

    // The selection in visible characters.
    int selFrom = 0, selTo = 0;
    if (focused && !design && enabled) {
        // The selection is shifted into visible coordinates and clipped at the view's left edge.
        // For example, 2..8 with first 5 becomes 0..3; 1..3 with first 5 becomes nothing.
        selFrom = std::max(FSelStart, first) - first;
        selTo = FSelEnd - first;
        if (selTo <= selFrom) selFrom = selTo = 0;
    }

    const bool errorShown = HasStatus(sfErrorShown);
    COLORREF back = vcl::ColorToRGB(errorShown ? FErrorColors->BackColor() : Color());
    COLORREF fore = vcl::ColorToRGB(errorShown ? FErrorColors->TextColor() : Font()->Color());
    // Disabled text turns gray unless gray is already the background colour, where it would
    // vanish.
    if (!enabled && GetSysColor(COLOR_GRAYTEXT) != back) fore = GetSysColor(COLOR_GRAYTEXT);
    const COLORREF hiBack = vcl::ColorToRGB(FHighlightColors->BackColor());
    const COLORREF hiFore = vcl::ColorToRGB(FHighlightColors->TextColor());
    const COLORREF ctrlFore = vcl::ColorToRGB(FControlCharColor);

    RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(back);
    win::FillRect(dc, &all, brush);
    DeleteObject(brush);
    // An opaque background lets every run paint its own backdrop, which is how the selection
    // shows.
    SetBkMode(dc, OPAQUE);
    const int y = FTextTop;

    if (HasStatus(sfNumericMode) && !design) {
        // Numeric text is drawn trimmed and right-aligned in one piece, highlighted as a whole
        // when anything is selected, matching SetSelection's all-or-nothing rule.
        const std::string trimmed = TrimPChar(FEditString);
        const bool selected = selTo > selFrom;
        SetTextColor(dc, selected ? hiFore : fore);
        SetBkColor(dc, selected ? hiBack : back);
        SetTextAlign(dc, TA_RIGHT);
        TextOut(dc, width - FTextMargin - 1, y, trimmed.data(), static_cast<int>(trimmed.size()));
        SetTextAlign(dc, TA_LEFT);
    } else {
        int x = FTextMargin - 1;
        const int textWidth = TextWidth(visible);
        // The text is right-aligned only while it fits. This test uses FRightJustify and the
        // current width, not PlaceCaret's state.
        if (FRightJustify && textWidth < width - FTextMargin - 1) x = width - textWidth - FTextMargin - 1;
        // Runs split at the selection's ends and at control characters.
        std::size_t i = 0;
        // For example, "ab\x01cd" with selection 3..5 draws three runs: "ab" normal, "A" in the
        // control colour, then "cd" highlighted.
        while (i < visible.size() && x < width) {
            const bool selected = static_cast<int>(i) >= selFrom && static_cast<int>(i) < selTo;
            const bool control = static_cast<unsigned char>(raw[i]) < 32;
            std::size_t j = i + 1;
            while (j < visible.size() && (static_cast<int>(j) >= selFrom && static_cast<int>(j) < selTo) == selected &&
                   (static_cast<unsigned char>(raw[j]) < 32) == control)
                ++j;
            // Control characters keep their own colour even when selected; only their background
            // follows the selection.
            if (control)
                SetTextColor(dc, ctrlFore);
            else
                SetTextColor(dc, selected ? hiFore : fore);
            SetBkColor(dc, selected ? hiBack : back);
            const std::string run = visible.substr(i, j - i);
            TextOut(dc, x, y, run.data(), static_cast<int>(run.size()));
            x += TextWidth(run);
            i = j;
        }
    }
    // The font goes back before the bitmap's canvas is released at the end of the scope.
    SelectObject(dc, oldFont);
    BitBlt(Canvas()->Handle(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
}

// --- Events ---------------------------------------------------------------------------------

void TZelBaseEntryField::DoOnChange() {
    // Change events are held back while the field is storing its value.
    if (OnChange && !HasStatus(sfStoring)) OnChange(this);
}

void TZelBaseEntryField::DoOnError(std::uint16_t ErrorCode, const std::string& ErrorMsg) {
    // A handler on the field replaces the controller's error handling; the controller is asked
    // only when there is none.
    if (OnError)
        OnError(this, ErrorCode, ErrorMsg);
    else if (TZelController* controller = Controller())
        controller->DoOnError(this, ErrorCode, ErrorMsg);
}

void TZelBaseEntryField::DoOnUserCommand(std::uint16_t Command) {
    if (OnUserCommand) OnUserCommand(this, Command);
}

void TZelBaseEntryField::DoOnKindNotify(int Value) {
    // Kind notifications are skipped while sfKindEventSuppressed is set.
    if (OnKindNotify && !HasStatus(sfKindEventSuppressed)) OnKindNotify(this, Value);
}

void TZelBaseEntryField::MoveToNextField() {
    // WM_NEXTDLGCTL with wParam 0 moves focus to the form's next control, and 1 to the previous
    // one.
    if (vcl::TCustomForm* form = vcl::GetParentForm(this)) SendMessage(form->Handle(), WM_NEXTDLGCTL, 0, 0);
}

void TZelBaseEntryField::MoveToPrevField() {
    if (vcl::TCustomForm* form = vcl::GetParentForm(this)) SendMessage(form->Handle(), WM_NEXTDLGCTL, 1, 0);
}

void TZelBaseEntryField::CutToClipboard() {
    // Cut and paste go through messages so that WMCut and WMPaste, the same handlers outside
    // callers reach, do the work.
    if (HandleAllocated()) SendMessage(Handle(), WM_CUT, 0, 0);
}

void TZelBaseEntryField::PasteFromClipboard() {
    if (HandleAllocated()) SendMessage(Handle(), WM_PASTE, 0, 0);
}

void TZelBaseEntryField::CopyToClipboard() {
    if (FSelEnd <= FSelStart) return;
    // The display string, except that control characters go as themselves.
    std::string text =
        GetDisplayString().substr(static_cast<std::size_t>(FSelStart), static_cast<std::size_t>(FSelEnd - FSelStart));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = FEditString[static_cast<std::size_t>(FSelStart) + i];
        if (static_cast<unsigned char>(c) < 32) text[i] = c;
    }
    // GHND gives zero-filled memory, so the extra byte is already the terminating null that
    // CF_TEXT needs.
    HGLOBAL mem = GlobalAlloc(GHND, text.size() + 1);
    if (!mem) return;
    char* p = static_cast<char*>(GlobalLock(mem));
    if (!p) {
        GlobalFree(mem);
        return;
    }
    std::memcpy(p, text.data(), text.size());
    GlobalUnlock(mem);
    // Until SetClipboardData succeeds the block is still the field's and is freed on every
    // failure. After success the clipboard owns it.
    if (!OpenClipboard(Handle())) {
        GlobalFree(mem);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, mem)) GlobalFree(mem);
    CloseClipboard();
}

// --- Commands -------------------------------------------------------------------------------

void TZelBaseEntryField::RunCommand(TMessage& Msg, std::uint16_t Command) {
    // Commands can arrive before the window exists; HandleNeeded creates it, and without it
    // nothing runs.
    HandleNeeded();
    if (!HandleAllocated()) return;
    // A zero character means WMChar's DoKeyPress handler consumed the key, so nothing is typed.
    if (Command == ccChar && static_cast<char>(Msg.WParam) == 0) return;
    if (GetReadOnly() && IsReadOnlyRefused(Command)) {
        Beep();
        return;
    }
    DoEditCommand(Msg, Command);
    // Commands numbered from ccUserFirst up are run and then also reported to OnUserCommand.
    if (Command >= ccUserFirst) DoOnUserCommand(Command);
}

void TZelBaseEntryField::ApplyInsertMode(bool Value) {
    // The status flag and the caret shape always change together here.
    SetStatus(sfInsertMode, Value);
    FCaret->SetInsertMode(Value);
}

void TZelBaseEntryField::SetInsertMode(bool Value) {
    ApplyInsertMode(Value);
    // With focus, the caret is shown again in its new shape at the current place.
    if (HasStatus(sfHasFocus)) {
        FCaret->SetLinked(true);
        FCaret->SetVisible(true);
        PlaceCaret(false);
    }
}

void TZelBaseEntryField::KeyCommand(TMessage& Message, std::uint8_t Key, vcl::TShiftState Shift) {
    // Without a controller every key translates to ccNone and is left alone.
    std::uint16_t command =
        Controller() ? Controller()->EntryCommands().TranslateKey(Key, Shift) : std::uint16_t{ccNone};
    // Undo is carried out as restoring the field's saved text.
    if (command == ccUndo) command = ccRestore;
    // The insert key does nothing while the field forces either insert or overtype.
    if (command == ccNone || (command == ccIns && (FForceInsert || FForceOvertype))) return;
    // A key that is a command types nothing: its character, if it makes one, is dropped.
    if (command != tkNothing && command != tkBrokenPair && MakesCharacter(Key)) FSwallowChar = true;
    switch (command) {
    // Copy, cut and paste go through their window messages so keyboard and outside requests take
    // the same path.
    case ccCopy: SendMessage(Handle(), WM_COPY, 0, 0); return;
    case ccCut: SendMessage(Handle(), WM_CUT, 0, 0); return;
    case ccPaste: SendMessage(Handle(), WM_PASTE, 0, 0); return;
    default: RunCommand(Message, command); return;
    }
}

void TZelBaseEntryField::WMKeyDown(TMessage& Message) {
    unsigned key = static_cast<unsigned>(Message.WParam);
    // A zero key code and Shift on its own produce no command.
    if (key == 0 || key == VK_SHIFT) return;
    // Keys the dialog handles, such as Tab, are left to the form.
    if (IsDialogKey(key, Message.LParam)) return;
    const vcl::TShiftState shift = vcl::KeyDataToShiftState(Message.LParam);
    // Cleared before each key, so only a key translated into a command stops the following
    // WM_CHAR.
    FSwallowChar = false;
    // An OnKeyDown handler that handles the key stops the command translation.
    if (DoKeyDown(key, shift)) return;
    KeyCommand(Message, static_cast<std::uint8_t>(key), shift);
}

void TZelBaseEntryField::WMSysKeyDown(TMessage& Message) {
    unsigned key = static_cast<unsigned>(Message.WParam);
    // Tab and the Alt key itself keep their system meaning, for example menu activation.
    if (key == VK_TAB || key == VK_MENU) {
        TZelBase::WMSysKeyDown(Message);
        return;
    }
    const vcl::TShiftState shift = vcl::KeyDataToShiftState(Message.LParam) | vcl::ssAlt;
    FSwallowChar = false;
    if (DoKeyDown(key, shift)) return;
    // Alt with a keypad digit starts a character entered by code. The flags let the WM_CHAR that
    // follows be typed.
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) SetStatus(sfKeypadChar | sfAcceptChars, true);
    KeyCommand(Message, static_cast<std::uint8_t>(key), shift);
}

void TZelBaseEntryField::WMChar(TMessage& Message) {
    char key = static_cast<char>(Message.WParam);
    // A key handled by OnKeyPress becomes 0, which RunCommand then ignores.
    if (DoKeyPress(key)) key = 0;
    DefaultHandler(Message);
    // std::exchange clears the swallow flag whatever the outcome, so it covers only one character.
    if (std::exchange(FSwallowChar, false) || !HasStatus(sfAcceptChars)) return;
    Message.WParam = static_cast<unsigned char>(key);
    RunCommand(Message, ccChar);
}

void TZelBaseEntryField::CMDialogChar(TMessage& Message) {
    // Alt+Backspace restores the field; the form must not take it as an accelerator.
    if (Message.WParam == VK_BACK && (vcl::KeyDataToShiftState(Message.LParam) & vcl::ssAlt)) {
        // A result of 1 marks the character as handled, so the form does not look for an
        // accelerator.
        Message.Result = 1;
        return;
    }
    TZelBase::CMDialogChar(Message);
}

void TZelBaseEntryField::WMGetDlgCode(TMessage& Message) {
    if (IsDesigning()) {
        // In the designer the field acts like a static control and wants no keys.
        Message.Result = DLGC_STATIC;
        return;
    }
    DefaultHandler(Message);
    // Arrows and characters are claimed so the dialog does not use them for moving between
    // controls.
    Message.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS;
}

// --- Mouse ----------------------------------------------------------------------------------

void TZelBaseEntryField::WMLButtonDown(TMessage& Message) {
    if (!HasStatus(sfHasFocus)) {
        // Marks the focus as coming from the mouse. WMSetFocus then neither moves the caret nor
        // selects everything, and the click places the caret.
        SetStatus(sfMouseFocus, true);
        FSelStart = FSelEnd = 0;
        if (CanFocus()) SetFocus();
    }
    TZelBase::WMLButtonDown(Message);
    // Focus may have been refused, for example when another field keeps it, and then the click
    // does nothing more.
    if (!HasStatus(sfHasFocus)) return;
    // The field keeps the mouse while the button is held, so that a drag selects.
    SetCapture(Handle());
    RunCommand(Message, ccMouseSel);
}

void TZelBaseEntryField::WMLButtonUp(TMessage& Message) {
    // The capture is released only when this field holds it.
    if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
    TZelBase::WMLButtonUp(Message);
}

void TZelBaseEntryField::WMLButtonDblClk(TMessage& Message) {
    // A double click is a command only while focused.
    if (HasStatus(sfHasFocus)) RunCommand(Message, ccDblClick);
    TZelBase::WMLButtonDblClk(Message);
}

void TZelBaseEntryField::WMMouseMove(TMessage& Message) {
    // Dragging counts only while this field holds the capture and the left button is down.
    if (HandleAllocated() && GetCapture() == Handle() && (Message.WParam & MK_LBUTTON))
        RunCommand(Message, ccMouseDrag);
    TZelBase::WMMouseMove(Message);
}

void TZelBaseEntryField::WMRButtonDown(TMessage& Message) {
    // A right click focuses the field first, so whatever the base class does with it applies to a
    // focused field.
    if (!HasStatus(sfHasFocus) && CanFocus()) SetFocus();
    TZelBase::WMRButtonDown(Message);
}

// --- Focus ----------------------------------------------------------------------------------

vcl::TWinControl* TZelBaseEntryField::FormControlOf(HWND Wnd) {
    // Finds the control, on this field's form, that owns the window or the window's parent. It
    // returns null for no window, for this field, for the form itself and for windows of other
    // forms.
    if (!Wnd || (HandleAllocated() && Wnd == Handle())) return nullptr;
    vcl::TCustomForm* form = vcl::GetParentForm(this);
    if (!form) return nullptr;
    for (HWND w : {Wnd, GetParent(Wnd)}) {
        vcl::TWinControl* control = w ? vcl::FindControl(w) : nullptr;
        if (control && control != this && control != form && vcl::GetParentForm(control) == form) return control;
    }
    return nullptr;
}

// Without a controller no window is treated as a special button.
bool TZelBaseEntryField::IsSpecialButton(HWND Wnd) { return Controller() && Controller()->IsSpecialButton(Wnd); }

void TZelBaseEntryField::WMSetFocus(TMessage& Message) {
    if (IsDesigning()) {
        TZelBase::WMSetFocus(Message);
        return;
    }
    TZelController* controller = Controller();
    SetStatus(sfHasFocus, true);
    // Key translation starts fresh in each field.
    if (controller) controller->EntryCommands().ResetState();
    const HWND losing = reinterpret_cast<HWND>(Message.WParam);

    if (HasStatus(sfRefocusPending)) {
        // A button pressed while the check failed must not act when the mouse lets it go; a
        // window of another form (the error box) is left alone.
        if (losing && IsWindow(losing) && FormControlOf(losing)) {
            SendMessage(losing, WM_CANCELMODE, 0, 0);
            POINT p;
            GetCursorPos(&p);
            // WM_LBUTTONUP carries client coordinates, so the cursor's screen position is
            // converted to the losing window's client area first.
            win::ScreenToClient(losing, &p);
            SendMessage(losing, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        }
        Show();
    }
    // The insert mode is shared through the controller, so a field starts in the mode the previous
    // one left, unless it forces a mode.
    if (!FForceInsert && !FForceOvertype && controller) ApplyInsertMode(controller->InsertMode());

    // sfSkipEntryExit was set by WMKillFocus when focus had left for a window outside this form.
    // Coming back then skips entry processing.
    const bool skip = HasStatus(sfSkipEntryExit);
    const bool reporting = !skip && controller && controller->ErrorPending();
    bool selectAll = false;
    if (!skip && !reporting) {
        // After a failed check the modified flag is kept, so the user's changes still count when
        // the field is left again.
        if (!HasStatus(sfRefocusPending)) SetStatus(sfModified, false);
        if (controller) controller->DoOnPreEdit(this, vcl::FindControl(losing));
        // The text on entry is saved for restoring later.
        FSavedText = FEditString;
        if (!HasStatus(sfMouseFocus)) {
            CaretToEntryPosition();
            selectAll = true;
        }
    }
    SetStatus(sfFocusWhileReporting, reporting);
    // These one-shot flags are spent once entry handling has read them.
    SetStatus(sfErrorPending | sfSkipEntryExit | sfMouseFocus | sfRefocusPending, false);
    if (controller) controller->SetErrorPending(false);

    TZelBase::WMSetFocus(Message);
    // A forced mode overrides the mode taken from the controller.
    if (FForceInsert) ApplyInsertMode(true);
    if (FForceOvertype) ApplyInsertMode(false);
    FCaret->SetLinked(true);
    FCaret->SetVisible(true);
    // Scrolling is skipped when focus merely returns from outside the form, so the view stays as
    // it was.
    PlaceCaret(!skip);
    // Keyboard entry with AutoSelect selects the whole text.
    if (selectAll && FAutoSelect) SetSelRange(0, static_cast<int>(FEditString.size()));
    RepaintField();
}

void TZelBaseEntryField::WMKillFocus(TMessage& Message) {
    if (IsDesigning()) {
        TZelBase::WMKillFocus(Message);
        return;
    }
    TZelController* controller = Controller();
    const HWND receiving = reinterpret_cast<HWND>(Message.WParam);
    // Focus going to a window outside the form, or to no window, is not an exit: the field skips
    // validation and post-edit.
    vcl::TWinControl* target = FormControlOf(receiving);
    SetStatus(sfSkipEntryExit, target == nullptr);

    // The caret is hidden and unlinked before the base class handles the loss of focus.
    FCaret->SetVisible(false);
    FCaret->SetLinked(false);
    if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
    TZelBase::WMKillFocus(Message);

    // The controller keeps this field's insert mode for the next field to take over.
    if (!FForceInsert && !FForceOvertype && controller) controller->SetInsertMode(InsertMode());

    if (HasStatus(sfErrorPending | sfFocusWhileReporting)) {
        // While an error is pending or being reported, no check runs; the field only remembers
        // whether it must take focus back.
        SetStatus(sfRefocusPending, HasStatus(sfErrorPending));
    } else {
        // Defaults to pending; when focus left the form it stays so.
        SetStatus(sfRefocusPending, true);
        if (target) {
            // A modified field is no longer uninitialized.
            if (HasStatus(sfModified)) FUninitialized = false;
            if (IsSpecialButton(receiving)) {
                // A special button gets only the kind check; anything else gets a full validation.
                KindValidate();
            } else {
                Validate(true);
                // After validation, the field asks for focus back only if the validation left an
                // error pending.
                SetStatus(sfRefocusPending, HasStatus(sfErrorPending));
            }
        }
    }

    SetStatus(sfHasFocus, false);
    // Post-edit runs only for a normal move to a control on the same form.
    if (target && !HasStatus(sfSkipEntryExit | sfFocusWhileReporting) && controller)
        controller->DoOnPostEdit(this, target);
    SetStatus(sfFocusWhileReporting, false);
    // A normal exit scrolls back to the start, so an unfocused field shows its text from the
    // beginning. Focus that left the form keeps the view.
    if (!HasStatus(sfSkipEntryExit)) CaretToStart();
    RepaintField();
}

// --- Other messages -------------------------------------------------------------------------

void TZelBaseEntryField::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TZelBaseEntryField::WMSize(TMessage& Message) {
    // The base class handles the resize first; the field then repaints for its new width.
    TZelBase::WMSize(Message);
    RepaintField();
}

void TZelBaseEntryField::CMEnabledChanged(TMessage& Message) {
    TZelBase::CMEnabledChanged(Message);
    // Enabled state changes the text colour and the selection display, so the field repaints.
    RepaintField();
}

void TZelBaseEntryField::CMFontChanged(TMessage& Message) {
    TZelBase::CMFontChanged(Message);
    // Cached metrics are invalidated first, because AdjustHeight, ComputeTextTop and PlaceCaret
    // all measure with the new font.
    FMetricsValid = false;
    AdjustHeight();
    ComputeTextTop();
    if (HasStatus(sfHasFocus)) PlaceCaret(false);
}

void TZelBaseEntryField::CMCtl3DChanged(TMessage& Message) {
    (void)Message;
    // Before loading ends or before a window exists, CreateWnd and Loaded apply the setting.
    if (IsLoading() || !HandleAllocated()) return;
    if (FBorderStyle == TZelBorderStyle::bsSingle) {
        // A single border's style depends on Ctl3D in CreateParams, and AutoSize adds a different
        // extra height in 3D.
        RecreateWnd();
        AdjustHeight();
    }
    ComputeTextTop();
}

void TZelBaseEntryField::SetNameValue(const std::string& Value) {
    // The base class stores the name value first; the field then repaints.
    TZelBase::SetNameValue(Value);
    RepaintField();
}

void TZelBaseEntryField::DefineProperties(vcl::TFiler* Filer) {
    TZelBase::DefineProperties(Filer);
    const std::uint8_t type = DataType();
    // String, Boolean and yes/no fields have no range, so both range properties are neither
    // written nor expected.
    const bool hasRange = type != fdString && type != fdBoolean && type != fdYesNo;
    // The read and write lambdas capture the member arrays by reference; the filer calls them
    // while the field exists.
    auto reader = [](std::array<std::uint8_t, 10>& range) {
        return [&range](rtl::TStream& s) {
            std::array<std::uint8_t, 10> bytes{};
            // Each range is a fixed 10-byte block. It is read into a zeroed local and copied into
            // the member in one assignment.
            s.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
            range = bytes;
        };
    };
    auto writer = [](const std::array<std::uint8_t, 10>& range) {
        return [&range](rtl::TStream& s) { s.WriteBuffer(range.data(), static_cast<std::int64_t>(range.size())); };
    };
    Filer->DefineBinaryProperty("RangeHigh", reader(FRangeHigh), writer(FRangeHigh), hasRange);
    Filer->DefineBinaryProperty("RangeLow", reader(FRangeLow), writer(FRangeLow), hasRange);
}

void TZelBaseEntryField::Dispatch(TMessage& Message) {
    // Clipboard, text, selection, modify and the field's own ZM messages have handlers here;
    // everything else goes to the base class.
    switch (Message.Msg) {
    case WM_CUT: WMCut(Message); return;
    case WM_COPY: WMCopy(Message); return;
    case WM_PASTE: WMPaste(Message); return;
    case WM_CLEAR: WMClear(Message); return;
    case WM_SETTEXT: WMSetText(Message); return;
    case EM_GETSEL: EMGetSel(Message); return;
    case EM_SETSEL: EMSetSel(Message); return;
    case EM_GETMODIFY: EMGetModify(Message); return;
    case EM_SETMODIFY: EMSetModify(Message); return;
    case ZM_FIELDERROR: ZMFieldError(Message); return;
    case ZM_VALUESIZE: ZMValueSize(Message); return;
    case WM_MOUSEACTIVATE: WMMouseActivate(Message); return;
    default: TZelBase::Dispatch(Message);
    }
}

void TZelBaseEntryField::WMCut(TMessage& M) {
    // The selection is copied before ccCut runs, so a read-only field, which refuses ccCut, still
    // copies.
    CopyToClipboard();
    RunCommand(M, ccCut);
}

void TZelBaseEntryField::WMCopy(TMessage& M) {
    // ccCopy is not refused in a read-only field, so it always reaches DoEditCommand after the
    // copy.
    CopyToClipboard();
    RunCommand(M, ccCopy);
}

void TZelBaseEntryField::WMPaste(TMessage& M) {
    // Nothing happens without a window, without CF_TEXT on the clipboard or when the clipboard
    // cannot be opened.
    if (!HandleAllocated() || !IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(Handle())) return;
    std::string text;
    if (HGLOBAL mem = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(mem))) {
            // strnlen is bounded by the block's size, so data without a terminating null is still
            // read within the block.
            text.assign(p, strnlen(p, GlobalSize(mem)));
            GlobalUnlock(mem);
        }
    }
    CloseClipboard();
    // A copy of the message carries a pointer to the local text in LParam, so the caller's message
    // is not changed. The pointer is valid only while RunCommand runs.
    TMessage paste = M;
    paste.LParam = reinterpret_cast<LPARAM>(text.c_str());
    RunCommand(paste, ccPaste);
}

// Runs ccCut without copying to the clipboard first.
void TZelBaseEntryField::WMClear(TMessage& M) { RunCommand(M, ccCut); }

void TZelBaseEntryField::WMSetText(TMessage& M) {
    if (HandleAllocated()) {
        // The whole text is selected so that the paste of the new text replaces it.
        SetSelection(0, MaxEditLength);
        RunCommand(M, ccPaste);
    }
    // The message always reports success, even without a window, in which case nothing is set.
    M.Result = 1;
}

// The low word holds the start and the high word the end; MAKELRESULT keeps 16 bits of each.
void TZelBaseEntryField::EMGetSel(TMessage& M) { M.Result = MAKELRESULT(FSelStart, FSelEnd); }

void TZelBaseEntryField::EMSetSel(TMessage& M) {
    // Only the low 16 bits of each end are used, so -1 arrives as 0xFFFF.
    const WPARAM w = M.WParam & 0xFFFF;
    const LPARAM l = M.LParam & 0xFFFF;
    // For example, start -1 removes the selection, (0, -1) selects everything and (3, 7) selects
    // 3..7. A reversed pair changes nothing.
    if (w == 0xFFFF)
        SetSelection(0, 0);
    else if (w == 0 && l == 0xFFFF)
        SetSelection(0, MaxEditLength);
    else if (l >= static_cast<LPARAM>(w))
        SetSelection(static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(l));
    RepaintField();
}

void TZelBaseEntryField::EMGetModify(TMessage& M) { M.Result = GetModified() ? 1 : 0; }

// Any positive wParam marks the field as modified.
void TZelBaseEntryField::EMSetModify(TMessage& M) { SetModified(M.WParam > 0); }

// The error code comes in wParam.
void TZelBaseEntryField::ZMFieldError(TMessage& M) { ReportError(static_cast<std::uint16_t>(M.WParam)); }

// Returns the cached size of the field's value.
void TZelBaseEntryField::ZMValueSize(TMessage& M) { M.Result = DataSize(); }

void TZelBaseEntryField::WMMouseActivate(TMessage& M) {
    if (IsDesigning()) {
        // In the designer a click activates the form normally.
        M.Result = MA_ACTIVATE;
        return;
    }
    DefaultHandler(M);
}

// Returns the raw text, control characters included, not the display string.
std::string TZelBaseEntryField::GetText() { return FEditString; }

void TZelBaseEntryField::SetTextValue(const std::string& Value) {
    // With a window, new text goes through WM_SETTEXT and so through the paste command and its
    // checks. Without one, SetStrText stores it.
    if (HandleAllocated())
        SendMessage(Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
    else
        SetStrText(Value);
}

} // namespace editor
