#include "ai/plan_ahead.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>
#include <vector>

#include "ai/decisions.h"
#include "ai/roster.h"
#include "ai/trial_world.h"
#include "replay/turn_record.h"
#include "sim/planet.h"

namespace {

constexpr float kPi = 3.14159265f;

enum ECandidate { CAND_REST, CAND_GENERATOR, CAND_SHIELD, CAND_MOVE, CAND_WAVE, CAND_BOMB, CAND_PROBE, CAND_BURST };

// One order the planner may give, in the terms of the order setters.
struct SCandidate {
    int nKind = CAND_REST;
    int nX = 0;  // move destination or aim point
    int nY = 0;
    float fHalf = 0.0f;  // half-width of a wave or burst
    int nPower = 0;      // the energy a shot asks for
    bool bSubspace = false;
};

// The wave power in steps of 10000 up or down until it is the first step at
// or above `power`: the same setters the player's PgUp and PgDn use.
void SetPower(SPlanet* planet, int power) {
    while (planet->fWavePower < static_cast<float>(power)) IncreaseWavePower(planet);
    while (planet->fWavePower - 10000.0f >= static_cast<float>(power) && planet->fWavePower > 10000.0f)
        DecreaseWavePower(planet);
}

void ApplyCandidate(SPlanet* planet, const SCandidate& c, BITMAP* subspace) {
    switch (c.nKind) {
        case CAND_REST: planet->nState = -1; break;
        case CAND_GENERATOR: SetGeneratorState(planet); break;
        case CAND_SHIELD: SetShieldState(planet); break;
        case CAND_MOVE: SetMoveState(planet, c.nX, c.nY, subspace); break;
        case CAND_WAVE:
            SetPower(planet, c.nPower);
            SetIniWaveState(planet, c.nX, c.nY, c.bSubspace);
            SetWaveState(planet, c.fHalf);
            break;
        case CAND_BOMB:
            SetPower(planet, c.nPower);
            SetBombState(planet, c.nX, c.nY, c.bSubspace, subspace);
            break;
        case CAND_PROBE:
            SetPower(planet, c.nPower);
            SetPodState(planet, c.nX, c.nY, subspace);
            break;
        case CAND_BURST:
            SetPower(planet, c.nPower);
            SetIniBurstState(planet, c.nX, c.nY, c.bSubspace);
            SetBurstState(planet, c.fHalf);
            break;
        default: break;
    }
}

// What the planner knows before its trials.
struct SPlan {
    int nIndex = 0;
    ActionParam* pWorld = nullptr;
    PlanetVector vStart;        // the planets as they stand (orders of others unread)
    std::vector<int> vTargets;  // planets worth aiming at, nearest first
    std::vector<SPoint> vCircles;
    std::vector<SCandidate> vCandidates;
    double fApproach = 0;  // worth of a pixel nearer the nearest enemy
    double fAggression = 1;  // worth of harm done, against the rest
};

float Distance(int x1, int y1, int x2, int y2) {
    float dx = static_cast<float>(x2 - x1);
    float dy = static_cast<float>(y2 - y1);
    return sqrtf(dx * dx + dy * dy);
}

// The living planets other than `index`, nearest first (ties to the earlier).
std::vector<int> NearestEnemies(const PlanetVector& planets, int index, bool skipDead) {
    std::vector<int> enemies;
    for (size_t i = 0; i < planets.size(); i++) {
        if (static_cast<int>(i) == index || (skipDead && planets[i].bDead)) continue;
        enemies.push_back(static_cast<int>(i));
    }
    const SPlanet& self = planets[static_cast<size_t>(index)];
    std::stable_sort(enemies.begin(), enemies.end(), [&](int a, int b) {
        const SPlanet& pa = planets[static_cast<size_t>(a)];
        const SPlanet& pb = planets[static_cast<size_t>(b)];
        return Distance(self.nX, self.nY, pa.nX, pa.nY) < Distance(self.nX, self.nY, pb.nX, pb.nY);
    });
    return enemies;
}

// Bounty circles worth aiming at, the most rewarding for the distance first.
std::vector<SPoint> RewardingCircles(const NPCList& npcs, const SPlanet& self) {
    struct SScored {
        float fScore;
        SPoint at;
    };
    std::vector<SScored> circles;
    for (const SNPC& npc : npcs) {
        if (npc.nType != 1 || npc.nTimer <= 0) continue;
        int worth = npc.nTimer / 100;
        if (worth <= 0) continue;
        float d = Distance(self.nX, self.nY, static_cast<int>(npc.fX), static_cast<int>(npc.fY));
        circles.push_back({d / sqrtf(static_cast<float>(worth)), {static_cast<int>(npc.fX), static_cast<int>(npc.fY)}});
    }
    std::stable_sort(circles.begin(), circles.end(),
                     [](const SScored& a, const SScored& b) { return a.fScore < b.fScore; });
    std::vector<SPoint> best;
    for (size_t i = 0; i < circles.size() && i < 3; i++) best.push_back(circles[i].at);
    return best;
}

// The smallest power, in steps of 10000, that spends every bit of `energy`.
int AllOf(int energy) { return static_cast<int>(std::max(10000LL, (energy + 9999LL) / 10000 * 10000)); }
int HalfOf(int energy) { return std::max(10000, energy / 2 / 10000 * 10000); }

// A point `reach` pixels from (x, y) toward (tx, ty) (negative: away).
SPoint Toward(int x, int y, int tx, int ty, float reach) {
    float d = Distance(x, y, tx, ty);
    if (!(d > 0.0f)) return {x + static_cast<int>(reach), y};
    return {x + static_cast<int>((tx - x) / d * reach), y + static_cast<int>((ty - y) / d * reach)};
}

void AddShots(SPlan* plan, const SPlanet& self, int tx, int ty, bool primary) {
    std::vector<SCandidate>& out = plan->vCandidates;
    const int all = AllOf(self.nEnergy);
    const int half = HalfOf(self.nEnergy);
    SCandidate c;
    c.nX = tx;
    c.nY = ty;
    switch (self.nRace) {
        case 0: {
            c.nKind = CAND_WAVE;
            static const float kHalves[] = {kPi / 256, kPi / 128, kPi / 64, kPi / 32, kPi / 16};
            for (float h : kHalves) {
                c.fHalf = h;
                c.nPower = all;
                out.push_back(c);
                if (!primary) break;
            }
            if (primary && half < all) {
                c.fHalf = kPi / 64;
                c.nPower = half;
                out.push_back(c);
            }
            break;
        }
        case 1:
            c.nKind = CAND_BOMB;
            c.nPower = all;
            out.push_back(c);
            if (primary && half < all) {
                c.nPower = half;
                out.push_back(c);
            }
            break;
        case 2: {
            c.nKind = CAND_PROBE;
            c.nPower = all;
            out.push_back(c);
            // The design's probe: aimed far past the target.
            SPoint far = Toward(self.nX, self.nY, tx, ty, 1000.0f);
            c.nX = far.nX;
            c.nY = far.nY;
            out.push_back(c);
            if (primary && half < all) {
                c.nPower = half;
                out.push_back(c);
            }
            break;
        }
        default: break;
    }
    if (!primary) return;
    // The design's strike through subspace, at the power as it stands: it
    // hurts nobody, but wears subspace down where it passes.
    c.nX = tx;
    c.nY = ty;
    c.nKind = self.nRace == 0 ? CAND_WAVE : (self.nRace == 1 ? CAND_BOMB : CAND_BURST);
    c.bSubspace = true;
    c.fHalf = kPi / 64;
    c.nPower = static_cast<int>(std::min(self.fWavePower, 2.0e9f));
    out.push_back(c);
}

void AddMoves(SPlan* plan, const SPlanet& self, int tx, int ty, bool primary) {
    std::vector<SCandidate>& out = plan->vCandidates;
    SCandidate c;
    c.nKind = CAND_MOVE;
    float d = Distance(self.nX, self.nY, tx, ty);
    // The design's close-in: 50 pixels past the target.
    SPoint past = Toward(self.nX, self.nY, tx, ty, d + 50.0f);
    c.nX = past.nX;
    c.nY = past.nY;
    out.push_back(c);
    if (!primary) return;
    for (float stop : {40.0f, 80.0f}) {
        if (d <= stop) continue;
        SPoint near = Toward(self.nX, self.nY, tx, ty, d - stop);
        c.nX = near.nX;
        c.nY = near.nY;
        out.push_back(c);
    }
    SPoint away = Toward(self.nX, self.nY, tx, ty, -100.0f);
    c.nX = away.nX;
    c.nY = away.nY;
    out.push_back(c);
}

// Sum of the star matter in a disc of radius r around (x, y): where a
// planet would harvest best.
long MatterAround(BITMAP* space, int x, int y, int r) {
    long sum = 0;
    for (int j = -r; j <= r; j += 2) {
        if (y + j < 0 || y + j >= space->h) continue;
        for (int i = -r; i <= r; i += 2) {
            if (x + i < 0 || x + i >= space->w || i * i + j * j > r * r) continue;
            sum += space->line[y + j][x + i];
        }
    }
    return sum;
}

void AddEconomy(SPlan* plan, const SPlanet& self) {
    std::vector<SCandidate>& out = plan->vCandidates;
    SCandidate c;
    out.push_back(c);  // rest
    c.nKind = CAND_GENERATOR;
    out.push_back(c);
    c.nKind = CAND_SHIELD;
    out.push_back(c);
    // The richest of a ring of places nearby, for a planet whose matter runs out.
    const int r = self.nGenerators * 4 + 10;
    long best = MatterAround(plan->pWorld->pSpace, self.nX, self.nY, r);
    SCandidate move;
    move.nKind = CAND_MOVE;
    bool found = false;
    for (int k = 0; k < 8; k++) {
        float a = k * kPi / 4;
        int x = self.nX + static_cast<int>(90.0f * cosf(a));
        int y = self.nY + static_cast<int>(90.0f * sinf(a));
        long m = MatterAround(plan->pWorld->pSpace, x, y, r);
        if (m > best) {
            best = m;
            move.nX = x;
            move.nY = y;
            found = true;
        }
    }
    if (found) out.push_back(move);
}

void BuildCandidates(SPlan* plan) {
    const SPlanet& self = plan->vStart[static_cast<size_t>(plan->nIndex)];
    AddEconomy(plan, self);
    for (size_t k = 0; k < plan->vTargets.size() && k < 2; k++) {
        const SPlanet& target = plan->vStart[static_cast<size_t>(plan->vTargets[k])];
        if (g_nGameType == 0) AddShots(plan, self, target.nX, target.nY, k == 0);
        AddMoves(plan, self, target.nX, target.nY, k == 0);
    }
    for (size_t k = 0; k < plan->vCircles.size(); k++) {
        const SPoint& circle = plan->vCircles[k];
        AddShots(plan, self, circle.nX, circle.nY, k == 0);
        if (k == 0) AddMoves(plan, self, circle.nX, circle.nY, false);
    }
}

// ---------------------------------------------------------------- scoring

constexpr double kKill = 1000000.0;
constexpr double kDeath = -100000000.0;
constexpr double kDealt = 30.0;   // per point of charge taken from an enemy
constexpr double kTaken = 40.0;   // per point of charge lost
constexpr double kCharge = 10.0;  // per point of own charge
constexpr double kBountyPoint = 40000.0;
// Enemies may move in frame 50 of the phase: what lands later counts less,
// and what lands after the phase (in the extension) less still.
constexpr double kAfterMove = 0.7;
constexpr double kAfterPhase = 0.4;
constexpr int kExtensionFrames = 150;
constexpr int kExtensionStep = 25;
// An enemy this near may strike at us this turn; how much that weighs.
constexpr float kThreatRange = 250.0f;
constexpr double kThreatShare = 0.5;
constexpr float kStrikingDistance = 35.0f;

// What the trial did to the other planets by one moment of it.
struct SHarm {
    double fDealt = 0;  // charge taken from enemies
    int nKills = 0;
    long long nTaken = 0;  // own charge lost
    bool bDead = false;
    int nScore = 0;  // own score gained
};

SHarm MeasureHarm(const SPlan& plan, const PlanetVector& planets) {
    SHarm harm;
    const int h = plan.nIndex;
    for (size_t i = 0; i < planets.size(); i++) {
        const SPlanet& was = plan.vStart[i];
        const SPlanet& is = planets[i];
        // In long long: a charge can be driven down to the least int.
        if (static_cast<int>(i) == h) {
            harm.nTaken = std::max(0LL, static_cast<long long>(was.nShieldCharge) - is.nShieldCharge);
            harm.bDead = is.bDead;
            harm.nScore = is.nScore - was.nScore;
            continue;
        }
        if (was.bDead || g_nGameType != 0) continue;
        if (is.bDead) harm.nKills++;
        // Below zero is as dead as zero. A blow counts by the share of the
        // charge it takes: the enemy recharges what a scratch took before the
        // next one lands, so a few large blows beat many small ones.
        double lost = static_cast<double>(
            std::max(0LL, static_cast<long long>(was.nShieldCharge) - std::max(is.nShieldCharge, 0)));
        if (was.nShieldCharge > 0) lost *= std::min(1.0, lost / was.nShieldCharge);
        harm.fDealt += lost;
    }
    return harm;
}

double GeneratorsWorth(int n) {
    // The first few pay back their price within a few turns; later ones
    // less and less.
    double worth = 0;
    for (int k = 1; k <= n && k <= 16; k++) worth += k <= 3 ? 50000.0 : (k <= 5 ? 40000.0 : 25000.0);
    return worth;
}

// Energy in hand is worth its amount up to what a strong strike takes; a
// hoard beyond that is worth less than what it could be turned into.
double EnergyWorth(int energy) {
    const double kEnough = 60000.0;
    return energy <= kEnough ? energy : kEnough + 0.3 * (energy - kEnough);
}

// How much nearer the planet wants to be to its nearest enemy, per pixel:
// some from the start, more and more as the game goes on, so that two
// careful players still meet.
double ApproachWeight(int gameTime) {
    int turns = gameTime / 100;
    return 40.0 + 3.0 * std::max(0, turns - 30);
}

// Late in a game harm done counts for more against energy kept: two
// planets that have worn their matter down and only wait for each other's
// next blow would otherwise wait for ever.
double Aggression(int gameTime) {
    int turns = gameTime / 100;
    return 1.0 + std::max(0, turns - 60) / 40.0;
}

// The state the planet is left in after the phase: its economy, its shield
// and where it stands.
double StateWorth(const SPlan& plan, const PlanetVector& planets) {
    const SPlanet& after = planets[static_cast<size_t>(plan.nIndex)];
    double worth = EnergyWorth(after.nEnergy) + GeneratorsWorth(after.nGenerators) + 20000.0 * after.nShields +
                   kCharge * after.nShieldCharge;
    float nearest = -1.0f;
    for (size_t i = 0; i < planets.size(); i++) {
        if (static_cast<int>(i) == plan.nIndex || planets[i].bDead || g_nGameType != 0) continue;
        float d = Distance(after.nX, after.nY, planets[i].nX, planets[i].nY);
        if (nearest < 0 || d < nearest) nearest = d;
    }
    // Striking distance is a few dozen pixels: nearer, a wave starts beyond
    // its target and a bomb flies past it.
    if (nearest >= 0) worth -= plan.fApproach * std::fabs(nearest - kStrikingDistance);
    return worth;
}

// What happened between two moments of a trial.
SHarm Since(const SHarm& later, const SHarm& earlier) {
    SHarm part = later;
    part.fDealt -= earlier.fDealt;
    part.nKills -= earlier.nKills;
    part.nTaken -= earlier.nTaken;
    part.nScore -= earlier.nScore;
    return part;
}

double HarmWorth(const SHarm& harm, double weight, double aggression) {
    return weight * (aggression * (kKill * harm.nKills + kDealt * harm.fDealt) - kTaken * harm.nTaken +
                     kBountyPoint * harm.nScore);
}

// Whether anything the planet launched is still in flight.
bool ShotsInFlight(const STrialWorld& trials, int owner) {
    for (const SWave& w : trials.state.lWaves)
        if (w.nOwner == owner) return true;
    for (const SBomb& b : trials.state.lBombs)
        if (b.nOwner == owner) return true;
    for (const SNPC& n : trials.state.lNPCs)
        if (n.nType == 0 && n.nOwner == owner) return true;
    return false;
}

// What a planet's record tells of its order for the coming phase is not for
// the others to read: it is cleared to "no order" (and the power a strike
// would carry to its least) before anyone's trial sees it.
void HideOrder(SPlanet* planet) {
    SPlanetOrder none;
    none.nTargetX = planet->nX;
    none.nTargetY = planet->nY;
    ApplyOrder(none, planet);
    planet->bReady = false;
}

// The guess of a threatening enemy's order: the design's strike at us with
// all it has.
void GuessStrike(SPlanet* enemy, const SPlanet& self, BITMAP* subspace) {
    SAIChoice choice;
    choice.nTargetX = self.nX;
    choice.nTargetY = self.nY;
    choice.fDist = Distance(enemy->nX, enemy->nY, self.nX, self.nY);
    choice.nStrikeThreshold = enemy->nEnergy;
    choice.fStrikeHalfWidth = choice.fDist < 50 ? kPi / 64 : kPi / 32;
    CarryOutAIAction(enemy, choice, AI_STRIKE, subspace);
}


// One guess at what the others do this turn: they all only collect energy,
// but for `nThreat` (-1: none), who strikes at us. Orders that act from
// frame 50 on (moves, builds, rest) share the frames before it: they are
// played once and kept at `atMove`.
struct SScenario {
    int nThreat = -1;
    bool bBegun = false;
    STrialCheckpoint atMove;
    SHarm early;
};

bool Fires(const SCandidate& c) { return c.nKind >= CAND_WAVE; }

// The order fields a candidate leaves in the planet's record, worked out on
// the planet as it stands before the phase (as the real order will be).
void PutOrder(const SPlan& plan, const SCandidate& c, SPlanet* into) {
    SPlanet ordered = plan.vStart[static_cast<size_t>(plan.nIndex)];
    ApplyCandidate(&ordered, c, plan.pWorld->pSubspace);
    ApplyOrder(OrderOf(ordered), into);
}

// The trial world at the start of the phase in this scenario.
void StartScenario(const SPlan& plan, STrialWorld* trials, const SScenario& scenario) {
    ResetTrial(trials);
    trials->state.vPlanets = plan.vStart;
    if (scenario.nThreat >= 0) {
        GuessStrike(&trials->state.vPlanets[static_cast<size_t>(scenario.nThreat)],
                    trials->state.vPlanets[static_cast<size_t>(plan.nIndex)], plan.pWorld->pSubspace);
    }
}

double Evaluate(const SPlan& plan, STrialWorld* trials, const SCandidate& c, SScenario* scenario) {
    SHarm early;
    if (Fires(c)) {
        StartScenario(plan, trials, *scenario);
        PutOrder(plan, c, &trials->state.vPlanets[static_cast<size_t>(plan.nIndex)]);
        PlayTrialFrames(trials, 50);
        early = MeasureHarm(plan, trials->state.vPlanets);
    } else {
        if (!scenario->bBegun) {
            StartScenario(plan, trials, *scenario);
            PlayTrialFrames(trials, 50);
            scenario->early = MeasureHarm(plan, trials->state.vPlanets);
            SaveCheckpoint(*trials, &scenario->atMove);
            scenario->bBegun = true;
        } else {
            RestoreCheckpoint(trials, scenario->atMove);
        }
        early = scenario->early;
        PutOrder(plan, c, &trials->state.vPlanets[static_cast<size_t>(plan.nIndex)]);
    }
    PlayTrialFrames(trials, 50);
    SHarm phase = MeasureHarm(plan, trials->state.vPlanets);
    double score = StateWorth(plan, trials->state.vPlanets);
    SHarm late = phase;
    // A shot of this turn may land after the phase: the trial goes on, with
    // everyone resting, until nothing of ours is in flight (or for so long).
    for (int f = 0; Fires(c) && f < kExtensionFrames && !late.bDead && ShotsInFlight(*trials, plan.nIndex);
         f += kExtensionStep) {
        PlayTrialFrames(trials, kExtensionStep);
        late = MeasureHarm(plan, trials->state.vPlanets);
    }
    if (late.bDead) score += kDeath;
    score += HarmWorth(early, 1.0, plan.fAggression);
    score += HarmWorth(Since(phase, early), kAfterMove, plan.fAggression);
    score += HarmWorth(Since(late, phase), kAfterPhase, plan.fAggression);
    return score;
}

// The nearest living enemy close enough for its strike to matter this turn,
// or -1.
int FindThreat(const SPlan& plan) {
    if (g_nGameType != 0 || plan.vTargets.empty()) return -1;
    const SPlanet& self = plan.vStart[static_cast<size_t>(plan.nIndex)];
    const SPlanet& enemy = plan.vStart[static_cast<size_t>(plan.vTargets[0])];
    return Distance(self.nX, self.nY, enemy.nX, enemy.nY) < kThreatRange ? plan.vTargets[0] : -1;
}


// Every candidate's score. The candidates are dealt out in turn to the
// trial worlds, one thread each; each score depends only on the world and
// the candidate, so the scores are the same however the threads run.
std::vector<double> ScoreCandidates(const SPlan& plan, STrialWorld* trials) {
    const size_t n = plan.vCandidates.size();
    std::vector<double> scores(n);
    const int threat = FindThreat(plan);
    auto share = [&](size_t first, STrialWorld* world) {
        SScenario calm;
        SScenario struck;
        struck.nThreat = threat;
        for (size_t k = first; k < n; k += TRIAL_WORLDS) {
            const SCandidate& c = plan.vCandidates[k];
            scores[k] = Evaluate(plan, world, c, &calm);
            if (threat >= 0) scores[k] = (1.0 - kThreatShare) * scores[k] + kThreatShare * Evaluate(plan, world, c, &struck);
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < TRIAL_WORLDS; t++) {
        try {
            helpers.emplace_back(share, static_cast<size_t>(t), &trials[t]);
        } catch (const std::system_error&) {
            // No thread to be had: this one does that share too.
            share(static_cast<size_t>(t), &trials[0]);
        }
    }
    share(0, &trials[0]);
    for (std::thread& helper : helpers) helper.join();
    return scores;
}

}  // namespace

void HandlePlanAhead(int index, ActionParam& world, STrialWorld* trials) {
    SPlanet* planet = &(*world.pPlanets)[static_cast<size_t>(index)];
    AITalk(planet);
    if (planet->bDead) return;

    SPlan plan;
    plan.nIndex = index;
    plan.pWorld = &world;
    plan.vStart = *world.pPlanets;
    for (size_t i = 0; i < plan.vStart.size(); i++) {
        if (static_cast<int>(i) != index) HideOrder(&plan.vStart[i]);
    }
    plan.fApproach = ApproachWeight(*world.pnGameTime);
    plan.fAggression = Aggression(*world.pnGameTime);
    plan.vTargets = NearestEnemies(plan.vStart, index, g_nGameType == 0);
    if (g_nGameType == 1) plan.vCircles = RewardingCircles(*world.pNPCs, *planet);
    // As the design's player: nothing to aim at, no order.
    if (plan.vTargets.empty() && plan.vCircles.empty()) return;
    BuildCandidates(&plan);

    const SSimGlobals saved = SaveSimGlobals();
    for (int t = 0; t < TRIAL_WORLDS; t++) BeginTrials(&trials[t], world);
    std::vector<double> scores = ScoreCandidates(plan, trials);
    RestoreSimGlobals(saved);
    // The first of equal scores: the order of the candidates decides.
    size_t best = 0;
    for (size_t k = 1; k < scores.size(); k++) {
        if (scores[k] > scores[best]) best = k;
    }
    ApplyCandidate(planet, plan.vCandidates[best], world.pSubspace);
    planet->bReady = true;
}
