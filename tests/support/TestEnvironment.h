#pragma once

#include <QByteArray>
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

// Switches the C library's numbers to a locale that writes a decimal comma for as long as it
// lives, as a host started in German has them (Qt takes LC_NUMERIC from the environment on
// Unix). An installed German or French locale serves; without one, a German one is built with
// localedef into a temporary folder. `active()` is false when neither can be had.
class CommaNumericLocale
{
public:
    CommaNumericLocale();
    ~CommaNumericLocale();
    CommaNumericLocale(const CommaNumericLocale &) = delete;
    CommaNumericLocale &operator=(const CommaNumericLocale &) = delete;

    bool active() const { return m_active; }

private:
    bool switchTo(const char *name);

    QByteArray m_previous;
    QByteArray m_previousLocpath;
    bool m_hadLocpath = false;
    bool m_setLocpath = false;
    bool m_active = false;
    QTemporaryDir m_built;
};

} // namespace tarvo::test
