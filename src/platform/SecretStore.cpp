/*
 * Stores, reads and clears secrets in the desktop keyring through libsecret, whose functions are
 * looked up at run time. The operations share one path: Secret() gives the table of function
 * pointers or nullptr, SchemaFor() gives the schema object, the texts go over as UTF-8, and
 * Failed() turns a GError into a logged failure. SecretServiceAvailable() probes the service and
 * keeps its first answer. No call has to come before another, since the library is opened on first
 * use.
 */
#include "SecretStore.h"

#include "LoadedLibrary.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// GLib names a struct member "signals", which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace platform {

namespace {

// One schema object a schema name, kept for the run (libsecret keeps a
// pointer to it during each call).
SecretSchema *SchemaFor(const QString &name, const QString &attribute)
{
    // The schema holds bare char pointers, so the byte arrays they point into live in the same
    // heap object. The list stores pointers, so its growth moves no Held, and the addresses given
    // out stay valid.
    struct Held
    {
        QByteArray name, attribute;
        SecretSchema schema;
    };
    static QList<Held *> held;
    for (Held *h : held) {
        if (h->name == name.toUtf8() && h->attribute == attribute.toUtf8())
            return &h->schema;
    }
    auto *h = new Held{name.toUtf8(), attribute.toUtf8(), {}};
    h->schema.name = h->name.constData();
    // With this flag libsecret matches items by their attributes and ignores the schema name, so
    // attribute and value alone must tell entries apart.
    h->schema.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    h->schema.attributes[0].name = h->attribute.constData();
    h->schema.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    // The entry with a null name ends the attribute list.
    h->schema.attributes[1].name = nullptr;
    held.append(h);
    return &h->schema;
}

// libsecret, opened the first time the keyring is asked: it brings GIO and
// its own dependencies, which the program's start does without.
struct SecretLibrary
{
    // decltype keeps each pointer's type in step with the header. Its operand is not evaluated, so
    // naming the functions here needs no linking against libsecret.
    decltype(&::secret_service_get_sync) service_get_sync;
    decltype(&::secret_password_store_sync) password_store_sync;
    decltype(&::secret_password_lookup_sync) password_lookup_sync;
    decltype(&::secret_password_clear_sync) password_clear_sync;
    decltype(&::secret_password_free) password_free;
    decltype(&::g_object_unref) object_unref;
    decltype(&::g_error_free) error_free;
};

// nullptr, with a warning once, when libsecret cannot be opened; the keyring
// then counts as not there.
const SecretLibrary *Secret()
{
    static SecretLibrary secret{};
    // Constructed once, at the first call, so a failed opening is not tried again. The slots refer
    // to the fields of secret, which therefore has to be declared first.
    static const LoadedLibrary library("libsecret-1.so.0", {
        {FunctionSlot(secret.service_get_sync), "secret_service_get_sync"},
        {FunctionSlot(secret.password_store_sync), "secret_password_store_sync"},
        {FunctionSlot(secret.password_lookup_sync), "secret_password_lookup_sync"},
        {FunctionSlot(secret.password_clear_sync), "secret_password_clear_sync"},
        {FunctionSlot(secret.password_free), "secret_password_free"},
        {FunctionSlot(secret.object_unref), "g_object_unref"},
        {FunctionSlot(secret.error_free), "g_error_free"},
    });
    if (!library.loaded()) {
        // The initialiser of a static runs once, and the comma expression logs inside it.
        static const bool told = (qWarning("The keyring cannot be used: %s", qUtf8Printable(library.error())), true);
        Q_UNUSED(told)
        return nullptr;
    }
    return &secret;
}

// True when the call left an error. The error is freed here, so the caller must not use it
// afterwards.
bool Failed(const SecretLibrary &secret, GError *error)
{
    if (!error)
        return false;
    qWarning("The keyring did not answer: %s", error->message);
    secret.error_free(error);
    return true;
}

} // namespace

bool SecretServiceAvailable()
{
    // A keyring that starts or stops later in the run does not change this answer.
    static const bool available = [] {
        // Without a session bus libsecret would try to start one; there is
        // none to reach in that case.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            return false;
        const SecretLibrary *secret = Secret();
        if (!secret)
            return false;
        GError *error = nullptr;
        SecretService *service = secret->service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
        // Failed() stands first so that an error is logged and freed even when no service came
        // back.
        if (Failed(*secret, error) || !service)
            return false;
        // The caller owns the reference it was given, and the probe has no further use for it.
        secret->object_unref(service);
        return true;
    }();
    return available;
}

bool StoreSecret(const QString &schema, const QString &attribute, const QString &value,
                 const QString &label, const QString &secret)
{
    const SecretLibrary *library = Secret();
    if (!library)
        return false;
    const QByteArray a = attribute.toUtf8(), v = value.toUtf8(), l = label.toUtf8();
    QByteArray s = secret.toUtf8();
    GError *error = nullptr;
    // The variable arguments are attribute name, value and a closing nullptr, without which
    // libsecret would read on past them: "account", "7", nullptr.
    const gboolean stored =
        library->password_store_sync(SchemaFor(schema, attribute), SECRET_COLLECTION_DEFAULT, l.constData(),
                                   s.constData(), nullptr, &error, a.constData(), v.constData(), nullptr);
    // Overwrites the UTF-8 copy once the call is done with it; the caller's QString is untouched.
    s.fill('\0');
    return !Failed(*library, error) && stored;
}

std::optional<QString> LookupSecret(const QString &schema, const QString &attribute, const QString &value)
{
    const SecretLibrary *library = Secret();
    if (!library)
        return std::nullopt;
    const QByteArray a = attribute.toUtf8(), v = value.toUtf8();
    GError *error = nullptr;
    gchar *found = library->password_lookup_sync(SchemaFor(schema, attribute), nullptr, &error, a.constData(),
                                               v.constData(), nullptr);
    if (Failed(*library, error))
        return std::nullopt;
    // No error and no text means that nothing is stored. A secret stored as an empty text looks
    // the same to isEmpty().
    if (!found)
        return QString();
    // Copied first, because password_free releases the buffer.
    const QString secret = QString::fromUtf8(found);
    library->password_free(found);
    return secret;
}

bool ClearSecret(const QString &schema, const QString &attribute, const QString &value)
{
    const SecretLibrary *library = Secret();
    if (!library)
        return false;
    const QByteArray a = attribute.toUtf8(), v = value.toUtf8();
    GError *error = nullptr;
    // The call's own result is also false when nothing matched, which counts as success here, so
    // only the error decides.
    library->password_clear_sync(SchemaFor(schema, attribute), nullptr, &error, a.constData(), v.constData(),
                               nullptr);
    return !Failed(*library, error);
}

} // namespace platform
