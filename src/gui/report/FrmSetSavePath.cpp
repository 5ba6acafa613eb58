/*
 * Runs the modal dialog that picks where an HTML report is written. A read-only path edit mirrors
 * the folder chosen in a folder-only tree, and two validated line edits take a new folder name and
 * a file name. OK checks these inputs in a fixed order, showing message boxes looked up by message
 * key, and sets the chosen flag and accepts only after every check and confirmation passes; Cancel
 * clears the flag and rejects. Captions, tooltips and the hint strip at the bottom come from
 * TranslateForm, which also routes control hints to the hint label.
 */
#include "gui/report/FrmSetSavePath.h"

#include "gui/core/AppServices.h"
#include "gui/core/TranslateForm.h"
#include "sizing/core/BaseClass.h"
#include "sizing/locale/MessageKeys.h"
#include "sizing/locale/XMLLan.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeView>

namespace gui {

namespace {

constexpr int ClientWidth = 332;
constexpr int ClientHeight = 363;
constexpr int Margin = 12;

// Falls back to the key itself when no base object exists, so a box still shows some text.
QString messageText(const QString& key)
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    return base ? base->Lan().MessageText(key) : key;
}

// Every box gets the translated "INFORMATION" title; callers that ask a question compare the
// returned button with mrYes.
int ask(const char* key, int kind, int buttons, QWidget* parent)
{
    return ShowMessageBox(messageText(key), messageText("INFORMATION"), kind, true, 1,
                          sizing::DialogButtonCaptions(), buttons, parent);
}

// A folder or file name of its own: no separator, no climbing out of the folder.
bool plainName(const QString& name)
{
    // For example "a/b", "x\y" and ".." fail here, while "report" and "a.b" go on to the
    // control-character check.
    if (name.contains('/') || name.contains('\\') || name == "." || name == "..") return false;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

} // namespace

TfrmSetSavePath::TfrmSetSavePath(QWidget* parent, const QString& root) : TFrmShell(parent)
{
    setObjectName("frmSetSavePath");
    setModal(true);
    // The frame sizes are added to the 332 by 363 client size, so the client area gets exactly
    // that size after LayoutFrame.
    resize(ClientWidth + 2 * SideWidth, ClientHeight + TopHeight + BottomHeight);
    LayoutFrame();
    m_title->setObjectName("LabTitle");
    SetTitle("HTML export");

    QWidget* client = Client();
    // Every full-width control spans the client minus a margin on each side; y then advances by
    // each control's height plus a gap.
    const int width = client->width() - 2 * Margin;
    int y = Margin;
    m_ediPath = new QLineEdit(client);
    m_ediPath->setObjectName("ediPath");
    m_ediPath->setReadOnly(true);
    m_ediPath->setGeometry(Margin, y, width, 24);
    y += 30;

    m_model = new QFileSystemModel(this);
    // Only folders are listed, without the "." and ".." entries, so the tree never offers a file.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // An empty root starts the tree at the home folder, and the root index keeps the view below
    // that folder.
    const QString top = root.isEmpty() ? QDir::homePath() : root;
    m_model->setRootPath(top);
    m_tvPath = new QTreeView(client);
    m_tvPath->setObjectName("tvPath");
    m_tvPath->setModel(m_model);
    m_tvPath->setRootIndex(m_model->index(top));
    // Column 0 is the name; the size, type and date columns are hidden.
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_tvPath->hideColumn(c);
    m_tvPath->header()->hide();
    m_tvPath->setGeometry(Margin, y, width, 180);
    y += 188;
    // Selecting a folder writes its full path, in native separators, into the read-only path edit
    // that OK later checks; an invalid index leaves the text alone.
    connect(m_tvPath->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    m_ediPath->setText(QDir::toNativeSeparators(m_model->filePath(current)));
            });
    // A right click chooses as well.
    m_tvPath->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tvPath, &QTreeView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = m_tvPath->indexAt(at);
        // Setting the current index raises currentChanged, so the path edit follows a right click
        // as well.
        if (index.isValid()) m_tvPath->setCurrentIndex(index);
    });

    // Separators never get into a name: the report stays in the chosen folder.
    auto* noSeparator = new QRegularExpressionValidator(QRegularExpression(R"([^\\/]*)"), this);
    m_label1 = new QLabel("Directory", client);
    m_label1->setObjectName("Label1");
    m_label1->setGeometry(Margin, y, 90, 24);
    m_ediDir = new QLineEdit(client);
    m_ediDir->setObjectName("ediDir");
    // The validator only blocks separators while typing; ".", ".." and control characters are
    // caught by plainName when OK is pressed.
    m_ediDir->setValidator(noSeparator);
    m_ediDir->setGeometry(Margin + 94, y, width - 94, 24);
    y += 30;
    m_label2 = new QLabel("FileName", client);
    m_label2->setObjectName("Label2");
    m_label2->setGeometry(Margin, y, 90, 24);
    m_ediFileName = new QLineEdit(client);
    m_ediFileName->setObjectName("ediFileName");
    m_ediFileName->setValidator(noSeparator);
    m_ediFileName->setGeometry(Margin + 94, y, width - 94, 24);
    y += 36;

    m_btnOk = new QPushButton("Ok", client);
    m_btnOk->setObjectName("btnOk");
    m_btnCancel = new QPushButton("Cancel", client);
    m_btnCancel->setObjectName("btnCancel");
    // Cancel sits at the right margin and OK 100 pixels to its left, which leaves a 10-pixel gap
    // between the two 90-wide buttons.
    m_btnCancel->setGeometry(client->width() - Margin - 90, y, 90, 28);
    m_btnOk->setGeometry(client->width() - Margin - 190, y, 90, 28);
    m_btnOk->setDefault(true);
    connect(m_btnOk, &QPushButton::clicked, this, &TfrmSetSavePath::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TfrmSetSavePath::btnCancelClick);

    m_labHint = new QLabel(client);
    m_labHint->setObjectName("LabHint");
    // The hint label fills a 20-pixel strip along the bottom edge of the client.
    m_labHint->setGeometry(0, client->height() - 20, client->width(), 20);
    m_labHint->setContentsMargins(Margin, 0, Margin, 0);

    Translate();
    CentreOnWidget(this, parent);
}

void TfrmSetSavePath::ShowHint(QWidget* control)
{
    // A null control or the hint label itself leaves the current hint in place.
    if (control && control != m_labHint) m_labHint->setText(control->toolTip());
}

void TfrmSetSavePath::Translate()
{
    // The guarded pointer turns null once the dialog is destroyed, so a hint that arrives later
    // does nothing.
    QPointer<TfrmSetSavePath> self = this;
    const HintHandler handler = [self](QWidget* control) {
        if (self) self->ShowHint(control);
    };
    (void)TranslateForm(this, handler);
    // The translated caption is passed back through SetTitle so it is applied the same way as the
    // constructor's title.
    SetTitle(m_title->text());
    TranslateCloseButton();
    // The name fields explain themselves with their labels' hints.
    m_ediDir->setToolTip(m_label1->toolTip());
    m_ediFileName->setToolTip(m_label2->toolTip());
}

QString TfrmSetSavePath::Path() const
{
    return m_ediPath->text();
}

QString TfrmSetSavePath::Dir() const
{
    return m_ediDir->text().trimmed();
}

QString TfrmSetSavePath::FileName() const
{
    return m_ediFileName->text().trimmed();
}

QString TfrmSetSavePath::ReportFile() const
{
    // Dir and FileName come trimmed; with Path "C:/out", Dir "rep" and FileName "r1" this gives
    // "C:/out/rep/r1.html".
    return QDir(QDir(Path()).filePath(Dir())).filePath(FileName() + ".html");
}

void TfrmSetSavePath::SetPath(const QString& path)
{
    // The path text is set even when the model has no index for it, so the edit can show a folder
    // that the tree does not select.
    const QModelIndex index = m_model->index(path);
    if (index.isValid()) m_tvPath->setCurrentIndex(index);
    m_ediPath->setText(QDir::toNativeSeparators(path));
}

void TfrmSetSavePath::btnOkClick()
{
    const QString path = QDir::fromNativeSeparators(m_ediPath->text().trimmed());
    // An empty path, or one that is not an existing folder, returns without a message and leaves
    // the dialog open.
    if (path.isEmpty() || !QFileInfo(path).isDir()) return;
    if (Dir().isEmpty()) {
        ask("MSG9001", mkWarning, mbOK, this);
        return;
    }
    if (!plainName(Dir())) {
        ask("MSGBADNAME", mkWarning, mbOK, this);
        m_ediDir->setFocus();
        return;
    }
    const QString folder = QDir(path).filePath(Dir());
    // An existing folder needs a Yes before it is reused, and any other answer returns; the file
    // name is checked only after that answer.
    if (QFileInfo(folder).isDir() && ask("MSG9002", mkConfirmation, mbYes | mbNo, this) != mrYes) return;
    if (FileName().isEmpty()) {
        ask("INFILENAME", mkWarning, mbOK, this);
        return;
    }
    if (!plainName(FileName())) {
        ask("MSGBADNAME", mkWarning, mbOK, this);
        m_ediFileName->setFocus();
        return;
    }
    // An existing report file needs a Yes before it is overwritten; any other answer keeps the
    // dialog open.
    if (QFileInfo::exists(QDir(folder).filePath(FileName() + ".html")) &&
        ask("FILEOVER", mkConfirmation, mbYes | mbNo, this) != mrYes)
        return;
    // A drive root keeps no trailing separator.
    QString chosen = m_ediPath->text().trimmed();
    // For example "D:\out\" becomes "D:\out"; a lone "/" has length 1 and stays as it is.
    if (chosen.size() > 1 && (chosen.endsWith('\\') || chosen.endsWith('/'))) chosen.chop(1);
    m_ediPath->setText(chosen);
    // The flag is set before accept, so a caller that reads PathChosen after the dialog ends sees
    // it.
    m_pathChosen = true;
    accept();
}

void TfrmSetSavePath::btnCancelClick()
{
    m_pathChosen = false;
    reject();
}

} // namespace gui
