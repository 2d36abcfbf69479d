/*
 * Tests the edit buffers as the host interfaces see them, then the buffer class on its own. The
 * host tests cover CR LF on reading, line counts, readers copying by offset, writers that move
 * only forward and apply their edits at their last release, views with two clamped positions, and
 * objects that outlive their closed file. EditorOf writes a file to disk, opens it through the
 * tool services and returns its editor interface, from which each reader, writer and view is made.
 * The TEditBuffer tests drive Replace with its change reports, undo grouping, overwrite, padding
 * past a line's end and SetText.
 */
#include "IdeFixture.h"

#include "host/EditorIntf.h"
#include "host/Interface.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace ide_test;
using host::TInterfaceRef;

namespace {

class EditBuffersTest : public IdeFixture {
protected:
    // Opens a file of the given disk text and returns its editor object.
    TInterfaceRef<host::TIEditorInterface> EditorOf(const std::string& name, const std::string& disk) {
        // The file is written before it is opened, so the buffer loads exactly this text.
        WriteDisk(DemoDir + name, disk);
        EXPECT_TRUE(Services->OpenFile(DemoDir + name));
        TInterfaceRef<host::TIModuleInterface> module(Services->GetModuleInterface(DemoDir + name));
        EXPECT_TRUE(module);
        return TInterfaceRef<host::TIEditorInterface>(module->GetEditorInterface());
    }
    // The buffer is looked up by full name and dereferenced as returned, so the file must still be
    // open.
    std::string BufferText(const std::string& name) { return Ide->Buffers().Find(DemoDir + name)->Text(); }
};

// Each lone CR, lone LF and CR LF becomes one CR LF: in "a\r\r\nb" the first CR is lone and the CR
// LF is kept, giving two breaks, and "\n\r" is two breaks, not one.
TEST(ToCrLf, EveryLineEndBecomesCrLf) {
    const std::pair<const char*, const char*> cases[] = {
        {"a\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\r\r\nb", "a\r\n\r\nb"},
        {"\n\n", "\r\n\r\n"},
        {"a\n\rb", "a\r\n\r\nb"},
        {"", ""},
        {"no break", "no break"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ide::TEditBuffer::ToCrLf(cases[i].first), cases[i].second) << "case " << i;
}

TEST_F(EditBuffersTest, LfOnlyFileIsReadBackAsCrLfAndOffsetsCountTwoPerBreak) {
    ASSERT_TRUE(Services->OpenFile(DemoDir + "Helpers.pas"));
    // The module is fetched under "helpers.PAS" after opening "Helpers.pas", so the lookup must
    // match the name whatever its case.
    TInterfaceRef<host::TIModuleInterface> module(Services->GetModuleInterface(DemoDir + "helpers.PAS"));
    ASSERT_TRUE(module);
    TInterfaceRef<host::TIEditorInterface> editor(module->GetEditorInterface());
    TInterfaceRef<host::TIEditReader> reader(editor->CreateReader());
    char buf[64] = {};
    // "unit Helpers;" is 13 characters, then CR LF, an empty line's CR LF, then "interface".
    ASSERT_EQ(reader->GetText(0, buf, 26), 26);
    EXPECT_EQ(std::string(buf, 26), "unit Helpers;\r\n\r\ninterface");
    // Offset 17 is 13 letters plus two breaks of 2 characters each, so every LF-only break on disk
    // counts as CR LF in offsets.
    ASSERT_EQ(reader->GetText(17, buf, 9), 9);
    EXPECT_EQ(std::string(buf, 9), "interface");
    EXPECT_EQ(editor->LinesInBuffer(), 37); // 36 line breaks, the last ending the file
    // The disk file itself is left as it was until saved.
    EXPECT_EQ(DiskText(DemoDir + "Helpers.pas").find('\r'), std::string::npos);
}

TEST_F(EditBuffersTest, LinesInBufferIsLineBreaksPlusOne) {
    // Lone CRs count as breaks too: "\r\r" has two breaks and so three lines, and the empty text
    // still has one line.
    const std::pair<const char*, int> cases[] = {{"", 1}, {"a", 1}, {"a\r\n", 2}, {"a\nb\n", 3}, {"\r\r", 3}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each case gets its own file name, so no earlier open file with other text is found
        // instead.
        auto editor = EditorOf("Lines" + std::to_string(i) + ".pas", cases[i].first);
        EXPECT_EQ(editor->LinesInBuffer(), cases[i].second) << "case " << i;
    }
}

TEST_F(EditBuffersTest, ReaderAtTheBlockEdgeAndPastTheEnd) {
    std::string disk;
    // 4500 letters cycling a to z, so any offset's expected text is just a substring of disk.
    for (int i = 0; disk.size() < 4500; ++i) disk += static_cast<char>('a' + i % 26);
    auto editor = EditorOf("Long.pas", disk);
    TInterfaceRef<host::TIEditReader> reader(editor->CreateReader());
    std::string block;

    struct Case {
        int Pos;
        int Count;
        int Copied;
    };
    // Counts of 2001 from 0 and 2000 cross offsets 2000 and 4000; from 4000 only 500 remain, from
    // 4499 one; at the end (4500), past it or at -1 nothing is copied, and a count of 0 copies
    // nothing.
    const Case cases[] = {
        {0, 2001, 2001}, {2000, 2001, 2001}, {4000, 2001, 500}, {4499, 2001, 1},
        {4500, 2001, 0}, {9000, 2001, 0},    {-1, 2001, 0},     {10, 0, 0},
    };
    for (const Case& c : cases) {
        block.assign(2002, '#'); // one more, to see that nothing is written past the count
        int n = reader->GetText(c.Pos, block.data(), c.Count);
        EXPECT_EQ(n, c.Copied) << "at " << c.Pos;
        if (n > 0) {
            EXPECT_EQ(block.substr(0, static_cast<size_t>(n)),
                      disk.substr(static_cast<size_t>(c.Pos), static_cast<size_t>(n)))
                << "at " << c.Pos;
        }
        // block[n] is the first byte not copied; it must still be '#', also when n is 0.
        EXPECT_EQ(block[static_cast<size_t>(n)], '#') << "nothing written past the count copied, at " << c.Pos;
    }
}

TEST_F(EditBuffersTest, WriterMovesForwardOnlyAndEditsEnterAtTheLastRelease) {
    // Traced: CopyTo(4) passes "0123", A and then B go in, CopyTo(7) passes "456" of the original
    // text, "line\r\n" goes in, CopyTo(99) passes "789", and Z lands at the end.
    auto editor = EditorOf("W.pas", "0123456789");
    TInterfaceRef<host::TIEditWriter> writer = editor->CreateWriter();
    // CreateWriter's reference is taken over by the holder, not added to, so the count is one.
    EXPECT_EQ(writer->RefCount(), 1) << "the holder carries the caller's one reference";
    EXPECT_TRUE(writer->CopyTo(4));
    EXPECT_TRUE(writer->Insert("A"));
    // CopyTo fails for the writer's own offset or any earlier one: once past a place, the writer
    // can't go back.
    EXPECT_FALSE(writer->CopyTo(4)) << "at the writer";
    EXPECT_FALSE(writer->CopyTo(2)) << "behind the writer";
    EXPECT_TRUE(writer->Insert("B")); // lands after A: the writer stays behind inserted text
    EXPECT_TRUE(writer->CopyTo(7));   // offsets are in the text as it was
    EXPECT_TRUE(writer->Insert("line\r\n"));
    EXPECT_TRUE(writer->CopyTo(99)); // stops at the end
    EXPECT_TRUE(writer->Insert("Z"));
    EXPECT_FALSE(writer->Insert(nullptr));

    // AddRef raises the count to two, and the temporary holder releases one at once, so the writer
    // lives on with its edits still pending.
    writer->AddRef();
    TInterfaceRef<host::TIEditWriter>(writer.Get()).Reset();
    EXPECT_EQ(BufferText("W.pas"), "0123456789") << "not before the last release";
    EXPECT_FALSE(Ide->Buffers().Find(DemoDir + "W.pas")->Modified());
    // This is the last release: the pending edits enter the buffer together and mark it modified.
    writer.Reset();
    EXPECT_EQ(BufferText("W.pas"), "0123AB456line\r\n789Z");
    EXPECT_TRUE(Ide->Buffers().Find(DemoDir + "W.pas")->Modified());
    EXPECT_EQ(DiskText(DemoDir + "W.pas"), "0123456789") << "saving is the IDE's, not the writer's";

    // A writer that only moves leaves the buffer unmodified.
    Ide->Buffers().Find(DemoDir + "W.pas")->SetModified(false);
    editor->CreateWriter(); // the holder goes at once
    TInterfaceRef<host::TIEditWriter> mover(editor->CreateWriter());
    mover->CopyTo(5);
    mover.Reset();
    EXPECT_FALSE(Ide->Buffers().Find(DemoDir + "W.pas")->Modified());
}

TEST_F(EditBuffersTest, ObjectsOutlivingTheirFileDoNothing) {
    auto editor = EditorOf("Gone.pas", "text");
    TInterfaceRef<host::TIEditWriter> writer(editor->CreateWriter());
    TInterfaceRef<host::TIEditReader> reader(editor->CreateReader());
    TInterfaceRef<host::TIEditView> view(editor->GetView(0));
    writer->Insert("lost?");
    // Closing every buffer leaves the reader, editor, view and writer made above with nothing to
    // act on, including the writer's pending "lost?".
    Ide->Buffers().CloseAll();
    char c = 0;
    EXPECT_EQ(reader->GetText(0, &c, 1), 0);
    EXPECT_EQ(editor->LinesInBuffer(), 0);
    EXPECT_EQ(editor->GetView(0), nullptr);
    // Setting a view position of a closed buffer is ignored rather than reaching the freed buffer.
    view->SetPos(0, {3, 1});
    writer.Reset(); // must not touch the closed buffer
    EXPECT_EQ(DiskText(DemoDir + "Gone.pas"), "text");
}

TEST_F(EditBuffersTest, ViewPositionsAreClampedToTheBuffersLines) {
    auto editor = EditorOf("V.pas", "a\tb\r\nsecond\r\nthird");
    EXPECT_EQ(editor->GetView(1), nullptr);
    TInterfaceRef<host::TIEditView> view(editor->GetView(0));
    EXPECT_EQ(view->GetPos(0), (host::TEditPos{1, 1}));
    EXPECT_EQ(view->GetPos(1), (host::TEditPos{1, 1}));

    struct Case {
        int Index;
        host::TEditPos Set;
        host::TEditPos Got;
    };
    const Case cases[] =
        {
            {0, {2, 2}, {2, 2}},   {0, {3, 0}, {3, 1}},   {0, {1, 99}, {1, 3}},
            {0, {40, 1}, {40, 1}}, // past the end of its line
            {0, {0, 2}, {1, 2}},   {0, {-5, -5}, {1, 1}}, {1, {1, 0}, {1, 1}},
            {1, {1, 4}, {1, 3}},   {1, {1, 2}, {1, 2}},
        };
    for (size_t i = 0; i < std::size(cases); ++i) {
        view->SetPos(cases[i].Index, cases[i].Set);
        EXPECT_EQ(view->GetPos(cases[i].Index), cases[i].Got) << "case " << i;
    }
    // Both positions belong to the buffer: a second view object sees them.
    TInterfaceRef<host::TIEditView> again(editor->GetView(0));
    EXPECT_EQ(again->GetPos(1), (host::TEditPos{1, 2}));
}

TEST_F(EditBuffersTest, ModuleIsNullForAFileThatIsNotOpen) {
    // Neither a file that was never opened nor an empty name yields a module.
    EXPECT_EQ(Services->GetModuleInterface(DemoDir + "Main.pas"), nullptr);
    EXPECT_EQ(Services->GetModuleInterface(""), nullptr);
    ASSERT_TRUE(Services->OpenFile(DemoDir + "Main.pas"));
    TInterfaceRef<host::TIModuleInterface> module(Services->GetModuleInterface(DemoDir + "Main.pas"));
    EXPECT_TRUE(module);
}

TEST_F(EditBuffersTest, SavingWritesTheBufferAtomically) {
    ASSERT_TRUE(OpenDemo());
    ASSERT_TRUE(Services->OpenFile(DemoDir + "Helpers.pas"));
    // The appended "{ end }" follows the file's last break, so it is the text's last line.
    Ide->CurrentBuffer()->SetText(Ide->CurrentBuffer()->Text() + "{ end }");
    EXPECT_TRUE(Services->SaveFile(DemoDir + "Helpers.pas"));
    std::string disk = DiskText(DemoDir + "Helpers.pas");
    // The LF-only disk file comes back with CR LF ends, as the buffer holds them.
    EXPECT_EQ(disk.substr(0, 15), "unit Helpers;\r\n");
    EXPECT_EQ(disk.substr(disk.size() - 7), "{ end }");
    // Nothing left beside it: the folder holds the example's files alone.
    auto count = [](const std::string& folder) {
        int files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++files;
        return files;
    };
    EXPECT_EQ(count(HostFile("C:\\PROJECTS\\Demo")), count(SUITE_SOURCE_DIR "/examples/Demo"));
}

} // namespace

namespace {

// Edits at places of the buffer, each with the text after it, the lines it reports changed, and
// the text that Undo gives back.
TEST(EditBufferEdits, ReplaceReportsTheChangedLinesAndUndoAndRedoTakeItBackAndAgain) {
    struct Case {
        ide::TTextPos From, To;
        const char* Text;
        const char* After;
        ide::TTextChange Change;
    } cases[] = {
        {{1, 2}, {1, 2}, "x", "axbc\r\ndef\r\nghi", {1, 1, 1}},
        {{1, 4}, {2, 1}, "", "abcdef\r\nghi", {1, 2, 1}},
        {{2, 2}, {1, 3}, "\n-\r", "ab\r\n-\r\nef\r\nghi", {1, 2, 3}},
        {{3, 4}, {3, 9}, "!", "abc\r\ndef\r\nghi!", {3, 3, 3}},             // the columns kept in the line
        {{9, 1}, {9, 1}, "\r\nend", "abc\r\ndef\r\n\r\nendghi", {3, 3, 4}}, // the line kept in the text
    };
    // Every case starts from a fresh three-line buffer, so one Replace gives exactly one change
    // report.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ide::TEditBuffer b("C:\\X.PAS", "abc\r\ndef\r\nghi");
        std::vector<ide::TTextChange> changes;
        b.Subscribe([&](const ide::TTextChange& ch) { changes.push_back(ch); });
        // From may come after To, as in the third case, where the span from {1,3} to {2,2},
        // "c\r\nd", is replaced and the inserted lone LF and CR each become CR LF.
        b.Replace(c.From, c.To, c.Text);
        EXPECT_EQ(b.Text(), c.After) << "case " << i;
        ASSERT_EQ(changes.size(), 1u) << "case " << i;
        EXPECT_EQ(changes[0].First, c.Change.First) << "case " << i;
        EXPECT_EQ(changes[0].OldLast, c.Change.OldLast) << "case " << i;
        EXPECT_EQ(changes[0].NewLast, c.Change.NewLast) << "case " << i;
        // The line count always equals the text's LF count plus one, whatever the edit did to the
        // breaks.
        EXPECT_EQ(b.LinesInBuffer(), 1 + int(std::count(b.Text().begin(), b.Text().end(), '\n'))) << "case " << i;
        EXPECT_TRUE(b.Modified());
        ASSERT_TRUE(b.Undo());
        EXPECT_EQ(b.Text(), "abc\r\ndef\r\nghi") << "case " << i;
        ASSERT_TRUE(b.Redo());
        EXPECT_EQ(b.Text(), c.After) << "case " << i;
    }
}

TEST(EditBufferEdits, TypingInARowIsOneUndoStepAndTheCursorComesBackWithIt) {
    ide::TEditBuffer b("C:\\X.PAS", "begin\r\nend;");
    b.SetCursor({2, 1});
    // Each character goes in by itself with true as the third argument, which makes the run one
    // undo step; the Return, made without it, is a step of its own.
    for (char c : std::string("  x := 1;")) b.InsertAtCursor(std::string(1, c), false, true);
    b.InsertAtCursor("\r\n");
    EXPECT_EQ(b.Text(), "begin\r\n  x := 1;\r\nend;");
    EXPECT_EQ(b.Cursor(), (ide::TTextPos{3, 1}));
    // The first Undo takes back only the Return, the second the whole typed run, bringing the
    // cursor back to {2,1}; then nothing is left to undo.
    b.Undo();
    EXPECT_EQ(b.Text(), "begin\r\n  x := 1;end;");
    b.Undo();
    EXPECT_EQ(b.Text(), "begin\r\nend;");
    EXPECT_EQ(b.Cursor(), (ide::TTextPos{2, 1}));
    EXPECT_FALSE(b.Undo());
    // Overwriting takes the characters under the cursor; a cursor past the end is met with blanks.
    b.SetCursor({1, 1});
    // With overwrite on, "BEG" replaces the three characters "beg" instead of pushing them right.
    b.InsertAtCursor("BEG", true, true);
    EXPECT_EQ(b.Line(1), "BEGin");
    // Position 0 is the cursor; column 12 on the 4-character line "end;" is met by 7 blanks in
    // columns 5 to 11 before "{}".
    b.SetPos(0, {12, 2});
    b.InsertAtCursor("{}");
    EXPECT_EQ(b.Line(2), "end;       {}");
    // A selection is replaced, and SetText changes only what differs.
    b.SetCursor({1, 1});
    b.SetCursor({2, 1}, true);
    EXPECT_EQ(b.SelText(), "BEGin\r\n");
    // Inserting an empty string deletes the selection.
    b.InsertAtCursor("");
    EXPECT_EQ(b.Text(), "end;       {}");
    std::vector<ide::TTextChange> changes;
    b.Subscribe([&](const ide::TTextChange& ch) { changes.push_back(ch); });
    b.SetText("end;       {}\nnext\n");
    EXPECT_EQ(b.Text(), "end;       {}\r\nnext\r\n");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].First, 1);
    EXPECT_EQ(changes[0].NewLast, 3);
}

} // namespace
