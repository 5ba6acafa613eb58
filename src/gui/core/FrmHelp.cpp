#include "gui/core/FrmHelp.h"

#include "sizing/core/BaseClass.h"
#include "sizing/core/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace gui {

TFrmHelp::TFrmHelp(QWidget* parent) : QDialog(parent)
{
    setObjectName("FrmHelp");
    setWindowTitle("VOXA Help");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("HelpBrowser");
    m_browser->setOpenExternalLinks(false);
    lay->addWidget(m_browser);
    resize(760, 600);
}

void TFrmHelp::ShowTopic(const QString& language, const QString& topic)
{
    QString path = sizing::HelpPagePath(language, topic);
    if (path.isEmpty() && language != "English") path = sizing::HelpPagePath("English", topic);
    if (path.isEmpty()) {
        m_browser->setHtml(QStringLiteral("<h3>Help</h3><p>The help page <b>%1</b> is not available in %2.</p>")
                               .arg(topic.toHtmlEscaped(), sizing::ProgramFile("HELP/" + language).toHtmlEscaped()));
        return;
    }
    m_browser->setSearchPaths({QFileInfo(path).absolutePath()});
    m_browser->setSource(QUrl::fromLocalFile(path));
}

namespace {
QPointer<TFrmHelp> helpWindow;
}

void ShowHelp(const QString& topic)
{
    if (!helpWindow) {
        helpWindow = new TFrmHelp(QApplication::activeWindow());
        helpWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    const sizing::TBaseClass* base = sizing::BaseClass();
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
