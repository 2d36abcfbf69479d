// The words a check of strings or of comments must offer from a Pascal text, found by a plain
// reading of the text apart from the filter and its colouring: where strings and comments lie is
// read on the text as it stands, the words are cut from its OEM form. Header only.
#pragma once

#include "spellengine/DCTFile.h"
#include "spellengine/WordBuffers.h"

#include "rtl/CodePages.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace filter_oracle {

struct TWord {
    std::int32_t Para = 0;
    std::string Word; // OEM, accelerator mark taken out
};

// Mode 0 strings, 1 comments.
inline std::vector<TWord> Words(const std::vector<std::string>& Paras, int Mode) {
    spellengine::TCharSet chars = spellengine::WordChars();
    chars.set('&');
    if (Mode == 0) chars.reset('\'');
    auto isIdent = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    };
    std::vector<TWord> out;
    bool brace = false, paren = false;
    for (std::size_t n = 0; n < Paras.size(); ++n) {
        const std::string& text = Paras[n];
        const std::string oem = rtl::AnsiToOem(text);
        std::vector<bool> in(text.size(), false);
        bool string = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            if (brace) {
                in[i] = Mode == 1;
                if (c == '}') brace = false;
            } else if (paren) {
                in[i] = Mode == 1;
                if (c == '*' && next == ')') {
                    in[i + 1] = Mode == 1;
                    paren = false;
                    ++i;
                }
            } else if (string) {
                if (c == '\'')
                    string = false;
                else
                    in[i] = Mode == 0;
            } else if (c == '\'') {
                string = true;
            } else if (c == '{') {
                in[i] = Mode == 1;
                brace = true;
            } else if (c == '(' && next == '*') {
                in[i] = in[i + 1] = Mode == 1;
                paren = true;
                ++i;
            } else if (c == '/' && next == '/') {
                for (std::size_t k = i; k < text.size(); ++k) in[k] = Mode == 1;
                break;
            } else if (isIdent(c)) {
                while (i + 1 < text.size() && isIdent(text[i + 1])) ++i;
            }
        }
        for (std::size_t i = 0; i < oem.size();) {
            if (!in[i] || !chars[static_cast<unsigned char>(oem[i])]) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < oem.size() && chars[static_cast<unsigned char>(oem[end])]) ++end;
            std::string word = oem.substr(i, end - i);
            i = end;
            // A run too long for a word is passed over.
            if (word.size() >= spellengine::MaxWordLength) continue;
            const auto amp = word.find('&');
            if (word.size() >= 2 && amp != std::string::npos) {
                if (amp + 1 < word.size() && word[amp + 1] == '&') continue;
                if (amp + 1 == word.size()) {
                    // The mark at the end stays in the text and is met again as a word of its own.
                    word.pop_back();
                    --i;
                } else {
                    word.erase(amp, 1);
                }
            }
            out.push_back({static_cast<std::int32_t>(n + 1), word});
        }
    }
    return out;
}

// The text's lines, as the editor holds them (CR LF, LF or CR end a line).
inline std::vector<std::string> Lines(std::string_view Text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '\r' || Text[i] == '\n') {
            if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += Text[i];
        }
    }
    return lines;
}

} // namespace filter_oracle

namespace filter_oracle {

// Units as real projects hold them: typographic quotes, reserved words in comments, records in
// classes, TABs, long strings, closers of the other kind inside comments, accelerator marks,
// directives, control characters between string pieces, accented letters.
struct TUnitText {
    const char* Name;
    const char* Text;
};

inline const TUnitText RealUnits[] = {
    {"Main.pas", "unit Main;\r\n"
                 "\r\n"
                 "{ The main form of the invoise tool. It holds the begin and end of every\r\n"
                 "  record the user edits; see TInvoice below (* not a nested comment *) }\r\n"
                 "\r\n"
                 "interface\r\n"
                 "\r\n"
                 "uses\r\n"
                 "  Windows, SysUtils, Forms, Dialogs;\r\n"
                 "\r\n"
                 "type\r\n"
                 "  TMainForm = class(TForm)\r\n"
                 "  private\r\n"
                 "    FItems: record\t{ a record inside a class }\r\n"
                 "      Count:\tInteger;\t// how many itmes\r\n"
                 "      Total: Currency; (* the sum, end of record *)\r\n"
                 "    end;\r\n"
                 "  public\r\n"
                 "    procedure ShowTotal;\r\n"
                 "  end;\r\n"
                 "\r\n"
                 "implementation\r\n"
                 "\r\n"
                 "{$R *.DFM}\r\n"
                 "\r\n"
                 "procedure TMainForm.ShowTotal;\r\n"
                 "var\r\n"
                 "  Recieve: Integer;\r\n"
                 "begin\r\n"
                 "  // Don\x92t show an empty total: the user can\x92t do anything with it\r\n"
                 "  if FItems.Count = 0 then\r\n"
                 "    ShowMessage('Don\x92t recieve an empty invoise');\r\n"
                 "  Recieve := FItems.Count;\r\n"
                 "  MessageDlg('The total of ' + inttostr(Recieve) + ' itmes is ' +\r\n"
                 "    CurrToStr(FItems.Total), mtInformation, [mbOK], 0);\r\n"
                 "  MessageDlg('\x91Quoted\x92 words and \xB4"
                 "accents\xB4 of K\xF8"
                 "benhavn and M\xFCnchen', mtError, [mbOK], 0);\r\n"
                 "  Caption := 'It''s the \x93main\x94 form: caf\xE9 cr\xE8me'#13#10'Second lyne';\r\n"
                 "end;\r\n"
                 "\r\n"
                 "end.\r\n"},
    {"Tools.pas",
     "unit Tools;\r\n"
     "\r\n"
     "interface\r\n"
     "\r\n"
     "(* Helpers for the whole projekt. A brace at the end of this line }\r\n"
     "   does not end the comment, nor does a string 'like this' in it.\r\n"
     "   procedure and function are words here, not code *)\r\n"
     "\r\n"
     "function Greeting(const Name: string): string;\r\n"
     "\r\n"
     "implementation\r\n"
     "\r\n"
     "{$I Tools.inc}\r\n"
     "{ Neither does the other closer *)\r\n"
     "  end a brace comment; this line is still a coment }\r\n"
     "\r\n"
     "const\r\n"
     "  Menus: array[0..2] of string = ('E&xit', 'Save && Close', '&File');\r\n"
     "  Hint = 'A hint long enough to be broken in two when it is written by the form writer, with an explanasion';\r\n"
     "  Path = 'C:\\Program Files\\Tools\\tools.ini'; {$IFDEF DEBUG} // debug onlly\r\n"
     "  Key = 'ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ0123'; {$ENDIF}\r\n"
     "\r\n"
     "function Greeting(const Name: string): string;\r\n"
     "begin\r\n"
     "  {\tTABs\tin a comment }\r\n"
     "  Result := 'Hello, '#9 + Name + '! Welcom back'; // (* not opened\r\n"
     "  if Result = '' then Result := '''';\r\n"
     "end;\r\n"
     "\r\n"
     "end.\r\n"},
    {"Tools.inc", "{ Shared definitionz; the unit's own words }\r\n"
                  "const\r\n"
                  "  Version = 'Verzion 2.0 of the tools';\r\n"},
};

} // namespace filter_oracle
