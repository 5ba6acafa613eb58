/*
 * A help dialog that shows HTML pages in a text browser, with Back, Forward and Contents buttons.
 * ShowTopic remembers the language, refreshes the dialog's own texts, looks for the page in that
 * language and then in English, and shows either the file or a notice. One window is kept in a
 * guarded pointer. ShowHelp creates it on first use with delete-on-close, so after the user closes
 * it the next call builds a new one.
 */
#include "gui/core/FrmHelp.h"

#include "sizing/core/BaseClass.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/locale/XMLLan.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace gui {

TFrmHelp::TFrmHelp(QWidget* parent) : QDialog(parent)
{
    setObjectName("FrmHelp");
    setWindowTitle("VOXA Help");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    auto tool = [this, bar](const char* name, const QString& text, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->addWidget(b);
        return b;
    };
    m_back = tool("HelpBack", QStringLiteral("Back"), QStyle::SP_ArrowBack);
    m_forward = tool("HelpForward", QStringLiteral("Forward"), QStyle::SP_ArrowForward);
    m_contents = tool("HelpContents", QStringLiteral("Contents"), QStyle::SP_FileDialogContentsView);
    bar->addStretch(1);
    lay->addLayout(bar);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("HelpBrowser");
    // Links are followed inside the browser, and that is what fills the history Back and Forward
    // step through.
    m_browser->setOpenExternalLinks(false);
    lay->addWidget(m_browser);
    // Both buttons start disabled; from then on they follow the browser's history signals.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    // Contents opens 0.htm in the language of the last ShowTopic call.
    connect(m_contents, &QToolButton::clicked, this,
            [this] { ShowTopic(m_language, QStringLiteral("0.htm")); });
    // Wide enough for the pages' screen pictures.
    resize(960, 700);
}

namespace {

// The help window's own texts in the current language; the design text when
// there is no language file or it lacks the key.
QString helpText(const QString& key, const QString& design)
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    // Without a context or without the key, the design text is used.
    if (!base || !base->Lan().HasFormText(QStringLiteral("FrmHelp"), key)) return design;
    return base->Lan().FormText(QStringLiteral("FrmHelp"), key);
}

} // namespace

// Again on every page shown: the window outlives a change of language.
void TFrmHelp::Translate()
{
    setWindowTitle(helpText("Caption", QStringLiteral("VOXA Help")));
    m_back->setText(helpText("HelpBack.Caption", QStringLiteral("Back")));
    m_forward->setText(helpText("HelpForward.Caption", QStringLiteral("Forward")));
    m_contents->setText(helpText("HelpContents.Caption", QStringLiteral("Contents")));
}

void TFrmHelp::ShowTopic(const QString& language, const QString& topic)
{
    m_language = language;
    Translate();
    QString path = sizing::HelpPagePath(language, topic);
    // English is tried only when the requested language is not English already.
    if (path.isEmpty() && language != "English") path = sizing::HelpPagePath("English", topic);
    if (path.isEmpty()) {
        const QString missing = helpText("HelpMissing.Caption",
                                         QStringLiteral("The help page <b>%1</b> is not available in %2."));
        // The title, topic and folder are HTML-escaped before they go into the markup. The
        // notice's %1 receives the topic and %2 the language's help folder.
        m_browser->setHtml(QStringLiteral("<h3>%1</h3><p>%2</p>")
                               .arg(windowTitle().toHtmlEscaped(),
                                    missing.arg(topic.toHtmlEscaped(),
                                                sizing::ProgramFile("HELP/" + language).toHtmlEscaped())));
        return;
    }
    // The page's own folder becomes the search path, so relative images and links inside the page
    // resolve.
    m_browser->setSearchPaths({QFileInfo(path).absolutePath()});
    m_browser->setSource(QUrl::fromLocalFile(path));
}

namespace {
QPointer<TFrmHelp> helpWindow;
}

void ShowHelp(const QString& topic)
{
    // The QPointer turns null once the window is deleted on close, so a new window is made here.
    if (!helpWindow) {
        helpWindow = new TFrmHelp(QApplication::activeWindow());
        helpWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    const sizing::TBaseClass* base = sizing::BaseClass();
    // ShowTopic runs on every call, so a language changed since the last call takes effect.
    helpWindow->ShowTopic(base ? base->Language : QStringLiteral("English"), topic);
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
}

void ShowCurrentHelp()
{
    const sizing::TBaseClass* base = sizing::BaseClass();
    ShowHelp(base ? base->HelpTopic : QStringLiteral("0.htm"));
}

} // namespace gui
