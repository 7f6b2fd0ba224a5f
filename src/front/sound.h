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

void PlaySound(SAMPLE* sample, bool loop);
void PlaySound(SAMPLE* sample, int x, int y, bool loop);
void UpdateSound(int viewX, int viewY);
int GetQueuedSoundCount();
void ClearSounds();
