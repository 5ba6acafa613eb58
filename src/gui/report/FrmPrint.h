#pragma once

#include "gui/core/FrmShell.h"
#include "sizing/report/PrintPara.h"
#include "sizing/report/ReportPage.h"

#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gui {

// The print dialog of a result: the engineer adds a caption, a user name, a
// date and remarks to the page's report record, then previews, prints, sets
// up the printer or exports the one-page report as PDF or HTML. The dialog
// owns the record until it closes; closing empties it and removes the chart
// picture made for it.
class TFrmPrint : public TFrmShell {
    Q_OBJECT
  public:
    enum { RemarksLength = 300 };

    TFrmPrint(sizing::TPrintPara para, QWidget* parent = nullptr);
    ~TFrmPrint() override;

    // The record with the dialog's inputs, as every output fills the report.
    sizing::TPrintPara Collect();
    // The page every output shows.
    sizing::TReportPage Page();
    const sizing::TPrintPara& Para() const { return m_para; }

    void SetInputs(const QString& caption, const QString& user, const QString& remarks);

    void BtnPreviewClick();
    void BtnPrintClick();
    void BtnSetupClick();
    // Export to file (no dialog; the buttons ask for the file first).
    bool ExportPdf(const QString& file);
    bool ExportHtml(const QString& folder, const QString& baseName);
    void BtnPdfClick();
    void BtnHtmlClick();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int result) override;

  private:
    void Translate();
    // The six buttons in two rows of three, right-aligned; a column is as wide as
    // its widest caption needs (at least the design width).
    void PlaceButtons();
    void ShowHint(QWidget* control);
    void ShowFailure(const QString& reason);
    void Release();

    sizing::TPrintPara m_para;
    QLabel* m_lblCaption = nullptr;
    QLineEdit* m_edtCaption = nullptr;
    QLabel* m_lblUser = nullptr;
    QLineEdit* m_edtUser = nullptr;
    QLabel* m_lblDate = nullptr;
    QDateEdit* m_dtpDate = nullptr;
    QLabel* m_lblRemarks = nullptr;
    QPlainTextEdit* m_memRemarks = nullptr;
    QPushButton* m_btnPreview = nullptr;
    QPushButton* m_btnPrint = nullptr;
    QPushButton* m_btnSetup = nullptr;
    QPushButton* m_btnPdf = nullptr;
    QPushButton* m_btnHtml = nullptr;
    QPushButton* m_btnClose = nullptr;
    int m_buttonTop = 0;
    QLabel* m_labHint = nullptr;
};

} // namespace gui
