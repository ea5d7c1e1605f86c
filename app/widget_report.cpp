// The PDF photo report of the shown shot.

#include "widget.h"
#include "ui_widget.h"

void Widget::on_actionExport_triggered()
{
    // The report work fills this: exports the shown shot as a PDF report.
}
