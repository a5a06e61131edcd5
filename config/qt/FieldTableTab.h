// The Positional tab of the Qt face: shows the session's table of the item
// chosen in its box on an 8x8 grid, each square on its heat-map colour,
// filters what may be typed into a cell, and hands the squares to the session
// to store. The whole mailbox table, border included, is the session's.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "EditorSession.h"

class QComboBox;
class QTableWidget;

class FieldTableTab : public QWidget {
    Q_OBJECT

public:
    // showReport shows what the session said over the main window.
    FieldTableTab(EditorSession& session, std::function<void(const Report&)> showReport, QWidget* parent = nullptr);

    // The item chosen in the box, an index of fieldTableItems().
    int tableItem() const;
    // Shows the session's table on the grid.
    void showTable();
    // The item whose table the grid shows, and the grid's squares.
    int shownTableItem() const { return shownItem; }
    SquareTexts gridSquares() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void FVBoxChange();
    void btnSaveFVClick();
    // Paints each square behind its value, after every change of a cell.
    void colourSquares();

private:
    bool storeTable(int item);
    // Filters a key typed into a cell of the table grid; true discards it.
    bool FVGridKeyPress(const QString& typed);

    EditorSession& session;
    int shownItem = 0;  // the item whose table the grid shows
    std::function<void(const Report&)> showReport;
    QComboBox* FVBox = nullptr;
    QTableWidget* FVGrid = nullptr;
};
