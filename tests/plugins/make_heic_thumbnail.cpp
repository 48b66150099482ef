// Writes a HEIC or AVIF whose primary image has a thumbnail item made from
// another picture, which heif-enc cannot do (its -t scales the picture
// itself): the preview tests need thumbnails of a distinct colour or shape.
//
//   make_heic_thumbnail picture.png thumbnail.png out.heic|out.avif [orientation]
//
// The thumbnail picture is halved by libheif (it encodes a thumbnail only
// to fit a box smaller than its picture). The orientation (EXIF numbering, 1-8) goes to both items as their
// rotation and mirroring boxes.

#include <libheif/heif.h>

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

heif_image* ToHeif(const QImage& source)
{
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    heif_image* image = nullptr;
    if (heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code
            != heif_error_Ok
        || heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code != heif_error_Ok)
        return nullptr;
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    return image;
}

bool Failed(const heif_error& e, const char* what)
{
    if (e.code == heif_error_Ok)
        return false;
    std::fprintf(stderr, "%s: %s\n", what, e.message);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s picture thumbnail out.heic|out.avif [orientation]\n", argv[0]);
        return 2;
    }
    const QImage picture(QString::fromLocal8Bit(argv[1])), small(QString::fromLocal8Bit(argv[2]));
    if (picture.isNull() || small.isNull()) {
        std::fprintf(stderr, "cannot read the pictures\n");
        return 1;
    }
    const bool avif = std::strstr(argv[3], ".avif") != nullptr;
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (Failed(heif_context_get_encoder_for_format(context, avif ? heif_compression_AV1 : heif_compression_HEVC,
                                                   &encoder),
               "encoder"))
        return 1;
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation = heif_orientation(argc > 4 ? std::atoi(argv[4]) : 1);
    heif_image* main = ToHeif(picture);
    heif_image* thumb = ToHeif(small);
    heif_image_handle* mainHandle = nullptr;
    heif_image_handle* thumbHandle = nullptr;
    if (!main || !thumb || Failed(heif_context_encode_image(context, main, encoder, options, &mainHandle), "picture")
        || Failed(heif_context_encode_thumbnail(context, thumb, mainHandle, encoder, options,
                                                std::max(small.width(), small.height()) / 2, &thumbHandle),
                  "thumbnail")
        || !thumbHandle
        || Failed(heif_context_write_to_file(context, argv[3]), "write"))
        return 1;
    heif_image_handle_release(thumbHandle);
    heif_image_handle_release(mainHandle);
    heif_image_release(thumb);
    heif_image_release(main);
    heif_encoding_options_free(options);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return 0;
}
