// What every fuzz target shares: Allegro started headless, a scratch folder
// of its own as the working directory (the game reads missions/, palettes/,
// settings.ini and ai.ini relative to it), and a way to put the input there.
#pragma once

#include <allegro.h>
#include <loadpng.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

inline std::string& ScratchFolder() {
    static std::string folder;
    return folder;
}

inline void RemoveScratchFolder() {
    std::error_code ignored;
    if (!ScratchFolder().empty()) std::filesystem::remove_all(ScratchFolder(), ignored);
}

// The targets work in their scratch folder: input files, corpus folders and
// the paths of libFuzzer's flags named relative to where they were started
// are made absolute before the move. The strings live as long as the process.
inline void AbsolutePaths(int* argc, char*** argv) {
    static std::vector<std::string> kept;
    kept.reserve(static_cast<size_t>(*argc));
    static const char* const kPathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                             "-merge_control_file=", "-seed_inputs="};
    for (int i = 1; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        size_t valueAt = 0;
        if (arg[0] == '-') {
            valueAt = std::string::npos;
            for (const char* flag : kPathFlags)
                if (arg.rfind(flag, 0) == 0) valueAt = std::strlen(flag);
            if (valueAt == std::string::npos) continue;
        }
        std::string value = arg.substr(valueAt);
        if (value.empty() || value[0] == '/') continue;
        std::string absolute = std::filesystem::absolute(value).string();
        // A prefix ending in '/' names a folder: keep the slash.
        if (value.back() == '/' && absolute.back() != '/') absolute += '/';
        kept.push_back(arg.substr(0, valueAt) + absolute);
        (*argv)[i] = kept.back().data();
    }
}

// Once per process, from LLVMFuzzerInitialize.
inline void Start(int* argc, char*** argv) {
    AbsolutePaths(argc, argv);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "fuzz: cannot start Allegro\n");
        std::abort();
    }
    set_color_depth(8);
    register_png_file_type();
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/starmatter-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
        std::perror("fuzz: scratch folder");
        std::abort();
    }
    ScratchFolder() = pattern;
    std::atexit(RemoveScratchFolder);
    std::filesystem::create_directory("missions");
    std::filesystem::create_directory("palettes");
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
}

// The image formats Allegro reads, by the extension it chooses a loader by.
constexpr const char* kImageExtensions[] = {"png", "bmp", "pcx", "tga"};

// A broken promise of the code under test: libFuzzer keeps the input.
[[noreturn]] inline void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz fault: %s\n", what.c_str());
    std::abort();
}

}  // namespace fuzz
