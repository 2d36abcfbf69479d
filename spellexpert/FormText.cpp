#include "spellexpert/FormText.h"

#include "spellexpert/Settings.h"

#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/FormFiles.h"
#include "rtl/Paths.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>

#include <sys/stat.h>

namespace spellexpert {

namespace {

// The name with the extension Ext; a name that has it already, in any case, keeps its spelling.
std::string WithExt(const std::string& FileName, std::string_view Ext) {
    return rtl::SameText(rtl::ExtractFileExt(FileName), Ext) ? FileName : rtl::ChangeFileExt(FileName, Ext);
}

std::string ReadBytes(const std::string& FileName) {
    rtl::TMemoryStream stream;
    stream.LoadFromFile(FileName);
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

std::string ResourceToText(const std::string& Bytes) {
    rtl::TStringStream input(Bytes), output;
    rtl::ObjectResourceToText(input, output, rtl::TStringBreaks::sbWhole);
    return output.DataString();
}

// Whether the text file holds the form as it stands, so that replacing it loses nothing: the
// same text, or a text that converts to the same form with nothing after it. Anything else,
// a copy edited and not put back included, is the user's.
bool HoldsForm(const std::string& TextName, const std::string& FormBytes, const std::string& FormText) {
    try {
        const std::string text = ReadBytes(TextName);
        if (text == FormText) return true;
        rtl::TStringStream input(text), output;
        rtl::ObjectTextToResource(input, output);
        const std::string rest = text.substr(static_cast<std::size_t>(input.Position()));
        return rest.find_first_not_of(" \t\r\n") == std::string::npos && output.DataString() == FormBytes;
    } catch (const std::exception&) {
        return false;
    }
}

constexpr const char* CopiesSection = "Text copies";

// FNV-1a over the bytes, with their count: enough to know the form a copy was made from.
std::string Fingerprint(std::string_view Bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : Bytes) h = (h ^ c) * 1099511628211ull;
    char out[40];
    std::snprintf(out, sizeof out, "%zu:%016llx", Bytes.size(), static_cast<unsigned long long>(h));
    return out;
}

// The note's key: the copy's full name, which may hold any character, made a plain word.
std::string CopyKey(const std::string& TextName) {
    const std::string print = Fingerprint(rtl::UpperCase(rtl::ExpandFileName(TextName)));
    return "Copy" + print.substr(print.find(':') + 1);
}

// Whether the settings file notes TextName as a copy the check had in hand for the form as it
// stands now.
bool CopyInHand(const std::string& TextName, const std::string& FormBytes) {
    try {
        const rtl::TIniFile ini(SettingsFileName);
        const std::string noted = ini.ReadString(CopiesSection, CopyKey(TextName), "");
        return !noted.empty() && noted == Fingerprint(FormBytes);
    } catch (const std::exception&) {
        return false;
    }
}

void Warn(const std::string& Text) { vcl::MessageDlg(Text, vcl::TMsgDlgType::mtWarning, vcl::mbOK, 0); }

} // namespace

std::optional<std::string> ReadFormBytes(const std::string& FileName) {
    try {
        return ReadBytes(FileName);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool IsRegularFile(const std::string& FileName) {
    // The name resolved as opening it would, then looked at alone: a search of its folder would
    // read every name there for each file of the project.
    struct stat st {};
    const std::string host = FileName.empty() ? std::string() : rtl::HostPath(FileName, &st);
    if (host.empty()) return false;
    // What resolving the name found serves unless it is a link, which is followed.
    if (st.st_mode == 0 || S_ISLNK(st.st_mode)) return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    return S_ISREG(st.st_mode);
}

bool IsFormFile(std::string_view FileName) { return rtl::SameText(rtl::ExtractFileExt(FileName), ".DFM"); }

int ConvertFormFile(std::string& FileName, std::string& OtherName, std::string* Error) {
    const bool toText = IsFormFile(FileName);
    const std::string form = WithExt(FileName, ".DFM");
    const std::string text = WithExt(FileName, ".TXT");
    FileName = toText ? form : text;
    OtherName = toText ? text : form;
    try {
        if (toText)
            rtl::ObjectResourceFileToTextFile(FileName, OtherName, rtl::TStringBreaks::sbWhole);
        else
            rtl::ObjectTextFileToResourceFile(FileName, OtherName);
        return 1;
    } catch (const std::exception& e) {
        if (Error) *Error = e.what();
        return 0;
    }
}

bool MakeFormText(const std::string& FileName, std::string& TextName) {
    TextName = WithExt(FileName, ".TXT");
    std::string bytes, text;
    try {
        bytes = ReadBytes(FileName);
        text = ResourceToText(bytes);
    } catch (const std::exception& e) {
        Warn("Form " + FileName + " skipped: it cannot be converted to text (" + e.what() + ").");
        return false;
    }
    if (rtl::FileExists(TextName) && !IsRegularFile(TextName)) {
        Warn("Form " + FileName + " skipped: " + TextName + " already exists and is not a regular file.");
        return false;
    }
    if (rtl::FileExists(TextName) && !HoldsForm(TextName, bytes, text) && !CopyInHand(TextName, bytes)) {
        Warn("Form " + FileName + " skipped: " + TextName + " already exists and is not its text copy.");
        return false;
    }
    try {
        rtl::WriteFileAtomic(TextName, text);
    } catch (const std::exception& e) {
        Warn("Form " + FileName + " skipped: " + TextName + " cannot be written (" + e.what() + ").");
        return false;
    }
    ForgetCopy(TextName);
    return true;
}

void NoteCopyInHand(const std::string& TextName, const std::string& FormBytes) {
    try {
        rtl::TIniFile ini(SettingsFileName);
        ini.WriteString(CopiesSection, CopyKey(TextName), Fingerprint(FormBytes));
    } catch (const std::exception&) {}
}

void ForgetCopy(const std::string& TextName) {
    try {
        rtl::TIniFile ini(SettingsFileName);
        const std::string key = CopyKey(TextName);
        if (!ini.ReadString(CopiesSection, key, "").empty()) ini.DeleteKey(CopiesSection, key);
    } catch (const std::exception&) {}
}

bool WriteFormBack(const std::string& FileName, const std::string& TextName) {
    if (!Settings().OverWrite &&
        vcl::MessageDlg(FileName + " already exists. Overwrite?", vcl::TMsgDlgType::mtConfirmation,
                        vcl::mbYes | vcl::mbNo, 0) != vcl::mrYes)
        return false;
    std::string text = TextName, form = FileName, error;
    if (ConvertFormFile(text, form, &error)) return true;
    vcl::MessageDlg(FileName + " could not be written (" + error + "); it is left as it was, the checked text is in " +
                        TextName + ".",
                    vcl::TMsgDlgType::mtError, vcl::mbOK, 0);
    return false;
}

} // namespace spellexpert
