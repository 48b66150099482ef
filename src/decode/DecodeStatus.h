#pragma once

// How a decode ended. Kept in the slot beside the picture, so that the view
// can tell the user why a file shows nothing.
enum class TDecodeStatus {
    Ok,
    NotThisFormat,  // the bytes are not of the kind the name promises
    Corrupt,        // of that kind, but damaged or of a variant no reader takes
    Truncated,      // the data ends before the picture is complete
    TooLarge,       // the picture exceeds the viewer's limits, or memory ran out
    CannotRead,     // the file could not be opened or read
};

// The reader a file goes to, from its name (see KindOfName).
enum class TPictureKind { None, Jpeg, Bmp, Gif, Ico, Plugin };
