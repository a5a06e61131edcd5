// A status bar panel that shows as much of its text as fits and marks the cut
// with "…", instead of clipping it or widening the fixed-size window. text()
// stays the whole text, and so does the tool tip.
#pragma once

#include <QLabel>
#include <QPainter>
#include <QStyle>

class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr) : QLabel(parent), mode(mode) {}

    void setFullText(const QString& text) {
        setText(text);
        setToolTip(text);
    }

    // The text as painted at the label's present width. Eliding measures in
    // fractions of a pixel and may end a pixel wider than the room it had.
    QString shownText() const {
        const int room = contentsRect().width();
        QString shown = fontMetrics().elidedText(text(), mode, room);
        for (int less = 1; less < room && fontMetrics().horizontalAdvance(shown) > room; ++less)
            shown = fontMetrics().elidedText(text(), mode, room - less);
        return shown;
    }

    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        style()->drawItemText(&painter, contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                              shownText(), foregroundRole());
    }

private:
    Qt::TextElideMode mode;
};
