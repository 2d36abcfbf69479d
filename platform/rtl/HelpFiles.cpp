// The help file format: see HelpFiles.h.
#include "rtl/HelpFiles.h"

#include "rtl/SysUtils.h"

#include <algorithm>
#include <charconv>

namespace rtl {

namespace {

// A paragraph as the first pass of Parse collects it: its kind, its text with the link and bold
// markup still in it, and the number of its first line, so that ParseRuns can report a bad link or
// bold run at that line.
struct TRawParagraph {
    THelpParagraph::TKind Kind;
    std::string Text;
    int Line;
};

// Each CR LF, lone LF or lone CR ends one line. A final break adds no empty line after it, but two
// breaks in a row give an empty line: "a\r\nb\rc\n" gives "a", "b" and "c", while "a\n\nb" gives
// "a", "", "b". The views point into text, so text must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // Skips the LF of a CR LF pair, so that the pair counts as one break and not as a line end
        // followed by an empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// "@word rest": the word and the rest without its surrounding blanks.
std::pair<std::string_view, std::string> Directive(std::string_view line) {
    std::size_t end = line.find_first_of(" \t");
    // With no blank in the line, all of it after the '@' is the word and the rest is empty:
    // "@help" gives the word "help" and no rest, which Parse rejects as a title line.
    if (end == std::string_view::npos) return {line.substr(1), {}};
    return {line.substr(1, end - 1), Trim(line.substr(end))};
}

// Scans left to right and gathers plain characters, flushing them as one Text or Bold run whenever
// a "**" toggles bold or a link begins. Links are looked up in file, so every topic must already
// be in it. Example: "a **b** [[x]]" gives Text "a ", Bold "b", Text " " and a Link showing the
// title of topic x.
std::vector<THelpRun> ParseRuns(const std::string& text, int line, const THelpFile& file) {
    std::vector<THelpRun> runs;
    std::string plain;
    bool bold = false;
    auto flush = [&] {
        if (plain.empty()) return;
        runs.push_back({bold ? THelpRun::TKind::Bold : THelpRun::TKind::Text, plain, -1});
        plain.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "[[") == 0) {
            std::size_t end = text.find("]]", i + 2);
            if (end == std::string::npos) throw EHelpFileError(line, "a link without its closing ]]");
            std::string inner = text.substr(i + 2, end - i - 2);
            std::size_t bar = inner.find('|');
            // With no bar, substr(0, npos) takes the whole inside as the name. The name is trimmed
            // and matched without regard to case, but the shown text after the bar is kept as
            // written: "[[ Options |see]]" links to "Options" and shows "see".
            std::string name = Trim(inner.substr(0, bar));
            int target = file.FindName(name);
            if (target < 0) throw EHelpFileError(line, "a link to the topic \"" + name + "\", which is not there");
            std::string shown =
                bar == std::string::npos ? file.Topics()[std::size_t(target)].Title : inner.substr(bar + 1);
            // Catches "[[x|]]"; a link without a bar always has text, because Parse rejects a
            // topic with an empty title.
            if (shown.empty()) throw EHelpFileError(line, "a link without text");
            flush();
            runs.push_back({THelpRun::TKind::Link, shown, target});
            i = end + 2;
        } else if (text.compare(i, 2, "**") == 0) {
            flush();
            bold = !bold;
            i += 2;
        } else {
            plain += text[i++];
        }
    }
    // Bold is still on after the last character when the paragraph holds an odd number of "**".
    if (bold) throw EHelpFileError(line, "bold text without its closing **");
    flush();
    return runs;
}

} // namespace

// Works in two passes. The first pass turns lines into topics and raw paragraphs; raw[t] belongs
// to FTopics[t], because the two are appended together. The second pass turns each raw paragraph
// into runs once every topic name is known.
THelpFile THelpFile::Parse(std::string_view text) {
    THelpFile file;
    std::vector<std::vector<TRawParagraph>> raw;
    bool titled = false;
    TRawParagraph* open = nullptr; // the paragraph that further text lines continue
    int lineNo = 0;
    for (std::string_view line : SplitLines(text)) {
        ++lineNo;
        // A line is a comment only when '#' is its very first character; " #x" is text.
        if (!line.empty() && line[0] == '#') continue;
        std::string trimmed = TrimRight(line);
        if (!titled) {
            // Blank lines before the title line are skipped. The first other line must be "@help"
            // followed by a title, starting in the first column: an indented "@help" fails,
            // because trimmed keeps its leading blanks.
            if (Trim(trimmed).empty()) continue;
            auto [word, rest] = trimmed[0] == '@' ? Directive(trimmed) : std::pair<std::string_view, std::string>{};
            if (word != "help" || rest.empty()) throw EHelpFileError(0, "not a help file");
            file.FTitle = rest;
            titled = true;
            continue;
        }
        // A line of blanks only is empty after TrimRight, and so it also ends the open paragraph.
        if (trimmed.empty()) {
            open = nullptr;
            continue;
        }
        if (trimmed[0] == '@') {
            open = nullptr;
            auto [word, rest] = Directive(trimmed);
            if (word == "topic") {
                // rest comes trimmed from Directive. "options  Options" gives the name "options"
                // and, after trimming, the title "Options".
                std::size_t blank = rest.find_first_of(" \t");
                std::string name = rest.substr(0, blank);
                std::string title = blank == std::string::npos ? std::string() : Trim(rest.substr(blank));
                if (name.empty() || title.empty()) throw EHelpFileError(lineNo, "a topic needs a name and a title");
                // FindName compares without regard to case, so "Options" and "options" count as
                // the same topic.
                if (file.FindName(name) >= 0) throw EHelpFileError(lineNo, "the topic \"" + name + "\" is there twice");
                file.FTopics.push_back({name, title, {}, {}, {}});
                raw.emplace_back();
                continue;
            }
            // @context and @keywords apply to the topic opened last.
            if (file.FTopics.empty()) throw EHelpFileError(lineNo, "@" + std::string(word) + " before the first topic");
            THelpTopic& topic = file.FTopics.back();
            // Contexts are unsigned decimal numbers separated by blanks. from_chars rejects a
            // sign, trailing characters such as "3x", and values above 32 bits. Each value is
            // checked against every topic, including the current one's contexts given so far, so
            // "@context 3 3" fails on the second 3.
            if (word == "context") {
                std::string_view s = rest;
                while (!s.empty()) {
                    std::size_t end = s.find_first_of(" \t");
                    std::string_view number = s.substr(0, end);
                    std::uint32_t value = 0;
                    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
                    if (ec != std::errc() || ptr != number.data() + number.size())
                        throw EHelpFileError(lineNo, "\"" + std::string(number) + "\" is not a help context");
                    if (file.FindContext(value) >= 0)
                        throw EHelpFileError(lineNo, "the help context " + std::string(number) + " is given twice");
                    topic.Contexts.push_back(value);
                    s = end == std::string_view::npos ? std::string_view() : s.substr(end);
                    while (!s.empty() && (s[0] == ' ' || s[0] == '\t')) s.remove_prefix(1);
                }
            } else if (word == "keywords") {
                // Keywords are split at ';', trimmed, and empty ones dropped: "options; ; scope;"
                // gives "options" and "scope". A keyword repeated within one topic is kept twice.
                std::string_view s = rest;
                while (true) {
                    std::size_t end = s.find(';');
                    std::string keyword = Trim(s.substr(0, end));
                    if (!keyword.empty()) topic.Keywords.push_back(keyword);
                    if (end == std::string_view::npos) break;
                    s = s.substr(end + 1);
                }
            } else {
                throw EHelpFileError(lineNo, "unknown directive @" + std::string(word));
            }
            continue;
        }
        if (file.FTopics.empty()) throw EHelpFileError(lineNo, "text before the first topic");
        auto& paragraphs = raw.back();
        // rfind(x, 0) == 0 is a starts-with test. A bare "=" or "=x" is not a heading but body
        // text.
        if (trimmed.rfind("= ", 0) == 0) {
            paragraphs.push_back({THelpParagraph::TKind::Heading, Trim(trimmed.substr(2)), lineNo});
            open = nullptr;
        } else if (trimmed.rfind("- ", 0) == 0) {
            paragraphs.push_back({THelpParagraph::TKind::Item, Trim(trimmed.substr(2)), lineNo});
            open = &paragraphs.back();
        } else if (open && (open->Kind != THelpParagraph::TKind::Item || line[0] == ' ' || line[0] == '\t')) {
            open->Text += ' ';
            open->Text += Trim(trimmed);
        } else {
            paragraphs.push_back({THelpParagraph::TKind::Body, Trim(trimmed), lineNo});
            open = &paragraphs.back();
        }
    }
    if (!titled) throw EHelpFileError(0, "not a help file");
    if (file.FTopics.empty()) throw EHelpFileError(0, "a help file without topics");
    // Links are resolved once every topic is known: a topic may link to one further down.
    for (std::size_t t = 0; t < raw.size(); ++t)
        for (const TRawParagraph& p : raw[t])
            file.FTopics[t].Paragraphs.push_back({p.Kind, ParseRuns(p.Text, p.Line, file)});
    return file;
}

// Linear search, first match. Parse rejects a context given twice, so a parsed file has at most
// one topic per context.
int THelpFile::FindContext(std::uint32_t context) const {
    for (std::size_t i = 0; i < FTopics.size(); ++i)
        if (std::find(FTopics[i].Contexts.begin(), FTopics[i].Contexts.end(), context) != FTopics[i].Contexts.end())
            return int(i);
    return -1;
}

// Compared with SameText, without regard to case; the first matching topic wins.
int THelpFile::FindName(std::string_view name) const {
    for (std::size_t i = 0; i < FTopics.size(); ++i)
        if (SameText(FTopics[i].Name, name)) return int(i);
    return -1;
}

// Collects the keywords of every topic in file order. The stable sort keeps that order among
// keywords that differ only in case, so unique keeps the spelling from the earliest topic.
std::vector<std::string> THelpFile::Keywords() const {
    std::vector<std::string> all;
    for (const THelpTopic& t : FTopics) all.insert(all.end(), t.Keywords.begin(), t.Keywords.end());
    std::stable_sort(all.begin(), all.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    all.erase(std::unique(all.begin(), all.end(),
                          [](const std::string& a, const std::string& b) { return AnsiSameText(a, b); }),
              all.end());
    return all;
}

std::vector<int> THelpFile::TopicsOfKeyword(std::string_view keyword) const {
    std::vector<int> found;
    for (std::size_t i = 0; i < FTopics.size(); ++i)
        for (const std::string& k : FTopics[i].Keywords)
            if (AnsiSameText(k, keyword)) {
                // The break lists a topic once, even when it carries the keyword twice.
                found.push_back(int(i));
                break;
            }
    return found;
}

} // namespace rtl
