#pragma once

#include <QNetworkProxy>
#include <QString>
#include <expected>

namespace sizing {

// The update server and proxy settings of System.ini [HTTPURL]. The proxy
// password never comes from or goes to the file: the caller takes it from the
// credential store (or asks for it) and hands it over with setPassword.
struct TUrlInfo {
    QString Url;      // base address of every download
    QString FilePath; // path on the server under Url
    bool UseProxy = false;
    QString ProxyAddress;
    QString ProxyPort; // decimal text, as typed
    bool UserLogin = false;
    QString UserName;
    QString UserPassword;

    void setPassword(const QString& password) { UserPassword = password; }
    // Url with one "/" at its end.
    QString baseAddress() const;
};

// Reads [HTTPURL] Url, FilePath, UseProxy, ProxyAddress, ProxyPort, UserLogin,
// UserName; missing keys give the defaults; UserPassword stays empty.
TUrlInfo ReadUrlInfo(const QString& iniPath);
// Writes UseProxy, ProxyAddress, ProxyPort, UserLogin and UserName to [HTTPURL]
// (never the password). False when a write fails. The file's time stamps are the
// caller's to restore (RestoreSettingsFileTime).
bool WriteUrlInfo(const QString& iniPath, const TUrlInfo& info);

// The connection's proxy: none without UseProxy; otherwise an HTTP proxy at
// ProxyAddress:ProxyPort, with UserName/UserPassword only when UserLogin. An
// empty address or a port that is empty, not decimal or out of 1..65535 is
// refused with the reason.
std::expected<QNetworkProxy, QString> MakeProxy(const TUrlInfo& info);

} // namespace sizing
