#pragma once
#include "rule/bitmap_occupancy.h"
class BlockOccupancy : public BitmapOccupancy {};
