/*
 * Runs the main window around one editor session: the window holds the widgets, the session the
 * settings and their files. Values pass between them as a vector with one slot for each setting
 * definition; controlValues gathers it from the controls, the session works on it, and
 * showControlValues puts the result back. Loading another setting and closing the window first go
 * through keepOrSaveEdits, which can stop them. What the session has to say comes back as a Report
 * for showReport, and errors wait until the window is visible.
 */
#include "ZelkConfigUnit.h"

#include <algorithm>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QCloseEvent>
#include <QSpinBox>
#include <QStatusBar>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "ElidedLabel.h"
#include "FieldTableTab.h"
#include "IniFile.h"
#include "LoadSetting.h"
#include "NamedSettings.h"
#include "Opener.h"
#include "UiCommon.h"
#include "VersionInfo.h"

namespace {

// The engine has no web page yet; the Info tab offers a link once it has one.
const QString ZelkWebAddress;
// What the folder panel keeps when a long setting name takes the status bar.
constexpr int MinimumFolderPanelWidth = 60;
// A text of the settings file as shown: UTF-8 when it is, else each byte as
// the Latin-1 character of that code, so that nothing turns into U+FFFD.
QString textFromBytes(const std::string& bytes) {
    // Stateless makes a sequence cut off at the end count as an error at once, instead of being
    // held back for a next call. The single byte E9, for example, is not valid UTF-8, so the text
    // is read as Latin-1 and shows "é".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // The decoding happens when the result becomes a QString, so the error can be asked for only
    // after that.
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// An up-down control joined to the box that shows its number: the user
// types a number or moves it with the arrows, and both keep to the range.
// The spin box carries the setting's key as its name, its box the box's own.
class UpDown : public QSpinBox {
public:
    // The range is set before the value: a QSpinBox starts out with 0 to 99 and setValue clamps to
    // the range in force, so a design position of 300 would otherwise end as 99.
    UpDown(const SettingDef& def, QWidget* parent) : QSpinBox(parent) {
        setObjectName(fromStd(def.key));
        setRange(def.minimum, def.maximum);
        setSingleStep(def.step);
        setValue(def.designPosition);
        // An entry that is not valid when editing ends moves to the nearest valid number instead
        // of going back to the last one.
        setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        lineEdit()->setObjectName(fromStd(def.boxName));
    }
};

// Drawn at run time, so the Info tab needs no image file. A QPixmap needs a running QApplication,
// which is why this is a function and not a constant of the file.
QPixmap zelkLogo() {
    QPixmap logo(100, 50);
    logo.fill(QColor(0, 0, 128));
    QPainter painter(&logo);
    painter.setPen(Qt::white);
    painter.setFont(tahoma(30, true));
    painter.drawText(logo.rect(), Qt::AlignCenter, "Zelk");
    return logo;
}

}  // namespace

// The order of the steps matters: settingControls gets its size before the tabs fill it, and the
// status panels exist before FormCreate, which reads the settings into all of them.
TfrmMain::TfrmMain(const QString& programDir, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      editor(toPath(programDir)) {
    setObjectName("frmMain");
    setWindowTitle(ToolTitle);
    setFont(tahoma(11));

    PageControl = new QTabWidget;
    PageControl->setObjectName("PageControl");
    // Tabs in the order the user meets them; the setting controls are made in
    // the order of settingDefs() inside createSettingControl.
    settingControls.resize(settingDefs().size(), nullptr);
    PageControl->addTab(createStyleTab(), "Style");
    // The tab reports through this window, so its errors wait for visibility just as the window's
    // own do.
    fieldTableTab = new FieldTableTab(editor, [this](const Report& report) { showReport(report); });
    PageControl->addTab(fieldTableTab, "Positional");
    PageControl->addTab(createMaterialTab(), "Material");
    PageControl->addTab(createGeneralTab(), "General");
    PageControl->addTab(createInfoTab(), "Info");
    // createSettingControl names each control after its key, so this finds the edit box made for
    // the General tab; it has to come after that tab's creation.
    Logfile = PageControl->findChild<QLineEdit*>("Logfile");

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(PageControl, 1);
    layout->addWidget(createBottomRow());
    setCentralWidget(central);

    auto* bar = new QStatusBar;
    bar->setObjectName("StatusBar");
    bar->setSizeGripEnabled(false);
    // The active setting's name is read whole: its panel takes the width of
    // its text, and the folder panel gives way (showStatusText).
    statusPanel = new ElidedLabel(Qt::ElideRight);
    statusPanel->setObjectName("StatusPanel");
    bar->addWidget(statusPanel, 0);
    // The folder the editor works on; the engine must run in it to read the
    // settings saved here.
    folderPanel = new ElidedLabel(Qt::ElideMiddle);
    folderPanel->setObjectName("FolderPanel");
    bar->addWidget(folderPanel, 1);
    setStatusBar(bar);

    // Set before FormCreate, because showStatusText measures the status panel against width().
    setFixedSize(398, 436);

    // Ctrl+Tab and Ctrl+Shift+Tab change tabs wherever the focus is.
    auto* nextTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(nextTab, &QShortcut::activated, this, [this] { stepTab(1); });
    // Shift+Tab can arrive as Tab with Shift or as Backtab, depending on the platform, so both
    // forms are bound to the same step.
    for (QKeySequence keys :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)}) {
        auto* previousTab = new QShortcut(keys, this);
        connect(previousTab, &QShortcut::activated, this, [this] { stepTab(-1); });
    }

    FormCreate();
    // Kept as long as the window: btnLoadSettingClick runs this same dialog each time, and it
    // refills its list when shown.
    frmLoadSetting = new TfrmLoadSetting(editor, this);
}

// Controls

QWidget* TfrmMain::createSettingControl(const SettingDef& def, QWidget* parent) {
    QWidget* control = nullptr;
    // Each kind starts from its design value. readSettings gathers these from the controls and
    // hands them to the session for the first read.
    switch (def.kind) {
        case SettingKind::CheckBox: {
            auto* box = new QCheckBox(fromStd(def.caption), parent);
            box->setChecked(def.designChecked);
            control = box;
            break;
        }
        case SettingKind::UpDown: control = new UpDown(def, parent); break;
        case SettingKind::EditBox: control = new QLineEdit(fromStd(def.designText), parent); break;
    }
    control->setObjectName(fromStd(def.key));
    const std::vector<SettingDef>& defs = settingDefs();
    // The slot comes from the address of def, so def must be the element inside settingDefs() and
    // not a copy. The element at data() + 3 lands in slot 3, the index under which controlValues
    // and showControlValues look for it.
    settingControls[&def - defs.data()] = control;
    return control;
}

// A label and the control of key side by side (check boxes carry their own text).
QWidget* TfrmMain::settingRow(const std::string& key, QWidget* parent) {
    // key must name an entry of settingDefs(), since the pointer is dereferenced directly.
    const SettingDef& def = *findSettingDef(key);
    QWidget* control = createSettingControl(def, parent);
    if (def.kind == SettingKind::CheckBox) return control;
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(fromStd(def.caption), row);
    label->setBuddy(control);
    label->setMinimumWidth(80);
    control->setParent(row);
    layout->addWidget(label);
    layout->addWidget(control);
    // The stretch keeps label and control to the left. It has to stay the last item, because
    // createGeneralTab inserts its log buttons just before it.
    layout->addStretch(1);
    return row;
}

QWidget* TfrmMain::createStyleTab() {
    auto* tab = new QWidget;
    tab->setObjectName("TabStyle");
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(settingRow("Nullmove", tab));
    layout->addWidget(classicOffLabel(SettingsTab::Style, tab));
    layout->addStretch(1);
    return tab;
}

QWidget* TfrmMain::createMaterialTab() {
    auto* tab = new QWidget;
    tab->setObjectName("TabMaterial");
    auto* layout = new QGridLayout(tab);
    // Made in key order, placed by piece: White on the left, Black on the
    // right, each column from pawn down to queen.
    const std::vector<std::string> pieces = {"Pawn", "Knight", "Bishop", "Rook", "Queen"};
    const std::vector<std::string> keys = {"WhitePawn",  "WhiteKnight", "WhiteRook",   "WhiteBishop", "WhiteQueen",
                                           "BlackQueen", "BlackRook",   "BlackBishop", "BlackKnight", "BlackPawn"};
    for (const std::string& key : keys) {
        int column = key.starts_with("White") ? 0 : 1;
        // "White" and "Black" both have five letters, so the piece starts at index 5: "WhiteRook"
        // gives "Rook", which is row 3 in column 0.
        std::string piece = key.substr(5);
        int row = static_cast<int>(std::find(pieces.begin(), pieces.end(), piece) - pieces.begin());
        layout->addWidget(settingRow(key, tab), row, column);
    }
    // Row 5, below the last piece, takes the spare height and keeps the rows together at the top.
    layout->setRowStretch(static_cast<int>(pieces.size()), 1);
    return tab;
}

QWidget* TfrmMain::createGeneralTab() {
    auto* tab = new QWidget;
    tab->setObjectName("TabGeneral");
    auto* layout = new QVBoxLayout(tab);
    // Made in key order, shown top to bottom as the user reads them.
    QWidget* logging = settingRow("Logging", tab);
    QWidget* logfile = settingRow("Logfile", tab);
    QWidget* ownBook = settingRow("OwnBook", tab);
    QWidget* bookDepth = settingRow("BookDepth", tab);
    QWidget* hash = settingRow("Hash", tab);
    QWidget* ponder = settingRow("Ponder", tab);
    QWidget* classic = settingRow(ClassicKey, tab);
    auto* lblClassic = new QLabel(fromStd(ClassicSentence), tab);
    lblClassic->setObjectName("lblClassic");
    lblClassic->setWordWrap(true);

    auto* btnViewLog = new QPushButton("View log", logfile);
    btnViewLog->setObjectName("btnViewLog");
    auto* btnDelLog = new QPushButton("Delete log", logfile);
    btnDelLog->setObjectName("btnDelLog");
    // settingRow gives a labelled row a QHBoxLayout, which makes the cast valid. A check box would
    // come back bare, without that layout, so this depends on Logfile being another kind of
    // setting.
    auto* logRow = static_cast<QHBoxLayout*>(logfile->layout());
    // Inserting at count() - 1 places each button before the closing stretch: after label and edit
    // box, the first goes to index 2 and the second to index 3.
    logRow->insertWidget(logRow->count() - 1, btnViewLog);
    logRow->insertWidget(logRow->count() - 1, btnDelLog);
    connect(btnViewLog, &QPushButton::clicked, this, &TfrmMain::btnViewLogClick);
    connect(btnDelLog, &QPushButton::clicked, this, &TfrmMain::btnDelLogClick);

    for (QWidget* row : {ponder, ownBook, bookDepth, hash, logging, logfile}) layout->addWidget(row);
    layout->addWidget(classicOffLabel(SettingsTab::General, tab));
    layout->addSpacing(8);
    layout->addWidget(classic);
    layout->addWidget(lblClassic);
    layout->addStretch(1);
    return tab;
}

QWidget* TfrmMain::createInfoTab() {
    auto* tab = new QWidget;
    tab->setObjectName("TabInfo");
    auto* layout = new QVBoxLayout(tab);

    // FormCreate replaces this text with the title and version.
    lblVersion = new QLabel("$Version", tab);
    lblVersion->setObjectName("lblVersion");
    lblVersion->setFont(tahoma(13, true));

    auto* lblCooperation = new QLabel(
        "Zelk and Zelk Config are a joint project of the author of the engine and the author of this tool.", tab);
    lblCooperation->setObjectName("lblCooperation");
    lblCooperation->setWordWrap(true);
    lblCooperation->setFixedWidth(296);
    lblCooperation->setAlignment(Qt::AlignHCenter);

    auto* lblAbout = new QLabel("Zelk Config is the free configuration tool for", tab);
    lblAbout->setObjectName("lblAbout");

    auto* ZelkImage = new QLabel(tab);
    ZelkImage->setObjectName("ZelkImage");
    ZelkImage->setPixmap(zelkLogo());
    ZelkImage->setFixedSize(ZelkImage->pixmap().size());

    auto* lblZelkWeb = new QLabel("Visit the Zelk website", tab);
    lblZelkWeb->setObjectName("lblZelkWeb");
    lblZelkWeb->setCursor(Qt::PointingHandCursor);
    lblZelkWeb->setStyleSheet("color: navy;");
    // A QLabel has no clicked signal, so its mouse releases are caught in eventFilter, which knows
    // the label by the object name set above.
    lblZelkWeb->installEventFilter(this);
    lblZelkWeb->setHidden(ZelkWebAddress.isEmpty());

    layout->addStretch(1);
    for (QWidget* control :
         std::initializer_list<QWidget*>{lblVersion, lblCooperation, lblAbout, ZelkImage, lblZelkWeb})
        layout->addWidget(control, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return tab;
}

QWidget* TfrmMain::createBottomRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // One entry holds all that a button needs, its slot as a pointer to a member of this window.
    // The captions use the letters L, S, T and C; a further button needs a letter of its own, or
    // Alt with the shared one becomes ambiguous.
    struct Button {
        const char* name;
        const char* caption;
        void (TfrmMain::*click)();
    };
    const Button buttons[] = {
        {"btnLoadSetting", "&Load setting", &TfrmMain::btnLoadSettingClick},
        {"btnSaveSetting", "&Save setting", &TfrmMain::btnSaveSettingClick},
        {"btnSetSetting", "Se&t setting", &TfrmMain::btnSetSettingClick},
        {"btnClose", "&Close", &TfrmMain::btnCloseClick},
    };
    for (const Button& button : buttons) {
        auto* control = new QPushButton(button.caption, row);
        control->setObjectName(button.name);
        connect(control, &QPushButton::clicked, this, button.click);
        layout->addWidget(control);
    }
    return row;
}

// Start-up

void TfrmMain::FormCreate() {
    PageControl->setCurrentIndex(0);
    lblVersion->setText(ToolTitle + " " + fromStd(versionText()));

    // The window is not visible yet, so an error from this first read is queued by reportError and
    // shown after showEvent.
    readSettings();
}

void TfrmMain::showEvent(QShowEvent* event) {
    // Only the first show centres the window. Later ones, as after it was minimised, keep the
    // place the user gave it.
    if (!centred) {
        centred = true;
        if (QScreen* shownOn = screen()) move(shownOn->availableGeometry().center() - rect().center());
    }
    QMainWindow::showEvent(event);
    // The zero timer lets this event finish first, so the boxes open from the event loop over a
    // window that is already shown.
    if (!pendingErrors.isEmpty()) QTimer::singleShot(0, this, &TfrmMain::showPendingErrors);
}

// The result ends in one slash, so a file name can be appended directly; the root folder "/"
// already has its slash and stays as it is.
QString TfrmMain::programDir() const {
    QString folder = fromPath(editor.folder());
    return folder.endsWith('/') ? folder : folder + '/';
}

QString TfrmMain::mainSettingsFile() const { return fromPath(editor.mainFile()); }

QString TfrmMain::workingSettingsFile() const { return fromPath(editor.workingFile()); }

// Reading and writing the settings

std::vector<SettingValue> TfrmMain::controlValues() const {
    // Slot i belongs to settingDefs()[i], and only the field that suits the control is filled. The
    // log name needs care: a lone byte E9 shows as "é", which toStdString would turn into C3 A9,
    // so an unchanged text is answered with the session's own bytes.
    std::vector<SettingValue> values(settingDefs().size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A slot that is still null matches none of the casts and keeps its default values.
        QWidget* control = settingControls[i];
        if (auto* box = qobject_cast<QCheckBox*>(control))
            values[i].checked = box->isChecked();
        else if (auto* upDown = qobject_cast<QSpinBox*>(control))
            values[i].position = upDown->value();
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            // Text the user left as it was read goes back byte for byte.
            values[i].text =
                edit->text() == textFromBytes(editor.logName()) ? editor.logName() : edit->text().toStdString();
    }
    return values;
}

// The counterpart of controlValues, with the same slot order; values must not have more entries
// than settingControls. A spin box clamps what it is given, so a number outside its range comes
// back changed at the next controlValues.
void TfrmMain::showControlValues(const std::vector<SettingValue>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        QWidget* control = settingControls[i];
        if (auto* box = qobject_cast<QCheckBox*>(control))
            box->setChecked(values[i].checked);
        else if (auto* upDown = qobject_cast<QSpinBox*>(control))
            upDown->setValue(values[i].position);
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(textFromBytes(values[i].text));
    }
}

void TfrmMain::showStatusText() {
    statusPanel->setFullText(fromStd(editor.statusText()));
    // Only a name too long for the whole bar is cut; the folder panel keeps
    // room for the start and end of its path.
    const int margins = statusPanel->contentsMargins().left() + statusPanel->contentsMargins().right() +
                        2 * statusPanel->frameWidth() + 4;
    // ElidedLabel gives a width hint of 0, so the minimum width set here is what makes room for
    // the text.
    const int wanted = statusPanel->fontMetrics().horizontalAdvance(statusPanel->text()) + margins;
    // With the window 398 wide, at most 398 - 60 = 338 goes to this panel: a text that needs 150
    // gets 150, one that needs 400 gets 338 and is elided.
    statusPanel->setMinimumWidth(std::min(wanted, width() - MinimumFolderPanelWidth));
    folderPanel->setFullText(QDir::toNativeSeparators(fromStd(editor.folderText())));
}

// The controls' present values go into the read, and the same vector is shown afterwards. Controls
// and grid are refreshed before the report, because a message box blocks until it is answered and
// the window behind it should already show the new state.
void TfrmMain::readSettings() {
    showStatusText();
    std::vector<SettingValue> values = controlValues();
    Report report = editor.read(values, fieldTableTab->tableItem());
    showControlValues(values);
    fieldTableTab->showTable();
    showReport(report);
}

// Named settings

bool TfrmMain::keepOrSaveEdits() {
    // True lets the caller go on: there was nothing to save, the user discarded the edits, or the
    // save went through. Cancel, or closing the box, returns false and leaves the edits on the
    // screen.
    std::vector<SettingValue> values = controlValues();
    // The squares belong to the item the grid was filled from. The box can be ahead of it while
    // FVBoxChange is still asking, so its index is not used here.
    const int item = fieldTableTab->shownTableItem();
    const SquareTexts squares = fieldTableTab->gridSquares();
    if (!editor.hasUnsavedEdits(values, squares)) return true;
    QMessageBox::StandardButton answer =
        QMessageBox::question(this, ToolTitle, fromStd(editor.unsavedQuestion()),
                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard) return true;
    if (answer != QMessageBox::Save) return false;
    Report report = editor.saveEdits(values, item, squares);
    showStatusText();
    showControlValues(values);
    showReport(report);
    // A report that tests true stops the load or the close, so the edits are not dropped after a
    // save that had something to complain about.
    return !report;
}

void TfrmMain::btnLoadSettingClick() {
    if (frmLoadSetting->exec() != QDialog::Accepted) return;
    QString name = frmLoadSetting->selectedSetting();
    // The dialog can be accepted with no line selected. The name is tested first, so the user is
    // not asked about edits when there is nothing to load.
    if (name.isEmpty() || !keepOrSaveEdits()) return;
    // Gathered only now, because keepOrSaveEdits may have put other values into the controls while
    // saving.
    std::vector<SettingValue> values = controlValues();
    Report report = editor.load(QFile::encodeName(name).toStdString(), values, fieldTableTab->tableItem());
    showStatusText();
    showControlValues(values);
    fieldTableTab->showTable();
    showReport(report);
}

void TfrmMain::btnSaveSettingClick() {
    // Stays empty when the session needs no name, and is passed to saveAs like that.
    std::string name;
    if (editor.saveNeedsName()) {
        QInputDialog box(this);
        box.setObjectName("InputBox");
        box.setWindowTitle("Save setting");
        box.setLabelText("Name or description:");
        box.setTextValue("");
        if (box.exec() != QDialog::Accepted || box.textValue().isEmpty()) return;
        name = QFile::encodeName(box.textValue()).toStdString();
        // The name is checked before the question about replacing, so a refused name does not lead
        // to that question.
        if (Report refused = editor.checkSettingName(name)) {
            showReport(refused);
            return;
        }
        // No is the default button, so a hasty Enter keeps the existing setting.
        if (editor.asksToReplace(name) &&
            QMessageBox::question(this, ToolTitle, fromStd(editor.overwriteQuestion(name)),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    // Unlike keepOrSaveEdits, this hands over the control values only; squares edited on the grid
    // but not yet stored are not part of the call.
    std::vector<SettingValue> values = controlValues();
    Report report = editor.saveAs(name, values);
    showStatusText();
    showControlValues(values);
    showReport(report);
}

// No control values are passed, so edits that exist only on the screen are not part of this step.
void TfrmMain::btnSetSettingClick() { showReport(editor.activate()); }

void TfrmMain::btnCloseClick() { close(); }

// The Close button and the window's own close control both arrive here, so both ask about unsaved
// edits. Ignoring the event keeps the window open.
void TfrmMain::closeEvent(QCloseEvent* event) {
    if (keepOrSaveEdits())
        event->accept();
    else
        event->ignore();
}

void TfrmMain::stepTab(int step) {
    const int count = PageControl->count();
    // count is added because % gives a negative result for a negative number in C++. With five
    // tabs, one step back from tab 0 is (0 - 1 + 5) % 5 = 4, and one step on from tab 4 is 0.
    PageControl->setCurrentIndex((PageControl->currentIndex() + step + count) % count);
}

// Log file

std::string TfrmMain::logName() const { return Logfile->text().toStdString(); }

// Uses the name as it stands in the edit box now, saved or not.
void TfrmMain::btnViewLogClick() { showReport(editor.viewLog(logName())); }

void TfrmMain::btnDelLogClick() {
    // Looks for the log first, so that a missing one is reported without a question about deleting
    // it.
    if (Report missing = editor.findLog(logName())) {
        showReport(missing);
        return;
    }
    if (QMessageBox::question(this, ToolTitle, fromStd(editor.deleteLogQuestion(logName())),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    showReport(editor.deleteLog(logName()));
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested first, which makes the cast to QMouseEvent valid. Returning true
    // ends the handling of the click; other events go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == "lblZelkWeb" &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lblZelkWebClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Info tab

void TfrmMain::lblZelkWebClick() { openWebAddress(ZelkWebAddress); }

// Information and warnings open at once, while errors go through reportError, which may hold them
// back. Kind None shows nothing, so callers can pass a report on without testing it.
void TfrmMain::showReport(const Report& report) {
    const QString text = fromStd(report.text);
    switch (report.kind) {
        case Report::Kind::None: break;
        case Report::Kind::Information: QMessageBox::information(this, ToolTitle, text); break;
        case Report::Kind::Warning: QMessageBox::warning(this, ToolTitle, text); break;
        case Report::Kind::Error: reportError(text); break;
    }
}

void TfrmMain::reportError(const QString& message) {
    // Before the window is on the screen a box would stand alone somewhere
    // on the desktop: it waits until the window shows, then opens over it.
    if (!isVisible()) {
        pendingErrors << message;
        return;
    }
    QMessageBox::critical(this, ToolTitle, message);
}

// Each box runs its own event loop, in which the window may be hidden, so visibility is tested
// again before the next message; what remains waits for the next show. takeFirst removes a message
// before its box opens, so a nested call cannot show it twice.
void TfrmMain::showPendingErrors() {
    while (!pendingErrors.isEmpty() && isVisible()) QMessageBox::critical(this, ToolTitle, pendingErrors.takeFirst());
}
