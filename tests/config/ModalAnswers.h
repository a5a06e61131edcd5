// Answers the modal boxes and dialogs a test's clicks open, in the order the
// test expects them, and records what they showed. A box nobody expected is
// recorded and closed, so a test fails instead of hanging.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

struct ShownMessage {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* owner = nullptr;  // the window the box belongs to
    bool ownerShown = false;   // whether that window was on the screen then
};

inline const QString DoubleClick = "double click";

class ModalAnswers : public QObject {
    Q_OBJECT

public:
    ModalAnswers();

    // A message box, answered with button; what it showed goes to shown.
    void expectMessage(ShownMessage* shown, QMessageBox::StandardButton button = QMessageBox::Ok);
    // The "Save setting" input box, given name; cancelled when accept is false.
    void expectInput(const QString& name, bool accept = true);
    // The load dialog: lists its lines into listed, selects the line select
    // (none when empty) and presses button ("btnLoad", "btnDelete",
    // "btnClose"), or double-clicks the line when button is DoubleClick.
    void expectLoadDialog(QStringList* listed, const QString& select, const QString& button);

    int pending() const { return static_cast<int>(answers.size()); }
    const QStringList& unexpected() const { return unexpectedBoxes; }

private slots:
    void poll();

private:
    void expect(std::function<void(QWidget*)> answer) { answers.push_back(std::move(answer)); }
    void refuse(QWidget* modal, const QString& why);

    QTimer timer;
    std::deque<std::function<void(QWidget*)>> answers;
    QStringList unexpectedBoxes;
    bool answering = false;
    bool deferred = false;  // an answer's press is still to come
};
