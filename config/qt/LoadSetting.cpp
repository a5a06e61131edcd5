/*
 * Fills its list from the session in FormShow, which runs at each show and again after a delete
 * has been asked about, so no names are kept from one showing to the next. Load and a double click
 * only accept the dialog; the caller then reads selectedSetting(), so the selection has to survive
 * the closing. Names go to the session as encoded file name bytes and are decoded again for
 * display.
 */
#include "LoadSetting.h"

#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "EditorSession.h"
#include "UiCommon.h"

TfrmLoadSetting::TfrmLoadSetting(EditorSession& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      session(session) {
    setObjectName("frmLoadSetting");
    setWindowTitle("Load setting");
    setFixedSize(258, 284);

    SettingToLoad = new QListWidget(this);
    SettingToLoad->setObjectName("SettingToLoad");
    SettingToLoad->setFixedSize(249, 249);
    SettingToLoad->setSelectionMode(QAbstractItemView::SingleSelection);

    btnLoad = new QPushButton("&Load", this);
    btnLoad->setObjectName("btnLoad");
    btnDelete = new QPushButton("&Delete", this);
    btnDelete->setObjectName("btnDelete");
    // The file the engine reads and the one being edited cannot be deleted.
    btnDelete->setEnabled(false);
    btnClose = new QPushButton("&Close", this);
    btnClose->setObjectName("btnClose");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnLoad);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(SettingToLoad, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);

    connect(btnLoad, &QPushButton::clicked, this, &TfrmLoadSetting::btnLoadClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmLoadSetting::btnCloseClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmLoadSetting::btnDeleteClick);
    connect(SettingToLoad, &QListWidget::itemDoubleClicked, this, &TfrmLoadSetting::btnLoadClick);
    // Delete follows the selection. this->session is the member; plain session would name the
    // constructor's parameter, which the lambda does not capture.
    connect(SettingToLoad, &QListWidget::itemSelectionChanged, this, [this] {
        const QString name = selectedSetting();
        btnDelete->setEnabled(!name.isEmpty() && this->session.canDelete(QFile::encodeName(name).toStdString()));
    });
}

QString TfrmLoadSetting::selectedSetting() const {
    const QList<QListWidgetItem*> selected = SettingToLoad->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TfrmLoadSetting::showEvent(QShowEvent* event) {
    FormShow();
    // Centred on the free area of its screen at each show, so a place the user dragged it to is
    // not kept.
    if (QScreen* shownOn = screen()) move(shownOn->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TfrmLoadSetting::FormShow() {
    SettingToLoad->clear();
    for (const std::string& name : session.namedSettings())
        SettingToLoad->addItem(QFile::decodeName(QByteArray::fromStdString(name)));
    SettingToLoad->clearSelection();
    SettingToLoad->setCurrentRow(-1);
}

// Accepts even when no line is selected, so the caller has to check for an empty name.
void TfrmLoadSetting::btnLoadClick() { accept(); }

void TfrmLoadSetting::btnDeleteClick() {
    const std::string name = QFile::encodeName(selectedSetting()).toStdString();
    // Without a selection the name is empty, and nothing is asked or deleted.
    if (name.empty()) return;
    if (QMessageBox::question(this, ToolTitle, QString::fromStdString(session.deleteSettingQuestion(name)),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes) {
        Report report = session.deleteSetting(name);
        if (report) QMessageBox::warning(this, ToolTitle, QString::fromStdString(report.text));
    }
    // The list shows the folder as it is now, with nothing selected.
    FormShow();
}

void TfrmLoadSetting::btnCloseClick() {
    SettingToLoad->clearSelection();
    reject();
}
