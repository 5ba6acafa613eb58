#pragma once

namespace gui {

// Where the result page's Return and Cancel lead: the flow that opened the
// page decides (the series screen or the condition screen, the main page).
class TResultNavigation {
  public:
    virtual ~TResultNavigation() = default;
    virtual void ResultReturn() = 0;
    virtual void ResultCancel() = 0;
};

} // namespace gui
