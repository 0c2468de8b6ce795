#include "fuzz_host.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>

namespace orvel::fuzz {

void EnterScratchFolder() {
    // Saves are flushed to disk; in memory (/dev/shm) that costs next to nothing.
    const char* base = std::getenv("TMPDIR");
    if (!base) base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string folder = std::string(base) + "/orvel-fuzz-XXXXXX";
    if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) std::abort();
    static std::string made = folder;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    });
}

void WriteFile(const std::string& name, const uint8_t* bytes, size_t size) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(bytes, 1, size, f) != size) std::abort();
    std::fclose(f);
}

}  // namespace orvel::fuzz

// Every harness that links the game library runs in its own scratch folder. The
// folder is entered before libFuzzer reads its corpus: give it absolute paths.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orvel::fuzz::EnterScratchFolder();
    return 0;
}
