/*
 * Steps a page by step; -1 for either end, step 0 or single-page pictures.
 */
#include "imagelist/DocumentPages.h"

int DocumentPages::Turn(int page, int count, int step)
{
    if (count < 2 || page < 0 || page >= count)
        return -1;
    const int next = page + step;
    return next >= 0 && next < count && next != page ? next : -1;
}
