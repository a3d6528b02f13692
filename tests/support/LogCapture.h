#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tarvo::test {

// Every message logged while it lives, passed on as well (so QTest still sees it).
class LogCapture
{
public:
    LogCapture()
    {
        s_lines.clear();
        s_previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &line) {
                s_lines.append(line);
                if (s_previous)
                    s_previous(type, context, line);
            });
    }
    ~LogCapture() { qInstallMessageHandler(s_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const { return s_lines; }

private:
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace tarvo::test
