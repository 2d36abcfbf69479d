// The entry field's value road: its text to and from values, the picture mask, restoring the
// text, and the checks with their reports.
#include "editor/EntryField.h"

#include "editor/ZelController.h"
#include "editor/ZelExceptions.h"

#include "rtl/ScopeGuards.h"

#include <algorithm>

namespace editor {

using namespace win;
using vcl::TMessage;

namespace {

// Holds status flags for a scope and takes them back on every way out.
class TStatusHold {
public:
    // The hold records only the flags that were not already set, so the destructor clears just
    // those and leaves set any flag an outer scope had raised. For example, if Status already has
    // sfReading and Flags is sfReading, FFlags is 0 and nothing is cleared on exit.
    TStatusHold(std::uint32_t& Status, std::uint32_t Flags) : FStatus(Status), FFlags(Flags & ~Status) {
        FStatus |= Flags;
    }
    ~TStatusHold() { FStatus &= ~FFlags; }
    TStatusHold(const TStatusHold&) = delete;
    TStatusHold& operator=(const TStatusHold&) = delete;

private:
    std::uint32_t& FStatus;
    std::uint32_t FFlags;
};

} // namespace

// Every call returns DataSize(). Only Action 2, outside design time and outside a validation,
// resets the field. It clears the modified and changed flags. A focused field gets its caret back,
// with the whole text selected unless a read is in progress. An unfocused field loses its shown
// error.
std::uint16_t TZelBaseEntryField::Convert(TZelValueBuffer*, int Action) {
    const std::uint16_t size = DataSize();
    if (Action != 2 || IsDesigning() || HasStatus(sfValidating)) return size;
    SetStatus(sfSkipEntryExit, false);
    if (HasStatus(sfHasFocus)) {
        CaretToEntryPosition();
        PlaceCaret(true);
        if (!HasStatus(sfReading)) SetSelRange(0, static_cast<int>(FEditString.size()));
    } else {
        SetStatus(sfErrorShown, false);
    }
    SetStatus(sfModified | sfChanged, false);
    RepaintField();
    return size;
}

// For any type but fdString, the edit text is returned as typed, trimmed when FTrimBlanks is set.
// For fdString, the text is validated and then converted through a value buffer.
std::string TZelBaseEntryField::GetFieldText() {
    if (DataType() != fdString) {
        FLastError = 0;
        return FTrimBlanks ? TrimPChar(FEditString) : FEditString;
    }
    TStatusHold reading(FStatus, sfReading);
    const std::uint16_t error = KindValidate();
    if (error != 0) {
        FLastError = error;
        // A validation failure returns an empty string and leaves the code in FLastError.
        return {};
    }
    if (DataType() > fdLastType) throw EZelException("Parameter value is invalid");
    TZelValueBuffer value{};
    Convert(&value, 1);
    FLastError = 0;
    return ValueString(value);
}

// When sfTextBlocked is set, the call silently does nothing. The text is parsed with the field's
// international settings, epoch and number base. A parse failure throws epInvalid before the
// window handle is created and before any status changes.
void TZelBaseEntryField::SetFieldText(const std::string& S) {
    if (HasStatus(sfTextBlocked)) return;
    const std::uint8_t type = DataType();
    if (type > fdLastType) throw EZelException("Parameter value is invalid");
    TZelConvertContext context;
    context.Intl = FIntlSupport;
    context.Epoch = EffectiveEpoch();
    context.Base = NumberBase();
    TZelValueBuffer value{};
    if (!TextToValue(type, S, context, value)) throw EEntryFieldError(EntryErrorText(epInvalid, {}), epInvalid);
    HandleNeeded();
    // sfStoring stays raised while Convert stores the value, and is cleared even if Convert
    // throws.
    TStatusHold storing(FStatus, sfStoring);
    Convert(&value, 2);
}

// An empty mask is ignored, and a longer one is cut to MaxEditLength. While loading, only the mask
// is stored. Otherwise the value is read out under the old mask and written back under the new
// one, so it survives the change.
void TZelBaseEntryField::SetPictureMask(const std::string& P) {
    if (P.empty()) return;
    const std::string mask = P.substr(0, MaxEditLength);
    if (IsLoading()) {
        FPictureMask = mask;
        FDataSize = 0;
        return;
    }
    TZelValueBuffer value{};
    Convert(&value, 1);
    FPictureMask = mask;
    FDataSize = 0;
    Convert(&value, 2);
}

void TZelBaseEntryField::SetStrText(const std::string& S) {
    std::string s = S;
    // An FMaxLength of 0 means no limit. For example, with FMaxLength 5, "abcdefg" becomes
    // "abcde".
    if (FMaxLength > 0 && s.size() > FMaxLength) s.resize(FMaxLength);
    SetEditString(std::move(s));
    RepaintField();
}

void TZelBaseEntryField::Restore() {
    // Without saved text there is nothing to restore, and DoOnChange is not fired.
    if (!FSavedText) return;
    SetEditString(*FSavedText);
    CaretToEntryPosition();
    SetSelRange(0, static_cast<int>(FEditString.size()));
    SetStatus(sfModified, false);
    PlaceCaret(true);
    RepaintField();
    DoOnChange();
}

bool TZelBaseEntryField::Validate(bool OnExit) {
    // A hidden or disabled field always passes.
    if (!Visible() || !Enabled()) return true;
    HandleNeeded();
    FLastError = 0;
    // A required, editable field fails with epRequired when it is empty, or when it is
    // uninitialized and untouched; KindValidate is not run then.
    if (FRequired && !GetReadOnly() && (IsEmpty() || (FUninitialized && !HasStatus(sfModified)))) {
        FLastError = epRequired;
    } else {
        TStatusHold validating(FStatus, sfValidating);
        FLastError = KindValidate();
    }
    FCaretPos = std::min(FCaretPos, static_cast<int>(FEditString.size()));
    if (FLastError == 0) {
        SetStatus(sfErrorShown, false);
        return true;
    }
    // A soft check on exit only marks the error as shown and lets focus leave.
    if (OnExit && FSoftValidation) {
        SetStatus(sfErrorShown, true);
        RepaintField();
        return true;
    }
    if (FSoftValidation) SetStatus(sfErrorShown, true);
    SetStatus(sfErrorPending, true);
    if (HasStatus(sfHasFocus)) SetStatus(sfSkipEntryExit, true);
    TZelController* controller = Controller();
    {
        // Soft validation is forced on while the refocus message is posted, and the scope exit
        // restores it even on an exception.
        const bool soft = FSoftValidation;
        FSoftValidation = true;
        rtl::TScopeExit restore([this, soft] { FSoftValidation = soft; });
        if (controller) PostMessage(controller->Handle(), ZM_REFOCUS, 0, reinterpret_cast<LPARAM>(this));
    }
    // Only the first error posts ZM_FIELDERROR while the controller has an error pending; later
    // errors add no second report.
    if (!controller || !controller->ErrorPending()) PostMessage(Handle(), ZM_FIELDERROR, FLastError, 0);
    if (controller) controller->SetErrorPending(true);
    RepaintField();
    return false;
}

void TZelBaseEntryField::ReportError(std::uint16_t Code) {
    // Code 0 means no error and reports nothing.
    if (Code == 0) return;
    TZelController* controller = Controller();
    const std::string text = EntryErrorText(Code, controller ? controller->LastErrorText() : std::string());
    if (controller && controller->LastErrorText() != text) controller->SetLastErrorText(text);
    DoOnError(Code, text);
}

} // namespace editor
