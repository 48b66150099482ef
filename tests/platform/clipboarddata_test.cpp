// What goes on the clipboard for a picture file: the URI's percent-encoding
// of names with blanks, Japanese characters, URI delimiters and bytes that
// are not UTF-8, and the three kinds of data offered.

#include <QUrl>
#include <gtest/gtest.h>

#include "platform/ClipboardData.h"
#include "platform/NativePath.h"

namespace {

TEST(ClipboardData, TheFileUriIsPercentEncodedByteForByte)
{
    struct Case {
        const char* Title;
        QString Path;
        QByteArray Uri;
    };
    const Case cases[] = {
        {"plain", "/pics/a.jpg", "file:///pics/a.jpg"},
        {"blanks", "/my pics/a b.jpg", "file:///my%20pics/a%20b.jpg"},
        {"Japanese", QString::fromUtf8("/写真/夏.jpg"), "file:///%E5%86%99%E7%9C%9F/%E5%A4%8F.jpg"},
        {"URI delimiters", "/p/#1?x=%25&y;.jpg", "file:///p/%231%3Fx%3D%2525%26y%3B.jpg"},
        {"unreserved kept", "/p/a-b_c.d~e.jpg", "file:///p/a-b_c.d~e.jpg"},
        {"not UTF-8", NativePath::Decode(QByteArray("/p/\xff\xfe.jpg")), "file:///p/%FF%FE.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        EXPECT_EQ(ClipboardData::FileUri(c.Path), c.Uri);
        // What a file manager makes of it again: the same bytes.
        EXPECT_EQ(QUrl::fromEncoded(c.Uri).path(QUrl::FullyEncoded).toLatin1(),
                  c.Uri.mid(int(qstrlen("file://"))));
    }
}

TEST(ClipboardData, ThePictureAndTheFileForEditorsAndFileManagers)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const auto data = ClipboardData::PictureAndFile(picture, QString::fromUtf8("/p/夏 1.jpg"));
    EXPECT_TRUE(data->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()), picture);
    EXPECT_EQ(data->data("text/uri-list"), "file:///p/%E5%A4%8F%201.jpg\r\n");
    EXPECT_EQ(data->data("x-special/gnome-copied-files"), "copy\nfile:///p/%E5%A4%8F%201.jpg");
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(data->urls()[0].toLocalFile(), QString::fromUtf8("/p/夏 1.jpg"));

    // No picture (nothing decoded): the file alone.
    EXPECT_FALSE(ClipboardData::PictureAndFile(QImage(), "/p/a.jpg")->hasImage());
}

} // namespace
