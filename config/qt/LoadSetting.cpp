#include "LoadSetting.h"

#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "EditorSession.h"

TfrmLoadSetting::TfrmLoadSetting(const EditorSession& session, QWidget* parent)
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
    // Named settings are removed in the file manager: the button stays
    // disabled and has no action.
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
}

QString TfrmLoadSetting::selectedSetting() const {
    const QList<QListWidgetItem*> selected = SettingToLoad->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TfrmLoadSetting::showEvent(QShowEvent* event) {
    FormShow();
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

void TfrmLoadSetting::btnLoadClick() { accept(); }

void TfrmLoadSetting::btnCloseClick() {
    SettingToLoad->clearSelection();
    reject();
}
