#pragma once

#include "TarvoConfig.h"
#include "TarvoFlow.h"
#include "TarvoKit.h"
#include "TarvoStyles.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace tarvo {

// The kit's one way in: a screen-filling item for the host's StackView that runs the whole
// booking journey. Construction records the host's flow, identifier and font family and
// fetches nothing; the journey's first screen fetches the configuration when it comes on
// screen.
//
// From QML:  TarvoView { flow: TarvoView.Direct; ptid: "host"; fontName: "Noto Serif" }
// From C++:  new TarvoView(TarvoFlow::direct, "host", TarvoStyles(u"Noto Serif"_s), &engine)
class TarvoView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Flow flow READ flow WRITE setFlow NOTIFY flowChanged)
    Q_PROPERTY(QString ptid READ ptid WRITE setPtid NOTIFY ptidChanged)
    // A family name, or undefined to keep the one stored before.
    Q_PROPERTY(QVariant fontName READ fontName WRITE setFontName NOTIFY fontNameChanged)
    // The traveller's preferred text size relative to the standard one.
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)
    Q_PROPERTY(bool initialised READ initialised NOTIFY ptidChanged)

public:
    enum Flow { Direct = int(TarvoFlow::direct), Connect = int(TarvoFlow::connect) };
    Q_ENUM(Flow)

    explicit TarvoView(QQuickItem *parent = nullptr);
    TarvoView(TarvoFlow currentFlow, const QString &ptid, const TarvoStyles &styles,
              QQmlEngine *engine, QQuickItem *parent = nullptr);
    ~TarvoView() override;

    Flow flow() const { return Flow(m_currentFlow); }
    void setFlow(Flow flow);
    TarvoFlow currentFlow() const { return m_currentFlow; }

    QString ptid() const { return m_ptid; }
    void setPtid(const QString &ptid);

    QVariant fontName() const { return m_fontName; }
    void setFontName(const QVariant &name);

    qreal textScale() const;
    void setTextScale(qreal scale);

    const TarvoConfig &tarvoSDK() const { return m_tarvoSDK; }
    bool initialised() const { return m_tarvoSDK.initialised; }

    QQuickItem *content() const { return m_content; }

Q_SIGNALS:
    void flowChanged();
    void ptidChanged();
    void fontNameChanged();
    void textScaleChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void configure();
    void createContent(QQmlEngine *engine);

    TarvoFlow m_currentFlow = TarvoFlow::direct;
    QString m_ptid;
    QVariant m_fontName;
    TarvoConfig m_tarvoSDK = TarvoConfig::shared();
    QPointer<QQuickItem> m_content;
    bool m_complete = false;
    // Destroyed after the content, which the destructor deletes.
    TarvoKit::KitUse m_kitUse;
};

} // namespace tarvo
