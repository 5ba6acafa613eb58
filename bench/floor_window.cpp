// The start-up floor: a plain Qt Widgets program that shows one window and,
// with --quit-when-ready, quits once it is shown and idle (as VOXA does).
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.resize(1024, 738);
    w.show();
    if (app.arguments().contains("--quit-when-ready"))
        QTimer::singleShot(0, &app, [] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); }); });
    return app.exec();
}
