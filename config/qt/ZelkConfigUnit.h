// The main window of the Qt face: shows every value of the working settings
// file in a control named after the value's key and the session's reports in
// message boxes; the session (EditorSession) does the work. The piece-square
// tables are edited on a tab of their own (FieldTableTab).
// Owns the window's controls and the editor session.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "EditorSession.h"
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

    EditorSession& session() { return editor; }
    // The settings folder, ending in a separator.
    QString programDir() const;
    QString mainSettingsFile() const;
    QString workingSettingsFile() const;

    // Reads the working settings file into the controls and reloads the shown
    // piece-square table. A missing file changes no control.
    void readSettings();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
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

    std::string logName() const;
    // Asks Save, Discard or Cancel when values or the table were edited; true
    // when the edits were saved or may go.
    bool keepOrSaveEdits();
    void stepTab(int step);
    void showReport(const Report& report);
    // An error box over the main window; held back until the window shows.
    void reportError(const QString& message);
    void showPendingErrors();

    EditorSession editor;

    QTabWidget* PageControl = nullptr;
    ElidedLabel* statusPanel = nullptr;
    ElidedLabel* folderPanel = nullptr;
    QStringList pendingErrors;
    std::vector<QWidget*> settingControls;  // one per settingDefs() entry
    QLineEdit* Logfile = nullptr;
    FieldTableTab* fieldTableTab = nullptr;
    QLabel* lblVersion = nullptr;
    TfrmLoadSetting* frmLoadSetting = nullptr;
    bool centred = false;
};
