#include "sim/wave.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>

#include "front/sound.h"
#include "gfx/aa.h"
#include "gfx/page.h"
#include "shared/assets.h"
#include "sim/arc.h"
#include "sim/arc_walk.h"
#include "sim/layer_watch.h"
#include "sim/saturate.h"

// Palette index of the thin arc drawn just outside a front.
static constexpr int kWaveRimColour = 120;

// Every move resamples the front into this one array, which lives as long as
// the program (one per thread that plays frames), so that moving waves
// allocates nothing once it has grown to the widest front seen.
static std::vector<float>& Scratch() {
    static thread_local std::vector<float> scratch;
    return scratch;
}

float Interpolate(float a, float b, float t) { return a + (b - a) * t * t * (3 - 2 * t); }

float GetSpan(float from, float to) {
    if (from <= to) return to - from;
    return static_cast<float>((TWO_PI - from) + to);
}

float GetCorrectAngle(float a, float from, float to) {
    if (from > to) {
        if (from <= a && a <= TWO_PI) return a - from;
        if (to < a && a < from) return -1.0f;
        return static_cast<float>(a + (TWO_PI - from));
    }
    if (a < from || a > to) return -1.0f;
    return a - from;
}

int GetWaveLaunchPower(float energy, float span) {
    if (!(span > 0.0f)) return 0;
    return TruncToInt(energy * 10 / span);
}

// Whether the circle touches the wave's whole ring (its arc aside): the
// cheap part of the test, inline, as most circles stand far from most rings.
static inline bool CircleMeetsRing(int x, int y, int r, const SWave* wave) {
    const float dx = static_cast<float>(x - wave->nX);
    const float dy = static_cast<float>(y - wave->nY);
    const float d2 = dx * dx + dy * dy;
    const float outer = static_cast<float>(r) + static_cast<float>(wave->nRadius);
    if (d2 > outer * outer) return false;
    const float inner = static_cast<float>(wave->nRadius) - static_cast<float>(r);
    return !(inner * inner > d2);
}

// The rest of the test, for a circle that meets the ring: on the arc's
// directions, or reaching over one of its ends.
static bool CircleMeetsArc(int x, int y, int r, const SWave* wave) {
    const float dx = static_cast<float>(x - wave->nX);
    const float dy = static_cast<float>(y - wave->nY);
    float a = atan2f(dy, dx);
    if (a < 0.0f) a = static_cast<float>(a + TWO_PI);
    if (GetCorrectAngle(a, wave->fAngleFrom, wave->fAngleTo) >= 0.0f) return true;

    const float radius = static_cast<float>(wave->nRadius);
    const float r2 = static_cast<float>(r) * static_cast<float>(r);
    for (float end : {wave->fAngleFrom, wave->fAngleTo}) {
        const float ex = static_cast<float>(wave->nX) + cosf(end) * radius - static_cast<float>(x);
        const float ey = static_cast<float>(wave->nY) + sinf(end) * radius - static_cast<float>(y);
        if (r2 > ex * ex + ey * ey) return true;
    }
    return false;
}

bool CollideCircleWithWave(int x, int y, int r, SWave* wave) {
    return CircleMeetsRing(x, y, r, wave) && CircleMeetsArc(x, y, r, wave);
}

// The strength a front pixel loses to subspace of value p: trunc((100 - p) * 0.2),
// at least 0. Worked out once for every byte value instead of per pixel.
struct FrontLossTable {
    int of[256];
    constexpr FrontLossTable() : of() {
        for (int p = 0; p < 256; p++) {
            const int loss = static_cast<int>((100 - p) * 0.2);
            of[p] = loss < 0 ? 0 : loss;
        }
    }
};
static constexpr FrontLossTable kFrontLoss;
static constexpr int kLossOutside = static_cast<int>((100 - (-1)) * 0.2);

// Whether any living planet stands close enough to the ring of radius R to
// be handed over by the walk (a margin of a pixel on both sides covers the
// ring's float rounding). Most moves have none, and then the front pixels
// need not look for planets at all.
static bool PlanetNearRing(const PlanetVector* planets, const SWave* wave, int R) {
    if (!planets) return false;
    const long long lo = R > 2 ? static_cast<long long>(R - 2) * (R - 2) : -1;
    const long long hi = static_cast<long long>(R + 1) * (R + 1);
    for (const SPlanet& planet : *planets) {
        if (planet.bDead) continue;
        const long long dx = static_cast<long long>(planet.nX) - wave->nX;
        const long long dy = static_cast<long long>(planet.nY) - wave->nY;
        const long long d2 = dx * dx + dy * dy;
        if (d2 > lo && d2 <= hi) return true;
    }
    return false;
}

// What one front pixel does with the strength s it carries there: the layer
// it travels in loses s / 10, and a planet standing on it is hit.
static inline void ApplyFrontPixel(BITMAP* layer, int x, int y, float s, const SWaveProcData* d) {
    unsigned char& pixel = layer->line[y][x];
    const float left = static_cast<float>(pixel) - s / 10;
    pixel = left > 0.0f ? static_cast<unsigned char>(left) : 0;

    if (d->bSubspace || !d->pPlanets) return;
    for (SPlanet& planet : *d->pPlanets) {
        if (planet.nX != x || planet.nY != y || planet.bDead) continue;
        planet.nLastHitBy = d->pWave->nOwner;
        planet.nShieldCharge = TruncToInt(static_cast<float>(planet.nShieldCharge) - g_fDamageMultiplier * s / 5);
        PlaySound(GetSample(SND_HIT), x, y, false);
    }
}

// What every pixel of one move's front reads, copied out of the wave and
// its data into a record of the move's own: the front's byte writes may
// alias anything a pointer reaches, and would otherwise reload these for
// every pixel.
struct FrontMove {
    float* samples;
    int n;  // samples the front's numbers are clamped to
    int from, to, circumference;
    const BITMAP* sub;
    const SWaveProcData* d;

    explicit FrontMove(const SWaveProcData& data)
        : samples(data.pWave->vfStrength.data()),
          n(static_cast<int>(std::min(data.pvfScratch->size(), data.pWave->vfStrength.size()))),
          from(data.nIndexFrom),
          to(data.nIndexTo),
          circumference(data.nCircumference),
          sub(data.pSubspace),
          d(&data) {}
};

// One pixel of the front; `total` is the running sum the move keeps.
static inline void FrontPixel(BITMAP* layer, int x, int y, int index, const FrontMove& m, bool edge, float& total) {
    if (m.n == 0) return;
    int k = get_correct_index(index, m.from, m.to, m.circumference);
    if (k < 0) k = 0;
    if (k > m.n - 1) k = m.n - 1;

    if (!edge) {
        // Inside the band: the strength its outer pixel left, without loss.
        ApplyFrontPixel(layer, x, y, m.samples[k], m.d);
        return;
    }
    // Outside the subspace layer counts as its lowest value, as getpixel's -1.
    const BITMAP* sub = m.sub;
    const int loss = sub && x >= 0 && y >= 0 && x < sub->w && y < sub->h ? kFrontLoss.of[sub->line[y][x]]
                                                                           : kLossOutside;
    float s = m.samples[k] - static_cast<float>(loss);
    if (s < 0.0f) s = 0.0f;
    total += s;
    ApplyFrontPixel(layer, x, y, s, m.d);
    m.samples[k] = s;
}

void WaveProc(BITMAP* layer, int x, int y, int index, void* data, bool edge) {
    const SWaveProcData* d = static_cast<const SWaveProcData*>(data);
    FrontPixel(layer, x, y, index, FrontMove(*d), edge, *d->pfTotal);
}

void MoveWave(PlanetVector* planets, const CircleReachList* circles, SWave* wave, BITMAP* space, BITMAP* subspace) {
    const int R = wave->nRadius + 1;
    const float span = GetSpan(wave->fAngleFrom, wave->fAngleTo);
    const int m = static_cast<int>(wave->vfStrength.size());
    if (!(span > 0.0f) || m == 0) {
        // An arc of no width carries no strength per radian (its launch power
        // was a division by zero): it ends here without touching anything.
        wave->nRadius = R;
        wave->nPower = 0;
        return;
    }

    int nTo = 0, nFrom = 0;
    get_arc_indicies(R, wave->fAngleFrom, wave->fAngleTo, &nTo, &nFrom);
    const int N = get_circle_circumference(R);
    const int n = get_correct_index(nTo, nFrom, nTo, N) + 1;
    std::vector<float>& scratch = Scratch();
    scratch.resize(n);

    // Single precision throughout, as every machine must get the same front.
    const float q = static_cast<float>(R - 1) / static_cast<float>(R);
    const float f = q * q;

    // The positions first, in a loop of their own that the compiler can
    // vectorise; the same divisions, so the same values.
    const float fm = static_cast<float>(m);
    const float fn = static_cast<float>(n);
    for (int k = 0; k < n; k++) scratch[k] = fm * (static_cast<float>(k) / fn);

    // The sum stays in a local of its own (its address is never taken), so
    // that it lives in a register across the loop.
    float total = 0.0f;
    {
        const float* samples = wave->vfStrength.data();
        float* out = scratch.data();
        float sum = 0.0f;
        for (int k = 0; k < n; k++) {
            const float pos = out[k];
            int lo = static_cast<int>(pos);
            int hi = lo + 1;
            if (hi >= m) lo = hi = m - 1;
            float v = Interpolate(samples[lo], samples[hi], pos - static_cast<float>(lo));
            if (v < 0.0f) v = 0.0f;
            sum += v;
            out[k] = v * f;
        }
        total = sum;
    }
    // Once the average sample has fallen below 1 only what the front pixels
    // keep after their loss counts toward the wave's power.
    if (total / span / static_cast<float>(R) < 1.0f) total = 0.0f;

    wave->vfStrength.assign(scratch.begin(), scratch.end());
    wave->nRadius = R;

    BITMAP* layer = wave->bSubspace ? subspace : space;
    if (layer) {
        if (AnyLayerWatched()) {
            int x0, y0, x1, y1;
            arc_walk::ArcBounds(wave->nX, wave->nY, R, wave->fAngleFrom, wave->fAngleTo, &x0, &y0, &x1, &y1);
            NoteLayerWrite(layer, x0, y0, x1, y1);
        }
        SWaveProcData data;
        data.pWave = wave;
        data.pvfScratch = &scratch;
        data.pSubspace = subspace;
        data.fFactor = f;
        data.nCircumference = N;
        data.pPlanets = !wave->bSubspace && PlanetNearRing(planets, wave, R) ? planets : nullptr;
        data.nIndexTo = nTo;
        data.nIndexFrom = nFrom;
        data.bSubspace = wave->bSubspace;
        data.pfTotal = &total;
        // The walk of cont_arc with WaveProc's work inlined: the same pixels
        // in the same order, without a call per pixel.
        const FrontMove move(data);
        float sum = total;
        arc_walk::WalkArc(layer, wave->nX, wave->nY, R, wave->fAngleFrom, wave->fAngleTo,
                          [&](int x, int y, int index, bool edge) { FrontPixel(layer, x, y, index, move, edge, sum); });
        total = sum;
    }
    wave->nPower = TruncToInt(total * f - 1);

    if (g_nGameType != 1 || wave->bSubspace || !circles) return;
    const size_t count = circles->vpCircle.size();
    for (size_t k = 0; k < count; k++) {
        const int x = circles->vnX[k], y = circles->vnY[k], r = circles->vnRadius[k];
        if (!CircleMeetsRing(x, y, r, wave)) continue;
        SNPC& npc = *circles->vpCircle[k];
        if (npc.nTimer <= 0 || !CircleMeetsArc(x, y, r, wave)) continue;
        if (planets && wave->nOwner >= 0 && wave->nOwner < static_cast<int>(planets->size()))
            (*planets)[wave->nOwner].nScore += npc.nTimer / 100;
        npc.nTimer = -999;  // collected: the NPC step removes it this frame
    }
}

void MoveWave(PlanetVector* planets, NPCList* npcs, SWave* wave, BITMAP* space, BITMAP* subspace) {
    CircleReachList circles;
    GatherCircles(npcs, &circles);
    MoveWave(planets, &circles, wave, space, subspace);
}

void proc_fn(BITMAP* page, int x, int y, int index, void* data, bool) {
    const SWaveProcData* d = static_cast<const SWaveProcData*>(data);
    const std::vector<float>& samples = d->pWave->vfStrength;
    const long long size = static_cast<long long>(samples.size());
    if (size == 0) return;
    const int off = get_correct_index(index, d->nIndexFrom, d->nIndexTo, d->nCircumference);
    const int len = get_correct_index(d->nIndexTo, d->nIndexFrom, d->nIndexTo, d->nCircumference);
    long long k = len == 0 ? 0 : size * off / len;
    if (k < 0) k = 0;
    if (k > size - 1) k = size - 1;
    const float bright = samples[k] * d->fFactor;
    const int b = bright > 0.0f ? (bright < 100.0f ? static_cast<int>(bright) : 100) : 0;
    const int sum = page->line[y][x] + b;
    page->line[y][x] = static_cast<unsigned char>(sum < 100 ? sum : 100);
}

void DrawWave(SWave* wave, int viewX, int viewY) {
    BITMAP* page = GetDrawPage();
    if (!page) return;
    SWaveProcData data;
    data.pWave = wave;
    data.fFactor = 0.75f;
    data.nCircumference = get_circle_circumference(wave->nRadius);
    get_arc_indicies(wave->nRadius, wave->fAngleFrom, wave->fAngleTo, &data.nIndexTo, &data.nIndexFrom);
    const int cx = wave->nX - viewX;
    const int cy = wave->nY - viewY;
    cont_arc(page, cx, cy, wave->nRadius, wave->fAngleFrom, wave->fAngleTo, &data, proc_fn);
    aa_arc(page, cx, cy, wave->nRadius + 1, wave->fAngleFrom, wave->fAngleTo, kWaveRimColour);
}
