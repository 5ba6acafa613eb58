// Parses arbitrary bytes as a settings file, reads keys of every type, writes
// to the in-memory copy and checks that the written value reads back and that
// no other value changed.
#include "sizing/core/IniFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstdlib>

using sizing::IniFile;

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

struct Entry {
    QString section, key, value;
};

// A bounded sample of what the text holds, read through the public readers.
QList<Entry> sample(const IniFile& ini)
{
    QList<Entry> entries;
    const QStringList sections = ini.Sections();
    for (qsizetype s = 0; s < sections.size() && s < 16; ++s) {
        const QStringList keys = ini.Keys(sections[s]);
        for (qsizetype k = 0; k < keys.size() && k < 16; ++k) {
            check(ini.ValueExists(sections[s], keys[k]));
            entries.append({sections[s], keys[k], ini.ReadString(sections[s], keys[k], QString())});
        }
    }
    return entries;
}

bool sameName(const QString& a, const QString& b)
{
    return a.toCaseFolded() == b.toCaseFolded();
}

void expectUnchangedExcept(const IniFile& ini, const QList<Entry>& before, const QString& section,
                           const QString& key)
{
    for (const Entry& e : before) {
        if (sameName(e.section, section) && sameName(e.key, key)) continue;
        check(ini.ReadString(e.section, e.key, QStringLiteral("<missing>")) == e.value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    IniFile ini = IniFile::fromBytes(bytes, QLocale::c());

    (void)ini.ReadString("System", "DefaultLanguage", "English");
    (void)ini.ReadInteger("System", "AreaProduct", 0);
    (void)ini.ReadBool("System", "DisplayAgree", true);
    (void)ini.ReadFloat("System", "StartPointModulus", 0.8);

    const QList<Entry> before = sample(ini);
    for (const Entry& e : before) {
        (void)ini.ReadInteger(e.section, e.key, 0);
        (void)ini.ReadBool(e.section, e.key, false);
        (void)ini.ReadFloat(e.section, e.key, 0.0);
    }

    // What was read must read the same after the text is written out and parsed again.
    const IniFile reparsed = IniFile::fromBytes(ini.toBytes(), QLocale::c());
    check(reparsed.Sections() == ini.Sections());
    expectUnchangedExcept(reparsed, before, QString(), QString());

    // Overwrite (or add) the first key of the first section with bytes from the input.
    const QString section = before.isEmpty() ? QStringLiteral("System") : before.first().section;
    const QString key = before.isEmpty() ? QStringLiteral("DefaultLanguage") : before.first().key;
    const QString value = QString::fromUtf8(bytes.right(24));
    const QByteArray unchanged = ini.toBytes();
    if (ini.WriteString(section, key, value)) {
        check(ini.ReadString(section, key, QStringLiteral("<missing>")) == value);
        check(IniFile::fromBytes(ini.toBytes()).ReadString(section, key, QStringLiteral("<missing>")) ==
              value);
        expectUnchangedExcept(ini, before, section, key);
    }
    else {
        check(ini.toBytes() == unchanged);
        const bool lineBreak = section.contains('\n') || section.contains('\r') || key.contains('\n') ||
                               key.contains('\r') || value.contains('\n') || value.contains('\r');
        check(lineBreak || section.trimmed().isEmpty());
    }

    // A plain name and number always go in and read back, in a new or existing section.
    check(ini.WriteInteger("Fuzz", "Count", int(size)));
    check(ini.ReadInteger("fuzz", "COUNT", -1) == int(size));
    check(ini.WriteFloat(section.trimmed().isEmpty() ? QStringLiteral("Fuzz") : section, "Factor", 0.25) ||
          section.contains('\r') || section.contains('\n'));
    return 0;
}
