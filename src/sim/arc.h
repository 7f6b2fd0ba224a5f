// Arc walking: a numbering of the pixels of a circle along its circumference
// and a walk over the pixels of a one-pixel ring (or an arc of it).
#pragma once

struct BITMAP;

typedef void (*ArcProc)(BITMAP* bmp, int x, int y, int index, void* data, bool edge);

int get_circle_circumference(int r);
// Inline: the wave's pixel callbacks call it for every pixel of a front.
inline int get_correct_index(int i, int start, int end, int total) {
    if (start > end) {
        if (i >= start && i <= total) return i - start;
        if (i > end && i < start) return -1;
        return total - start + i;
    }
    if (i < start || i > end) return -1;
    return i - start;
}
void get_arc_indicies(int r, float from, float to, int* endIndex, int* startIndex);
void cont_arc(BITMAP* bmp, int cx, int cy, int r, float from, float to, void* data, ArcProc proc);
