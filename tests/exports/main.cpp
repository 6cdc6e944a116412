// Test runner of the bank files: a private Firebird root and lock directory so that these tests
// never share locks with anything else on the machine.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir engineDir;
    qputenv("BORDRO_FIREBIRD_ROOT", (engineDir.path() + "/root").toUtf8());
    qputenv("BORDRO_FIREBIRD_LOCK", (engineDir.path() + "/lock").toUtf8());
    // The `bordro` commands these tests start are judged by their output and exit code.
    QByteArray asan = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
