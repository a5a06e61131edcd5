#include "FieldTableTab.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "FieldTable.h"
#include "SettingsSchema.h"
#include "TableColours.h"
#include "UiCommon.h"

namespace {

const QString FieldEditorName = "FVGridEditor";
const char* const NotAllowedFieldChar = "This is a not allowed field value!";

constexpr int BoardSize = 8;
constexpr int FieldCellHeight = 19;
constexpr int FieldFontPixels = 10;
// The widest value a cell takes.
const QString WidestFieldText = "-32768";

// Cell editors of the table grid report their keys to the tab, which filters
// what may be typed.
class FieldCellDelegate : public QStyledItemDelegate {
public:
    FieldCellDelegate(QObject* keyFilter, QObject* parent) : QStyledItemDelegate(parent), keyFilter(keyFilter) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setObjectName(FieldEditorName);
        editor->installEventFilter(keyFilter);
        return editor;
    }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override {
        // A box over the window, such as the one that refuses a typed
        // character, takes the focus for a moment: the edit goes on after it.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
            return false;
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    QObject* keyFilter;
};

QString cellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void setCellText(QTableWidget* grid, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

// Wide enough for the widest value, with the margins the item view keeps on
// both sides of a cell's text and the grid line.
int fieldCellWidth(const QWidget* grid) {
    int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    // The view lays text out in fractions of a pixel: round up, or the last
    // digit gives way to an ellipsis.
    int text = static_cast<int>(std::ceil(QFontMetricsF(grid->font()).horizontalAdvance(WidestFieldText)));
    return text + 2 * margin + 1;
}

}  // namespace

FieldTableTab::FieldTableTab(EditorSession& session, std::function<void(const Report&)> showReport, QWidget* parent)
    : QWidget(parent), session(session), showReport(std::move(showReport)) {
    setObjectName("TabPositional");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    FVBox = new QComboBox(this);
    FVBox->setObjectName("FVBox");
    FVBox->setEditable(false);
    for (const std::string& item : fieldTableItems()) FVBox->addItem(fromStd(item));
    FVBox->setCurrentIndex(0);

    FVGrid = new QTableWidget(BoardSize, BoardSize, this);
    FVGrid->setObjectName("FVGrid");
    // A pixel smaller than the window's text, so that a rank of the widest
    // values fits across the tab.
    FVGrid->setFont(tahoma(FieldFontPixels));
    FVGrid->setItemDelegate(new FieldCellDelegate(this, FVGrid));
    FVGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    FVGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FVGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FVGrid->setShowGrid(true);
    FVGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells have the fixed height both faces share and are wide enough for
    // every value they accept, in whatever font the desktop gives.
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
    for (int row = 1; row <= BoardSize; ++row)
        FVGrid->setVerticalHeaderItem(row - 1, new QTableWidgetItem(" " + QString::number(9 - row)));
    for (int column = 1; column <= BoardSize; ++column)
        FVGrid->setHorizontalHeaderItem(column - 1, new QTableWidgetItem(" " + QString(QChar(64 + column))));

    auto* btnSaveFV = new QPushButton("Set field values", this);
    btnSaveFV->setObjectName("btnSaveFV");

    layout->addWidget(FVBox, 0, Qt::AlignLeft);
    layout->addWidget(FVGrid, 0, Qt::AlignLeft);
    layout->addWidget(btnSaveFV, 0, Qt::AlignLeft);
    layout->addWidget(classicOffLabel(SettingsTab::Positional, this));
    layout->addStretch(1);

    connect(FVBox, &QComboBox::currentIndexChanged, this, &FieldTableTab::FVBoxChange);
    connect(FVGrid, &QTableWidget::itemChanged, this, &FieldTableTab::colourSquares);
    connect(btnSaveFV, &QPushButton::clicked, this, &FieldTableTab::btnSaveFVClick);
}

int FieldTableTab::tableItem() const { return std::max(FVBox->currentIndex(), 0); }

void FieldTableTab::FVBoxChange() {
    if (tableItem() == shownItem) return;
    if (session.tableEdited(gridSquares())) {
        QMessageBox::StandardButton answer =
            QMessageBox::question(window(), ToolTitle, fromStd(session.unstoredTableQuestion(shownItem)),
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        const int wanted = tableItem();
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !storeTable(shownItem))) {
            // The edited table stays on the grid, and the box names it.
            const QSignalBlocker quiet(FVBox);
            FVBox->setCurrentIndex(shownItem);
            return;
        }
        const QSignalBlocker quiet(FVBox);
        FVBox->setCurrentIndex(wanted);
    }
    Report report = session.loadTable(tableItem());
    showTable();
    showReport(report);
}

bool FieldTableTab::storeTable(int item) {
    Report report = session.storeTable(item, gridSquares());
    showReport(report);
    return !report;
}

void FieldTableTab::showTable() {
    shownItem = tableItem();
    const SquareTexts squares = session.tableSquares();
    {
        const QSignalBlocker filling(FVGrid);
        for (int square = 0; square < BoardSquares; ++square)
            setCellText(FVGrid, square / BoardSize, square % BoardSize, fromStd(squares[square]));
    }
    colourSquares();
}

void FieldTableTab::colourSquares() {
    const auto colours = squareColours(gridSquares());
    // Painting a cell changes it too; that change is not an edit.
    const QSignalBlocker painting(FVGrid);
    for (int square = 0; square < BoardSquares; ++square) {
        const SquareColour& colour = colours[square];
        if (QTableWidgetItem* item = FVGrid->item(square / BoardSize, square % BoardSize))
            item->setBackground(QColor(colour.red, colour.green, colour.blue));
    }
    FVGrid->viewport()->update();
}

SquareTexts FieldTableTab::gridSquares() const {
    SquareTexts squares;
    for (int square = 0; square < BoardSquares; ++square)
        squares[square] = cellText(FVGrid, square / BoardSize, square % BoardSize).toStdString();
    return squares;
}

void FieldTableTab::btnSaveFVClick() { storeTable(tableItem()); }

bool FieldTableTab::FVGridKeyPress(const QString& typed) {
    for (QChar c : typed) {
        if (c.category() == QChar::Other_Control) continue;  // backspace, enter, tab and the like keep their use
        if (!isAllowedFieldChar(c.unicode())) {
            QMessageBox::critical(window(), ToolTitle, NotAllowedFieldChar);
            return true;
        }
    }
    return false;
}

bool FieldTableTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->objectName() == FieldEditorName)
        return FVGridKeyPress(static_cast<QKeyEvent*>(event)->text());
    return QWidget::eventFilter(watched, event);
}
