// The start-up floor: a plain Qt Widgets program that shows one window and,
// with --quit-when-ready, quits once it is shown and idle (as VOXA does).
// With --text TEXT --font FAMILY the window shows one line of text in that
// font: the floor for a start in a language whose script needs its own fonts.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QWidget w;
    w.resize(1024, 738);
    const qsizetype text = args.indexOf("--text"), font = args.indexOf("--font");
    if (text > 0 && text + 1 < args.size()) {
        auto* label = new QLabel(args[text + 1], &w);
        if (font > 0 && font + 1 < args.size()) label->setFont(QFont(args[font + 1]));
        (new QVBoxLayout(&w))->addWidget(label);
    }
    w.show();
    if (args.contains("--quit-when-ready"))
        QTimer::singleShot(0, &app, [] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); }); });
    return app.exec();
}
