// The configuration report on the printer.
#include "libconfig/ConfigReport.h"

#include "rtl/IniFiles.h"
#include "rtl/ScopeGuards.h"
#include "rtl/SysUtils.h"
#include "vcl/Printers.h"

#include <cmath>

namespace libconfig {

using namespace vcl;

namespace {

// C++ division truncates toward zero; this moves the quotient down by one when the signs differ
// and there is a remainder, e.g. -7 / 2 gives -4 rather than -3.
long long FloorDiv(long long A, long long B) {
    long long q = A / B;
    return (A % B != 0 && ((A < 0) != (B < 0))) ? q - 1 : q;
}

} // namespace

int RoundRatio(long long Value, long long Num, long long Den) {
    // In integers, so that a half is a half on every resolution; halves go to the even neighbour.
    const long long product = Value * Num;
    // Doubling the rest and comparing it with Den decides the half without fractions: 5/2 gives q
    // 2 and twiceRest 2, equal to Den with q even, so 2; 3/2 gives q 1, odd, so 2.
    const long long q = FloorDiv(product, Den), twiceRest = 2 * (product - q * Den);
    if (twiceRest > Den || (twiceRest == Den && q % 2 != 0)) return int(q + 1);
    return int(q);
}

// Truncates toward zero by C++ integer division: 7 x 1 / 2 gives 3.
int TruncRatio(long long Value, long long Num, long long Den) { return int(Value * Num / Den); }

std::string MapFileText(int Level) {
    switch (Level) {
    case 0: return "Off";
    case 1: return "Segments";
    case 2: return "Public";
    case 3: return "Detailed";
    default: return std::to_string(Level);
    }
}

// --- TBaseReport -------------------------------------------------------------------------------

TBaseReport::TBaseReport() = default;
TBaseReport::~TBaseReport() = default;

TCanvas* TBaseReport::Canvas() const { return Printer()->Canvas(); }
int TBaseReport::PageWidth() const { return Printer()->PageWidth(); }
int TBaseReport::PageHeight() const { return Printer()->PageHeight(); }

long long TBaseReport::LineMils() const { return std::llround(FLineLength * 1000); }
// At 600 dpi a 7000-mil line spans 600 x 7000 / 1000 = 4200 pixels from the left margin.
int TBaseReport::LineEnd() const { return FLeftMargin + TruncRatio(FHorzResolution, LineMils(), 1000); }

void TBaseReport::PrintReport() {
    TPrinter* printer = Printer();
    printer->SetTitle("Vorl Report");
    printer->BeginDoc();
    // If BeginReport throws, the guard aborts the job; Dismiss runs only after it returned, so
    // EndDoc then files the finished report.
    rtl::TScopeExit drop([printer] {
        // A report cut short is dropped, never filed as if it were whole.
        if (printer->Printing()) printer->Abort();
    });
    BeginReport();
    drop.Dismiss();
    printer->EndDoc();
}

void TBaseReport::BeginReport() {
    FPageNumber = 1;
    FReportTime = rtl::Now();
    win::HDC dc = Printer()->Handle();
    FHorzResolution = win::GetDeviceCaps(dc, win::LOGPIXELSX);
    FVertResolution = win::GetDeviceCaps(dc, win::LOGPIXELSY);
    // Both resolutions are checked before any position is derived from them.
    if (FHorzResolution <= 0 || FVertResolution <= 0) throw EReportError("The printer reports no resolution");
    FPageCentre = RoundRatio(PageWidth(), 1, 2);
    // The line is centred on the page: a 5100-pixel page at 600 dpi has its centre at 2550 and its
    // margin at 2550 - 2100 = 450, so the rules run from 450 to 4650.
    FLeftMargin = FPageCentre - RoundRatio(FHorzResolution, LineMils(), 2000);
    Canvas()->Brush()->SetStyle(TBrushStyle::bsClear);
    Canvas()->Font()->SetName(FFontName);
    SetFontSize(FFontSize);
}

void TBaseReport::SetFontSize(int Points) {
    TFont* font = Canvas()->Font();
    // Measuring points at the printer's own resolution makes the font the same physical size on
    // any printer.
    font->SetPixelsPerInch(FVertResolution);
    font->SetSize(Points);
}

int TBaseReport::LineHeight() {
    // The extent's height is the font's cell height from its metrics, whatever the text.
    Canvas()->TextHeight("Ag");
    win::TEXTMETRIC tm;
    win::GetTextMetrics(Canvas()->Handle(), &tm);
    return int(tm.tmHeight);
}

int TBaseReport::ValueStep() {
    int lh = LineHeight();
    // A step is the line height plus a twentieth of it: a 50-pixel line gives 50 + 2 = 52, the 2.5
    // rounding to even; LabelStep adds a second line height, giving 102.
    return lh + RoundRatio(lh, 1, 20);
}

int TBaseReport::LabelStep() {
    int lh = LineHeight();
    return 2 * lh + RoundRatio(lh, 1, 20);
}

// The body starts 1.35 inches down: at 600 dpi that is 750 + 60 = 810 pixels.
int TBaseReport::BodyTop() const { return TruncRatio(FVertResolution, 5, 4) + RoundRatio(FVertResolution, 1, 10); }
int TBaseReport::FooterTop() const { return PageHeight() - RoundRatio(FVertResolution, 1, 2); }

// Full when a line at FY would reach the bottom rule, one inch above the page's edge.
bool TBaseReport::PageFull() { return LineHeight() + FY >= PageHeight() - FVertResolution; }

void TBaseReport::PrintRules() {
    TCanvas* c = Canvas();
    // Rules are drawn a fortieth of an inch thick, one inch in from top and bottom; the pen is
    // then left at an eightieth for what follows.
    c->Pen()->SetWidth(RoundRatio(FHorzResolution, 1, 40));
    int top = FVertResolution, bottom = PageHeight() - FVertResolution;
    c->MoveTo(FLeftMargin, top);
    c->LineTo(LineEnd(), top);
    c->MoveTo(FLeftMargin, bottom);
    c->LineTo(LineEnd(), bottom);
    c->Pen()->SetWidth(RoundRatio(FHorzResolution, 1, 80));
}

void TBaseReport::PrintTitle() {
    TCanvas* c = Canvas();
    FY = TruncRatio(FVertResolution, 1, 4);
    c->Font()->SetStyle(fsBold);
    // The body's font size is saved and restored around the 12-point bold title.
    int size = c->Font()->Size();
    SetFontSize(12);
    FY += ValueStep();
    const std::string title = "Vorl Report";
    c->TextOut(FPageCentre - RoundRatio(c->TextWidth(title), 1, 2), FY, title);
    c->Font()->SetStyle(0);
    SetFontSize(size);
}

void TBaseReport::PrintFooter() {
    TCanvas* c = Canvas();
    int top = FooterTop();
    c->TextOut(FLeftMargin, top, rtl::FormatDateTime("dd mmm yy h:nn am/pm", FReportTime));
    const std::string page = "Page " + std::to_string(FPageNumber);
    // The page number is right-aligned at LineEnd, measured with two spaces in front so it keeps a
    // small gap from the edge.
    c->TextOut(LineEnd() - c->TextWidth("  " + page), top, page);
}

// --- TDelphiConfigReport -------------------------------------------------------------------------

TDelphiConfigReport::TDelphiConfigReport() {
    FFontName = "Times New Roman";
    FFontSize = 10;
    FLineLength = 7.0;
}

void TDelphiConfigReport::BeginReport() {
    // The base call must come first: rules, title and body all use the resolutions, margin and
    // font it sets.
    TBaseReport::BeginReport();
    PrintRules();
    PrintTitle();
    PrintBody();
}

void TDelphiConfigReport::PrintBody() {
    if (!FAliasStore) throw EReportError("No alias store to print");
    // The store's file is read anew, so the report shows what is on disk, not the list in memory.
    rtl::TIniFile ini(FAliasStore->FileName());
    FY = BodyTop();
    int number = 1;
    std::unique_ptr<TIniRecord> alias = ReadAlias(ini, number);
    // An empty store still gives one page with its rules, title and footer.
    if (!alias) {
        PrintFooter();
        return;
    }
    for (;;) {
        if (PageFull()) {
            // Nothing fits below the title: the page is closed properly and the aliases left
            // are reported, not dropped.
            PrintFooter();
            throw EReportError("The page is too small to print library alias '" + alias->AliasName + "'");
        }
        FPrinting = alias->AliasName;
        PrintAlias(*alias);
        ++number;
        PrintFooter();
        alias = ReadAlias(ini, number);
        if (!alias) return;
        // A new page is started only when another alias follows, so the job never ends with a
        // blank page.
        StartPage();
    }
}

void TDelphiConfigReport::StartPage() {
    Printer()->NewPage();
    PrintRules();
    PrintTitle();
    ++FPageNumber;
    FY = BodyTop();
}

void TDelphiConfigReport::NextLine(int Step) {
    FY += Step;
    if (!PageFull()) return;
    // An alias longer than the page goes on on the next one, below its rules and title.
    PrintFooter();
    StartPage();
    // A fresh page that is already full cannot take any line, so stopping here avoids starting
    // pages without end.
    if (PageFull()) throw EReportError("The page is too small to print library alias '" + FPrinting + "'");
}

void TDelphiConfigReport::PrintLine(const std::string& Label, const std::string& Value, bool BoldValue) {
    TCanvas* c = Canvas();
    c->Font()->SetStyle(fsBold);
    c->TextOut(FLeftMargin, FY, Label);
    c->Font()->SetStyle(BoldValue ? TFontStyles(fsBold) : TFontStyles(0));
    c->TextOut(FLeftMargin + 2 * FHorzResolution, FY, Value);
    c->Font()->SetStyle(0);
}

void TDelphiConfigReport::PrintList(const std::string& Label, const std::string& Value) {
    std::vector<std::string> entries = SplitText(Value, ';');
    // An empty list prints the label alone; SplitText has dropped empty entries, so "a;;b" prints
    // on two lines.
    PrintLine(Label, entries.empty() ? std::string() : entries.front());
    for (std::size_t i = 1; i < entries.size(); ++i) {
        NextLine(ValueStep());
        PrintLine("", entries[i]);
    }
}

void TDelphiConfigReport::PrintAlias(const TIniRecord& Alias) {
    auto yesNo = [](bool Value) { return std::string(Value ? "Yes" : "No"); };
    PrintLine("Alias:", Alias.AliasName, true);
    // Labels are a LabelStep apart; the entries of a list use the smaller ValueStep.
    NextLine(LabelStep());
    PrintLine("Library Name:", Alias.LibraryFile);
    NextLine(LabelStep());
    PrintList("Search Path:", Alias.SearchPath);
    NextLine(LabelStep());
    PrintList("Unit Aliases:", Alias.UnitAliases);
    NextLine(LabelStep());
    PrintLine("Map File:", MapFileText(Alias.MapFile));
    NextLine(LabelStep());
    PrintLine("Save Source Code:", yesNo(Alias.SaveSource));
    NextLine(LabelStep());
    PrintLine("Compile with Debug Info:", yesNo(Alias.DebugInfo));
    NextLine(LabelStep());
    PrintLine("Show Hints:", yesNo(Alias.Hints));
    NextLine(LabelStep());
    PrintLine("Show Warnings:", yesNo(Alias.Warnings));
}

} // namespace libconfig
