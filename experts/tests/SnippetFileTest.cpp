/*
 * Tests TSnippetFile, which holds the entries of a template file, each headed by a "[name |
 * description]" line and followed by its code. Load keeps entries in file order, and Save writes
 * an unchanged list back byte for byte. Take and PutBack move one entry out and back into its old
 * place, and a failed Load leaves the held list alone. Two instances in one process, or two
 * processes, saving from their own lists must keep each other's changes.
 */
#include "experts/SnippetFile.h"

#include "rtl/Files.h"
#include "rtl/Paths.h"
#include "testing/TempWinRoot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

namespace experts {
namespace {

// Maps the Windows-style name to a host path and reads in binary, so CR and LF bytes come back as
// stored.
std::string ReadFile(const std::string& Name) {
    std::ifstream in(rtl::HostPath(Name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const TSnippetFile& File) {
    std::vector<std::string> names;
    for (const auto& frag : File.Snippets()) names.push_back(frag->Name);
    return names;
}

// Mixed breaks, a preamble without one and an entry the list would sort elsewhere.
constexpr const char* kFile = "; templates\r\n[while | while loop]\nwhile  do\r\n[arrayd | array declaration]\r"
                              "array[0..] of ;\r\n[forb | for statement]\r\nfor  do\r\nbegin\r\nend;\r\n";

// The while header ends with a lone LF and the arrayd header with a lone CR, yet both are split
// off. The while code is "while  do\r\n" and the arrayd description is the text after the bar. An
// unchanged Save must reproduce the mixed breaks and the preamble.
TEST(SnippetFile, ReadsEntriesInFileOrderAndWritesAnUntouchedFileByteForByte) {
    testing_support::TempWinRoot root;
    rtl::WriteFileAtomic("C:\\T.DCI", kFile);
    TSnippetFile file;
    file.Load("C:\\T.DCI");
    EXPECT_EQ(Names(file), (std::vector<std::string>{"while", "arrayd", "forb"}));
    EXPECT_EQ(file.Snippets()[0]->Code, "while  do\r\n");
    EXPECT_EQ(file.Snippets()[1]->Description, "array declaration");
    file.Save("C:\\T.DCI");
    EXPECT_EQ(ReadFile("C:\\T.DCI"), kFile);
}

TEST(SnippetFile, AnEntryTakenOutAndPutBackIsWrittenInItsOldPlace) {
    testing_support::TempWinRoot root;
    rtl::WriteFileAtomic("C:\\T.DCI", kFile);
    TSnippetFile file;
    file.Load("C:\\T.DCI");
    // Take returns the entry and where it stood. PutBack with that position returns arrayd to
    // index 1, so only tryf, written with an empty description after the bar, differs from the
    // original.
    auto taken = file.Take(file.Snippets()[1].get());
    ASSERT_TRUE(taken.first);
    EXPECT_EQ(Names(file), (std::vector<std::string>{"while", "forb"}));
    file.PutBack(std::move(taken.first), taken.second);
    file.Add("tryf")->Code = "try\r\nfinally\r\nend;\r\n";
    file.Save("C:\\T.DCI");
    EXPECT_EQ(ReadFile("C:\\T.DCI"), std::string(kFile) + "[tryf | ]\r\ntry\r\nfinally\r\nend;\r\n");
    // Something not held is not taken.
    TCodeFrag stranger;
    // A pointer the file does not hold yields no entry, and the count stays at four: three loaded
    // plus tryf.
    EXPECT_FALSE(file.Take(&stranger).first);
    EXPECT_EQ(file.Snippets().size(), 4u);
}

TEST(SnippetFile, AFileThatCannotBeReadRaisesAndKeepsWhatWasHeld) {
    testing_support::TempWinRoot root;
    rtl::WriteFileAtomic("C:\\T.DCI", kFile);
    TSnippetFile file;
    file.Load("C:\\T.DCI");
    // Loading a missing file throws, and the list from the earlier Load survives, so the next Save
    // writes the original bytes.
    EXPECT_THROW(file.Load("C:\\NONE.DCI"), std::exception);
    EXPECT_EQ(Names(file), (std::vector<std::string>{"while", "arrayd", "forb"}));
    file.Save("C:\\T.DCI");
    EXPECT_EQ(ReadFile("C:\\T.DCI"), kFile);
}

// Two windows over one template file, each saving from the list it read: every save starts from
// the file as it is then, so neither loses what the other saved.
TEST(SnippetFile, TwoWindowsKeepEachOthersChanges) {
    struct Case {
        const char* name;
        std::function<void(TSnippetFile& first, TSnippetFile& second)> steps;
        const char* expected; // the file afterwards
    };
    // Finds an entry by name or gives null. The cast makes both returns one pointer type for the
    // lambda's deduced result.
    auto find = [](TSnippetFile& f, const std::string& name) {
        for (const auto& frag : f.Snippets())
            if (frag->Name == name) return frag.get();
        return static_cast<TCodeFrag*>(nullptr);
    };
    const std::string head = "; templates\r\n[while | while loop]\nwhile  do\r\n[arrayd | array declaration]\r"
                             "array[0..] of ;\r\n";
    const std::string forb = "[forb | for statement]\r\nfor  do\r\nbegin\r\nend;\r\n";
    const Case cases[] = {
        {"each adds one",
         [](TSnippetFile& a, TSnippetFile& b) {
             a.Add("x")->Code = "x;";
             a.Save("C:\\T.DCI");
             b.Add("y")->Code = "y;";
             b.Save("C:\\T.DCI");
         },
         "*[x | ]\r\nx;\r\n[y | ]\r\ny;\r\n"},
        {"one changes an entry, the other adds one",
         [&](TSnippetFile& a, TSnippetFile& b) {
             find(a, "forb")->Code = "for i := 0 to 9 do";
             a.Save("C:\\T.DCI");
             b.Add("y");
             b.Save("C:\\T.DCI");
         },
         "-[forb | for statement]\r\nfor i := 0 to 9 do\r\n[y | ]\r\n"},
        {"one deletes an entry the other left alone",
         [&](TSnippetFile& a, TSnippetFile& b) {
             // The taken entry stays alive in taken, while a's Save writes the file without forb.
             auto taken = a.Take(find(a, "forb"));
             a.Save("C:\\T.DCI");
             b.Add("y");
             b.Save("C:\\T.DCI");
             EXPECT_EQ(find(b, "forb"), nullptr) << "deleted elsewhere";
             EXPECT_NE(find(b, "y"), nullptr);
         },
         "-[y | ]\r\n"},
        {"both change one entry: the later one's change comes last, none is lost",
         [&](TSnippetFile& a, TSnippetFile& b) {
             find(a, "forb")->Code = "for a";
             a.Save("C:\\T.DCI");
             // b changes only the description. Its forb is written as a second entry with the old
             // code, after a's changed one, instead of replacing it.
             find(b, "forb")->Description = "loop";
             b.Save("C:\\T.DCI");
         },
         "-[forb | for statement]\r\nfor a\r\n[forb | loop]\r\nfor  do\r\nbegin\r\nend;\r\n"},
        {"a deletion the other window made first is not made twice",
         [&](TSnippetFile& a, TSnippetFile& b) {
             auto first = a.Take(find(a, "forb"));
             a.Save("C:\\T.DCI");
             // Both windows take forb. The second save finds it already gone, so the file ends
             // right after the head.
             auto second = b.Take(find(b, "forb"));
             b.Save("C:\\T.DCI");
         },
         "-"},
    };
    for (const Case& c : cases) {
        testing_support::TempWinRoot root;
        rtl::WriteFileAtomic("C:\\T.DCI", head + forb);
        TSnippetFile first, second;
        first.Load("C:\\T.DCI");
        second.Load("C:\\T.DCI");
        c.steps(first, second);
        // "*": the whole file as it was, then this; "-": what stood before forb, then this.
        const std::string expected = c.expected[0] == '*' ? head + forb + (c.expected + 1) : head + (c.expected + 1);
        EXPECT_EQ(ReadFile("C:\\T.DCI"), expected) << c.name;
        // What the later window holds is what the file holds.
        TSnippetFile again;
        again.Load("C:\\T.DCI");
        // After its own Save the second window's list matches a fresh Load, so it has picked up
        // the first window's changes.
        EXPECT_EQ(Names(second), Names(again)) << c.name;
    }
}

// Two programs adding snippets at once, each from the list it read once.
TEST(SnippetFile, TwoProcessesAddingAtOnceLoseNothing) {
    testing_support::TempWinRoot root;
    rtl::WriteFileAtomic("C:\\T.DCI", kFile);
    constexpr int kEach = 40;
    std::vector<pid_t> children;
    for (int p = 0; p < 2; ++p) {
        // Each child loads once, then saves after each of its 40 additions, so each save must keep
        // whatever the other child has added since that load.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int code = 0;
            try {
                TSnippetFile file;
                file.Load("C:\\T.DCI");
                for (int i = 0; i < kEach; ++i) {
                    file.Add("p" + std::to_string(p) + "-" + std::to_string(i))->Code = "x;";
                    file.Save("C:\\T.DCI");
                }
            } catch (...) {
                // Any exception gives exit code 1, which the parent reports as a failure; _exit
                // ends the child without running atexit handlers.
                code = 1;
            }
            ::_exit(code);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        // waitpid must return that very child, and the child must have exited normally with 0.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TSnippetFile file;
    file.Load("C:\\T.DCI");
    // Three original entries plus 40 from each child, 83 in all.
    EXPECT_EQ(file.Snippets().size(), 3u + 2 * kEach);
    // The original entries must still open the file, byte for byte.
    EXPECT_EQ(ReadFile("C:\\T.DCI").substr(0, std::string(kFile).size()), kFile);
}

} // namespace
} // namespace experts
