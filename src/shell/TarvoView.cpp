/*
 * Sets up a view from QML properties or constructor arguments and fills it with the journey's QML
 * content. On both routes the font family and host identifier are stored before the content is
 * created, so its first bindings can read them. Family, identifier and text scale are shared by
 * the process: the view that sets one last decides it for the others too.
 */
#include "TarvoView.h"

#include "TarvoFont.h"
#include "TarvoKit.h"
#include "network/Logging.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace tarvo {

TarvoView::TarvoView(QQuickItem *parent)
    : QQuickItem(parent)
{
}

TarvoView::TarvoView(TarvoFlow currentFlow, const QString &ptid, const TarvoStyles &,
                     QQmlEngine *engine, QQuickItem *parent)
    : QQuickItem(parent)
    , m_currentFlow(currentFlow)
    , m_ptid(ptid)
{
    // The styles stored their family name when the host built them.
    m_complete = true;
    configure();
    if (engine)
        createContent(engine);
}

TarvoView::~TarvoView()
{
    // A parent item does not own its children, so the content is deleted here, while the view it
    // was given as viewItem still has its members.
    delete m_content;
}

void TarvoView::setFlow(Flow flow)
{
    if (flow == this->flow())
        return;
    m_currentFlow = TarvoFlow(flow);
    // Before the content exists there is nothing to update: createContent() passes the current
    // flow as an initial property.
    if (m_content)
        m_content->setProperty("flow", int(flow));
    Q_EMIT flowChanged();
}

void TarvoView::setPtid(const QString &ptid)
{
    if (ptid == m_ptid)
        return;
    m_ptid = ptid;
    // A view given a new identifier is a new view to the store.
    if (m_complete)
        configure();
    Q_EMIT ptidChanged();
}

void TarvoView::setFontName(const QVariant &name)
{
    if (name == m_fontName)
        return;
    m_fontName = name;
    // Until completion the name is only kept, and componentComplete() stores it. The temporary
    // TarvoStyles is made for its constructor's write to the store.
    if (m_complete && name.isValid() && !name.isNull())
        TarvoStyles(name.toString());
    Q_EMIT fontNameChanged();
}

qreal TarvoView::textScale() const
{
    return TarvoFont::instance()->textScale();
}

void TarvoView::setTextScale(qreal scale)
{
    if (qFuzzyCompare(scale, textScale()))
        return;
    TarvoFont::instance()->setTextScale(scale);
    Q_EMIT textScaleChanged();
}

void TarvoView::componentComplete()
{
    QQuickItem::componentComplete();
    m_complete = true;
    if (m_fontName.isValid() && !m_fontName.isNull())
        TarvoStyles(m_fontName.toString());
    configure();
    if (QQmlEngine *engine = qmlEngine(this))
        createContent(engine);
    else
        qCWarning(lcUi) << "TarvoView needs a QML engine to show its content";
}

void TarvoView::configure()
{
    m_tarvoSDK = TarvoConfig::shared();
    m_tarvoSDK.ptid = m_ptid;
    m_tarvoSDK.initialised = true;
    m_tarvoSDK.userDefaultsService->setPtid(m_ptid);
}

void TarvoView::createContent(QQmlEngine *engine)
{
    // Registration adds the kit's import path to the engine, so it comes before the component is
    // loaded.
    TarvoKit::registerWith(*engine);
    QQmlComponent component(engine, QUrl(u"qrc:/Tarvo/shell/TarvoContent.qml"_s));
    if (!component.isReady()) {
        qCWarning(lcUi).noquote() << "cannot show the journey:" << component.errorString();
        return;
    }
    QObject *object = component.createWithInitialProperties(
        {{u"flow"_s, int(m_currentFlow)}, {u"viewItem"_s, QVariant::fromValue(this)}},
        qmlContext(this));
    m_content = qobject_cast<QQuickItem *>(object);
    if (!m_content) {
        qCWarning(lcUi).noquote() << "cannot show the journey:" << component.errorString();
        // The object is null if creation failed, which delete accepts, or else something other
        // than an item that nothing here would own.
        delete object;
        return;
    }
    m_content->setParentItem(this);
    // The view may have got its size before the content existed; later changes arrive through
    // geometryChange().
    m_content->setSize(size());
}

void TarvoView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_content)
        m_content->setSize(newGeometry.size());
}

} // namespace tarvo
