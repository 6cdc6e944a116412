// What the record window tests share: the sample institution in a new database, the context the
// windows are opened with, and screenshots.
#pragma once

#include "apptest.h"

#include "app/shell/windows.h"
#include "data/institution.h"
#include "data/sampledata.h"
#include "data/sql.h"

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

inline void shoot(QWidget* window, const QString& name) {
    QDir().mkpath(screenshotFolder());
    window->show();
    QApplication::processEvents();
    window->grab().save(QDir(screenshotFolder()).filePath(name + ".png"));
}

}  // namespace bordro::testing
