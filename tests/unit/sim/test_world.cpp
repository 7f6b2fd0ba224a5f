/*
 * Builds and tears down the test battle: the constructor binds the lists, both layers and the
 * clock into param, gives it its brushes and resets the shared globals and chat. SoundProbe swaps
 * g_pData for a datafile holding a single sample and puts the saved one back when destroyed.
 */
#include "test_world.h"

#include <allegro.h>

#include "front/sound.h"
#include "galaxy/random.h"
#include "game/chat.h"
#include "shared/assets.h"
#include "sim/action.h"

TestWorld::TestWorld(int spaceValue, int subspaceValue)
    : spaceLayer(WORLD_SIZE, WORLD_SIZE, spaceValue),
      subspaceLayer(WORLD_SIZE, WORLD_SIZE, subspaceValue),
      space(spaceLayer.bmp),
      subspace(subspaceLayer.bmp) {
    // Brushes are 2x2 8-bit bitmaps, copied into param after BindWorld, so BrushOf can match a
    // flash by pointer.
    for (int i = 0; i < NUM_BRUSHES; i++) brushes[i] = create_bitmap_ex(8, 2, 2);
    planets.reserve(64);
    BindWorld(param, &planets, &waves, &particles, &bombs, &npcs, space, subspace, &gameTime);
    for (int i = 0; i < NUM_BRUSHES; i++) param.pBrushes[i] = brushes[i];
    param.nLocalPlayer = 0;

    turn = 0;
    g_nGameType = 0;
    g_fDamageMultiplier = 1.0f;
    g_nSeed = 0;
    g_nStartPoint = 0;
    ClearChat();
}

TestWorld::~TestWorld() {
    for (BITMAP* brush : brushes) destroy_bitmap(brush);
}

SPlanet& TestWorld::AddPlanet(int x, int y, int race) {
    SPlanet planet;
    planet.nX = x;
    planet.nY = y;
    planet.nRace = race;
    planet.sName = "P" + std::to_string(planets.size());
    planets.push_back(planet);
    return planets.back();
}

int TestWorld::BrushOf(const SParticle& flash) const {
    for (int i = 0; i < NUM_BRUSHES; i++)
        if (flash.pBrush == brushes[i]) return i;
    return -1;
}

int TestWorld::Space(int x, int y) const { return getpixel(space, x, y); }
int TestWorld::Subspace(int x, int y) const { return getpixel(subspace, x, y); }

// All NUM_ASSETS + 1 entries are value-initialised and marked DAT_END, so only slot index holds
// data: an 8-bit mono sample of 16 frames.
SoundProbe::SoundProbe(int index) : m_pData(new DATAFILE[NUM_ASSETS + 1]()), m_pSaved(g_pData) {
    for (int i = 0; i <= NUM_ASSETS; i++) m_pData[i].type = DAT_END;
    m_pData[index].dat = create_sample(8, false, 11025, 16);
    g_pData = m_pData;
    ClearSounds();
}

SoundProbe::~SoundProbe() {
    ClearSounds();
    g_pData = m_pSaved;
    // Only slots holding a sample are destroyed.
    for (int i = 0; i < NUM_ASSETS; i++)
        if (m_pData[i].dat) destroy_sample(static_cast<SAMPLE*>(m_pData[i].dat));
    delete[] m_pData;
}

int SoundProbe::Plays() const { return GetQueuedSoundCount(); }
