// Test runner of the pension files, records and printed forms: a Qt application (fonts for the PDF
// pages), and a private Firebird root and lock directory.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir engineDir;
    qputenv("BORDRO_FIREBIRD_ROOT", (engineDir.path() + "/root").toUtf8());
    qputenv("BORDRO_FIREBIRD_LOCK", (engineDir.path() + "/lock").toUtf8());
    // The `bordro` commands these tests start are judged by their output, files and exit code;
    // their own exit-time leak scan is off.
    QByteArray asan = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
