// Pictures of VOXA's screens in each language, taken from the program itself on
// the offscreen platform:
//   krv-screens [--docs] PROGRAM_FOLDER OUTDIR LANGUAGE...
// Works on a copy of the program folder (its settings file is never touched).
// For every language it switches through the settings screen, as an engineer
// does, and walks the four kinds of work from their conditions to their results.
// Without --docs it writes the help pages' pictures, OUTDIR/<Language>/img/<topic>.png
// (the names the pages use); with --docs, OUTDIR/<Language>-conditions.png and
// OUTDIR/<Language>-result.png of the actuator selection.
#include "gui/actuator/FrmActuatorSelection.h"
#include "gui/actuator/FrmSelectionActuator.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/FrmMainShell.h"
#include "gui/core/SkinButton.h"
#include "gui/gripper/FrmGurippaSelect.h"
#include "gui/gripper/GripperResultPage.h"
#include "gui/history/HistoryWork.h"
#include "gui/result/FrmResult.h"
#include "gui/settings/FrmAllSetting.h"
#include "gui/settings/FrmSetProxy.h"
#include "gui/settings/ProxyPassword.h"
#include "gui/settings/SettingsCommand.h"
#include "gui/settings/UpdateWork.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/ProgramFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <functional>
#include <map>

using namespace gui;

namespace {

// The position of each language here is also its row in the settings screen's language list
// (switchTo selects row indexOf(language), e.g. "German" picks row 6), and the same names are the
// [System] keys that prepareSettings turns on and the only languages main accepts.
const QStringList LanguageRows{"Japanese", "Chinese", "Korean",  "English",    "Spanish",
                               "French",   "German",  "Italian", "Portuguese", "Russian"};

// Secrets kept for this run only: the proxy dialog is shown, never used.
class TNoSecrets : public TSecretBackend {
  public:
    // Every request answers NoStore at once, inside the call, with an empty value, so the proxy
    // form finds no stored password and nothing is ever kept.
    void Read(const QString&, std::function<void(TResult, QString)> done) override
    {
        done(TResult::NoStore, {});
    }
    void Write(const QString&, const QString&, std::function<void(TResult)> done) override
    {
        done(TResult::NoStore);
    }
    void Remove(const QString&, std::function<void(TResult)> done) override { done(TResult::NoStore); }
};

// Copies the files of a folder, then each subfolder recursively, skipping any subfolder named
// exactly "HELP" at every depth; the first failed copy or mkpath ends the copy with false.
// QFile::copy does not overwrite, so the target is expected to be fresh, as the new temporary
// folder in main is.
bool copyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to)) return false;
    const QDir d(from);
    for (const QString& f : d.entryList(QDir::Files))
        if (!QFile::copy(d.filePath(f), to + "/" + f)) return false;
    for (const QString& s : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (s != "HELP" && !copyTree(d.filePath(s), to + "/" + s)) return false;
    return true;
}

// The settings file of the copy: the agreement answered, English to start with,
// every language offered (whatever a developer's own file says).
bool prepareSettings(const QString& folder)
{
    QFile f(QDir(folder).filePath("System.ini"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    // The file is handled as lines so that only the matched lines are replaced and every other
    // line is written back as it was.
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    f.close();
    QStringList missing = LanguageRows;
    // True from a "[System]" header (matched case-insensitively) up to the next line starting with
    // '['; only lines in that section are examined.
    bool inSystem = false;
    qsizetype systemEnd = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString& l = lines[i];
        const QString t = l.trimmed();
        if (t.startsWith('[')) inSystem = t.compare("[System]", Qt::CaseInsensitive) == 0;
        if (!inSystem) continue;
        systemEnd = i + 1;
        // The key is the text before the first '='; a line without '=' gives its whole trimmed
        // text, which matches none of the keys below.
        const QString key = t.section('=', 0, 0).trimmed();
        if (key == "DisplayAgree") l = "DisplayAgree=0";
        if (key == "DefaultLanguage") l = "DefaultLanguage=English";
        // A language key found, even more than once, is forced on and dropped from the missing
        // list, so no language is added twice.
        if (LanguageRows.contains(key)) {
            l = key + "=1";
            missing.removeAll(key);
        }
    }
    // A file with no [System] section fails; main reports that as a failed copy of the program
    // folder.
    if (systemEnd < 0) return false;
    // Each insert uses the same position, so later languages land above earlier ones: missing
    // Korean and Russian come out as Russian, then Korean.
    for (const QString& language : missing)
        lines.insert(systemEnd, language + "=1");
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(lines.join('\n').toUtf8()) > 0;
}

// Delivers pending deleteLater deletions and then other events, three rounds over, so widgets
// replaced by a step are gone and events posted while handling earlier ones are handled before the
// next grab or lookup.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Runs work on the next modal window while trigger runs, then closes it.
bool onModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& work)
{
    // The timer fires inside the event loop of the modal window that trigger opens, runs work
    // there and closes the window, which lets trigger return. If no modal window opens, trigger
    // returns on its own and the result is false.
    bool ran = false;
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The flag limits work to the first modal window; ticks after the close, or a later
        // window, are ignored.
        if (!modal || ran) return;
        ran = true;
        // Lets the window lay itself out and paint before work looks for children or grabs it.
        settle();
        work(modal);
        modal->close();
    });
    driver.start();
    trigger();
    return ran;
}

// Drives one main shell through every language asked for; m_language, set on each Language call,
// names the pictures and prefixes the error messages.
class TShooter {
  public:
    TShooter(TFrmMainShell& shell, TProxyPasswordStore& passwords, QString out, bool docs)
        : m_shell(shell), m_passwords(passwords), m_out(std::move(out)), m_docs(docs)
    {
    }

    bool Language(const QString& language)
    {
        m_language = language;
        // The language is switched before any picture, so every picture of a call shows that
        // language.
        if (!switchTo(language)) return fail("the settings screen did not switch to " + language);
        if (m_docs) return docs();
        return helpPictures();
    }

  private:
    // Prints the message and returns false, so a step can end with return fail(...).
    bool fail(const QString& what)
    {
        std::fprintf(stderr, "krv-screens: %s: %s\n", qPrintable(m_language), qPrintable(what));
        return false;
    }

    // Grabs the widget after settling and scales it down, keeping its proportions, only when wider
    // than mostWidth: a 1280 x 900 shell saved at 900 becomes 900 wide and about 633 high. The
    // folder is created before each write.
    bool save(QWidget* w, const QString& name, int mostWidth)
    {
        settle();
        QImage img = w->grab().toImage();
        if (img.width() > mostWidth) img = img.scaledToWidth(mostWidth, Qt::SmoothTransformation);
        const QString path = m_docs ? QDir(m_out).filePath(m_language + "-" + name + ".png")
                                    : QDir(m_out).filePath(m_language + "/img/" + name + ".png");
        QDir().mkpath(QFileInfo(path).path());
        if (!img.save(path)) return fail("cannot write " + path);
        return true;
    }

    // Succeeds only if the settings window came up and, after it closed, the program's current
    // language is the one asked for; a window of another type is closed untouched and then fails
    // the language check.
    bool switchTo(const QString& language)
    {
        return onModal([this] { Q_EMIT settingsButton()->clicked(); },
                       [&](QWidget* w) {
                           auto* s = qobject_cast<TFrmAllSetting*>(w);
                           if (!s) return;
                           s->BitBtnLanguageClick();
                           auto* list = s->findChild<QTreeWidget*>("lvLanguage");
                           list->setCurrentItem(list->topLevelItem(int(LanguageRows.indexOf(language))));
                           s->BitBtnCloseClick();
                       }) &&
               sizing::BaseClass()->Language == language;
    }

    // Looked up by object name on each use.
    TSkinButton* settingsButton() const { return m_shell.findChild<TSkinButton*>("skbOtherSet"); }
    // The current work screen changes after each Next, so callers fetch it again after every step.
    QWidget* screen() const { return m_shell.CurrentWorkScreen(); }

    // Starts new work in the given mode and returns its first screen, or null when that screen is
    // not a T.
    template <class T> T* start(int mode)
    {
        m_shell.SelectMode(mode);
        m_shell.New();
        settle();
        return qobject_cast<T*>(screen());
    }

    // In check mode a model number is typed and Next leads straight to the result; otherwise Next
    // leads to the series list, which is saved as 4-1-2 before its own Next. Null means a step
    // landed on an unexpected screen.
    TFrmResult* actuatorResult(TFrmSelectionActuator* conditions, bool check)
    {
        if (check) conditions->findChild<QLineEdit*>("REModel_No")->setText("QDR16AS-0050-M-R3-N-DC24");
        conditions->SkbNextClick();
        settle();
        if (!check) {
            auto* series = qobject_cast<TFrmActuatorSelection*>(screen());
            if (!series) return nullptr;
            if (!save(&m_shell, "4-1-2", 900)) return nullptr;
            series->SkbNextClick();
            settle();
        }
        return qobject_cast<TFrmResult*>(screen());
    }

    // Walks conditions, series list and result, saving the first and last at 1024 wide, then frees
    // the work screens so the next language starts afresh.
    bool docs()
    {
        auto* conditions = start<TFrmSelectionActuator>(wmActuatorSelect);
        if (!conditions || !save(&m_shell, "conditions", 1024)) return fail("no actuator conditions");
        conditions->SkbNextClick();
        settle();
        auto* series = qobject_cast<TFrmActuatorSelection*>(screen());
        if (!series) return fail("no series list");
        series->SkbNextClick();
        settle();
        if (!qobject_cast<TFrmResult*>(screen()) || !save(&m_shell, "result", 1024)) return fail("no result");
        m_shell.FreeWorkScreens();
        settle();
        return true;
    }

    // The why-not table of a horizontal rod with 90 kg, which no model carries.
    bool whyNotTable()
    {
        auto* conditions = start<TFrmSelectionActuator>(wmActuatorSelect);
        auto* mass = conditions ? conditions->findChild<QComboBox*>("CBm") : nullptr;
        if (!mass) return false;
        // 90 goes into the mass box before Next; the why-not button must then be visible on the
        // conditions screen for the table to be taken.
        mass->setEditText("90");
        conditions->SkbNextClick();
        settle();
        auto* whyNot = conditions->findChild<TSkinButton*>("SkbWhyNot");
        if (!whyNot || whyNot->isHidden()) return false;
        bool table = false;
        onModal([&] { Q_EMIT whyNot->clicked(); }, [&](QWidget* w) { table = save(w, "4-1-4", 900); });
        return table;
    }

    bool helpPictures()
    {
        // The main page first, then the settings pages, update, actuator and gripper work, in the
        // order the pictures are named.
        m_shell.ShowPage(TWorkHost::TPage::Main);
        if (!save(&m_shell, "3", 900)) return false;

        // The settings screen's four pages.
        bool pages = true;
        // All four settings pages are taken in one opening of the settings window; once one save
        // fails, the && skips the rest.
        onModal([this] { Q_EMIT settingsButton()->clicked(); },
                [&](QWidget* w) {
                    auto* s = qobject_cast<TFrmAllSetting*>(w);
                    if (!s) return;
                    s->BitBtnGenaralClick();
                    pages = pages && save(s, "3-1-1", 900);
                    s->BitBtnLanguageClick();
                    pages = pages && save(s, "3-1-2", 900);
                    s->BitBtnUnitClick();
                    pages = pages && save(s, "3-1-3", 900);
                    s->BitBtnAboutClick();
                    pages = pages && save(s, "3-1-4", 900);
                });
        if (!pages) return fail("settings pages");
        bool wizard = false;
        onModal([this] { Q_EMIT m_shell.findChild<TSkinButton*>("skbUpdate")->clicked(); },
                [&](QWidget* w) { wizard = save(w, "3-3", 900); });
        if (!wizard) return fail("update wizard");
        {
            // Shown as a plain window rather than a modal one, grabbed, and destroyed when the
            // block ends.
            TFrmSetProxy proxy(m_passwords, &m_shell);
            proxy.show();
            if (!save(&proxy, "3-3-proxy", 900)) return false;
        }

        // Actuator selection and check.
        auto* conditions = start<TFrmSelectionActuator>(wmActuatorSelect);
        // The conditions screen alone is saved, at most 924 wide, where the other pages grab the
        // whole shell.
        if (!conditions || !save(conditions, "4-1-1", 924)) return fail("actuator conditions");
        TFrmResult* result = actuatorResult(conditions, false);
        if (!result || !save(&m_shell, "4-1-3", 900)) return fail("actuator result");
        bool print = false;
        onModal([&] { result->SkbPrintClick(); }, [&](QWidget* w) { print = save(w, "6-2", 900); });
        if (!print) return fail("print dialog");
        // Starts its own selection work, so the check below begins with a new conditions screen.
        if (!whyNotTable()) return fail("why-not table");
        conditions = start<TFrmSelectionActuator>(wmActuatorCalculat);
        if (!conditions || !save(conditions, "5-1-1", 924)) return fail("actuator check conditions");
        bool picker = false;
        onModal([&] { conditions->SBModel_NoClick(); },
                [&](QWidget* w) { picker = save(w, "5-1-1-picker", 900); });
        if (!picker) return fail("model picker");
        if (!actuatorResult(conditions, true) || !save(&m_shell, "5-1-2", 900))
            return fail("actuator check result");

        // Gripper selection and check: the three pages.
        for (const auto& [mode, prefix] :
             {std::pair{int(wmGurippaSelect), "4-2-"}, {int(wmGurippaCalculat), "5-2-"}}) {
            // The same pages for gripper selection and gripper check, named 4-2-1 to 4-2-3 and
            // 5-2-1 to 5-2-3.
            auto* g = start<TFrmGurippaSelect>(mode);
            if (!g || !save(&m_shell, QString::fromLatin1(prefix) + "1", 900))
                return fail("gripper conditions");
            g->SkbNextClick();
            settle();
            // The extended conditions page comes only when the gripper screen moves to it after
            // Next; otherwise no picture 2 is written for that mode.
            if (g->PageIndex() == TFrmGurippaSelect::PgExtCondition) {
                if (!save(&m_shell, QString::fromLatin1(prefix) + "2", 900)) return false;
                g->SkbNext2Click();
                settle();
            }
            if (g->PageIndex() != TFrmGurippaSelect::PgSelecteResult ||
                !save(&m_shell, QString::fromLatin1(prefix) + "3", 900))
                return fail("gripper result");
        }
        // Frees the work screens so the next language starts from the main page without open work.
        m_shell.FreeWorkScreens();
        settle();
        return true;
    }

    // Held by reference: the shell and the password store must outlive the shooter, as they do in
    // main's block.
    TFrmMainShell& m_shell;
    TProxyPasswordStore& m_passwords;
    QString m_out;
    bool m_docs;
    QString m_language;
};

} // namespace

int main(int argc, char** argv)
{
    // An offscreen screen of 1280 x 900, the size the pictures are taken at (the
    // plain offscreen screen is 800 x 800).
    QTemporaryFile screenFile(QDir::tempPath() + "/krv-screens-XXXXXX.json");
    // Only when the environment names no platform; a platform set by the caller is used as given
    // and the screen file is left unused. The flush makes the JSON readable while the file stays
    // open until main returns.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && screenFile.open()) {
        screenFile.write(R"({"screens": [{"name": "voxa", "x": 0, "y": 0, "width": 1280, "height": 900,)"
                         R"( "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1}]})");
        screenFile.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screenFile.fileName().toLocal8Bit());
    }
    // Created after the platform variable is set, so the offscreen screen of 1280 x 900 is the one
    // used.
    QApplication app(argc, argv);
    QApplication::setApplicationName("VOXA");
    QStringList args = app.arguments().mid(1);
    // --docs is recognised only as the first argument.
    const bool docs = !args.isEmpty() && args.front() == "--docs";
    if (docs) args.removeFirst();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: krv-screens [--docs] PROGRAM_FOLDER OUTDIR LANGUAGE...\n");
        return 2;
    }
    // Every language is checked before anything is copied; usage errors exit with 2, failures
    // during the run with 1.
    for (const QString& l : args.mid(2))
        if (!LanguageRows.contains(l)) {
            std::fprintf(stderr, "krv-screens: not a language: %s\n", qPrintable(l));
            return 2;
        }
    QTemporaryDir copy;
    // The copy is made first and its settings are rewritten second, so the given program folder is
    // only read.
    if (!copy.isValid() || !copyTree(args[0], copy.path()) || !prepareSettings(copy.path())) {
        std::fprintf(stderr, "krv-screens: cannot copy the program folder %s\n", qPrintable(args[0]));
        return 1;
    }
    sizing::SetProgramFolder(copy.path());
    SetNonInteractive(true);
    // A screen that never comes up must not hang a build.
    QTimer::singleShot(10 * 60 * 1000, [] {
        std::fprintf(stderr, "krv-screens: gave up after ten minutes\n");
        std::_Exit(1);
    });

    int rc = 0;
    {
        // The block ends the shell, history and update work before non-interactive mode is turned
        // off.
        TApplication voxa;
        THistoryWork history;
        auto created = TFrmMainShell::Create(voxa);
        if (!created) {
            std::fprintf(stderr, "krv-screens: %s\n", qPrintable(created.error()));
            return 1;
        }
        std::unique_ptr<TFrmMainShell> shell = std::move(*created);
        // Each work flow is registered before the shooter selects a mode.
        for (const auto& [mode, factory] : history.Flows())
            shell->RegisterFlow(mode, factory);
        RegisterSettingsCommand(*shell);
        // The proxy form and the update work share this store, whose backend keeps nothing.
        TProxyPasswordStore passwords(std::make_unique<TNoSecrets>());
        TUpdateWork update(passwords);
        update.Register(*shell);
        // Matches the offscreen screen's size, so the grabs of the shell come out 1280 wide before
        // any scaling.
        shell->resize(1280, 900);
        shell->show();
        settle();
        TShooter shooter(*shell, passwords, args[1], docs);
        // A language that fails does not stop the others; any failure makes the exit code 1.
        for (const QString& language : args.mid(2))
            if (!shooter.Language(language)) rc = 1;
    }
    SetNonInteractive(false);
    return rc;
}
