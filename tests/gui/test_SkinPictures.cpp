/*
 * Checks the skin pictures against their SVG sources, and checks the bitmap encoder and decoder
 * against each other. skinNames lists the SVG files in the source tree; SkinPixmap must give each
 * one at its SVG default size, with pixels within 1 per channel of a fresh antialiased rendering.
 * The stored fbHelp.bmp resource must be an uncompressed BMP with a V5 header, bitfields
 * compression and an alpha mask. Output from EncodeAlphaBitmap must decode to the same
 * straight-alpha image through both DecodeBitmap and Qt's own BMP reader.
 */
#include "../../tools/renderimg/AlphaBitmap.h"
#include "gui/core/BitmapFile.h"
#include "gui/core/SkinButton.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace gui;

namespace {

const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

QString skinSource(const QString& name)
{
    return testsupport::sourceDir() + "/src/gui/core/skin/" + name + ".svg";
}

QStringList skinNames()
{
    QStringList names;
    const QDir dir(testsupport::sourceDir() + "/src/gui/core/skin");
    for (const QFileInfo& f : dir.entryInfoList({"*.svg"}, QDir::Files))
        names << f.completeBaseName();
    return names;
}

// The picture as the program drew it from the SVG at run time.
QImage renderSvg(const QString& name)
{
    QSvgRenderer svg(skinSource(name));
    // Premultiplied to match the form the pixmap is converted to before comparison.
    QImage img(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p);
    p.end();
    return img;
}

// The largest difference of any channel of any pixel; 256 when the sizes differ.
int maxChannelDifference(const QImage& a, const QImage& b)
{
    // 256 is larger than any possible channel difference of 255, so a size mismatch always fails a
    // tolerance check.
    if (a.size() != b.size()) return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // The shifts pick out the blue, green, red and alpha bytes of a QRgb.
            for (int shift : {0, 8, 16, 24})
                worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        }
    return worst;
}

quint32 u32At(const QByteArray& b, qsizetype at)
{
    // BMP header fields are little-endian, so they are read that way whatever the host byte order.
    return qFromLittleEndian<quint32>(b.constData() + at);
}

TEST(SkinPictures, EverySourceGivesAPictureOfItsOwnSize)
{
    const QStringList names = skinNames();
    // At least 20 names guards against the loop passing on an empty or wrong directory.
    ASSERT_GE(names.size(), 20);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QPixmap pixmap = SkinPixmap(name);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), QSvgRenderer(skinSource(name)).defaultSize());
    }
}

TEST(SkinPictures, UnknownNameGivesNullPixmap)
{
    EXPECT_TRUE(SkinPixmap("noSuchPicture").isNull());
    EXPECT_TRUE(SkinPixmap("").isNull());
}

// Rounded and stroked edges give partly transparent pixels, where the straight
// alpha of the file and the premultiplied form of the pixmap must agree.
TEST(SkinPictures, PixelsMatchTheSvgRendering)
{
    for (const char* name : {"btnUp", "fbHelpMove", "frmTopL", "fbCloseDown"}) {
        SCOPED_TRACE(name);
        const QImage expected = renderSvg(name);
        ASSERT_FALSE(expected.isNull());
        const QImage actual = SkinPixmap(name).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A tolerance of 1 allows for rounding between the file's straight alpha and premultiplied
        // pixels.
        EXPECT_LE(maxChannelDifference(actual, expected), 1);
    }
}

TEST(SkinPictures, ResourceIsAStraightAlphaBitmap)
{
    // Stored uncompressed, the picture is decoded where it lies in the program image.
    EXPECT_EQ(QResource(":/skin/fbHelp.bmp").compressionAlgorithm(), QResource::NoCompression);
    QFile file(":/skin/fbHelp.bmp");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The 14-byte file header plus the 124-byte info header.
    ASSERT_GE(bytes.size(), 14 + 124);
    // Offset 14 holds the info-header size, where 124 means a V5 header; offset 30 holds the
    // compression, where 3 means bitfields; offset 66 holds the alpha mask.
    EXPECT_EQ(u32At(bytes, 14), 124u);
    EXPECT_EQ(u32At(bytes, 14 + 16), 3u);
    EXPECT_EQ(u32At(bytes, 14 + 52), 0xFF000000u);
    const QImage img = DecodeBitmap(bytes);
    EXPECT_EQ(img.format(), QImage::Format_ARGB32);
    // The question mark on a transparent ground: both ends of the alpha range occur.
    bool clear = false, opaque = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            clear |= qAlpha(img.pixel(x, y)) == 0;
            opaque |= qAlpha(img.pixel(x, y)) == 255;
        }
    EXPECT_TRUE(clear);
    EXPECT_TRUE(opaque);
}

QImage pattern(int width, int height, QImage::Format format)
{
    QImage img(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, qRgba(37 * x + 11 * y, 200 - 7 * y, 13 * x, (x * 61 + y * 17) % 256));
    // Fully transparent pixels keep their colour in a straight-alpha file.
    img.setPixel(0, 0, qRgba(255, 128, 1, 0));
    // The last pixel is made fully opaque.
    img.setPixel(width - 1, height - 1, qRgba(9, 8, 7, 255));
    return img.convertToFormat(format);
}

TEST(AlphaBitmapWriter, RoundTripsThroughTheReaders)
{
    struct Case {
        int width, height;
        QImage::Format format;
    };
    const Case cases[] = {
        {1, 1, QImage::Format_ARGB32}, {3, 2, QImage::Format_ARGB32},
        {7, 5, QImage::Format_ARGB32}, {2, 9, QImage::Format_ARGB32_Premultiplied},
        {5, 3, QImage::Format_RGB32},  {4, 4, QImage::Format_RGBA8888},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
        const QImage source = pattern(c.width, c.height, c.format);
        // The expected image is straight ARGB32; an RGB32 source yields alpha 255 throughout.
        const QImage expected = source.convertToFormat(QImage::Format_ARGB32);
        const QByteArray bytes = renderimg::EncodeAlphaBitmap(source);
        // Four bytes per pixel and no row padding, since 32-bit rows are always aligned. For
        // example, 7x5 gives 138 + 140 = 278 bytes.
        ASSERT_EQ(bytes.size(), 14 + 124 + c.width * c.height * 4);
        // Offset 2 holds the total file size.
        EXPECT_EQ(u32At(bytes, 2), quint32(bytes.size()));

        const QImage decoded = DecodeBitmap(bytes);
        ASSERT_EQ(decoded.format(), QImage::Format_ARGB32);
        EXPECT_EQ(decoded, expected);

        // Other readers take it too: Qt's own reads the alpha mask of the V5 header.
        const QImage byQt = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(byQt, expected);
    }
}

TEST(AlphaBitmapWriter, NullImageGivesNothing)
{
    // A null image encodes to an empty array.
    EXPECT_TRUE(renderimg::EncodeAlphaBitmap(QImage()).isEmpty());
}

} // namespace
