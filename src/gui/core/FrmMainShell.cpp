#include "gui/core/FrmMainShell.h"

#include "gui/core/AppServices.h"
#include "gui/core/FrmHelp.h"
#include "gui/core/FrmSplash.h"
#include "gui/core/SkinButton.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/DM.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"
#include "sizing/locale/XMLLan.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegion>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace gui {

namespace {

constexpr int TitleHeight = 47;
constexpr int StatusHeight = 22;
constexpr int FrameWidth = 6;

// The window shape: the rectangle with its corners cut by 11 x 11 ellipses.
QRegion roundedRegion(const QSize& size)
{
    const int w = size.width(), h = size.height(), d = 11, c = d / 2 + 1;
    QRegion r(0, 0, w, h);
    r -= QRegion(0, 0, c, c) - QRegion(0, 0, d, d, QRegion::Ellipse);
    r -= QRegion(w - c, 0, c, c) - QRegion(w - d, 0, d, d, QRegion::Ellipse);
    r -= QRegion(0, h - c, c, c) - QRegion(0, h - d, d, d, QRegion::Ellipse);
    r -= QRegion(w - c, h - c, c, c) - QRegion(w - d, h - d, d, d, QRegion::Ellipse);
    return r;
}

} // namespace

TFrmMainShell::TFrmMainShell() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName("FrmMainShell");
    setAttribute(Qt::WA_DeleteOnClose, false);
}

TFrmMainShell::~TFrmMainShell()
{
    sizing::SetBaseClass(nullptr);
    m_base.reset();
    m_dm.reset();
}

std::expected<std::unique_ptr<TFrmMainShell>, QString> TFrmMainShell::Create()
{
    std::unique_ptr<TFrmMainShell> w(new TFrmMainShell);
    if (auto r = w->FormCreate(); !r) return std::unexpected(r.error());
    return w;
}

std::expected<void, QString> TFrmMainShell::FormCreate()
{
    const QString ini = sizing::ProgramFile("System.ini");
    m_settingsTime = sizing::RecordSettingsFileTime(ini);

    // Leftovers of an update that replaced the program file.
    for (const char* leftover : {"update.sh", "VOXA.bak", "update.bat", "VOXA.exe.bak"}) {
        const QString p = sizing::ProgramFile(leftover);
        if (QFile::exists(p)) QFile::remove(p);
    }

    m_dm = std::make_unique<sizing::TDM>(sizing::ProgramFolder());
    if (auto c = m_dm->Connect(); !c) return std::unexpected(c.error());
    if (const QStringList missing = m_dm->MissingTables(sizing::RequiredTables()); !missing.isEmpty())
        return std::unexpected(QStringLiteral("The database %1 lacks the table(s) %2.")
                                   .arg(m_dm->databasePath(), missing.join(", ")));

    BuildFrame();
    SplashProgress(15);

    setMinimumSize(640, 480);
    resize(1024, 738 + TitleHeight + StatusHeight);
    move(0, 0);
    m_notebook->setCurrentIndex(0);
    ApplyShape();
    SplashProgress(15);

    auto base = sizing::TBaseClass::Create(*m_dm);
    if (!base) return std::unexpected(base.error());
    m_base = std::move(*base);
    sizing::SetBaseClass(m_base.get());
    m_base->LoadTranslatedNames();
    SplashProgress(35);

    Translate();
    LoadPicture(m_mainPicture, "QDR_" + m_base->Language, true);
    SplashProgress(20);
    return {};
}

void TFrmMainShell::BuildFrame()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(pal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_panTop = new QWidget(this);
    m_panTop->setObjectName("panTop");
    m_panTop->setFixedHeight(TitleHeight);
    m_panTop->setStyleSheet("#panTop { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2b3a4a, "
                            "stop:1 #1f2b38); border-bottom: 1px solid #121a22; }");
    m_panTop->installEventFilter(this);
    auto* top = new QHBoxLayout(m_panTop);
    top->setContentsMargins(16, 0, 96, 0);
    m_title = new QLabel(m_panTop);
    m_title->setObjectName("labMainTitle");
    m_title->setStyleSheet("color: #d7dde3; font-weight: bold; font-size: 16px;");
    top->addWidget(m_title);
    top->addStretch();
    outer->addWidget(m_panTop);

    auto* middle = new QWidget(this);
    middle->setObjectName("panMiddle");
    auto* mid = new QHBoxLayout(middle);
    mid->setContentsMargins(FrameWidth, 0, FrameWidth, 0);
    m_notebook = new QStackedWidget(middle);
    m_notebook->setObjectName("nbMainShell");
    for (const char* name : {"MainPage", "WorkPage", "Electric", "Result"}) {
        auto* page = new QWidget(m_notebook);
        page->setObjectName(name);
        m_notebook->addWidget(page);
    }
    auto* mainPage = m_notebook->widget(0);
    auto* mp = new QHBoxLayout(mainPage);
    mp->setContentsMargins(24, 24, 24, 24);
    m_mainPicture = new QLabel(mainPage);
    m_mainPicture->setObjectName("imaMainShell");
    m_mainPicture->setAlignment(Qt::AlignCenter);
    mp->addWidget(m_mainPicture, 1);
    mid->addWidget(m_notebook);
    outer->addWidget(middle, 1);

    m_panDown = new QWidget(this);
    m_panDown->setObjectName("panDown");
    m_panDown->setFixedHeight(StatusHeight);
    m_panDown->setStyleSheet("#panDown { background: #2b3a4a; } QLabel { color: white; }");
    auto* down = new QHBoxLayout(m_panDown);
    down->setContentsMargins(10, 0, 16, 0);
    m_hint = new QLabel(m_panDown);
    m_hint->setObjectName("labHint");
    m_version = new QLabel(m_panDown);
    m_version->setObjectName("LblVersion");
    m_version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    down->addWidget(m_hint, 1);
    down->addWidget(m_version);
    outer->addWidget(m_panDown);

    m_sbClose = new TSkinButton(m_panTop);
    m_sbClose->setObjectName("sbClose");
    m_sbClose->setSkinButtonStyle(sbsClose);
    m_sbMax = new TSkinButton(m_panTop);
    m_sbMax->setObjectName("sbMax");
    m_sbMax->setSkinButtonStyle(sbsNormal);
    m_sbMin = new TSkinButton(m_panTop);
    m_sbMin->setObjectName("sbMin");
    m_sbMin->setSkinButtonStyle(sbsMin);
    m_sbHelp = new TSkinButton(m_panTop);
    m_sbHelp->setObjectName("sbHelp");
    m_sbHelp->setSkinButtonStyle(sbsHelp);
    for (TSkinButton* b : {m_sbClose, m_sbMax, m_sbMin, m_sbHelp}) {
        connect(b, &TSkinButton::clicked, this, [this, b] {
            switch (b->SkinButtonStyle()) {
            case sbsClose: close(); break;
            case sbsMin: showMinimized(); break;
            case sbsMax: showMaximized(); break;    // released into sbsNormal already
            case sbsNormal: showNormal(); break;
            case sbsHelp: ShowCurrentHelp(); break;
            default: break;
            }
        });
    }
    PlaceCaptionButtons();
}

void TFrmMainShell::PlaceCaptionButtons()
{
    if (!m_sbClose) return;
    const int w = m_panTop->width();
    m_sbClose->move(w - 24, 9);
    m_sbMax->move(w - 41, 9);
    m_sbMin->move(w - 58, 9);
    m_sbHelp->move(w - 75, 9);
}

void TFrmMainShell::ApplyShape()
{
    setMask(roundedRegion(size()));
}

void TFrmMainShell::Translate()
{
    const sizing::TXMLLan& lan = m_base->Lan();
    const QString form = objectName();
    auto text = [&](const QString& key, const QString& def) {
        const QString t = lan.FormText(form, key);
        return t.isEmpty() ? def : t;
    };
    m_title->setText(text("LblExtMainTitle.Caption", "VOXA"));
    m_sbClose->setHint(text("sbClose.Hint", QString()));
    m_sbMin->setHint(text("sbMin.Hint", QString()));
    m_sbHelp->setHint(text("sbHelp.Hint", QString()));
    m_sbMax->setHint(text("sbNormal.Hint", QString()));
    setWindowTitle(m_title->text());
}

void TFrmMainShell::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_closingConfirmed = false;
    if (m_base) {
        m_base->HelpTopic = "3.htm";
        m_version->setText("Version: " + m_base->Version);
    }
}

void TFrmMainShell::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    ApplyShape();
    PlaceCaptionButtons();
    if (m_sbMax) {
        const bool maximized = isMaximized();
        m_sbMax->setSkinButtonStyle(maximized ? sbsNormal : sbsMax);
        if (m_base)
            m_sbMax->setHint(m_base->Lan().FormText(objectName(), maximized ? "sbNormal.Hint" : "sbMax.Hint"));
    }
}

bool TFrmMainShell::ConfirmClose()
{
    if (m_closingConfirmed) return true;
    if (!m_base) return true;
    const sizing::TXMLLan& lan = m_base->Lan();
    const int answer = ShowMessageBox(lan.MessageText("MSG0034"), lan.MessageText("MSG001"), mkWarning, true, 1,
                                      sizing::DialogButtonCaptions(), mbYes | mbNo, this);
    if (answer != mrYes) return false;
    m_closingConfirmed = true;
    return true;
}

void TFrmMainShell::closeEvent(QCloseEvent* e)
{
    if (ConfirmClose()) e->accept();
    else e->ignore();
}

void TFrmMainShell::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        ShowCurrentHelp();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TFrmMainShell::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_panTop) {
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
            !isMaximized()) {
            if (QWindow* w = windowHandle()) w->startSystemMove();
            return true;
        }
        if (e->type() == QEvent::MouseButtonDblClick) {
            isMaximized() ? showNormal() : showMaximized();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace gui
