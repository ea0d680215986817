#include "windows/chartwindow.h"

#include "widgets/placement.h"

ChartWindow::ChartWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("chartWindow"));
    setWindowTitle(QStringLiteral("GRAFICO DE LOS VALORES DESCARGADOS"));
    resize(722, 492);
    centreOnDesktop(this);
}

void ChartWindow::setSource(const StringGrid *grid, int dumpLines)
{
    m_grid = grid;
    m_dumpLines = dumpLines;
}
