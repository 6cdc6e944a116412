// A scroll area for a form that can be taller than a 1366×768 screen leaves room for: it asks for
// the form's own size up to a given height and scrolls beyond it, so that the window holding it
// (and the buttons under it) stays on the screen. The room for the vertical scroll bar is always
// kept, so that no horizontal one is needed when the vertical one appears.
#pragma once

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace bordro::app {

class FormScrollArea : public QScrollArea {
public:
    FormScrollArea(QWidget* form, int maxHeight, QWidget* parent = nullptr)
        : QScrollArea(parent), maxHeight_(maxHeight) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setWidget(form);
    }

    QSize sizeHint() const override {
        const QSize form = widget() ? widget()->sizeHint() : QSize(0, 0);
        const int frame = 2 * frameWidth();
        return {form.width() + frame + verticalScrollBar()->sizeHint().width(),
                std::min(form.height() + frame, maxHeight_)};
    }

    QSize minimumSizeHint() const override {
        const QSize form = widget() ? widget()->minimumSizeHint() : QSize(0, 0);
        const int frame = 2 * frameWidth();
        return {form.width() + frame + verticalScrollBar()->sizeHint().width(),
                std::min(form.height() + frame, std::min(maxHeight_, 4 * fontMetrics().height()))};
    }

private:
    int maxHeight_;
};

}  // namespace bordro::app
