#include "app/shell/buttonpanel.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace bordro::app {

ButtonGroup::ButtonGroup(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(title);
    header_ = new QToolButton(this);
    header_->setText(title);
    header_->setCheckable(true);
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setArrowType(Qt::RightArrow);
    header_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    header_->setMinimumHeight(28);
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);
    body_ = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(4, 2, 4, 6);
    bodyLayout_->setSpacing(2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(body_);
    body_->setVisible(false);
    // The header only asks; the panel decides, so that expanding one group does not recurse.
    connect(header_, &QToolButton::clicked, this, [this] {
        const bool wasExpanded = !body_->isHidden();
        header_->setChecked(wasExpanded);
        if (wasExpanded) setExpanded(false);
        else emit expandRequested(this);
    });
}

QString ButtonGroup::title() const { return header_->text(); }

namespace {

QString wrapAt(const QString& caption, const QFontMetrics& metrics, int width, bool atHyphens) {
    // The pieces a line may end after: words, and the parts of hyphenated words with their hyphen.
    struct Piece {
        QString text;
        bool afterSpace;  // a space stood before it (dropped when the line breaks there)
    };
    QList<Piece> pieces;
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool first = true;
        qsizetype start = 0;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (atHyphens && word[i] == QLatin1Char('-') && i + 1 < word.size()) {
                pieces.push_back({word.mid(start, i + 1 - start), first});
                first = false;
                start = i + 1;
            }
        }
        pieces.push_back({word.mid(start), first});
    }
    QStringList lines;
    QString line;
    for (const Piece& piece : pieces) {
        const QString separator = piece.afterSpace ? QStringLiteral(" ") : QString();
        const QString joined = line.isEmpty() ? piece.text : line + separator + piece.text;
        if (line.isEmpty() || metrics.horizontalAdvance(joined) <= width) {
            line = joined;
        } else {
            lines << line;
            line = piece.text;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

QString wrapCaption(const QString& caption, const QFontMetrics& metrics, int width) {
    // Whole words keep together when that is enough ("Ünvan-Kesinti" over "Gelir-Tanımları").
    const QString atSpaces = wrapAt(caption, metrics, width, false);
    bool fits = true;
    for (const QString& line : atSpaces.split(QLatin1Char('\n')))
        fits = fits && metrics.horizontalAdvance(line) <= width;
    return fits ? atSpaces : wrapAt(caption, metrics, width, true);
}

namespace {

// A button of the panel: it takes the panel's width rather than widening it past its 180 pixels,
// and shows a caption too long for that width on several lines, as tall as they need (the layout
// asks heightForWidth, so the height is right in the first layout pass). The caption stays its
// object name.
class PanelButton final : public QPushButton {
public:
    PanelButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent), caption_(caption) {
        setObjectName(caption);
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return sizeFor(wrappedFor(width)).height(); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QPushButton::resizeEvent(event);
        const QString wrapped = wrappedFor(width());
        if (wrapped != text()) setText(wrapped);
    }

private:
    // The caption broken for a button `width` pixels wide: what the style puts around the text
    // (frame, margins) is not room for the text.
    QString wrappedFor(int width) const {
        const int around = sizeFor(QString()).width();
        return wrapCaption(caption_, fontMetrics(), width - around);
    }
    // The size the style gives a button showing `text`.
    QSize sizeFor(const QString& text) const {
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text = text;
        const QSize textSize = text.isEmpty() ? QSize(0, fontMetrics().height())
                                              : fontMetrics().size(Qt::TextShowMnemonic, text);
        // Without a text the style adds no minimum width: only the frame and the margins count.
        option.text.clear();
        return style()->sizeFromContents(QStyle::CT_PushButton, &option, textSize, this);
    }

    QString caption_;
};

}  // namespace

QPushButton* ButtonGroup::addButton(const QString& caption) {
    auto* button = new PanelButton(caption, body_);
    bodyLayout_->addWidget(button);
    return button;
}

QWidget* ButtonGroup::addSubPanel(QPushButton* toggle) {
    auto* panel = new QWidget(body_);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(14, 0, 0, 0);
    layout->setSpacing(2);
    panel->setVisible(false);
    bodyLayout_->insertWidget(bodyLayout_->indexOf(toggle) + 1, panel);
    connect(toggle, &QPushButton::clicked, panel, [panel] { panel->setVisible(panel->isHidden()); });
    return panel;
}

QPushButton* ButtonGroup::addSubPanelButton(QWidget* subPanel, const QString& caption) {
    auto* button = new PanelButton(caption, subPanel);
    subPanel->layout()->addWidget(button);
    return button;
}

bool ButtonGroup::isExpanded() const { return !body_->isHidden(); }

void ButtonGroup::setExpanded(bool expanded) {
    body_->setVisible(expanded);
    header_->setChecked(expanded);
    header_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
}

ButtonPanel::ButtonPanel(QWidget* parent) : QWidget(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(2);
    layout_->addStretch();
}

ButtonGroup* ButtonPanel::addGroup(const QString& title) {
    auto* group = new ButtonGroup(title, this);
    layout_->insertWidget(layout_->count() - 1, group);
    groups_.push_back(group);
    connect(group, &ButtonGroup::expandRequested, this, &ButtonPanel::expand);
    return group;
}

void ButtonPanel::collapseAll() {
    for (ButtonGroup* g : groups_) g->setExpanded(false);
}

void ButtonPanel::expand(ButtonGroup* group) {
    for (ButtonGroup* g : groups_)
        if (g != group) g->setExpanded(false);
    group->setExpanded(true);
    emit groupExpanded(group);
}

}  // namespace bordro::app
