// The sound queue: every sound of the program is requested here and started,
// positioned and dropped once per frame by UpdateSound.
#pragma once

struct SAMPLE;

struct SSound {
    int nX = 0;
    int nY = 0;
    SAMPLE* pSample = nullptr;
    bool bPositional = false;
    bool bLoop = false;
    int nVoice = -1;
};

// A null sample (no datafile in headless runs) is not queued, nor is any
// sample while the queue is muted.
void PlaySound(SAMPLE* sample, bool loop);
void PlaySound(SAMPLE* sample, int x, int y, bool loop);
void UpdateSound(int viewX, int viewY);
int GetQueuedSoundCount();
// Muted, requests are dropped: a computer player's trial runs of the
// simulation must not be heard.
void MuteSounds(bool muted);
// Forgets every entry; voices already started play on to their end.
void ClearSounds();

// The voice operations UpdateSound uses: Allegro's by default. Tests put in
// their own to follow the queue without a sound card.
struct SSoundVoices {
    int (*Play)(const SAMPLE* sample, int volume, int pan, int frequency, int loop);
    SAMPLE* (*Check)(int voice);
    void (*SetPan)(int voice, int pan);
    void (*SetVolume)(int voice, int volume);
};
// Null restores Allegro's. The caller keeps `voices` alive while it is in use.
void SetSoundVoices(const SSoundVoices* voices);
