/*
 * Builds the per-turn trace line and decides the winner, reading the game state only. The line
 * gives, for each planet index, a dead mark, energy, shield charge over shields, generators and
 * score.
 */
#include "game/turn_trace.h"

#include <cstdio>

std::string TurnTraceLine(const SGameState& game, int turnNumber) {
    std::string line = "turn " + std::to_string(turnNumber) + " alive " + std::to_string(CountLivingPlanets(game));
    char part[160];
    for (size_t i = 0; i < game.vPlanets.size(); i++) {
        const SPlanet& p = game.vPlanets[i];
        std::snprintf(part, sizeof(part), " | %zu%s e=%d sh=%d/%d g=%d score=%d", i, p.bDead ? " dead" : "",
                      p.nEnergy, p.nShieldCharge, p.nShields, p.nGenerators, p.nScore);
        line += part;
    }
    return line;
}

int GameWinner(const SGameState& game) {
    for (size_t i = 0; i < game.vPlanets.size(); i++) {
        if (game.vPlanets[i].nScore >= g_nMaxPoints) return static_cast<int>(i);
    }
    int living = -1;
    for (size_t i = 0; i < game.vPlanets.size(); i++) {
        if (game.vPlanets[i].bDead) continue;
        // A second living planet means no winner; with none living, -1 remains.
        if (living >= 0) return -1;
        living = static_cast<int>(i);
    }
    return living;
}
