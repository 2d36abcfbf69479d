// The paragraph list: wrapping, limits, bookmarks and changes; the undo buffer and its replay
// are in UndoBuffer.cpp.
#include "editor/ParaList.h"

#include "rtl/Exceptions.h"
#include "rtl/Parallel.h"
#include "rtl/ScopeGuards.h"
#include "editor/ZelExceptions.h"

#include <algorithm>
#include <atomic>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <type_traits>
#include <utility>

namespace editor {

namespace {

// Made on first use as a function-local static and replaced whole by SetBusyCursorHook.
// ReWrapAllNow's hourglass tests it for emptiness before calling it, first with true and then with
// false.
TBusyCursorHook& BusyHook() {
    static TBusyCursorHook hook;
    return hook;
}

// Only space and tab count as blanks: TrimmedLength, BlanksBefore and NextBreak all rely on this,
// so a line break or other white space is never trimmed or used as a wrap point.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A paragraph stores 16-bit offsets, so no paragraph may grow beyond this.
constexpr std::int32_t MaxParaLength = 65535;

// Chunks of node memory are this size and aligned to it, which lets ChunkOf find a chunk's head by
// masking an address. At or above this size NewLoadBlock maps memory from the system instead of
// the heap.
constexpr std::size_t HugePage = std::size_t{1} << 21;

// Fewer lines than this go in one by one, as typed; more as a run of paragraphs.
constexpr std::size_t MinRun = 64;

using enum TUndoBuffer::TKind;

} // namespace

void SetBusyCursorHook(TBusyCursorHook hook) { BusyHook() = std::move(hook); }

// ---- tab-aware helpers ----------------------------------------------------------------------

std::int32_t TextWidth(std::string_view text, std::int32_t tabSize) {
    // Columns are counted from 0; a tab moves on to the next multiple of tabSize, and with tabSize
    // of 0 or less it counts as one. Example with tabSize 4: "ab\tc" gives a to 1, b to 2, the tab
    // to 4 and c to 5. A NUL byte ends the measure.
    std::int32_t col = 0;
    for (char c : text) {
        if (c == 0) break;
        col += (c == '\t' && tabSize > 0) ? tabSize - col % tabSize : 1;
    }
    return col;
}

// Gives the number of leading characters whose columns fit within columns. Example with tabSize 4:
// for "a\tb", 5 columns take all three characters (1, 4, 5), but 3 columns take only the a,
// because the tab would reach column 4. NextBreak uses this to find the first character that does
// not fit on a line.
std::int32_t CharsInColumns(std::string_view text, std::int32_t columns, std::int32_t tabSize) {
    // Without a tab every character is one column.
    const std::size_t reach = std::min(text.size(), static_cast<std::size_t>(std::max(columns, 0)));
    // When no tab appears among the first reach characters, those reach characters fill exactly
    // reach columns, and reach is never more than columns.
    if (text.substr(0, reach).find('\t') == std::string_view::npos) return static_cast<std::int32_t>(reach);
    std::int32_t col = 0;
    std::int32_t n = 0;
    for (char c : text) {
        std::int32_t w = (c == '\t' && tabSize > 0) ? tabSize - col % tabSize : 1;
        if (col + w > columns) break;
        col += w;
        ++n;
    }
    return n;
}

// Turns a 1-based character position into a 1-based screen column. Positions past the end count
// one column each. Example with tabSize 4 and text "\tx" (width 5): position 2 gives 5, and
// position 3 gives 3 + 5 - 2 = 6. A position of 0 or less gives column 1.
std::int32_t PosToColumn(std::string_view text, std::int32_t pos, std::int32_t tabSize) {
    if (pos <= 0) return 1;
    if (pos == 1 || text.empty()) return pos;
    auto len = static_cast<std::int32_t>(text.size());
    if (pos > len) return pos + TextWidth(text, tabSize) - len;
    return TextWidth(text.substr(0, pos - 1), tabSize) + 1;
}

// Undoes PosToColumn. A column that falls inside a tab maps to that tab's position. Example with
// tabSize 4 and text "\tx": columns 2 to 4 give 1, column 5 gives 2, and column 7, past the end at
// 6, gives 2 + 1 + 7 - 6 = 4. A column of 1 or less, or an empty text, comes back unchanged.
std::int32_t ColumnToPos(std::string_view text, std::int32_t col, std::int32_t tabSize) {
    if (col <= 1 || text.empty()) return col;
    auto len = static_cast<std::int32_t>(text.size());
    // Measured from the end of the text, so that a column inside a trailing tab stays on it.
    std::int32_t end = TextWidth(text, tabSize) + 1;
    // Past the end each column is one position, so the end column maps to len + 1 and every column
    // after it adds one more.
    if (col >= end) return len + 1 + col - end;
    if (!HasTab(text)) return col;
    std::int32_t at = 0;
    for (std::int32_t i = 0; i < len; ++i) {
        char c = text[i];
        std::int32_t next = at + ((c == '\t' && tabSize > 0) ? tabSize - at % tabSize : 1);
        if (next >= col) return i + 1;
        at = next;
    }
    return len;
}

bool HasTab(std::string_view text) { return text.find('\t') != std::string_view::npos; }

// Drops trailing blanks, but a text made only of blanks keeps its full length. Examples: "ab  "
// gives 2, "   " gives 3 and "" gives 0. AddPara uses it when asked to trim.
std::int32_t TrimmedLength(std::string_view text) {
    auto n = text.size();
    while (n > 0 && IsBlank(text[n - 1])) --n;
    return static_cast<std::int32_t>(n == 0 ? text.size() : n);
}

// Counts the blanks just before the 1-based position pos. A pos past the end counts back from the
// end of the text. Example: in "ab  c", pos 5 (the c) gives 2. SplitParaNow uses it so that
// trimming deletes the blanks left at the end of the first half.
std::int32_t BlanksBefore(std::string_view text, std::int32_t pos) {
    std::int32_t i = std::min<std::int32_t>(pos - 1, static_cast<std::int32_t>(text.size()));
    std::int32_t n = 0;
    while (i - n > 0 && IsBlank(text[i - n - 1])) ++n;
    return n;
}

// The length includes the line feed when there is one, so InsertBlockNow can step past it. Without
// a line feed the whole text is returned.
std::int32_t LengthToLineFeed(std::string_view text) {
    auto at = text.find('\n');
    return static_cast<std::int32_t>(at == std::string_view::npos ? text.size() : at + 1);
}

// Sixteen bytes at a time where the processor compares them so.
std::size_t CountLineFeeds(std::string_view Text) {
    // Any bytes that do not fill a whole 16-byte block, and every byte when SSE2 is not available,
    // are counted in the plain loop at the end.
    std::size_t count = 0, at = 0;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    while (Text.size() - at >= 16) {
        // A counter a byte for up to 255 blocks, then their sum.
        __m128i sums = _mm_setzero_si128();
        // Each byte lane counts at most one match per block and holds no more than 255, so a round
        // stops after 255 blocks before any lane can wrap.
        const std::size_t end = at + std::min<std::size_t>((Text.size() - at) / 16, 255) * 16;
        for (; at < end; at += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text.data() + at));
            // A comparison gives 0xFF, which is -1, in each lane that matches. Subtracting it
            // therefore adds one to that lane.
            sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(block, feed));
        }
        // The sum of absolute differences against zero adds the eight lanes of each half into a
        // 64-bit value. Each half is at most 8 × 255 = 2040, so reading the low 32 bits and the
        // 16-bit word at index 4 gives both sums.
        const __m128i total = _mm_sad_epu8(sums, _mm_setzero_si128());
        count +=
            static_cast<std::size_t>(_mm_cvtsi128_si32(total)) + static_cast<std::size_t>(_mm_extract_epi16(total, 4));
    }
#endif
    for (; at < Text.size(); ++at) count += Text[at] == '\n';
    return count;
}

// The text is deleted only when TakeText gave the node ownership of it. Text stored right after
// the node, in a shared copy, in a text block or in a kept file is left alone. The line starts are
// always deleted.
TParaNode::~TParaNode() {
    if (FFlags & OwnsText) delete[] FChars;
    delete[] FStarts;
}

namespace {

// A chunk of a large paste's nodes and texts: one huge page, aligned to its size, so that a node
// finds its chunk's head from its own address.
struct TChunkHead {
    // Take sets this to 1 for the filler and adds one for each node. LetGo takes one away for each
    // freed node and one when the filler moves on, and it unmaps the chunk at zero.
    std::size_t Live;           // nodes in the chunk, and one while a paste still fills it
    TSharedText::THead* Shared; // the text its nodes point into, if any
};
// Take begins handing out memory after these bytes, so the head never overlaps a node.
constexpr std::size_t ChunkHeadSize = 64;

// Masks off the low 21 bits. For example, 0x7f0000234560 becomes 0x7f0000200000. This holds only
// for memory inside a chunk from TNodeChunks::Take, which is what the InChunk flag marks.
TChunkHead* ChunkOf(const void* p) {
    return reinterpret_cast<TChunkHead*>(reinterpret_cast<std::uintptr_t>(p) & ~(HugePage - 1));
}

// Declared here because LetGo, defined above Release, must drop the chunk's hold on its shared
// text.
void Release(TSharedText::THead* head);

void LetGo(TChunkHead* head) {
    if (--head->Live != 0) return;
    // The pointer to the shared text is read before the unmap, because the head lives in the
    // chunk's first bytes.
    TSharedText::THead* shared = head->Shared;
    ::munmap(head, HugePage);
    if (shared) Release(shared);
}

} // namespace

// The text follows its head in the same block.
struct TSharedText::THead {
    std::atomic<std::size_t> Refs; // the chunks that hold it, and one for its TSharedText
    // The number of text bytes that follow the 64-byte head.
    std::size_t Size;
    // The deleter of the block that holds both the head and the text. Release calls it once the
    // last reference is gone.
    TBlockFree Free;
};

namespace {

// The text starts this many bytes into the block; the static_assert keeps the head inside that
// room.
constexpr std::size_t SharedHeadSize = 64;
static_assert(sizeof(TSharedText::THead) <= SharedHeadSize);

char* TextOf(TSharedText::THead* head) { return reinterpret_cast<char*>(head) + SharedHeadSize; }

// Goes up in Make and down in Release, so SharedTextsAlive reports how many shared copies are
// still mapped or allocated.
std::atomic<std::size_t> SharedAlive{0};

void Release(TSharedText::THead* head) {
    if (--head->Refs != 0) return;
    // The deleter is copied out before the head is destroyed, because the head sits inside the
    // block it frees.
    const TBlockFree free = head->Free;
    head->~THead();
    free(reinterpret_cast<char*>(head));
    --SharedAlive;
}

} // namespace

std::size_t SharedTextsAlive() { return SharedAlive; }

void TParaNode::Free(TParaNode* Node) {
    if (!Node) return;
    // The flags are read before the destructor runs, since the node's memory must not be read
    // after its life ends.
    const std::uint16_t flags = Node->FFlags;
    Node->~TParaNode();
    // A node of a load's block is only ended, the block goes with the list; a chunk goes with
    // its last node.
    if (flags & InChunk)
        LetGo(ChunkOf(Node));
    else if (!(flags & InBlock))
        ::operator delete(Node);
}

// Any text the node owned is freed first. A non-null Chars becomes owned, and a null one clears
// the flag so that the destructor deletes nothing. The length is cut to 16 bits, so callers keep
// paragraphs within MaxParaLength.
void TParaNode::TakeText(char* Chars, std::int32_t Length) {
    if (FFlags & OwnsText) delete[] FChars;
    FChars = Chars;
    FLength = static_cast<std::uint16_t>(Length);
    if (Chars)
        FFlags |= OwnsText;
    else
        FFlags &= ~OwnsText;
}

// Joins the parts into one new buffer. Example: {"ab", "", "cd"} gives Size 4 and "abcd". When the
// total is zero, Chars is null and Size is 0, which TakeText then records as a text it does not
// own.
void TNewText::Make(std::initializer_list<std::string_view> Parts) {
    std::size_t size = 0;
    for (std::string_view part : Parts) size += part.size();
    Chars.reset(size ? new char[size] : nullptr);
    Size = static_cast<std::int32_t>(size);
    char* at = Chars.get();
    for (std::string_view part : Parts) {
        if (part.empty()) continue;
        std::memcpy(at, part.data(), part.size());
        at += part.size();
    }
}

std::int32_t TParaNode::LineOfPos(std::int32_t Pos) const {
    // Greatest line start not above Pos - 1.
    const std::span<const std::uint16_t> starts = Starts();
    auto it =
        std::upper_bound(starts.begin(), starts.end(), Pos - 1, [](std::int32_t v, std::uint16_t s) { return v < s; });
    return static_cast<std::int32_t>(it - starts.begin()) + 1;
}

// ---- paragraph list -------------------------------------------------------------------------

TParaList::TParaList(TParaListOwner* Owner, bool WordWrap, std::int32_t UndoSize)
    : FOwner(Owner), FWordWrap(WordWrap),
      FUndo(std::make_unique<TUndoBuffer>(std::clamp<std::int32_t>(UndoSize, 0, 65535))) {
    // The list begins with one empty paragraph, and Unlink never removes the only one, so FFirst
    // and FLast are never null.
    FFirst = FLast = FCacheNode = NewNode({});
    FParaCount = 1;
    FLineCount = 1;
    try {
        // Rebuild throws bad_alloc only when it cannot make groups and none exist yet. The lone
        // node is then freed and the failure is reported as EOutOfMemory.
        FIndex.Rebuild();
    } catch (const std::bad_alloc&) {
        TParaNode::Free(FFirst);
        throw rtl::EOutOfMemory(EditorErrorText(Code(TParaResult::OutOfMemory)));
    }
}

TParaList::~TParaList() {
    // The prebuilt chain and the undo buffer go first, then every linked node. The node and text
    // blocks are members, so they are destroyed after this body, and the InBlock nodes freed here
    // still lie in valid memory.
    DropPrebuilt();
    FUndo.reset();
    for (TParaNode* p = FFirst; p;) {
        TParaNode* next = p->FNext;
        TParaNode::Free(p);
        p = next;
    }
}

TParaNode* TParaList::NewNode(std::string_view text) {
    try {
        // A line of the shared text stays where it is; else the node and its first text side by
        // side: a paste makes one a line.
        const bool shared = FInRun && FShared.Holds(text);
        // There are three sources of memory. A shared line gets a chunk slot for the node alone.
        // Another line in a run gets a chunk slot for the node plus its text. Outside a run the
        // memory comes from operator new. Free tells them apart by InChunk.
        void* memory = shared   ? FChunks.Take(sizeof(TParaNode), FShared.Head())
                       : FInRun ? FChunks.Take(sizeof(TParaNode) + text.size())
                                : ::operator new(sizeof(TParaNode) + text.size());
        auto* node = new (memory) TParaNode;
        // The node's text is never flagged OwnsText here, so its destructor frees no text: the
        // text sits after the node or in the shared copy.
        if (FInRun) node->FFlags = TParaNode::InChunk;
        // If Wrap throws, the half-made node goes back to wherever its memory came from before the
        // error is reported.
        rtl::TScopeExit freeNode([node] { TParaNode::Free(node); });
        if (shared) {
            node->FChars = const_cast<char*>(text.data());
            node->FLength = static_cast<std::uint16_t>(text.size());
        } else if (!text.empty()) {
            node->FChars = reinterpret_cast<char*>(node + 1);
            std::memcpy(node->FChars, text.data(), text.size());
            node->FLength = static_cast<std::uint16_t>(text.size());
        }
        Wrap(node);
        freeNode.Dismiss();
        return node;
    } catch (const std::bad_alloc&) {
        throw rtl::EOutOfMemory(EditorErrorText(Code(TParaResult::OutOfMemory)));
    }
}

// Small blocks come from the heap, 64-byte aligned and at least one byte. TBlockFree with no
// mapped size deletes them. Larger ones are mapped from the system.
TLoadBlock NewLoadBlock(std::size_t Bytes) {
    if (Bytes < HugePage) {
        return TLoadBlock(static_cast<char*>(::operator new (std::max<std::size_t>(Bytes, 1), std::align_val_t{64})),
                          TBlockFree{});
    }
    // Straight from the system, one huge page more than needed so that an aligned run of them
    // fits; the rest goes back at once.
    const std::size_t size = (Bytes + HugePage - 1) & ~(HugePage - 1);
    void* map = ::mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) throw std::bad_alloc();
    const auto at = reinterpret_cast<std::uintptr_t>(map);
    const std::uintptr_t start = (at + HugePage - 1) & ~(HugePage - 1);
    // Trims the unaligned head and the spare tail. Example: when the mapping starts 1 MiB past a 2
    // MiB boundary, 1 MiB goes back before start and 1 MiB after start + size.
    if (start > at) ::munmap(map, start - at);
    if (at + HugePage > start) ::munmap(reinterpret_cast<void*>(start + size), at + HugePage - start);
    // Not asked for as huge pages: where memory is short (a busy machine, its memory full of
    // cached files) that waits for the system to compact its memory, far longer than the small
    // pages' first writes take.
    return TLoadBlock(reinterpret_cast<char*>(start), TBlockFree{size});
}

// Mapped holds the length that was mapped; zero means the block came from the aligned heap.
void TBlockFree::operator()(char* p) const {
    if (Mapped)
        ::munmap(p, Mapped);
    else
        ::operator delete (p, std::align_val_t{64});
}

namespace {

// One write a page of a fresh block, from several threads at once, before anything is put in it.
void MakePages(char* block, std::size_t size) {
    // Writing one byte in each 4096-byte page makes the system back every page in parallel up
    // front, instead of on the first writes made while filling the block. The zero does no harm
    // because the block is fresh.
    constexpr std::size_t Page = 4096;
    const int parts = rtl::PartsFor(size, HugePage);
    rtl::RunParts(parts, [&](int part) {
        std::size_t lo, hi;
        rtl::PartRange(size, parts, part, Page, lo, hi);
        for (std::size_t at = lo; at < hi; at += Page) block[at] = 0;
    });
}

} // namespace

TLoadBlock NewMadeBlock(std::size_t Bytes) {
    TLoadBlock block = NewLoadBlock(Bytes);
    // Only mapped blocks, those of a huge page or more, are touched in advance.
    if (Bytes >= HugePage) MakePages(block.get(), Bytes);
    return block;
}

TSharedText& TSharedText::operator=(TSharedText&& Other) noexcept {
    // Moving onto itself changes nothing. Otherwise this object's own reference is dropped before
    // it takes over Other's, and Other is left empty.
    if (this != &Other) {
        if (FHead) Release(FHead);
        FHead = std::exchange(Other.FHead, nullptr);
    }
    return *this;
}

TSharedText::TSharedText(const TSharedText& Other) noexcept : FHead(Other.FHead) {
    if (FHead) ++FHead->Refs;
}

TSharedText& TSharedText::operator=(const TSharedText& Other) noexcept {
    // The reference is added before the old one is dropped, so assigning a text to itself never
    // lets the count reach zero.
    if (Other.FHead) ++Other.FHead->Refs;
    if (FHead) Release(FHead);
    FHead = Other.FHead;
    return *this;
}

TSharedText::~TSharedText() {
    if (FHead) Release(FHead);
}

TSharedText TSharedText::Make(std::size_t Size) {
    TLoadBlock block = NewLoadBlock(SharedHeadSize + Size);
    // The head is built at the start of the block with one reference and the block's own deleter.
    // After release, the block is freed only through Release.
    auto* head = new (block.get()) THead{1, Size, block.get_deleter()};
    block.release();
    ++SharedAlive;
    TSharedText shared;
    shared.FHead = head;
    return shared;
}

char* TSharedText::Data() const { return FHead ? TextOf(FHead) : nullptr; }

std::string_view TSharedText::View() const {
    return FHead ? std::string_view(TextOf(FHead), FHead->Size) : std::string_view();
}

// True only when the whole of Text lies inside the copy's bytes. An empty text is never held.
// NewNode and ReadyFor use this to decide whether a line can stay where it is.
bool TSharedText::Holds(std::string_view Text) const {
    if (!FHead || Text.empty()) return false;
    const char* start = TextOf(FHead);
    return Text.data() >= start && Text.data() + Text.size() <= start + FHead->Size;
}

TNodeChunks::~TNodeChunks() {
    // Drops the hold this object kept as filler of its current chunk. The chunk lives on while any
    // of its nodes do.
    if (FChunk) LetGo(ChunkOf(FChunk));
    FChunk = nullptr;
    DropSpare();
}

void TNodeChunks::Reserve(std::size_t Bytes) {
    if (FSpareCount) return;
    // A node never straddles two chunks: each may leave the room of its largest node unused.
    const std::size_t chunks = Bytes / (HugePage - ChunkHeadSize - 1024) + 1;
    try {
        // Example: 5,000,000 bytes gives 5,000,000 / 2,096,064 + 1 = 3 chunks, mapped as one block
        // and touched in advance.
        TLoadBlock block = NewMadeBlock(chunks * HugePage);
        FSpare = block.release();
        FSpareCount = chunks;
    } catch (const std::bad_alloc&) {} // Take maps each chunk as it needs it
}

void TNodeChunks::DropSpare() {
    // A chunk tied to a shared text is let go now, so the copy can be released once its nodes are
    // gone. A later Take starts a fresh chunk.
    if (FChunk && ChunkOf(FChunk)->Shared) {
        LetGo(ChunkOf(FChunk));
        FChunk = nullptr;
    }
    // The spare chunks were one mapping, so the rest of it is unmapped in one call.
    if (FSpareCount) ::munmap(FSpare, FSpareCount * HugePage);
    FSpare = nullptr;
    FSpareCount = 0;
}

void* TNodeChunks::Take(std::size_t Bytes, TSharedText::THead* Shared) {
    // Rounds up to the node alignment. Example: with an alignment of 8, a request of 45 bytes
    // takes 48, so the next node stays aligned.
    Bytes = (Bytes + alignof(TParaNode) - 1) & ~(alignof(TParaNode) - 1);
    // A chunk holds one shared text at most.
    const TSharedText::THead* held = FChunk ? ChunkOf(FChunk)->Shared : nullptr;
    // A new chunk is started when there is none, when the request would pass the chunk's end, or
    // when the request belongs to a shared text other than the one the chunk already holds.
    if (!FChunk || FUsed + Bytes > HugePage || (Shared && held && held != Shared)) {
        char* chunk;
        if (FSpareCount) {
            chunk = FSpare;
            FSpare += HugePage;
            --FSpareCount;
        } else {
            chunk = NewLoadBlock(HugePage).release();
        }
        // The old chunk loses only the filler's hold; its nodes keep it mapped.
        if (FChunk) LetGo(ChunkOf(FChunk));
        FChunk = chunk;
        new (FChunk) TChunkHead{1, nullptr};
        FUsed = ChunkHeadSize;
    }
    TChunkHead* head = ChunkOf(FChunk);
    // The first shared node in a chunk ties the chunk to that text and takes a reference, which
    // LetGo gives back when the chunk empties.
    if (Shared && !head->Shared) {
        head->Shared = Shared;
        ++Shared->Refs;
    }
    void* at = FChunk + FUsed;
    FUsed += Bytes;
    ++head->Live;
    return at;
}

void TParaList::ReserveInsert(std::string_view Text) {
    // The paragraphs of a shared copy's lines are made already.
    if (FReadyFirst && FShared.Holds(Text)) return;
    // Only many lines are worth fresh chunks; what the chunk in hand has left is not counted.
    const auto lines = CountLineFeeds(Text);
    // The estimate is the text bytes plus a node for each line feed. Below two huge pages the
    // chunks are mapped one at a time by Take.
    if (Text.size() + lines * sizeof(TParaNode) < 2 * HugePage) return;
    FChunks.Reserve(lines * (sizeof(TParaNode) + alignof(TParaNode)) + Text.size());
}

void TParaList::EndInsert() {
    // Ends a paste. The list drops its prebuilt nodes, its spare chunks and its own hold on the
    // shared copy. Nodes linked into the text keep the copy alive through their chunks.
    DropPrebuilt();
    FChunks.DropSpare();
    FShared = TSharedText();
}

void TParaList::DropPrebuilt() {
    for (TParaNode* p = FReadyFirst; p;) {
        TParaNode* next = p->FNext;
        TParaNode::Free(p);
        p = next;
    }
    FReadyFirst = nullptr;
    FReadyEnd = nullptr;
}

TSharedText TParaList::ShareCopy(std::string_view Text) {
    DropPrebuilt();
    // The old copy is released before the new one is made, so the list never holds both at once.
    FShared = TSharedText();
    FShared = TSharedText::Make(Text.size());
    char* const to = FShared.Data();
    const std::int32_t lengthLimit = std::min(FParaLengthLimit, MaxParaLength);
    TSharedText::THead* const shared = FShared.Head();
    // Each part copies its bytes block by block and makes the paragraphs of the lines that start
    // in the block while it is in the cache; a line runs on into the next part's bytes.
    struct TPart {
        std::size_t End = 0; // after the last line made
        TParaNode* First = nullptr;
        TParaNode* Last = nullptr;
        bool Whole = true; // every line that starts in the part was made
    };
    // Each part covers at least 256 KiB. Within it, bytes are copied and scanned 64 KiB at a time,
    // so each block is still in the cache when its lines are made.
    constexpr std::size_t Grain = std::size_t{1} << 18, Block = std::size_t{1} << 16;
    const int parts = rtl::PartsFor(Text.size(), Grain);
    std::vector<TPart> result;
    try {
        result.resize(static_cast<std::size_t>(parts));
    } catch (const std::bad_alloc&) {
        std::memcpy(to, Text.data(), Text.size());
        return FShared;
    }
    rtl::RunParts(parts, [&](int p) {
        TPart& part = result[static_cast<std::size_t>(p)];
        std::size_t lo, hi;
        rtl::PartRange(Text.size(), parts, p, 4096, lo, hi);
        // The part's first line starts after the line feed at or after its first byte.
        std::size_t line = lo;
        // Searching from lo - 1 means a line feed just before the part makes the line start at lo.
        // Example: with lo 4096 and a feed at 4095, the first line starts at 4096. With no feed
        // after it, line becomes the end, and the part makes no nodes.
        if (p > 0 && lo < hi) {
            const void* feed = std::memchr(Text.data() + lo - 1, '\n', Text.size() - lo + 1);
            line = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - Text.data()) + 1 : Text.size();
        }
        // Each part has its own chunks, so the threads never share a chunk's fill state. The
        // chunks are let go when the part ends, and the nodes keep them mapped.
        TNodeChunks chunks;
        std::vector<std::int32_t> starts;
        bool tail = false;
        for (std::size_t at = lo; at < hi; at += Block) {
            const std::size_t end = std::min(hi, at + Block);
            std::memcpy(to + at, Text.data() + at, end - at);
            // Once a part stops making lines, whether for a line that is too long, a failed
            // allocation or the text's last unbroken line, it only copies.
            if (!part.Whole || tail) continue;
            try {
                while (line < end) {
                    // The search runs to the end of the whole text, since a line that starts in
                    // this block may end in a later block or part.
                    const void* found = std::memchr(Text.data() + line, '\n', Text.size() - line);
                    if (!found) {
                        tail = true; // the text's last line, without a break, is no run's
                        break;
                    }
                    const auto feed = static_cast<std::size_t>(static_cast<const char*>(found) - Text.data());
                    std::size_t length = feed - line;
                    while (length > 0 && Text[line + length - 1] == '\r') --length;
                    if (length > static_cast<std::size_t>(lengthLimit)) {
                        // A line longer than the limit ends this part's run. All later parts are
                        // then dropped when the chains are joined.
                        part.Whole = false;
                        break;
                    }
                    auto* node = new (chunks.Take(sizeof(TParaNode), shared)) TParaNode;
                    node->FFlags = TParaNode::InChunk;
                    // Wrapped from the original: the copy's bytes past this block are not there yet.
                    node->FChars = const_cast<char*>(Text.data() + line);
                    node->FLength = static_cast<std::uint16_t>(length);
                    try {
                        WrapWith(node, starts);
                    } catch (...) {
                        TParaNode::Free(node);
                        throw;
                    }
                    // An empty line's node points at its place too: the runs find their lines by it.
                    node->FChars = to + line;
                    node->FPrev = part.Last;
                    (part.Last ? part.Last->FNext : part.First) = node;
                    part.Last = node;
                    line = feed + 1;
                }
            } catch (const std::bad_alloc&) {
                part.Whole = false;
            }
        }
        // The offset just past the feed of the last line made, or where the part stopped.
        part.End = line;
    });
    // One chain from the first line up to the first part cut short; the parts after it go.
    TParaNode* last = nullptr;
    // The parts are joined in order while each one before was whole. The first part cut short
    // still adds its lines, but every part after it is freed, because its lines would not follow
    // on.
    bool reached = true;
    for (TPart& part : result) {
        if (!reached) {
            for (TParaNode* p = part.First; p;) {
                TParaNode* next = p->FNext;
                TParaNode::Free(p);
                p = next;
            }
            continue;
        }
        if (part.First) {
            part.First->FPrev = last;
            (last ? last->FNext : FReadyFirst) = part.First;
            last = part.Last;
            // FReadyEnd is the byte after the feed of the last line in the chain, which is the end
            // of the chain's last line.
            FReadyEnd = to + part.End;
        }
        reached = part.Whole;
    }
    if (!FReadyFirst) FReadyEnd = nullptr;
    return FShared;
}

bool TParaList::ReadyFor(std::string_view Text) {
    if (!FReadyFirst || !FShared.Holds(Text)) return false;
    // Lines put in another way (the first, into a paragraph) are passed over.
    while (FReadyFirst && FReadyFirst->FChars < Text.data()) {
        TParaNode* next = FReadyFirst->FNext;
        TParaNode::Free(FReadyFirst);
        FReadyFirst = next;
        if (next) next->FPrev = nullptr;
    }
    if (!FReadyFirst || FReadyFirst->FChars != Text.data()) return false;
    const char* const textEnd = Text.data() + Text.size();
    std::size_t lines = 0;
    // Ready means the first prebuilt line starts exactly at Text and at least 64 lines in a row
    // end within Text. A line ends where the next node's text begins, or at FReadyEnd.
    for (TParaNode* p = FReadyFirst; p && lines < MinRun; p = p->FNext, ++lines)
        if ((p->FNext ? p->FNext->FChars : FReadyEnd) > textEnd) return false;
    return lines == MinRun;
}

bool TParaList::TakePrebuilt(std::string_view Text, TParaNode*& First, TParaNode*& Last, std::int32_t& Count,
                             std::int32_t& Lines, std::int64_t& Bytes, std::size_t& Used) {
    // ReadyFor has passed over the paragraphs of lines before Text.
    if (!FReadyFirst || !FShared.Holds(Text) || FReadyFirst->FChars != Text.data()) return false;
    const char* const textEnd = Text.data() + Text.size();
    TParaNode* last = nullptr;
    std::int32_t count = 0, lines = 0;
    std::int64_t bytes = 0;
    // Takes the longest stretch of prebuilt lines that end inside Text, capped so that the
    // paragraph count stays within MaxLongInt.
    for (TParaNode* p = FReadyFirst; p && count < MaxLongInt - FParaCount; p = p->FNext) {
        const char* end = p->FNext ? p->FNext->FChars : FReadyEnd;
        if (end > textEnd) break;
        last = p;
        ++count;
        lines += p->LineCount();
        // Each paragraph counts its length plus two for the line break, as FTextSize does
        // everywhere.
        bytes += static_cast<std::int64_t>(p->FLength) + 2;
    }
    if (!last) return false;
    First = FReadyFirst;
    Last = last;
    Count = count;
    Lines = lines;
    Bytes = bytes;
    // Used covers Text up to and including the feed of the last line taken, so the caller goes on
    // from the next line.
    Used = static_cast<std::size_t>((last->FNext ? last->FNext->FChars : FReadyEnd) - Text.data());
    FReadyFirst = last->FNext;
    if (FReadyFirst) FReadyFirst->FPrev = nullptr;
    // The taken chain is cut off at both ends; what is left of the prebuilt chain stays ready for
    // the next call.
    last->FNext = nullptr;
    if (!FReadyFirst) FReadyEnd = nullptr;
    return true;
}

void TParaList::ReserveLoadedNodes(std::size_t Count) {
    constexpr std::size_t HugeNodes = HugePage / sizeof(TParaNode);
    // Applies only to loads with more nodes than fit in a huge page, and with no more than
    // MaxLongInt nodes. Such a load gets one block sized for every node, touched in advance, which
    // NewLoadedNode then fills slot by slot.
    if (Count <= HugeNodes || Count > static_cast<std::size_t>(MaxLongInt)) return;
    try {
        const std::size_t bytes = sizeof(TParaNode) * Count;
        TLoadBlock block = NewLoadBlock(bytes);
        MakePages(block.get(), bytes);
        // The room for the block is made first. If it cannot be made, the block is freed and nodes
        // come from ordinary blocks instead.
        FNodeBlocks.reserve(FNodeBlocks.size() + 1);
        FNodeBlocks.push_back(std::move(block));
        FNodeBlockSize = FNodeBlockLeft = static_cast<std::int32_t>(Count);
    } catch (const std::bad_alloc&) {}
}

// The loaded buffer is kept with the list. NewLoadedNode points nodes into the most recent kept
// text instead of copying their lines.
std::string_view TParaList::KeepText(TLoadBlock Data, std::size_t Size) {
    FKeptTexts.reserve(FKeptTexts.size() + 1);
    FKeptTexts.push_back({std::move(Data), Size});
    return {FKeptTexts.back().Data.get(), Size};
}

TParaNode* TParaList::NewLoadedNode(std::string_view text) {
    // Small blocks for a short text; once they add up to a huge page, blocks of one.
    constexpr std::int32_t SmallNodes = 1024, HugeNodes = HugePage / sizeof(TParaNode);
    constexpr std::size_t SmallText = 1 << 16;
    try {
        char* chars = nullptr;
        // A line of a kept file stays where it is.
        const char* kept = FKeptTexts.empty() ? nullptr : FKeptTexts.back().Data.get();
        // Only the most recent kept text is checked. A line outside it is copied into a text
        // block.
        if (kept && !text.empty() && text.data() >= kept &&
            text.data() + text.size() <= kept + FKeptTexts.back().Size) {
            chars = const_cast<char*>(text.data());
        } else if (!text.empty()) {
            // When the current text block has too little room left, a new one is started and the
            // rest of the old one stays unused. Blocks are 64 KiB until 32 of them exist, then 2
            // MiB, and always at least as large as the text.
            if (FTextBlockLeft < text.size()) {
                const std::size_t grown = FTextBlocks.size() * SmallText < HugePage ? SmallText : HugePage;
                const std::size_t size = std::max(grown, text.size());
                FTextBlocks.reserve(FTextBlocks.size() + 1);
                FTextBlocks.push_back(NewLoadBlock(size));
                FTextBlockLeft = size;
            }
            // Blocks fill from their end down, so the one in use is always the last.
            FTextBlockLeft -= text.size();
            chars = FTextBlocks.back().get() + FTextBlockLeft;
            std::memcpy(chars, text.data(), text.size());
        }
        if (FNodeBlockLeft == 0) {
            // Node blocks hold 1024 nodes while their count times 1024 stays below the nodes that
            // fit in a huge page, then a huge page's worth each.
            const std::int32_t nodes = FNodeBlocks.size() * SmallNodes < HugeNodes ? SmallNodes : HugeNodes;
            FNodeBlocks.reserve(FNodeBlocks.size() + 1);
            FNodeBlocks.push_back(NewLoadBlock(sizeof(TParaNode) * static_cast<std::size_t>(nodes)));
            FNodeBlockSize = FNodeBlockLeft = nodes;
        }
        void* slot = reinterpret_cast<TParaNode*>(FNodeBlocks.back().get()) + (FNodeBlockSize - FNodeBlockLeft);
        auto* node = new (slot) TParaNode;
        --FNodeBlockLeft;
        // InBlock nodes are only destroyed by Free; their memory goes with FNodeBlocks. Their text
        // is never owned: it lies in a text block or a kept file.
        node->FFlags = TParaNode::InBlock;
        node->FChars = chars;
        node->FLength = static_cast<std::uint16_t>(text.size());
        rtl::TScopeExit freeNode([node] { TParaNode::Free(node); });
        Wrap(node);
        freeNode.Dismiss();
        return node;
    } catch (const std::bad_alloc&) {
        throw rtl::EOutOfMemory(EditorErrorText(Code(TParaResult::OutOfMemory)));
    }
}

// Gives the 0-based offset where the next line begins after the line starting at start, or -1 when
// the rest fits. Example with wrap column 8: in "hello world", 8 characters fit, the search back
// finds the blank at 5, and the next line starts at 6, the w. From 6 the remaining 5 characters
// fit, which gives -1.
std::int32_t TParaList::NextBreak(std::string_view text, std::int32_t start) const {
    const auto len = static_cast<std::int32_t>(text.size());
    const std::int32_t remaining = len - start;
    std::int32_t k = CharsInColumns(text.substr(start), FWrapColumn, FTabSize);
    if (k >= remaining) return -1;
    std::int32_t next = start + k; // a hard cut when no blank or hyphen is found
    // The search goes back from the first character that does not fit to the line's start. Blanks
    // after the break point are skipped, so they stay at the end of the line they follow.
    for (std::int32_t i = start + k; i >= start; --i) {
        char c = text[i];
        // A hyphen has to fit on the line it ends; a blank may hang past the column.
        if (IsBlank(c) || (c == '-' && i < start + k)) {
            next = i + 1;
            while (next < len && IsBlank(text[next])) ++next;
            break;
        }
    }
    // When nothing fits, for instance when the column is narrower than the first character, the
    // line still takes one character, so the wrap always moves on.
    if (next <= start) next = start + 1;
    return next >= len ? -1 : next;
}

bool TParaList::Wraps(std::string_view text) const {
    // No wrapping happens with word wrap off, with a column of zero or less or of MaxLongInt, or
    // for an empty paragraph.
    return FWordWrap && FWrapColumn > 0 && FWrapColumn != MaxLongInt && !text.empty();
}

void TParaList::WrapWith(TParaNode* node, std::vector<std::int32_t>& starts) const {
    // The caller's vector is reused for each node; ShareCopy gives each thread its own.
    starts.clear();
    std::string_view text = node->Text();
    if (Wraps(text)) {
        for (std::int32_t s = 0; (s = NextBreak(text, s)) >= 0;) starts.push_back(s);
    }
    TLineStarts made;
    made.Assign(starts.begin(), starts.end());
    node->TakeStarts(made);
}

void TParaList::ReWrapChange(std::string_view text, std::span<const std::uint16_t> oldStarts, std::int32_t at,
                             std::int32_t oldLen, std::int32_t delta, TWrapChange& change) {
    change.Starts.Clear();
    if (!Wraps(text)) {
        change.First = change.Last = 0;
        return;
    }
    auto& old = FOldStarts;
    auto& fresh = FNewStarts;
    // The leading 0 gives the first line a start, so line k can be found by upper_bound. It is
    // left out again when the starts are stored.
    old.assign(1, 0);
    old.insert(old.end(), oldStarts.begin(), oldStarts.end());
    // Line (0-based) that held the change, and the line before it where re-wrapping starts.
    auto k = static_cast<std::int32_t>(std::upper_bound(old.begin(), old.end(), at) - old.begin()) - 1;
    // A change can pull a word back onto the previous line, so wrapping starts one line earlier.
    std::int32_t b = std::max(0, k - 1);
    fresh.assign(old.begin(), old.begin() + b + 1);
    std::size_t j = b + 1;
    bool synced = false;
    std::int32_t syncLine = 0;
    for (std::int32_t s = old[b]; (s = NextBreak(text, s)) >= 0;) {
        while (j < old.size() && old[j] + delta < s) ++j;
        if (j < old.size() && old[j] + delta == s && old[j] >= at + oldLen) {
            // From here the text is the old one shifted: so are its line starts.
            synced = true;
            syncLine = static_cast<std::int32_t>(fresh.size());
            for (std::size_t i = j; i < old.size(); ++i) fresh.push_back(old[i] + delta);
            break;
        }
        fresh.push_back(s);
    }
    std::int32_t first = k;
    // The line before is reported as changed only when the start of the changed line actually
    // moved.
    if (b < k && (static_cast<std::size_t>(k) >= fresh.size() || fresh[k] != old[k])) first = b;
    std::int32_t last = synced ? syncLine - 1 : static_cast<std::int32_t>(fresh.size()) - 1;
    change.First = first;
    change.Last = std::max(last, first);
    change.Starts.Assign(fresh.begin() + 1, fresh.end());
}

void TParaList::LinesChanged(std::int32_t para, std::int32_t delta) {
    FLineCount += delta;
    // A change inside the cached paragraph or after it leaves that paragraph's first line where it
    // was. Only a paragraph before the cache moves it.
    if (FCachePara > para) FCacheLine += delta;
    if (delta != 0) FIndex.LinesChanged(para, delta);
}

void TParaList::CommitChange(TParaNode* node, TNewText& text, TWrapChange& change, std::int32_t para,
                             std::int32_t firstLine, std::int32_t delta) {
    // The index counts the lines as they were; a waiting run is counted before they change.
    FIndex.Settle();
    const std::int32_t oldLines = node->LineCount();
    node->TakeText(text.Chars.release(), text.Size);
    text.Size = 0;
    node->TakeStarts(change.Starts);
    const std::int32_t lines = node->LineCount();
    LinesChanged(para, lines - oldLines);
    // First and Last are 0-based lines within the paragraph, and firstLine is its first text line,
    // which together give text line numbers. When the paragraph's line count changes, every later
    // line moves, so the changed range runs to the end.
    FFirstChanged = firstLine + change.First;
    FLastChanged = lines != oldLines ? MaxLongInt : firstLine + change.Last;
    FTextSize += delta;
    FModified = true;
}

// Near the cache (the sequential look-ups of painting, caret moves and checking) the walk is
// shortest; anywhere else the index finds the paragraph.
void TParaList::MoveCache(std::int32_t Target, bool ByLine) {
    // Outside the cache's range, or more than 8 away from it, the index finds the target; anything
    // nearer is walked. For a line target the range also covers the cached paragraph's own lines.
    // Example: with the cache at paragraph 100, 105 is walked forward in 5 steps, while 200 is
    // looked up.
    constexpr std::int32_t Near = 8;
    const std::int32_t cached = ByLine ? FCacheLine : FCachePara;
    if (Target < cached - Near || Target > cached + (ByLine ? FCacheNode->LineCount() : 1) + Near) {
        if (ByLine)
            FCacheNode = FIndex.FindLine(Target, FCachePara, FCacheLine);
        else
            FCacheNode = FIndex.Find(Target, FCacheLine);
        if (!ByLine) FCachePara = Target;
        return;
    }
    TParaNode* node = FCacheNode;
    std::int32_t num = FCachePara, line = FCacheLine;
    // At most one of the two loops runs: the first walks forward past the target's paragraph
    // start, the second walks back to it.
    while (ByLine ? Target >= line + node->LineCount() : num < Target) {
        line += node->LineCount();
        node = node->FNext;
        ++num;
    }
    while (ByLine ? Target < line : num > Target) {
        node = node->FPrev;
        line -= node->LineCount();
        --num;
    }
    FCacheNode = node;
    FCachePara = num;
    FCacheLine = line;
}

TParaNode* TParaList::FindPara(std::int32_t Para) {
    // Out of range gives null. Otherwise the cache is moved to the paragraph, so FCacheLine then
    // holds its first line, which callers read right after.
    if (Para < 1 || Para > FParaCount) return nullptr;
    if (Para != FCachePara) MoveCache(Para, false);
    return FCacheNode;
}

TLineRef TParaList::FindLine(std::int32_t Line) {
    TLineRef ref;
    if (Line < 1 || Line > FLineCount) return ref;
    // Without word wrap each paragraph is one line, so line and paragraph numbers are the same.
    if (!FWordWrap) {
        ref.Node = FindPara(Line);
        ref.Para = Line;
        ref.LineInPara = 1;
        ref.Text = ref.Node->Text();
        return ref;
    }
    MoveCache(Line, true);
    TParaNode* node = FCacheNode;
    ref.Node = node;
    ref.Para = FCachePara;
    ref.LineInPara = Line - FCacheLine + 1;
    std::int32_t s = node->LineStart(ref.LineInPara);
    // The line runs from its own start to the next line's start, or to the paragraph's end for its
    // last line.
    std::int32_t e = ref.LineInPara < node->LineCount() ? node->LineStart(ref.LineInPara + 1) : node->Length();
    ref.Text = node->Text().substr(s, e - s);
    return ref;
}

std::string_view TParaList::ParaText(std::int32_t Para) {
    TParaNode* node = FindPara(Para);
    return node ? node->Text() : std::string_view{};
}

std::int32_t TParaList::ParaLength(std::int32_t Para) {
    TParaNode* node = FindPara(Para);
    return node ? node->Length() : 0;
}

std::int32_t TParaList::LineLength(std::int32_t Line) { return FindLine(Line).Length(); }

std::int32_t TParaList::ParaPosToLine(std::int32_t Para, std::int32_t Pos, std::int32_t& Col) {
    // The paragraph is clamped into the list. Col is Pos measured from the start of Pos's own
    // line, and the result is the paragraph's first text line plus the line's index within it.
    Para = std::clamp(Para, 1, FParaCount);
    TParaNode* node = FindPara(Para);
    std::int32_t k = node->LineOfPos(Pos);
    Col = Pos - node->LineStart(k);
    return FCacheLine + k - 1;
}

std::int32_t TParaList::LineToParaPos(std::int32_t Line, std::int32_t& Offset) {
    // The line is clamped into the list. Offset is where the line starts inside its paragraph,
    // which is always 0 without wrap.
    Line = std::clamp(Line, 1, FLineCount);
    if (!FWordWrap) {
        Offset = 0;
        return Line;
    }
    TLineRef ref = FindLine(Line);
    Offset = ref.Node->LineStart(ref.LineInPara);
    return ref.Para;
}

TParaResult TParaList::CheckLimits(std::int32_t Para, std::int32_t NewParas, std::int64_t NewBytes) {
    // The count is checked when paragraphs are added, or when Para is past the limit. An empty
    // last paragraph earns one extra. Example with limit 100 and 100 paragraphs: adding one passes
    // when the last is empty (101 against 101) and fails when it is not.
    if (NewParas != 0 || Para > FParaLimit) {
        std::int64_t allowed;
        if (Para > FParaLimit || FLast->Length() != 0)
            allowed = FParaLimit;
        else
            allowed = FParaLimit == MaxLongInt ? MaxLongInt : std::int64_t{FParaLimit} + 1;
        // The sums are made in 64 bits so that a count near MaxLongInt cannot overflow.
        if (std::int64_t{NewParas} + FParaCount > allowed) return TParaResult::TooManyParas;
    }
    if (NewBytes + FTextSize > FByteLimit) return TParaResult::TextTooLarge;
    // The length of a paragraph is checked only when text goes into one that already exists, that
    // is, when Para is given and no paragraphs are added.
    if (Para != 0 && NewParas == 0) {
        if (NewBytes + ParaLength(Para) > std::min(FParaLengthLimit, MaxParaLength)) return TParaResult::ParaTooLarge;
    }
    return TParaResult::Ok;
}

void TParaList::LinkAt(std::int32_t para, TParaNode* node) {
    // A run waiting to be counted by the index is placed first, so that the new paragraph's number
    // is counted correctly.
    FIndex.Settle();
    std::int32_t line;
    // A number past the end appends the node after the last paragraph. Any other number puts the
    // node before the paragraph that holds it now, and the node takes over that number.
    if (para > FParaCount) {
        para = FParaCount + 1;
        line = FLineCount + 1;
        node->FPrev = FLast;
        node->FNext = nullptr;
        FLast->FNext = node;
        FLast = node;
    } else {
        TParaNode* at = FindPara(para);
        line = FCacheLine;
        node->FNext = at;
        node->FPrev = at->FPrev;
        if (at->FPrev)
            at->FPrev->FNext = node;
        else
            FFirst = node;
        at->FPrev = node;
    }
    FIndex.Insert(para, node);
    ++FParaCount;
    FLineCount += node->LineCount();
    // The two extra bytes count the line break, matching CheckLimits and the other counters.
    FTextSize += node->Length() + 2;
    FCacheNode = node;
    FCachePara = para;
    FCacheLine = line;
    FModified = true;
}

TParaNode* TParaList::Unlink(std::int32_t para) {
    FIndex.Settle();
    TParaNode* node = FindPara(para);
    // The only paragraph is never unlinked; the caller gets null.
    if (!node || FParaCount == 1) return nullptr;
    // The index is told while the node is still linked, since Erase reads its FNext to find a
    // group's new first paragraph.
    FIndex.Erase(para, node);
    if (para == 1) {
        FCacheNode = node->FNext;
        FCachePara = 1;
        FCacheLine = 1;
    } else {
        FCacheNode = node->FPrev;
        FCachePara = para - 1;
        // After FindPara, FCacheLine is the removed paragraph's first line, so the previous
        // paragraph starts that many lines earlier.
        FCacheLine -= node->FPrev->LineCount();
    }
    if (node->FPrev)
        node->FPrev->FNext = node->FNext;
    else
        FFirst = node->FNext;
    if (node->FNext)
        node->FNext->FPrev = node->FPrev;
    else
        FLast = node->FPrev;
    node->FNext = node->FPrev = nullptr;
    --FParaCount;
    FLineCount -= node->LineCount();
    FTextSize -= node->Length() + 2;
    FModified = true;
    return node;
}

// ---- operations and their reports -------------------------------------------------------------

template <class F>
auto TParaList::Reporting(F Operation) -> decltype(Operation()) {
    // Counts nested public operations. Errors thrown by owner callbacks are held by Tell and
    // rethrown only by the outermost call, after the operation has finished its changes. If the
    // operation itself throws, the held error is dropped, as the destructor shows.
    struct TDepth {
        TParaList& List;
        explicit TDepth(TParaList& L) : List(L) { ++List.FOperationDepth; }
        ~TDepth() {
            // A fault of the list's own goes first: the handler's is dropped with it.
            if (--List.FOperationDepth == 0 && std::uncaught_exceptions() > 0) List.FHandlerError = nullptr;
        }
    } depth(*this);
    if constexpr (std::is_void_v<decltype(Operation())>) {
        Operation();
        // The rethrow comes last, so the list's state is complete before the caller sees the
        // error.
        if (FOperationDepth == 1 && FHandlerError) std::rethrow_exception(std::exchange(FHandlerError, nullptr));
    } else {
        auto r = Operation();
        if (FOperationDepth == 1 && FHandlerError) std::rethrow_exception(std::exchange(FHandlerError, nullptr));
        return r;
    }
}

template <class F>
void TParaList::Tell(F Call) {
    // With no owner there is no one to tell. Outside any operation a throwing handler is not
    // caught here, so its error reaches the caller at once.
    if (!FOwner) return;
    if (FOperationDepth == 0) {
        Call();
        return;
    }
    try {
        Call();
    } catch (...) {
        // Only the first handler error is kept. Later ones are dropped, and none can stop a change
        // halfway.
        if (!FHandlerError) FHandlerError = std::current_exception();
    }
}

// Each public change runs its Now counterpart under Reporting. Some Now methods call public ones
// (SplitParaNow calls InsertParaBefore, for instance), and those then run nested, leaving the
// rethrow to the outer call.
TParaResult TParaList::InsertText(std::int32_t Para, std::string_view Text, std::int32_t Pos) {
    return Reporting([&] { return InsertTextNow(Para, Text, Pos); });
}

TParaResult TParaList::DeleteText(std::int32_t Para, std::int32_t Count, std::int32_t Pos) {
    return Reporting([&] { return DeleteTextNow(Para, Count, Pos); });
}

TParaResult TParaList::ReplaceText(std::int32_t Para, std::string_view NewText, std::int32_t OldLen, std::int32_t Pos) {
    return Reporting([&] { return ReplaceTextNow(Para, NewText, OldLen, Pos); });
}

TParaResult TParaList::InsertParaBefore(std::int32_t Para, std::string_view Text) {
    return Reporting([&] { return InsertParaBeforeNow(Para, Text); });
}

TParaResult TParaList::InsertParaAfter(std::int32_t Para, std::string_view Text) {
    return Reporting([&] { return InsertParaAfterNow(Para, Text); });
}

TParaResult TParaList::DeletePara(std::int32_t Para) {
    return Reporting([&] { return DeleteParaNow(Para); });
}

TParaResult TParaList::SplitPara(std::int32_t Para, bool Trim, std::int32_t& Indent, std::int32_t TabWidth,
                                 std::int32_t Pos) {
    return Reporting([&] { return SplitParaNow(Para, Trim, Indent, TabWidth, Pos); });
}

TParaResult TParaList::JoinParas(std::int32_t Para, std::int32_t Pos) {
    return Reporting([&] { return JoinParasNow(Para, Pos); });
}

TParaResult TParaList::DeleteRegion(std::int32_t Para1, std::int32_t Pos1, std::int32_t Para2, std::int32_t Pos2) {
    return Reporting([&] { return DeleteRegionNow(Para1, Pos1, Para2, Pos2); });
}

TParaResult TParaList::InsertBlock(std::int32_t& Para, std::string_view Text, std::int32_t& Pos) {
    return Reporting([&] { return InsertBlockNow(Para, Text, Pos); });
}

TParaResult TParaList::Undo(std::int32_t& Para, std::int32_t& Pos) {
    return Reporting([&] { return UndoNow(Para, Pos); });
}

TParaResult TParaList::Redo(std::int32_t& Para, std::int32_t& Pos) {
    return Reporting([&] { return RedoNow(Para, Pos); });
}

void TParaList::ReWrapAll() {
    Reporting([&] { ReWrapAllNow(); });
}

// ---- notifications --------------------------------------------------------------------------

void TParaList::NotifyInserted(std::int32_t para, std::int32_t pos, std::int32_t count) {
    // FNotify is off while a compound change runs, and the change sends one notice at its end. A
    // bookmark at or after pos in the paragraph shifts: one at 5 moves to 8 when 3 characters are
    // inserted at 5.
    if (!FNotify) return;
    for (auto& b : FBookmarks)
        if (b.Para == para && b.Pos >= pos) b.Pos += count;
    Tell([&] { FOwner->TextInserted(para, pos, count); });
}

void TParaList::NotifyDeleted(std::int32_t para, std::int32_t pos, std::int32_t count) {
    if (!FNotify) return;
    for (auto& b : FBookmarks) {
        if (b.Para != para || b.Pos < pos) continue;
        // Example: deleting 3 characters at position 4 clears a bookmark at 5 and moves one at 9
        // to 6.
        if (b.Pos < pos + count)
            b = {};
        else
            b.Pos -= count;
    }
    Tell([&] { FOwner->TextDeleted(para, pos, count); });
}

void TParaList::NotifySplit(std::int32_t para, std::int32_t pos, std::int32_t indent) {
    if (!FNotify) return;
    for (auto& b : FBookmarks) {
        if (b.Para > para) {
            ++b.Para;
        } else if (b.Para == para && b.Pos >= pos) {
            ++b.Para;
            // A bookmark after the split point moves into the new paragraph, behind its indent.
            // Example: splitting at 10 with an indent of 2 moves a bookmark at 12 to position 5.
            b.Pos = b.Pos - pos + 1 + indent;
        }
    }
    Tell([&] { FOwner->ParaSplit(para, pos, indent); });
}

void TParaList::NotifyParasInserted(std::int32_t para, std::int32_t count) {
    if (!FNotify) return;
    // As count splits at the start of para, one after another.
    for (auto& b : FBookmarks)
        if (b.Para > para || (b.Para == para && b.Pos >= 1)) b.Para += count;
    Tell([&] { FOwner->ParasInserted(para, count); });
}

void TParaList::NotifyParaDeleted(std::int32_t para) {
    if (!FNotify) return;
    for (auto& b : FBookmarks) {
        // A bookmark in the deleted paragraph is cleared, and those after it move up by one.
        if (b.Para == para)
            b = {};
        else if (b.Para > para)
            --b.Para;
    }
    Tell([&] { FOwner->ParaDeleted(para); });
}

void TParaList::NotifyJoined(std::int32_t para, std::int32_t pos) {
    if (!FNotify) return;
    for (auto& b : FBookmarks) {
        // The next paragraph's text now follows the first from pos. Example: joining onto a
        // paragraph at pos 8 moves a bookmark at position 2 in the next paragraph to 9.
        if (b.Para == para + 1) b.Pos += pos - 1;
        if (b.Para > para) --b.Para;
    }
    Tell([&] { FOwner->ParasJoined(para, pos); });
}

void TParaList::AdjustPosParaDeleted(std::int32_t P, std::int32_t& Para, std::int32_t& Pos) const {
    // A position in the deleted paragraph goes to the start of the paragraph that takes its
    // number, clamped into the list.
    if (Para == P)
        Pos = 1;
    else if (Para > P)
        --Para;
    Para = std::clamp(Para, 1, FParaCount);
}

void TParaList::AdjustPosTextDeleted(std::int32_t P, std::int32_t AtPos, std::int32_t Count, std::int32_t& Para,
                                     std::int32_t& Pos) {
    if (Para != P || Pos < AtPos) return;
    // A position inside the deleted range falls to its start; one after it moves back by Count.
    Pos = Pos < AtPos + Count ? AtPos : Pos - Count;
}

// ---- changes --------------------------------------------------------------------------------

TParaResult TParaList::AddPara(std::string_view Text, bool Trim) {
    // Used while loading. Each paragraph goes in before the last one, the initial empty paragraph,
    // which stays last. The index only notes the node through Appended, and Settle counts the
    // whole run later.
    if (Trim) Text = Text.substr(0, TrimmedLength(Text));
    if (static_cast<std::int64_t>(Text.size()) > MaxParaLength) return TParaResult::ParaTooLarge;
    TParaNode* node = NewLoadedNode(Text);
    node->FNext = FLast;
    node->FPrev = FLast->FPrev;
    if (FLast->FPrev)
        FLast->FPrev->FNext = node;
    else
        FFirst = node;
    FLast->FPrev = node;
    FIndex.Appended(node);
    ++FParaCount;
    FLineCount += node->LineCount();
    FTextSize += node->Length() + 2;
    // Every paragraph before the last has just been renumbered, so the cache goes back to the
    // first paragraph.
    FCacheNode = FFirst;
    FCachePara = 1;
    FCacheLine = 1;
    return TParaResult::Ok;
}

bool TParaList::CaretMark(std::int32_t para, std::int32_t pos) {
    // Stores the caret in the undo buffer only while recording, and reports whether the buffer
    // took it.
    return Recording() && FUndo->Add(ukCaret, FModified, para, pos, {});
}

TParaResult TParaList::DoInsertText(std::int32_t para, std::string_view text, std::int32_t pos, bool check) {
    TParaNode* node = FindPara(para);
    if (!node || text.empty() || pos < 1) return TParaResult::Ok;
    const std::int32_t len = node->Length();
    // A position past the end is reached by padding with spaces. Example: with length 3 and pos 7,
    // the pad is 3, and the text goes in after the old end.
    const std::int32_t pad = pos > len + 1 ? pos - 1 - len : 0;
    const auto count = static_cast<std::int32_t>(text.size());
    // Callers that have checked the limits themselves pass false, as JoinParasNow does. The length
    // of a single paragraph is always held to MaxParaLength.
    if (check) {
        if (auto r = CheckLimits(para, 0, std::int64_t{pad} + count); r != TParaResult::Ok) return r;
    }
    if (std::int64_t{len} + pad + count > MaxParaLength) return TParaResult::ParaTooLarge;
    const std::int32_t at = pad ? len : pos - 1;
    std::string inserted;
    TNewText fresh;
    TWrapChange change;
    try {
        inserted.assign(pad, ' ');
        inserted.append(text);
        const std::string_view old = node->Text();
        fresh.Make({old.substr(0, at), inserted, old.substr(at)});
        ReWrapChange(fresh.View(), node->Starts(), at, 0, pad + count, change);
    } catch (const std::bad_alloc&) {
        return TParaResult::OutOfMemory;
    }
    // Taken before CommitChange, which sets FModified, so that undo can restore the earlier state.
    const bool wasModified = FModified;
    CommitChange(node, fresh, change, para, FCacheLine, pad + count);
    // The undo record holds the padding with the text. The notice gives the caller's pos and the
    // text length without the padding.
    if (Recording()) FUndo->Add(ukInsert, wasModified, para, at + 1, inserted);
    NotifyInserted(para, pos, count);
    return TParaResult::Ok;
}

TParaResult TParaList::InsertTextNow(std::int32_t Para, std::string_view Text, std::int32_t Pos) {
    return DoInsertText(Para, Text, Pos, true);
}

TParaResult TParaList::DoDeleteText(std::int32_t para, std::int32_t count, std::int32_t pos) {
    TParaNode* node = FindPara(para);
    if (!node || pos < 1) return TParaResult::Ok;
    const std::int32_t len = node->Length();
    // Clamped to the end of the paragraph. Example: with length 10, pos 8 and count 5, only 3
    // characters are deleted.
    count = std::min(count, len - pos + 1);
    if (count <= 0) return TParaResult::Ok;
    TNewText fresh;
    TWrapChange change;
    const std::string_view old = node->Text();
    try {
        fresh.Make({old.substr(0, pos - 1), old.substr(pos - 1 + count)});
        ReWrapChange(fresh.View(), node->Starts(), pos - 1, count, -count, change);
    } catch (const std::bad_alloc&) {
        return TParaResult::OutOfMemory;
    }
    // Recorded before the commit, because old views the node's text, which CommitChange replaces.
    if (Recording()) FUndo->Add(ukDelete, FModified, para, pos, old.substr(pos - 1, count));
    CommitChange(node, fresh, change, para, FCacheLine, -count);
    NotifyDeleted(para, pos, count);
    return TParaResult::Ok;
}

TParaResult TParaList::DeleteTextNow(std::int32_t Para, std::int32_t Count, std::int32_t Pos) {
    return DoDeleteText(Para, Count, Pos);
}

TParaResult TParaList::DoReplaceText(std::int32_t para, std::string_view newText, std::int32_t oldLen, std::int32_t pos,
                                     bool check) {
    TParaNode* node = FindPara(para);
    if (!node || pos < 1) return TParaResult::Ok;
    const std::int32_t len = node->Length();
    // Beyond the end there is nothing to replace, so the call is a padded insertion.
    if (pos > len + 1) return DoInsertText(para, newText, pos, check);
    oldLen = std::clamp(oldLen, 0, len - pos + 1);
    const auto newLen = static_cast<std::int32_t>(newText.size());
    if (oldLen == 0 && newLen == 0) return TParaResult::Ok;
    const std::int32_t growth = newLen - oldLen;
    // Only growth is checked against the limits; an equal or shorter text cannot pass them.
    if (check && growth > 0) {
        if (auto r = CheckLimits(para, 0, growth); r != TParaResult::Ok) return r;
    }
    if (std::int64_t{len} + growth > MaxParaLength) return TParaResult::ParaTooLarge;
    std::string oldText;
    TNewText fresh;
    TWrapChange change;
    try {
        const std::string_view old = node->Text();
        // The replaced text is copied, because the node's text is replaced at the commit.
        oldText.assign(old.substr(pos - 1, oldLen));
        fresh.Make({old.substr(0, pos - 1), newText, old.substr(pos - 1 + oldLen)});
        ReWrapChange(fresh.View(), node->Starts(), pos - 1, oldLen, growth, change);
    } catch (const std::bad_alloc&) {
        return TParaResult::OutOfMemory;
    }
    const bool wasModified = FModified;
    CommitChange(node, fresh, change, para, FCacheLine, growth);
    if (Recording()) FUndo->Add(ukReplace, wasModified, para, pos, oldText, newText, true);
    // Owners see the net change. Example: replacing 5 characters at 3 with 2 is reported as 3
    // deleted at 5. An equal length is reported as an insertion of zero at pos, so the paragraph
    // is still reported as changed.
    if (growth < 0)
        NotifyDeleted(para, pos + newLen, -growth);
    else if (growth > 0)
        NotifyInserted(para, pos + oldLen, growth);
    else
        NotifyInserted(para, pos, 0);
    return TParaResult::Ok;
}

TParaResult TParaList::ReplaceTextNow(std::int32_t Para, std::string_view NewText, std::int32_t OldLen,
                                      std::int32_t Pos) {
    return DoReplaceText(Para, NewText, OldLen, Pos, true);
}

TParaResult TParaList::DoInsertPara(std::int32_t para, std::string_view text, bool after) {
    // NewNode reports memory failures as EOutOfMemory. Both kinds are turned into a result, so a
    // failed insertion changes nothing.
    if (static_cast<std::int64_t>(text.size()) > MaxParaLength) return TParaResult::ParaTooLarge;
    TParaNode* node;
    try {
        node = NewNode(text);
    } catch (const rtl::EOutOfMemory&) {
        return TParaResult::OutOfMemory;
    } catch (const std::bad_alloc&) {
        return TParaResult::OutOfMemory;
    }
    LinkNew(para, node, after);
    return TParaResult::Ok;
}

void TParaList::LinkNew(std::int32_t para, TParaNode* node, bool after) {
    // The undo record holds the node's address as its bytes, taken before the node is linked.
    if (Recording())
        FUndo->Add(after ? ukParaAfter : ukParaBefore, FModified, para, 1,
                   std::string_view(reinterpret_cast<const char*>(&node), sizeof node));
    LinkAt(after ? para + 1 : para, node);
    // A new paragraph is reported as a split at position 1 with no indent.
    NotifySplit(after ? para + 1 : para, 1, 0);
}

TParaResult TParaList::InsertParaBeforeNow(std::int32_t Para, std::string_view Text) {
    if (!FindPara(Para)) return TParaResult::Ok;
    const auto len = static_cast<std::int32_t>(Text.size());
    // One paragraph and its length plus two bytes for the break are checked against the limits
    // before the node is made.
    if (auto r = CheckLimits(0, 1, std::int64_t{len} + 2); r != TParaResult::Ok) return r;
    if (len > std::min(FParaLengthLimit, MaxParaLength)) return TParaResult::ParaTooLarge;
    return DoInsertPara(Para, Text, false);
}

TParaResult TParaList::InsertParaAfterNow(std::int32_t Para, std::string_view Text) {
    if (!FindPara(Para)) return TParaResult::Ok;
    return DoInsertPara(Para, Text, true);
}

TParaResult TParaList::DeleteParaNow(std::int32_t Para) {
    TParaNode* node = FindPara(Para);
    if (!node) return TParaResult::Ok;
    // The list keeps at least one paragraph: the only one only loses its text.
    if (FParaCount == 1) return DoDeleteText(Para, node->Length(), 1);
    RemovePara(Para);
    return TParaResult::Ok;
}

void TParaList::RemovePara(std::int32_t para) {
    // Taken before Unlink, which marks the list modified.
    const bool wasModified = FModified;
    TParaNode* node = Unlink(para);
    bool kept = Recording() && FUndo->Add(ukParaDeleted, wasModified, para, 1,
                                          std::string_view(reinterpret_cast<const char*>(&node), sizeof node));
    // A node the undo buffer takes is kept for undo; otherwise it is freed here.
    if (!kept) TParaNode::Free(node);
    NotifyParaDeleted(para);
}

TParaResult TParaList::SplitParaNow(std::int32_t Para, bool Trim, std::int32_t& Indent, std::int32_t TabWidth,
                                    std::int32_t Pos) {
    TParaNode* node = FindPara(Para);
    if (!node) return TParaResult::Ok;
    const std::int32_t len = node->Length();
    // Position 1 splits nothing off, so it becomes an empty paragraph before, added through the
    // public call and so nested under this one's Reporting.
    Pos = std::clamp(Pos, 1, len + 1);
    if (Pos == 1) {
        Indent = 0;
        return InsertParaBefore(Para, {});
    }
    if (auto r = CheckLimits(0, 1, 2); r != TParaResult::Ok) return r;
    // The new paragraph is made before the text is cut, so that a failure changes nothing.
    TParaNode* tail = nullptr;
    try {
        tail = NewNode(node->Text().substr(Pos - 1));
    } catch (const rtl::EOutOfMemory&) {
        return TParaResult::OutOfMemory;
    } catch (const std::bad_alloc&) {
        return TParaResult::OutOfMemory;
    }
    // The caret mark, the cut and the new paragraph form one undo group with notices held back.
    // Owners then get a single NotifySplit at the end.
    const bool wasOpen = FUndo->BeginGroup();
    const bool notify = FNotify;
    FNotify = false;
    const bool marked = CaretMark(Para, Pos);
    TParaResult r = TParaResult::Ok;
    if (Pos <= len) {
        std::int32_t cut = Pos;
        // With Trim the blanks before the cut are deleted as well. Example: in "abc  def" split at
        // 6, the cut starts at 4, "  def" is deleted, and the new paragraph holds "def".
        if (Trim) cut -= BlanksBefore(node->Text(), Pos);
        r = DoDeleteText(Para, len - cut + 1, cut);
    }
    if (r != TParaResult::Ok) {
        TParaNode::Free(tail);
        // A caret mark alone would make an undo step that changes nothing.
        if (marked) FUndo->DropNewest();
        FNotify = notify;
        FUndo->EndGroup(wasOpen);
        return r;
    }
    LinkNew(Para, tail, true);
    std::int32_t chars = 0;
    if (Indent > 0) {
        std::string indent;
        try {
            // The indent is made of tabs first, then spaces. Example: Indent 10 with TabWidth 4
            // gives two tabs and two spaces. Indent is then set to the number of characters
            // actually put in.
            if (TabWidth > 0)
                indent.assign(Indent / TabWidth, '\t').append(Indent % TabWidth, ' ');
            else
                indent.assign(Indent, ' ');
            // An indent that does not fit is left out; the split itself stands.
            if (DoInsertText(Para + 1, indent, 1, true) == TParaResult::Ok)
                chars = static_cast<std::int32_t>(indent.size());
        } catch (const std::bad_alloc&) {
            chars = 0;
        }
    }
    Indent = chars;
    CaretMark(Para + 1, Indent + 1);
    FNotify = notify;
    NotifySplit(Para, Pos, Indent);
    FUndo->EndGroup(wasOpen);
    return TParaResult::Ok;
}

TParaResult TParaList::JoinParasNow(std::int32_t Para, std::int32_t Pos) {
    TParaNode* node = FindPara(Para);
    if (!node || !node->FNext) return TParaResult::Ok;
    const std::int32_t len = node->Length();
    // A join appends; it never cuts into the paragraph.
    Pos = std::max(Pos, len + 1);
    std::string nextText;
    if (Pos > 1) {
        const std::int32_t pad = Pos - 1 - len;
        const std::int32_t nextLen = node->FNext->Length();
        if (std::int64_t{len} + pad + nextLen > std::min(FParaLengthLimit, MaxParaLength) ||
            FTextSize + pad > FByteLimit)
            return TParaResult::CannotJoin;
        try {
            nextText.assign(node->FNext->Text());
        } catch (const std::bad_alloc&) {
            return TParaResult::OutOfMemory;
        }
    }
    const bool wasOpen = FUndo->BeginGroup();
    const bool notify = FNotify;
    FNotify = false;
    TParaResult r = TParaResult::Ok;
    // Pos stays 1 only for an empty paragraph, which is simply removed, so the next one takes its
    // number.
    if (Pos == 1) {
        RemovePara(Para);
    } else {
        // The limits were checked above with the padding counted, so the insertion skips its own
        // check.
        r = DoInsertText(Para, nextText, Pos, false);
        if (r == TParaResult::Ok) {
            RemovePara(Para + 1);
            CaretMark(Para, Pos);
        }
    }
    FNotify = notify;
    if (r == TParaResult::Ok) {
        // The next paragraph's lines now belong to this one, so every later line number moves.
        FLastChanged = MaxLongInt;
        NotifyJoined(Para, Pos);
    }
    FUndo->EndGroup(wasOpen);
    return r;
}

TParaResult TParaList::DeleteRegionNow(std::int32_t Para1, std::int32_t Pos1, std::int32_t Para2, std::int32_t Pos2) {
    Para1 = std::max(Para1, 1);
    Pos1 = std::max(Pos1, 1);
    Pos2 = std::max(Pos2, 1);
    // An end past the last paragraph becomes the end of the last paragraph.
    if (Para2 > FParaCount) {
        Para2 = FParaCount;
        Pos2 = ParaLength(Para2) + 1;
    }
    if (Para1 > Para2) return TParaResult::Ok;
    // Within one paragraph this is a text deletion, run through the public call and so nested.
    if (Para1 == Para2) return DeleteText(Para1, Pos2 - Pos1, Pos1);
    // When both ends are at the start of a paragraph, whole paragraphs Para1 to Para2 - 1 are
    // removed, and Para2 takes Para1's number.
    if (Pos1 == 1 && Pos2 == 1) {
        const bool wasOpen = FUndo->BeginGroup();
        for (std::int32_t i = Para1; i < Para2; ++i) RemovePara(Para1);
        FUndo->EndGroup(wasOpen);
        return TParaResult::Ok;
    }
    TParaNode* first = FindPara(Para1);
    TParaNode* last = FindPara(Para2);
    const std::int32_t len1 = first->Length();
    // keep1 is how much of the first paragraph stays, and cut2 is how much of the last one goes.
    // Example: "hello" from 3 and "world" to 4 give keep1 2 and cut2 3, and they join into "held".
    const std::int32_t keep1 = std::min(Pos1 - 1, len1);
    const std::int32_t len2 = last->Length();
    const std::int32_t cut2 = std::min(Pos2 - 1, len2);
    if (std::int64_t{keep1} + len2 - cut2 > std::min(FParaLengthLimit, MaxParaLength)) return TParaResult::CannotJoin;
    // The steps are those of a deletion from each end, the removal of the paragraphs between
    // and a join, but every text they need is made first, so that a failure changes nothing.
    TNewText text1, text2, joined;
    TWrapChange wrap1, wrap2, wrapJoined;
    try {
        text1.Make({first->Text().substr(0, keep1)});
        if (keep1 < len1) ReWrapChange(text1.View(), first->Starts(), keep1, len1 - keep1, keep1 - len1, wrap1);
        text2.Make({last->Text().substr(cut2)});
        if (cut2 > 0) ReWrapChange(text2.View(), last->Starts(), 0, cut2, -cut2, wrap2);
        if (keep1 > 0) {
            joined.Make({text1.View(), text2.View()});
            const std::span<const std::uint16_t> starts1 = keep1 < len1 ? wrap1.Starts.View() : first->Starts();
            ReWrapChange(joined.View(), starts1, keep1, 0, len2 - cut2, wrapJoined);
        }
    } catch (const std::bad_alloc&) {
        return TParaResult::OutOfMemory;
    }
    const bool wasOpen = FUndo->BeginGroup();
    if (keep1 < len1) {
        // Each commit needs the paragraph's first line, which FindPara leaves in FCacheLine.
        FindPara(Para1);
        if (Recording()) FUndo->Add(ukDelete, FModified, Para1, keep1 + 1, first->Text().substr(keep1));
        CommitChange(first, text1, wrap1, Para1, FCacheLine, keep1 - len1);
        NotifyDeleted(Para1, keep1 + 1, len1 - keep1);
    }
    if (cut2 > 0) {
        FindPara(Para2);
        if (Recording()) FUndo->Add(ukDelete, FModified, Para2, 1, last->Text().substr(0, cut2));
        CommitChange(last, text2, wrap2, Para2, FCacheLine, -cut2);
        NotifyDeleted(Para2, 1, cut2);
    }
    // Each removal of the paragraph after Para1 brings the next one into its place. After the loop
    // the cut last paragraph is Para1 + 1.
    for (std::int32_t i = Para1 + 1; i < Para2; ++i) RemovePara(Para1 + 1);
    const bool notify = FNotify;
    FNotify = false;
    // When nothing of the first paragraph stays, it is removed, and the cut last paragraph takes
    // its number. Otherwise what is left of the last one is appended to the first, and the last is
    // removed.
    if (keep1 == 0) {
        RemovePara(Para1);
    } else {
        FindPara(Para1);
        const std::int32_t line = FCacheLine;
        // What is left of the last paragraph is recorded as an insertion only when there is
        // something left.
        if (Recording() && cut2 < len2) FUndo->Add(ukInsert, FModified, Para1, keep1 + 1, last->Text());
        CommitChange(first, joined, wrapJoined, Para1, line, len2 - cut2);
        RemovePara(Para1 + 1);
        CaretMark(Para1, keep1 + 1);
    }
    FNotify = notify;
    FLastChanged = MaxLongInt;
    NotifyJoined(Para1, keep1 + 1);
    FUndo->EndGroup(wasOpen);
    return TParaResult::Ok;
}

std::size_t TParaList::InsertLinesBefore(std::int32_t& Para, std::string_view Text) {
    // A few lines go in one by one, as typed.
    if (!ReadyFor(Text))
        for (std::size_t at = 0, n = 0; n < MinRun; ++n, ++at)
            if ((at = Text.find('\n', at)) == std::string_view::npos) return 0;
    TParaNode* before = FindPara(Para);
    if (!before) return 0;
    const std::int32_t beforeLine = FCacheLine;
    // While FInRun is set, NewNode takes its memory from chunks and keeps shared lines in place.
    FInRun = true;
    rtl::TScopeExit runEnds([&] { FInRun = false; });
    // The nodes first, in a chain of their own: until it is linked, nothing has changed.
    const std::int32_t lengthLimit = std::min(FParaLengthLimit, MaxParaLength);
    TParaNode *first = nullptr, *last = nullptr;
    std::int32_t count = 0, lineCount = 0;
    std::int64_t bytes = 0;
    std::size_t used = 0;
    rtl::TScopeExit freeChain([&] {
        for (TParaNode* p = first; p;) {
            TParaNode* next = p->FNext;
            TParaNode::Free(p);
            p = next;
        }
    });
    // Prebuilt nodes are used when they fit Text, and the loop then makes none of its own.
    // Otherwise each line that ends in a feed becomes a node, and the text after the last feed is
    // left to the caller.
    const bool ready = TakePrebuilt(Text, first, last, count, lineCount, bytes, used);
    try {
        while (!ready && used < Text.size() && count < MaxLongInt - FParaCount) {
            const std::size_t feed = Text.find('\n', used);
            if (feed == std::string_view::npos) break;
            std::string_view chars = Text.substr(used, feed - used);
            while (!chars.empty() && chars.back() == '\r') chars.remove_suffix(1);
            // A line no paragraph may hold is left to the caller, which reports it.
            if (static_cast<std::int64_t>(chars.size()) > lengthLimit) break;
            TParaNode* node = NewNode(chars);
            node->FPrev = last;
            (last ? last->FNext : first) = node;
            last = node;
            ++count;
            lineCount += node->LineCount();
            bytes += static_cast<std::int64_t>(chars.size()) + 2;
            used = feed + 1;
        }
    } catch (const rtl::EOutOfMemory&) {
        return 0;
    }
    // The run goes in whole or not at all. A refused or empty run frees its chain and returns 0.
    if (count == 0 || CheckLimits(0, count, bytes) != TParaResult::Ok) return 0;
    freeChain.Dismiss();
    // Once a record is refused the buffer takes no more of this group.
    if (Recording()) FUndo->AddParas(ukParaBefore, FModified, Para, first);
    FIndex.Settle();
    // The chain is spliced in before the paragraph that had number Para, which keeps that number
    // plus count.
    first->FPrev = before->FPrev;
    (before->FPrev ? before->FPrev->FNext : FFirst) = first;
    last->FNext = before;
    before->FPrev = last;
    FIndex.InsertRun(Para, first, count, lineCount);
    FParaCount += count;
    FLineCount += lineCount;
    FTextSize += bytes;
    FCacheNode = last;
    FCachePara = Para + count - 1;
    // The cache moves to the last new paragraph. Its first line is where the run began plus every
    // line of the run except its own.
    FCacheLine = beforeLine + lineCount - last->LineCount();
    FModified = true;
    NotifyParasInserted(Para, count);
    // Para now names the paragraph after the run, which is where the caller goes on, with 0
    // returned on failure and the bytes used on success.
    Para += count;
    return used;
}

TParaResult TParaList::InsertBlockNow(std::int32_t& Para, std::string_view Text, std::int32_t& Pos) {
    // Text with no line feed is a plain insertion, and the position moves to its end.
    if (Text.find('\n') == std::string_view::npos) {
        TParaResult r = InsertText(Para, Text, Pos);
        if (r == TParaResult::Ok) Pos += static_cast<std::int32_t>(Text.size());
        return r;
    }
    std::int32_t col;
    const std::int32_t startLine = ParaPosToLine(Para, Pos, col);
    const bool wasOpen = FUndo->BeginGroup();
    TParaResult r = TParaResult::Ok;
    std::size_t at = 0;
    bool runs = true; // after a refused run the rest goes line by line
    while (at < Text.size() && r == TParaResult::Ok) {
        // At the start of a paragraph the lines are tried as a run first. Once a run is refused,
        // the rest goes in line by line.
        if (runs && Pos == 1) {
            const std::size_t used = InsertLinesBefore(Para, Text.substr(at));
            at += used;
            runs = used > 0;
            if (used > 0) continue;
        }
        std::string_view line = Text.substr(at, LengthToLineFeed(Text.substr(at)));
        at += line.size();
        std::string_view chars = line;
        while (!chars.empty() && (chars.back() == '\r' || chars.back() == '\n')) chars.remove_suffix(1);
        const bool brk = chars.size() != line.size();
        // A whole line at position 1 becomes a new paragraph before. Elsewhere its text is
        // inserted and the paragraph is split after it, trimming blanks and with no indent.
        if (brk && Pos == 1) {
            r = InsertParaBeforeNow(Para, chars);
        } else {
            if (!chars.empty()) {
                r = InsertTextNow(Para, chars, Pos);
                if (r == TParaResult::Ok) Pos += static_cast<std::int32_t>(chars.size());
            }
            if (r == TParaResult::Ok && brk) {
                std::int32_t indent = 0;
                r = SplitParaNow(Para, true, indent, 0, Pos);
            }
        }
        // Example: "ab\ncd" at paragraph 5, position 3 inserts "ab" at 3 and splits at 5. "cd"
        // then goes in at paragraph 6, position 1, and leaves Pos at 3.
        if (r == TParaResult::Ok && brk) {
            ++Para;
            Pos = 1;
        }
    }
    FUndo->EndGroup(wasOpen);
    // The line before the start may re-wrap as well, and the line count can change, so everything
    // after it is marked changed.
    FFirstChanged = startLine > 1 ? startLine - 1 : startLine;
    FLastChanged = MaxLongInt;
    return r;
}

// ---- settings -------------------------------------------------------------------------------

void TParaList::ReWrapAllNow() {
    // Prebuilt nodes were wrapped under the old settings, so they are dropped.
    DropPrebuilt();
    struct Hourglass {
        bool on;
        explicit Hourglass(bool show) : on(show && BusyHook()) {
            if (on) BusyHook()(true);
        }
        ~Hourglass() {
            if (on) BusyHook()(false);
        }
    } hourglass(FTextSize > 10000);
    bool failed = false;
    std::int32_t lines = 0;
    for (TParaNode* p = FFirst; p; p = p->FNext) {
        try {
            if (!failed) Wrap(p);
        } catch (const std::bad_alloc&) {
            failed = true; // the paragraphs not reached keep their old lines
        }
        // Each paragraph's lines are counted, whether or not it was re-wrapped, so FLineCount
        // matches what the nodes hold.
        lines += p->LineCount();
    }
    FLineCount = lines;
    // Line numbers have all changed, so the index is rebuilt and the cache goes back to the start
    // before the owner is told.
    FIndex.Rebuild();
    FCacheNode = FFirst;
    FCachePara = 1;
    FCacheLine = 1;
    Tell([&] { FOwner->ReWrapped(); });
    if (failed) throw rtl::EOutOfMemory(EditorErrorText(Code(TParaResult::OutOfMemory)));
}

void TParaList::RecodeText(const std::function<void(char*, std::size_t)>& Recode) {
    // Prebuilt nodes are dropped, so none is linked later from bytes recoded after they were
    // wrapped. Each paragraph is recoded in place with the same length.
    DropPrebuilt();
    for (TParaNode* p = FFirst; p; p = p->FNext)
        if (p->FLength != 0) Recode(p->FChars, p->FLength);
    // A blank or hyphen may have come or gone, and with it a line break.
    if (FWordWrap) ReWrapAll();
}

void TParaList::SetParaLengthLimit(std::int32_t Value) {
    // Prebuilt nodes were cut off at the old limit, so they are dropped. The new limit is clamped
    // to 0 through MaxParaLength.
    DropPrebuilt();
    FParaLengthLimit = std::clamp(Value, 0, MaxParaLength);
}

void TParaList::SetWordWrap(bool Value) {
    // A setting that does not change causes no re-wrap.
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    ReWrapAll();
}

void TParaList::SetWrapColumn(std::int32_t Value) {
    // A column of zero or less is ignored. Re-wrapping happens only while word wrap is on.
    if (Value <= 0 || FWrapColumn == Value) return;
    FWrapColumn = Value;
    if (FWordWrap) ReWrapAll();
}

void TParaList::SetTabSize(std::uint8_t Value) {
    if (Value == 0 || FTabSize == Value) return;
    FTabSize = Value;
    if (FWordWrap) ReWrapAll();
}

void TParaList::SetModified(bool Value) {
    // Clearing the flag tells the undo buffer first, then sets the list's own flag.
    if (!Value) FUndo->MarkAllModified();
    FModified = Value;
}

void TParaList::SetUndoSize(std::int32_t Value) {
    // A new buffer replaces the old one, so every earlier undo step is lost. The size is clamped
    // to 0 through 65535.
    FUndo = std::make_unique<TUndoBuffer>(std::clamp<std::int32_t>(Value, 0, 65535));
}

void TParaList::SetBookmark(int n, std::int32_t Para, std::int32_t Pos) {
    // There are ten bookmarks, 0 to 9; any other number is ignored.
    if (n < 0 || n > 9) return;
    FBookmarks[n] = {Para, Pos};
}

void TParaList::SetBookmarkFromLine(int n, std::int32_t Line, std::int32_t Col) {
    if (n < 0 || n > 9) return;
    std::int32_t offset = 0;
    std::int32_t para = LineToParaPos(Line, offset);
    // The bookmark's position is the line's offset within its paragraph plus Col. Example: Col 5
    // on a line that starts at offset 20 gives position 25.
    FBookmarks[n] = {para, offset + Col};
}

} // namespace editor
