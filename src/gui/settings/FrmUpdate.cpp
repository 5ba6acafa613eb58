/*
 * A modal wizard that updates the files in an install folder from the URL in a TUrlInfo record. It
 * steps through welcome, folder, ready, copy, and then finish or cancel pages. SetStep maps each
 * step to a page of m_nbMain and to the state of the Back, Next and Cancel buttons; entering the
 * copy step schedules RunDownload. RunDownload gets a TUpdateSession from the factory and connects
 * its signals: compared starts the downloads, the per-file signals drive the bars and log, and
 * finished or failed end the run in OnFinished. fetchFailed opens TFrmSetProxy for other proxy
 * settings and restarts the session. m_running marks a run in progress and pairs with the busy
 * cursor, and m_cancelled asks that run to stop.
 */
#include "gui/settings/FrmUpdate.h"

#include "gui/core/AppServices.h"
#include "gui/core/FrmHelp.h"
#include "gui/core/Theme.h"
#include "gui/core/TranslateForm.h"
#include "gui/settings/FrmSetProxy.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/locale/MessageKeys.h"
#include "sizing/locale/XMLLan.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkInformation>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStorageInfo>
#include <QTableWidget>
#include <QTimer>

namespace gui {

namespace {

// Design sizes in pixels for the client area.
constexpr int ClientWidth = 520;
constexpr int ClientHeight = 340;
constexpr int Margin = 12;
constexpr char FormName[] = "FrmUpdate";

// Pages of nbMain in the order of the steps.
enum TPageIndex { PgWelcome, PgSelectPath, PgBeforeCopyFile, PgCopyFile, PgFinish, PgCancel };

// What the update must not write to: a folder on another computer.
bool onNetworkDrive(const QString& folder)
{
    // Matching is exact, on the lowercased type name; any file system type not in the list counts
    // as local.
    const QByteArray type = QStorageInfo(folder).fileSystemType().toLower();
    for (const char* remote : {"nfs", "nfs4", "cifs", "smbfs", "smb3", "sshfs", "fuse.sshfs", "9p", "afs"})
        if (type == remote) return true;
    return false;
}

bool disconnected()
{
    // Where the system cannot tell, the download itself will find out.
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::load(QNetworkInformation::Feature::Reachability))
        return false;
    // True only when the system positively reports Disconnected; unknown reachability lets the
    // download try.
    const QNetworkInformation* info = QNetworkInformation::instance();
    return info && info->reachability() == QNetworkInformation::Reachability::Disconnected;
}

QTableWidget* logGrid(QWidget* parent, const char* name)
{
    // There are five columns: a white marker, the file name, the size, a spacer and the date.
    // FillLog fills them in this order, and the last column stretches.
    auto* grid = new QTableWidget(0, 5, parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->setColumnWidth(0, 12);
    grid->setColumnWidth(1, 200);
    grid->setColumnWidth(2, 90);
    grid->setColumnWidth(3, 12);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace

TFrmUpdate::TFrmUpdate(TSessionFactory sessions, TProxyPasswordStore& passwords, const sizing::TUrlInfo& info,
                       const QString& settingsFile, const QString& keptTime, QWidget* parent)
    : TFrmShell(parent), m_sessions(std::move(sessions)), m_passwords(passwords), m_info(info),
      m_settingsFile(settingsFile), m_keptTime(keptTime)
{
    setObjectName(FormName);
    setModal(true);
    resize(ClientWidth + 2 * SideWidth, ClientHeight + TopHeight + BottomHeight);
    LayoutFrame();
    m_title->setObjectName("LabTitle");
    SetTitle("Update");

    QWidget* client = Client();
    const int width = client->width() - 2 * Margin;
    m_nbMain = new QStackedWidget(client);
    m_nbMain->setObjectName("nbMain");
    // The page stack leaves room below it for the 28 px buttons, the 20 px hint line and three
    // margins.
    m_nbMain->setGeometry(Margin, Margin, width, client->height() - 20 - 3 * Margin - 28);
    const int pageWidth = m_nbMain->width();

    // Each call appends a page, so the call order defines the TPageIndex values.
    auto page = [this](const char* name) {
        auto* p = new QWidget(m_nbMain);
        p->setObjectName(name);
        m_nbMain->addWidget(p);
        return p;
    };
    auto text = [](QWidget* parent, const char* name, const QString& caption, const QRect& at) {
        auto* l = new QLabel(caption, parent);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(at);
        KeepWrappedTextWhole(l);
        return l;
    };

    QWidget* welcome = page("Welcome");
    m_lbl1Welcome =
        text(welcome, "lbl1Welcome",
             "This wizard brings VOXA up to date from the update server: it downloads the files "
             "that are newer than the installed ones and puts them in place. Click Next to go on.",
             QRect(0, 0, pageWidth, 120));

    QWidget* selectPath = page("SelectPath");
    m_lbl3Folder =
        text(selectPath, "lbl3Folder", "VOXA is installed in this folder:", QRect(0, 0, pageWidth, 24));
    m_lbl4InstallFolder = text(selectPath, "lbl4InstallFolder", QString(), QRect(0, 30, pageWidth, 44));
    m_lbl4InstallFolder->setFrameShape(QFrame::StyledPanel);
    m_btnChangeFolder = new QPushButton("Change folder...", selectPath);
    m_btnChangeFolder->setObjectName("btnChangeFolder");
    m_btnChangeFolder->setGeometry(pageWidth - 140, 82, 140, 28);

    QWidget* before = page("BeforeCopyFile");
    m_lbl5Ready = text(before, "lbl5Ready",
                       "VOXA is ready to look for updates and download them. Close every other VOXA window, "
                       "then click Start.",
                       QRect(0, 0, pageWidth, 120));

    QWidget* copy = page("CopyFile");
    m_mem8Install = text(copy, "mem8Install", QString(), QRect(0, 0, pageWidth, 40));
    m_pbarMain = new QProgressBar(copy);
    m_pbarMain->setObjectName("pbarMain");
    m_pbarMain->setGeometry(0, 46, pageWidth, 20);
    m_pbarSecondary = new QProgressBar(copy);
    m_pbarSecondary->setObjectName("pbarSecondary");
    m_pbarSecondary->setGeometry(0, 72, pageWidth, 20);
    // Both detail buttons share one spot; ToggleCopyLog keeps exactly one of them visible.
    m_btnDetailed1 = new QPushButton("Details >>", copy);
    m_btnDetailed1->setObjectName("btnDetailed1");
    m_btnDetailed1->setGeometry(pageWidth - 110, 100, 110, 26);
    m_btnDetailed2 = new QPushButton("<< Details", copy);
    m_btnDetailed2->setObjectName("btnDetailed2");
    m_btnDetailed2->setGeometry(pageWidth - 110, 100, 110, 26);
    m_btnDetailed2->hide();
    m_sgCopyLog = logGrid(copy, "sgCopyLog");
    m_sgCopyLog->setGeometry(0, 132, pageWidth, m_nbMain->height() - 132);
    m_sgCopyLog->hide();

    QWidget* finish = page("Finish");
    m_lbl6Finish = text(finish, "lbl6Finish", "The update is complete.", QRect(0, 0, pageWidth, 24));
    m_lblLog = text(finish, "lblLog", QString(), QRect(0, 28, pageWidth, 22));
    m_sgLog = logGrid(finish, "sgLog");
    m_sgLog->setGeometry(0, 54, pageWidth, m_nbMain->height() - 54);

    QWidget* cancel = page("Cancel");
    m_lbl7Cancel = text(cancel, "lbl7Cancel",
                        "The update was not completed. The installed files are unchanged "
                        "except those listed as updated before it stopped.",
                        QRect(0, 0, pageWidth, 48));
    m_lbl7Reason = text(cancel, "lbl7Reason", QString(), QRect(0, 54, pageWidth, 100));
    m_lbl7Reason->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const int buttonsY = client->height() - 20 - Margin - 28;
    m_btnBack = new QPushButton("< Back", client);
    m_btnBack->setObjectName("btnBack");
    m_btnNext = new QPushButton("Next >", client);
    m_btnNext->setObjectName("btnNext");
    m_btnCancel = new QPushButton("Cancel", client);
    m_btnCancel->setObjectName("btnCancel");
    m_btnCancel->setGeometry(client->width() - Margin - 96, buttonsY, 96, 28);
    m_btnNext->setGeometry(client->width() - Margin - 2 * 96 - 8, buttonsY, 96, 28);
    m_btnBack->setGeometry(client->width() - Margin - 3 * 96 - 12, buttonsY, 96, 28);

    m_labHint = new QLabel(client);
    m_labHint->setObjectName("LabHint");
    m_labHint->setGeometry(0, client->height() - 20, client->width(), 20);
    m_labHint->setContentsMargins(Margin, 0, Margin, 0);

    // Fires once a second while a run is in progress to animate the status line.
    m_tm8Install = new QTimer(this);
    m_tm8Install->setObjectName("Tm8Install");
    m_tm8Install->setInterval(1000);
    connect(m_tm8Install, &QTimer::timeout, this, &TFrmUpdate::Animate);

    connect(m_btnNext, &QPushButton::clicked, this, &TFrmUpdate::btnNextClick);
    connect(m_btnBack, &QPushButton::clicked, this, &TFrmUpdate::btnBackClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TFrmUpdate::btnCancelClick);
    connect(m_btnChangeFolder, &QPushButton::clicked, this, &TFrmUpdate::btnChangeFolderClick);
    connect(m_btnDetailed1, &QPushButton::clicked, this, &TFrmUpdate::ToggleCopyLog);
    connect(m_btnDetailed2, &QPushButton::clicked, this, &TFrmUpdate::ToggleCopyLog);

    // Translate fills m_captions and m_hints, which SetStep reads, so it must run before the first
    // SetStep.
    Translate();
    m_installFolder = QDir::cleanPath(sizing::ProgramFolder());
    SetStep(StepWelcome);
    CentreOnWidget(this, parent);
}

TFrmUpdate::~TFrmUpdate()
{
    // RunDownload and OnFetchFailed set the busy cursor and OnFinished removes it. A form
    // destroyed mid-run removes it here so it does not stay behind.
    if (m_running) QApplication::restoreOverrideCursor();
}

void TFrmUpdate::Translate()
{
    QPointer<TFrmUpdate> self = this;
    const HintHandler handler = [self](QWidget* control) {
        if (self) self->ShowHint(control);
    };
    (void)TranslateForm(this, handler);
    SetTitle(m_title->text());
    TranslateCloseButton();
    // The three sets are indexed by TButtons::caption in SetStep: 0 for ordinary steps, 1 where
    // Next starts the run, 2 where it closes. Non-empty texts from the language file under
    // btnNext.Caption0..2 and Hint0..2 replace these defaults.
    const char* defaults[3][2] = {{"Next >", "Go on to the next step"},
                                  {"Start", "Look for updates and download them"},
                                  {"Close", "Close the wizard"}};
    for (int i = 0; i < 3; ++i) {
        const QString caption = Text(QStringLiteral("btnNext.Caption%1").arg(i));
        const QString hint = Text(QStringLiteral("btnNext.Hint%1").arg(i));
        m_captions[i] = caption.isEmpty() ? QString::fromUtf8(defaults[i][0]) : caption;
        m_hints[i] = hint.isEmpty() ? QString::fromUtf8(defaults[i][1]) : hint;
    }
}

QString TFrmUpdate::Text(const QString& key) const
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    // Unlike Ask, a missing base gives an empty string, not the key.
    return base ? base->Lan().FormText(QString::fromLatin1(FormName), key) : QString();
}

int TFrmUpdate::Ask(const QString& key, int kind, int buttons)
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    const QString text = base ? base->Lan().MessageText(key) : key;
    const QString caption =
        base ? base->Lan().MessageText(QStringLiteral("MSG001")) : QStringLiteral("MSG001");
    // Returns ShowMessageBox's result, which callers compare with mrYes.
    return ShowMessageBox(text, caption, kind, true, 1, sizing::DialogButtonCaptions(), buttons, this);
}

void TFrmUpdate::ShowHint(QWidget* control)
{
    if (control && control != m_labHint) m_labHint->setText(control->toolTip());
}

void TFrmUpdate::SetStep(int step)
{
    m_step = step;
    struct TButtons {
        int page;
        bool back, next, cancel;
        int caption; // of btnNext
    };
    TButtons b{};
    // Example: StepBeforeCopy shows page 2, enables all three buttons and gives Next caption set
    // 1. Any step not listed falls to the cancel page.
    switch (step) {
    case StepWelcome: b = {PgWelcome, false, true, true, 0}; break;
    case StepSelectPath: b = {PgSelectPath, true, true, true, 0}; break;
    case StepBeforeCopy: b = {PgBeforeCopyFile, true, true, true, 1}; break;
    case StepCopy: b = {PgCopyFile, false, false, true, 1}; break;
    case StepFinish: b = {PgFinish, false, true, false, 2}; break;
    default: b = {PgCancel, false, true, false, 2}; break;
    }
    m_nbMain->setCurrentIndex(b.page);
    m_btnBack->setEnabled(b.back);
    m_btnNext->setEnabled(b.next);
    m_btnCancel->setEnabled(b.cancel);
    m_btnNext->setText(m_captions[b.caption]);
    m_btnNext->setToolTip(m_hints[b.caption]);
    // The hint line follows the button under the mouse, whose text just changed.
    for (QPushButton* button : {m_btnBack, m_btnNext, m_btnCancel})
        if (button->underMouse()) ShowHint(button);

    if (step == StepSelectPath) {
        // Back and Next again forget a folder chosen before.
        m_installFolder = QDir::cleanPath(sizing::ProgramFolder());
        m_lbl4InstallFolder->setText(QDir::toNativeSeparators(m_installFolder));
        // Next is allowed only when a program folder is known.
        m_btnNext->setEnabled(!m_installFolder.isEmpty());
    }
    if (step == StepCancel) m_lbl7Reason->setText(m_failure);
    // The zero-delay shot lets the copy page show before the run begins, and RunDownload rechecks
    // the step when it fires.
    if (step == StepCopy) QTimer::singleShot(0, this, &TFrmUpdate::RunDownload);
}

void TFrmUpdate::btnNextClick()
{
    switch (m_step) {
    case StepFinish:
    // On these pages Next carries the close caption and ends the wizard.
    case StepCancel: accept(); return;
    case StepWelcome:
        // A package installation is updated by the system's package manager:
        // said before any folder is chosen or anything is fetched.
        if (sizing::InstalledByPackage()) {
            Ask(QStringLiteral("MSGUPDPACKAGE"), mkInformation, mbOK);
            reject();
            return;
        }
        SetStep(StepSelectPath);
        return;
    case StepSelectPath:
        if (CheckBeforeDownload()) SetStep(StepBeforeCopy);
        return;
    case StepBeforeCopy: SetStep(StepCopy); return;
    // During the copy step Next is disabled, so nothing is done.
    default: return;
    }
}

bool TFrmUpdate::CheckBeforeDownload()
{
    // The URL is trimmed and gets a trailing slash: " base " becomes "base/". The folder loses
    // trailing separators but keeps at least one character, so a bare "/" survives.
    m_info.Url = m_info.Url.trimmed();
    if (!m_info.Url.isEmpty() && !m_info.Url.endsWith('/')) m_info.Url += '/';
    while (m_installFolder.size() > 1 && (m_installFolder.endsWith('/') || m_installFolder.endsWith('\\')))
        m_installFolder.chop(1);
    // Checks run in this order; the first one that fails shows its message, and the wizard stays
    // on the folder step.
    if (onNetworkDrive(m_installFolder)) {
        Ask(QStringLiteral("MSG0064"), mkInformation, mbOK);
        return false;
    }
    // An installed program whose folder only an administrator may change.
    const QFileInfo folder(m_installFolder);
    if (!folder.isDir() || !folder.isWritable()) {
        Ask(QStringLiteral("MSGUPDNOWRITE"), mkInformation, mbOK);
        return false;
    }
    if (m_info.Url.isEmpty()) {
        Ask(QStringLiteral("MSG0063"), mkInformation, mbOK);
        return false;
    }
    if (disconnected()) {
        Ask(QStringLiteral("MSG0065"), mkInformation, mbOK);
        return false;
    }
    return true;
}

void TFrmUpdate::btnBackClick()
{
    // Only the folder and ready steps have a Back target.
    if (m_step == StepSelectPath)
        SetStep(StepWelcome);
    else if (m_step == StepBeforeCopy)
        SetStep(StepSelectPath);
}

void TFrmUpdate::btnCancelClick()
{
    // Escape and closeEvent call this directly, so the enabled state is checked here too.
    if (!m_btnCancel->isEnabled()) return;
    if (Ask(QStringLiteral("MSG0061"), mkConfirmation, mbYes | mbNo) != mrYes) return;
    // m_cancelled is set first so any session signal still on the way ends the run instead of
    // going on.
    m_cancelled = true;
    if (m_session && m_running) {
        // The run stops before its next piece and reports back; the page follows then.
        m_session->Cancel();
        return;
    }
    SetStep(StepCancel);
}

void TFrmUpdate::btnChangeFolderClick()
{
    // The chooser opens at the current folder. An empty result, from dismissing it, keeps that
    // folder.
    const QString chosen = QFileDialog::getExistingDirectory(this, m_btnChangeFolder->text(), m_installFolder,
                                                             QFileDialog::ShowDirsOnly);
    if (!chosen.isEmpty()) ChooseInstallFolder(chosen);
}

void TFrmUpdate::ChooseInstallFolder(const QString& folder)
{
    // Returning to the folder step later replaces this choice with the program folder again.
    m_installFolder = QDir::cleanPath(folder);
    m_lbl4InstallFolder->setText(QDir::toNativeSeparators(m_installFolder));
    m_btnNext->setEnabled(true);
}

void TFrmUpdate::ToggleCopyLog()
{
    // The log's current visibility decides the direction, so both buttons can share this one slot.
    const bool show = m_sgCopyLog->isHidden();
    m_sgCopyLog->setVisible(show);
    m_btnDetailed1->setVisible(!show);
    m_btnDetailed2->setVisible(show);
}

void TFrmUpdate::SetStatus(const QString& text)
{
    // The plain status is kept apart so Animate can add its moving suffix to it.
    m_status = text;
    m_mem8Install->setText(m_status + m_suffix);
}

void TFrmUpdate::Animate()
{
    // The suffix grows by two characters a second and clears on reaching 8, so it cycles through
    // zero to three arrows.
    m_suffix += QStringLiteral(" >");
    if (m_suffix.size() >= 8) m_suffix.clear();
    m_mem8Install->setText(m_status + m_suffix);
}

void TFrmUpdate::RunDownload()
{
    // This drops a stale single shot after the step has changed, as well as a second call during a
    // run.
    if (m_step != StepCopy || m_running) return;
    SetStatus(Text("UpdateDrtv01"));
    // The timer starts even if the connection check below fails; the page is then left for Cancel.
    m_tm8Install->start();
    if (disconnected()) {
        // Only Cancel works from here.
        Ask(QStringLiteral("MSG0065"), mkInformation, mbOK);
        return;
    }
    m_running = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // A 0..1 range holds the bar until OnCompared knows how many files there are.
    m_pbarMain->setRange(0, 1);
    m_pbarMain->setValue(0);
    m_pbarSecondary->setValue(0);
    m_filesDone = 0;
    SetStatus(Text("UpdateDrtv02"));
    m_session = m_sessions(m_installFolder);
    // With no session, Fail leaves m_failure empty and the cancel page shows no reason.
    if (!m_session) {
        Fail(QString());
        return;
    }
    connect(m_session.get(), &TUpdateSession::compared, this, &TFrmUpdate::OnCompared);
    connect(m_session.get(), &TUpdateSession::fetchFailed, this, &TFrmUpdate::OnFetchFailed);
    connect(m_session.get(), &TUpdateSession::failed, this, [this] { OnFinished(false); });
    connect(m_session.get(), &TUpdateSession::fileStarted, this,
            [this](int, const QString& name, qint64 size) {
                QString status = Text("UpdateDrtv04");
                if (!status.isEmpty() && !status.back().isSpace()) status += QLatin1Char(' ');
                SetStatus(status + name);
                // A file larger than INT_MAX is capped at INT_MAX here; the bytesReceived slot
                // then scales its progress into that range.
                m_pbarSecondary->setRange(0, int(std::min<qint64>(size, INT_MAX)));
                m_pbarSecondary->setValue(0);
            });
    connect(m_session.get(), &TUpdateSession::bytesReceived, this, [this](qint64 done, qint64 total) {
        // A bar counts in int: a file beyond that counts in proportion.
        if (total > INT_MAX) {
            // Example: done 1.5e9 of 3e9 becomes about 1073741823 of 2147483647, still half way.
            done = qint64(double(done) / double(total) * INT_MAX);
            total = INT_MAX;
        }
        // max with 1 avoids a 0..0 range, which QProgressBar draws as a busy indicator.
        if (m_pbarSecondary->maximum() != int(total))
            m_pbarSecondary->setRange(0, int(std::max<qint64>(total, 1)));
        m_pbarSecondary->setValue(int(std::min(done, total)));
    });
    connect(m_session.get(), &TUpdateSession::fileFinished, this, [this](int entry) {
        ++m_filesDone;
        m_pbarMain->setValue(m_filesDone);
        // The copy log is rebuilt through the finished entry after each file.
        FillLog(m_sgCopyLog, entry);
    });
    connect(m_session.get(), &TUpdateSession::finished, this, &TFrmUpdate::OnFinished);
    // A cancel that is already pending ends the run here, before the session starts.
    if (m_cancelled) {
        OnFinished(false);
        return;
    }
    // The session starts at once unless a proxy login is on and the record carries no password.
    if (!m_info.UseProxy || !m_info.UserLogin || !m_info.UserPassword.isEmpty()) {
        m_session->Start(m_info);
        return;
    }
    // The proxy password comes from the credential store, never from the settings file.
    QPointer<TFrmUpdate> self(this);
    m_passwords.Read(TProxyPasswordStore::Account(m_info.ProxyAddress, m_info.ProxyPort, m_info.UserName),
                     [self](const QString& password) {
                         // The store's answer is dropped if the run ended while it was pending.
                         if (!self || !self->m_session || !self->m_running) return;
                         self->m_info.UserPassword = password;
                         self->m_session->Start(self->m_info);
                     });
}

// The bool argument is not used.
void TFrmUpdate::OnFetchFailed(bool)
{
    if (m_cancelled) {
        OnFinished(false);
        return;
    }
    // Other proxy settings may reach the server: the engineer is asked for them.
    if (!m_proxy) m_proxy = new TFrmSetProxy(m_passwords, this);
    m_proxy->SetUrlInfo(m_info);
    m_proxy->SetSettingsFile(m_settingsFile, m_keptTime);
    m_proxy->SetReason(FailureText());
    // The busy cursor is lifted while the proxy dialog waits for input, then restored for the run.
    QApplication::restoreOverrideCursor();
    m_proxy->exec();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (!m_proxy->Accepted() || m_cancelled) {
        m_failure = FailureText();
        OnFinished(false);
        return;
    }
    // Only the proxy fields are taken from the dialog; the URL cleaned by CheckBeforeDownload is
    // kept. The same session then starts again.
    const QString url = m_info.Url;
    m_info = m_proxy->UrlInfo();
    m_info.Url = url;
    m_session->Start(m_info);
}

void TFrmUpdate::OnCompared()
{
    if (m_cancelled) {
        OnFinished(false);
        return;
    }
    SetStatus(Text("UpdateDrtv03"));
    // When nothing is newer, the user is asked whether to download everything anyway; a No or a
    // cancel ends the run.
    if (!m_session->AnythingNewer()) {
        QApplication::restoreOverrideCursor();
        const int answer = Ask(QStringLiteral("MSG0066"), mkConfirmation, mbYes | mbNo);
        QApplication::setOverrideCursor(Qt::BusyCursor);
        if (answer != mrYes || m_cancelled) {
            OnFinished(false);
            return;
        }
        m_session->MarkAllForDownload();
    }
    // Only entries not marked Current are downloaded, so they set the main bar's range; max with 1
    // again avoids a busy bar.
    int toDownload = 0;
    for (const TUpdateEntry& e : m_session->Entries())
        if (!e.Current) ++toDownload;
    m_pbarMain->setRange(0, std::max(toDownload, 1));
    m_pbarMain->setValue(0);
    m_session->Download();
}

void TFrmUpdate::OnFinished(bool ok)
{
    // The m_running guard makes any later call, such as finished after failed, do nothing.
    if (!m_running) return;
    m_running = false;
    m_tm8Install->stop();
    QApplication::restoreOverrideCursor();
    if (m_session) {
        m_programUpdated = m_session->ProgramUpdated();
        // A reason already set by Fail or OnFetchFailed is kept; otherwise the session's failure
        // is described.
        if (m_failure.isEmpty()) m_failure = FailureText();
    }
    if (ok && !m_cancelled) {
        FillLog(m_sgLog, -1);
        const sizing::TBaseClass* base = sizing::BaseClass();
        const QString done =
            base ? base->Lan().MessageText(QStringLiteral("MSG0072")) : QStringLiteral("MSG0072");
        // The finish label shows message MSG0072 followed by the number of rows in the log.
        m_lblLog->setText(done + QStringLiteral("    ") + QString::number(m_sgLog->rowCount()));
        SetStep(StepFinish);
    }
    else {
        SetStep(StepCancel);
    }
}

// Each failure kind maps to a message key, and the session's error text goes in parentheses on a
// new line. With no known kind or no base, only the bare error text comes back.
QString TFrmUpdate::FailureText() const
{
    const QString detail = m_session ? m_session->ErrorText() : QString();
    const char* key = nullptr;
    switch (m_session ? m_session->Failure() : sizing::UpdateFailure::None) {
    case sizing::UpdateFailure::BadProxy: key = "MSGUPDBADPROXY"; break;
    case sizing::UpdateFailure::Proxy: key = "MSGUPDPROXY"; break;
    case sizing::UpdateFailure::VersionFetch: key = "MSGUPDVERSION"; break;
    case sizing::UpdateFailure::Signature: key = "MSGUPDSIGNATURE"; break;
    case sizing::UpdateFailure::Download: key = "MSGUPDDOWNLOAD"; break;
    default: break;
    }
    const sizing::TBaseClass* base = sizing::BaseClass();
    if (!key || !base) return detail;
    const QString said = base->Lan().MessageText(QString::fromLatin1(key));
    return detail.isEmpty() ? said : said + QStringLiteral("\n(") + detail + QStringLiteral(")");
}

void TFrmUpdate::Fail(const QString& why)
{
    m_failure = why;
    OnFinished(false);
}

// Rows come only from entries not marked Current, up to and including upToEntry, or all entries
// for -1. Example: upToEntry 2 with entry 1 current gives rows for entries 0 and 2.
void TFrmUpdate::FillLog(QTableWidget* grid, int upToEntry) const
{
    grid->setRowCount(0);
    if (!m_session) return;
    const QList<TUpdateEntry> entries = m_session->Entries();
    for (int i = 0; i < entries.size() && (upToEntry < 0 || i <= upToEntry); ++i) {
        const TUpdateEntry& e = entries[i];
        if (e.Current) continue;
        const int row = grid->rowCount();
        grid->insertRow(row);
        const QString cells[5] = {QString(), e.FileName.trimmed(), e.FileSize.trimmed(), QString(),
                                  e.FileDate.trimmed()};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 0) item->setBackground(Qt::white);
            grid->setItem(row, c, item);
        }
    }
}

void TFrmUpdate::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        // F1 opens this wizard's help page.
        ShowHelp(QStringLiteral("3-3.htm"));
        return;
    }
    // Escape is the Cancel button, with its question, not a silent close.
    if (e->key() == Qt::Key_Escape) {
        // Cancel is enabled during every running step, so Escape asks first there; on the finish
        // and cancel pages Escape just closes.
        if (m_btnCancel->isEnabled())
            btnCancelClick();
        else if (m_step == StepFinish || m_step == StepCancel)
            accept();
        return;
    }
    TFrmShell::keyPressEvent(e);
}

void TFrmUpdate::closeEvent(QCloseEvent* e)
{
    // The title bar's close button during the download is the Cancel button.
    if (m_running) {
        // The wizard stays open; the run's end through OnFinished then moves it to the cancel
        // page.
        e->ignore();
        btnCancelClick();
        return;
    }
    TFrmShell::closeEvent(e);
}

} // namespace gui
