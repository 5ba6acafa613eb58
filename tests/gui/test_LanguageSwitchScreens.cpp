// A language chosen in the settings screen reaches every screen opened
// afterwards: the work screens of the four modes page by page, and the dialogs
// they open. A control that still shows the English caption where the new
// language has its own is a screen the switch did not reach.
#include "gui/actuator/FrmActuatorSelection.h"
#include "gui/actuator/FrmSelectionActuator.h"
#include "gui/actuator/FrmWhyNot.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/FrmHelp.h"
#include "gui/core/FrmMainShell.h"
#include "gui/core/SkinButton.h"
#include "gui/core/Theme.h"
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
#include "sizing/locale/XMLLan.h"
#include "support/FakeSecrets.h"
#include "support/ModalDriver.h"
#include "support/QtEnvironment.h"
#include "support/TestSupport.h"
#include "support/WorkShell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace gui;

namespace {

// An offscreen screen of 1280 x 900 (the plain one is 800 x 800, smaller than the
// main window's design size, below which its pages scroll).
class LargerScreen : public ::testing::Environment {
  public:
    void SetUp() override
    {
        if (!m_file.open()) return;
        m_file.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1280, "height": 900,)"
                     R"( "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1}]})");
        m_file.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + m_file.fileName().toLocal8Bit());
    }

  private:
    QTemporaryFile m_file{QDir::tempPath() + "/voxa-screen-XXXXXX.json"};
};

const auto* const screen = ::testing::AddGlobalTestEnvironment(new LargerScreen());
const auto* const env = ::testing::AddGlobalTestEnvironment(new testsupport::QtEnvironment());

QString shownCaption(const QWidget* w)
{
    if (auto* s = qobject_cast<const TSkinButton*>(w)) return s->Caption();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    return {};
}

// What one look at a screen found.
struct TLook {
    int compared = 0;    // captions that differ between English and the language
    QStringList english; // of those, the ones still showing English
    QStringList keyless; // captions with words the file has neither a key nor the text for
    QStringList clipped; // captions wider than the control that shows them
};

// A shown one-line caption that does not fit its control, described; empty when it fits.
QString clipping(const QWidget* w, const QString& shown)
{
    if (!w->isVisible() || shown.contains('\n') || Qt::mightBeRichText(shown)) return {};
    const QFontMetrics fm(w->font());
    const int need = fm.horizontalAdvance(shown);
    int room = -1;
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->property(PictureProperty).toBool()) return {};
        room = l->contentsRect().width() - 2 * l->margin() - (l->indent() > 0 ? l->indent() : 0);
        if (l->wordWrap()) {
            // Lines break between words only: the longest word must fit, and the
            // lines must fit the height.
            const int longest = WidestUnbreakable(shown, fm);
            if (longest > room)
                return QStringLiteral("%1 \"%2\": a word needs %3 px, has %4")
                    .arg(l->objectName(), shown)
                    .arg(longest)
                    .arg(room);
            if (const int high = l->heightForWidth(l->width()); high > l->height() + 1)
                return QStringLiteral("%1 \"%2\" needs %3 px high, has %4")
                    .arg(l->objectName(), shown)
                    .arg(high)
                    .arg(l->height());
            return {};
        }
    }
    else if (auto* b = qobject_cast<const QPushButton*>(w)) {
        const int iconRoom = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        room = b->width() - iconRoom - 6;
    }
    else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        // The style's own measure: indicator, spacing and text.
        const int hint = w->sizeHint().width();
        if (hint > w->width())
            return QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                .arg(w->objectName(), shown)
                .arg(hint)
                .arg(w->width());
        return {};
    }
    if (room < 0 || need <= room) return {};
    return QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(w->objectName(), shown).arg(need).arg(room);
}

// Every named caption of the screen whose text differs between the English file
// and the current one must show the current one. The element a control belongs
// to is that of its nearest ancestor the file has an element for.
// Every text a language file holds (item values, message lines, data texts).
QSet<QString> textsOf(const QString& path)
{
    QSet<QString> texts;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return texts;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.attributes().hasAttribute("value"))
            texts << xml.attributes().value("value").toString();
        else if (xml.isCharacters() && !xml.isWhitespace())
            texts << xml.text().toString();
    }
    return texts;
}

// A caption no language file needs to hold: a unit or a model or series name.
bool languageFree(const QString& text)
{
    static const QRegularExpression words("[A-Za-z]{3}");
    static const QRegularExpression name("^[A-Z0-9-]+$");
    return !text.contains(words) || name.match(text).hasMatch() || text == "degC" || text == "m/sec2";
}

TLook look(const QWidget* screen, const sizing::TXMLLan& english, const sizing::TXMLLan& current)
{
    const QSet<QString> fileTexts = textsOf(current.filePath());
    TLook found;
    QList<const QWidget*> widgets{screen};
    for (const QWidget* w : screen->findChildren<QWidget*>())
        widgets << w;
    for (const QWidget* w : widgets) {
        const QString name = w->objectName();
        if (name.isEmpty()) continue;
        const QString shown = shownCaption(w);
        if (shown.isEmpty()) continue;
        QString form;
        for (const QWidget* a = w; a && form.isEmpty(); a = a->parentWidget())
            if (a != w && current.HasForm(a->objectName())) form = a->objectName();
        if (form.isEmpty()) continue;
        if (const QString clip = clipping(w, shown); !clip.isEmpty()) found.clipped << clip;
        const QString key = name + ".Caption";
        // A caption the file has no key for is fine when the program put another
        // of the file's texts there.
        if (!current.HasFormText(form, key) && w->isVisibleTo(screen) && !languageFree(shown) &&
            !fileTexts.contains(shown))
            found.keyless << form + "/" + key + " \"" + shown + "\"";
        if (!english.HasFormText(form, key) || !current.HasFormText(form, key)) continue;
        const QString e = english.FormText(form, key), c = current.FormText(form, key);
        if (e == c || e.trimmed().isEmpty()) continue;
        ++found.compared;
        if (shown == e) found.english << form + "/" + key;
    }
    return found;
}

class LanguageSwitchScreens : public ::testing::TestWithParam<const char*> {
  protected:
    static void SetUpTestSuite()
    {
        QString failure;
        // Every language offered, whatever the build folder's own settings file says.
        s_work = testsupport::MakeWorkShell(&failure, [](const QString& folder) {
                     for (const char* language : {"Japanese", "Chinese", "Korean", "English", "Spanish",
                                                  "French", "German", "Italian", "Portuguese", "Russian"})
                         testsupport::SetSystemKey(folder, language, "1");
                 }).release();
        ASSERT_NE(s_work, nullptr) << failure.toStdString();
        s_app = s_work->app.get();
        s_shell = s_work->shell.get();
        RegisterSettingsCommand(*s_shell);
        s_passwords = new TProxyPasswordStore(std::make_unique<testsupport::FakeSecrets>(s_secrets));
        s_update = new TUpdateWork(*s_passwords);
        s_update->Register(*s_shell);
        s_english = new sizing::TXMLLan(sizing::ProgramFile("Language/English.xml"));
    }
    static void TearDownTestSuite()
    {
        s_work->shell.reset(); // before the update command's objects it refers to
        delete s_update;
        delete s_passwords;
        delete s_work;
        delete s_english;
        s_shell = nullptr;
    }
    void TearDown() override
    {
        s_shell->FreeWorkScreens();
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    static const sizing::TXMLLan& current() { return s_app->Base().Lan(); }

    static bool onModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& work)
    {
        return testsupport::OnModal(trigger, work);
    }

    // Picks the language on the settings screen's Language page and presses OK.
    static void switchTo(const QString& language)
    {
        const bool ran = onModal([] { Q_EMIT s_shell->findChild<TSkinButton*>("skbOtherSet")->clicked(); },
                                 [&](QWidget* w) {
                                     auto* s = qobject_cast<TFrmAllSetting*>(w);
                                     ASSERT_NE(s, nullptr);
                                     s->BitBtnLanguageClick();
                                     auto* list = s->findChild<QTreeWidget*>("lvLanguage");
                                     list->setCurrentItem(list->topLevelItem(languageRow(language)));
                                     s->BitBtnCloseClick();
                                 });
        ASSERT_TRUE(ran);
        settle();
    }
    static int languageRow(const QString& language)
    {
        static const QStringList rows{"Japanese", "Chinese", "Korean",  "English",    "Spanish",
                                      "French",   "German",  "Italian", "Portuguese", "Russian"};
        return int(rows.indexOf(language));
    }

    void expectTranslated(const QWidget* screen, const char* what, int atLeast = 1)
    {
        ASSERT_NE(screen, nullptr) << what;
        settle(); // the layouts take the new captions' sizes
        const TLook found = look(screen, *s_english, current());
        EXPECT_GE(found.compared, atLeast) << what << ": too few captions compared";
        EXPECT_EQ(found.english.join('\n').toStdString(), "") << what << " still shows English";
        EXPECT_EQ(found.keyless.join('\n').toStdString(), "") << what << ": captions without a key";
        EXPECT_EQ(found.clipped.join('\n').toStdString(), "") << what << ": captions cut off";
    }

    static inline testsupport::WorkShell* s_work = nullptr;
    static inline TApplication* s_app = nullptr;
    static inline TFrmMainShell* s_shell = nullptr;
    static inline sizing::TXMLLan* s_english = nullptr;
    static inline std::map<QString, QString> s_secrets;
    static inline TProxyPasswordStore* s_passwords = nullptr;
    static inline TUpdateWork* s_update = nullptr;
};

} // namespace

TEST_P(LanguageSwitchScreens, EveryScreenOpenedAfterTheSwitchSpeaksTheNewLanguage)
{
    const QString language = QString::fromLatin1(GetParam());
    switchTo(language);
    ASSERT_EQ(s_app->Base().Language, language);
    expectTranslated(s_shell, "main window", 5);
    // Qt's own dialogs (the file dialog, the print preview) speak it too.
    {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        EXPECT_NE(box.button(QDialogButtonBox::Cancel)->text(), "Cancel");
    }

    // Actuator selection: conditions, the duty calculator, the series list, the result
    // with its model change and print dialogs.
    s_shell->SelectMode(wmActuatorSelect);
    s_shell->New();
    auto* conditions = qobject_cast<TFrmSelectionActuator*>(s_shell->CurrentWorkScreen());
    expectTranslated(conditions, "actuator conditions", 10);
    EXPECT_TRUE(onModal([&] { conditions->SBTime_RatioClick(); },
                        [&](QWidget* w) { expectTranslated(w, "duty ratio calculator"); }));
    conditions->SkbNextClick();
    auto* series = qobject_cast<TFrmActuatorSelection*>(s_shell->CurrentWorkScreen());
    expectTranslated(series, "series list", 3);
    {
        // The margin titles, the limiting item and the recommendation are the
        // language's texts, filled in at run time.
        const QString form = QStringLiteral("FrmActuatorSelection");
        auto* grid = series->findChild<QTableWidget*>("SGSeries");
        ASSERT_NE(grid, nullptr);
        ASSERT_GT(grid->rowCount(), 1);
        for (int c : {TFrmActuatorSelection::RateColumn, TFrmActuatorSelection::RateRowColumn,
                      TFrmActuatorSelection::CycleTimeColumn}) {
            const QString key = QStringLiteral("SGSeries.Cells[%1,0]").arg(c);
            EXPECT_NE(current().FormText(form, key), s_english->FormText(form, key)) << key.toStdString();
            EXPECT_TRUE(grid->horizontalHeaderItem(c)->text().startsWith(current().FormText(form, key)))
                << key.toStdString();
        }
        // No cell of the list is cut off.
        QFont bold = grid->font();
        bold.setBold(true);
        const QFontMetrics cellMetrics(bold);
        for (int c = 0; c < grid->columnCount(); ++c)
            for (int r = 1; !grid->isColumnHidden(c) && r < grid->rowCount(); ++r)
                EXPECT_LE(cellMetrics.horizontalAdvance(grid->item(r, c)->text()) + 8, grid->columnWidth(c))
                    << "SGSeries " << c << "," << r << " \"" << grid->item(r, c)->text().toStdString()
                    << "\"";
        const QString item = grid->item(1, TFrmActuatorSelection::RateRowColumn)->text();
        QStringList names, englishNames;
        for (int n = 1; n <= 9; ++n) {
            names << current().FormText("FrmResult", QStringLiteral("LblName%1.Caption").arg(n));
            englishNames << s_english->FormText("FrmResult", QStringLiteral("LblName%1.Caption").arg(n));
        }
        EXPECT_TRUE(names.contains(item)) << item.toStdString();
        EXPECT_FALSE(englishNames.contains(item)) << item.toStdString();
        auto* line = series->findChild<QLabel*>("LblRecommend");
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        const QString format = current().FormText(form, "LblRecommend.Caption");
        ASSERT_FALSE(series->RecommendedModel().isEmpty());
        EXPECT_NE(format, s_english->FormText(form, "LblRecommend.Caption"));
        EXPECT_TRUE(line->text().startsWith(format.left(format.indexOf("%1")) + series->RecommendedModel()))
            << line->text().toStdString();
    }
    EXPECT_TRUE(onModal(
        [&] { Q_EMIT series->findChild<TSkinButton*>("SkbWhyNot")->clicked(); },
        [&](QWidget* w) {
            expectTranslated(w, "why-not table", 3);
            auto* table = qobject_cast<TFrmWhyNot*>(w);
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->windowTitle(), current().FormText("FrmWhyNot", "Caption"));
            const QTableWidget* rows = table->Table();
            int passing = 0;
            for (int r = 0; r < rows->rowCount(); ++r)
                passing += rows->item(r, TFrmWhyNot::ColVerdict)->text().startsWith(QChar(0x2714));
            if (rows->rowCount() > 0) {
                EXPECT_EQ(
                    table->Count()->text(),
                    current().FormText("FrmWhyNot", "LblCount.Caption").arg(passing).arg(rows->rowCount()));
            }
            for (int c = 0; c < TFrmWhyNot::ColumnCount; ++c)
                EXPECT_TRUE(table->Table()->horizontalHeaderItem(c)->text().startsWith(
                    current().FormText("FrmWhyNot", QStringLiteral("Column%1").arg(c)).section(' ', 0, 0)))
                    << c;
        }));
    series->SkbNextClick();
    auto* result = qobject_cast<TFrmResult*>(s_shell->CurrentWorkScreen());
    expectTranslated(result, "actuator result", 10);
    EXPECT_TRUE(onModal([&] { result->findChild<QAbstractButton*>("sbChange")->click(); },
                        [&](QWidget* w) { expectTranslated(w, "model change"); }));
    EXPECT_TRUE(
        onModal([&] { result->SkbPrintClick(); }, [&](QWidget* w) { expectTranslated(w, "print dialog"); }));

    // Actuator check: its conditions.
    s_shell->SelectMode(wmActuatorCalculat);
    s_shell->New();
    expectTranslated(s_shell->CurrentWorkScreen(), "actuator check conditions", 10);

    // Gripper selection and check: the three pages.
    for (const int mode : {int(wmGurippaSelect), int(wmGurippaCalculat)}) {
        SCOPED_TRACE(mode);
        s_shell->SelectMode(mode);
        s_shell->New();
        auto* g = qobject_cast<TFrmGurippaSelect*>(s_shell->CurrentWorkScreen());
        ASSERT_NE(g, nullptr);
        expectTranslated(g, "gripper conditions", 10);
        g->SkbNextClick();
        if (g->PageIndex() == TFrmGurippaSelect::PgExtCondition) {
            expectTranslated(g, "gripper external loads", 5);
            g->SkbNext2Click();
        }
        ASSERT_EQ(g->PageIndex(), TFrmGurippaSelect::PgSelecteResult);
        expectTranslated(g->ResultPage(), "gripper result", 10);
        if (mode == wmGurippaSelect) {
            EXPECT_TRUE(onModal([&] { g->ResultPage()->SkbPrintClick(); },
                                [&](QWidget* w) { expectTranslated(w, "gripper print dialog"); }));
        }
    }

    // The help window, opened from the last screen.
    ShowCurrentHelp();
    auto* help =
        QApplication::activeWindow() ? QApplication::activeWindow()->findChild<TFrmHelp*>() : nullptr;
    if (!help)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<TFrmHelp*>(w)) help = h;
    expectTranslated(help, "help window", 3);
    EXPECT_EQ(help->windowTitle(), current().FormText("FrmHelp", "Caption"));
    help->close();

    // The update wizard, and the proxy dialog it may open.
    EXPECT_TRUE(onModal([] { Q_EMIT s_shell->findChild<TSkinButton*>("skbUpdate")->clicked(); },
                        [&](QWidget* w) { expectTranslated(w, "update wizard", 5); }));
    {
        TFrmSetProxy proxy(*s_passwords, s_shell);
        proxy.show();
        expectTranslated(&proxy, "proxy dialog", 5);
    }

    // The settings screen itself, opened again.
    EXPECT_TRUE(onModal([] { Q_EMIT s_shell->findChild<TSkinButton*>("skbOtherSet")->clicked(); },
                        [&](QWidget* w) { expectTranslated(w, "settings", 10); }));

    switchTo("English");
    EXPECT_EQ(s_shell->findChild<TSkinButton*>("skbNew")->Caption(), "New");
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "Cancel");
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageSwitchScreens,
                         ::testing::Values("Japanese", "Chinese", "Korean", "Spanish", "French", "German",
                                           "Italian", "Portuguese", "Russian"),
                         [](const auto& info) { return std::string(info.param); });
