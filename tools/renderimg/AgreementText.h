#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace renderimg {

// The terms of use of one language as text, laid out into the agreement picture.
// UTF-8, one paragraph per line:
//   line 1          the title
//   line 2          the subtitle
//   "## heading"    a section heading
//   "_ text"        a paragraph in italics (the closing note)
//   any other line  a paragraph
// Blank lines are skipped.
struct AgreementText {
    struct Block {
        enum Kind { Heading, Paragraph, Note };
        Kind kind;
        QString text;
    };
    QString title;
    QString subtitle;
    QList<Block> blocks;
};

// The text read from its source; errors names what is wrong (no title, no
// subtitle, no section) and leaves the result empty.
AgreementText ParseAgreementText(const QString& source, QStringList* errors = nullptr);

// The agreement picture: 500 pixels wide, black on white, laid out like the
// English picture (centred title and subtitle, a rule, bold section headings,
// paragraphs wrapped at the 460-pixel text width) in the font of the language.
// Between paragraphs there are white rows across the whole width, where a
// printout may be split.
QImage RenderAgreement(const AgreementText& text, const QString& language);

// Width of the agreement pictures and their margins.
constexpr int AgreementWidth = 500;
constexpr int AgreementMargin = 20;

} // namespace renderimg
