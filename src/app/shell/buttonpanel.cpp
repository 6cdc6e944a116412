#include "app/shell/buttonpanel.h"

#include <QPushButton>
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
// Buttons take the panel's width rather than widening it past its 180 pixels.
void fitToPanel(QPushButton* button) { button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed); }
}  // namespace

QPushButton* ButtonGroup::addButton(const QString& caption) {
    auto* button = new QPushButton(caption, body_);
    button->setObjectName(caption);
    fitToPanel(button);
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
    auto* button = new QPushButton(caption, subPanel);
    button->setObjectName(caption);
    fitToPanel(button);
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
