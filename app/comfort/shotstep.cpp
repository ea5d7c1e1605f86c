/*
 * Works out the row a keyboard step leads to.
 */
#include "shotstep.h"

#include <QtGlobal>

namespace ShotStep {

int target(int count, int current, int step)
{
    if (count <= 0 || step == 0)
        return -1;
    if (current < 0 || current >= count)
        return step > 0 ? 0 : count - 1;
    // With 5 rows, row 3 plus 4 is clamped to 4; from row 4 it gives -1.
    const int next = qBound(0, current + step, count - 1);
    return next == current ? -1 : next;
}

}
