#pragma once

// The TIFF Orientation tag (1-8) says where the stored first row and first
// column lie in the picture as it is meant to be seen. The plug-in delivers
// that upright picture: each stored row is placed along a row or a column
// of it, forwards or backwards.

#include <cstdint>

namespace TiffOrientation {

// Any value outside 1-8 counts as 1, as the tag's default.
inline int Valid(int orientation)
{
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

// 5-8 turn the stored rows into columns.
inline bool SwapsSides(int orientation)
{
    return Valid(orientation) >= 5;
}

// Where stored row y of a w × h picture goes in the upright picture, in
// pixels from its start: First for stored column 0, and Step from each
// stored column to the next.
struct TRowPlace {
    int64_t First;
    int64_t Step;
};

inline TRowPlace PlaceRow(int orientation, int64_t w, int64_t h, int64_t y)
{
    const int64_t across = SwapsSides(orientation) ? h : w;  // the upright width
    switch (Valid(orientation)) {
    case 2: return {y * across + w - 1, -1};                 // mirrored left to right
    case 3: return {(h - 1 - y) * across + w - 1, -1};       // turned half round
    case 4: return {(h - 1 - y) * across, 1};                // mirrored top to bottom
    case 5: return {y, across};                              // mirrored on the main diagonal
    case 6: return {h - 1 - y, across};                      // to be turned a quarter clockwise
    case 7: return {(w - 1) * across + h - 1 - y, -across};  // mirrored on the other diagonal
    case 8: return {(w - 1) * across + y, -across};          // to be turned a quarter anticlockwise
    default: return {y * across, 1};
    }
}

} // namespace TiffOrientation
