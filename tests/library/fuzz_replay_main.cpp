// Runs every file of the given folders (or the given files) once through
// LLVMFuzzerTestOneInput. A finding aborts, so the test fails.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

// Reads the whole file and passes it in one call. A file that cannot be opened gives an empty
// input, which is still run and counted.
static void RunOne(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), {});
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

int main(int argc, char** argv) {
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path p(argv[i]);
        if (fs::is_directory(p)) {
            std::vector<fs::path> files;
            // Only regular files directly inside the folder are taken. Subfolders are not entered,
            // and files run in the order the listing gives.
            for (const auto& e : fs::directory_iterator(p))
                if (e.is_regular_file()) files.push_back(e.path());
            for (const fs::path& f : files) {
                RunOne(f);
                ++runs;
            }
        } else {
            RunOne(p);
            ++runs;
        }
    }
    std::printf("%d inputs replayed\n", runs);
    // Status 1 when no input was replayed, so an empty folder or no arguments fails instead of
    // passing.
    return runs > 0 ? 0 : 1;
}
