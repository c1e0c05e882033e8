#include "model/time_left_profiles.h"

// (pins' share routed, time's share spent). Fitted to 40 x 40 and 50 x 50
// solves of the flow solver that searches the grid network itself.
const PaceProfile kFlowPaceProfile{{
    {0.00, 0.000}, {0.02, 0.021}, {0.05, 0.038}, {0.10, 0.083}, {0.20, 0.165}, {0.30, 0.240}, {0.40, 0.308},
    {0.50, 0.376}, {0.60, 0.444}, {0.70, 0.510}, {0.80, 0.584}, {0.85, 0.649}, {0.90, 0.808}, {0.95, 0.910},
    {0.98, 0.967}, {1.00, 1.000},
}};

// Fitted to 60 x 60, 70 x 70 and 80 x 80 solves.
const PaceProfile kDecirclePaceProfile{{
    {0.00, 0.000}, {0.01, 0.003}, {0.50, 0.012}, {0.80, 0.030}, {0.85, 0.074}, {0.88, 0.216}, {0.90, 0.316},
    {0.92, 0.426}, {0.94, 0.555}, {0.96, 0.680}, {0.98, 0.816}, {0.99, 0.908}, {1.00, 1.000},
}};
