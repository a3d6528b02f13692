#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The arithmetic of the two-knob price slider: where the knobs sit on a track of `width`
// points that spans the whole-number prices `lowerBound` to `upperBound`, and which price a
// touch at x gives. With price points the knobs snap to the nearest one (points outside the
// bounds count as the bound); without any they move continuously. A knob never passes the
// other: a drag that would cross gives back the value it had.
//
// A track without span (both bounds equal) or without width has no price scale: the knobs
// sit at its two ends and a drag changes nothing.
class RangeSliderLogic : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double lowerBound READ lowerBound WRITE setLowerBound NOTIFY changed)
    Q_PROPERTY(double upperBound READ upperBound WRITE setUpperBound NOTIFY changed)
    Q_PROPERTY(QList<qreal> pricePoints READ pricePoints WRITE setPricePoints NOTIFY changed)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(bool hasSpan READ hasSpan NOTIFY changed)
    // The range shown, and where its two knobs sit.
    Q_PROPERTY(double lowerValue READ lowerValue WRITE setLowerValue NOTIFY changed)
    Q_PROPERTY(double upperValue READ upperValue WRITE setUpperValue NOTIFY changed)
    Q_PROPERTY(double lowerX READ lowerX NOTIFY changed)
    Q_PROPERTY(double upperX READ upperX NOTIFY changed)

public:
    explicit RangeSliderLogic(QObject *parent = nullptr);

    // The bounds are taken as whole numbers (the fraction dropped).
    double lowerBound() const { return double(m_lowerBound); }
    void setLowerBound(double bound);
    double upperBound() const { return double(m_upperBound); }
    void setUpperBound(double bound);
    QList<qreal> pricePoints() const { return m_pricePoints; }
    void setPricePoints(const QList<qreal> &points);
    double width() const { return m_width; }
    void setWidth(double width);
    bool hasSpan() const;
    double lowerValue() const { return m_lowerValue; }
    void setLowerValue(double value);
    double upperValue() const { return m_upperValue; }
    void setUpperValue(double value);
    double lowerX() const { return leftX(m_lowerValue); }
    double upperX() const { return rightX(m_upperValue); }

    // x of a knob for a price.
    double leftX(double lowerValue) const;
    double rightX(double upperValue) const;
    // x of every price point, in list order.
    Q_INVOKABLE QList<qreal> pricePointPositions() const;
    // The price point nearest to x; on a tie the lower one.
    Q_INVOKABLE double nearestPricePoint(double x) const;
    // The range's new lower (upper) value after the lower (upper) knob was dragged to x.
    Q_INVOKABLE double lowerAfterDrag(double x, double lowerValue, double upperValue) const;
    Q_INVOKABLE double upperAfterDrag(double x, double lowerValue, double upperValue) const;
    // The price one key press away from `value` in `direction` (+1 up, -1 down): the next
    // price point, or the next whole price without points; `value` itself at the end.
    Q_INVOKABLE double steppedValue(double value, int direction) const;

Q_SIGNALS:
    void changed();

private:
    static qint64 toBound(double value);
    double stepWidth() const;
    float clampedPoint(qreal point) const;

    qint64 m_lowerBound = 0;
    qint64 m_upperBound = 1;
    QList<qreal> m_pricePoints;
    double m_width = 0.0;
    double m_lowerValue = 0.0;
    double m_upperValue = 1.0;
};

} // namespace tarvo
