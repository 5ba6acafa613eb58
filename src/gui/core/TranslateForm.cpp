/*
 * Translates a screen's widgets from a language file. A translator walks the child widget tree
 * and, for each kind of widget, looks up keys built from the widget's name, such as
 * "name.Caption", "name.Hint", line and item counts, cells and column titles. It writes every text
 * it finds back into the widget. It also gives the widgets font families chosen for the file's
 * character set, and it attaches one hint filter per screen that calls a handler as the mouse
 * enters or moves over a translated control. The first error stops the walk and is returned. The
 * collecting functions walk the same tree and add each named control's current caption to the file
 * as a missing item.
 */
#include "gui/core/TranslateForm.h"

#include "gui/core/AppServices.h"
#include "gui/core/OutputModule.h"
#include "gui/core/Panel.h"
#include "gui/core/SkinButton.h"
#include "sizing/core/BaseClass.h"
#include "sizing/locale/XMLLan.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <optional>

namespace gui {

namespace {

// The memos whose lines come from the language file; every other memo keeps its text.
const QStringList TranslatedMemos{"mem2Welcome", "mem5Install", "mem6Install",
                                  "mem7Ok",      "mem7Cancel",  "Mem1Url"};

// Calls the handler of its screen for the controls it is installed on. A
// scrolling control's viewport reports as the control.
class THintFilter : public QObject {
  public:
    // The fixed object name lets hintFilterOf find an existing filter among its owner's direct
    // children.
    explicit THintFilter(QObject* parent) : QObject(parent) { setObjectName(FilterName); }

    static constexpr const char* FilterName = "qt_voxa_hintfilter";

    // The handler is called with the control under the mouse. While the handler is empty, the
    // filter ignores every event.
    HintHandler handler;

    void attach(QWidget* control)
    {
        // Panels and group boxes are recorded so that mouse moves bubbling up from their children
        // are not taken as theirs.
        if (qobject_cast<TPanel*>(control) || qobject_cast<QGroupBox*>(control)) m_containers.insert(control);
        control->setMouseTracking(true);
        control->installEventFilter(this);
        // A scroll area receives its mouse events through its viewport, so the viewport is
        // filtered too and mapped back to the control.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
            QWidget* viewport = area->viewport();
            viewport->setMouseTracking(true);
            viewport->installEventFilter(this);
            m_owner.insert(viewport, control);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The filter returns false in every case, so the controls still receive every event.
        if ((e->type() != QEvent::Enter && e->type() != QEvent::MouseMove) || !handler) return false;
        // m_owner maps a viewport to its scroll area. If the control has been deleted, the
        // QPointer reads null and the watched object itself is used.
        QWidget* control = m_owner.value(watched);
        if (!control) control = qobject_cast<QWidget*>(watched);
        if (!control) return false;
        // A move over a control that ignores it bubbles up to the panel around it;
        // the hint belongs to the control under the mouse, not to its container.
        if (m_containers.contains(control)) {
            const QPointF global = e->type() == QEvent::Enter
                                       ? static_cast<QEnterEvent*>(e)->globalPosition()
                                       : static_cast<QMouseEvent*>(e)->globalPosition();
            QWidget* under = QApplication::widgetAt(global.toPoint());
            // When a descendant of the container is under the cursor, the hint belongs to that
            // descendant, so the container's call is skipped.
            if (under && under != control && control->isAncestorOf(under)) return false;
        }
        handler(control);
        return false;
    }

  private:
    QHash<QObject*, QPointer<QWidget>> m_owner;
    QSet<QObject*> m_containers;
};

// Each screen (or single control) keeps one filter, so that translating again
// replaces the handler instead of stacking filters.
THintFilter* hintFilterOf(QObject* owner)
{
    // Only direct children are searched, so a filter belonging to a nested screen is not taken for
    // its parent.
    auto* f = owner->findChild<THintFilter*>(THintFilter::FilterName, Qt::FindDirectChildrenOnly);
    return f ? f : new THintFilter(owner);
}

// Maps the language file's character-set number to a Qt writing system. Any value not listed falls
// back to Latin, and ScreenFontFamilies adds no second family for Latin.
int writingSystemOf(int charSet)
{
    switch (charSet) {
    case 128: return QFontDatabase::Japanese;
    case 129:
    case 130: return QFontDatabase::Korean;
    case 134: return QFontDatabase::SimplifiedChinese;
    case 136: return QFontDatabase::TraditionalChinese;
    case 161: return QFontDatabase::Greek;
    case 163: return QFontDatabase::Vietnamese;
    case 177: return QFontDatabase::Hebrew;
    case 178: return QFontDatabase::Arabic;
    case 204: return QFontDatabase::Cyrillic;
    case 222: return QFontDatabase::Thai;
    default: return QFontDatabase::Latin;
    }
}

bool isPicture(const QWidget* w)
{
    return w->property(PictureProperty).toBool();
}

bool isFrame(const QWidget* w)
{
    return w->property(FrameProperty).toBool();
}

// A widget with a component name: named by the screen's designer, not one of Qt's inner widgets.
bool isNamed(const QWidget* w)
{
    const QString n = w->objectName();
    return !n.isEmpty() && !n.startsWith(QLatin1String("qt_"));
}

// The page of a QTabWidget: a child of the tab widget's own stack.
QTabWidget* tabWidgetOfPage(const QWidget* w)
{
    const auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget());
    if (!stack) return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
    // indexOf confirms that the widget is a page of that tab widget; in any other case the result
    // is null.
    return tabs && tabs->indexOf(const_cast<QWidget*>(w)) >= 0 ? tabs : nullptr;
}

// Controls whose inner widgets belong to them and are not visited.
bool isLeaf(const QWidget* w)
{
    // A frame is translated as a whole by translateFrame, so the walk does not go inside it.
    // QScrollArea is tested before the general scroll-area case, so the content widget of a
    // QScrollArea is still visited.
    if (isFrame(w)) return true;
    if (qobject_cast<const QScrollArea*>(w)) return false;
    return qobject_cast<const QLabel*>(w) || qobject_cast<const TSkinButton*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w);
}

void setHint(QWidget* w, const QString& hint)
{
    // A skin button keeps its hint itself. Every other widget gets the hint as both its tooltip
    // and its status tip.
    if (auto* skin = qobject_cast<TSkinButton*>(w)) {
        skin->setHint(hint);
        return;
    }
    w->setToolTip(hint);
    w->setStatusTip(hint);
}

class TTranslator {
  public:
    // m_hasForm is read once, so on a screen the file lacks, the first named control that reaches
    // keyed fails. The observer is kept by reference; TranslateForm holds it for the whole call.
    TTranslator(const sizing::TXMLLan& lan, QWidget* screen,
                const std::function<void(const QString&)>& observer)
        : m_lan(lan), m_screen(screen), m_screenName(screen->objectName()),
          m_hasForm(lan.HasForm(m_screenName)), m_observer(observer)
    {
    }

    std::expected<void, QString> run(HintHandler handler)
    {
        // The character set is checked before anything else, so an unreadable set leaves the
        // screen completely unchanged.
        const auto charSet = m_lan.CharSet();
        if (!charSet)
            return std::unexpected(
                QStringLiteral("The screen %1 cannot be translated: %2").arg(m_screenName, charSet.error()));
        const QString fontName = m_lan.FontName();
        // An empty font name leaves m_families empty, and then applyFont and withFamilies change
        // nothing.
        if (!fontName.isEmpty()) m_families = ScreenFontFamilies(fontName, *charSet);
        applyFont(m_screen);

        // The handler is replaced on the screen's existing filter, so translating again still
        // leaves one filter.
        m_filter = hintFilterOf(m_screen);
        m_filter->handler = std::move(handler);
        walk(m_screen);
        if (!m_error.isEmpty()) return std::unexpected(m_error);
        return {};
    }

  private:
    void walk(QWidget* parent)
    {
        // Child windows, such as dialogs parented to the screen, are skipped. The error is checked
        // before and after each child, so the walk stops at the first failure and the controls
        // already done stay translated.
        for (QObject* child : parent->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (!w || w->isWindow()) continue;
            if (!m_error.isEmpty()) return;
            translate(w);
            if (!m_error.isEmpty()) return;
            if (!isLeaf(w)) walk(w);
        }
    }

    void applyFont(QWidget* w)
    {
        if (m_families.isEmpty()) return;
        QFont f = w->font();
        f.setFamilies(m_families);
        w->setFont(f);
    }

    QFont withFamilies(QFont f) const
    {
        if (!m_families.isEmpty()) f.setFamilies(m_families);
        return f;
    }

    // False (and the error set) when the screen has no element: the first control
    // with a key is where translating such a screen stops.
    bool keyed(const QWidget* w)
    {
        if (m_hasForm) return true;
        m_error =
            QStringLiteral("The language file %1 has no element for the screen %2: its control %3 cannot be "
                           "translated.")
                .arg(m_lan.filePath().isEmpty() ? QStringLiteral("(in memory)") : m_lan.filePath(),
                     m_screenName, w->objectName());
        return false;
    }

    std::optional<QString> text(const QString& key)
    {
        // The observer sees every key that is asked for, whether or not the file has it.
        if (m_observer) m_observer(key);
        if (!m_lan.HasFormText(m_screenName, key)) return std::nullopt;
        return m_lan.FormText(m_screenName, key);
    }

    // A count entry: absent gives nullopt; present but not an integer is an error.
    std::optional<int> count(const QString& key)
    {
        const auto t = text(key);
        if (!t) return std::nullopt;
        bool ok = false;
        // Example: " 3 " trims to 3 and is returned. "three" sets the error and reads as absent.
        const int n = t->trimmed().toInt(&ok);
        if (!ok) {
            m_error =
                QStringLiteral("The screen %1 cannot be translated: the entry %2 is \"%3\", not an integer.")
                    .arg(m_screenName, key, *t);
            return std::nullopt;
        }
        return n;
    }

    void hint(QWidget* w, const QString& key)
    {
        if (const auto t = text(key)) setHint(w, *t);
    }

    void translate(QWidget* w)
    {
        if (isFrame(w)) {
            translateFrame(w);
            return;
        }
        // The kind checks are separate if-blocks, so a widget that matches several kinds goes
        // through each of them. A failed keyed check returns before the filter is attached.
        const bool named = isNamed(w);
        const QString name = w->objectName();
        bool handler = false;

        // Picture labels keep their content and font and get no hint handler.
        if (auto* label = qobject_cast<QLabel*>(w); label && !isPicture(label)) {
            applyFont(w);
            if (named) {
                if (!keyed(w)) return;
                if (const auto t = text(name + ".Caption")) label->setText(*t);
                hint(w, name + ".Hint");
            }
            handler = true;
        }
        if (auto* skin = qobject_cast<TSkinButton*>(w)) {
            applyFont(w);
            if (named) {
                if (!keyed(w)) return;
                if (const auto t = text(name + ".Caption")) skin->setCaption(*t);
                // On FrmMainShell, every skin button with tag 5 shares the single hint key
                // SeriesButton.Hint.
                const bool series = m_screenName == QLatin1String("FrmMainShell") && skin->Tag() == 5;
                hint(w, series ? QStringLiteral("SeriesButton.Hint") : name + ".Hint");
            }
            skin->update();
            handler = true;
        }
        if (auto* panel = qobject_cast<TPanel*>(w)) {
            applyFont(w);
            if (named) {
                if (!keyed(w)) return;
                if (const auto t = text(name + ".Caption")) panel->setCaption(*t);
            }
            handler = true;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // QPushButton (button, bitmap button), QCheckBox, QRadioButton, QToolButton (speed button).
            applyFont(w);
            if (named) {
                if (!keyed(w)) return;
                if (const auto t = text(name + ".Caption")) button->setText(*t);
                hint(w, name + ".Hint");
            }
            // handler is assigned here rather than combined with earlier cases, so a radio button
            // ends up with no hint handler.
            handler = !qobject_cast<QRadioButton*>(w);
        }
        if (auto* box = qobject_cast<QGroupBox*>(w)) {
            applyFont(w);
            if (named) {
                if (!keyed(w)) return;
                if (const auto t = text(name + ".Caption")) box->setTitle(*t);
                hint(w, name + ".Hint");
            }
            handler = true;
        }
        if (qobject_cast<QTextEdit*>(w)) {
            applyFont(w);
            if (named) {
                if (!keyed(w)) return;
                hint(w, name + ".Hint");
            }
            handler = true;
        }
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            applyFont(w);
            // Only memos listed in TranslatedMemos are refilled. Example: a Lines.Count of 2 reads
            // Lines.Strings[0] and Lines.Strings[1]. A missing line is skipped, not added as an
            // empty line.
            if (named && TranslatedMemos.contains(name)) {
                if (!keyed(w)) return;
                // The memo is cleared before its count is read, so a missing or bad count leaves
                // the memo empty.
                memo->clear();
                if (const auto n = count(name + ".Lines.Count")) {
                    for (int i = 0; i < *n; ++i)
                        if (const auto line = text(QStringLiteral("%1.Lines.Strings[%2]").arg(name).arg(i)))
                            memo->appendPlainText(*line);
                }
                if (!m_error.isEmpty()) return;
            }
        }
        if (qobject_cast<QLineEdit*>(w)) applyFont(w);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable()) combo->setCompleter(nullptr);
            applyFont(w);
            if (named) {
                if (!keyed(w)) return;
                hint(w, name + ".Hint");
                // Items are replaced only when a count is present. Without one, the combo keeps
                // the items it already has.
                if (const auto n = count(name + ".Items.Count")) {
                    combo->clear();
                    for (int i = 0; i < *n; ++i)
                        if (const auto item = text(QStringLiteral("%1.Items.Strings[%2]").arg(name).arg(i)))
                            combo->addItem(*item);
                }
                if (!m_error.isEmpty()) return;
            }
            handler = true;
        }
        if (auto* grid = qobject_cast<QTableWidget*>(w)) {
            applyFont(w);
            if (named) {
                if (!keyed(w)) return;
                // Cell keys put the column before the row: name.Cells[2,0] is column 2, row 0. A
                // cell with no item gets a new one.
                for (int c = 0; c < grid->columnCount(); ++c)
                    for (int r = 0; r < grid->rowCount(); ++r)
                        if (const auto t = text(QStringLiteral("%1.Cells[%2,%3]").arg(name).arg(c).arg(r))) {
                            if (QTableWidgetItem* item = grid->item(r, c))
                                item->setText(*t);
                            else
                                grid->setItem(r, c, new QTableWidgetItem(*t));
                        }
                hint(w, name + ".Hint");
            }
        }
        else if (auto* view = qobject_cast<QTableView*>(w)) {
            applyFont(w);
            // The horizontal header is a separate widget, so it needs the font set too. Column
            // titles are set only when the view has a model.
            applyFont(view->horizontalHeader());
            if (named && view->model()) {
                if (!keyed(w)) return;
                for (int i = 0; i < view->model()->columnCount(); ++i)
                    if (const auto t =
                            text(QStringLiteral("%1.Columns.Items[%2].Title.Caption").arg(name).arg(i)))
                        view->model()->setHeaderData(i, Qt::Horizontal, *t);
            }
        }
        if (QTabWidget* tabs = tabWidgetOfPage(w)) {
            applyFont(w);
            if (named) {
                if (!keyed(w)) return;
                // The tab text is set at the index of the page within its tab widget.
                if (const auto t = text(name + ".Caption")) tabs->setTabText(tabs->indexOf(w), *t);
            }
        }
        if (auto* list = qobject_cast<QTreeWidget*>(w)) {
            applyFont(w);
            applyFont(list->viewport());
            if (named) {
                if (!keyed(w)) return;
                // Column captions go to the header item. Each top-level item's SubItems[0] entry
                // sets that item's second column, index 1.
                for (int i = 0; i < list->columnCount(); ++i)
                    if (const auto t = text(QStringLiteral("%1.Column[%2].Caption").arg(name).arg(i)))
                        list->headerItem()->setText(i, *t);
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    if (const auto t = text(QStringLiteral("%1.Items.Item[%2].SubItems[0]").arg(name).arg(i)))
                        list->topLevelItem(i)->setText(1, *t);
            }
        }
        else if (qobject_cast<QTreeView*>(w)) {
            applyFont(w);
            if (named) {
                if (!keyed(w)) return;
                hint(w, name + ".Hint");
            }
            handler = true;
        }
        // A chart gets the fonts even when it is unnamed; its axis titles are set only when it is
        // named.
        if (auto* chart = qobject_cast<TTimeChart*>(w)) {
            if (named && !keyed(w)) return;
            translateChart(chart, name, named);
            handler = true;
        }

        // The filter is attached last, and only for widgets that did not return early.
        if (handler) m_filter->attach(w);
    }

    void translateChart(TTimeChart* chart, const QString& name, bool named)
    {
        // The chart is given a function that adds the screen's families to any font it passes in.
        chart->AdjustFonts([this](const QFont& f) { return withFamilies(f); });
        if (!named) return;
        const struct {
            const char* key;
            Qt::Alignment side;
        } sides[] = {{".LeftAxis.Title.Caption", Qt::AlignLeft},
                     {".RightAxis.Title.Caption", Qt::AlignRight},
                     {".BottomAxis.Title.Caption", Qt::AlignBottom}};
        for (const auto& side : sides)
            if (const auto t = text(name + side.key)) chart->SetAxisTitle(side.side, *t);
    }

    // A frame's own labels and panels are keyed by the frame's name; its memos get the font.
    void translateFrame(QWidget* frame)
    {
        const QString frameName = frame->objectName();
        applyFont(frame);
        // findChildren searches at every depth, so labels nested anywhere in the frame are keyed
        // as frame.label. In an unnamed frame, labels and panels get only the font and the hint
        // filter.
        for (QLabel* label : frame->findChildren<QLabel*>()) {
            if (isPicture(label)) continue;
            applyFont(label);
            if (isNamed(label) && isNamed(frame)) {
                if (!keyed(label)) return;
                const QString key = frameName + "." + label->objectName();
                if (const auto t = text(key + ".Caption")) label->setText(*t);
                hint(label, key + ".Hint");
            }
            m_filter->attach(label);
        }
        for (QPlainTextEdit* memo : frame->findChildren<QPlainTextEdit*>())
            applyFont(memo);
        for (TPanel* panel : frame->findChildren<TPanel*>()) {
            applyFont(panel);
            if (isNamed(panel) && isNamed(frame)) {
                if (!keyed(panel)) return;
                const QString key = frameName + "." + panel->objectName();
                if (const auto t = text(key + ".Caption")) panel->setCaption(*t);
                hint(panel, key + ".Hint");
            }
            m_filter->attach(panel);
        }
    }

    const sizing::TXMLLan& m_lan;
    QWidget* m_screen;
    QString m_screenName;
    bool m_hasForm;
    const std::function<void(const QString&)>& m_observer;
    QStringList m_families;
    THintFilter* m_filter = nullptr;
    QString m_error;
};

// Follows the same traversal as walk, but skips frames entirely instead of handling them as a
// whole.
void collect(QWidget* parent, QList<QWidget*>& out)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || isFrame(w)) continue;
        out << w;
        if (!isLeaf(w)) collect(w, out);
    }
}

} // namespace

QStringList ScreenFontFamilies(const QString& fontName, int charSet)
{
    // The named font always comes first. A second family is added only for a non-Latin system that
    // the font does not cover: the first public family with "Sans" in its name, or else the first
    // family that covers the system.
    QStringList families{fontName};
    const auto system = static_cast<QFontDatabase::WritingSystem>(writingSystemOf(charSet));
    if (system == QFontDatabase::Latin || QFontDatabase::writingSystems(fontName).contains(system))
        return families;
    const QStringList candidates = QFontDatabase::families(system);
    QString pick;
    for (const QString& f : candidates)
        if (f.contains(QLatin1String("Sans"), Qt::CaseInsensitive) && !QFontDatabase::isPrivateFamily(f)) {
            pick = f;
            break;
        }
    if (pick.isEmpty() && !candidates.isEmpty()) pick = candidates.first();
    if (!pick.isEmpty() && pick != fontName) families << pick;
    return families;
}

std::expected<void, QString> TranslateForm(QWidget* screen, HintHandler hintHandler)
{
    // Without the global base object, no language file is loaded.
    const sizing::TBaseClass* base = sizing::BaseClass();
    if (!base)
        return std::unexpected(QStringLiteral("There is no language file to translate the screen with."));
    return TranslateForm(base->Lan(), screen, std::move(hintHandler));
}

std::expected<void, QString> TranslateForm(const sizing::TXMLLan& lan, QWidget* screen,
                                           HintHandler hintHandler,
                                           const std::function<void(const QString&)>& keyObserver)
{
    if (!screen) return std::unexpected(QStringLiteral("No screen to translate."));
    TTranslator t(lan, screen, keyObserver);
    return t.run(std::move(hintHandler));
}

void SetHintHandler(QWidget* control, HintHandler hintHandler)
{
    if (!control) return;
    // A single control keeps its own filter as its child, separate from any screen filter.
    THintFilter* f = hintFilterOf(control);
    f->handler = std::move(hintHandler);
    f->attach(control);
}

bool CollectMissingTexts(QWidget* screen)
{
    sizing::TBaseClass* base = sizing::BaseClass();
    return base && CollectMissingTexts(base->Lan(), screen);
}

bool CollectMissingTexts(sizing::TXMLLan& lan, QWidget* screen)
{
    const QString name = screen->objectName();
    // A screen the file does not know is reported in a message box, and nothing is collected for
    // it.
    if (lan.FindFormIndex(name) < 0) {
        ShowMessageBox(QStringLiteral("窗体名称不存在！"), QCoreApplication::applicationName(), mkNone, true,
                       1, QString(), mbOK, screen);
        return false;
    }
    QList<QWidget*> controls;
    collect(screen, controls);
    bool ok = true;
    for (QWidget* w : controls) {
        if (!isNamed(w)) continue;
        QString caption;
        // Only non-picture labels, skin buttons, push buttons and radio buttons are collected;
        // check boxes and every other kind are skipped.
        if (auto* label = qobject_cast<QLabel*>(w); label && !isPicture(label))
            caption = label->text();
        else if (auto* skin = qobject_cast<TSkinButton*>(w))
            caption = skin->Caption();
        else if (qobject_cast<QPushButton*>(w) || qobject_cast<QRadioButton*>(w))
            caption = static_cast<QAbstractButton*>(w)->text();
        else
            continue;
        // Every item is tried even after an earlier failure, and the result is false if any add
        // fails.
        ok = lan.AddMissingItem(name, w->objectName() + ".Caption", caption) && ok;
    }
    return ok;
}

} // namespace gui
