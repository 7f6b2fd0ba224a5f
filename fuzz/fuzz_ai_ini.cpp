// ai.ini as anyone may edit it: the roster, the talk rate and the lines are
// read, every entry is handed out once (then "Bot") and the computer
// players talk.
#include <set>
#include <string>

#include "ai/roster.h"
#include "fuzz_support.h"
#include "game/chat.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_config_data("", 0);
    fuzz::WriteFile("ai.ini", data, size);
    InitAIFromFile("ai.ini");
    for (const SAIName& entry : g_sAINames)
        if (entry.sName.empty() || entry.bUsed) fuzz::Fault("an empty or used roster entry");
    for (const std::string& line : g_sAISayings)
        if (line.empty()) fuzz::Fault("an empty speech line");

    // Every roster entry is handed out once (the file may repeat a name),
    // then "Bot".
    std::multiset<std::string> roster, handedOut;
    for (const SAIName& entry : g_sAINames) roster.insert(entry.sName);
    srand(static_cast<unsigned>(size));
    for (size_t i = 0; i < g_sAINames.size(); ++i) handedOut.insert(GetAIName());
    if (handedOut != roster) fuzz::Fault("the names handed out are not the roster");
    if (GetAIName() != "Bot") fuzz::Fault("a name beyond the roster is not Bot");
    ClearChat();
    SPlanet planet;
    planet.sName = "Fuzz";
    for (int i = 0; i < 8; ++i) AITalk(&planet);
    ClearChat();
    return 0;
}
