#include "ZelkConfigUnit.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QStringDecoder>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "ElidedLabel.h"
#include "FieldTable.h"
#include "IniFile.h"
#include "LoadSetting.h"
#include "NamedSettings.h"
#include "Opener.h"
#include "VersionInfo.h"

namespace {

const QString ToolTitle = "Zelk Config";
const QString ZelkWebAddress = "https://zelk.example.org/";
const QString FieldEditorName = "FVGridEditor";
const char* const NotAllowedFieldText = "There is a not allowed field value!";
const char* const NotAllowedFieldChar = "This is a not allowed field value!";

constexpr int GridColumns = 10;
constexpr int GridRows = 12;
constexpr int BoardSize = 8;
constexpr int FieldCellHeight = 19;
constexpr int FieldFontPixels = 10;
// The widest value a cell takes.
const QString WidestFieldText = "-32768";

std::filesystem::path toPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// A text of the settings file as shown: UTF-8 when it is, else each byte as
// the Latin-1 character of that code, so that nothing turns into U+FFFD.
QString textFromBytes(const std::string& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QFont tahoma(int pixels, bool bold = false)
{
    QFont font("Tahoma");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// An up-down control joined to the read-only box that shows its number: the
// user changes the number with the arrows only. The spin box carries the
// setting's key as its name, its box the box's own name.
class UpDown : public QSpinBox {
public:
    UpDown(const SettingDef& def, QWidget* parent) : QSpinBox(parent)
    {
        setObjectName(fromStd(def.key));
        setRange(def.minimum, def.maximum);
        setSingleStep(def.step);
        setValue(def.designPosition);
        lineEdit()->setObjectName(fromStd(def.boxName));
        lineEdit()->setReadOnly(true);
    }
};

// Cell editors of the table grid report their keys to the main window, which
// filters what may be typed.
class FieldCellDelegate : public QStyledItemDelegate {
public:
    FieldCellDelegate(QObject* keyFilter, QObject* parent) : QStyledItemDelegate(parent), keyFilter(keyFilter) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setObjectName(FieldEditorName);
        editor->installEventFilter(keyFilter);
        return editor;
    }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        // A box over the window, such as the one that refuses a typed
        // character, takes the focus for a moment: the edit goes on after it.
        if (event->type() == QEvent::FocusOut
            && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
            return false;
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    QObject* keyFilter;
};

QString cellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void setCellText(QTableWidget* grid, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

// Wide enough for the widest value, with the margins the item view keeps on
// both sides of a cell's text and the grid line.
int fieldCellWidth(const QWidget* grid)
{
    int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    // The view lays text out in fractions of a pixel: round up, or the last
    // digit gives way to an ellipsis.
    int text = static_cast<int>(std::ceil(QFontMetricsF(grid->font()).horizontalAdvance(WidestFieldText)));
    return text + 2 * margin + 1;
}

QPixmap zelkLogo()
{
    QPixmap logo(100, 50);
    logo.fill(QColor(0, 0, 128));
    QPainter painter(&logo);
    painter.setPen(Qt::white);
    painter.setFont(tahoma(30, true));
    painter.drawText(logo.rect(), Qt::AlignCenter, "Zelk");
    return logo;
}

} // namespace

TfrmMain::TfrmMain(const QString& programDir, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      programFolder(programDir)
{
    setObjectName("frmMain");
    setWindowTitle(ToolTitle);
    setFont(tahoma(11));

    PageControl = new QTabWidget;
    PageControl->setObjectName("PageControl");
    // Tabs in the order the user meets them; the setting controls are made in
    // the order of settingDefs() inside createSettingControl.
    settingControls.resize(settingDefs().size(), nullptr);
    PageControl->addTab(createStyleTab(), "Style");
    PageControl->addTab(createPositionalTab(), "Positional");
    PageControl->addTab(createMaterialTab(), "Material");
    PageControl->addTab(createGeneralTab(), "General");
    PageControl->addTab(createInfoTab(), "Info");

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(PageControl, 1);
    layout->addWidget(createBottomRow());
    setCentralWidget(central);

    auto* bar = new QStatusBar;
    bar->setObjectName("StatusBar");
    bar->setSizeGripEnabled(false);
    statusPanel = new ElidedLabel(Qt::ElideRight);
    statusPanel->setObjectName("StatusPanel");
    bar->addWidget(statusPanel, 2);
    // The folder the editor works on; the engine must run in it to read the
    // settings saved here.
    folderPanel = new ElidedLabel(Qt::ElideMiddle);
    folderPanel->setObjectName("FolderPanel");
    bar->addWidget(folderPanel, 3);
    setStatusBar(bar);

    setFixedSize(398, 436);

    FormCreate();
    frmLoadSetting = new TfrmLoadSetting(programFolder, this);
}

// Controls

QWidget* TfrmMain::createSettingControl(const SettingDef& def, QWidget* parent)
{
    QWidget* control = nullptr;
    switch (def.kind) {
    case SettingKind::CheckBox: {
        auto* box = new QCheckBox(fromStd(def.caption), parent);
        box->setChecked(def.designChecked);
        control = box;
        break;
    }
    case SettingKind::UpDown:
        control = new UpDown(def, parent);
        break;
    case SettingKind::EditBox:
        Logfile = new QLineEdit(fromStd(def.designText), parent);
        control = Logfile;
        break;
    }
    control->setObjectName(fromStd(def.key));
    const std::vector<SettingDef>& defs = settingDefs();
    settingControls[&def - defs.data()] = control;
    return control;
}

// A label and the control of key side by side (check boxes carry their own text).
QWidget* TfrmMain::settingRow(const std::string& key, QWidget* parent)
{
    const SettingDef& def = *findSettingDef(key);
    QWidget* control = createSettingControl(def, parent);
    if (def.kind == SettingKind::CheckBox)
        return control;
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(fromStd(def.caption), row);
    label->setBuddy(control);
    label->setMinimumWidth(80);
    control->setParent(row);
    layout->addWidget(label);
    layout->addWidget(control);
    layout->addStretch(1);
    return row;
}

QWidget* TfrmMain::createStyleTab()
{
    auto* tab = new QWidget;
    tab->setObjectName("TabStyle");
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(settingRow("Nullmove", tab));
    layout->addStretch(1);
    return tab;
}

QWidget* TfrmMain::createMaterialTab()
{
    auto* tab = new QWidget;
    tab->setObjectName("TabMaterial");
    auto* layout = new QGridLayout(tab);
    // Made in key order, placed by piece: White on the left, Black on the
    // right, each column from pawn down to queen.
    const std::vector<std::string> pieces = {"Pawn", "Knight", "Bishop", "Rook", "Queen"};
    const std::vector<std::string> keys = {"WhitePawn", "WhiteKnight", "WhiteRook", "WhiteBishop", "WhiteQueen",
                                           "BlackQueen", "BlackRook", "BlackBishop", "BlackKnight", "BlackPawn"};
    for (const std::string& key : keys) {
        int column = key.starts_with("White") ? 0 : 1;
        std::string piece = key.substr(5);
        int row = static_cast<int>(std::find(pieces.begin(), pieces.end(), piece) - pieces.begin());
        layout->addWidget(settingRow(key, tab), row, column);
    }
    layout->setRowStretch(static_cast<int>(pieces.size()), 1);
    return tab;
}

QWidget* TfrmMain::createGeneralTab()
{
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

    auto* btnViewLog = new QPushButton("View log", logfile);
    btnViewLog->setObjectName("btnViewLog");
    auto* btnDelLog = new QPushButton("Delete log", logfile);
    btnDelLog->setObjectName("btnDelLog");
    auto* logRow = static_cast<QHBoxLayout*>(logfile->layout());
    logRow->insertWidget(logRow->count() - 1, btnViewLog);
    logRow->insertWidget(logRow->count() - 1, btnDelLog);
    connect(btnViewLog, &QPushButton::clicked, this, &TfrmMain::btnViewLogClick);
    connect(btnDelLog, &QPushButton::clicked, this, &TfrmMain::btnDelLogClick);

    for (QWidget* row : {ponder, ownBook, bookDepth, hash, logging, logfile})
        layout->addWidget(row);
    layout->addStretch(1);
    return tab;
}

QWidget* TfrmMain::createPositionalTab()
{
    auto* tab = new QWidget;
    tab->setObjectName("TabPositional");
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(4, 4, 4, 4);

    FVBox = new QComboBox(tab);
    FVBox->setObjectName("FVBox");
    FVBox->setEditable(false);
    for (const std::string& item : fieldTableItems())
        FVBox->addItem(fromStd(item));
    FVBox->setCurrentIndex(0);

    FVGrid = new QTableWidget(BoardSize, BoardSize, tab);
    FVGrid->setObjectName("FVGrid");
    // A pixel smaller than the window's text, so that eight of the widest
    // values fit across the tab.
    FVGrid->setFont(tahoma(FieldFontPixels));
    FVGrid->setItemDelegate(new FieldCellDelegate(this, FVGrid));
    FVGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    FVGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FVGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FVGrid->setShowGrid(true);
    FVGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are 19 pixels high and wide enough for every value they accept,
    // in whatever font the desktop gives.
    const int cellWidth = fieldCellWidth(FVGrid);
    FVGrid->horizontalHeader()->setMinimumSectionSize(cellWidth);
    FVGrid->horizontalHeader()->setDefaultSectionSize(cellWidth);
    FVGrid->verticalHeader()->setMinimumSectionSize(FieldCellHeight);
    FVGrid->verticalHeader()->setDefaultSectionSize(FieldCellHeight);
    for (QHeaderView* header : {FVGrid->horizontalHeader(), FVGrid->verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setStyleSheet("QHeaderView::section { background-color: #a0a0a0; border: 1px solid #808080; }");
    }
    FVGrid->horizontalHeader()->setFixedHeight(FieldCellHeight);
    FVGrid->verticalHeader()->setFixedWidth(FieldCellHeight);
    int frame = 2 * FVGrid->frameWidth();
    FVGrid->setFixedSize(FieldCellHeight + BoardSize * cellWidth + frame,
                         FieldCellHeight + BoardSize * FieldCellHeight + frame);

    // The whole mailbox table, border included, so that a stored table keeps
    // the layout the engine uses; only its playing squares are shown.
    FullFVGrid = new QTableWidget(GridRows, GridColumns, tab);
    FullFVGrid->setObjectName("FullFVGrid");
    FullFVGrid->hide();

    auto* btnSaveFV = new QPushButton("Set field values", tab);
    btnSaveFV->setObjectName("btnSaveFV");

    layout->addWidget(FVBox, 0, Qt::AlignLeft);
    layout->addWidget(FVGrid, 0, Qt::AlignLeft);
    layout->addWidget(btnSaveFV, 0, Qt::AlignLeft);
    layout->addStretch(1);

    connect(FVBox, &QComboBox::currentIndexChanged, this, &TfrmMain::FVBoxChange);
    connect(btnSaveFV, &QPushButton::clicked, this, &TfrmMain::btnSaveFVClick);
    return tab;
}

QWidget* TfrmMain::createInfoTab()
{
    auto* tab = new QWidget;
    tab->setObjectName("TabInfo");
    auto* layout = new QVBoxLayout(tab);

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
    lblZelkWeb->installEventFilter(this);

    layout->addStretch(1);
    for (QWidget* control : std::initializer_list<QWidget*>{lblVersion, lblCooperation, lblAbout, ZelkImage,
                                                            lblZelkWeb})
        layout->addWidget(control, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return tab;
}

QWidget* TfrmMain::createBottomRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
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

void TfrmMain::FormCreate()
{
    if (!programFolder.endsWith('/'))
        programFolder += '/';
    mainFile = programFolder + fromStd(MainSettingsFileName);
    workingFile = mainFile;

    PageControl->setCurrentIndex(0);
    lblVersion->setText(ToolTitle + " " + fromStd(versionText()));

    for (int row = 1; row <= BoardSize; ++row)
        FVGrid->setVerticalHeaderItem(row - 1, new QTableWidgetItem(" " + QString::number(9 - row)));
    for (int column = 1; column <= BoardSize; ++column)
        FVGrid->setHorizontalHeaderItem(column - 1, new QTableWidgetItem(" " + QString(QChar(64 + column))));

    readSettings();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    if (!centred) {
        centred = true;
        if (QScreen* shownOn = screen())
            move(shownOn->availableGeometry().center() - rect().center());
    }
    QMainWindow::showEvent(event);
    if (!pendingErrors.isEmpty())
        QTimer::singleShot(0, this, &TfrmMain::showPendingErrors);
}

// Reading and writing the settings

std::vector<SettingValue> TfrmMain::controlValues() const
{
    std::vector<SettingValue> values(settingDefs().size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        QWidget* control = settingControls[i];
        if (auto* box = qobject_cast<QCheckBox*>(control))
            values[i].checked = box->isChecked();
        else if (auto* upDown = qobject_cast<QSpinBox*>(control))
            values[i].position = upDown->value();
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            // Text the user left as it was read goes back byte for byte.
            values[i].text = edit->text() == textFromBytes(logfileBytes) ? logfileBytes : edit->text().toStdString();
    }
    return values;
}

void TfrmMain::showControlValues(const std::vector<SettingValue>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        QWidget* control = settingControls[i];
        if (auto* box = qobject_cast<QCheckBox*>(control))
            box->setChecked(values[i].checked);
        else if (auto* upDown = qobject_cast<QSpinBox*>(control))
            upDown->setValue(values[i].position);
        else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            logfileBytes = values[i].text;
            edit->setText(textFromBytes(values[i].text));
        }
    }
}

void TfrmMain::showStatusText()
{
    statusPanel->setFullText(fromStd(workingSettingStatus(toPath(workingFile))));
    QString folder = QDir::toNativeSeparators(programFolder);
    if (folder.size() > 1 && folder.endsWith(QDir::separator()))
        folder.chop(1);
    folderPanel->setFullText(folder);
}

void TfrmMain::readSettings()
{
    showStatusText();
    if (QFileInfo::exists(workingFile)) {
        try {
            IniFile file(toPath(workingFile));
            std::vector<SettingValue> values = controlValues();
            readSettingValues(file, values);
            showControlValues(values);
        } catch (const IniFileError& error) {
            // One report of the file: the grid shows the table's defaults
            // without reading the file a second time.
            showError(fromStd(error.what()));
            showFieldValues(defaultFieldValues(FVBox->currentIndex()));
            return;
        }
    }
    FVBoxChange();
}

void TfrmMain::writeSettings()
{
    showStatusText();
    std::vector<SettingValue> values = controlValues();
    try {
        IniFile file(toPath(workingFile));
        writeSettingValues(file, values);
    } catch (const IniFileError& error) {
        showError(fromStd(error.what()));
    }
    // The log file box shows the default name when it was saved empty.
    showControlValues(values);
}

// Named settings

void TfrmMain::btnLoadSettingClick()
{
    if (frmLoadSetting->exec() != QDialog::Accepted)
        return;
    QString name = frmLoadSetting->selectedSetting();
    if (name.isEmpty())
        return;
    workingFile = programFolder + name + fromStd(SettingFileSuffix);
    readSettings();
}

void TfrmMain::btnSaveSettingClick()
{
    if (QFileInfo::exists(mainFile)) {
        QInputDialog box(this);
        box.setObjectName("InputBox");
        box.setWindowTitle("Save setting");
        box.setLabelText("Name or description:");
        box.setTextValue("");
        if (box.exec() != QDialog::Accepted)
            return;
        QString name = box.textValue();
        if (name.isEmpty())
            return;
        // The name becomes a file name in the program's folder and must not
        // lead anywhere else.
        if (!isAllowedSettingName(QFile::encodeName(name).toStdString())) {
            QMessageBox::warning(this, ToolTitle,
                                 "\"" + name + "\" cannot be used as a setting name.\n"
                                 "A name may not contain \"/\", \"\\\", \"..\" or control characters.");
            return;
        }
        workingFile = programFolder + name + fromStd(SettingFileSuffix);
    } else {
        workingFile = mainFile;
    }
    writeSettings();
}

void TfrmMain::btnSetSettingClick()
{
    if (workingFile == mainFile)
        return;
    std::string error = copySettingFile(toPath(workingFile), toPath(mainFile));
    if (!error.empty())
        showError(fromStd(error));
}

void TfrmMain::btnCloseClick()
{
    close();
}

// Log file

QString TfrmMain::logFilePath() const
{
    // The engine opens the log by this name in its working folder, which is
    // the program's folder when the two work together. The name is appended
    // as typed, so an empty box names the folder itself.
    const QString name = Logfile->text();
    return QDir::isAbsolutePath(name) ? name : programFolder + name;
}

void TfrmMain::btnViewLogClick()
{
    QString path = logFilePath();
    if (!QFileInfo(path).isFile()) {
        QMessageBox::information(this, ToolTitle, "Log file not found.\r\n<" + path + ">");
        return;
    }
    if (!openDocument(path))
        showError("The log file could not be opened.\r\n<" + path + ">");
}

void TfrmMain::btnDelLogClick()
{
    QString path = logFilePath();
    if (!QFileInfo(path).isFile()) {
        QMessageBox::information(this, ToolTitle, "Log file not found.\r\n<" + path + ">");
        return;
    }
    if (QMessageBox::question(this, ToolTitle, "Delete log file?\r\n<" + path + ">",
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QFile file(path);
    if (!file.remove())
        showError("The log file could not be deleted.\r\n<" + path + ">\r\n" + file.errorString());
}

// Piece-square tables

QString TfrmMain::fieldKeyName() const
{
    return fromStd(::fieldKeyName(FVBox->currentText().toStdString()));
}

void TfrmMain::FVBoxChange()
{
    loadFieldValues(fieldKeyName().toLower());
}

void TfrmMain::loadFieldValues(const QString& key)
{
    // A table that cannot be read is shown with its defaults, never with
    // the values of the table shown before.
    const FieldValues& defaults = defaultFieldValues(FVBox->currentIndex());
    FieldParseResult table;
    try {
        table = ::loadFieldValues(toPath(workingFile), key.toStdString(), defaults);
    } catch (const IniFileError& error) {
        showFieldValues(defaults);
        showError(fromStd(error.what()));
        return;
    }
    if (!table.ok) {
        showFieldValues(defaults);
        showError("The table \"" + FVBox->currentText() + "\" (" + fieldKeyName() + ") in "
                  + QDir::toNativeSeparators(workingFile) + " is damaged: " + fromStd(table.error)
                  + ".\nThe grid shows the table's default values; \"Set field values\" stores them.");
        return;
    }
    showFieldValues(table.values);
}

void TfrmMain::showFieldValues(const FieldValues& values)
{
    for (int row = 0; row < GridRows; ++row)
        for (int column = 0; column < GridColumns; ++column)
            setCellText(FullFVGrid, row, column, QString::number(values[10 * row + column]));
    for (int row = 1; row <= BoardSize; ++row)
        for (int column = 1; column <= BoardSize; ++column)
            setCellText(FVGrid, row - 1, column - 1, cellText(FullFVGrid, row + 1, column));
}

void TfrmMain::btnSaveFVClick()
{
    // Check every square before anything changes, top row first.
    for (int row = 1; row <= BoardSize; ++row)
        for (int column = 1; column <= BoardSize; ++column)
            if (!isAllowedFieldText(cellText(FVGrid, row - 1, column - 1).toStdString())) {
                QMessageBox::critical(this, ToolTitle, NotAllowedFieldText);
                return;
            }
    for (int row = 1; row <= BoardSize; ++row)
        for (int column = 1; column <= BoardSize; ++column)
            setCellText(FullFVGrid, row + 1, column, cellText(FVGrid, row - 1, column - 1));

    std::array<std::string, FieldCount> texts;
    for (int row = 0; row < GridRows; ++row)
        for (int column = 0; column < GridColumns; ++column)
            texts[10 * row + column] = cellText(FullFVGrid, row, column).toStdString();
    // The border entries come from the table last shown; a stored table is
    // always one this tool reads back.
    if (!parseFieldValues(joinFieldTexts(texts)).ok) {
        showError("The table \"" + FVBox->currentText() + "\" is incomplete and was not stored.");
        return;
    }
    try {
        writeIniValue(toPath(workingFile), SettingsSection, fieldKeyName().toStdString(), joinFieldTexts(texts));
    } catch (const IniFileError& error) {
        showError(fromStd(error.what()));
    }
}

bool TfrmMain::FVGridKeyPress(const QString& typed)
{
    for (QChar c : typed) {
        if (c.category() == QChar::Other_Control)
            continue; // backspace, enter, tab and the like keep their use
        if (!isAllowedFieldChar(c.unicode())) {
            QMessageBox::critical(this, ToolTitle, NotAllowedFieldChar);
            return true;
        }
    }
    return false;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->objectName() == FieldEditorName)
        return FVGridKeyPress(static_cast<QKeyEvent*>(event)->text());
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == "lblZelkWeb"
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lblZelkWebClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Info tab

void TfrmMain::lblZelkWebClick()
{
    openWebAddress(ZelkWebAddress);
}

void TfrmMain::showError(const QString& message)
{
    // Before the window is on the screen a box would stand alone somewhere
    // on the desktop: it waits until the window shows, then opens over it.
    if (!isVisible()) {
        pendingErrors << message;
        return;
    }
    QMessageBox::critical(this, ToolTitle, message);
}

void TfrmMain::showPendingErrors()
{
    while (!pendingErrors.isEmpty() && isVisible())
        QMessageBox::critical(this, ToolTitle, pendingErrors.takeFirst());
}
