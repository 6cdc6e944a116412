// The per-user settings store: defaults, values kept, and failures that never stop the program.
#include "testsupport.h"

#include "data/settings.h"

#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>

using namespace bordro;
using namespace bordro::testing;

namespace {

// A fixed date makes the default YIL "2025" whatever the clock says.
const QDate kToday(2025, 7, 1);

// A file that does not exist gives defaults: YIL from the date, YOL under the current directory,
// and EMKYOL and BANYOL under the second argument.
TEST(Settings, DefaultsOfAFirstStart) {
    ScratchDir scratch;
    data::SettingsStore store(scratch.path("MEMUR.conf"));
    const data::UserSettings s = store.load(kToday, "/opt/bordro");
    EXPECT_EQ(s.YIL, "2025");
    EXPECT_EQ(s.SRV, "");
    EXPECT_EQ(s.YOL, QDir::currentPath() + "/DATA");
    EXPECT_EQ(s.BFORM, "");
    EXPECT_EQ(s.NVIYOL, "");
    EXPECT_EQ(s.USR, "TEVRA");
    EXPECT_EQ(s.EMKYOL, "/opt/bordro/EMKES");
    EXPECT_EQ(s.BANYOL, "/opt/bordro/BANKA");
}

TEST(Settings, WrittenValuesComeBackAndOnlyTheNamedOnesAreWritten) {
    ScratchDir scratch;
    const QString file = scratch.path("MEMUR.conf");
    data::SettingsStore store(file);
    data::UserSettings s = store.load(kToday, "/opt/bordro");
    s.YIL = "2023";
    s.SRV = "sunucu";
    s.YOL = "/veri";
    s.USR = "AYŞE";
    s.BFORM = "1";
    s.EMKYOL = "/cikis/emekli";
    // The five values set above come back from a new store. EMKYOL falls back to its default.
    store.saveStartupValues(s);

    data::SettingsStore reread(file);
    const data::UserSettings r = reread.load(kToday, "/opt/bordro");
    EXPECT_EQ(r.YIL, "2023");
    EXPECT_EQ(r.SRV, "sunucu");
    EXPECT_EQ(r.YOL, "/veri");
    EXPECT_EQ(r.USR, "AYŞE");
    EXPECT_EQ(r.BFORM, "1");
    EXPECT_EQ(r.EMKYOL, "/opt/bordro/EMKES");  // not one of the start-up values

    s.BFORM = "2";
    s.SRV = "baska";
    // Written through a second store object. Only the values saved at shutdown change the file.
    reread.saveShutdownValues(s);
    const data::UserSettings after = data::SettingsStore(file).load(kToday, "/opt/bordro");
    EXPECT_EQ(after.BFORM, "2");
    EXPECT_EQ(after.SRV, "sunucu");  // shut-down writes BFORM, NVIYOL and USR only
}

// The file is written through QSettings directly. A six-character YIL is cut to its first four
// characters, and empty YOL and USR fall back to their defaults.
TEST(Settings, YearIsKeptToFourCharactersAndEmptyValuesFallBack) {
    ScratchDir scratch;
    const QString file = scratch.path("MEMUR.conf");
    {
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue("YIL", "202456");
        ini.setValue("YOL", "");
        ini.setValue("USR", "");
    }
    const data::UserSettings s = data::SettingsStore(file).load(kToday, "/p");
    EXPECT_EQ(s.YIL, "2024");
    EXPECT_EQ(s.YOL, QDir::currentPath() + "/DATA");
    EXPECT_EQ(s.USR, "TEVRA");
}

// The file cannot be created under /proc. Loading still gives the defaults, and neither save
// throws.
TEST(Settings, AnUnwritableStoreDoesNotStopTheProgram) {
    const QString file = "/proc/bordro-yok/MEMUR.conf";
    data::SettingsStore store(file);
    data::UserSettings s = store.load(kToday, "/p");
    EXPECT_EQ(s.USR, "TEVRA");
    s.USR = "ALİ";
    EXPECT_NO_THROW(store.saveStartupValues(s));
    EXPECT_NO_THROW(store.saveShutdownValues(s));
}

}  // namespace
