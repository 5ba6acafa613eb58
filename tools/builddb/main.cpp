// Builds the product database from its SQL sources: krv-builddb OUT.db a.sql b.sql ...
// The file is built under a temporary name and renamed into place, so a failed
// build never leaves a half database behind.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cstdio>

namespace {

// Splits a script into statements at semicolons outside quotes and comments.
QStringList splitStatements(const QString& script)
{
    // Statements collect in cur; a semicolon met in plain SQL ends one, which is kept trimmed and
    // only when it is not blank.
    QStringList out;
    QString cur;
    enum { Plain, Single, Double, Line, Block } st = Plain;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        const QChar n = i + 1 < script.size() ? script[i + 1] : QChar();
        switch (st) {
        case Plain:
            if (c == '\'') st = Single;
            else if (c == '"') st = Double;
            else if (c == '-' && n == '-') { st = Line; ++i; continue; }
            else if (c == '/' && n == '*') { st = Block; ++i; continue; }
            else if (c == ';') {
                if (!cur.trimmed().isEmpty()) out << cur.trimmed();
                cur.clear();
                continue;
            }
            break;
        // A semicolon inside quotes stays text; a doubled quote such as 'it''s' closes and reopens
        // the string, so it too comes out whole.
        case Single: if (c == '\'') st = Plain; break;
        case Double: if (c == '"') st = Plain; break;
        case Line: if (c == '\n') st = Plain; else continue; break;
        case Block: if (c == '*' && n == '/') { st = Plain; ++i; } continue;
        }
        cur += c;
    }
    // A last statement without a closing semicolon is still returned.
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: krv-builddb OUT.db SCRIPT.sql...\n");
        return 2;
    }
    const QString out = args[0];
    // A .tmp file left by an earlier run is removed first, so the build starts from an empty file.
    const QString tmp = out + ".tmp";
    QFile::remove(tmp);
    int rc = 0;
    {
        // db and q live in this block so that both are gone before removeDatabase drops the
        // "build" connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "build");
        db.setDatabaseName(tmp);
        if (!db.open()) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(tmp));
            return 1;
        }
        QSqlQuery q(db);
        // No journal and no syncing speed the build up; a failed build deletes the file anyway.
        q.exec("PRAGMA journal_mode=OFF");
        q.exec("PRAGMA synchronous=OFF");
        // One transaction covers all the scripts, so the first failing statement rolls every
        // script back.
        db.transaction();
        for (const QString& path : args.mid(1)) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
                rc = 1;
                break;
            }
            int n = 0;
            for (const QString& stmt : splitStatements(QString::fromUtf8(f.readAll()))) {
                ++n;
                if (!q.exec(stmt)) {
                    std::fprintf(stderr, "%s: statement %d: %s\n  %s\n", qPrintable(QFileInfo(path).fileName()), n,
                                 qPrintable(q.lastError().text()), qPrintable(stmt.left(200)));
                    rc = 1;
                    break;
                }
            }
            if (rc) break;
        }
        if (rc == 0) {
            db.commit();
            // VACUUM runs after the commit, as SQLite cannot vacuum inside a transaction.
            q.exec("VACUUM");
        } else {
            db.rollback();
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("build");
    if (rc != 0) {
        QFile::remove(tmp);
        return rc;
    }
    // QFile::rename does not overwrite an existing file, so the old output goes first.
    QFile::remove(out);
    if (!QFile::rename(tmp, out)) {
        std::fprintf(stderr, "cannot rename %s\n", qPrintable(tmp));
        return 1;
    }
    return 0;
}
