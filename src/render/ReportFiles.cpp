/*
 * Writes a report page out as a PDF or as an HTML file with bitmap pictures beside it. The PDF
 * route passes a painting callback to WritePdfFile, which scales the page's own units onto an A4
 * sheet. The HTML route checks the names and prepares the folder, then builds the bytes of every
 * file in memory. Next it writes all of them to QSaveFile temporaries and only then commits them
 * one by one. On a failure it removes the files already committed and any folder this call
 * created.
 */
#include "render/ReportFiles.h"

#include "render/ReportPainter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <memory>
#include <set>
#include <vector>

namespace render {

namespace {

// Shorthand that converts into any std::expected error, both TRenderResult and bitmap's result.
std::unexpected<QString> failure(QString reason)
{
    return std::unexpected(std::move(reason));
}

QString cannotWrite(const QString& file, const QString& why)
{
    return QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(file), why);
}

// A name that stays in the folder it is put in.
bool isPlainFileName(const QString& name)
{
    // Rejects ".." anywhere in the name, so "a..b" is refused too, along with names over 200
    // characters.
    if (name.isEmpty() || name.size() > 200 || name.contains(QStringLiteral(".."))) return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        // Both separator styles are refused whatever the platform, as are control characters below
        // 0x20 and DEL.
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f;
    });
}

std::expected<QByteArray, QString> bitmap(const QImage& picture, const QString& file)
{
    // Bitmaps have no transparency: pictures are laid on white, as on paper.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        // The painter is scoped so it has finished with flat before flat is encoded.
        p.drawImage(0, 0, picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    // The error names the target file, though at this point nothing has been written yet.
    if (!writer.write(flat)) return failure(cannotWrite(file, writer.errorString()));
    return bytes;
}

} // namespace

TRenderResult WriteReportPdf(const sizing::TReportPage& page, const QString& file)
{
    // A page without a size would make the scale below a division by zero. The negated tests also
    // reject NaN.
    if (!(page.Size.width() > 0) || !(page.Size.height() > 0))
        return failure(cannotWrite(file, QStringLiteral("the page has no size")));
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                             QPageLayout::Point);
    // One device pixel per page unit: the page's own coordinates, as on the screen.
    constexpr int Resolution = 96;
    return WritePdfFile(file, layout, Resolution, [&](QPdfWriter& writer) -> TRenderResult {
        // The first text element with this name becomes the PDF's document title; without one, no
        // title is set.
        const auto title =
            std::find_if(page.Texts.begin(), page.Texts.end(),
                         [](const sizing::TReportText& t) { return t.Name == QLatin1String("QRLabTitle"); });
        if (title != page.Texts.end()) writer.setTitle(title->Text);
        QPainter p;
        if (!p.begin(&writer)) return failure(cannotWrite(file, QStringLiteral("the PDF cannot be started")));
        // Points are 1/72 inch, so × 96/72 gives device pixels. A4 (about 595.3 × 841.9 pt)
        // becomes about 793.7 × 1122.5. For a 794 × 1123 page that gives a scale of about 0.9996
        // on both axes, and min keeps the whole page on the sheet.
        const QSizeF paper = layout.fullRectPoints().size() * (Resolution / 72.0);
        const double scale = std::min(paper.width() / page.Size.width(), paper.height() / page.Size.height());
        p.scale(scale, scale);
        PaintReportPage(p, page);
        if (!p.end()) return failure(cannotWrite(file, QStringLiteral("the PDF cannot be finished")));
        return {};
    });
}

TRenderResult WriteReportHtml(const sizing::TReportPage& page, const QString& folder, const QString& baseName)
{
    if (!isPlainFileName(baseName))
        return failure(QStringLiteral("\"%1\" is no plain file name.").arg(baseName));
    if (folder.isEmpty()) return failure(QStringLiteral("No folder was given for the report."));

    // Lets undoFolder remove only a folder this call created. mkdir makes a single level and fails
    // when the parent is missing.
    bool madeFolder = false;
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists()) {
        if (!QDir().mkdir(folder))
            return failure(
                QStringLiteral("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder)));
        madeFolder = true;
    }
    else if (!folderInfo.isDir()) {
        return failure(QStringLiteral("%1 is no folder.").arg(QDir::toNativeSeparators(folder)));
    }
    const QDir dir(folder);
    auto undoFolder = [&] {
        // rmdir removes only an empty folder, so it is called after the temporaries are gone.
        if (madeFolder) QDir().rmdir(folder);
    };

    // Everything is made in memory first, so that a picture that cannot be made writes nothing.
    std::vector<std::pair<QString, QByteArray>> files;
    const QString html = dir.filePath(baseName + QStringLiteral(".html"));
    files.emplace_back(html, sizing::ReportHtml(page).toUtf8());
    std::set<QString> names;
    QStringList pictureNames;
    for (const sizing::TReportPicture& picture : page.Pictures) {
        // Unplain names are skipped, and so are repeats of a name: the first picture with a name
        // wins.
        if (!sizing::IsPlainReportName(picture.Name) || !names.insert(picture.Name).second) continue;
        QImage image = ReportPictureImage(picture);
        if (image.isNull()) {
            // A picture that cannot be made becomes a white placeholder of its rectangle's size,
            // at least 1 × 1, so the HTML still finds a file.
            image = QImage(picture.Rect.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
            image.fill(Qt::white);
        }
        const QString file = dir.filePath(picture.Name + QStringLiteral(".bmp"));
        auto bytes = bitmap(image, file);
        if (!bytes) {
            undoFolder();
            return failure(bytes.error());
        }
        files.emplace_back(file, *std::move(bytes));
        pictureNames.append(picture.Name);
    }

    // Every file is written before any is committed, so a failed write leaves no final file
    // behind.
    std::vector<std::unique_ptr<QSaveFile>> open;
    for (const auto& [file, bytes] : files) {
        auto out = std::make_unique<QSaveFile>(file);
        if (!out->open(QIODevice::WriteOnly) || out->write(bytes) != bytes.size()) {
            const QString why = cannotWrite(file, out->errorString());
            out->cancelWriting();
            open.clear(); // discards the temporary files written so far
            undoFolder();
            return failure(why);
        }
        open.push_back(std::move(out));
    }
    QStringList committed;
    // Commits go in the order the files were prepared. committed records each rename so the
    // earlier ones can be removed if a later one fails.
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (!open[i]->commit()) {
            const QString why = cannotWrite(files[i].first, open[i]->errorString());
            open.clear();
            for (const QString& done : committed)
                QFile::remove(done);
            undoFolder();
            return failure(why);
        }
        committed.append(files[i].first);
    }
    // Runs only once every commit has succeeded; a failed removal is ignored.
    for (const QString& name : pictureNames)
        QFile::remove(dir.filePath(name + QStringLiteral(".jpg")));
    return {};
}

} // namespace render
