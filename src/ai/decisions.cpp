/*
 * Chooses a computer planet's order in three steps that must run in this order. A weighing
 * function fills an SAIChoice with seven weights, a target, its distance and the strike's cost,
 * threshold and half-width. DrawAIAction picks one action with a chance in proportion to its
 * weight. CarryOutAIAction then turns that action into the planet's state calls, reading the
 * fields the weighing left. HandleAI chooses the weighing by g_nGameType.
 */
#include "ai/decisions.h"

#include <cmath>
#include <cstdlib>

#include "ai/roster.h"
#include "sim/planet.h"
#include "sim/saturate.h"

// The narrow half-width serves death match strikes within 50 pixels, bounty strikes and subspace
// strikes; the wide one serves farther death match strikes.
static const float kNarrowHalfWidth = 0.0490873866f;  // pi/64
static const float kWideHalfWidth = 0.0981747731f;    // pi/32

// Products of counts that grow all game long; kept wide so that no count
// can overflow them.
static long long Times20000(long long a) { return a * 20000; }

// The base weights and the two economy terms both game types weigh: matter
// running out around the planet, and a reserve that pays for a generator.
static void StartWeights(const int base[AI_NUM_ACTIONS], int wanderIfDrained, int generatorIfRich,
                         const SPlanet* planet, SAIChoice* choice) {
    int* w = choice->vnWeights;
    for (int i = 0; i < AI_NUM_ACTIONS; i++) w[i] = base[i];
    long long generators = planet->nGenerators;
    // With 3 generators, wander gains its bonus once harvestable matter drops below 180000, and a
    // generator gains its bonus once energy passes 60000.
    if (planet->nHarvestable < Times20000(generators * generators)) w[AI_WANDER] += wanderIfDrained;
    if (planet->nEnergy > Times20000(generators)) w[AI_GENERATOR] += generatorIfRich;
}

// The nearest other planet (ties to the earlier one), by squared distance.
static bool FindNearestPlanet(const SPlanet* planet, const PlanetVector* planets, bool skipDead, float* bestD2,
                              int* tx, int* ty) {
    // The first candidate always sets bestD2, and the strict comparison keeps the earlier planet
    // on ties. With no candidate, the outputs are left untouched and false is returned.
    bool found = false;
    for (const SPlanet& other : *planets) {
        if (&other == planet || (skipDead && other.bDead)) continue;
        float dx = static_cast<float>(other.nX - planet->nX);
        float dy = static_cast<float>(other.nY - planet->nY);
        float d2 = dx * dx + dy * dy;
        if (!found || d2 < *bestD2) {
            found = true;
            *bestD2 = d2;
            *tx = other.nX;
            *ty = other.nY;
        }
    }
    return found;
}

static int StrikeCost(const SPlanet* planet, const SAIChoice& choice, BITMAP* subspace) {
    // The path cost is scaled by distance over 5: a cost of 10 over 100 pixels gives 200 energy.
    int pathCost = GetMoveCost(planet->nX, planet->nY, choice.nTargetX, choice.nTargetY, 10000000, nullptr,
                               nullptr, subspace);
    return TruncToInt(pathCost * choice.fDist / 5);
}

bool WeighDeathMatch(const SPlanet* planet, const PlanetVector* planets, BITMAP* subspace, SAIChoice* choice) {
    // Strike starts at 0, so it gains weight only once the target lies within 300 pixels.
    static const int kBase[AI_NUM_ACTIONS] = {10, 30, 10, 0, 10, 10, 0};
    StartWeights(kBase, 60, 100, planet, choice);
    int* w = choice->vnWeights;
    // A planet with no shields gains this on any positive energy, since the bar is 20000 times 0.
    if (planet->nEnergy > Times20000(planet->nShields)) w[AI_SHIELD] += 150;
    if (planet->nGenerators > planet->nShields)
        w[AI_SHIELD] += 20;
    else
        w[AI_WANDER] += 20;
    if (static_cast<long long>(planet->nShieldCharge) < static_cast<long long>(planet->nShields) * 800)
        w[AI_SHIELD] += 10;

    float d2 = 0.0f;
    // Dead planets are skipped; with no live rival, no order is given.
    if (!FindNearestPlanet(planet, planets, true, &d2, &choice->nTargetX, &choice->nTargetY)) return false;
    float dist = sqrtf(d2);
    choice->fDist = dist;

    // Close-in gains 40 both below 500 and above 1000 pixels, and nothing in between. Strike below
    // gains 3000/dist, for example 30 at 100 pixels.
    if (dist < 500) w[AI_CLOSE_IN] += 40;
    if (dist > 1000) w[AI_CLOSE_IN] += 40;
    // A target on the planet's own pixel has no direction to strike in: the
    // distance bonus is left out rather than made infinite.
    if (dist < 300 && dist > 0) w[AI_STRIKE] = static_cast<int>(w[AI_STRIKE] + 3000 / dist);
    if (dist < 50) {
        w[AI_STRIKE] += 10;
        // Subspace strike is weighed only at close range, and only while the shield charge is
        // below 500 per shield.
        if (planet->nShields * 500.0f > static_cast<float>(planet->nShieldCharge)) w[AI_SUBSPACE_STRIKE] += 60;
    }
    if (dist < 10) w[AI_WANDER] += 80;

    choice->nStrikeCost = StrikeCost(planet, *choice, subspace);
    if (planet->nEnergy < choice->nStrikeCost) w[AI_STRIKE] /= 2;
    // A death match strike raises wave power to the planet's whole energy, not just to the
    // strike's cost.
    choice->nStrikeThreshold = planet->nEnergy;
    choice->fStrikeHalfWidth = dist < 50 ? kNarrowHalfWidth : kWideHalfWidth;
    return true;
}

bool WeighBounty(const SPlanet* planet, const NPCList* npcs, const PlanetVector* planets, BITMAP* subspace,
                 SAIChoice* choice) {
    // Shield and subspace strike start at 0 and nothing here raises them, so in bounty neither can
    // be drawn.
    static const int kBase[AI_NUM_ACTIONS] = {10, 30, 20, 100, 0, 0, 0};
    StartWeights(kBase, 30, 90, planet, choice);
    int* w = choice->vnWeights;

    float best = 0.0f;
    bool found = FindNearestPlanet(planet, planets, false, &best, &choice->nTargetX, &choice->nTargetY);
    // Planets, dead ones too, compete by raw squared distance. With none, 100000000 is the score a
    // circle must beat.
    if (!found) best = 100000000.0f;
    for (const SNPC& circle : *npcs) {
        if (circle.nType != 1) continue;
        // A circle worth nothing (or already collected) would weigh as
        // infinitely far: it can never be the target.
        int worth = circle.nTimer / 100;
        if (worth <= 0) continue;
        float dx = circle.fX - planet->nX;
        float dy = circle.fY - planet->nY;
        // A circle 200 pixels off with worth 4 scores 40000/2/2 = 10000, so it beats a planet 150
        // pixels off (22500).
        float score = (dx * dx + dy * dy) / 2 / sqrtf(static_cast<float>(worth));
        if (score < best) {
            found = true;
            best = score;
            choice->nTargetX = static_cast<int>(circle.fX);
            choice->nTargetY = static_cast<int>(circle.fY);
        }
    }
    if (!found) return false;

    int dx = choice->nTargetX - planet->nX;
    int dy = choice->nTargetY - planet->nY;
    // The distance is taken again from the truncated integer target, whichever kind of target won.
    choice->fDist = sqrtf(static_cast<float>(dx * dx + dy * dy));

    choice->nStrikeCost = StrikeCost(planet, *choice, subspace);
    if (planet->nEnergy < choice->nStrikeCost) {
        w[AI_STRIKE] /= 2;
        w[AI_CLOSE_IN] += 40;
    }
    // Unlike death match, a bounty strike raises power only to the strike's cost.
    choice->nStrikeThreshold = choice->nStrikeCost;
    choice->fStrikeHalfWidth = kNarrowHalfWidth;
    return true;
}

int DrawAIAction(const SAIChoice& choice) {
    // Each action owns a run as wide as its weight within 0..total-1. With weights 10, 30, 20,
    // 100, r = 25 draws rest and r = 60 draws strike.
    int total = 0;
    for (int i = 0; i < AI_NUM_ACTIONS; i++) total += choice.vnWeights[i];
    int r = rand() % total;
    int sum = 0;
    for (int i = 0; i < AI_NUM_ACTIONS; i++) {
        sum += choice.vnWeights[i];
        if (r < sum) return i;
    }
    return AI_REST;
}

static void Strike(SPlanet* planet, const SAIChoice& choice, BITMAP* subspace) {
    // The state is set to 1 before the power is raised to the threshold. A race outside 0..2 keeps
    // the raised power but gets no order.
    planet->nState = 1;
    while (GetWavePower(planet) < choice.nStrikeThreshold) IncreaseWavePower(planet);
    int tx = choice.nTargetX;
    int ty = choice.nTargetY;
    switch (planet->nRace) {
        case 0:
            SetIniWaveState(planet, tx, ty, false);
            SetWaveState(planet, choice.fStrikeHalfWidth);
            break;
        case 1: SetBombState(planet, tx, ty, false, subspace); break;
        case 2: {
            // The probe heads far past the target and picks its own targets.
            float angle = atan2f(static_cast<float>(ty - planet->nY), static_cast<float>(tx - planet->nX));
            SetPodState(planet, static_cast<int>(planet->nX + 1000 * cosf(angle)),
                        static_cast<int>(planet->nY + 1000 * sinf(angle)), subspace);
            break;
        }
        default: break;
    }
}

static void SubspaceStrike(SPlanet* planet, const SAIChoice& choice, BITMAP* subspace) {
    // A subspace strike raises no power and always uses the narrow half-width.
    int tx = choice.nTargetX;
    int ty = choice.nTargetY;
    switch (planet->nRace) {
        case 0:
            SetIniWaveState(planet, tx, ty, true);
            SetWaveState(planet, kNarrowHalfWidth);
            break;
        case 1: SetBombState(planet, tx, ty, true, subspace); break;
        case 2:
            SetIniBurstState(planet, tx, ty, true);
            SetBurstState(planet, kNarrowHalfWidth);
            break;
        default: break;
    }
}

// Moves 50 pixels past the target, on the line from the planet through it.
static void CloseIn(SPlanet* planet, const SAIChoice& choice, BITMAP* subspace) {
    int tx = choice.nTargetX;
    int ty = choice.nTargetY;
    float ux = 1.0f;
    float uy = 0.0f;
    // A target on the planet's own pixel gives no line: step off it to the
    // right, which at least parts the two planets.
    if (choice.fDist > 0) {
        ux = (tx - planet->nX) / choice.fDist;
        uy = (ty - planet->nY) / choice.fDist;
    }
    // With the planet at (0,0) and the target at (100,0), fDist 100 gives the unit vector (1,0),
    // so the planet moves to (150,0).
    SetMoveState(planet, static_cast<int>(tx + ux * 50), static_cast<int>(ty + uy * 50), subspace);
}

void CarryOutAIAction(SPlanet* planet, const SAIChoice& choice, int action, BITMAP* subspace) {
    switch (action) {
        case AI_WANDER: {
            // The first draw sets the y offset and the second the x offset, each in -100..99.
            int a = rand() % 200;
            int b = rand() % 200;
            SetMoveState(planet, planet->nX + b - 100, planet->nY + a - 100, subspace);
            break;
        }
        case AI_REST: planet->nState = -1; break;
        case AI_GENERATOR: SetGeneratorState(planet); break;
        case AI_STRIKE: Strike(planet, choice, subspace); break;
        case AI_CLOSE_IN: CloseIn(planet, choice, subspace); break;
        case AI_SHIELD: SetShieldState(planet); break;
        case AI_SUBSPACE_STRIKE: SubspaceStrike(planet, choice, subspace); break;
        default: break;
    }
}

void HandleDeathMatch(SPlanet* planet, PlanetVector* planets, BITMAP* subspace) {
    SAIChoice choice;
    if (!WeighDeathMatch(planet, planets, subspace, &choice)) return;
    CarryOutAIAction(planet, choice, DrawAIAction(choice), subspace);
    // The planet is marked ready only after an order; a planet without a target stays unready.
    planet->bReady = true;
}

void HandleBounty(SPlanet* planet, NPCList* npcs, PlanetVector* planets, BITMAP* subspace) {
    SAIChoice choice;
    if (!WeighBounty(planet, npcs, planets, subspace, &choice)) return;
    CarryOutAIAction(planet, choice, DrawAIAction(choice), subspace);
    planet->bReady = true;
}

void HandleAI(SPlanet* planet, NPCList* npcs, PlanetVector* planets, BITMAP* subspace) {
    AITalk(planet);
    // AITalk runs whatever the game type; a game type other than 0 or 1 gives no order.
    if (g_nGameType == 0)
        HandleDeathMatch(planet, planets, subspace);
    else if (g_nGameType == 1)
        HandleBounty(planet, npcs, planets, subspace);
}
