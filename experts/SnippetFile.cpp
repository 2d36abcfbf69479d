#include "experts/SnippetFile.h"

#include "rtl/Files.h"
#include "rtl/LineSplitter.h"
#include "rtl/LockedFile.h"
#include "rtl/Paths.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <tuple>

namespace experts {

namespace {

// A header's name and description as the file format reads them: "[name | description]", or
// "[name]" with no description.
std::pair<std::string, std::string> ReadHeader(const std::string& Line) {
    const auto separator = Line.find(" | ");
    if (separator != std::string::npos) {
        const std::size_t from = separator + 3;
        return {Line.substr(1, separator - 1),
                Line.size() > from ? Line.substr(from, Line.size() - from - 1) : std::string()};
    }
    return {Line.size() >= 2 ? Line.substr(1, Line.size() - 2) : std::string(), std::string()};
}

// The header of an entry written anew: the form that reads back as the same name and
// description ("[x |]" stays itself rather than turning into "[x | | ]").
std::string WriteHeader(const std::string& Name, const std::string& Description) {
    const std::string name = rtl::TrimRight(Name), description = rtl::TrimRight(Description);
    const std::string full = "[" + name + " | " + description + "]";
    if (description.empty() && ReadHeader(full) != std::pair(name, description)) {
        const std::string bare = "[" + name + "]";
        if (ReadHeader(bare) == std::pair(name, description)) return bare;
    }
    return full;
}

bool EndsWithBreak(const std::string& Text) { return !Text.empty() && (Text.back() == '\n' || Text.back() == '\r'); }

} // namespace

namespace {

// The entries of a template file's text, each with its bytes as read, and the text before them.
void Parse(const std::string& Data, std::vector<std::unique_ptr<TCodeFrag>>& Snippets, std::string& Preamble) {
    Snippets.clear();
    Preamble.clear();
    bool headerSeen = false;
    std::string name, description, code, raw;
    auto finish = [&] {
        if (!headerSeen) {
            Preamble = raw;
            return;
        }
        auto frag = std::make_unique<TCodeFrag>();
        frag->Name = name;
        frag->Description = description;
        frag->Code = code;
        frag->Raw = raw;
        frag->ReadName = name;
        frag->ReadDescription = description;
        frag->ReadCode = code;
        Snippets.push_back(std::move(frag));
    };
    // Each line keeps its own break in the entry's text as read.
    rtl::TLineSplitter lines(Data);
    for (std::string_view view; lines.Next(view);) {
        const std::string line(view);
        const std::string whole = line + std::string(lines.Break());
        if (line.empty() || line[0] != '[') {
            code += line + "\r\n";
            raw += whole;
            continue;
        }
        finish();
        std::tie(name, description) = ReadHeader(line);
        code.clear();
        raw = whole;
        headerSeen = true;
    }
    finish();
}

bool AsRead(const TCodeFrag& Frag) {
    return !Frag.Raw.empty() && Frag.Name == Frag.ReadName && Frag.Description == Frag.ReadDescription &&
           Frag.Code == Frag.ReadCode;
}

// The text of an entry written anew.
std::string EntryText(const TCodeFrag& Frag) {
    std::string text = WriteHeader(Frag.Name, Frag.Description) + "\r\n";
    const std::string code = rtl::TrimRight(Frag.Code);
    if (!code.empty()) text += code + "\r\n";
    return text;
}

} // namespace

void TSnippetFile::Load(const std::string& FileName) {
    std::string data;
    {
        rtl::TFileStream file(FileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
        data.resize(static_cast<std::size_t>(std::max<std::int64_t>(file.Size(), 0)));
        file.ReadBuffer(data.data(), static_cast<std::int64_t>(data.size()));
    }
    std::vector<std::unique_ptr<TCodeFrag>> snippets;
    std::string preamble;
    Parse(data, snippets, preamble);
    FSnippets = std::move(snippets);
    FPreamble = std::move(preamble);
    FTaken.clear();
}

void TSnippetFile::Save(const std::string& FileName) {
    // Held from the reading to the replacing, so that two windows saving at once each start
    // from the other's result.
    const std::string host = rtl::HostPath(FileName);
    const bool existed = rtl::FileExists(FileName);
    rtl::TLockedFile lock(host);
    std::string data;
    const bool read = existed && (lock.Locked() ? lock.Read(data) : rtl::ReadWholeFile(host, data));

    // What the file holds now; without a file (or one that cannot be read), what this holds.
    std::vector<std::unique_ptr<TCodeFrag>> disk;
    std::string preamble = FPreamble;
    if (read) Parse(data, disk, preamble);

    // Each entry of the file is claimed by at most one entry here, by the bytes it was read as.
    struct TPlace {
        TCodeFrag* Owner = nullptr; // the entry here it was read as
        bool Removed = false;
    };
    std::vector<TPlace> places(disk.size());
    auto claim = [&](const std::string& raw) -> int {
        for (std::size_t i = 0; i < disk.size(); ++i)
            if (!places[i].Owner && !places[i].Removed && disk[i]->Raw == raw) return static_cast<int>(i);
        return -1;
    };
    std::vector<TCodeFrag*> appended;
    for (const auto& frag : FSnippets) {
        if (!read) {
            appended.push_back(frag.get());
            continue;
        }
        const int at = frag->Raw.empty() ? -1 : claim(frag->Raw);
        if (at >= 0)
            places[static_cast<std::size_t>(at)].Owner = frag.get();
        else if (!AsRead(*frag))
            appended.push_back(frag.get()); // new, or its entry is gone
    }
    if (read)
        for (const auto& taken : FTaken)
            if (int at = claim(taken.second); at >= 0) places[static_cast<std::size_t>(at)].Removed = true;

    // The new list, each entry with the bytes it is written as.
    struct TWritten {
        TCodeFrag* Frag;                   // an entry of this side
        std::unique_ptr<TCodeFrag> Theirs; // or one read from the file
        std::string Text;
    };
    std::vector<TWritten> written;
    for (std::size_t i = 0; i < disk.size(); ++i) {
        if (places[i].Removed) continue;
        TCodeFrag* owner = places[i].Owner;
        if (!owner)
            written.push_back({nullptr, std::move(disk[i]), std::string()});
        else
            written.push_back({owner, nullptr, AsRead(*owner) ? disk[i]->Raw : EntryText(*owner)});
    }
    for (TCodeFrag* frag : appended) written.push_back({frag, nullptr, AsRead(*frag) ? frag->Raw : EntryText(*frag)});

    std::string preambleWritten = preamble;
    std::string* last = &preambleWritten;
    std::string text = preamble;
    for (TWritten& w : written) {
        if (w.Theirs) w.Text = w.Theirs->Raw;
        // An entry starts on a line of its own: the break goes with what stands before it.
        if (!last->empty() && !EndsWithBreak(*last)) {
            *last += "\r\n";
            text += "\r\n";
        }
        text += w.Text;
        last = &w.Text;
    }
    rtl::WriteFileAtomic(FileName, text);

    // This now holds what the file holds.
    std::vector<std::unique_ptr<TCodeFrag>> kept;
    std::vector<std::unique_ptr<TCodeFrag>> mine;
    mine.swap(FSnippets);
    auto take = [&](TCodeFrag* frag) {
        for (auto& p : mine)
            if (p.get() == frag) return std::move(p);
        return std::unique_ptr<TCodeFrag>();
    };
    for (TWritten& w : written) {
        std::unique_ptr<TCodeFrag> frag = w.Theirs ? std::move(w.Theirs) : take(w.Frag);
        frag->Raw = w.Text;
        frag->ReadName = frag->Name;
        frag->ReadDescription = frag->Description;
        frag->ReadCode = frag->Code;
        kept.push_back(std::move(frag));
    }
    FSnippets = std::move(kept);
    FPreamble = preambleWritten;
    FTaken.clear();
}

void TSnippetFile::Clear() {
    FSnippets.clear();
    FPreamble.clear();
    FTaken.clear();
}

TCodeFrag* TSnippetFile::Add(std::string Name) {
    auto frag = std::make_unique<TCodeFrag>();
    frag->Name = std::move(Name);
    FSnippets.push_back(std::move(frag));
    return FSnippets.back().get();
}

std::pair<std::unique_ptr<TCodeFrag>, std::size_t> TSnippetFile::Take(const TCodeFrag* Frag) {
    auto it = std::find_if(FSnippets.begin(), FSnippets.end(), [Frag](const auto& p) { return p.get() == Frag; });
    if (it == FSnippets.end()) return {nullptr, FSnippets.size()};
    const std::size_t place = static_cast<std::size_t>(it - FSnippets.begin());
    std::unique_ptr<TCodeFrag> taken = std::move(*it);
    FSnippets.erase(it);
    if (!taken->Raw.empty()) FTaken.emplace_back(taken.get(), taken->Raw);
    return {std::move(taken), place};
}

void TSnippetFile::PutBack(std::unique_ptr<TCodeFrag> Frag, std::size_t Place) {
    if (!Frag) return;
    std::erase_if(FTaken, [&](const auto& t) { return t.first == Frag.get(); });
    FSnippets.insert(FSnippets.begin() + static_cast<std::ptrdiff_t>(std::min(Place, FSnippets.size())),
                     std::move(Frag));
}

} // namespace experts
