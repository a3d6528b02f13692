#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvo {

// The kit's typography: a base size per text style (or an explicit one), scaled once by the
// traveller's text-scale factor, in the stored font family. QML reaches it as the singleton
// TarvoFont; screens call TarvoTheme.font(), which keeps their bindings live.
class TarvoFont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString familyName READ familyName NOTIFY familyNameChanged)
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)

public:
    enum TextStyle {
        LargeTitle,
        Title,
        Title2,
        Title3,
        Headline,
        Subheadline,
        Body,
        Callout,
        Footnote,
        Caption,
        Caption2,
    };
    Q_ENUM(TextStyle)

    static TarvoFont *instance();
    static TarvoFont *create(QQmlEngine *, QJSEngine *);

    // The size table; an explicit size wins, a style outside the table gets 14.
    static qreal baseSize(int textStyle, std::optional<qreal> size = std::nullopt);
    Q_INVOKABLE qreal baseSizeFor(int textStyle, qreal size = -1) const;

    // One scaling curve, that of body text, for every style.
    qreal scaledSize(qreal baseSize) const { return baseSize * m_textScale; }

    QString familyName() const;

    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal scale);

    Q_INVOKABLE QFont font(int textStyle, int weight = QFont::Normal, qreal size = -1) const;
    // The family at 16 points, regular weight, for text that sets no style of its own.
    Q_INVOKABLE QFont defaultFont() const;

    // Tells QML that the stored family changed.
    void familyNameStored();

Q_SIGNALS:
    void familyNameChanged();
    void textScaleChanged();

private:
    TarvoFont() = default;

    qreal m_textScale = 1.0;
    // Every text's font asks for the family: it is read from the store once, and again only
    // after a write, not on each of the hundreds of texts a screen creates.
    mutable std::optional<QString> m_familyName;
    mutable quint64 m_familyNameWrites = 0;
};

} // namespace tarvo
