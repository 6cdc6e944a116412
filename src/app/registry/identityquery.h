// The identity query: runs the external query program in the query folder with the user name,
// password and identity number as its three arguments (started directly, never through a shell),
// waits for it with the window responsive, and reads its answer file NVI.TXT.
#pragma once

#include "data/registry.h"

#include <QString>

class QWidget;

namespace bordro::app::registry {

// The program's name when the settings name none (value NVIPROGRAM beside NVIYOL).
inline const QString kIdentityProgramName = QStringLiteral("Mernis.Kps.Sample.Net.WCF.EXE");
inline const QString kIdentityAnswerFile = QStringLiteral("NVI.TXT");
inline const QString kProgramNotStartedMessage = QStringLiteral("DİKKAT! NVI.EXE Eklentisi Çalıştırılamadı.");
inline const QString kAnswerFileMissingMessage = QStringLiteral("DİKKAT! Dosya Bulunamadı..");

struct IdentityQueryOutcome {
    enum class State { Answer, Message, Cancelled };
    State state = State::Message;
    QString message;          // for Message
    data::IdentityAnswer answer;  // for Answer
};

// `folder` holds the program and receives NVI.TXT; `program` is a bare file name. A stale NVI.TXT
// is removed before the program starts, so an old answer is never read as the new one. The wait
// shows a progress dialog over `parent` whose "Vazgeç" stops the program; `timeoutMs` ends a
// program that hangs.
IdentityQueryOutcome runIdentityQuery(QWidget* parent, const QString& folder, const QString& program,
                                      const data::IdentityServiceLogin& login, const QString& identityNumber,
                                      int timeoutMs = 120000);

}  // namespace bordro::app::registry
