#pragma once

#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <limits>

namespace renderimg {

// A 32-bit BMP with straight alpha: V5 info header, BI_BITFIELDS with the masks
// R 0x00FF0000, G 0x0000FF00, B 0x000000FF, A 0xFF000000, rows bottom-up. Qt's own
// BMP writer drops the alpha channel. A null image, or one too large for the
// format, gives an empty array.
inline QByteArray EncodeAlphaBitmap(const QImage& image)
{
    if (image.isNull()) return {};
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    constexpr quint32 FileHeaderSize = 14;
    constexpr quint32 InfoSize = 124;
    constexpr quint32 PixelOffset = FileHeaderSize + InfoSize;
    const qint64 size = qint64(img.width()) * img.height() * 4 + PixelOffset;
    if (size > qint64(std::numeric_limits<qint32>::max())) return {};
    const quint32 width = quint32(img.width());
    const quint32 height = quint32(img.height());
    const quint32 pixelBytes = width * height * 4;

    QByteArray out(PixelOffset + pixelBytes, '\0');
    auto* d = reinterpret_cast<uchar*>(out.data());
    const auto put16 = [d](quint32 at, quint16 v) { qToLittleEndian(v, d + at); };
    const auto put32 = [d](quint32 at, quint32 v) { qToLittleEndian(v, d + at); };
    d[0] = 'B';
    d[1] = 'M';
    put32(2, PixelOffset + pixelBytes);
    put32(10, PixelOffset);

    constexpr quint32 I = FileHeaderSize;
    put32(I + 0, InfoSize);
    put32(I + 4, width);
    put32(I + 8, height);
    put16(I + 12, 1);  // planes
    put16(I + 14, 32); // bits per pixel
    put32(I + 16, 3);  // BI_BITFIELDS
    put32(I + 20, pixelBytes);
    put32(I + 24, quint32(img.dotsPerMeterX()));
    put32(I + 28, quint32(img.dotsPerMeterY()));
    put32(I + 40, 0x00FF0000);
    put32(I + 44, 0x0000FF00);
    put32(I + 48, 0x000000FF);
    put32(I + 52, 0xFF000000);
    put32(I + 56, 0x73524742); // LCS_sRGB
    put32(I + 108, 4);         // LCS_GM_IMAGES

    // A Format_ARGB32 pixel is the 32-bit value 0xAARRGGBB: little-endian, it is
    // stored as the bytes B, G, R, A.
    uchar* row = d + PixelOffset;
    for (int y = int(height) - 1; y >= 0; --y, row += width * 4)
        qToLittleEndian<quint32>(img.constScanLine(y), qsizetype(width), row);
    return out;
}

} // namespace renderimg
