// data.dat as it may be found: any bytes, loaded as at start-up. A file
// that is not the game's datafile is refused with a reason, and nothing in
// the loading may crash on it (Allegro's own loader does, on a truncated
// file, unless the structure is walked first).
#include <string>

#include "fuzz_support.h"
#include "shared/assets.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile("data.dat", data, size);
    std::string why;
    DATAFILE* loaded = LoadDataFile("data.dat", &why);
    if (loaded) {
        if (!CheckDataFile(loaded, nullptr)) fuzz::Fault("a datafile that fails the check was loaded");
        unload_datafile(loaded);
    } else if (why.empty()) {
        fuzz::Fault("a refused datafile has no reason");
    }
    return 0;
}
