// Runs a fuzz target over files instead of generated inputs: its seed corpus and its reproducers.
// Arguments: the seed folder (must hold at least one file), then further folders or files, which
// may be missing (a target without reproducers has no folder for them).

#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> InputsOf(const fs::path& where)
{
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_regular_file(where, ec)) {
        files.push_back(where);
    } else if (fs::is_directory(where, ec)) {
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(where))
            if (e.is_regular_file())
                files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SEED-FOLDER [FOLDER-OR-FILE...]\n", argv[0]);
        return 2;
    }
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const std::vector<fs::path> files = InputsOf(argv[i]);
        if (i == 1 && files.empty()) {
            std::fprintf(stderr, "no seed inputs in %s\n", argv[i]);
            return 2;
        }
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::printf("%s (%zu bytes)\n", file.string().c_str(), bytes.size());
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++count;
        }
    }
    std::printf("%d inputs ran\n", count);
    return 0;
}
