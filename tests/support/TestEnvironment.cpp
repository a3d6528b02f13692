#include "TestEnvironment.h"

#include <QSettings>
#include <QStandardPaths>

namespace tarvo::test {

IsolatedSettings::IsolatedSettings()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
}

} // namespace tarvo::test
