/*
 * Decodes uncompressed BMP files without Qt's image plugins. DecodeBitmap checks the headers,
 * picks one of three pixel layouts and copies each row into a new QImage, flipping bottom-up
 * files. Any failed check returns a null image. ReadBitmapFile maps the file into memory when it
 * can and reads it whole otherwise.
 */
#include "gui/core/BitmapFile.h"

#include <QFile>
#include <QtEndian>

namespace gui {

namespace {

constexpr qint64 FileHeaderSize = 14;
constexpr qint64 MaxSide = 32768;
constexpr qint64 MaxArea = qint64(1) << 28;

enum : quint32 { BiRgb = 0, BiBitfields = 3 };

quint16 u16(const uchar* p)
{
    return qFromLittleEndian<quint16>(p);
}
quint32 u32(const uchar* p)
{
    return qFromLittleEndian<quint32>(p);
}
qint32 i32(const uchar* p)
{
    return qFromLittleEndian<qint32>(p);
}

enum class Layout { Bgr24, Bgrx32, Bgra32 };

} // namespace

QImage DecodeBitmap(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const qint64 size = bytes.size();
    // Fewer than 18 bytes cannot hold the file header plus the info-header size field at offset
    // 14.
    if (size < FileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M') return {};
    const qint64 pixelOffset = u32(data + 10);
    const qint64 infoSize = u32(data + 14);
    if (infoSize != 40 && infoSize != 108 && infoSize != 124) return {};
    if (size < FileHeaderSize + infoSize) return {};

    const uchar* info = data + FileHeaderSize;
    const qint64 width = i32(info + 4);
    const qint64 height = i32(info + 8);
    const quint16 planes = u16(info + 12);
    const quint16 bits = u16(info + 14);
    const quint32 compression = u32(info + 16);
    if (planes != 1) return {};
    // A negative height marks a top-down file; its magnitude is the row count.
    const qint64 rows = height < 0 ? -height : height;
    // A 32768 by 32768 picture passes both side checks but, at 2^30 pixels, exceeds MaxArea and is
    // refused.
    if (width <= 0 || width > MaxSide || rows == 0 || rows > MaxSide || width * rows > MaxArea) return {};

    qint64 headersEnd = FileHeaderSize + infoSize;
    Layout layout;
    if (bits == 24 && compression == BiRgb) {
        layout = Layout::Bgr24;
    }
    else if (bits == 32 && compression == BiRgb) {
        // An alpha mask in a V4/V5 header makes some readers, QImageReader among
        // them, take the fourth byte as alpha; leave that reading to them.
        if (infoSize > 40 && u32(info + 52) != 0) return {};
        layout = Layout::Bgrx32;
    }
    else if (bits == 32 && compression == BiBitfields) {
        // After a 40-byte header the three colour masks follow it; V4 and V5
        // headers hold them, and an alpha mask, in their own fields.
        const uchar* masks = info + 40;
        if (infoSize == 40) {
            // With a 40-byte header the three masks follow it, so the pixel data may start no
            // earlier than 12 bytes later.
            headersEnd += 12;
            if (size < headersEnd) return {};
        }
        if (u32(masks) != 0x00FF0000 || u32(masks + 4) != 0x0000FF00 || u32(masks + 8) != 0x000000FF)
            return {};
        const quint32 alphaMask = infoSize == 40 ? 0 : u32(masks + 12);
        if (alphaMask == 0xFF000000)
            layout = Layout::Bgra32;
        else if (alphaMask == 0)
            layout = Layout::Bgrx32;
        else
            return {};
    }
    else {
        return {};
    }

    // Every row, the last one too, is padded to whole 32-bit words. The sizes are
    // bounded above, so none of this can overflow 64 bits.
    const qint64 stride = (width * bits + 31) / 32 * 4;
    // The pixel data must lie after the headers and hold every row. For example, a 24-bit row 5
    // pixels wide takes (5*24+31)/32*4 = 16 bytes, so 10 rows need 160 bytes.
    if (pixelOffset < headersEnd || pixelOffset > size || size - pixelOffset < stride * rows) return {};

    QImage img(int(width), int(rows),
               layout == Layout::Bgra32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull()) return {};
    const bool bottomUp = height > 0;
    const int w = int(width);
    for (int y = 0; y < int(rows); ++y) {
        // Bottom-up files store the lowest row first, so image row 0 reads stored row rows-1.
        const uchar* src = data + pixelOffset + stride * (bottomUp ? rows - 1 - y : y);
        auto* dst = reinterpret_cast<quint32*>(img.scanLine(y));
        switch (layout) {
        case Layout::Bgr24:
            for (int x = 0; x < w; ++x, src += 3)
                dst[x] = 0xFF000000u | quint32(src[2]) << 16 | quint32(src[1]) << 8 | src[0];
            break;
        case Layout::Bgrx32:
            for (int x = 0; x < w; ++x, src += 4)
                dst[x] = 0xFF000000u | u32(src);
            break;
        // With the required masks, a little-endian read already gives 0xAARRGGBB, so whole rows
        // are copied with only byte-order conversion.
        case Layout::Bgra32: qFromLittleEndian<quint32>(src, w, dst); break;
        }
    }
    return img;
}

QImage ReadBitmapFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const qint64 size = file.size();
    if (size <= 0) return {};
    if (uchar* mapped = file.map(0, size)) {
        QImage img = DecodeBitmap(QByteArrayView(mapped, size));
        // Unmapping after decoding is allowed because the image holds its own copy of the pixels.
        file.unmap(mapped);
        return img;
    }
    return DecodeBitmap(file.readAll());
}

} // namespace gui
