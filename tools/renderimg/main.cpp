// Renders picture sources to the bitmaps the program loads (uncompressed BMP:
// the screens load them at start-up and on every page change, where decoding a
// PNG costs more than reading the larger file):
//   krv-renderimg OUTDIR a.svg b.svg ...
// A source named "<name>_LANG.svg" is rendered once per language name as
// "<name>_<Language>.bmp", since the screens load per-language pictures.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: krv-renderimg OUTDIR SOURCE.svg...\n");
        return 2;
    }
    static const QStringList languages = {"Japanese", "Chinese", "Korean", "English", "Spanish",
                                          "French", "German", "Italian", "Portuguese", "Russian"};
    QDir out(args[0]);
    out.mkpath(".");
    for (const QString& src : args.mid(1)) {
        QSvgRenderer svg(src);
        if (!svg.isValid()) {
            std::fprintf(stderr, "not a valid SVG: %s\n", qPrintable(src));
            return 1;
        }
        QSize size = svg.defaultSize();
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        svg.render(&p);
        p.end();
        QString base = QFileInfo(src).completeBaseName();
        QStringList names;
        if (base.endsWith("_LANG")) {
            base.chop(5);
            for (const QString& l : languages) names << base + "_" + l;
        } else {
            names << base;
        }
        for (const QString& n : names) {
            const QString path = out.filePath(n + ".bmp");
            if (!img.save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
