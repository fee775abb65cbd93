#pragma once
// The desktop's Secret Service (the user's keyring) through libsecret: a
// secret is kept under a schema name and one attribute, never in a file of
// ours. Where no session bus or no keyring answers, the calls report that
// and the caller keeps the secret elsewhere.

#include <QString>

#include <optional>

namespace platform {

// True when a session bus is there and a Secret Service answers on it. The
// answer is looked up once per run.
bool SecretServiceAvailable();

// Stores the secret under schema (for example "org.vexa.CloudAccount") with
// the attribute attribute = value, replacing an older one; label is what
// the keyring shows. False when it could not be stored.
bool StoreSecret(const QString &schema, const QString &attribute, const QString &value,
                 const QString &label, const QString &secret);

// The stored secret; std::nullopt when the service failed, an empty text
// when none is stored.
std::optional<QString> LookupSecret(const QString &schema, const QString &attribute, const QString &value);

// Removes the stored secret; true when none is left.
bool ClearSecret(const QString &schema, const QString &attribute, const QString &value);

} // namespace platform
