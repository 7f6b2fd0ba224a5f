// A world written out as text, field by field, layers as checksums: two
// worlds are the same when their descriptions are.
#pragma once

#include <allegro.h>

#include <sstream>
#include <string>

#include "replay/world_checksum.h"
#include "shared/world.h"

// Planets, waves, bombs and NPCs each get one line in vector order, so two worlds compare equal
// only when their entities also come in the same order.
inline std::string DescribeWorld(const ActionParam& world) {
    std::ostringstream out;
    // Nine significant digits are enough to tell any two floats apart, so even a one-step change
    // in an angle, power or position shows in the text.
    out.precision(9);
    out << "time " << *world.pnGameTime << "\n";
    for (const SPlanet& p : *world.pPlanets) {
        out << "planet " << p.nX << " " << p.nY << " " << p.nState << " " << p.nGenerators << " " << p.nShields
            << " " << p.nTargetX << " " << p.nTargetY << " " << p.fOrderAngle << " " << p.fOrderParam << " "
            << p.fWavePower << " " << p.fOrderCost << " " << p.nEnergy << " " << p.nHarvestable << " "
            << p.nShieldCharge << " " << p.bDead << " " << p.bReady << " " << p.sName << " " << p.nScore << " "
            << p.nLastHitBy << " " << p.nRace << " " << p.bAI << " " << p.nAILevel << "\n";
    }
    for (const SWave& w : *world.pWaves) {
        out << "wave " << w.nPower << " " << w.fAngleFrom << " " << w.fAngleTo << " " << w.nRadius << " " << w.nX
            << " " << w.nY << " " << w.bSubspace << " " << w.nOwner;
        // Every strength value is written, so waves whose strength lists differ in length or
        // content describe differently.
        for (float s : w.vfStrength) out << " " << s;
        out << "\n";
    }
    for (const SBomb& b : *world.pBombs) {
        out << "bomb " << b.nX << " " << b.nY << " " << b.fRange << " " << b.nDistance << " " << b.fAngle << " "
            << b.nDelay << " " << b.bExplodes << " " << b.bSubspace << " " << b.nPower << " " << b.nOwner << "\n";
    }
    for (const SNPC& n : *world.pNPCs) {
        out << "npc " << n.fX << " " << n.fY << " " << n.fAngle << " " << n.nType << " " << n.nTimer << " "
            << n.nRange << " " << n.nEnergy << " " << n.nOwner << " " << n.nFireCount << "\n";
    }
    // The two layers go in only as checksums, so the comparison can tell layer contents apart only
    // as far as LayerChecksum does.
    out << "space " << LayerChecksum(world.pSpace) << " subspace " << LayerChecksum(world.pSubspace) << "\n";
    return out.str();
}
