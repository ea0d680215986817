#pragma once
// The chart window: the downloaded channels plotted.

#include <QDialog>

class StringGrid;

class ChartWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChartWindow(QWidget *parent = nullptr);

    // The grid the next opening charts, with the dump's line count.
    void setSource(const StringGrid *grid, int dumpLines);

private:
    const StringGrid *m_grid = nullptr;
    int m_dumpLines = 0;
};
