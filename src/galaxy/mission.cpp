#include "galaxy/mission.h"

#include <allegro.h>

#include <chrono>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "galaxy/galaxy.h"
#include "galaxy/layer_pool.h"
#include "galaxy/mission_files.h"
#include "galaxy/shape_image.h"
#include "shared/config_file.h"
#include "shared/confined_name.h"

namespace {

std::string g_sMissionError;

bool Refuse(const std::string& reason) {
    g_sMissionError = reason;
    return false;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string ConfigValue(const char* key) {
    return get_config_string(nullptr, key, "");
}

std::string StartKey(int k) {
    char key[32];
    std::snprintf(key, sizeof key, "start%d", k);
    return key;
}

// A field is a whole number in the C locale's notation, or empty (which the
// format reads as 0). "12abc" or "x" is a mistake worth telling the author.
bool IsNumberField(const std::string& field) {
    if (field.empty()) return true;
    char* end = nullptr;
    const double v = std::strtod(field.c_str(), &end);
    return *end == '\0' && std::fabs(v) <= FLT_MAX;  // NaN fails too
}

// double to float without the undefined conversion of a value beyond the
// float range: such a value becomes an infinity, as the hardware would make it.
float NarrowToFloat(double v) {
    if (v > FLT_MAX) return HUGE_VALF;
    if (v < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(v);
}

// The fields of a value as the format splits it: at single spaces, an empty
// field between two spaces included. False once the text is used up.
bool NextField(const std::string& text, size_t* pos, std::string* field) {
    if (*pos > text.size()) return false;
    const size_t space = text.find(' ', *pos);
    *field = text.substr(*pos, space == std::string::npos ? std::string::npos : space - *pos);
    *pos = space == std::string::npos ? text.size() + 1 : space + 1;
    return true;
}

// `count` numbers of a key's value; extra numbers are ignored. The values
// come from ParseParams, the reader the format is defined by; this only
// refuses what it would misread.
bool ReadNumbers(const char* key, std::string text, int count, float* values, const char* what) {
    size_t pos = 0;
    std::string field;
    for (int i = 0; i < count; ++i) {
        if (!NextField(text, &pos, &field))
            return Refuse(std::string(key) + " needs " + std::to_string(count) + " numbers (" + what +
                          "), got " + Quoted(text));
        if (!IsNumberField(field))
            return Refuse(std::string(key) + ": " + Quoted(field) + " is not a number");
    }
    ParseParams(&text, values, count);
    return true;
}

// Truncation toward zero, refused where the value does not fit an int.
bool ToInt(float v, int* out) {
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return false;
    *out = static_cast<int>(v);
    return true;
}

bool ReadStartPoints(std::vector<SPoint>* points) {
    for (int k = 0;; ++k) {
        const std::string key = StartKey(k);
        const std::string value = ConfigValue(key.c_str());
        if (value.empty()) break;
        float xy[2];
        if (!ReadNumbers(key.c_str(), value, 2, xy, "x y")) return false;
        SPoint p;
        // Planets live inside the world; a point outside it is a typo that
        // would put a planet where nothing can reach or show it.
        if (!ToInt(xy[0], &p.nX) || !ToInt(xy[1], &p.nY) || p.nX < 0 || p.nY < 0 ||
            p.nX >= WORLD_SIZE || p.nY >= WORLD_SIZE)
            return Refuse(key + ": " + Quoted(value) + " lies outside the world (0 to " +
                          std::to_string(WORLD_SIZE - 1) + ")");
        points->push_back(p);
    }
    if (points->empty()) return Refuse("no start point: the mission needs start0 = x y");
    return true;
}

bool ReadPerturbation(const char* key, SMissionLayer* layer) {
    const std::string value = ConfigValue(key);
    layer->bPerturb = !value.empty();
    if (!layer->bPerturb) return true;
    float v[5];
    if (!ReadNumbers(key, value, 5, v, "seed amplitude scale persistence octaves")) return false;
    SPerturbation& p = layer->perturb;
    const std::string prefix = std::string(key) + ": ";
    if (!ToInt(v[0], &p.nSeed) || p.nSeed < 0)
        return Refuse(prefix + "the seed must be a whole number, 0 or more");
    if (!ToInt(v[2], &p.nScale) || p.nScale < 1) return Refuse(prefix + "the scale must be at least 1");
    if (!ToInt(v[4], &p.nOctaves) || p.nOctaves < 0 || p.nOctaves > MAX_OCTAVES)
        return Refuse(prefix + "the octaves must be 0 to " + std::to_string(MAX_OCTAVES));
    p.fAmplitude = v[1];
    p.fPersistence = v[3];
    return true;
}

bool ReadShape(const SMissionFiles& files, const char* key, SMissionLayer* layer) {
    const std::string value = ConfigValue(key);
    if (value.empty()) return Refuse(std::string(key) + " is missing");
    // Images come from missions/ only: no absolute path, no drive, no way up.
    if (!IsConfinedName(value))
        return Refuse(std::string(key) + " " + Quoted(value) +
                      ": images must be inside missions/ (no absolute path, no \"..\")");
    layer->sImagePath = "missions/" + value;
    const SMissionImage* file = FindMissionImage(files, value);
    if (!file) return Refuse(std::string(key) + ": cannot load the image " + Quoted(layer->sImagePath));
    layer->sImageBytes = file->sBytes;
    std::string error;
    BITMAP* image = LoadShapeImageData(layer->sImageBytes, layer->sImagePath.c_str(), &error);
    if (!image) return Refuse(std::string(key) + ": " + error);
    const int w = image->w, h = image->h;
    destroy_bitmap(image);
    if (w < SHAPE_SIZE || h < SHAPE_SIZE)
        return Refuse(std::string(key) + ": " + Quoted(layer->sImagePath) + " is " + std::to_string(w) +
                      " by " + std::to_string(h) + " pixels; shape images need at least " +
                      std::to_string(SHAPE_SIZE) + " by " + std::to_string(SHAPE_SIZE));
    return true;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void ParseParams(std::string* text, float* values, int count) {
    size_t pos = 0;
    std::string field;
    for (int i = 0; i < count; ++i)  // a field past the end reads as empty: 0
        values[i] = NextField(*text, &pos, &field) ? NarrowToFloat(std::atof(field.c_str())) : 0.0f;
}

int GetNumPlayers(const char* missionFile) {
    SelectConfigFile(missionFile);
    int n = 0;
    while (!ConfigValue(StartKey(n).c_str()).empty()) ++n;
    return n;
}

const char* GetMissionError() {
    return g_sMissionError.c_str();
}

bool ReadMission(const char* missionFile, SMission* mission) {
    g_sMissionError.clear();
    SMissionFiles files;
    std::string why;
    if (!ReadMissionFiles(missionFile, &files, &why)) return Refuse(why);
    return ReadMissionFrom(files, mission);
}

bool ReadMissionFrom(const SMissionFiles& files, SMission* mission) {
    g_sMissionError.clear();
    SelectConfigText(files.sText);
    mission->sName = ConfigValue("name");
    if (mission->sName.empty()) mission->sName = "Unnamed";
    return ReadStartPoints(&mission->vStartPoints) && ReadShape(files, "space_file", &mission->space) &&
           ReadPerturbation("space_perturb", &mission->space) &&
           ReadShape(files, "subspace_file", &mission->subspace) &&
           ReadPerturbation("subspace_perturb", &mission->subspace);
}

bool CheckMission(const char* missionFile) {
    SMission mission;
    return ReadMission(missionFile, &mission);
}

BITMAP* BuildMissionLayer(const SMissionLayer& layer, SLayerTimes* times) {
    const auto start = std::chrono::steady_clock::now();
    BITMAP* bmp =
        CreateGalaxyFromShape(LoadShapeImageData(layer.sImageBytes, layer.sImagePath.c_str(), nullptr));
    if (!bmp) {
        Refuse("cannot build a layer from " + Quoted(layer.sImagePath));
        return nullptr;
    }
    const double shape = SecondsSince(start);
    if (layer.bPerturb) {
        const SPerturbation& p = layer.perturb;
        bmp = PerturbGalaxy(bmp, p.nSeed, p.fAmplitude, p.nScale, p.fPersistence, p.nOctaves);
        if (!bmp) {
            Refuse("out of memory while applying turbulence to " + Quoted(layer.sImagePath));
            return nullptr;
        }
    }
    if (times) {
        times->fShape = shape;
        times->fTurbulence = SecondsSince(start) - shape;
    }
    return bmp;
}

bool LoadMission(const char* missionFile, std::vector<SPoint>* startPoints, BITMAP** space,
                 BITMAP** subspace) {
    *space = nullptr;
    *subspace = nullptr;
    SMissionFiles files;
    std::string why;
    if (!ReadMissionFiles(missionFile, &files, &why)) return Refuse(why);
    return LoadMissionFrom(files, startPoints, space, subspace);
}

bool LoadMissionFrom(const SMissionFiles& files, std::vector<SPoint>* startPoints, BITMAP** space,
                     BITMAP** subspace) {
    *space = nullptr;
    *subspace = nullptr;
    SMission mission;
    if (!ReadMissionFrom(files, &mission)) return false;
    BITMAP* spaceLayer = BuildMissionLayer(mission.space, nullptr);
    if (!spaceLayer) return false;
    BITMAP* subspaceLayer = BuildMissionLayer(mission.subspace, nullptr);
    if (!subspaceLayer) {
        ReleaseLayer(spaceLayer);
        return false;
    }
    startPoints->insert(startPoints->end(), mission.vStartPoints.begin(), mission.vStartPoints.end());
    *space = spaceLayer;
    *subspace = subspaceLayer;
    return true;
}
