#include "spellexpert/SourceView.h"

#include "spellexpert/SyntaxList.h"

#include "rtl/ScopeGuards.h"
#include "win/Gdi.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace spellexpert {

void DrawSyntaxLine(vcl::TCanvas* Canvas, vcl::TRect LineRect, const char* S, int Len, std::int32_t Line, int LinePos,
                    int Count, std::int32_t HBLine, int HBCol, std::int32_t HELine, int HECol, bool& WasDrawn) {
    if (!SyntaxList) {
        WasDrawn = false;
        return;
    }
    WasDrawn = true;
    // Selected columns, from 1, both inclusive; the end column itself is never selected.
    int selFrom = 0, selTo = -1;
    if (HBLine > 0) {
        if (Line > HBLine && Line < HELine)
            selFrom = 1, selTo = Len;
        else if (Line == HBLine)
            selFrom = HBCol, selTo = HELine == HBLine ? HECol - 1 : Len;
        else if (Line == HELine)
            selFrom = 1, selTo = HECol - 1;
    }
    Canvas->FillRect(LineRect);
    const TSyntaxStr* entry = SyntaxList->Entry(Line);
    if ((entry && entry->Attributes.empty()) || Len <= 0 || !S) return;
    // The runs' colours must not reach the next row's fill, nor their drawing mode its text.
    vcl::TBrush* brush = Canvas->Brush();
    vcl::TFont* font = Canvas->Font();
    const win::HDC dc = Canvas->Handle();
    const win::UINT align = win::GetTextAlign(dc);
    win::POINT pen{};
    win::GetCurrentPositionEx(dc, &pen);
    rtl::TScopeExit restore([brush, font, dc, align, pen, back = brush->Color(), fill = brush->Style(),
                             colour = font->Color(), style = font->Style()] {
        brush->SetColor(back);
        brush->SetStyle(fill);
        font->SetColor(colour);
        font->SetStyle(style);
        win::SetTextAlign(dc, align);
        win::MoveToEx(dc, pen.x, pen.y, nullptr);
    });
    // A line longer than its entry (changed since it was coloured) goes on in its last code; a
    // line without one is plain text.
    const std::string_view codes = entry ? std::string_view(entry->Attributes) : std::string_view();
    auto codeAt = [&](int i) {
        if (i + 1 >= selFrom && i + 1 <= selTo) return 'h';
        if (codes.empty()) return 'd';
        return codes[std::min(static_cast<std::size_t>(i), codes.size() - 1)];
    };

    // The row is filled once: text on a background of the fill's colour is drawn without one of
    // its own, and each text drawn moves the pen, so no run is measured. Neighbouring runs that
    // look alike are drawn as one.
    const win::COLORREF rowBack = vcl::ColorToRGB(brush->Color());
    const int first = std::max(LinePos, 0);
    const int last = std::min(Len, first + std::max(Count, 0) + 1); // exclusive
    // The column shown in part reaches past the row, where no fill lies under it.
    const bool pastRow = last > first + std::max(Count, 0);
    win::SetTextAlign(dc, align | win::TA_UPDATECP);
    win::MoveToEx(dc, LineRect.left, LineRect.top + 1, nullptr);
    bool clear = false, leaning = false;
    for (int i = first; i < last;) {
        const pascal::TSyntaxAttr& a = pascal::AttributeRecord(codeAt(i));
        int j = i + 1;
        for (; j < last; ++j) {
            const pascal::TSyntaxAttr& b = pascal::AttributeRecord(codeAt(j));
            if (b.FontColor != a.FontColor || b.BackColor != a.BackColor || b.Style != a.Style) break;
        }
        // Slanted letters lean into the next run, whose background they never showed over.
        const bool opaque = vcl::ColorToRGB(a.BackColor) != rowBack || leaning || (j == last && pastRow);
        leaning = (a.Style & vcl::fsItalic) != 0;
        if (opaque) {
            brush->SetStyle(vcl::TBrushStyle::bsSolid);
            brush->SetColor(a.BackColor);
            clear = false;
        } else if (!clear) {
            brush->SetStyle(vcl::TBrushStyle::bsClear);
            clear = true;
        }
        font->SetColor(a.FontColor);
        font->SetStyle(a.Style);
        // The pen's place stands for the coordinates.
        Canvas->TextOut(0, 0, std::string(S + i, static_cast<std::size_t>(j - i)));
        i = j;
    }
}

} // namespace spellexpert
