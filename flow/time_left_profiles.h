// The pace profiles (time_left.h) of the flow solvers: the share of the
// solve's time spent by the time a share of its pins is routed, the mean
// over whole solves of several sizes (bench/progress_trace.py records
// them, bench/fit_pace_profile.py fits these points).
//
// `flow` (successive shortest paths) takes a little less time per pin up
// to about 60 % of its pins, then more, most between 85 % and 90 % (four
// times the average), and less again for the last tenth. `decircle`
// (Dinic) routes most of its pins in its first phases, within a few
// hundredths of its time, and the rest one short phase after another: its
// time is in its last sixth of pins, and its profile describes only those,
// from the end of its fast start. An even pace would put the time share equal to the pins' share.
#pragma once

#include "model/progress/time_left.h"

extern const PaceProfile kFlowPaceProfile;
extern const PaceProfile kDecirclePaceProfile;
