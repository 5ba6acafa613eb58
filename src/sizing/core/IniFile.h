#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace sizing {

// A Windows-style INI settings file, read and written the way the private-profile
// functions do it.
//
// Sections and keys match without regard to case; where a section or a key occurs
// twice the first occurrence counts and the later ones are ignored. Values are read
// with surrounding blanks removed, and one pair of matching quotes (' or ") around
// the value is removed as well.
//
// Every writer is write-through: it starts from the file as it is on disk now (so two
// IniFile objects on one file do not undo each other's writes), changes one line or
// adds one, and replaces the whole file atomically. An existing key keeps its line and
// its own spelling; a new key goes at the end of its section, a new section at the end
// of the file; every other line stays as it was, byte for byte. A writer gives false
// and leaves both the file and this object unchanged when the file is read-only (no
// write permission bit at all counts as read-only, also for root), cannot be read or
// replaced, or when a name or value holds a line break.
//
// Text is UTF-8; a UTF-8 byte order mark is skipped on reading and kept on writing.
// CRLF and LF files are read; a file whose first line ends in CRLF is written with CRLF.
class IniFile {
  public:
    // Reads the file now; a missing or unreadable file reads as empty.
    explicit IniFile(QString path, QLocale locale = QLocale());

    // Parses text without a file; the writers then change only this object.
    static IniFile fromBytes(const QByteArray& text, QLocale locale = QLocale());

    QString path() const { return m_path; }
    // The file existed and could be read (at construction, or at the last reload or write).
    bool exists() const { return m_exists; }
    // Reads the file again from disk; false when it is missing or unreadable (then empty).
    bool reload();

    // A key that is present but empty gives the empty text, not def.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Decimal text with an optional sign; anything else, or a number out of range, gives def.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // Any non-zero integer is true, "0" false; a value that is no integer gives def.
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    // Decimal separator of the locale, no group separators; an empty, unreadable or
    // non-finite value gives def.
    double ReadFloat(const QString& section, const QString& key, double def) const;

    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);    // "1" / "0"
    bool WriteFloat(const QString& section, const QString& key, double value); // false for NaN/inf
    // Removes the key (every line of it) from its section; true when it is gone,
    // also when it was never there.
    bool DeleteKey(const QString& section, const QString& key);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // Names as spelled at their first occurrence, in file order.
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;

    // The text as it would be written to the file.
    QByteArray toBytes() const;

  private:
    struct Section {
        QString name;
        qsizetype header = 0;           // line of "[name]"
        qsizetype end = 0;              // first line after the section
        QHash<QString, qsizetype> keys; // folded key -> line of its first occurrence
        QList<qsizetype> keyOrder;
    };
    struct Content {
        QList<QByteArray> lines; // without line terminators
        bool crlf = false;
        bool bom = false;
        QHash<QString, qsizetype> sectionIndex; // folded name -> index into sections
        QList<Section> sections;

        void parse(const QByteArray& text);
        void index();
        const Section* find(const QString& section) const;
        qsizetype findKey(const QString& section, const QString& key) const; // line, or -1
        QByteArray serialize() const;
    };

    IniFile(QString path, QLocale locale, bool readNow);
    bool writeValue(const QString& section, const QString& key, const QByteArray& value);
    bool loadForWrite(Content& c) const;
    bool commit(Content&& c);
    bool readValue(const QString& section, const QString& key, QString& value) const;

    QString m_path;
    QLocale m_locale;
    bool m_exists = false;
    Content m_content;
};

} // namespace sizing
