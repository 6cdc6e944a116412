#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QFontMetrics;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace bordro::app {

// Breaks `caption` into lines no wider than `width` pixels in `metrics`: at spaces (dropped) when
// that is enough, else also after hyphens (kept). A piece wider than `width` stays whole.
QString wrapCaption(const QString& caption, const QFontMetrics& metrics, int width);

// One collapsible group of the main window's button panel: a header and its buttons.
class ButtonGroup : public QWidget {
    Q_OBJECT
public:
    ButtonGroup(const QString& title, QWidget* parent);
    QString title() const;
    QPushButton* addButton(const QString& caption);
    // A sub-panel toggled by a button of the group; its buttons are added to the returned widget.
    QWidget* addSubPanel(QPushButton* toggle);
    QPushButton* addSubPanelButton(QWidget* subPanel, const QString& caption);
    bool isExpanded() const;
    void setExpanded(bool expanded);

signals:
    void expandRequested(ButtonGroup* group);

private:
    QToolButton* header_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
};

// The accordion of button groups: expanding one collapses all others.
class ButtonPanel : public QWidget {
    Q_OBJECT
public:
    explicit ButtonPanel(QWidget* parent = nullptr);
    ButtonGroup* addGroup(const QString& title);
    void collapseAll();
    const std::vector<ButtonGroup*>& groups() const { return groups_; }

signals:
    void groupExpanded(ButtonGroup* group);

private:
    void expand(ButtonGroup* group);
    QVBoxLayout* layout_;
    std::vector<ButtonGroup*> groups_;
};

}  // namespace bordro::app
