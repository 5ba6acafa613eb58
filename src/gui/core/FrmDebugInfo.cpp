/*
 * A dialog that lists diagnostic lines in a read-only monospaced text box, with one button that
 * accepts. ShowLines replaces the text and then shows the dialog modally. When the program runs
 * without interaction, it writes each line to stderr and does not open the dialog.
 */
#include "gui/core/FrmDebugInfo.h"

#include "gui/core/AppServices.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

namespace gui {

TFrmDebugInfo::TFrmDebugInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName("FrmDebugInfo");
    setWindowTitle("For KRV check info(Temp)");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* lay = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName("Memo1");
    m_memo->setReadOnly(true);
    m_memo->setFont(QFont("DejaVu Sans Mono", 9));
    lay->addWidget(m_memo);
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("Button1");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(ok, 0, Qt::AlignRight);
    resize(560, 420);
}

void TFrmDebugInfo::ShowLines(const QStringList& lines)
{
    m_memo->clear();
    m_memo->setPlainText(lines.join('\n'));
    // The memo is filled even without interaction, so the lines can still be read through memo().
    if (IsNonInteractive()) {
        for (const QString& l : lines) std::fprintf(stderr, "%s\n", qPrintable(l));
        return;
    }
    exec();
}

} // namespace gui
