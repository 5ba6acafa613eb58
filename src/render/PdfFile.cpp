// Apart from the report files: the output module links this alone.
#include "render/ReportFiles.h"

#include <QDir>
#include <QPdfWriter>
#include <QSaveFile>

namespace render {

namespace {

QString cannotWrite(const QString& file, const QString& why)
{
    return QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(file), why);
}

} // namespace

TRenderResult WritePdfFile(const QString& file, const QPageLayout& layout, int resolution,
                           const std::function<TRenderResult(QPdfWriter&)>& paint)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return std::unexpected(cannotWrite(file, out.errorString()));
    TRenderResult painted;
    {
        // The writer finishes the document when it is destroyed: before the commit.
        QPdfWriter writer(&out);
        writer.setCreator(QStringLiteral("VOXA"));
        writer.setResolution(resolution);
        if (!writer.setPageLayout(layout))
            painted = std::unexpected(cannotWrite(file, QStringLiteral("the page size is refused")));
        else
            painted = paint(writer);
    }
    if (!painted) {
        out.cancelWriting();
        return painted;
    }
    if (!out.commit()) return std::unexpected(cannotWrite(file, out.errorString()));
    return {};
}

} // namespace render
