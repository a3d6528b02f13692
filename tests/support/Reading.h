#pragma once

#include "Direction.h"

#include "shell/Localized.h"
#include "shell/TarvoFont.h"

#include <QLocale>
#include <QString>
#include <QTest>

namespace tarvo::test {

// How the traveller reads the kit, for as long as it lives: the text size, the language (the
// kit's own, English or German) and the direction. Afterwards the standard reading is back:
// text at 1, the language of the default locale, left to right. Made before the screens, so
// they are built as such a traveller's are.
class Reading
{
public:
    Reading(qreal scale, bool german, bool rightToLeft)
        : m_scale(scale)
        , m_german(german)
        , m_rightToLeft(rightToLeft)
    {
        TarvoFont::instance()->setTextScale(scale);
        if (german)
            Localized::setLocale(QLocale(QLocale::German, QLocale::Germany));
        ApplicationDirection::set(rightToLeft);
    }
    ~Reading()
    {
        ApplicationDirection::set(false);
        if (m_german)
            Localized::setLocale(QLocale());
        TarvoFont::instance()->setTextScale(1.0);
    }
    Reading(const Reading &) = delete;
    Reading &operator=(const Reading &) = delete;

    // The columns a test table says how its rows are read in: "scale", "german" and
    // "rightToLeft", in that order.
    static void addColumns()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("german");
        QTest::addColumn<bool>("rightToLeft");
    }
    // A "width" column before those, and a row for each phone width (320, 360 and 390), text
    // size (1, 1.5 and 2), language and direction.
    static void addRowsAtEachWidth()
    {
        QTest::addColumn<int>("width");
        addColumns();
        for (const int width : {320, 360, 390}) {
            for (const qreal scale : {1.0, 1.5, 2.0}) {
                for (const bool german : {false, true}) {
                    for (const bool rightToLeft : {false, true})
                        QTest::addRow("%d wide, text at %.1f%s%s", width, scale,
                                      german ? ", German" : "",
                                      rightToLeft ? ", right to left" : "")
                            << width << scale << german << rightToLeft;
                }
            }
        }
    }
    // The reading of the test row running now, from those columns.
    static Reading ofThisRow()
    {
        QFETCH(qreal, scale);
        QFETCH(bool, german);
        QFETCH(bool, rightToLeft);
        return Reading(scale, german, rightToLeft);
    }

    bool rightToLeft() const { return m_rightToLeft; }
    bool german() const { return m_german; }

    // For a screenshot's name, which says how it is read: "_at_2_de_rtl".
    QString suffix() const
    {
        return QStringLiteral("_at_%1_%2_%3")
            .arg(m_scale)
            .arg(m_german ? QStringLiteral("de") : QStringLiteral("en"),
                 m_rightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"));
    }

private:
    qreal m_scale;
    bool m_german;
    bool m_rightToLeft;
};

} // namespace tarvo::test
