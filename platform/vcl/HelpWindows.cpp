// The help windows: see HelpWindows.h.
#include "vcl/HelpWindows.h"

#include "vcl/DialogBuilding.h"
#include "vcl/Dialogs.h"
#include "vcl/EditCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ListCtrls.h"
#include "vcl/TestHooks.h"

#include "rtl/Files.h"
#include "rtl/HelpFiles.h"
#include "rtl/Paths.h"
#include "rtl/Resources.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <map>
#include <optional>

namespace vcl {

using namespace win;

namespace {

// A help window of any library of this process carries its file's key under this name.
const char* const HelpFileProp = "SuiteHelpFile";
// Larger files are not help files the suite makes; reading them whole is refused.
constexpr std::int64_t MaxHelpFileSize = 8 << 20;

// A command handed to a help window of another library of the process.
struct THelpRequest {
    // The help command, one of the HELP_ constants that TargetOf switches on.
    unsigned Command;
    // The command's argument: a context number for HELP_CONTEXT, or the address of a keyword
    // string for the key commands, read by KeyOf.
    std::uintptr_t Data;
    // The window of the calling program, used as the owner of any message box the receiving window
    // shows.
    HWND Caller;
};

// RegisterWindowMessage gives the same number for the same string across the process, so windows
// of every library recognise the command; the function-local static registers it only once.
UINT HelpCommandMessage() {
    static UINT msg = RegisterWindowMessage("SuiteHelpCommand");
    return msg;
}
UINT HelpSearchMessage() {
    static UINT msg = RegisterWindowMessage("SuiteHelpSearch");
    return msg;
}

// The file's identity for finding its window: the full path, upper-cased, so "help\app.hlp" and
// "HELP\APP.HLP" from the same current folder give one key.
std::string FileKey(const std::string& FileName) { return rtl::AnsiUpperCase(rtl::ExpandFileName(FileName)); }

// How the user sees the file: by its name alone, the machine's folders are none of theirs.
std::string ShownName(const std::string& FileName) { return rtl::ExtractFileName(FileName); }

// The topic a command shows, -1 for the keyword search, -2 when there is none (told to the user).
struct TTarget {
    // Stays -1 unless a command names one topic; TargetOf writes it only in the cases that show a
    // topic directly.
    int Topic = -1;
    // The word the search dialog starts with when Topic is -1; it may be empty, which opens the
    // dialog blank.
    std::string SearchText;
};

// For the key commands, Data is the address of a C string; a zero Data, or any other command,
// gives an empty key rather than reading through it.
std::string KeyOf(unsigned Command, std::uintptr_t Data) {
    if ((Command == HELP_KEY || Command == HELP_PARTIALKEY) && Data) return reinterpret_cast<const char*>(Data);
    return {};
}

// Fills Target from a command and Data; returns false only after telling the user that a context
// has no topic, so callers can return at once without saying more.
bool TargetOf(const rtl::THelpFile& File, const std::string& FileName, HWND Wnd, unsigned Command, std::uintptr_t Data,
              TTarget& Target) {
    switch (Command) {
    case HELP_CONTEXT: {
        // The context number travels in Data and is narrowed to 32 bits before the lookup.
        int topic = File.FindContext(std::uint32_t(Data));
        if (topic < 0) {
            MessageBox(Wnd,
                       "The " + ShownName(FileName) + " file has no topic for the help context " +
                           std::to_string(Data) + ".",
                       "Windows Help", MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        Target.Topic = topic;
        return true;
    }
    case HELP_KEY:
    case HELP_PARTIALKEY: {
        std::string key = rtl::Trim(KeyOf(Command, Data));
        // A key that is empty after trimming is not looked up, so it leads to a search dialog with
        // nothing typed.
        std::vector<int> topics = key.empty() ? std::vector<int>{} : File.TopicsOfKeyword(key);
        // One topic for the keyword is shown at once; else the user chooses from the list.
        if (topics.size() == 1)
            Target.Topic = topics[0];
        else
            Target.SearchText = key;
        return true;
    }
    // Every other command, the contents command among them, shows the file's first topic.
    default: Target.Topic = 0; return true;
    }
}

// The pointing hand shown over a link: 'X' black, 'o' white, blanks clear; the finger's tip is
// the hot spot.
HCURSOR HandCursor() {
    // Built once, on first use, and kept for the life of the process; each row is 17 characters
    // wide inside a 32 by 32 cursor.
    static HCURSOR hand = [] {
        static const char* const rows[] = {
            "     XX          ", "    XooX         ", "    XooX         ", "    XooX         ", "    XooX         ",
            "    XooXXX       ", "    XooXooXXX    ", "    XooXooXooXX  ", " XX XooXooXooXoX ", "XooXXooooooooXoX ",
            "XoooXooooooooooX ", " XooXooooooooooX ", "  XoXooooooooooX ", "  XooooooooooooX ", "   XoooooooooooX ",
            "   XooooooooooX  ", "    XoooooooooX  ", "    XoooooooooX  ", "     XoooooooX   ", "     XXXXXXXXX   ",
        };
        // Each plane row is 32 bits, four bytes; AND 1 with XOR 0 leaves the screen as it is, AND
        // 0 with XOR 0 draws black, and AND 0 with XOR 1 draws white.
        unsigned char andPlane[32 * 4], xorPlane[32 * 4];
        std::fill(std::begin(andPlane), std::end(andPlane), 0xFF);
        std::fill(std::begin(xorPlane), std::end(xorPlane), 0x00);
        for (int y = 0; y < int(std::size(rows)); ++y)
            for (int x = 0; rows[y][x]; ++x) {
                // The leftmost pixel is the byte's high bit: for x = 9 the byte is y * 4 + 1 and
                // the bit is 0x80 >> 1 = 0x40.
                unsigned char bit = static_cast<unsigned char>(0x80 >> (x % 8));
                if (rows[y][x] == ' ') continue;
                andPlane[y * 4 + x / 8] &= static_cast<unsigned char>(~bit);
                if (rows[y][x] == 'o') xorPlane[y * 4 + x / 8] |= bit;
            }
        // The hot spot at column 5, row 0 falls on the finger's tip in the first row.
        return CreateCursor(ModuleInstance(), 5, 0, 32, 32, andPlane, xorPlane);
    }();
    return hand;
}

// ------------------------------------------------------------------------------------------------
// The topic's text, wrapped to the view; the title stays at the top while the text scrolls.
class THelpView : public TCustomControl {
public:
    // A tab stop, so that Tab and Enter can go round and follow the links in KeyDown.
    explicit THelpView(TComponent* AOwner) : TCustomControl(AOwner) {
        SetTabStop(true);
        SetColor(clWhite);
    }

    // Called with the topic index of a clicked link, or of the Tab-focused one when Enter is
    // pressed.
    std::function<void(int Topic)> OnJump;

    // File must stay alive while the view shows it; the owning window keeps it as a member. Topic
    // must be a valid index, which ShowTopic checks.
    void SetTopic(const rtl::THelpFile* File, int Topic) {
        FFile = File;
        FTopic = Topic;
        FTop = 0;
        FFocusLink = -1;
        // -1 is never a width, so the next Relayout always lays the new topic out.
        FLaidOutWidth = -1;
        SetText(File->Topics()[std::size_t(Topic)].Title);
        Invalidate();
        // Does nothing until the handle exists; Paint lays out again then.
        Relayout();
    }
    int Topic() const { return FTopic; }

protected:
    void CreateParams(TCreateParams& Params) override {
        TCustomControl::CreateParams(Params);
        // The view keeps its own vertical scroll bar, fed by UpdateBar and read in WM_VSCROLL.
        Params.Style |= WS_VSCROLL;
    }

    void Paint() override {
        // Layout follows the width, which may have changed since the last paint.
        Relayout();
        TCanvas* c = Canvas();
        TRect client = ClientRect();
        c->Brush()->SetColor(clWhite);
        c->FillRect(client);
        for (const TBox& b : FBoxes) {
            // A box's layout top is measured from the start of the text; the scroll offset is
            // taken off and the title band's height added.
            int y = b.Top - FTop + FTitleHeight;
            // Boxes wholly under the title band or below the client area are skipped.
            if (y + b.Height < FTitleHeight || y > client.bottom) continue;
            UseFont(b.Kind);
            bool focused = b.Link >= 0 && b.Link == FFocusLink;
            c->Brush()->SetColor(focused ? clHighlight : clWhite);
            // UseFont sets the link colour, so the highlight text colour has to be set after it.
            if (focused) c->Font()->SetColor(clHighlightText);
            c->TextOut(b.Left, y, b.Text);
        }
        // The title's band is drawn last, over text scrolled beneath it.
        c->Brush()->SetColor(clWhite);
        c->FillRect(TRect{0, 0, client.right, FTitleHeight});
        if (FFile) {
            UseFont(TKind::Title);
            c->TextOut(Margin, 6, FFile->Topics()[std::size_t(FTopic)].Title);
        }
        c->Pen()->SetColor(clGray);
        c->MoveTo(0, FTitleHeight - 2);
        c->LineTo(client.right, FTitleHeight - 2);
    }

    // WM_ERASEBKGND is answered without erasing because Paint fills the whole client area itself.
    void WndProc(TMessage& M) override {
        switch (M.Msg) {
        // Arrows and Tab must reach KeyDown instead of moving focus inside the dialog.
        case WM_GETDLGCODE: M.Result = DLGC_WANTARROWS | DLGC_WANTTAB; return;
        case WM_ERASEBKGND: M.Result = 1; return;
        case WM_SETCURSOR:
            // Only over the client area, and only over a link, is the hand shown; elsewhere the
            // default cursor is handled further down.
            if (LOWORD(std::uintptr_t(M.LParam)) == HTCLIENT) {
                POINT p;
                GetCursorPos(&p);
                win::ScreenToClient(Handle(), &p);
                if (LinkAt(p.x, p.y) >= 0) {
                    win::SetCursor(HandCursor());
                    M.Result = 1;
                    return;
                }
            }
            break;
        case WM_SIZE:
            // The base handler runs first so ClientRect already has the new size when Relayout
            // measures it.
            TCustomControl::WndProc(M);
            Relayout();
            return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            TCustomControl::WndProc(M);
            // Repainted so the focused link's highlight follows the focus state.
            Invalidate();
            return;
        case WM_MOUSEWHEEL: {
            // One wheel notch is 120 and scrolls three lines: with 15-pixel lines, +120 moves up
            // 45 pixels and -240 down 90. Integer division turns a delta under 120 into no scroll.
            int delta = std::int16_t(HIWORD(std::uintptr_t(M.WParam)));
            ScrollTo(FTop - delta / 120 * 3 * LineStep());
            M.Result = 0;
            return;
        }
        case WM_VSCROLL: {
            // A page keeps one line of the old view in sight: a 400-pixel body with 15-pixel lines
            // moves 385; it is never less than one line.
            int page = std::max(LineStep(), BodyHeight() - LineStep());
            switch (LOWORD(std::uintptr_t(M.WParam))) {
            case SB_LINEUP: ScrollTo(FTop - LineStep()); break;
            case SB_LINEDOWN: ScrollTo(FTop + LineStep()); break;
            case SB_PAGEUP: ScrollTo(FTop - page); break;
            case SB_PAGEDOWN: ScrollTo(FTop + page); break;
            case SB_TOP: ScrollTo(0); break;
            // ScrollTo clamps this to the last full page.
            case SB_BOTTOM: ScrollTo(FContentHeight); break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION: {
                SCROLLINFO si;
                // The thumb's live position is read while it is dragged, since the position the
                // message carries is only 16 bits wide.
                si.fMask = SIF_TRACKPOS;
                GetScrollInfo(Handle(), SB_VERT, &si);
                ScrollTo(si.nTrackPos);
                break;
            }
            default: break;
            }
            M.Result = 0;
            return;
        }
        default: break;
        }
        TCustomControl::WndProc(M);
    }

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        // Any button takes the focus, but only the left one follows a link.
        if (CanFocus()) SetFocus();
        if (Button != TMouseButton::mbLeft) return;
        int target = LinkAt(X, Y);
        if (target >= 0 && OnJump) OnJump(target);
    }

    void KeyDown(unsigned& Key, TShiftState Shift) override {
        // Handled keys are set to 0 at the end; unhandled ones return early with Key untouched for
        // others.
        TCustomControl::KeyDown(Key, Shift);
        int page = std::max(LineStep(), BodyHeight() - LineStep());
        switch (Key) {
        case VK_UP: ScrollTo(FTop - LineStep()); break;
        case VK_DOWN: ScrollTo(FTop + LineStep()); break;
        case VK_PRIOR: ScrollTo(FTop - page); break;
        case VK_NEXT: ScrollTo(FTop + page); break;
        case VK_HOME:
            // Plain Home and End are left alone; only with Ctrl do they go to the start or the
            // end.
            if (Shift & ssCtrl) ScrollTo(0);
            break;
        case VK_END:
            if (Shift & ssCtrl) ScrollTo(FContentHeight);
            break;
        case VK_TAB: FocusLink((Shift & ssShift) ? -1 : 1); break;
        case VK_RETURN: {
            // Any box of the focused link carries its target; FFocusLink of -1 matches none, so
            // Enter then does nothing.
            auto it = std::find_if(FBoxes.begin(), FBoxes.end(),
                                   [&](const TBox& b) { return b.Link == FFocusLink && b.Link >= 0; });
            if (it != FBoxes.end() && OnJump) OnJump(it->Target);
            break;
        }
        default: return;
        }
        Key = 0;
    }

private:
    // The topic a link under a client point goes to, -1 when there is none.
    int LinkAt(int X, int Y) {
        // Called from mouse and cursor messages, which can arrive before a paint has laid out the
        // current width.
        Relayout();
        for (const TBox& b : FBoxes) {
            int y = b.Top - FTop + FTitleHeight;
            // Points in the title band are refused, since the text scrolled under it is hidden.
            if (b.Target >= 0 && Y >= FTitleHeight && X >= b.Left && X < b.Left + b.Width && Y >= y && Y < y + b.Height)
                return b.Target;
        }
        return -1;
    }

    enum class TKind { Body, Bold, Link, Heading, Title };
    struct TBox {
        // Left and Top are in layout coordinates; Top is measured from the start of the text, not
        // from the top of the window.
        int Left, Top, Width, Height;
        std::string Text;
        std::string Blanks; // after the text, not drawn
        TKind Kind;
        int Target = -1; // the topic a link goes to
        int Link = -1;   // the link's number in the topic, for Tab
    };
    // Pixels between the window's sides and the text.
    static constexpr int Margin = 10;
    // How far list-item text is indented past the margin, leaving room for the item's marker.
    static constexpr int ItemIndent = 18;

    // Sets the whole font each time, so a box's look never depends on the box drawn before it.
    void UseFont(TKind Kind) {
        TFont* f = Canvas()->Font();
        f->SetName("Arial");
        // Point sizes: 12 for the title, 10 for headings, 9 for everything else.
        f->SetSize(Kind == TKind::Title ? 12 : Kind == TKind::Heading ? 10 : 9);
        TFontStyles style = 0;
        if (Kind == TKind::Bold || Kind == TKind::Heading || Kind == TKind::Title) style |= fsBold;
        if (Kind == TKind::Link) style |= fsUnderline;
        f->SetStyle(style);
        // Jumps are green and underlined, as the help system marks them.
        f->SetColor(Kind == TKind::Link ? TColor(0x008000) : clBlack);
    }

    // Before the first layout the line height is 0; 15 pixels stands in for scrolling until then.
    int LineStep() { return FLineHeight > 0 ? FLineHeight : 15; }
    // The height left for text below the title band, never negative.
    int BodyHeight() { return std::max(0, int(ClientRect().bottom) - FTitleHeight); }

    // Lays the topic out anew when the width changed since the last time.
    void Relayout() {
        // Without a file or a window handle there is nothing to measure with; FLaidOutWidth stays
        // as it is, so a later call does the work.
        if (!FFile || !HandleAllocated()) return;
        int width = ClientRect().right;
        if (width == FLaidOutWidth) return;
        FLaidOutWidth = width;
        FBoxes.clear();
        UseFont(TKind::Title);
        // The title band is the title font's height plus 14 pixels: 6 above the title, the rest
        // below, with the rule drawn 2 pixels above the text's start.
        FTitleHeight = Canvas()->TextHeight("Wg") + 14;
        UseFont(TKind::Body);
        FLineHeight = Canvas()->TextHeight("Wg");
        // At least 40 pixels of line, so a very narrow view still lays words out instead of
        // cutting every character.
        int right = std::max(width - Margin, Margin + 40);
        // The text starts 6 pixels below the title band; links counts link runs in text order,
        // which is the Tab order.
        int y = 6, links = 0;
        for (const rtl::THelpParagraph& p : FFile->Topics()[std::size_t(FTopic)].Paragraphs) {
            bool item = p.Kind == rtl::THelpParagraph::TKind::Item;
            bool heading = p.Kind == rtl::THelpParagraph::TKind::Heading;
            int left = Margin + (item ? ItemIndent : 0);
            if (heading) y += 4;
            // Each list item gets a one-character marker box in the indent, 8 pixels wide, with no
            // link.
            if (item) FBoxes.push_back({Margin + 4, y, 8, FLineHeight, "\x95", "", TKind::Body});
            int x = left, lineHeight = FLineHeight;
            for (const rtl::THelpRun& r : p.Runs) {
                TKind kind = heading                                ? TKind::Heading
                             : r.Kind == rtl::THelpRun::TKind::Link ? TKind::Link
                             : r.Kind == rtl::THelpRun::TKind::Bold ? TKind::Bold
                                                                    : TKind::Body;
                // One number per link run, so a link that wraps over lines has several boxes
                // sharing the same number.
                int link = r.Kind == rtl::THelpRun::TKind::Link ? links++ : -1;
                UseFont(kind);
                // The line grows to the tallest run on it; a line started by wrapping takes this
                // run's height.
                int h = Canvas()->TextHeight("Wg");
                lineHeight = std::max(lineHeight, h);
                // Word by word, each with the blanks after it; a word that passes the right edge
                // starts the next line, unless it is the line's first.
                for (std::size_t i = 0; i < r.Text.size();) {
                    // A word runs up to the next blank and includes the blanks after it: in "go
                    // to" the first word is "go  ", and bare is "go".
                    std::size_t end = r.Text.find(' ', i);
                    end = end == std::string::npos ? r.Text.size() : r.Text.find_first_not_of(' ', end);
                    // A run ending in blanks has no non-blank after them; the word then takes the
                    // rest of the text.
                    if (end == std::string::npos) end = r.Text.size();
                    std::string word = r.Text.substr(i, end - i);
                    std::string bare = rtl::TrimRight(word);
                    int w = Canvas()->TextWidth(bare);
                    // Width is judged without the trailing blanks, so blanks may hang past the
                    // right edge.
                    if (x > left && x + w > right) {
                        y += lineHeight;
                        lineHeight = h;
                        x = left;
                        // Blanks alone that would start the new line are dropped, so a wrapped
                        // line never starts indented by them.
                        if (bare.empty()) {
                            i = end;
                            continue;
                        }
                    }
                    // A word wider than the whole line is cut where it no longer fits.
                    while (x == left && w > right - left && bare.size() > 1) {
                        std::size_t n = bare.size() - 1;
                        while (n > 1 && Canvas()->TextWidth(bare.substr(0, n)) > right - left) --n;
                        AddBox(x, y, bare.substr(0, n), "", kind, h, r.Target, link);
                        y += lineHeight;
                        bare = bare.substr(n);
                        word = word.substr(n);
                        w = Canvas()->TextWidth(bare);
                    }
                    // The trailing blanks go into Blanks, which AddBox draws only when a later
                    // word on the line joins the box.
                    AddBox(x, y, bare, word.substr(bare.size()), kind, h, r.Target, link);
                    // x advances by the full word, blanks included, so the next word starts after
                    // them.
                    x += Canvas()->TextWidth(word);
                    i = end;
                }
            }
            // After a heading 4 pixels; after other paragraphs half a body line.
            y += lineHeight + (heading ? 4 : FLineHeight / 2);
        }
        // The text's total height, which drives the scroll range and every clamp of FTop.
        FContentHeight = y;
        FLinkCount = links;
        UpdateBar();
    }

    // Words of one kind on one line make one box. The blanks after a box's last word are kept
    // apart: drawn only once a word follows them on the line, so that a link's underline ends
    // with its last word.
    void AddBox(int X, int Y, const std::string& Text, const std::string& Blanks, TKind Kind, int Height, int Target,
                int Link) {
        // A word joins the last box only if it continues it exactly: same line, same kind, same
        // link, starting where the last box's text and blanks end.
        if (!FBoxes.empty()) {
            TBox& last = FBoxes.back();
            if (last.Top == Y && last.Kind == Kind && last.Link == Link &&
                last.Left + Canvas()->TextWidth(last.Text + last.Blanks) == X) {
                // The kept blanks become part of the drawn text only now, between two words.
                last.Text += last.Blanks + Text;
                last.Blanks = Blanks;
                last.Width = Canvas()->TextWidth(last.Text);
                return;
            }
        }
        FBoxes.push_back({X, Y, Canvas()->TextWidth(Text), Height, Text, Blanks, Kind, Target, Link});
    }

    // The range covers the whole text and a page is the body, so the bar's thumb shows how much of
    // the topic is in view.
    void UpdateBar() {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMin = 0;
        si.nMax = std::max(0, FContentHeight - 1);
        si.nPage = UINT(std::max(1, BodyHeight()));
        // FTop is pulled back into range, since a wider window or a new topic can make the text
        // shorter than the old position.
        FTop = std::clamp(FTop, 0, std::max(0, FContentHeight - BodyHeight()));
        si.nPos = FTop;
        SetScrollInfo(Handle(), SB_VERT, &si, true);
    }

    void ScrollTo(int Top) {
        Relayout();
        // The last valid top shows the end of the text at the bottom of the body; when the whole
        // text fits, only 0 is valid.
        int top = std::clamp(Top, 0, std::max(0, FContentHeight - BodyHeight()));
        // Without a change there is nothing to redraw or to tell the bar.
        if (top == FTop) return;
        FTop = top;
        UpdateBar();
        Invalidate();
    }

    // Tab and Shift+Tab go round the topic's links; the one reached is brought into view.
    void FocusLink(int Step) {
        Relayout();
        // With no links, Tab does nothing and no link is focused.
        if (FLinkCount == 0) return;
        // The first Tab takes the first link and the first Shift+Tab the last; after that it
        // wraps: with 3 links, from 0 a step of -1 gives (0 - 1 + 3) % 3 = 2.
        FFocusLink = FFocusLink < 0 ? (Step > 0 ? 0 : FLinkCount - 1) : (FFocusLink + Step + FLinkCount) % FLinkCount;
        // The link's first box is brought into view, above or below as needed; a link spread over
        // lines may show only its start.
        for (const TBox& b : FBoxes)
            if (b.Link == FFocusLink) {
                if (b.Top < FTop)
                    ScrollTo(b.Top);
                else if (b.Top + b.Height > FTop + BodyHeight())
                    ScrollTo(b.Top + b.Height - BodyHeight());
                break;
            }
        Invalidate();
    }

    // Not owned: the window that owns this view holds the file.
    const rtl::THelpFile* FFile = nullptr;
    int FTopic = 0;
    int FTop = 0;
    int FContentHeight = 0;
    int FTitleHeight = 0;
    int FLineHeight = 0;
    // -1 means the current topic has not been laid out yet.
    int FLaidOutWidth = -1;
    // The number of the link Tab has reached, -1 for none; Paint highlights its boxes and Enter
    // follows it.
    int FFocusLink = -1;
    int FLinkCount = 0;
    std::vector<TBox> FBoxes;
};

// ------------------------------------------------------------------------------------------------
// The keyword search: a word typed or chosen from the file's keywords, then one of its topics.
class THelpSearchDlg : public TForm {
public:
    // File is held by reference and must outlive the dialog; the help window's Search keeps it
    // alive for the dialog's whole run.
    THelpSearchDlg(TComponent* AOwner, const rtl::THelpFile& File) : TForm(AOwner), FFile(File) {}

    // Must be called once, before showing, with the text to start from, which may be empty.
    void Build(const std::string& Text) {
        TLoadingBracket loading(this);
        SetUpDialogForm(this, "HelpSearch", "Search", 346, 300);
        FWord = AddControl<TEdit>(this, this, "Word", 8, 40, 240, 21);
        AddLabel(this, this, "WordLabel", "&Type a word, or choose one from the list.", 8, 8, FWord);
        AddLabel(this, this, "WordLabel2", "Then choose Show Topics.", 8, 22);
        FKeywords = AddControl<TListBox>(this, this, "Keywords", 8, 64, 240, 108);
        AddLabel(this, this, "TopicsLabel", "Select a &topic, then choose Go To.", 8, 180);
        FTopics = AddControl<TListBox>(this, this, "Topics", 8, 196, 240, 95);
        FShow = AddControl<TButton>(this, this, "ShowTopics", 258, 40, 80, 23);
        FShow->SetCaption("&Show Topics");
        FShow->SetDefault(true);
        auto* cancel = AddControl<TButton>(this, this, "Cancel", 258, 68, 80, 23);
        cancel->SetCaption("Cancel");
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        FGoTo = AddControl<TButton>(this, this, "GoTo", 258, 196, 80, 23);
        FGoTo->SetCaption("&Go To");
        // The list holds every keyword of the file in the order the file gives them.
        for (const std::string& k : FFile.Keywords()) FKeywords->Items()->Add(k);
        FWord->SetText(Text);
        // Typing selects the first keyword that starts with the text.
        FWord->OnChange = [this](TObject*) { MatchTyped(); };
        FKeywords->OnClick = [this](TObject*) {
            if (FKeywords->ItemIndex() >= 0) {
                // FMatching keeps the edit's change event from matching again, so the clicked
                // keyword stays the one selected.
                FMatching = true;
                FWord->SetText(FKeywords->Items()->Strings(FKeywords->ItemIndex()));
                FMatching = false;
            }
        };
        FKeywords->OnDblClick = [this](TObject*) { ShowTopics(); };
        FShow->OnClick = [this](TObject*) { ShowTopics(); };
        FTopics->OnDblClick = [this](TObject*) { GoTo(); };
        FGoTo->OnClick = [this](TObject*) { GoTo(); };
        SetActiveControl(FWord);
        // Puts the list on the keyword matching the starting text, if any.
        MatchTyped();
        // A keyword given whole has its topics listed at once, to choose from.
        if (!Text.empty() && FKeywords->ItemIndex() >= 0 &&
            rtl::AnsiSameText(FKeywords->Items()->Strings(FKeywords->ItemIndex()), Text))
            ShowTopics();
    }

    int Chosen() const { return FChosen; }

private:
    // The first keyword that starts with what is typed is chosen in the list.
    void MatchTyped() {
        // Set while a list click writes the edit.
        if (FMatching) return;
        // Matching ignores case: "pri" selects "Print". Empty text leaves the list's selection as
        // it was.
        std::string typed = rtl::AnsiLowerCase(FWord->Text());
        if (typed.empty()) return;
        for (int i = 0; i < FKeywords->Items()->Count(); ++i)
            if (rtl::AnsiLowerCase(FKeywords->Items()->Strings(i)).rfind(typed, 0) == 0) {
                FKeywords->SetItemIndex(i);
                return;
            }
    }

    // The list always starts cleared, so with no keyword chosen it is left empty and Go To does
    // nothing.
    void ShowTopics() {
        FTopics->Items()->Clear();
        FFound.clear();
        int k = FKeywords->ItemIndex();
        if (k < 0) return;
        FFound = FFile.TopicsOfKeyword(FKeywords->Items()->Strings(k));
        for (int t : FFound) FTopics->Items()->Add(FFile.Topics()[std::size_t(t)].Title);
        if (!FFound.empty()) {
            FTopics->SetItemIndex(0);
            // Once topics are listed, Enter means Go To instead of Show Topics.
            FShow->SetDefault(false);
            FGoTo->SetDefault(true);
            // Called from Build the form is not yet shown, so the list can only be named as the
            // control to focus first.
            if (Showing())
                FocusControl(FTopics);
            else
                SetActiveControl(FTopics);
        }
    }

    void GoTo() {
        // Go To with nothing listed first lists the chosen keyword's topics, then takes the first
        // one, which ShowTopics selects.
        if (FFound.empty()) ShowTopics();
        int i = FTopics->ItemIndex();
        if (i < 0 || i >= int(FFound.size())) return;
        FChosen = FFound[std::size_t(i)];
        // Ends ShowModal with mrOk; Chosen then holds a topic index.
        SetModalResult(mrOk);
    }

    // Not owned; see the constructor.
    const rtl::THelpFile& FFile;
    TEdit* FWord = nullptr;
    TListBox* FKeywords = nullptr;
    TListBox* FTopics = nullptr;
    TButton* FShow = nullptr;
    TButton* FGoTo = nullptr;
    // The topic indexes behind the topics list, position for position.
    std::vector<int> FFound;
    // -1 until Go To picks a topic.
    int FChosen = -1;
    // See the keyword list's click handler in Build.
    bool FMatching = false;
};

// ------------------------------------------------------------------------------------------------
class THelpWindow;
// Declared ahead so code placed before HelpWindowOf can use it.
THelpWindow* OwnHelpWindow(const std::string& Key);

// One window per help file: it owns the parsed file, shows one topic at a time with a back
// history, and marks its window handle with the file's key so calls from this or any other library
// of the process can find it again.
class THelpWindow : public TForm {
public:
    // The file is moved in and owned for the window's whole life, so the view and the search
    // dialog may keep references to it.
    THelpWindow(TComponent* AOwner, std::string FileName, rtl::THelpFile File)
        : TForm(AOwner), FFileName(std::move(FileName)), FKey(FileKey(FFileName)), FFile(std::move(File)) {}

    ~THelpWindow() override = default;

    // Must be called once before Run; Run uses the view that Build creates.
    void Build() {
        TLoadingBracket loading(this);
        SetCaption(FFile.Title());
        Font()->SetName("MS Sans Serif");
        Font()->SetSize(8);
        SetKeyPreview(true);
        // Beside the program's windows, at the right of the screen, as far down as it fits.
        int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        // On a 1024 by 768 screen the window is 460 by 540, placed at x 1024 - 460 - 12 = 552 and
        // y 40.
        int w = std::min(460, sw - 20), h = std::min(540, sh - 60);
        SetBounds(std::max(0, sw - w - 12), std::min(40, std::max(0, sh - h)), w, h);
        // Minimum tracking size of 260 by 160; the zeros leave the maximum as it is.
        SetTrackingLimits(260, 160, 0, 0);
        auto* bar = AddControl<TPanel>(this, this, "ButtonBar", 0, 0, w, 31);
        bar->SetAlign(TAlign::alTop);
        bar->SetBevelOuter(TPanelBevel::bvRaised);
        bar->SetCaption("");
        const char* captions[] = {"&Contents", "&Search", "&Back", "Cl&ose"};
        const char* names[] = {"Contents", "Search", "Back", "Close"};
        for (int i = 0; i < 4; ++i) {
            auto* b = AddControl<TButton>(this, bar, names[i], 4 + i * 74, 4, 72, 23);
            FButtons[i] = b;
            b->SetCaption(captions[i]);
            b->SetTabStop(false);
        }
        // Lays the buttons out for the current width; Resize skips calls made before the buttons
        // exist.
        Resize();
        FButtons[0]->OnClick = [this](TObject*) { ShowTopic(0, true); };
        FButtons[1]->OnClick = [this](TObject*) { Search(""); };
        FButtons[2]->OnClick = [this](TObject*) { Back(); };
        FButtons[3]->OnClick = [this](TObject*) { Close(); };
        // Added after the bar, so alClient takes the space the top-aligned bar leaves.
        FView = AddControl<THelpView>(this, this, "Topic", 0, 31, w, h - 31);
        FView->SetAlign(TAlign::alClient);
        FView->OnJump = [this](int Topic) { ShowTopic(Topic, true); };
        OnClose = [this](TObject*, TCloseAction& Action) {
            // The form frees itself on closing, which destroys the file, the view and the history.
            Action = TCloseAction::caFree;
            // Gone for the next call at once, though freed only once the queue has run.
            Forget();
        };
    }

    // Runs a command whose target is known good for this file.
    bool Run(const TTarget& Target) {
        // A topic is remembered in history only when it differs from the one shown; the first one
        // shown has nothing before it to remember.
        if (Target.Topic >= 0)
            ShowTopic(Target.Topic, FView->Topic() != Target.Topic || !FShowing);
        else if (!FShowing)
            ShowTopic(0, false);
        BringForward();
        // The search runs from the window's own loop, so that the program's call returns.
        if (Target.Topic < 0) {
            FSearchText = Target.SearchText;
            // PostMessage returns at once; the dialog opens when the window's thread next reads
            // its queue, and Dispatch picks the text up from FSearchText.
            PostMessage(Handle(), HelpSearchMessage(), 0, 0);
        }
        return true;
    }

    const rtl::THelpFile& File() const { return FFile; }
    const std::string& FileName() const { return FFileName; }
    std::string TopicTitle() const {
        // Empty until a topic has been shown.
        return FShowing ? FFile.Topics()[std::size_t(FView->Topic())].Title : std::string();
    }

protected:
    void CreateWnd() override {
        TForm::CreateWnd();
        // SetProp keeps the pointer, not a copy, so FKey's buffer has to stay unchanged while the
        // window exists; FKey is never written after construction.
        SetProp(Handle(), HelpFileProp, const_cast<char*>(FKey.c_str()));
    }

    void DestroyWnd() override {
        // The property is removed before the handle goes, as Windows requires of properties set on
        // a window.
        RemoveProp(Handle(), HelpFileProp);
        TForm::DestroyWnd();
    }

    // The four buttons share the bar, down to a width where their captions still fit.
    void Resize() override {
        TForm::Resize();
        if (!FButtons[3]) return;
        // The bar's width less 8 pixels of margins and three 2-pixel gaps, split four ways and
        // kept between 56 and 72 pixels: at 460 it is 72, at 260 it is (260 - 14) / 4 = 61.
        int w = std::clamp((ClientWidth() - 8 - 3 * 2) / 4, 56, 72);
        for (int i = 0; i < 4; ++i) FButtons[i]->SetBounds(4 + i * (w + 2), 4, w, 23);
    }

    void KeyDown(unsigned& Key, TShiftState Shift) override {
        TForm::KeyDown(Key, Shift);
        // KeyPreview brings Escape here from the view as well; with Shift, Ctrl or Alt held it is
        // left alone.
        if (Key == VK_ESCAPE && (Shift & (ssShift | ssCtrl | ssAlt)) == 0) {
            Key = 0;
            Close();
        }
    }

    void Dispatch(TMessage& M) override {
        // The message number is registered at run time, so it cannot be a case label or a message
        // map entry.
        if (M.Msg == HelpCommandMessage()) {
            // A command from another library of the process, for this window's file.
            const auto* request = reinterpret_cast<const THelpRequest*>(M.LParam);
            TTarget target;
            // The answer is 1 when a topic or search is shown, 0 for a missing request or a
            // context with no topic.
            M.Result = request &&
                       TargetOf(FFile, FFileName, request->Caller, request->Command, request->Data, target) &&
                       Run(target);
            return;
        }
        if (M.Msg == HelpSearchMessage()) {
            // Posted by Run; the text was stored before posting.
            Search(FSearchText);
            return;
        }
        TForm::Dispatch(M);
    }

private:
    void Forget() {
        // Once the property is gone, HelpWindowOf no longer finds this window, so a new call opens
        // a fresh window rather than reaching one that is about to be freed.
        if (HandleAllocated()) RemoveProp(Handle(), HelpFileProp);
    }

    void BringForward() {
        // Show alone does not restore a minimised window.
        if (IsIconic(Handle())) ShowWindow(Handle(), SW_RESTORE);
        Show();
        SetForegroundWindow(Handle());
        FocusControl(FView);
    }

    void ShowTopic(int Topic, bool Remember) {
        // An index out of range, including one a link carries, is ignored and the current topic
        // stays.
        if (Topic < 0 || Topic >= int(FFile.Topics().size())) return;
        // History grows only when leaving a shown topic for a different one.
        if (Remember && FShowing && Topic != FView->Topic()) FHistory.push_back(FView->Topic());
        FView->SetTopic(&FFile, Topic);
        FShowing = true;
        // Back is usable exactly while there is a topic to go back to.
        FButtons[2]->SetEnabled(!FHistory.empty());
    }

    void Back() {
        if (FHistory.empty()) return;
        int topic = FHistory.back();
        FHistory.pop_back();
        // Not remembered, so going back never adds to the history it is walking.
        ShowTopic(topic, false);
    }

    void Search(const std::string& Text) {
        // Owned here and freed on return, whether a topic was chosen or not.
        auto dlg = std::unique_ptr<THelpSearchDlg>(Make<THelpSearchDlg>(Application, FFile));
        dlg->Build(Text);
        // Over the help window it searches, kept on the screen.
        int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        dlg->SetPosition(TPosition::poDesigned);
        // Centred across the help window, 60 pixels below its top, and clamped to the screen: a
        // window at x 552 and 460 wide with a 346-wide dialog gives x 609.
        dlg->SetBounds(std::clamp(Left() + (Width() - dlg->Width()) / 2, 0, std::max(0, sw - dlg->Width())),
                       std::clamp(Top() + 60, 0, std::max(0, sh - dlg->Height())), dlg->Width(), dlg->Height());
        // Cancel, or a dialog closed without Go To, leaves the shown topic as it was.
        if (dlg->ShowModal() == mrOk && dlg->Chosen() >= 0) ShowTopic(dlg->Chosen(), true);
        // The window may have been closed or hidden while the dialog ran; it is brought forward
        // only if it is still shown.
        if (HandleAllocated() && IsWindowVisible(Handle())) BringForward();
    }

    std::string FFileName;
    // The key this window is found by; set once in the constructor and pointed to by the window
    // property.
    std::string FKey;
    rtl::THelpFile FFile;
    THelpView* FView = nullptr;
    TButton* FButtons[4] = {};
    // Topics left, most recent last; Back pops from the end.
    std::vector<int> FHistory;
    std::string FSearchText;
    // False until the first topic is shown; before that the view's topic number means nothing.
    bool FShowing = false;
};

// The top-level windows of this thread, topmost first: all of this process's windows, without
// reaching the windows of other programs.
std::vector<HWND> ThreadWindows() {
    // The callback is a lambda without captures, which converts to the plain function pointer
    // EnumThreadWindows needs; the list travels in LPARAM.
    std::vector<HWND> list;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
            return TRUE;
        },
        LPARAM(&list));
    return list;
}

// The help window of a file: this library's, or (Own false) one that another library of the
// process shows.
HWND HelpWindowOf(const std::string& Key, bool Own) {
    // Only windows carrying the property, with the same key, are considered; FindControl finding a
    // control for the window separates this library's windows from those of the others.
    for (HWND w : ThreadWindows()) {
        auto* key = static_cast<const char*>(GetProp(w, HelpFileProp));
        if (key && Key == key && (FindControl(w) != nullptr) == Own) return w;
    }
    return nullptr;
}

THelpWindow* OwnHelpWindow(const std::string& Key) {
    HWND w = HelpWindowOf(Key, true);
    // Only this library's help windows are reached here, so the cast fails only for another
    // control that happens to carry the property.
    return w ? dynamic_cast<THelpWindow*>(FindControl(w)) : nullptr;
}

HWND ForeignHelpWindow(const std::string& Key) { return HelpWindowOf(Key, false); }

} // namespace

namespace detail {

std::string SystemHelpFile() {
    // The file sits in the Windows folder, whose path is joined with exactly one backslash.
    std::string dir = rtl::GetWindowsDirectory();
    if (!dir.empty() && dir.back() != '\\') dir += '\\';
    std::string name = dir + "WINHELP.HLP";
    // When the file is missing, the copy built into the program as an RCDATA resource is written
    // in its place.
    if (!rtl::FileExists(name)) {
        std::string_view data = [] {
            rtl::HRSRC res = rtl::FindResource(nullptr, "WINHELP", rtl::RT_RCDATA);
            // With no such resource the data stays empty and nothing is written.
            if (!res) return std::string_view();
            return std::string_view(static_cast<const char*>(rtl::LoadResource(nullptr, res)),
                                    rtl::SizeofResource(nullptr, res));
        }();
        if (!data.empty()) {
            try {
                rtl::ForceDirectories(dir);
                // Written whole through rtl::WriteFileAtomic.
                rtl::WriteFileAtomic(name, data);
            } catch (const std::exception&) {
                // A Windows folder that cannot be written leaves the file missing, which is told.
            }
        }
    }
    // The name is returned whether or not the file now exists; a missing file is reported when a
    // command tries to load it.
    return name;
}

bool RunHelpCommand(HWND Wnd, const std::string& FileName, unsigned Command, std::uintptr_t Data) {
    // The order matters: a window of this library is used directly, one of another library gets
    // the command by message, and only when neither exists is the file read.
    std::string key = FileKey(FileName);
    if (THelpWindow* own = OwnHelpWindow(key)) {
        TTarget target;
        // The window's own parsed file answers the command; the file on disk is not read again.
        return TargetOf(own->File(), FileName, Wnd, Command, Data, target) && own->Run(target);
    }
    if (HWND other = ForeignHelpWindow(key)) {
        THelpRequest request{Command, Data, Wnd};
        // SendMessage waits for the other window's Dispatch, so its answer is this call's result.
        return SendMessage(other, HelpCommandMessage(), 0, LPARAM(&request)) != 0;
    }
    std::optional<rtl::THelpFile> file;
    try {
        rtl::TMemoryStream bytes;
        bytes.LoadFromFile(FileName);
        // The size is checked after the whole file is read; anything over 8 MiB is turned down
        // with the same message as a damaged file.
        if (bytes.Size() > MaxHelpFileSize) throw rtl::EHelpFileError(0, "too large");
        file = rtl::THelpFile::Parse(
            std::string_view(static_cast<const char*>(bytes.Memory()), std::size_t(bytes.Size())));
    } catch (const std::exception&) {
        MessageBox(Wnd, "The " + ShownName(FileName) + " file is not a Windows help file, or it is damaged.",
                   "Windows Help", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    TTarget target;
    // The target is checked before any window exists, so an unknown context leaves no empty window
    // behind.
    if (!TargetOf(*file, FileName, Wnd, Command, Data, target)) return false;
    // Owned by Application; the window frees itself when closed.
    auto* window = Make<THelpWindow>(Application, FileName, std::move(*file));
    window->Build();
    return window->Run(target);
}

void CloseHelpWindow(const std::string& FileName) {
    std::string key = FileKey(FileName);
    if (THelpWindow* own = OwnHelpWindow(key)) {
        // Close runs OnClose, which frees the window and forgets its key at once.
        own->Close();
        return;
    }
    // A window of another library is closed through its own message handling.
    if (HWND other = ForeignHelpWindow(key)) SendMessage(other, WM_CLOSE, 0, 0);
}

} // namespace detail

std::string ShownHelpTopic(const std::string& HelpFile) {
    // Finds this library's window for the file and returns the title of its topic, or an empty
    // string when there is none or nothing is shown.
    std::string key = FileKey(HelpFile);
    for (HWND w : ThreadWindows()) {
        // Only this library's windows pass the cast; other libraries' windows carry the property
        // but have no control here.
        auto* window = GetProp(w, HelpFileProp) ? dynamic_cast<THelpWindow*>(FindControl(w)) : nullptr;
        // Matches by full key, or by bare file name ignoring case, so "APP.HLP" finds a window
        // showing "C:\Help\app.hlp".
        if (window && (FileKey(window->FileName()) == key ||
                       rtl::AnsiSameText(rtl::ExtractFileName(window->FileName()), HelpFile)))
            return window->TopicTitle();
    }
    return {};
}

} // namespace vcl
