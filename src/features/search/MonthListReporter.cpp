#include "MonthListReporter.h"

#include "MonthListLogic.h"

#include <QDateTime>

#include <cstdio>

namespace tarvo {

void MonthListReporter::report(double offset, double contentHeight, double viewHeight,
                               const QVariantList &months) const
{
    std::optional<QDateTime> firstMonth;
    if (!months.isEmpty())
        firstMonth = months.constFirst().toDateTime();
    const QStringList lines = calendar::scrollReport(offset, contentHeight, viewHeight, firstMonth);
    // These lines are the calendar's console output, so they go to stdout as they are rather
    // than through a logging category.
    for (const QString &line : lines)
        std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace tarvo
