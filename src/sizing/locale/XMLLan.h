#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <expected>

class QXmlStreamReader;

namespace sizing {

// Reader of one language file (Language/<language>.xml).
//
// The file is found by position, never by section names: the XML declaration,
// then directly the root element (not even a comment between them), whose
// first, second and third child elements are the forms, messages and data
// sections. Names and keys compare exactly; when several elements carry the
// same name or key the first in document order wins. A file that is missing,
// not well-formed or breaks the positional rule leaves the reader empty:
// isLoaded() is false, loadError() says why and every lookup fails. A
// document type or entity declaration anywhere in the file is refused where it
// starts, with its line and column, before anything of it is read or expanded.
//
// The file is read in one pass into the indexes of the forms, messages and
// data sections, so that a lookup costs a hash access whatever the size of the
// file; no document tree is kept.
class TXMLLan {
  public:
    explicit TXMLLan(const QString& path);
    static TXMLLan fromBytes(const QByteArray& xml); // no file behind it: AddMissingItem cannot save

    TXMLLan(TXMLLan&&) noexcept = default;
    TXMLLan& operator=(TXMLLan&&) noexcept = default;
    TXMLLan(const TXMLLan&) = delete;
    TXMLLan& operator=(const TXMLLan&) = delete;

    bool isLoaded() const { return m_loaded; }
    QString filePath() const { return m_path; }
    QString loadError() const { return m_loadError; }

    // Reads another file; the path of the current one (after making both
    // absolute and clean) does nothing, even when the file changed on disk.
    void ReloadFile(const QString& path);

    // --- messages section ---
    // A message of several child nodes is their texts joined with CR (U+000D),
    // none after the last; a message without children is empty. A missing key
    // is an error naming the key and the file.
    std::expected<QString, QString> TryMessageText(const QString& key) const;
    // For a missing key the visible text "[missing message KEY]": a screen never
    // shows nothing. Start-up refuses a file that lacks any RequiredMessageKeys().
    QString MessageText(const QString& key) const;
    QStringList MissingMessageKeys(const QStringList& keys) const;

    // --- forms section ---
    // The value of the first entry of the screen (or group) element whose
    // ItemName, or ParaId read as an integer, matches; "" when the element or
    // the entry is missing.
    QString FormText(const QString& screen, const QString& key) const;
    QString FormTextById(const QString& screen, int paraId) const;
    bool HasForm(const QString& screen) const { return m_screens.contains(screen); }
    // An absent entry leaves a control's design text when a screen is translated.
    bool HasFormText(const QString& screen, const QString& key) const;
    // Fills list with the texts of the children of the element prefix + key of
    // the screen; false (list unchanged) when the screen or the element is missing.
    bool TextList(const QString& screen, const QString& key, QStringList& list, const QString& prefix) const;
    // Positions count the child elements from 0; -1 when missing.
    int FindFormIndex(const QString& screen) const;
    int FindItemIndex(const QString& screen, const QString& key) const;
    QString FontName() const;
    // The forms section's CharSet attribute; an error when it is not an integer.
    std::expected<int, QString> CharSet() const;

    // --- data section ---
    // Text of the entry prefix + index of the group: "" when the entry is
    // missing or empty; a missing group is an error.
    std::expected<QString, QString> DataText(const QString& group, const QString& index,
                                             const QString& prefix) const;

    // Developer aid: when the screen element has no entry with this ItemName,
    // appends <Item ItemName=key ParaId="0" value=text/>; then writes the whole
    // document back to its file (also when nothing was added), atomically, in
    // UTF-8 with everything else as it was read. False when there is no loaded
    // file or screen element, or the write fails.
    bool AddMissingItem(const QString& screen, const QString& key, const QString& text);

  private:
    TXMLLan() = default;

    struct Entry {
        int position = -1;
        QString value;
    };
    struct Screen {
        int position = -1;
        int childCount = 0;                // child elements, for the position of an appended entry
        QHash<QString, Entry> byName;      // ItemName -> first entry
        QHash<int, Entry> byId;            // ParaId -> first entry
        QHash<QString, QStringList> lists; // tag name -> lines of the first child element (text lists)
    };
    struct Addition {
        QString screen;
        QString key;
        QString text;
    };

    void load(const QByteArray& xml);
    void readForms(QXmlStreamReader& r);
    void clear();
    QString fileLabel() const;
    bool save() const;

    QString m_path;
    QString m_loadError;
    bool m_loaded = false;
    QByteArray m_source;         // the file as read, written back with the additions
    QList<Addition> m_additions; // by AddMissingItem, in order
    QString m_fontName;
    QString m_charSet;
    QHash<QString, Screen> m_screens;
    QHash<QString, QString> m_messages;             // key -> lines joined with CR
    QHash<QString, QHash<QString, QString>> m_data; // group -> entry name -> text
};

} // namespace sizing
