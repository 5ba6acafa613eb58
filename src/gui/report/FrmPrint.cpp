/*
 * A modal dialog that gathers a report's title, user, date and remarks, then sends the report to
 * preview, printer, PDF or HTML. Each action first calls Page, which runs Collect to copy the
 * trimmed inputs and the translated field labels into m_para, then lays the report out. Preview,
 * printing and printer setup go through the output module, which may be unavailable; PDF and HTML
 * are written by the render functions directly. Failures other than cancellations appear in a
 * warning box. Release deletes the parameters' chart file when the dialog closes and again at
 * destruction.
 */
#include "gui/report/FrmPrint.h"

#include "gui/core/AppServices.h"
#include "gui/core/FrmHelp.h"
#include "gui/core/OutputModule.h"
#include "gui/core/TranslateForm.h"
#include "gui/report/FrmSetSavePath.h"
#include "render/ReportFiles.h"
#include "render/ReportPainter.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/locale/MessageKeys.h"
#include "sizing/locale/XMLLan.h"

#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace gui {

namespace {

// Size of the client area; the window adds the frame's side, top and bottom widths around it.
constexpr int ClientWidth = 460;
constexpr int ClientHeight = 330;
constexpr int Margin = 14;
constexpr int LabelWidth = 90;
constexpr int ButtonWidth = 100;

QString messageText(const QString& key)
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    // With no base class the key itself is shown, rather than nothing.
    return base ? base->Lan().MessageText(key) : key;
}

} // namespace

TFrmPrint::TFrmPrint(sizing::TPrintPara para, QWidget* parent) : TFrmShell(parent), m_para(std::move(para))
{
    setObjectName("FrmPrint");
    setModal(true);
    resize(ClientWidth + 2 * SideWidth, ClientHeight + TopHeight + BottomHeight);
    LayoutFrame();
    m_title->setObjectName("LabTitle");
    SetTitle("Print");

    QWidget* client = Client();
    // Fields start right of the labels, 14 + 90 + 6 = 110 from the client's left edge, and fill
    // the width up to the right margin.
    const int fieldLeft = Margin + LabelWidth + 6;
    const int fieldWidth = client->width() - fieldLeft - Margin;
    int y = Margin;
    // Puts a label at the current row without moving down. The field made after it advances y, so
    // a label must be made before its field.
    const auto label = [&](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), client);
        l->setObjectName(name);
        l->setGeometry(Margin, y, LabelWidth, 24);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    const auto line = [&](const char* name) {
        auto* e = new QLineEdit(client);
        e->setObjectName(name);
        e->setGeometry(fieldLeft, y, fieldWidth, 24);
        y += 32;
        return e;
    };
    m_lblCaption = label("LblCaption", "Title");
    m_edtCaption = line("EdtCaption");
    m_lblUser = label("LblUser", "User");
    m_edtUser = line("EdtUser");
    m_lblDate = label("LblDate", "Date");
    m_dtpDate = new QDateEdit(client);
    m_dtpDate->setObjectName("DtpDate");
    m_dtpDate->setCalendarPopup(true);
    m_dtpDate->setDisplayFormat("yyyy-MM-dd");
    m_dtpDate->setGeometry(fieldLeft, y, 140, 24);
    y += 32;
    m_lblRemarks = label("LblRemarks", "Remarks");
    m_memRemarks = new QPlainTextEdit(client);
    m_memRemarks->setObjectName("MemRemarks");
    m_memRemarks->setGeometry(fieldLeft, y, fieldWidth, 110);
    // setPlainText below fires textChanged again, but the text is then within the limit and the
    // handler returns at once.
    connect(m_memRemarks, &QPlainTextEdit::textChanged, this, [this] {
        // At most RemarksLength characters: what is typed or pasted beyond is dropped.
        const QString text = m_memRemarks->toPlainText();
        if (text.size() <= RemarksLength) return;
        QTextCursor cursor = m_memRemarks->textCursor();
        // The cursor keeps its place unless it lay past the cut; in that case it goes to the end
        // of the kept text.
        const int at = std::min<int>(cursor.position(), RemarksLength);
        m_memRemarks->setPlainText(text.left(RemarksLength));
        cursor.setPosition(at);
        m_memRemarks->setTextCursor(cursor);
    });
    // 110 for the remarks box plus a 12-pixel gap.
    y += 122;

    // Kept so PlaceButtons can lay the buttons out again after translation changes their text.
    m_buttonTop = y;
    const auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), client);
        b->setObjectName(name);
        // Not auto-default, so pressing Enter in a line edit does not press a button.
        b->setAutoDefault(false);
        return b;
    };
    m_btnPreview = button("BtnPreview", "Preview");
    m_btnPrint = button("BtnPrint", "Print");
    m_btnSetup = button("BtnSetup", "Printer setup");
    m_btnPdf = button("BtnPdf", "PDF");
    m_btnHtml = button("BtnHtml", "HTML");
    m_btnClose = button("BtnClose", "Close");
    connect(m_btnPreview, &QPushButton::clicked, this, &TFrmPrint::BtnPreviewClick);
    connect(m_btnPrint, &QPushButton::clicked, this, &TFrmPrint::BtnPrintClick);
    connect(m_btnSetup, &QPushButton::clicked, this, &TFrmPrint::BtnSetupClick);
    connect(m_btnPdf, &QPushButton::clicked, this, &TFrmPrint::BtnPdfClick);
    connect(m_btnHtml, &QPushButton::clicked, this, &TFrmPrint::BtnHtmlClick);
    // Close rejects the dialog, and done then releases the parameters.
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);

    m_labHint = new QLabel(client);
    m_labHint->setObjectName("labHint");
    // The hint line fills the client's bottom 20 pixels, where ShowHint puts a control's tooltip.
    m_labHint->setGeometry(0, client->height() - 20, client->width(), 20);
    m_labHint->setContentsMargins(Margin, 0, Margin, 0);

    // Translated before the buttons are placed, since their widths come from the translated text.
    Translate();
    // Showing: today, empty inputs, the caption field first.
    m_dtpDate->setDate(QDate::currentDate());
    m_edtCaption->setFocus(Qt::OtherFocusReason);
    CentreOnWidget(this, parent);
}

TFrmPrint::~TFrmPrint()
{
    Release();
}

void TFrmPrint::ShowHint(QWidget* control)
{
    // Ignores null and the hint label itself, whose own tooltip would otherwise replace the hint.
    if (control && control != m_labHint) m_labHint->setText(control->toolTip());
}

void TFrmPrint::Translate()
{
    QPointer<TFrmPrint> self = this;
    // The handler holds a QPointer, so a hint that arrives after the dialog is gone does nothing.
    const HintHandler handler = [self](QWidget* control) {
        if (self) self->ShowHint(control);
    };
    (void)TranslateForm(this, handler);
    // The title label was translated in place, and SetTitle applies its new text to the frame.
    SetTitle(m_title->text());
    TranslateCloseButton();
    PlaceButtons();
}

void TFrmPrint::PlaceButtons()
{
    QPushButton* const columns[3][2] = {
        {m_btnPreview, m_btnPdf}, {m_btnPrint, m_btnHtml}, {m_btnSetup, m_btnClose}};
    int right = Client()->width() - Margin;
    // Columns are placed right to left from the right margin, each as wide as its widest button
    // and at least 100. With a 460-wide client and 100-wide buttons, the rightmost column starts
    // at 346 and the next one ends at 340.
    for (int c = 2; c >= 0; --c) {
        int width = ButtonWidth;
        for (const QPushButton* b : columns[c])
            width = std::max(width, b->sizeHint().width());
        for (int row = 0; row < 2; ++row)
            columns[c][row]->setGeometry(right - width, m_buttonTop + row * 34, width, 28);
        right -= width + 6;
    }
}

void TFrmPrint::SetInputs(const QString& caption, const QString& user, const QString& remarks)
{
    m_edtCaption->setText(caption);
    m_edtUser->setText(user);
    m_memRemarks->setPlainText(remarks);
}

sizing::TPrintPara TFrmPrint::Collect()
{
    // Collect also updates m_para itself, so the inputs are kept after the call.
    m_para.Caption = m_edtCaption->text().trimmed();
    m_para.User = m_edtUser->text().trimmed();
    m_para.Date = m_dtpDate->date().toString("yyyy-MM-dd");
    // The remarks field breaks lines with LF; the report's lines end in CR LF.
    QString remarks = m_memRemarks->toPlainText().trimmed();
    // LF is normalized first so existing CR LF pairs are not doubled: a CR LF b LF c becomes a LF
    // b LF c, then a CR LF b CR LF c.
    remarks.replace("\r\n", "\n").replace('\n', "\r\n");
    m_para.Remarks = sizing::WrapRemarks(remarks);
    // The translated labels go along with the values, so the report uses the dialog's language.
    m_para.CaptionLabel = m_lblCaption->text();
    m_para.UserLabel = m_lblUser->text();
    m_para.DateLabel = m_lblDate->text();
    m_para.RemarksLabel = m_lblRemarks->text();
    return m_para;
}

sizing::TReportPage TFrmPrint::Page()
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    // Without a base class the report is laid out with an empty version.
    return sizing::LayoutReport(Collect(), base ? base->Version : QString());
}

void TFrmPrint::ShowFailure(const QString& reason)
{
    ShowMessageBox(reason, messageText("INFORMATION"), mkWarning, true, 1, sizing::DialogButtonCaptions(),
                   mbOK, this);
}

void TFrmPrint::BtnPreviewClick()
{
    QString why;
    TOutputModule* output = OutputModule(&why);
    // When the output module is unavailable, the reason it gives is shown.
    if (!output) return ShowFailure(why);
    const TOutputResult r = output->Preview(ReportPages(Page()), this);
    // Cancellations are not shown; any other failure is.
    if (!r && !r.error().Cancelled) ShowFailure(r.error().Reason);
}

void TFrmPrint::BtnPrintClick()
{
    QString why;
    TOutputModule* output = OutputModule(&why);
    if (!output) return ShowFailure(why);
    const TOutputResult r = output->Print(ReportPages(Page()), this);
    if (!r && !r.error().Cancelled) ShowFailure(r.error().Reason);
}

void TFrmPrint::BtnSetupClick()
{
    QString why;
    TOutputModule* output = OutputModule(&why);
    if (!output) return ShowFailure(why);
    (void)Page();
    const TOutputResult r = output->PrinterSetup(this);
    if (!r && !r.error().Cancelled) ShowFailure(r.error().Reason);
}

bool TFrmPrint::ExportPdf(const QString& file)
{
    const render::TRenderResult r = render::WriteReportPdf(Page(), file);
    if (!r) ShowFailure(r.error());
    // True on success; a failure has already been shown.
    return r.has_value();
}

bool TFrmPrint::ExportHtml(const QString& folder, const QString& baseName)
{
    const render::TRenderResult r = render::WriteReportHtml(Page(), folder, baseName);
    if (!r) ShowFailure(r.error());
    return r.has_value();
}

void TFrmPrint::BtnPdfClick()
{
    // The title suggests the file name, without what a file name cannot hold.
    QString base = m_edtCaption->text().trimmed();
    // Path separators, colons and control characters become underscores, so a title of A/B: test
    // suggests A_B_ test.pdf.
    for (QChar& c : base)
        if (c == '/' || c == '\\' || c == ':' || c.category() == QChar::Other_Control) c = '_';
    // An empty title, or one that is only . or .., would give no usable file name.
    if (base.isEmpty() || base == "." || base == "..") base = QStringLiteral("report");
    QString file = QFileDialog::getSaveFileName(
        this, m_btnPdf->text(), QDir(sizing::DocumentsFolder()).filePath(base + ".pdf"), "PDF (*.pdf)");
    if (file.isEmpty()) return;
    // The extension is added when the user left it off.
    if (!file.endsWith(".pdf", Qt::CaseInsensitive)) file += ".pdf";
    ExportPdf(file);
}

void TFrmPrint::BtnHtmlClick()
{
    TfrmSetSavePath dialog(this);
    dialog.SetPath(sizing::DocumentsFolder());
    dialog.exec();
    if (!dialog.PathChosen()) return;
    const QString folder = QDir(QDir::fromNativeSeparators(dialog.Path())).filePath(dialog.Dir());
    // Only a successful HTML export closes the dialog; a PDF export leaves it open.
    if (ExportHtml(folder, dialog.FileName())) accept();
}

void TFrmPrint::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        // F1 opens this dialog's help page and is not passed on.
        ShowHelp(QStringLiteral("6-2.htm"));
        return;
    }
    TFrmShell::keyPressEvent(e);
}

void TFrmPrint::Release()
{
    // The chart file is removed only if it is named and still exists; m_para is cleared
    // afterwards.
    if (!m_para.ChartFile.isEmpty() && QFile::exists(m_para.ChartFile)) QFile::remove(m_para.ChartFile);
    m_para.Clear();
}

void TFrmPrint::done(int result)
{
    // Released before the base closes the dialog, so the chart file is removed whichever way the
    // dialog closes.
    Release();
    TFrmShell::done(result);
}

} // namespace gui
