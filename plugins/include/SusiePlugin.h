/* The plug-in interface of Zorvin Lite on Linux: the Susie plug-in interface
 * with native sizes. One header for plug-in authors, the viewer and the tests.
 *
 * A plug-in is an ELF shared object named *.spi that exports the functions
 * below by name with the C calling convention. Text is UTF-8. Values that
 * carry addresses or memory handles (the header address of IsSupported, the
 * handles, the callback's user value, data lengths) take the native pointer
 * size; everything that belongs to a picture format (BITMAPINFOHEADER,
 * RGBQUAD, the PictureInfo fields but its handle) keeps its 32 or 16 bits.
 *
 * Output memory is allocated with the LocalAlloc family that the viewer
 * exports; the viewer owns both blocks after a successful GetPicture.
 */
#ifndef ZORVIN_SUSIE_PLUGIN_H
#define ZORVIN_SUSIE_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SPI_EXPORT __attribute__((visibility("default")))

/* ---- Memory handles, exported by the viewer ------------------------------
 * Blocks never move: LocalLock returns the same address for the life of the
 * block. The viewer knows every handle it issued; locking, freeing or sizing
 * a handle it does not know does nothing (NULL, the handle itself, 0). */
typedef void* HLOCAL;

#define LMEM_FIXED 0x0000u
#define LMEM_MOVEABLE 0x0002u
#define LMEM_ZEROINIT 0x0040u
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

HLOCAL LocalAlloc(unsigned int uFlags, size_t uBytes); /* NULL when out of memory */
void* LocalLock(HLOCAL hMem);                          /* NULL for an unknown handle */
int LocalUnlock(HLOCAL hMem);                          /* nonzero while still locked */
HLOCAL LocalFree(HLOCAL hMem);                         /* NULL on success, else hMem */
size_t LocalSize(HLOCAL hMem);                         /* bytes; 0 for an unknown handle */

/* ---- A message box, exported by the viewer --------------------------------
 * For a plug-in's version box or settings messages: text and caption in
 * UTF-8, hWnd the window that the viewer passed to ConfigurationDlg (or NULL).
 * Shows a modal box on the viewer's main thread and returns IDOK once it is
 * closed; called on another thread, or in a program without windows, it
 * shows nothing and returns 0. */
#define MB_OK 0x0000u
#define MB_ICONERROR 0x0010u
#define MB_ICONWARNING 0x0030u
#define MB_ICONINFORMATION 0x0040u
#define IDOK 1

int MessageBox(void* hWnd, const char* text, const char* caption, unsigned int uType);

/* ---- Decoding threads, exported by the viewer (ours) -----------------------
 * How many threads the decode that the calling thread runs may use: 0 lets
 * the plug-in decide (the picture the user waits for), 1 asks for one (a
 * neighbour decoded ahead, which must leave the other cores to the
 * viewer's window). A plug-in binds it weakly and decides alone without it. */
int GetDecodeThreads(void);

/* ---- Results --------------------------------------------------------------- */
#define SPI_NO_FUNCTION (-1)
#define SPI_SUCCESS 0
#define SPI_ABORT 1
#define SPI_NOT_SUPPORT 2
#define SPI_OUT_OF_ORDER 3
#define SPI_NO_MEMORY 4
#define SPI_MEMORY_ERROR 5
#define SPI_FILE_READ_ERROR 6
#define SPI_WINDOW_ERROR 7
#define SPI_OTHER_ERROR 8
#define SPI_END_OF_FILE 9

/* The `flag` argument's low bits: where the data is. */
#define SPI_INPUT_FILE 0   /* buf is a file name, len the image's offset in it */
#define SPI_INPUT_MEMORY 1 /* buf is the image in memory, len its size */
#define SPI_INPUT_MASK 7

/* The viewer refuses pictures of more than 1 GiB of 32-bit pixels; a plug-in
 * refuses them too, before it allocates anything. */
#define SPI_MAX_PICTURE_BYTES ((int64_t)1 << 30)

/* The size of the header buffer that IsSupported receives. */
#define SPI_HEADER_SIZE 2048

/* ---- Records (little-endian) ----------------------------------------------- */
#pragma pack(push, 1)

/* 30 bytes, packed: left 0 (4), top 4 (4), width 8 (4), height 12 (4),
 * x_density 16 (2), y_density 18 (2), colorDepth 20 (2), hInfo 22 (8). */
struct PictureInfo {
    int32_t left, top;
    int32_t width, height;
    uint16_t x_density, y_density;
    int16_t colorDepth;
    HLOCAL hInfo; /* a text block the viewer frees, or NULL */
};

/* 40 bytes: the BMP file format's info header. biHeight < 0: rows top-down.
 * biCompression 0 (BI_RGB) or, for 16 and 32 bits, 3 (BI_BITFIELDS) with
 * three 32-bit masks (red, green, blue) after the header. */
typedef struct {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
} BITMAPINFOHEADER;

typedef struct {
    uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
} RGBQUAD;

/* Archive plug-ins: one entry of GetArchiveInfo's table, 444 bytes packed. */
struct fileInfo {
    unsigned char method[8];
    uint64_t position;
    uint64_t compsize;
    uint64_t filesize;
    int64_t timestamp;
    char path[200];
    char filename[200];
    uint32_t crc;
};

#pragma pack(pop)

#define BI_RGB 0u
#define BI_BITFIELDS 3u

/* Progress: called with (done, total, lData); a nonzero answer asks the
 * plug-in to stop, free what it allocated and return SPI_ABORT. */
typedef int (*SPI_PROGRESS)(int nNum, int nDenom, intptr_t lData);

/* ---- The functions a plug-in exports ----------------------------------------
 * GetPluginInfo: infono 0 the API version ("00IN" image input, "00AM"
 * archive), 1 name and version, 2n+2 a file-type filter ("*.tif;*.tiff"),
 * 2n+3 that type's name. Writes at most buflen bytes including the NUL and
 * returns the characters written, 0 when infono does not exist. */
typedef int (*SPI_GetPluginInfo)(int infono, char* buf, int buflen);
/* dw is the address of the first SPI_HEADER_SIZE bytes of the data, zero
 * filled when the data is shorter; nonzero means the plug-in reads it. */
typedef int (*SPI_IsSupported)(const char* filename, const void* dw);
typedef int (*SPI_GetPictureInfo)(const char* buf, intptr_t len, unsigned int flag,
                                  struct PictureInfo* lpInfo);
/* On SPI_SUCCESS *pHBInfo holds a BITMAPINFOHEADER (plus masks and colour
 * table) and *pHBm the pixel rows, each row padded to 4 bytes; both are
 * LocalAlloc handles that the viewer frees. On failure nothing is left
 * allocated. 32-bit pixels are B, G, R, alpha (straight, not premultiplied);
 * the viewer puts them on its background colour. */
typedef int (*SPI_GetPicture)(const char* buf, intptr_t len, unsigned int flag, HLOCAL* pHBInfo,
                              HLOCAL* pHBm, SPI_PROGRESS lpPrgressCallback, intptr_t lData);
/* Optional, ours: the colours of GetPicture's pixels. Called with the same
 * data as GetPicture (the viewer passes SPI_INPUT_MEMORY), it reads headers
 * only and decodes no pixels. On SPI_SUCCESS *phProfile is a LocalAlloc
 * block holding the ICC profile of the colours in which GetPicture delivers
 * this data's pixels, its LocalSize the profile's length; the viewer frees
 * it. Pixels in sRGB give SPI_NOT_SUPPORT with *phProfile NULL, and so does
 * any failure; a plug-in without this export delivers sRGB. The viewer
 * ignores a block of more than SPI_MAX_PROFILE_BYTES. */
typedef int (*SPI_GetPictureProfile)(const char* buf, intptr_t len, unsigned int flag, HLOCAL* phProfile);
#define SPI_MAX_PROFILE_BYTES ((size_t)16 << 20)
/* Optional, ours: animations and documents of several pages. A plug-in
 * that reads animations (animated WebP, APNG, JPEG XL, AVIF sequences) or
 * documents of pages (multi-page TIFF) may export OpenFrames, GetFrame and
 * CloseFrames, all three; without them the viewer shows GetPicture's single
 * picture (which stays the first frame or page).
 *
 * OpenFrames is called with the same data as GetPicture (SPI_INPUT_MEMORY);
 * the viewer keeps the data valid and unchanged until CloseFrames. It reads
 * headers only. On SPI_SUCCESS *phFrames is the plug-in's own handle and
 * *lpInfo describes the set; data of one frame or page gives SPI_NOT_SUPPORT
 * with *phFrames NULL. A handle is used by one thread at a time.
 * GetFrame delivers frame or page `index` (from 0) in two LocalAlloc blocks
 * exactly as GetPicture does, in the colours GetPictureProfile names: an
 * animation's frames composited onto the canvas by the plug-in (dispose and
 * blend rules applied), each canvas-sized; a document's pages each in its
 * own size. *lpDelayMs gets an animation frame's delay in milliseconds (0
 * for pages). Any index may be asked; index + 1 after index is the cheap
 * path (the plug-in keeps its decoder state), going back may start over.
 * CloseFrames frees the handle and everything the plug-in keeps for it. */
#define SPI_FRAMES_ANIMATION 0
#define SPI_FRAMES_PAGES 1
/* The viewer refuses sets of more frames or pages than this. */
#define SPI_MAX_FRAMES 100000
struct SPI_FrameSetInfo {
    int32_t kind;      /* SPI_FRAMES_ANIMATION or SPI_FRAMES_PAGES */
    int32_t count;     /* frames or pages, at least 2 */
    int32_t width;     /* an animation's canvas; a document's first page */
    int32_t height;
    int32_t playCount; /* an animation's plays: 0 forever, n >= 1 that many */
    int32_t reserved[3];
};
typedef int (*SPI_OpenFrames)(const char* buf, intptr_t len, unsigned int flag, void** phFrames,
                              struct SPI_FrameSetInfo* lpInfo);
typedef int (*SPI_GetFrame)(void* hFrames, int32_t index, HLOCAL* pHBInfo, HLOCAL* pHBm,
                            int32_t* lpDelayMs, SPI_PROGRESS lpPrgressCallback, intptr_t lData);
typedef int (*SPI_CloseFrames)(void* hFrames);
/* Optional, ours: the EXIF orientation of the picture (1-8, TIFF tag
 * 0x0112). On SPI_SUCCESS *lpOrientation is the orientation the data
 * carries, and *lpApplied is nonzero when GetPicture's pixels are turned by
 * it already (the codec applies it: JPEG XL, HEIF's irot and imir); with
 * *lpApplied 0 the viewer turns the picture when asked to show every
 * orientation. Data without an orientation gives SPI_NOT_SUPPORT. The viewer
 * treats a plug-in without this export as it always has: only JPEG data is
 * turned, by its EXIF block. */
typedef int (*SPI_GetPictureOrientation)(const char* buf, intptr_t len, unsigned int flag,
                                         int32_t* lpOrientation, int32_t* lpApplied);
/* Optional, ours: a quick, smaller picture of data that decodes slowly (a
 * HEIF or AVIF file's thumbnail item, a JPEG XL's first progressive pass, a
 * WebP decoded at a reduced scale). Called with the same data as GetPicture
 * (SPI_INPUT_MEMORY). minLongSide asks for a preview whose longer side has at
 * least that many pixels (0: any); the plug-in answers only when its preview
 * costs a small part of the full decode. On SPI_SUCCESS the two blocks hold
 * the preview exactly as GetPicture's would (same colours as
 * GetPictureProfile names, same orientation as GetPicture's pixels, so the
 * viewer turns it as it turns the picture), and *lpFullWidth, *lpFullHeight
 * the size of the picture GetPicture delivers for this data. A preview whose
 * aspect ratio differs from the picture's is not given. No preview (also
 * for data of another format): SPI_NOT_SUPPORT with nothing allocated. The
 * viewer calls it, and then the plug-in's GetPictureProfile and
 * GetPictureOrientation, beside the plug-in's other calls, without waiting
 * for a decode in progress: a plug-in with this export must allow those
 * three to run alongside its other calls. */
typedef int (*SPI_GetPicturePreview)(const char* buf, intptr_t len, unsigned int flag, int32_t minLongSide,
                                     HLOCAL* pHBInfo, HLOCAL* pHBm, int32_t* lpFullWidth,
                                     int32_t* lpFullHeight);
/* parent is the viewer's native window id (0 for none); fnc 0 shows the
 * plug-in's version box, 1 its settings dialog. */
typedef int (*SPI_ConfigurationDlg)(void* parent, int fnc);
typedef int (*SPI_GetArchiveInfo)(const char* buf, intptr_t len, unsigned int flag, HLOCAL* lphInf);
typedef int (*SPI_GetFileInfo)(const char* buf, intptr_t len, const char* filename, unsigned int flag,
                               struct fileInfo* lpInfo);
typedef int (*SPI_GetFile)(const char* src, intptr_t len, char* dest, unsigned int flag,
                           SPI_PROGRESS prgressCallback, intptr_t lData);

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(PictureInfo) == 30, "PictureInfo is 30 bytes packed");
static_assert(offsetof(PictureInfo, hInfo) == 22, "PictureInfo.hInfo at 22");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");
static_assert(sizeof(SPI_FrameSetInfo) == 32, "SPI_FrameSetInfo is 32 bytes");
static_assert(sizeof(fileInfo) == 444, "fileInfo is 444 bytes packed");
#endif

#endif
