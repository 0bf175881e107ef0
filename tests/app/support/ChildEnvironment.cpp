/*
 * Builds the environment for child processes from the current one, replacing the platform and
 * scene graph choices but extending the sanitizer options.
 */
#include "ChildEnvironment.h"

#include "QtLeakSuppressions.h"

namespace QuillonAppTest {

QProcessEnvironment childEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Options already set stay in front, joined by a colon: "a=1" becomes "a=1:" plus ours. The
    // sanitizers read from left to right, so ours win on a conflict.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
        (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral(QUILLON_QT_ASAN_OPTIONS));
    const QString lsan = environment.value(QStringLiteral("LSAN_OPTIONS"));
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
        (lsan.isEmpty() ? QString() : lsan + QLatin1Char(':')) + QStringLiteral("suppressions=")
            + QStringLiteral(QUILLON_QT_LEAK_SUPPRESSIONS_FILE));
    return environment;
}

} // namespace QuillonAppTest
