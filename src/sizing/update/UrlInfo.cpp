/*
 * Loads the update server and proxy settings from the [HTTPURL] section of a settings file, writes
 * the user-editable proxy part back, and turns those settings into the QNetworkProxy for
 * downloads. Reading and writing both go through IniFile with the C locale, so numbers do not
 * depend on the user's locale. WriteUrlInfo leaves Url, FilePath and the password in the file
 * alone. MakeProxy is the only step that checks the values and gives a reason when they are
 * unusable.
 */
#include "sizing/update/UrlInfo.h"

#include "sizing/core/IniFile.h"

namespace sizing {

namespace {
// One section name shared by ReadUrlInfo and WriteUrlInfo, so both always address the same keys.
const QString Section = QStringLiteral("HTTPURL");
}

QString TUrlInfo::baseAddress() const
{
    const QString url = Url.trimmed();
    return url.endsWith('/') ? url : url + '/';
}

TUrlInfo ReadUrlInfo(const QString& iniPath)
{
    const IniFile ini(iniPath, QLocale::c());
    TUrlInfo info;
    info.Url = ini.ReadString(Section, "Url", QString());
    info.FilePath = ini.ReadString(Section, "FilePath", QString());
    // Only the exact value 1 switches the proxy on; 2, -1 or a missing key all give false.
    info.UseProxy = ini.ReadInteger(Section, "UseProxy", 0) == 1;
    info.ProxyAddress = ini.ReadString(Section, "ProxyAddress", QString());
    info.ProxyPort = ini.ReadString(Section, "ProxyPort", QString());
    info.UserLogin = ini.ReadInteger(Section, "UserLogin", 0) == 1;
    info.UserName = ini.ReadString(Section, "UserName", QString());
    return info;
}

bool WriteUrlInfo(const QString& iniPath, const TUrlInfo& info)
{
    IniFile ini(iniPath, QLocale::c());
    // The && chain stops at the first failed write, so the keys after it keep their old values in
    // the file.
    return ini.WriteInteger(Section, "UseProxy", info.UseProxy ? 1 : 0) &&
           ini.WriteString(Section, "ProxyAddress", info.ProxyAddress) &&
           ini.WriteString(Section, "ProxyPort", info.ProxyPort) &&
           ini.WriteInteger(Section, "UserLogin", info.UserLogin ? 1 : 0) &&
           ini.WriteString(Section, "UserName", info.UserName);
}

std::expected<QNetworkProxy, QString> MakeProxy(const TUrlInfo& info)
{
    if (!info.UseProxy) return QNetworkProxy(QNetworkProxy::NoProxy);
    const QString host = info.ProxyAddress.trimmed();
    if (host.isEmpty()) return std::unexpected(QStringLiteral("The proxy address is empty."));
    const QString portText = info.ProxyPort.trimmed();
    bool ok = false;
    const int port = portText.toInt(&ok, 10);
    // toInt accepts a leading "+", so "+8080" parses as 8080; the extra startsWith test refuses
    // it, and "0x50" already fails in base 10.
    if (portText.isEmpty() || !ok || port < 1 || port > 65535 || portText.startsWith('+'))
        return std::unexpected(
            QStringLiteral("The proxy port \"%1\" is not a port number (1 to 65535).").arg(info.ProxyPort));
    // The range check above ensures the quint16 cast keeps the exact port number.
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, host, quint16(port));
    // UserPassword stays empty unless the caller has called setPassword, because ReadUrlInfo never
    // fills it.
    if (info.UserLogin) {
        proxy.setUser(info.UserName);
        proxy.setPassword(info.UserPassword);
    }
    return proxy;
}

} // namespace sizing
