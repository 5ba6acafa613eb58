/*
 * Translates the texts of SVG pictures into one language and draws them. ParseTextTable reads the
 * English-to-translation table. TranslateSvg looks up the simplified text of each <text> element
 * in that table and swaps in the translation. It also sets the language's script font family where
 * there is one, and lowers font-size when the translation, measured at MeasureSize, is wider than
 * its room. The helpers above read presentation attributes up the ancestor chain, the way SVG
 * inherits them, and RenderSvg draws the resulting bytes at the SVG's own size.
 */
#include "renderimg/PictureTexts.h"

#include <QDomDocument>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <cmath>

namespace renderimg {

namespace {

// Fonts are measured at this size: widths grow in proportion at any size, and
// the SVG renderer lays text out at a large size and scales it down as well.
constexpr int MeasureSize = 100;

// The value of a presentation attribute on the element or the nearest ancestor
// that has it (as an attribute or inside its style attribute).
QString inherited(const QDomElement& element, const QString& name)
{
    // The walk stops at the document node. On each element the style attribute wins over the plain
    // attribute, and the nearest element with either gives the value, so <g font-size="14"><text
    // style="font-size:12px"> yields "12px".
    for (QDomNode n = element; n.isElement(); n = n.parentNode()) {
        const QDomElement e = n.toElement();
        for (const QString& decl : e.attribute("style").split(';', Qt::SkipEmptyParts)) {
            const qsizetype colon = decl.indexOf(':');
            if (colon > 0 && decl.left(colon).trimmed() == name) return decl.mid(colon + 1).trimmed();
        }
        if (e.hasAttribute(name)) return e.attribute(name).trimmed();
    }
    return {};
}

qreal fontSizeOf(const QDomElement& element)
{
    // Only the leading number counts and units are ignored, so "12px" gives 12; a value without
    // one, such as "large", falls back to 16.
    static const QRegularExpression number(R"(^\s*([0-9]*\.?[0-9]+))");
    const auto m = number.match(inherited(element, "font-size"));
    return m.hasMatch() ? m.captured(1).toDouble() : 16.0; // SVG's initial "medium"
}

QFont fontOf(const QDomElement& element, const QString& family)
{
    QFont f(family);
    f.setPixelSize(MeasureSize);
    f.setHintingPreference(QFont::PreferNoHinting);
    const QString weight = inherited(element, "font-weight");
    bool numeric = false;
    // Numeric weights are clamped into 1..1000; "bold" and "bolder" give Bold, and any other word
    // keeps the default weight.
    const int w = weight.toInt(&numeric);
    if (numeric)
        f.setWeight(QFont::Weight(std::clamp(w, 1, 1000)));
    else if (weight == "bold" || weight == "bolder")
        f.setWeight(QFont::Bold);
    const QString style = inherited(element, "font-style");
    f.setItalic(style == "italic" || style == "oblique");
    return f;
}

QString familyOf(const QDomElement& element)
{
    // Only the first family of a list counts, unquoted: "'Noto Sans', sans-serif" gives Noto Sans.
    QString family = inherited(element, "font-family").section(',', 0, 0).trimmed();
    if (family.size() >= 2 && (family.front() == '\'' || family.front() == '"'))
        family = family.mid(1).chopped(1);
    return family.isEmpty() ? QStringLiteral("DejaVu Sans") : family;
}

QString textOf(const QDomElement& element)
{
    // Simplified like the table's keys, so "Motor\n  speed" is looked up as "Motor speed"; text()
    // also gathers the text of child elements.
    return element.text().simplified();
}

} // namespace

const QStringList& Languages()
{
    static const QStringList languages = {"Japanese", "Chinese", "Korean",  "English",    "Spanish",
                                          "French",   "German",  "Italian", "Portuguese", "Russian"};
    return languages;
}

TextTable ParseTextTable(const QByteArray& data, QStringList* errors)
{
    TextTable table;
    const auto fault = [errors](int line, const QString& why) {
        if (errors) *errors << QString("%1: %2").arg(line).arg(why);
    };
    const QStringList lines = QString::fromUtf8(data).split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        // '#' marks a comment only in the first column; line numbers in faults count from 1.
        if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0) {
            fault(i + 1, "no tab between the English text and its translation");
            continue;
        }
        // Only the first tab splits; any later tab becomes a space in the translation.
        const QString english = line.left(tab).simplified();
        const QString translation = line.mid(tab + 1).simplified();
        if (english.isEmpty() || translation.isEmpty()) {
            fault(i + 1, "an empty text");
            continue;
        }
        // For a repeated English text, the first translation is kept.
        if (table.contains(english)) {
            fault(i + 1, "\"" + english + "\" is given twice");
            continue;
        }
        table.insert(english, translation);
    }
    return table;
}

bool NeedsTranslation(const QString& text)
{
    // "Motor" matches through "otor"; "QDS" and "t1" do not.
    static const QRegularExpression words("[a-z]{3,}|[A-Z]{4,}");
    return words.match(text).hasMatch();
}

QString TranslationFontFamily(const QString& language)
{
    if (language == "Japanese") return "Noto Sans CJK JP";
    if (language == "Chinese") return "Noto Sans CJK SC";
    if (language == "Korean") return "Noto Sans CJK KR";
    return {};
}

TranslatedSvg TranslateSvg(const QByteArray& svg, const TextTable& table, const QString& language)
{
    QDomDocument doc;
    if (!doc.setContent(svg)) return {};
    TranslatedSvg out;
    const QString scriptFamily = TranslationFontFamily(language);
    const QDomNodeList texts = doc.elementsByTagName("text");
    for (int i = 0; i < texts.size(); ++i) {
        QDomElement text = texts.at(i).toElement();
        // A missing data-room reads as 0; the attribute is removed from every text, translated or
        // not.
        const qreal roomPixels = text.attribute("data-room").toDouble();
        text.removeAttribute("data-room");
        const QString english = textOf(text);
        if (english.isEmpty()) continue;
        const auto found = table.constFind(english);
        if (found == table.cend()) {
            // missing keeps first-seen order without repeats.
            if (NeedsTranslation(english) && !out.missing.contains(english)) out.missing << english;
            continue;
        }
        const QString& translation = *found;
        if (translation == english) continue;

        const qreal designSize = fontSizeOf(text);
        const QString family = scriptFamily.isEmpty() ? familyOf(text) : scriptFamily;
        // Room and width are both in 100-pixel measure units: data-room 80 at font-size 16 becomes
        // 80 × 100 / 16 = 500, and the wider of that and the English width counts.
        const qreal room = std::max(QFontMetricsF(fontOf(text, familyOf(text))).horizontalAdvance(english),
                                    roomPixels * MeasureSize / designSize);
        const qreal width = QFontMetricsF(fontOf(text, family)).horizontalAdvance(translation);
        // With design size 16, room 500 and width 640, the new size is floor(16 × 500 / 640 × 10)
        // / 10 = 12.5, a scale of 0.78125.
        if (width > room && room > 0) {
            // A tenth of a pixel is the finest step the sources use; rounding down
            // keeps the text inside its room.
            const qreal size = std::floor(designSize * room / width * 10.0) / 10.0;
            text.setAttribute("font-size", QString::number(size));
            out.shrunk.append({translation, size / designSize});
        }
        if (!scriptFamily.isEmpty()) text.setAttribute("font-family", scriptFamily);
        // Every child, any <tspan> included, gives way to one text node holding the translation.
        while (text.hasChildNodes())
            text.removeChild(text.firstChild());
        text.appendChild(doc.createTextNode(translation));
    }
    // An indent of -1 writes no white space between elements.
    out.svg = doc.toByteArray(-1);
    return out;
}

QImage RenderSvg(const QByteArray& svg, bool alpha)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return {};
    // Drawing goes onto the premultiplied form, as Qt's raster engine works in it;
    // the alpha file keeps straight alpha.
    QImage img(renderer.defaultSize(), alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // The ground is transparent for alpha, so what the SVG leaves uncovered stays see-through.
    img.fill(alpha ? Qt::transparent : Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&p);
    p.end();
    return img;
}

} // namespace renderimg
