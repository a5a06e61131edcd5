/*
 * Answers modal boxes while the code that opened them is still waiting. A timer looks for the
 * active modal widget and hands it to the first queued answer, so the answers must be queued in
 * the order the boxes appear. A box that comes with no answer queued, or that is not the expected
 * one, is noted in unexpectedBoxes and closed, so that a test fails instead of hanging.
 */
#include "ModalAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

ModalAnswers::ModalAnswers() {
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, &ModalAnswers::poll);
    timer.start();
}

void ModalAnswers::refuse(QWidget* modal, const QString& why) {
    QString described = why + ": " + modal->metaObject()->className() + " " + modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) described += " \"" + box->text() + "\"";
    unexpectedBoxes << described;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->done(QDialog::Rejected);
    else
        modal->close();
}

void ModalAnswers::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // A deferred press must come before the next answer is taken, or the dialog still open would
    // be given the answer meant for the box after it.
    if (!modal || answering || deferred || !modal->isVisible()) return;
    if (answers.empty()) {
        refuse(modal, "unexpected");
        return;
    }
    auto answer = std::move(answers.front());
    answers.pop_front();
    // An answer may itself run an event loop in which the timer fires again; the flag keeps that
    // poll from starting a second answer.
    answering = true;
    answer(modal);
    answering = false;
}

void ModalAnswers::expectMessage(ShownMessage* shown, QMessageBox::StandardButton button) {
    expect([this, shown, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || !box->button(button)) {
            refuse(modal, "expected a message box");
            return;
        }
        // The details are copied before the click, which closes the box.
        QWidget* owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        *shown = {box->windowTitle(), box->text(), box->icon(), owner, owner && owner->isVisible()};
        box->button(button)->click();
    });
}

void ModalAnswers::expectInput(const QString& name, bool accept) {
    expect([this, name, accept](QWidget* modal) {
        auto* box = qobject_cast<QInputDialog*>(modal);
        // The box must open empty, so a name left over from an earlier save is refused.
        if (!box || box->windowTitle() != "Save setting" || box->labelText() != "Name or description:" ||
            !box->textValue().isEmpty()) {
            refuse(modal, "expected the empty \"Save setting\" input box");
            return;
        }
        box->setTextValue(name);
        if (accept)
            box->accept();
        else
            box->reject();
    });
}

// An empty select presses the button with no row selected; DoubleClick in place of a button name
// opens the row by mouse.
void ModalAnswers::expectLoadDialog(QStringList* listed, const QString& select, const QString& button) {
    expect([this, listed, select, button](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>("SettingToLoad");
        auto* press = modal->findChild<QPushButton*>(button);
        const bool doubleClick = button == DoubleClick;
        if (modal->objectName() != "frmLoadSetting" || !list || (!press && !doubleClick)) {
            refuse(modal, "expected the load dialog");
            return;
        }
        listed->clear();
        for (int row = 0; row < list->count(); ++row) listed->append(list->item(row)->text());
        if (!list->selectedItems().isEmpty()) {
            refuse(modal, "the load dialog opened with a selection");
            return;
        }
        if (!select.isEmpty()) {
            const QList<QListWidgetItem*> found = list->findItems(select, Qt::MatchExactly);
            if (found.size() != 1) {
                refuse(modal, "the load dialog does not list " + select);
                return;
            }
            found.first()->setSelected(true);
            if (doubleClick) {
                const QPoint at = list->visualItemRect(found.first()).center();
                // The position is taken now, but the clicks wait for the event loop, after poll
                // has cleared answering.
                deferred = true;
                QTimer::singleShot(0, list, [this, list, at] {
                    deferred = false;
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                });
                return;
            }
        }
        // Pressed once this answer is done, so that a box the press opens is
        // answered by the next one.
        deferred = true;
        QTimer::singleShot(0, press, [this, press] {
            deferred = false;
            press->click();
        });
    });
}
