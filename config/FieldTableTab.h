// The Positional tab: the piece-square table editor. Shows the table chosen in
// its box from the working settings file on an 8x8 grid, keeps the whole
// mailbox table (border included) beside it, filters what may be typed into a
// cell, and stores the edited table back into the file.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "FV.h"

class QComboBox;
class QTableWidget;

class FieldTableTab : public QWidget {
    Q_OBJECT

public:
    // workingFile names the settings file the tab reads and writes at the
    // moment of each read or write; reportError reports a failure over the
    // main window.
    FieldTableTab(std::function<QString()> workingFile, std::function<void(const QString&)> reportError,
                  QWidget* parent = nullptr);

    // Loads the chosen table from the working file into the grid.
    void reload();
    // Shows the chosen table's default values, reading nothing.
    void showDefaults();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void FVBoxChange();
    void btnSaveFVClick();

private:
    QString currentTableKey() const;
    void showStoredTable(const QString& key);
    void showFieldValues(const FieldValues& values);
    // Filters a key typed into a cell of the table grid; true discards it.
    bool FVGridKeyPress(const QString& typed);

    std::function<QString()> workingFile;
    std::function<void(const QString&)> reportError;
    QComboBox* FVBox = nullptr;
    QTableWidget* FVGrid = nullptr;
    QTableWidget* FullFVGrid = nullptr;
};
