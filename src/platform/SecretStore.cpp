#include "SecretStore.h"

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
    h->schema.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    h->schema.attributes[0].name = h->attribute.constData();
    h->schema.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    h->schema.attributes[1].name = nullptr;
    held.append(h);
    return &h->schema;
}

bool Failed(GError *error)
{
    if (!error)
        return false;
    qWarning("The keyring did not answer: %s", error->message);
    g_error_free(error);
    return true;
}

} // namespace

bool SecretServiceAvailable()
{
    static const bool available = [] {
        // Without a session bus libsecret would try to start one; there is
        // none to reach in that case.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            return false;
        GError *error = nullptr;
        SecretService *service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
        if (Failed(error) || !service)
            return false;
        g_object_unref(service);
        return true;
    }();
    return available;
}

bool StoreSecret(const QString &schema, const QString &attribute, const QString &value,
                 const QString &label, const QString &secret)
{
    const QByteArray a = attribute.toUtf8(), v = value.toUtf8(), l = label.toUtf8();
    QByteArray s = secret.toUtf8();
    GError *error = nullptr;
    const gboolean stored =
        secret_password_store_sync(SchemaFor(schema, attribute), SECRET_COLLECTION_DEFAULT, l.constData(),
                                   s.constData(), nullptr, &error, a.constData(), v.constData(), nullptr);
    s.fill('\0');
    return !Failed(error) && stored;
}

std::optional<QString> LookupSecret(const QString &schema, const QString &attribute, const QString &value)
{
    const QByteArray a = attribute.toUtf8(), v = value.toUtf8();
    GError *error = nullptr;
    gchar *found = secret_password_lookup_sync(SchemaFor(schema, attribute), nullptr, &error, a.constData(),
                                               v.constData(), nullptr);
    if (Failed(error))
        return std::nullopt;
    if (!found)
        return QString();
    const QString secret = QString::fromUtf8(found);
    secret_password_free(found);
    return secret;
}

bool ClearSecret(const QString &schema, const QString &attribute, const QString &value)
{
    const QByteArray a = attribute.toUtf8(), v = value.toUtf8();
    GError *error = nullptr;
    secret_password_clear_sync(SchemaFor(schema, attribute), nullptr, &error, a.constData(), v.constData(),
                               nullptr);
    return !Failed(error);
}

} // namespace platform
