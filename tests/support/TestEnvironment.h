#pragma once

#include <QTemporaryDir>

namespace tarvo::test {

// Points every settings store at a fresh temporary folder, so a test starts as a fresh
// installation and never touches the user's files. Create one before the first settings access.
class IsolatedSettings
{
public:
    IsolatedSettings();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace tarvo::test
