#include "model/time_left_profiles.h"

// (pins' share routed, time's share spent). Fitted to 40 x 40, 45 x 45,
// 50 x 50 and 60 x 60 solves of the grid network's flow (14 s to 435 s on
// one core of a busy machine): the pins get dearer by two to three times
// toward 85 %, the next 5 % are the dearest, the last ones cheaper again.
const PaceProfile kFlowPaceProfile{{
    {0.00, 0.000}, {0.02, 0.024}, {0.05, 0.059}, {0.10, 0.096}, {0.20, 0.173}, {0.30, 0.238}, {0.40, 0.303},
    {0.50, 0.364}, {0.60, 0.426}, {0.70, 0.507}, {0.80, 0.592}, {0.85, 0.655}, {0.90, 0.817}, {0.95, 0.918},
    {0.98, 0.968}, {1.00, 1.000},
}};

// Fitted to 60 x 60, 70 x 70 and two 80 x 80 solves (9 s to 133 s): 80 %
// of the pins in 3 % of the time, then each phase a few pins.
const PaceProfile kDecirclePaceProfile{{
    {0.00, 0.000}, {0.01, 0.004}, {0.50, 0.013}, {0.80, 0.032}, {0.85, 0.088}, {0.88, 0.252}, {0.90, 0.354},
    {0.92, 0.449}, {0.94, 0.552}, {0.96, 0.657}, {0.98, 0.795}, {0.99, 0.889}, {1.00, 1.000},
}};
