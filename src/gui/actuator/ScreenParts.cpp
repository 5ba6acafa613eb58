/*
 * Gives the actuator screens' read-only list grids one common look: whole rows chosen one at a
 * time, no editing, 24-pixel rows without numbers.
 */
#include "gui/actuator/ScreenParts.h"

#include <QHeaderView>
#include <QTableWidget>

namespace gui {

void SetupListGrid(QTableWidget* grid)
{
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The header's own font is copied and only made bold, so its family and size stay as they
    // were.
    QFont hf = grid->horizontalHeader()->font();
    hf.setBold(true);
    grid->horizontalHeader()->setFont(hf);
}

} // namespace gui
