/*
 * Tests the direct BMP reader (DecodeBitmap and ReadBitmapFile) against QImageReader as the
 * reference, and tests the picture loaders that fall back to QImageReader. makeBmp builds files
 * field by field so that each header value, mask layout and pixel row can be set or broken on its
 * own. Files written by Qt and hand-built 24- and 32-bit forms must decode to the same pixels and
 * format as Qt gives. A list of damaged or unsupported headers must each give a null image. The
 * last two tests switch the global program folder to load the shipped bitmaps and an indexed
 * bitmap that only the fallback reads.
 */
#include "gui/core/AppServices.h"
#include "gui/core/BitmapFile.h"
#include "gui/core/FrmAgreement.h"
#include "sizing/core/ProgramFolder.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace gui;

namespace {

// Registered during static initialisation, so gtest sets it up before any test runs and owns the
// pointer.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

// A BMP built byte by byte. Masks go into the V4/V5 fields, or after a 40-byte
// header (as many as given). Rows are taken as stored, padding included.
struct BmpFields {
    // 40 is the plain BITMAPINFOHEADER; the tests also use 108 (V4) and 124 (V5).
    quint32 infoSize = 40;
    qint32 width = 1;
    // A positive height means rows are stored bottom-up and a negative height means top-down.
    qint32 height = 1;
    quint16 planes = 1;
    quint16 bits = 24;
    quint32 compression = 0;
    QList<quint32> masks;
    QByteArray palette;
    QByteArray pixels;
};

void put16(QByteArray& b, qsizetype at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}
void put32(QByteArray& b, qsizetype at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

QByteArray makeBmp(const BmpFields& s)
{
    // 14-byte file header plus the info header, zero-filled so that fields never set here, such as
    // resolution and colours used, read 0.
    QByteArray b(14 + s.infoSize, '\0');
    b[0] = 'B';
    b[1] = 'M';
    // Info-header fields at their BMP offsets: size at 14, width 18, height 22, planes 26, bit
    // count 28, compression 30, image size 34.
    put32(b, 14, s.infoSize);
    put32(b, 18, quint32(s.width));
    put32(b, 22, quint32(s.height));
    put16(b, 26, s.planes);
    put16(b, 28, s.bits);
    put32(b, 30, s.compression);
    put32(b, 34, quint32(s.pixels.size()));
    for (qsizetype i = 0; i < s.masks.size(); ++i) {
        // V4 and V5 mask fields start right after the first 40 bytes of the info header: red,
        // green, blue and alpha at file offsets 54, 58, 62 and 66.
        if (s.infoSize > 40) {
            put32(b, 14 + 40 + 4 * i, s.masks[i]);
        }
        else {
            // With a 40-byte header the masks are appended after it, which moves the pixel data
            // back by 4 bytes per mask.
            b.append(4, '\0');
            put32(b, b.size() - 4, s.masks[i]);
        }
    }
    b.append(s.palette);
    // Written after masks and palette, so the offset points at the pixels; with a 40-byte header
    // and neither masks nor palette it is 54.
    put32(b, 10, quint32(b.size()));
    b.append(s.pixels);
    // The file size goes in last, once every part has been appended.
    put32(b, 2, quint32(b.size()));
    return b;
}

// One row of 32-bit pixels as stored: B, G, R, fourth byte.
QByteArray row32(std::initializer_list<std::array<uchar, 4>> argb)
{
    QByteArray r;
    for (const auto& p : argb)
        r.append(char(p[3])).append(char(p[2])).append(char(p[1])).append(char(p[0]));
    return r;
}

QImage patterned(int w, int h, QImage::Format format)
{
    QImage img(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                         qRgba((x * 37 + y * 11) & 255, (x * 5 + y * 71 + 9) & 255, (x * y * 13 + 200) & 255,
                               (x + y) * 40 & 255));
    return img;
}

QImage qtRead(const QString& path)
{
    QImageReader reader(path, "bmp");
    return reader.read();
}

QImage qtDecode(QByteArray bytes)
{
    // The buffer wraps the copy passed by value, which lives until read() returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    return reader.read();
}

void expectSamePixels(const QImage& img, const QImage& expected)
{
    ASSERT_FALSE(expected.isNull());
    ASSERT_FALSE(img.isNull());
    // A format mismatch is reported but not fatal, so the pixel loop still runs and shows where
    // the pixels differ.
    EXPECT_EQ(img.format(), expected.format());
    ASSERT_EQ(img.size(), expected.size());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
}

} // namespace

// Files as the renderer writes them: every pixel as QImageReader reads it.
TEST(BitmapFile, ReadsWhatQtWritesLikeQImageReader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QList<QSize> sizes = {{1, 1}, {3, 2}, {5, 7}, {2, 3}, {4, 4}, {33, 17}};
    // Both sources are saved by Qt and must decode to RGB32; the sizes mix odd and even widths and
    // heights.
    for (const QImage::Format source : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        for (const QSize size : sizes) {
            SCOPED_TRACE(QStringLiteral("%1x%2 from format %3")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(int(source))
                             .toStdString());
            const QString path = dir.filePath("p.bmp");
            ASSERT_TRUE(patterned(size.width(), size.height(), source).save(path, "BMP"));
            const QImage img = ReadBitmapFile(path);
            EXPECT_EQ(img.format(), QImage::Format_RGB32);
            expectSamePixels(img, qtRead(path));
        }
    }
}

TEST(BitmapFile, TopDownRows)
{
    BmpFields s;
    s.width = 1;
    s.height = -2;
    // Width 1 at 24 bits is 3 bytes padded to 4 per row; with a negative height the first stored
    // row "0000ff" (B 0, G 0, R 255) is the top pixel, red, and "ff0000" below it is blue.
    s.pixels = QByteArray::fromHex("0000ff00" // top: red, padded to 4 bytes
                                   "ff000000");
    const QByteArray bytes = makeBmp(s);
    const QImage img = DecodeBitmap(bytes);
    expectSamePixels(img, qtDecode(bytes));
    ASSERT_EQ(img.size(), QSize(1, 2));
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(0, 1), qRgb(0, 0, 255));
}

// 32-bit forms; the fourth byte of each pixel holds 0x80 or 0x00.
TEST(BitmapFile, ThirtyTwoBitForms)
{
    // Height 2 is positive, so the first row stored is y = 1: (0,1) is 10,20,30 with fourth byte 0
    // and (1,1) is red with 0x80, then (0,0) is green with 0x80 and (1,0) is 1,2,3 with 0xFF.
    const QByteArray pixels = row32({{0x00, 10, 20, 30}, {0x80, 255, 0, 0}}) // bottom row
                              + row32({{0x80, 0, 255, 0}, {0xff, 1, 2, 3}});
    struct Case {
        const char* name;
        quint32 infoSize;
        quint32 compression;
        QList<quint32> masks;
        bool alpha;
    };
    const QList<quint32> rgb = {0x00FF0000, 0x0000FF00, 0x000000FF};
    const QList<quint32> rgba = rgb + QList<quint32>{0xFF000000};
    const QList<quint32> rgbNoAlpha = rgb + QList<quint32>{0};
    // Only the V4 and V5 cases with a non-zero alpha mask are expected to give ARGB32; three masks
    // after a 40-byte header carry no alpha.
    const Case cases[] = {
        {"BI_RGB, fourth byte unused", 40, 0, {}, false},
        {"BI_RGB in a V5 header", 124, 0, {}, false},
        {"BITFIELDS after a 40-byte header: no alpha mask", 40, 3, rgb, false},
        {"BITFIELDS in a V4 header with alpha", 108, 3, rgba, true},
        {"BITFIELDS in a V5 header with alpha", 124, 3, rgba, true},
        {"BITFIELDS in a V5 header, alpha mask 0", 124, 3, rgbNoAlpha, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpFields s;
        s.infoSize = c.infoSize;
        s.width = 2;
        s.height = 2;
        s.bits = 32;
        s.compression = c.compression;
        s.masks = c.masks;
        s.pixels = pixels;
        const QByteArray bytes = makeBmp(s);
        const QImage img = DecodeBitmap(bytes);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.format(), c.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        expectSamePixels(img, qtDecode(bytes));
        // Without alpha every pixel must read opaque, so (0,1), whose fourth byte is 0, is
        // expected as alpha 255.
        const auto a = [&](int alpha) { return c.alpha ? alpha : 255; };
        EXPECT_EQ(img.pixel(0, 1), qRgba(10, 20, 30, a(0)));
        // Straight alpha: half-transparent red keeps its full red.
        EXPECT_EQ(img.pixel(1, 1), qRgba(255, 0, 0, a(128)));
        EXPECT_EQ(img.pixel(0, 0), qRgba(0, 255, 0, a(128)));
        EXPECT_EQ(img.pixel(1, 0), qRgba(1, 2, 3, 255));
        // RGB32 must hold 0xFF in the unused byte (pixel() hides it, painting does not).
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(reinterpret_cast<const QRgb*>(img.constScanLine(y))[x], img.pixel(x, y));
    }
}

TEST(BitmapFile, RefusesWhatItDoesNotTakeAndDamagedFiles)
{
    BmpFields good;
    good.width = 3;
    good.height = 2;
    // Width 3 at 24 bits is 9 bytes padded to 12 per row; two rows give 24 bytes.
    good.pixels = QByteArray(12 * 2, '\x7f');
    const QByteArray goodBytes = makeBmp(good);
    ASSERT_FALSE(DecodeBitmap(goodBytes).isNull());

    BmpFields bitfields = good;
    bitfields.bits = 32;
    bitfields.compression = 3;
    bitfields.infoSize = 124;
    bitfields.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    // At 32 bits width 3 needs exactly 12 bytes per row, so the same 24 bytes fit.
    bitfields.pixels = QByteArray(12 * 2, '\x7f');
    ASSERT_FALSE(DecodeBitmap(makeBmp(bitfields)).isNull());

    // The fields are taken by value, so each case starts from an unchanged good or bitfields.
    const auto changed = [](BmpFields s, const std::function<void(BmpFields&)>& change) {
        change(s);
        return makeBmp(s);
    };
    // Patches a header field after makeBmp has filled it in, giving files whose fields disagree
    // with the real layout.
    const auto patch32 = [](QByteArray b, qsizetype at, quint32 v) {
        put32(b, at, v);
        return b;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Among the offsets, 20 lies inside the 54 header bytes, and "header cut" keeps only 40 bytes,
    // so even the info header is incomplete.
    const Case cases[] = {
        {"empty", {}},
        {"BM only", "BM"},
        {"not BM", QByteArray(goodBytes).replace(0, 2, "MB")},
        {"header cut", goodBytes.left(40)},
        {"pixels short by one byte", goodBytes.chopped(1)},
        {"pixel offset past the end", patch32(goodBytes, 10, quint32(goodBytes.size() + 1))},
        {"pixel offset inside the headers", patch32(goodBytes, 10, 20)},
        {"pixel offset 2^32-1", patch32(goodBytes, 10, 0xFFFFFFFF)},
        {"info header of 12 bytes", patch32(goodBytes, 14, 12)},
        {"info header of 2^32-1 bytes", patch32(goodBytes, 14, 0xFFFFFFFF)},
        {"width 0", changed(good, [](BmpFields& s) { s.width = 0; })},
        {"negative width", changed(good, [](BmpFields& s) { s.width = -3; })},
        {"width 40000", changed(good, [](BmpFields& s) { s.width = 40000; })},
        {"height 0", changed(good, [](BmpFields& s) { s.height = 0; })},
        {"height -40000", changed(good, [](BmpFields& s) { s.height = -40000; })},
        {"height INT_MIN",
         changed(good, [](BmpFields& s) { s.height = std::numeric_limits<qint32>::min(); })},
        {"area over 2^28", changed(good,
                                   [](BmpFields& s) {
                                       // 32768 × 32768 is 2^30 pixels, four times the 2^28 limit
                                       // the case name states.
                                       s.width = 32768;
                                       s.height = 32768;
                                   })},
        {"planes 2", changed(good, [](BmpFields& s) { s.planes = 2; })},
        {"8-bit palette", changed(good,
                                  [](BmpFields& s) {
                                      s.bits = 8;
                                      s.palette = QByteArray(256 * 4, '\0');
                                      s.pixels = QByteArray(4 * 2, '\0');
                                  })},
        {"RLE8", changed(good,
                         [](BmpFields& s) {
                             s.bits = 8;
                             s.compression = 1;
                             s.palette = QByteArray(256 * 4, '\0');
                             // RLE8 pairs of count and colour index; the case uses them as an
                             // 8-bit compressed form that must be refused.
                             s.pixels = QByteArray::fromHex("0300 0000 0300 0001");
                         })},
        {"24-bit with compression", changed(good, [](BmpFields& s) { s.compression = 1; })},
        {"16-bit 565", changed(good,
                               [](BmpFields& s) {
                                   s.bits = 16;
                                   s.compression = 3;
                                   s.masks = {0xF800, 0x07E0, 0x001F};
                                   s.pixels = QByteArray(8 * 2, '\0');
                               })},
        {"32-bit BI_RGB, alpha mask in a V5 header",
         changed(bitfields, [](BmpFields& s) { s.compression = 0; })},
        {"32-bit with compression 1", changed(bitfields, [](BmpFields& s) { s.compression = 1; })},
        {"red and blue masks swapped", changed(bitfields,
                                               [](BmpFields& s) {
                                                   // The test expects only the standard layout (red
                                                   // 0x00FF0000, green 0x0000FF00, blue 0x000000FF,
                                                   // alpha 0xFF000000) to be accepted.
                                                   s.masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
                                               })},
        {"alpha mask in the low byte", changed(bitfields,
                                               [](BmpFields& s) {
                                                   s.masks = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
                                               })},
        {"40-byte header, masks cut off", changed(bitfields,
                                                  [](BmpFields& s) {
                                                      s.infoSize = 40;
                                                      // Three masks after a 40-byte header end at 14 + 40
                                                      // + 12 = 66; cutting at 62 loses half of the blue
                                                      // mask.
                                                      s.masks.removeLast();
                                                  })
                                              .left(14 + 40 + 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must give a null image and must not crash the decoder.
        EXPECT_TRUE(DecodeBitmap(c.bytes).isNull());
    }
}

TEST(BitmapFile, FileErrors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A missing file, an empty file and a directory must each give a null image.
    EXPECT_TRUE(ReadBitmapFile(dir.filePath("missing.bmp")).isNull());
    EXPECT_TRUE(ReadBitmapFile(testsupport::writeFile(dir.path(), "empty.bmp", {})).isNull());
    EXPECT_TRUE(ReadBitmapFile(dir.path()).isNull());
}

TEST(BitmapFile, LoadPictureLoadsTheShippedBitmaps)
{
    // Points the program folder at the shipped files; LoadPicture("Splash") is checked against
    // img/Splash.bmp after its pixmap is converted to RGB32.
    sizing::SetProgramFolder(testsupport::programDir());
    QLabel label;
    ASSERT_TRUE(LoadPicture(&label, "Splash", false));
    const QImage expected = qtRead(sizing::ProgramFile("img/Splash.bmp"));
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(label.pixmap().toImage().convertToFormat(QImage::Format_RGB32), expected);

    // The agreement picture for a language is compared with Language/<name>.bmp.
    const QImage agreement = LoadAgreementPicture("English");
    EXPECT_EQ(agreement, qtRead(sizing::ProgramFile("Language/English.bmp")));
}

// A bitmap the direct reader refuses still loads, through QImageReader.
TEST(BitmapFile, LoadersFallBackForOtherBitmapForms)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An 8-bit indexed bitmap, the same form the refusal test lists as "8-bit palette"; every
    // index is 1, that is (200, 100, 50).
    QImage indexed(5, 3, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(200, 100, 50)});
    indexed.fill(1);
    QDir(dir.path()).mkpath("img");
    QDir(dir.path()).mkpath("Language");
    ASSERT_TRUE(indexed.save(dir.filePath("img/Pal.bmp"), "BMP"));
    ASSERT_TRUE(indexed.save(dir.filePath("Language/Pal.bmp"), "BMP"));
    // This check confirms the direct reader refuses the file, so the loaders below can succeed
    // only through the fallback.
    ASSERT_TRUE(ReadBitmapFile(dir.filePath("img/Pal.bmp")).isNull()) << "the fixture must need the fallback";

    // The loaders resolve names below the program folder, so it is pointed at the temporary tree
    // and set back to the shipped folder at the end for later tests.
    sizing::SetProgramFolder(dir.path());
    QLabel label;
    EXPECT_TRUE(LoadPicture(&label, "Pal", false));
    // (4, 2) is the bottom-right pixel, which also shows the whole image was read.
    EXPECT_EQ(label.pixmap().toImage().pixel(4, 2), qRgb(200, 100, 50));
    const QImage agreement = LoadAgreementPicture("Pal");
    ASSERT_FALSE(agreement.isNull());
    EXPECT_EQ(agreement.pixel(4, 2), qRgb(200, 100, 50));
    sizing::SetProgramFolder(testsupport::programDir());
}
