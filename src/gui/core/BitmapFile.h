#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace gui {

// A direct reader for the uncompressed bitmaps the program ships, so that loading
// them does not start Qt's image plugin machinery. It takes "BM" files with a 40,
// 108 or 124 byte info header, one plane, and 24 or 32 bits per pixel. 32-bit
// pixels are plain (fourth byte unused; no alpha mask in a V4/V5 header) or have
// the masks R 0x00FF0000, G 0x0000FF00, B 0x000000FF and alpha 0xFF000000 or none.
// Rows bottom-up or top-down. The result is Format_RGB32, or Format_ARGB32
// (straight alpha) when the file has an alpha mask. Any other form, a damaged
// file, or a picture over 32768 pixels on a side or 2^28 pixels in all gives a
// null image: the caller then falls back to QImageReader.
QImage DecodeBitmap(QByteArrayView bytes);

// DecodeBitmap on the contents of the file; a null image when it cannot be read.
QImage ReadBitmapFile(const QString& path);

} // namespace gui
