#pragma once

#include "gui/core/FrmShell.h"
#include "gui/settings/ProxyPassword.h"
#include "sizing/update/UrlInfo.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gui {

// Whether the update connection goes through a proxy, which one and with which
// login. The opener sets the record and the settings file before showing it and
// reads the record back when Accepted(). OK stores the proxy settings in the
// settings file (which keeps the time stamps it had when the program started)
// and the password in the credential store: never in the file.
class TFrmSetProxy : public TFrmShell {
    Q_OBJECT
  public:
    TFrmSetProxy(TProxyPasswordStore& passwords, QWidget* parent = nullptr);

    void SetUrlInfo(const sizing::TUrlInfo& info) { m_info = info; }
    const sizing::TUrlInfo& UrlInfo() const { return m_info; }
    // The settings file and the modification time it keeps ("" leaves the time alone).
    void SetSettingsFile(const QString& iniPath, const QString& keptTime);
    bool Accepted() const { return m_accepted; }
    // Why the dialog comes up (the connection's error), shown above the buttons; "" for none.
    void SetReason(const QString& reason) { m_reason = reason; }

    void btnOkClick();
    void btnCancelClick();
    // Enables the fields the two check boxes allow.
    void EnableFields();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void Translate();
    // Widens the window and the caption column where the language's captions need
    // more room than the design gives them, and places the controls again.
    void FitToCaptions();
    void ShowHint(QWidget* control);
    void ShowStoreNote();
    void Finish(TProxyPasswordStore::TKept kept);

    TProxyPasswordStore& m_passwords;
    sizing::TUrlInfo m_info;
    QString m_iniPath;
    QString m_keptTime;
    QString m_reason;
    QString m_storeNote;
    bool m_accepted = false;
    bool m_saving = false;

    QGroupBox* m_gboxProxy = nullptr;
    QCheckBox* m_cboxUseProxy = nullptr;
    QLabel* m_lblProxyAddress = nullptr;
    QLineEdit* m_edtProxyAddress = nullptr;
    QLabel* m_lblProxyPort = nullptr;
    QLineEdit* m_edtProxyPort = nullptr;
    QCheckBox* m_cboxProxyLogin = nullptr;
    QLabel* m_lblUseName = nullptr;
    QLineEdit* m_edtUseName = nullptr;
    QLabel* m_lblUsePassword = nullptr;
    QLineEdit* m_edtUsePassword = nullptr;
    QLabel* m_lblStoreNote = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QLabel* m_labHint = nullptr;
};

} // namespace gui
