#pragma once

// The loader's one step per file: the file read once and decoded into its slot.

#include <QString>

#include "decode/DecodeParams.h"
#include "decode/TBufImage.h"

// Reads the file at path as the kind its name gives (KindOfName) through
// DecodePicture into the slot: picture, animation, status and what the
// decode learnt, then marks it Loaded whatever happened. Only a plain file
// that starts like its kind is copied into memory. A name no reader takes
// leaves the slot untouched. Never throws.
void LoadSlot(TBufImage* slot, const QString& path, const TDecodeParams& params);

// The slot's preview (Preview, PreviewFullSize) from a plug-in format's file
// (PreviewFile), its longer side at least a quarter of the screen's (where
// the picture shows fitted), or 320 pixels on a larger screen; left null
// when there is none. Never throws.
void LoadPreview(TBufImage* slot, const QString& path, const TDecodeParams& params);
