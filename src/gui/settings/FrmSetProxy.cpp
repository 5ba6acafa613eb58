/*
 * A modal dialog that edits the proxy part of a TUrlInfo record: whether a proxy is used, its
 * address and port, and an optional user name and password. The constructor places the controls at
 * fixed pixel positions, then Translate swaps in the language's captions and FitToCaptions widens
 * the layout if they need more room. Each showEvent copies the record into the fields and, when a
 * user name has no password, asks TProxyPasswordStore for it asynchronously. OK writes every field
 * except the password to the settings file's HTTPURL section, then hands the password to the
 * store. The dialog closes only in Finish, once the store reports back; m_saving blocks OK and
 * Cancel until then.
 */
#include "gui/settings/FrmSetProxy.h"

#include "gui/core/AppServices.h"
#include "gui/core/TranslateForm.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/IniFile.h"
#include "sizing/core/SystemSettings.h"
#include "sizing/locale/MessageKeys.h"
#include "sizing/locale/XMLLan.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace gui {

namespace {

// Design sizes in pixels. The client area starts at 360 by 330; FitToCaptions may widen it but
// never narrows it.
constexpr int ClientWidth = 360;
constexpr int ClientHeight = 330;
constexpr int Margin = 12;
constexpr int LabelWidth = 110;
constexpr int MinFieldWidth = 180;
// INI section that holds every key btnOkClick writes or deletes.
constexpr char Section[] = "HTTPURL";

// With no base object the key itself comes back, so a message box still shows some text.
QString messageText(const QString& key)
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    return base ? base->Lan().MessageText(key) : key;
}

} // namespace

TFrmSetProxy::TFrmSetProxy(TProxyPasswordStore& passwords, QWidget* parent)
    : TFrmShell(parent), m_passwords(passwords)
{
    setObjectName("FrmSetProxy");
    setModal(true);
    // Client() is measured just below, so the frame is laid out right after the resize.
    resize(ClientWidth + 2 * SideWidth, ClientHeight + TopHeight + BottomHeight);
    LayoutFrame();
    m_title->setObjectName("LabTitle");
    SetTitle("Proxy settings");

    QWidget* client = Client();
    m_gboxProxy = new QGroupBox("Proxy server", client);
    m_gboxProxy->setObjectName("gboxProxy");
    // The height 196 is provisional: once every row is placed, setFixedHeight replaces it with the
    // height the rows actually used.
    m_gboxProxy->setGeometry(Margin, Margin, client->width() - 2 * Margin, 196);

    const int fieldLeft = Margin + LabelWidth;
    const int fieldWidth = m_gboxProxy->width() - fieldLeft - Margin;
    // y starts below the group box title. Each check box advances it by 28 and each row by 30: 24,
    // 52, 82, 112, 140, 170, ending at 200.
    int y = 24;
    // The lambda captures y by reference, so successive calls stack their rows. Labels are
    // indented 18 px so they sit under the check box text.
    auto row = [&](QLabel*& label, QLineEdit*& edit, const char* labelName, const char* caption,
                   const char* editName) {
        label = new QLabel(caption, m_gboxProxy);
        label->setObjectName(labelName);
        label->setGeometry(Margin + 18, y, LabelWidth - 18, 24);
        edit = new QLineEdit(m_gboxProxy);
        edit->setObjectName(editName);
        edit->setGeometry(fieldLeft, y, fieldWidth, 24);
        y += 30;
    };
    m_cboxUseProxy = new QCheckBox("Use a proxy server", m_gboxProxy);
    m_cboxUseProxy->setObjectName("cboxUseProxy");
    m_cboxUseProxy->setGeometry(Margin, y, m_gboxProxy->width() - 2 * Margin, 22);
    y += 28;
    row(m_lblProxyAddress, m_edtProxyAddress, "lblProxyAddress", "Address", "edtProxyAddress");
    row(m_lblProxyPort, m_edtProxyPort, "lblProxyPort", "Port", "edtProxyPort");
    m_cboxProxyLogin = new QCheckBox("The proxy needs a login", m_gboxProxy);
    m_cboxProxyLogin->setObjectName("cboxProxyLogin");
    m_cboxProxyLogin->setGeometry(Margin, y, m_gboxProxy->width() - 2 * Margin, 22);
    y += 28;
    row(m_lblUseName, m_edtUseName, "lblUseName", "User name", "edtUseName");
    row(m_lblUsePassword, m_edtUsePassword, "lblUsePassword", "Password", "edtUsePassword");
    m_edtUsePassword->setEchoMode(QLineEdit::Password);
    // With the trace above, 200 + 4 gives a fixed height of 204.
    m_gboxProxy->setFixedHeight(y + 4);

    // The note sits 6 px below the group box and stays hidden until ShowStoreNote has a line to
    // show. Translate saves its translated text into m_storeNote first.
    m_lblStoreNote = new QLabel(client);
    m_lblStoreNote->setObjectName("lblStoreNote");
    m_lblStoreNote->setText("No credential store answers: the password is kept only until VOXA ends.");
    m_lblStoreNote->setWordWrap(true);
    m_lblStoreNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblStoreNote->setGeometry(Margin, m_gboxProxy->geometry().bottom() + 6, client->width() - 2 * Margin,
                                64);
    m_lblStoreNote->hide();

    m_btnOk = new QPushButton("OK", client);
    m_btnOk->setObjectName("btnOk");
    m_btnCancel = new QPushButton("Cancel", client);
    m_btnCancel->setObjectName("btnCancel");
    // The buttons sit 8 px above the 20 px hint line at the bottom of the client area.
    const int buttonsY = client->height() - 20 - 8 - 28;
    m_btnCancel->setGeometry(client->width() - Margin - 90, buttonsY, 90, 28);
    m_btnOk->setGeometry(client->width() - Margin - 190, buttonsY, 90, 28);
    m_btnOk->setDefault(true);

    m_labHint = new QLabel(client);
    m_labHint->setObjectName("LabHint");
    m_labHint->setGeometry(0, client->height() - 20, client->width(), 20);
    m_labHint->setContentsMargins(Margin, 0, Margin, 0);

    // clicked is used, not toggled, so setChecked in showEvent fires nothing; showEvent calls
    // EnableFields itself.
    connect(m_cboxUseProxy, &QCheckBox::clicked, this, &TFrmSetProxy::EnableFields);
    connect(m_cboxProxyLogin, &QCheckBox::clicked, this, &TFrmSetProxy::EnableFields);
    connect(m_btnOk, &QPushButton::clicked, this, &TFrmSetProxy::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TFrmSetProxy::btnCancelClick);

    // Translate runs after every control exists, because FitToCaptions reads and moves all of
    // them.
    Translate();
    CentreOnWidget(this, parent);
}

// Only stored here; btnOkClick uses them. An empty iniPath skips writing the file altogether.
void TFrmSetProxy::SetSettingsFile(const QString& iniPath, const QString& keptTime)
{
    m_iniPath = iniPath;
    m_keptTime = keptTime;
}

void TFrmSetProxy::Translate()
{
    // The handler may outlive the form, so it holds a QPointer and does nothing once the form is
    // gone.
    QPointer<TFrmSetProxy> self = this;
    const HintHandler handler = [self](QWidget* control) {
        if (self) self->ShowHint(control);
    };
    (void)TranslateForm(this, handler);
    SetTitle(m_title->text());
    TranslateCloseButton();
    // This must be read before ShowStoreNote first overwrites the label with its joined lines;
    // after that the label no longer holds the plain note.
    m_storeNote = m_lblStoreNote->text();
    FitToCaptions();
}

// The caption column is at least the design's 92 px. Example: a 130 px label makes the field
// layout need 12+18+130+4+180+12 = 356, so grow = 356 + 24 - 360 = 20 and the window widens by 20.
void TFrmSetProxy::FitToCaptions()
{
    int labelWidth = LabelWidth - 18;
    for (const QLabel* l : {m_lblProxyAddress, m_lblProxyPort, m_lblUseName, m_lblUsePassword})
        labelWidth = std::max(labelWidth, l->sizeHint().width());
    const int checkWidth = std::max(m_cboxUseProxy->sizeHint().width(), m_cboxProxyLogin->sizeHint().width());
    const int boxWidth = std::max({ClientWidth - 2 * Margin, checkWidth + 2 * Margin,
                                   Margin + 18 + labelWidth + 4 + MinFieldWidth + Margin});
    const int grow = boxWidth + 2 * Margin - Client()->width();
    // The window only ever grows, and its height stays the same.
    if (grow > 0) {
        resize(width() + grow, height());
        LayoutFrame();
    }
    QWidget* client = Client();
    // Controls keep their y and height; only their x and width change to fit the new column and
    // client width.
    m_gboxProxy->setGeometry(Margin, Margin, client->width() - 2 * Margin, m_gboxProxy->height());
    const int fieldLeft = Margin + 18 + labelWidth + 4;
    const int fieldWidth = m_gboxProxy->width() - fieldLeft - Margin;
    for (QLabel* l : {m_lblProxyAddress, m_lblProxyPort, m_lblUseName, m_lblUsePassword})
        l->setGeometry(Margin + 18, l->y(), labelWidth, l->height());
    for (QLineEdit* e : {m_edtProxyAddress, m_edtProxyPort, m_edtUseName, m_edtUsePassword})
        e->setGeometry(fieldLeft, e->y(), fieldWidth, e->height());
    for (QCheckBox* c : {m_cboxUseProxy, m_cboxProxyLogin})
        c->setGeometry(Margin, c->y(), m_gboxProxy->width() - 2 * Margin, c->height());
    m_lblStoreNote->setGeometry(Margin, m_lblStoreNote->y(), client->width() - 2 * Margin,
                                m_lblStoreNote->height());
    m_btnCancel->move(client->width() - Margin - 90, m_btnCancel->y());
    m_btnOk->move(client->width() - Margin - 190, m_btnOk->y());
    m_labHint->setGeometry(0, m_labHint->y(), client->width(), m_labHint->height());
}

void TFrmSetProxy::ShowHint(QWidget* control)
{
    // The hint label shows the tooltip of the control being hinted; hovering the hint label itself
    // leaves its text alone.
    if (control && control != m_labHint) m_labHint->setText(control->toolTip());
}

void TFrmSetProxy::showEvent(QShowEvent* e)
{
    // Both flags are reset on every show, because the same dialog object can be shown again, as
    // TFrmUpdate does with its m_proxy.
    m_accepted = false;
    m_saving = false;
    m_edtProxyAddress->setText(m_info.ProxyAddress);
    m_edtProxyPort->setText(m_info.ProxyPort);
    m_edtUseName->setText(m_info.UserName);
    m_edtUsePassword->setText(m_info.UserPassword);
    m_cboxProxyLogin->setChecked(m_info.UserLogin);
    m_cboxUseProxy->setChecked(m_info.UseProxy);
    // setChecked emits no clicked, so the enabled states are set here to match the restored boxes.
    EnableFields();
    ShowStoreNote();
    // Asking the store for the password also tells whether one answers.
    if (m_info.UserPassword.isEmpty() && !m_info.UserName.isEmpty()) {
        // The store answers later. The reply fills the field only if it is still empty and the
        // user has not typed in it, since isModified is set only by user edits.
        QPointer<TFrmSetProxy> self(this);
        m_passwords.Read(TProxyPasswordStore::Account(m_info.ProxyAddress, m_info.ProxyPort, m_info.UserName),
                         [self](const QString& password) {
                             if (!self) return;
                             if (self->m_edtUsePassword->text().isEmpty() &&
                                 !self->m_edtUsePassword->isModified())
                                 self->m_edtUsePassword->setText(password);
                             // The note is refreshed because the store's reply can change what
                             // StoreAnswers reports.
                             self->ShowStoreNote();
                         });
    }
    TFrmShell::showEvent(e);
}

void TFrmSetProxy::ShowStoreNote()
{
    // The reason comes first and the store note second, on separate lines. With neither, the label
    // hides.
    QStringList lines;
    if (!m_reason.isEmpty()) lines << m_reason;
    if (!m_passwords.StoreAnswers()) lines << m_storeNote;
    m_lblStoreNote->setText(lines.join(QLatin1Char('\n')));
    m_lblStoreNote->setVisible(!lines.isEmpty());
}

void TFrmSetProxy::EnableFields()
{
    const bool proxy = m_cboxUseProxy->isChecked();
    // The login fields need both boxes checked, while the login check box itself depends only on
    // the proxy box.
    const bool login = proxy && m_cboxProxyLogin->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_lblProxyAddress), static_cast<QWidget*>(m_edtProxyAddress),
                       static_cast<QWidget*>(m_lblProxyPort), static_cast<QWidget*>(m_edtProxyPort),
                       static_cast<QWidget*>(m_cboxProxyLogin)})
        w->setEnabled(proxy);
    for (QWidget* w : {static_cast<QWidget*>(m_lblUseName), static_cast<QWidget*>(m_edtUseName),
                       static_cast<QWidget*>(m_lblUsePassword), static_cast<QWidget*>(m_edtUsePassword)})
        w->setEnabled(login);
}

void TFrmSetProxy::btnOkClick()
{
    // A second click while the store write is pending does nothing.
    if (m_saving) return;
    // The wait cursor is undone either in the write-failure branch below or in Finish.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Disabled fields keep their texts and count as they are.
    m_info.ProxyAddress = m_edtProxyAddress->text();
    m_info.ProxyPort = m_edtProxyPort->text();
    m_info.UserName = m_edtUseName->text();
    m_info.UserPassword = m_edtUsePassword->text();
    m_info.UseProxy = m_cboxUseProxy->isChecked();
    m_info.UserLogin = m_cboxProxyLogin->isChecked();

    bool written = true;
    if (!m_iniPath.isEmpty()) {
        sizing::IniFile ini(m_iniPath);
        // The && chain stops at the first failed write, so later keys are not written and the
        // dialog stays open with a warning.
        written = ini.WriteInteger(Section, "UseProxy", m_info.UseProxy ? 1 : 0) &&
                  ini.WriteString(Section, "ProxyAddress", m_info.ProxyAddress) &&
                  ini.WriteString(Section, "ProxyPort", m_info.ProxyPort) &&
                  ini.WriteInteger(Section, "UserLogin", m_info.UserLogin ? 1 : 0) &&
                  ini.WriteString(Section, "UserName", m_info.UserName) &&
                  // An older file's plain password goes: the store keeps it now.
                  ini.DeleteKey(Section, "UserPassword");
        // The file's time stamp is put back after the writes, and this happens even if one of them
        // failed.
        if (!m_keptTime.isEmpty()) sizing::RestoreSettingsFileTime(m_iniPath, m_keptTime);
    }
    if (!written) {
        QApplication::restoreOverrideCursor();
        ShowMessageBox(messageText("MSGPROXYWRITE"), messageText("MSG001"), mkWarning, true, 1,
                       sizing::DialogButtonCaptions(), mbOK, this);
        return;
    }
    m_saving = true;
    m_btnOk->setEnabled(false);
    QPointer<TFrmSetProxy> self(this);
    // With the login box off, an empty password is handed to the store. The callback checks the
    // QPointer because the store may answer after the dialog is gone.
    m_passwords.Write(TProxyPasswordStore::Account(m_info.ProxyAddress, m_info.ProxyPort, m_info.UserName),
                      m_info.UserLogin ? m_info.UserPassword : QString(),
                      [self](TProxyPasswordStore::TKept kept) {
                          if (self) self->Finish(kept);
                      });
}

void TFrmSetProxy::Finish(TProxyPasswordStore::TKept kept)
{
    // This undoes the wait cursor set in btnOkClick.
    QApplication::restoreOverrideCursor();
    m_saving = false;
    m_btnOk->setEnabled(true);
    ShowStoreNote();
    // The message appears only when the store kept the password for this run alone and there was a
    // password to keep.
    if (kept == TProxyPasswordStore::TKept::ThisRunOnly && m_info.UserLogin && !m_info.UserPassword.isEmpty())
        ShowMessageBox(messageText("MSGPROXYSESSION"), messageText("MSG001"), mkInformation, true, 1,
                       sizing::DialogButtonCaptions(), mbOK, this);
    m_accepted = true;
    accept();
}

void TFrmSetProxy::btnCancelClick()
{
    // Ignored while the store write is pending, so the store's callback still leads to Finish.
    if (m_saving) return;
    m_accepted = false;
    reject();
}

} // namespace gui
