// The update's file work without a server: the version file, listed paths, the
// comparison with the installed files, the proxy settings, the signature check
// and the update script.
#include "support/TestSupport.h"

#include "sizing/core/SystemSettings.h"
#include "sizing/update/UpdateScript.h"
#include "sizing/update/UpdateSignature.h"
#include "sizing/update/UrlInfo.h"
#include "sizing/update/VersionFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sodium.h>

using namespace sizing;
using testsupport::writeFile;

namespace {

// Sixty-four lowercase hex characters, the form a valid SHA-256 hash must have in the listings.
const QString HashA = QString(64, 'a');

// A file that cannot be opened reads as empty bytes, so checks on a missing file compare against
// an empty array.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The two fixed entries, the database and System.ini, always come first, followed by the FileCount
// listed lines in order, so three listed files give five entries. Each listed line is split on ";"
// into path, date, size and hash. A backslash path becomes folder plus name with forward slashes.
// Entries with a problem stay in the list, marked Refused with a reason.
TEST(VersionFile, FixedEntriesThenListedFilesAndKeptSettings)
{
    const QByteArray text = "[FileVersion]\r\nDataBaseVersion=2.1\r\nIniFileVersion=3\r\n"
                            "DataBaseSha256=" +
                            HashA.toUtf8() +
                            "\r\n[FileInfo]\r\nFileCount=3\r\n"
                            "FileName[1]=Language\\English.xml;2026-01-02 03:04;12 KB;" +
                            HashA.toUtf8() +
                            "\r\n"
                            "FileName[2]=VOXA;2026-01-02 03:05;1 MB;" +
                            HashA.toUtf8() +
                            "\r\n"
                            "FileName[3]=a\\b\\c.txt;2026-01-02 03:06;1 KB;" +
                            HashA.toUpper().toUtf8() +
                            "\r\n[VersionInfo]\r\nInfoCount=2\r\nInfoString[1]=System;DefaultLanguage\r\n"
                            "InfoString[2]=HTTPURL;Url\r\n";
    const TVersionFile v = ReadVersionFile(text);
    EXPECT_EQ(v.DataBaseVersion, "2.1");
    EXPECT_EQ(v.IniFileVersion, "3");
    // Two fixed entries plus three listed ones.
    ASSERT_EQ(v.Files.size(), 5);
    EXPECT_EQ(v.Files[0].relativePath(), "data/KRVData.db");
    EXPECT_EQ(v.Files[0].Version, "2.1");
    EXPECT_TRUE(v.Files[0].Refused.isEmpty());
    EXPECT_EQ(v.Files[1].relativePath(), "System.ini");
    EXPECT_EQ(v.Files[1].Version, "3");
    // The settings file entry has its version but no hash line to check it against, so it is
    // refused.
    EXPECT_FALSE(v.Files[1].Refused.isEmpty()); // no IniFileSha256
    EXPECT_EQ(v.Files[2].Folder, "Language");
    EXPECT_EQ(v.Files[2].FileName, "English.xml");
    EXPECT_EQ(v.Files[2].FileDate, "2026-01-02 03:04");
    EXPECT_EQ(v.Files[2].FileSize, "12 KB");
    EXPECT_EQ(v.Files[2].Sha256, HashA);
    // The listed path VOXA is classed as the program file.
    EXPECT_EQ(KindOf(v.Files[3]), EntryKind::Program);
    EXPECT_EQ(v.Files[4].Folder, "a/b");
    EXPECT_TRUE(v.Files[4].Refused.contains("lowercase")); // the hash must be lowercase hex
    // Nothing is current right after reading; only CompareInstalled sets the flag.
    for (const TFileInfo& e : v.Files)
        EXPECT_FALSE(e.Current);
    // The InfoString lines split on ";" into section and key, naming the settings an update keeps.
    ASSERT_EQ(v.Keep.size(), 2);
    EXPECT_EQ(v.Keep[1].Section, "HTTPURL");
    EXPECT_EQ(v.Keep[1].Key, "Url");
}

TEST(VersionFile, EmptyTextGivesTheDefaultsAndTheTwoFixedEntries)
{
    // Missing versions default to "1.0". A negative FileCount lists nothing, leaving just the two
    // fixed entries.
    const TVersionFile v = ReadVersionFile("[FileInfo]\nFileCount=-5\n");
    EXPECT_EQ(v.DataBaseVersion, "1.0");
    EXPECT_EQ(v.IniFileVersion, "1.0");
    EXPECT_EQ(v.Files.size(), 2);
    EXPECT_TRUE(v.Keep.isEmpty());
}

// Surrounding spaces are trimmed and backslashes turned into slashes. A path is refused for a ".."
// or "." component, an empty component from a doubled separator, a leading separator, a drive
// letter, a control character, or empty text.
TEST(VersionFile, ListedPaths)
{
    struct Case {
        const char* field;
        const char* path; // empty: refused
    } cases[] = {
        {"VOXA", "VOXA"},
        {"Language\\English.xml", "Language/English.xml"},
        {" img\\a.bmp ", "img/a.bmp"},
        {"..\\x", ""},
        {"a\\..\\..\\x", ""},
        {"a/../x", ""},
        {"..", ""},
        {"\\abs\\x", ""},
        {"/etc/passwd", ""},
        {"C:\\Windows\\x.dll", ""},
        {"c:x", ""},
        {"a\\\\b", ""},
        {".\\a", ""},
        {"", ""},
        {"a\tb", ""},
    };
    for (const Case& c : cases) {
        const auto p = ListedPath(QString::fromUtf8(c.field));
        // An empty expected path marks a row that must be refused.
        if (*c.path) {
            ASSERT_TRUE(p.has_value()) << c.field;
            EXPECT_EQ(*p, c.path);
        }
        else {
            EXPECT_FALSE(p.has_value()) << c.field;
        }
    }
}

// CompareInstalled sets Current per entry. The fixed entries compare their version text exactly,
// so "v1.0A" is not "V1.0a" and "2.0" is not "2". A listed file is current only when a file of
// exactly that name exists with the listed time stamp. So older.txt (03:03 against 03:04),
// case.txt beside Case.txt, the missing file and the refused ".." path all stay not current.
TEST(VersionFile, ComparisonIsExactIncludingLetterCase)
{
    QTemporaryDir dir;
    writeFile(dir.path(), "data/KRVData.db", "db");
    writeFile(dir.path(), "System.ini", "ini");
    writeFile(dir.path(), "same.txt", "x");
    writeFile(dir.path(), "older.txt", "x");
    writeFile(dir.path(), "Case.txt", "x");
    // Sets a file's time stamp from minute text and reports success. The listed dates are later
    // compared against this stamp.
    ASSERT_TRUE(RestoreSettingsFileTime(dir.filePath("same.txt"), "2026-01-02 03:04"));
    ASSERT_TRUE(RestoreSettingsFileTime(dir.filePath("older.txt"), "2026-01-02 03:03"));
    ASSERT_TRUE(RestoreSettingsFileTime(dir.filePath("Case.txt"), "2026-01-02 03:04"));

    QList<TFileInfo> files =
        ReadVersionFile("[FileVersion]\nDataBaseVersion=V1.0a\nIniFileVersion=2\n"
                        "[FileInfo]\nFileCount=5\n"
                        "FileName[1]=same.txt;2026-01-02 03:04;;" +
                        HashA.toUtf8() +
                        "\n"
                        "FileName[2]=older.txt;2026-01-02 03:04;;" +
                        HashA.toUtf8() +
                        "\n"
                        "FileName[3]=case.txt;2026-01-02 03:04;;" +
                        HashA.toUtf8() +
                        "\n"
                        "FileName[4]=missing.txt;2026-01-02 03:04;;" +
                        HashA.toUtf8() + "\nFileName[5]=..\\same.txt;2026-01-02 03:04;;" + HashA.toUtf8() +
                        "\n")
            .Files;
    // Expected Current flags in entry order: database, settings file, same, older, case, missing,
    // the ".." path.
    struct Expect {
        QString db, ini;
        QList<bool> current;
    } cases[] = {
        {"v1.0A", "2", {false, true, true, false, false, false, false}},
        {"V1.0a", "2.0", {true, false, true, false, false, false, false}},
        {"V1.0a", "2", {true, true, true, false, false, false, false}},
    };
    for (const Expect& c : cases) {
        // The same list is compared again for each row, so every comparison must reset flags set
        // by the previous one.
        CompareInstalled(files, dir.path(), TInstalledVersions{c.db, c.ini});
        QList<bool> current;
        for (const TFileInfo& e : files)
            current << e.Current;
        EXPECT_EQ(current, c.current) << c.db.toStdString() << " " << c.ini.toStdString();
        // Each row leaves at least older.txt not current, so something is always newer.
        EXPECT_TRUE(AnythingNewer(files));
    }
    // Keeping the first three entries (database, settings file, same.txt) with matching versions
    // leaves every entry current.
    files.resize(3);
    CompareInstalled(files, dir.path(), TInstalledVersions{"V1.0a", "2"});
    EXPECT_FALSE(AnythingNewer(files));
}

// The settings version is IniFileVersion under [System]. The database version is read from inside
// the database, and a missing or unreadable file gives empty text instead of an error.
TEST(VersionFile, InstalledVersionsAreReadFromTheFiles)
{
    QTemporaryDir dir;
    writeFile(dir.path(), "System.ini", "[System]\r\nIniFileVersion=1.7\r\n");
    EXPECT_EQ(ReadInstalledIniVersion(dir.filePath("System.ini")), "1.7");
    EXPECT_EQ(ReadInstalledDatabaseVersion(testsupport::programDir() + "/data/KRVData.db").isEmpty(), false);
    EXPECT_EQ(ReadInstalledDatabaseVersion(dir.filePath("none.db")), "");
    writeFile(dir.path(), "broken.db", "not a database");
    EXPECT_EQ(ReadInstalledDatabaseVersion(dir.filePath("broken.db")), "");
}

// Every field of [HTTPURL] is read except the password, which stays empty even when the file holds
// one. The base address gains a trailing slash.
TEST(UrlInfo, ReadsTheSectionButNeverAPassword)
{
    QTemporaryDir dir;
    const QString ini = writeFile(dir.path(), "System.ini",
                                  "[HTTPURL]\nUrl=http://h/x\nFilePath=p\nUseProxy=1\nProxyAddress=px\n"
                                  "ProxyPort=8080\nUserLogin=1\nUserName=bob\nUserPassword=plain\n");
    TUrlInfo u = ReadUrlInfo(ini);
    EXPECT_EQ(u.Url, "http://h/x");
    EXPECT_EQ(u.baseAddress(), "http://h/x/");
    EXPECT_EQ(u.FilePath, "p");
    EXPECT_TRUE(u.UseProxy);
    EXPECT_EQ(u.ProxyAddress, "px");
    EXPECT_EQ(u.ProxyPort, "8080");
    EXPECT_TRUE(u.UserLogin);
    EXPECT_EQ(u.UserName, "bob");
    EXPECT_TRUE(u.UserPassword.isEmpty());

    // The new port must be written, but the password set in memory must never reach the file.
    u.ProxyPort = "3128";
    u.setPassword("secret");
    ASSERT_TRUE(WriteUrlInfo(ini, u));
    const QByteArray written = readAll(ini);
    EXPECT_TRUE(written.contains("ProxyPort=3128"));
    EXPECT_FALSE(written.contains("secret"));
}

// MakeProxy gives a proxy or an error text. With the proxy off, any settings give NoProxy. With it
// on, the address must be non-empty and the port a whole number from 1 to 65535. The user name and
// password are attached only when login is set.
TEST(UrlInfo, ProxyFromTheSettings)
{
    struct Case {
        bool use;
        const char* address;
        const char* port;
        bool login;
        bool ok;
    } cases[] = {
        {false, "", "", false, true},        {true, "px", "8080", false, true},
        {true, "px", "8080", true, true},    {true, "px", "", false, false},
        {true, "px", "80a", false, false},   {true, "px", "0", false, false},
        {true, "px", "65536", false, false}, {true, "", "8080", false, false},
        {true, "px", "-1", false, false},
    };
    for (const Case& c : cases) {
        TUrlInfo u;
        u.UseProxy = c.use;
        u.ProxyAddress = c.address;
        u.ProxyPort = c.port;
        u.UserLogin = c.login;
        u.UserName = "bob";
        u.setPassword("pw");
        const auto p = MakeProxy(u);
        // The address and port identify the failing row.
        ASSERT_EQ(p.has_value(), c.ok) << c.address << ":" << c.port;
        if (!p) {
            EXPECT_FALSE(p.error().isEmpty());
            continue;
        }
        if (!c.use) {
            EXPECT_EQ(p->type(), QNetworkProxy::NoProxy);
            continue;
        }
        EXPECT_EQ(p->type(), QNetworkProxy::HttpProxy);
        EXPECT_EQ(p->hostName(), c.address);
        EXPECT_EQ(p->port(), 8080);
        EXPECT_EQ(p->user(), c.login ? "bob" : "");
        EXPECT_EQ(p->password(), c.login ? "pw" : "");
    }
}

TEST(UpdateSignature, VerifiesTheExactBytesUnderTheTrustedKey)
{
    // sodium_init returns a negative value only on failure; 1 means it had already been set up.
    ASSERT_GE(sodium_init(), 0);
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    unsigned char other[crypto_sign_PUBLICKEYBYTES], otherSk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(other, otherSk);
    const QByteArray data = "[FileVersion]\r\nDataBaseVersion=2\r\n";
    unsigned char sig[crypto_sign_BYTES];
    // A detached signature over the exact bytes, as the server's signature file carries it.
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(data.constData()),
                         quint64(data.size()), sk);
    const QByteArray sigText = QByteArray(reinterpret_cast<const char*>(sig), crypto_sign_BYTES).toBase64();
    const QByteArray key(reinterpret_cast<const char*>(pk), crypto_sign_PUBLICKEYBYTES);
    const QByteArray otherKey(reinterpret_cast<const char*>(other), crypto_sign_PUBLICKEYBYTES);

    // Verification trims whitespace around the base64 text, but one changed data byte, another
    // key, a cut or non-base64 signature, an empty signature, or a key one byte short all fail.
    EXPECT_TRUE(VerifyVersionSignature(data, sigText, key).has_value());
    EXPECT_TRUE(VerifyVersionSignature(data, " " + sigText + "\r\n", key).has_value());
    EXPECT_FALSE(VerifyVersionSignature(data + " ", sigText, key).has_value());
    EXPECT_FALSE(VerifyVersionSignature(data, sigText, otherKey).has_value());
    EXPECT_FALSE(VerifyVersionSignature(data, sigText.left(20), key).has_value());
    EXPECT_FALSE(VerifyVersionSignature(data, "!!!!", key).has_value());
    EXPECT_FALSE(VerifyVersionSignature(data, "", key).has_value());
    EXPECT_FALSE(VerifyVersionSignature(data, sigText, key.left(31)).has_value());

    QTemporaryDir dir;
    // The trusted key file holds base64 text, and a trailing newline is accepted. A missing file,
    // or a key that decodes to only 16 bytes, gives none.
    EXPECT_FALSE(ReadTrustedKey(dir.filePath(TrustedKeyName)).has_value());
    writeFile(dir.path(), TrustedKeyName, key.toBase64() + "\n");
    EXPECT_EQ(ReadTrustedKey(dir.filePath(TrustedKeyName)).value_or(QByteArray()), key);
    writeFile(dir.path(), TrustedKeyName, key.left(16).toBase64());
    EXPECT_FALSE(ReadTrustedKey(dir.filePath(TrustedKeyName)).has_value());
    // The key the build ships.
    EXPECT_TRUE(ReadTrustedKey(testsupport::programDir() + "/" + TrustedKeyName).has_value());

    // The digest comes out as 64 lowercase hex characters, the form the listings require.
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// The script is a POSIX shell script. It waits for the process whose id it gets as its argument to
// end. It then moves the new program over the installed one, makes it executable, removes the
// local version file and finally deletes itself.
TEST(UpdateScript, PutsTheNewProgramInPlaceAndDeletesItself)
{
    QTemporaryDir dir;
    writeFile(dir.path(), ProgramFileName, "old program");
    writeFile(dir.path(), ProgramBackupName, "new program");
    writeFile(dir.path(), LocalVersionFileName, "version");
    ASSERT_TRUE(WriteUpdateScript(dir.path()));
    // The self-delete line is appended as a separate step, so it sits at the very end of the
    // script.
    ASSERT_TRUE(AppendFinalDeleteLine(dir.path()));
    EXPECT_TRUE(QFileInfo(dir.filePath(UpdateScriptName)).isExecutable());
    const QByteArray script = readAll(dir.filePath(UpdateScriptName));
    EXPECT_TRUE(script.startsWith("#!/bin/sh\n"));
    EXPECT_TRUE(script.endsWith("rm -f update.sh\n"));

    // An ended process: the script does not wait.
    QProcess ended;
    ended.start("/bin/true");
    ASSERT_TRUE(ended.waitForFinished(10000));
    // Once the process has finished, processId() reports 0, so the script is handed a large
    // number; it only needs an id with no live process behind it.
    const qint64 pid = ended.processId() > 0 ? ended.processId() : 999999999;
    // Run in the foreground; an exit code of 0 means the swap and cleanup finished without error.
    EXPECT_EQ(QProcess::execute("/bin/sh", {dir.filePath(UpdateScriptName), QString::number(pid)}), 0);
    EXPECT_EQ(readAll(dir.filePath(ProgramFileName)), "new program");
    EXPECT_TRUE(QFileInfo(dir.filePath(ProgramFileName)).isExecutable());
    EXPECT_FALSE(QFile::exists(dir.filePath(ProgramBackupName)));
    EXPECT_FALSE(QFile::exists(dir.filePath(LocalVersionFileName)));
    EXPECT_FALSE(QFile::exists(dir.filePath(UpdateScriptName)));
}

// With no new program beside it, the script still ends successfully and leaves the installed one
// untouched.
TEST(UpdateScript, WithoutTheNewProgramTheInstalledOneStays)
{
    QTemporaryDir dir;
    writeFile(dir.path(), ProgramFileName, "old program");
    ASSERT_TRUE(WriteUpdateScript(dir.path()));
    EXPECT_EQ(QProcess::execute("/bin/sh", {dir.filePath(UpdateScriptName), "999999999"}), 0);
    EXPECT_EQ(readAll(dir.filePath(ProgramFileName)), "old program");
}

TEST(UpdateScript, RestartLinesAndLeftovers)
{
    QTemporaryDir dir;
    // Missing script: made with the restart lines alone.
    ASSERT_TRUE(AppendRestartLines(dir.path()));
    ASSERT_TRUE(AppendFinalDeleteLine(dir.path()));
    // The text ends with a newline, so the last split element is empty and the useful lines are
    // the three before it.
    const QList<QByteArray> lines = readAll(dir.filePath(UpdateScriptName)).split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[lines.size() - 4].contains("./VOXA"));
    // Two delete lines end the script; the last comes from AppendFinalDeleteLine.
    EXPECT_EQ(lines[lines.size() - 3], "rm -f update.sh");
    EXPECT_EQ(lines[lines.size() - 2], "rm -f update.sh");

    writeFile(dir.path(), ProgramBackupName, "x");
    writeFile(dir.path(), ProgramFileName, "x");
    // The script and the waiting new program are leftovers and get removed; the installed program
    // is not.
    RemoveUpdateLeftovers(dir.path());
    EXPECT_FALSE(QFile::exists(dir.filePath(UpdateScriptName)));
    EXPECT_FALSE(QFile::exists(dir.filePath(ProgramBackupName)));
    EXPECT_TRUE(QFile::exists(dir.filePath(ProgramFileName)));
    // With the script gone there is nothing to start.
    EXPECT_FALSE(StartUpdateScript(dir.path(), 1));
}

} // namespace
