#include "ai/roster.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>

#include "game/chat.h"
#include "shared/config_file.h"

std::vector<SAIName> g_sAINames;
std::vector<std::string> g_sAISayings;
float g_fTalkRate = 0.02f;

// Reads the numbered keys 0, 1, 2... of a section; the first missing or empty
// value ends the list, so a gap in the numbering drops everything after it.
static void ReadNumberedKeys(const char* section, std::vector<std::string>* out) {
    for (int n = 0;; n++) {
        char key[16];
        std::snprintf(key, sizeof key, "%d", n);
        const char* value = get_config_string(section, key, "");
        if (!value || !value[0]) break;
        out->push_back(value);
    }
}

void InitAIFromFile(const char* path) {
    g_sAINames.clear();
    g_sAISayings.clear();
    // Stays the current configuration: whoever reads or writes another file
    // later selects it first.
    SelectConfigFile(path);

    std::vector<std::string> names;
    ReadNumberedKeys("NAMES", &names);
    for (const std::string& name : names) {
        SAIName entry;
        entry.sName = name;
        g_sAINames.push_back(entry);
    }
    g_fTalkRate = get_config_float("SPEECH", "rate", 0.02f);
    ReadNumberedKeys("SPEECH", &g_sAISayings);
}

void InitAI() { InitAIFromFile("ai.ini"); }

std::string GetAIName() {
    size_t count = g_sAINames.size();
    if (count == 0) return "Bot";
    size_t start = static_cast<unsigned>(rand()) % count;
    for (size_t i = 0; i < count; i++) {
        SAIName& entry = g_sAINames[(start + i) % count];
        if (!entry.bUsed) {
            entry.bUsed = true;
            return entry.sName;
        }
    }
    return "Bot";
}

void AITalk(SPlanet* planet) {
    if (planet->bDead) {
        planet->bReady = true;
        return;
    }
    int r = rand() % 1000;
    if (!(g_fTalkRate * 1000.0f > static_cast<float>(r))) return;
    // An ai.ini without speech lines leaves nothing to say.
    if (g_sAISayings.empty()) return;
    size_t line = static_cast<unsigned>(rand()) % g_sAISayings.size();
    std::string text = planet->sName + ": " + g_sAISayings[line];
    PutInChat(text.c_str());
}
