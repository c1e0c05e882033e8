#include "model/time_left_profiles.h"

// (pins' share routed, time's share spent). Fitted to 40 x 40, 50 x 50
// and 60 x 60 solves (65 s, 306 s and 1342 s on one core): the pins get
// dearer by about four times toward the end, a little more so the larger
// the array.
const PaceProfile kFlowPaceProfile{{
    {0.00, 0.000}, {0.02, 0.008}, {0.05, 0.020}, {0.10, 0.044}, {0.20, 0.100}, {0.30, 0.168}, {0.40, 0.236},
    {0.50, 0.321}, {0.60, 0.411}, {0.70, 0.522}, {0.80, 0.690}, {0.85, 0.805}, {0.90, 0.900}, {0.95, 0.956},
    {0.98, 0.984}, {1.00, 1.000},
}};

// Fitted to 60 x 60, 70 x 70 and 80 x 80 solves (24 s to 174 s): 80 % of
// the pins in 3 % of the time, then each phase a few pins.
const PaceProfile kDecirclePaceProfile{{
    {0.00, 0.000}, {0.01, 0.002}, {0.50, 0.012}, {0.80, 0.030}, {0.85, 0.077}, {0.88, 0.221}, {0.90, 0.321},
    {0.92, 0.430}, {0.94, 0.555}, {0.96, 0.680}, {0.98, 0.817}, {0.99, 0.907}, {1.00, 1.000},
}};
