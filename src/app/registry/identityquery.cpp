/*
 * Runs the external identity query program and turns what happens into an IdentityQueryOutcome.
 * The program name is checked and any stale answer file removed first. A local event loop then
 * waits for whichever comes first: the program finishing, failing to start, the user cancelling
 * the progress dialog, or the timer. Only after the process has stopped is NVI.TXT read,
 * size-checked and parsed by the data layer.
 */
#include "app/registry/identityquery.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>

namespace bordro::app::registry {

namespace {
// An answer is a few hundred bytes; anything far larger is not an answer.
constexpr qint64 kLargestAnswer = 64 * 1024;
}  // namespace

IdentityQueryOutcome runIdentityQuery(QWidget* parent, const QString& folder, const QString& program,
                                      const data::IdentityServiceLogin& login, const QString& identityNumber,
                                      int timeoutMs) {
    IdentityQueryOutcome outcome;
    // Each early return that sets no other text reports the program as not started, a failed start
    // included.
    outcome.message = kProgramNotStartedMessage;
    // The program is a file of the query folder: a name that reaches elsewhere is refused.
    if (program.isEmpty() || program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\')) ||
        program == QLatin1String(".") || program == QLatin1String(".."))
        return outcome;
    const QDir dir(folder);
    const QFileInfo executable(dir.filePath(program));
    if (!executable.isFile() || !executable.isExecutable()) return outcome;

    const QString answerPath = dir.filePath(kIdentityAnswerFile);
    if (QFileInfo::exists(answerPath) && !QFile::remove(answerPath)) {
        outcome.message = QStringLiteral("DİKKAT! Önceki sorgunun NVI.TXT dosyası silinemedi: %1").arg(answerPath);
        return outcome;
    }

    QProcess process;
    process.setProgram(executable.absoluteFilePath());
    process.setArguments({login.user, login.password, identityNumber});
    process.setWorkingDirectory(dir.absolutePath());
    // No input is given, so a program that reads its input sees end of file instead of waiting
    // until the timeout.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);

    QProgressDialog progress(QStringLiteral("Kimlik bilgileri sorgulanıyor..."), QStringLiteral("Vazgeç"), 0, 0, parent);
    progress.setWindowTitle(QStringLiteral("TCK Sorgu"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);

    QEventLoop loop;
    bool failedToStart = false, cancelled = false, timedOut = false;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failedToStart = true;
            loop.quit();
        }
    });
    // Output is merged and discarded as it arrives; only the answer file counts.
    QObject::connect(&process, &QProcess::readyRead, &loop, [&] { process.readAll(); });
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
        cancelled = true;
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // The timer starts before the process, so the timeout also covers a slow start.
    timer.start(timeoutMs);
    process.start();
    loop.exec();
    progress.reset();

    // A cancel or timeout leaves the program running; it is killed and given up to 3 seconds to
    // end before the answer file is looked at.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(3000);
    }
    // Failure to start is checked before cancel and timeout, so it keeps the not-started message.
    if (failedToStart) return outcome;
    if (cancelled) {
        outcome.state = IdentityQueryOutcome::State::Cancelled;
        outcome.message.clear();
        return outcome;
    }
    if (timedOut) {
        outcome.message = QStringLiteral("DİKKAT! Kimlik sorgusu zaman aşımına uğradı.");
        return outcome;
    }

    QFile file(answerPath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        outcome.message = kAnswerFileMissingMessage;
        return outcome;
    }
    // Reading one byte past the limit tells a too-large file apart: 65537 bytes read exceed 65536
    // and are refused, while exactly 65536 are parsed.
    const QByteArray bytes = file.read(kLargestAnswer + 1);
    if (bytes.size() > kLargestAnswer) {
        outcome.message = data::kIdentityFileMalformedMessage;
        return outcome;
    }
    const data::IdentityAnswerRead read = data::readIdentityAnswer(data::identityAnswerLines(bytes), identityNumber);
    if (read.state != data::IdentityAnswerState::Found) {
        outcome.message = read.message;
        return outcome;
    }
    outcome.state = IdentityQueryOutcome::State::Answer;
    outcome.message.clear();
    outcome.answer = read.answer;
    return outcome;
}

}  // namespace bordro::app::registry
