#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <vector>

// Copies of the shipped database with one fault each, and what a refusal must name.
namespace damaged {

struct Damage {
    const char* what;
    QStringList sql;   // run on the copy's data/KRVData.db
    QStringList named; // texts the one message must contain
};

inline const std::vector<Damage>& Damages()
{
    static const std::vector<Damage> list = {
        {"Exp dropped", {"drop table Exp"}, {"Exp"}},
        {"Exp emptied", {"delete from Exp"}, {"Exp", "no row"}},
        {"Exp lacks a coefficient", {"alter table Exp drop column a1"}, {"Exp", "a1"}},
        {"Actuator lacks a limit",
         {"alter table Actuator drop column m_Max_vertical"},
         {"Actuator", "m_Max_vertical"}},
        {"Actuator emptied", {"delete from Actuator"}, {"Actuator", "no row"}},
        {"Gurippa lacks an overhang limit",
         {"alter table Gurippa drop column OVH_ALL_40"},
         {"Gurippa", "OVH_ALL_40"}},
        {"Gurippa emptied", {"delete from Gurippa"}, {"Gurippa", "no row"}},
    };
    return list;
}

// Runs the damage on a database file; the reason when a statement fails.
inline QString Apply(const QString& file, const QStringList& sql)
{
    const QString name = QStringLiteral("damage-") + file;
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(file);
        if (!db.open()) {
            error = db.lastError().text();
        }
        else {
            for (const QString& s : sql) {
                QSqlQuery q(db);
                if (!q.exec(s)) {
                    error = s + ": " + q.lastError().text();
                    break;
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

inline QByteArray Hash(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

} // namespace damaged
