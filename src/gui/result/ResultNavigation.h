#pragma once

class QWidget;

namespace gui {

// Where the result page's Return and Cancel lead: the flow that opened the
// page decides (the series screen or the condition screen, the main page).
// The flow also decides about the history file: whether the page restores
// itself from one while it is shown, and whether Save is offered.
class TResultNavigation {
  public:
    virtual ~TResultNavigation() = default;
    virtual void ResultReturn() = 0;
    virtual void ResultCancel() = 0;

    // Restores the page's controls from the history file being opened; true
    // when there was one.
    virtual bool RestoreResultPage(QWidget* page)
    {
        (void)page;
        return false;
    }
    virtual bool SavesHistory() const { return false; }
    // Saves the screens of the work to a history file (asks for its name).
    virtual void SaveHistory(QWidget* parent) { (void)parent; }
};

} // namespace gui
