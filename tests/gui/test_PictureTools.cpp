#include "gui/core/PictureTools.h"
#include "support/QtEnvironment.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace gui;

namespace {

// QPixmap needs the application object.
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment);

int largestChannelDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

} // namespace

// The fast boxes must look exactly like QPainter's antialiased rounded rectangles:
// a card with its shadow line one pixel lower, and a plain box, from large down
// to boxes barely wider than their corners.
TEST(RoundedBox, LooksLikeTheAntialiasedShape)
{
    const QColor background(230, 233, 237), border(190, 197, 205), shadow(0, 0, 0, 18);
    for (const QSize size : {QSize(401, 555), QSize(300, 200), QSize(37, 23), QSize(12, 12), QSize(10, 11)}) {
        for (const bool withShadow : {true, false}) {
            const QRectF box =
                QRectF(QRect(QPoint(0, 0), size)).adjusted(0.5, 0.5, -0.5, withShadow ? -1.5 : -0.5);
            QImage expected(size, QImage::Format_RGB32), actual(size, QImage::Format_RGB32);
            expected.fill(background);
            actual.fill(background);
            {
                QPainter p(&expected);
                p.setRenderHint(QPainter::Antialiasing);
                if (withShadow) {
                    p.setPen(shadow);
                    p.setBrush(Qt::NoBrush);
                    p.drawRoundedRect(box.translated(0, 1), 4, 4);
                }
                p.setPen(border);
                p.setBrush(Qt::white);
                p.drawRoundedRect(box, 4, 4);
            }
            {
                QPainter p(&actual);
                if (withShadow) PaintRoundedOutline(p, box.translated(0, 1), 4, shadow);
                PaintRoundedBox(p, box, 4, Qt::white, border);
            }
            EXPECT_EQ(largestChannelDifference(expected, actual), 0)
                << size.width() << "x" << size.height() << (withShadow ? " with shadow" : "");
        }
    }
}

// A clip the caller set stays in force for the corners as for the rest.
TEST(RoundedBox, KeepsTheCallersClip)
{
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        p.setClipRect(QRect(0, 0, 20, 40));
        PaintRoundedBox(p, QRectF(0.5, 0.5, 39, 39), 4, Qt::white, Qt::gray);
    }
    EXPECT_NE(img.pixel(10, 10), QColor(Qt::black).rgb());
    for (const QPoint outside : {QPoint(38, 1), QPoint(38, 38), QPoint(30, 20), QPoint(39, 20)})
        EXPECT_EQ(img.pixel(outside), QColor(Qt::black).rgb()) << outside.x() << "," << outside.y();
}

// Drawn in bands, a stretched picture is the very picture QPainter draws in one
// go, shrunk or grown, smooth or not, and a clip the caller set still holds.
TEST(PictureInBands, SameAsOneDraw)
{
    QImage source(47, 61, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x * 5 % 256, y * 4 % 256, (x * y) % 256));
    const QPixmap picture = QPixmap::fromImage(source);
    const QRect clips[] = {QRect(), QRect(3, 20, 90, 150)};
    for (const QRect target :
         {QRect(2, 3, 50, 65), QRect(5, 1, 68, 221), QRect(0, 0, 40, 52), QRect(1, 2, 47, 61)}) {
        for (const bool smooth : {true, false}) {
            for (const QRect& clip : clips) {
                QImage expected(80, 230, QImage::Format_RGB32), actual(80, 230, QImage::Format_RGB32);
                expected.fill(Qt::white);
                actual.fill(Qt::white);
                for (QImage* img : {&expected, &actual}) {
                    QPainter p(img);
                    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
                    if (!clip.isNull()) p.setClipRect(clip);
                    if (img == &expected)
                        p.drawPixmap(target, picture);
                    else
                        DrawPictureInBands(p, target, picture);
                }
                EXPECT_EQ(largestChannelDifference(expected, actual), 0)
                    << target.width() << "x" << target.height() << (smooth ? " smooth" : "")
                    << (clip.isNull() ? "" : " clipped");
            }
        }
    }
}
