#pragma once

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <expected>
#include <optional>

namespace sizing {

// What a history file may hold at most. A real one is a few kilobytes; the
// caps keep a damaged or hostile file from making the program allocate or
// loop without end.
constexpr qsizetype MaxHistoryFileBytes = 4 * 1024 * 1024;
constexpr int MaxHistoryGridRows = 1000;
constexpr int MaxHistoryGridColumns = 32;

// The four kinds of history file, by extension: actuator selection (SEA) and
// check (CEA), gripper selection (SEG) and check (CEG).
enum class THistoryKind { SEA, CEA, SEG, CEG };

// Case-insensitive; nothing for any other extension.
std::optional<THistoryKind> HistoryKindOfExtension(const QString& extension);
std::optional<THistoryKind> HistoryKindOfFile(const QString& fileName);
QString HistoryExtension(THistoryKind kind);
// The work mode that writes the kind: 0, 3, 2, 5.
int HistoryWorkMode(THistoryKind kind);
// The kind a work mode writes; nothing for a mode without history files.
std::optional<THistoryKind> HistoryKindOfWorkMode(int mode);
// The sections (screen names) of the kind, in the order they are written.
QStringList HistorySections(THistoryKind kind);

// A number as a history file writes it: the shortest text that reads back to
// the same double, with the given decimal separator.
QString HistoryNumberText(double value, QChar decimalSeparator);
// The readers of the restore: nothing when the text is not the kind of value.
// A real accepts only the given decimal separator; a boolean is "-1", "True",
// any other integer but 0 (true), "0" or "False" (false).
std::optional<double> HistoryReadReal(const QString& text, QChar decimalSeparator);
std::optional<int> HistoryReadInteger(const QString& text);
std::optional<bool> HistoryReadBool(const QString& text);

// The plain text of a history file: INI form, one section per screen, CR LF
// line ends, UTF-8. Section and key names are matched without regard to
// letter case; a key is the text before the first "=" of a line, its value the
// rest of the line with surrounding blanks removed; the first of two equal
// keys wins. Lines without "=" are ignored.
class THistoryText {
  public:
    // Writing: a section, its control lines (key without "="), then its
    // closing "DecimalSeparator=" line.
    void BeginSection(const QString& name);
    void AddLine(const QString& key, const QString& value);
    void EndSection(QChar decimalSeparator);
    QByteArray ToBytes() const;

    // Reading, without checks (see ParseHistoryFile for a file from disk).
    static THistoryText FromBytes(const QByteArray& bytes);

    QStringList Sections() const;
    bool HasSection(const QString& section) const;
    std::optional<QString> Value(const QString& section, const QString& key) const;
    QString Read(const QString& section, const QString& key, const QString& fallback) const;
    // Whether every section was closed by its "DecimalSeparator=" line and the
    // text ends with a line end: a text cut short is not.
    bool Complete() const { return m_complete; }

  private:
    struct TSection {
        QString name;
        QHash<QString, QString> values; // case-folded key -> value
        bool closed = false;
    };
    const TSection* section(const QString& name) const;

    QList<TSection> m_sections;
    QStringList m_lines; // what ToBytes writes
    bool m_complete = true;
};

// The plain text of a history file of the kind, checked before any screen
// sees it: not empty, not above MaxHistoryFileBytes, UTF-8 text without NUL
// bytes, every section of the kind in order and nothing else, every section
// closed and the last line whole. The error is a sentence for the engineer.
std::expected<THistoryText, QString> ParseHistoryFile(const QByteArray& plain, THistoryKind kind);
// The same for a scrambled file as it lies on disk.
std::expected<THistoryText, QString> ReadScrambledHistory(QByteArray scrambled, THistoryKind kind);

// The restore of one screen without its widgets: what each control gets from
// the section, kind by kind, with the defaults of a missing key.
enum class THistoryControlKind {
    Label,     // caption, when its tag is from 1 to 7999
    Edit,      // single-line edit
    RichText,  // rich text field
    Check,     // check box
    Radio,     // radio button
    ComboList, // combo box of a fixed list: its index
    ComboEdit, // editable combo box: its text
    SpinEdit,  // integer value within its range
    Grid,      // string grid
    PageControl,
    UnitButton,
    SkinButton,
};

struct THistoryControl {
    QString name;
    THistoryControlKind kind = THistoryControlKind::Edit;
    int labelTag = 0;      // Label
    bool fixedRow = false; // Grid: row 0 is a header the screen fills
    int spinMin = 0;       // SpinEdit
    int spinMax = 0;
};

struct THistoryValue {
    QString name;
    THistoryControlKind kind = THistoryControlKind::Edit;
    QString text;      // Label, Edit, RichText, ComboEdit; a unit button's caption
    bool flag = false; // Check, Radio: checked; UnitButton, SkinButton: enabled
    int index = 0;     // ComboList, PageControl, SpinEdit; a unit button's unit
    double number = 0; // UnitButton: the held value in the default unit
    int rows = 0;      // Grid
    int columns = 0;
    int firstRow = 0;         // Grid: the first row restored (1 with a header row)
    QList<QStringList> cells; // Grid: cells[c][r - firstRow]
};

struct THistoryRestore {
    QList<THistoryValue> values; // in control order, up to the first error
    QString error;               // empty when every control was read
};

// The values of the controls, in their order. A value that does not read as
// the number it must be (a ".CurNum" with the other decimal separator, an
// ".ItemIndex" that is no integer) or a grid beyond the caps ends the list
// there with an error naming the key; the controls before it keep their values.
THistoryRestore PlanHistoryRestore(const THistoryText& text, const QString& section,
                                   const QList<THistoryControl>& controls, QChar decimalSeparator);

} // namespace sizing
