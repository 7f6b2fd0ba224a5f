/*
 * Copies the seven order fields between a planet and an SPlanetOrder, in both directions, so a
 * turn's orders can be captured from the planets and later applied back.
 */
#include "replay/turn_record.h"

SPlanetOrder OrderOf(const SPlanet& planet) {
    SPlanetOrder order;
    order.nState = planet.nState;
    order.nTargetX = planet.nTargetX;
    order.nTargetY = planet.nTargetY;
    order.fOrderAngle = planet.fOrderAngle;
    order.fOrderParam = planet.fOrderParam;
    order.fWavePower = planet.fWavePower;
    order.fOrderCost = planet.fOrderCost;
    return order;
}

void ApplyOrder(const SPlanetOrder& order, SPlanet* planet) {
    planet->nState = order.nState;
    planet->nTargetX = order.nTargetX;
    planet->nTargetY = order.nTargetY;
    planet->fOrderAngle = order.fOrderAngle;
    planet->fOrderParam = order.fOrderParam;
    planet->fWavePower = order.fWavePower;
    planet->fOrderCost = order.fOrderCost;
}

void CaptureOrders(const PlanetVector& planets, STurnRecord* record) {
    record->vOrders.clear();
    // vOrders is cleared first, so each order's index matches its planet's index in `planets`.
    for (const SPlanet& p : planets) record->vOrders.push_back(OrderOf(p));
}
