#pragma once

#include "app/shell/rowsmodel.h"
#include "app/shell/windows.h"
#include "data/audit.h"

#include <QDate>
#include <QDialog>
#include <QLineEdit>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QTableView;

namespace bordro::app {

// The date filter field: a date as "dd.MM.yyyy"; a double-click empties it.
class DateFilterEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// TFRMIZLEM, "KULLANICI  İZLEME": the audit rows of this program with their filters, sort
// choices and the description of the current row. Closes only through "ESC-Çıkış" (or Esc).
// The date filter starts on the context's date.
class TFRMIZLEM : public QDialog {
    Q_OBJECT
public:
    explicit TFRMIZLEM(const WindowContext& context, QWidget* parent = nullptr);

    void SORGULA();  // runs the query again with the current filters
    data::AuditFilter currentFilter() const;
    const std::vector<data::AuditRow>& rows() const { return model_->rows(); }

    DateFilterEdit* dateEdit() const { return date_; }
    QCheckBox* onwardsBox() const { return onwards_; }
    QComboBox* userBox() const { return user_; }
    QComboBox* kindBox() const { return kind_; }
    QComboBox* sectionBox() const { return section_; }
    QLineEdit* textEdit() const { return text_; }
    QButtonGroup* orderGroup() const { return order_; }
    QTableView* grid() const { return grid_; }
    QPlainTextEdit* memo() const { return memo_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void fillLists();
    void showMemo();
    void print();

    WindowContext context_;
    Asker& asker_;
    DateFilterEdit* date_;
    QCheckBox* onwards_;
    QComboBox* user_;
    QComboBox* kind_;
    QComboBox* section_;
    QLineEdit* text_;
    QButtonGroup* order_;
    RowsModel<data::AuditRow>* model_;
    QTableView* grid_;
    QPlainTextEdit* memo_;
    bool leaving_ = false;
};

}  // namespace bordro::app
