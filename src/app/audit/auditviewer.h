#pragma once

#include "data/audit.h"

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QSqlDatabase>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QTableWidget;

namespace bordro::app {

class Asker;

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
class TFRMIZLEM : public QDialog {
    Q_OBJECT
public:
    TFRMIZLEM(const QSqlDatabase& db, Asker& asker, const QDate& today, QWidget* parent = nullptr);

    void SORGULA();  // runs the query again with the current filters
    data::AuditFilter currentFilter() const;
    const std::vector<data::AuditRow>& rows() const { return rows_; }

    DateFilterEdit* dateEdit() const { return date_; }
    QCheckBox* onwardsBox() const { return onwards_; }
    QComboBox* userBox() const { return user_; }
    QComboBox* kindBox() const { return kind_; }
    QComboBox* sectionBox() const { return section_; }
    QLineEdit* textEdit() const { return text_; }
    QButtonGroup* orderGroup() const { return order_; }
    QTableWidget* grid() const { return grid_; }
    QPlainTextEdit* memo() const { return memo_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void fillLists();
    void showMemo();
    void print();

    QSqlDatabase db_;
    Asker& asker_;
    DateFilterEdit* date_;
    QCheckBox* onwards_;
    QComboBox* user_;
    QComboBox* kind_;
    QComboBox* section_;
    QLineEdit* text_;
    QButtonGroup* order_;
    QTableWidget* grid_;
    QPlainTextEdit* memo_;
    std::vector<data::AuditRow> rows_;
    bool leaving_ = false;
};

}  // namespace bordro::app
