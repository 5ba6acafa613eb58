/*
 * Lays out a TPrintPara record as one fixed page of positioned texts, frames, lines and pictures,
 * and can render such a page as standalone HTML. LayoutReport calls the layout helpers in a fixed
 * order: header, equipment, chart with motion and times, inputs, specifications, results and
 * remarks. Each helper appends to the same TReportPage through one TPageBuilder. Some texts get
 * names so later code can find them; ReportHtml uses the one named QRLabTitle as the document
 * title. WrapRemarks and IsPlainReportName are separate helpers, and ReportHtml uses the second to
 * choose which pictures it emits.
 */
#include "sizing/report/ReportPage.h"

#include <QFileInfo>

#include <algorithm>

namespace sizing {

namespace {

// A one-line label of 10 points is 17 units high on the page.
constexpr double LineHeight = 17;

constexpr double PageLeft = 38;
constexpr double PageRight = 756;

// Every helper appends into page. The returned references are used at once, before the next
// append, because a later append may reallocate page.Texts.
struct TPageBuilder {
    TReportPage page;

    // Returns the stored copy, so the caller can still set its name, size, boldness or wrapping.
    TReportText& text(QRectF rect, const QString& s, TReportAlign align = TReportAlign::Left)
    {
        TReportText t;
        t.Rect = rect;
        t.Text = s;
        t.Align = align;
        page.Texts.append(t);
        return page.Texts.last();
    }
    // A label whose text starts at (x, y) and may use width.
    TReportText& at(double x, double y, double width, const QString& s)
    {
        return text(QRectF(x, y, width, LineHeight), s);
    }
    // A label whose text ends at x.
    TReportText& endingAt(double x, double y, double width, const QString& s)
    {
        // The box starts at x - width, so right-aligned text ends at x. For example, endingAt(400,
        // y, 110, s) spans 290 to 400.
        return text(QRectF(x - width, y, width, LineHeight), s, TReportAlign::Right);
    }
    void frame(QRectF rect, double penWidth) { page.Frames.append({rect, penWidth, {}}); }
    void rule(double y, double left = PageLeft, double right = PageRight)
    {
        // Rules have pen width 1 and dividers have pen width 0. ReportHtml draws 0 as a 0.5px
        // hairline.
        page.Lines.append({QLineF(left, y, right, y), 1, {}});
    }
    void divider(double x, double top, double bottom)
    {
        page.Lines.append({QLineF(x, top, x, bottom), 0, {}});
    }
};

QString heading(const QString& s)
{
    // For example, "User" becomes "User: ".
    return s + QStringLiteral(": ");
}

void layoutHeader(TPageBuilder& b, const TPrintPara& p)
{
    b.page.Pictures.append({QRectF(39, 38, 130, 42), QString::fromLatin1(ReportLogoName), QString()});
    TReportText& title = b.at(169, 57, PageRight - 169, p.Title);
    title.PointSize = 12;
    title.Bold = true;
    title.Name = QStringLiteral("QRLabTitle");
    b.rule(83);

    b.at(46, 91, 113 - 46, heading(p.CaptionLabel));
    b.at(113, 91, 290 - 113, p.Caption);
    // The user label fills 290 to 400, right after the caption field; the date label likewise
    // fills 549 to 659.
    b.endingAt(400, 91, 400 - 290, heading(p.UserLabel));
    b.at(408, 91, 549 - 408, p.User);
    b.endingAt(659, 91, 659 - 549, heading(p.DateLabel));
    b.at(662, 91, PageRight - 662, p.Date);
    b.rule(118);

    b.at(40, 121, 713, heading(p.ModeText)).Name = QStringLiteral("QRLabResult");
}

void layoutDevices(TPageBuilder& b, const TSelectResult& d)
{
    b.frame(QRectF(38, 140, 379, 477), 2);
    // rows[0] is the heading row and rows[1] to rows[4] hold the four device lines, in the order
    // of the names and models arrays below.
    constexpr double rows[] = {145, 170, 195, 221, 247};
    for (double y : {163, 189, 215, 241, 267})
        b.rule(y, 38, 417);
    // Splits the device-name column (38 to 196) from the model column (196 to 417).
    b.divider(196, 140, 267);
    b.at(42, rows[0], 196 - 42, d.DeviceHead);
    b.at(200, rows[0], 415 - 200, d.ModelHead);
    const QString names[] = {d.ActuatorName, d.ControllerName, d.SoftwareName, d.TeachingBoxName};
    const QString models[] = {d.Actuator, d.Controller, d.Software, d.TeachingBox};
    for (int i = 0; i < 4; ++i) {
        b.at(41, rows[i + 1], 196 - 41, names[i]);
        b.at(200, rows[i + 1], 415 - 200, models[i]);
    }
}

void layoutProperty(TPageBuilder& b, const TPrintPara& p)
{
    // There are six motion rows and seven rules around them. The five dividers make the motion
    // name, value and unit columns and then the time name, value and unit columns.
    constexpr double rows[] = {491, 512, 532, 553, 574, 596};
    for (double y : {485, 507, 527, 548, 569, 591, 612})
        b.rule(y, 38, 417);
    for (double x : {144, 204, 258, 345, 383})
        b.divider(x, 485, 612);

    // The chart picture is appended even without a property title. Its File is set only when
    // ChartFile names an existing file, otherwise it stays empty.
    TReportPicture chart{QRectF(59, 291, 324, 194), QString::fromLatin1(ReportChartName), QString()};
    if (!p.PropertyTitle.isEmpty()) {
        b.at(41, 271, 375, heading(p.PropertyTitle)).Name = QStringLiteral("QRLblProperty");
        if (!p.ChartFile.isEmpty() && QFileInfo(p.ChartFile).isFile()) chart.File = p.ChartFile;

        // Rows 5 and 6 exist only for a pushing move; a second name line of
        // either goes into the one narrow field beside row 6, the later wins.
        const qsizetype motionRows = std::min<qsizetype>(p.Motion.size(), 6);
        QString name2;
        for (qsizetype i = 0; i < motionRows; ++i) {
            const TInPutNameValue& m = p.Motion[i];
            QString name = m.Name;
            // Only rows 4 and 5 (zero-based) may carry a second name line. If both have one, row
            // 5's text overwrites row 4's in name2.
            if (i >= 4 && !m.Name2.isEmpty()) {
                name += QStringLiteral("  ");
                name2 = m.Name2;
            }
            b.at(42, rows[i], 144 - 42, name);
            b.at(147, rows[i], 204 - 147, m.Value);
            b.at(208, rows[i], 258 - 208, m.Unit);
        }
        // The narrow field spans 261 to 301 on the last motion row, which the time columns leave
        // free.
        if (!name2.isEmpty()) b.text(QRectF(261, 596, 40, LineHeight), name2, TReportAlign::Right);

        // At most five times are shown, so the time columns never reach rows[5].
        const qsizetype timeRows = std::min<qsizetype>(p.Times.size(), 5);
        for (qsizetype i = 0; i < timeRows; ++i) {
            const TResultValue& t = p.Times[i];
            b.at(261, rows[i], 345 - 261, t.Name);
            b.at(348, rows[i], 383 - 348, t.Value);
            b.at(387, rows[i], 417 - 387, t.Unit);
        }
    }
    b.page.Pictures.append(chart);
}

// Names end at L + 190, values start at L + 195; every two-line name pushes
// the entries after it down by 10.
void layoutList(TPageBuilder& b, double L, double T, const QVector<TInPutNameValue>& list)
{
    constexpr double NameLeft = 5;
    constexpr double NameRight = 190;
    int k = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const TInPutNameValue& e = list[i];
        // A place left empty (the gripper's list has a fixed length) shows
        // nothing, not a lone colon.
        if (e.Name.trimmed().isEmpty() && e.Name2.trimmed().isEmpty() && e.Value.trimmed().isEmpty())
            continue;
        // The row uses the index i, so a skipped empty entry still takes its 20 units. k adds 10
        // for each earlier two-line name. With T=140, i=2, k=1 and a one-line name, the name top
        // is 140+40+10+25 = 215.
        const double row = T + 20.0 * double(i);
        const QRectF nameSpan(L + NameLeft, 0, NameRight - NameLeft, 0);
        if (e.Name2.trimmed().isEmpty()) {
            b.text(QRectF(nameSpan.left(), row + 10 * k + 25, nameSpan.width(), 15),
                   e.Name + QLatin1Char(':'), TReportAlign::Right);
        }
        else {
            // With T=140, i=0 and k=0, the first name line sits at 162. After ++k the second sits
            // at 140+10+28 = 178, and the value top is 175.
            b.text(QRectF(nameSpan.left(), row + 10 * k + 22, nameSpan.width(), 12), e.Name,
                   TReportAlign::Right);
            ++k;
            b.text(QRectF(nameSpan.left(), row + 10 * k + 28, nameSpan.width(), 10),
                   e.Name2 + QLatin1Char(':'), TReportAlign::Right);
        }
        const double top = row + 10 * k + 25;
        // Values longer than 30 characters get the smaller, wrapped, centred form.
        if (e.Value.size() > 30) {
            // The long form starts where a value does but is wider than the
            // value column: it ends at the page's edge at the latest, so that
            // nothing is lost, and overlaps the names as little as it can.
            constexpr double Width = 220;
            // With L=416 the box would span 611 to 831. A page narrower than 831 moves the box
            // left so that it ends at the page's right edge.
            const double left = std::min(L + 195, b.page.Size.width() - Width);
            TReportText& v = b.text(QRectF(left, top, Width, 30), e.Value, TReportAlign::Centre);
            v.PointSize = 8;
            v.WordWrap = true;
        }
        else {
            // Short values get a 150-wide column starting at L + 195 and may wrap.
            b.text(QRectF(L + 195, top, 150, 15), e.Value).WordWrap = true;
        }
    }
}

void layoutResults(TPageBuilder& b, const TPrintPara& p)
{
    constexpr double Top = 644;
    constexpr double Left = 38;
    constexpr double Width = 378;
    constexpr double Row = 26;
    const qsizetype n = p.Results.size();
    // One heading row plus n data rows. For example, n=3 gives 104, so the table spans 644 to 748.
    const double height = double(n + 1) * Row;
    b.frame(QRectF(Left, Top, Width, height), 1);
    for (qsizetype r = 0; r < n; ++r)
        b.frame(QRectF(Left, Top + Row + Row * double(r), Width, 27), 1);
    constexpr double columns[] = {161, 218, 292, 350, 391};
    for (double x : columns)
        b.divider(x, Top, Top + height);

    const TResultName& h = p.ResultHeads;
    // There are only five headings; the sixth cell, the judgement, has no heading.
    const std::pair<double, double> heads[] = {{45, 154}, {168, 215}, {221, 289}, {295, 347}, {351, 389}};
    const QString headTexts[] = {h.Name, h.Value, h.Allowed, h.Rate, h.Unit};
    for (int c = 0; c < 5; ++c)
        b.text(QRectF(heads[c].first, 650, heads[c].second - heads[c].first, LineHeight), headTexts[c],
               TReportAlign::Centre);

    // The outer edges 38 and 416 are added to the five divider positions, so cell c spans
    // cellLeft[c] to cellLeft[c+1].
    constexpr double cellLeft[] = {38, 161, 218, 292, 350, 391, 416};
    for (qsizetype r = 0; r < n; ++r) {
        const TResultValue& v = p.Results[r];
        const QString cells[] = {v.Name, v.Value, v.Allowed, v.Rate, v.Unit, v.Judgement};
        // The first data row's text starts at 676, 6 below its row top of 670.
        const double y = Top + 32 + Row * double(r);
        for (int c = 0; c < 6; ++c)
            b.text(QRectF(cellLeft[c], y, cellLeft[c + 1] - cellLeft[c], LineHeight), cells[c],
                   TReportAlign::Centre);
    }
    // The verdict sits 5 below the table, for example at 753 when n=3.
    b.at(43, Top + height + 5, 370, p.Verdict).Name = QStringLiteral("Verdict");
}

} // namespace

TReportPage LayoutReport(const TPrintPara& para, const QString& versionText)
{
    TPageBuilder b;
    layoutHeader(b, para);
    layoutDevices(b, para.Device);
    layoutProperty(b, para);

    // layoutList gets the frame's own left and top, so its offsets count from the frame's corner.
    b.frame(QRectF(416, 140, 340, 405), 2);
    b.at(423, 144, 330, heading(para.InputTitle)).Name = QStringLiteral("QRLabel8");
    layoutList(b, 416, 140, para.Inputs);

    // This frame starts at 544 and shares the input frame's bottom edge at 545.
    b.frame(QRectF(416, 544, 340, 329), 2);
    b.at(421, 549, 330, heading(para.SpecTitle)).Name = QStringLiteral("QRLabel30");
    layoutList(b, 416, 544, para.Specs);

    b.frame(QRectF(38, 616, 379, 257), 2);
    b.at(43, 623, 370, heading(para.RateTitle)).Name = QStringLiteral("QRLabel13");
    layoutResults(b, para);

    b.frame(QRectF(38, 872, 718, 212), 2);
    b.text(QRectF(48, 880, 65, LineHeight), heading(para.RemarksLabel), TReportAlign::Right);
    TReportText& remarks = b.text(QRectF(115, 880, 631, 193), para.Remarks);
    remarks.WordWrap = true;
    remarks.Name = QStringLiteral("Remarks");

    // The footer sits at 1088, just under the remarks frame, which ends at 1084.
    b.at(48, 1088, 96 - 48, QStringLiteral("KRV")).Bold = true;
    b.at(96, 1088, 400, QStringLiteral("Version: ") + versionText);
    return b.page;
}

// Breaks the remarks into pieces of at most 50 code units joined by CRLF. For example, 120
// characters without breaks become 50 + CRLF + 50 + CRLF + 20. A CRLF found within the first 50
// ends its piece as is; one found later is left for a later pass. The remainder of 50 or fewer is
// appended without a break.
QString WrapRemarks(const QString& remarks)
{
    constexpr qsizetype Width = 50;
    const QString crlf = QStringLiteral("\r\n");
    QString out;
    QString s = remarks;
    while (s.size() > Width) {
        // A break that starts within the first 50 characters ends the piece.
        const qsizetype at = s.indexOf(crlf);
        qsizetype cut;
        if (at >= 0 && at < Width) {
            cut = at + crlf.size();
            out += s.left(cut);
        }
        else {
            // A character of two code units is never split between lines.
            cut = s.at(Width - 1).isHighSurrogate() ? Width - 1 : Width;
            out += s.left(cut) + crlf;
        }
        s = s.mid(cut);
    }
    return out + s;
}

// Accepts only non-empty ASCII letters, digits, underscores and hyphens. ReportHtml puts such a
// name into an img src without escaping.
bool IsPlainReportName(const QString& name)
{
    if (name.isEmpty()) return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
               c == QLatin1Char('-');
    });
}

namespace {

QString escaped(const QString& s)
{
    QString out;
    // The reserve allows about one eighth of growth for entities.
    out.reserve(s.size() + s.size() / 8);
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString number(double v)
{
    // Uses up to 10 significant digits with no trailing zeros, for example 17 → "17" and 0.5 →
    // "0.5".
    return QString::number(v, 'g', 10);
}

QString box(const QRectF& r)
{
    return QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px;")
        .arg(number(r.left()), number(r.top()), number(r.width()), number(r.height()));
}

QString colour(const TReportColour& c)
{
    // A missing colour becomes black, and the alpha byte is dropped; for example, 0xff123456 →
    // "#123456".
    const quint32 rgb = c.value_or(0xff000000u) & 0xffffffu;
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

QString width(double penWidth)
{
    // A zero or negative pen width is drawn as 0.5px, so the dividers still show.
    return number(penWidth > 0 ? penWidth : 0.5) + QStringLiteral("px");
}

} // namespace

QString ReportHtml(const TReportPage& page)
{
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
    // The title comes from the first text named QRLabTitle; if there is none, the title stays
    // empty.
    const auto title = std::find_if(page.Texts.begin(), page.Texts.end(), [](const TReportText& t) {
        return t.Name == QLatin1String("QRLabTitle");
    });
    if (title != page.Texts.end()) h += escaped(title->Text);
    h += QStringLiteral("</title>\n<style>\n"
                        "body{margin:0;background:#fff;}\n"
                        ".page{position:relative;margin:0 auto;background:#fff;overflow:hidden;"
                        "font-family:Arial,'Liberation Sans','DejaVu Sans',sans-serif;color:#000;}\n"
                        ".page div,.page span{position:absolute;box-sizing:border-box;}\n"
                        ".t{white-space:pre;line-height:1.15;}\n"
                        ".w{white-space:pre-wrap;overflow-wrap:break-word;}\n"
                        ".p{display:flex;align-items:center;justify-content:center;}\n"
                        ".p img{max-width:100%;max-height:100%;}\n"
                        "</style>\n</head>\n<body>\n");
    h += QStringLiteral("<div class=\"page\" style=\"width:%1px;height:%2px;\">\n")
             .arg(number(page.Size.width()), number(page.Size.height()));

    for (const TReportFrame& f : page.Frames)
        h += QStringLiteral("<div style=\"%1border:%2 solid %3;\"></div>\n")
                 .arg(box(f.Rect), width(f.PenWidth), colour(f.Colour));
    for (const TReportLine& l : page.Lines) {
        // Rules and dividers are straight; a slanted line is drawn as its box's edge.
        const QRectF r = QRectF(l.Line.p1(), l.Line.p2()).normalized();
        // A line is treated as horizontal when its box is no taller than it is wide. It then
        // becomes a zero-height box with a top border, otherwise a zero-width box with a left
        // border. For example, (0,0) to (10,4) becomes a 10-wide top border.
        const bool across = r.height() <= r.width();
        h += QStringLiteral("<div style=\"%1%2:%3 solid %4;\"></div>\n")
                 .arg(box(QRectF(r.left(), r.top(), across ? r.width() : 0, across ? 0 : r.height())),
                      across ? QStringLiteral("border-top") : QStringLiteral("border-left"),
                      width(l.PenWidth), colour(l.Colour));
    }
    for (const TReportPicture& p : page.Pictures) {
        // The src is the picture's Name plus ".bmp", relative to the HTML file; File is not used
        // here.
        if (!IsPlainReportName(p.Name)) continue;
        h += QStringLiteral("<div class=\"p\" style=\"%1\"><img src=\"%2.bmp\" alt=\"\"></div>\n")
                 .arg(box(p.Rect), p.Name);
    }
    for (const TReportText& t : page.Texts) {
        const QString align = t.Align == TReportAlign::Right    ? QStringLiteral("right")
                              : t.Align == TReportAlign::Centre ? QStringLiteral("center")
                                                                : QStringLiteral("left");
        // Texts may run past their box, as on paper.
        QString style = QStringLiteral("left:%1px;top:%2px;width:%3px;min-height:%4px;")
                            .arg(number(t.Rect.left()), number(t.Rect.top()), number(t.Rect.width()),
                                 number(t.Rect.height()));
        style += QStringLiteral("text-align:%1;font-size:%2pt;").arg(align, number(t.PointSize));
        if (t.Bold) style += QStringLiteral("font-weight:bold;");
        // Without a colour, the text keeps the page's black.
        if (t.Colour) style += QStringLiteral("color:%1;").arg(colour(t.Colour));
        // Wrapped texts get both classes, so pre-wrap overrides pre.
        h += QStringLiteral("<div class=\"%1\" style=\"%2\">%3</div>\n")
                 .arg(t.WordWrap ? QStringLiteral("t w") : QStringLiteral("t"), style, escaped(t.Text));
    }
    h += QStringLiteral("</div>\n</body>\n</html>\n");
    return h;
}

} // namespace sizing
