// A small battle for tests: two full-size layers filled with one value each,
// planets placed by hand, empty lists and an ActionParam over them. The
// shared simulation globals are reset, so every test starts alike.
#pragma once

#include "shared/world.h"
#include "test_layer.h"

struct DATAFILE;

struct TestWorld {
    PlanetVector planets;
    WaveList waves;
    BombList bombs;
    NPCList npcs;
    ParticleList particles;
    TestLayer spaceLayer;
    TestLayer subspaceLayer;
    BITMAP* space;
    BITMAP* subspace;
    BITMAP* brushes[NUM_BRUSHES] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    int gameTime = 0;
    ActionParam param;

    TestWorld(int spaceValue, int subspaceValue);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // Appends a planet. Room for 64 is reserved, so references to earlier
    // planets stay valid.
    SPlanet& AddPlanet(int x, int y, int race = 0);
    // The brush index of a flash, -1 if it is none of the five.
    int BrushOf(const SParticle& flash) const;
    int Space(int x, int y) const;
    int Subspace(int x, int y) const;
};

// Loads a stand-in datafile in which only the sound `index` has a sample, so
// that the sound queue counts the plays of that one sound. Restores the
// previous datafile on destruction.
class SoundProbe {
public:
    explicit SoundProbe(int index);
    ~SoundProbe();
    SoundProbe(const SoundProbe&) = delete;
    SoundProbe& operator=(const SoundProbe&) = delete;
    int Plays() const;

private:
    DATAFILE* m_pData;
    DATAFILE* m_pSaved;
};
