#include "front/sound.h"

#include <allegro.h>

#include <list>

#include "gfx/page.h"

static std::list<SSound> g_lSounds;

static const SSoundVoices kAllegroVoices = {play_sample, voice_check, voice_set_pan, voice_set_volume};
static const SSoundVoices* g_pVoices = &kAllegroVoices;

void SetSoundVoices(const SSoundVoices* voices) { g_pVoices = voices ? voices : &kAllegroVoices; }

// Per thread: a trial run on another thread is muted while the game's own
// frames go on being heard (and only the game's thread touches the queue).
static thread_local bool g_bMuted = false;

void MuteSounds(bool muted) { g_bMuted = muted; }

static void Queue(SAMPLE* sample, int x, int y, bool positional, bool loop) {
    if (!sample || g_bMuted) return;
    SSound sound;
    sound.nX = x;
    sound.nY = y;
    sound.pSample = sample;
    sound.bPositional = positional;
    sound.bLoop = loop;
    g_lSounds.push_back(sound);
}

void PlaySound(SAMPLE* sample, bool loop) { Queue(sample, 0, 0, false, loop); }

void PlaySound(SAMPLE* sample, int x, int y, bool loop) { Queue(sample, x, y, true, loop); }

// Volume falls with the square of the distance from the screen centre and is
// full within about 316 pixels; the pan follows the horizontal offset only.
static void Position(const SSound& sound, int viewX, int viewY) {
    float dx = static_cast<float>(sound.nX - viewX - GetScreenW() / 2);
    float dy = static_cast<float>(sound.nY - viewY - GetScreenH() / 2);
    float fd2 = dx * dx + dy * dy;
    int volume = 0;
    // Beyond int range the volume has long been 0; the test keeps the
    // conversion below defined.
    if (fd2 < 2147483520.0f) {
        int d2 = static_cast<int>(fd2);
        if (d2 == 0) d2 = 1;
        float v = 25500000.0f / static_cast<float>(d2);
        volume = v > 255.0f ? 255 : static_cast<int>(v);
    }
    // 0 at 1000 pixels left, 256 at 1000 right; Allegro takes 0..255.
    float pan = dx * 128.0f / 1000.0f + 128.0f;
    int clampedPan = pan <= 0.0f ? 0 : pan >= 255.0f ? 255 : static_cast<int>(pan);
    g_pVoices->SetPan(sound.nVoice, clampedPan);
    g_pVoices->SetVolume(sound.nVoice, volume);
}

void UpdateSound(int viewX, int viewY) {
    for (auto it = g_lSounds.begin(); it != g_lSounds.end();) {
        SSound& sound = *it;
        if (sound.nVoice < 0) {
            sound.nVoice = g_pVoices->Play(sound.pSample, 255, 128, 1000, sound.bLoop);
            // No free voice: the sound is dropped rather than started late,
            // when what it belonged to is long over.
            if (sound.nVoice < 0) {
                it = g_lSounds.erase(it);
                continue;
            }
        }
        if (g_pVoices->Check(sound.nVoice) != sound.pSample) {
            it = g_lSounds.erase(it);
            continue;
        }
        if (sound.bPositional) Position(sound, viewX, viewY);
        ++it;
    }
}

int GetQueuedSoundCount() { return static_cast<int>(g_lSounds.size()); }

void ClearSounds() { g_lSounds.clear(); }
