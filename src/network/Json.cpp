/*
 * Decodes JSON through simdjson and writes it through Qt's JSON classes. Parsed fills the calling
 * thread's parser and holds the root; Value, Object and Array are light handles into that parser's
 * buffers, so they are usable only while the Parsed lives and on its thread. Each handle may also
 * point to a Path, a chain of parents that becomes text only when a DecodeError is thrown. Since
 * the parser and the shared strings are per thread, a second Parsed on the same thread invalidates
 * the handles of the first.
 */
#include "Json.h"
#include "SharedTexts.h"

#include <QJsonDocument>

#include <simdjson.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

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

inline bool sameText(std::string_view a, std::string_view b)
{
    // The lengths are compared first because sameBytes gets a single size and reads that many
    // bytes from both sides.
    return a.size() == b.size() && detail::sameBytes(a.data(), b.data(), a.size());
}

void appendPath(QString &out, const Path *path)
{
    // A link with no parent, key or index is the root and adds nothing, so the text starts at the
    // first real step.
    if (!path || (!path->parent && path->key.empty() && path->index < 0))
        return;
    // Parents go first, so the text reads from the root down: key "offers", index 2, key "price"
    // give "offers[2].price".
    appendPath(out, path->parent);
    if (path->index >= 0) {
        out += u'[' + QString::number(path->index) + u']';
    } else {
        if (!out.isEmpty())
            out += u'.';
        out += QString::fromUtf8(path->key.data(), qsizetype(path->key.size()));
    }
}

// One parser per thread: its buffers are reused across answers, and the elements it hands out
// stay valid until the same thread parses again, which a decode never does midway.
thread_local std::optional<simdjson::dom::parser> t_parser;

simdjson::dom::parser &threadParser()
{
    // Empty on the thread's first parse, and again after releaseIfLarge has dropped the parser.
    if (!t_parser)
        t_parser.emplace();
    return *t_parser;
}

// Set on the thread that decodes the services' answers: it keeps its buffers however large, and
// they go when the thread ends after a while without work.
thread_local bool t_keepsBuffers = false;

void releaseIfLarge(qsizetype size)
{
    if (size <= Parsed::keptCapacity || !t_parser || t_keepsBuffers)
        return;
    // Its buffers are several times the answer's size and allocated whole, so glibc maps them
    // apart from the heap and gives them back as soon as they go.
    t_parser.reset();
}

// Value::toString draws its strings from here, and the end of a Parsed clears it, so nothing is
// shared from one answer to the next.
thread_local detail::SharedTexts t_texts;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether the integer written as `digits` (no sign) fits simdjson's 64-bit integers.
bool fitsInteger(std::string_view digits, bool negative)
{
    static constexpr std::string_view maxUnsigned = "18446744073709551615";
    static constexpr std::string_view minSigned = "9223372036854775808";
    // The negative range reaches one further than the positive signed one, so its limit is the
    // magnitude 2^63; without a sign, the unsigned maximum applies.
    const std::string_view limit = negative ? minSigned : maxUnsigned;
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    // With leading zeros gone, a shorter number is a smaller one, and only equal lengths need a
    // look at the digits.
    if (digits.size() != limit.size())
        return digits.size() < limit.size();
    // At equal length, text order is numeric order: "18446744073709551616" differs from the limit
    // in its last digit, 6 against 5, and does not fit.
    return digits <= limit;
}

// Appends ".0" to every integer token outside strings that does not fit 64 bits; gives an empty
// array when there is none, so the caller keeps the parser's own error.
QByteArray widenBigIntegers(QByteArrayView bytes)
{
    // Builds a copy of the input token by token. For example, [18446744073709551616] becomes
    // [18446744073709551616.0], while [12] is copied as it stands and leaves `changed` false.
    QByteArray out;
    bool changed = false;
    out.reserve(bytes.size() + 64);
    const char *p = bytes.data();
    const char *end = p + bytes.size();
    while (p < end) {
        const char c = *p;
        // Strings are copied whole, so digits inside them are never touched. A backslash skips the
        // character after it, which keeps an escaped quote from ending the string early.
        if (c == '"') {
            const char *start = p++;
            while (p < end && *p != '"')
                p += (*p == '\\' && p + 1 < end) ? 2 : 1;
            // Steps over the closing quote, but stays within the input when the string is never
            // closed.
            p = std::min(p + 1, end);
            out.append(start, p - start);
            continue;
        }
        if (c == '-' || isDigit(c)) {
            const char *start = p;
            const bool negative = c == '-';
            if (negative)
                ++p;
            const char *digits = p;
            while (p < end && isDigit(*p))
                ++p;
            const std::string_view whole(digits, size_t(p - digits));
            // Must be settled before the next loop, which moves `p` past the fraction or exponent
            // that this looks for.
            const bool isInteger = p == end || (*p != '.' && *p != 'e' && *p != 'E');
            // A fraction or an exponent belongs to the same token; only whole tokens widen.
            while (
                p < end
                && (isDigit(*p) || *p == '.' || *p == 'e' || *p == 'E' || *p == '+' || *p == '-'))
                ++p;
            out.append(start, p - start);
            // A lone minus has no digits and is copied unchanged, leaving the parser to reject it.
            if (isInteger && !whole.empty() && !fitsInteger(whole, negative)) {
                out.append(".0");
                changed = true;
            }
            continue;
        }
        out.append(c);
        ++p;
    }
    return changed ? out : QByteArray();
}

// The handle that records carry is the parser's own element, seen as two words.
static_assert(sizeof(detail::Node) == sizeof(simdjson::dom::element));
// std::bit_cast, used both ways below, needs equal sizes and trivially copyable types.
static_assert(std::is_trivially_copyable_v<simdjson::dom::element>);

simdjson::dom::element element(detail::Node node)
{
    return std::bit_cast<simdjson::dom::element>(node);
}

detail::Node node(simdjson::dom::element element)
{
    return std::bit_cast<detail::Node>(element);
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
    // Reads, for instance, "JSON decoding failed at offers[2].price: value has the wrong type
    // (expected a number)".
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
    // Always throws, and the number conversions count on that: their failing switch cases have no
    // break or return after the call.
    throw DecodeError(kind, m_path ? m_path->toString() : QString(), std::move(detail));
}

bool Value::isNull() const
{
    return element(m_node).is_null();
}

bool Value::isString() const
{
    return element(m_node).is_string();
}

bool Value::isNumber() const
{
    return element(m_node).is_number();
}

bool Value::isBool() const
{
    return element(m_node).is_bool();
}

bool Value::isObject() const
{
    return element(m_node).is_object();
}

bool Value::isArray() const
{
    return element(m_node).is_array();
}

// The view points into the parser's buffers and goes stale with them; toString gives a string for
// longer use.
std::string_view Value::toStringView() const
{
    std::string_view view;
    if (element(m_node).get_string().get(view) != simdjson::SUCCESS)
        fail(DecodeError::Kind::WrongType, QStringLiteral("expected a string"));
    return view;
}

QString Value::toString() const
{
    return t_texts.text(toStringView());
}

bool Value::toBool() const
{
    bool value = false;
    if (element(m_node).get_bool().get(value) != simdjson::SUCCESS)
        fail(DecodeError::Kind::WrongType, QStringLiteral("expected a boolean"));
    return value;
}

double Value::toDouble() const
{
    const simdjson::dom::element e = element(m_node);
    // The type is checked before the unchecked reads. Integers are accepted as well, though beyond
    // 2^53 a double may round them.
    switch (e.type()) {
    case simdjson::dom::element_type::DOUBLE:
        return double(e.get_double().value_unsafe());
    case simdjson::dom::element_type::INT64:
        return double(e.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
        return double(e.get_uint64().value_unsafe());
    default:
        fail(DecodeError::Kind::WrongType, QStringLiteral("expected a number"));
    }
}

qint64 Value::toInt64() const
{
    const simdjson::dom::element e = element(m_node);
    switch (e.type()) {
    case simdjson::dom::element_type::INT64:
        return e.get_int64().value_unsafe();
    // simdjson uses this type only for integers above the signed maximum, so no value that arrives
    // here could fit.
    case simdjson::dom::element_type::UINT64:
        fail(DecodeError::Kind::OutOfRange);
    case simdjson::dom::element_type::DOUBLE: {
        const double d = e.get_double().value_unsafe();
        // A number written with a fraction or exponent passes if its value is whole: 5.0 and 5e0
        // give 5, while 2.5 fails here.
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
    // Narrowing comes after this check, so 2147483648 is reported as out of range and does not
    // wrap to a negative number.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        fail(DecodeError::Kind::OutOfRange);
    return int(value);
}

Object Value::toObject() const
{
    // The lookups in Object read the node with value_unsafe, so its type has to be settled before
    // one is built.
    if (!element(m_node).is_object())
        fail(DecodeError::Kind::WrongType, QStringLiteral("expected an object"));
    return Object(m_node, m_path);
}

Array Value::toArray() const
{
    if (!element(m_node).is_array())
        fail(DecodeError::Kind::WrongType, QStringLiteral("expected an array"));
    return Array(m_node, m_path);
}

detail::Node Object::find(std::string_view key) const
{
    simdjson::dom::element found;
    // Scans the fields in order and takes the first match. An absent key gives an empty node,
    // whereas a key holding null gives a node that counts as found.
    if (element(m_node).get_object().value_unsafe().at_key(key).get(found) != simdjson::SUCCESS)
        return {};
    return node(found);
}

detail::Node Object::requiredNode(const Path &path) const
{
    const detail::Node found = find(path.key);
    // Absent and null are told apart so that the error names the right cause; a null never reaches
    // the caller.
    if (!found)
        throw DecodeError(DecodeError::Kind::MissingKey, path.toString());
    if (element(found).is_null())
        throw DecodeError(DecodeError::Kind::Null, path.toString());
    return found;
}

// Finds all keys of a record in one pass over the object, where calling find for each would scan
// it again every time. `index` must have been built from the same `keys`, and `found` must have
// room for `count` nodes; keys that are absent leave theirs empty.
void Object::findAll(const std::string_view *keys, const detail::KeyIndex &index,
                     detail::Node *found, std::size_t count) const
{
    std::fill(found, found + count, detail::Node());
    const simdjson::dom::object object = element(m_node).get_object().value_unsafe();
    for (const simdjson::dom::key_value_pair field : object) {
        // Probe until the key or an empty slot: an empty slot means a key the record ignores.
        for (std::size_t slot = detail::KeyIndex::slotOf(field.key);;
             slot = (slot + 1) % detail::KeyIndex::size) {
            // Positions are stored one too high so that 0 can mean an empty slot: 3 stands for
            // keys[2]. The table needs at least one empty slot, or an unknown key would be probed
            // for without end.
            const std::size_t stored = index.positions[slot];
            if (stored == 0)
                break;
            const std::size_t i = stored - 1;
            if (sameText(keys[i], field.key)) {
                // The first of several equal keys wins, as in find: {"a":1,"a":2} yields 1.
                if (!found[i])
                    found[i] = node(field.value);
                break;
            }
        }
    }
}

bool Object::contains(std::string_view key) const
{
    // True for a key that holds null too, unlike hasValue.
    return bool(find(key));
}

bool Object::hasValue(std::string_view key) const
{
    const detail::Node found = find(key);
    return found && !element(found).is_null();
}

qsizetype Array::size() const
{
    // simdjson keeps this count in 24 bits and stops at 16777215, so a longer array reports that
    // number; visit still walks all of it.
    return qsizetype(element(m_node).get_array().value_unsafe().size());
}

void Array::visit(void (*f)(void *context, const Value &value), void *context) const
{
    qsizetype index = 0;
    const simdjson::dom::array array = element(m_node).get_array().value_unsafe();
    for (simdjson::dom::element e : array) {
        // Lives on the stack for one call of `f`, so the callback must not keep the Value, or any
        // Object or Array taken from it, beyond its return. The index starts at 0.
        const Path path{m_path, {}, index++};
        f(context, Value(node(e), &path));
    }
}

bool holdsControlCharacter(QStringView text)
{
    return std::any_of(text.begin(), text.end(), isControlCharacter);
}

QString HeaderText::from(const Value &v)
{
    QString text = v.toString();
    // Refuses the text instead of stripping it, so the caller gets either the string unchanged or
    // an error that carries its path.
    if (holdsControlCharacter(text))
        v.fail(DecodeError::Kind::Invalid, QStringLiteral("a control character in a header value"));
    return text;
}

Parsed::Parsed(QByteArrayView bytes)
{
    // A UTF-8 byte order mark is no part of the JSON text and is skipped before parsing.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    m_size = bytes.size();
    simdjson::dom::parser &parser = threadParser();
    // An empty view may hold a null pointer, which simdjson would copy from.
    const char *data = bytes.isEmpty() ? "" : bytes.data();
    simdjson::dom::element root;
    // The last argument lets simdjson copy the input into a padded buffer of its own, so callers
    // need not provide padding after their bytes.
    auto error = parser.parse(data, size_t(bytes.size()), true).get(root);
    if (error == simdjson::NUMBER_ERROR) {
        // simdjson refuses integers beyond 64 bits; written as decimals they parse as doubles.
        const QByteArray widened = widenBigIntegers(bytes);
        if (!widened.isEmpty()) {
            // The longer text is the one the buffers have to hold, so it now decides whether they
            // are released.
            m_size = widened.size();
            // `widened` ends with this block, but the elements refer to the parser's own buffers
            // and outlast it.
            error = parser.parse(widened.constData(), size_t(widened.size()), true).get(root);
        }
    }
    m_root = node(root);
    if (error != simdjson::SUCCESS) {
        // A constructor that throws gets no destructor call, so large buffers have to be given
        // back here.
        releaseIfLarge(m_size);
        throw DecodeError(DecodeError::Kind::Syntax, QString(),
                          QString::fromUtf8(simdjson::error_message(error)));
    }
}

Parsed::~Parsed()
{
    // Both steps act on the state of the thread that runs them, so a Parsed must end on the thread
    // that made it.
    t_texts.clear();
    releaseIfLarge(m_size);
}

void keepParserBuffers()
{
    // Nothing sets this back, so it holds until the thread ends. It affects the calling thread
    // alone and must be set before a large Parsed ends there.
    t_keepsBuffers = true;
}

ObjectWriter &ObjectWriter::put(QLatin1StringView key, const QString &value)
{
    // Inserting a key that is already present replaces its value, so the last put wins; this goes
    // for the other overloads too.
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
    // JSON has no notation for NaN or infinity, and Qt would write null in their place without a
    // word; throwing names the key instead.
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
    // Writes the key with an explicit null, which a reader can tell from a key left out.
    m_object.insert(key, QJsonValue::Null);
    return *this;
}

QByteArray toBytes(const QJsonObject &object)
{
    // QJsonObject keeps its keys sorted, so the output follows that order and not the order of the
    // put calls.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace tarvo::json
