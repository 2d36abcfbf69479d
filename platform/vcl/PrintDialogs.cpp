// The printer-setup dialog, built as a form over the printer object and the window system's
// printer list and paper table.
#include "vcl/PrintDialogs.h"

#include "vcl/ButtonCtrls.h"
#include "vcl/DialogBuilding.h"
#include "vcl/ListCtrls.h"
#include "vcl/Printers.h"
#include "vcl/StdCtrls.h"

#include <memory>

namespace vcl {

using namespace win;

namespace {

// A sheet standing or lying, with a letter on it, as the orientation buttons choose.
class TOrientationImage : public TGraphicControl {
public:
    explicit TOrientationImage(TComponent* AOwner) : TGraphicControl(AOwner) {}
    void SetLandscape(bool Value) {
        FLandscape = Value;
        Invalidate();
    }

protected:
    void Paint() override {
        TCanvas* c = Canvas();
        // Landscape turns the 30x40 sheet into a 40x30 one, centred in the control. In the
        // dialog's 44x44 image a portrait sheet starts at (7, 2) and a landscape one at (2, 7).
        int w = FLandscape ? 40 : 30, h = FLandscape ? 30 : 40;
        int x = (Width() - w) / 2, y = (Height() - h) / 2, fold = 8;
        c->Pen()->SetColor(clBlack);
        c->Brush()->SetColor(clWhite);
        // The outline cuts off the top-right corner by fold pixels: the top edge stops fold short
        // of the right side, and the right edge starts fold below the top.
        c->Polygon({Point(x, y), Point(x + w - fold, y), Point(x + w - 1, y + fold), Point(x + w - 1, y + h - 1),
                    Point(x, y + h - 1)});
        // The crease of the turned corner runs down from the cut's start, then across to the right
        // edge, drawing the dog-ear.
        c->Polyline({Point(x + w - fold, y), Point(x + w - fold, y + fold), Point(x + w - 1, y + fold)});
        c->Font()->SetName("Times New Roman");
        c->Font()->SetHeight(-20);
        c->Font()->SetStyle(fsBold);
        // With a clear brush the letter is drawn without a background box over the white sheet.
        c->Brush()->SetStyle(TBrushStyle::bsClear);
        // The letter is centred on the sheet using its measured extent in the font set just above.
        win::SIZE size = c->TextExtent("A");
        c->TextOut(x + (w - size.cx) / 2, y + (h - size.cy) / 2, "A");
    }

private:
    bool FLandscape = false;
};

// A place too wide for its label keeps its drive and its last folders, "..." standing for
// those between.
std::string ShortenedPlace(TForm* Form, const std::string& Place, int Width) {
    std::string shown = Place;
    // Text is measured in the form's font, which the dialog's labels also use, so the width check
    // matches what the label shows.
    Form->Canvas()->SetFont(Form->Font());
    std::size_t first = Place.find('\\');
    // A place with no backslash has no folders to drop and is returned as it is.
    if (first == std::string::npos) return shown;
    // Each pass moves cut to the next backslash and drops the folders before it. For "C:\a\b\c\f"
    // the passes give "C:\...\b\c\f", then "C:\...\c\f", then "C:\...\f", stopping as soon as the
    // text fits. It also stops when no backslash is left or the last one ends the string.
    std::size_t cut = first + 1;
    while (Form->Canvas()->TextWidth(shown) > Width) {
        cut = Place.find('\\', cut + 1);
        if (cut == std::string::npos || cut + 1 >= Place.size()) break;
        shown = Place.substr(0, first + 1) + "..." + Place.substr(cut);
    }
    return shown;
}

} // namespace

bool TPrinterSetupDialog::Execute() {
    TPrinter* printer = Printer();
    std::string device, port;
    DEVMODE dm;
    // Reads the current printer's device and port, and its settings into dm, whose paper size and
    // orientation seed the dialog.
    printer->GetPrinter(device, port, dm);
    rtl::TStrings* printers = printer->Printers();

    // The form is held by a unique_ptr, so every return, including the cancel path, frees it and
    // its controls.
    auto form = std::unique_ptr<TForm>(Make<TForm>(Application));
    TComboBox *printerBox, *paperBox;
    TLabel* where;
    TRadioButton *portrait, *landscape;
    TOrientationImage* image;
    std::vector<WORD> papers;
    {
        TLoadingBracket loading(form.get());
        SetUpDialogForm(form.get(), "PrintSetupDlg", "Print Setup", 400, 194);
        form->SetHelpContext(FHelpContext);

        auto* group = AddControl<TGroupBox>(form.get(), form.get(), "PrinterGroup", 8, 6, 384, 74);
        group->SetCaption("Printer");
        printerBox = AddControl<TComboBox>(form.get(), group, "PrinterBox", 64, 18, 308, 21);
        printerBox->SetStyle(TComboBoxStyle::csDropDownList);
        AddLabel(form.get(), group, "NameLabel", "&Name:", 12, 22)->SetFocusControl(printerBox);
        AddLabel(form.get(), group, "WhereLabel", "Where:", 12, 50);
        where = AddLabel(form.get(), group, "WhereText", "", 64, 50);
        where->SetShowHint(true);

        group = AddControl<TGroupBox>(form.get(), form.get(), "PaperGroup", 8, 88, 220, 66);
        group->SetCaption("Paper");
        paperBox = AddControl<TComboBox>(form.get(), group, "PaperBox", 48, 18, 160, 21);
        paperBox->SetStyle(TComboBoxStyle::csDropDownList);
        AddLabel(form.get(), group, "SizeLabel", "Si&ze:", 12, 22)->SetFocusControl(paperBox);

        group = AddControl<TGroupBox>(form.get(), form.get(), "OrientationGroup", 236, 88, 156, 66);
        group->SetCaption("Orientation");
        image = AddControl<TOrientationImage>(form.get(), group, "OrientationImage", 8, 16, 44, 44);
        portrait = AddControl<TRadioButton>(form.get(), group, "PortraitButton", 60, 18, 88, 17);
        portrait->SetCaption("P&ortrait");
        landscape = AddControl<TRadioButton>(form.get(), group, "LandscapeButton", 60, 40, 88, 17);
        landscape->SetCaption("L&andscape");

        // OK and Cancel are each 75x24 and sit under the Orientation group, whose right edge is at
        // 392.
        AddOkCancel(form.get(), Point(236, 162), Point(317, 162), 75, 24);
    }

    // The papers are the chosen printer's; a paper it lacks falls back to its first.
    auto fillPapers = [&](int index, short chosen) {
        // Each printer list entry reads "device on port". The text before the last " on " is the
        // device name that DeviceCapabilities is asked about. Without " on ", rfind gives npos and
        // the whole entry is kept.
        std::string name = printers->Strings(index);
        name = name.substr(0, name.rfind(" on "));
        // Called with a null output buffer, this returns the number of papers. A negative result
        // is treated as zero papers.
        int n = DeviceCapabilities(name.c_str(), nullptr, DC_PAPERS, nullptr, nullptr);
        papers.assign(std::size_t(std::max(0, n)), 0);
        // Paper names come back in fixed 64-character slots, so paper i's name starts at offset
        // i*64.
        std::vector<char> names(papers.size() * 64);
        if (n > 0) {
            DeviceCapabilities(name.c_str(), nullptr, DC_PAPERS, papers.data(), nullptr);
            DeviceCapabilities(name.c_str(), nullptr, DC_PAPERNAMES, names.data(), nullptr);
        }
        paperBox->Items()->Clear();
        int at = 0;
        for (std::size_t i = 0; i < papers.size(); ++i) {
            paperBox->Items()->Add(std::string(names.data() + i * 64));
            // If no paper matches the chosen code, at stays 0 and the first paper is selected. If
            // several match, the last one wins.
            if (short(papers[i]) == chosen) at = int(i);
        }
        // A printer that reports no papers leaves the box empty with no selection. The OK path
        // then leaves the paper size out.
        paperBox->SetItemIndex(papers.empty() ? -1 : at);
        std::string line = printers->Strings(index);
        // The port text starts after the device name plus the 4 characters of " on ". std::min
        // keeps that start within the line when no " on " was present.
        std::string place = GetPortPlace(line.substr(std::min(line.size(), name.size() + 4)).c_str());
        where->SetHint(place);
        where->SetCaption(ShortenedPlace(form.get(), place, 308));
    };
    for (int i = 0; i < printers->Count(); ++i) printerBox->Items()->Add(printers->Strings(i));
    // The printer list is filled in the same order as printer->Printers(), so the printer index
    // doubles as the item index.
    printerBox->SetItemIndex(printer->PrinterIndex());
    fillPapers(printer->PrinterIndex(), dm.dmPaperSize);
    printerBox->OnChange = [&](TObject*) {
        // On a printer change the selected paper's code is carried over, so the new printer's list
        // reselects that paper if it has it. With no selection, 0 is passed.
        short chosen = paperBox->ItemIndex() >= 0 ? short(papers[std::size_t(paperBox->ItemIndex())]) : 0;
        fillPapers(printerBox->ItemIndex(), chosen);
    };
    // The radio buttons and the image start from the printer's current orientation. The click
    // handlers then keep the image in step with the buttons.
    bool lying = dm.dmOrientation == DMORIENT_LANDSCAPE;
    (lying ? landscape : portrait)->SetChecked(true);
    image->SetLandscape(lying);
    portrait->OnClick = [&](TObject*) { image->SetLandscape(false); };
    landscape->OnClick = [&](TObject*) { image->SetLandscape(true); };

    // Any result other than OK leaves the printer untouched and returns false.
    if (form->ShowModal() != mrOk) return false;
    std::string name = printers->Strings(printerBox->ItemIndex());
    name = name.substr(0, name.rfind(" on "));
    DEVMODE chosen;
    // dmFields marks which members carry values. Orientation is always sent; paper size is sent
    // only when a paper is selected.
    chosen.dmFields = DM_ORIENTATION;
    chosen.dmOrientation = landscape->Checked() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    if (paperBox->ItemIndex() >= 0) {
        chosen.dmFields |= DM_PAPERSIZE;
        chosen.dmPaperSize = short(papers[std::size_t(paperBox->ItemIndex())]);
    }
    // The port passed is the one read from the printer when the dialog opened.
    printer->SetPrinter(name, port, chosen);
    return true;
}

} // namespace vcl
