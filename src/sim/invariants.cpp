#include "sim/invariants.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Collects the first fault found; the later checks are skipped. The world is
// checked after every action frame and is nearly always sound, so a fault's
// text is put together only once its check has failed: `fault` is called
// then and not before.
struct Checker {
    std::string* why;
    bool ok = true;

    template <typename Fault>
    void Expect(bool condition, Fault&& fault) {
        if (ok && !condition) {
            ok = false;
            if (why) *why = fault();
        }
    }
    void ExpectFinite(float value, const char* what) {
        Expect(std::isfinite(value), [what] { return std::string(what) + " is not finite"; });
    }
    template <typename What>
    void ExpectFinite(float value, What&& what) {
        Expect(std::isfinite(value), [&what] { return what() + " is not finite"; });
    }
};

// Whether every value is finite, by the exponent bits (all ones for an
// infinity or NaN) in a pass the compiler vectorises: a wave's front holds
// thousands of samples and is checked every frame.
bool AllFinite(const std::vector<float>& values) {
    uint32_t bad = 0;
    for (float value : values) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        bad |= (bits & 0x7f800000u) == 0x7f800000u ? 1u : 0u;
    }
    return bad == 0;
}

bool NamesPlanet(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

void CheckPlanets(Checker& c, const PlanetVector& planets) {
    for (size_t i = 0; i < planets.size(); i++) {
        const SPlanet& p = planets[i];
        auto name = [i] { return "planet " + std::to_string(i); };
        if (!p.bDead)
            c.Expect(p.nEnergy >= 0, [&] { return name() + " has negative energy " + std::to_string(p.nEnergy); });
        c.Expect(static_cast<long long>(p.nShieldCharge) <= static_cast<long long>(p.nShields) * 1000, [&] {
            return name() + " has shield charge " + std::to_string(p.nShieldCharge) + " above its cap";
        });
        c.Expect(p.nLastHitBy == -1 || NamesPlanet(p.nLastHitBy, planets.size()),
                 [&] { return name() + " was last hit by unknown planet " + std::to_string(p.nLastHitBy); });
        c.Expect(p.nState >= -1 && p.nState <= 4,
                 [&] { return name() + " has order state " + std::to_string(p.nState); });
        c.ExpectFinite(p.fOrderAngle, [&] { return name() + " order angle"; });
        c.ExpectFinite(p.fOrderParam, [&] { return name() + " order parameter"; });
        c.ExpectFinite(p.fWavePower, [&] { return name() + " wave power"; });
        c.ExpectFinite(p.fOrderCost, [&] { return name() + " order cost"; });
    }
}

}  // namespace

bool CheckWorldInvariants(const ActionParam& param, std::string* why) {
    Checker c{why};
    size_t count = param.pPlanets ? param.pPlanets->size() : 0;
    if (param.pPlanets) CheckPlanets(c, *param.pPlanets);
    if (param.pWaves) {
        for (const SWave& w : *param.pWaves) {
            c.Expect(NamesPlanet(w.nOwner, count), [&] { return "a wave has unknown owner " + std::to_string(w.nOwner); });
            c.ExpectFinite(w.fAngleFrom, "a wave's start angle");
            c.ExpectFinite(w.fAngleTo, "a wave's end angle");
            c.Expect(AllFinite(w.vfStrength), [] { return std::string("a wave's strength sample is not finite"); });
        }
    }
    if (param.pBombs) {
        for (const SBomb& b : *param.pBombs) {
            c.Expect(NamesPlanet(b.nOwner, count), [&] { return "a bomb has unknown owner " + std::to_string(b.nOwner); });
            c.ExpectFinite(b.fRange, "a bomb's range");
            c.ExpectFinite(b.fAngle, "a bomb's heading");
        }
    }
    if (param.pNPCs) {
        for (const SNPC& n : *param.pNPCs) {
            c.Expect(NamesPlanet(n.nOwner, count), [&] { return "an NPC has unknown owner " + std::to_string(n.nOwner); });
            c.ExpectFinite(n.fX, "an NPC's x");
            c.ExpectFinite(n.fY, "an NPC's y");
            c.ExpectFinite(n.fAngle, "an NPC's heading");
        }
    }
    return c.ok;
}
