/*
 * Tests the sound queue by installing a fake voice table through SetSoundVoices and driving
 * PlaySound, UpdateSound and GetQueuedSoundCount. PlaySound only queues a request, and each
 * UpdateSound starts new entries on voices, checks the voices already started, and sets pan and
 * volume from the source position relative to the centre of the current draw page. An entry leaves
 * the queue when its voice no longer plays its sample or when no voice could be had.
 */
#include "front/sound.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "gfx/page.h"

namespace {

// A fake mixer: voices are handed out in order, a test ends or takes them
// away, and every pan and volume sent is recorded.
struct FakeMixer {
    // Voices left to hand out; at zero, FakePlay fails with -1 as a full mixer would.
    int nFreeVoices = 64;
    int nNextVoice = 0;
    std::map<int, SAMPLE*> playing;
    std::vector<int> started;   // voice per successful start
    std::vector<int> checked;   // voice per Check
    std::map<int, int> pan, volume;
    std::vector<int> loops;     // loop flag per Play
    int nPlayCalls = 0;
};

// The voice table holds plain function pointers with no context, so the fakes reach the fixture's
// mixer through this global.
FakeMixer* g_pMixer = nullptr;

// Every start is checked to be centred, at full volume and at frequency 1000, so any positioning
// must come later through FakeSetPan and FakeSetVolume.
int FakePlay(const SAMPLE* sample, int vol, int pan, int freq, int loop) {
    g_pMixer->nPlayCalls++;
    EXPECT_EQ(vol, 255);
    EXPECT_EQ(pan, 128);
    EXPECT_EQ(freq, 1000);
    g_pMixer->loops.push_back(loop);
    // A failed start is still counted and its loop flag recorded, but it gets no voice and no
    // entry in started.
    if (g_pMixer->nFreeVoices == 0) return -1;
    g_pMixer->nFreeVoices--;
    int voice = g_pMixer->nNextVoice++;
    g_pMixer->playing[voice] = const_cast<SAMPLE*>(sample);
    g_pMixer->started.push_back(voice);
    return voice;
}

// A test ends a voice by erasing it from playing, or reuses it by mapping it to another sample.
SAMPLE* FakeCheck(int voice) {
    EXPECT_GE(voice, 0);
    g_pMixer->checked.push_back(voice);
    auto it = g_pMixer->playing.find(voice);
    return it == g_pMixer->playing.end() ? nullptr : it->second;
}

void FakeSetPan(int voice, int pan) {
    EXPECT_GE(pan, 0);
    EXPECT_LE(pan, 255);
    g_pMixer->pan[voice] = pan;
}

void FakeSetVolume(int voice, int volume) { g_pMixer->volume[voice] = volume; }

const SSoundVoices kFakeVoices = {FakePlay, FakeCheck, FakeSetPan, FakeSetVolume};

class SoundTest : public ::testing::Test {
protected:
    FakeMixer mixer;
    BITMAP* screenPage = nullptr;
    // Samples are only compared by address here, never played.
    SAMPLE sampleA{};
    SAMPLE sampleB{};

    // The 800 by 600 page sets the screen size whose centre positioned sounds are measured from,
    // and ClearSounds empties any queue left by an earlier test.
    void SetUp() override {
        g_pMixer = &mixer;
        SetSoundVoices(&kFakeVoices);
        ClearSounds();
        screenPage = create_bitmap(800, 600);
        SetDrawPage(screenPage);
    }

    // Undoes SetUp so that no queued entry, fake table or dangling page pointer carries into the
    // next test.
    void TearDown() override {
        ClearSounds();
        SetSoundVoices(nullptr);
        SetDrawPage(nullptr);
        destroy_bitmap(screenPage);
        g_pMixer = nullptr;
    }
};

TEST_F(SoundTest, NothingIsHeardBeforeUpdate) {
    PlaySound(&sampleA, false);
    PlaySound(&sampleA, 10, 10, false);
    EXPECT_EQ(GetQueuedSoundCount(), 2);
    EXPECT_EQ(mixer.nPlayCalls, 0);
}

TEST_F(SoundTest, LoopFlagReachesTheVoice) {
    PlaySound(&sampleA, false);
    PlaySound(&sampleA, 1, 1, true);
    UpdateSound(0, 0);
    EXPECT_EQ(mixer.loops, (std::vector<int>{0, 1}));
}

TEST_F(SoundTest, NullSampleIsIgnored) {
    PlaySound(nullptr, false);
    PlaySound(nullptr, 5, 5, false);
    EXPECT_EQ(GetQueuedSoundCount(), 0);
    UpdateSound(0, 0);
    EXPECT_EQ(mixer.nPlayCalls, 0);
}

TEST_F(SoundTest, TwoRequestsInOneFramePlayOnTwoVoices) {
    PlaySound(&sampleA, false);
    PlaySound(&sampleA, false);
    UpdateSound(0, 0);
    EXPECT_EQ(mixer.started, (std::vector<int>{0, 1}));
    // Started entries stay queued while their voices still play their samples.
    EXPECT_EQ(GetQueuedSoundCount(), 2);
    // Started once only: the next frame just checks them.
    UpdateSound(0, 0);
    EXPECT_EQ(mixer.nPlayCalls, 2);
}

TEST_F(SoundTest, PositionSetsPanAndVolume) {
    // Screen 800x600 at view (1000, 2000): its centre is world (1400, 2300).
    struct Case {
        int x, y, pan, volume;
    } cases[] = {
        {1400, 2300, 128, 255},    // centre: distance 0 taken as 1
        {1800, 2000, 179, 102},    // 400 right, 300 up
        {1400, 2800, 128, 102},    // 500 below: vertical offset leaves the pan
        {2400, 2300, 255, 25},     // 1000 right would be 256
        {400, 2300, 0, 25},        // 1000 left
        {-600, 2300, 0, 6},        // 2000 left, below the range
        {3400, 2300, 255, 6},      // 2000 right
        {1400 + 300, 2300, 166, 255},  // inside the full-volume disc
    };
    for (const Case& c : cases) PlaySound(&sampleA, c.x, c.y, false);
    UpdateSound(1000, 2000);
    ASSERT_EQ(mixer.started.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); i++) {
        int voice = mixer.started[i];
        EXPECT_EQ(mixer.pan[voice], cases[i].pan) << i;
        EXPECT_EQ(mixer.volume[voice], cases[i].volume) << i;
    }
}

// Squaring offsets near two billion would overflow an int; the request must still come out silent
// and panned hard right.
TEST_F(SoundTest, FarSourcesAreSilentWithoutOverflow) {
    PlaySound(&sampleA, 2000000000, -2000000000, false);
    UpdateSound(0, 0);
    ASSERT_EQ(mixer.started.size(), 1u);
    EXPECT_EQ(mixer.volume[0], 0);
    EXPECT_EQ(mixer.pan[0], 255);
}

// At view (0, 0) the centre is (400, 300), so x 1400 lies 1000 right; at view (1000, 0) the source
// sits at the centre.
TEST_F(SoundTest, PositionFollowsTheView) {
    PlaySound(&sampleA, 1400, 300, false);
    UpdateSound(0, 0);
    EXPECT_EQ(mixer.pan[0], 255);
    UpdateSound(1000, 0);
    EXPECT_EQ(mixer.pan[0], 128);
    EXPECT_EQ(mixer.volume[0], 255);
}

// A request without a position never gets pan or volume calls, whatever the view.
TEST_F(SoundTest, PlainSoundsAreLeftCentred) {
    PlaySound(&sampleA, false);
    UpdateSound(5000, 5000);
    EXPECT_TRUE(mixer.pan.empty());
    EXPECT_TRUE(mixer.volume.empty());
}

// Voices 0, 1 and 2 come from the first three requests; voice 0 ended and voice 1 now plays
// another sample, so both entries drop, while voice 2 and the new request on voice 3 are still
// panned.
TEST_F(SoundTest, EndedVoiceDropsOutAndTheNextIsStillServiced) {
    PlaySound(&sampleA, 0, 0, false);
    PlaySound(&sampleB, 0, 0, false);
    PlaySound(&sampleA, 0, 0, false);
    UpdateSound(0, 0);
    ASSERT_EQ(GetQueuedSoundCount(), 3);
    mixer.playing.erase(0);            // first ended
    mixer.playing[1] = &sampleA;       // second's voice now plays another sample
    mixer.pan.clear();
    PlaySound(&sampleB, 400, 300, false);  // queued behind them
    UpdateSound(0, 0);
    EXPECT_EQ(GetQueuedSoundCount(), 2);
    EXPECT_EQ(mixer.pan.count(0), 0u);
    EXPECT_EQ(mixer.pan.count(1), 0u);
    EXPECT_EQ(mixer.pan.count(2), 1u);
    EXPECT_EQ(mixer.pan.count(3), 1u);
    mixer.playing.clear();
    UpdateSound(0, 0);
    EXPECT_EQ(GetQueuedSoundCount(), 0);
}

// With one free voice, the second and third requests fail in FakePlay and are dropped without a
// Check, and they are not started again later.
TEST_F(SoundTest, NoFreeVoiceDropsTheEntryUnchecked) {
    mixer.nFreeVoices = 1;
    PlaySound(&sampleA, false);
    PlaySound(&sampleB, 100, 100, false);
    PlaySound(&sampleA, false);
    UpdateSound(0, 0);
    EXPECT_EQ(mixer.started, (std::vector<int>{0}));
    EXPECT_EQ(mixer.checked, (std::vector<int>{0}));
    EXPECT_EQ(mixer.nPlayCalls, 3);
    EXPECT_EQ(GetQueuedSoundCount(), 1);
    // Not retried in later frames.
    mixer.nFreeVoices = 5;
    UpdateSound(0, 0);
    EXPECT_EQ(mixer.nPlayCalls, 3);
}

}  // namespace
