/*
 * Ties history files to the work flows and to the main window's History command. Flows() gives
 * each of the four work modes a factory; each flow gets a restorer that calls Restore to fill a
 * screen from the working copy, and a saver that gathers the screens it reached into a
 * TSaveHistoryDlg. Run shows the open dialog and passes the chosen name to Open. Open checks,
 * unscrambles and parses the whole file, writes the working copy, sets m_opening, then switches
 * mode and calls New so the screens restore themselves. m_opening is the shared state: it is set
 * only around that New call, and once one screen's restore fails it is marked failed so later
 * screens restore nothing.
 */
#include "gui/history/HistoryWork.h"

#include "gui/actuator/ActuatorFlow.h"
#include "gui/actuator/FrmActuatorSelection.h"
#include "gui/actuator/FrmSelectionActuator.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/FrmMainShell.h"
#include "gui/gripper/FrmGurippaSelect.h"
#include "gui/gripper/GripperFlow.h"
#include "gui/gripper/GripperResultPage.h"
#include "gui/history/FormStateFile.h"
#include "gui/history/SaveHistoryDlg.h"
#include "gui/locale/SpeedButtonEx.h"
#include "gui/result/FrmResult.h"
#include "sizing/core/BaseClass.h"
#include "sizing/history/HistoryScrambler.h"
#include "sizing/history/HistoryText.h"
#include "sizing/locale/XMLLan.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

namespace gui {

namespace {

// Without a base class the key itself is shown, so a message still carries some text.
QString messageText(const QString& key)
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    return base ? base->Lan().MessageText(key) : key;
}

// The declared controls of a screen the history file knows.
std::optional<TSavableControls> savableControls(QWidget* screen)
{
    if (auto* s = qobject_cast<TFrmSelectionActuator*>(screen)) return s->SavableControls();
    if (auto* s = qobject_cast<TFrmActuatorSelection*>(screen)) return s->SavableControls();
    if (auto* s = qobject_cast<TFrmResult*>(screen)) return s->SavableControls();
    if (auto* s = qobject_cast<TFrmGurippaSelect*>(screen)) return s->SavableControls();
    // A screen of any other type, or a null pointer, gives nothing: restorers then report false,
    // and historyScreen leaves the control list empty.
    return std::nullopt;
}

// The gripper's result page binds its units afresh each time it is entered,
// after the screen restored itself: its unit buttons then take the file's
// units the way the engineer took them, unit by unit.
void keepFileUnits(QWidget* page, const TSavableControls& controls, const sizing::THistoryText& text)
{
    for (const QString& name : controls.controls) {
        auto* b = page->findChild<TSpeedButtonEx*>(name);
        if (!b) continue;
        // When HistoryReadInteger yields nothing, the button keeps the unit the page gave it.
        const auto target = sizing::HistoryReadInteger(text.Read(controls.section, name + ".ItemIndex", {}));
        if (!target) continue;
        // Steps one unit at a time until the index equals the target; the cap of 16 steps ends the
        // loop for a target the button never reaches.
        for (int tries = 0; tries < 16 && b->ItemIndex() != *target; ++tries) {
            const int before = b->ItemIndex();
            b->NextUnit();
            if (b->ItemIndex() == before) break; // the unit cannot be switched
        }
    }
}

// A null screen stays null here, which the actuator saver then drops; a screen of an unknown type
// keeps an empty control list.
THistoryScreen historyScreen(QWidget* screen)
{
    THistoryScreen s;
    s.screen = screen;
    if (const auto controls = savableControls(screen)) s.controls = *controls;
    return s;
}

} // namespace

THistoryWork::THistoryWork() = default;
THistoryWork::~THistoryWork() = default;

// Two factories, each registered under two modes. The mode passed in only picks the file kind and
// which screens are saved. Both capture this, so their flows read m_opening of this object.
std::vector<std::pair<int, TWorkFlowFactory>> THistoryWork::Flows()
{
    std::vector<std::pair<int, TWorkFlowFactory>> flows;
    const TWorkFlowFactory actuator = [this](TApplication& app, TWorkHost& host,
                                             int mode) -> std::unique_ptr<TWorkFlow> {
        auto flow = std::make_unique<TActuatorFlow>(app, host);
        TActuatorFlow* f = flow.get();
        // Read once, when the flow is made: true only if the factory runs while Open has m_opening
        // set.
        f->RestoreFromHistory = Opening();
        f->SetFormStateRestorer([this, f](QWidget* screen) {
            const auto controls = savableControls(screen);
            // A failed restore of any actuator screen is reported over the conditions screen's
            // window.
            return controls && Restore(screen, *controls, f->Conditions());
        });
        // The model named in the file's FrmResult section while an open is running, empty
        // otherwise.
        f->SetHistoryModelSource([this] { return OpeningModel(); });
        f->SetHistorySaver([f, mode](QWidget* parent) {
            // In wmActuatorCalculat the series screen is left out and the file kind is "CEA";
            // otherwise conditions, series and result are saved as "SEA".
            const bool check = mode == wmActuatorCalculat;
            QList<THistoryScreen> screens;
            screens << historyScreen(f->Conditions());
            if (!check) screens << historyScreen(f->Series());
            screens << historyScreen(f->Result());
            // A screen the work never reached is not saved.
            screens.removeIf([](const THistoryScreen& s) { return s.screen == nullptr; });
            // The dialog does its whole save inside its constructor, so a temporary is enough.
            TSaveHistoryDlg(check ? QStringLiteral("CEA") : QStringLiteral("SEA"), screens, parent);
        });
        return flow;
    };
    const TWorkFlowFactory gripper = [this](TApplication& app, TWorkHost& host,
                                            int mode) -> std::unique_ptr<TWorkFlow> {
        auto flow = std::make_unique<TGripperFlow>(app, host);
        TGripperFlow* f = flow.get();
        f->SetFormStateRestorer([this, f](QWidget* screen) {
            const auto controls = savableControls(screen);
            return controls && Restore(screen, *controls, f->Screen());
        });
        f->SetHistorySaver([f, mode](QWidget* parent) {
            QList<THistoryScreen> screens;
            // A gripper work saves its one screen; with none, the dialog gets an empty list and
            // reports a failed save once a name is chosen.
            if (f->Screen()) screens << historyScreen(f->Screen());
            TSaveHistoryDlg(mode == wmGurippaCalculat ? QStringLiteral("CEG") : QStringLiteral("SEG"),
                            screens, parent);
        });
        return flow;
    };
    for (int mode : {wmActuatorSelect, wmActuatorCalculat})
        flows.emplace_back(mode, actuator);
    for (int mode : {wmGurippaSelect, wmGurippaCalculat})
        flows.emplace_back(mode, gripper);
    return flows;
}

void THistoryWork::Register(TFrmMainShell& shell)
{
    // The command captures this and the shell by reference.
    shell.RegisterCommand(TFrmMainShell::TCommand::History,
                          [this, &shell](QWidget* parent) { Run(shell, parent); });
}

QString THistoryWork::OpenFilter(int workMode)
{
    QStringList filters;
    const auto first = sizing::HistoryKindOfWorkMode(workMode);
    // The current mode's kind leads. If it is CEA, the rest follow in the loop's order SEA, SEG,
    // CEG. A mode with no kind lists all four in that order.
    if (first) filters << TSaveHistoryDlg::Filter(sizing::HistoryExtension(*first));
    for (sizing::THistoryKind k : {sizing::THistoryKind::SEA, sizing::THistoryKind::CEA,
                                   sizing::THistoryKind::SEG, sizing::THistoryKind::CEG})
        if (k != first) filters << TSaveHistoryDlg::Filter(sizing::HistoryExtension(k));
    return filters.join(QStringLiteral(";;"));
}

QString THistoryWork::OpeningModel() const
{
    return m_opening ? m_opening->model : QString();
}

void THistoryWork::Run(TFrmMainShell& shell, QWidget* parent)
{
    QFileDialog dialog(parent, QString(), TSaveHistoryDlg::StartFolder(), OpenFilter(shell.App().WorkMode()));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets a typed name that does not exist through, so Open's own checks report it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Wide enough for a file name, its size and its date in full.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(760, 460)));
    if (dialog.exec() != QDialog::Accepted) return;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with no selection passes an empty name, which Open reports with
    // "MSG0031".
    Open(shell, chosen.isEmpty() ? QString() : chosen.first(), parent);
}

void THistoryWork::ReportBadFile(const QString& fileName, const QString& detail, QWidget* parent) const
{
    // The bare file name sits between the two message texts, and a non-empty detail follows on its
    // own line.
    QString text = messageText(QStringLiteral("MSG0040")) + QFileInfo(fileName).fileName() +
                   messageText(QStringLiteral("MSG0041"));
    if (!detail.isEmpty()) text += QLatin1Char('\n') + detail;
    ShowMessageBox(text, messageText(QStringLiteral("MSG001")), mkWarning, true, 1,
                   sizing::DialogButtonCaptions(), mbOK, parent);
}

bool THistoryWork::Open(TFrmMainShell& shell, const QString& fileName, QWidget* parent)
{
    // Each check below reports and returns false before SelectMode, so a bad file leaves the main
    // window in its current mode.
    const QString name = fileName.trimmed();
    if (name.isEmpty()) {
        ShowMessageKey(QStringLiteral("MSG0031"), parent);
        return false;
    }
    const QFileInfo info(name);
    if (!info.isFile()) {
        ShowMessageKey(QStringLiteral("MSG0032"), parent);
        return false;
    }
    // A working copy left by an open that never finished goes too, whatever happens now.
    struct TRemoveWorkingCopy {
        // Declared after the name checks: every later return, failure or success, recomputes the
        // path and removes the copy.
        ~TRemoveWorkingCopy()
        {
            if (const QString ini = HistoryIniPath(); !ini.isEmpty()) QFile::remove(ini);
        }
    } removeWorkingCopy;
    // A name the kind cannot be told from is refused, with the four endings as detail.
    const auto kind = sizing::HistoryKindOfFile(name);
    if (!kind) {
        ReportBadFile(name, QStringLiteral("A history file ends in .SEA, .CEA, .SEG or .CEG."), parent);
        return false;
    }
    // The whole file is read and checked before any screen sees it; a size
    // beyond any history file is not even read.
    if (info.size() > sizing::MaxHistoryFileBytes) {
        ReportBadFile(name,
                      QStringLiteral("The file is larger than a history file can be (%1 MB).")
                          .arg(sizing::MaxHistoryFileBytes / (1024 * 1024)),
                      parent);
        return false;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportBadFile(name, file.errorString(), parent);
        return false;
    }
    QByteArray plain = file.read(sizing::MaxHistoryFileBytes + 1);
    file.close();
    // Unscrambled in place, then parsed against the kind; a parse error's text becomes the
    // report's detail.
    sizing::UnscrambleHistoryBytes(plain);
    const auto text = sizing::ParseHistoryFile(plain, *kind);
    if (!text) {
        ReportBadFile(name, text.error(), parent);
        return false;
    }

    // The plain copy is written whole or not at all, and goes when the screens are built.
    const QString iniPath = HistoryIniPath();
    if (iniPath.isEmpty()) {
        ReportBadFile(name, QStringLiteral("No folder for History.ini can be written."), parent);
        return false;
    }
    QSaveFile ini(iniPath);
    // QSaveFile replaces the target only on commit, so a short write or a failed commit leaves no
    // partial working copy.
    if (!ini.open(QIODevice::WriteOnly) || ini.write(plain) != plain.size() || !ini.commit()) {
        ReportBadFile(name, ini.errorString(), parent);
        return false;
    }

    // Set only after every check passed, so restorers see a file that parsed. The model is taken
    // from the parsed text.
    m_opening =
        TOpening{name, iniPath,
                 text->Read(QStringLiteral("FrmResult"), QStringLiteral("RetModel_No.Text"), {}), false};
    // Screens built during New call Restore, which reads the working copy by its path.
    shell.SelectMode(sizing::HistoryWorkMode(*kind));
    shell.New();
    // Units are kept only when the gripper screen shows its result page and no screen's restore
    // failed.
    if (auto* g = qobject_cast<TFrmGurippaSelect*>(shell.CurrentWorkScreen());
        g && !m_opening->failed && g->PageIndex() == TFrmGurippaSelect::PgSelecteResult)
        keepFileUnits(g->ResultPage(), g->SavableControls(), *text);
    // Reset so that a later New outside an open restores nothing and OpeningModel is empty. Open
    // returns true even when a screen's restore failed.
    m_opening.reset();
    return true;
}

bool THistoryWork::Restore(QWidget* screen, const TSavableControls& controls, QWidget* parent)
{
    // Outside an open, or after an earlier screen failed, nothing is restored.
    if (!m_opening || m_opening->failed) return false;
    const THistoryRestoreResult r = RestoreFormState(m_opening->iniPath, THistoryScreen{screen, controls});
    if (!r.error.isEmpty()) {
        // The open stops at this screen: it keeps what was restored and stays.
        m_opening->failed = true;
        ReportBadFile(m_opening->fileName, r.error, parent ? parent->window() : nullptr);
        return false;
    }
    // True only when the working copy existed, even if it had no section for this screen.
    return r.fileFound;
}

} // namespace gui
