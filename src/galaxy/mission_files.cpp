/*
 * Reads a mission's text and the images named under its image keys into one SMissionFiles, so
 * later checks never touch the disk again. The text is made the current configuration first,
 * because the keys are then looked up through get_config_string with no section. Each image is
 * read from missions/ under the name the text gives it, and is stored at most once.
 */
#include "galaxy/mission_files.h"

#include <allegro.h>

#include "shared/config_file.h"
#include "shared/confined_name.h"
#include "shared/image_file.h"
#include "shared/whole_file.h"

const char* const MISSION_IMAGE_KEYS[2] = {"space_file", "subspace_file"};

// A mission file is a few lines; anything this large is not one.
static constexpr size_t MAX_MISSION_TEXT_BYTES = 1u << 20;

const SMissionImage* FindMissionImage(const SMissionFiles& files, const std::string& name) {
    for (const SMissionImage& image : files.vImages) {
        if (image.sName == name) return &image;
    }
    return nullptr;
}

bool ReadMissionFiles(const char* missionFile, SMissionFiles* files, std::string* why) {
    *files = SMissionFiles();
    files->sPath = missionFile;
    if (!ReadWholeFile(missionFile, MAX_MISSION_TEXT_BYTES, &files->sText)) {
        if (why) *why = std::string("cannot read the mission file \"") + missionFile + "\"";
        return false;
    }
    // Must come before the key loop: get_config_string below reads from whatever text was last
    // selected.
    SelectConfigText(files->sText);
    for (const char* key : MISSION_IMAGE_KEYS) {
        const std::string name = get_config_string(nullptr, key, "");
        // An empty, unconfined or already stored name is skipped, so when both keys name the same
        // image its bytes are kept once.
        if (name.empty() || !IsConfinedName(name) || FindMissionImage(*files, name)) continue;
        SMissionImage image;
        image.sName = name;
        // A failed read only leaves the image out; the function still succeeds.
        if (ReadWholeFile(("missions/" + name).c_str(), MAX_IMAGE_FILE_BYTES, &image.sBytes))
            files->vImages.push_back(image);
    }
    return true;
}
