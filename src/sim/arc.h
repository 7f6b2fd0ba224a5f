// Arc walking: a numbering of the pixels of a circle along its circumference
// and a walk over the pixels of a one-pixel ring (or an arc of it).
#pragma once

struct BITMAP;

typedef void (*ArcProc)(BITMAP* bmp, int x, int y, int index, void* data, bool edge);

int get_circle_circumference(int r);
int get_correct_index(int i, int start, int end, int total);
void get_arc_indicies(int r, float from, float to, int* endIndex, int* startIndex);
void cont_arc(BITMAP* bmp, int cx, int cy, int r, float from, float to, void* data, ArcProc proc);
