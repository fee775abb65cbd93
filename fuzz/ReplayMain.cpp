// Replays a harness's corpus without libFuzzer: the first argument names the
// harness, and every file named after it, or found in a folder named there,
// goes once through that harness. A fault ends the process, so CTest reports
// it.
#include "FuzzHarnesses.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    const FuzzHarness *harness = nullptr;
    for (const FuzzHarness *row = kFuzzHarnesses; argc > 1 && row->name; ++row)
        if (std::strcmp(row->name, argv[1]) == 0)
            harness = row;
    if (!harness) {
        std::fprintf(stderr, "usage: %s HARNESS FILE-OR-FOLDER...\nharnesses:", argv[0]);
        for (const FuzzHarness *row = kFuzzHarnesses; row->name; ++row)
            std::fprintf(stderr, " %s", row->name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The harness sees its inputs as the libFuzzer program would.
    char **rest = argv + 1;
    int restCount = argc - 1;
    if (harness->initialize)
        harness->initialize(&restCount, &rest);
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < restCount; ++i) {
        const std::filesystem::path path = rest[i];
        if (std::filesystem::is_directory(path)) {
            for (const auto &entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
        } else {
            inputs.push_back(path);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    for (const auto &path : inputs) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "replaying %s (%zu bytes)\n", path.c_str(), bytes.size());
        // A harness can take an empty input; keep a valid pointer for it.
        static const uint8_t none = 0;
        harness->testOneInput(bytes.empty() ? &none : reinterpret_cast<const uint8_t *>(bytes.data()),
                              bytes.size());
    }
    std::fprintf(stderr, "%zu inputs replayed\n", inputs.size());
    return 0;
}
