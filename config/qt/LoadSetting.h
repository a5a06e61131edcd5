// The load dialog: lists the named settings of the program's folder each time
// it is shown, lets the user pick one (a double click picks and loads) or
// delete one. The main window reads the result and the selected name after
// the dialog has closed.
#pragma once

#include <QDialog>
#include <QString>

class EditorSession;
class QListWidget;
class QPushButton;

class TfrmLoadSetting : public QDialog {
    Q_OBJECT

public:
    // Deletes through session; loads on a double click too.
    explicit TfrmLoadSetting(EditorSession& session, QWidget* parent = nullptr);

    // The selected name, or an empty text when no line is selected.
    QString selectedSetting() const;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void btnLoadClick();
    void btnDeleteClick();
    void btnCloseClick();

private:
    void FormShow();

    EditorSession& session;
    QListWidget* SettingToLoad = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;
};
