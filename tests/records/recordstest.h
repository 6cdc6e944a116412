// What the record window tests share: the sample institution in a new database, the context the
// windows are opened with, and screenshots.
#pragma once

#include "apptest.h"

#include "app/shell/windows.h"
#include "data/institution.h"
#include "data/sampledata.h"
#include "data/sql.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QDir>
#include <QWidget>

namespace bordro::testing {

inline const QString kRecordsYear = QStringLiteral("2024");

// The sample institution of `persons` persons in three units (person p is in unit (p-1)%3+1).
inline void fillRecordsSample(Workplace& place, int persons = 9) {
    place.createDatabase();
    data::fillSampleInstitution(place.db(), {kRecordsYear, persons, 20260101});
}

// The context the personnel and payroll windows open these windows with (month of testToday()).
inline app::WindowContext recordsContext(Workplace& place, ScriptedAsker& asker) {
    app::WindowContext c;
    c.session = std::make_shared<data::Session>(place.db());
    c.asker = &asker;
    c.run.workingYear = kRecordsYear;
    c.run.month = testToday().month();
    c.run.institution = data::readInstitution(*c.session);
    c.today = testToday();
    return c;
}

inline int countOf(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}) {
    return data::scalar(db, sql, binds).toInt();
}

// Makes the database refuse every `event` ("INSERT", "UPDATE", "DELETE") on `table`, as a full
// disk or a lost connection would: a trigger that raises an exception.
inline void refuseWrites(QSqlDatabase db, const QString& table, const QString& event) {
    data::execSql(db, "CREATE EXCEPTION TEST_REFUSED 'refused by the test'");
    data::execSql(db, QStringLiteral("CREATE TRIGGER TEST_REFUSE FOR %1 BEFORE %2 AS BEGIN EXCEPTION TEST_REFUSED; END")
                          .arg(table, event));
}
inline void allowWrites(QSqlDatabase db) {
    data::execSql(db, "DROP TRIGGER TEST_REFUSE");
    data::execSql(db, "DROP EXCEPTION TEST_REFUSED");
}

// The text a grid shows in a cell.
inline QString cellText(const QAbstractItemView* view, int row, int column) {
    return view->model()->index(row, column).data(Qt::DisplayRole).toString();
}

// Types a text into a cell of a grid's model, as the cell's editor hands it over; false when the
// cell refused it.
inline bool typeInto(QAbstractItemModel* model, int row, int column, const QString& text) {
    return model->setData(model->index(row, column), text, Qt::EditRole);
}

inline void shoot(QWidget* window, const QString& name) {
    QDir().mkpath(screenshotFolder());
    window->show();
    QApplication::processEvents();
    window->grab().save(QDir(screenshotFolder()).filePath(name + ".png"));
}

}  // namespace bordro::testing
