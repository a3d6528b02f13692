/*
 * Points settings and standard paths at test locations, and switches LC_NUMERIC to a decimal comma
 * for an object's lifetime. Installed locales are tried first, then one built with localedef and
 * found through LOCPATH; switchTo judges each candidate. The destructor puts back the numeric
 * locale and, if it was changed, LOCPATH.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <clocale>

namespace tarvo::test {

IsolatedSettings::IsolatedSettings()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
}

CommaNumericLocale::CommaNumericLocale()
{
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because later setlocale calls may overwrite the returned string; switchTo needs it
    // too, so it is filled first.
    m_previous = previous ? QByteArray(previous) : QByteArray("C");
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (switchTo(name))
            return;
    }
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty() || !m_built.isValid())
        return;
    QProcess build;
    // Warnings about the sources end in a non-zero status; the built locale is what counts.
    build.start(localedef,
                {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                 QStringLiteral("UTF-8"), m_built.filePath(QStringLiteral("de_DE.UTF-8"))});
    if (!build.waitForFinished(120'000)
        || !QDir(m_built.filePath(QStringLiteral("de_DE.UTF-8"))).exists())
        return;
    // Read before qputenv; qgetenv alone gives an empty array for both an unset and an empty
    // variable.
    m_hadLocpath = qEnvironmentVariableIsSet("LOCPATH");
    m_previousLocpath = qgetenv("LOCPATH");
    qputenv("LOCPATH", QFile::encodeName(m_built.path()));
    m_setLocpath = true;
    switchTo("de_DE.UTF-8");
}

CommaNumericLocale::~CommaNumericLocale()
{
    std::setlocale(LC_NUMERIC, m_previous.constData());
    if (!m_setLocpath)
        return;
    if (m_hadLocpath)
        qputenv("LOCPATH", m_previousLocpath);
    else
        qunsetenv("LOCPATH");
}

bool CommaNumericLocale::switchTo(const char *name)
{
    if (!std::setlocale(LC_NUMERIC, name))
        return false;
    // A locale that loads but writes 1.5 with a point is rolled back, so the next candidate starts
    // from the previous locale.
    m_active = QByteArrayView(std::localeconv()->decimal_point) == QByteArrayView(",");
    if (!m_active)
        std::setlocale(LC_NUMERIC, m_previous.constData());
    return m_active;
}

} // namespace tarvo::test
