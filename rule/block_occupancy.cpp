#include "rule/block_occupancy.h"
