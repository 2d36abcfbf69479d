// The smallest concrete entry field the tests need: a simple or picture field of any data type,
// editing its edit string through the picture's characters, reading and storing typed values,
// and checking its text by its data type and range. Header only, compiled into each test.
#pragma once

#include "editor/EntryField.h"

#include <cmath>
#include <cstdio>

namespace editor_test {

using namespace editor;

class TTestEntryField : public TZelBaseEntryField {
public:
    // For modes other than fmSimple, MaxLength is set to 0 before the mask, so Limit() falls back
    // to the picture's length.
    TTestEntryField(vcl::TComponent* AOwner, std::uint8_t Mode, std::uint8_t Type, const std::string& Mask)
        : TZelBaseEntryField(AOwner) {
        SetFieldMode(Mode);
        SetDataType(Type);
        if (Mode != fmSimple) SetMaxLength(0);
        SetPictureMask(Mask);
    }

    // The picture the edit string follows: one character for each position.
    std::string Picture() { return EffectivePicture(FieldMode(), PictureMask(), Limit()); }
    // The field's text without its literals.
    std::string InputText() {
        // Positions past the picture's end are all kept. If the picture's third character is a
        // literal, the edit string "12/34" gives "1234".
        const std::string pic = Picture();
        std::string out;
        for (std::size_t i = 0; i < EditString().size(); ++i)
            if (i >= pic.size() || IsPictureInputChar(pic[i])) out += EditString()[i];
        return out;
    }

    // Commands that break go on to PlaceCaret and Invalidate at the end. Those that return, such
    // as ccCtrlChar, ccIns, ccRestore, unknown commands and every Beep, skip the repaint.
    void DoEditCommand(vcl::TMessage& Msg, std::uint16_t Command) override {
        const int length = static_cast<int>(EditString().size());
        switch (Command) {
        case ccChar:
            // A control character below 32 is dropped unless ccCtrlChar came just before it. The
            // flag lasts for one character only.
            if (static_cast<unsigned char>(Msg.WParam) < 32 && !FCtrlNext) return;
            FCtrlNext = false;
            TypeChar(static_cast<char>(Msg.WParam), true);
            break;
        case ccCtrlChar: FCtrlNext = true; return;
        case ccBack:
            if (!DeleteSelection()) {
                // PrevInput skips literals leftwards from the character before the caret. A result
                // of -1 means no input position lies before the caret.
                int p = PrevInput(CaretPos() - 1);
                if (p < 0) return Beep();
                DeleteAt(p);
                SetCaretPos(p);
            }
            Changed();
            break;
        case ccDel:
            if (!DeleteSelection()) {
                // The first input position at or after the caret; at the end of the text there is
                // nothing to delete.
                const int p = NextInput(CaretPos());
                if (p >= length) return Beep();
                DeleteAt(p);
            }
            Changed();
            break;
        case ccCut:
            if (DeleteSelection()) Changed();
            break;
        case ccDelEol:
            // DeleteAt pulls the rest of the segment left, so deleting at the same place repeats
            // until only blanks follow the caret.
            while (NextInput(CaretPos()) < static_cast<int>(EditString().size()) && HasInputAfterCaret())
                DeleteAt(NextInput(CaretPos()));
            Changed();
            break;
        case ccDelLine:
            // In picture mode DeleteSelection blanks the input positions and keeps the literals;
            // in simple mode it empties the string.
            SetSelRange(0, length);
            DeleteSelection();
            SetCaretPos(FirstInput());
            Changed();
            break;
        case ccPaste: {
            // LParam carries a NUL-terminated string. Characters the picture refuses are skipped
            // without a beep, and Changed runs once for the whole paste.
            const char* text = reinterpret_cast<const char*>(Msg.LParam);
            if (!text) return;
            DeleteSelection();
            for (const char* p = text; *p; ++p) TypeChar(*p, false);
            Changed();
            break;
        }
        case ccIns: SetInsertMode(!InsertMode()); return;
        case ccRestore: Restore(); return;
        case ccLeft:
        // PrevInputOrStart keeps the caret from going before the first input position.
        case ccExtendLeft: MoveTo(PrevInputOrStart(CaretPos() - 1), Command == ccExtendLeft); break;
        case ccRight:
        // The step right is capped at the text's length, and any literals after it are then
        // skipped.
        case ccExtendRight: MoveTo(NextInput(std::min(CaretPos() + 1, length)), Command == ccExtendRight); break;
        case ccHome:
        case ccExtendHome: MoveTo(FirstInput(), Command == ccExtendHome); break;
        case ccEnd:
        case ccExtendEnd: MoveTo(EndOfInput(), Command == ccExtendEnd); break;
        case ccWordLeft:
        case ccExtWordLeft: MoveTo(WordLeft(), Command == ccExtWordLeft); break;
        case ccWordRight:
        case ccExtWordRight: MoveTo(WordRight(), Command == ccExtWordRight); break;
        case ccMouseSel: {
            // The x coordinate is the low word of LParam read as a signed short; Shift extends the
            // selection.
            const int p = PositionAt(static_cast<short>(win::LOWORD(static_cast<std::uintptr_t>(Msg.LParam))));
            MoveTo(p, (Msg.WParam & win::MK_SHIFT) != 0);
            break;
        }
        case ccMouseDrag: {
            const int x = static_cast<short>(win::LOWORD(static_cast<std::uintptr_t>(Msg.LParam)));
            MoveTo(PositionAt(x), true);
            break;
        }
        case ccDblClick:
            // Selects the whole edit string, with the anchor at 0 and the caret at the end.
            FAnchor = 0;
            SetCaretPos(length);
            SetSelRange(0, length);
            break;
        default: return;
        }
        PlaceCaret(true);
        Invalidate();
    }

    std::uint16_t KindValidate() override {
        // A set KindError is returned before any check of the field's own.
        if (KindError) return KindError;
        const std::uint8_t type = DataType();
        if (type == fdString || type == fdChar || type == fdBoolean || type == fdYesNo) return 0;
        // Empty input passes, and string, char, boolean and yes/no fields are never refused here.
        if (IsEmptyInput()) return 0;
        TZelValueBuffer value{};
        if (!ReadValue(value)) return type == fdDate ? epDate : type == fdTime ? epTime : epInvalid;
        if (HasRange()) {
            TZelValueBuffer low{}, high{};
            // The stored range bytes fill the start of a zeroed value buffer, so ValueNumber reads
            // them like any value.
            std::copy(RangeLow().begin(), RangeLow().end(), low.begin());
            std::copy(RangeHigh().begin(), RangeHigh().end(), high.begin());
            const long double v = ValueNumber(type, value);
            if (v < ValueNumber(type, low) || v > ValueNumber(type, high)) return epRange;
        }
        return 0;
    }

    std::uint16_t Convert(TZelValueBuffer* Data, int Action) override {
        // Action 1 reads the field into a zeroed Data, and Action 2 writes Data into the edit
        // string through Format and Lay. The base Convert runs afterwards in every case.
        if (Data && Action == 1) {
            Data->fill(0);
            if (DataType() == fdString) {
                // Literals are stripped only when StripLiterals is set and the type byte carries
                // fdNoLiterals.
                std::string s = StripLiterals() && (TypeByte() & fdNoLiterals) ? InputText() : EditString();
                SetValueString(*Data, TrimBlanks() ? TrimPChar(s) : s);
            } else {
                // A failed read is not reported here; KindValidate is the place that reports it.
                ReadValue(*Data);
            }
        } else if (Data && Action == 2) {
            SetEditString(Lay(Format(*Data)));
        }
        return TZelBaseEntryField::Convert(Data, Action);
    }

    // True when the input characters are all blanks, or when there are none.
    bool IsEmpty() override { return InputText().find_first_not_of(' ') == std::string::npos; }

    // Sets the range limits from two texts of the field's type.
    void SetRange(const std::string& Low, const std::string& High) {
        // Both texts are read with the field's own type, international support, epoch and number
        // base, and only the first 10 bytes of each are kept.
        TZelConvertContext context{&IntlSupport(), EffectiveEpoch(), NumberBase()};
        TZelValueBuffer low{}, high{};
        TextToValue(DataType(), Low, context, low);
        TextToValue(DataType(), High, context, high);
        std::array<std::uint8_t, 10> l{}, h{};
        std::copy_n(low.begin(), 10, l.begin());
        std::copy_n(high.begin(), 10, h.begin());
        SetRangeLow(l);
        SetRangeHigh(h);
    }

    // A check result that overrides the field's own, for the error-report tests.
    std::uint16_t KindError = 0;
    using TZelBaseEntryField::PlaceCaret;
    using TZelBaseEntryField::SetDataType;
    using TZelBaseEntryField::SetFieldMode;

private:
    // MaxLength when it is positive, otherwise the picture's length.
    int Limit() { return MaxLength() > 0 ? MaxLength() : PictureLength(); }
    // A simple field has no literals, and positions outside the picture are never literals.
    bool Literal(int Pos) {
        const std::string pic = Picture();
        return FieldMode() != fmSimple && Pos >= 0 && Pos < static_cast<int>(pic.size()) &&
               !IsPictureInputChar(pic[static_cast<std::size_t>(Pos)]);
    }
    // Returns the edit string's length when only literals follow Pos.
    int NextInput(int Pos) {
        const int length = static_cast<int>(EditString().size());
        while (Pos < length && Literal(Pos)) ++Pos;
        return Pos;
    }
    // Returns -1 when only literals lie at or before Pos.
    int PrevInput(int Pos) {
        while (Pos >= 0 && Literal(Pos)) --Pos;
        return Pos;
    }
    int PrevInputOrStart(int Pos) { return std::max(PrevInput(Pos), FirstInput()); }
    int FirstInput() { return std::min(NextInput(0), static_cast<int>(EditString().size())); }
    // The place after the last non-blank input character, moved past any literals that follow it.
    // If position 2 is a literal and the text is "12/  ", the last input is at index 1, end
    // becomes 2, and NextInput gives 3.
    int EndOfInput() {
        if (FieldMode() == fmSimple) return static_cast<int>(EditString().size());
        const std::string& s = EditString();
        int end = 0;
        for (int i = 0; i < static_cast<int>(s.size()); ++i)
            if (!Literal(i) && s[static_cast<std::size_t>(i)] != ' ') end = i + 1;
        return NextInput(end);
    }
    bool HasInputAfterCaret() {
        for (int i = CaretPos(); i < static_cast<int>(EditString().size()); ++i)
            if (!Literal(i) && EditString()[static_cast<std::size_t>(i)] != ' ') return true;
        return false;
    }
    // Only blanks separate words; literals count as word characters.
    int WordLeft() {
        const std::string& s = EditString();
        int p = CaretPos();
        while (p > 0 && s[static_cast<std::size_t>(p - 1)] == ' ') --p;
        while (p > 0 && s[static_cast<std::size_t>(p - 1)] != ' ') --p;
        return p;
    }
    int WordRight() {
        const std::string& s = EditString();
        const int length = static_cast<int>(s.size());
        int p = CaretPos();
        while (p < length && s[static_cast<std::size_t>(p)] != ' ') ++p;
        while (p < length && s[static_cast<std::size_t>(p)] == ' ') ++p;
        return p;
    }
    bool IsEmptyInput() { return IsEmpty(); }

    // The anchor is reset unless a selection is being extended. When a new extension starts, the
    // old caret becomes the anchor: with the caret at 2, Shift+Right selects 2..3, and the next
    // one selects 2..4.
    void MoveTo(int Pos, bool Extend) {
        const int length = static_cast<int>(EditString().size());
        Pos = std::clamp(Pos, 0, length);
        if (!Extend || GetSelLength() == 0) FAnchor = Extend ? CaretPos() : Pos;
        SetCaretPos(Pos);
        SetSelRange(FAnchor, Extend ? Pos : FAnchor);
    }

    void Changed() {
        MarkModified();
        DoOnChange();
    }

    // Removes the selected input characters; false when nothing is selected.
    bool DeleteSelection() {
        // In picture mode the edit string keeps its length and its literals, and the caret goes to
        // the first input position from the start of the selection.
        if (GetSelLength() == 0) return false;
        const int start = GetSelStart(), end = SelEnd();
        std::string s = EditString();
        if (FieldMode() == fmSimple) {
            s.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        } else {
            for (int i = start; i < end; ++i)
                if (!Literal(i)) s[static_cast<std::size_t>(i)] = ' ';
        }
        SetEditString(s);
        SetCaretPos(FieldMode() == fmSimple ? start : NextInput(start));
        SetSelRange(CaretPos(), CaretPos());
        FAnchor = CaretPos();
        return true;
    }

    // The end of the run of input positions from Pos.
    int SegmentEnd(int Pos) {
        const int length = static_cast<int>(EditString().size());
        while (Pos < length && !Literal(Pos)) ++Pos;
        return Pos;
    }

    // In picture mode only the segment's characters move. Deleting at 0 in the segment "abc" gives
    // "bc ", and the literals stay where they are.
    void DeleteAt(int Pos) {
        std::string s = EditString();
        if (FieldMode() == fmSimple) {
            s.erase(static_cast<std::size_t>(Pos), 1);
        } else {
            const int end = SegmentEnd(Pos);
            for (int i = Pos; i + 1 < end; ++i) s[static_cast<std::size_t>(i)] = s[static_cast<std::size_t>(i + 1)];
            s[static_cast<std::size_t>(end - 1)] = ' ';
        }
        SetEditString(s);
    }

    void TypeChar(char Ch, bool ByKey) {
        if (ByKey) DeleteSelection();
        const std::string pic = Picture();
        // A picture field types into the next input position, skipping any literal under the
        // caret.
        int p = FieldMode() == fmSimple ? CaretPos() : NextInput(CaretPos());
        // Positions beyond the picture are refused; only typed characters beep.
        if (p >= static_cast<int>(pic.size())) return ByKey ? Beep() : void();
        const char previous = p > 0 ? EditString()[static_cast<std::size_t>(p - 1)] : 0;
        // Control characters skip the picture check. They arrive only after ccCtrlChar or within a
        // paste.
        if (!FCtrlAccepted(Ch) &&
            !FitPictureChar(pic[static_cast<std::size_t>(p)], Ch, previous, IntlSupport(), UserData()))
            return ByKey ? Beep() : void();
        std::string s = EditString();
        if (FieldMode() == fmSimple) {
            // Insert mode, or typing at the end, lengthens the string up to Limit(). Overwrite
            // mode replaces the character in place.
            if (InsertMode() || p >= static_cast<int>(s.size())) {
                if (static_cast<int>(s.size()) >= Limit()) return ByKey ? Beep() : void();
                s.insert(static_cast<std::size_t>(p), 1, Ch);
            } else {
                s[static_cast<std::size_t>(p)] = Ch;
            }
        } else {
            if (InsertMode()) {
                const int end = SegmentEnd(p);
                // Insert mode in a picture shifts the segment right, and the segment's last
                // character is lost.
                for (int i = end - 1; i > p; --i) s[static_cast<std::size_t>(i)] = s[static_cast<std::size_t>(i - 1)];
            }
            s[static_cast<std::size_t>(p)] = Ch;
        }
        SetEditString(s);
        SetCaretPos(FieldMode() == fmSimple ? p + 1 : NextInput(p + 1));
        SetSelRange(CaretPos(), CaretPos());
        FAnchor = CaretPos();
        if (ByKey) Changed();
    }
    bool FCtrlAccepted(char Ch) { return static_cast<unsigned char>(Ch) < 32; }

    // A range whose bytes are all zero counts as no range at all.
    bool HasRange() {
        for (int i = 0; i < 10; ++i)
            if (RangeLow()[static_cast<std::size_t>(i)] || RangeHigh()[static_cast<std::size_t>(i)]) return true;
        return false;
    }

    bool ReadValue(TZelValueBuffer& Value) {
        const std::uint8_t type = DataType();
        TZelConvertContext context{&IntlSupport(), EffectiveEpoch(), NumberBase()};
        // Dates and times are read from the whole edit string against the picture; BadDate or a
        // negative time means the text was refused.
        if (type == fdDate) {
            const TDayNumber d = IntlSupport().DateStringToDate(Picture(), EditString(), EffectiveEpoch());
            SetValueInteger(type, Value, d);
            return d != BadDate;
        }
        if (type == fdTime) {
            const TTimeOfDay t = IntlSupport().TimeStringToTime(Picture(), EditString());
            SetValueInteger(type, Value, t);
            return t >= 0;
        }
        // A simple field is read whole, while a picture field is read from its input characters
        // only.
        const std::string text = FieldMode() == fmSimple ? EditString() : InputText();
        return TextToValue(type, text, context, Value);
    }

    std::string WithPictureLiterals(std::string Text) {
        const std::string picture = Picture();
        for (std::size_t i = 0; i < Text.size() && i < picture.size(); ++i)
            if (picture[i] == '/' || picture[i] == ':') Text[i] = picture[i];
        return Text;
    }

    // A typed value as text, before it is laid into the picture.
    std::string Format(const TZelValueBuffer& Value) {
        const std::uint8_t type = DataType();
        const TZelIntlSup& intl = IntlSupport();
        switch (type) {
        case fdString: return ValueString(Value);
        case fdChar: return std::string(1, static_cast<char>(Value[0]));
        case fdBoolean: return std::string(1, Value[0] ? intl.TrueChar : intl.FalseChar);
        case fdYesNo: return std::string(1, Value[0] ? intl.YesChar : intl.NoChar);
        // The field's literals are its picture's own: the country's separators are for text
        // shown outside a field.
        case fdDate: return WithPictureLiterals(DateToPictureString(Picture(), ValueInteger(type, Value), intl));
        case fdTime: return WithPictureLiterals(TimeToPictureString(Picture(), ValueInteger(type, Value), intl));
        case fdReal:
        case fdExtended:
        case fdDouble:
        case fdSingle:
        case fdComp: {
            char buffer[64];
            // Seven significant digits for fdSingle and fifteen for the other real types.
            std::snprintf(buffer, sizeof buffer, "%.*Lg", type == fdSingle ? 7 : 15, ValueNumber(type, Value));
            return buffer;
        }
        default: {
            const std::int32_t n = ValueInteger(type, Value);
            // Read as unsigned so that hexadecimal, octal and binary show the value's 32 bits; -1
            // shows as FFFFFFFF.
            const auto u = static_cast<std::uint32_t>(n);
            std::string s;
            switch (NumberBase()) {
            case TZelNumberBase::Hexadecimal: {
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, "%X", u);
                return buffer;
            }
            case TZelNumberBase::Octal: {
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, "%o", u);
                return buffer;
            }
            case TZelNumberBase::Binary:
                // Digits are built from the lowest bit up, and zero has none, hence the "0".
                for (std::uint32_t v = u; v; v >>= 1) s.insert(s.begin(), (v & 1) ? '1' : '0');
                return s.empty() ? "0" : s;
            default: return std::to_string(n);
            }
        }
        }
    }

    // Text laid into the picture: literals at their places (a literal the text holds at that
    // place is taken as read), input positions filled in order.
    std::string Lay(const std::string& Text) {
        // A simple field has no picture, so the text is only cut to Limit().
        if (FieldMode() == fmSimple) return Text.substr(0, static_cast<std::size_t>(Limit()));
        const std::string pic = Picture();
        const std::uint8_t type = DataType();
        // Numbers stand flush right in their input positions.
        std::string text = Text;
        // The types from fdLongInt to fdComp are padded with blanks to the number of input
        // positions. "42" in five positions becomes "   42", and longer text is not padded.
        if (type >= fdLongInt && type <= fdComp) {
            const std::size_t inputs = static_cast<std::size_t>(
                std::count_if(pic.begin(), pic.end(), [](char c) { return IsPictureInputChar(c); }));
            if (text.size() < inputs) text.insert(0, inputs - text.size(), ' ');
        }
        std::string out(pic.size(), ' ');
        std::size_t t = 0;
        for (std::size_t i = 0; i < pic.size(); ++i) {
            if (!IsPictureInputChar(pic[i])) {
                out[i] = pic[i];
                // A literal the text already holds at this place is consumed, so "12/34" and
                // "1234" both lay out as "12/34" when the picture's literal at index 2 is '/'.
                if (t < text.size() && text[t] == pic[i]) ++t;
            } else if (t < text.size()) {
                out[i] = text[t++];
            }
        }
        return out;
    }

    // The fixed end of the selection, which MoveTo extends from.
    int FAnchor = 0;
    // Set by ccCtrlChar to let the next control character through.
    bool FCtrlNext = false;
};

} // namespace editor_test
