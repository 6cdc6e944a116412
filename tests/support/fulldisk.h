// Runs a `bordro` command whose output folder is a small file system that is already full: a
// tmpfs mounted in a mount namespace of the command's own (`unshare -m`, which needs the rights
// CI has). The folder holds one earlier, good file at the output name; the result says what the
// command printed and what the folder held afterwards.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace bordro::testing {

struct FullDiskRun {
    bool ran = false;           // false: no small file system could be made here (the reason in `err`)
    int exitCode = -1;
    QString out, err;
    QByteArray fileAfter;       // the output name's bytes afterwards
    QStringList folderAfter;    // every name in the output folder afterwards (hidden ones too)
};

// `args` names the output folder as "@FOLDER@" (for example "--out", "@FOLDER@/banka.txt");
// `fileName` is the output's name in that folder, which holds `earlier` when the command starts.
inline FullDiskRun runOnFullDisk(const QString& program, const QStringList& args, const QString& fileName,
                                 const QByteArray& earlier, const QProcessEnvironment& environment) {
    FullDiskRun run;
    QTemporaryDir work;
    const QString mountPoint = work.filePath("disk");
    QDir().mkpath(mountPoint);
    {
        QFile f(work.filePath("earlier"));
        if (!f.open(QIODevice::WriteOnly) || f.write(earlier) != earlier.size()) return run;
    }
    QStringList command;
    for (QString a : args) command << a.replace(QStringLiteral("@FOLDER@"), mountPoint);
    // The filler takes every free block after the earlier file is in place; it is removed before
    // the folder is listed.
    const QString script = QStringLiteral(
        "D=\"$1\"; W=\"$2\"; N=\"$3\"; shift 3\n"
        "mount -t tmpfs -o size=256k,mode=0755 bordro-full \"$D\" || { echo 'mount failed' >&2; exit 97; }\n"
        "cp \"$W/earlier\" \"$D/$N\" || exit 98\n"
        "dd if=/dev/zero of=\"$D/.dolgu\" bs=4096 >/dev/null 2>&1\n"
        "\"$@\" >\"$W/out\" 2>\"$W/err\"; echo $? >\"$W/rc\"\n"
        "rm -f \"$D/.dolgu\"\n"
        "cp \"$D/$N\" \"$W/after\" 2>/dev/null\n"
        "ls -A \"$D\" >\"$W/listing\"\n");
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral("unshare"), QStringList{"-m", "--propagation", "private", "sh", "-c", script, "sh",
                                                   mountPoint, work.path(), fileName, program} +
                                           command);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }
    const auto read = [&work](const char* name) {
        QFile f(work.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    run.ran = true;
    run.exitCode = read("rc").trimmed().toInt();
    run.out = QString::fromUtf8(read("out"));
    run.err = QString::fromUtf8(read("err"));
    run.fileAfter = read("after");
    run.folderAfter = QString::fromUtf8(read("listing")).split('\n', Qt::SkipEmptyParts);
    return run;
}

}  // namespace bordro::testing
