#pragma once

// HEVC pictures decoded by libde265 on several threads. libheif 1.15 starts
// its own libde265 decoders with one worker thread; for a picture coded in
// rows that decode in parallel (x265's default) more workers shorten the
// decode. The decoder is registered with one context at a time.

struct heif_context;

namespace HevcThreads {

// Makes ctx decode HEVC with libde265 on ThreadKit's thread count; with one
// thread, libheif's own decoder stays.
void Use(heif_context* ctx);

} // namespace HevcThreads
