#pragma once
// The built-in sender's SMTP exchange through libcurl: implicit TLS
// ("smtps://host:port"), the server's certificate and host name verified
// against the system's CA store (or the certificates of the CA file the
// settings name, read into memory beforehand), a login
// when the account has a user name, and a MIME message of a UTF-8 plain text
// part and one base64 part per attachment.
//
// Addresses are parsed into a list; one holding a line break, or no "@", is
// refused before anything is sent. A line break in the subject becomes a
// blank. The password is handed to libcurl only: it is never logged and no
// error text holds it.

#include <QString>
#include <QStringList>

#include <atomic>

struct TMyMail;

// The account and bounds of the built-in sender.
struct SmtpAccount
{
    QString host;
    int port = 465;
    QString user;     // empty: no login
    QString password; // from the password store, never from the settings
    QString from;     // the sender address
    QString caFile;   // a CA file to trust instead of the system's store
    // The bytes of caFile (ReadCaFile), handed to libcurl from memory: the
    // exchange never opens a file of the settings itself.
    QByteArray caCertificates;
    int connectSeconds = 15;
    int totalSeconds = 120;
    int stallSeconds = 60; // nothing sent nor received for this long ends the exchange
};

// The account as the settings give it (Email/SmtpHost, SmtpPort, SmtpUser,
// SmtpFrom, SmtpCaFile, SmtpConnectSeconds, SmtpTotalSeconds; the stall limit
// of every request, Options/DownloadStallSeconds), without its password.
// From falls back to the user name.
SmtpAccount ReadSmtpAccount();

// What keeps the account from sending at all, in plain words for the user
// naming the empty field of the e-mail preferences (no server; no sender
// address, when there is no user name either); empty when nothing does.
// Reads the language file: main thread.
QString MissingAccountField(const SmtpAccount &account);

// The largest CA file the sender takes: a whole bundle of the system's
// authorities is well below it.
inline constexpr qint64 kMaxCaFileBytes = qint64(4) << 20;

// Reads the CA file the settings name into memory: only an ordinary file of
// at most kMaxCaFileBytes (platform::ReadWholeFile, which opens without
// waiting, so a FIFO or a device cannot hold the program up) that holds a
// PEM certificate. Empty when it was read (or none is named), else why not,
// in plain words for the user (reads the language file: main thread).
QString ReadCaFile(const QString &path, QByteArray *bytes);

// One address of an address list: the text as written ("Ann <a@b.cd>") and
// the mailbox alone ("a@b.cd").
struct MailAddress
{
    QString written;
    QString mailbox;
};

// The addresses of a list separated by "," or ";" (not inside quotes or
// angle brackets); empty entries are skipped. ok is false when an entry
// holds a control character (a line break) or its mailbox no "@".
QList<MailAddress> ParseAddressList(const QString &list, bool *ok);

// A header text as it goes on the wire: plain when it is printable ASCII,
// else RFC 2047 encoded words of UTF-8 in base64. Line breaks become blanks.
QByteArray EncodedHeaderText(const QString &text);

struct SmtpOutcome
{
    enum Result { Sent, LoginDenied, Failed };
    // Why it failed, as the user is told (SmtpFailureReason).
    enum Why {
        NotFailed,
        NoAccount,       // no server or sender address set
        BadRecipient,    // a recipient is no address
        BadCopy,         // the copy address is no address
        BadSender,       // the sender address is no address
        MissingFile,     // an attachment is missing or unreadable
        BadHost,         // the server's name is no host name
        UnknownHost,     // the server's name is not found
        Unreachable,     // nothing listens on the server's port
        NoAnswer,        // the server did not answer in time
        Untrusted,       // the server's certificate is not trusted
        BadCaFile,       // the chosen server certificate cannot be read (error: why)
        NoTls,           // no TLS connection could be made
        LoginRefused,    // the user name or password is refused
        LoginNeeded,     // the server asks for a login and none is set
        RecipientRefused,
        SenderRefused,
        MailRefused,     // the server refused the message itself
        BrokenOff,       // the connection broke off
        Cancelled,
        NoMailLibrary,   // libcurl cannot be loaded (error: why)
        Other,
    };
    Result result = Failed;
    Why why = Other;
    QString error; // why it failed, for the log; never holds the password
};

// Why the mail was not sent, in plain words for the user, with the server's
// name and port where they help; never holds the password. Reads the
// language file, so it is called on the main thread.
QString SmtpFailureReason(const SmtpOutcome &outcome, const SmtpAccount &account);

// Sends the mail (with cc, an address list, as copy) and waits for the end
// of the exchange, bounded by the account's time-outs; once *stop turns true
// the exchange ends at once (Failed). An account with a CA file but without
// its certificates read fails (BadCaFile) before anything is opened. Safe to
// call from a worker thread; it shows nothing.
SmtpOutcome SendSmtp(const SmtpAccount &account, const TMyMail &mail, const QString &cc = QString(),
                     const std::atomic<bool> *stop = nullptr);
