// The undo buffer and the paragraph list's undo and redo, which replay its records.
#include "editor/ParaList.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace editor {

namespace {

using enum TUndoBuffer::TKind;

// A paragraph record holds its node only while the paragraph is out of the list: a
// deleted-paragraph record owns it on the undo side, and a ParaBefore or ParaAfter record owns it
// only once undone, when UndoStep has unlinked the paragraph into it.
bool OwnsParagraph(std::uint8_t kind, bool undoSide) {
    return undoSide ? kind == ukParaDeleted : (kind == ukParaBefore || kind == ukParaAfter);
}

} // namespace

// ---- undo buffer ----------------------------------------------------------------------------

TUndoBuffer::TUndoBuffer(std::int32_t Size) {
    // The size is kept within 16 bits because a record's Back distance and Length are 16-bit
    // fields.
    std::size_t size = static_cast<std::size_t>(std::clamp<std::int32_t>(Size, 0, 65535));
    // On a failed allocation the size is halved and tried again, for example 8192, then 4096; once
    // a size of 16 or less also fails, the buffer is left with no storage at all.
    for (;;) {
        try {
            FBlock.assign(size, 0);
            break;
        } catch (const std::bad_alloc&) {
            if (size <= 16) {
                size = 0;
            } else {
                size = (size + 1) / 2;
                continue;
            }
            FBlock.clear();
            break;
        }
    }
}

TUndoBuffer::~TUndoBuffer() { Clear(); }

// The header is 16 bytes in native byte order: Back at 0, the kind in the low 7 bits of byte 2
// with the modified flag in its top bit, the group at 3, Para at 4, Pos at 8 and the data Length
// at 12; memcpy avoids unaligned reads.
TUndoBuffer::Header TUndoBuffer::Read(std::size_t at) const {
    const std::uint8_t* p = FBlock.data() + at;
    Header h;
    std::memcpy(&h.Back, p, 2);
    h.Kind = p[2] & 0x7F;
    h.Modified = (p[2] & 0x80) != 0;
    h.Group = p[3];
    std::memcpy(&h.Para, p + 4, 4);
    std::memcpy(&h.Pos, p + 8, 4);
    std::memcpy(&h.Length, p + 12, 2);
    return h;
}

void TUndoBuffer::Write(std::size_t at, const Header& h) {
    std::uint8_t* p = FBlock.data() + at;
    std::memcpy(p, &h.Back, 2);
    p[2] = static_cast<std::uint8_t>(h.Kind | (h.Modified ? 0x80 : 0));
    p[3] = h.Group;
    std::memcpy(p + 4, &h.Para, 4);
    std::memcpy(p + 8, &h.Pos, 4);
    std::memcpy(p + 12, &h.Length, 2);
    // Bytes 14 and 15 are written as zero so the whole header is defined.
    p[14] = p[15] = 0;
}

// The size comes from the Length field alone, so a record's bytes must already be written before
// the next one is found from it.
std::size_t TUndoBuffer::RecordSize(std::size_t at) const {
    std::uint16_t len;
    std::memcpy(&len, FBlock.data() + at + 12, 2);
    return HeaderSize + len;
}

// Back holds the distance to the previous record's start; 0 marks the oldest record, which has
// none, and gives None.
std::size_t TUndoBuffer::PrevOf(std::size_t at) const {
    std::uint16_t back;
    std::memcpy(&back, FBlock.data() + at, 2);
    return back == 0 ? None : at - back;
}

// The view points into the block itself, so it only stays valid until MakeRoom shifts the records
// or a merge rewrites this one.
std::string_view TUndoBuffer::Data(std::size_t at) const {
    return {reinterpret_cast<const char*>(FBlock.data() + at + HeaderSize), RecordSize(at) - HeaderSize};
}

// Paragraph records keep a raw TParaNode pointer as their data bytes, copied with memcpy since a
// record can start at any offset.
TParaNode* TUndoBuffer::NodeOf(std::size_t at) const {
    TParaNode* node;
    std::memcpy(&node, FBlock.data() + at + HeaderSize, sizeof node);
    return node;
}

void TUndoBuffer::SetNode(std::size_t at, TParaNode* node) {
    std::memcpy(FBlock.data() + at + HeaderSize, &node, sizeof node);
}

void TUndoBuffer::SetModifiedBit(std::size_t at, bool value) {
    if (value)
        FBlock[at + 2] |= 0x80;
    else
        FBlock[at + 2] &= 0x7F;
}

// Frees the node only when this record owns it on the given side, and clears the stored pointer
// afterwards.
void TUndoBuffer::FreeOwned(std::size_t at, bool undoSide) {
    if (!OwnsParagraph(FBlock[at + 2] & 0x7F, undoSide)) return;
    TParaNode::Free(NodeOf(at));
    SetNode(at, nullptr);
}

// Redo records lie past FUsed, starting right after FCurrent, or at offset 0 when nothing is left
// to undo; they are only forgotten, after their ParaBefore and ParaAfter nodes are freed.
void TUndoBuffer::DropRedo() {
    std::size_t at = FCurrent == None ? 0 : NextOf(FCurrent);
    for (std::int32_t i = 0; i < FRedoCount; ++i) {
        FreeOwned(at, false);
        at = NextOf(at);
    }
    FRedoCount = 0;
}

// Forgets every record without freeing any node, so callers free the nodes first.
void TUndoBuffer::ResetEmpty() {
    FCurrent = None;
    FUsed = 0;
    FUndoCount = 0;
    FRedoCount = 0;
    FGroup = 0;
}

// Moves the end of the used area back to the newest undo record's start, which drops that record
// and makes the one before it the newest.
void TUndoBuffer::DropNewest() {
    if (FCurrent == None) return;
    FUsed = FCurrent;
    FCurrent = PrevOf(FCurrent);
    --FUndoCount;
}

// Frees the redo side first, then walks the undo records from offset 0; their count is added to
// FDiscarded before the counters reset.
void TUndoBuffer::Clear() {
    DropRedo();
    std::size_t at = 0;
    for (std::int32_t i = 0; i < FUndoCount; ++i) {
        FreeOwned(at, true);
        at = NextOf(at);
    }
    FDiscarded += FUndoCount;
    ResetEmpty();
}

void TUndoBuffer::NextGroup() {
    ++FGroup;
    // After 256 groups the numbers wrap; never reuse the number of the record below.
    if (FCurrent != None && Read(FCurrent).Group == FGroup) ++FGroup;
}

// Returns whether a group was already open: only the outermost call opens one with a fresh number,
// nested calls join it, and EndGroup with the returned flag closes it only for the outermost call,
// for example Begin gives false, inner Begin gives true, EndGroup(true) keeps it open,
// EndGroup(false) closes it.
bool TUndoBuffer::BeginGroup() {
    bool wasOpen = FInGroup;
    if (!FInGroup) {
        FInGroup = true;
        NextGroup();
    }
    return wasOpen;
}

void TUndoBuffer::EndGroup(bool WasOpen) {
    FInGroup = WasOpen;
    // FFull stays set until the group closes, so once a group no longer fits, MakeRoom refuses the
    // rest of its records instead of keeping part of it.
    if (!FInGroup) FFull = false;
}

// Sets the modified bit on every record, undo and redo side; since UndoNow takes FModified from
// the bit of the oldest record it undoes, no undo after this leaves the list unmodified.
void TUndoBuffer::MarkAllModified() {
    std::size_t at = 0;
    for (std::int32_t i = 0; i < FUndoCount + FRedoCount; ++i) {
        SetModifiedBit(at, true);
        at = NextOf(at);
    }
}

// Drops the redo side, then frees whole oldest groups until the free space reaches max(n,
// size/16); with an 8192-byte block and n of 40 it frees at least 512 bytes, so the records are
// not moved again on each of the following adds.
bool TUndoBuffer::MakeRoom(std::size_t n) {
    DropRedo();
    if (FFull) return false;
    if (n > FBlock.size()) {
        // A record bigger than the whole block can never fit, so the history is cleared and an
        // open group is marked full.
        Clear();
        if (FInGroup) FFull = true;
        return false;
    }
    if (FBlock.size() - FUsed >= n) return true;
    std::size_t target = std::max(n, FBlock.size() / 16);
    std::size_t cut = 0;
    std::int32_t dropped = 0;
    while (cut < FUsed && FBlock.size() - (FUsed - cut) < target) {
        std::uint8_t group = Read(cut).Group;
        while (cut < FUsed && Read(cut).Group == group) {
            FreeOwned(cut, true);
            cut = NextOf(cut);
            ++dropped;
        }
    }
    FDiscarded += dropped;
    // Every record was dropped; if a group is open its earlier records went too, so the rest of
    // that group is refused.
    if (cut >= FUsed) {
        ResetEmpty();
        if (FInGroup) {
            FFull = true;
            return false;
        }
        return true;
    }
    // Shifts the kept records down to offset 0, rebases FCurrent by the same amount, and zeroes
    // the new oldest record's Back so PrevOf stops there.
    std::memmove(FBlock.data(), FBlock.data() + cut, FUsed - cut);
    FUsed -= cut;
    FCurrent -= cut;
    std::uint16_t zero = 0;
    std::memcpy(FBlock.data(), &zero, 2);
    FUndoCount -= dropped;
    return true;
}

// Grows the newest record in place, only outside a group: an insert at 13 after one at Pos 10 with
// Length 3 is appended; a delete at the same Pos is appended, one ending at Pos is prepended and
// moves Pos back; a replace is extended when it starts where the previous new text ended.
bool TUndoBuffer::TryMerge(std::uint8_t kind, std::int32_t para, std::int32_t pos, std::string_view data1,
                           std::string_view data2) {
    if (FInGroup || FCurrent == None) return false;
    Header h = Read(FCurrent);
    if (h.Kind != kind || h.Para != para) return false;
    std::string_view data = Data(FCurrent);
    std::string merged;
    std::int32_t newPos = h.Pos;
    try {
        switch (kind) {
        case ukInsert:
            if (pos != h.Pos + h.Length) return false;
            merged.append(data).append(data1);
            break;
        case ukDelete:
            if (pos == h.Pos) {
                merged.append(data).append(data1);
            } else if (pos + static_cast<std::int32_t>(data1.size()) == h.Pos) {
                merged.append(data1).append(data);
                newPos = pos;
            } else {
                return false;
            }
            break;
        case ukReplace: {
            auto zero = data.find('\0');
            std::string_view oldText = data.substr(0, zero);
            // Replace data is old text, NUL, new text, NUL; for "ab\0xyz\0" of size 7 the NUL is
            // at 2 and the new text has 7 - 2 - 2 = 3 characters, leaving out the trailing NUL.
            std::string_view newText = data.substr(zero + 1, data.size() - zero - 2);
            if (pos != h.Pos + static_cast<std::int32_t>(newText.size())) return false;
            merged.append(oldText).append(data1).append(1, '\0');
            merged.append(newText).append(data2).append(1, '\0');
            break;
        }
        default: return false;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The merged data always contains the old data, so the growth is never negative.
    std::size_t added = merged.size() - data.size();
    // Without room for the added bytes alone the change becomes a record of its own, so that
    // the history never skips a change.
    if (merged.size() > 65535 || FBlock.size() - FUsed < added) return false;
    // Redo records sit in the bytes the grown record takes over, so they are dropped before the
    // write.
    DropRedo();
    std::memcpy(FBlock.data() + FCurrent + HeaderSize, merged.data(), merged.size());
    h.Length = static_cast<std::uint16_t>(merged.size());
    h.Pos = newPos;
    Write(FCurrent, h);
    FUsed += added;
    return true;
}

// Tries a merge before the size check; otherwise writes a record whose data is data1, or with
// twoStrings data1, NUL, data2, NUL, after making room for it.
bool TUndoBuffer::Add(std::uint8_t kind, bool modified, std::int32_t para, std::int32_t pos, std::string_view data1,
                      std::string_view data2, bool twoStrings) {
    if (TryMerge(kind, para, pos, data1, data2)) return true;
    std::size_t length = data1.size() + (twoStrings ? data2.size() + 2 : 0);
    if (length > 65535) {
        // No record can hold it: the history before it cannot be replayed any more.
        DropRedo();
        Clear();
        if (FInGroup) FFull = true;
        return false;
    }
    if (!MakeRoom(HeaderSize + length)) return false;
    // Outside a group every record gets a group number of its own; inside one it shares FGroup.
    if (!FInGroup) NextGroup();
    Header h;
    // Back is read after MakeRoom because that call can shift the records or leave FCurrent None.
    h.Back = FCurrent == None ? 0 : static_cast<std::uint16_t>(RecordSize(FCurrent));
    h.Kind = kind;
    h.Modified = modified;
    h.Group = FGroup;
    h.Para = para;
    h.Pos = pos;
    h.Length = static_cast<std::uint16_t>(length);
    std::size_t at = FUsed;
    Write(at, h);
    std::uint8_t* p = FBlock.data() + at + HeaderSize;
    if (!data1.empty()) std::memcpy(p, data1.data(), data1.size());
    if (twoStrings) {
        p[data1.size()] = 0;
        if (!data2.empty()) std::memcpy(p + data1.size() + 1, data2.data(), data2.size());
        p[data1.size() + 1 + data2.size()] = 0;
    }
    FCurrent = at;
    FUsed = at + HeaderSize + length;
    ++FUndoCount;
    return true;
}

// Records one paragraph record per node in the chain, with paragraph numbers rising from para and
// Pos 1; every record after the first is marked modified, and the chain stops at the first record
// that cannot be added.
void TUndoBuffer::AddParas(std::uint8_t kind, bool modified, std::int32_t para, TParaNode* first) {
    for (TParaNode* p = first; p; p = p->Next(), modified = true, ++para) {
        // Inside an open group, with room and nothing to drop, Add only writes the record.
        if (FInGroup && !FFull && FRedoCount == 0 && FCurrent != None &&
            FBlock.size() - FUsed >= HeaderSize + sizeof p) {
            Write(FUsed, Header{static_cast<std::uint16_t>(RecordSize(FCurrent)), kind, modified, FGroup, para, 1,
                                static_cast<std::uint16_t>(sizeof p)});
            std::memcpy(FBlock.data() + FUsed + HeaderSize, &p, sizeof p);
            FCurrent = FUsed;
            FUsed += HeaderSize + sizeof p;
            ++FUndoCount;
            continue;
        }
        // The node pointer's own bytes are the record's data, so its Length is the size of a
        // pointer.
        if (!Add(kind, modified, para, 1, std::string_view(reinterpret_cast<const char*>(&p), sizeof p))) break;
    }
}

// ---- undo and redo --------------------------------------------------------------------------

TParaResult TParaList::UndoStep(std::size_t at, std::int32_t& pos) {
    // Reverses one record and returns the caret position in pos: an insert is deleted again, a
    // delete's saved text is reinserted, and a replace puts the old text back over the new text's
    // length.
    TUndoBuffer& u = *FUndo;
    const TUndoBuffer::Header h = u.Read(at);
    std::string_view data = u.Data(at);
    TParaResult r = TParaResult::Ok;
    switch (h.Kind) {
    case ukInsert: r = DoDeleteText(h.Para, h.Length, h.Pos); break;
    case ukDelete: r = DoInsertText(h.Para, data, h.Pos, false); break;
    case ukReplace: {
        auto zero = data.find('\0');
        // With data "ab\0xyz\0", zero is 2 and the new text's length is 3, the length to take out.
        auto newLen = static_cast<std::int32_t>(data.size() - zero - 2);
        r = DoReplaceText(h.Para, data.substr(0, zero), newLen, h.Pos, false);
        break;
    }
    case ukParaBefore:
    case ukParaAfter: {
        // ParaBefore's paragraph is at h.Para and ParaAfter's one after it; the unlinked node is
        // kept in the record, which now owns it on the redo side.
        std::int32_t p = h.Kind == ukParaBefore ? h.Para : h.Para + 1;
        u.SetNode(at, Unlink(p));
        NotifyParaDeleted(p);
        break;
    }
    case ukParaDeleted:
        LinkAt(h.Para, u.NodeOf(at));
        // The paragraph is back in the list, so the record no longer holds it.
        u.SetNode(at, nullptr);
        NotifySplit(h.Para, 1, 0);
        break;
    default: break;
    }
    pos = h.Pos;
    return r;
}

// Applies one record again; the caret goes after inserted or replacement text and to position 1 of
// a restored paragraph.
TParaResult TParaList::RedoStep(std::size_t at, std::int32_t& pos) {
    TUndoBuffer& u = *FUndo;
    const TUndoBuffer::Header h = u.Read(at);
    std::string_view data = u.Data(at);
    TParaResult r = TParaResult::Ok;
    pos = h.Pos;
    switch (h.Kind) {
    case ukInsert:
        r = DoInsertText(h.Para, data, h.Pos, false);
        pos = h.Pos + h.Length;
        break;
    case ukDelete: r = DoDeleteText(h.Para, h.Length, h.Pos); break;
    case ukReplace: {
        auto zero = data.find('\0');
        auto oldLen = static_cast<std::int32_t>(zero);
        std::string_view newText = data.substr(zero + 1, data.size() - zero - 2);
        r = DoReplaceText(h.Para, newText, oldLen, h.Pos, false);
        pos = h.Pos + static_cast<std::int32_t>(newText.size());
        break;
    }
    case ukParaBefore:
    case ukParaAfter: {
        std::int32_t p = h.Kind == ukParaBefore ? h.Para : h.Para + 1;
        LinkAt(p, u.NodeOf(at));
        u.SetNode(at, nullptr);
        NotifySplit(p, 1, 0);
        pos = 1;
        break;
    }
    case ukParaDeleted:
        u.SetNode(at, Unlink(h.Para));
        NotifyParaDeleted(h.Para);
        break;
    default: break;
    }
    return r;
}

// Undoes the newest group whole; each record undone moves to the redo side by setting FUsed to its
// start, and FModified is taken from the oldest undone record's bit, the state before that change;
// with nothing to undo it returns Ok and changes nothing.
TParaResult TParaList::UndoNow(std::int32_t& Para, std::int32_t& Pos) {
    TUndoBuffer& u = *FUndo;
    if (u.FUndoCount == 0) return TParaResult::Ok;
    FReplaying = true;
    const std::size_t top = u.FCurrent;
    const std::size_t used = u.FUsed;
    const std::uint8_t group = u.Read(top).Group;
    const bool wasModified = FModified;
    bool modified = FModified;
    std::int32_t para = Para, pos = Pos;
    std::int32_t taken = 0;
    TParaResult r = TParaResult::Ok;
    do {
        const std::size_t at = u.FCurrent;
        r = UndoStep(at, pos);
        if (r != TParaResult::Ok) break;
        ++taken;
        --u.FUndoCount;
        ++u.FRedoCount;
        u.FCurrent = u.PrevOf(at);
        u.FUsed = at;
        para = u.Read(at).Para;
        modified = u.Read(at).Modified;
    } while (u.FUndoCount > 0 && u.Read(u.FCurrent).Group == group);
    if (r != TParaResult::Ok) {
        // Each step changes nothing when it fails; the steps before it are done again, newest
        // last, so the group stays whole on the undo side.
        std::size_t at = u.FCurrent;
        // Starts at the record below the group and walks forward through the undone records,
        // oldest first.
        for (std::int32_t i = 0; i < taken; ++i) {
            at = u.NextOf(at);
            std::int32_t ignored;
            (void)RedoStep(at, ignored);
        }
        u.FCurrent = top;
        u.FUsed = used;
        u.FUndoCount += taken;
        u.FRedoCount -= taken;
        FModified = wasModified;
        FReplaying = false;
        return r;
    }
    Para = para;
    Pos = pos;
    FModified = modified;
    FReplaying = false;
    return TParaResult::Ok;
}

// Redoes the next group whole, from the record after FCurrent or from offset 0; each record's
// modified bit is first set to the current FModified, so undoing it later restores this state, and
// a failed step gets its old bit back.
TParaResult TParaList::RedoNow(std::int32_t& Para, std::int32_t& Pos) {
    TUndoBuffer& u = *FUndo;
    if (u.FRedoCount == 0) return TParaResult::Ok;
    FReplaying = true;
    const std::size_t current = u.FCurrent;
    const std::size_t used = u.FUsed;
    const bool wasModified = FModified;
    std::size_t at = u.FCurrent == TUndoBuffer::None ? 0 : u.NextOf(u.FCurrent);
    const std::uint8_t group = u.Read(at).Group;
    std::int32_t para = Para, pos = Pos;
    std::int32_t taken = 0;
    TParaResult r = TParaResult::Ok;
    for (;;) {
        const bool bit = u.Read(at).Modified;
        u.SetModifiedBit(at, FModified);
        r = RedoStep(at, pos);
        if (r != TParaResult::Ok) {
            u.SetModifiedBit(at, bit);
            break;
        }
        ++taken;
        ++u.FUndoCount;
        --u.FRedoCount;
        u.FCurrent = at;
        u.FUsed = u.NextOf(at);
        const TUndoBuffer::Header h = u.Read(at);
        // After a paragraph insert the caret paragraph is the one after h.Para.
        para = (h.Kind == ukParaBefore || h.Kind == ukParaAfter) ? h.Para + 1 : h.Para;
        if (u.FRedoCount == 0) break;
        at = u.NextOf(at);
        if (u.Read(at).Group != group) break;
    }
    if (r != TParaResult::Ok) {
        // Undo the steps already redone, newest first, so the group stays whole on the redo side.
        for (std::int32_t i = 0; i < taken; ++i) {
            std::int32_t ignored;
            (void)UndoStep(u.FCurrent, ignored);
            u.FCurrent = u.PrevOf(u.FCurrent);
        }
        u.FCurrent = current;
        u.FUsed = used;
        u.FUndoCount -= taken;
        u.FRedoCount += taken;
        FModified = wasModified;
        FReplaying = false;
        return r;
    }
    Para = para;
    Pos = pos;
    FReplaying = false;
    return TParaResult::Ok;
}

} // namespace editor
