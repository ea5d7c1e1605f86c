#pragma once

// Stepping through the shots of a list from the keyboard.
namespace ShotStep {

// The row to show after a step of `step` rows (negative: backwards) from `current` in a list of
// `count` rows: clamped to the list, so a step past either end stays on the end row. With no
// current row (-1) a forward step starts at the first row and a backward step at the last. -1
// when there is nothing to step to (an empty list, a zero step, or already at that end).
int target(int count, int current, int step);

}
