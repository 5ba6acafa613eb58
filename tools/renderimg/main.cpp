// Renders picture sources to the bitmaps the program loads (uncompressed BMP:
// the screens load them at start-up and on every page change, where decoding a
// PNG costs more than reading the larger file):
//   krv-renderimg [--alpha] [--texts DIR [--fit-report]] OUTDIR SOURCE...
// A source named "<name>_LANG.svg" is rendered once per language name as
// "<name>_<Language>.bmp", since the screens load per-language pictures; with
// --texts, the words of each language come from DIR/<Language>.txt (see
// PictureTexts.h), and a text a table lacks is drawn in English with a warning;
// --fit-report lists the translations drawn smaller to fit their room.
// A source "<Language>.txt" is the terms of use of that language, laid out into
// "<Language>.bmp" (see AgreementText.h).
// Without --alpha the pictures are drawn on white into 24-bit files; with it, on
// a transparent ground into 32-bit files with straight alpha (the skin).
#include "renderimg/AgreementText.h"
#include "renderimg/AlphaBitmap.h"
#include "renderimg/PictureTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QSaveFile>
#include <cstdio>

namespace {

bool writeAlphaBitmap(const QImage& img, const QString& path)
{
    const QByteArray bytes = renderimg::EncodeAlphaBitmap(img);
    QSaveFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
           file.commit();
}

void warn(const QString& text)
{
    std::fprintf(stderr, "krv-renderimg: %s\n", qPrintable(text));
}

// The tables of the languages, read once each.
class Tables {
  public:
    explicit Tables(const QString& folder) : m_folder(folder) {}

    const renderimg::TextTable& of(const QString& language)
    {
        auto it = m_tables.find(language);
        if (it != m_tables.end()) return *it;
        renderimg::TextTable table;
        const QString path = QDir(m_folder).filePath(language + ".txt");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            warn(language + ": no table of picture texts at " + path + "; its pictures keep English words");
        }
        else {
            QStringList errors;
            table = renderimg::ParseTextTable(file.readAll(), &errors);
            for (const QString& e : errors)
                warn(path + ":" + e);
        }
        return *m_tables.insert(language, table);
    }

  private:
    QString m_folder;
    QMap<QString, renderimg::TextTable> m_tables;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool alpha = false;
    bool fitReport = false;
    QString textsFolder;
    while (!args.isEmpty() && args.front().startsWith("--")) {
        const QString option = args.takeFirst();
        if (option == "--alpha") {
            alpha = true;
        }
        else if (option == "--fit-report") {
            fitReport = true;
        }
        else if (option == "--texts" && !args.isEmpty()) {
            textsFolder = args.takeFirst();
        }
        else {
            args.clear();
            break;
        }
    }
    if (args.isEmpty()) {
        std::fprintf(stderr,
                     "usage: krv-renderimg [--alpha] [--texts DIR [--fit-report]] OUTDIR SOURCE...\n");
        return 2;
    }
    Tables tables(textsFolder);
    QDir out(args[0]);
    out.mkpath(".");
    const auto save = [&](const QImage& img, const QString& name) {
        const QString path = out.filePath(name + ".bmp");
        if (alpha ? writeAlphaBitmap(img, path) : img.save(path)) return true;
        warn("cannot write " + path);
        return false;
    };
    for (const QString& src : args.mid(1)) {
        QFile file(src);
        if (!file.open(QIODevice::ReadOnly)) {
            warn("cannot read " + src);
            return 1;
        }
        const QByteArray source = file.readAll();
        QString base = QFileInfo(src).completeBaseName();

        if (src.endsWith(".txt")) {
            QStringList errors;
            const renderimg::AgreementText text =
                renderimg::ParseAgreementText(QString::fromUtf8(source), &errors);
            const QImage img = renderimg::RenderAgreement(text, base);
            if (img.isNull()) {
                warn(src + ": not an agreement text: " + errors.join(", "));
                return 1;
            }
            if (!save(img, base)) return 1;
            continue;
        }

        const QImage english = renderimg::RenderSvg(source, alpha);
        if (english.isNull()) {
            warn("not a valid SVG: " + src);
            return 1;
        }
        if (!base.endsWith("_LANG")) {
            if (!save(english, base)) return 1;
            continue;
        }
        base.chop(5);
        for (const QString& language : renderimg::Languages()) {
            QImage img = english;
            if (language != "English" && !textsFolder.isEmpty()) {
                const renderimg::TranslatedSvg translated =
                    renderimg::TranslateSvg(source, tables.of(language), language);
                for (const QString& text : translated.missing)
                    warn(QString("%1: no translation of \"%2\" (%3); drawn in English")
                             .arg(language, text, QFileInfo(src).fileName()));
                if (fitReport)
                    for (const auto& s : translated.shrunk)
                        std::printf("%s\t%s\t%3.0f%%\t%s\n", qPrintable(QFileInfo(src).fileName()),
                                    qPrintable(language), s.scale * 100, qPrintable(s.text));
                img = renderimg::RenderSvg(translated.svg, alpha);
                if (img.isNull()) {
                    warn("cannot draw the " + language + " words into " + src);
                    return 1;
                }
            }
            if (!save(img, base + "_" + language)) return 1;
        }
    }
    return 0;
}
