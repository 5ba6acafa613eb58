#pragma once

#include <QString>

namespace sizing {

// The update server and the proxy the connection goes through, as [HTTPURL]
// of the settings file holds them. The proxy password is no part of that file:
// it lives in the system's credential store and is filled in by whoever holds it.
struct TUrlInfo {
    QString Url;
    bool UseProxy = false;
    QString ProxyAddress;
    QString ProxyPort;
    bool UserLogin = false;
    QString UserName;
    QString UserPassword;
    QString FilePath;
};

} // namespace sizing
