#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The corners a RoundedCorner rounds, as bit flags (Corners.TopLeft | Corners.TopRight). They
// live in C++ because Qt 6.4's compiled QML reads an enum declared in a QML file by position,
// not by the values it gives, which breaks flags.
class Corners : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Corners holds flags only")

public:
    enum Corner { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8, AllCorners = 15 };
    Q_ENUM(Corner)
};

} // namespace tarvo
