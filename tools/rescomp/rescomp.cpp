// rescomp: turns a module's resource list into a C++ source holding the resources and a table
// that registers itself for the module it is compiled into.
//   rescomp <list file> <output .cpp> <anchor symbol>
// The list format is described in platform/rtl/Resources.h. A depfile <output>.d names the
// files the list uses.
#include "rtl/BinaryObjects.h"
#include "rtl/Exceptions.h"
#include "rtl/FormFiles.h"
#include "rtl/Streams.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Type numbers written as the first field of each generated entry; zero is left free so ParseList
// can use it to mean an unknown kind.
constexpr unsigned RT_CURSOR = 1, RT_BITMAP = 2, RT_ICON = 3, RT_STRING = 6, RT_RCDATA = 10, RT_VERSION = 16;

// Within its Type an entry is named either by a non-empty upper-cased Name or, when Name is empty,
// by Id in 0..65535; Data is the raw bytes emitted as an array.
struct Resource {
    unsigned Type;
    std::string Name; // capitals; empty for an id
    unsigned Id = 0;
    std::string Data;
};

// Errors about one list line; ParseList catches them and rethrows them as runtime_error prefixed
// with the list path and line number.
struct ListError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Upper-cases ASCII letters only, so cp1252 letters keep their case and names compare
// case-insensitively only for ASCII.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// cp1252 bytes 0x80-0x9F by code point; the rest of Latin-1 maps to itself.
int Cp1252Of(std::uint32_t cp) {
    static const std::map<std::uint32_t, int> high = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87},
        {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91},
        {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98},
        {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
    // Code points below 0x80 and from 0xA0 to 0xFF are their own byte, so U+00E9 gives 0xE9;
    // anything else must be in the table, else -1, which ReadQuoted reports as an error.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
    auto it = high.find(cp);
    return it == high.end() ? -1 : it->second;
}

// Quoted UTF-8 text with escapes -> cp1252 bytes. `at` points just past the opening quote.
std::string ReadQuoted(const std::string& line, std::size_t& at) {
    // out collects cp1252 bytes, while `at` is advanced by reference so the caller knows where the
    // closing quote ended.
    std::string out;
    while (true) {
        if (at >= line.size()) throw ListError("unterminated text");
        unsigned char c = static_cast<unsigned char>(line[at]);
        if (c == '"') {
            ++at;
            return out;
        }
        // Escapes add single bytes without passing through Cp1252Of, so \x can put any byte, zero
        // included, into the text.
        if (c == '\\') {
            if (++at >= line.size()) throw ListError("unterminated text");
            char e = line[at++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'x': {
                // Fewer than two characters left after the x fails here, e.g. "\x4 at the end of a
                // line.
                if (at + 2 > line.size()) throw ListError("\\x needs two hex digits");
                std::string hex = line.substr(at, 2);
                if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                    throw ListError("\\x needs two hex digits");
                // stoi cannot throw here because both characters were checked as hex digits.
                out += char(std::stoi(hex, nullptr, 16));
                at += 2;
                break;
            }
            default: throw ListError(std::string("unknown escape \\") + e);
            }
            continue;
        }
        std::uint32_t cp = c;
        // extra is the count of continuation bytes implied by the lead byte: 0xC3 gives 1, 0xE2
        // gives 2, and a stray continuation byte such as 0xA9 gives -1.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // The last continuation byte sits at at + extra, so that index must lie inside the line.
        if (extra < 0 || at + std::size_t(extra) >= line.size()) throw ListError("text is not UTF-8");
        // Keeps the lead byte's payload bits: the mask is 0x1F for one extra byte, 0x0F for two
        // and 0x07 for three.
        if (extra) cp = c & (0x3F >> extra);
        for (int i = 1; i <= extra; ++i) {
            unsigned char cc = static_cast<unsigned char>(line[at + std::size_t(i)]);
            if ((cc & 0xC0) != 0x80) throw ListError("text is not UTF-8");
            // Worked: C3 A9 gives 0x03 from the lead byte, then (0x03 << 6) | 0x29 = 0xE9.
            cp = cp << 6 | (cc & 0x3F);
        }
        at += std::size_t(extra) + 1;
        int b = Cp1252Of(cp);
        if (b < 0) throw ListError("character U+" + std::to_string(cp) + " is not in the ANSI code page");
        out += char(b);
    }
}

// Reads in binary mode so line ends and other bytes reach the resource unchanged.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ListError("cannot read file " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Checks headers for bitmaps, cursors and icons only; other types pass untouched. u16 reads
// little-endian, and each size test comes first so the || stops before any read out of range.
void CheckFormat(unsigned type, const std::string& data, const std::string& file) {
    auto u16 = [&](std::size_t at) {
        return unsigned(static_cast<unsigned char>(data[at])) | unsigned(static_cast<unsigned char>(data[at + 1])) << 8;
    };
    if (type == RT_BITMAP && (data.size() < 26 || data[0] != 'B' || data[1] != 'M'))
        throw ListError(file + " is not a .bmp file");
    // Cursors and icons share one header layout: zero at offset 0, 2 for a cursor or 1 for an icon
    // at offset 2, and a nonzero count at offset 4.
    if (type == RT_CURSOR && (data.size() < 22 || u16(0) != 0 || u16(2) != 2 || u16(4) == 0))
        throw ListError(file + " is not a .cur file");
    if (type == RT_ICON && (data.size() < 22 || u16(0) != 0 || u16(2) != 1 || u16(4) == 0))
        throw ListError(file + " is not a .ico file");
}

// Drops only a CR directly followed by LF, so "a\r\nb" and "a\nb" compare equal while a lone CR is
// kept.
std::string Unix(std::string s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
    return out;
}

// A text form file as the bare binary stream the class library reads. The file must be the text
// the stream converts back to (line ends aside), so that what a form writes can be held against
// it; its object's class is the resource's name.
std::string CompileForm(const std::string& text, const std::string& file, const std::string& name) {
    // in holds the source text, binary the compiled stream that is returned, and back the text
    // converted back for comparison.
    rtl::TMemoryStream in, binary, back;
    in.Write(text.data(), std::int64_t(text.size()));
    in.SetPosition(0);
    try {
        rtl::ObjectTextToBinary(in, binary);
        binary.SetPosition(0);
        rtl::ObjectBinaryToText(binary, back);
    } catch (const rtl::Exception& e) {
        throw ListError(file + ": " + e.Message());
    }
    std::string canonical(static_cast<const char*>(back.Memory()), std::size_t(back.Size()));
    const std::string have = Unix(text), want = Unix(canonical);
    if (have != want) {
        std::size_t at = 0;
        while (at < have.size() && at < want.size() && have[at] == want[at]) ++at;
        int line = 1;
        for (std::size_t i = 0; i < at; ++i) line += have[i] == '\n';
        std::size_t end = want.find('\n', at);
        // Searches back from at - 1 for the newline ending the previous line; at 0 the search
        // could match a newline at position 0, so the next line forces begin to 0.
        std::size_t begin = want.rfind('\n', at ? at - 1 : 0);
        begin = begin == std::string::npos || at == 0 ? 0 : begin + 1;
        throw ListError(file + ":" + std::to_string(line) + ": not as the form converts back; expected \"" +
                        want.substr(begin, end == std::string::npos ? std::string::npos : end - begin) + "\"");
    }
    binary.SetPosition(0);
    // Only the root object's header is read after the signature, to compare its class name with
    // the resource name.
    rtl::TBinaryObjectReader reader(binary);
    int flags = 0;
    std::int64_t childPos = 0;
    std::string className, objectName;
    reader.ReadSignature();
    reader.ReadObjectHeader(flags, childPos, className, objectName);
    if (Upper(className) != Upper(name))
        throw ListError(file + " holds a form of class " + className + ", not " + name);
    // The resource is the binary stream; the text is used only for the check above.
    return std::string(static_cast<const char*>(binary.Memory()), std::size_t(binary.Size()));
}

// Strips spaces, tabs and CR at both ends, so list files with CRLF line ends parse like LF ones.
std::string Trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Version values stay apart from Resources until the list is read, then become one RT_VERSION
// resource; Files feeds the depfile.
struct Parsed {
    std::vector<Resource> Resources;
    std::vector<std::pair<std::string, std::string>> Version; // in list order
    std::vector<std::string> Files;
};

Parsed ParseList(const std::string& listPath) {
    std::ifstream in(listPath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read resource list " + listPath);
    // Keeps the trailing slash, so "res/app.lst" gives "res/"; with no slash npos + 1 wraps to 0
    // and folder is empty.
    std::string folder = listPath.substr(0, listPath.find_last_of('/') + 1);
    Parsed parsed;
    // Maps a type and a name-or-"#id" key to the first line it appeared on, for duplicate reports.
    std::map<std::pair<unsigned, std::string>, int> seen;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        try {
            std::string t = Trim(line);
            if (t.empty() || t[0] == '#') continue;
            std::istringstream words(t);
            std::string kind, name;
            words >> kind >> name;
            // rest is cut from t rather than read word by word, so quoted text keeps its inner
            // spaces.
            std::size_t at = t.find(name, kind.size()) + name.size();
            std::string rest = Trim(t.substr(at));
            // A line needs three parts; "ICON MAIN" alone fails here.
            if (name.empty() || rest.empty()) throw ListError("expected: TYPE NAME file-or-\"text\"");

            const std::string k = Upper(kind);
            const bool inline_ = rest[0] == '"';
            const bool form = k == "FORM";
            // FORM is stored as RCDATA; the kind only changes how the file is read.
            unsigned type = form             ? RT_RCDATA
                            : k == "BITMAP"  ? RT_BITMAP
                            : k == "CURSOR"  ? RT_CURSOR
                            : k == "ICON"    ? RT_ICON
                            : k == "RCDATA"  ? RT_RCDATA
                            : k == "STRING"  ? RT_STRING
                            : k == "VERSION" ? RT_VERSION
                                             : 0;
            if (!type) throw ListError("unknown resource type " + kind);
            if (type == RT_VERSION && !inline_) throw ListError("a version value is quoted text");
            if ((type == RT_BITMAP || type == RT_CURSOR || type == RT_ICON || form) && inline_)
                throw ListError(kind + " resources are files");

            std::string data;
            if (inline_) {
                // q starts just past the first quote after the name and ReadQuoted leaves it past
                // the closing one.
                std::size_t q = t.find('"', at) + 1;
                data = ReadQuoted(t, q);
                if (!Trim(t.substr(q)).empty()) throw ListError("text after the closing quote");
            } else {
                // Names starting with '/' are used as given, others resolve against the list's
                // folder; errors name the file as written in the list.
                std::string file = rest[0] == '/' ? rest : folder + rest;
                data = ReadFileBytes(file);
                CheckFormat(type, data, rest);
                if (form) data = CompileForm(data, rest, name);
                parsed.Files.push_back(file);
            }

            // Version values become key and value pairs; a key repeated with any ASCII case is
            // rejected.
            if (type == RT_VERSION) {
                // A zero byte is refused because the block below ends each key and value with one.
                if (data.find('\0') != std::string::npos) throw ListError("a version value holds no zero byte");
                for (const auto& [key, value] : parsed.Version)
                    if (Upper(key) == Upper(name)) throw ListError("version value " + name + " given twice");
                parsed.Version.emplace_back(name, data);
                continue;
            }

            Resource r{type, {}, 0, std::move(data)};
            // All-digit names are ids, and STRING requires one. "0042" gives 42; "65536" fails,
            // and "123456" fails on its length before stoul could overflow.
            if (name.find_first_not_of("0123456789") == std::string::npos) {
                if (name.size() > 5 || std::stoul(name) > 65535) throw ListError("id " + name + " is above 65535");
                r.Id = unsigned(std::stoul(name));
            } else if (type == RT_STRING) {
                throw ListError("a string's name is its number");
            } else {
                r.Name = Upper(name);
            }
            // Ids are keyed as "#" plus the number, e.g. id 7 as "#7", and names by their
            // upper-case form, so Icon and ICON count as the same.
            auto key = std::make_pair(type, r.Name.empty() ? "#" + std::to_string(r.Id) : r.Name);
            if (seen.count(key))
                throw ListError(kind + " " + name + " given twice (first on line " + std::to_string(seen[key]) + ")");
            seen[key] = lineNo;
            parsed.Resources.push_back(std::move(r));
        } catch (const ListError& e) {
            throw std::runtime_error(listPath + ":" + std::to_string(lineNo) + ": " + e.what());
        }
    }
    if (!parsed.Version.empty()) {
        // The block is a four-byte tag, a four-byte total length, four bytes per the existing
        // comment, zero-ended key and value pairs, and a final zero.
        std::string block = "SVB1";
        block.append(4, '\0');
        block += std::string("\x09\x04\xE4\x04", 4); // language 0x0409, code page 0x04E4
        for (const auto& [key, value] : parsed.Version) {
            block += key;
            block += '\0';
            block += value;
            block += '\0';
        }
        block += '\0';
        // Stores the whole block size, tag and length field included, little-endian: a 40-byte
        // block gets 28 00 00 00.
        for (int i = 0; i < 4; ++i) block[4 + std::size_t(i)] = char((block.size() >> (8 * i)) & 0xFF);
        // The version block is always id 1 and comes after every other resource.
        parsed.Resources.push_back({RT_VERSION, {}, 1, std::move(block)});
    }
    return parsed;
}

// Only quote and backslash are escaped; names come from whitespace-separated words, so they hold
// no spaces or line breaks.
std::string CQuoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Emits one kData array per resource, then kEntries in the same order, then the table, its
// registration object and the exported anchor pointer.
std::string Generate(const Parsed& parsed, const std::string& listPath, const std::string& anchor) {
    std::ostringstream o;
    o << "// Resources of " << listPath << ", made by rescomp.\n"
      << "#include \"rtl/Resources.h\"\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < parsed.Resources.size(); ++i) {
        const std::string& d = parsed.Resources[i].Data;
        // One zero byte more than the data, so that an empty resource is a legal array and text ends in a zero.
        o << "const unsigned char kData" << i << "[] = {";
        // j runs up to d.size() inclusive to write the extra zero, sixteen bytes per line.
        for (std::size_t j = 0; j <= d.size(); ++j) {
            if (j % 16 == 0) o << "\n    ";
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02x,", j < d.size() ? unsigned(static_cast<unsigned char>(d[j])) : 0u);
            o << buf;
        }
        o << "\n};\n";
    }
    o << "\nconst rtl::TResourceEntry kEntries[] = {\n";
    for (std::size_t i = 0; i < parsed.Resources.size(); ++i) {
        const Resource& r = parsed.Resources[i];
        o << "    {" << r.Type << ", " << (r.Name.empty() ? "nullptr" : CQuoted(r.Name)) << ", " << r.Id << ", kData"
          << i << ", " << r.Data.size() << "},\n";
    }
    // An empty list still gets one all-zero entry so the array is not zero-length, while the
    // table's count stays 0.
    if (parsed.Resources.empty()) o << "    {0, nullptr, 0, nullptr, 0},\n";
    o << "};\n\nconst rtl::TResourceTable kTable = {kEntries, " << parsed.Resources.size() << "};\n"
      << "const rtl::TResourceRegistration kRegistration(&kTable);\n\n} // namespace\n\n"
      << "// Named so that a static library's table is linked into the module that uses the library.\n"
      << "extern \"C\" const void* const " << anchor << " = &kTable;\n";
    return o.str();
}

// Depfile escaping: a backslash goes before a space or '#', and '$' is doubled.
std::string DepEscape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

// Through a temporary file, so that a failed run leaves no half-written source behind.
void WriteWhole(const std::string& path, const std::string& text) {
    // The temporary file sits beside the target so the rename stays in one folder.
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        out << text;
        // Leaving this scope closes the stream before the rename.
        if (!out.flush()) throw std::runtime_error("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 for wrong usage, 1 for any failure below, 0 on success.
    if (argc != 4) {
        std::cerr << "usage: rescomp <resource list> <output .cpp> <anchor symbol>\n";
        return 2;
    }
    try {
        const std::string listPath = argv[1], outPath = argv[2], anchor = argv[3];
        Parsed parsed = ParseList(listPath);
        WriteWhole(outPath, Generate(parsed, listPath, anchor));
        // The depfile lists the list itself, then every file a line read, in list order.
        std::string dep = DepEscape(outPath) + ": " + DepEscape(listPath);
        for (const std::string& f : parsed.Files) dep += " " + DepEscape(f);
        WriteWhole(outPath + ".d", dep + "\n");
    } catch (const std::exception& e) {
        std::cerr << "rescomp: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
