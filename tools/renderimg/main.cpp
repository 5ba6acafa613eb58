// Renders picture sources to the bitmaps the program loads (uncompressed BMP:
// the screens load them at start-up and on every page change, where decoding a
// PNG costs more than reading the larger file):
//   krv-renderimg [--alpha] OUTDIR a.svg b.svg ...
// A source named "<name>_LANG.svg" is rendered once per language name as
// "<name>_<Language>.bmp", since the screens load per-language pictures.
// Without --alpha the pictures are drawn on white into 24-bit files; with it, on
// a transparent ground into 32-bit files with straight alpha (the skin).
#include "AlphaBitmap.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <cstdio>

namespace {

bool writeAlphaBitmap(const QImage& img, const QString& path)
{
    const QByteArray bytes = renderimg::EncodeAlphaBitmap(img);
    QSaveFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
           file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool alpha = !args.isEmpty() && args.front() == QLatin1String("--alpha");
    if (alpha) args.removeFirst();
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: krv-renderimg [--alpha] OUTDIR SOURCE.svg...\n");
        return 2;
    }
    static const QStringList languages = {"Japanese", "Chinese", "Korean",  "English",    "Spanish",
                                          "French",   "German",  "Italian", "Portuguese", "Russian"};
    QDir out(args[0]);
    out.mkpath(".");
    for (const QString& src : args.mid(1)) {
        QSvgRenderer svg(src);
        if (!svg.isValid()) {
            std::fprintf(stderr, "not a valid SVG: %s\n", qPrintable(src));
            return 1;
        }
        QSize size = svg.defaultSize();
        // Drawing goes onto the premultiplied form, as Qt's raster engine works in it;
        // the file keeps straight alpha.
        QImage img(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        img.fill(alpha ? Qt::transparent : Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        svg.render(&p);
        p.end();
        QString base = QFileInfo(src).completeBaseName();
        QStringList names;
        if (base.endsWith("_LANG")) {
            base.chop(5);
            for (const QString& l : languages)
                names << base + "_" + l;
        }
        else {
            names << base;
        }
        for (const QString& n : names) {
            const QString path = out.filePath(n + ".bmp");
            if (!(alpha ? writeAlphaBitmap(img, path) : img.save(path))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
