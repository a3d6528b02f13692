#pragma once

// Strict JSON coding for every record of the kit.
//
// Decoding sits on simdjson: answers of several megabytes are read on the hot path. A record
// describes its keys once in a table of fields (`fields`, `readFields`, `writeFields`; `Object`
// reads single keys): `required` fails on an absent key or a null, `optional` treats both as no
// value, and a value of the wrong JSON type fails the whole decode wherever it stands. Failures
// name the path of the key, e.g. "countries[2].dialingCode".
//
// Encoding builds `QJsonObject`s through `ObjectWriter`, which leaves absent optionals out and
// refuses non-finite numbers instead of writing null.

#include "Error.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tarvo::json {

class DecodeError : public Error
{
public:
    enum class Kind { Syntax, MissingKey, Null, WrongType, NotWhole, OutOfRange, Invalid };

    DecodeError(Kind kind, QString path, QString detail = {});

    Kind kind() const { return m_kind; }
    QString path() const { return m_path; }
    QString message() const override;

private:
    Kind m_kind;
    QString m_path;
    QString m_detail;
};

class EncodeError : public Error
{
public:
    EncodeError(QString key, QString detail);

    QString key() const { return m_key; }
    QString message() const override;

private:
    QString m_key;
    QString m_detail;
};

// One step of the way from the root to a value. Steps live on the decoder's stack, so the
// text of a path is only built when a decode fails.
struct Path
{
    const Path *parent = nullptr;
    std::string_view key;
    qsizetype index = -1;

    QString toString() const;
};

namespace detail {
// Where each key of a record's table stands: open addressing over 64 slots, each slot the key's
// index + 1 or 0. Built when the table is, so that a field's key is found in one or two tries.
struct KeyIndex
{
    static constexpr std::size_t size = 64;
    std::array<std::uint8_t, size> positions{};

    static constexpr std::size_t slotOf(std::string_view key)
    {
        const std::size_t n = key.size();
        if (n == 0)
            return 0;
        const auto at = [key](std::size_t i) { return std::size_t(std::uint8_t(key[i])); };
        return (n * 131 + at(0) * 31 + at(n - 1) * 7 + at(n / 2)) % size;
    }
};

// Where a value stands in the parsed document. Only the decoder's source reads it, so that the
// parser's headers stay out of every file that declares a record; all zero is no value.
struct Node
{
    std::array<std::uintptr_t, 2> words{};

    explicit operator bool() const { return words[0] != 0 || words[1] != 0; }
};
} // namespace detail

class Object;
class Array;

class Value
{
public:
    Value(detail::Node node, const Path *path)
        : m_node(node)
        , m_path(path)
    {
    }

    bool isNull() const;
    bool isString() const;
    bool isNumber() const;
    bool isBool() const;
    bool isObject() const;
    bool isArray() const;

    QString toString() const;
    std::string_view toStringView() const;
    bool toBool() const;
    double toDouble() const;
    qint64 toInt64() const; // accepts whole numbers only, also when written as 3.0
    int toInt() const;
    Object toObject() const;
    Array toArray() const;

    const Path *path() const { return m_path; }
    [[noreturn]] void fail(DecodeError::Kind kind, QString detail = {}) const;

private:
    detail::Node m_node;
    const Path *m_path;
};

template<typename T>
struct Decode;

template<typename T>
T decodeValue(const Value &value)
{
    return Decode<T>::from(value);
}

class Object
{
public:
    Object(detail::Node node, const Path *path)
        : m_node(node)
        , m_path(path)
    {
    }

    bool contains(std::string_view key) const;
    // True when the key holds a value that is not null.
    bool hasValue(std::string_view key) const;

    template<typename T>
    T required(std::string_view key) const
    {
        const Path path{m_path, key};
        return decodeValue<T>(Value(requiredNode(path), &path));
    }

    template<typename T>
    std::optional<T> optional(std::string_view key) const
    {
        const detail::Node node = find(key);
        if (!node || Value(node, nullptr).isNull())
            return std::nullopt;
        const Path path{m_path, key};
        return decodeValue<T>(Value(node, &path));
    }

    // Absent or null gives the fallback; a value of the wrong type still fails.
    template<typename T>
    T value(std::string_view key, T fallback) const
    {
        auto found = optional<T>(key);
        return found ? std::move(*found) : std::move(fallback);
    }

    // Absent, null or unreadable gives no value: for the few keys a record reads leniently.
    template<typename T>
    std::optional<T> lenient(std::string_view key) const
    {
        try {
            return optional<T>(key);
        } catch (const DecodeError &) {
            return std::nullopt;
        }
    }

    const Path *path() const { return m_path; }

    // Finds each of `count` keys, placed in `index`, in one pass over the object's fields:
    // `found[i]` is the value of `keys[i]`, or no value. Of a key the object holds twice, the
    // first counts.
    void findAll(const std::string_view *keys, const detail::KeyIndex &index, detail::Node *found,
                 std::size_t count) const;

private:
    // The value of the key, or no value when the object does not hold it.
    detail::Node find(std::string_view key) const;
    // The value of `path`'s key; an absent key or a null fails.
    detail::Node requiredNode(const Path &path) const;

    detail::Node m_node;
    const Path *m_path;
};

class Array
{
public:
    Array(detail::Node node, const Path *path)
        : m_node(node)
        , m_path(path)
    {
    }

    qsizetype size() const;

    template<typename T>
    QList<T> toList() const
    {
        QList<T> list;
        list.reserve(size());
        forEach([&list](const Value &value) { list.append(decodeValue<T>(value)); });
        return list;
    }

    template<typename F>
    void forEach(F &&f) const
    {
        using Function = std::remove_reference_t<F>;
        visit([](void *context, const Value &value) { (*static_cast<Function *>(context))(value); },
              const_cast<void *>(static_cast<const void *>(std::addressof(f))));
    }

private:
    // Calls `f` with each element in order, its path naming its index.
    void visit(void (*f)(void *context, const Value &value), void *context) const;

    detail::Node m_node;
    const Path *m_path;
};

template<typename T>
concept DecodableRecord = requires(const Object &object)
{
    {
        T::fromJson(object)
        } -> std::same_as<T>;
};

template<>
struct Decode<QString>
{
    static QString from(const Value &v) { return v.toString(); }
};
template<>
struct Decode<bool>
{
    static bool from(const Value &v) { return v.toBool(); }
};
template<>
struct Decode<double>
{
    static double from(const Value &v) { return v.toDouble(); }
};
template<>
struct Decode<qint64>
{
    static qint64 from(const Value &v) { return v.toInt64(); }
};
template<>
struct Decode<int>
{
    static int from(const Value &v) { return v.toInt(); }
};
template<typename T>
struct Decode<QList<T>>
{
    static QList<T> from(const Value &v) { return v.toArray().template toList<T>(); }
};
template<DecodableRecord T>
struct Decode<T>
{
    static T from(const Value &v) { return T::fromJson(v.toObject()); }
};

// ---- records described by a table of their fields ----
//
// A record lists each field once: its key, its member and its rule, in the order the decoder
// reads them. `readFields` finds every key in one pass over the object, then reads the fields in
// the table's order, so that the first failure in that order is the one reported;
// `writeFields` writes them back, absent optionals left out.

enum class Rule {
    Required, // absent or null fails
    Optional, // absent or null is no value; the member is a std::optional
    Tolerant, // absent or null keeps the member's default; a wrong type still fails
    Lenient,  // absent, null or unreadable is no value; the member is a std::optional
    Unread,   // never read, only written: the decoder leaves the member's default
};

// A field's value is read as its member's type (an optional's value type), or through `Coding`
// when one is named: a type with `static T from(const Value &)`, e.g. HeaderText. `Filled`: see
// filled().
template<Rule R, typename Record, typename Member, typename Coding = void, bool Filled = false>
struct Field
{
    std::string_view key;
    Member Record::*member;
};

template<typename Coding = void, typename Record, typename Member>
constexpr Field<Rule::Required, Record, Member, Coding> required(std::string_view key,
                                                                 Member Record::*member)
{
    return {key, member};
}

template<typename Record, typename T>
constexpr Field<Rule::Optional, Record, std::optional<T>> optional(std::string_view key,
                                                                   std::optional<T> Record::*member)
{
    return {key, member};
}

template<typename Record, typename Member>
constexpr Field<Rule::Tolerant, Record, Member> tolerant(std::string_view key,
                                                         Member Record::*member)
{
    return {key, member};
}

template<typename Record, typename T>
constexpr Field<Rule::Lenient, Record, std::optional<T>> lenient(std::string_view key,
                                                                 std::optional<T> Record::*member)
{
    return {key, member};
}

template<typename Record, typename Member>
constexpr Field<Rule::Unread, Record, Member> unread(std::string_view key, Member Record::*member)
{
    return {key, member};
}

// Where the field's rule gives no value, its optional member holds the empty value of its type
// instead (an empty text, 0, false): a value the answer may leave out but the kit always has.
template<Rule R, typename Record, typename T>
constexpr Field<R, Record, std::optional<T>, void, true>
filled(Field<R, Record, std::optional<T>> field)
{
    static_assert(R == Rule::Optional || R == Rule::Lenient || R == Rule::Unread,
                  "only a rule that can give no value can be filled");
    return {field.key, field.member};
}

template<typename... F>
struct Fields
{
    std::tuple<F...> fields;
    std::array<std::string_view, sizeof...(F)> keys;
    detail::KeyIndex index;
};

template<typename... F>
constexpr Fields<F...> fields(F... field)
{
    static_assert(sizeof...(F) < detail::KeyIndex::size / 2, "a table this long needs more slots");
    Fields<F...> table{{field...}, {field.key...}, {}};
    for (std::size_t i = 0; i < table.keys.size(); ++i) {
        std::size_t slot = detail::KeyIndex::slotOf(table.keys[i]);
        while (table.index.positions[slot] != 0)
            slot = (slot + 1) % detail::KeyIndex::size;
        table.index.positions[slot] = std::uint8_t(i + 1);
    }
    return table;
}

namespace detail {

template<typename Member>
struct ValueOf
{
    using type = Member;
};
template<typename T>
struct ValueOf<std::optional<T>>
{
    using type = T;
};

template<typename Coding, typename T>
T readValue(const Value &value)
{
    if constexpr (std::is_void_v<Coding>)
        return decodeValue<T>(value);
    else
        return Coding::from(value);
}

template<Rule R, typename Record, typename Member, typename Coding, bool Filled>
void readField(const Field<R, Record, Member, Coding, Filled> &field, Node node, const Path *parent,
               Record &record)
{
    using T = typename ValueOf<Member>::type;
    Member &member = record.*field.member;
    const Path path{parent, field.key};
    const Value value(node, &path);
    if constexpr (R == Rule::Required) {
        if (!node)
            throw DecodeError(DecodeError::Kind::MissingKey, path.toString());
        if (value.isNull())
            throw DecodeError(DecodeError::Kind::Null, path.toString());
        member = readValue<Coding, T>(value);
    } else if (R == Rule::Unread || !node || value.isNull()) {
        if constexpr (Filled)
            member = T();
    } else if constexpr (R == Rule::Lenient) {
        try {
            member = readValue<Coding, T>(value);
        } catch (const DecodeError &) {
            if constexpr (Filled)
                member = T();
            else
                member = std::nullopt;
        }
    } else {
        member = readValue<Coding, T>(value);
    }
}

} // namespace detail

template<typename Record, typename... F>
Record readFields(const Object &object, const Fields<F...> &table)
{
    std::array<detail::Node, sizeof...(F)> found;
    object.findAll(table.keys.data(), table.index, found.data(), found.size());
    Record record;
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (detail::readField(std::get<I>(table.fields), found[I], object.path(), record), ...);
    }
    (std::index_sequence_for<F...>());
    return record;
}

// A character that must not reach an HTTP header value: it could end or split the header.
constexpr bool isControlCharacter(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}
bool holdsControlCharacter(QStringView text);

// A text that the kit sends back as a header value; control characters fail its key. A coding
// for a table's field: `required<HeaderText>(key, member)`.
struct HeaderText
{
    static QString from(const Value &v);
};

// Parses `bytes` (after a UTF-8 byte order mark, if any) on the thread's parser and gives
// access to the root while it lives; a syntax error or invalid UTF-8 throws DecodeError. An
// integer beyond 64 bits is read as the double nearest to it, so that it fails only a key that
// needs a whole number. Unless the thread keeps them (keepParserBuffers), the parser's buffers
// are released again after a large answer, so that a thread does not hold memory sized to the
// largest answer it ever read. Equal texts of one decode share one QString.
class Parsed
{
public:
    explicit Parsed(QByteArrayView bytes);
    ~Parsed();
    Parsed(const Parsed &) = delete;
    Parsed &operator=(const Parsed &) = delete;

    Value root(const Path *path) const { return Value(m_root, path); }

    // Answers up to this size keep the parser's buffers for the next one.
    static constexpr qsizetype keptCapacity = 1 << 20;

private:
    detail::Node m_root;
    qsizetype m_size = 0;
};

// Keeps this thread's parser buffers for every later answer, however large, until the thread
// ends: for a thread that only decodes, so that each answer finds them warm.
void keepParserBuffers();

template<typename T>
T decode(QByteArrayView bytes)
{
    const Path root;
    const Parsed parsed(bytes);
    return decodeValue<T>(parsed.root(&root));
}

// ---- encoding ----

class ObjectWriter
{
public:
    ObjectWriter &put(QLatin1StringView key, const QString &value);
    ObjectWriter &put(QLatin1StringView key, const char *value) = delete;
    ObjectWriter &put(QLatin1StringView key, bool value);
    ObjectWriter &put(QLatin1StringView key, int value);
    ObjectWriter &put(QLatin1StringView key, qint64 value);
    ObjectWriter &put(QLatin1StringView key, double value); // throws EncodeError when not finite
    ObjectWriter &put(QLatin1StringView key, const QJsonObject &value);
    ObjectWriter &put(QLatin1StringView key, const QJsonArray &value);
    ObjectWriter &putNull(QLatin1StringView key);

    template<typename T>
    requires requires(const T &t)
    {
        {
            t.toJson()
            } -> std::same_as<QJsonObject>;
    }
    ObjectWriter &put(QLatin1StringView key, const T &record) { return put(key, record.toJson()); }

    template<typename T>
    ObjectWriter &put(QLatin1StringView key, const QList<T> &list)
    {
        QJsonArray array;
        for (const T &item : list) {
            ObjectWriter element;
            element.put(key, item);
            array.append(element.m_object.value(key));
        }
        return put(key, array);
    }

    // An absent optional is left out, never written as null.
    template<typename T>
    ObjectWriter &put(QLatin1StringView key, const std::optional<T> &value)
    {
        if (value)
            put(key, *value);
        return *this;
    }

    // In a list, an absent element is written as null: it keeps its place.
    template<typename T>
    ObjectWriter &put(QLatin1StringView key, const QList<std::optional<T>> &list)
    {
        QJsonArray array;
        for (const std::optional<T> &item : list) {
            if (!item) {
                array.append(QJsonValue::Null);
                continue;
            }
            ObjectWriter element;
            element.put(key, *item);
            array.append(element.m_object.value(key));
        }
        return put(key, array);
    }

    QJsonObject object() const { return m_object; }

private:
    QJsonObject m_object;
};

template<typename Record, typename... F>
QJsonObject writeFields(const Record &record, const Fields<F...> &table)
{
    ObjectWriter writer;
    std::apply(
        [&](const auto &...field) {
            (writer.put(QLatin1StringView(field.key.data(), qsizetype(field.key.size())),
                        record.*field.member),
             ...);
        },
        table.fields);
    return writer.object();
}

QByteArray toBytes(const QJsonObject &object);

} // namespace tarvo::json
