#include "flow/time_left_profiles.h"

// (pins' share routed, time's share spent). Fitted to 40 x 40, 45 x 45,
// 50 x 50 and 55 x 55 solves of the grid network's flow (11 s to 117 s,
// each on a core of its own of a quiet machine): the pins get dearer by
// about two times toward 85 %, the next 5 % are the dearest, the last ones
// cheaper again.
const PaceProfile kFlowPaceProfile{{
    {0.00, 0.000}, {0.02, 0.018}, {0.05, 0.037}, {0.10, 0.077}, {0.20, 0.136}, {0.30, 0.195}, {0.40, 0.252},
    {0.50, 0.309}, {0.60, 0.366}, {0.70, 0.432}, {0.80, 0.514}, {0.85, 0.577}, {0.90, 0.787}, {0.95, 0.909},
    {0.98, 0.962}, {1.00, 1.000},
}};

// Fitted to 60 x 60, 70 x 70 and 80 x 80 solves (9 s to 62 s, likewise)
// after their fast start (84 % of the pins in the first 3 % of the time):
// each phase then routes a few pins, the later ones a little slower.
const PaceProfile kDecirclePaceProfile{
    {
        {0.00, 0.000}, {0.02, 0.020}, {0.05, 0.038}, {0.10, 0.080}, {0.20, 0.164}, {0.30, 0.249}, {0.40, 0.342},
        {0.50, 0.430}, {0.60, 0.517}, {0.70, 0.618}, {0.80, 0.734}, {0.90, 0.855}, {0.95, 0.922}, {1.00, 1.000},
    },
    true,
};
