// The main window: shows every value of the working settings file in a control
// named after the value's key, reads and writes that file, switches between
// named settings and handles the log. The piece-square tables are edited on a
// tab of their own (FieldTableTab).
// Owns the program's paths: programDir, mainSettingsFile, workingSettingsFile.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "SettingsSchema.h"

class ElidedLabel;
class FieldTableTab;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TfrmLoadSetting;

class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    // programDir is the settings folder the tool works on (its program's
    // folder, the user's configuration folder or one named at start): the
    // active settings file, the named settings and the log live there.
    explicit TfrmMain(const QString& programDir, QWidget* parent = nullptr);

    const QString& programDir() const { return programFolder; }
    const QString& mainSettingsFile() const { return mainFile; }
    const QString& workingSettingsFile() const { return workingFile; }

    // Reads the working settings file into the controls and reloads the shown
    // piece-square table. A missing file changes no control.
    void readSettings();
    // Writes the controls into the working settings file.
    void writeSettings();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void btnLoadSettingClick();
    void btnSaveSettingClick();
    void btnSetSettingClick();
    void btnCloseClick();
    void btnViewLogClick();
    void btnDelLogClick();
    void lblZelkWebClick();

private:
    void FormCreate();
    QWidget* createStyleTab();
    QWidget* createMaterialTab();
    QWidget* createGeneralTab();
    QWidget* createInfoTab();
    QWidget* createBottomRow();
    QWidget* createSettingControl(const SettingDef& def, QWidget* parent);
    QWidget* settingRow(const std::string& key, QWidget* parent);

    std::vector<SettingValue> controlValues() const;
    void showControlValues(const std::vector<SettingValue>& values);
    void showStatusText();

    QString logFilePath() const;
    // An error box over the main window; held back until the window shows.
    void reportError(const QString& message);
    void showPendingErrors();

    QString programFolder;
    QString mainFile;
    QString workingFile;

    QTabWidget* PageControl = nullptr;
    ElidedLabel* statusPanel = nullptr;
    ElidedLabel* folderPanel = nullptr;
    QStringList pendingErrors;
    std::string logfileBytes;               // the Logfile value as read or last written
    std::vector<QWidget*> settingControls;  // one per settingDefs() entry
    QLineEdit* Logfile = nullptr;
    FieldTableTab* fieldTableTab = nullptr;
    QLabel* lblVersion = nullptr;
    TfrmLoadSetting* frmLoadSetting = nullptr;
    bool centred = false;
};
