#include "renderimg/AgreementText.h"

#include "renderimg/PictureTexts.h"

#include <QFont>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace renderimg {

namespace {

// The measures of the English picture: baselines of title and subtitle, the rule
// under them, the first heading's baseline; then the steps from one baseline to
// the next.
struct Style {
    QString family;
    qreal titleSize = 19;
    qreal subtitleSize = 12;
    qreal headingSize = 13;
    qreal bodySize = 12;
    qreal titleBaseline = 46;
    qreal subtitleStep = 24;
    int ruleY = 84;
    qreal firstHeading = 114;
    qreal line = 16;          // within a paragraph
    qreal headingToBody = 20; // heading to the first line below it
    qreal paragraphStep = 24; // last line of a paragraph to the next paragraph
    qreal sectionStep = 36;   // last line of a section to the next heading
    qreal bottom = 46;        // last baseline to the picture's bottom edge
};

Style styleFor(const QString& language)
{
    Style s;
    s.family = TranslationFontFamily(language);
    if (s.family.isEmpty()) {
        s.family = "DejaVu Sans";
        return s;
    }
    // Ideographs are set a little larger and with more leading, as in the
    // Japanese picture.
    s.headingSize = 13.5;
    s.bodySize = 12.5;
    s.line = 18;
    s.headingToBody = 22;
    s.paragraphStep = 26;
    s.sectionStep = 38;
    return s;
}

QFont fontFor(const Style& s, qreal size, bool bold = false, bool italic = false)
{
    QFont f(s.family);
    // Pixel sizes of a picture at 96 dots per inch (an image's own resolution),
    // where a pixel is three quarters of a point.
    f.setPointSizeF(size * 0.75);
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Lays out one block at the text width; lines go at the given baselines, one
// step apart. Returns the last line's baseline.
qreal placeBlock(QPainter* p, const QString& text, const QFont& font, Qt::Alignment align, qreal baseline,
                 qreal step)
{
    QTextLayout layout(text, font, p->device());
    QTextOption option(align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = baseline;
    bool first = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (!first) y += step;
        first = false;
        line.setLineWidth(AgreementWidth - 2 * AgreementMargin);
        line.setPosition(QPointF(AgreementMargin, y - line.ascent()));
    }
    layout.endLayout();
    layout.draw(p, QPointF(0, 0));
    return y;
}

// Draws every block; returns the last baseline.
qreal layOut(QPainter* p, const AgreementText& text, const Style& s)
{
    qreal y = placeBlock(p, text.title, fontFor(s, s.titleSize, true), Qt::AlignHCenter, s.titleBaseline,
                         s.titleSize + 5);
    y = placeBlock(p, text.subtitle, fontFor(s, s.subtitleSize), Qt::AlignHCenter, y + s.subtitleStep,
                   s.line);
    p->fillRect(AgreementMargin, s.ruleY, AgreementWidth - 2 * AgreementMargin, 1, Qt::black);
    y = s.firstHeading - s.sectionStep;
    using Block = AgreementText::Block;
    Block::Kind previous = Block::Paragraph;
    for (const Block& b : text.blocks) {
        const qreal step = b.kind == Block::Heading     ? s.sectionStep
                           : previous == Block::Heading ? s.headingToBody
                                                        : s.paragraphStep;
        const QFont font = b.kind == Block::Heading ? fontFor(s, s.headingSize, true)
                                                    : fontFor(s, s.bodySize, false, b.kind == Block::Note);
        // A closing note stands apart from the last section like a section.
        const qreal gap = b.kind == Block::Note && previous != Block::Heading ? s.sectionStep : step;
        y = placeBlock(p, b.text, font, Qt::AlignLeft, y + gap, s.line);
        previous = b.kind;
    }
    return y;
}

} // namespace

AgreementText ParseAgreementText(const QString& source, QStringList* errors)
{
    AgreementText out;
    using Block = AgreementText::Block;
    QStringList header;
    for (QString line : source.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty()) continue;
        if (header.size() < 2) {
            header << line;
            continue;
        }
        if (line.startsWith("## "))
            out.blocks.append({Block::Heading, line.mid(3).trimmed()});
        else if (line.startsWith("_ "))
            out.blocks.append({Block::Note, line.mid(2).trimmed()});
        else
            out.blocks.append({Block::Paragraph, line});
    }
    QStringList why;
    if (header.isEmpty()) why << "no title";
    if (header.size() < 2) why << "no subtitle";
    if (std::none_of(out.blocks.cbegin(), out.blocks.cend(),
                     [](const Block& b) { return b.kind == Block::Heading; }))
        why << "no section heading";
    if (!why.isEmpty()) {
        if (errors) *errors << why;
        return {};
    }
    out.title = header[0];
    out.subtitle = header[1];
    return out;
}

QImage RenderAgreement(const AgreementText& text, const QString& language)
{
    if (text.title.isEmpty()) return {};
    const Style s = styleFor(language);
    // Drawn on a tall sheet first, then cut to the height the text took.
    for (int height = 3000;; height *= 2) {
        QImage img(AgreementWidth, height, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(Qt::black);
        const int used = int(std::ceil(layOut(&p, text, s) + s.bottom));
        p.end();
        if (used <= height) return img.copy(0, 0, AgreementWidth, used);
    }
}

} // namespace renderimg
