/*
 * ROWS gets the row checksummer; any other kind gets the tile checksummer.
 */
#include "replay/world_checksummer.h"

#include "replay/row_checksummer.h"
#include "replay/tile_checksummer.h"

std::unique_ptr<IWorldChecksummer> MakeWorldChecksummer(ELayerHash kind) {
    if (kind == ELayerHash::ROWS) return std::unique_ptr<IWorldChecksummer>(new SRowChecksummer());
    return std::unique_ptr<IWorldChecksummer>(new STileChecksummer());
}
