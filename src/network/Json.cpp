#include "Json.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarvo::json {

namespace {

QString kindText(DecodeError::Kind kind)
{
    switch (kind) {
    case DecodeError::Kind::Syntax:
        return QStringLiteral("not valid JSON");
    case DecodeError::Kind::MissingKey:
        return QStringLiteral("required key is missing");
    case DecodeError::Kind::Null:
        return QStringLiteral("required value is null");
    case DecodeError::Kind::WrongType:
        return QStringLiteral("value has the wrong type");
    case DecodeError::Kind::NotWhole:
        return QStringLiteral("number is not a whole number");
    case DecodeError::Kind::OutOfRange:
        return QStringLiteral("number is out of range");
    case DecodeError::Kind::Invalid:
        return QStringLiteral("value is not valid");
    }
    return {};
}

void appendPath(QString &out, const Path *path)
{
    if (!path || (!path->parent && path->key.empty() && path->index < 0))
        return;
    appendPath(out, path->parent);
    if (path->index >= 0) {
        out += u'[' + QString::number(path->index) + u']';
    } else {
        if (!out.isEmpty())
            out += u'.';
        out += QString::fromUtf8(path->key.data(), qsizetype(path->key.size()));
    }
}

} // namespace

DecodeError::DecodeError(Kind kind, QString path, QString detail)
    : m_kind(kind)
    , m_path(std::move(path))
    , m_detail(std::move(detail))
{
}

QString DecodeError::message() const
{
    QString text = QStringLiteral("JSON decoding failed at ")
                   + (m_path.isEmpty() ? QStringLiteral("the root") : m_path) + u": "_s
                   + kindText(m_kind);
    if (!m_detail.isEmpty())
        text += u" ("_s + m_detail + u')';
    return text;
}

EncodeError::EncodeError(QString key, QString detail)
    : m_key(std::move(key))
    , m_detail(std::move(detail))
{
}

QString EncodeError::message() const
{
    return QStringLiteral("JSON encoding failed at ") + m_key + u": "_s + m_detail;
}

QString Path::toString() const
{
    QString out;
    appendPath(out, this);
    return out;
}

void Value::fail(DecodeError::Kind kind, QString detail) const
{
    throw DecodeError(kind, m_path ? m_path->toString() : QString(), std::move(detail));
}

std::string_view Value::toStringView() const
{
    std::string_view view;
    if (m_element.get_string().get(view) != simdjson::SUCCESS)
        fail(DecodeError::Kind::WrongType, QStringLiteral("expected a string"));
    return view;
}

QString Value::toString() const
{
    const std::string_view view = toStringView();
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

bool Value::toBool() const
{
    bool value = false;
    if (m_element.get_bool().get(value) != simdjson::SUCCESS)
        fail(DecodeError::Kind::WrongType, QStringLiteral("expected a boolean"));
    return value;
}

double Value::toDouble() const
{
    switch (m_element.type()) {
    case simdjson::dom::element_type::DOUBLE:
        return double(m_element.get_double().value_unsafe());
    case simdjson::dom::element_type::INT64:
        return double(m_element.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
        return double(m_element.get_uint64().value_unsafe());
    default:
        fail(DecodeError::Kind::WrongType, QStringLiteral("expected a number"));
    }
}

qint64 Value::toInt64() const
{
    switch (m_element.type()) {
    case simdjson::dom::element_type::INT64:
        return m_element.get_int64().value_unsafe();
    case simdjson::dom::element_type::UINT64:
        fail(DecodeError::Kind::OutOfRange);
    case simdjson::dom::element_type::DOUBLE: {
        const double d = m_element.get_double().value_unsafe();
        if (d != std::trunc(d))
            fail(DecodeError::Kind::NotWhole);
        // 2^63 itself is not representable; everything below it is.
        if (d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            fail(DecodeError::Kind::OutOfRange);
        return qint64(d);
    }
    default:
        fail(DecodeError::Kind::WrongType, QStringLiteral("expected a whole number"));
    }
}

int Value::toInt() const
{
    const qint64 value = toInt64();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        fail(DecodeError::Kind::OutOfRange);
    return int(value);
}

Object Value::toObject() const
{
    simdjson::dom::object object;
    if (m_element.get_object().get(object) != simdjson::SUCCESS)
        fail(DecodeError::Kind::WrongType, QStringLiteral("expected an object"));
    return Object(object, m_path);
}

Array Value::toArray() const
{
    simdjson::dom::array array;
    if (m_element.get_array().get(array) != simdjson::SUCCESS)
        fail(DecodeError::Kind::WrongType, QStringLiteral("expected an array"));
    return Array(array, m_path);
}

bool Object::contains(std::string_view key) const
{
    return m_object.at_key(key).error() == simdjson::SUCCESS;
}

bool Object::hasValue(std::string_view key) const
{
    simdjson::dom::element element;
    return m_object.at_key(key).get(element) == simdjson::SUCCESS && !element.is_null();
}

Value parse(QByteArrayView bytes, const Path *root)
{
    // One parser per thread: its buffers are reused across answers, and the elements it hands
    // out stay valid until the same thread parses again, which a decode never does midway.
    thread_local simdjson::dom::parser parser;
    simdjson::dom::element element;
    const auto error = parser.parse(bytes.data(), size_t(bytes.size()), true).get(element);
    if (error != simdjson::SUCCESS)
        throw DecodeError(DecodeError::Kind::Syntax, QString(),
                          QString::fromUtf8(simdjson::error_message(error)));
    return Value(element, root);
}

ObjectWriter &ObjectWriter::put(QLatin1StringView key, const QString &value)
{
    m_object.insert(key, value);
    return *this;
}

ObjectWriter &ObjectWriter::put(QLatin1StringView key, bool value)
{
    m_object.insert(key, value);
    return *this;
}

ObjectWriter &ObjectWriter::put(QLatin1StringView key, int value)
{
    m_object.insert(key, value);
    return *this;
}

ObjectWriter &ObjectWriter::put(QLatin1StringView key, qint64 value)
{
    m_object.insert(key, value);
    return *this;
}

ObjectWriter &ObjectWriter::put(QLatin1StringView key, double value)
{
    if (!std::isfinite(value))
        throw EncodeError(QString(key), QStringLiteral("number is not finite"));
    m_object.insert(key, value);
    return *this;
}

ObjectWriter &ObjectWriter::put(QLatin1StringView key, const QJsonObject &value)
{
    m_object.insert(key, value);
    return *this;
}

ObjectWriter &ObjectWriter::put(QLatin1StringView key, const QJsonArray &value)
{
    m_object.insert(key, value);
    return *this;
}

ObjectWriter &ObjectWriter::putNull(QLatin1StringView key)
{
    m_object.insert(key, QJsonValue::Null);
    return *this;
}

QByteArray toBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace tarvo::json
