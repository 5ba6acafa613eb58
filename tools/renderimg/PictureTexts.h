#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

namespace renderimg {

// The ten language names, in the order the program lists them.
const QStringList& Languages();

// The words of one language for the texts of the pictures: English text ->
// translation, both with their white space simplified (SVG collapses it anyway).
using TextTable = QHash<QString, QString>;

// Reads a table: UTF-8 lines "English text<TAB>translation"; blank lines and lines
// starting with '#' are skipped. A line without a tab, an empty side or an English
// text given twice is a fault, named in errors as "<line>: <why>"; the other lines
// are still read.
TextTable ParseTextTable(const QByteArray& data, QStringList* errors = nullptr);

// True when a picture text holds words (a run of three small letters, or of four
// capitals) and so needs the words of each language. Symbols, formulas, numbers
// and series names such as "QDS", "Mp = F × L" or "t1" stay as they are.
bool NeedsTranslation(const QString& text);

// The font family a language's translated texts are drawn in, where the design
// font has no glyphs for its script; empty when the design font serves.
QString TranslationFontFamily(const QString& language);

struct TranslatedSvg {
    QByteArray svg;
    QStringList missing; // texts that need words and have none in the table, in order
    struct Shrunk {
        QString text; // the translation
        qreal scale;  // new font-size / design font-size
    };
    QList<Shrunk> shrunk;
};

// The SVG with the text of every <text> element that the table knows replaced by
// its translation. A translation drawn wider than its room (measured with the
// text's font) gets a smaller font-size so that it fits. The room is the width of
// the English text, or the attribute data-room (pixels), where the source gives
// more free space beside the text than the English words take; data-room is
// removed from the result. Texts the table lacks stay English; those that need
// words are listed in missing. A document that does not parse comes back empty.
TranslatedSvg TranslateSvg(const QByteArray& svg, const TextTable& table, const QString& language);

// Draws an SVG at its own size: on white into a 32-bit RGB image, or with alpha
// on a transparent ground. A null image when the SVG is not valid.
QImage RenderSvg(const QByteArray& svg, bool alpha);

} // namespace renderimg
