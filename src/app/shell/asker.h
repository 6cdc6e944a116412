#pragma once

#include <QString>

class QWidget;

namespace bordro::app {

// The messages a window shows and the questions it asks. Windows never open message boxes
// themselves: the program answers through message boxes, the tests through a script.
class Asker {
public:
    virtual ~Asker() = default;
    // A plain message with an OK button.
    virtual void inform(QWidget* parent, const QString& text) = 0;
    // An error message; `detail` carries the database's own words, shown on request.
    virtual void error(QWidget* parent, const QString& text, const QString& detail) = 0;
    // A Yes/No question with "No" preselected; true for Yes.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
};

// Message boxes, captioned with the program's name.
class MessageBoxAsker final : public Asker {
public:
    void inform(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text, const QString& detail) override;
    bool confirm(QWidget* parent, const QString& text) override;
};

}  // namespace bordro::app
