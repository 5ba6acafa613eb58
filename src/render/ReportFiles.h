#pragma once

#include "sizing/report/ReportPage.h"

#include <QPageLayout>
#include <QString>

#include <expected>
#include <functional>

class QPdfWriter;

namespace render {

// Success, or why a file was not written (names the file and the reason the
// file system gives).
using TRenderResult = std::expected<void, QString>;

// Writes file as a PDF through paint, which paints all pages on the writer set
// up with layout and resolution. Written under a temporary name beside file
// and renamed into place only when paint succeeded and all of it was written:
// on any failure an existing file is unchanged and nothing new is left.
TRenderResult WritePdfFile(const QString& file, const QPageLayout& layout, int resolution,
                           const std::function<TRenderResult(QPdfWriter&)>& paint);

// page as a one-page A4 PDF: texts as text with their fonts embedded, pictures
// at their own resolution. Safe as WritePdfFile.
TRenderResult WriteReportPdf(const sizing::TReportPage& page, const QString& file);

// Writes folder/baseName.html (sizing::ReportHtml of page) and beside it one
// bitmap per picture, named after it (QRImage5.bmp, the logo; QRImgPos.bmp,
// the chart, white when the page has none). folder is made when missing (one
// level). baseName must be a plain file name: no path separator, no "..", no
// control character. Every file is written under a temporary name and renamed
// into place; when any of them fails, the files and folder this call made are
// removed again. Stale .jpg pictures of the same names are removed.
TRenderResult WriteReportHtml(const sizing::TReportPage& page, const QString& folder,
                              const QString& baseName);

} // namespace render
