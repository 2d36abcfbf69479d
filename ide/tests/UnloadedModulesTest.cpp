// The libraries the IDE loads and unloads carry no thread-local storage: a thread's storage block
// of an unloaded library is left behind in the thread, where the leak check at exit walks it.
#include <gtest/gtest.h>

#include <elf.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Whether the ELF file has a thread-local storage segment; fails the test on a file it cannot read.
bool HasThreadStorage(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    Elf64_Ehdr header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) || header.e_ident[EI_CLASS] != ELFCLASS64) {
        ADD_FAILURE() << file << " is not a 64-bit ELF file";
        return false;
    }
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        in.seekg(std::streamoff(header.e_phoff + std::uint64_t(i) * header.e_phentsize));
        if (!in.read(reinterpret_cast<char*>(&segment), sizeof segment)) {
            ADD_FAILURE() << file << ": program header " << i << " cut short";
            return false;
        }
        if (segment.p_type == PT_TLS) return true;
    }
    return false;
}

TEST(UnloadedModules, NoLibraryTheIdeUnloadsCarriesThreadStorage) {
    const std::string folder = std::filesystem::path(IDE_PROGRAM_FILE).parent_path().string();
    std::vector<std::string> files{DUVIV32_FILE};
    for (const char* name : {"libquillor.so", "libdelvo32.so", "libzestor.so"})
        if (std::filesystem::exists(folder + "/" + name)) files.push_back(folder + "/" + name);
    ASSERT_GE(files.size(), 4u) << "the three libraries are built beside " << folder;
    for (const auto& e : std::filesystem::directory_iterator(FAKE_LIBRARY_DIR))
        if (e.path().extension() == ".so") files.push_back(e.path().string());
    for (const std::string& file : files) EXPECT_FALSE(HasThreadStorage(file)) << file;
}

} // namespace
