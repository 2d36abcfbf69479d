/*
 * Drives the IDE through an end-to-end tour over the demo project: a TIde opens the project, shows
 * its windows and loads the libraries, then TRobot scripts choose menus, type, click and answer
 * dialogs while the message loop is pumped. Each step writes a one-line account and, when a shot
 * folder is given, a numbered screenshot; every OnShowMessage text and every robot left unfinished
 * becomes a fault. Separate helpers copy the example into the project folder, compile it with fpc
 * in a scratch copy, and compare the folder afterwards with the example, allowing only the word
 * replacements and inserted lines the caller declares. ApplyLibraryConfiguration shuts the IDE
 * down halfway through, so the steps that need it running come before it.
 */
#include "ide/e2e/Tour.h"

#include "ide/CodeView.h"

#include "ide/IdeWindows.h"
#include "ide/WinNames.h"
#include "libconfig/IdeSettings.h"
#include "libconfig/Vormain.h"

#include "rtl/FormFiles.h"
#include "rtl/Paths.h"
#include "rtl/Streams.h"
#include "rtl/Registry.h"
#include "rtl/SysUtils.h"
#include "testing/Shell.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "win/Windows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include <unistd.h>

namespace tour {

namespace fs = std::filesystem;
using testing_support::TBy;
using testing_support::TRobot;

namespace {

// The line of a CR LF text, counted from 1; empty past the end.
std::string LineOf(const std::string& text, int line) {
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) {
        start = text.find("\r\n", start);
        if (start == std::string::npos) return {};
        start += 2;
    }
    std::size_t end = text.find("\r\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool Run(const std::string& command, std::string& output) {
    int status = -1;
    // Stderr is merged into the output so a failure log carries the tool's errors; status starts
    // at -1, so it reads as failure unless Shell sets it.
    output = testing_support::Shell(command + " 2>&1", &status);
    return status == 0;
}

std::string Lower(std::string s) {
    // Passing the byte as unsigned char keeps tolower defined for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::optional<std::string> ReadHostFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A form file's text, where its words can be read and compared.
std::string FormTextOf(const std::string& binary) {
    // The position is reset to 0 so that the conversion reads the resource from its first byte.
    rtl::TMemoryStream in, out;
    in.Write(binary.data(), std::int64_t(binary.size()));
    in.SetPosition(0);
    rtl::ObjectResourceToText(in, out);
    return std::string(static_cast<const char*>(out.Memory()), std::size_t(out.Size()));
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::size_t next = end == std::string::npos ? text.size() : end + 1;
        std::size_t stop = end == std::string::npos ? text.size() : end;
        // One trailing CR is dropped, a final line without a newline is kept, and a final newline
        // adds no empty line: "a\n\n" gives {"a", ""} and empty text gives no lines.
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        start = next;
    }
    return lines;
}

// How final differs from expected, line by line: the lines only final has (in order) and the
// lines of expected that final lost, each with its line number in its own text.
struct TLineDiff {
    std::vector<std::pair<int, std::string>> Added, Lost;
};

TLineDiff DiffLines(const std::vector<std::string>& expected, const std::vector<std::string>& final) {
    const std::size_t n = expected.size(), m = final.size();
    // common[i][j] holds the length of the longest common subsequence of expected[i..] and
    // final[j..]; it is filled from the end, and row n and column m stay 0.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] =
                expected[i] == final[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    TLineDiff diff;
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && expected[i] == final[j]) {
            ++i, ++j;
        } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
            diff.Added.push_back({int(j + 1), final[j]});
            ++j;
        } else {
            diff.Lost.push_back({int(i + 1), expected[i]});
            ++i;
        }
    }
    return diff;
}

} // namespace

void CopyDemoProject(const std::string& sourceFolder) {
    fs::path target = fs::path(rtl::HostPath("C:\\PROJECTS\\Demo"));
    // The target is wiped first so that nothing left from an earlier run is compared.
    fs::remove_all(target);
    fs::create_directories(target);
    fs::copy(fs::path(sourceFolder) / "examples" / "Demo", target, fs::copy_options::recursive);
}

// True when the shell finds fpc on the PATH.
bool HaveFpc() { return std::system("command -v fpc >/dev/null 2>&1") == 0; }

bool CompileProject(const std::string& sourceFolder, std::string& log) {
    log.clear();
    // A copy, so that fpc's units and objects stay out of the project.
    fs::path dir = fs::temp_directory_path() / ("suite-fpc-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(rtl::HostPath(DemoDir)), dir, fs::copy_options::recursive);
    fs::copy(fs::path(sourceFolder) / "examples" / "stubs", dir, fs::copy_options::recursive);
    // The form unit names its form file in capitals; the file system minds the case.
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string ext = e.path().extension().string();
        if (ext == ".dfm")
            fs::copy_file(e.path(), fs::path(e.path()).replace_extension(".DFM"), fs::copy_options::overwrite_existing);
    }
    bool ok = true;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string ext = e.path().extension().string();
        // Each remaining unit is compiled on its own; a failure only adds its output to the log
        // and the loop goes on, so the log can hold several failures.
        if (ext != ".pas" || e.path().stem() == "Forms" || e.path().stem() == "StdCtrls") continue;
        std::string out;
        if (!Run("cd '" + dir.string() + "' && fpc -Mdelphi -vw '" + e.path().filename().string() + "'", out)) {
            log += out;
            ok = false;
        }
    }
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing or changing the result.
    fs::remove_all(dir, ec);
    return ok;
}

// For each example file, the declared word replacements are applied to the example's text and the
// result is diffed line by line against the project's copy. Lost lines, stray added lines and
// missing intended lines are reported; form files are compared as text. Project files with no
// counterpart in the example must be matching backups or one of the accepted text files.
std::vector<std::string> UnintendedChanges(const std::string& sourceFolder,
                                           const std::vector<TIntendedChange>& intended) {
    std::vector<std::string> faults;
    const fs::path example = fs::path(sourceFolder) / "examples" / "Demo";
    const fs::path project = rtl::HostPath(DemoDir);
    std::map<std::string, std::string> originals; // by lower-case name
    std::set<std::string> checked;
    for (const auto& e : fs::directory_iterator(example)) {
        const std::string name = e.path().filename().string();
        // An unreadable example file counts as empty.
        const std::string original = ReadHostFile(e.path()).value_or("");
        originals[Lower(name)] = original;
        auto now = ReadHostFile(project / name);
        checked.insert(Lower(name));
        if (!now) {
            faults.push_back(name + ": expected in the project folder, found missing");
            continue;
        }
        const bool form = Lower(e.path().extension().string()) == ".dfm";
        std::string expected = form ? FormTextOf(original) : original;
        std::string found;
        try {
            found = form ? FormTextOf(*now) : *now;
        } catch (const std::exception& error) {
            faults.push_back(name + ": expected a form file, found one that does not read: " + error.what());
            continue;
        }
        std::vector<std::string> lines;
        for (const TIntendedChange& change : intended) {
            if (!rtl::SameText(change.File, name)) continue;
            for (const auto& [from, to] : change.Words) {
                // Only the first occurrence of each word is replaced; a word that is not found is
                // reported and the remaining pairs still apply.
                std::size_t at = expected.find(from);
                if (at == std::string::npos)
                    faults.push_back(name + ": expected the word " + from + " in the example, found none");
                else
                    expected.replace(at, from.size(), to);
            }
            lines.insert(lines.end(), change.Lines.begin(), change.Lines.end());
        }
        TLineDiff diff = DiffLines(LinesOf(expected), LinesOf(found));
        for (const auto& [line, text] : diff.Lost)
            faults.push_back(name + ": expected line " + std::to_string(line) + " \"" + text +
                             "\", found it changed or gone");
        std::vector<std::string> added;
        for (const auto& [line, text] : diff.Added) added.push_back(text);
        // Added lines are checked one by one only when they differ from the intended list in
        // content or order, and then only lines absent from that list are faults; intended {"x"}
        // against added {"x","x"} reports nothing here.
        if (added != lines)
            for (const auto& [line, text] : diff.Added)
                if (std::find(lines.begin(), lines.end(), text) == lines.end())
                    faults.push_back(name + ": found line " + std::to_string(line) + " \"" + text +
                                     "\" that no road put in");
        for (const std::string& line : lines)
            if (std::find(added.begin(), added.end(), line) == added.end())
                faults.push_back(name + ": expected the inserted line \"" + line + "\", found none");
        // The first byte tells binary from text; an empty file fails this test too.
        if (form && now->substr(0, 1) != "\xFF") faults.push_back(name + ": expected a binary form file, found text");
    }
    for (const auto& e : fs::directory_iterator(project)) {
        const std::string name = e.path().filename().string(), lower = Lower(name);
        if (checked.count(lower)) continue;
        const std::string stem = Lower(e.path().stem().string()), ext = Lower(e.path().extension().string());
        // A four-character extension that starts with ".~" marks a backup.
        if (ext.size() == 4 && ext.compare(0, 2, ".~") == 0) {
            // A backup: X.~pa holds X.pas as the example had it.
            auto original = std::find_if(originals.begin(), originals.end(), [&](const auto& o) {
                fs::path p(o.first);
                // Characters 1 and 2 of the original's extension are matched against characters 2
                // and 3 of the backup's, so unit1.~pa pairs with unit1.pas and unit1.~df with
                // unit1.dfm.
                return Lower(p.stem().string()) == stem && p.extension().string().compare(1, 2, ext, 2, 2) == 0;
            });
            if (original == originals.end())
                faults.push_back(name + ": found a backup of no file of the example");
            else if (ReadHostFile(e.path()) != original->second)
                faults.push_back(name + ": expected the backup to hold " + original->first +
                                 " as it was, found other bytes");
            continue;
        }
        // userdct.txt and any X.txt whose X.dfm is in the example are accepted without being read.
        if (lower == "userdct.txt" || (ext == ".txt" && originals.count(stem + ".dfm"))) continue;
        faults.push_back(name + ": found a file that no road makes");
    }
    return faults;
}

// An entry with an empty Word stands for a message box, whose Answer names the button to click;
// the others pair a word the checker offers with its replacement, in the order the checker offers
// them.
const std::vector<TSpellAnswer>& DemoStringAnswers() {
    static const std::vector<TSpellAnswer> answers = {
        {"Welcom", "Welcome"}, {"drawe", "draw"},        {"thier", "their"}, {"", "Yes"},
        {"aera", "area"},      {"recieved", "received"}, {"", "OK"},
    };
    return answers;
}

// The shot folder is made up front, and OnShowMessage is hooked before the project opens so that
// messages shown during opening are faults too; libraries load after the windows exist, and one
// message pass lets the startup settle.
TTour::TTour(const std::string& libraryFolder, std::string shotFolder) : FShotFolder(std::move(shotFolder)) {
    if (!FShotFolder.empty()) fs::create_directories(FShotFolder);
    FIde = std::make_unique<ide::TIde>();
    FIde->OnShowMessage = [this](const std::string& text) { FFaults.push_back("the IDE said: " + text); };
    if (!FIde->OpenProject(DemoDir + "Demo.dpr")) FFaults.push_back("the example project could not be opened");
    ide::TIdeWindows& windows = FIde->ShowWindows();
    FIde->LoadLibraries(libraryFolder);
    windows.ProcessMessages();
}

TTour::~TTour() = default;

void TTour::Account(const std::string& line) {
    FAccounts.push_back(line);
    if (OnAccount) OnAccount(line);
}

void TTour::Snap(const std::string& name) {
    if (FShotFolder.empty()) return;
    char number[16];
    // Shots are numbered from 1 in the order they succeed, so the third saved shot is
    // "03-name.png"; a failed shot uses no number.
    std::snprintf(number, sizeof number, "%02d-", int(FShots.size()) + 1);
    std::string file = (fs::path(FShotFolder) / (number + name + ".png")).string();
    if (TRobot::Screenshot(file))
        FShots.push_back(file);
    else
        FFaults.push_back("cannot write " + file);
}

void TTour::Run(TRobot& robot) {
    try {
        // Messages go to the IDE's windows once they exist and to the application otherwise.
        testing_support::PlayOut(robot, 400, 0, [this] {
            FIde->Windows() ? FIde->Windows()->ProcessMessages() : vcl::Application->ProcessMessages();
        });
    } catch (const std::exception& e) {
        // A modal loop that nobody answers ends in an exception rather than waiting for ever.
        FFaults.push_back(e.what());
    }
    // A robot with steps left is reported through its own description.
    if (!robot.Done()) FFaults.push_back(robot.Describe());
}

void TTour::ChooseIdeMenu(TRobot& robot, const std::string& path) { robot.ChooseMenu(TBy::Class("TAppBuilder"), path); }

int TTour::OpenSpellChecker() {
    TRobot robot;
    ChooseIdeMenu(robot, "&Tools|Spell Check...");
    robot.OnNextModal([this](win::HWND) { Snap("quillor-main-window"); });
    robot.Click(TBy::Name("btnCancel"), TBy::Caption("Quillo Checking Expert"));
    Run(robot);
    // -1 stands for no result recorded.
    int result = FIde->LastQuilloResult().value_or(-1);
    Account("Tools|Spell Check... showed Quillor's main window; Close gave " + std::to_string(result) + " back");
    return result;
}

TSpellOutcome TTour::CheckStrings(const std::vector<TSpellAnswer>& answers, const std::vector<std::string>& snapAt) {
    TSpellOutcome out;
    auto dialog = [] { return TRobot::FindWindow(TBy::Name("QuilloDlg")); };
    // The last box answered, so that a box still closing is not taken for the next one.
    auto lastBox = std::make_shared<win::HWND>(nullptr);
    TRobot robot;
    ChooseIdeMenu(robot, "&Tools|Spell Check...");
    robot.Click(TBy::Name("btnCheckStrings"), TBy::Caption("Quillo Checking Expert"));
    for (const TSpellAnswer& a : answers) {
        if (a.Word.empty()) {
            robot.WaitUntil("a message box", [&out, lastBox] {
                win::HWND box = nullptr;
                win::EnumWindows([&](win::HWND w) {
                    // EnumWindows stops at the first visible window with message text that is not
                    // the box answered last.
                    if (win::IsWindowVisible(w) && w != *lastBox && !TRobot::ChildText(w, "Message").empty()) box = w;
                    return box == nullptr;
                });
                if (!box) return false;
                *lastBox = box;
                out.Boxes.push_back(TRobot::ChildText(box, "Message"));
                return true;
            });
            robot.Click(TBy::Name(a.Answer));
            continue;
        }
        // The dialog offers the word as not found and waits in its change field.
        robot.WaitUntil("the dialog offering " + a.Word, [dialog, word = a.Word] {
            win::HWND d = dialog();
            return d && TRobot::ChildText(d, "lblFound") == "Not found:" &&
                   TRobot::ChildText(d, "edtCurWord") == word &&
                   win::GetFocus() == TRobot::FindControl(TBy::Name("edtWord"), d);
        });
        if (std::find(snapAt.begin(), snapAt.end(), a.Word) != snapAt.end())
            robot.Do([this, word = a.Word] { Snap("quillor-offers-" + word); });
        // The replacement is set directly with WM_SETTEXT instead of being typed.
        robot.Do([dialog, replacement = a.Answer] {
            win::HWND edit = TRobot::FindControl(TBy::Name("edtWord"), dialog());
            win::SendMessage(edit, win::WM_SETTEXT, 0, win::LPARAM(replacement.c_str()));
        });
        robot.Click(TBy::Name("btnReplace"), TBy::Name("QuilloDlg"));
    }
    Run(robot);
    out.Result = FIde->LastQuilloResult().value_or(-1);
    FIde->Windows()->Refresh();
    int replaced = 0;
    // Counts only entries with a word, so the answers of DemoStringAnswers give 5.
    for (const TSpellAnswer& a : answers) replaced += a.Word.empty() ? 0 : 1;
    Account("Spell Check Strings over the project: " + std::to_string(replaced) +
            " words replaced in a unit, its include file and the form; " +
            (out.Boxes.empty() ? std::string("no message") : "last message: " + out.Boxes.back()));
    return out;
}

void TTour::ShowLine(const std::string& file, const std::string& text, const std::string& name) {
    if (!FIde->OpenFile(file)) {
        FFaults.push_back("cannot open " + file);
        return;
    }
    const std::string all = FIde->CurrentBuffer()->Text();
    std::size_t at = all.find(text);
    int line = at == std::string::npos ? 1 : 1 + int(std::count(all.begin(), all.begin() + std::ptrdiff_t(at), '\n'));
    FIde->GotoLine(file, line, 1);
    FIde->Windows()->Refresh();
    Snap(name);
    Account(rtl::ExtractFileName(file) + " line " + std::to_string(line) + ": " + LineOf(all, line));
}

TSearchOutcome TTour::SearchDeclarations(const std::string& unitFile) {
    TSearchOutcome out;
    if (!FIde->OpenFile(unitFile)) FFaults.push_back("cannot open " + unitFile);
    TRobot robot;
    robot.Key('X', false, true, true);
    robot.OnNextModal([&](win::HWND results) {
        out.Caption = TRobot::TextOf(results);
        Snap("delvo32-results");
    });
    robot.Key(win::VK_NEXT);
    robot.Key(win::VK_RETURN);
    Run(robot);
    FIde->Windows()->Refresh();
    out.File = FIde->CurrentFile();
    if (auto buffer = FIde->CurrentBuffer()) {
        out.Line = buffer->Pos(0).Line;
        out.LineText = LineOf(buffer->Text(), out.Line);
    }
    Snap("delvo32-editor-at-hit");
    // Leading spaces are trimmed for the account; a line of only spaces is kept whole.
    Account("Ctrl+Alt+X searched " + rtl::ExtractFileName(unitFile) + "; the last hit put the editor at line " +
            std::to_string(out.Line) + ": " +
            out.LineText.substr(
                out.LineText.find_first_not_of(' ') == std::string::npos ? 0 : out.LineText.find_first_not_of(' ')));
    return out;
}

TPropertyOutcome TTour::InsertProperty(const std::string& unitFile, const std::string& className,
                                       const std::string& propertyName) {
    TPropertyOutcome out;
    if (!unitFile.empty() && !FIde->OpenFile(unitFile)) FFaults.push_back("cannot open " + unitFile);
    out.File = FIde->CurrentFile();
    const TBy wizard = TBy::Caption("Property Expert");
    TRobot robot;
    ChooseIdeMenu(robot, "&Tools|Property Expert");
    // The class list holds the unit's classes; the one asked for is picked as from its list.
    robot.OnNextModal([&, className](win::HWND form) {
        out.Caption = TRobot::TextOf(form);
        win::HWND box = TRobot::FindControl(TBy::Name("cbxClass"), form);
        int index = int(win::SendMessage(box, win::CB_FINDSTRINGEXACT, win::WPARAM(-1),
                                         reinterpret_cast<win::LPARAM>(className.c_str())));
        win::SendMessage(box, win::CB_SETCURSEL, win::WPARAM(index), 0);
        win::SendMessage(win::GetParent(box), win::WM_COMMAND,
                         win::MAKEWPARAM(win::GetDlgCtrlID(box), win::CBN_SELCHANGE),
                         reinterpret_cast<win::LPARAM>(box));
    });
    robot.Click(TBy::Name("edtName"), wizard);
    robot.Type(propertyName);
    robot.Click(TBy::Name("cbxDataType"), wizard);
    robot.Type("Boolean");
    robot.Do([this] { Snap("zestor-property-wizard"); });
    robot.Click(TBy::Name("btnNext"), wizard);
    robot.Click(TBy::Name("btnNext"), wizard);
    robot.Click(TBy::Name("btnOK"), wizard);
    Run(robot);
    FIde->Windows()->Refresh();
    if (auto buffer = FIde->CurrentBuffer()) {
        out.UnitText = buffer->Text();
        out.TopLine = buffer->TopLine();
        out.Rows = FIde->Windows()->View().VisibleRows();
    }
    // The code editor shows the inserted text without the user scrolling to it.
    std::size_t at = out.UnitText.find("property " + propertyName + ":");
    if (at != std::string::npos)
        out.PropertyLine = 1 + int(std::count(out.UnitText.begin(), out.UnitText.begin() + std::ptrdiff_t(at), '\n'));
    Snap("zestor-property-inserted");
    Account("Tools|Property Expert inserted the property " + propertyName + " into " + className + " of " +
            rtl::ExtractFileName(out.File) + "; the code editor shows it at row " +
            std::to_string(out.PropertyLine - out.TopLine + 1));
    return out;
}

TSnippetOutcome TTour::InsertSnippet(const std::string& unitFile, int line, int column, const std::string& snippet) {
    TSnippetOutcome out;
    if (!FIde->OpenFile(unitFile)) FFaults.push_back("cannot open " + unitFile);
    FIde->Windows()->ShowEditor(true);
    FIde->Windows()->Refresh();
    // The user puts the caret there: to the line by keys, to the column by a click.
    const win::HWND view = FIde->Windows()->CodeView();
    {
        TRobot keys;
        keys.Do([view] { win::SetFocus(view); });
        keys.Key(win::VK_HOME, false, true);
        for (int i = 1; i < line; ++i) keys.Key(win::VK_DOWN);
        Run(keys);
        // A few extra message passes after the robot ends let the caret movement settle before
        // PointOf is read.
        for (int i = 0; i < 5; ++i) FIde->Windows()->ProcessMessages();
    }
    TRobot robot;
    vcl::TPoint p = FIde->Windows()->View().PointOf({line, column});
    // The click lands just inside the character cell that PointOf gives, and the wait below holds
    // the script until the cursor is at line and column.
    robot.ClickAt(view, {p.x + 1, p.y + 4});
    robot.WaitUntil("the caret at the place", [this, line, column] {
        auto b = FIde->CurrentBuffer();
        return b && b->Cursor() == ide::TTextPos{line, column};
    });
    ChooseIdeMenu(robot, "&Tools|Quick Code Expert");
    const TBy window = TBy::Caption("Quick Code Expert");
    robot.Click(TBy::Name("lstName"), window);
    robot.Do([&, snippet] {
        win::HWND code = TRobot::FindWindow(window);
        out.Caption = TRobot::TextOf(code);
        win::HWND list = TRobot::FindControl(TBy::Name("lstName"), code);
        int index = int(win::SendMessage(list, win::LB_FINDSTRINGEXACT, win::WPARAM(-1),
                                         reinterpret_cast<win::LPARAM>(snippet.c_str())));
        // As with the class list, LBN_SELCHANGE is sent by hand because LB_SETCURSEL does not
        // notify the parent.
        win::SendMessage(list, win::LB_SETCURSEL, win::WPARAM(index), 0);
        win::SendMessage(win::GetParent(list), win::WM_COMMAND,
                         win::MAKEWPARAM(win::GetDlgCtrlID(list), win::LBN_SELCHANGE),
                         reinterpret_cast<win::LPARAM>(list));
        Snap("zestor-quick-code");
    });
    // Insert is the first speed button of the button bar.
    robot.Do([&] {
        win::HWND panel = TRobot::FindControl(TBy::Name("pnlButtons"), TRobot::FindWindow(window));
        robot.ClickAt(panel, {16, 16});
    });
    Run(robot);
    for (int i = 0; i < 5; ++i) FIde->Windows()->ProcessMessages();
    FIde->Windows()->Refresh();
    if (auto buffer = FIde->CurrentBuffer()) out.UnitText = buffer->Text();
    Snap("zestor-snippet-inserted");
    Account("Tools|Quick Code Expert inserted the snippet " + snippet + " at line " + std::to_string(line) + " of " +
            rtl::ExtractFileName(unitFile));
    return out;
}

bool TTour::TypeOver(const std::string& text, const std::string& typed) {
    auto buffer = FIde->CurrentBuffer();
    if (!buffer) return false;
    const std::vector<std::string> lines = LinesOf(buffer->Text());
    ide::TTextPos at{0, 0};
    // The first line that contains the text wins; at.Line stays 0 when no line does. Columns count
    // from 1, so "Foo" in "  Foo" is column 3.
    for (std::size_t i = 0; i < lines.size() && at.Line == 0; ++i)
        if (std::size_t c = lines[i].find(text); c != std::string::npos) at = ide::TTextPos{int(i + 1), int(c + 1)};
    if (at.Line == 0) return false;
    const win::HWND view = FIde->Windows()->CodeView();
    TRobot robot;
    vcl::TPoint p = FIde->Windows()->View().PointOf(at);
    robot.ClickAt(view, {p.x + 1, p.y + 4});
    robot.WaitUntil("the caret before " + text, [this, at] {
        auto b = FIde->CurrentBuffer();
        return b && b->Cursor() == at;
    });
    // One Right key is pressed for each character of the found text, so the typed text takes its
    // place.
    for (std::size_t i = 0; i < text.size(); ++i) robot.Key(win::VK_RIGHT, true);
    robot.Type(typed);
    Run(robot);
    for (int i = 0; i < 5; ++i) FIde->Windows()->ProcessMessages();
    FIde->Windows()->Refresh();
    Snap("ide-snippet-filled-in");
    Account("the code editor: \"" + text + "\" typed over with \"" + typed + "\"");
    return true;
}

bool TTour::OpenThroughDialog(const std::string& fileName) {
    TRobot robot;
    ChooseIdeMenu(robot, "&File|&Open...");
    robot.AnswerOpenDialog(fileName);
    Run(robot);
    for (int i = 0; i < 5; ++i) FIde->Windows()->ProcessMessages();
    // The names are compared with SameText.
    bool opened = rtl::SameText(FIde->CurrentFile(), fileName);
    Snap("ide-file-opened");
    Account("File|Open... opened " + rtl::ExtractFileName(fileName) + " in the code editor");
    return opened;
}

TVorlOutcome TTour::ApplyLibraryConfiguration(const std::string& aliasName) {
    TVorlOutcome out;
    // The leading backslash opens the key from the registry root.
    const std::string key = std::string("\\") + libconfig::LibraryKey;
    auto mapFile = [&] {
        rtl::TRegistry reg;
        return reg.OpenKey(key, false) ? reg.ReadString("MapFile") : std::string();
    };
    // Read first so that a refused Apply can be shown to leave MapFile as it was.
    const std::string before = mapFile();
    const TBy vorl = TBy::Caption(" Vorl");
    // The store lies beside the program, as the vorl program's does.
    fs::create_directories(rtl::HostPath("C:\\VORL"));
    std::unique_ptr<libconfig::TForm1> form(vcl::Make<libconfig::TForm1>(vcl::Application, "C:\\VORL\\vorl.ini"));
    form->Show();
    {
        TRobot robot;
        robot.ChooseMenu(vorl, "&Library|&New");
        robot.Type(aliasName);
        robot.Click(TBy::Name("rbDetailed"), vorl);
        robot.Click(TBy::Name("cbSaveSource"), vorl);
        robot.Do([this] { Snap("vorl-new-configuration"); });
        robot.Click(TBy::Name("btnSave"), vorl);
        robot.ChooseMenu(vorl, "&Library|&Select");
        robot.OnNextModal([&](win::HWND box) {
            out.Refused = TRobot::ChildText(box, "Message");
            Snap("vorl-apply-refused");
        });
        robot.AnswerNextModal(TBy::Name("OK"));
        Run(robot);
    }
    out.KeyKeptWhileRefused = mapFile() == before;
    Account("Vorl made the configuration " + aliasName +
            " from the IDE's library key; Apply while the IDE runs: " + out.Refused);

    // The IDE is shut down between the two Apply attempts: the first runs while the IDE is up and
    // the second after it has closed.
    FIde->Shutdown();
    {
        TRobot robot;
        robot.ChooseMenu(vorl, "&Library|&Select");
        robot.OnNextModal([&](win::HWND box) {
            out.Applied = TRobot::ChildText(box, "Message");
            Snap("vorl-applied");
        });
        robot.AnswerNextModal(TBy::Name("OK"));
        Run(robot);
    }
    std::string applied = out.Applied;
    // Line breaks in the message become spaces so that the account stays on one line.
    for (char& c : applied)
        if (c == '\n' || c == '\r') c = ' ';
    Account("the IDE closed; Apply: " + applied + " the IDE's map file level is now " + mapFile());
    return out;
}

} // namespace tour
