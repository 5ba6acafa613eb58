/*
 * Starts real nginx and tinyproxy processes for update tests and builds the data they serve.
 * Server owns one QProcess and counts it as started only once its port accepts a connection. Nginx
 * and Tinyproxy each write a configuration into their own folder, take a port from freePort and
 * retry up to five times, because that port stays free only until another process binds it.
 * Publication renders the version file that lists what a test places on the server. makeDatabase
 * writes an SQLite file holding a single version row.
 */
#pragma once

// Servers of the update tests: a real nginx serving a signed update and a real
// tinyproxy with basic authentication, each with a configuration of its own in
// a temporary folder, on a free port, stopped by its process.
#include "sizing/update/UpdateSignature.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

namespace testsupport {

// This is the date written into every file entry by versionText.
inline constexpr char FileDate[] = "2026-01-02 03:04";

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, just as an empty file does.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray randomBytes(qsizetype n)
{
    // Each byte is drawn from 0 to 255 by the shared generator. An n of zero gives an empty array.
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char(QRandomGenerator::global()->bounded(256));
    return b;
}

inline quint16 freePort()
{
    QTcpServer s;
    // Port 0 lets the system choose a port. The listener closes on return, so the port is only
    // likely to be free, and a failed listen yields 0.
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// A server process of this test: started with its own configuration, stopped by its pid.
class Server {
  public:
    ~Server() { stop(); }
    bool start(const QString& program, const QStringList& args, quint16 port)
    {
        m_process.setProgram(program);
        m_process.setArguments(args);
        // The server's output goes straight to the test's own output.
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000)) return false;
        // This tries at most 100 times, each a connect of up to 200 ms followed by a 50 ms sleep.
        // It stops early when the process has exited.
        for (int i = 0; i < 100 && running(); ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            if (s.waitForConnected(200)) return true;
            QThread::msleep(50);
        }
        return false;
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning) return;
        // The process is killed outright and then waited on for up to 10 s.
        m_process.kill();
        m_process.waitForFinished(10000);
    }

  private:
    QProcess m_process;
};

inline QString binary(const char* name)
{
    QString path = QStandardPaths::findExecutable(name);
    // This falls back to sbin folders, which are often missing from PATH.
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/local/sbin", "/sbin"});
    return path;
}

// A GET of the path answers 200: the server on the port is this test's own.
inline bool serves(quint16 port, const QByteArray& path)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(5000)) return false;
    s.write("GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray answer;
    // Twelve bytes are enough to hold "HTTP/1.1 200", the prefix the check needs.
    while (answer.size() < 12 && s.waitForReadyRead(5000))
        answer += s.readAll();
    return answer.startsWith("HTTP/1.1 200") || answer.startsWith("HTTP/1.0 200");
}

class Nginx {
  public:
    explicit Nginx(const QString& dir) : m_dir(dir)
    {
        QDir().mkpath(root());
        QDir().mkpath(dir + "/tmp");
    }
    // Tries a few free ports: another test's server may take the one picked
    // between the pick and the bind.
    bool start()
    {
        // The random probe path shows that a 200 comes from a server with this root, not from
        // another one on the same port.
        const QByteArray marker = "/probe-" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
        writeFile(root(), marker.mid(1), "ok");
        for (int attempt = 0; attempt < 5; ++attempt) {
            m_port = freePort();
            writeConfig();
            if (m_server.start(binary("nginx"), {"-c", m_dir + "/nginx.conf", "-p", m_dir}, m_port) &&
                serves(m_port, marker))
                return true;
            m_server.stop();
        }
        return false;
    }
    void stop() { m_server.stop(); }
    QString root() const { return m_dir + "/www"; }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }
    quint16 port() const { return m_port; }
    // Lines "METHOD /uri "range" status" of the access log that name the path.
    QStringList requests(const QString& uriEnd) const
    {
        QStringList out;
        for (const QString& line : QString::fromUtf8(readAll(m_dir + "/access.log")).split('\n'))
            if (line.section(' ', 1, 1).endsWith(uriEnd)) out << line;
        return out;
    }

  private:
    void writeConfig()
    {
        // daemon off and master_process off keep nginx as the single process Server started, so
        // killing it stops the server. The pid file, logs and temp paths all point into m_dir.
        writeFile(m_dir, "nginx.conf",
                  QStringLiteral("daemon off;\nmaster_process off;\nworker_processes 1;\n"
                                 "pid %1/nginx.pid;\nerror_log %1/error.log;\n"
                                 "events { worker_connections 64; }\n"
                                 "http {\n"
                                 "  log_format counted '$request_method $uri \"$http_range\" $status';\n"
                                 "  access_log %1/access.log counted;\n"
                                 "  client_body_temp_path %1/tmp;\n  proxy_temp_path %1/tmp;\n"
                                 "  fastcgi_temp_path %1/tmp;\n  uwsgi_temp_path %1/tmp;\n"
                                 "  scgi_temp_path %1/tmp;\n"
                                 "  server { listen 127.0.0.1:%2; root %1/www;\n"
                                 // Answers without a Content-Length.
                                 "    location /srv/nolen/ { ssi on; ssi_types *; } }\n"
                                 "}\n")
                      .arg(m_dir)
                      .arg(m_port)
                      .toUtf8());
    }

    QString m_dir;
    quint16 m_port = 0;
    Server m_server;
};

class Tinyproxy {
  public:
    Tinyproxy(const QString& dir, const QString& user, const QString& password)
        : m_dir(dir), m_user(user), m_password(password)
    {
    }
    bool start()
    {
        // No probe is possible here, so a process still running after 200 ms is taken as bound.
        for (int attempt = 0; attempt < 5; ++attempt) {
            m_port = freePort();
            writeFile(m_dir, "tinyproxy.conf",
                      QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 60\nMaxClients 10\n"
                                     "BasicAuth %2 %3\nPidFile \"%4/tinyproxy.pid\"\n"
                                     "LogFile \"%4/tinyproxy.log\"\nLogLevel Info\n")
                          .arg(m_port)
                          .arg(m_user, m_password, m_dir)
                          .toUtf8());
            // A proxy that could not bind its port ends at once.
            if (m_server.start(binary("tinyproxy"), {"-d", "-c", m_dir + "/tinyproxy.conf"}, m_port)) {
                QThread::msleep(200);
                if (m_server.running()) return true;
            }
            m_server.stop();
        }
        return false;
    }
    quint16 port() const { return m_port; }
    QString log() const { return QString::fromUtf8(readAll(m_dir + "/tinyproxy.log")); }

  private:
    QString m_dir, m_user, m_password;
    quint16 m_port = 0;
    Server m_server;
};

inline void makeDatabase(const QString& path, const QString& version)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The old file is removed first so that create table runs on an empty database.
    QFile::remove(path);
    // A unique connection name keeps repeated calls from replacing each other's connection.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        // A failed ASSERT returns from makeDatabase only, not from the calling test.
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("create table DBVersion (VersionID text)"));
        ASSERT_TRUE(q.exec("insert into DBVersion values ('" + version + "')"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A file the server offers.
struct Offer {
    QString path; // below the install folder, backslashes
    QByteArray data;
    QString hash; // empty: the data's own
};

// Lays out a server folder: the files, KRV_VERSION.ini and its signature.
struct Publication {
    QString dbVersion = "1.0";
    QString iniVersion = "1.0";
    QByteArray db, ini; // empty: the fixed entry has no hash and no file
    QList<Offer> files;
    // Each string becomes one InfoString entry, numbered from 1.
    QStringList keep;

    QByteArray versionText() const
    {
        // Every line ends in CRLF. For example, one offer with path img\a.png and 3 bytes gives
        // FileCount=1 and FileName[1]=img\a.png;FileDate;3 B; followed by the SHA-256 hex of those
        // bytes, or by hash when it is set.
        QByteArray t = "[FileVersion]\r\nDataBaseVersion=" + dbVersion.toUtf8() +
                       "\r\nIniFileVersion=" + iniVersion.toUtf8() + "\r\n";
        if (!db.isEmpty()) t += "DataBaseSha256=" + sizing::Sha256Hex(db).toUtf8() + "\r\n";
        if (!ini.isEmpty()) t += "IniFileSha256=" + sizing::Sha256Hex(ini).toUtf8() + "\r\n";
        t += "[FileInfo]\r\nFileCount=" + QByteArray::number(files.size()) + "\r\n";
        for (int i = 0; i < files.size(); ++i)
            t += "FileName[" + QByteArray::number(i + 1) + "]=" + files[i].path.toUtf8() + ";" + FileDate +
                 ";" + QByteArray::number(files[i].data.size()) + " B;" +
                 (files[i].hash.isEmpty() ? sizing::Sha256Hex(files[i].data) : files[i].hash).toUtf8() +
                 "\r\n";
        t += "[VersionInfo]\r\nInfoCount=" + QByteArray::number(keep.size()) + "\r\n";
        for (int i = 0; i < keep.size(); ++i)
            t += "InfoString[" + QByteArray::number(i + 1) + "]=" + keep[i].toUtf8() + "\r\n";
        return t;
    }
};

} // namespace testsupport
