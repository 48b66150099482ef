#pragma once

#include <vector>

// The order in which a view asks for the thumbnails beyond those it has
// asked for already (the span from..to, end excluded): outward from that
// span, the next one after it, then the next one before it, and so on, so
// that the whole folder ends up made, nearest the eye first.
std::vector<int> OutwardFrom(int count, int from, int to);
