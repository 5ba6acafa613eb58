#pragma once

#include "sizing/report/PrintPara.h"

#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <optional>

namespace sizing {

// The printed detail report as plain data: what stands where on one A4 page,
// in units of pixels at 96 dots per inch (794 × 1123), origin at the page's
// top-left corner. Painting it (preview, print, PDF) and writing it as HTML
// read nothing but this model.

enum class TReportAlign { Left, Right, Centre };

// A colour as 0xAARRGGBB; unset means the page's ink (black).
using TReportColour = std::optional<quint32>;

// Text written into Rect from its top edge. Without WordWrap it stays on one
// line (line breaks of the text still start new lines) and may run past Rect;
// with it, lines are broken at Rect's width. Nothing is ever cut.
struct TReportText {
    QRectF Rect;
    QString Text;
    TReportAlign Align = TReportAlign::Left;
    double PointSize = 10;
    bool Bold = false;
    bool WordWrap = false;
    TReportColour Colour;
    QString Name; // the element's name where the layout gives one ("QRLabTitle")

    bool operator==(const TReportText&) const = default;
};

// An unfilled rectangle. PenWidth 0 is a hairline: the thinnest line the
// device draws.
struct TReportFrame {
    QRectF Rect;
    double PenWidth = 2;
    TReportColour Colour;

    bool operator==(const TReportFrame&) const = default;
};

struct TReportLine {
    QLineF Line;
    double PenWidth = 1; // 0: hairline
    TReportColour Colour;

    bool operator==(const TReportLine&) const = default;
};

// A picture centred in Rect, scaled down to fit when larger. Name is the
// element's name and, with ".bmp", the file name of the picture beside an
// exported HTML page. File is the picture to show; empty when there is none
// (the logo is the renderer's own drawing).
struct TReportPicture {
    QRectF Rect;
    QString Name;
    QString File;

    bool operator==(const TReportPicture&) const = default;
};

inline constexpr char ReportLogoName[] = "QRImage5";
inline constexpr char ReportChartName[] = "QRImgPos";

struct TReportPage {
    QSizeF Size{794, 1123};
    QVector<TReportFrame> Frames;
    QVector<TReportLine> Lines;
    QVector<TReportPicture> Pictures;
    QVector<TReportText> Texts;

    bool operator==(const TReportPage&) const = default;
};

// The one-page detail report of para. versionText is the program's version
// (the footer shows "Version: " and it). The chart picture is taken from
// para.ChartFile only when PropertyTitle is set and the file exists; the logo
// and chart places are always on the page (Pictures[0] and [1]). A list value
// of more than 30 characters is set in a 220 × 30 field at 8 points, centred,
// that ends at the page's edge at the latest. Every call makes a new page:
// nothing of an earlier record remains.
TReportPage LayoutReport(const TPrintPara& para, const QString& versionText);

// Remarks broken into lines of at most 50 characters with CR LF; a line break
// within the first 50 characters of what is left ends the line there.
QString WrapRemarks(const QString& remarks);

// The page as one HTML document (UTF-8): every element absolutely positioned
// at the model's coordinates in CSS pixels, every text escaped. A picture is
// referred to by its Name + ".bmp" beside the document; a picture whose name
// is no plain file name (letters, digits, '_', '-') is left out.
QString ReportHtml(const TReportPage& page);

// True for a name usable as a picture's file name: letters, digits, '_' and
// '-' only, not empty.
bool IsPlainReportName(const QString& name);

} // namespace sizing
