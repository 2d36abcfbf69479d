/*
 * Tests the word buffers: how text is cut into words (letters, apostrophes, digits, OEM bytes up
 * to 165, markup), word positions, the 50-character limit and its message, long texts,
 * replacements that grow the text, and word counting. Cut drains a buffer through GetNextWord,
 * stopping at the first empty word. RecordMessages swaps in an engine message handler for its own
 * lifetime. TStringBuffer keeps its text in a std::string that ReplaceWord edits and then reloads
 * into the buffer's store.
 */
#include "spellengine/WordBuffers.h"

#include "spellengine/EngineMessages.h"

#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace spellengine;

namespace {

// One cut word, with the AllDigits flag the buffer gave for it; the defaulted == lets EXPECT_EQ
// compare whole vectors of them.
struct Word {
    std::string text;
    bool allDigits;
    bool operator==(const Word&) const = default;
};

// Found by googletest through argument-dependent lookup, so failing cases print the words
// readably.
void PrintTo(const Word& w, std::ostream* os) { *os << "'" << w.text << "'" << (w.allDigits ? " digits" : ""); }

std::vector<Word> Cut(TAbsBuffer& b) {
    std::vector<Word> out;
    std::string w;
    // AllDigits is read right after each GetNextWord, so it describes the word just returned; an
    // empty word means the text is used up.
    for (b.GetNextWord(w); !w.empty(); b.GetNextWord(w)) out.push_back({w, b.AllDigits()});
    return out;
}

struct RecordMessages {
    RecordMessages() {
        // The handler writes into this object's Shown through the captured this, and the
        // destructor puts back the handler that was there before.
        FPrevious = SetEngineMessageProc([this](const std::string& t) { Shown.push_back(t); });
    }
    ~RecordMessages() { SetEngineMessageProc(FPrevious); }
    std::vector<std::string> Shown;
    TEngineMessageProc FPrevious;
};

// A buffer over a text of its own that replacements change, as the buffers over controls do.
class TStringBuffer : public TPCharBuffer {
public:
    explicit TStringBuffer(std::string text) : FText(std::move(text)) {}
    void LoadText() override {
        // The terminating zero is copied and counted too, which is why "ab  cdef" has a TextLength
        // of 9.
        std::memcpy(TextStore(FText.size() + 1), FText.c_str(), FText.size() + 1);
        FTextLength = std::int32_t(FText.size() + 1);
    }
    int GetTextLength() const override { return int(FText.size() + 1); }
    void ReplaceWord(std::string_view NewWord) override {
        // Word positions are one-based: "cdef" in "ab  cdef" starts at 5 and ends at 9, so
        // FWordStart - 1 is the zero-based index and the difference is the word's length.
        FText.replace(std::size_t(FWordStart - 1), std::size_t(FWordEnd - FWordStart), NewWord);
        // Position shifts by the change in length, so reading goes on just after the new word; for
        // "teh" replaced by a 3-letter word it does not move.
        FPosition = FPosition - (FWordEnd - FWordStart) + std::int32_t(NewWord.size());
        LoadText();
    }
    std::string FText;
};

} // namespace

TEST(WordCutter, Words) {
    const struct {
        const char* text;
        std::vector<Word> words;
    } cases[] = {
        {"Hello, world.", {{"Hello", false}, {"world", false}}},
        {"O'Brien's car", {{"O'Brien's", false}, {"car", false}}},
        {"In 1996 a1 b2c 42", {{"In", false}, {"1996", true}, {"a1", false}, {"b2c", false}, {"42", true}}},
        {"caf\x82 na\xA4ve", {{"caf\x82", false}, {"na\xA4ve", false}}}, // OEM letters up to 165
        {"ab\xA6"
         "cd",
         {{"ab", false}, {"cd", false}}}, // 166 ends a word
        {"<b>bold</b> text", {{"b", false}, {"bold", false}, {"b", false}, {"text", false}}},
        {"", {}},
        {"  ...  ", {}},
    };
    for (const auto& c : cases) {
        auto b = TPCharBuffer::NewOnPChar(c.text);
        EXPECT_EQ(Cut(*b), c.words) << "text '" << c.text << "'";
    }
}

TEST(WordCutter, MarkupIsSkippedBetweenWords) {
    const struct {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"<b>bold</b> text", {"bold", "text"}},
        {"a <font size=3>big</font> deal", {"a", "big", "deal"}},
        {"one <two three", {"one"}}, // an unclosed tag runs to the end
        {"run<b>in", {"run", "in"}}, // a word ends at '<'
    };
    for (const auto& c : cases) {
        auto b = TPCharBuffer::NewOnPChar(c.text);
        // With HTML support on, a tag is skipped rather than cut, so the "b" in "<b>" gives no
        // word.
        b->SetSupportHTML(true);
        std::vector<std::string> got;
        for (const Word& w : Cut(*b)) got.push_back(w.text);
        EXPECT_EQ(got, c.words) << "text '" << c.text << "'";
    }
}

TEST(WordCutter, FiftyWordCharactersEndTheCheck) {
    RecordMessages messages;
    const std::string w49(49, 'x'), w50(50, 'y');
    std::string text = w49 + " " + w50 + " after";
    // The 49-character word passes without a message; the 50-character one makes the next call
    // return an empty word and show one message that names it.
    auto b = TPCharBuffer::NewOnPChar(text.c_str());
    std::string w;
    b->GetNextWord(w);
    EXPECT_EQ(w, w49);
    EXPECT_TRUE(messages.Shown.empty());
    b->GetNextWord(w);
    EXPECT_EQ(w, "");
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0], "Aborting spell check (Invalid word): \r" + w50);
}

TEST(WordCutter, PositionsAndMoveToWordStart) {
    const char* text = "ab  cdef";
    auto b = TPCharBuffer::NewOnPChar(text);
    EXPECT_EQ(b->TextLength(), 9);
    std::string w;
    b->GetNextWord(w);
    b->GetNextWord(w);
    EXPECT_EQ(w, "cdef");
    EXPECT_EQ(b->WordStart(), 5);
    EXPECT_EQ(b->WordEnd(), 9);
    // Position 7 falls inside "cdef"; moving back lands on 4, the blank before it, so the next
    // read returns the whole word again.
    b->SetPosition(7);
    b->MoveToWordStart();
    EXPECT_EQ(b->Position(), 4); // the blank before the word
    b->GetNextWord(w);
    EXPECT_EQ(w, "cdef");
}

TEST(WordBuffer, TextsLongerThanTheOldFixedBufferAreCopiedWhole) {
    std::string text;
    while (text.size() < 40000) text += "lorem ipsum ";
    text += "omega";
    auto b = TPCharBuffer::NewOnPChar(text.c_str());
    EXPECT_EQ(b->TextLength(), std::int32_t(text.size() + 1));
    std::vector<Word> words = Cut(*b);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back().text, "omega");
}

TEST(WordBuffer, ReplacementsMayOutgrowTheStoreAndTheNextWordIsWhole) {
    auto b = TAbsBuffer::New<TStringBuffer>(nullptr, "teh cat sat");
    const std::int32_t created = b->BufferSize();
    std::string w;
    b->GetNextWord(w);
    ASSERT_EQ(w, "teh");
    // The new word is 100 bytes longer than the whole store was at creation, so the store has to
    // grow to hold the reloaded text.
    const std::string longer(created + 100, 'z');
    b->ReplaceWord(longer);
    EXPECT_GE(b->BufferSize(), b->TextLength());
    b->GetNextWord(w);
    EXPECT_EQ(w, "cat");
    b->GetNextWord(w);
    EXPECT_EQ(w, "sat");
    EXPECT_EQ(b->FText, longer + " cat sat");
}

TEST(WordBuffer, CountWords) {
    std::vector<std::pair<int, int>> seen;
    auto previous = SetWordCountProgress([&](int total, int unique) {
        seen.emplace_back(total, unique);
        return true;
    });
    auto b = TPCharBuffer::NewOnPChar("The cat the");
    std::string w;
    b->GetNextWord(w); // counting starts from the top whatever was read before
    int total = -1, unique = -1;
    b->CountWords(total, unique);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(unique, 2);
    // One call per word with running totals, where "The" and "the" count as one unique word, then
    // a last call with the final result.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 2}, {3, 2}}));

    // Closing the count window stops it with nothing to report.
    SetWordCountProgress([](int total, int) { return total < 2; });
    b->CountWords(total, unique);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(unique, 0);
    SetWordCountProgress(previous);
}

TEST(WordBuffer, MissingOperationsAreAbstractErrors) {
    class TBare : public TAbsBuffer {};
    // TBare overrides nothing, so creating it through New throws rather than giving an unusable
    // buffer.
    EXPECT_THROW(TAbsBuffer::New<TBare>(nullptr), rtl::EAbstractError);
}
