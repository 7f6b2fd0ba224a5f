// The two disc operations on a layer: harvesting star matter and eroding it.
#pragma once

struct BITMAP;

int HarvestStarMatter(BITMAP* space, int x, int y, int R, int* outRemaining);
void DestroyStars(BITMAP* layer, int x, int y, int R, float strength);
